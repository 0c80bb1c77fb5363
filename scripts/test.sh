#!/usr/bin/env bash
# Builds everything and runs the whole test suite, in stages that each stand on their own:
#   default  the debug build and every test (the stress run at its test-suite size included);
#   asan     every test program again under AddressSanitizer + UBSan;
#   tsan     the programs labelled "tsan" under ThreadSanitizer;
#   release  the optimised build of the whole tree, benchmarks included, so that it cannot
#            break unseen, and the simulator's command (scripts/run.sh) on it;
#   android  storelayer/ compiled for 64- and 32-bit ARM against Android's jni.h.
# STORE_JOBS sets the parallel jobs (default: the processors this script may run on).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=${STORE_JOBS:-$(nproc 2>/dev/null || echo 2)}
started=$SECONDS
stage() {
    echo "=== $1 (at $((SECONDS - started)) s)"
}

stage default
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

stage asan
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

stage tsan
cmake --preset tsan
cmake --build --preset tsan -j "$jobs" --target tsan_tests
ctest --preset tsan -L tsan -j "$jobs"

stage release
cmake --preset release
cmake --build --preset release -j "$jobs"
# The README's simulator command plays the release build, and only the simulator writes to its
# standard output: the document of `--json -` reaches a reader whole.
bash scripts/run.sh --quiet --json - | python3 -c 'import json, sys; assert json.load(sys.stdin)["ok"]'

# Android checks: storelayer/ compiled for 64- and 32-bit ARM against Android's jni.h, linked with
# --no-undefined (scripts/android-check.sh).
stage android
bash scripts/android-check.sh

stage "all stages passed"
