#!/usr/bin/env bash
# Shrinks and obfuscates the bridge jar, the simulated store jar and the store's generated
# listener jar with ProGuard, using the keep rules shipped with the bridge jar and those
# shipped inside the listener jar, and runs the given test programs with the desktop JVM's
# class path pointed at the shrunk jars. A release build of a game does the same to the Java
# half: whatever the layer reaches only by name must survive it.
#
# The typed check program must pass on the shrunk jars: it fails when a store listener is
# served by the reflection proxy instead of its generated class, which is what a stripped
# listener jar silently leads to. Two controls show that the checks see what they claim: the
# bridge test program runs against jars shrunk without any shipped rules, and the typed check
# against jars shrunk without the listener jar's rules; both must fail.
#
# Usage: shrunk-jars-test.sh <work dir> <java> <proguard> <android stand-ins jar> <bridge jar>
#            <store jar> <listener jar> <shipped rules> <test rules> <control program>
#            <typed check program> -- <program>[=<jars>]...
# <jars> are the program's own test jars (':'-separated), appended to the class path.
set -euo pipefail

work=$1 java=$2 proguard=$3 standins=$4 bridge=$5 store=$6 listeners=$7 rules=$8 test_rules=$9
control=${10} typed_check=${11}
shift 11
[ "${1-}" = "--" ] && shift

if [ ! -x "$proguard" ]; then
    echo "proguard not found ($proguard): install Debian's proguard-cli (scripts/deps.sh)" >&2
    exit 1
fi

here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"

# The listener jar's rules as it ships them, inside the jar.
typed_rules=$work/typed-listeners.pro
if ! unzip -p "$listeners" META-INF/proguard/typed-listeners.pro >"$typed_rules" ||
    [ ! -s "$typed_rules" ]; then
    echo "$listeners carries no META-INF/proguard/typed-listeners.pro" >&2
    exit 1
fi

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
        -injars "$listeners" -outjars "$out/storelayer-listeners.jar" \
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
    local path="$jars/storelayer-bridge.jar:$standins:$jars/storesim.jar"
    path+=":$jars/storelayer-listeners.jar${extra:+:$extra}"
    local log
    log="$work/$(basename "$program")-$(basename "$jars").log"
    # HotSpot reads _JAVA_OPTIONS after the options of JNI_CreateJavaVM, so this class path
    # replaces the one built into the program. A program stuck on a stripped class (a test
    # waiting for an event that never comes) is stopped rather than left to the test timeout.
    local status=0
    _JAVA_OPTIONS="-Djava.class.path=$path" timeout --kill-after=10 240 "$program" >"$log" 2>&1 ||
        status=$?
    [ $status -eq 124 ] && echo "$(basename "$program") stopped after 240 s" >>"$log"
    if ! grep -qF "Picked up _JAVA_OPTIONS: -Djava.class.path=$path" "$log"; then
        [ $status -eq 0 ] && return 98
        echo "$program did not start its JVM with the shrunk class path" >&2
        return 99
    fi
    return $status
}

shrink "$work/kept" "$rules" "$typed_rules" "$test_rules"
shrink "$work/untyped" "$rules" "$test_rules"
shrink "$work/unkept" "$test_rules"

# The shrinker did its job: classes no rule keeps were renamed.
# Class lines of the mapping read "old.Name -> new.Name:".
if ! awk '/^[^ ].* -> .*:$/ { sub(/:$/, "", $3); if ($1 != $3) renamed = 1 } END { exit !renamed }' \
    "$work/kept/mapping.txt"; then
    echo "ProGuard renamed no class: the check would prove nothing" >&2
    exit 1
fi

failed=0
status=0
run "$work/kept" "$typed_check" "" || status=$?
if [ $status -eq 0 ]; then
    echo "typed check: the store listeners are served by their generated classes on the shrunk jars"
else
    echo "FAILS on the shrunk jars: $(basename "$typed_check"), the store listeners are not" \
        "served by their generated classes (log: $work/$(basename "$typed_check")-kept.log)"
    tail -n 40 "$work/$(basename "$typed_check")-kept.log"
    failed=1
fi

for entry in "$@"; do
    program=${entry%%=*}
    [ "$program" = "$typed_check" ] && continue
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

# Without the listener jar's rules its classes are stripped and the proxy serves instead,
# with the same behaviour: only the typed check notices, and it must.
status=0
run "$work/untyped" "$typed_check" "" || status=$?
untyped_log=$work/$(basename "$typed_check")-untyped.log
if [ $status -ne 0 ] && [ $status -lt 98 ] && grep -qF "served through the proxy" "$untyped_log"; then
    echo "control: $(basename "$typed_check") fails without the listener jar's keep rules, as it must"
else
    echo "control: $(basename "$typed_check") did not see the proxy serve the store listeners on" \
        "jars shrunk without typed-listeners.pro (status $status, log: $untyped_log)" >&2
    failed=1
fi
exit $failed
