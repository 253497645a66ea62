#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# drobi on the desktops pupils have: each cell a real X server (Xvfb) with a real window manager,
# a set of installed faces, a scale factor and a light or dark GTK colour scheme. Every cell
# checks from the X server and from screenshots that the window is the same one: its client size
# (1004 by 542 times the scale), the task picture in its frame with 4 white pixels at each side,
# "Задание  10" ending before the "задания" box, the separator dots at the foot of the digits,
# the captions dark on white, a taskbar entry, neither minimise nor maximise, kept above another
# program's window, centred by the rule, and the close box ending the program with exit code 0.
#
#   desktops.sh <drobi executable> <expected.sh> [cell number...]
#
# expected.sh holds the tasks' right answers and heights and the controls' places; the build
# writes it from tests/Expected.h.
#
# The cells cross every factor with every other at least once (the window managers with the font
# sets in full; the scales and schemes spread so that each meets every window manager, every font
# set and each other). The screenshots are left in desktops-shots/ of the working directory, one
# folder per cell. The Noto cell adds Debian's fonts-noto-core folder to the system's fonts, so
# that Noto Sans wins fontconfig's choice as it does where that package is installed;
# DROBI_NOTO_DIR names another folder holding NotoSans-Regular.ttf.
set -u -o pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 <drobi executable> <expected.sh> [cell number...]" >&2
    exit 2
fi
drobi=$(realpath "$1")
. "$2"
shift 2
. "$(dirname "$(realpath "$0")")/../realwindow-lib.sh"

for tool in Xvfb openbox xfwm4 metacity dbus-daemon xdotool wmctrl xprop xwininfo xmessage fc-match import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "desktops: $tool is missing (scripts/setup test installs it)" >&2
        exit 1
    fi
done

#       window manager  fonts       scale  scheme
cells=("openbox         default     1      light"
       "openbox         noto        1.25   light"
       "openbox         liberation  2      light"
       "openbox         dejavu      1      dark"
       "xfwm4           default     1.25   light"
       "xfwm4           noto        2      light"
       "xfwm4           liberation  1      light"
       "xfwm4           dejavu      1.25   dark"
       "metacity        default     2      dark"
       "metacity        noto        1      dark"
       "metacity        liberation  1.25   dark"
       "metacity        dejavu      2      light")

tmp=$(mktemp -d "${TMPDIR:-/tmp}/desktops.XXXXXX")
shots_root=$(mktemp -d "$PWD/desktops-shots.XXXXXX")

# ---------------------------------------------------------------- the desktop of one cell

xvfb_pid='' wm_pid='' bus_pid=''

# end PID: asks the process to end and, should it not within 3 s (xfwm4 sometimes hangs in its
# own handler of the signal), makes it.
end() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || return 0
    local i
    for ((i = 0; i < 30; i++)); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

stop_cell() {
    stop_program
    # What the program wrote stays beside the cell's screenshots.
    [ -n "${shots:-}" ] && cp "$tmp"/drobi-*.log "$shots/" 2>/dev/null && rm -f "$tmp"/drobi-*.log
    end "${other_pid:-}"
    end "$wm_pid"
    end "$bus_pid"
    end "$xvfb_pid"
    other_pid='' xvfb_pid='' wm_pid='' bus_pid=''
}

