#!/usr/bin/env bash
# Builds the layer as a game's build would and builds a tiny consumer project against it both
# ways: from an install (find_package) and from the sources (add_subdirectory).
#
# The layer-only build runs with FindJNI, nlohmann-json, GoogleTest and Google Benchmark hidden
# from CMake and the game's jni.h handed in: it may need nothing but a C++20 compiler, jni.h
# and javac.
#
# Usage: consumer-test.sh <layer sources> <work dir> <game jni.h dirs> <cmake> <generator>
# (<game jni.h dirs> separated by '|').
set -euo pipefail

src=$1 work=$2 cmake=$4 generator=$5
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

step "layer-only build, installed"
"$cmake" -S "$src" -B "$work/layer" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
    -DSTORE_BUILD_DESKTOP=OFF -DSTORE_BUILD_TESTS=OFF -DSTORE_BUILD_BENCH=OFF \
    -DSTORE_WARNINGS_AS_ERRORS=ON -DSTORE_JNI_INCLUDE_DIRS="$jni" \
    -DCMAKE_INSTALL_PREFIX="$work/prefix" "${hidden[@]}" >"$work/layer.log"
"$cmake" --build "$work/layer" -j "$jobs" >>"$work/layer.log"
"$cmake" --install "$work/layer" >>"$work/layer.log"

step "what the install holds"
prefix=$work/prefix
for f in lib/libstorelayer.a include/storelayer/sdk/VivoSDKManager.h \
    include/storelayer/sdk/ConstantValueSettings.h include/storelayer/platform/java/Java.h \
    share/storelayer/storelayer-bridge.jar share/storelayer/storelayer-bridge.pro \
    lib/cmake/StorePlatformLayer/StorePlatformLayerConfig.cmake; do
    [ -f "$prefix/$f" ] || { echo "missing from the install: $f" >&2; exit 1; }
done
# The bridge's inside stays inside.
for f in JniRuntime.h MethodCache.h LocalRef.h ThreadHandover.h; do
    [ ! -e "$prefix/include/storelayer/platform/java/$f" ] ||
        { echo "internal header installed: platform/java/$f" >&2; exit 1; }
done
unzip -l "$prefix/share/storelayer/storelayer-bridge.jar" | grep -q 'META-INF/proguard/storelayer-bridge.pro' ||
    { echo "the jar does not carry its keep rules" >&2; exit 1; }
# Nothing of the build machine in the package: no JDK directory, no source or build path.
if grep -rqE "/jvm/|$src|$work/layer" "$prefix/lib/cmake"; then
    echo "the package files name paths of the build machine:" >&2
    grep -rnE "/jvm/|$src|$work/layer" "$prefix/lib/cmake" >&2
    exit 1
fi

step "consumer through find_package"
"$cmake" -S "$here/consumer" -B "$work/find" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
    -DGAME_JNI_INCLUDE_DIR="$jni" -DGAME_CHECK_HEADERS=ON "${hidden[@]}" >"$work/find.log"
"$cmake" --build "$work/find" -j "$jobs" >>"$work/find.log"
"$work/find/tiles_game"
[ -f "$work/find/storelayer-bridge.jar" ] && [ -f "$work/find/storelayer-bridge.pro" ]

step "consumer through add_subdirectory"
"$cmake" -S "$here/consumer" -B "$work/subdir" -G "$generator" -DSTORELAYER_SOURCE_DIR="$src" \
    -DGAME_JNI_INCLUDE_DIR="$jni" "${hidden[@]}" >"$work/subdir.log"
"$cmake" --build "$work/subdir" -j "$jobs" >>"$work/subdir.log"
"$work/subdir/tiles_game"
[ -f "$work/subdir/storelayer-bridge.jar" ] && [ -f "$work/subdir/storelayer-bridge.pro" ]
# Built as a subproject, the layer brings neither the desktop host nor tests.
if [ -e "$work/subdir/storelayer/desktop" ] || [ -e "$work/subdir/storelayer/tests" ]; then
    echo "add_subdirectory built more than the layer" >&2
    exit 1
fi
echo "the consumer builds both ways"
