#!/usr/bin/python3
"""Memory over many openings and closings of the page's windows, in headless Chromium at the device
pixel ratio R (default 1). The page opens from its file; a run is started and stopped at once, then
each of N cycles (default 50) presses, as a pupil does with real clicks:
  グラフ表示, the chart's 閉じる, HELP, the help window's 閉じる,
waiting each time for the window to show and to be gone. Closing a window gives the main window back
its activation, which greys グラフ表示 until the next stop, so every cycle after the first begins
with 実験開始 and 実験停止 (the stop comes long before a trial's tick; should trials still fill
the table, 初期化 makes a new run possible).
Before the cycles, every EVERY cycles (default 10) and after them, after two forced garbage
collections:
  - the page's renderer process: its resident set (VmRSS) and proportional set (Pss), from /proc,
    and the Pss of all the renderers below the driver (with the spare one and the browser's own
    interface);
  - JS heap: V8's used heap (Runtime.getHeapUsage), and beside it Blink's own heap of the objects
    behind the document (its "embedder" heap: elements, canvases...);
  - the DOM counters (Memory.getDOMCounters): nodes, documents, event listeners;
  - the canvas elements alive, how many of them are out of the document, and the pixels those hold
    (4 bytes each, at their width and height), from a heap snapshot taken after the figures above.
    Runtime.queryObjects on HTMLCanvasElement.prototype (--query-objects) would be cheaper, but it
    crashes Chromium 156's renderer once the page's WebAssembly module has run; a snapshot moves the
    renderer's resident set by some 10 MiB either way, and leaves no lasting growth.
Ends with the growth per cycle between the first and the last figures.

    bench/web/cycles.py PAGE [N] [--ratio R] [--every EVERY] [--query-objects]
"""
import argparse
import json
import os
import re
import sys
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browsers import chromium  # noqa: E402

from selenium.common.exceptions import TimeoutException  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

arguments = argparse.ArgumentParser(description="memory over repeated window open and close")
arguments.add_argument("page")
arguments.add_argument("cycles", nargs="?", type=int, default=50)
arguments.add_argument("--ratio", type=float, default=1)
arguments.add_argument("--every", type=int, default=10, help="measure every EVERY cycles (0: only first and last)")
arguments.add_argument("--query-objects", action="store_true",
                       help="count the canvases by Runtime.queryObjects instead of a heap snapshot")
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


# Everything is found and read as plain numbers, never as an element: the driver keeps every element
# it hands out alive until the page goes, which would hold each closed window's canvases.
def state(d, window, name=None):
    """The control's centre and whether it is usable, or the window's, or None when not shown."""
    return d.execute_script("""
        const frame = document.querySelector(`section[data-name="${arguments[0]}"]`);
        const e = arguments[1] ? frame && frame.querySelector(`[data-name="${arguments[1]}"]`) : frame;
        if (!e || !frame || frame.hidden) return null;
        const r = e.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2,
                 usable: !e.disabled && !e.classList.contains("rw-disabled") };""", window, name)


def window(d, name):
    return state(d, name)


def usable_now(d, window, name):
    at = state(d, window, name)
    return bool(at and at["usable"])


