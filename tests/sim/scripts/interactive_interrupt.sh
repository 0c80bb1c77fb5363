#!/usr/bin/env bash
# Ctrl-C (SIGINT) at the prompt reading a pipe, during an hour's `run` on the wall clock: the
# run stops and the program ends as `quit` does, with the summary and the JSON written.
#   interactive_interrupt.sh STORE_SIM
set -euo pipefail
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/in"
NO_COLOR=1 "$sim" --interactive --real-time --json "$dir/run.json" <"$dir/in" >"$dir/out" 2>&1 &
pid=$!
exec 3>"$dir/in"
printf 'launch returning\nrun 1h\n' >&3
# The second prompt is written (and flushed) once `launch` has run; `run 1h` is read next.
for _ in $(seq 1 300); do
    grep -q 'sim 0\.016s> ' "$dir/out" && break
    sleep 0.1
done
sleep 1
kill -INT "$pid"
status=0
wait "$pid" || status=$?
exec 3>&-
fail() { echo "$1" >&2; cat "$dir/out" >&2; exit 1; }
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
grep -q 'interrupted: ending as quit does' "$dir/out" || fail "no word of the interrupt"
grep -q '^invariants:' "$dir/out" || fail "no summary"
grep -q 'virtual time: [0-9.]*s' "$dir/out" || fail "no virtual time"
if grep -q 'virtual time: 3600\.' "$dir/out"; then fail "the run went on to its end"; fi
grep -q '"scenario": "interactive"' "$dir/run.json" || fail "no JSON document"
