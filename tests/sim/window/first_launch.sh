#!/usr/bin/env bash
# A first launch played by hand in the window: consent, splash, the shop's video, the console's
# interstitial closed early, an exit answer from the panel; screenshots' regions, the timeline
# and the replay of the recorded session.   first_launch.sh STORE_SIM [SCREENSHOT_COPY]
source "$(dirname "$0")/window_session.sh"
sim=$(realpath "$1")
copy=${2:+$(realpath -m "$2")}
start_xvfb
run_window "$sim" "$here/first_launch.script"
has "player: taps Privacy/Consent/Allow"
has "consent: the player agreed"
has "player: taps Menu/ShopPopup/WatchVideo"
has "reward granted: +100 diamonds, balance 300"
has "player: taps Console/InterstitialADButton"
has "player: closes the interstitial ad on screen"
has "store: the exit dialog will be answered: cancel"
has "player: presses the back key"
has "quit: no"

# Window pixels: the phone's screen (1080x2340) is drawn at 0.376 from (10,10); the Allow
# button (pivot 720,900, 360x120 pixels) at about 213..348 x 529..574.
python3 "$here/shots.py" \
    has=consent.png:4682C8@220,535,340,570 \
    lacks=allowed.png:4682C8@220,535,340,570 \
    has=splash-1.png:FFD75A@60,300,360,360 \
    differ=splash-1.png,splash-2.png@60,430,360,460 \
    differ=reward-1.png,reward-2.png@60,430,360,460 \
    same=reward-1.png,reward-2.png@60,300,360,360 \
    differ=reward-1.png,rewarded.png@925,38,1100,56 \
    same=reward-1.png,reward-2.png@925,38,1100,56 \
    has=interstitial.png:FFD75A@60,300,360,360 \
    lacks=console-2.png:FFD75A@60,300,360,360 \
    differ=console-1.png,console-2.png@30,300,390,600 || fail=1
replay_matches "$sim"
if [ -n "$copy" ]; then cp reward-1.png "$copy"; fi
exit $fail