finish() {
    stop_cell
    rm -rf "$tmp" "$PWD/desktops-shots"
    mv -T "$shots_root" "$PWD/desktops-shots" 2>/dev/null || echo "screenshots kept in $shots_root"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

# Where Debian's fonts-noto-core puts Noto Sans, or the folder DROBI_NOTO_DIR names.
noto_dir() {
    local dir
    for dir in "${DROBI_NOTO_DIR:-}" /usr/share/fonts/truetype/noto; do
        [ -n "$dir" ] && [ -f "$dir/NotoSans-Regular.ttf" ] && echo "$dir" && return 0
    done
    return 1
}

# fontconfig_for SET: points FONTCONFIG_FILE at a configuration with only that set's faces (or
# the system's, with Noto added), and says in $why when the set cannot be had.
fontconfig_for() {
    local conf="$tmp/fonts-$1.conf" dirs=() base=''
    case $1 in
    default)
        unset FONTCONFIG_FILE
        return 0
        ;;
    noto)
        local noto
        if ! noto=$(noto_dir); then
            why="no NotoSans-Regular.ttf (fonts-noto-core, scripts/setup test installs it)"
            return 1
        fi
        dirs=("$noto")
        base='<include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
        ;;
    liberation) dirs=(/usr/share/fonts/truetype/liberation2) ;;
    dejavu) dirs=(/usr/share/fonts/truetype/dejavu) ;;
    esac
    {
        echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd"><fontconfig>'
        echo "$base"
        printf '<dir>%s</dir>\n' "${dirs[@]}"
        [ -z "$base" ] && echo '<include ignore_missing="yes">/etc/fonts/conf.d</include>'
        echo "<cachedir>$tmp/fontconfig-cache</cachedir></fontconfig>"
    } >"$conf"
    export FONTCONFIG_FILE="$conf"
}

# start_cell WM FONTS SCALE SCHEME: the cell's X server, window manager and environment; the
# screen is large enough for the scaled window with its frame.
start_cell() {
    local wm=$1 fonts=$2 scale=$3 scheme=$4 screen i
    case $scale in
    1) screen=1280x1024 ;;
    1.25) screen=1600x1200 ;;
    *) screen=2560x1440 ;;
    esac
    : >"$tmp/display"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -dpi 96 -nolisten tcp -noreset \
        3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
        grep -q '^[0-9]' "$tmp/display" && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! grep -q '^[0-9]' "$tmp/display"; then
        why="Xvfb did not start: $(tr '\n' ' ' <"$tmp/xvfb.log")"
        return 1
    fi
    export DISPLAY=":$(head -n 1 "$tmp/display")"

    unset WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
    unset QT_FONT_DPI QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME GTK_THEME QT_IM_MODULE XMODIFIERS
    export QT_QPA_PLATFORM=xcb
    export XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/runtime"
    rm -rf "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"

    # xfwm4 reads its settings over the session bus and metacity asks for one: a bus of the
    # cell's own, for the window manager only.
    rm -f "$tmp/bus"
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$tmp/bus" >/dev/null 2>&1 &
    bus_pid=$!
    for ((i = 0; i < 50; i++)); do
        [ -S "$tmp/bus" ] && break
        sleep 0.1
    done
    local bus="unix:path=$tmp/bus"
    case $wm in
    openbox) openbox --sm-disable >"$tmp/wm.log" 2>&1 & ;;
    xfwm4) DBUS_SESSION_BUS_ADDRESS=$bus xfwm4 --compositor=off --sm-client-disable >"$tmp/wm.log" 2>&1 & ;;
    metacity) DBUS_SESSION_BUS_ADDRESS=$bus metacity --compositor=none --sm-disable >"$tmp/wm.log" 2>&1 & ;;
    esac
    wm_pid=$!
    for ((i = 0; i < 100; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        why="$wm did not start: $(tr '\n' ' ' <"$tmp/wm.log")"
        return 1
    fi
    read -r root_w root_h < <(xwininfo -root | awk '/^  Width:/{w=$2} /^  Height:/{h=$2} END{print w, h}')

    # The scale as a desktop sets it, through the X resources' Xft.dpi (120 for 1.25, 192 for 2).
    # Qt derives its factor from that and passes a fractional one through unrounded, which a
    # factor given to Qt directly (QT_SCALE_FACTOR) would not show.
    [ "$scale" = 1 ] || xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER \
        "Xft.dpi:	$(awk -v s="$scale" 'BEGIN { printf "%d", 96 * s }')"
    # The GTK scheme reaches Qt through its GTK platform theme; the dark cells name a widget style
    # of their own too.
    export QT_QPA_PLATFORMTHEME=gtk3
    # GTK's own accessibility bridge, which the theme's gtk_init starts, leaves two strings behind
    # at exit that LeakSanitizer reports from an allocation too shallow to suppress; Qt's own
    # bridge is not GTK's and stays.
    export NO_AT_BRIDGE=1
    if [ "$scheme" = dark ]; then
        export GTK_THEME=Adwaita:dark QT_STYLE_OVERRIDE=Windows
    else
        export GTK_THEME=Adwaita
    fi
    fontconfig_for "$fonts"
}

# ---------------------------------------------------------------- logical and device pixels

# dev A B: the device pixels, as "first count", whose centres lie inside the logical span [A, B)
# at the cell's scale; a pixel whose centre lies on an end may show either side's colour.
dev() {
    awk -v a="$1" -v b="$2" -v s="$scale" 'BEGIN {
        lo = a * s - 0.5; hi = b * s - 0.5
        first = int(lo) + 1; if (lo < 0) first = 0
        last = (hi == int(hi)) ? hi - 1 : int(hi)
        print first, last - first + 1 }'
}

