# Helpers for realwindow.sh, sourced by it: an X server and window manager of the test's own,
# the program's window on them, screenshots, and the pixels in them.
#
# Coordinates given to these helpers are client coordinates of drobi's window unless a name says
# otherwise; colours are six hex digits, RRGGBB.

passed=0
failed=0
why=

# check NAME COMMAND...: runs the command as one check; a failing command may leave its reason in
# $why.
check() {
    local name=$1
    shift
    why=
    if "$@"; then
        passed=$((passed + 1))
        printf 'ok    %s\n' "$name"
    else
        failed=$((failed + 1))
        printf 'FAIL  %s%s\n' "$name" "${why:+ ($why)}"
    fi
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# ---------------------------------------------------------------- processes

xvfb_pid='' openbox_pid='' app_pid='' watchdog_pid=''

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
    local pid
    for pid in "$openbox_pid" "$xvfb_pid" "$watchdog_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    for pid in "$openbox_pid" "$xvfb_pid" "$watchdog_pid"; do
        [ -n "$pid" ] && wait "$pid" 2>/dev/null
    done
    [ -n "${tmp:-}" ] && rm -rf "$tmp"
}

# Starts Xvfb on the first free display and openbox on it, and points DISPLAY there. Should this
# shell be killed outright, a watchdog ends them.
start_desktop() {
    : >"$tmp/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset \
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

runs=0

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
        echo "drobi showed no window:" >&2
        cat "$tmp/drobi-$runs.log" >&2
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
