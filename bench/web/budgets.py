#!/usr/bin/python3
"""The page against its budgets, each figure beside the desktop's where there is one:
  - the size of randomwalk.html: at most 1 MB;
  - first paint in headless Chromium with the processor slowed 6 times (as on a low-end
    Chromebook): at most 1 s. The browser's first contentful paint, from the start of navigation:
    the page paints nothing with content before the main window (median of RUNS loads, each in a
    new browser, with the time the main window was made, its mark "rw-first-window", beside it);
  - a whole run (the start button, then 210 s: 51 trials and the tick that ends the run): at most
    1% of one core in all of Chromium's processes, read from /proc. Beside it the floor: a bare
    page that changes one bordered label's text ten times a second, as the readouts change, over
    30 s in the same browser; no page that shows the walk can cost less.

    bench/web/budgets.py build/web/randomwalk.html [RUNS] [--no-run]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.common.by import By

page = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2].isdigit() else 7
whole_run = "--no-run" not in sys.argv
TICKS = os.sysconf("SC_CLK_TCK")


def browser():
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1100,900"):
        options.add_argument(argument)
    return webdriver.Chrome(options=options)


def first_paint(d):
    d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 6})
    d.get("file://" + page)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        times = d.execute_script("""
            const paint = performance.getEntriesByName("first-contentful-paint")[0];
            const mark = performance.getEntriesByName("rw-first-window")[0];
            return paint && mark ? [paint.startTime, mark.startTime] : null;""")
        if times:
            return times
        time.sleep(0.05)
    raise SystemExit("budgets.py: the main window did not paint within 60 s")


def chromium_ticks(driver_pid):
    """User and system ticks of every process below the driver (the browser and its children)."""
    total = 0
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append((int(entry), int(fields[11]) + int(fields[12])))
            except OSError:
                pass
    pending = [driver_pid]
    while pending:
        for pid, ticks in children.get(pending.pop(), []):
            total += ticks
            pending.append(pid)
    return total


size = os.path.getsize(page)
print(f"page size: {size / 1024:.0f} KiB ({size / 1048576:.2f} MB; budget 1 MB)")
paints = []
for _ in range(runs):
    d = browser()
    try:
        paints.append(first_paint(d))
    finally:
        d.quit()
painted = [p for p, _ in paints]
made = [m for _, m in paints]
print(f"first paint at 6x slower processor: median of {runs} {statistics.median(painted):.0f} ms "
      f"(min {min(painted):.0f}, max {max(painted):.0f}; budget 1000 ms); "
      f"main window made at {statistics.median(made):.0f} ms")

FLOOR = """<!DOCTYPE html><html><body>
<div id="a" style="position:absolute;left:10px;top:10px;width:60px;height:30px;border:1px solid #000">0</div>
<script>let n = 0; setInterval(() => { document.getElementById("a").textContent = String(++n % 31); }, 100);</script>
</body></html>"""

if whole_run:
    with tempfile.NamedTemporaryFile("w", suffix=".html", delete=False) as floor:
        floor.write(FLOOR)
    d = browser()
    try:
        d.get("file://" + floor.name)
        time.sleep(2)
        pid = d.service.process.pid
        start = chromium_ticks(pid)
        time.sleep(30)
        floor_share = 100 * (chromium_ticks(pid) - start) / TICKS / 30
    finally:
        d.quit()
        os.unlink(floor.name)

    d = browser()
    try:
        d.get("file://" + page)
        time.sleep(2)
        pid = d.service.process.pid
        start = chromium_ticks(pid)
        d.find_element(By.CSS_SELECTOR, 'section[data-name="Form1"] [data-name="Command6"]').click()
        time.sleep(210)
        used = (chromium_ticks(pid) - start) / TICKS
        recorded = d.find_element(By.CSS_SELECTOR, 'section[data-name="Form1"] [data-name="kr(51)"]').text
    finally:
        d.quit()
    print(f"whole run: {used:.2f} s of processor time over 210 s: {100 * used / 210:.2f}% of one core "
          f"(budget 1%); trial 51 recorded: {recorded != ''}; the floor page: {floor_share:.2f}%")
