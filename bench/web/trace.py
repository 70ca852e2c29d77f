#!/usr/bin/python3
"""Where the time of a load goes, up to the first contentful paint: a performance trace of the page
in headless Chromium with the processor slowed 6 times, each load in a new browser. The renderer's
main thread's time from the start of navigation to the first paint, by what it did (the median of
RUNS loads for each), beside it the time the main thread was idle:
  navigation     committing the navigation, reading the file
  html           the parser, less the scripts it runs
  compile        parsing and compiling the page's scripts (the program's glue, its WebAssembly text
                 as base64 included)
  script         running them: forms.js, the sketch, the program's JavaScript and WebAssembly
  wasm           compiling and instantiating the WebAssembly
  face           decoding the face
  style, layout  the style and layout passes, forced or not
  paint          pre-paint, paint, layerizing and the commit to the compositor
  other          the rest of the main thread's tasks

    bench/web/trace.py PAGE [PAGE...] [--runs RUNS]
"""
import argparse
import json
import statistics
import time
import os

from selenium import webdriver

CATEGORIES = {
    "DocumentLoader::CommitNavigation": "navigation", "DocumentLoader::BodyLoadingFinished": "navigation",
    "ParseHTML": "html",
    "v8.compile": "compile", "V8.CompileScript": "compile", "V8.CompileCode": "compile", "V8.ParseFunction": "compile",
    "V8.CollectSourcePositions": "compile",
    "EvaluateScript": "script", "v8.run": "script", "FunctionCall": "script", "RunMicrotasks": "script",
    "TimerFire": "script", "EventDispatch": "script",
    "wasm.CompileLazy": "wasm", "wasm.AsyncInstantiate": "wasm", "wasm.SyncInstantiate": "wasm",
    "wasm.AsyncCompile": "wasm", "wasm.SyncCompile": "wasm",
    "DecodeFont": "face",
    "UpdateLayoutTree": "style", "Blink.Style.UpdateTime": "style",
    "Layout": "layout", "Blink.Layout.UpdateTime": "layout",
    "PrePaint": "paint", "Paint": "paint", "LocalFrameView::RunPaintLifecyclePhase": "paint", "Commit": "paint",
}
ORDER = ["navigation", "html", "compile", "script", "wasm", "face", "style", "layout", "paint", "other"]
TRACED = ("devtools.timeline,disabled-by-default-devtools.timeline,v8,v8.wasm,blink,loading,blink.user_timing,"
          "toplevel,v8.execute")


def load(page):
    """The trace's events of one load of page, at 6 times slower."""
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1100,900"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    options.add_experimental_option("perfLoggingPrefs", {"enableNetwork": False, "enablePage": False,
                                                         "traceCategories": TRACED})
    d = webdriver.Chrome(options=options)
    try:
        d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 6})
        d.get("file://" + page)
        deadline = time.monotonic() + 60
        while not d.execute_script('return performance.getEntriesByName("first-contentful-paint").length'):
            if time.monotonic() > deadline:
                raise SystemExit(f"trace.py: {page} did not paint within 60 s")
            time.sleep(0.05)
        time.sleep(0.5)
        d.get("about:blank")  # ends the trace's buffer
        events = []
        for entry in d.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Tracing.dataCollected":
                value = message["params"].get("value")
                events += value if isinstance(value, list) else [message["params"]]
        return events
    finally:
        d.quit()


def breakdown(events, page):
    """Milliseconds of the main thread by category, and idle, from navigation to the first paint."""
    url = "file://" + page
    start = next(e for e in events if e.get("name") == "navigationStart"
                 and e.get("args", {}).get("data", {}).get("documentLoaderURL") == url)
    pid, tid, t0 = start["pid"], start["tid"], start["ts"]
    end = next(e["ts"] for e in events if e.get("name") == "firstContentfulPaint" and e["pid"] == pid)
    complete = sorted((e for e in events if e.get("ph") == "X" and e["pid"] == pid and e["tid"] == tid
                       and t0 <= e["ts"] < end), key=lambda e: (e["ts"], -e.get("dur", 0)))
    times = dict.fromkeys(ORDER, 0.0)
    busy = 0.0
    stack = []  # (event, category, end)
    for e in complete:
        finish = min(e["ts"] + e.get("dur", 0), end)
        while stack and e["ts"] >= stack[-1][2]:
            stack.pop()
        category = CATEGORIES.get(e["name"]) or (stack[-1][1] if stack else "other")
        span = (finish - e["ts"]) / 1000
        if stack:
            times[stack[-1][1]] -= span  # the parent's own time is what its children leave
        else:
            busy += span
        times[category] += span
        stack.append((e, category, finish))
    return times, (end - t0) / 1000, (end - t0) / 1000 - busy


arguments = argparse.ArgumentParser()
arguments.add_argument("pages", nargs="+")
arguments.add_argument("--runs", type=int, default=3)
options = arguments.parse_args()
results = {page: [] for page in options.pages}
for _ in range(options.runs):
    for page in options.pages:
        path = os.path.abspath(page)
        results[page].append(breakdown(load(path), path))
for page, loads in results.items():
    print(f"{page}: first paint {statistics.median(p for _, p, _ in loads):.0f} ms "
          f"(median of {options.runs} traced loads at 6x slower; tracing slows it)")
    print("  " + ", ".join(f"{k} {statistics.median(t[k] for t, _, _ in loads):.0f}" for k in ORDER)
          + f", idle {statistics.median(i for _, _, i in loads):.0f} (ms of the main thread)")
