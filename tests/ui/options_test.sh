#!/usr/bin/env bash
# The program's own options answer without a display (no DISPLAY, no WAYLAND_DISPLAY, the xcb
# platform asked for): --help and --version print and exit 0; a bad --scale is one line on stderr
# and exit status 2. An argument that neither the program nor Qt knows is refused the same way
# (checked on the offscreen platform, since Qt's own options are taken out once Qt starts).
#   Usage: options_test.sh PROGRAM VERSION
set -u
PROGRAM=${1:?usage: $0 PROGRAM VERSION}
VERSION=${2:?usage: $0 PROGRAM VERSION}
WORK=$(mktemp -d /tmp/optionstest.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -m 700 "$WORK/run"
export XDG_RUNTIME_DIR="$WORK/run"
PLATFORM=xcb
failures=0

# check NAME STATUS STDOUT_PATTERN STDERR_LINES ARGS...
check() {
    local name=$1 status=$2 pattern=$3 lines=$4
    shift 4
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=$PLATFORM timeout 60 "$PROGRAM" "$@" >"$WORK/out" 2>"$WORK/err"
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

PLATFORM=offscreen
check unknown-option 2 "^randomwalk: unknown option '--bogus' \\(see randomwalk --help\\)\$" 1 --bogus
check unknown-single-dash 2 "^randomwalk: unknown option '-bogus'" 1 -bogus
check plain-argument 2 "^randomwalk: unexpected argument 'results.csv'" 1 results.csv
check unknown-after-qt-options 2 "^randomwalk: unknown option '--bogus'" 1 -style fusion --scale 1.5 -reverse --bogus
exit $((failures > 0))
