# Starts at the same moment on a fresh account each take the folders that
# the others made meanwhile as their own: no error box, nothing on the
# terminal, every import in, and one window among the plain starts.
. "$(dirname "$0")/common.sh"
for i in 1 2 3 4 5 6 7 8; do printf 'Front\tBack\tCategory\ncard %s\tback\tFrench\n' "$i" >"$WORK/cards$i.txt"; done

for round in 1 2 3 4 5; do
    account="$WORK/account$round"
    # Nothing of the account exists yet: every start makes its folders.
    export HOME="$account/home" XDG_CONFIG_HOME="$account/config" XDG_DATA_HOME="$account/data"
    : >"$EVENTS"
    imports=() windows=()
    for i in 1 2 3 4 5 6 7 8; do
        "$TIMEOUT" 60 "$DORVANE" --import "$WORK/cards$i.txt" >"$WORK/import$i.out" 2>&1 &
        imports+=($!)
        if [ "$i" -le 3 ]; then
            "$DORVANE" >"$WORK/window$i.out" 2>&1 &
            windows+=($!)
        fi
    done
    background+=("${windows[@]}")
    for i in "${!imports[@]}"; do
        status=0
        wait "${imports[$i]}" || status=$?
        [ "$status" -eq 0 ] || fail "import $((i + 1)) of round $round ended with $status: $(cat "$WORK/import$((i + 1)).out")"
    done
    wait_for_event '^ready$' || fail "no window opened in round $round"
    # All but one of the plain starts end by themselves.
    for _ in $(seq 100); do
        alive=0
        for pid in "${windows[@]}"; do kill -0 "$pid" 2>/dev/null && alive=$((alive + 1)); done
        [ "$alive" -le 1 ] && break
        sleep 0.1
    done
    [ "$alive" -eq 1 ] || fail "$alive windows run in round $round"
    [ "$(grep -c '^ready$' "$EVENTS")" -eq 1 ] || fail "more than one window opened in round $round"
    grep -q '^modal' "$EVENTS" && fail "a box in round $round: $(grep '^modal' "$EVENTS")"
    for out in "$WORK"/import*.out "$WORK"/window*.out; do
        [ ! -s "$out" ] || fail "words on the terminal in round $round: $(cat "$out")"
    done
    [ "$(count_cards "$XDG_DATA_HOME/Dorvane/FlashCards2.dvx")" -eq 8 ] || fail "not every card is in (round $round)"
    for pid in "${windows[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait "${windows[@]}" 2>/dev/null || true
done
echo "first start: 5 passed, 0 failed"
