#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# drobi in a real X window, driven as a pupil drives it: mouse clicks at the controls' places on
# the screen and key presses, on an X server (Xvfb) and window manager (openbox) of the test's
# own, with screenshots to see what came of them.
#
#   realwindow.sh <drobi executable> <pictures/art directory> <expected.sh>
#
# expected.sh holds the tasks' right answers and heights and the controls' places; the build
# writes it from tests/Expected.h.
#
# The screenshots are left in realwindow-shots/ of the working directory, and the first task as
# realwindow-task1.png. Needs Xvfb, openbox, xdotool, wmctrl, xprop, xwininfo and ImageMagick
# (scripts/setup test installs them).
set -u -o pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 <drobi executable> <pictures/art directory> <expected.sh>" >&2
    exit 2
fi
drobi=$(realpath "$1")
art=$(realpath "$2")
. "$3"
. "$(dirname "$(realpath "$0")")/../realwindow-lib.sh"
. "$(dirname "$(realpath "$0")")/../realwindow-screen.sh"

for tool in Xvfb openbox xdotool wmctrl xprop xwininfo import convert compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "realwindow: $tool is missing (scripts/setup test installs it)" >&2
        exit 1
    fi
done

give_up_at=$(($(now_ms) + 200000))
tmp=$(mktemp -d "${TMPDIR:-/tmp}/realwindow.XXXXXX")
shots=$(mktemp -d "$PWD/realwindow-shots.XXXXXX")

# The screenshots of the latest run replace the previous run's.
keep_shots() {
    if [ -f "$shots/screen-task1.png" ]; then
        cp "$shots/screen-task1.png" "$shots/.task1.png" && mv -f "$shots/.task1.png" "$PWD/realwindow-task1.png"
    fi
    rm -rf "$PWD/realwindow-shots"
    mv -T "$shots" "$PWD/realwindow-shots" 2>/dev/null || echo "screenshots kept in $shots"
}
trap 'cleanup; keep_shots' EXIT
trap 'exit 130' INT TERM HUP
load_references "$art"

# ---------------------------------------------------------------- the window manager's view

window_type_normal() {
    local got
    got=$(prop _NET_WM_WINDOW_TYPE)
    why=$got
    [[ $got == *"= _NET_WM_WINDOW_TYPE_NORMAL"* ]]
}

# Openbox offers no maximising and no resizing for a window of fixed size, and closing.
actions_fixed() {
    local got
    got=$(prop _NET_WM_ALLOWED_ACTIONS)
    why=$got
    [[ $got == *_NET_WM_ACTION_CLOSE* ]] && [[ $got != *_NET_WM_ACTION_MAXIMIZE* ]] \
        && [[ $got != *_NET_WM_ACTION_RESIZE* ]]
}

# Openbox lets any window be minimised whatever the window asks (it ignores the Motif hints
# there), so the window's own request is what is checked: Motif functions and decorations
# without minimise and maximise, with closing.
motif_no_minimise() {
    local flags functions decorations
    read -r flags functions decorations _ < <(prop _MOTIF_WM_HINTS | sed 's/.*= //; s/,/ /g')
    why="_MOTIF_WM_HINTS flags ${flags:-none}, functions ${functions:-none}, decorations ${decorations:-none}"
    [ -n "${decorations:-}" ] || return 1
    # functions: minimise 8, maximise 16, close 32; decorations: minimise 32, maximise 64
    ((flags & 1)) && ((!(functions & 1) && !(functions & 24) && (functions & 32))) \
        && ((flags & 2)) && ((!(decorations & 1) && !(decorations & 96)))
}

