# A window manager (openbox) on the X display of a test, so that windows
# are framed, activated and focused as on a desktop.
#
# Sourced: start_window_manager LOG starts it on $DISPLAY, writing its
# output to LOG, and waits until it manages the screen; its process id is
# then in $window_manager. An X server that has only just come up (or is
# busy) may refuse the window manager at its start: it is tried again a few
# times. It returns 1 with a message on stderr when the window manager did
# not come up. stop_window_manager ends it.
#
# Run: window_manager.sh COMMAND [ARGS...] does the same around COMMAND
# and ends with COMMAND's exit status (1 when no window manager came up).

window_manager=""

start_window_manager() {
    local log="$1" config=() tries=5 try _
    # The desktop's own settings when the system has them; the built-in
    # ones otherwise.
    [ -r /etc/xdg/openbox/rc.xml ] && config=(--config-file /etc/xdg/openbox/rc.xml)
    if ! command -v openbox >/dev/null; then
        echo "FAIL: openbox is not installed (./setup.sh installs it)" >&2
        return 1
    fi
    for try in $(seq "$tries"); do
        env -u SESSION_MANAGER openbox --sm-disable "${config[@]}" >"$log" 2>&1 &
        window_manager=$!
        # A window manager that has taken the screen names its check window
        # on the root window.
        for _ in $(seq 100); do
            kill -0 "$window_manager" 2>/dev/null || break
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
            sleep 0.1
        done
        if kill -0 "$window_manager" 2>/dev/null; then
            echo "FAIL: openbox did not take display $DISPLAY within 10 s: $(cat "$log")" >&2
            stop_window_manager
            return 1
        fi
        wait "$window_manager" 2>/dev/null || true
        window_manager=""
        # Only a display it could not open is worth another try.
        if ! grep -qi 'open the display' "$log"; then
            echo "FAIL: openbox ended at its start on display $DISPLAY: $(cat "$log")" >&2
            return 1
        fi
        if [ "$try" -lt "$tries" ]; then sleep 0.5; fi
    done
    echo "FAIL: openbox could not open display $DISPLAY in $tries tries: $(cat "$log")" >&2
    return 1
}

stop_window_manager() {
    [ -n "$window_manager" ] || return 0
    kill "$window_manager" 2>/dev/null || true
    wait "$window_manager" 2>/dev/null || true
    window_manager=""
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -u
    log=$(mktemp "${TMPDIR:-/tmp}/openbox-XXXXXX.log")
    trap 'stop_window_manager; rm -f "$log"' EXIT
    start_window_manager "$log" || exit 1
    status=0
    "$@" || status=$?
    exit "$status"
fi
