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
echo "import: 6 passed, 0 failed"
