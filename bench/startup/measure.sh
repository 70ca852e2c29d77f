#!/usr/bin/env bash
# Start-up time to first paint and peak memory of the program, next to a bare Qt window and the
# floor window (the bare window drawing the main window's texts), each started RUNS times on a
# private Xvfb server. The programs take turns, so that a change in the machine's load falls on all
# of them alike.
#   bench/startup/measure.sh BUILD_DIR [RUNS] [NAME=PROGRAM...]
# Extra NAME=PROGRAM pairs are measured beside them (another build of the program, say).
set -euo pipefail
# A desktop session has a session bus, and Qt connects to it at start-up; without one, whichever
# program connects first waits for D-Bus to start one. Measure as on a desktop.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- "$0" "$@"
fi
build=$(realpath "${1:?usage: $0 BUILD_DIR [RUNS] [NAME=PROGRAM...]}")
runs=${2:-10}
shift $(($# < 2 ? $# : 2))
programs=("randomwalk=$build/bin/randomwalk" "$@" "floor=$build/bin/floorwindow" "bare-window=$build/bin/barewindow")

source "$(dirname "$0")/../../scripts/xvfb.sh"
use_scratch
private_xvfb "$WORK/server"
export DISPLAY=$DISPLAY_NAME QT_QPA_PLATFORM=xcb
mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# A pixel in the left end of the title banner (Label70 at 2040, 0 twips; the inner area at 194, 99),
# clear of its text. Each round starts with the next program: the first of a round was measured
# some 2 ms slower than the same program later in the round, which would favour all but the first.
count=${#programs[@]}
for round in $(seq 0 $((runs - 1))); do
    for offset in $(seq 0 $((count - 1))); do
        entry=${programs[$(((round + offset) % count))]}
        name=${entry%%=*}
        # Prints "first_paint_ms=... peak_rss_kib=... cpu_ms=...".
        echo "$name $(cd "$build/bin" && "$build/bin/firstpaint" 333 121 00ff00 -- "${entry#*=}")"
    done
done >"$WORK/results"
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

median() { # median COLUMN NAME: the median of one column of one program's runs
    awk -v n="$2" -v c="$1" '$1 == n { split($c, kv, "="); print kv[2] }' "$WORK/results" | sort -n |
        awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
bare_ms=$(median 2 bare-window)
bare_kib=$(median 3 bare-window)
for entry in "${programs[@]}"; do
    name=${entry%%=*}
    ms=$(median 2 "$name")
    kib=$(median 3 "$name")
    cpu=$(median 4 "$name")
    awk -v n="$name" -v ms="$ms" -v kib="$kib" -v cpu="$cpu" -v bms="$bare_ms" -v bkib="$bare_kib" -v r="$runs" 'BEGIN {
        printf "%-12s median of %d: first paint %6.1f ms (%.2fx the bare window), peak RSS %6d KiB (%.2fx), processor %6.1f ms\n",
               n, r, ms, ms / bms, kib, kib / bkib, cpu }'
done
