# A running copy that serves no socket still holds the lock, and a held lock
# is never taken over: further starts end at once with status 0 and no
# window of their own, whether the socket was deleted under the running copy
# or something else sat at its path when it started. Whatever sat there is
# left as it was. A copy killed outright frees the lock at once, and starts
# made together still open one window.
. "$(dirname "$0")/common.sh"
NAME="Tarnwick-Dorvane-$(id -un)"
SOCKET="$XDG_RUNTIME_DIR/$NAME.ipc"

# further_starts WHAT: three starts beside the first; each must end by
# itself, with status 0 and nothing on the terminal, leaving the first the
# only window, still running.
further_starts() {
    local start
    for start in 1 2 3; do start_beside "start $start, $1"; done
    kill -0 "$first" 2>/dev/null || fail "the first copy ended ($1): $(cat "$WORK/first.out")"
}

# What a path is, as far as a planted thing can change: its kind, inode,
# size, modification time, its link's target and a regular file's contents.
describe() {
    stat -c '%F %i %s %Y' "$1"
    if [ -L "$1" ]; then readlink "$1"; elif [ -f "$1" ]; then cat "$1"; fi
}

# 1. The socket deleted while the first copy runs.
start_first "socket deleted"
[ -S "$SOCKET" ] || fail "no socket in the runtime folder"
rm "$SOCKET"
further_starts "socket deleted"
stop_first "socket deleted"

# 2. Something that is no socket at the socket path when the first starts.
for kind in file folder fifo dangling-link; do
    rm -rf "$SOCKET"
    case $kind in
        file) printf 'keep\n' >"$SOCKET" ;;
        folder) mkdir "$SOCKET" && printf 'keep\n' >"$SOCKET/inside" ;;
        fifo) mkfifo "$SOCKET" ;;
        dangling-link) ln -s "$WORK/nowhere" "$SOCKET" ;;
    esac
    before=$(describe "$SOCKET")
    start_first "$kind"
    further_starts "$kind"
    stop_first "$kind"
    [ "$(describe "$SOCKET")" = "$before" ] || fail "the $kind at the socket path was changed"
    [ ! -e "$WORK/nowhere" ] || fail "something was made through the dangling link"
    if [ "$kind" = folder ]; then
        [ "$(ls -A "$SOCKET")" = inside ] && [ "$(cat "$SOCKET/inside")" = keep ] \
            || fail "the folder at the socket path was changed"
    fi
done
rm -rf "$SOCKET"

# 3. A copy killed outright leaves its lock free: the next start opens its
# window and serves the socket again.
start_first "before the kill"
kill -KILL "$first"
wait "$first" 2>/dev/null || true
start_first "after the kill"
run_program
[ "$status" -eq 0 ] || fail "a start beside the copy started after the kill ended with $status"
wait_for_event '^raise$' 50 || fail "the copy started after the kill was not raised"
stop_first "after the kill"

# 4. Starts made together: one window, the others end with status 0.
: >"$EVENTS"
together=()
for _ in 1 2 3 4; do
    "$DORVANE" >/dev/null 2>&1 &
    together+=($!)
done
background+=("${together[@]}")
wait_for_event '^ready$' || fail "none of the starts made together opened a window"
running() {
    local pid n=0
    for pid in "${together[@]}"; do kill -0 "$pid" 2>/dev/null && n=$((n + 1)); done
    echo "$n"
}
for _ in $(seq 100); do [ "$(running)" -le 1 ] && break; sleep 0.1; done
ended=0
for pid in "${together[@]}"; do
    kill -0 "$pid" 2>/dev/null && continue
    wait "$pid" || fail "a start made together ended with $?"
    ended=$((ended + 1))
done
[ "$ended" -eq 3 ] || fail "$((4 - ended)) of the starts made together kept running"
[ "$(grep -c '^ready$' "$EVENTS")" -eq 1 ] || fail "the starts made together opened more than one window"
echo "instance unreachable: 4 passed, 0 failed"
