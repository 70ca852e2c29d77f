#!/usr/bin/env bash
# Makes the README's screenshots from the real program: a whole run in planar mode and one in linear
# mode, side by side on two private Xvfb servers (about 3.6 minutes), then the main window of the
# planar run and the chart of each.
#   docs/screenshots.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
docs=$(cd "$(dirname "$0")" && pwd)
source "$docs/../scripts/xvfb.sh"
use_scratch

# Places in twips of the main window's inner area, which lies at 194, 99 pixels without a window
# manager.
click() { # click DISPLAY LEFT TOP WIDTH HEIGHT
    DISPLAY=$1 xdotool mousemove $((194 + ($2 + $4 / 2) / 15)) $((99 + ($3 + $5 / 2) / 15)) click 1
}
START="7440 6600 1575 615"
GRAPH="720 8400 1455 615"
LINEAR="7560 8640 1215 255"

declare -A display
for mode in planar linear; do
    private_xvfb "$WORK/$mode"
    display[$mode]=$DISPLAY_NAME
    (cd "$build/bin" && DISPLAY=$DISPLAY_NAME QT_QPA_PLATFORM=xcb LANG=ja_JP.UTF-8 XDG_RUNTIME_DIR="$WORK/$mode" \
        exec ./randomwalk >"$WORK/$mode/log" 2>&1) &
    track $!
done
sleep 3
click "${display[linear]}" $LINEAR
for mode in planar linear; do click "${display[$mode]}" $START; done
sleep 212 # 51 trials, four seconds apart, after the first four seconds

DISPLAY=${display[planar]} import -window root -crop 642x623+194+99 "$docs/main-window.png"
for mode in planar linear; do
    click "${display[$mode]}" $GRAPH
done
sleep 2
for mode in planar linear; do
    title=$([ $mode = planar ] && echo "原点からの距離の度数分布" || echo "ｘ座標の度数分布")
    window=$(DISPLAY=${display[$mode]} xdotool search --name "^$title\$" | head -n 1)
    DISPLAY=${display[$mode]} import -window "$window" "$docs/graph-$mode.png"
done
echo "wrote $docs/main-window.png, $docs/graph-planar.png and $docs/graph-linear.png"
