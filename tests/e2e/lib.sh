# Helpers for the end-to-end tests: a private X server, the real program, screenshots and pixel probes.
# shellcheck shell=bash
set -euo pipefail

PROGRAM=$(realpath "${1:?usage: $0 PATH_TO_RANDOMWALK}")
WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    if [ -n "${KEEP_SHOTS:-}" ]; then echo "screenshots kept in $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${SHOT_DIR:-}" ]; then cp "$WORK"/*.png "$SHOT_DIR"/ 2>/dev/null || true; fi
    exit 1
}

# The main window's inner area lies at 2910, 1485 twips = (194, 99) pixels on a 96 dpi screen
# without a window manager, so a twips place of the layout is a fixed screen pixel.
WIN_X=194
WIN_Y=99
px() { echo $(( ($1 + 7) / 15 )); }

start_x() {
    # -displayfd: the server picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
        if [ -s "$WORK/display" ]; then
            export DISPLAY=":$(head -n 1 "$WORK/display")"
            if xdotool getdisplaygeometry >/dev/null 2>&1; then return 0; fi
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    fail "could not start Xvfb: $(cat "$WORK/xvfb.log")"
}

start_program() {
    (cd "$(dirname "$PROGRAM")" && QT_QPA_PLATFORM=xcb exec "$PROGRAM" >"$WORK/app.log" 2>&1) &
    APP_PID=$!
    local i
    for i in $(seq 1 200); do
        if xdotool search --name 'ランダムウォーク' >/dev/null 2>&1; then sleep 1; return 0; fi
        kill -0 "$APP_PID" 2>/dev/null || fail "the program ended at start-up: $(cat "$WORK/app.log")"
        sleep 0.1
    done
    fail "the main window did not appear"
}

# shot NAME: a screenshot of the whole screen into $WORK/NAME.png
shot() { import -window root "$WORK/$1.png"; }

# click_twips LEFT TOP WIDTH HEIGHT: clicks the middle of a control laid out at these twips.
click_twips() {
    local x=$((WIN_X + $(px "$1") + $(px "$3") / 2))
    local y=$((WIN_Y + $(px "$2") + $(px "$4") / 2))
    xdotool mousemove "$x" "$y" click 1
}

# darkest NAME LEFT TOP WIDTH HEIGHT: the darkest grey level (0..255) inside a control's box,
# one pixel in from its border.
darkest() {
    local x=$((WIN_X + $(px "$2") + 2)) y=$((WIN_Y + $(px "$3") + 2))
    local w=$(($(px "$4") - 4)) h=$(($(px "$5") - 4))
    convert "$WORK/$1.png" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -format '%[fx:int(255*minima)]' info:
}

# region_hash NAME LEFT TOP WIDTH HEIGHT: a checksum of the pixels inside a control's box.
region_hash() {
    local x=$((WIN_X + $(px "$2"))) y=$((WIN_Y + $(px "$3")))
    convert "$WORK/$1.png" -crop "$(px "$4")x$(px "$5")+${x}+${y}" +repage rgb:- | md5sum | cut -d' ' -f1
}

# Twips place of a result cell: cell ROW (1 x, 2 y, 3 distance) of trial N, as "LEFT TOP WIDTH HEIGHT".
cell() {
    local row=$1 n=$2
    local b=$(((n - 1) / 17)) c=$(((n - 1) % 17))
    echo "$((1320 + 480 * c)) $((480 + 1560 * b + 360 * row)) 495 375"
}

# The walk field (Picture1) and the buttons.
FIELD="2880 5280 3975 3375"
START="7440 6600 1575 615"
STOP="7440 7320 1575 615"
INIT="8760 0 855 375"
EXIT="0 0 855 375"
GRAPH="720 8400 1455 615"
TRIAL_NO="7920 5400 615 375"
