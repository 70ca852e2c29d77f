#!/usr/bin/python3
"""A pupil's results through a lesson's accidents, in Chromium, opened from a file: leaving the page
with trials not yet copied or saved asks the browser's question; a reload brings the recorded
trials back as after a stop, and the run goes on from there; after はい the page offers to start
again; the file opened anew starts afresh.

    lesson_test.py PAGE
Exits 77 (a skip) when Chromium, its driver or Selenium is missing, or the page was not built.
"""
import json
import sys

from browsers import need_chromium, need_page, need_selenium, wait

page = need_page(sys.argv[1] if len(sys.argv) > 1 else "")
need_selenium()
need_chromium()
from selenium import webdriver  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402



def shown(d, name):
    """The control's text, whether it is usable, and its centre, read as plain values."""
    return d.execute_script("""
        const e = document.querySelector(`section[data-name="Form1"] [data-name="${arguments[0]}"]`);
        if (!e) return null;
        const r = e.getBoundingClientRect();
        return { text: e.textContent, usable: !e.disabled && !e.classList.contains("rw-disabled"),
                 x: r.left + r.width / 2, y: r.top + r.height / 2,
                 checked: !!(e.querySelector("input") || {}).checked };""", name)


def press(d, name):
    wait(d, lambda: (shown(d, name) or {}).get("usable"), f"{name} to be usable")
    at = shown(d, name)
    for kind in ("mousePressed", "mouseReleased"):
        d.execute_cdp_cmd("Input.dispatchMouseEvent",
                          {"type": kind, "x": at["x"], "y": at["y"], "button": "left", "clickCount": 1})


def key(d, text, code, modifiers=0):
    virtual = 27 if text == "Escape" else ord(text.upper())
    for kind in ("keyDown", "keyUp"):
        d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": kind, "key": text, "code": code,
                                                     "windowsVirtualKeyCode": virtual, "modifiers": modifiers})


def started(d):
    wait(d, lambda: (shown(d, "Command6") or {}).get("usable"), "the main window")


def browser():
    """Headless Chromium that logs the page's events: the driver answers the browser's question
    before leaving itself, so the test reads that it was asked."""
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1100,900"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    options.add_experimental_option("perfLoggingPrefs", {"enablePage": True})
    d = webdriver.Chrome(options=options)
    d.execute_cdp_cmd("Page.enable", {})
    return d


def reload(d):
    """The browser's reload, as its button gives it; True when the page asked before leaving."""
    d.get_log("performance")
    d.execute_cdp_cmd("Page.reload", {})
    wait(d, lambda: any(json.loads(e["message"])["message"]["method"] == "Page.loadEventFired"
                        for e in d.get_log("performance") if (events.append(e) or True)), "the reload")
    started(d)
    asked = [json.loads(e["message"])["message"] for e in events]
    events.clear()
    return any(m["method"] == "Page.javascriptDialogOpening" and m["params"].get("type") == "beforeunload"
               for m in asked)


events = []


def results(d):
    return [shown(d, n)["text"] for n in ("xz(1)", "yz(1)", "kr(1)", "xz(2)", "kr(2)", "Label74")]