# plain LEFT TOP WIDTH HEIGHT COLOUR, logical: the device pixels there show that colour only.
plain() {
    local x w y h
    read -r x w < <(dev "$1" $(($1 + $3)))
    read -r y h < <(dev "$2" $(($2 + $4)))
    expect_plain "$x" "$y" "$w" "$h" "$5"
}

# dark_in LEFT TOP WIDTH HEIGHT, logical: how many device pixels there are dark (below 40% grey).
dark_in() {
    local x w y h
    read -r x w < <(dev "$1" $(($1 + $3)))
    read -r y h < <(dev "$2" $(($2 + $4)))
    convert "$img" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -threshold 40% -negate \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# ---------------------------------------------------------------- what the window holds

# A control's left, top, width and height in the window's client area (expected.sh).
box() { echo "${layout[$1]}"; }
read -r frame_left frame_top frame_width frame_height <<<"$(box Shp_z)"
read -r picture_left picture_top picture_width picture_height <<<"$(box Img_zad)"
read -r heading_left heading_top _ <<<"$(box Lbl_zad)"
read -r tasks_box_left tasks_box_top _ <<<"$(box GroupBox2)"
read -r errors_box_left errors_box_top errors_box_width errors_box_height <<<"$(box GroupBox3)"
read -r answers_box_left answers_box_top _ <<<"$(box GB1)"
read -r mascot_left _ <<<"$(box Image1)"
read -r hours_left digits_top digit_width digit_height <<<"$(box Img_he)"
read -r minutes_left _ <<<"$(box Img_md)"
read -r _ shape_top _ shape_height <<<"$(box Shape2)"

# ---------------------------------------------------------------- the checks

client_size() {
    local w h
    w=$(awk -v s="$scale" 'BEGIN { printf "%d", 1004 * s + 0.5 }')
    h=$(awk -v s="$scale" 'BEGIN { printf "%d", 542 * s + 0.5 }')
    why="client ${cw}x${ch}, expected ${w}x${h}"
    [ "$cw" -eq "$w" ] && [ "$ch" -eq "$h" ]
}

# The outer rectangle centred on the root window by the rule, within a pixel either way: the
# program centres in Qt's logical pixels, which a fractional scale rounds.
centred_within_1() {
    local start ow oh ex ey dx dy
    start=$(now_ms)
    while :; do
        read -r fl fr ft fb < <(prop _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
        read -r cx cy cw ch < <(client_geometry)
        ow=$((cw + fl + fr)) oh=$((ch + ft + fb))
        ex=$(((root_w - ow) / 2)) ey=$(((root_h - oh) / 2))
        ((ex < 0)) && ex=0
        ((ey < 0)) && ey=0
        dx=$((cx - fl - ex)) dy=$((cy - ft - ey))
        why="outer ${ow}x${oh} at $((cx - fl)),$((cy - ft)) on ${root_w}x${root_h}; centred is $ex,$ey"
        ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && ft > 0)) && return 0
        (($(now_ms) - start >= 3000)) && return 1
        sleep 0.1
    done
}

prop() { xprop -id "$wid" "$1" 2>/dev/null; }

