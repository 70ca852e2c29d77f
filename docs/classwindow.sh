#!/usr/bin/env bash
# Makes the README's screenshot of the class window as a projector shows it (every window 1.5 times
# as large): forty pupils' saved results, made from the simulator's runs of one seed, and a file
# that is no results, opened with randomwalk --class.
#   docs/classwindow.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
docs=$(cd "$(dirname "$0")" && pwd)
source "$docs/../scripts/xvfb.sh"
use_scratch

mkdir -p "$WORK/class"
"$build/bin/randomwalk-sim" --runs 40 --seed 2026 --csv | /usr/bin/python3 -c '
import collections, csv, sys
pupils = collections.defaultdict(list)
for row in csv.DictReader(sys.stdin):
    pupils[int(row["run"])].append(row)
for run, rows in pupils.items():
    lines = ["平面移動", "回数,ｘ座標,ｙ座標,距離"] + [",".join((r["trial"], r["x"], r["y"], r["distance"])) for r in rows]
    lines.append("平均,,,%.1f" % (sum(float(r["distance"]) for r in rows) / len(rows)))
    with open(f"{sys.argv[1]}/ランダムウォーク-20261214-0905{run:02d}.csv", "w", encoding="utf-8-sig", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")' "$WORK/class"
printf '授業のメモ\n' >"$WORK/class/メモ.txt"

private_xvfb "$WORK/x" 1920x1080
(cd "$build/bin" && DISPLAY=$DISPLAY_NAME QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1.5 LANG=ja_JP.UTF-8 \
    XDG_RUNTIME_DIR="$WORK/x" exec ./randomwalk --class "$WORK"/class/*.csv "$WORK/class/メモ.txt" >"$WORK/log" 2>&1) &
track $!
sleep 5
# The class window's inner area lies at 2910, 1965 twips, 9630 x 8220 twips, at 1.5 times.
DISPLAY=$DISPLAY_NAME import -window root -crop 963x806+291+196 "$docs/class-window.png"
echo "wrote $docs/class-window.png"
