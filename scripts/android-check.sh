#!/usr/bin/env bash
# What can be checked of an Android build without the NDK. The layer (storelayer/) is compiled
# with Android's own jni.h for 64-bit ARM (arm64-v8a) and 32-bit ARM (armeabi-v7a), with the
# project's warnings as errors, by two compiler families:
#   - GCC 12, the cross compilers for glibc, with __ANDROID__ defined by hand;
#   - clang 14 with libc++, the NDK's compiler and C++ library, for the NDK's own targets
#     aarch64-linux-android<level> and armv7a-linux-androideabi<level> at the layer's minimum
#     API level (STORE_ANDROID_MIN_API of cmake/StoreAppFiles.cmake, 24), so that __ANDROID__
#     and __ANDROID_API__ come from the compiler as they do there.
# Then the 64-bit GCC objects are linked into a shared library with --no-undefined beside a
# JNI_OnLoad like a game's (tests/platform/java/OnLoadLibrary.cpp), so that no symbol the layer
# needs is left for a loader to miss, and the 64-bit clang objects likewise with lld (the C and
# C++ libraries left to the loader). Each library's dynamic symbol table is checked: it exports
# JNI_OnLoad and the layer's entry store::java::OnLoad, none of the layer's internals (its
# natives are bound with RegisterNatives and need no export).
#
# Not checked here: Debian has no bionic. The C library's headers are glibc's cross sysroots
# (those of the cross g++ packages), and clang's libc++ is compiled, not linked (that would need
# Debian's ARM libc++ packages through multiarch, which this check does not set up). glibc's
# ARM headers know only the hard-float ABI; Android's armv7 ABI is softfp, for which glibc wants
# gnu/stubs-soft.h: a one-line shim written below hands it the hard-float one, the __stub_*
# macros naming the functions glibc leaves unimplemented, which the layer does not use.
#
# Works in a fresh clone; everything goes under build/android-*. From empty build folders, at
# -j 4 on a shared machine (measured with `time`): 89 s on its own, 120-180 s from a fresh
# clone at a load average of 25 (other builds beside it); about 60 s with the builds up to date
# (four configure steps and the links).
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
api=$(sed -nE 's/^set\(STORE_ANDROID_MIN_API ([0-9]+)\)$/\1/p' cmake/StoreAppFiles.cmake)
[ -n "$api" ] || { echo "no STORE_ANDROID_MIN_API in cmake/StoreAppFiles.cmake" >&2; exit 1; }
arm64_target=aarch64-linux-android$api
jni_dir=/usr/include/android/nativehelper
libcxx_dir=/usr/lib/llvm-14/include/c++/v1
need() {
    if [ ! -e "$1" ]; then
        echo "$1 is missing: install $2 (scripts/deps.sh)" >&2
        exit 1
    fi
}
need "$jni_dir/jni.h" android-libnativehelper-dev
need "$libcxx_dir/__config" libc++-14-dev
need /usr/aarch64-linux-gnu/include/features.h libc6-dev-arm64-cross
need /usr/arm-linux-gnueabihf/include/features.h libc6-dev-armhf-cross
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
mkdir -p build

# build <name> <compiler> <cmake arguments...>: a layer-only build of storelayer/ and the bridge
# jar into build/android-<name>, its output in build/android-<name>.log.
build() {
    local name=$1 compiler=$2 dir=build/android-$1
    shift 2
    if ! command -v "$compiler" >/dev/null; then
        echo "$compiler is missing: install it (scripts/deps.sh)" >&2
        exit 1
    fi
    echo "== $name: compiling storelayer/ with $compiler and Android's jni.h"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Linux \
        -DCMAKE_CXX_COMPILER="$compiler" -DSTORE_BUILD_DESKTOP=OFF -DSTORE_INSTALL=OFF \
        -DSTORE_WARNINGS_AS_ERRORS=ON -DSTORE_JNI_INCLUDE_DIRS="$jni_dir" "$@" \
        >"$dir.log" 2>&1 || { cat "$dir.log" >&2; exit 1; }
    cmake --build "$dir" -j "$jobs" --target storelayer >>"$dir.log" 2>&1 ||
        { grep -v '^\[' "$dir.log" | tail -n 60 >&2; exit 1; }
}

# gcc <abi> <compiler>
gcc() {
    build "$1" "$2" -DCMAKE_SYSTEM_PROCESSOR="${2%%-*}" -DCMAKE_CXX_FLAGS="-D__ANDROID__"
}

# clang <abi> <target> <glibc sysroot>: the NDK's target triple; headers from libc++ and the
# glibc sysroot only (-nostdlibinc drops the host's). Nothing is linked, so CMake's compiler
# checks build static libraries.
clang() {
    local abi=$1 target=$2 sysroot=$3
    local flags="-nostdlibinc -isystem $libcxx_dir -isystem $sysroot/include"
    [[ $target == armv7a-* ]] && flags+=" -isystem $PWD/build/android-clang-shim"
    build "clang-$abi" clang++-14 -DCMAKE_SYSTEM_PROCESSOR="${target%%-*}" \
        -DCMAKE_CXX_COMPILER_TARGET="$target" -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
        -DCMAKE_CXX_FLAGS="$flags"
}

