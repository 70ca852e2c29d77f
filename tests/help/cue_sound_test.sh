#!/usr/bin/env bash
# Is the help cue really heard? Records a private null sink (pulsesink.sh) while the probe
# presses the help button, and waits until the recording holds a second of loud sound after the
# press; only then is the probe told to end. A loaded machine only makes the wait longer: the
# limit is generous and is not what is checked.
#
# Usage: cue_sound_test.sh PROBE CUE_FOLDER
#   PROBE       the help_cue_probe executable
#   CUE_FOLDER  the folder holding pinpon.wav; the probe runs there, as the program does
# Exits 77 (a skip) when this machine has no PulseAudio, sox or python3.
set -u

HERE=$(dirname "$(realpath "$0")")
PROBE=$(realpath "${1:?usage: $0 PROBE CUE_FOLDER}")
CUE_FOLDER=${2:?usage: $0 PROBE CUE_FOLDER}
SKIP=77
# The cue peaks near 0.45 of full scale; a tenth of that is far above any rounding noise.
MIN_PEAK=0.05
MIN_RMS=0.01
LIMIT_S=60

source "$HERE/pulsesink.sh"
missing=$(pulsesink_missing_tools)
if [ -n "$missing" ]; then
    echo "SKIP: not installed: $missing; the cue cannot be heard here (Debian: pulseaudio, pulseaudio-utils, sox)"
    exit $SKIP
fi

WORK=$(mktemp -d /tmp/cuesound.XXXXXX)
PROBE_PID=""
cleanup() {
    [ -n "$PROBE_PID" ] && pulsesink_stop_pid "$PROBE_PID"
    pulsesink_stop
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

pulsesink_start "$WORK" 2>"$WORK/start.err" || fail "$(cat "$WORK/start.err")"

(cd "$CUE_FOLDER" && exec "$PROBE" "$WORK/stop") >"$WORK/probe.out" 2>"$WORK/probe.err" &
PROBE_PID=$!

deadline=$(($(date +%s) + LIMIT_S))
heard=""
while [ "$(date +%s)" -lt "$deadline" ]; do
    kill -0 "$PROBE_PID" 2>/dev/null || break
    requested=$(awk '/^cue-requested-ms/ {print $2}' "$WORK/probe.out")
    if [ -n "$requested" ] &&
        "$HERE/cue_onsets.py" "$WORK/monitor.raw" "$WORK/arrivals.log" "$PULSESINK_RATE" $MIN_PEAK 1.0 \
            "$requested" >"$WORK/onsets.txt"; then
        heard=yes
        break
    fi
    sleep 0.2
done
touch "$WORK/stop"
wait "$PROBE_PID"
PROBE_RC=$?
PROBE_PID=""

[ -n "$requested" ] || fail "the probe did not ask for the cue (exit status $PROBE_RC)"
cat "$WORK/onsets.txt"
[ -n "$heard" ] || fail "the cue was not heard within ${LIMIT_S} s of the press"
[ $PROBE_RC -eq 0 ] || fail "the probe exited with $PROBE_RC"
read -r PEAK RMS < <(awk '/^cue 1:/ {gsub(",", ""); print $7, $9}' "$WORK/onsets.txt")
BEFORE=$(awk '/^quiet before:/ {print $4}' "$WORK/onsets.txt")
awk -v p="$PEAK" -v r="$RMS" -v mp=$MIN_PEAK -v mr=$MIN_RMS 'BEGIN { exit !(p >= mp && r >= mr) }' ||
    fail "the cue was too quiet (peak $PEAK < $MIN_PEAK or rms $RMS < $MIN_RMS)"
awk -v b="$BEFORE" -v mp=$MIN_PEAK 'BEGIN { exit !(b < mp) }' ||
    fail "the sink was already loud before the cue (peak $BEFORE): the measurement proves nothing"
echo "PASS: the help cue sounded"
