#!/bin/sh
# Writes the part of an Android API signature file (api/current.txt of the Android framework,
# signature format 2.0) that covers the classes named in a class list, plus every supertype of
# theirs that the file holds, unchanged and in the file's order.
#
#   extract.sh CURRENT_TXT CLASS_LIST > android-api.txt
#
# CLASS_LIST: one class a line, nested classes with dots (android.os.Build.VERSION); '#' starts
# a comment. A named class that the file lacks is reported on stderr and makes the exit status 1.
set -eu
if [ "$#" -ne 2 ]; then
    echo "usage: $0 CURRENT_TXT CLASS_LIST" >&2
    exit 2
fi
awk -v listFile="$2" '
function stripGenerics(s,    before) {
    do {
        before = s
        gsub(/<[^<>]*>/, "", s)
    } while (s != before)
    return s
}
# Names in the file are qualified, except java.lang types in signature format 2.0.
function qualify(name) {
    return name ~ /^[a-z]/ ? name : "java.lang." name
}
BEGIN { missing = 0 }
{ line[NR] = $0 }
/^package / { pkg = $2; next }
/^  [^ ].*(class|interface|enum|@interface) .*\{$/ {
    header = stripGenerics($0)
    sub(/ *\{$/, "", header)
    n = split(header, word, " ")
    for (i = 1; i <= n; i++) {
        if (word[i] == "class" || word[i] == "interface" || word[i] == "enum" ||
            word[i] == "@interface") break
    }
    cls = pkg "." word[i + 1]
    start[cls] = NR
    classPackage[cls] = pkg
    supers[cls] = ""
    for (j = i + 2; j <= n; j++) {
        if (word[j] != "extends" && word[j] != "implements") supers[cls] = supers[cls] " " qualify(word[j])
    }
    current = cls
    next
}
/^  \}$/ { if (current != "") finish[current] = NR; current = ""; next }
END {
    count = 0
    while ((getline entry < listFile) > 0) {
        sub(/#.*/, "", entry)
        gsub(/[ \t]/, "", entry)
        if (entry == "") continue
        if (!(entry in start)) {
            print "not in the API file: " entry > "/dev/stderr"
            missing = 1
            continue
        }
        if (!(entry in wanted)) { wanted[entry] = 1; queue[++count] = entry }
    }
    for (k = 1; k <= count; k++) {
        m = split(supers[queue[k]], parent, " ")
        for (p = 1; p <= m; p++) {
            if ((parent[p] in start) && !(parent[p] in wanted)) {
                wanted[parent[p]] = 1
                queue[++count] = parent[p]
            }
        }
    }
    print "// Signature format: 2.0"
    openPackage = ""
    # Classes in file order, grouped by package as the file groups them.
    for (cls in wanted) order[start[cls]] = cls
    for (l = 1; l <= NR; l++) {
        if (!(l in order)) continue
        cls = order[l]
        if (classPackage[cls] != openPackage) {
            if (openPackage != "") print "}\n"
            print "package " classPackage[cls] " {\n"
            openPackage = classPackage[cls]
        } else {
            print ""
        }
        for (x = start[cls]; x <= finish[cls]; x++) print line[x]
    }
    if (openPackage != "") print "}\n"
    exit missing
}
' "$1"
