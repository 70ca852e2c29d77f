# Private X servers for the tests, the measuring scripts and the screenshot script; sourced.
# shellcheck shell=bash

# start_xvfb DIR [WIDTHxHEIGHT]: a private Xvfb server (1280x1024 unless given, 96 dpi), which picks
# a free display number itself and writes it to DIR/display once it accepts clients; its output
# goes to DIR/xvfb.log. Sets DISPLAY_NAME and SERVER_PID. Returns 1 when no display came within
# 30 s.
start_xvfb() {
    local dir=$1 size=${2:-1280x1024}
    Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    SERVER_PID=$!
    local _
    for _ in $(seq 1 300); do
        [ -s "$dir/display" ] && break
        kill -0 "$SERVER_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    [ -s "$dir/display" ] || return 1
    DISPLAY_NAME=":$(head -n 1 "$dir/display")"
}

# started_at PID: the process's start time, in clock ticks since boot; empty once it has ended.
# The kernel gives the number of an ended process to a new one, perhaps another test's, running
# beside this one: a number noted earlier is signalled only while its start time is the same.
started_at() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f20; }

# For scripts that start servers and programs and leave nothing behind: WORK, a scratch folder
# removed at exit, and track PID..., processes ended at exit (those of them still running).
use_scratch() {
    WORK=$(mktemp -d)
    TRACKED=()
    trap end_tracked EXIT
}
track() {
    local pid
    for pid in "$@"; do TRACKED+=("$pid:$(started_at "$pid")"); done
}
end_tracked() {
    local entry
    for entry in "${TRACKED[@]}"; do
        [ -n "${entry#*:}" ] && [ "$(started_at "${entry%%:*}")" = "${entry#*:}" ] && kill "${entry%%:*}" 2>/dev/null
    done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}

# private_xvfb DIR [WIDTHxHEIGHT]: start_xvfb in DIR (made private to us), tracked, or the script
# ends with a message.
private_xvfb() {
    mkdir -p "$1" && chmod 700 "$1"
    start_xvfb "$@" || { echo "$0: Xvfb did not start: $(cat "$1/xvfb.log")" >&2; exit 1; }
    track "$SERVER_PID"
}
