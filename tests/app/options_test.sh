#!/usr/bin/env bash
# The program's own options answer without a display (no DISPLAY, no WAYLAND_DISPLAY, the xcb
# platform asked for): --help and --version print and exit 0; a bad --scale is one line on stderr
# and exit status 2.   Usage: options_test.sh PROGRAM VERSION
set -u
PROGRAM=${1:?usage: $0 PROGRAM VERSION}
VERSION=${2:?usage: $0 PROGRAM VERSION}
WORK=$(mktemp -d /tmp/optionstest.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0

# check NAME STATUS STDOUT_PATTERN STDERR_LINES ARGS...
check() {
    local name=$1 status=$2 pattern=$3 lines=$4
    shift 4
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$PROGRAM" "$@" >"$WORK/out" 2>"$WORK/err"
    local got=$?
    local problem=""
    [ $got -eq "$status" ] || problem="exit status $got, not $status"
    grep -qE "$pattern" "$WORK/out" "$WORK/err" || problem="$problem; no line matches '$pattern'"
    [ "$(wc -l <"$WORK/err")" -eq "$lines" ] || problem="$problem; $(wc -l <"$WORK/err") lines on stderr, not $lines"
    if [ -n "$problem" ]; then
        echo "FAIL $name: ${problem#; }"
        sed 's/^/  out: /' "$WORK/out"
        sed 's/^/  err: /' "$WORK/err"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

check help 0 '^Usage: randomwalk .*--scale' 0 --help
check help-among-qt-options 0 '^Usage: randomwalk' 0 -platform xcb --help
check version 0 "^randomwalk $VERSION\$" 0 --version
check scale-not-a-number 2 "^randomwalk: --scale takes .* not 'big'" 1 --scale big
check scale-too-large 2 "^randomwalk: --scale takes .* not '9'" 1 --scale 9
check scale-without-value 2 '^randomwalk: --scale needs' 1 --scale
# A good option still needs a display, and says so in one line.
check scale-without-display 1 '^randomwalk: no display' 1 --scale 2
exit $((failures > 0))
