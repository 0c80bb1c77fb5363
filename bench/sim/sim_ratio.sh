#!/usr/bin/env bash
# The simulator's speed against an earlier commit, side by side in one run: both release builds
# of store-sim play bench/sim/thousand-songs.scn on one core, alternating (base, new, new, base)
# for PAIRS rounds; each side's figure is the median CPU time (user + system) of its runs, and
# the ratio is base / new. Also the spread (fastest and slowest run of each side) and the new
# build's frames per CPU second.
#   bench/sim/sim_ratio.sh BASE_REV [PAIRS]     e.g. bench/sim/sim_ratio.sh 4da622a 3
set -euo pipefail
cd "$(dirname "$0")/../.."
base_rev=${1:?usage: bench/sim/sim_ratio.sh BASE_REV [PAIRS]}
pairs=${2:-3}
core=${STORE_BENCH_CORE:-0}

cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target store-sim >/dev/null
new=build/release/desktop/sim/store-sim

base_tree=$(mktemp -d)
trap 'git worktree remove --force "$base_tree" >/dev/null 2>&1 || rm -rf "$base_tree"' EXIT
git worktree add --detach "$base_tree" "$base_rev" >/dev/null 2>&1
(cd "$base_tree" && cmake --preset release >/dev/null && cmake --build --preset release -j 4 --target store-sim >/dev/null)
base=$base_tree/build/release/desktop/sim/store-sim

scenario=bench/sim/thousand-songs.scn
frames=$("$new" --quiet "$scenario" | sed -n 's/.* in \([0-9]*\) frames.*/\1/p' | head -1)
# run BINARY: prints the CPU seconds of one session on the chosen core.
run() {
    local times
    times=$(mktemp)
    TIMEFORMAT='%U %S'
    { time taskset -c "$core" "$1" --quiet "$scenario" >/dev/null; } 2>"$times"
    awk '{ printf "%.3f\n", $1 + $2 }' "$times"
    rm -f "$times"
}
base_times=() new_times=()
for ((i = 0; i < pairs; i++)); do
    base_times+=("$(run "$base")")
    new_times+=("$(run "$new")")
    new_times+=("$(run "$new")")
    base_times+=("$(run "$base")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
spread() { printf '%s\n' "$@" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo " .. " hi }'; }
mb=$(median "${base_times[@]}")
mn=$(median "${new_times[@]}")
echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), core $core, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "1,000-song session, CPU seconds over $((2 * pairs)) runs per side (base, new, new, base):"
echo "  base $base_rev: median $mb s (spread $(spread "${base_times[@]}"))"
echo "  new  $(git rev-parse --short HEAD): median $mn s (spread $(spread "${new_times[@]}"))"
awk -v b="$mb" -v n="$mn" -v f="$frames" 'BEGIN { printf "  ratio base / new: %.2f; new: %.2f M frames per CPU second (%d frames)\n", b / n, f / n / 1e6, f }'