normal_and_above() {
    local type state
    type=$(prop _NET_WM_WINDOW_TYPE) state=$(prop _NET_WM_STATE)
    why="$type; $state"
    [[ $type == *"= _NET_WM_WINDOW_TYPE_NORMAL"* ]] && [[ $state == *_NET_WM_STATE_ABOVE* ]]
}

taskbar_entry() {
    local list state
    list=$(xprop -root _NET_CLIENT_LIST 2>/dev/null) state=$(prop _NET_WM_STATE)
    why="$list; $state"
    [[ " $(echo "$list" | sed 's/.*#//; s/,/ /g') " == *" $(printf '0x%x' "$wid") "* ]] \
        && [[ $state != *_NET_WM_STATE_SKIP_TASKBAR* ]] && [[ $state != *_NET_WM_STATE_SKIP_PAGER* ]]
}

# xfwm4 and metacity honour the window's hints: they offer neither minimising nor maximising.
# Openbox ignores them (it lets any window be minimised), so there the window's own request is
# checked: Motif functions and decorations without minimise and maximise.
no_minimise_or_maximise() {
    local actions flags functions decorations
    if [ "$wm" != openbox ]; then
        actions=$(prop _NET_WM_ALLOWED_ACTIONS)
        why=$actions
        [[ $actions == *_NET_WM_ACTION_CLOSE* ]] && [[ $actions != *_NET_WM_ACTION_MINIMIZE* ]] \
            && [[ $actions != *_NET_WM_ACTION_MAXIMIZE* ]]
        return
    fi
    read -r flags functions decorations _ < <(prop _MOTIF_WM_HINTS | sed 's/.*= //; s/,/ /g')
    why="_MOTIF_WM_HINTS flags ${flags:-none}, functions ${functions:-none}, decorations ${decorations:-none}"
    [ -n "${decorations:-}" ] || return 1
    ((flags & 1)) && ((!(functions & 1) && !(functions & 24) && (functions & 32))) \
        && ((flags & 2)) && ((!(decorations & 1) && !(decorations & 96)))
}

# Task 1 in its frame: a silver outline on the frame's outermost pixels, 4 white pixels inside
# it round the picture, white below it, and the picture drawn.
task1_in_its_frame() {
    local l=$frame_left t=$frame_top w=$frame_width h=$frame_height
    local bottom=$((t + h - 1)) gap=$((picture_left - frame_left - 1))
    plain $l $t $w 1 C0C0C0
    plain $l $bottom $w 1 C0C0C0
    plain $l $t 1 $h C0C0C0
    plain $((l + w - 1)) $t 1 $h C0C0C0
    plain $((l + 1)) $((t + 1)) $((w - 2)) $gap FFFFFF
    plain $((l + 1)) $((bottom - gap)) $((w - 2)) $gap FFFFFF
    plain $((l + 1)) $picture_top $gap $picture_height FFFFFF
    plain $((picture_left + picture_width)) $picture_top $gap $picture_height FFFFFF
    plain $l $((bottom + 1)) $w 1 FFFFFF
    plain_ok || return 1
    local inked
    inked=$(dark_in $picture_left $picture_top $picture_width $picture_height)
    why="the picture has $inked dark pixels"
    [ "$inked" -gt 500 ]
}

# The topic, the heading, the counts, a group's caption and two buttons' captions are drawn
# dark; the window is white between the count groups and "выбор ответа", and above everything.
captions_dark_on_white() {
    local name area n scaled_min left top width height
    scaled_min=$(awk -v s="$scale" 'BEGIN { printf "%d", 15 * s * s }')
    for name in L_tema Lbl_zad Lbl_nz Lbl_np Lbl_nn GroupBox2 Btn_zd SpeedButton1; do
        read -r left top width height <<<"$(box $name)"
        case $name in
        L_tema | Lbl_zad) width=110 height=27 ;;        # room for "Тавеника" and "Задание  1"
        Lbl_nz | Lbl_np | Lbl_nn) width=30 height=36 ;; # "0" or "1"
        GroupBox2) left=$((left + 8)) width=60 height=18 ;; # its caption "задания"
        esac
        n=$(dark_in "$left" "$top" "$width" "$height")
        if [ "$n" -lt "$scaled_min" ]; then
            why="$name has $n dark pixels"
            return 1
        fi
    done
    local below=$((errors_box_top + errors_box_height + 3))
    plain $errors_box_left $below $((mascot_left - errors_box_left - 5)) $((answers_box_top - below - 3)) FFFFFF
    plain 0 0 1004 $((heading_top - 2)) FFFFFF
    plain_ok
}

