#!/usr/bin/env bash
# The store panel's answers as scenario lines, after a scenario played first: each named by the
# line it has in the recorded file, in the window's records and in the replay's alike.
#   store_panel.sh STORE_SIM
source "$(dirname "$0")/window_session.sh"
sim=$(realpath "$1")
start_xvfb
run_window "$sim" "$here/store_panel.script" "$here/opening.scn"
has "store: interstitial LoadAD takes the answer of line 1 'store interstitial nofill code=40299'"
has "code 40299"
has "store: interstitial loads fill 50% of the time, drawn per load"
has "store: banner LoadAD takes the answer of line 7 'store banner nofill code=40218 latency=500ms'"
has "store: listener events from now on arrive on the Android UI thread"
grep -q "^at [0-9]*ms store interstitial fill-rate 50% latency=500ms code=40218$" "$work/session.scn" ||
    { echo "window test: the panel's line is not in the recorded session" >&2; fail=1; }
head -2 "$work/session.scn" | cmp -s - "$here/opening.scn" ||
    { echo "window test: the recorded session does not open with the scenario" >&2; fail=1; }
# The hidden nodes drawn on asking: the phone changes, the panel does not.
python3 "$here/shots.py" differ=panel.png,hidden.png@10,10,416,890 \
    same=panel.png,hidden.png@430,130,900,400 || fail=1
replay_matches "$sim"
exit $fail