# The armv7 shim (see the head of this file).
mkdir -p build/android-clang-shim/gnu
printf '%s\n' "/* Android's armv7 ABI is softfp; glibc's ARM headers ship only the hard-float list. */" \
    '#include <gnu/stubs-hard.h>' >build/android-clang-shim/gnu/stubs-soft.h

gcc arm64-v8a aarch64-linux-gnu-g++-12
gcc armeabi-v7a arm-linux-gnueabihf-g++-12
clang arm64-v8a "$arm64_target" /usr/aarch64-linux-gnu
clang armeabi-v7a "armv7a-linux-androideabi$api" /usr/arm-linux-gnueabihf

# The clang builds really were the NDK's configuration: libc++, and the API level from the target.
probe=build/android-clang-arm64-v8a/probe.cpp
printf '%s\n' '#include <string>' "#if !defined(_LIBCPP_VERSION) || __ANDROID_API__ != $api" \
    "#error not libc++ for Android API $api" '#endif' >"$probe"
clang++-14 --target="$arm64_target" -std=c++20 -nostdlibinc -isystem "$libcxx_dir" \
    -isystem /usr/aarch64-linux-gnu/include -fsyntax-only "$probe"

echo "== arm64-v8a: linking the layer and a game's JNI_OnLoad into a shared library"
so=build/android-arm64-v8a/libstorelayer-check.so
aarch64-linux-gnu-g++-12 -shared -fPIC -O2 -fvisibility=hidden -I. -isystem "$jni_dir" \
    -o "$so" tests/platform/java/OnLoadLibrary.cpp \
    -Wl,--whole-archive build/android-arm64-v8a/storelayer/libstorelayer.a -Wl,--no-whole-archive \
    -Wl,--no-undefined -pthread

# exports <library>: its defined dynamic symbols, demangled, one per line.
exports() {
    aarch64-linux-gnu-nm -DC --defined-only "$1" | sed -E 's/^[0-9a-f]* [A-Za-z] //'
}
# exports_only_entry_points <library>: JNI_OnLoad and store::java::OnLoad are exported and the
# rest is only what libstdc++ instantiates with default visibility (std::, __gnu_cxx::); anything
# else, the layer's own code above all, is named and fails.
exports_only_entry_points() {
    local list status=0
    list=$(exports "$1")
    for wanted in 'JNI_OnLoad' 'store::java::OnLoad(_JavaVM*)'; do
        grep -qxF "$wanted" <<<"$list" || { echo "$1 does not export $wanted" >&2; status=1; }
    done
    local others
    others=$(grep -vxE 'JNI_OnLoad|store::java::OnLoad\(_JavaVM\*\)' <<<"$list" |
        grep -vE '^(std::|__gnu_cxx::|(typeinfo|typeinfo name|vtable|VTT|guard variable) for (std|__gnu_cxx)::)' || true)
    if [ -n "$others" ]; then
        echo "$1 exports $(wc -l <<<"$others") symbols of the layer's inside, e.g.:" >&2
        head -n 20 <<<"$others" >&2
        status=1
    fi
    return $status
}

# check_exports <library>
check_exports() {
    exports_only_entry_points "$1"
    echo "$1: $(wc -c <"$1") bytes, $(exports "$1" | wc -l) exported symbols," \
        "$(exports "$1" | grep -c '^store::') of them the layer's"
}
echo "== arm64-v8a: the shared library exports the entry points only"
check_exports "$so"

echo "== clang-arm64-v8a: linking the layer and a game's JNI_OnLoad with lld, checking its exports"
clang_dir=build/android-clang-arm64-v8a
clang_so=$clang_dir/libstorelayer-check.so
clang++-14 --target="$arm64_target" -std=c++20 -nostdlibinc -isystem "$libcxx_dir" \
    -isystem /usr/aarch64-linux-gnu/include -isystem "$jni_dir" -I. -fPIC -O2 -fvisibility=hidden \
    -c tests/platform/java/OnLoadLibrary.cpp -o "$clang_dir/OnLoadLibrary.o"
clang++-14 --target="$arm64_target" -fuse-ld=lld -shared -nostdlib -o "$clang_so" \
    "$clang_dir/OnLoadLibrary.o" \
    -Wl,--whole-archive "$clang_dir/storelayer/libstorelayer.a" -Wl,--no-whole-archive
check_exports "$clang_so"

# Control: the same check refuses a library that exports one function of the layer's inside.
leak=build/android-arm64-v8a/libleak-check.so
printf '%s\n' 'namespace store { __attribute__((visibility("default"))) int Inside() { return 1; } }' \
    >build/android-arm64-v8a/leak.cpp
aarch64-linux-gnu-g++-12 -shared -fPIC -fvisibility=hidden -I. -isystem "$jni_dir" -o "$leak" \
    tests/platform/java/OnLoadLibrary.cpp build/android-arm64-v8a/leak.cpp \
    build/android-arm64-v8a/storelayer/libstorelayer.a -pthread
if exports_only_entry_points "$leak" 2>"$leak.log" || ! grep -qxF 'store::Inside()' "$leak.log"; then
    cat "$leak.log" >&2
    echo "control: the export check did not refuse a library exporting store::Inside()" >&2
    exit 1
fi
echo "control: the export check refuses a library exporting store::Inside(), as it must"

echo "android checks passed in $((SECONDS - started)) s"
