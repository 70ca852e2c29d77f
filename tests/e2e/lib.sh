# Helpers for the end-to-end tests: a private X server and session bus, the real program, a reader
# of its windows over the accessibility bus, screenshots and pixel probes.
# shellcheck shell=bash
set -euo pipefail

PROGRAM=$(realpath "${1:?usage: $0 PATH_TO_RANDOMWALK}")
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$E2E_DIR/../../scripts/xvfb.sh"
WORK=$(mktemp -d)
XVFB_PID=""
WM_PID=""
BUS_PID=""
APP_PID=""
# The reader that serves the whole test (ui), and readers waiting in the background (watch_for).
READER_PID=""
WATCH_PIDS=()
# Started by the session bus on demand: the accessibility bus launcher, its bus and the registry.
A11Y_PIDS=()

# proc_field PID N: field N of /proc/PID/stat, counted after the command name (state is 1).
proc_field() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f"$2"; }

# alive PID: the process exists and has not ended (a zombie has ended); when noted (below), it is
# still the process noted.
alive() {
    local state
    state=$(proc_field "$1" 1)
    [ -n "$state" ] && [ "$state" != Z ] && { [ -z "${STARTED[$1]+noted}" ] || [ "$(started_at "$1")" = "${STARTED[$1]}" ]; }
}

# cpu_ticks PID: the processor time (user and system) that a process has used, in clock ticks.
cpu_ticks() { echo $(( $(proc_field "$1" 12) + $(proc_field "$1" 13) )); }

# note PID...: remembers the processes' start times (started_at, scripts/xvfb.sh), so that a
# number that the kernel has given to another process since is never signalled.
declare -A STARTED=()
note() {
    local pid
    for pid in "$@"; do STARTED[$pid]=$(started_at "$pid"); done
}

# stop PID...: TERM, up to 2 s to end, then KILL.
stop() {
    local pid i
    for pid in "$@"; do alive "$pid" && kill "$pid" 2>/dev/null; done
    for pid in "$@"; do
        for i in $(seq 1 20); do alive "$pid" || break; sleep 0.1; done
        alive "$pid" && kill -KILL "$pid" 2>/dev/null
    done
    return 0
}