def check_lesson(d):
    url = "file://" + page
    d.get(url)
    started(d)
    assert not reload(d), "nothing recorded: a reload asks nothing"

    # What a screen reader hears during a trial: one announcement, when it is recorded.
    d.execute_script("""
        window.RW_HEARD = [];
        const watch = new MutationObserver(() => {
            for (const region of document.querySelectorAll("[aria-live]"))
                if (region.textContent !== (region.rwLast || "")) {
                    region.rwLast = region.textContent;
                    window.RW_HEARD.push(region.textContent);
                }
        });
        watch.observe(document.body, { subtree: true, childList: true, characterData: true });""")
    press(d, "Option2")  # 直線移動
    press(d, "Command6")
    wait(d, lambda: shown(d, "kr(1)")["text"] != "", "trial 1 to be recorded")
    press(d, "Command7")
    wait(d, lambda: shown(d, "Command6")["usable"], "the stop to finish")
    before = results(d)
    heard = d.execute_script("return window.RW_HEARD")
    x = before[0].replace("-", "−")
    assert heard == [f"1回目　ｘ {x}　ｙ 0　距離 {before[2]}"], f"a screen reader heard {heard}"
    names = d.execute_script("""return ["Label6", "Label74", "Label2"].map((n) =>
        document.querySelector(`section[data-name="Form1"] [data-name="${n}"]`).getAttribute("aria-label"))""")
    assert names == ["ふらつき回数", "距離の平均", "ｘ＝"], f"the readouts are named {names}"

    # The chart's bars, as a screen reader reads them: each x and its count.
    press(d, "Command5")
    table = wait(d, lambda: d.execute_script("""const t = document.querySelector('section[data-name="Form2"] table');
        return t && [...t.rows].map((r) => [...r.cells].map((c) => c.textContent));"""), "the x chart's table")
    assert table[0] == ["ｘ座標", "度数"] and len(table) == 32, table[:2]
    drawn = d.execute_script("""const r = document.querySelector('section[data-name="Form2"] table')
        .getBoundingClientRect(); return [r.width, r.height];""")
    assert drawn[0] <= 2 and drawn[1] <= 2, f"the table for screen readers shows on the chart: {drawn}"
    counted = [row for row in table[1:] if row[1] != "0"]
    within = -15 <= int(before[0]) <= 15  # a linear walk may rarely pass the walls, and is not counted
    assert counted == ([[before[0], "1"]] if within else []), f"the bars read {counted}, trial 1 ended at x = {before[0]}"
    close = d.execute_script("""const r = document.querySelector('section[data-name="Form2"] [data-name="Command1"]')
        .getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];""")
    for kind in ("mousePressed", "mouseReleased"):
        d.execute_cdp_cmd("Input.dispatchMouseEvent",
                          {"type": kind, "x": close[0], "y": close[1], "button": "left", "clickCount": 1})
    wait(d, lambda: not d.execute_script("return document.querySelector('section[data-name=\"Form2\"]')"),
         "the chart to close")

    # A finger finds the menu: the button in the title bar opens it.
    button = d.execute_script("""const b = document.querySelector('section[data-name="Form1"] .rw-menu-button');
        const r = b.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2, r.width, r.height];""")
    assert button[2] >= 24 and button[3] >= 24, f"the menu button is {button[2]} x {button[3]} px"
    for kind in ("touchStart", "touchEnd"):
        points = [{"x": button[0], "y": button[1]}] if kind == "touchStart" else []
        d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
    entries = wait(d, lambda: d.execute_script(
        "return [...document.querySelectorAll('.rw-menu button')].map((b) => b.textContent)"), "the menu to open")
    assert "結果をコピー" in entries, entries
    key(d, "Escape", "Escape")
    wait(d, lambda: not d.execute_script("return document.querySelector('.rw-menu')"), "the menu to close")

    # A long press on the walk field opens it too, though the finger trembles a few pixels. (Chromium
    # also makes a long touch a right click of its own; iPadOS does not, which the page's own timer
    # is for: this cannot tell the two apart.)
    field = d.execute_script("""const r = document.querySelector('section[data-name="Form1"] [data-name="Picture1"]')
        .getBoundingClientRect(); return [r.left + 20, r.top + 20];""")
    d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": field[0], "y": field[1]}]})
    d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchMove",
                                                  "touchPoints": [{"x": field[0] + 4, "y": field[1] + 3}]})
    wait(d, lambda: d.execute_script("return !!document.querySelector('.rw-menu')"), "the menu after a long press")
    d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    key(d, "Escape", "Escape")
    wait(d, lambda: not d.execute_script("return document.querySelector('.rw-menu')"), "the menu to close")
    assert d.execute_script("""return document.querySelector('section[data-name="Form1"] [data-name="Picture2"]')
        .tabIndex""") < 0, "the walker is no tab stop"

    assert reload(d), "a recorded trial not copied or saved: leaving asks first"
    assert results(d) == before, f"after the reload {results(d)}, before {before}"
    assert shown(d, "Option2")["checked"] and not shown(d, "Option1")["checked"], "the mode comes back"
    assert not shown(d, "Option1")["usable"], "the mode stays locked, as after a stop"
    assert shown(d, "Command6")["usable"] and not shown(d, "Command7")["usable"]
    assert shown(d, "Command5")["usable"], "the chart can be opened, as after a stop"

    # 実験開始 goes on with trial 2.
    press(d, "Command6")
    wait(d, lambda: shown(d, "kr(2)")["text"] != "", "trial 2 to be recorded")
    press(d, "Command7")
    wait(d, lambda: shown(d, "Command6")["usable"], "the stop to finish")
    assert results(d)[:3] == before[:3], "trial 1 stays"

    # Copied, the results are safe: leaving asks nothing, and they come back all the same.
    title = d.execute_script("""const r = document.querySelector('section[data-name="Form1"] .rw-title')
        .getBoundingClientRect(); return [r.left + 60, r.top + r.height / 2];""")
    for kind in ("mousePressed", "mouseReleased"):
        d.execute_cdp_cmd("Input.dispatchMouseEvent",
                          {"type": kind, "x": title[0], "y": title[1], "button": "left", "clickCount": 1})
    key(d, "c", "KeyC", modifiers=2)
    kept = results(d)
    assert not reload(d), "copied: leaving asks nothing"
    assert results(d) == kept

    # The file opened anew starts as it always does.
    d.get(url)
    started(d)
    assert shown(d, "kr(1)")["text"] == "" and shown(d, "Option1")["checked"], "opened anew: the start-up state"

    # はい ends the program, forgets the results and offers to start again.
    press(d, "Option2")
    press(d, "Command6")
    wait(d, lambda: shown(d, "kr(1)")["text"] != "", "trial 1 again")
    press(d, "Command7")
    wait(d, lambda: shown(d, "Command3")["usable"], "the stop to finish")
    press(d, "Command3")
    wait(d, lambda: d.find_elements(By.CSS_SELECTOR, ".rw-msgbox"), "the exit question")
    key(d, "y", "KeyY")
    wait(d, lambda: d.find_element(By.ID, "ended").is_displayed(), "the ended page")
    again = d.execute_script("""const b = document.querySelector("#ended button");
        const r = b.getBoundingClientRect(); return [b.textContent, r.left + r.width / 2, r.top + r.height / 2];""")
    assert again[0] == "もう一度始める", again
    for kind in ("mousePressed", "mouseReleased"):
        d.execute_cdp_cmd("Input.dispatchMouseEvent",
                          {"type": kind, "x": again[1], "y": again[2], "button": "left", "clickCount": 1})
    started(d)
    assert shown(d, "kr(1)")["text"] == "", "はい forgot the results"
    assert not d.find_element(By.ID, "ended").is_displayed()


