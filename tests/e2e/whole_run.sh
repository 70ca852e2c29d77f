#!/usr/bin/env bash
# One whole uninterrupted run in real time: trials begin 4, 8, ..., 204 s after the start button;
# trial 51 is recorded 31 stagger ticks after its beginning, at 207.1 s, and the tick at 208.0 s
# finds 51 trials made and enters the finished state. Then the whole table is read and checked.
# Prints the processor time the program used over the run.
source "$(dirname "$0")/lib.sh"

start_x
start_bus
start_program
ui dump >"$WORK/idle.txt"
/usr/bin/python3 "$E2E_DIR/check_table.py" planar 0 <"$WORK/idle.txt" >/dev/null || fail "the table is not empty at start-up"

watch_for started 10 Command7=usable
click_twips $START
t0=$(seen started) || fail "実験開始 did not start a run"
cpu0=$(cpu_ticks "$APP_PID")

# Trial 51 begins at 204.0 s; a read a second is enough until then.
ui wait --timeout 215 --every 1 Label72=51 >/dev/null || fail "trial 51 did not begin"
watch_for recorded 10 'kr(51)!='
watch_for finished 10 Command4=usable
t_rec=$(seen recorded) || fail "trial 51 was not recorded"
t_fin=$(seen finished) || fail "the initialize button did not become usable"
cpu1=$(cpu_ticks "$APP_PID")
t_rec=$(since "$t0" "$t_rec")
t_fin=$(since "$t0" "$t_fin")
echo "trial 51 recorded ${t_rec} s, finished state ${t_fin} s after 実験開始 (expected 207.1 and 208.0)"
awk -v t="$t_fin" -v c=$((cpu1 - cpu0)) -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "processor time of the program over the run: %.2f s in %.1f s, %.2f%% of one core\n", c / hz, t, 100 * c / hz / t }'

ui dump >"$WORK/finished.txt"
/usr/bin/python3 "$E2E_DIR/check_table.py" planar 51 <"$WORK/finished.txt" || fail "wrong table after the run"
# Finished: the exit, initialize, graph and help buttons usable, start and stop not; the tick that
# entered it put the walker back at the origin.
sprite_idle=$(grep '^Picture2' "$WORK/idle.txt" | cut -f2)
for expected in Command3=usable Command4=usable Command5=usable Command6=unusable Command7=unusable Command8=usable \
    Label2=0 Label4=0 Label6=0 "Picture2=$sprite_idle"; do
    grep -qx "${expected/=/$'\t'}" "$WORK/finished.txt" || fail "after the run, expected $expected"
done
# A tenth of a second of slack below the expected times (the reads that see the click and the end
# lag by different amounts), four tenths above, for ticks and reads late on a busy machine.
awk -v r="$t_rec" -v f="$t_fin" 'BEGIN { exit !(r >= 207.0 && r <= 207.5 && f >= 207.9 && f <= 208.4) }' ||
    fail "trial 51 recorded at ${t_rec} s or the finished state entered at ${t_fin} s, not at 207.1 and 208.0 s"
if [ -n "${SHOT_DIR:-}" ]; then import -window root "$SHOT_DIR/finished.png"; fi
