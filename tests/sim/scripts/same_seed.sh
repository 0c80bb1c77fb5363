#!/usr/bin/env bash
# The same seed gives the same output byte for byte (timeline and JSON); another seed, on a
# scenario with random choices, gives another.
#   same_seed.sh STORE_SIM SCENARIO
set -euo pipefail
sim=$1
scenario=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
run() { "$sim" --seed "$1" --json "$dir/$2.json" "$scenario" >"$dir/$2.txt"; }
run 7 a
run 7 b
run 8 c
cmp "$dir/a.txt" "$dir/b.txt" || { echo "seed 7 gave two timelines" >&2; exit 1; }
cmp "$dir/a.json" "$dir/b.json" || { echo "seed 7 gave two JSON documents" >&2; exit 1; }
if cmp -s "$dir/a.json" "$dir/c.json"; then
    echo "seeds 7 and 8 gave the same run: the random choices do not follow the seed" >&2
    exit 1
fi
grep -q '"seed": 7' "$dir/a.json" || { echo "the JSON does not name its seed" >&2; exit 1; }
