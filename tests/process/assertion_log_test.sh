# A toolkit assertion is written to the standard error stream and the
# program goes on: no dialog, it still answers a second start, and it ends
# normally when its window is closed. The program built for tests fails one
# of the toolkit's own checks once its window first idles, so what is seen
# is the handler that the program's real start installed.
. "$(dirname "$0")/common.sh"

DORVANE_TEST_ASSERTION=1 "$DORVANE" >"$WORK/first.out" 2>"$WORK/first.err" &
first=$!
background+=("$first")
wait_for_event '^ready$' || fail "the window did not go on after the assertion: $(cat "$WORK/first.err")"

lines=$(grep -c '^Dorvane: toolkit assertion "' "$WORK/first.err" || true)
[ "$lines" -eq 1 ] || fail "$lines assertion lines on the error stream: $(cat "$WORK/first.err")"
grep -q '^Dorvane: toolkit assertion ".*" failed in .*RemoveAt.*' "$WORK/first.err" \
    || fail "the line does not name the failed check: $(cat "$WORK/first.err")"
grep -q '^modal\|^dialog' "$EVENTS" && fail "a box or dialog showed"
window=$(find_window '^Dorvane$') || fail "no main window"
shown=$(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sort -u || true)
[ "$shown" = Dorvane ] || fail "windows with titles shown, other than the main one alone: $shown"

run_program
[ "$status" -eq 0 ] || fail "a second start ended with $status: $(cat "$WORK/out")"
wait_for_event '^raise$' 100 || fail "the window did not answer a second start"

"$CLOSE_REQUEST" "$window" || fail "the close request could not be sent"
wait_for_end "$first" || fail "the program did not end once its window was closed"
[ "$status" -eq 0 ] || fail "the program ended with $status: $(cat "$WORK/first.err")"
echo "assertion log: 1 passed, 0 failed"
