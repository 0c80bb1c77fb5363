#!/usr/bin/env bash
# The same seed gives the same output byte for byte (timeline and JSON), also when the run
# follows another one in the same process (as the sessions of a worker do); another seed, on a
# scenario with random choices, gives another.
#   same_seed.sh STORE_SIM SCENARIO [OTHER_SCENARIO]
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
if [ $# -ge 3 ]; then
    "$sim" --seed 7 "$3" "$scenario" >"$dir/after.txt"
    name=$(basename "$scenario" .scn)
    sed -n "/^timeline of $name /,\$p" "$dir/after.txt" >"$dir/second.txt"
    cmp "$dir/a.txt" "$dir/second.txt" || {
        echo "the run differs when another ran before it in the same process" >&2
        diff "$dir/a.txt" "$dir/second.txt" | head -20 >&2
        exit 1
    }
fi
