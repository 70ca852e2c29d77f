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

# 実験開始: the run is under way, only the stop button can be pressed; trial 1 begins 4 s later and
# is recorded 31 stagger ticks after that. The times count from the program's answer to the click.
sprite_idle=$(grep '^Picture2' "$WORK/idle.txt" | cut -f2)
watch_for started 10 Command7=usable Command6=unusable Command3=unusable Command4=unusable \
    Command5=unusable Command8=unusable
watch_for began 15 Label72=1
watch_for moved 15 "Picture2!=$sprite_idle"
watch_for recorded 20 'kr(1)!='
click_twips $START
t0=$(seen started) || fail "実験開始 did not start a run"
t1=$(seen began) || fail "trial 1 did not begin"

# 実験停止 during trial 1: the exit, initialize, graph, start and help buttons become usable,
# and the trial under way goes on.
click_twips $STOP
ui wait Command7=unusable Command3=usable Command4=usable Command5=usable Command6=usable Command8=usable \
    >/dev/null || fail "実験停止 did not stop the run"
seen moved >/dev/null || fail "the walker never left the origin"
t_rec=$(seen recorded) || fail "trial 1 was not recorded"
t1=$(since "$t0" "$t1")
t_rec=$(since "$t0" "$t_rec")
echo "trial 1 began ${t1} s and was recorded ${t_rec} s after 実験開始 (expected 4.0 and 7.1)"
awk -v t="$t_rec" 'BEGIN { exit !(t >= 7.0 && t <= 7.5) }' || fail "trial 1 recorded ${t_rec} s after the click, not 7.1 s"

# No trial 2: it would begin 8.0 s after the click.
if ui wait --timeout "$(awk -v s="$(since "$t0")" 'BEGIN { printf "%.2f", 8.6 - s }')" Label72=2 >/dev/null; then
    fail "trial 2 began after 実験停止"
fi
: >"$WORK/reader.err" # the reader's report of the wait above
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
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after いいえ"
ui dump >"$WORK/after_no.txt"
diff "$WORK/before_no.txt" "$WORK/after_no.txt" >&2 || fail "いいえ changed the main window"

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
for k in $(seq 1 100); do alive "$APP_PID" || break; sleep 0.05; done
alive "$APP_PID" && fail "the program still runs 5 s after はい"
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" = 0 ] || fail "the program ended with status $status after はい"
echo "all buttons pressed in $(since "$t_up") s"
