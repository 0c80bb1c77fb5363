#!/usr/bin/env bash
# The app's classes the desktop runs with (the simulated store's com.my.vivos.sdk.bridge.* and
# its ad error class) declare every member of the contract document with exactly its types, as
# javap reads them from the compiled classes: the document's types are the ones the layer's
# calls are known to work with.
#
# Usage: bridge-contract-classes-test.sh <contract document> <javap> <class path>
set -euo pipefail

doc=$1 javap=$2 classpath=$3
failed=0 checked=0 class= members=
while IFS= read -r line; do
    if [[ $line =~ ^'### `'([^\`]+)'`' ]]; then
        class=${BASH_REMATCH[1]}
        members=$("$javap" -public -cp "$classpath" "$class") ||
            { echo "javap cannot read $class" >&2; failed=1; members=; }
    elif [[ $line == '    public '* ]]; then
        # Without parameter names, the constructor under its full name: javap's form.
        want=$(sed -E -e 's/^ +//' -e 's/ [A-Za-z_][A-Za-z0-9_]*([,)])/\1/g' \
            -e "s/^public ${class##*.}\(/public $class(/" <<<"$line")
        if ! grep -qxF "  $want" <<<"$members"; then
            echo "$class does not declare: $want" >&2
            failed=1
        fi
        checked=$((checked + 1))
    fi
done <"$doc"
[ "$checked" -gt 0 ] || { echo "no declaration read from $doc" >&2; exit 1; }
[ $failed -eq 0 ] && echo "the simulated app classes declare all $checked documented members"
exit $failed
