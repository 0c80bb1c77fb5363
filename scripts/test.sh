#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the debug build first, then the tests
# labelled for ThreadSanitizer under the tsan preset.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset tsan
cmake --build --preset tsan -j "$jobs" --target tsan_tests
ctest --preset tsan -L tsan -j "$jobs"

# Android checks: src/ compiled for 64- and 32-bit ARM against Android's jni.h, linked with
# --no-undefined (scripts/android-check.sh).
bash scripts/android-check.sh
