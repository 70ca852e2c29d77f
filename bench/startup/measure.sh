#!/usr/bin/env bash
# Start-up time to first paint and peak memory of the program, next to a bare Qt window, each
# started RUNS times on a private Xvfb server.   bench/startup/measure.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR [RUNS]}")
runs=${2:-10}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb

# A pixel in the left end of the title banner (Label70 at 2040, 0 twips; the inner area at 194, 99),
# clear of its text.
measure() {
    local name=$1
    shift
    for _ in $(seq 1 "$runs"); do
        (cd "$build/bin" && "$build/bin/firstpaint" 333 121 00ff00 -- "$@")
    done | sort -t= -k2 -n | awk -v name="$name" '
        { split($1, a, "="); split($2, b, "="); t[NR] = a[2]; m[NR] = b[2] }
        END { printf "%-12s median first paint %6.1f ms (min %.1f, max %.1f), peak RSS %d KiB\n",
                     name, t[int((NR + 1) / 2)], t[1], t[NR], m[int((NR + 1) / 2)] }'
}
measure randomwalk "$build/bin/randomwalk"
measure bare-window "$build/bin/barewindow"
