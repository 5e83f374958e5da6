# Every window class of the program registers its run-time class name as
# the program starts: those that only the class factory makes by name too,
# which nothing in the program refers to. A class whose record is in the
# built program is registered by its static initializer. The program users
# run ($3) is the one looked at.
set -euo pipefail

DORVANE="${3:?the program users run was not given}"
SOURCES="$(cd "$(dirname "$0")/../.." && pwd)"

# A search that finds nothing must not end the test without a word: the
# check below names what is missing.
names=$(grep -rhoE 'wxIMPLEMENT_DYNAMIC_CLASS\( *[A-Za-z_]+' --include='*.cpp' \
    "$SOURCES/store" "$SOURCES/study" "$SOURCES/exchange" "$SOURCES/shell" | sed 's/.*( *//' | sort -u) || true
for expected in MoveDatabaseDialog Options DorvaneFrame; do
    grep -qx "$expected" <<<"$names" || { echo "FAIL: no class $expected in the sources" >&2; exit 1; }
done

symbols=$(nm -C "$DORVANE")
missing=""
for name in $names; do
    grep -qE "dorvane::(\(anonymous namespace\)::)?$name::ms_classInfo\$" <<<"$symbols" || missing="$missing $name"
done
[ -z "$missing" ] || { echo "FAIL: not registered in the program:$missing" >&2; exit 1; }
echo "classes: $(wc -w <<<"$names") registered"
