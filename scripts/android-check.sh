#!/usr/bin/env bash
# What can be checked of an Android build without the NDK: the layer (storelayer/) compiled with
# Android's own jni.h and __ANDROID__ defined, for 64-bit ARM (arm64-v8a) and 32-bit ARM
# (armeabi-v7a), with the project's warnings as errors; and the 64-bit objects linked into a
# shared library with --no-undefined, as the game's .so would be, so that no symbol the layer
# needs is left for a loader to miss (a JVM entry point, say, that an app cannot link).
#
# The C library here is glibc, not Android's bionic: what differs between them is not checked.
set -euo pipefail
cd "$(dirname "$0")/.."

jni_dir=/usr/include/android/nativehelper
if [ ! -f "$jni_dir/jni.h" ]; then
    echo "Android's jni.h is missing: install android-libnativehelper-dev (scripts/deps.sh)" >&2
    exit 1
fi
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4

# build <abi> <compiler>: a layer-only build of storelayer/ and the bridge jar into build/android-<abi>.
build() {
    local abi=$1 compiler=$2 dir=build/android-$1
    if ! command -v "$compiler" >/dev/null; then
        echo "$compiler is missing: install it (scripts/deps.sh)" >&2
        exit 1
    fi
    echo "== $abi: compiling storelayer/ with $compiler and Android's jni.h"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="${compiler%%-*}" \
        -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="-D__ANDROID__" \
        -DSTORE_BUILD_DESKTOP=OFF -DSTORE_BUILD_TESTS=OFF -DSTORE_BUILD_BENCH=OFF \
        -DSTORE_INSTALL=OFF -DSTORE_WARNINGS_AS_ERRORS=ON -DSTORE_JNI_INCLUDE_DIRS="$jni_dir" \
        >"$dir.log" 2>&1 || { cat "$dir.log" >&2; exit 1; }
    cmake --build "$dir" -j "$jobs" --target storelayer >>"$dir.log" 2>&1 ||
        { grep -v '^\[' "$dir.log" | tail -n 60 >&2; exit 1; }
}

build arm64-v8a aarch64-linux-gnu-g++-12
build armeabi-v7a arm-linux-gnueabihf-g++-12

echo "== arm64-v8a: linking the layer into a shared library with --no-undefined"
aarch64-linux-gnu-g++-12 -shared -o build/android-arm64-v8a/libstorelayer-check.so \
    -Wl,--whole-archive build/android-arm64-v8a/storelayer/libstorelayer.a -Wl,--no-whole-archive \
    -Wl,--no-undefined -pthread
echo "android checks passed"
