#!/usr/bin/env bash
# Builds the desktop host and runs the simulator; arguments go to the simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --build
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" --target store-sim
exec build/default/desktop/sim/store-sim "$@"
