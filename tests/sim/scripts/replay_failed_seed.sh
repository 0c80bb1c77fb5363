#!/usr/bin/env bash
# A session that failed among many fails the same way when its seed is replayed alone, and a
# session that passed passes alone: the table's seeds can be trusted.
#   replay_failed_seed.sh STORE_SIM SCENARIO
set -euo pipefail
sim=$1
scenario=$2
table=$("$sim" --sessions 8 --jobs 2 "$scenario" || true)
failed=$(printf '%s\n' "$table" | sed -n 's/.*failed session: seed \([0-9]*\):.*/\1/p' | head -1)
[ -n "$failed" ] || { echo "no failed session named in:" >&2; echo "$table" >&2; exit 1; }
passed=""
for seed in 1 2 3 4 5 6 7 8; do
    if ! printf '%s\n' "$table" | grep -q "failed session: seed $seed:"; then passed=$seed; break; fi
done
[ -n "$passed" ] || { echo "every session failed; the scenario should pass for some seeds" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
set +e
"$sim" --quiet --seed "$failed" "$scenario" >"$out" 2>&1
status=$?
set -e
grep -q "invariant broken: reward-verified" "$out" || { cat "$out" >&2; exit 1; }
[ "$status" -eq 1 ] || { echo "seed $failed alone exited $status, expected 1" >&2; exit 1; }
"$sim" --quiet --seed "$passed" "$scenario" >/dev/null || { echo "seed $passed alone failed" >&2; exit 1; }