# What a finger hits around each control's middle, on the screen: scanned a quarter pixel at a time
# with the browser's own hit test (what it finds is at most half a pixel short of the area).
HIT_AREAS = """
    const mine = (e, x, y) => { const h = document.elementFromPoint(x, y); return !!h && (h === e || e.contains(h)); };
    const step = 0.25;
    const reach = (e, x, y, dx, dy) => { let n = 0; while (n < 800 && mine(e, x + (n + 1) * dx * step, y + (n + 1) * dy * step)) ++n; return n; };
    return [...document.querySelectorAll(arguments[0])].filter((e) => e.offsetWidth).map((e) => {
        const r = e.getBoundingClientRect();
        const x = r.left + r.width / 2, y = r.top + r.height / 2;
        return [e.dataset.name || e.className, (reach(e, x, y, -1, 0) + reach(e, x, y, 1, 0)) * step,
                (reach(e, x, y, 0, -1) + reach(e, x, y, 0, 1)) * step, mine(e, x, y)];
    });"""


def check_touch_targets(d):
    # A Chromebook's tab, touch and all.
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {"width": 1366, "height": 633, "deviceScaleFactor": 1,
                                                             "mobile": False})
    d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    d.get("file://" + page)
    started(d)
    small = [t for t in d.execute_script(HIT_AREAS, ".rw-window button, .rw-window .rw-option")
             if t[1] < 24 or t[2] < 24 or not t[3]]
    assert not small, f"hit areas under 24 x 24 CSS px: {small}"
    press(d, "Command3")
    wait(d, lambda: d.find_elements(By.CSS_SELECTOR, ".rw-msgbox"), "the exit question")
    small = [t for t in d.execute_script(HIT_AREAS, ".rw-msgbox button") if t[1] < 44 or t[2] < 44]
    assert not small, f"the question's buttons under 44 x 44: {small}"
    key(d, "Escape", "Escape")


def main():
    d = browser()
    try:
        check_lesson(d)
        print("ok   lesson")
        check_touch_targets(d)
        print("ok   touch_targets")
    finally:
        d.quit()


if __name__ == "__main__":
    sys.exit(main())
