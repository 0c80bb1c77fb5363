#!/usr/bin/env bash
# The JSON and HTML outputs are written whole or not at all: a write that fails half-way
# (here: past a file-size limit) leaves the previous files as they were and no temporary file
# behind, and exits 2 naming each; a write that works replaces them.
#   write_whole.sh STORE_SIM SCENARIO
set -uo pipefail
sim=$1
scenario=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "$*" >&2; failed=1; }
printf '{"old": true}\n' >"$dir/r.json"
printf '<p>old</p>\n' >"$dir/r.html"

# 8 KiB of file size: less than either output. SIGXFSZ ignored, so the write fails instead.
bash -c "trap '' XFSZ; ulimit -f 8; exec \"$sim\" --json \"$dir/r.json\" --html \"$dir/r.html\" \"$scenario\"" \
    >/dev/null 2>"$dir/err"
status=$?
[ $status -eq 2 ] || fail "status $status after a failed write, expected 2"
grep -q "cannot write $dir/r.json: writing failed (File too large); what was there is unchanged" "$dir/err" ||
    fail "no message for the JSON file"
grep -q "cannot write $dir/r.html: writing failed" "$dir/err" || fail "no message for the HTML file"
[ "$(cat "$dir/r.json")" = '{"old": true}' ] || fail "the old JSON file was changed"
[ "$(cat "$dir/r.html")" = '<p>old</p>' ] || fail "the old HTML file was changed"
leftovers=$(find "$dir" -name '.*store-sim-*' | wc -l)
[ "$leftovers" -eq 0 ] || fail "$leftovers temporary files left"

(umask 022 && "$sim" --quiet --json "$dir/r.json" --html "$dir/r.html" "$scenario" >/dev/null)
status=$?
[ $status -eq 0 ] || fail "status $status after a good write"
grep -q '"format": "store-sim/2"' "$dir/r.json" || fail "the JSON file was not replaced"
tail -c 20 "$dir/r.json" | grep -q '}' || fail "the JSON file is cut short"
grep -q '</html>' "$dir/r.html" || fail "the HTML file was not replaced whole"
[ "$(stat -c %a "$dir/r.json")" = 644 ] || fail "the JSON file's mode is $(stat -c %a "$dir/r.json"), expected 644"
[ $failed -eq 0 ] || cat "$dir/err" >&2
exit $failed
