# The test hook is in the program built for tests alone. The program users
# run holds neither its code nor its variable's name, and with the variable
# set it still shows a message box and waits for the user, writing no
# events; the program built for tests, given the same start, notes the box
# and answers it.
. "$(dirname "$0")/common.sh"
[ -n "$REAL_DORVANE" ] || fail "the program users run was not given"

# What the hook leaves in a program: its variable's name, and its functions
# and classes by their symbols. Each kind is first found in the program built
# for tests, so that a search that cannot find it passes nothing.
command -v nm >/dev/null || fail "nm is missing: the programs' symbols cannot be looked at"
variable_in() { grep -aoF DORVANE_TEST_EVENTS "$1" | head -n1 || true; }
# The program's own symbols, as nm lists them: none (a failure) when nm
# cannot read any, as in a stripped program.
symbols_of() {
    local listed
    listed=$(nm -C "$1") || fail "nm could not read $1"
    grep -q 'dorvane::' <<<"$listed" || fail "nm finds no symbol of the program in $1"
    printf '%s\n' "$listed"
}
hook_symbols_in() {
    local listed
    listed=$(symbols_of "$1") || exit 1
    grep -oE 'dorvane::testhook::[^ (]*' <<<"$listed" | sort -u || true
}
found=$(variable_in "$DORVANE")
[ -n "$found" ] || fail "the hook's variable name is not found even in the program built for tests"
found=$(hook_symbols_in "$DORVANE")
[ -n "$found" ] || fail "no dorvane::testhook:: symbol is found even in the program built for tests"
traces=$(variable_in "$REAL_DORVANE")
[ -z "$traces" ] || fail "the program users run holds the hook's variable name"
traces=$(hook_symbols_in "$REAL_DORVANE")
[ -z "$traces" ] || fail "the program users run holds the test hook: $traces"

# An import of a missing file ends on the box "Import Failed".
start_failing_import() {
    rm -f "$EVENTS"
    "$1" --import "$WORK/missing.txt" >"$WORK/out" 2>&1 &
    program=$!
    background+=("$program")
}

start_failing_import "$DORVANE"
wait_for_end "$program" || fail "the program built for tests waited on its box"
[ "$status" -eq 1 ] || fail "the program built for tests ended with $status"
grep -q '^modal Import Failed|' "$EVENTS" || fail "the program built for tests did not note its box"

start_failing_import "$REAL_DORVANE"
box=$(find_window '^Import Failed$') || fail "the program users run showed no box: $(cat "$WORK/out")"
kill -0 "$program" 2>/dev/null || fail "the program users run did not wait for its box to be answered"
[ ! -e "$EVENTS" ] || fail "the program users run wrote events: $(cat "$EVENTS")"
"$CLOSE_REQUEST" "$box" || fail "the close request could not be sent"
wait_for_end "$program" || fail "the program users run did not end once its box was closed"
[ "$status" -eq 1 ] || fail "the failed import ended with $status"
[ ! -e "$EVENTS" ] || fail "the program users run wrote events: $(cat "$EVENTS")"
echo "test hook: 2 passed, 0 failed"
