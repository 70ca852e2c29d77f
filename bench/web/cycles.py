#!/usr/bin/python3
"""Memory over many openings and closings of the page's windows, in headless Chromium at the device
pixel ratio R (default 1). The page opens from its file; a run is started and stopped at once, then
each of N cycles (default 50) presses, as a pupil does with real clicks:
  グラフ表示, the chart's 閉じる, HELP, the help window's 閉じる,
waiting each time for the window to show and to be gone. Closing a window gives the main window back
its activation, which greys グラフ表示 until the next stop, so every cycle begins with 実験開始 and
実験停止 (the stop comes before the first trial's tick; should trials still fill the table, 初期化
makes a new run possible).
Every EVERY cycles (default 10), and before and after them all, after two forced garbage collections:
  - renderer: the resident set (VmRSS) and the proportional set (Pss) of Chromium's renderer
    processes, summed, read from /proc;
  - JS heap: V8's used heap (Runtime.getHeapUsage), and beside it Blink's own heap of the objects
    behind the document (its "embedder" heap: elements, canvases' wrappers...);
  - the DOM counters (Memory.getDOMCounters): documents, nodes, event listeners;
  - the canvases alive (Runtime.queryObjects on HTMLCanvasElement.prototype), and how many of them
    are no longer in the document.

    bench/web/cycles.py PAGE [N] [--ratio R] [--every EVERY]
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browsers import chromium  # noqa: E402

from selenium.common.exceptions import StaleElementReferenceException, TimeoutException  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

arguments = argparse.ArgumentParser(description="memory over repeated window open and close")
arguments.add_argument("page")
arguments.add_argument("cycles", nargs="?", type=int, default=50)
arguments.add_argument("--ratio", type=float, default=1)
arguments.add_argument("--every", type=int, default=10, help="measure every EVERY cycles (0: only first and last)")
options = arguments.parse_args()
page = os.path.abspath(options.page)
if not os.path.isfile(page):
    raise SystemExit(f"cycles.py: no page at {page!r}")

LIMIT = 60  # seconds any awaited change may take on a busy machine
MiB = 1024 * 1024


def wait(d, condition, what):
    try:
        return WebDriverWait(d, LIMIT, poll_frequency=0.05).until(lambda _: condition())
    except TimeoutException:
        raise SystemExit(f"cycles.py: waited {LIMIT} s for {what}")


def control(d, window, name):
    return d.find_element(By.CSS_SELECTOR, f'section[data-name="{window}"] [data-name="{name}"]')


def window(d, name):
    found = d.find_elements(By.CSS_SELECTOR, f'section[data-name="{name}"]')
    try:
        return found[0] if found and found[0].is_displayed() else None
    except StaleElementReferenceException:  # taken out of the document between the two looks
        return None


def usable(element):
    return element.is_enabled() and "rw-disabled" not in (element.get_attribute("class") or "")


def renderers(driver_pid):
    """The pids of the renderer processes below the driver."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                with open(f"/proc/{entry}/cmdline") as f:
                    words = f.read().replace("\0", " ").split()  # Chromium rewrites its children's
                children.setdefault(parent, []).append((int(entry), "--type=renderer" in words))
            except OSError:
                pass
    found, pending = [], [driver_pid]
    while pending:
        for pid, renderer in children.get(pending.pop(), []):
            if renderer:
                found.append(pid)
            pending.append(pid)
    return found


def kib(path, field):
    try:
        with open(path) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def measure(d, cycles):
    for _ in range(2):  # the second collects what the first one's finalizers let go
        d.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    pids = renderers(d.service.process.pid)
    pss = {p: kib(f"/proc/{p}/smaps_rollup", "Pss") for p in pids}
    # Beside the page's renderer Chromium keeps a spare one and the one of the first blank page,
    # each a few tens of MiB: the page's is the largest.
    largest = max(pss, key=pss.get)
    heap = d.execute_cdp_cmd("Runtime.getHeapUsage", {})
    dom = d.execute_cdp_cmd("Memory.getDOMCounters", {})
    group = "rw-cycles"
    prototype = d.execute_cdp_cmd("Runtime.evaluate", {"expression": "HTMLCanvasElement.prototype",
                                                       "objectGroup": group})["result"]["objectId"]
    canvases = d.execute_cdp_cmd("Runtime.queryObjects", {"prototypeObjectId": prototype,
                                                          "objectGroup": group})["objects"]["objectId"]
    alive, detached = d.execute_cdp_cmd("Runtime.callFunctionOn", {
        "objectId": canvases, "returnByValue": True,
        "functionDeclaration": "function () { return [this.length, this.filter((c) => !c.isConnected).length]; }",
    })["result"]["value"]
    d.execute_cdp_cmd("Runtime.releaseObjectGroup", {"objectGroup": group})  # lets the canvases go again
    return {
        "cycles": cycles,
        "renderers": len(pids),
        "rss": kib(f"/proc/{largest}/status", "VmRSS") / 1024,
        "pss": pss[largest] / 1024,
        "all": sum(pss.values()) / 1024,
        "heap": heap["usedSize"] / MiB,
        "blink": heap.get("embedderHeapUsedSize", 0) / MiB,
        "nodes": dom["nodes"],
        "documents": dom["documents"],
        "listeners": dom["jsEventListeners"],
        "canvases": alive,
        "detached": detached,
    }


