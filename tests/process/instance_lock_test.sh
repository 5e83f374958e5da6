# The single-instance lock holds whatever the account holds: without a
# private runtime folder the lock goes to the home folder and a second start
# still ends; a lock path planted as a link never lets a second window open;
# a lock left naming some other live process does not stop a start, while
# one held by a live process is never taken from it; a runtime folder that
# others may write to is passed over; a running copy whose lock file was
# deleted is still found through its socket.
. "$(dirname "$0")/common.sh"
USER_NAME=$(id -un)
NAME="Tarnwick-Dorvane-$USER_NAME"

# 1. No private runtime folder: XDG_RUNTIME_DIR unset and the fallback in
# the temporary folder unusable in each way.
unset XDG_RUNTIME_DIR
export TMPDIR="$WORK/tmp"
FALLBACK="$TMPDIR/dorvane-$(id -u)"
mkdir -p "$TMPDIR" "$WORK/elsewhere"
chmod 700 "$WORK/elsewhere"
ways="open-to-all link"
[ "$(id -u)" -eq 0 ] && ways="$ways others"
for way in $ways; do
    rm -rf "$FALLBACK"
    case $way in
        open-to-all) mkdir -m 0777 "$FALLBACK" && chmod 0777 "$FALLBACK" ;;
        link) ln -s "$WORK/elsewhere" "$FALLBACK" ;;
        others) mkdir -m 0700 "$FALLBACK" && chown 65534 "$FALLBACK" ;;
    esac
    start_first
    [ -f "$HOME/$NAME" ] || fail "no lock in the home folder ($way)"
    start_beside "$way"
    [ -z "$(ls -A "$WORK/elsewhere")" ] || fail "something was put in the linked folder ($way)"
    stop_first
done

# 2. The home lock planted as a link (to a file, or to nothing): no window
# at all, a box that says why, and the link and its target untouched.
echo "keep" >"$WORK/target"
for target in "$WORK/target" "$WORK/nothing"; do
    rm -f "$HOME/$NAME"
    ln -s "$target" "$HOME/$NAME"
    : >"$EVENTS"
    for start in first second; do
        run_program
        [ "$status" -eq 1 ] || fail "a start beside a planted link ended with $status ($target, $start)"
    done
    [ "$(grep -c '^modal Error|Unable to use the lock file' "$EVENTS")" -eq 2 ] || fail "no box for the link"
    grep -q '^ready$' "$EVENTS" && fail "a window opened beside a planted link ($target)"
    [ "$(cat "$WORK/target")" = "keep" ] && [ ! -e "$WORK/nothing" ] || fail "the lock was written through the link"
done
rm -f "$HOME/$NAME"

# 3. With the runtime folder: a link planted in place of the running
# copy's lock does not let a second window open; the first is raised.
export XDG_RUNTIME_DIR="$WORK/runtime"
LOCK="$XDG_RUNTIME_DIR/$NAME"
start_first
rm -f "$LOCK"
ln -s "$WORK/target" "$LOCK"
start_beside "link in place of the lock"
wait_for_event '^raise$' 50 || fail "the first was not raised"
stop_first
rm -f "$LOCK"

# 4. A lock file naming another live process that does not hold it is
# taken, with and without the runtime folder (the fallback is still
# unusable); a lock held by a live process that serves no socket is not.
sleep 60 &
other=$!
background+=("$other")
for place in runtime home; do
    if [ "$place" = home ]; then unset XDG_RUNTIME_DIR; lock="$HOME/$NAME"; else lock="$LOCK"; fi
    printf '%s\n' "$other" >"$lock"
    chmod 600 "$lock"
    start_first
    [ "$(cat "$lock")" = "$first" ] || fail "the lock file nobody held was not taken ($place)"
    stop_first
done
export XDG_RUNTIME_DIR="$WORK/runtime"
# This shell holds the lock and serves no socket: it counts as a running
# copy that cannot be reached, so a start ends without a window and leaves
# the lock to it.
printf 'keep\n' >"$LOCK"
exec 7>>"$LOCK"
flock -n 7 || fail "the test could not take the lock itself"
: >"$EVENTS"
start_beside "a held lock" 0
[ "$(cat "$LOCK")" = keep ] || fail "the held lock was written to"
flock -n 7 || fail "the shell lost its lock"
exec 7>&-
# Once let go, it is free for the next start.
start_first
[ "$(cat "$LOCK")" = "$first" ] || fail "the lock let go of was not taken"
stop_first

# 5. A runtime folder from the environment that others may write to is not
# used: the lock and the socket go to the private folder in the temporary
# folder instead, and nothing is made in the shared one.
export XDG_RUNTIME_DIR="$WORK/shared-runtime"
mkdir -m 0777 "$XDG_RUNTIME_DIR" && chmod 0777 "$XDG_RUNTIME_DIR"
rm -rf "$FALLBACK"
start_first
[ -z "$(ls -A "$XDG_RUNTIME_DIR")" ] \
    || fail "something was made in the shared runtime folder: $(ls -A "$XDG_RUNTIME_DIR")"
[ "$(cat "$FALLBACK/$NAME")" = "$first" ] || fail "the lock is not in the private folder"
[ -S "$FALLBACK/$NAME.ipc" ] || fail "the socket is not in the private folder"
start_beside "shared runtime folder"
wait_for_event '^raise$' 50 || fail "the first was not raised through the private folder"
stop_first

# 6. The lock file deleted while the first copy runs: a start finds the
# first through its socket, raises it and ends, leaving it the only window
# and its socket its own (the same inode, made at the same moment), so that
# it still answers the start after.
export XDG_RUNTIME_DIR="$WORK/runtime"
start_first "lock deleted"
socket_before=$(stat -c '%i %z' "$LOCK.ipc") || fail "no socket in the runtime folder"
rm "$LOCK"
start_beside "lock deleted"
wait_for_event '^raise$' 50 || fail "the first was not raised with its lock file deleted"
[ "$(stat -c '%i %z' "$LOCK.ipc")" = "$socket_before" ] || fail "the first copy's socket was replaced"
start_beside "lock deleted, the start after"
for _ in $(seq 50); do [ "$(grep -c '^raise$' "$EVENTS")" -ge 2 ] && break; sleep 0.1; done
[ "$(grep -c '^raise$' "$EVENTS")" -eq 2 ] || fail "the first was not raised by the start after"
stop_first "lock deleted"
echo "instance lock: 6 passed, 0 failed"
