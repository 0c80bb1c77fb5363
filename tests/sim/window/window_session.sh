# Sourced by the window's tests: a virtual X server on a free display (ended at the exit), the
# window run under it, and the check that --record's scenario replays to the same records.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail=0

# Xvfb picks a free display number itself (-displayfd) and writes it once it takes clients,
# so that tests running side by side never race for one.
start_xvfb() {
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1000x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    local n
    n=$(head -n 1 "$work/display" 2>/dev/null || true)
    if [ -z "$n" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "window test: Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=:$n
}

# run_window SIM SCRIPT [SCENARIO]: the window with its script, recording session.scn and
# writing window.json; its timeline in timeline.txt. Fails on any message on standard error.
run_window() {
    cd "$work"
    NO_COLOR=1 "$1" --window --window-script "$2" --record session.scn --json window.json \
        ${3:+"$3"} >timeline.txt 2>errors.txt || { cat errors.txt >&2; exit 1; }
    if [ -s errors.txt ]; then cat errors.txt >&2; exit 1; fi
    grep -q "BROKEN" timeline.txt && { echo "window test: an invariant broke" >&2; fail=1; }
    return 0
}

has() {
    grep -qF -- "$1" "$work/timeline.txt" || { echo "window test: the timeline lacks: $1" >&2; fail=1; }
}

# The recorded session replays to the same records.
replay_matches() {
    "$1" --json replay.json session.scn >replay.txt || { echo "window test: the replay failed" >&2; fail=1; return; }
    # The printed timelines, byte for byte; then the documents' records, ads and refusals.
    local stamp='^ *[0-9]+\.[0-9]{3}s '
    grep -qE "$stamp" timeline.txt && cmp -s <(grep -E "$stamp" timeline.txt) <(grep -E "$stamp" replay.txt) ||
        { echo "window test: the replay's timeline differs from the window's" >&2; fail=1; }
    python3 - <<'PY' || fail=1
import json, sys
window = json.load(open('window.json'))['runs'][0]
replay = json.load(open('replay.json'))['runs'][0]
for part in ('events', 'ads', 'refusals'):
    if window[part] != replay[part]:
        print(f"window test: the replay's {part} differ from the window's", file=sys.stderr)
        sys.exit(1)
if not window['events']:
    print('window test: no records', file=sys.stderr)
    sys.exit(1)
PY
}
