#!/usr/bin/env bash
# One whole uninterrupted run in real time: trials begin 4000, 8000, ..., 204000 ms after the
# start button; trial k is recorded 31 stagger ticks after its beginning, at 4000 k + 3100 ms, and
# the tick at 208000 ms finds 51 trials made and enters the finished state. The times are the
# program's own (its log), counted from Timer2 going on. Then the whole table is read and checked.
# Prints the processor time the program used over the run.
source "$(dirname "$0")/lib.sh"

start_x
start_bus
start_program
ui dump >"$WORK/idle.txt"
/usr/bin/python3 "$E2E_DIR/check_table.py" planar 0 <"$WORK/idle.txt" >/dev/null || fail "the table is not empty at start-up"

click_twips $START
t0=$(await "Timer2 on") || fail "実験開始 did not start a run"
cpu0=$(cpu_ticks "$APP_PID")

# The finished state: the tick after trial 51 makes the initialize button usable. Until then the
# log is read twice a second.
t_fin=$(await "Command4 usable" "$t0" 300 0.5) || fail "the run did not end within 300 s: $(tail -n 5 "$WORK/app.log")"
cpu1=$(cpu_ticks "$APP_PID")
ui wait --timeout 30 Command4=usable >/dev/null || fail "the finished state is not what the window shows"
echo "finished state $((t_fin - t0)) ms after 実験開始 on the program's clock (expected 208000)"
awk -v t=$((t_fin - t0)) -v c=$((cpu1 - cpu0)) -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "processor time of the program over the run: %.2f s in %.1f s, %.2f%% of one core\n", c / hz, t / 1000, 100 * c / hz / (t / 1000) }'

ui dump >"$WORK/finished.txt"
/usr/bin/python3 "$E2E_DIR/check_table.py" planar 51 <"$WORK/finished.txt" || fail "wrong table after the run"
# Finished: the exit, initialize, graph and help buttons usable, start and stop not; the tick that
# entered it put the walker back at the origin.
sprite_idle=$(grep '^Picture2' "$WORK/idle.txt" | cut -f2)
for expected in Command3=usable Command4=usable Command5=usable Command6=unusable Command7=unusable Command8=usable \
    Label2=0 Label4=0 Label6=0 "Picture2=$sprite_idle"; do
    grep -qx "${expected/=/$'\t'}" "$WORK/finished.txt" || fail "after the run, expected $expected"
done

# Every trial on the schedule of the two timers, each recorded once, and the run's end on it too.
# Most of them within a stagger tick of their times: a timer slower than its interval would put
# them all behind, while a busy machine delays a few.
late=()
for k in $(seq 1 51); do
    [ "$(count_logged "trial $k recorded" "$t0")" = 1 ] || fail "trial $k was recorded $(count_logged "trial $k recorded" "$t0") times"
    t=$(($(logged "trial $k recorded" "$t0") - t0))
    on_time "trial $k was recorded" "$t" $((4000 * k + 3100))
    late+=($((t - 4000 * k - 3100)))
done
on_time "the finished state was entered" $((t_fin - t0)) 208000
late+=($((t_fin - t0 - 208000)))
read -r median latest <<<"$(printf '%s\n' "${late[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[NR] }')"
echo "the trials and the run's end came after their times on the program's clock by $median ms (median), $latest ms at most"
[ "$median" -lt 100 ] || fail "the trials came $median ms after their times (median): the timers are slower than their intervals"
if [ -n "${SHOT_DIR:-}" ]; then import -window root "$SHOT_DIR/finished.png"; fi