# The dots between the digits stand at their foot: the lowest dark pixel between the hours and
# the minutes is within 4 pixels of the digits' last row.
dots_at_the_foot() {
    local x w y h crop bottom foot=$((digits_top + digit_height))
    read -r x w < <(dev $((hours_left + digit_width + 1)) $((minutes_left - 1)))
    read -r y h < <(dev $digits_top $((shape_top + shape_height - 2)))
    crop=$(convert "$img" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -threshold 40% -format '%@' info:)
    bottom=$(echo "$crop" | awk -F'[x+]' -v top="$y" -v s="$scale" '{ printf "%.1f", (top + $4 + $2) / s }')
    why="the dot's dark pixels end at logical row $bottom, the digits at $foot (dark box $crop)"
    awk -v b="$bottom" -v foot="$foot" 'BEGIN { exit !(b >= foot - 4 && b <= foot + 4) }'
}

# "Задание  10" ends before "задания" begins: nothing dark right of that box's left edge above it.
heading_10_before_its_box() {
    local n
    n=$(dark_in $heading_left $heading_top $((tasks_box_left - heading_left)) $((tasks_box_top - heading_top)))
    plain $tasks_box_left 0 $((1004 - tasks_box_left)) $tasks_box_top FFFFFF
    why="\"Задание  10\" has $n dark pixels left of the box"
    [ "$n" -gt 20 ] && plain_ok
}

# Answers each task right and moves on until the last task is on the screen.
to_last_task() {
    local n
    for ((n = 1; n < task_count; n++)); do
        click_box_logical $(box "k${task_answers[n - 1]}")
        click_box_logical $(box Btn_zd)
    done
}

click_box_logical() {
    click "$(awk -v v=$(($1 + $3 / 2)) -v s="$scale" 'BEGIN { printf "%d", v * s }')" \
        "$(awk -v v=$(($2 + $4 / 2)) -v s="$scale" 'BEGIN { printf "%d", v * s }')"
}

# Another program's window over the whole screen, made the active one: the window stays above
# it, and the screen shows the window's task frame.
above_another_program() {
    xmessage -geometry "${root_w}x${root_h}+0+0" "another program" >/dev/null 2>&1 &
    other_pid=$!
    local other='' i
    for ((i = 0; i < 50; i++)); do
        other=$(xdotool search --onlyvisible --classname xmessage 2>/dev/null | head -n 1)
        [ -n "$other" ] && break
        sleep 0.1
    done
    if [ -z "$other" ]; then
        why="xmessage showed no window"
        return 1
    fi
    # As a taskbar asks for it: a request from a pager is never refused as focus stealing.
    wmctrl -i -a "$other"
    local active start
    start=$(now_ms)
    while active=$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//'); [ "$((active))" -ne "$((other))" ]; do
        if (($(now_ms) - start >= 3000)); then
            why="the other program's window $other did not become active ($active is)"
            return 1
        fi
        sleep 0.1
    done
    shot_name=above
    until_true 3000 eval 'plain $frame_left $frame_top $frame_width 1 C0C0C0 && plain_ok'
}

