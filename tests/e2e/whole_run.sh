#!/usr/bin/env bash
# One whole uninterrupted run in real time: 51 trials, one every 4 s; the tick 208 s after the
# click finds 51 trials made and enters the finished state (initialize, graph, exit and help usable).
source "$(dirname "$0")/lib.sh"

start_x
start_program
shot idle
idle_init=$(darkest idle $INIT)

click_twips $START
t0=$(date +%s)

# Just before the finished state: trial 51 is recorded at about 207.1 s, the initialize button
# is still unusable.
sleep $((207 - ($(date +%s) - t0)))
shot before_end
[ "$(darkest before_end $INIT)" = "$idle_init" ] || fail "the initialize button became usable before 208 s"

sleep $((210 - ($(date +%s) - t0)))
shot finished
for n in $(seq 1 51); do
    for row in 1 2 3; do
        [ "$(darkest finished $(cell $row $n))" -lt 100 ] || fail "cell $row of trial $n is empty after the run"
    done
done
[ "$(darkest finished $INIT)" -lt "$idle_init" ] || fail "the initialize button is not usable 210 s after the click"
[ "$(darkest finished $START)" -gt "$(darkest finished $INIT)" ] || fail "the start button is usable after the run"
if [ -n "${SHOT_DIR:-}" ]; then cp "$WORK/finished.png" "$SHOT_DIR/"; fi