cleanup() {
    local status=$?
    [ -n "$READER_PID" ] && stop "$READER_PID"
    [ ${#WATCH_PIDS[@]} -gt 0 ] && stop "${WATCH_PIDS[@]}"
    # The program before its buses, the buses before the accessibility services that watch them.
    [ -n "$APP_PID" ] && stop "$APP_PID"
    [ -n "$BUS_PID" ] && stop "$BUS_PID"
    [ ${#A11Y_PIDS[@]} -gt 0 ] && stop "${A11Y_PIDS[@]}"
    [ -n "$WM_PID" ] && stop "$WM_PID"
    [ -n "$XVFB_PID" ] && stop "$XVFB_PID"
    wait 2>/dev/null || true
    # The dumps of the windows and the logs of the servers and the program.
    if [ -n "${KEEP_SHOTS:-}" ]; then echo "files kept in $WORK" >&2; else rm -rf "$WORK"; fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
trap 'exit 141' PIPE

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$WORK/reader.err" ]; then sed 's/^/reader: /' "$WORK/reader.err" >&2; fi
    if [ -n "${SHOT_DIR:-}" ]; then import -window root "$SHOT_DIR/$(basename "$0" .sh)-failed.png" 2>/dev/null || true; fi
    exit 1
}

# The main window's inner area lies at 2910, 1485 twips = (194, 99) pixels on a 96 dpi screen
# without a window manager, so a twips place of the layout is a fixed screen pixel.
WIN_X=194
WIN_Y=99
px() { echo $(( ($1 + 7) / 15 )); }

# start_x [WIDTHxHEIGHT]: a private X server, 1280x1024 unless given. With E2E_WM=openbox a window
# manager runs on it, as on a desktop: it then frames the windows, stacks them and decides which
# one is active; without one, the program's own requests decide.
start_x() {
    start_xvfb "$WORK" "${1:-1280x1024}" || fail "could not start Xvfb: $(cat "$WORK/xvfb.log")"
    XVFB_PID=$SERVER_PID
    note "$XVFB_PID"
    export DISPLAY=$DISPLAY_NAME
    xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb does not answer: $(cat "$WORK/xvfb.log")"
    case ${E2E_WM:-} in
        "") return 0 ;;
        # Its own default settings, whatever the user running the tests has chosen.
        openbox) openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$WORK/wm.log" 2>&1 & ;;
        *) fail "E2E_WM=$E2E_WM: only openbox is known" ;;
    esac
    WM_PID=$!
    note "$WM_PID"
    local i
    for i in $(seq 1 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        alive "$WM_PID" || fail "$E2E_WM ended at start: $(cat "$WORK/wm.log")"
        sleep 0.05
    done
    fail "$E2E_WM did not take the X server within 30 s"
}

# run_ns PID...: the processor time the processes' threads have used, in nanoseconds; asleep
# PID...: none of their threads is running or waiting to run.
run_ns() {
    local pid
    for pid in "$@"; do cat /proc/"$pid"/task/*/schedstat; done 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'
}
asleep() {
    local pid
    for pid in "$@"; do cat /proc/"$pid"/task/*/stat; done 2>/dev/null | sed 's/.*) //' | awk '$1 == "R" { busy = 1 } END { exit busy }'
}

# quiet WHAT PID...: waits until none of the processes has run or waited to run for a fifth of a
# second. The program, the X server and a window manager act only in answer to each other's
# requests and events, so once all of them are quiet together, nothing more is coming from them.
# A loaded machine only makes this wait longer.
quiet() {
    local what=$1 i before
    shift
    for i in $(seq 1 150); do
        before=$(run_ns "$@")
        sleep 0.2
        asleep "$@" && [ "$(run_ns "$@")" = "$before" ] && return 0
    done
    fail "still busy 30 s later: $what"
}

# bus_pid BUS_ADDRESS NAME: the process that owns a well-known name on a bus.
bus_pid() {
    dbus-send --bus="$1" --dest=org.freedesktop.DBus --print-reply=literal / \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$2" | awk '{print $2}'
}

# A private session bus with the accessibility bus already up, so that the program, started with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, shows its windows to the reader.
start_bus() {
    mkdir -m 700 "$WORK/run"
    export XDG_RUNTIME_DIR="$WORK/run"
    dbus-daemon --session --nofork --print-address=3 3>"$WORK/bus" >"$WORK/dbus.log" 2>&1 &
    BUS_PID=$!
    note "$BUS_PID"
    local i
    for i in $(seq 1 600); do
        [ -s "$WORK/bus" ] && break
        alive "$BUS_PID" || fail "could not start a session bus: $(cat "$WORK/dbus.log")"
        sleep 0.05
    done
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$WORK/bus")
    # Asking for its address starts the accessibility bus.
    local a11y
    a11y=$(dbus-send --session --dest=org.a11y.Bus --print-reply=literal /org/a11y/bus org.a11y.Bus.GetAddress) ||
        fail "no accessibility bus: $(cat "$WORK/dbus.log")"
    a11y=$(echo "$a11y" | tr -d ' ')
    local pid
    pid=$(bus_pid "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus) || fail "no accessibility bus launcher"
    # shellcheck disable=SC2207
    A11Y_PIDS+=("$pid" $(cat /proc/"$pid"/task/*/children))
    dbus-send --bus="$a11y" --dest=org.freedesktop.DBus --print-reply / org.freedesktop.DBus.StartServiceByName \
        string:org.a11y.atspi.Registry uint32:0 >/dev/null || fail "could not start the accessibility registry"
    pid=$(bus_pid "$a11y" org.a11y.atspi.Registry) || fail "no accessibility registry"
    A11Y_PIDS+=("$pid")
    note "${A11Y_PIDS[@]}"
}

# read_ui ARGS...: a reader of the program's windows of its own (atspi_read.py dump, wait, locate),
# on Debian's python, where the GObject bindings live.
read_ui() { /usr/bin/python3 "$E2E_DIR/atspi_read.py" "$@"; }

# ui ARGS...: the same through the one reader that start_program leaves running, which has found
# the controls already; it answers through two pipes, on descriptors 5 and 6.
start_reader() {
    mkfifo "$WORK/to_reader" "$WORK/from_reader"
    read_ui serve <"$WORK/to_reader" >"$WORK/from_reader" 2>>"$WORK/reader.err" &
    READER_PID=$!
    note "$READER_PID"
    exec 5>"$WORK/to_reader" 6<"$WORK/from_reader"
}
ui() {
    local IFS=$'\t' line
    printf '%s\n' "$*" >&5
    while IFS= read -r line <&6; do
        case $line in
            "== "*) return "${line#== }" ;;
            *) printf '%s\n' "$line" ;;
        esac
    done
    fail "the reader ended"
}

# watch_for NAME TIMEOUT COND...: a reader in the background that waits up to TIMEOUT seconds for
# the conditions (see atspi_read.py wait); returns once it is watching. Start it before the click
# whose effect it waits for: a reader started afterwards would first spend a while finding the
# controls. It reads ten times a second: every read is work for the program, whose timers a busy
# machine already holds back.
watch_for() {
    local name=$1 timeout=$2
    shift 2
    rm -f "$WORK/$name.ready" "$WORK/$name.time"
    /usr/bin/python3 "$E2E_DIR/atspi_read.py" wait --every 0.1 --timeout "$timeout" --ready "$WORK/$name.ready" "$@" >"$WORK/$name.time" 2>>"$WORK/reader.err" &
    WATCH_PIDS+=($!)
    note $!
    echo $! >"$WORK/$name.pid"
    until [ -e "$WORK/$name.ready" ]; do
        alive "$(cat "$WORK/$name.pid")" || fail "the reader $name ended early"
        sleep 0.02
    done
}

# seen NAME: waits for the watcher NAME to end; prints the time at which it saw its conditions, or
# fails when it gave up. (Used in $(...), a subshell, which cannot wait for the watcher itself.)
seen() {
    local pid
    pid=$(cat "$WORK/$1.pid")
    while alive "$pid"; do sleep 0.02; done
    [ -s "$WORK/$1.time" ] && cat "$WORK/$1.time"
}

# The program logs the run's events on its own clock (randomwalk.run: timers on and off, buttons
# usable and unusable, trials recorded, "12345 ms: Timer2 on"), so that a test checks the timers'
# schedule rather than how late a loaded machine's reads come.
start_program() {
    (cd "$(dirname "$PROGRAM")" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        QT_LOGGING_RULES=randomwalk.run.info=true exec "$PROGRAM" "$@" >"$WORK/app.log" 2>&1) &
    APP_PID=$!
    note "$APP_PID"
    start_reader
    # The first activation shows 0 in the trial number; the window is then complete.
    ui wait --timeout 60 Label72=0 >/dev/null || fail "the main window did not come up: $(cat "$WORK/app.log")"
    alive "$APP_PID" || fail "the program ended at start-up: $(cat "$WORK/app.log")"
}

now() { date +%s.%N; }

# clock_ms: now on the program's clock (the monotonic clock, which its log counts in), in ms.
clock_ms() { /usr/bin/python3 -c 'import time; print(time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000000)'; }

# logged EVENT [FROM]: the time of the first "EVENT" in the program's log at or after FROM ms
# (default 0) on its clock; status 1 when there is none.
logged() {
    awk -v e="$1" -v from="${2:-0}" '
        $1 == "randomwalk.run:" && $2 + 0 >= from + 0 && substr($0, index($0, " ms: ") + 5) == e { print $2; found = 1; exit }
        END { exit !found }' "$WORK/app.log"
}

# await EVENT [FROM [TIMEOUT [EVERY]]]: waits up to TIMEOUT seconds (default 30) for the program to
# log EVENT at or after FROM, reading the log every EVERY seconds (default 0.05); prints its time.
await() {
    local deadline=$((SECONDS + ${3:-30}))
    until logged "$1" "${2:-0}"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep "${4:-0.05}"
    done
}

# count_logged EVENT [FROM]: how many times the program logged EVENT at or after FROM.
count_logged() {
    awk -v e="$1" -v from="${2:-0}" '
        $1 == "randomwalk.run:" && $2 + 0 >= from + 0 && substr($0, index($0, " ms: ") + 5) == e { n++ }
        END { print n + 0 }' "$WORK/app.log"
}

# not_early WHAT MS EXPECTED: a time on the program's clock no earlier than EXPECTED ms. A timer
# never fires early, and a repeating one keeps to its schedule whatever the lateness of each tick,
# unless a tick comes a whole interval late: then the rest of the schedule starts again from that
# tick. How late is up to the machine (seen: a trial's stagger ticks 900 ms late in all with two
# busy loops beside the program, so that the next trial's tick cut the walk short).
not_early() {
    [ "$2" -ge "$3" ] || fail "$1 at $2 ms on the program's clock, before its time, $3 ms"
}

# since T0 [T]: seconds from T0 to T (default now), to the millisecond.
since() { awk -v a="$1" -v b="${2:-$(now)}" 'BEGIN { printf "%.3f", b - a }'; }

# click_twips LEFT TOP WIDTH HEIGHT: clicks the middle of a main-window control laid out at these twips.
click_twips() {
    local x=$((WIN_X + $(px "$1") + $(px "$3") / 2))
    local y=$((WIN_Y + $(px "$2") + $(px "$4") / 2))
    xdotool mousemove "$x" "$y" click 1
}

# click_button TITLE CAPTION: clicks the middle of a button of another window, where the reader finds it.
click_button() {
    local place
    place=$(ui locate "$1" "$2") || fail "no button $2 in the window $1"
    # shellcheck disable=SC2086
    xdotool mousemove $place click 1
}

# region_hash LEFT TOP WIDTH HEIGHT: a checksum of the pixels on the screen inside a main-window
# control's box.
region_hash() {
    local x=$((WIN_X + $(px "$1"))) y=$((WIN_Y + $(px "$2")))
    import -window root -crop "$(px "$3")x$(px "$4")+${x}+${y}" +repage rgb:- | md5sum | cut -d' ' -f1
}

# The walk field (Picture1) and the main window's buttons.
FIELD="2880 5280 3975 3375"
START="7440 6600 1575 615"
STOP="7440 7320 1575 615"
INIT="8760 0 855 375"
EXIT="0 0 855 375"
HELP="7920 0 855 375"
GRAPH="720 8400 1455 615"
PLANAR="7560 8160 1215 255"
LINEAR="7560 8640 1215 255"

MAIN_TITLE=" ランダムウォーク"
QUESTION_TITLE="ランダムウォーク"
HELP_TITLE=" ランタダムウォーク＿ヘルプ（設問と操作方法）"
PLANAR_CHART_TITLE="原点からの距離の度数分布"
LINEAR_CHART_TITLE="ｘ座標の度数分布"
