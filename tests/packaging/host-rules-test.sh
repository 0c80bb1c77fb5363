#!/usr/bin/env bash
# The keep rules for the host's player class, as the bridge jar ships them
# (META-INF/proguard/storelayer-host.pro, written from HOST_PLAYER_CLASS and
# HOST_PLAYER_ACTIVITY_FIELD), keep that class and its activity field under their names through
# ProGuard, while the shrinker still removes what no rule keeps. A player class of the
# configured name is compiled here with the activity field and one field nothing keeps.
#
# Usage: host-rules-test.sh <work dir> <java> <javac> <proguard> <bridge jar>
#            <android stand-ins jar> <host player class> <activity field>
set -euo pipefail

work=$1 java=$2 javac=$3 proguard=$4 bridge=$5 standins=$6 class=$7 field=$8
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/src" "$work/classes"

rules=$work/storelayer-host.pro
if ! unzip -p "$bridge" META-INF/proguard/storelayer-host.pro >"$rules" || [ ! -s "$rules" ]; then
    echo "$bridge carries no META-INF/proguard/storelayer-host.pro" >&2
    exit 1
fi

package=${class%.*} simple=${class##*.}
cat >"$work/src/$simple.java" <<EOF
package $package;

public class $simple {
    public static android.app.Activity $field;
    public static android.app.Activity unkeptField;
}
EOF
"$javac" --release 8 -nowarn -cp "$standins" -d "$work/classes" "$work/src/$simple.java"
jar_tool=$(dirname "$javac")/jar
"$jar_tool" cf "$work/host.jar" -C "$work/classes" .
"$java" "$here/Java8Library.java" "$work/java8-library.jar" >/dev/null

# shrink <name> <rule files...>: the mapping of what was kept, in <work>/<name>.mapping.
shrink() {
    local name=$1
    shift
    local includes=()
    for r in "$@"; do includes+=(-include "$r"); done
    "$proguard" -injars "$work/host.jar" -outjars "$work/$name.jar" \
        -libraryjars "$work/java8-library.jar" -libraryjars "$standins" \
        -printmapping "$work/$name.mapping" "${includes[@]}" >"$work/$name.log" 2>&1 ||
        { cat "$work/$name.log" >&2; echo "proguard failed" >&2; exit 1; }
}
shrink kept "$rules"

mapping=$work/kept.mapping
grep -qxF "$class -> $class:" "$mapping" ||
    { echo "the shipped rules do not keep $class under its name:" >&2; cat "$mapping" >&2; exit 1; }
grep -qE "^ +android\.app\.Activity $field -> $field\$" "$mapping" ||
    { echo "the shipped rules do not keep $class.$field under its name:" >&2; cat "$mapping" >&2; exit 1; }
# The control: the field no rule names did not survive under its name, so the shrinker ran.
if grep -qE "^ +android\.app\.Activity unkeptField -> unkeptField\$" "$mapping"; then
    echo "ProGuard kept a field no rule names: the check would prove nothing" >&2
    exit 1
fi
echo "the shipped host rules keep $class.$field"
