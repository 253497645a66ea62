# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What drobi's window holds and where, and how to read it off a screenshot: sourced by the tests
# of the real window (realwindow.sh, realwindow-hidpi.sh at a device pixel ratio of 2, and
# windows-wine.sh for the Windows build) after expected.sh and realwindow-lib.sh.

# ---------------------------------------------------------------- what the window holds

# The tasks: their pictures' heights and right answers (expected.sh), task N at N - 1.
heights=("${task_heights[@]}")
answers=("${task_answers[@]}")
last=$task_count

# left top width height of a control in the window's client area, from expected.sh.
left_of() { set -- ${layout[$1]}; echo "$1"; }
top_of() { set -- ${layout[$1]}; echo "$2"; }

answer_box() { echo "${layout[k$1]}"; }
next_box=${layout[Btn_zd]}   # "далее"
again_box=${layout[Btn_2]}   # "повторить"
close_box=${layout[Button2]} # "закрыть"
# L_ver, where "неверно" and "не выполнено" show: room for the longer of them.
verdict_box="$(left_of L_ver) $(top_of L_ver) 250 30"
bar_top=$(top_of ind)

# The stopwatch's speed buttons and its six digits, hours to tenths.
start_box=${layout[SpeedButton1]}
pause_box=${layout[SpeedButton2]}
reset_box=${layout[Button3]}
digit_boxes=(Img_he Img_md Img_me Img_sd Img_se Img_s_01)
digit_lefts=()
for name in "${digit_boxes[@]}"; do digit_lefts+=("$(left_of "$name")"); done
digit_top=$(top_of Img_he)
read -r frame_left frame_top frame_width _ <<<"${layout[Shp_z]}"
read -r picture_left picture_top _ <<<"${layout[Img_zad]}"

silver=C0C0C0 white=FFFFFF black=000000 red=FF0000 lime=00FF00

# load_references ART: the pictures as they are stored in the directory ART, converted into $tmp
# to hold the screen against.
load_references() {
    local n d
    for ((n = 1; n <= last; n++)); do
        convert "$1/task$n.jpg" "PNG24:$tmp/task$n.png"
    done
    for d in 0 1 2 3 4 5 6 7 8 9; do
        convert "$1/digit$d.gif" -alpha off "PNG24:$tmp/digit$d.png"
        glyph_sum[d]=$(convert "$tmp/digit$d.png" -format '%#' info:)
    done
}

# ---------------------------------------------------------------- what the screen shows

# shows WHAT...: the screenshot in $img shows all of these:
#   task N     task N in its frame (Shp_z): a silver 1-pixel outline as wide as the frame and the
#              picture's height plus 10 high, white inside it around the picture, the stored
#              picture at Img_zad's place, and nothing of the frame below its bottom edge;
#   bar K C    the indicator, 27 by 5 at 13 in GB1 over answer button K, colour C inside a black
#              border, and no indicator over the other buttons;
#   nobar      no indicator over any answer button.
shows() {
    local pictures=() n h bottom k x y=$bar_top i
    local fl=$frame_left ft=$frame_top fw=$frame_width
    while [ $# -gt 0 ]; do
        case $1 in
        task)
            n=$2 h=${heights[$2 - 1]}
            bottom=$((ft + h + 10 - 1))
            expect_plain $fl $ft $fw 1 $silver
            expect_plain $fl $bottom $fw 1 $silver
            expect_plain $fl $ft 1 $((h + 10)) $silver
            expect_plain $((fl + fw - 1)) $ft 1 $((h + 10)) $silver
            expect_plain $((fl + 1)) $((ft + 1)) $((fw - 2)) 4 $white
            expect_plain $((fl + 1)) $((bottom - 4)) $((fw - 2)) 4 $white
            expect_plain $((fl + 1)) $picture_top 4 "$h" $white
            expect_plain $((fl + fw - 5)) $picture_top 4 "$h" $white
            expect_plain $fl $((bottom + 1)) $fw 1 $white
            pictures+=("$n")
            shift 2
            ;;
        bar)
            k=$2
            read -r x _ < <(answer_box "$k")
            expect_plain $((x + 1)) $((y + 1)) 25 3 "$3"
            expect_plain "$x" "$y" 27 1 $black
            expect_plain "$x" $((y + 4)) 27 1 $black
            expect_plain "$x" $((y + 1)) 1 3 $black
            expect_plain $((x + 26)) $((y + 1)) 1 3 $black
            for i in 1 2 3 4; do
                [ "$i" -eq "$k" ] && continue
                read -r x _ < <(answer_box "$i")
                expect_plain "$x" "$y" 27 5 $white
            done
            shift 3
            ;;
        nobar)
            for i in 1 2 3 4; do
                read -r x _ < <(answer_box "$i")
                expect_plain "$x" "$y" 27 5 $white
            done
            shift
            ;;
        *)
            echo "shows: $1?" >&2
            return 2
            ;;
        esac
    done
    plain_ok || return 1
    local off
    for n in "${pictures[@]}"; do
        off=$(differing $picture_left $picture_top $picture_width "${heights[n - 1]}" "$tmp/task$n.png" 4%)
        # Decoders may round a few pixels of a JPEG differently; a wrong or shifted picture
        # differs in thousands.
        if ! [ "$off" -le 200 ] 2>/dev/null; then
            why="the picture at $picture_left,$picture_top differs from task$n.jpg in $off pixels"
            return 1
        fi
    done
}

