#!/usr/bin/env bash
# One whole uninterrupted run in real time: trials begin 4000, 8000, ..., 204000 ms after the
# start button; trial k is recorded 31 stagger ticks after its beginning, at 4000 k + 3100 ms, and
# the tick at 208000 ms finds 51 trials made and enters the finished state. The times are the
# program's own (its log), counted from Timer2 going on: never early, and most of them within a
# stagger tick of their times. A trial whose stagger ticks a busy machine held back so long that
# the next trial's tick came first is cut short and left empty, as the program does then; the
# log must show its stagger timer on throughout. Then the whole table is read and checked.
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

# A trial cut short by the finishing tick walks on and is recorded as trial 51 afterwards.
last=$(grep -E 'randomwalk.run: [0-9]+ ms: Timer1 (on|off)$' "$WORK/app.log" | tail -n 1)
if [ "${last##* }" = on ]; then
    await "Timer1 off" "$(echo "$last" | cut -d' ' -f2)" 30 >/dev/null || fail "the last walk did not end"
fi

# Every trial recorded once, never early, or cut short; the run's end never early either. Most of
# them within a stagger tick of their times: a timer slower than its interval would put them all
# behind, while a busy machine holds back a few. The walk after a cut one goes on with the stagger
# timer as it runs, whose next tick may come at once: 30 intervals, not 31, are all it is sure of.
late=()
cut=()
after_cut=0
for k in $(seq 1 51); do
    due=$((4000 * k + 3100 - 100 * after_cut))
    after_cut=0
    case $(count_logged "trial $k recorded" "$t0") in
        1)
            t=$(($(logged "trial $k recorded" "$t0") - t0))
            not_early "trial $k was recorded" "$t" "$due"
            late+=($((t - due)))
            ;;
        0)
            off=$(logged "Timer1 off" $((t0 + 4000 * k))) || off=$((t0 + 4000 * k + 4000))
            [ "$off" -ge $((t0 + 4000 * k + 4000)) ] ||
                fail "trial $k was not recorded, yet its walk ended at $((off - t0)) ms, before the next trial's tick"
            cut+=("$k")
            after_cut=1
            late+=(999999)
            ;;
        *) fail "trial $k was recorded $(count_logged "trial $k recorded" "$t0") times" ;;
    esac
done
not_early "the finished state was entered" $((t_fin - t0)) 208000
late+=($((t_fin - t0 - 208000)))
read -r median latest <<<"$(printf '%s\n' "${late[@]}" | sort -n |
    awk '{ v[NR] = $1 } $1 < 999999 { m = $1 } END { print v[int((NR + 1) / 2)], m }')"
echo "on the program's clock the trials and the run's end came $median ms after their times (median)," \
    "$latest ms at most; ${#cut[@]} trials cut short"
[ "$median" -lt 100 ] || fail "the trials came $median ms after their times (median): the timers are slower than their intervals"

ui dump >"$WORK/finished.txt"
/usr/bin/python3 "$E2E_DIR/check_table.py" planar 51 "$(IFS=,; echo "${cut[*]}")" <"$WORK/finished.txt" ||
    fail "wrong table after the run"
# Finished: the exit, initialize, graph and help buttons usable, start and stop not; the tick that
# entered it put the walker back at the origin.
sprite_idle=$(grep '^Picture2' "$WORK/idle.txt" | cut -f2)
for expected in Command3=usable Command4=usable Command5=usable Command6=unusable Command7=unusable Command8=usable \
    Label2=0 Label4=0 Label6=0 "Picture2=$sprite_idle"; do
    grep -qx "${expected/=/$'\t'}" "$WORK/finished.txt" || fail "after the run, expected $expected"
done
if [ -n "${SHOT_DIR:-}" ]; then import -window root "$SHOT_DIR/finished.png"; fi
