# A start without a display, as over ssh or from cron, ends by itself with
# status 1 and one line on the standard error stream that says a display is
# needed: no signal, no GTK warning, nothing imported. Both programs are
# run, the one users run first.
. "$(dirname "$0")/common.sh"

printf 'Front\tBack\nfront\tback\n' >"$WORK/cards.txt"
mkdir -p "$WORK/bin"
printf '#!/bin/sh\necho run >>"%s"\n' "$WORK/runs" >"$WORK/bin/browser"
chmod +x "$WORK/bin/browser"

# A display number nobody serves.
unserved=99
while [ -e "/tmp/.X11-unix/X$unserved" ] || [ -e "/tmp/.X$unserved-lock" ]; do unserved=$((unserved + 1)); done

# start_without_display PROGRAM DISPLAY-OR-"unset" ARGS...
start_without_display() {
    local program="$1" display="$2"
    shift 2
    local what="$(basename "$program") $* with DISPLAY $display"
    local -a environment=(env -u DISPLAY -u WAYLAND_DISPLAY)
    [ "$display" = unset ] || environment+=("DISPLAY=$display")
    status=0
    BROWSER="$WORK/bin/browser" "${environment[@]}" "$TIMEOUT" 30 "$program" "$@" \
        >"$WORK/stdout" 2>"$WORK/stderr" || status=$?
    [ "$status" -ne 124 ] || fail "$what did not end"
    [ "$status" -eq 1 ] || fail "$what ended with $status: $(cat "$WORK/stderr")"
    [ ! -s "$WORK/stdout" ] || fail "$what wrote to the standard output: $(cat "$WORK/stdout")"
    [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "$what wrote other than one line: $(cat "$WORK/stderr")"
    local expected="^Dorvane: no window can be shown: .*display.*\. Dorvane needs a graphical desktop\.$"
    grep -qE "$expected" "$WORK/stderr" || fail "$what did not say a display is needed: $(cat "$WORK/stderr")"
    [ "$display" = unset ] || grep -qF "\"$display\"" "$WORK/stderr" || fail "$what did not name the display"
}

cases=0
for program in "$REAL_DORVANE" "$DORVANE"; do
    for display in unset ":$unserved"; do
        for args in "" "--import $WORK/cards.txt" "--browse http://example.org/"; do
            # shellcheck disable=SC2086
            start_without_display "$program" "$display" $args
            cases=$((cases + 1))
        done
    done
done
[ ! -e "$DATABASE" ] || fail "a start without a display made the database"
[ ! -e "$WORK/runs" ] || fail "a browser ran"
echo "no display: $cases passed, 0 failed"
