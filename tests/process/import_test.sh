# --import FILE: a tab-delimited file goes into the database in its place;
# a faulty file changes nothing; each ends with the status of its outcome.
. "$(dirname "$0")/common.sh"

printf 'Front\tBack\tCategory\nbonjour\thello\tFrench\nmerci\tthank you\tFrench\n' >"$WORK/good.txt"
# Its first card is sound, its second is not: neither goes in.
printf 'Front\tBack\tIntroductionOrder\nfirst\tok\t1\nsecond\tnot ok\tlots\n' >"$WORK/bad.txt"
printf 'Front\tBogus\n' >"$WORK/bad-header.txt"

# Run from another folder: the database place does not follow it.
mkdir -p "$WORK/elsewhere"
cd "$WORK/elsewhere"

run_program --import "$WORK/good.txt"
[ "$status" -eq 0 ] || fail "good import ended with $status: $(cat "$WORK/out")"
[ "$(count_cards)" -eq 2 ] || fail "expected 2 cards, found $(count_cards)"
[ "$(sqlite3 "$DATABASE" "SELECT group_concat(Front, ',') FROM (SELECT Front FROM Cards ORDER BY Front)")" = "bonjour,merci" ] \
    || fail "wrong fronts"
grep -q "^modal" "$EVENTS" 2>/dev/null && fail "a successful import showed a box"

for bad in bad.txt bad-header.txt; do
    : >"$EVENTS"
    run_program --import "$WORK/$bad"
    [ "$status" -eq 1 ] || fail "faulty $bad ended with $status"
    grep -q "^modal Import Failed|" "$EVENTS" || fail "no Import Failed box for $bad"
    [ "$(count_cards)" -eq 2 ] || fail "faulty $bad changed the database"
done

: >"$EVENTS"
run_program --import "$WORK/missing.txt"
[ "$status" -eq 1 ] || fail "missing file ended with $status"
grep -q "^modal Import Failed|" "$EVENTS" || fail "no Import Failed box for a missing file"

# Both options: only the import runs.
mkdir -p "$WORK/bin"
printf '#!/bin/sh\ntouch "%s/browser-ran"\n' "$WORK" >"$WORK/bin/browser"
chmod +x "$WORK/bin/browser"
printf 'Front\tBack\nthird\tcard\n' >"$WORK/third.txt"
BROWSER="$WORK/bin/browser" run_program --browse "http://example.org/" --import "$WORK/third.txt"
[ "$status" -eq 0 ] || fail "import with browse ended with $status"
[ "$(count_cards)" -eq 3 ] || fail "the import next to browse did not run"
sleep 0.5
[ ! -e "$WORK/browser-ran" ] || fail "browse ran although import was given"

# A relative DatabasePath lies below the default folder.
write_setting DatabasePath "Deck"
run_program --import "$WORK/good.txt"
[ "$status" -eq 0 ] || fail "import into Deck ended with $status"
[ "$(count_cards "$XDG_DATA_HOME/Dorvane/Deck/FlashCards2.dvx")" -eq 2 ] || fail "relative DatabasePath not below the data folder"
[ ! -e "$WORK/elsewhere/Deck" ] || fail "relative DatabasePath followed the working directory"

# A database that cannot be opened: its box, nothing imported, status 1.
: >"$XDG_CONFIG_HOME/Dorvane/Dorvane.conf"
touch "$WORK/in-the-way"
write_setting DatabasePath "$WORK/in-the-way/deck"
: >"$EVENTS"
run_program --import "$WORK/good.txt"
[ "$status" -eq 1 ] || fail "import without a database ended with $status"
grep -qF "modal Error|Unable to create application data directory.\\n$WORK/in-the-way/deck" "$EVENTS" \
    || fail "no database error box"
grep -q "Import" "$EVENTS" && fail "an import ran without a database"

# The rest imports into a database of its own.
: >"$XDG_CONFIG_HOME/Dorvane/Dorvane.conf"
write_setting DatabasePath "$WORK/hostile"
DATABASE="$WORK/hostile/FlashCards2.dvx"

# Anything but a regular file is refused at once: a FIFO without a writer,
# an endless device, a folder.
mkfifo "$WORK/fifo"
for odd in "$WORK/fifo" /dev/zero "$WORK/elsewhere"; do
    : >"$EVENTS"
    run_program --import "$odd"
    [ "$status" -eq 1 ] || fail "$odd ended with $status"
    grep -qF "modal Import Failed|The file \"$odd\" cannot be opened." "$EVENTS" || fail "no cannot-open box for $odd"
done

# run_limited KB ARGS...: run_program with the program's address space held
# to KB, far below what a whole 100 MB line would take.
run_limited() {
    local limit="$1"
    shift
    status=0
    (ulimit -v "$limit" && exec "$TIMEOUT" 60 "$DORVANE" "$@") >"$WORK/out" 2>&1 || status=$?
    [ "$status" -ne 124 ] || fail "dorvane $* did not end"
}
hundred_mb() { head -c 100000000 /dev/zero | tr '\0' "$1"; }

# A binary file of one line without a tab: a short box about its start.
{ printf 'bin\000ary'; hundred_mb x; } >"$WORK/binary.dat"
printf -v forty '%40s' ''
printf -v fifty '%50s' ''
: >"$EVENTS"
run_limited 800000 --import "$WORK/binary.dat"
[ "$status" -eq 1 ] || fail "binary file ended with $status"
grep -qF "modal Import Failed|\"bin\\x00ary${forty// /x}\\n${fifty// /x}…\" is not a valid attribute name.\\nLine Number: 1" "$EVENTS" \
    || fail "no short box for the binary file"
rm "$WORK/binary.dat"

# A value larger than the program may take: the import fails with a message
# instead of leaving its progress window waiting for ever.
{ printf 'Front\tBack\n'; hundred_mb v; printf '\tb\n'; } >"$WORK/huge.txt"
: >"$EVENTS"
run_limited 800000 --import "$WORK/huge.txt"
[ "$status" -eq 1 ] || fail "huge value ended with $status"
grep -qF "modal Import Failed|There is not enough memory." "$EVENTS" || fail "no box for the huge value"
rm "$WORK/huge.txt"

# A database damaged in its middle, where no read of the import reaches:
# the import says so and leaves the file as it was.
seq 40000 | awk 'BEGIN { print "Front\tBack" } { printf "front %05d\tback %05d\n", $1, $1 }' >"$WORK/many.txt"
run_program --import "$WORK/many.txt"
[ "$(count_cards)" -eq 40000 ] || fail "the 40000 cards were not imported"
pages=$(($(stat -c %s "$DATABASE") / 4096))
dd if=/dev/urandom of="$DATABASE" bs=4096 seek=$((pages / 2)) count=20 conv=notrunc status=none
cp "$DATABASE" "$WORK/damaged.dvx"
: >"$EVENTS"
run_program --import "$WORK/good.txt"
[ "$status" -eq 1 ] || fail "import into a damaged file ended with $status"
grep -qF "modal Import Failed|The database cannot be written.\\nThe database file is damaged." "$EVENTS" \
    || fail "no damaged-file box"
cmp -s "$DATABASE" "$WORK/damaged.dvx" || fail "the import wrote into the damaged file"
echo "import: 12 passed, 0 failed"
