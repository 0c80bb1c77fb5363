#!/usr/bin/env bash
# Loads the page of a --sessions run in headless Chromium and checks what its script drew: no
# script errors, a histogram per figure whose bars count every measured session, the rewards
# histogram agreeing with the failed sessions (each fault is a reward with no verification),
# and each failed seed listed with the command that replays it; nothing loaded from the network.
#   sessions_page.sh STORE_SIM SCENARIO
set -euo pipefail
sim=$1
scenario=$2
. "$(dirname "$0")/headless_browser.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
"$sim" --sessions 8 --jobs 2 --html "$dir/sessions.html" "$scenario" >"$dir/table.txt" || status=$?
[ "$status" -eq 1 ] || { echo "exit status $status, expected 1 (some seeds fail)" >&2; exit 1; }
refuse_network "$dir/sessions.html"
browser_flags "$dir/profile"
dump_dom "file://$dir/sessions.html" "$dir/dom.html"
python3 - "$dir/dom.html" "$dir/table.txt" <<'PY'
import re, sys
from html.parser import HTMLParser

dom = open(sys.argv[1], encoding='utf-8').read()
table = open(sys.argv[2], encoding='utf-8').read()
faults = []
def fail(message):
    faults.append(message)

class Page(HTMLParser):
    def __init__(self):
        super().__init__()
        self.body = {}
        self.figures = {}      # figure -> [bar counts]
        self.figure = None
        self.seeds = []
        self.codes = []
        self.in_code = False
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'body':
            self.body = a
        if tag == 'div' and a.get('class') == 'figure':
            self.figure = a['data-figure']
            self.figures[self.figure] = []
        if tag == 'rect' and 'data-count' in a and self.figure:
            self.figures[self.figure].append(int(a['data-count']))
        if tag == 'tr' and 'data-seed' in a:
            self.seeds.append(int(a['data-seed']))
        if tag == 'code':
            self.in_code = True
            self.codes.append('')
    def handle_endtag(self, tag):
        if tag == 'code':
            self.in_code = False
    def handle_data(self, data):
        if self.in_code:
            self.codes[-1] += data

page = Page()
page.feed(dom)
if page.body.get('data-ready') != 'yes':
    fail("the page's script did not finish drawing")
if 'data-errors' in page.body:
    fail('the page reported script errors: ' + page.body['data-errors'])
measured = int(re.search(r'^sessions: (\d+) of', table, re.M).group(1))
for name in ('sessionMillis', 'rewards', 'diamonds', 'calls.VivoSDKInitializer.InitADSDK'):
    if name not in page.figures:
        fail(f'no histogram of {name}')
    elif sum(page.figures[name]) != measured:
        fail(f'the {name} histogram counts {sum(page.figures[name])} sessions, not {measured}')
if page.body.get('data-figures') != str(len(page.figures)):
    fail('not every figure has its histogram')
failed = sorted(int(s) for s in re.findall(r'failed session: seed (\d+):', table))
if not failed:
    fail('the scenario failed no seed; the check proves nothing')
if sorted(page.seeds) != failed:
    fail(f'the page lists seeds {page.seeds}, the table {failed}')
for seed, code in zip(page.seeds, page.codes):
    if not re.fullmatch(rf'store-sim --seed {seed} .*session-faults\.scn', code):
        fail(f'seed {seed} has no replay command: {code!r}')
# Rewards are whole: two bars (0 and 1), the second as many as the seeds that failed.
rewards = page.figures.get('rewards', [])
if rewards[-1:] != [len(failed)]:
    fail(f'the rewards histogram {rewards} does not match the {len(failed)} failed seeds')
for message in faults:
    print(message, file=sys.stderr)
sys.exit(1 if faults else 0)
PY
