# What the boxes say: a path the user chose keeps the file's name whole, and
# a deep path is cut only in its folders (the file to import, the database's
# place, the lock file); a database that another program holds is named so.
. "$(dirname "$0")/common.sh"

FOLDER="cards-of-this-year"
ELLIPSIS="…"
deep_below() {
    local path="$1"
    for _ in 1 2 3 4 5; do path="$path/$FOLDER"; done
    printf '%s' "$path"
}

# expect_box START END: a box line of the events begins with START, ends
# with END and has its folders cut (both taken as they stand).
expect_box() {
    local line
    line=$(grep -F -- "$1" "$EVENTS" | head -n1 || true)
    [ "${line:0:${#1}}" = "$1" ] || fail "no box beginning with $1"
    [ "${line: -${#2}}" = "$2" ] || fail "the box does not end with $2: $line"
    [[ "$line" == *"$ELLIPSIS"* ]] || fail "the deep path was not cut: $line"
}

# 1. --import of a missing file deep in folders.
NAME="my-spanish-cards-for-tuesday.txt"
: >"$EVENTS"
run_program --import "$(deep_below "$WORK/cards")/$NAME"
[ "$status" -eq 1 ] || fail "missing deep file ended with $status"
expect_box "modal Import Failed|The file \"/" "/$FOLDER/$NAME\" cannot be opened."

# 2. The database held by another program: the sqlite3 shell, inside a
# transaction that shuts every other connection out. Once it lets go, the
# import goes in.
printf 'Front\tBack\na\tb\n' >"$WORK/good.txt"
run_program --import "$WORK/good.txt"
[ "$status" -eq 0 ] || fail "the first import ended with $status: $(cat "$WORK/out")"
mkfifo "$WORK/shell-in"
sqlite3 "$DATABASE" <"$WORK/shell-in" >"$WORK/shell-out" 2>&1 &
background+=($!)
exec 5>"$WORK/shell-in"
printf "BEGIN EXCLUSIVE;\nSELECT 'held';\n" >&5
for _ in $(seq 100); do grep -q '^held$' "$WORK/shell-out" && break; sleep 0.1; done
grep -q '^held$' "$WORK/shell-out" || fail "the sqlite3 shell did not take its lock: $(cat "$WORK/shell-out")"
: >"$EVENTS"
run_program --import "$WORK/good.txt"
[ "$status" -eq 1 ] || fail "import into a held database ended with $status"
grep -q '^modal [^|]*|.*\\nThe database is in use by another program\.$' "$EVENTS" \
    || fail "the box does not say that another program holds the database"
printf 'ROLLBACK;\n.quit\n' >&5
exec 5>&-
printf 'Front\tBack\nc\td\n' >"$WORK/after.txt"
run_program --import "$WORK/after.txt"
[ "$status" -eq 0 ] || fail "the import after the shell let go ended with $status"
[ "$(count_cards)" -eq 2 ] || fail "expected 2 cards, found $(count_cards)"

# 3. The database's place deep in folders, a folder where its file belongs.
write_setting DatabasePath "$(deep_below "$WORK/db")"
mkdir -p "$(deep_below "$WORK/db")/FlashCards2.dvx"
: >"$EVENTS"
run_program --import "$WORK/good.txt"
[ "$status" -eq 1 ] || fail "import without a database ended with $status"
expect_box 'modal Error|Unable to create database file.\n/' "/$FOLDER/FlashCards2.dvx"

# 4. The lock file, planted as a link, in a deep runtime folder whose last
# folder holds a tab: written out, not taken as it is.
export XDG_RUNTIME_DIR="$(deep_below "$WORK/run")/tab"$'\t'"here"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
LOCK_NAME="Tarnwick-Dorvane-$(id -un)"
ln -s "$WORK/nothing" "$XDG_RUNTIME_DIR/$LOCK_NAME"
: >"$EVENTS"
run_program
[ "$status" -eq 1 ] || fail "a start beside a planted link ended with $status"
expect_box 'modal Error|Unable to use the lock file that keeps a second copy of Dorvane from running.\n/' \
    "/$FOLDER/tab\\there/$LOCK_NAME\\nIt is a symbolic link."
echo "messages: 4 passed, 0 failed"
