#!/usr/bin/env bash
# Is the help cue really heard? Starts a private headless PulseAudio server whose only sink is a
# null sink, records that sink's monitor while the probe does what the help button does, and
# checks with sox that the recording is loud within the first second after the cue was asked for.
#
# Usage: cue_sound_test.sh PROBE CUE_FOLDER
#   PROBE       the help_cue_probe executable
#   CUE_FOLDER  the folder holding pinpon.wav; the probe runs there, as the program does
# Exits 77 (a skip) when this machine has no PulseAudio or sox.
set -u

PROBE=$(realpath "${1:?usage: $0 PROBE CUE_FOLDER}")
CUE_FOLDER=${2:?usage: $0 PROBE CUE_FOLDER}
SKIP=77
RATE=44100
# The cue peaks near 0.45 of full scale; a tenth of that is far above any rounding noise.
MIN_PEAK=0.05
MIN_RMS=0.01

for tool in pulseaudio parec pactl sox timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: '$tool' is not installed, so the cue cannot be heard here (Debian: pulseaudio, pulseaudio-utils, sox)"
        exit $SKIP
    fi
done

WORK=$(mktemp -d /tmp/cuesound.XXXXXX)
PA_PID=""
REC_PID=""
WATCHDOG_PID=""

stop_pid() { # stop_pid PID: TERM, up to 5 s of grace, then KILL
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for i in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

cleanup() {
    [ -n "$REC_PID" ] && stop_pid "$REC_PID"
    [ -n "$PA_PID" ] && stop_pid "$PA_PID"
    [ -n "$WATCHDOG_PID" ] && kill "$WATCHDOG_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "FAIL: $*"
    [ -s "$WORK/probe.err" ] && { echo "--- probe stderr"; cat "$WORK/probe.err"; }
    [ -s "$WORK/pulseaudio.log" ] && { echo "--- pulseaudio log (last lines)"; tail -n 15 "$WORK/pulseaudio.log"; }
    exit 1
}

# A server of our own, in private folders: we run as root, and neither a user's nor the system's
# server, cookie or configuration may be touched or used.
mkdir -p "$WORK/run/pulse" "$WORK/home" "$WORK/config" "$WORK/state"
chmod 700 "$WORK/run" "$WORK/run/pulse"
export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config"
export PULSE_RUNTIME_PATH="$WORK/run/pulse" PULSE_STATE_PATH="$WORK/state"
unset PULSE_SERVER PULSE_SINK PULSE_SOURCE DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
SOCKET="$WORK/run/pulse/native"

# --system=no and a private runtime path let root run a per-user server; norewinds=1 keeps the
# null sink from rewinding when the cue's stream starts, which would lose its beginning from
# the recording.
timeout 20 pulseaudio --daemonize=yes --system=no --exit-idle-time=-1 --disallow-exit -n \
    --use-pid-file=yes --log-target="file:$WORK/pulseaudio.log" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$SOCKET" \
    --load="module-null-sink sink_name=cue_sink norewinds=1" ||
    fail "pulseaudio did not start"
PA_PID=$(cat "$PULSE_RUNTIME_PATH/pid" 2>/dev/null)
[ -n "$PA_PID" ] || fail "pulseaudio wrote no pid file"
# Should this script itself be killed, the server still goes within two minutes.
(
    trap 'kill "$nap" 2>/dev/null; exit 0' TERM
    sleep 120 &
    nap=$!
    wait "$nap" && kill "$PA_PID" 2>/dev/null
) >/dev/null 2>&1 &
WATCHDOG_PID=$!

export PULSE_SERVER="unix:$SOCKET"
for i in $(seq 1 50); do
    timeout 5 pactl info >/dev/null 2>&1 && break
    [ "$i" -eq 50 ] && fail "pulseaudio does not answer on $SOCKET"
    sleep 0.1
done

# Raw 16-bit mono samples with small fragments, so the file grows as the sound arrives.
timeout 40 parec --device=cue_sink.monitor --latency-msec=20 --format=s16le --rate=$RATE --channels=1 \
    --raw >"$WORK/monitor.raw" 2>"$WORK/parec.err" &
REC_PID=$!
for i in $(seq 1 250); do
    [ -s "$WORK/monitor.raw" ] && break
    kill -0 "$REC_PID" 2>/dev/null || fail "parec ended: $(cat "$WORK/parec.err")"
    [ "$i" -eq 250 ] && fail "parec recorded nothing within 5 s"
    sleep 0.02
done
RECORDING_STARTED=$(date +%s%3N)

(cd "$CUE_FOLDER" && QT_QPA_PLATFORM=offscreen timeout 30 "$PROBE" 1500) >"$WORK/probe.out" 2>"$WORK/probe.err"
PROBE_RC=$?
[ $PROBE_RC -eq 0 ] || fail "the probe exited with $PROBE_RC"
sleep 0.3
stop_pid "$REC_PID"
REC_PID=""

CUE_REQUESTED=$(awk '/^cue-requested-ms/ {print $2}' "$WORK/probe.out")
[ -n "$CUE_REQUESTED" ] || fail "the probe did not ask for the cue"
OFFSET=$(awk -v c="$CUE_REQUESTED" -v r="$RECORDING_STARTED" 'BEGIN { o = (c - r) / 1000; printf "%.3f", (o < 0 ? 0 : o) }')

RAW=(-t raw -r $RATE -e signed -b 16 -c 1)
stat_of() { # stat_of START LENGTH FIELD: one sox statistic of a stretch of the recording
    sox "${RAW[@]}" "$WORK/monitor.raw" -n trim "$1" "$2" stat 2>&1 | awk -v f="$3" -F: '$1 ~ f {gsub(/ /, "", $2); print $2}'
}
TOTAL=$(stat_of 0 3600 "^Length")
PEAK=$(stat_of "$OFFSET" 1.0 "^Maximum amplitude")
RMS=$(stat_of "$OFFSET" 1.0 "^RMS +amplitude")
BEFORE=$(awk -v o="$OFFSET" 'BEGIN { exit !(o > 0.05) }' && stat_of 0 "$OFFSET" "^Maximum amplitude")
echo "recording ${TOTAL}s; cue asked for at ${OFFSET}s; in the second after it: peak ${PEAK:-?}, rms ${RMS:-?}; before it: peak ${BEFORE:-n/a}"

[ -n "$PEAK" ] && [ -n "$RMS" ] || fail "sox could not measure the recording (too short?)"
awk -v p="$PEAK" -v r="$RMS" -v mp=$MIN_PEAK -v mr=$MIN_RMS 'BEGIN { exit !(p >= mp && r >= mr) }' ||
    fail "the cue was not heard within one second (peak $PEAK < $MIN_PEAK or rms $RMS < $MIN_RMS)"
if [ -n "$BEFORE" ]; then
    awk -v b="$BEFORE" -v mp=$MIN_PEAK 'BEGIN { exit !(b < mp) }' ||
        fail "the sink was already loud before the cue (peak $BEFORE): the measurement proves nothing"
fi
echo "PASS: the help cue sounded"
