#!/usr/bin/env bash
# Every visible button of every window of the real program, pressed with the mouse at its place on
# the screen, each doing what the user sees, in an order that keeps the test short: help and the
# exit question are usable only while no run is under way, so help comes before the run and the
# exit question after the stop button; the stop button comes during the first trial, which still
# completes and fills the table; the initialize button empties it.
source "$(dirname "$0")/lib.sh"

start_x
start_bus
start_program
t_up=$(now)

ui dump >"$WORK/idle.txt"
/usr/bin/python3 "$E2E_DIR/check_table.py" planar 0 <"$WORK/idle.txt" >/dev/null || fail "the table is not empty at start-up"
field_idle=$(region_hash $FIELD)

# 直線移動 and 平面移動 select their mode while no run has locked it.
click_twips $LINEAR
ui wait "Option2=usable selected" Option1=usable >/dev/null || fail "直線移動 was not selected"
click_twips $PLANAR
ui wait "Option1=usable selected" Option2=usable >/dev/null || fail "平面移動 was not selected again"

# HELP opens the help window; its 閉じる closes it, and the main window is as before.
click_twips $HELP
ui wait "window $HELP_TITLE=open" "$HELP_TITLE|閉じる=usable" >/dev/null || fail "HELP did not open the help window"
click_button "$HELP_TITLE" 閉じる
ui wait "window $HELP_TITLE=" >/dev/null || fail "閉じる did not close the help window"
ui dump >"$WORK/after_help.txt"
diff "$WORK/idle.txt" "$WORK/after_help.txt" >&2 || fail "opening and closing help changed the main window"

# 実験開始: the run is under way, only the stop button can be pressed; trial 1 begins 4000 ms later
# and is recorded 31 stagger ticks after that. The times are the program's own (its log), counted
# from Timer2 going on.
sprite_idle=$(grep '^Picture2' "$WORK/idle.txt" | cut -f2)
watch_for started 30 Command7=usable Command6=unusable Command3=unusable Command4=unusable \
    Command5=unusable Command8=unusable
watch_for began 30 Label72=1
watch_for moved 30 "Picture2!=$sprite_idle"
watch_for recorded 40 'kr(1)!='
click_twips $START
seen started >/dev/null || fail "実験開始 did not start a run"
t0=$(logged "Timer2 on") || fail "実験開始 did not turn Timer2 on"
seen began >/dev/null || fail "trial 1 did not begin"

# 実験停止 during trial 1: the exit, initialize, graph, start and help buttons become usable,
# and the trial under way goes on.
click_twips $STOP
ui wait Command7=unusable Command3=usable Command4=usable Command5=usable Command6=usable Command8=usable \
    >/dev/null || fail "実験停止 did not stop the run"
seen moved >/dev/null || fail "the walker never left the origin"
seen recorded >/dev/null || fail "trial 1 was not recorded"
t_began=$(logged "Timer1 on" "$t0") || fail "no Timer1 for trial 1 in the program's log"
t_stop=$(logged "Timer2 off" "$t0") || fail "実験停止 did not turn Timer2 off"
t_rec=$(logged "trial 1 recorded" "$t0") || fail "trial 1's record is not in the program's log"
echo "on the program's clock: trial 1 began $((t_began - t0)) ms after 実験開始 (expected 4000)," \
    "実験停止 at $((t_stop - t0)) ms, trial 1 recorded at $((t_rec - t0)) ms (expected 7100)"
[ "$t_stop" -lt "$t_rec" ] ||
    fail "実験停止 came $((t_stop - t_rec)) ms after trial 1 was recorded: no trial was under way to go on"