# The outer (frame) rectangle centred on the root window, halves rounded down, never above or
# left of 0. The window may still be settling when first seen.
centred() {
    local start ow oh ex ey
    start=$(now_ms)
    while :; do
        read -r fl fr ft fb < <(prop _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
        read -r cx cy cw ch < <(client_geometry)
        ow=$((cw + fl + fr)) oh=$((ch + ft + fb))
        ex=$(((root_w - ow) / 2)) ey=$(((root_h - oh) / 2))
        ((ex < 0)) && ex=0
        ((ey < 0)) && ey=0
        why="outer ${ow}x${oh} at $((cx - fl)),$((cy - ft)) on ${root_w}x${root_h}, frame $fl $fr $ft $fb; centred is $ex,$ey"
        [ $((cx - fl)) -eq $ex ] && [ $((cy - ft)) -eq $ey ] && [ "$ft" -gt 0 ] && return 0
        (($(now_ms) - start >= 2000)) && return 1
        sleep 0.1
    done
}

wm_class_drobi() {
    why=$(prop WM_CLASS)
    [[ $why =~ ^WM_CLASS\(STRING\)\ =\ \"drobi\", ]]
}

# _NET_WM_ICON holds a 32 by 32 image that is not blank.
icon_32() {
    local found
    found=$(xprop -id "$wid" -notype 32c _NET_WM_ICON 2>/dev/null | sed 's/^[^=]*= *//; s/,/ /g' | awk '
        { for (i = 1; i <= NF; i++) v[n++] = $i }
        END {
            for (i = 0; i + 1 < n; ) {
                w = v[i]; h = v[i + 1]; i += 2
                if (w == 32 && h == 32) {
                    seen = 0
                    for (j = i; j < i + w * h; j++) if (v[j] != v[i]) { seen = 1; break }
                    if (seen) { print "yes"; exit }
                }
                i += w * h
            }
        }')
    why="no 32x32 image in _NET_WM_ICON"
    [ "$found" = yes ]
}

# The close box in openbox's title bar: the rightmost square button window in the frame above
# the client. Prints its centre on the screen.
close_box_centre() {
    local frame
    frame=$(xwininfo -id "$wid" -tree | awk '/Parent window id:/ {print $4}')
    xwininfo -id "$frame" -tree | awk -v top=$((cy - ft)) -v bottom="$cy" '
        match($0, /[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+ +\+-?[0-9]+\+-?[0-9]+/) {
            split(substr($0, RSTART, RLENGTH), f, /[x+ ]+/)
            w = f[1]; h = f[2]; ax = f[5]; ay = f[6]
            if (w == h && w >= 8 && w <= 32 && ay >= top && ay + h <= bottom && ax > best) {
                best = ax; bx = ax + int(w / 2); by = ay + int(h / 2)
            }
        }
        END { if (best) print bx, by }'
}

# ---------------------------------------------------------------- the pupil

# answer_pass PASS: every task once: a wrong answer first in the first pass (red bar, and "далее"
# refused), then the right one (lime bar), then "далее".
answer_pass() {
    local p=$1 n k wrong before
    for ((n = 1; n <= last; n++)); do
        k=${answers[n - 1]}
        if [ "$p" -eq 1 ]; then
            wrong=$((k % 4 + 1))
            check "pass $p, task $n: wrong answer $wrong shows a red bar over it, frame height $((heights[n - 1] + 10))" \
                press "p$p-task$n-wrong" "$(answer_box $wrong)" shows task "$n" bar "$wrong" $red
            before=$(verdict)
            check "pass $p, task $n: \"далее\" after a wrong answer keeps the task" \
                press "p$p-task$n-refused" "$next_box" eval 'verdict_changed_from "$before" && shows task $n bar $wrong $red'
        fi
        check "pass $p, task $n: right answer $k shows a lime bar over it" \
            press "p$p-task$n-right" "$(answer_box "$k")" shows task "$n" bar "$k" $lime
        if [ "$n" -lt "$last" ]; then
            check "pass $p, task $n: \"далее\" shows task $((n + 1)) without a bar" \
                press "p$p-task$((n + 1))" "$next_box" shows task $((n + 1)) nobar
        fi
    done
    # After the last task only "повторить" works.
    shot_name="p$p-end"
    check "pass $p: after task $last \"далее\" is greyed and \"повторить\" works" \
        until_true 3000 eval 'greyed $next_box && enabled $again_box'
    click_box $next_box
    # The stopwatch moving shows that the click on "далее" before it has been handled.
    click_box $start_box
    shot_name="p$p-next-refused"
    check "pass $p: the greyed \"далее\" keeps task $last" \
        until_true 3000 eval '! clock_shows 000000 && shows task $last bar ${answers[last - 1]} $lime'
}

# ---------------------------------------------------------------- run 1: the window and the mouse

start_desktop || exit 1
echo "X server $DISPLAY, root ${root_w}x${root_h}"

start_program || exit 1
check "window type is _NET_WM_WINDOW_TYPE_NORMAL" window_type_normal
check "window state has _NET_WM_STATE_ABOVE" state_above
check "openbox allows neither maximising nor resizing" actions_fixed
check "the window asks for neither minimise nor maximise" motif_no_minimise
check "client area is 1004x542" client_size
check "outer frame is centred on the desktop" centred
check "WM_CLASS instance is drobi" wm_class_drobi
check "_NET_WM_ICON has a 32x32 image" icon_32

shot_name="task1"
check "task 1 in its frame: silver outline, white gap, the picture" until_true 3000 shows task 1 nobar
shot_screen screen-task1

before=$(shot verdict-before && verdict)
check "\"далее\" before any answer keeps task 1" \
    press "p1-task1-early" "$next_box" eval 'verdict_changed_from "$before" && shows task 1 nobar'
check "\"повторить\" is greyed at the start, \"далее\" works" eval 'greyed $again_box && enabled $next_box'

answer_pass 1
check "\"повторить\" shows task 1 again, frame height $((heights[0] + 10))" \
    press "p2-task1" "$again_box" shows task 1 nobar
check "after \"повторить\" it is greyed and \"далее\" works again" eval 'greyed $again_box && enabled $next_box'
answer_pass 2

click_box $close_box
check "\"закрыть\" ends the program with exit code 0 within a second" ends_within 1000

# ---------------------------------------------------------------- run 2: the keyboard

start_program || exit 1
# The pupil clicks into the window (on white, no control) if it has not got the focus.
active=$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')
[ "$((active))" -eq "$((wid))" ] || click 500 370
check "the window has the keyboard focus" eval '[ "$(($(xprop -root _NET_ACTIVE_WINDOW | sed "s/.*# //")))" -eq "$((wid))" ]'

shot_name="k-task1"
until_true 3000 shows task 1 nobar >/dev/null
# tabs N: N presses of Tab.
tabs() { local i; for ((i = 0; i < $1; i++)); do echo Tab; done; }
# The bar's colour over k1 after pressing it on task N.
k1_colour() { [ "${answers[$1 - 1]}" -eq 1 ] && echo $lime || echo $red; }
a=${answers[0]}
key Tab space
shot_name="k-space-k1"
check "Tab from the hidden button reaches k1, Space presses it" until_true 3000 shows task 1 bar 1 "$(k1_colour 1)"
if [ "$a" -ne 1 ]; then
    key $(tabs $((a - 1))) Return
    shot_name="k-enter-k$a"
    check "Tab to k$a, Enter presses it (lime bar)" until_true 3000 shows task 1 bar "$a" $lime
fi
# From k$a past the answer buttons to "далее".
key $(tabs $((5 - a))) Return
shot_name="k-task2"
check "Tab to \"далее\", Enter shows task 2" until_true 3000 shows task 2 nobar
# From "далее" the focus goes to the hidden button ("повторить" is greyed), then to k1.
key Tab Tab space
shot_name="k-k1-again"
check "Tab Tab from \"далее\" passes the hidden button and reaches k1" until_true 3000 shows task 2 bar 1 "$(k1_colour 2)"

read -r bx by < <(close_box_centre)
if [ -n "${bx:-}" ]; then
    xdotool mousemove --sync "$bx" "$by" click 1
    park_pointer
    check "the close box in openbox's title bar ends the program with exit code 0 within a second" ends_within 1000
else
    check "the close box in openbox's title bar ends the program with exit code 0 within a second" \
        eval 'why="no close box found in the frame"; show_output=1; false'
    stop_program
fi

# ---------------------------------------------------------------- run 3: the stopwatch

start_program || exit 1
shot_name="sw-start"
check "the stopwatch shows 0.00.00.0 in its glyphs" until_true 3000 clock_shows 000000
click_box $start_box
sleep 3
shot sw-3s
check "after \"старт\" and about 3 s it shows 0.00.0[234].x" clock_shows '0000[234][0-9]'
click_box $pause_box
sleep 0.3
shot sw-paused-a
sleep 1
shot sw-paused-b
check "after \"пауза\" two screenshots 1 s apart show the same time" \
    eval '[ "$(differing 0 0 "$cw" "$ch" "$shots/sw-paused-a.png")" = 0 ] || { why="they differ"; false; }'
check "the paused time is still about 3 s" clock_shows '0000[234][0-9]'
shot_name="sw-reset"
check "\"сброс\" shows 0.00.00.0" press sw-reset "$reset_box" clock_shows 000000

wmctrl -i -c "$wid"
check "closing through the window manager (wmctrl -c) ends it with exit code 0 within a second" ends_within 1000

# ---------------------------------------------------------------- run 4: Alt+F4

start_program || exit 1
active=$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')
[ "$((active))" -eq "$((wid))" ] || click 500 370
xdotool key alt+F4
check "Alt+F4 ends it with exit code 0 within a second" ends_within 1000

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
