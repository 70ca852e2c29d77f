#!/usr/bin/python3
"""The page against its budgets, each figure beside the desktop's where there is one:
  - the size of randomwalk.html: at most 1 MB;
  - first paint in headless Chromium with the processor slowed 6 times (as on a low-end
    Chromebook): at most 1 s. The browser's first contentful paint, from the start of navigation:
    the page paints nothing with content before the main window (median of RUNS loads, each in a
    new browser, with the time the main window was made, its mark "rw-first-window", beside it);
  - a whole run (the start button, then 210 s: 51 trials and the tick that ends the run): at most
    1% of one core in all of Chromium's processes, read from /proc, and each kind of process
    (browser, renderer, GPU) on its own. Beside it two floors, each over 30 s in the same browser:
    a bare page that changes one bordered label's text ten times a second, as the readouts change
    (no page that shows the walk can cost less), and a bare page whose timer ticks ten times a
    second and changes nothing (no page that staggers the walker on time can cost less).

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
    """User and system ticks of every process below the driver (the browser and its children), by
    kind of process: Chromium's --type (renderer, gpu-process...), or browser."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                with open(f"/proc/{entry}/cmdline") as f:
                    words = f.read().replace("\0", " ").split()  # Chromium rewrites its children's
                kind = next((w[len("--type="):] for w in words if w.startswith("--type=")), "browser")
                children.setdefault(int(fields[1]), []).append((int(entry), kind, int(fields[11]) + int(fields[12])))
            except OSError:
                pass
    kinds = {}
    pending = [driver_pid]
    while pending:
        for pid, kind, ticks in children.get(pending.pop(), []):
            kinds[kind] = kinds.get(kind, 0) + ticks
            pending.append(pid)
    return kinds


def shares(before, after, seconds):
    """Percent of one core, in all and by kind of process (the kinds that used any)."""
    used = {k: 100 * (after.get(k, 0) - before.get(k, 0)) / TICKS / seconds for k in after}
    parts = ", ".join(f"{k} {v:.2f}%" for k, v in sorted(used.items()) if v >= 0.01)
    return sum(used.values()), parts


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

FLOORS = {
    "a label changed ten times a second": """<!DOCTYPE html><html><body>
<div id="a" style="position:absolute;left:10px;top:10px;width:60px;height:30px;border:1px solid #000">0</div>
<script>let n = 0; setInterval(() => { document.getElementById("a").textContent = String(++n % 31); }, 100);</script>
</body></html>""",
    "a timer ticking ten times a second": """<!DOCTYPE html><html><body>
<script>let n = 0; setInterval(() => { ++n; }, 100);</script>
</body></html>""",
}

if whole_run:
    floors = []
    for name, text in FLOORS.items():
        with tempfile.NamedTemporaryFile("w", suffix=".html", delete=False) as floor:
            floor.write(text)
        d = browser()
        try:
            d.get("file://" + floor.name)
            time.sleep(2)
            pid = d.service.process.pid
            start = chromium_ticks(pid)
            time.sleep(30)
            floors.append((name, *shares(start, chromium_ticks(pid), 30)))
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
        share, parts = shares(start, chromium_ticks(pid), 210)
        recorded = d.find_element(By.CSS_SELECTOR, 'section[data-name="Form1"] [data-name="kr(51)"]').text
    finally:
        d.quit()
    print(f"whole run: {share:.2f}% of one core over 210 s (budget 1%; {parts}); trial 51 recorded: {recorded != ''}")
    for name, floor_share, floor_parts in floors:
        print(f"  floor, {name}: {floor_share:.2f}% ({floor_parts})")
