# Shared set-up of the tests that run the built program: a home, XDG
# folders and an Xvfb display of the test's own, cleaned up at exit.
# Source it with the path of the program built for tests as $1, the
# close-request helper's as $2 and that of the program users run (which
# holds no test hook) as $3.
set -euo pipefail

DORVANE="$1"
CLOSE_REQUEST="${2:-}"
REAL_DORVANE="${3:-}"
# Its real path: a runtime folder named through a link is passed over.
WORK=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/dorvane-process-XXXXXX")")
EVENTS="$WORK/events"
background=()

cleanup() {
    local pid
    for pid in "${background[@]}"; do
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$EVENTS" ] && { echo "events:" >&2; cat "$EVENTS" >&2; }
    exit 1
}

export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_DIRS="$WORK/etc-xdg"
export NO_AT_BRIDGE=1 DORVANE_TEST_EVENTS="$EVENTS"
unset BROWSER SESSION_MANAGER
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
DATABASE="$XDG_DATA_HOME/Dorvane/FlashCards2.dvx"

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
background+=($!)
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$WORK/display")"

# wait_for_event PATTERN [TRIES]: waits until a line of the event file
# matches (grep -E), 0.1 s per try.
wait_for_event() {
    local tries="${2:-300}"
    for _ in $(seq "$tries"); do
        grep -qE "$1" "$EVENTS" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# find_window TITLE-PATTERN [TRIES]: prints the id of a shown window whose
# title matches, 0.1 s per try.
find_window() {
    local tries="${2:-300}" found
    for _ in $(seq "$tries"); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    return 1
}

# wait_for_end PID: waits (30 s at most) for a program started in the
# background to end, keeping its exit status in $status; 1 when it runs on.
wait_for_end() {
    for _ in $(seq 300); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && return 1
    status=0
    wait "$1" || status=$?
}

# start_first [WHAT]: starts a first copy in the background ($first) and
# waits for its window; stop_first [WHAT] ends it, failing when it had ended
# by itself. WHAT names the case in a failure.
start_first() {
    : >"$EVENTS"
    "$DORVANE" >"$WORK/first.out" 2>&1 &
    first=$!
    background+=("$first")
    wait_for_event '^ready$' || fail "the first copy did not start${1:+ ($1)}: $(cat "$WORK/first.out")"
}

stop_first() {
    kill "$first" 2>/dev/null || fail "the first copy had ended by itself${1:+ ($1)}: $(cat "$WORK/first.out")"
    wait "$first" 2>/dev/null || true
}

# start_beside WHAT [READY]: a start beside a running copy, or beside a lock
# that one holds, must end by itself (a guard ends one that opens a window)
# with status 0 and nothing on the terminal, leaving READY "ready" lines (1
# unless told) in the events: no window of its own. WHAT names the case.
start_beside() {
    status=0
    "$TIMEOUT" 20 "$DORVANE" >"$WORK/out" 2>&1 || status=$?
    [ "$status" -ne 124 ] || fail "a start opened a window of its own ($1)"
    [ "$status" -eq 0 ] || fail "a start ended with $status ($1): $(cat "$WORK/out")"
    [ ! -s "$WORK/out" ] || fail "a start said something ($1): $(cat "$WORK/out")"
    [ "$(grep -c '^ready$' "$EVENTS")" -eq "${2:-1}" ] || fail "a window opened beside the first ($1)"
}

count_cards() { sqlite3 "${1:-$DATABASE}" "SELECT count(*) FROM Cards"; }

# write_setting KEY VALUE: one line of the user's settings file.
write_setting() {
    mkdir -p "$XDG_CONFIG_HOME/Dorvane"
    printf '%s=%s\n' "$1" "$2" >>"$XDG_CONFIG_HOME/Dorvane/Dorvane.conf"
}

# run_program ARGS...: runs the program to its end (a guard ends a hang),
# keeping its output in $WORK/out and its exit status in $status.
# A PATH given for the program alone does not hide the guard.
TIMEOUT=$(command -v timeout)
run_program() {
    status=0
    "$TIMEOUT" 60 "$DORVANE" "$@" >"$WORK/out" 2>&1 || status=$?
    [ "$status" -ne 124 ] || fail "dorvane $* did not end"
}