not_early "trial 1 began" $((t_began - t0)) 4000
not_early "trial 1 was recorded" $((t_rec - t0)) 7100
ui dump >"$WORK/stopped.txt"
/usr/bin/python3 "$E2E_DIR/check_table.py" planar 1 <"$WORK/stopped.txt" >&2 || fail "wrong table after trial 1"
grep -qx $'Label6\t30' "$WORK/stopped.txt" || fail "the walker did not make 30 staggers in trial 1"
# The walker stays where trial 1 ended; the walk field shows it there (screenshots wait until the
# timed trial is over: grabbing the screen slows the program's drawing).
if grep -qx $'xz(1)\t0' "$WORK/stopped.txt" && grep -qx $'yz(1)\t0' "$WORK/stopped.txt"; then
    [ "$(region_hash $FIELD)" = "$field_idle" ] || fail "the walk field does not show the walker back at the origin"
else
    [ "$(region_hash $FIELD)" != "$field_idle" ] || fail "the walk field still shows the walker at the origin"
fi

# グラフ表示 opens the distance chart (planar mode) and only it; its 閉じる closes it.
click_twips $GRAPH
ui wait "window $PLANAR_CHART_TITLE=open" "$PLANAR_CHART_TITLE|閉じる=usable" "window $LINEAR_CHART_TITLE=" \
    >/dev/null || fail "グラフ表示 did not open the distance chart"
click_button "$PLANAR_CHART_TITLE" 閉じる
ui wait "window $PLANAR_CHART_TITLE=" Command5=unusable >/dev/null ||
    fail "閉じる did not close the chart, or the main window was not activated again"

# 終了 asks; いいえ keeps the program running, everything as before.
ui dump >"$WORK/before_no.txt"
click_twips $EXIT
ui wait "window $QUESTION_TITLE=open" "$QUESTION_TITLE|text=終了していいですか？" >/dev/null ||
    fail "終了 did not show the exit question"
click_button "$QUESTION_TITLE" いいえ
ui wait "window $QUESTION_TITLE=" >/dev/null || fail "いいえ did not close the exit question"
alive "$APP_PID" || fail "the program ended after いいえ"
ui dump >"$WORK/after_no.txt"
diff "$WORK/before_no.txt" "$WORK/after_no.txt" >&2 || fail "いいえ changed the main window"

# No trial 2, which would have begun 8000 ms after 実験開始: once the program's clock is past that,
# with a second to spare for a late tick, no timer went on again after 実験停止.
until [ "$(clock_ms)" -ge $((t0 + 9000)) ]; do sleep 0.1; done
[ "$(count_logged "Timer2 on" "$t0")" = 1 ] && [ "$(count_logged "Timer1 on" "$t0")" = 1 ] ||
    fail "a timer went on again after 実験停止: $(grep -E 'Timer. on' "$WORK/app.log")"
[ "$(ui dump Label72)" = $'Label72\t1' ] || fail "trial 2 began after 実験停止"

# 初期化 empties the table and leaves the idle state.
click_twips $INIT
ui wait 'kr(1)=' Label72=0 Command4=unusable Command6=usable >/dev/null || fail "初期化 did not clear the run"
ui dump >"$WORK/initialized.txt"
/usr/bin/python3 "$E2E_DIR/check_table.py" planar 0 <"$WORK/initialized.txt" >&2 || fail "初期化 left the table filled"
diff "$WORK/idle.txt" "$WORK/initialized.txt" >&2 || fail "初期化 did not bring back the idle state"
[ "$(region_hash $FIELD)" = "$field_idle" ] || fail "after 初期化 the walk field does not look as at start-up"

# 終了, then はい: the program ends with status 0.
click_twips $EXIT
ui wait "window $QUESTION_TITLE=open" >/dev/null || fail "終了 did not show the exit question the second time"
click_button "$QUESTION_TITLE" はい
for k in $(seq 1 600); do alive "$APP_PID" || break; sleep 0.05; done
alive "$APP_PID" && fail "the program still runs 30 s after はい"
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" = 0 ] || fail "the program ended with status $status after はい"
echo "all buttons pressed in $(since "$t_up") s"
