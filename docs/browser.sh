#!/usr/bin/env bash
# Makes docs/browser-and-desktop.png for the README: the page in Chromium beside the desktop program,
# both just opened.
#   docs/browser.sh BUILD_DIR      (BUILD_DIR/bin/randomwalk and BUILD_DIR/web/randomwalk.html)
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
docs=$(cd "$(dirname "$0")" && pwd)
source "$docs/../scripts/xvfb.sh"
use_scratch

private_xvfb "$WORK/x"
(cd "$build/bin" && DISPLAY=$DISPLAY_NAME QT_QPA_PLATFORM=xcb LANG=ja_JP.UTF-8 XDG_RUNTIME_DIR="$WORK" \
    exec ./randomwalk >"$WORK/log" 2>&1) &
track $!
for _ in $(seq 1 100); do
    DISPLAY=$DISPLAY_NAME xdotool search --name "ランダムウォーク" >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 1
# The main window's inner area lies at 194, 99 pixels without a window manager.
DISPLAY=$DISPLAY_NAME import -window root -crop 642x623+194+99 "$WORK/desktop.png"

/usr/bin/python3 - "$build/web/randomwalk.html" "$WORK/browser.png" <<'PY'
import sys, time
from selenium import webdriver
options = webdriver.ChromeOptions()
for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=690,810", "--hide-scrollbars"):
    options.add_argument(argument)
d = webdriver.Chrome(options=options)
try:
    d.get("file://" + sys.argv[1])
    time.sleep(2)
    d.save_screenshot(sys.argv[2])
finally:
    d.quit()
PY
convert "$WORK/browser.png" "$WORK/desktop.png" -background white -gravity north -splice 0x0 +append \
    "$docs/browser-and-desktop.png"
echo "wrote $docs/browser-and-desktop.png"
