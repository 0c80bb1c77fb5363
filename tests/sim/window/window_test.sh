#!/usr/bin/env bash
# The playground window under Xvfb (started here on a free display, ended at the exit), driven
# by a window script of clicks, keys and screenshots pushed as SDL events; then checks of the
# screenshots' regions, of the timeline, and that the scenario --record wrote replays to the
# same records.
#   window_test.sh STORE_SIM SCRIPT [SHOT_COPY]
set -euo pipefail
sim=$1
script=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

display=
for n in $(seq 90 190); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] && continue
    Xvfb :$n -nolisten tcp -screen 0 1600x1000x24 >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [ -e /tmp/.X11-unix/X$n ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -e /tmp/.X11-unix/X$n ] && kill -0 "$xvfb_pid" 2>/dev/null; then
        display=:$n
        break
    fi
    xvfb_pid=
done
[ -n "$display" ] || { echo "window_test: no Xvfb display could be started" >&2; exit 1; }

cd "$work"
DISPLAY=$display NO_COLOR=1 "$sim" --window --window-script "$script" --record session.scn \
    --json window.json >timeline.txt 2>errors.txt || { cat errors.txt >&2; exit 1; }
if [ -s errors.txt ]; then cat errors.txt >&2; exit 1; fi

fail=0
has() { grep -q -- "$1" timeline.txt || { echo "window_test: the timeline lacks: $1" >&2; fail=1; }; }
has "player: taps Privacy/Consent/Allow"
has "consent: the player agreed"
has "player: taps Menu/ShopPopup/WatchVideo"
has "reward granted: +100 diamonds, balance 300"
has "player: taps Console/InterstitialADButton"
has "player: closes the interstitial ad on screen"
has "store: the exit dialog will be answered: cancel"
grep -q "BROKEN" timeline.txt && { echo "window_test: an invariant broke" >&2; fail=1; }

# Window pixels: the phone's screen is 1080x2340 at 0.376 from (10,10).
python3 "$here/shots.py" \
    has=consent.png:4682C8@220,535,340,570 \
    lacks=allowed.png:4682C8@220,535,340,570 \
    has=splash-1.png:FFD75A@60,300,360,360 \
    differ=splash-1.png,splash-2.png@60,430,360,460 \
    differ=reward-1.png,reward-2.png@60,430,360,460 \
    differ=reward-1.png,rewarded.png@925,38,1100,56 \
    has=interstitial.png:FFD75A@60,300,360,360 \
    lacks=console-2.png:FFD75A@60,300,360,360 \
    differ=console-1.png,console-2.png@30,300,390,600 || fail=1

# The recorded session replays to the same records.
"$sim" --json replay.json session.scn >/dev/null || { echo "window_test: the replay failed" >&2; fail=1; }
python3 - <<'PY' || fail=1
import json, sys
window = json.load(open('window.json'))['runs'][0]
replay = json.load(open('replay.json'))['runs'][0]
for part in ('events', 'ads', 'refusals'):
    if window[part] != replay[part]:
        print(f'window_test: the replay\'s {part} differ from the window\'s', file=sys.stderr)
        sys.exit(1)
PY
[ -n "${3:-}" ] && cp rewarded.png "$3"
exit $fail
