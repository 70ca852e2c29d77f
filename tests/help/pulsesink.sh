# shellcheck shell=bash
# A private, headless PulseAudio server whose only sink is a null sink, and a recording of that
# sink's monitor: what a program plays there can be measured. Sourced by the cue sound test and
# by bench/cuedelay.sh.
#
#   pulsesink_start WORK   starts the server and the recording in the folder WORK (which must
#                          exist); exports PULSE_SERVER; fails with a message on stderr
#   pulsesink_stop         ends both (also safe when nothing was started)
# While the recording runs, WORK/monitor.raw holds raw 16-bit mono samples at $PULSESINK_RATE
# and WORK/arrivals.log lines "EPOCH_MS BYTES": how much of the recording had arrived when.
# cue_onsets.py lines the recording up with the wall clock from that log.

PULSESINK_RATE=44100
PULSESINK_PA_PID=""
PULSESINK_REC_PID=""
PULSESINK_LOG_PID=""
PULSESINK_WATCHDOG_PID=""

pulsesink_missing_tools() { # prints the tools this machine lacks
    local tool
    for tool in pulseaudio parec pactl sox timeout python3; do
        command -v "$tool" >/dev/null 2>&1 || echo "$tool"
    done
}

pulsesink_stop_pid() { # TERM, up to 5 s of grace, then KILL
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for i in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

pulsesink_start() {
    local work=$1 socket i
    # A server of our own, in private folders: we may run as root, and neither a user's nor the
    # system's server, cookie or configuration may be touched or used.
    mkdir -p "$work/run/pulse" "$work/home" "$work/config" "$work/state"
    chmod 700 "$work/run" "$work/run/pulse"
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
    export PULSE_RUNTIME_PATH="$work/run/pulse" PULSE_STATE_PATH="$work/state"
    unset PULSE_SERVER PULSE_SINK PULSE_SOURCE DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
    socket="$work/run/pulse/native"

    # --system=no and a private runtime path let root run a per-user server; norewinds=1 keeps
    # the null sink from rewinding when a stream starts, which would lose its beginning from the
    # recording.
    if ! timeout 20 pulseaudio --daemonize=yes --system=no --exit-idle-time=-1 --disallow-exit -n \
        --use-pid-file=yes --log-target="file:$work/pulseaudio.log" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$socket" \
        --load="module-null-sink sink_name=cue_sink norewinds=1"; then
        echo "pulseaudio did not start" >&2
        return 1
    fi
    PULSESINK_PA_PID=$(cat "$PULSE_RUNTIME_PATH/pid" 2>/dev/null)
    [ -n "$PULSESINK_PA_PID" ] || { echo "pulseaudio wrote no pid file" >&2; return 1; }
    # Should the caller itself be killed, the server still goes within ten minutes.
    (
        trap 'kill "$nap" 2>/dev/null; exit 0' TERM
        sleep 600 &
        nap=$!
        wait "$nap" && kill "$PULSESINK_PA_PID" 2>/dev/null
    ) >/dev/null 2>&1 &
    PULSESINK_WATCHDOG_PID=$!

    export PULSE_SERVER="unix:$socket"
    for i in $(seq 1 100); do
        timeout 5 pactl info >/dev/null 2>&1 && break
        [ "$i" -eq 100 ] && { echo "pulseaudio does not answer on $socket" >&2; return 1; }
        sleep 0.1
    done

    # Small fragments, so that the file grows as the sound arrives.
    : >"$work/monitor.raw"
    timeout 600 parec --device=cue_sink.monitor --latency-msec=10 --format=s16le --rate=$PULSESINK_RATE \
        --channels=1 --raw >"$work/monitor.raw" 2>"$work/parec.err" &
    PULSESINK_REC_PID=$!
    # The arrival log: the earliest arrival of each byte bounds the wall time of sample 0.
    # The size is read before the clock, so that each line's time is no earlier than the arrival
    # of the bytes it counts.
    python3 -c '
import os, sys, time
path, recorder = sys.argv[1], int(sys.argv[2])
while True:
    try:
        os.kill(recorder, 0)
        size = os.stat(path).st_size
    except OSError:
        break
    print(int(time.time() * 1000), size, flush=True)
    time.sleep(0.002)
' "$work/monitor.raw" "$PULSESINK_REC_PID" >"$work/arrivals.log" 2>/dev/null &
    PULSESINK_LOG_PID=$!
    for i in $(seq 1 500); do
        [ -s "$work/monitor.raw" ] && return 0
        kill -0 "$PULSESINK_REC_PID" 2>/dev/null || { echo "parec ended: $(cat "$work/parec.err")" >&2; return 1; }
        sleep 0.02
    done
    echo "parec recorded nothing within 10 s" >&2
    return 1
}

pulsesink_stop() {
    [ -n "$PULSESINK_REC_PID" ] && pulsesink_stop_pid "$PULSESINK_REC_PID"
    [ -n "$PULSESINK_LOG_PID" ] && pulsesink_stop_pid "$PULSESINK_LOG_PID"
    [ -n "$PULSESINK_PA_PID" ] && pulsesink_stop_pid "$PULSESINK_PA_PID"
    [ -n "$PULSESINK_WATCHDOG_PID" ] && kill "$PULSESINK_WATCHDOG_PID" 2>/dev/null
    PULSESINK_REC_PID="" PULSESINK_LOG_PID="" PULSESINK_PA_PID="" PULSESINK_WATCHDOG_PID=""
    return 0
}
