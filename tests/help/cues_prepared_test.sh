#!/usr/bin/env bash
# The program readies both cues by itself once its window has painted, before any button is
# pressed, so that the first cue sounds as soon as a later one. Runs the real program (the probe,
# pressing nothing), which ends once its sound log has named both cue files, or after 60 s.
#   Usage: cues_prepared_test.sh PROBE CUE_FOLDER
set -u
PROBE=$(realpath "${1:?usage: $0 PROBE CUE_FOLDER}")
CUE_FOLDER=${2:?usage: $0 PROBE CUE_FOLDER}
WORK=$(mktemp -d /tmp/cuesprepared.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -m 700 "$WORK/run"

(cd "$CUE_FOLDER" && XDG_RUNTIME_DIR="$WORK/run" QT_LOGGING_RULES="randomwalk.sound.info=true" \
    exec "$PROBE" prepared 0) >"$WORK/out" 2>"$WORK/err"
rc=$?
if [ $rc -ne 0 ]; then
    echo "FAIL: the cues were not readied with no button pressed (probe exit status $rc)"
    sed 's/^/  err: /' "$WORK/err"
    exit 1
fi
echo "PASS: both cues readied before any press"
