#!/usr/bin/env bash
# Builds the layer as a game's build would and builds a tiny consumer project against it both
# ways: from an install (find_package) and from the sources (add_subdirectory).
#
# The layer-only build runs with FindJNI, nlohmann-json, GoogleTest and Google Benchmark hidden
# from CMake and the game's jni.h handed in: it may need nothing but a C++20 compiler, jni.h
# and javac.
#
# Both ways the consumer also builds the typed listener jar through store_typed_listeners_jar(),
# against the simulated store SDK's jar standing in for the game's store SDK: through
# find_package packed as an Android library (.aar, as store SDKs ship), through add_subdirectory
# as the plain jar. The typed check program then runs with the jar built through find_package
# and the installed bridge jar.
#
# Usage: consumer-test.sh <layer sources> <work dir> <game jni.h dirs> <cmake> <generator>
#            <store SDK jar> <android stand-ins jar> <typed check program>
# (<game jni.h dirs> separated by '|').
set -euo pipefail

src=$1 work=$2 cmake=$4 generator=$5 store_jar=$6 standins_jar=$7 typed_check=$8
sdk_jars="$store_jar;$standins_jar"
jni=${3//|/;}
here=$(cd "$(dirname "$0")" && pwd)
jobs=4
rm -rf "$work"
mkdir -p "$work"

if [ ! -f "${jni%%;*}/jni.h" ]; then
    echo "no jni.h in ${jni%%;*}" >&2
    exit 1
fi

hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_JNI=ON -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

step() { echo "== $*"; }
need_file() { [ -f "$1" ] || { echo "missing: $1" >&2; exit 1; }; }

# check_app <consumer build dir> <declaration>: what the app takes in is there, and the listener
# jar holds one generated class per declared interface and its keep rules.
check_app() {
    local dir=$1 declaration=$2
    need_file "$dir/storelayer-bridge.jar"
    need_file "$dir/storelayer-bridge.pro"
    need_file "$dir/storelayer-listeners.jar"
    need_file "$dir/typed-listeners.pro"
    local listing
    listing=$(unzip -l "$dir/storelayer-listeners.jar")
    grep -qF "META-INF/proguard/typed-listeners.pro" <<<"$listing" ||
        { echo "the listener jar does not carry its keep rules" >&2; exit 1; }
    local count=0 iface simple
    while read -r iface; do
        simple=${iface##*.}
        grep -qF "com/storelayer/bridge/Typed${simple//\$/_}.class" <<<"$listing" ||
            { echo "the listener jar has no class for $iface" >&2; exit 1; }
        count=$((count + 1))
    done < <(sed -nE 's/^[[:space:]]*interface[[:space:]]+([^[:space:]#]+).*/\1/p' "$declaration")
    [ "$count" -gt 0 ] || { echo "no interface read from $declaration" >&2; exit 1; }
    [ "$(grep -c 'com/storelayer/bridge/Typed.*\.class' <<<"$listing")" -eq "$count" ] ||
        { echo "the listener jar holds other classes than the declared ones" >&2; exit 1; }
}

step "layer-only build, installed"
# The desktop switch alone: the tests and benchmarks follow it.
"$cmake" -S "$src" -B "$work/layer" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
    -DSTORE_BUILD_DESKTOP=OFF -DSTORE_WARNINGS_AS_ERRORS=ON -DSTORE_JNI_INCLUDE_DIRS="$jni" \
    -DCMAKE_INSTALL_PREFIX="$work/prefix" "${hidden[@]}" >"$work/layer.log"
"$cmake" --build "$work/layer" -j "$jobs" >>"$work/layer.log"
"$cmake" --install "$work/layer" >>"$work/layer.log"
for d in desktop tests bench; do
    [ ! -e "$work/layer/$d" ] || { echo "the layer-only build built $d/" >&2; exit 1; }
done

step "what the install holds"
prefix=$work/prefix
for f in lib/libstorelayer.a include/storelayer/sdk/VivoSDKManager.h \
    include/storelayer/sdk/ConstantValueSettings.h include/storelayer/platform/java/Java.h \
    share/storelayer/storelayer-bridge.jar share/storelayer/storelayer-bridge.pro \
    share/storelayer/storelayer-host.pro share/storelayer/storelayer-permissions.xml \
    share/storelayer/store-bridge-contract.md \
    lib/cmake/StorePlatformLayer/StorePlatformLayerConfig.cmake \
    lib/cmake/StorePlatformLayer/TypedListeners.cmake \
    lib/cmake/StorePlatformLayer/GenerateTypedListeners.cmake \
    lib/cmake/StorePlatformLayer/StoreListeners.txt \
    lib/cmake/StorePlatformLayer/typed-listeners.pro; do
    [ -f "$prefix/$f" ] || { echo "missing from the install: $f" >&2; exit 1; }
done
# The bridge's inside stays inside.
for f in JniRuntime.h MethodCache.h LocalRef.h ThreadHandover.h; do
    [ ! -e "$prefix/include/storelayer/platform/java/$f" ] ||
        { echo "internal header installed: platform/java/$f" >&2; exit 1; }
done
jar_listing=$(unzip -l "$prefix/share/storelayer/storelayer-bridge.jar")
for rules in storelayer-bridge.pro storelayer-host.pro; do
    grep -qF "META-INF/proguard/$rules" <<<"$jar_listing" ||
        { echo "the jar does not carry its keep rules $rules" >&2; exit 1; }
done
# Nothing of the build machine in the package: no JDK directory, no source or build path.
if grep -rqE "/jvm/|$src|$work/layer" "$prefix/lib/cmake"; then
    echo "the package files name paths of the build machine:" >&2
    grep -rnE "/jvm/|$src|$work/layer" "$prefix/lib/cmake" >&2
    exit 1
fi

step "consumer through find_package, the store SDK as an .aar"
# An Android library as an SDK ships it: the classes in classes.jar, beside a manifest.
mkdir -p "$work/aar"
cp "$store_jar" "$work/aar/classes.jar"
printf '%s\n' '<manifest package="com.storelayer.storesim"/>' >"$work/aar/AndroidManifest.xml"
(cd "$work/aar" && "$cmake" -E tar cf ../store-sdk.aar --format=zip AndroidManifest.xml classes.jar)
"$cmake" -S "$here/consumer" -B "$work/find" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
    -DGAME_JNI_INCLUDE_DIR="$jni" -DGAME_CHECK_HEADERS=ON \
    -DGAME_STORE_SDK_JARS="$work/store-sdk.aar;$standins_jar" "${hidden[@]}" >"$work/find.log"
"$cmake" --build "$work/find" -j "$jobs" >>"$work/find.log"
"$work/find/tiles_game"
check_app "$work/find" "$prefix/lib/cmake/StorePlatformLayer/StoreListeners.txt"

step "the store listeners served by the listener jar built through find_package"
# HotSpot reads _JAVA_OPTIONS last: this class path replaces the one built into the program.
path="$prefix/share/storelayer/storelayer-bridge.jar:$standins_jar:$store_jar"
path+=":$work/find/storelayer-listeners.jar"
status=0
_JAVA_OPTIONS="-Djava.class.path=$path" timeout --kill-after=10 240 "$typed_check" \
    >"$work/typed-check.log" 2>&1 || status=$?
if ! grep -qF "Picked up _JAVA_OPTIONS: -Djava.class.path=$path" "$work/typed-check.log" ||
    [ $status -ne 0 ]; then
    cat "$work/typed-check.log" >&2
    echo "the listener jar built through find_package does not serve the store listeners" >&2
    exit 1
fi

step "consumer through add_subdirectory"
"$cmake" -S "$here/consumer" -B "$work/subdir" -G "$generator" -DSTORELAYER_SOURCE_DIR="$src" \
    -DGAME_JNI_INCLUDE_DIR="$jni" -DGAME_STORE_SDK_JARS="$sdk_jars" "${hidden[@]}" \
    >"$work/subdir.log"
"$cmake" --build "$work/subdir" -j "$jobs" >>"$work/subdir.log"
"$work/subdir/tiles_game"
check_app "$work/subdir" "$src/java/gen/StoreListeners.txt"
# Built as a subproject, the layer brings neither the desktop host nor tests.
if [ -e "$work/subdir/storelayer/desktop" ] || [ -e "$work/subdir/storelayer/tests" ]; then
    echo "add_subdirectory built more than the layer" >&2
    exit 1
fi
echo "the consumer builds both ways"