def click_at(d, x, y):
    for kind in ("mousePressed", "mouseReleased"):
        d.execute_cdp_cmd("Input.dispatchMouseEvent",
                          {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def renderers(driver_pid):
    """The renderer processes below the driver: pid, and whether it draws the browser's own
    interface (a WebUI such as the address bar's popup, which even a headless browser keeps)."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                with open(f"/proc/{entry}/cmdline") as f:
                    words = f.read().replace("\0", " ").split()  # Chromium rewrites its children's
                children.setdefault(parent, []).append((int(entry), words))
            except OSError:
                pass
    found, pending = [], [driver_pid]
    while pending:
        for pid, words in children.get(pending.pop(), []):
            if "--type=renderer" in words:
                found.append((pid, "--top-chrome-webui" in words))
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


def queried_canvases(d):
    """The canvases that script has held, by their wrappers (Runtime.queryObjects): cheap, but
    Chromium 156's renderer crashes on it once the page's WebAssembly module has run."""
    group = "rw-cycles"
    prototype = d.execute_cdp_cmd("Runtime.evaluate", {"expression": "HTMLCanvasElement.prototype",
                                                       "objectGroup": group})["result"]["objectId"]
    found = d.execute_cdp_cmd("Runtime.queryObjects", {"prototypeObjectId": prototype,
                                                       "objectGroup": group})["objects"]["objectId"]
    alive, detached, pixels = d.execute_cdp_cmd("Runtime.callFunctionOn", {
        "objectId": found, "returnByValue": True,
        "functionDeclaration": """function () {
            const detached = this.filter((c) => !c.isConnected);
            return [this.length, detached.length, detached.reduce((n, c) => n + c.width * c.height, 0)];
        }""",
    })["result"]["value"]
    d.execute_cdp_cmd("Runtime.releaseObjectGroup", {"objectGroup": group})  # lets the canvases go again
    return {"canvases": alive, "detached": detached, "pixels": pixels * 4 / MiB}


async def heap_snapshot(address):
    """The page's heap snapshot, taken over a DevTools connection of its own: the driver passes no
    events on, and the snapshot comes as events."""
    from trio_websocket import open_websocket_url
    with urllib.request.urlopen(f"http://{address}/json/list") as reply:
        target = next(t for t in json.load(reply) if t["type"] == "page" and t["url"] == "file://" + page)
    chunks = []
    async with open_websocket_url(target["webSocketDebuggerUrl"], max_message_size=1 << 30) as ws:
        await ws.send_message(json.dumps({"id": 1, "method": "HeapProfiler.takeHeapSnapshot",
                                          "params": {"reportProgress": False}}))
        while True:
            message = json.loads(await ws.get_message())
            if message.get("method") == "HeapProfiler.addHeapSnapshotChunk":
                chunks.append(message["params"]["chunk"])
            elif message.get("id") == 1:
                if "error" in message:
                    raise SystemExit(f"cycles.py: no heap snapshot: {message['error']}")
                return json.loads("".join(chunks))


CANVAS = re.compile(r"<canvas\b")
SIZE = {axis: re.compile(rf'\b{axis}="(\d+)"') for axis in ("width", "height")}


def snapshot_canvases(d):
    """Every canvas element alive, wrapped or not, from a heap snapshot: Blink names its elements
    there by their opening tag, and marks those out of the document detached (2)."""
    import trio
    snapshot = trio.run(heap_snapshot, d.capabilities["goog:chromeOptions"]["debuggerAddress"])
    fields = snapshot["snapshot"]["meta"]["node_fields"]
    name, detachedness = fields.index("name"), fields.index("detachedness")
    nodes, strings = snapshot["nodes"], snapshot["strings"]
    alive = detached = pixels = 0
    for at in range(0, len(nodes), len(fields)):
        tag = strings[nodes[at + name]]
        if CANVAS.match(tag):
            alive += 1
            if nodes[at + detachedness] == 2:
                detached += 1
                size = {axis: SIZE[axis].search(tag) for axis in SIZE}
                pixels += (int(size["width"][1]) if size["width"] else 300) * \
                    (int(size["height"][1]) if size["height"] else 150)  # else the element's defaults
    return {"canvases": alive, "detached": detached, "pixels": pixels * 4 / MiB}


def measure(d, cycles):
    for _ in range(2):  # the second collects what the first one's finalizers let go
        d.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    pids = renderers(d.service.process.pid)
    pss = {p: kib(f"/proc/{p}/smaps_rollup", "Pss") for p, _ in pids}
    # Beside the page's renderer Chromium keeps a spare one for the next page, of some 15 MiB, and
    # those of its own interface.
    largest = max((p for p, webui in pids if not webui), key=pss.get)
    rss = kib(f"/proc/{largest}/status", "VmRSS")
    heap = d.execute_cdp_cmd("Runtime.getHeapUsage", {})
    dom = d.execute_cdp_cmd("Memory.getDOMCounters", {})
    canvases = queried_canvases(d) if options.query_objects else snapshot_canvases(d)
    return {
        "cycles": cycles,
        "renderers": len(pids),
        "rss": rss / 1024,
        "pss": pss[largest] / 1024,
        "all": sum(pss.values()) / 1024,
        "heap": heap["usedSize"] / MiB,
        "blink": heap.get("embedderHeapUsedSize", 0) / MiB,
        "nodes": dom["nodes"],
        "documents": dom["documents"],
        "listeners": dom["jsEventListeners"],
        **canvases,
    }


def press(d, window_name, name):
    wait(d, lambda: usable_now(d, window_name, name), f"{name} of {window_name} to be usable")
    at = state(d, window_name, name)
    click_at(d, at["x"], at["y"])


def stop_run_at_once(d):
    if not usable_now(d, "Form1", "Command6"):
        press(d, "Form1", "Command4")  # 初期化: the table is full, a new run may start
    press(d, "Form1", "Command6")
    press(d, "Form1", "Command7")
    wait(d, lambda: usable_now(d, "Form1", "Command5"), "グラフ表示 after the stop")


def open_and_close(d, opener, name):
    press(d, "Form1", opener)
    wait(d, lambda: window(d, name), f"{name} to open")
    # The window's own 閉じる, not the main window's (both windows' buttons are named Command1).
    press(d, name, "Command1")
    wait(d, lambda: window(d, name) is None, f"{name} to close")


ROW = "{:>6}  {:>8}  {:>8}  {:>8}  {:>7}  {:>6}  {:>6}  {:>4}  {:>9}  {:>10}  {:>8}"
HEADS = [("cycles", "page RSS", "page PSS", "all PSS", "JS heap", "Blink", "nodes", "docs", "listeners",
          "canvases", "detached"),
         ("", "MiB", "MiB", "MiB", "MiB", "MiB", "", "", "", "(detached)", "px MiB")]


def row(m):
    return ROW.format(m["cycles"], f"{m['rss']:.1f}", f"{m['pss']:.1f}", f"{m['all']:.1f}", f"{m['heap']:.2f}",
                      f"{m['blink']:.2f}", m["nodes"], m["documents"], m["listeners"],
                      f"{m['canvases']} ({m['detached']})", f"{m['pixels']:.1f}")


def growth_row(first, last):
    n = max(last["cycles"] - first["cycles"], 1)
    g = {k: (last[k] - first[k]) / n for k in first}
    return ROW.format("/cycle", f"{g['rss']:+.2f}", f"{g['pss']:+.2f}", f"{g['all']:+.2f}", f"{g['heap']:+.3f}",
                      f"{g['blink']:+.3f}", f"{g['nodes']:+.1f}", f"{g['documents']:+.2f}",
                      f"{g['listeners']:+.1f}", f"{g['canvases']:+.1f} ({g['detached']:+.1f})",
                      f"{g['pixels']:+.2f}")


d = chromium(scale=options.ratio if options.ratio != 1 else None)
try:
    d.get("file://" + page)
    wait(d, lambda: usable_now(d, "Form1", "Command6"), "the main window")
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
