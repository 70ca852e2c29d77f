#!/usr/bin/env bash
# The program readies both cues by itself once its window has painted, before any button is
# pressed, so that the first cue sounds as soon as a later one. Runs the real program (the probe,
# pressing nothing) and waits until its sound log names both cue files.
#   Usage: cues_prepared_test.sh PROBE CUE_FOLDER
set -u
PROBE=$(realpath "${1:?usage: $0 PROBE CUE_FOLDER}")
CUE_FOLDER=${2:?usage: $0 PROBE CUE_FOLDER}
LIMIT_S=${LIMIT_S:-60}
WORK=$(mktemp -d /tmp/cuesprepared.XXXXXX)
PROBE_PID=""
trap '[ -n "$PROBE_PID" ] && kill "$PROBE_PID" 2>/dev/null; rm -rf "$WORK"' EXIT
mkdir -m 700 "$WORK/run"

(cd "$CUE_FOLDER" && XDG_RUNTIME_DIR="$WORK/run" QT_LOGGING_RULES="randomwalk.sound.info=true" \
    exec "$PROBE" "$WORK/stop" 0) >"$WORK/out" 2>"$WORK/err" &
PROBE_PID=$!
prepared() { grep -q 'sound cue "pinpon.wav" from' "$WORK/err" && grep -q 'sound cue "endpinpon.wav" from' "$WORK/err"; }
deadline=$(($(date +%s) + LIMIT_S))
while ! prepared && [ "$(date +%s)" -lt "$deadline" ] && kill -0 "$PROBE_PID" 2>/dev/null; do
    sleep 0.05
done
touch "$WORK/stop"
wait "$PROBE_PID"
rc=$?
PROBE_PID=""
if ! prepared; then
    echo "FAIL: the cues were not readied within ${LIMIT_S} s of the start, with no button pressed"
    sed 's/^/  err: /' "$WORK/err"
    exit 1
fi
[ $rc -eq 0 ] || { echo "FAIL: the probe exited with $rc"; sed 's/^/  err: /' "$WORK/err"; exit 1; }
grep -q cue-requested "$WORK/out" && { echo "FAIL: the probe pressed a button"; exit 1; }
echo "PASS: both cues readied before any press"