# A button's caption is drawn in black when it works and in grey when it is greyed out.
dark_pixels() {
    convert "$img" -crop "$3x$4+$1+$2" +repage -colorspace Gray -threshold 25% -negate \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
enabled() {
    local n
    n=$(dark_pixels "$@")
    [ "$n" -gt 20 ] && return 0
    why="${why:+$why; }the button at $1,$2 has $n dark pixels, as if greyed"
    return 1
}
greyed() {
    local n
    n=$(dark_pixels "$@")
    [ "$n" -eq 0 ] && return 0
    why="${why:+$why; }the button at $1,$2 has $n dark pixels, as if it worked"
    return 1
}

# The verdict line's look, to see it change.
verdict() { convert "$img" -crop "$(set -- $verdict_box; echo "$3x$4+$1+$2")" +repage -format '%#' info:; }
verdict_changed_from() {
    [ "$(verdict)" != "$1" ] && return 0
    why="the verdict line did not change"
    return 1
}

# The digit glyphs as the screen shows them: ratio device pixels to each of the layout's (1 but
# where a test sets it before sourcing this file) and, at 2, the double glyphs.
ratio=${ratio:-1}
glyph_suffix=$([ "$ratio" = 1 ] || echo "@${ratio}x")

# clock: the six digits on the screen, each the digit of the glyph it is, or ? for none.
clock() {
    local i sums=() out=
    local crops=()
    for i in 0 1 2 3 4 5; do
        crops+=('(' -clone 0 -crop "$((26 * ratio))x$((40 * ratio))+${digit_lefts[i]}+$digit_top" +repage ')')
    done
    mapfile -t sums < <(convert "$img" -alpha off "${crops[@]}" -delete 0 -format '%#\n' info:)
    for i in 0 1 2 3 4 5; do
        local d found='?'
        for d in 0 1 2 3 4 5 6 7 8 9; do
            [ "${sums[i]:-}" = "${glyph_sum[d]}" ] && found=$d && break
        done
        out+=$found
    done
    echo "$out"
}

# clock_shows PATTERN: the six digits match the pattern (a bash regex) and each is the stored
# glyph pixel for pixel.
clock_shows() {
    local shown i off
    shown=$(clock)
    if ! [[ $shown =~ ^$1$ ]]; then
        why="the stopwatch shows ${shown:0:1}.${shown:1:2}.${shown:3:2}.${shown:5:1}${glyph_suffix:+ (? is no double glyph)}"
        return 1
    fi
    for i in 0 1 2 3 4 5; do
        off=$(differing "${digit_lefts[i]}" "$digit_top" $((26 * ratio)) $((40 * ratio)) "$tmp/digit${shown:i:1}.png")
        if [ "$off" != 0 ]; then
            why="digit $((i + 1)) differs from digit${shown:i:1}$glyph_suffix.gif in $off pixels"
            return 1
        fi
    done
}

# ---------------------------------------------------------------- the window manager's view

prop() { xprop -id "$wid" "$1" 2>/dev/null; }

state_above() {
    why=$(prop _NET_WM_STATE)
    [[ $why == *_NET_WM_STATE_ABOVE* ]]
}

client_size() {
    why="client ${cw}x${ch}"
    [ "$cw" -eq 1004 ] && [ "$ch" -eq 542 ]
}

# ---------------------------------------------------------------- the pupil

# press NAME BOX COMMAND...: clicks the control and waits (up to 3 s) for the screen to satisfy
# the command; the screenshot stays as NAME.png.
press() {
    local name=$1 area=$2
    shift 2
    click_box $area
    shot_name=$name
    until_true 3000 "$@"
}
