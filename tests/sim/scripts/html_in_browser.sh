#!/usr/bin/env bash
# Loads the simulator's HTML page in headless Chromium and checks what its script drew: it
# finished without errors, one swim lane per thread (main, the Android UI thread, the SDK
# thread), ad spans, and the refusal and reward marks of the scenario.
#   html_in_browser.sh STORE_SIM SCENARIO
set -euo pipefail
sim=$1
scenario=$2
. "$(dirname "$0")/headless_browser.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$sim" --quiet --html "$dir/report.html" "$scenario" >/dev/null
refuse_network "$dir/report.html"
browser_flags "$dir/profile"
dump_dom "file://$dir/report.html" "$dir/dom.html"
dom="$dir/dom.html"
fail() { echo "$1" >&2; head -c 2000 "$dom" >&2; exit 1; }
grep -q 'data-ready="yes"' "$dom" || fail "the page's script did not finish drawing"
if grep -q 'data-errors=' "$dom"; then
    fail "the page reported script errors: $(grep -o 'data-errors="[^"]*"' "$dom")"
fi
for thread in main android-ui vivo-sdk; do
    grep -q "class=\"lane\" data-thread=\"$thread\"" "$dom" || fail "no swim lane for $thread"
done
count() { grep -o "$1" "$dom" | wc -l; }
[ "$(count 'class="ad-span"')" -ge 3 ] || fail "fewer than 3 ad spans drawn"
[ "$(count 'class="refusal"')" -ge 1 ] || fail "no refusal marked"
[ "$(count 'class="reward"')" -ge 1 ] || fail "no reward marked"
[ "$(count 'class="mark mark-call"')" -ge 5 ] || fail "store calls not drawn"
[ "$(count 'class="screen"')" -ge 2 ] || fail "the game's screens not drawn"
grep -q 'data-invariant="consent-before-sdk"' "$dom" || fail "the invariants are not beside it"
