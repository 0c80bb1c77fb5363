#!/usr/bin/env bash
# Runs a command and checks how it ended:
#   expect_run.sh STATUS [--has REGEX]... [--lacks REGEX]... [--stdout-lacks REGEX]... -- CMD...
# STATUS is the exit status the command must end with; each --has regex (extended grep)
# must match its standard output or error, no --lacks regex may, and no --stdout-lacks regex
# may match its standard output alone.
set -uo pipefail
want=$1
shift
has=()
lacks=()
stdout_lacks=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    case $1 in
        --has) has+=("$2"); shift 2 ;;
        --lacks) lacks+=("$2"); shift 2 ;;
        --stdout-lacks) stdout_lacks+=("$2"); shift 2 ;;
        *) echo "expect_run.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
shift
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
failed=0
if [ "$status" -ne "$want" ]; then
    echo "exit status $status, expected $want" >&2
    failed=1
fi
for r in "${has[@]}"; do
    if ! cat "$out" "$err" | grep -Eq -- "$r"; then echo "missing: $r" >&2; failed=1; fi
done
for r in "${lacks[@]}"; do
    if cat "$out" "$err" | grep -Eq -- "$r"; then echo "unexpected: $r" >&2; failed=1; fi
done
for r in "${stdout_lacks[@]}"; do
    if grep -Eq -- "$r" "$out"; then echo "unexpected on standard output: $r" >&2; failed=1; fi
done
if [ $failed -ne 0 ]; then
    echo "--- command: $*" >&2
    echo "--- standard output (last 40 lines):" >&2
    tail -40 "$out" >&2
    echo "--- standard error (last 20 lines):" >&2
    tail -20 "$err" >&2
fi
exit $failed
