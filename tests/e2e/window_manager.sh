#!/usr/bin/env bash
# The real program under a real window manager (openbox, with its own default settings) on a
# 1366 x 768 screen, where the manager, not the program, decides which window is active and which
# lies on top, and frames every window with a title bar:
#   - closing the help window, or a chart, makes the main window the active window, once, with no
#     other window active in between, also while another of them is open;
#   - a chart hidden behind the main window (a click on the main window raises it) comes back to
#     the top with Alt+Tab, active;
#   - with --scale fit the main window's frame, title bar included, lies wholly on the screen.
source "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }
E2E_WM=openbox
SCREEN_W=1366
SCREEN_H=768

# window_id TITLE: the X window of the program's visible window of that title (as the manager's
# lists give it, 0x...), waited for.
window_id() {
    local w
    for _ in $(seq 1 600); do
        for w in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
            [ "$(xdotool getwindowname "$w")" = "$1" ] && { printf '0x%x\n' "$w"; return 0; }
        done
        sleep 0.05
    done
    fail "no window \"$1\" within 30 s"
}

active() { xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //'; }

# await_active ID WHAT: waits until the window manager has made that window the active one.
await_active() {
    for _ in $(seq 1 600); do
        [ "$(active)" = "$1" ] && return 0
        sleep 0.05
    done
    fail "$2: the active window is $(active), not $1"
}

# on_top ID OTHER: ID lies above OTHER in the manager's stacking order (listed bottom to top).
on_top() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr ',' '\n' |
        awk -v a="$1" -v b="$2" '$1 == a { ia = NR } $1 == b { ib = NR } END { exit !(ia && ib && ia > ib) }'
}

# frame ID: the window's frame on the screen, title bar and borders included: "LEFT TOP RIGHT BOTTOM"
# (right and bottom one past the last pixel).
frame() {
    local x y w h extents
    eval "$(xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ { print "x=" $2 } /Absolute upper-left Y/ { print "y=" $2 }
        /^ *Width/ { print "w=" $2 } /^ *Height/ { print "h=" $2 }' | tr -d ' ')"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //' | tr -d ' ')
    [ -n "$extents" ] && [ "${extents#*,}" != "$extents" ] || fail "window $1 has no frame from the manager"
    IFS=, read -r l r t b <<<"$extents"
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}

# closes_to_main TITLE: presses 閉じる of that window, the active one; it closes, the main window
# becomes active, and once the program, the X server and the manager are quiet, it was the one
# window activated since the press. (The manager may set the active window again to the same one,
# or to none for a moment; the program's activation handler runs only for a window other than the
# last one activated, so only a change to another window counts.)
closes_to_main() {
    local mark
    [ "$(active)" = "$(window_id "$1")" ] || fail "$1 is not the active window before its 閉じる"
    mark=$(wc -l <"$WORK/active.log")
    click_button "$1" 閉じる
    ui wait "window $1=" >/dev/null || fail "閉じる did not close $1"
    await_active "$MAIN" "after closing $1"
    quiet "after closing $1" "$APP_PID" "$XVFB_PID" "$WM_PID" "$SPY_PID"
    local activated
    activated=$(tail -n +$((mark + 1)) "$WORK/active.log" | sed 's/.*# //' | awk '$1 != "0x0" && $1 != last { print; last = $1 }' | tr '\n' ' ')
    [ "$activated" = "$MAIN " ] || fail "closing $1 activated, in turn: ${activated:-nothing} (the main window is $MAIN)"
}

start_x "${SCREEN_W}x$SCREEN_H"
xprop -root -spy _NET_ACTIVE_WINDOW >"$WORK/active.log" 2>&1 &
SPY_PID=$!
WATCH_PIDS+=("$SPY_PID")
note "$SPY_PID"
start_bus
start_program
MAIN=$(window_id "$MAIN_TITLE")
await_active "$MAIN" "at start-up"

