#!/usr/bin/env bash
# The report page as a person sees it, in headless Chromium at 1280x800 and 1920x1080, for the
# default run, a long one and one that breaks an invariant: opened, the whole run is fitted to the window with the legend
# and the summary in view and no summary figure covered (checked in the page and on a
# screenshot); wheel, drag, keys and hover zoom, pan and show records (checked with DOM events
# by tests/sim/page/harness.html).
#   html_views.sh STORE_SIM LONG_SCENARIO BROKEN_SCENARIO
set -euo pipefail
sim=$1
long=$2
broken=$3
here=$(cd "$(dirname "$0")/../page" && pwd)
. "$(dirname "$0")/headless_browser.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
browser_flags "$dir/profile"
flags+=(--hide-scrollbars --force-device-scale-factor=1)

"$sim" --quiet --html "$dir/default.html" >/dev/null
"$sim" --quiet --html "$dir/long.html" "$long" >/dev/null
# A run that breaks an invariant exits 1; its page is what is wanted here.
"$sim" --quiet --html "$dir/broken.html" "$broken" >/dev/null || [ $? -eq 1 ]

status=0
for page in default long broken; do
    for size in 1280,800 1920,1080; do
        w=${size%,*} h=${size#*,}
        work="$dir/$page-$w"
        mkdir -p "$work"
        cp "$dir/$page.html" "$work/report.html"
        cp "$here/harness.html" "$work/harness.html"
        dump_dom "file://$work/harness.html?w=$w&h=$h" "$work/dom.html" --window-size="$size" \
            --allow-file-access-from-files
        result=$(sed -n 's/.*<pre id="result">\(.*\)<\/pre>.*/\1/p' "$work/dom.html" | sed 's/&quot;/"/g; s/&amp;/\&/g; s/&lt;/</g; s/&gt;/>/g')
        if ! printf '%s' "$result" | python3 -c 'import json,sys; sys.exit(0 if json.load(sys.stdin)["ok"] else 1)'; then
            echo "$page at $size: $result" >&2
            status=1
            continue
        fi
        timeout 180 "$browser" "${flags[@]}" --window-size="$size" --screenshot="$work/shot.png" \
            "file://$work/report.html" >/dev/null 2>>"$work/dom.html.log" || {
            echo "$page at $size: chromium took no screenshot" >&2
            exit 1
        }
        # The screenshot shows what the page says it laid out: the run's end line, the legend's
        # store-call swatch, and the summary's text, where the page put them.
        checks=$(printf '%s' "$result" | python3 -c '
import json, sys
r = json.load(sys.stdin)["rects"]
def b(x): return ",".join(str(v) for v in x)
end, lanes, legend, summary = r["runEnd"], r["lanes"], r["legend"], r["summary"]
print("size=%s" % sys.argv[1])
print("colour=24292f@%d,%d,%d,%d" % (end[0] - 1, lanes[1] + 30, end[2] + 2, lanes[1] + 60))
print("colour=1f6feb@" + b(legend))
print("ink=200@" + b(summary))
' "$size")
        # shellcheck disable=SC2086
        python3 "$here/png_regions.py" "$work/shot.png" $checks || status=1
    done
done
exit $status
