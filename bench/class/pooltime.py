#!/usr/bin/python3
"""How long the class window takes to show a class's files, on the desktop and in the page.

  - Files: N pupils' results (default 40) as each pupil saves them from the main window, made from
    randomwalk-sim's runs of one seed.
  - Desktop: `randomwalk --class FILES` under the display in DISPLAY; the window's own trace, from
    the files handed to it to the window drawn (reading, pooling, both charts and the list).
  - Page: headless Chromium with the processor slowed 6 times (a low-end Chromebook); the files
    dropped onto the open class window with the browser's own drag events; the wall time from the
    drop to the count shown, and the page's trace from the files handed to the program to drawn.
Each figure is the median of RUNS (default 5) with the minimum and maximum.

    bench/class/pooltime.py BUILD_DIR [--files N] [--runs RUNS] [--no-desktop] [--no-page] [--page PAGE...]
With --page, the pages given (another build's beside this one's) are measured in turns.
"""
import csv
import collections
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))

build = os.path.abspath(sys.argv[1])
count = int(sys.argv[sys.argv.index("--files") + 1]) if "--files" in sys.argv else 40
runs = int(sys.argv[sys.argv.index("--runs") + 1]) if "--runs" in sys.argv else 5


def make_files(folder):
    sim = subprocess.run([os.path.join(build, "bin", "randomwalk-sim"), "--runs", str(count), "--seed", "2026", "--csv"],
                         check=True, capture_output=True, text=True).stdout
    pupils = collections.defaultdict(list)
    for row in csv.DictReader(sim.splitlines()):
        pupils[int(row["run"])].append(row)
    paths = []
    for run, rows in pupils.items():
        lines = ["平面移動", "回数,ｘ座標,ｙ座標,距離"] + [f'{r["trial"]},{r["x"]},{r["y"]},{r["distance"]}' for r in rows]
        lines.append(f'平均,,,{sum(float(r["distance"]) for r in rows) / len(rows):.1f}')
        paths.append(os.path.join(folder, f"ランダムウォーク-{run:05d}.csv"))
        with open(paths[-1], "w", encoding="utf-8-sig", newline="") as f:
            f.write("\r\n".join(lines) + "\r\n")
    return paths


def figures(values):
    return f"median {statistics.median(values):.1f} ms (min {min(values):.1f}, max {max(values):.1f}, {len(values)} runs)"


TRACE = re.compile(r"(\d+) ms: class window: (.*)")


def desktop(paths):
    took = []
    for _ in range(runs):
        program = subprocess.Popen([os.path.join(build, "bin", "randomwalk"), "--class", *paths],
                                   env=dict(os.environ, QT_LOGGING_RULES="randomwalk.run.info=true"),
                                   stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
        seen = {}
        for line in program.stderr:
            found = TRACE.search(line)
            if found:
                seen[found.group(2).split()[-1]] = int(found.group(1))
            if "drawn" in seen:
                break
        program.kill()
        program.wait()
        took.append(seen["drawn"] - seen["read"])
    return took


pages = [os.path.abspath(p) for p in sys.argv[sys.argv.index("--page") + 1:]] if "--page" in sys.argv else \
    [os.path.join(build, "web", "randomwalk.html")]


def page(paths, html):
    from browsers import chromium
    import class_test
    wall, traced, handed = [], [], []
    for _ in range(1):
        d = chromium(logs=True)
        try:
            d.get("file://" + html + "?trace")
            class_test.open_class_window(d)
            d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 6})
            d.get_log("browser")
            at = class_test.control(d, "FormClass", "LabelMean")
            started = time.monotonic()
            class_test.drop(d, at["x"], at["y"] + 60, paths)
            while class_test.count(d) != f"平面移動　{count} 人　{count * 51} 回":
                time.sleep(0.25)
            wall.append((time.monotonic() - started) * 1000)
            seen = {}
            for entry in d.get_log("browser"):
                found = re.search(r"\((\d+)\): (.*?)\"?$", entry["message"])
                if found:
                    step = ("dropped" if "files to read" in found.group(2) else
                            "drawn" if found.group(2).endswith("drawn") else "handed")
                    seen.setdefault(step, int(found.group(1)))
            traced.append(seen["drawn"] - seen["dropped"])
            handed.append(seen["drawn"] - seen["handed"])
        finally:
            d.quit()
    return wall, traced, handed


with tempfile.TemporaryDirectory() as folder:
    paths = make_files(folder)
    print(f"{count} files of 51 trials, {sum(os.path.getsize(p) for p in paths)} bytes")
    if "--no-desktop" not in sys.argv:
        print("desktop, handed over to drawn:", figures(desktop(paths)))
    if "--no-page" not in sys.argv:
        taken = {html: ([], [], []) for html in pages}
        for _ in range(runs):
            for html in pages:
                for figure, more in zip(taken[html], page(paths, html)):
                    figure.extend(more)
        for html, (wall, traced, handed) in taken.items():
            print(html)
            print("  page at 6x slower, drop to count shown:", figures(wall))
            print("  page at 6x slower, dropped to drawn (the page's trace):", figures(traced))
            print("  page at 6x slower, handed to the program to drawn (the page's trace):", figures(handed))
