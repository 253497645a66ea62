# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the tests of the real window (realwindow.sh, windows-wine.sh), sourced by them: an X
# server and window manager of the test's own (xdesktop.sh), the program's window on them,
# screenshots, and the pixels in them.
#
# Coordinates given to these helpers are client coordinates of drobi's window unless a name says
# otherwise; colours are six hex digits, RRGGBB.

passed=0
failed=0
why=
show_output=

# check NAME COMMAND...: runs the command as one check; a failing command may leave its reason in
# $why, and set $show_output when the program's own output tells more (a check about its exit).
check() {
    local name=$1
    shift
    why=
    show_output=
    if "$@"; then
        passed=$((passed + 1))
        printf 'ok    %s\n' "$name"
    else
        failed=$((failed + 1))
        printf 'FAIL  %s%s\n' "$name" "${why:+ ($why)}"
        [ -n "$show_output" ] && program_output
    fi
    return 0
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

. "$(dirname "${BASH_SOURCE[0]}")/xdesktop.sh"

# ---------------------------------------------------------------- processes

app_pid=''

stop_program() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
        app_pid=
        rm -f "$tmp/app.pid"
    fi
}

cleanup() {
    stop_program
    stop_desktop
    [ -n "${tmp:-}" ] && rm -rf "$tmp"
}

runs=0

# The last lines drobi wrote in its latest run (a sanitizer's report ends with its summary).
program_output() {
    local log="$tmp/drobi-$runs.log"
    if [ -s "$log" ]; then
        echo "      drobi's output, last 40 lines:"
        tail -n 40 "$log" | sed 's/^/      | /'
    else
        echo "      drobi wrote nothing"
    fi
}

# Starts drobi and waits for its window: sets app_pid, wid, the frame extents fl fr ft fb and the
# client's place on the screen cx cy, cw ch.
start_program() {
    runs=$((runs + 1))
    park_pointer
    "$drobi" >"$tmp/drobi-$runs.log" 2>&1 &
    app_pid=$!
    echo "$app_pid" >"$tmp/app.pid"
    wid=$(timeout 15 xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
    if [ -z "$wid" ]; then
        echo "drobi showed no window" >&2
        stop_program
        program_output >&2
        return 1
    fi
    # The window manager frames the window and the program places it; wait for both to settle.
    local i last='' now
    for ((i = 0; i < 50; i++)); do
        now="$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null) $(client_geometry)"
        [[ $now == *=* ]] && [ "$now" = "$last" ] && break
        last=$now
        sleep 0.1
    done
    read -r fl fr ft fb < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r cx cy cw ch < <(client_geometry)
}

client_geometry() {
    xwininfo -id "$wid" 2>/dev/null | awk '
        /Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
        /^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print x, y, w, h}'
}

# Whether the process still runs: a zombie (Z), a dead one (X) or one whose status can no longer
# be read has ended.
alive() {
    local state
    state=$(awk '/^State:/ {print $2}' "/proc/$1/status" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# ends_within MS: whether the program ends within MS milliseconds and with exit code 0.
ends_within() {
    local limit=$1 start took rc=0
    show_output=1
    start=$(now_ms)
    while alive "$app_pid"; do
        took=$(($(now_ms) - start))
        if ((took >= limit + 5000)); then
            why="still running after $took ms"
            stop_program
            return 1
        fi
        sleep 0.02
    done
    took=$(($(now_ms) - start))
    wait "$app_pid" || rc=$?
    app_pid=
    rm -f "$tmp/app.pid"
    why="exit code $rc after $took ms"
    [ "$rc" -eq 0 ] && ((took <= limit))
}

# ---------------------------------------------------------------- the pupil's hands

# The pointer rests outside the window, so that no control shows itself hovered.
# (xdotool's --sync waits long for a move that is not needed, hence the look first.)
park_pointer() {
    [[ $(xdotool getmouselocation) == "x:4 y:4 "* ]] || xdotool mousemove --sync 4 4
}

# click X Y: a left click at the window's client point X,Y.
click() {
    xdotool mousemove --sync $((cx + $1)) $((cy + $2)) click 1
    park_pointer
}

# Centre of a control given by its left, top, width and height in client coordinates.
click_box() { click $(($1 + $3 / 2)) $(($2 + $4 / 2)); }

key() { xdotool key --clearmodifiers "$@"; }

# ---------------------------------------------------------------- screenshots and pixels

# shot NAME: takes the screen and keeps the window's client area as $shots/NAME.png; the file's
# name is left in $img.
shot() {
    img="$shots/$1.png"
    import -window root -crop "${cw}x${ch}+${cx}+${cy}" +repage -quality 10 "PNG24:$img"
}

# shot_screen NAME: the whole screen, frame and title included.
shot_screen() { import -window root "PNG24:$shots/$1.png"; }

# Areas that $img must show in one colour, gathered by expect_plain and checked at once (one
# ImageMagick run for them all) by plain_ok, which then forgets them.
expected=()
expect_plain() { expected+=("$*"); }

plain_ok() {
    local crops=() area x y w h colour got i=0 ok=0
    for area in "${expected[@]}"; do
        read -r x y w h colour <<<"$area"
        crops+=('(' mpr:shot -crop "${w}x${h}+${x}+${y}" +repage ')')
    done
    mapfile -t got < <(convert "$img" -write mpr:shot +delete "${crops[@]}" \
        -format '%k %[hex:p{0,0}]\n' info: 2>/dev/null)
    for area in "${expected[@]}"; do
        read -r x y w h colour <<<"$area"
        if [ "${got[i]:-}" != "1 $colour" ]; then
            why="${why:+$why; }${w}x${h} at $x,$y is not all $colour (colours, first: ${got[i]:-none})"
            ok=1
            break
        fi
        i=$((i + 1))
    done
    expected=()
    return $ok
}

# differing X Y W H REFERENCE [FUZZ]: how many pixels of the area of $img differ from the
# reference picture (by more than FUZZ, default none).
differing() {
    compare -metric AE -fuzz "${6:-0}" "${img}[${3}x${4}+${1}+${2}]" "$5" null: 2>&1 >/dev/null | sed 's/ .*//'
}

# until_true TIMEOUT_MS COMMAND...: takes screenshots (into $shots/NAME given by $shot_name)
# until the command succeeds on one, or the time is up; the command's last $why stays.
# Past $give_up_at (milliseconds) each command is tried once only, so that a program that fails
# everywhere still gets its report before the test's time is up.
until_true() {
    local limit=$1 start
    shift
    start=$(now_ms)
    ((start < ${give_up_at:-start + 1})) || limit=0
    while :; do
        why=
        shot "$shot_name"
        "$@" && return 0
        (($(now_ms) - start >= limit)) && return 1
        sleep 0.05
    done
}
