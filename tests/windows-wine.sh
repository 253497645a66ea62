#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build as a pupil uses it, under Wine on an X server (Xvfb) and window manager
# (openbox) of the test's own: the window's size, that it stays above another window, task 1,
# a wrong and a right answer, "далее", the stopwatch against the wall clock, and "закрыть".
#
#   windows-wine.sh <deployed folder> <pictures/art directory> <expected.sh> <Wine prefix>
#
# expected.sh holds the tasks' right answers and heights and the controls' places (the build
# writes it from tests/Expected.h).
#
# The deployed folder is copied to C:\drobi in the Wine prefix (made on the first run), and the
# prefix has no drive for the Unix file system, so the program sees only what a user would copy.
# Screenshots are left in windows-wine-shots/ of the working directory, and the screen with task 1
# as windows-wine-task1.png. Needs wine64, Xvfb, openbox, xdotool, wmctrl, xprop, xwininfo,
# xmessage and ImageMagick (scripts/setup windows installs them).
set -u -o pipefail

if [ $# -ne 4 ]; then
    echo "usage: $0 <deployed folder> <pictures/art directory> <expected.sh> <Wine prefix>" >&2
    exit 2
fi
folder=$(realpath "$1")
art=$(realpath "$2")
. "$3"
export WINEPREFIX=$4
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
. "$(dirname "$(realpath "$0")")/realwindow-lib.sh"
. "$(dirname "$(realpath "$0")")/realwindow-screen.sh"

for tool in "$wine" Xvfb openbox xdotool wmctrl xprop xwininfo xmessage import convert compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "windows-wine: $tool is missing (scripts/setup windows installs it)" >&2
        exit 1
    fi
done

# No Mono or Gecko installer dialogs, no Wine debug output.
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all

give_up_at=$(($(now_ms) + 120000))
tmp=$(mktemp -d "${TMPDIR:-/tmp}/windows-wine.XXXXXX")
shots=$(mktemp -d "$PWD/windows-wine-shots.XXXXXX")
other_pid=''

keep_shots() {
    [ -f "$shots/screen-task1.png" ] && cp "$shots/screen-task1.png" "$PWD/windows-wine-task1.png"
    rm -rf "$PWD/windows-wine-shots"
    mv -T "$shots" "$PWD/windows-wine-shots" 2>/dev/null || echo "screenshots kept in $shots"
}
finish() {
    [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null && wait "$other_pid" 2>/dev/null
    stop_program
    # The prefix's server and its desktop process end with the test, before its X server.
    "$wineserver" -k 2>/dev/null
    cleanup
    keep_shots
}
trap finish EXIT
trap 'exit 130' INT TERM HUP
load_references "$art"

start_desktop || exit 1
echo "X server $DISPLAY, root ${root_w}x${root_h}"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "making the Wine prefix (once)"
    "$wine" wineboot --init >"$tmp/wineboot.log" 2>&1 || { cat "$tmp/wineboot.log" >&2; exit 1; }
    "$wineserver" -w
fi
rm -f "$WINEPREFIX/dosdevices/z:"
rm -rf "$WINEPREFIX/drive_c/drobi"
cp -r "$folder" "$WINEPREFIX/drive_c/drobi"

# The program as the X server sees it: Wine's loader becomes the Windows process, so the pid that
# start_program waits for is the one that owns the window, and its exit code is the program's.
drobi=$tmp/drobi
printf '#!/bin/sh\nexec %s %s\n' "$wine" "'C:\\drobi\\drobi.exe'" >"$drobi"
chmod +x "$drobi"

# ---------------------------------------------------------------- checks only this test makes

# Another program's window, over the whole screen and activated after drobi's: drobi's window
# stays above it in the stacking order and on the screen.
stays_above_another() {
    xmessage -geometry "${root_w}x${root_h}+0+0" -name other "another program" &
    other_pid=$!
    local other='' i
    for ((i = 0; i < 50; i++)); do
        other=$(xdotool search --onlyvisible --classname '^other$' 2>/dev/null | head -n 1)
        [ -n "$other" ] && break
        sleep 0.1
    done
    [ -n "$other" ] || { why="the other window did not show"; return 1; }
    wmctrl -i -a "$other"
    sleep 0.5
    local stacking above
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    above=$(for w in $stacking; do echo $((w)); done | awk -v a=$((other)) -v b=$((wid)) \
        '$1 == a {seen = 1} $1 == b && seen {ok = 1} END {print ok + 0}')
    why="stacking (bottom to top): $stacking; other $other, drobi $wid"
    [ "$above" = 1 ] || return 1
    shot_name=above-other
    until_true 2000 shows task 1 nobar
}

# stopwatch_keeps_time SECONDS: after "старт" and SECONDS of the wall clock, the digits show the
# tenths that passed: no fewer than the wall clock counts up to the screenshot less half a second
# (the click reaching the program, one tick), and no more than it counts to the screenshot's end.
stopwatch_keeps_time() {
    local t0 t1 t2 shown tenths
    t0=$(now_ms)
    click_box $start_box
    sleep "$1"
    t1=$(now_ms)
    shot stopwatch
    t2=$(now_ms)
    clock_shows '[0-9]{6}' || return 1
    shown=$(clock)
    tenths=$((10#${shown:0:1} * 36000 + 10#${shown:1:2} * 600 + 10#${shown:3:2} * 10 + 10#${shown:5:1}))
    why="shows ${shown:0:1}.${shown:1:2}.${shown:3:2}.${shown:5:1} ($tenths tenths) between $(((t1 - t0) / 100)) and $(((t2 - t0 + 99) / 100)) tenths of the wall clock after the click"
    echo "      the stopwatch $why"
    ((tenths >= (t1 - t0) / 100 - 5 && tenths <= (t2 - t0 + 99) / 100))
}

# ---------------------------------------------------------------- the pupil

start_program || exit 1
echo "window $wid, client at $cx,$cy, frame $fl $fr $ft $fb"
check "client area is 1004x542" client_size
check "window state has _NET_WM_STATE_ABOVE" state_above

shot_name=task1
check "task 1 in its frame: silver outline, white gap, the picture" until_true 5000 shows task 1 nobar
import -window root "PNG24:$shots/screen-task1.png"
check "the window stays above another program's window activated after it" stays_above_another
kill "$other_pid" 2>/dev/null && wait "$other_pid" 2>/dev/null
other_pid=

wrong=$((answers[0] % 4 + 1))
check "wrong answer $wrong shows a red bar over it" press task1-wrong "$(answer_box $wrong)" shows task 1 bar $wrong $red
check "right answer ${answers[0]} shows a lime bar over it" press task1-right "$(answer_box "${answers[0]}")" shows task 1 bar "${answers[0]}" $lime
check "\"далее\" shows task 2 without a bar" press task2 "$next_box" shows task 2 nobar

check "the stopwatch keeps the wall clock's time after 4 s" stopwatch_keeps_time 4

click_box $close_box
check "\"закрыть\" ends the program with exit code 0 within a second" ends_within 1000

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
