#!/usr/bin/env bash
# The real program under Xvfb: a click on the start button at its laid-out place starts a run;
# the walker moves and the first trial fills the first column of the result table.
source "$(dirname "$0")/lib.sh"

start_x
start_program
shot before
field_before=$(region_hash before $FIELD)
[ "$(darkest before $(cell 1 1))" -gt 200 ] || fail "the x cell of trial 1 is not empty at start-up"

click_twips $START
t0=$(date +%s%N)

# The first trial starts 4 s after the click and is recorded 31 stagger ticks later (about 7.1 s).
# Watch the walk field meanwhile: the sprite must leave the origin at least once.
moved=no
for k in $(seq 1 40); do
    sleep 0.25
    shot during
    if [ "$(region_hash during $FIELD)" != "$field_before" ]; then moved=yes; break; fi
done
[ $moved = yes ] || fail "the walker never moved"

for k in $(seq 1 60); do
    shot after
    if [ "$(darkest after $(cell 1 1))" -lt 100 ] && [ "$(darkest after $(cell 3 1))" -lt 100 ]; then
        elapsed_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
        echo "first trial recorded ${elapsed_ms} ms after the click"
        [ "$(darkest after $(cell 1 2))" -gt 200 ] || fail "trial 2's column is filled too early"
        [ "$(darkest after $(cell 2 1))" -lt 100 ] || fail "the y cell of trial 1 is empty"
        exit 0
    fi
    sleep 0.25
done
fail "the first column was not filled within 15 s of the click"
