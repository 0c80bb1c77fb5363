#!/usr/bin/env bash
# `--json -` and `--html -` write the document alone to standard output, so that it can be piped
# (`store-sim --json - | jq`), and the text report goes to standard error; both at once are
# refused, as is the prompt, which needs standard output.
#   standard_output.sh STORE_SIM
set -uo pipefail
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$1" >&2; exit 1; }

"$sim" --quiet --json - >"$dir/run.json" 2>"$dir/run.err" || fail "--json - failed: $(cat "$dir/run.err")"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["format"]=="store-sim/2" and d["runs"]' \
    "$dir/run.json" || fail "standard output is not the document alone"
grep -q '^summary of default (seed 1):' "$dir/run.err" || fail "the summary is not on standard error"

"$sim" --html - >"$dir/run.html" 2>"$dir/html.err" || fail "--html - failed"
head -c 15 "$dir/run.html" | grep -q '<!DOCTYPE html>' || fail "the page does not begin standard output"
[ "$(tail -n 1 "$dir/run.html")" = "</html>" ] || fail "the page does not end standard output"
grep -q 'timeline of default' "$dir/html.err" || fail "the timeline is not on standard error"
if grep -q 'timeline of default' "$dir/run.html"; then fail "the text report is mixed into the page"; fi

# The same document as a file holds: only where it goes differs.
"$sim" --quiet --json "$dir/file.json" >/dev/null || fail "--json FILE failed"
cmp -s "$dir/run.json" "$dir/file.json" || fail "--json - and --json FILE differ"

"$sim" --sessions 2 --jobs 2 --json - >"$dir/sessions.json" 2>"$dir/sessions.err" ||
    fail "--sessions --json - failed"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["sessions"]["measured"]==2' \
    "$dir/sessions.json" || fail "the sessions' standard output is not their document alone"
grep -q '^sessions: 2 of default' "$dir/sessions.err" || fail "the sessions' table is not on standard error"
"$sim" --sessions 2 --jobs 2 --html - >"$dir/sessions.html" 2>/dev/null || fail "--sessions --html - failed"
grep -q 'id="sessions-data"' "$dir/sessions.html" || fail "the sessions' page is not on standard output"

status=0
"$sim" --json - --html - >"$dir/both.out" 2>"$dir/both.err" || status=$?
[ "$status" -eq 2 ] || fail "--json - --html - ended with $status, not 2"
grep -q 'cannot both write to standard output' "$dir/both.err" || fail "no reason given for refusing both"
[ ! -s "$dir/both.out" ] || fail "something was written although both were refused"
status=0
"$sim" --interactive --json - </dev/null >/dev/null 2>"$dir/prompt.err" || status=$?
[ "$status" -eq 2 ] && grep -q 'the prompt uses it' "$dir/prompt.err" || fail "the prompt took --json -"
exit 0