# HELP, then its 閉じる, with no other window open.
click_twips $HELP
ui wait "window $HELP_TITLE=open" >/dev/null || fail "HELP did not open the help window"
await_active "$(window_id "$HELP_TITLE")" "after HELP"
closes_to_main "$HELP_TITLE"
echo "closing the help window activated the main window, once"

# A run started and stopped at once makes グラフ表示 usable. The chart opens over the main window;
# a click on the main window's title banner, beside the chart, brings the main window over it.
click_twips $START
ui wait Command7=usable >/dev/null || fail "実験開始 did not start a run"
click_twips $STOP
ui wait Command5=usable >/dev/null || fail "実験停止 did not make グラフ表示 usable"
click_twips $GRAPH
ui wait "window $PLANAR_CHART_TITLE=open" >/dev/null || fail "グラフ表示 did not open the chart"
CHART=$(window_id "$PLANAR_CHART_TITLE")
await_active "$CHART" "after グラフ表示"
click_twips 2040 0 1000 375
await_active "$MAIN" "after a click on the main window"
ui wait Command5=unusable >/dev/null || fail "the main window's activation did not make グラフ表示 unusable"
read -r cl ct cr cb <<<"$(frame "$CHART")"
read -r ml mt mr mb <<<"$(frame "$MAIN")"
[ "$cl" -ge "$ml" ] && [ "$ct" -ge "$mt" ] && [ "$cr" -le "$mr" ] && [ "$cb" -le "$mb" ] && on_top "$MAIN" "$CHART" ||
    fail "the chart ($cl $ct $cr $cb) is not hidden behind the main window ($ml $mt $mr $mb)"

# Alt+Tab: the chart on top again, and active.
xdotool key alt+Tab
await_active "$CHART" "after Alt+Tab"
on_top "$CHART" "$MAIN" || fail "after Alt+Tab the chart is active but still behind the main window"
echo "the chart hidden behind the main window came back with Alt+Tab"

# HELP (beside the chart) opens the help window; Alt+Tab+Tab goes past the main window back to
# the chart. The chart closed, the main window is the one activated, not the help window that was
# active before the chart: a manager whose active window disappears activates the last active
# one left.
click_twips $HELP
ui wait "window $HELP_TITLE=open" >/dev/null || fail "HELP did not open the help window beside the chart"
await_active "$(window_id "$HELP_TITLE")" "after HELP"
xdotool keydown alt key Tab key Tab keyup alt
await_active "$CHART" "after Alt+Tab+Tab"
closes_to_main "$PLANAR_CHART_TITLE"
echo "closing the chart over the help window activated the main window, once"
xdotool key alt+Tab
await_active "$(window_id "$HELP_TITLE")" "after Alt+Tab to the help window"
closes_to_main "$HELP_TITLE"
echo "the help window, left behind the main window, came back with Alt+Tab; closed, it activated the main window, once"

# --scale fit: the main window with its frame on the screen.
stop "$READER_PID"
READER_PID=""
stop "$APP_PID"
APP_PID=""
(cd "$(dirname "$PROGRAM")" && QT_QPA_PLATFORM=xcb exec "$PROGRAM" --scale fit >"$WORK/fit.log" 2>&1) &
APP_PID=$!
note "$APP_PID"
MAIN=$(window_id "$MAIN_TITLE")
await_active "$MAIN" "at start-up with --scale fit"
read -r ml mt mr mb <<<"$(frame "$MAIN")"
echo "--scale fit: the main window's frame spans $ml,$mt to $mr,$mb on the ${SCREEN_W}x$SCREEN_H screen"
[ "$ml" -ge 0 ] && [ "$mt" -ge 0 ] && [ "$mr" -le $SCREEN_W ] && [ "$mb" -le $SCREEN_H ] ||
    fail "with --scale fit the main window's frame ($ml,$mt to $mr,$mb) leaves the ${SCREEN_W}x$SCREEN_H screen"
