#!/usr/bin/python3
"""The page against its budgets, each figure beside a bare page's, measured in the same run:
  - the size of randomwalk.html: at most 1 MB;
  - first paint in headless Chromium with the processor slowed 6 times (as on a low-end
    Chromebook): at most 1.5 times a bare page's that holds one line of Japanese text. The
    browser's first contentful paint, from the start of navigation: the page paints nothing with
    content before the whole main window (median of RUNS loads of each, the two taking turns, each
    in a new browser; beside it the times the main window's sketch was painted, its mark
    "rw-sketch", and the program's own main window was made, its mark "rw-first-window");
  - a whole run (the start button, then 210 s: 51 trials and the tick that ends the run): at most
    1.2 times its floor, a bare page that changes one bordered label's text ten times a second, as
    the readouts change (no page that shows the walk can cost less), each in all of Chromium's
    processes, read from /proc, and each kind of process (browser, renderer, GPU) on its own. Beside
    them a second floor, a bare page whose timer ticks ten times a second and changes nothing (no
    page that staggers the walker on time can cost less). The floors are measured over 30 s in the
    same run, before the page, and the first floor again after it: the ratio is taken against the
    mean of the two. Each floor is clicked first, as the page's start button is: a pointer resting
    on a page makes the browser look again at what is under it after every layout (some 0.6 % of a
    core in the browser's process alone, and more in the renderer, for the one label), a cost of
    the pointer, not of the page.
With --beside OTHER, another build of the page (an older one, say) is measured in the same run, in
turn with the page and the bare page, and its figures given under the page's.

    bench/web/budgets.py build/web/randomwalk.html [RUNS] [--no-run] [--beside OTHER.html]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By

page = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2].isdigit() else 7
whole_run = "--no-run" not in sys.argv
pages = [page]
if "--beside" in sys.argv:
    pages.append(os.path.abspath(sys.argv[sys.argv.index("--beside") + 1]))
TICKS = os.sysconf("SC_CLK_TCK")


def browser():
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1100,900"):
        options.add_argument(argument)
    return webdriver.Chrome(options=options)


def first_paint(path):
    """The first contentful paint of the page at path, in ms from the start of navigation, and the
    page's marks of its main window (None where it has none), in a new browser."""
    d = browser()
    try:
        d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 6})
        d.get("file://" + path)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            times = d.execute_script("""
                const at = (name) => performance.getEntriesByName(name)[0]?.startTime ?? null;
                const paint = at("first-contentful-paint");
                const made = at("rw-first-window");
                return paint !== null && (made !== null || !window.RW) ? [paint, at("rw-sketch"), made] : null;""")
            if times:
                return times
            time.sleep(0.05)
    finally:
        d.quit()
    raise SystemExit(f"budgets.py: {path} did not paint within 60 s")


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else float("nan")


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


BARE = """<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8"><title>足どり</title></head>
<body><p>酔っぱらいの足どり(ランダムウォーク)</p></body></html>"""

for path in pages:
    size = os.path.getsize(path)
    print(f"{path}: {size / 1024:.0f} KiB ({size / 1048576:.2f} MB; budget 1 MB)")
with tempfile.NamedTemporaryFile("w", suffix=".html", delete=False) as bare:
    bare.write(BARE)
try:
    bare_paints, paints = [], {path: [] for path in pages}
    for _ in range(runs):
        bare_paints.append(first_paint(bare.name)[0])
        for path in pages:
            paints[path].append(first_paint(path))
finally:
    os.unlink(bare.name)
bare_median = statistics.median(bare_paints)
print(f"first paint at 6x slower processor, median of {runs} loads each, taking turns: "
      f"bare page {bare_median:.0f} ms (min {min(bare_paints):.0f}, max {max(bare_paints):.0f})")
for path in pages:
    painted = [p for p, _, _ in paints[path]]
    print(f"  {path}: {statistics.median(painted):.0f} ms (min {min(painted):.0f}, max {max(painted):.0f}): "
          f"{statistics.median(painted) / bare_median:.2f} times the bare page's (budget 1.5); "
          f"the main window's sketch made at {median(s for _, s, _ in paints[path]):.0f} ms, "
          f"the program's main window made at {median(m for _, _, m in paints[path]):.0f} ms")

FLOORS = {
    "a label changed ten times a second": """<!DOCTYPE html><html><body>
<div id="a" style="position:absolute;left:10px;top:10px;width:60px;height:30px;border:1px solid #000">0</div>
<script>let n = 0; setInterval(() => { document.getElementById("a").textContent = String(++n % 31); }, 100);</script>
</body></html>""",
    "a timer ticking ten times a second": """<!DOCTYPE html><html><body>
<script>let n = 0; setInterval(() => { ++n; }, 100);</script>
</body></html>""",
}

def floor_share(text):
    """The share of one core of a floor page over 30 s, and its parts by kind of process."""
    with tempfile.NamedTemporaryFile("w", suffix=".html", delete=False) as floor:
        floor.write(text)
    d = browser()
    try:
        d.get("file://" + floor.name)
        clicked = ActionBuilder(d)  # on the label, where the first floor has one
        clicked.pointer_action.move_to_location(40, 25).click()
        clicked.perform()
        time.sleep(2)
        pid = d.service.process.pid
        start = chromium_ticks(pid)
        time.sleep(30)
        return shares(start, chromium_ticks(pid), 30)
    finally:
        d.quit()
        os.unlink(floor.name)


if whole_run:
    floors = [(name, *floor_share(text)) for name, text in FLOORS.items()]
    for name, share, parts in floors:
        print(f"whole run's floor, {name}: {share:.2f}% of one core ({parts})")
    runs_of_page = []
    for path in pages:
        d = browser()
        try:
            d.get("file://" + path)
            time.sleep(2)
            pid = d.service.process.pid
            start = chromium_ticks(pid)
            d.find_element(By.CSS_SELECTOR, 'section[data-name="Form1"] [data-name="Command6"]').click()
            time.sleep(210)
            share, parts = shares(start, chromium_ticks(pid), 210)
            recorded = d.find_element(By.CSS_SELECTOR, 'section[data-name="Form1"] [data-name="kr(51)"]').text
        finally:
            d.quit()
        runs_of_page.append((path, share, parts, recorded != ""))
    again, again_parts = floor_share(FLOORS[floors[0][0]])
    print(f"whole run's floor, {floors[0][0]}, again after the runs: {again:.2f}% of one core ({again_parts})")
    floor = (floors[0][1] + again) / 2
    for path, share, parts, recorded in runs_of_page:
        print(f"  {path}, whole run: {share:.2f}% of one core over 210 s ({parts}), {share / floor:.2f} times "
              f"its floor, the mean of the two, {floor:.2f}% (budget 1.2); trial 51 recorded: {recorded}")
