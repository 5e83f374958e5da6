# The usage text lists both options; help ends with 0, a rejected command
# line with 1.
. "$(dirname "$0")/common.sh"

run_program --help
[ "$status" -eq 0 ] || fail "--help ended with $status"
for text in "--import=<str>" "imports the specified file, then exits" \
            "--browse=<str>" "uses the default browser to open the specified URL" "--help" "--verbose"; do
    grep -qF -- "$text" "$WORK/out" || fail "usage lacks '$text': $(cat "$WORK/out")"
done

for rejected in "--bogus" "--import" "stray-word"; do
    run_program $rejected
    [ "$status" -eq 1 ] || fail "'$rejected' ended with $status"
    grep -qF -- "--browse=<str>" "$WORK/out" || fail "no usage text after '$rejected'"
done
[ ! -e "$DATABASE" ] || fail "a rejected command line opened the database"
echo "help: 2 passed, 0 failed"
