#!/usr/bin/env bash
# Builds the simulator (the release build: a long session plays about ten times faster than in
# the debug build) and runs it; arguments go to the simulator. Everything the set-up and the
# build print goes to standard error, so that standard output is the simulator's alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --build >&2
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target store-sim >&2
exec build/release/desktop/sim/store-sim "$@"
