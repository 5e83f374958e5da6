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
# nothing run, whichever way it is given.
rm -f "$WORK/runs" "$WORK/args"
for words in "--browse --new-window=file:///etc/passwd" "--browse=-profile" "--browse -"; do
    # shellcheck disable=SC2086
    BROWSER="$WORK/bin/browser" run_program $words
    [ "$status" -eq 1 ] || fail "$words ended with $status"
done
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
