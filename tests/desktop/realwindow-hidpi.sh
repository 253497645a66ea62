#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# drobi in a real X window at a device pixel ratio of 2 (QT_SCALE_FACTOR=2), on an X server
# (Xvfb) and window manager (openbox) of the test's own: every task, the stopwatch digits and the
# owl on the screen are their double pictures, device pixel for device pixel, in the places of
# the 96-dpi layout doubled.
#
#   realwindow-hidpi.sh <drobi executable> <pictures/art directory> <expected.sh>
#
# The task pictures are held against the double JPEG as libjpeg itself decodes it (djpeg, with
# the program's float IDCT and smooth upsampling), the digits and the owl against the double
# GIFs. The screenshots are left in realwindow-hidpi-shots/ of the working directory, and the
# first task as realwindow-hidpi-task1.png. Needs what realwindow.sh needs, and djpeg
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
ratio=2
. "$(dirname "$(realpath "$0")")/../realwindow-screen.sh"

for tool in Xvfb openbox xdotool xprop xwininfo import convert compare djpeg; do
    if ! command -v "$tool" >/dev/null; then
        echo "realwindow-hidpi: $tool is missing (scripts/setup test installs it)" >&2
        exit 1
    fi
done

give_up_at=$(($(now_ms) + 150000))
tmp=$(mktemp -d "${TMPDIR:-/tmp}/realwindow-hidpi.XXXXXX")
shots=$(mktemp -d "$PWD/realwindow-hidpi-shots.XXXXXX")
keep_shots() {
    if [ -f "$shots/task1.png" ]; then
        cp "$shots/task1.png" "$shots/.task1.png" && mv -f "$shots/.task1.png" "$PWD/realwindow-hidpi-task1.png"
    fi
    rm -rf "$PWD/realwindow-hidpi-shots"
    mv -T "$shots" "$PWD/realwindow-hidpi-shots" 2>/dev/null || echo "screenshots kept in $shots"
}
trap 'cleanup; keep_shots' EXIT
trap 'exit 130' INT TERM HUP

# ---------------------------------------------------------------- the layout, doubled

# x2 LEFT TOP WIDTH HEIGHT...: the numbers in device pixels.
x2() {
    local out=() v
    for v in "$@"; do out+=($((v * ratio))); done
    echo "${out[*]}"
}

read -r frame_left frame_top frame_width _ <<<"$(x2 ${layout[Shp_z]})"
read -r picture_left picture_top _ <<<"$(x2 ${layout[Img_zad]})"
read -r owl_left owl_top _ <<<"$(x2 ${layout[Image1]})"
digit_lefts=()
for name in "${digit_boxes[@]}"; do
    read -r left top _ <<<"$(x2 ${layout[$name]})"
    digit_lefts+=("$left")
    digit_top=$top
done

# The double pictures as libjpeg and giflib give them.
for ((n = 1; n <= task_count; n++)); do
    djpeg -dct float -ppm "$art/task$n@2x.jpg" >"$tmp/task$n.ppm"
done
for d in 0 1 2 3 4 5 6 7 8 9; do
    convert "$art/digit$d@2x.gif" -alpha off "PNG24:$tmp/digit$d.png"
    glyph_sum[d]=$(convert "$tmp/digit$d.png" -format '%#' info:)
done
# The owl on the window's white: its transparent colour leaves the white showing.
convert "$art/owl@2x.gif" -background white -flatten "PNG24:$tmp/owl.png"
read -r owl_width owl_height < <(identify -format '%w %h' "$tmp/owl.png")

# ---------------------------------------------------------------- what the screen shows

# task_shown N: the double picture of task N at Img_zad's place, every device pixel as libjpeg
# decodes it, and the frame (Shp_z) ending at the picture's height plus 10 in layout pixels: its
# last row silver, white under it.
task_shown() {
    local n=$1 h=$((heights[$1 - 1] * ratio)) off bottom
    bottom=$((frame_top + h + 10 * ratio))
    expect_plain $((frame_left + ratio)) $((bottom - ratio)) $((frame_width - 2 * ratio)) 1 C0C0C0
    expect_plain "$frame_left" "$bottom" "$frame_width" "$ratio" $white
    plain_ok || return 1
    off=$(differing "$picture_left" "$picture_top" $((picture_width * ratio)) "$h" "$tmp/task$n.ppm")
    [ "$off" = 0 ] && return 0
    why="the picture at $picture_left,$picture_top differs from task$n@2x.jpg decoded by libjpeg in $off pixels"
    return 1
}

owl_shown() {
    local off
    off=$(differing "$owl_left" "$owl_top" "$owl_width" "$owl_height" "$tmp/owl.png")
    [ "$off" = 0 ] && return 0
    why="the owl at $owl_left,$owl_top differs from owl@2x.gif on white in $off pixels"
    return 1
}

client_doubled() {
    why="client ${cw}x${ch}"
    [ "$cw" -eq $((1004 * ratio)) ] && [ "$ch" -eq $((542 * ratio)) ]
}

# click_control BOX: a click at the middle of a control of the layout.
click_control() { click_box $(x2 $1); }

# ---------------------------------------------------------------- the run

xdesktop_screen=2560x1600x24
start_desktop || exit 1
export QT_SCALE_FACTOR=$ratio
echo "X server $DISPLAY, root ${root_w}x${root_h}, QT_SCALE_FACTOR=$QT_SCALE_FACTOR"

start_program || exit 1
check "client area is the 96-dpi layout doubled, $((1004 * ratio))x$((542 * ratio))" client_doubled
shot_name=task1
check "task 1 is its double picture, frame height $(((heights[0] + 10) * ratio)) device pixels" \
    until_true 3000 task_shown 1
shot_name=digits
check "the stopwatch shows 0.00.00.0 in the double glyphs" until_true 3000 clock_shows 000000
check "the owl is its double picture, the window's white round it" owl_shown

for ((n = 1; n < task_count; n++)); do
    click_control "${layout[k${answers[n - 1]}]}"
    click_control "${layout[Btn_zd]}"
    shot_name=task$((n + 1))
    check "task $((n + 1)) is its double picture, frame height $(((heights[n] + 10) * ratio)) device pixels" \
        until_true 3000 task_shown $((n + 1))
done

click_control "${layout[SpeedButton1]}"
sleep 1.5
click_control "${layout[SpeedButton2]}"
shot_name=stopwatch
check "after \"старт\", about 1.5 s and \"пауза\" the digits are double glyphs, 0.00.0[12].x" \
    until_true 3000 clock_shows '0000[12][0-9]'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
