#!/usr/bin/env bash
# Makes the README's pictures of the class window with a class's hand-ins as they arrive (35 named
# pupils: a learning platform's ZIP and a chat, a copy taken during a run, a note; docs/classhandins.py):
#   docs/class-window.png       the desktop on a school laptop's 1366 x 768 screen at a projector's
#                               1.5 times, with a window manager, opened with randomwalk --class
#   docs/class-window-page.png  the page in a Chromebook-sized tab (1366 x 633)
#   docs/class-window-wide.png  the page on a projector's full-HD screen (1920 x 1080)
#   docs/classwindow.sh BUILD_DIR      (BUILD_DIR/bin/randomwalk, randomwalk-sim and web/randomwalk.html)
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
docs=$(cd "$(dirname "$0")" && pwd)
source "$docs/../scripts/xvfb.sh"
use_scratch

/usr/bin/python3 "$docs/classhandins.py" "$build/bin/randomwalk-sim" "$WORK/class"
files=("$WORK/class/提出物.zip" "$WORK/class/チャット.txt" "$WORK/class/途中のコピー.txt" "$WORK/class/メモ.txt")

private_xvfb "$WORK/x" 1366x768
DISPLAY=$DISPLAY_NAME openbox >/dev/null 2>&1 &
track $!
(cd "$build/bin" && DISPLAY=$DISPLAY_NAME QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1.5 LANG=ja_JP.UTF-8 \
    XDG_RUNTIME_DIR="$WORK/x" exec ./randomwalk --class "${files[@]}" >"$WORK/log" 2>&1) &
track $!
for _ in $(seq 1 100); do
    DISPLAY=$DISPLAY_NAME xdotool search --name "クラスの結果" >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 3
DISPLAY=$DISPLAY_NAME import -window root "$docs/class-window.png"
echo "wrote $docs/class-window.png"

/usr/bin/python3 - "$build/web/randomwalk.html" "$docs" "${files[@]}" <<'PY'
import os, sys, time
sys.path.insert(0, os.path.join(sys.argv[2], "..", "tests", "web"))
import class_test
from browsers import chromium, wait
from selenium.webdriver.common.by import By
page, docs, files = sys.argv[1], sys.argv[2], sys.argv[3:]
class_test.page = page
for size, name in (((1366, 633), "class-window-page.png"), ((1920, 1080), "class-window-wide.png")):
    d = chromium()
    try:
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                          {"width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": False})
        d.get("file://" + page)
        class_test.open_class_window(d)
        d.execute_cdp_cmd("Page.setInterceptFileChooserDialog", {"enabled": True})
        class_test.pick(d, "ファイルを追加...", files)
        wait(d, lambda: class_test.count(d) == "平面移動　35 人　1785 回", "the class's 35 pupils")
        time.sleep(1)
        d.save_screenshot(os.path.join(docs, name))
        print("wrote", os.path.join(docs, name))
    finally:
        d.quit()
PY
