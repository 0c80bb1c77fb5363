#!/usr/bin/env bash
# Shrinks and obfuscates the bridge jar and the simulated store jar with ProGuard, using the
# keep rules shipped with the bridge jar, and runs the given test programs with the desktop
# JVM's class path pointed at the shrunk jars. A release build of a game does the same to the
# Java half: whatever the layer reaches only by name must survive it.
#
# As a control, the bridge test program also runs against jars shrunk without the shipped
# rules and must fail there: it shows that the programs really load the shrunk jars.
#
# Usage: shrunk-jars-test.sh <work dir> <java> <proguard> <android stand-ins jar> <bridge jar>
#            <store jar> <shipped rules> <test rules> <control program> -- <program>[=<jars>]...
# <jars> are the program's own test jars (':'-separated), appended to the class path.
set -euo pipefail

work=$1 java=$2 proguard=$3 standins=$4 bridge=$5 store=$6 rules=$7 test_rules=$8 control=$9
shift 9
[ "${1-}" = "--" ] && shift

if [ ! -x "$proguard" ]; then
    echo "proguard not found ($proguard): install Debian's proguard-cli (scripts/deps.sh)" >&2
    exit 1
fi

here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"

# ProGuard 6 reads class files up to Java 13 only; the library is the Java 8 API the jars are
# compiled against, taken from the JDK in use.
"$java" "$here/Java8Library.java" "$work/java8-library.jar" >/dev/null

# shrink <out dir> <rule files...>
shrink() {
    local out=$1
    shift
    local includes=()
    for r in "$@"; do includes+=(-include "$r"); done
    mkdir -p "$out"
    if ! "$proguard" \
        -injars "$bridge" -outjars "$out/storelayer-bridge.jar" \
        -injars "$store" -outjars "$out/storesim.jar" \
        -libraryjars "$work/java8-library.jar" \
        -libraryjars "$standins" \
        -printmapping "$out/mapping.txt" \
        "${includes[@]}" >"$out/proguard.log" 2>&1; then
        cat "$out/proguard.log" >&2
        echo "proguard failed" >&2
        exit 1
    fi
}

# run <jar dir> <program> <extra jars>: the program's exit status (98 when it passed without
# starting a JVM); its output in the log.
run() {
    local jars=$1 program=$2 extra=$3
    local path="$jars/storelayer-bridge.jar:$standins:$jars/storesim.jar${extra:+:$extra}"
    local log
    log="$work/$(basename "$program")-$(basename "$jars").log"
    # HotSpot reads _JAVA_OPTIONS after the options of JNI_CreateJavaVM, so this class path
    # replaces the one built into the program.
    local status=0
    _JAVA_OPTIONS="-Djava.class.path=$path" "$program" >"$log" 2>&1 || status=$?
    if ! grep -qF "Picked up _JAVA_OPTIONS: -Djava.class.path=$path" "$log"; then
        [ $status -eq 0 ] && return 98
        echo "$program did not start its JVM with the shrunk class path" >&2
        return 99
    fi
    return $status
}

shrink "$work/kept" "$rules" "$test_rules"
shrink "$work/unkept" "$test_rules"

# The shrinker did its job: classes no rule keeps were renamed.
# Class lines of the mapping read "old.Name -> new.Name:".
if ! awk '/^[^ ].* -> .*:$/ { sub(/:$/, "", $3); if ($1 != $3) renamed = 1 } END { exit !renamed }' \
    "$work/kept/mapping.txt"; then
    echo "ProGuard renamed no class: the check would prove nothing" >&2
    exit 1
fi

failed=0
for entry in "$@"; do
    program=${entry%%=*}
    extra=
    [ "$entry" != "$program" ] && extra=${entry#*=}
    status=0
    run "$work/kept" "$program" "$extra" || status=$?
    if [ $status -eq 0 ]; then
        echo "passes on the shrunk jars: $(basename "$program")"
    elif [ $status -eq 98 ]; then
        echo "starts no JVM, nothing to check: $(basename "$program")"
    else
        echo "FAILS on the shrunk jars: $(basename "$program") (log: $work/$(basename "$program")-kept.log)"
        tail -n 40 "$work/$(basename "$program")-kept.log"
        failed=1
    fi
done

control_program=${control%%=*}
control_extra=
[ "$control" != "$control_program" ] && control_extra=${control#*=}
status=0
run "$work/unkept" "$control_program" "$control_extra" || status=$?
if [ $status -eq 0 ] || [ $status -ge 98 ]; then
    echo "control: $(basename "$control_program") passed on jars shrunk without the keep rules," \
        "so the test does not see the shrunk jars" >&2
    failed=1
else
    echo "control: $(basename "$control_program") fails without the keep rules, as it must"
fi
exit $failed