# The close box: the rightmost mark in the title bar above the client, a pixel a quarter darker
# than the title bar's most common grey (openbox draws a button's outline there, xfwm4 and
# metacity a cross). Prints its centre on the screen.
close_box_centre() {
    local top=$((cy - ft + 2)) height=$((ft - 4))
    import -window root -crop "${cw}x${height}+${cx}+${top}" +repage "PNG24:$shots/title.png"
    convert "$shots/title.png" -colorspace Gray -depth 8 txt:- | awk -v x0="$cx" -v y0="$top" '
        NR > 1 { split($1, at, /[,:]/); g = $NF; gsub(/[^0-9]/, "", g); g += 0; x[n] = at[1]; y[n] = at[2]; v[n] = g; count[g]++; n++ }
        END {
            for (g in count) if (count[g] > most) { most = count[g]; background = g }
            right = -1
            for (i = 0; i < n; i++) if (v[i] < background - 64) {
                dark[x[i]] = 1
                if (!(x[i] in lo) || y[i] < lo[x[i]]) lo[x[i]] = y[i]
                if (y[i] > hi[x[i]]) hi[x[i]] = y[i]
                if (x[i] + 0 > right) right = x[i] + 0
            }
            if (right < 0) exit
            left = right; gap = 0; top = lo[right]; bottom = hi[right]
            for (c = right - 1; c >= 0 && gap < 3; c--) {
                if (c in dark) { left = c; gap = 0; if (lo[c] < top) top = lo[c]; if (hi[c] > bottom) bottom = hi[c] }
                else gap++
            }
            print x0 + int((left + right) / 2), y0 + int((top + bottom) / 2)
        }'
}

close_box_ends_it() {
    local bx by
    read -r bx by < <(close_box_centre)
    if [ -z "${bx:-}" ]; then
        why="no close box found in the title bar"
        stop_program
        return 1
    fi
    echo "close box at $bx,$by" >"$shots/close-box.txt"
    xdotool mousemove --sync "$bx" "$by" click 1
    park_pointer
    ends_within 1000
}

# ---------------------------------------------------------------- the cells

run_cell() {
    local number=$1 wm fonts scheme
    read -r wm fonts scale scheme <<<"${cells[number - 1]}"
    local title="cell $number: $wm, $fonts fonts, scale $scale, $scheme"
    shots="$shots_root/$number-$wm-$fonts-$scale-$scheme"
    mkdir -p "$shots"
    echo "-- $title"
    why=
    if ! start_cell "$wm" "$fonts" "$scale" "$scheme" || ! start_program; then
        local reason=${why:-see above}
        check "$title: the desktop starts and the window shows" eval 'why=$reason; false'
        stop_cell
        return
    fi
    # What the cell is made to be: the faces fontconfig offers.
    case $fonts in
    noto)
        check "$title: fontconfig gives Noto Sans for \"MS Sans Serif\"" \
            eval 'why=$(fc-match "MS Sans Serif"); [[ $why == *"Noto Sans"* ]]'
        ;;
    liberation | dejavu)
        check "$title: fontconfig has only the $fonts faces" \
            eval 'why=$(fc-list : family | sort -u | tr "\n" ";"); ! fc-list : family | grep -viq "^$fonts"'
        ;;
    esac
    check "$title: client area is 1004x542 times $scale" client_size
    check "$title: outer frame centred within 1 px" centred_within_1
    check "$title: a normal window, kept above" normal_and_above
    check "$title: a taskbar entry (_NET_CLIENT_LIST, no skip-taskbar)" taskbar_entry
    check "$title: neither minimise nor maximise" no_minimise_or_maximise
    shot_name=task1
    check "$title: task 1 in its frame, 4 white pixels at each side" until_true 3000 task1_in_its_frame
    check "$title: the captions and counts dark on white" captions_dark_on_white
    check "$title: the separator dots at the foot of the digits" dots_at_the_foot
    to_last_task
    shot_name=task10
    check "$title: \"Задание  10\" ends before the \"задания\" box" until_true 3000 heading_10_before_its_box
    check "$title: kept above another program's active window" above_another_program
    check "$title: the close box ends the program with exit code 0" close_box_ends_it
    stop_cell
}

selected=("$@")
[ ${#selected[@]} -eq 0 ] && selected=($(seq 1 ${#cells[@]}))
for number in "${selected[@]}"; do
    run_cell "$number"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
