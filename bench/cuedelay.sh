#!/usr/bin/env bash
# Delay from a press of the help button to the first sound of its cue at the audio sink, for the
# first cue after start-up and for later ones, on a quiet machine and with a second job keeping
# both cores busy. Each round starts the real program (tests/help/cue_probe.cpp, the program with
# its real sound control) on a private Xvfb with a private PulseAudio null sink, presses the help
# button PRESSES times, the first FIRST_MS after the window is shown (a pupil's first click
# comes later still), and reads the onsets from the sink's recording (tests/help/cue_onsets.py).
# The program's sound log is on, so that the time it had readied its cues shows beside.
#
#   bench/cuedelay.sh [--rounds N] NAME=PROBE [NAME=PROBE...]
# PROBE is a help_cue_probe executable with pinpon.wav and the sound module beside it, e.g.
#   bench/cuedelay.sh before=/tmp/before/bin/help_cue_probe after=build/bin/help_cue_probe
# The programs take turns within each round, so that the machine's state falls on all alike.
set -euo pipefail
rounds=5
if [ "${1:-}" = "--rounds" ]; then rounds=$2; shift 2; fi
[ $# -gt 0 ] || { echo "usage: $0 [--rounds N] NAME=PROBE [NAME=PROBE...]" >&2; exit 2; }
presses=4
gap_ms=1500
first_ms=1000
here=$(dirname "$(realpath "$0")")
source "$here/../scripts/xvfb.sh"
source "$here/../tests/help/pulsesink.sh"
missing=$(pulsesink_missing_tools)
[ -z "$missing" ] || { echo "$0: not installed: $missing" >&2; exit 1; }
use_scratch
load_pids=()
stop_load() {
    local pid
    for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    load_pids=()
}
trap 'stop_load; pulsesink_stop; end_tracked' EXIT

private_xvfb "$WORK/x"
export DISPLAY=$DISPLAY_NAME QT_QPA_PLATFORM=xcb QT_LOGGING_RULES=randomwalk.sound.info=true

one_round() { # one_round LOAD NAME PROBE: prints "LOAD NAME first_ms later_ms..."
    local load=$1 name=$2 probe=$3 dir="$WORK/round" requested="" pid i
    rm -rf "$dir"
    mkdir -p "$dir"
    pulsesink_start "$dir"
    (cd "$(dirname "$probe")" && exec "$probe" "$dir/stop" $presses $gap_ms $first_ms) >"$dir/probe.out" 2>"$dir/probe.err" &
    pid=$!
    for i in $(seq 1 600); do
        requested=$(awk '/^cue-requested-ms/ {print $2}' "$dir/probe.out" | tr '\n' ' ')
        if [ "$(wc -w <<<"$requested")" -eq $presses ] &&
            python3 "$here/../tests/help/cue_onsets.py" "$dir/monitor.raw" "$dir/arrivals.log" "$PULSESINK_RATE" \
                0.05 0.5 $requested >"$dir/onsets.txt"; then
            break
        fi
        sleep 0.1
    done
    touch "$dir/stop"
    wait "$pid" || true
    pulsesink_stop
    if [ ! -s "$dir/onsets.txt" ]; then
        echo "$name: no onsets (presses seen: ${requested:-none}); the probe said:" >&2
        cat "$dir/probe.err" >&2 || true
        echo "$load $name -"
        return
    fi
    # How long before the first press the program had readied its cues (negative: after it).
    local named decoded
    named=$(awk '/^cues-named-ms/ {print $2}' "$dir/probe.out")
    decoded=$(awk '/^cues-decoded-ms/ {print $2}' "$dir/probe.out")
    [ -n "$named" ] && echo "$load $name: cues opened $((${requested%% *} - named)) ms before the first press" \
        "${decoded:+and decoded $((${requested%% *} - decoded)) ms before it}" >&2
    echo "$load $name $(awk '/^cue [0-9]+: onset/ {sub(/^\+/, "", $4); printf "%s ", $4} /not heard/ {printf "- "}' "$dir/onsets.txt")"
}

busy() {
    local i
    for i in 1 2; do
        (while :; do :; done) &
        load_pids+=($!)
    done
}

for load in quiet busy; do
    [ "$load" = busy ] && busy
    for round in $(seq 1 "$rounds"); do
        for entry in "$@"; do
            one_round "$load" "${entry%%=*}" "$(realpath "${entry#*=}")" >>"$WORK/$load.txt"
        done
    done
    stop_load
    cat "$WORK/$load.txt" >&2
done

echo
echo "Delay from the press to the first sound at the sink, ms (median, range over $rounds rounds;"
echo "later = presses 2 to $presses):"
printf '%-8s %-10s %-22s %-22s\n' load program first later
for load in quiet busy; do
    for entry in "$@"; do
        name=${entry%%=*}
        awk -v n="$name" '$2 == n' "$WORK/$load.txt" | python3 -c '
import statistics, sys
first, later = [], []
for line in sys.stdin:
    values = line.split()[2:]
    if values and values[0] != "-": first.append(float(values[0]))
    later += [float(v) for v in values[1:] if v != "-"]
fmt = lambda v: f"{statistics.median(v):.0f} ({min(v):.0f}-{max(v):.0f})" if v else "none heard"
print(f"{sys.argv[1]:<8} {sys.argv[2]:<10} {fmt(first):<22} {fmt(later):<22}")' "$load" "$name"
    done
done
