# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# An X server and a window manager of the caller's own, for the real-window test and for
# scripts/bench, sourced by both; either may run under set -e. The caller sets $tmp to a folder
# of its own first.
#
#   start_desktop   Xvfb on the first free display, openbox on it; DISPLAY points there and
#                   root_w root_h hold the screen's size, WIDTHxHEIGHTxDEPTH from $xdesktop_screen
#                   (1280x1024x24 unless set)
#   stop_desktop    ends them

xvfb_pid='' openbox_pid='' watchdog_pid=''

# Starts Xvfb on the first free display and openbox on it, and points DISPLAY there. Should this
# shell be killed outright, a watchdog ends them, and the program whose pid is in $tmp/app.pid.
start_desktop() {
    : >"$tmp/display"
    Xvfb -displayfd 3 -screen 0 "${xdesktop_screen:-1280x1024x24}" -dpi 96 -nolisten tcp -noreset \
        3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local i
    for ((i = 0; i < 100; i++)); do
        grep -q '^[0-9]' "$tmp/display" && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! grep -q '^[0-9]' "$tmp/display"; then
        echo "Xvfb did not start:" >&2
        cat "$tmp/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n 1 "$tmp/display")"

    # Nothing of the caller's desktop session reaches the program or the window manager.
    unset WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
    unset QT_FONT_DPI QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME QT_IM_MODULE XMODIFIERS
    export QT_QPA_PLATFORM=xcb
    export XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"

    openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
    openbox_pid=$!
    for ((i = 0; i < 100; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        echo "openbox did not start:" >&2
        cat "$tmp/openbox.log" >&2
        return 1
    fi
    read -r root_w root_h < <(xwininfo -root | awk '/^  Width:/{w=$2} /^  Height:/{h=$2} END{print w, h}')

    mkfifo "$tmp/tick"
    (
        # Waits on a pipe nobody writes to, so that no sleep outlives it.
        exec 9<>"$tmp/tick"
        while kill -0 $$ 2>/dev/null; do read -r -t 1 -u 9; done
        kill $(cat "$tmp/app.pid" 2>/dev/null) "$openbox_pid" "$xvfb_pid" 2>/dev/null
        rm -rf "$tmp"
    ) </dev/null >/dev/null 2>&1 &
    watchdog_pid=$!
}

stop_desktop() {
    local pid
    for pid in "$openbox_pid" "$xvfb_pid" "$watchdog_pid"; do
        [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    done
    for pid in "$openbox_pid" "$xvfb_pid" "$watchdog_pid"; do
        [ -z "$pid" ] || wait "$pid" 2>/dev/null || true
    done
    xvfb_pid='' openbox_pid='' watchdog_pid=''
}