def press(d, window_name, name):
    element = control(d, window_name, name)
    wait(d, lambda: usable(element), f"{name} of {window_name} to be usable")
    element.click()


def stop_run_at_once(d):
    if not usable(control(d, "Form1", "Command6")):
        press(d, "Form1", "Command4")  # 初期化: the table is full, a new run may start
    press(d, "Form1", "Command6")
    press(d, "Form1", "Command7")
    wait(d, lambda: usable(control(d, "Form1", "Command5")), "グラフ表示 after the stop")


def open_and_close(d, opener, name):
    press(d, "Form1", opener)
    shown = wait(d, lambda: window(d, name), f"{name} to open")
    # The window's own 閉じる, not the main window's (both windows' buttons are named Command1).
    close = shown.find_element(By.CSS_SELECTOR, '[data-name="Command1"]')
    wait(d, lambda: usable(close), f"閉じる of {name} to be usable")
    close.click()
    wait(d, lambda: window(d, name) is None, f"{name} to close")


ROW = "{:>6}  {:>8}  {:>8}  {:>8}  {:>7}  {:>7}  {:>6}  {:>4}  {:>9}  {:>10}"
HEADS = [("cycles", "page RSS", "page PSS", "all PSS", "JS heap", "Blink", "nodes", "docs", "listeners",
          "canvases"),
         ("", "MiB", "MiB", "MiB", "MiB", "MiB", "", "", "", "(detached)")]


def row(m):
    return ROW.format(m["cycles"], f"{m['rss']:.1f}", f"{m['pss']:.1f}", f"{m['all']:.1f}", f"{m['heap']:.2f}",
                      f"{m['blink']:.1f}", m["nodes"], m["documents"], m["listeners"],
                      f"{m['canvases']} ({m['detached']})")


def growth_row(first, last):
    n = max(last["cycles"] - first["cycles"], 1)
    g = {k: (last[k] - first[k]) / n for k in first}
    return ROW.format("/cycle", f"{g['rss']:+.2f}", f"{g['pss']:+.2f}", f"{g['all']:+.2f}", f"{g['heap']:+.3f}",
                      f"{g['blink']:+.3f}", f"{g['nodes']:+.1f}", f"{g['documents']:+.2f}",
                      f"{g['listeners']:+.1f}", f"{g['canvases']:+.1f} ({g['detached']:+.1f})")


d = chromium(scale=options.ratio if options.ratio != 1 else None)
try:
    d.get("file://" + page)
    wait(d, lambda: window(d, "Form1") and usable(control(d, "Form1", "Command6")), "the main window")
    stop_run_at_once(d)
    started = time.monotonic()
    print(f"page {page}, {options.cycles} cycles at device pixel ratio {options.ratio:g}; "
          f"chromium {d.capabilities.get('browserVersion', '?')}")
    for heads in HEADS:
        print(ROW.format(*heads))
    first = measure(d, 0)
    print(row(first), flush=True)
    last = first
    for cycle in range(1, options.cycles + 1):
        if cycle > 1:
            stop_run_at_once(d)
        open_and_close(d, "Command5", "Form3")
        open_and_close(d, "Command8", "Form4")
        if cycle == options.cycles or (options.every and cycle % options.every == 0):
            last = measure(d, cycle)
            print(row(last), flush=True)
    print(growth_row(first, last))
    print(f"{last['renderers']} renderer process(es); {time.monotonic() - started:.0f} s of cycles")
finally:
    d.quit()
