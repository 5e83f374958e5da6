# The program as a user starts it on a desktop with a window manager:
# `./setup.sh run` (the build is there, so it only starts the program), its
# window found on the screen, the card
# editor opened by its shortcut and left, and the window asked to close as a
# window manager's close box asks; it ends with 0, with no log lines on the
# terminal, and leaves its database and the window's place behind.
. "$(dirname "$0")/common.sh"

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "$REAL_DORVANE" ] || fail "the program users run was not given"
build_dir=$(cd "$(dirname "$REAL_DORVANE")" && pwd)
# The program users run heeds no test hook; the variable goes all the same,
# so that nothing here could answer a box for the user.
unset DORVANE_TEST_EVENTS

. "$source_dir/tests/support/window_manager.sh"
. "$source_dir/tests/support/terminal_check.sh"
start_window_manager "$WORK/openbox.log" || fail "no window manager"
background+=("$window_manager")

DORVANE_BUILD_DIR="$build_dir" "$source_dir/setup.sh" run >"$WORK/run.out" 2>&1 &
program=$!
background+=("$program")

window=""
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Dorvane$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$program" 2>/dev/null || fail "setup.sh run ended before a window showed: $(cat "$WORK/run.out")"
    sleep 0.1
done
[ -n "$window" ] || fail "no window titled Dorvane: $(cat "$WORK/run.out")"
[ -e "$DATABASE" ] || fail "the window has no database at $DATABASE"

# wait_for_window NAME [gone]: until a shown window of that title is there
# (or, with "gone", no longer there).
wait_for_window() {
    for _ in $(seq 100); do
        if xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then
            [ "${2:-}" != gone ] && return 0
        else
            [ "${2:-}" = gone ] && return 0
        fi
        sleep 0.1
    done
    return 1
}

# The card editor, opened by its shortcut and left with Escape.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
xdotool key ctrl+n
wait_for_window "Edit Flash Card" || fail "Ctrl+N opened no card editor"
xdotool key Escape
wait_for_window "Edit Flash Card" gone || fail "Escape left the card editor open"

"$CLOSE_REQUEST" "$window" || fail "the close request could not be sent"
for _ in $(seq 300); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program" 2>/dev/null && fail "the program did not end after the close request"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with $status: $(cat "$WORK/run.out")"
[ -e "$DATABASE" ] || fail "no database after the program ended"
# Neither the toolkit's log ("12:34:56: Debug: ...") nor GTK's warnings
# ("(dorvane:123): Gtk-WARNING ...") reach the user's terminal.
chatter=$(grep -E "^[0-9]{2}:[0-9]{2}:[0-9]{2}: " "$WORK/run.out"; terminal_chatter "$WORK/run.out")
[ -z "$chatter" ] || fail "the program wrote to the terminal: $chatter"
[ "$(sqlite3 "$DATABASE" "SELECT count(*) FROM sqlite_master WHERE name IN ('Cards', 'Categories')")" -eq 2 ] \
    || fail "the database lacks its tables"
grep -q '^DorvaneFramePosition=' "$XDG_CONFIG_HOME/Dorvane/Dorvane.conf" || fail "the window's place was not stored"
echo "smoke: 1 passed, 0 failed"
