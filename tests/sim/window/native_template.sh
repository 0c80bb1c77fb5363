#!/usr/bin/env bash
# The native template drawn at the frame the layer handed the store with its load, and a click
# on it the player's click on the ad.   native_template.sh STORE_SIM
source "$(dirname "$0")/window_session.sh"
sim=$(realpath "$1")
start_xvfb
run_window "$sim" "$here/native.script" "$here/native.scn"
has "NativeTemplateADShowBridge.LoadAD(android.app.Activity, 00112233445566778899aabbccddeeff, 1, [90, 1790, 900, 300]"
has "player: clicks the nativeTemplate ad on screen"
has "UnifiedVivoNativeExpressAdListener.onAdClick"
# Window pixels: the frame's top 1790 and bottom 2090 screen pixels lie at 683 and 796.
python3 "$here/shots.py" \
    has=native.png:FFBE3C@50,690,380,790 \
    lacks=native.png:FFBE3C@50,600,380,675 \
    lacks=native.png:FFBE3C@50,805,380,880 || fail=1
replay_matches "$sim"
exit $fail
