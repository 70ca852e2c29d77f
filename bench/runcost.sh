#!/usr/bin/env bash
# Processor time of a whole real-time run: each program gets a private Xvfb server, its start button
# is clicked, and the time its process uses (user + system, all threads) over the next 210 s, the
# whole run of 51 trials and the tick that finishes it, is given as a share of one core, and beside
# it the time its X server spent, which drawing can shift onto the server. Several
# programs run side by side, so that the machine's load falls on all of them alike.
#   bench/runcost.sh NAME=PROGRAM [NAME=PROGRAM...]
# For example: bench/runcost.sh before=/tmp/old/bin/randomwalk after=build/bin/randomwalk
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 NAME=PROGRAM [NAME=PROGRAM...]" >&2; exit 2; }
seconds=${RUNCOST_SECONDS:-210} # a whole run; less only to try the script

source "$(dirname "$0")/../scripts/xvfb.sh"
use_scratch

# The start button 実験開始 at 7440, 6600 twips (1575 x 615) of the main window's inner area, which
# lies at 194, 99 pixels on a 96 dpi screen without a window manager.
start_x=$((194 + (7440 + 1575 / 2) / 15))
start_y=$((99 + (6600 + 615 / 2) / 15))

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

names=()
apps=()
servers=()
displays=()
for entry in "$@"; do
    name=${entry%%=*}
    program=$(realpath "${entry#*=}")
    dir="$WORK/$name"
    private_xvfb "$dir"
    servers+=("$SERVER_PID")
    (cd "$(dirname "$program")" && DISPLAY=$DISPLAY_NAME QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$dir" \
        exec "$program" >"$dir/log" 2>&1) &
    track $!
    names+=("$name")
    apps+=($!)
    displays+=("$DISPLAY_NAME")
done
sleep 3 # every window up and painted

start=()
server_start=()
for k in "${!names[@]}"; do
    DISPLAY=${displays[$k]} xdotool mousemove "$start_x" "$start_y" click 1
    start+=("$(cpu_ticks "${apps[$k]}")")
    server_start+=("$(cpu_ticks "${servers[$k]}")")
done
sleep "$seconds"
hz=$(getconf CLK_TCK)
for k in "${!names[@]}"; do
    used=$(($(cpu_ticks "${apps[$k]}") - ${start[$k]}))
    server=$(($(cpu_ticks "${servers[$k]}") - ${server_start[$k]}))
    awk -v n="${names[$k]}" -v t="$used" -v x="$server" -v hz="$hz" -v s="$seconds" 'BEGIN {
        printf "%-10s %6.2f s of processor time over %d s: %.2f%% of one core (its X server: %.2f%%)\n",
               n, t / hz, s, 100 * t / hz / s, 100 * x / hz / s }'
done
