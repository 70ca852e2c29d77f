#!/usr/bin/python3
"""The window in which the number of staggers changes, in the page: headless Chromium at 1366 x 633
with the processor slowed 6 times (a low-end Chromebook), the window opened from the main window's
menu; each change of the number made as the number box makes it (its value set and its input event
sent), timed in the page from the event to the program done drawing ("handler") and to the frame
after it painted ("painted").
  - the window opened: from the press of the main window's menu entry to the frame after (it opens
    in planar mode, the main window's first; the same in both rounds);
  - first jump: a window just opened at 30, then 1000 at once, the worst single change; and the same
    a second after the window opened (median of RUNS fresh windows each, each mode);
  - steps: N - 1 and back to N, for N = 30, 120, 480, 1000, the law already reaching N (median and
    max of 10 changes each, each mode);
  - every number (with --every): 1 to 1000 in turn in a fresh window, each mode; the slowest.

    bench/staggers/page.py PAGE [--runs RUNS] [--every] [--rate RATE]
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browsers import chromium, wait  # noqa: E402

page = os.path.abspath(sys.argv[1])
runs = int(sys.argv[sys.argv.index("--runs") + 1]) if "--runs" in sys.argv else 5
rate = float(sys.argv[sys.argv.index("--rate") + 1]) if "--rate" in sys.argv else 6

OPEN = """
    const b = document.querySelector('section[data-name="Form1"] .rw-menu-button');
    b.click();
    const e = [...document.querySelectorAll(".rw-menu button")].find((x) => x.textContent === "ふらつき回数を変えて調べる...");
    e.click();"""

# Sets the number box to each number in turn, as typing does, and gives back for each the ms from
# the input event to the program done ([0]) and to the frame after ([1]).
CHANGE = """
    const [numbers, mode, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
    const w = document.querySelector('section[data-name="FormStaggers"]');
    const option = w.querySelector(`[data-name="${mode}"] input`);
    if (!option.checked) option.click();
    const box = w.querySelector('input[data-name="NumberStaggers"]');
    const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    (async () => {
        const times = [];
        await frame();
        for (const n of numbers) {
            const start = performance.now();
            box.value = String(n);
            box.dispatchEvent(new Event("input"));
            const handled = performance.now();
            await frame();
            times.push([handled - start, performance.now() - start]);
        }
        done(times);
    })();"""


def opened(d):
    """The page loaded anew and the window opened from the main window's menu; the ms from the
    entry's press to the frame after the window was made."""
    d.get("file://" + page)
    wait(d, lambda: d.execute_script(
        "return !!document.querySelector('section[data-name=\"Form1\"] [data-name=\"Command6\"]:not(:disabled)')"),
        "the main window")
    took = d.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const start = performance.now();""" + OPEN + """
        requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0));""")
    wait(d, lambda: d.execute_script("return !!document.querySelector('section[data-name=\"FormStaggers\"]')"),
         "the window")
    return took


def figures(values):
    return f"median {statistics.median(values):6.1f} ms, max {max(values):6.1f} ms ({len(values)})"


def main():
    d = chromium()
    d.set_script_timeout(600)
    try:
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {"width": 1366, "height": 633, "deviceScaleFactor": 1,
                                                                 "mobile": False})
        d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": rate})
        print(f"{os.path.basename(page)}, {os.path.getsize(page)} bytes; Chromium's processor slowed {rate:g} times")
        for mode in ("OptionPlanar", "OptionLinear"):
            opening = []
            for pause, what in ((0, "at once"), (1, "after 1 s")):
                first = []
                for _ in range(runs):
                    opening.append(opened(d))
                    time.sleep(pause)
                    first.append(d.execute_async_script(CHANGE, [1000], mode)[0])
                print(f"{mode[6:].lower():7} first jump 30 -> 1000 {what:9}: handler {figures([t[0] for t in first])}; "
                      f"painted {figures([t[1] for t in first])}")
            print(f"{mode[6:].lower():7} the window opened (planar):         painted {figures(opening)}")
            for n in (30, 120, 480, 1000):
                times = d.execute_async_script(CHANGE, [n, n - 1] * 5 + [n], mode)[1:]
                print(f"{mode[6:].lower():7} steps at {n:4}:                    handler {figures([t[0] for t in times])}; "
                      f"painted {figures([t[1] for t in times])}")
            if "--every" in sys.argv:
                opened(d)
                times = d.execute_async_script(CHANGE, list(range(1, 1001)), mode)
                slowest = max(range(len(times)), key=lambda k: times[k][1])
                print(f"{mode[6:].lower():7} every number 1..1000:              handler {figures([t[0] for t in times])}; "
                      f"painted {figures([t[1] for t in times])}; slowest at N = {slowest + 1}")
    finally:
        d.quit()


if __name__ == "__main__":
    main()
