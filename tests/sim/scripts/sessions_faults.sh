#!/usr/bin/env bash
# --sessions when workers go wrong: a session past its time limit is ended and reported as
# timed out; a killed worker is reported by its signal's name; sessions never played get no
# replay hint and are not counted in the figures' header; a worker that cannot be started
# ends the ones already started and leaves none behind.
#   sessions_faults.sh STORE_SIM
set -uo pipefail
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "$*" >&2; failed=1; }
has() { grep -Eq -- "$2" "$1" || fail "missing in $(basename "$1"): $2"; }
lacks() { ! grep -Eq -- "$2" "$1" || fail "unexpected in $(basename "$1"): $2"; }

# Long enough in virtual time to outlast every limit below by far, however fast the build plays
# (--max-time lets it past the usual ceiling). mid.scn is long for seed 5 and short for seed 6.
printf 'launch returning\nwait 999h\n' >"$dir/long.scn"
printf 'launch returning\nchance 50%% {\n  wait 999h\n} else {\n  wait 1s\n}\n' >"$dir/mid.scn"
printf 'launch returning\nwait 1s\n' >"$dir/short.scn"

# A timed-out session: its worker is ended; the seed after it in that worker is not played.
start=$(date +%s)
"$sim" --sessions 2 --jobs 1 --session-timeout 2s --max-time 1000h "$dir/long.scn" >"$dir/timeout.out" 2>&1
status=$?
[ $status -eq 1 ] || fail "timed out: status $status, expected 1"
[ $(($(date +%s) - start)) -lt 30 ] || fail "the time limit did not end the run in time"
has "$dir/timeout.out" "^sessions: 0 of long \(seeds 1\.\.2; 2 without figures\)"
has "$dir/timeout.out" "failed session: seed 1: timed out: it took longer than 2s of wall-clock time, so its worker was ended  \(replay: store-sim --seed 1 "
lacks "$dir/timeout.out" "seed 2.*replay"
has "$dir/timeout.out" "not played: 1 session, their worker having ended before them"
has "$dir/timeout.out" "failed sessions: 1 of 2"

# A killed worker (the one playing seed 5's long session): named by its signal; the other
# worker's session counts as usual.
"$sim" --seed 5 --sessions 2 --jobs 2 --max-time 1000h "$dir/mid.scn" >"$dir/killed.out" 2>&1 &
parent=$!
workers=""
for _ in $(seq 100); do
    workers=$(pgrep -P "$parent")
    [ "$(echo "$workers" | wc -w)" -eq 2 ] && break
    sleep 0.1
done
[ "$(echo "$workers" | wc -w)" -eq 2 ] || fail "not two worker processes: $workers"
first=""
for w in $workers; do
    tr '\0' ' ' <"/proc/$w/cmdline" | grep -q -- "--worker-seeds 5:" && first=$w
done
[ -n "$first" ] || fail "no worker plays seed 5"
# No worker holds another's pipe: each one's end of output is seen when it ends.
for w in $workers; do
    out=$(readlink "/proc/$w/fd/1" 2>/dev/null)
    [ -n "$out" ] || continue  # that worker has ended already
    for other in $workers; do
        [ "$other" = "$w" ] && continue
        if ls -l "/proc/$other/fd" 2>/dev/null | grep -qF "$out"; then
            fail "worker $other holds the output pipe of worker $w ($out)"
        fi
    done
done
sleep 1
kill -KILL "$first" 2>/dev/null
wait "$parent"
status=$?
[ $status -eq 1 ] || fail "killed: status $status, expected 1"
has "$dir/killed.out" "^sessions: 1 of mid \(seeds 5\.\.6; 1 without figures\)"
has "$dir/killed.out" "its worker process was killed by SIGKILL while playing it  \(replay: store-sim --seed "
lacks "$dir/killed.out" "status 9"

# A worker that cannot be started (no descriptors left for its pipe).
(ulimit -n 16 && exec "$sim" --sessions 40 --jobs 40 "$dir/short.scn") >"$dir/start.out" 2>&1
status=$?
[ $status -eq 2 ] || fail "unstartable: status $status, expected 2"
has "$dir/start.out" "store-sim: cannot start worker process [0-9]+ of 40: no pipe for it \(Too many open files\); the [0-9]+ already started were ended"
sleep 0.5
if pgrep -f -- "$dir/short.scn" >/dev/null; then
    fail "workers were left running:"
    pgrep -af -- "$dir/short.scn" >&2
    for pid in $(pgrep -f -- "$dir/short.scn"); do kill -KILL "$pid"; done
fi

if [ $failed -ne 0 ]; then
    for f in "$dir"/*.out; do echo "--- $(basename "$f")"; tail -15 "$f"; done >&2
fi
exit $failed
