#!/usr/bin/env bash
# A token of the scenario's own reaches no output: not the timeline, the summary, the
# invariant details, a failed expect line, the prompt's echo, the JSON and HTML files or the
# sessions' table and document. A passing `expect no-log` on it breaks no invariant.
#   token_nowhere.sh STORE_SIM
set -uo pipefail
sim=$1
token=sekrit-4242
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/t.scn" <<SCN
store login ok user="p" token="$token"
launch returning login
wait 2s
note "the token is $token"
expect log "$token"
expect no-log "$token"
SCN
failed=0
fail() { echo "$*" >&2; failed=1; }

"$sim" --json "$dir/run.json" --html "$dir/run.html" "$dir/t.scn" >"$dir/run.out" 2>"$dir/run.err"
[ $? -eq 1 ] || fail "the run should fail its expect line (status 1)"
grep -q "held   token-hidden" "$dir/run.out" || fail "token-hidden is not held in the text output"
grep -q "expect log \"<token>\"' does not hold" "$dir/run.out" || fail "the failed expect line is not shown masked"
grep -q '"name": "token-hidden",' "$dir/run.json" || fail "no token-hidden in the JSON"

printf '%s\n' "store login ok token=$token" "launch returning login" "run 2s" \
    "note \"$token\"" "expect log \"$token\"" "store login ok token=$token bogus" "quit" |
    "$sim" --interactive --json "$dir/prompt.json" --html "$dir/prompt.html" >"$dir/prompt.out" 2>"$dir/prompt.err"
grep -q "store login ok token=<token>" "$dir/prompt.out" || fail "the prompt's echo is not masked"
grep -q "held   token-hidden" "$dir/prompt.out" || fail "token-hidden is not held at the prompt"

"$sim" --sessions 2 --jobs 1 --json "$dir/sessions.json" "$dir/t.scn" >"$dir/sessions.out" 2>"$dir/sessions.err"
grep -q "failed session: seed 1: expectations" "$dir/sessions.out" || fail "the sessions' table lacks the failed expect line"

for f in "$dir"/*; do
    [ "$f" = "$dir/t.scn" ] && continue
    if grep -q "$token" "$f"; then
        fail "the token is in $(basename "$f"):"
        grep -n "$token" "$f" | head -3 >&2
    fi
done
[ $failed -eq 0 ] || { tail -30 "$dir/run.out" "$dir/prompt.out" >&2; }
exit $failed
