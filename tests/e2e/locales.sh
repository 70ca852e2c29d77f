#!/usr/bin/env bash
# The real program looks the same in every locale: under C.UTF-8, en_US.UTF-8 and ja_JP.UTF-8 the
# main window, the help window and both chart windows are the same pixels, and nothing is said
# about fonts. Where no Japanese face is installed at all, the program still starts and says so in
# one line.
#   locales.sh PATH_TO_RANDOMWALK PATH_TO_CHARTPROBE
source "$(dirname "$0")/lib.sh"
CHARTPROBE=$(realpath "${2:?usage: $0 PATH_TO_RANDOMWALK PATH_TO_CHARTPROBE}")
SKIPPED=77

# `locale -a` writes "ja_JP.utf8" for ja_JP.UTF-8.
generated() { locale -a 2>/dev/null | grep -qix "$(echo "$1" | sed 's/UTF-8$/utf8/I')"; }
for loc in ja_JP.UTF-8 en_US.UTF-8; do
    if ! generated "$loc"; then
        echo "SKIP: the locale $loc is not generated here (scripts/test generates it; by hand: locale-gen $loc)"
        exit $SKIPPED
    fi
done

# The help window's picture, in screen pixels: the help window's inner area lies at 3480, 2235
# twips, its picture at 120, 480 within it.
HELP_PICTURE="$((232 + 8)) $((149 + 32)) 553 449"

# window_shown TITLE: waits until a window of that title is mapped.
window_shown() {
    local i
    for i in $(seq 1 300); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "the window \"$1\" did not appear"
}

# shot NAME: the whole screen into $WORK/NAME.png.
shot() { import -window root "$WORK/$1.png"; }

# ink_in NAME X Y W H: the darkest grey level in a screen rectangle of a screenshot.
ink_in() {
    convert "$WORK/$1.png" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format '%[fx:int(255*minima)]' info:
}

# settled_shot NAME: a screenshot once the program and the X server are quiet: every window is
# drawn in answer to the server's events (exposure, focus), so nothing more is coming then.
settled_shot() {
    quiet "the program or the X server, for $1" "$APP_PID" "$XVFB_PID"
    shot "$1"
}

# The program on its own: no accessibility bus, nothing but the display and the locale.
start_app() {
    (cd "$(dirname "$PROGRAM")" && QT_QPA_PLATFORM=xcb exec "$PROGRAM" >"$WORK/app.log" 2>&1) &
    APP_PID=$!
    note "$APP_PID"
    window_shown 'ランダムウォーク'
    alive "$APP_PID" || fail "the program ended at start-up: $(cat "$WORK/app.log")"
}

stop_program() {
    stop "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
}

font_lines() { grep -ci 'font' "$1" || true; }

start_x
# A runtime folder of our own, so that Qt has nothing to say about it.
mkdir -m 700 "$WORK/run"
export XDG_RUNTIME_DIR="$WORK/run"
# The pointer out of the way, so that no button shows a hover.
xdotool mousemove 1279 1023

for loc in C.UTF-8 en_US.UTF-8 ja_JP.UTF-8; do
    export LANG=$loc LC_ALL=$loc
    start_app
    settled_shot "main-$loc"
    click_twips $HELP
    xdotool mousemove 1279 1023
    window_shown 'ヘルプ'
    settled_shot "help-$loc"
    [ "$(ink_in "help-$loc" $HELP_PICTURE)" -lt 100 ] || fail "under $loc the help window's picture is blank"
    stop_program
    cp "$WORK/app.log" "$WORK/app-$loc.log"
    [ "$(font_lines "$WORK/app-$loc.log")" = 0 ] || fail "under $loc the program spoke of fonts: $(cat "$WORK/app-$loc.log")"

    for chart in form2 form3; do
        "$CHARTPROBE" $chart >"$WORK/chart.log" 2>&1 &
        APP_PID=$!
        note "$APP_PID"
        window_shown '度数分布'
        settled_shot "$chart-$loc"
        stop_program
        [ "$(font_lines "$WORK/chart.log")" = 0 ] || fail "under $loc the chart spoke of fonts: $(cat "$WORK/chart.log")"
    done
done
unset LANG LC_ALL

for name in main help form2 form3; do
    for loc in en_US.UTF-8 ja_JP.UTF-8; do
        differing=$(compare -metric AE "$WORK/$name-C.UTF-8.png" "$WORK/$name-$loc.png" "$WORK/$name-$loc-diff.png" 2>&1) || true
        [ "$differing" = 0 ] || fail "$name under $loc differs from C.UTF-8 in $differing pixels (see $name-$loc-diff.png)"
    done
done
cmp -s "$WORK/app-C.UTF-8.log" "$WORK/app-ja_JP.UTF-8.log" || fail "the program says other things under ja_JP.UTF-8 than under C.UTF-8"
echo "main, help and chart windows: the same pixels under C.UTF-8, en_US.UTF-8 and ja_JP.UTF-8"

# No Japanese face: fontconfig told to know only a Latin face, or no face at all.
latin_dir=$(dirname "$(fc-match -f '%{file}' 'DejaVu Sans')")
for fonts in "$latin_dir" ""; do
    mkdir -p "$WORK/fc-cache"
    {
        echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd"><fontconfig>'
        [ -n "$fonts" ] && echo "<dir>$fonts</dir>"
        echo "<cachedir>$WORK/fc-cache</cachedir></fontconfig>"
    } >"$WORK/fonts.conf"
    export FONTCONFIG_FILE="$WORK/fonts.conf" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
    start_app
    stop_program
    said=$(grep -ci 'japanese' "$WORK/app.log" || true)
    [ "$said" = 1 ] || fail "with fonts \"${fonts:-none}\" the missing Japanese face was reported $said times: $(cat "$WORK/app.log")"
    [ "$(font_lines "$WORK/app.log")" = 1 ] || fail "with fonts \"${fonts:-none}\" more than one line about fonts: $(cat "$WORK/app.log")"
    echo "with fonts \"${fonts:-none}\": started, and said: $(grep -i japanese "$WORK/app.log")"
done
