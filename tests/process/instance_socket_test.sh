# Hostile clients on the instance socket (huge length fields, a long
# execute, garbage, silence, a crowd) neither make the window take memory
# nor hold it up: a real second start beside them still raises it, and the
# toolkit's assertion dialog never shows.
. "$(dirname "$0")/common.sh"
CLIENT="$(dirname "$CLOSE_REQUEST")/instance_client"
SOCKET="$XDG_RUNTIME_DIR/Tarnwick-Dorvane-$(id -un).ipc"

"$DORVANE" >"$WORK/first.out" 2>&1 &
first=$!
background+=("$first")
wait_for_event '^ready$' || fail "the first instance did not start: $(cat "$WORK/first.out")"
[ -S "$SOCKET" ] || fail "no socket in the runtime folder"
resident() { awk '/^VmRSS:/ { print $2 }' "/proc/$first/status"; }
before=$(resident)

ways=(huge-length big-execute garbage silent crowd)
clients=()
: >"$WORK/clients.out"
for way in "${ways[@]}"; do
    "$CLIENT" "$SOCKET" "$way" 5 >>"$WORK/clients.out" 2>&1 &
    clients+=($!)
done
background+=("${clients[@]}")
# Each says whether it got in.
for _ in $(seq 100); do [ "$(wc -l <"$WORK/clients.out")" -ge "${#ways[@]}" ] && break; sleep 0.1; done

# While they are connected, a real second start is answered.
run_program
[ "$status" -eq 0 ] || fail "second start beside the hostile clients ended with $status"
wait_for_event '^raise$' 100 || fail "the window was not raised beside the hostile clients"
after=$(resident) || fail "the first instance ended beside the hostile clients: $(cat "$WORK/first.out")"
[ $((after - before)) -lt 65536 ] || fail "the window grew from $before KiB to $after KiB"
[ "$(grep -c '^connected$' "$WORK/clients.out")" -eq "${#ways[@]}" ] \
    || fail "the hostile clients did not all get in: $(cat "$WORK/clients.out")"
for client in "${clients[@]}"; do wait "$client" || fail "a hostile client failed: $(cat "$WORK/clients.out")"; done
kill -0 "$first" || fail "the first instance ended"

# Once they have gone, the next second start is answered as well.
run_program
[ "$status" -eq 0 ] || fail "second start after the hostile clients ended with $status"
for _ in $(seq 100); do [ "$(grep -c '^raise$' "$EVENTS")" -ge 2 ] && break; sleep 0.1; done
[ "$(grep -c '^raise$' "$EVENTS")" -eq 2 ] || fail "the second raise did not come"
grep -qi "assert" "$WORK/first.out" && fail "a toolkit assertion: $(cat "$WORK/first.out")"
grep -q "^modal\|^dialog" "$EVENTS" && fail "a box or dialog showed"
echo "instance socket: 2 passed, 0 failed"
