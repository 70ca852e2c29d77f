#!/usr/bin/env bash
# Classroom projection on a 1920 x 1080 screen (a private Xvfb): with --scale 1.5, 2 and fit the
# main window is drawn that many times as large and lies inside the screen (at 2 it is taller
# than the screen: its top edge stays on it, below a title bar's room); the help window keeps its
# place relative to the main window, scaled. A factor that cannot fit (2 there, 1.5 on a 1366 x 768
# laptop screen) is kept, and one line on stderr names the factor that fits, which --scale fit
# then chooses.
# Usage: scale_test.sh PROGRAM. Exits 77 (a skip) without Xvfb or xdotool.
set -u
PROGRAM=$(realpath "${1:?usage: $0 PROGRAM}")
SKIP=77
source "$(dirname "$0")/../../scripts/xvfb.sh"
TITLE_BAR=32 # ui::kTitleBarAllowance
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: '$tool' is not installed (Debian: xvfb, xdotool)"; exit $SKIP; }
done

use_scratch
fail() {
    echo "FAIL: $*"
    [ -s "$WORK/program.log" ] && { echo "--- program stderr"; cat "$WORK/program.log"; }
    exit 1
}

export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_SCALE_FACTOR

# window_other_than [ID]: a visible window of the program other than ID, waited for. (xdotool's
# title patterns do not match Japanese titles reliably.)
window_other_than() {
    local id
    for _ in $(seq 1 600); do
        id=$(xdotool search --pid "$PROGRAM_PID" --onlyvisible --name . 2>/dev/null | grep -vx "${1:-none}" | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$PROGRAM_PID" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
# geometry ID: sets X Y WIDTH HEIGHT in device pixels.
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
}
near() { # near A B: equal within a pixel of rounding
    [ $(($1 - $2)) -ge -1 ] && [ $(($1 - $2)) -le 1 ]
}
scaled() { # scaled LOGICAL FACTOR
    awk -v l="$1" -v f="$2" 'BEGIN { printf "%d", l * f + 0.5 }'
}

# screen WIDTH HEIGHT: a private X server of that size, in use from now on.
screen() {
    SCREEN_W=$1
    SCREEN_H=$2
    mkdir -p "$WORK/$1x$2"
    start_xvfb "$WORK/$1x$2" "${1}x$2" || fail "Xvfb gave no display"
    track "$SERVER_PID"
    export DISPLAY=$DISPLAY_NAME
}

# scaled_run OPTION FITS: the program with --scale OPTION on the current screen; its main window
# that many times as large, kept inside the screen as far as it can be, its help window in place,
# and on stderr one line naming FITS as the factor that fits, or nothing about the scale when
# FITS is empty.
scaled_run() {
    local option=$1 fits=$2
    "$PROGRAM" --scale "$option" >"$WORK/program.log" 2>&1 &
    PROGRAM_PID=$!
    track "$PROGRAM_PID"
    MAIN=$(window_other_than) || fail "--scale $option: no main window"
    geometry "$MAIN"
    MX=$X MY=$Y MW=$WIDTH MH=$HEIGHT
    if [ "$option" = fit ]; then
        factor=$(awk -v w="$MW" 'BEGIN { printf "%.4f", w / 642 }')
    else
        factor=$option
    fi
    near "$MW" "$(scaled 642 "$factor")" && near "$MH" "$(scaled 623 "$factor")" ||
        fail "--scale $option: main window ${MW}x$MH, not 642 x 623 times $factor"
    [ "$MX" -ge 0 ] && [ $((MX + MW)) -le $SCREEN_W ] && [ "$MY" -ge $TITLE_BAR ] ||
        fail "--scale $option: main window at $MX,$MY ${MW}x$MH leaves the ${SCREEN_W}x$SCREEN_H screen"
    if [ $((MH + TITLE_BAR)) -le $SCREEN_H ]; then
        [ $((MY + MH)) -le $SCREEN_H ] || fail "--scale $option: main window runs off the bottom ($MY + $MH)"
    else
        # The title bar's room in whole logical pixels: 22 at 1.5, 33 device pixels.
        local top
        top=$(awk -v f="$factor" -v t=$TITLE_BAR 'BEGIN { l = int(t / f); if (l * f < t) l++; printf "%d", l * f + 0.5 }')
        [ "$MY" -eq "$top" ] || fail "--scale $option: a main window taller than the screen starts at $MY, not $top"
    fi
    if [ "$option" = fit ]; then
        # The largest factor: a hundredth more would not fit (a device pixel above and below is
        # kept for rounding).
        awk -v f="$factor" -v s="$SCREEN_H" -v t=$TITLE_BAR 'BEGIN { exit !(623 * (f + 0.011) > s - t - 2) }' ||
            fail "--scale fit: factor $factor is not the largest that fits"
    fi
    # The line is written before the window is made, so it is in the log by now.
    said=$(grep -e '--scale' "$WORK/program.log")
    if [ -z "$fits" ]; then
        [ -z "$said" ] || fail "--scale $option fits the ${SCREEN_W}x$SCREEN_H screen, yet the program said: $said"
    else
        [ "$(echo "$said" | wc -l)" = 1 ] && [ "${said#randomwalk: at --scale $option }" != "$said" ] &&
            [ "${said%; $fits fits, and --scale fit chooses it}" != "$said" ] ||
            fail "--scale $option on the ${SCREEN_W}x$SCREEN_H screen: expected one line naming $fits, got: ${said:-nothing}"
    fi

    # The help button (Command8, 528,0 57x25 logical) opens the help window, whose layout place is
    # 38,50 logical from the main window's.
    xdotool mousemove "$((MX + $(scaled 556 "$factor")))" "$((MY + $(scaled 12 "$factor")))" click 1
    HELP=$(window_other_than "$MAIN") || fail "--scale $option: the help button opened no window"
    geometry "$HELP"
    near $((X - MX)) "$(scaled 38 "$factor")" && near $((Y - MY)) "$(scaled 50 "$factor")" ||
        fail "--scale $option: help window at $((X - MX)),$((Y - MY)) from the main window, not 38,50 times $factor"
    echo "ok   --scale $option on ${SCREEN_W}x$SCREEN_H: main window ${MW}x$MH at $MX,$MY, help window at $X,$Y${said:+; said: $said}"
    kill "$PROGRAM_PID"
    wait "$PROGRAM_PID" 2>/dev/null || true # ended by our kill
}

screen 1920 1080
scaled_run 1.5 ""
scaled_run 2 1.67
scaled_run fit ""
# A laptop: 1.5 cannot fit; what the line names does, and is what fit chooses.
screen 1366 768
scaled_run 1.5 1.17
scaled_run 1.17 ""
named="${MW}x$MH"
scaled_run fit ""
[ "${MW}x$MH" = "$named" ] || fail "--scale fit on 1366x768 made the main window ${MW}x$MH, not the $named of 1.17"
