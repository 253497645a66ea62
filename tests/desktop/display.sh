#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# drobi started where its display cannot be used: it says so in one line on stderr and ends with
# exit code 1, never with Qt's abort; where one of the two displays works it opens its window
# there, X11 when Wayland fails.
#
#   display.sh <drobi executable>
#
# Needs Xvfb, openbox, xdotool and wmctrl (scripts/setup test installs them).
set -u -o pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <drobi executable>" >&2
    exit 2
fi
drobi=$(realpath "$1")
. "$(dirname "$(realpath "$0")")/../realwindow-lib.sh"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/display.XXXXXX")
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

start_desktop || exit 1
good=$DISPLAY

# A display number that no X server has: far above the numbers Xvfb -displayfd hands out (the
# lowest free ones), so that no test running beside this one can start a server there meanwhile.
for ((n = 6000; n < 6100; n++)); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
gone=":$n"
missing_wayland="drobi-test-no-such-display-$$"

# refuses NAME PATTERN ENV...: drobi under that environment ends with exit code 1 within 5 s and
# writes exactly one line to stderr, matching the extended regular expression.
refuses() {
    local pattern=$1 rc=0 lines
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 5 "$drobi" \
        >"$tmp/out" 2>"$tmp/err" || rc=$?
    lines=$(wc -l <"$tmp/err")
    why="exit code $rc, $lines lines on stderr: $(head -c 300 "$tmp/err" | tr '\n' '|')"
    [ "$rc" -eq 1 ] && [ "$lines" -eq 1 ] && grep -Eq "$pattern" "$tmp/err"
}

# opens ENV...: drobi under that environment shows its window on the X server, and closing it
# through the window manager ends it with exit code 0.
opens() {
    runs=$((runs + 1))
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$drobi" >"$tmp/drobi-$runs.log" 2>&1 &
    app_pid=$!
    echo "$app_pid" >"$tmp/app.pid"
    wid=$(timeout 15 xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
    if [ -z "$wid" ]; then
        why="no window: $(head -c 300 "$tmp/drobi-$runs.log" | tr '\n' '|')"
        stop_program
        return 1
    fi
    wmctrl -i -c "$wid"
    ends_within 3000
}

check "no display named: one line, exit code 1" \
    refuses 'DISPLAY and WAYLAND_DISPLAY are unset'
check "an X display that is not there: one line naming it, exit code 1" \
    refuses "X display \"$gone\"" DISPLAY="$gone"
check "a Wayland display that is not there: one line naming it, exit code 1" \
    refuses "Wayland display \"$missing_wayland\" (does not answer|needs Qt's Wayland plugin)" \
    WAYLAND_DISPLAY="$missing_wayland"
check "neither display there: one line naming both, exit code 1" \
    refuses "X display \"$gone\".*Wayland display \"$missing_wayland\"" \
    DISPLAY="$gone" WAYLAND_DISPLAY="$missing_wayland"
check "Wayland asked for and not there: one line naming both, exit code 1, when X11 is not there either" \
    refuses "Wayland display \"$missing_wayland\".*X display \"$gone\"" \
    QT_QPA_PLATFORM=wayland DISPLAY="$gone" WAYLAND_DISPLAY="$missing_wayland"
check "Wayland asked for and not there: the window opens on X11" \
    opens QT_QPA_PLATFORM=wayland DISPLAY="$good" WAYLAND_DISPLAY="$missing_wayland"
check "both displays named, Wayland not there: the window opens on X11" \
    opens DISPLAY="$good" WAYLAND_DISPLAY="$missing_wayland"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
