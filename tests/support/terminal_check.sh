# What a program wrote on the terminal that a user should not see: the lines
# of GTK's and GLib's log, criticals and warnings above all
# ("(dorvane:123): Gtk-CRITICAL **: ..."). The lines of a machine without
# D-Bus (dconf and GIO failing to reach it, for the file chooser) are not
# the program's and pass.
#
# Sourced: terminal_chatter FILE prints the lines of FILE that are chatter.
#
# Run: terminal_check.sh COMMAND [ARGS...] runs COMMAND with its error
# output also kept, and ends with COMMAND's exit status, or with 1 and the
# lines when it wrote chatter.

terminal_chatter() {
    grep -E '^\([^():]+:[0-9]+\): ' "$1" | grep -viE 'd-?bus|dconf' || true
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -u
    kept=$(mktemp "${TMPDIR:-/tmp}/terminal-XXXXXX.log")
    trap 'rm -f "$kept"' EXIT
    status=0
    "$@" 2> >(tee "$kept" >&2) || status=$?
    # The copy is complete once the tee has seen the end of the output.
    wait
    chatter=$(terminal_chatter "$kept")
    if [ -n "$chatter" ]; then
        echo "FAIL: the terminal was not silent:" >&2
        echo "$chatter" >&2
        exit 1
    fi
    exit "$status"
fi
