#!/usr/bin/env bash
# Drives the prompt on a real terminal through tmux, so that libedit reads the keys: a scenario
# line runs at once, `status` answers, the up arrow brings back the last line (history), and
# `quit` ends with the summary.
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
t new-session -d -s "$session" -x 160 -y 50 "env NO_COLOR=1 '$sim' --interactive; echo 'exit status' \$?; sleep 30"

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
wait_for 'pacing: intervalTime'
wait_for 'banner: can load'
keys 'manager ShowBanner' Enter
wait_for 'BannerADShowBridge\.LoadAD'
# History: the up arrow recalls "manager ShowBanner"; the banner's window is open now.
keys Up Enter
wait_for 'BannerAD广告正在加载中'
keys 'store banner fil' Enter
wait_for "error: expected an ad answer \(fill, nofill, showfail, nullerror or fill-rate\), found word 'fil'"
keys 'quit' Enter
wait_for 'invariants:'
wait_for 'exit status 0'
