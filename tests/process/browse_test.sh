# --browse URL runs the browser once, in argument form, with the URL as its
# one argument, whatever shell characters it holds.
. "$(dirname "$0")/common.sh"

mkdir -p "$WORK/bin"
cat >"$WORK/bin/browser" <<SCRIPT
#!/bin/sh
echo run >>"$WORK/runs"
for a in "\$@"; do printf '%s\\0' "\$a"; done >"$WORK/args.tmp"
mv "$WORK/args.tmp" "$WORK/args"
SCRIPT
chmod +x "$WORK/bin/browser"

url='http://example.org/a b;c'"'"'d"e$(touch '"$WORK"'/pwned)`touch '"$WORK"'/pwned2`&x=1|y>z'
cd "$WORK"
BROWSER="$WORK/bin/browser" run_program --browse "$url"
[ "$status" -eq 0 ] || fail "browse ended with $status"
for _ in $(seq 100); do [ -e "$WORK/args" ] && break; sleep 0.1; done
[ -e "$WORK/args" ] || fail "the browser did not run"
expected=$(printf '%s\0' "$url" | od -c)
actual=$(od -c <"$WORK/args")
[ "$actual" = "$expected" ] || fail "browser got other arguments: $(tr '\0' '|' <"$WORK/args")"
[ "$(wc -l <"$WORK/runs")" -eq 1 ] || fail "the browser ran $(wc -l <"$WORK/runs") times"
[ ! -e "$WORK/pwned" ] && [ ! -e "$WORK/pwned2" ] || fail "a command inside the URL ran"
[ ! -e "$DATABASE" ] || fail "browse opened the database"

# A "URL" that a browser would take for an option is refused: status 1,
# nothing run, whichever way it is given, and one line on the standard
# error stream says why, quoting the URL's start with its control
# characters escaped.
rm -f "$WORK/runs" "$WORK/args"
# refused EXPECTED ARGS...: runs the program with ARGS; the one line it
# writes must hold EXPECTED.
refused() {
    local expected="$1"
    shift
    status=0
    BROWSER="$WORK/bin/browser" "$TIMEOUT" 60 "$DORVANE" "$@" >"$WORK/stdout" 2>"$WORK/stderr" || status=$?
    [ "$status" -eq 1 ] || fail "a refused URL ended with $status: $expected"
    [ ! -s "$WORK/stdout" ] || fail "a refused URL wrote to the standard output: $(cat "$WORK/stdout")"
    [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "not one line for a refused URL: $(od -c "$WORK/stderr" | head)"
    grep -qF -- "\"$expected" "$WORK/stderr" || fail "the line does not quote $expected: $(cat "$WORK/stderr")"
    grep -qF 'begins with "-"' "$WORK/stderr" || fail "the line does not say why: $(cat "$WORK/stderr")"
    ! LC_ALL=C grep -q '[[:cntrl:]]' <(tr -d '\n' <"$WORK/stderr") || fail "a control character reached the terminal"
    [ "$(wc -c <"$WORK/stderr")" -lt 300 ] || fail "the line runs to $(wc -c <"$WORK/stderr") bytes"
}
refused '--new-window=file:///etc/passwd"' --browse --new-window=file:///etc/passwd
refused '-profile"' --browse=-profile
refused '-"' --browse -
refused '-\x1B]0;title\x07\\t\nx"' --browse "$(printf -- '-\033]0;title\007\\\t\nx')"
long="-$(printf 'x%.0s' $(seq 5000))"
refused "${long:0:60}" --browse "$long"
sleep 0.5
[ ! -e "$WORK/runs" ] || fail "the browser ran for a URL beginning with -: $(tr '\0' '|' <"$WORK/args")"

# A browser that cannot run (its interpreter is missing) did not start.
printf '#!/no/such/interpreter\n' >"$WORK/bin/orphan"
chmod +x "$WORK/bin/orphan"
BROWSER="$WORK/bin/orphan" run_program --browse "http://example.org/"
[ "$status" -eq 1 ] || fail "browse with a browser that cannot run ended with $status"

# No browser to be found: status 1 and no box.
mkdir -p "$WORK/empty"
PATH="$WORK/empty" BROWSER="/no/such/browser" run_program --browse "http://example.org/"
[ "$status" -eq 1 ] || fail "browse without a browser ended with $status"
grep -q "^modal" "$EVENTS" 2>/dev/null && fail "browse showed a box"
echo "browse: 4 passed, 0 failed"
