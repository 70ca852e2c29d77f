#!/usr/bin/env bash
# Makes the README's pictures of the window in which the number of staggers changes, at N = 120 in
# planar mode after a pupil's 51 trials: docs/staggers-window.png, the desktop as a projector shows it
# (every window 1.5 times as large), and docs/staggers-window-page.png, the page on a Chromebook's tab
# (1366 x 633).
#   docs/staggerswindow.sh BUILD_DIR      (BUILD_DIR/bin/randomwalk and BUILD_DIR/web/randomwalk.html)
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
docs=$(cd "$(dirname "$0")" && pwd)
source "$docs/../scripts/xvfb.sh"
use_scratch

private_xvfb "$WORK/x" 1920x1080
(cd "$build/bin" && DISPLAY=$DISPLAY_NAME QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1.5 LANG=ja_JP.UTF-8 \
    XDG_RUNTIME_DIR="$WORK/x" exec ./randomwalk >"$WORK/log" 2>&1) &
track $!
export DISPLAY=$DISPLAY_NAME
for _ in $(seq 1 100); do
    xdotool search --name "ランダムウォーク" >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 1
# The main window's menu, by a right click on its table; its last entry opens the window (over the
# main window: the screen at 1.5 times has no room beside it), the number of staggers selected.
xdotool mousemove 600 300 click 3
sleep 0.5
xdotool key Up Return
for _ in $(seq 1 100); do
    xdotool search --name "ふらつき回数を変えて調べる" >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 1
xdotool type --delay 150 120
sleep 0.5
# Where it lies: the program moves its windows together to keep the main window on the screen.
eval "$(xdotool search --name "ふらつき回数を変えて調べる" getwindowgeometry --shell | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
# 51 回ためす: 120, 5820 twips in the window, 1800 x 480, at 1.5 times.
xdotool mousemove $((X + 12 + 90)) $((Y + 582 + 36)) click 1
sleep 1
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" "$docs/staggers-window.png"
echo "wrote $docs/staggers-window.png"

/usr/bin/python3 - "$build/web/randomwalk.html" "$docs/staggers-window-page.png" <<'PY'
import sys, time
from selenium import webdriver
from selenium.webdriver.support.ui import WebDriverWait

options = webdriver.ChromeOptions()
for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars"):
    options.add_argument(argument)
d = webdriver.Chrome(options=options)
try:
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {"width": 1366, "height": 633, "deviceScaleFactor": 1,
                                                             "mobile": False})
    d.get("file://" + sys.argv[1])
    wait = WebDriverWait(d, 60, poll_frequency=0.1).until
    wait(lambda _: d.execute_script(
        "return !!document.querySelector('section[data-name=\"Form1\"] [data-name=\"Command6\"]:not(:disabled)')"))
    d.execute_script("""
        document.querySelector('section[data-name="Form1"] .rw-menu-button').click();
        [...document.querySelectorAll(".rw-menu button")].find((b) => b.textContent === "ふらつき回数を変えて調べる...").click();""")
    said = "return document.querySelector('section[data-name=\"FormStaggers\"] [data-name=\"LabelSaid\"]')?.textContent || ''"
    wait(lambda _: d.execute_script(said).startswith("30 回"))
    for digit in "120":
        for kind in ("keyDown", "keyUp"):
            d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": kind, "key": digit, "code": "Digit" + digit,
                                                         "text": digit if kind == "keyDown" else "",
                                                         "windowsVirtualKeyCode": ord(digit)})
    wait(lambda _: d.execute_script(said).startswith("120 回"))
    d.execute_script("document.querySelector('section[data-name=\"FormStaggers\"] [data-name=\"CommandTry\"]').click()")
    wait(lambda _: d.execute_script(
        "return document.querySelector('section[data-name=\"FormStaggers\"] [data-name=\"LabelTry\"]').textContent")
        .startswith("ためした"))
    time.sleep(0.5)
    d.save_screenshot(sys.argv[2])
finally:
    d.quit()
PY
echo "wrote $docs/staggers-window-page.png"
