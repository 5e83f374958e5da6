# One instance per user: a second start raises the first and ends at once,
# also when the first does not answer; the program opens no network port.
. "$(dirname "$0")/common.sh"

"$DORVANE" >"$WORK/first.out" 2>&1 &
first=$!
background+=("$first")
wait_for_event '^ready$' || fail "the first instance did not start: $(cat "$WORK/first.out")"
[ -S "$XDG_RUNTIME_DIR/Tarnwick-Dorvane-$(id -un).ipc" ] || fail "no socket in the runtime folder"
[ -e "$XDG_RUNTIME_DIR/Tarnwick-Dorvane-$(id -un)" ] || fail "no lock in the runtime folder"
[ -e "$DATABASE" ] || fail "the window did not open the database in its place"

# Every socket the process holds, matched against the kernel's TCP and UDP
# tables by inode: none may be there.
# A descriptor may close while the list is read: it is passed over, not
# taken for a failure of the test.
inodes=$(for fd in "/proc/$first/fd"/*; do readlink "$fd" 2>/dev/null || true; done |
         sed -n 's/^socket:\[\(.*\)\]$/\1/p')
[ -n "$inodes" ] || fail "the first instance holds no socket at all"
for table in tcp tcp6 udp udp6; do
    [ -r "/proc/$first/net/$table" ] || continue
    for inode in $inodes; do
        awk -v i="$inode" 'NR > 1 && $10 == i { found = 1 } END { exit !found }' "/proc/$first/net/$table" \
            && fail "the program holds a $table socket (inode $inode)"
    done
done

run_program
[ "$status" -eq 0 ] || fail "second start ended with $status"
wait_for_event '^raise$' || fail "the first instance was not raised"
kill -0 "$first" || fail "the first instance ended"

# A first instance that does not answer still lets the second one end.
kill -STOP "$first"
run_program
kill -CONT "$first"
[ "$status" -eq 0 ] || fail "second start against a stopped first ended with $status"
sleep 1
[ "$(grep -c '^raise$' "$EVENTS")" -eq 1 ] || fail "the request given up on still raised the window"
kill -0 "$first" || fail "the first instance ended after being stopped"

# Once the first has ended, a new start is the first again.
kill "$first"
wait "$first" 2>/dev/null || true
: >"$EVENTS"
"$DORVANE" >"$WORK/again.out" 2>&1 &
again=$!
background+=("$again")
wait_for_event '^ready$' || fail "a start after the first ended did not open its window"
echo "instance: 4 passed, 0 failed"
