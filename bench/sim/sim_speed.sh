#!/usr/bin/env bash
# Speed of the simulator, from the release build:
#   1. one 1,000-song session (thousand-songs.scn) on one core (taskset -c 0), wall time;
#   2. 1,000 sessions of the default scenario with --jobs 1, 2, 4, ... up to the cores, wall
#      time and speed-up against one job.
# Usage: bench/sim/sim_speed.sh [SESSIONS]   (builds the release preset's store-sim first)
set -euo pipefail
cd "$(dirname "$0")/../.."
sessions=${1:-1000}
cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target store-sim >/dev/null
sim=build/release/desktop/sim/store-sim
cores=$(nproc)

seconds() { date +%s.%N; }
# awk does the arithmetic: bc is not on every machine.
calc() { awk "BEGIN { printf \"%.2f\", $1 }"; }

echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $cores cores"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) (other work on the machine slows the parallel figures)"
out=$(mktemp)
times=$(mktemp)
trap 'rm -f "$out" "$times"' EXIT
# Wall time, and the CPU time of the process and its threads (which other work on the core
# does not inflate).
TIMEFORMAT='%R %U %S'
{ time taskset -c 0 "$sim" --quiet bench/sim/thousand-songs.scn >"$out" || { cat "$out"; exit 1; }; } 2>"$times"
read -r wall user sys <"$times"
virtual=$(sed -n 's/.*virtual time: \([0-9.]*\)s in \([0-9]*\) frames.*/\1 s virtual, \2 frames/p' "$out")
echo "1,000-song session on one core: $wall s wall, $(calc "$user + $sys") s CPU ($virtual)"

echo "$sessions sessions of the default scenario:"
base=""
jobs=1
while :; do
    start=$(seconds)
    "$sim" --sessions "$sessions" --jobs "$jobs" >/dev/null
    end=$(seconds)
    wall=$(calc "$end - $start")
    [ -z "$base" ] && base=$wall
    echo "  --jobs $jobs: $wall s wall, speed-up $(calc "$base / $wall")"
    [ "$jobs" -ge "$cores" ] && break
    jobs=$((jobs * 2))
    [ "$jobs" -gt "$cores" ] && jobs=$cores
done
