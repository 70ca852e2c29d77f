#!/usr/bin/env bash
# Pictures of every window of the program after a fixed scenario (bench/shots/windowshots.cpp),
# made four times on a private Xvfb server: under LANG=C.UTF-8 and LANG=ja_JP.UTF-8, each at
# QT_SCALE_FACTOR 1 and 1.5, into OUTDIR/C-1, OUTDIR/C-1.5, OUTDIR/ja_JP-1 and OUTDIR/ja_JP-1.5.
# Fails when the probe fails or a picture is missing. Compare two such folders with
# bench/shots/compare.py.
#   bench/shots/shots.sh BUILD_DIR OUTDIR      (BUILD_DIR with bin/windowshots built)
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR OUTDIR" >&2; exit 2; }
build=$(realpath "$1")
out=$2
probe=$build/bin/windowshots
[ -x "$probe" ] || { echo "$0: $probe is missing (cmake --build $build --target windowshots)" >&2; exit 1; }
pictures=(main-planar graph-planar graph-planar-theory main-linear graph-linear graph-linear-theory help exit-question)

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/common.sh
source "$here/../../scripts/common.sh"
generate_locales ja_JP
# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
use_scratch
# Large enough that every window lies wholly on the screen at 1.5, and the pointer, parked by the
# probe in the bottom-right corner, over none of them.
private_xvfb "$WORK/server" 1920x1200
mkdir -m 700 "$WORK/runtime" "$WORK/home"

for lang in C ja_JP; do
    for scale in 1 1.5; do
        dir=$out/$lang-$scale
        mkdir -p "$dir"
        rm -f "$dir"/*.png
        # Only what the pictures depend on: no desktop settings, style or font setting of the caller.
        if ! env -i PATH="$PATH" HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime" DISPLAY="$DISPLAY_NAME" \
            QT_QPA_PLATFORM=xcb LANG="$lang.UTF-8" QT_SCALE_FACTOR="$scale" \
            "$probe" "$dir" >"$WORK/log" 2>&1; then
            echo "$0: the probe failed under LANG=$lang.UTF-8 at scale $scale:" >&2
            cat "$WORK/log" >&2
            exit 1
        fi
        missing=()
        for name in "${pictures[@]}"; do
            [ -s "$dir/$name.png" ] || missing+=("$name.png")
        done
        if [ ${#missing[@]} -gt 0 ]; then
            echo "$0: under LANG=$lang.UTF-8 at scale $scale the probe wrote no ${missing[*]}:" >&2
            cat "$WORK/log" >&2
            exit 1
        fi
        echo "$lang-$scale: $(tail -n 1 "$WORK/log")"
    done
done
echo "wrote $((4 * ${#pictures[@]})) pictures into $out"
