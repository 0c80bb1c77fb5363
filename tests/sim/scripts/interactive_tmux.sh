#!/usr/bin/env bash
# Drives the prompt on a real terminal through tmux, so that libedit reads the keys: a scenario
# line runs at once, `status` answers, the up arrow brings back the last line (history), the
# tab key completes the scenario language's words, `quit` ends with the summary, and Ctrl-C
# ends as `quit` does (reports written) while a second Ctrl-C ends at once.
#   interactive_tmux.sh STORE_SIM
set -euo pipefail
sim=$1
command -v tmux >/dev/null || { echo "tmux is not installed; scripts/deps.sh installs it" >&2; exit 1; }
session="store-sim-test-$$"
socket="store-sim-test-$$"
dir=$(mktemp -d)
t() { tmux -L "$socket" "$@"; }
cleanup() { t kill-server 2>/dev/null || true; rm -rf "$dir"; }
trap cleanup EXIT
# The shell traps Ctrl-C so that it outlives the program and reports how it ended.
# Each start has a server of its own: a new server on a socket just left can fail to start.
runs=0
start() {
    t kill-server 2>/dev/null || true
    runs=$((runs + 1))
    socket="store-sim-test-$$-$runs"
    t new-session -d -s "$session" -x 160 -y 50 \
        "trap 'echo shell-interrupted' INT; env NO_COLOR=1 '$sim' --interactive $*; echo 'exit status' \$?; sleep 30"
}
start

# Waits until the pane shows `pattern` (extended grep), for at most 60 s.
wait_for() {
    for _ in $(seq 1 600); do
        if t capture-pane -p -S -2000 -t "$session" | grep -Eq -- "$1"; then return 0; fi
        sleep 0.1
    done
    echo "the pane never showed: $1" >&2
    t capture-pane -p -S -2000 -t "$session" >&2
    exit 1
}
keys() { t send-keys -t "$session" "$@"; }

wait_for 'sim 0\.000s>'
keys 'launch returning' Enter
wait_for 'launch: returning player'
keys 'run 2s' Enter
wait_for 'VivoSDKInitializer.InitADSDK'

wait_for 'sim 2\.[0-9]+s>'
keys 'status' Enter
wait_for 'pacing timer: 2\.0 s'
wait_for 'banner: can load'
keys 'manager ShowBanner' Enter
wait_for 'BannerADShowBridge\.LoadAD'
# History: the up arrow recalls "manager ShowBanner"; the banner's window is open now.
keys Up Enter
wait_for 'BannerAD广告正在加载中'
keys 'store banner fil' Enter
wait_for "error: prompt:6:14: expected an ad answer \(fill, nofill, showfail, nullerror or fill-rate\), found word 'fil'"
# Tab: a unique word completes with a space after it; several are listed.
keys 'store interstitialV' Tab 'fi' Tab Enter
wait_for 'sim [0-9.]+s> store interstitialVideo fill$'
wait_for 'store: interstitialVideo fills'
keys 'player console Rew' Tab
wait_for 'sim [0-9.]+s> player console RewardVideoADButton$'
keys C-u
# Several matches: the second tab lists them (screen names, kinds), and the line stays.
keys 'expect screen ' Tab Tab
wait_for 'Console +Launch +MainMenu +OnlineRoom +Result +SongList +Splash'
keys C-u 'store inter' Tab Tab
wait_for 'interstitial +interstitialVideo'
keys C-u 'quit' Enter
wait_for 'invariants:'
wait_for 'exit status 0'

# Ctrl-C while a line is being typed ends as quit does: the summary, the JSON and the page.
start --json "$dir/run.json" --html "$dir/run.html"
wait_for 'sim 0\.000s>'
keys 'launch returning' Enter
wait_for 'launch: returning player'
keys 'manager Show' C-c
wait_for 'interrupted: ending as quit does'
wait_for 'invariants:'
wait_for 'exit status 0'
grep -q '"scenario": "interactive"' "$dir/run.json" || { echo "no JSON document after Ctrl-C" >&2; exit 1; }
grep -q '<html' "$dir/run.html" || { echo "no page after Ctrl-C" >&2; exit 1; }

# Ctrl-C stops a long run at once (not after its virtual hour of wall-clock time).
start --real-time
wait_for 'sim 0\.000s>'
keys 'run 1h' Enter
sleep 1
keys C-c
wait_for 'interrupted: ending as quit does'
wait_for 'exit status 0'

# A block runs to its end after the first Ctrl-C; the second ends the program at once.
printf 'repeat 1 { wait 1h }\n' >"$dir/hour.scn"
start --real-time "$dir/hour.scn"
sleep 2
keys C-c
sleep 1
keys C-c
wait_for 'exit status 130'
