#!/usr/bin/python3
"""The page in a real browser, as a pupil uses it: opened from a file with the network off, every
button of every window pressed, the first trial of a run recorded, the cells read as a screen
reader reads them, the controls at their layout places, and no error in the console; the mode
chosen shown and walked, the exit question holding the keyboard and the pointer, every window
within reach of a pupil's drag, closed windows freed, a refused copy said; crisp lines at a
fractional ratio; and served from a web server, an installable app that works on once the server
is gone.

    page_test.py PAGE [chromium|webkit|whole-run]
whole-run: one whole run in real time in Chromium (about 3.7 minutes), checked on the page's trace,
and the chart opened after it.
WebKit (the iPad's engine, as WebKitGTK's MiniBrowser) needs a display (webkit_test.sh gives it
one) and runs the checks its driver allows (no console, no network emulation, no lifecycle
control), and a short run of two trials.
Exits 77 (a skip) when the browser, its driver or Selenium is missing, or the page was not built.
"""
import glob
import os
import re
import shutil
import socket
import statistics
import struct
import subprocess
import tempfile
import sys
import time
import zlib

from browsers import (SKIP, chromium, clipboard_text, need_chromium, need_page, need_selenium,
                      put_on_clipboard)

page = need_page(sys.argv[1] if len(sys.argv) > 1 else "")
need_selenium()
from selenium import webdriver  # noqa: E402
from selenium.common.exceptions import TimeoutException  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.actions.action_builder import ActionBuilder  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

engine = sys.argv[2] if len(sys.argv) > 2 else "chromium"
if engine in ("chromium", "whole-run"):
    need_chromium()
minibrowser = sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))
if engine == "webkit" and (not shutil.which("WebKitWebDriver") or not minibrowser):
    print("SKIP: webkit2gtk-driver is not installed")
    sys.exit(SKIP)

LIMIT = 60  # seconds any awaited change may take on a busy machine


def webkit():
    from selenium.webdriver.webkitgtk.options import Options
    options = Options()
    options.binary_location = minibrowser[-1]
    options.add_argument("--automation")
    return webdriver.WebKitGTK(options=options)


def browser(scale=None, online=False):
    driver = chromium(scale=scale, logs=True)
    if not online:
        # Offline: whatever the page would fetch from a network fails.
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                               {"offline": True, "latency": 0, "downloadThroughput": 0, "uploadThroughput": 0})
    return driver


def wait(driver, condition, what):
    try:
        return WebDriverWait(driver, LIMIT, poll_frequency=0.05).until(lambda d: condition())
    except TimeoutException:
        raise AssertionError(f"waited {LIMIT} s for {what}")


def control(driver, window, name):
    return driver.find_element(By.CSS_SELECTOR, f'section[data-name="{window}"] [data-name="{name}"]')


def window(driver, name):
    found = driver.find_elements(By.CSS_SELECTOR, f'section[data-name="{name}"]')
    return found[0] if found and found[0].is_displayed() else None


def usable(element):
    return element.is_enabled() and "rw-disabled" not in (element.get_attribute("class") or "")


def focused_name(d):
    """The data-name of the control holding the keyboard's focus, "" outside every control."""
    return d.execute_script("return document.activeElement?.closest('[data-name]')?.dataset.name || ''")


def box(d, element):
    return d.execute_script("return arguments[0].getBoundingClientRect().toJSON()", element)


def centre(d, element):
    r = box(d, element)
    return r["x"] + r["width"] / 2, r["y"] + r["height"] / 2


def press_at(d, x, y, right=False):
    """A mouse click, or a right click, at (x, y) of the viewport."""
    actions = ActionBuilder(d, duration=20)
    actions.pointer_action.move_to_location(int(x), int(y))
    (actions.pointer_action.context_click() if right else actions.pointer_action.click())
    actions.perform()


def tap(d, x, y):
    """A finger's tap at (x, y) of the viewport."""
    d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def png_rows(data):
    """The rows of (r, g, b) of an 8-bit, non-interlaced RGB or RGBA PNG, as the browsers'
    screenshots are."""
    assert data.startswith(b"\x89PNG\r\n\x1a\n"), data[:8]
    at, packed = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    assert depth == 8 and colour in (2, 6) and not interlace, (depth, colour, interlace)
    n = 3 if colour == 2 else 4
    raw, stride, rows, above = zlib.decompress(packed), width * n, [], bytearray(width * n)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for k in range(stride):
            a, b, c = (line[k - n] if k >= n else 0), above[k], (above[k - n] if k >= n else 0)
            if kind == 1:
                line[k] = (line[k] + a) & 255
            elif kind == 2:
                line[k] = (line[k] + b) & 255
            elif kind == 3:
                line[k] = (line[k] + (a + b) // 2) & 255
            elif kind == 4:
                guess = a + b - c
                line[k] = (line[k] + min((a, b, c), key=lambda v: abs(guess - v))) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, n)])
        above = line
    return rows


def check_opens_offline_without_errors(d):
    assert wait(d, lambda: window(d, "Form1"), "the main window")
    assert usable(control(d, "Form1", "Command6")), "the start button is usable"
    assert not usable(control(d, "Form1", "Command7")), "the stop button is greyed"
    face = d.execute_script("""return document.fonts.ready.then(() =>
        [...document.fonts].filter((f) => f.family.includes("RW Gothic")).map((f) => f.status))""")
    assert face == ["loaded"], f"the page's own face: {face}"
    if engine != "chromium":
        return
    requests = [e for e in d.get_log("performance") if '"Network.requestWillBeSent"' in e["message"]
                and ('"url":"http' in e["message"])]
    assert not requests, f"the page asked the network: {requests[:1]}"


LAYOUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "form1layout.cpp")


def check_controls_at_layout_places(d):
    # Twips of the layout table, 15 to a CSS pixel: every shown control of the main window in the
    # table (its lines aside: a line's box holds both end points), and the last cell of the result
    # table.
    with open(LAYOUT, encoding="utf-8") as f:
        table = re.findall(r'\{"(\w+)", &Form1Controls::\w+, \{(-?\d+), (-?\d+), (-?\d+), (-?\d+)\}', f.read())
    assert len(table) > 20, f"read {len(table)} rows of {LAYOUT}"
    boxes = [(name, tuple(int(t) for t in box)) for name, *box in table if not name.startswith("Line")]
    boxes.append(("kr(51)", (1320 + 480 * 16, 480 + 1560 * 2 + 360 * 3, 495, 375)))
    misplaced = []
    for name, box in boxes:
        element = control(d, "Form1", name)
        if not element.is_displayed() or "rw-sprite" in element.get_attribute("class"):
            continue  # hidden in the layout, or a sprite, which the program places as it moves
        got = [int(element.get_property(p)) for p in ("offsetLeft", "offsetTop", "offsetWidth", "offsetHeight")]
        want = [(t + 7) // 15 for t in box]
        if got != want:
            misplaced.append(f"{name} at {got}, not {want}")
    assert not misplaced, "; ".join(misplaced)


def check_every_button(d):
    main = lambda name: control(d, "Form1", name)
    wait(d, lambda: window(d, "Form1"), "the main window")  # the check before may have opened the page anew
    main("Command6").click()
    assert not usable(main("Command6")) and usable(main("Command7")), "a run started"
    wait(d, lambda: main("kr(1)").text != "", "the first trial to be recorded")
    cell = main("kr(1)")
    assert cell.aria_role == "cell", f"kr(1) is a {cell.aria_role}"
    assert main("Label10").aria_role == "rowheader" and main("Label11").aria_role == "columnheader"
    assert cell.get_attribute("aria-label") == "距離 1回目", cell.get_attribute("aria-label")
    assert cell.get_attribute("aria-description") == cell.text, "the cell's value follows its name"
    main("Command7").click()
    wait(d, lambda: usable(main("Command5")), "the graph button after the stop")
    if engine == "chromium":
        check_save_and_long_press(d)

    main("Command5").click()
    chart = wait(d, lambda: window(d, "Form3"), "the distance chart (planar mode)")
    if engine == "chromium":
        check_dragged_by_its_title(d, chart)
    ActionChains(d).context_click(control(d, "Form3", "Picture1")).perform()
    entry = wait(d, lambda: next((b for b in d.find_elements(By.CSS_SELECTOR, ".rw-menu button")
                                  if "理論値を重ねる" in b.text), None), "the chart's menu")
    entry.click()
    layer = control(d, "Form3", "Picture1").find_elements(By.TAG_NAME, "canvas")[1]
    assert layer.is_displayed(), "the theory marks show"
    if engine == "chromium":
        check_chart_saved_as_png(d)
    control(d, "Form3", "Command1").click()
    wait(d, lambda: window(d, "Form3") is None, "the chart to close")
    assert not usable(main("Command5")), "the main window's activation took the graph button"

    if engine == "chromium":
        listen_to_cues(d)
    main("Command8").click()
    wait(d, lambda: window(d, "Form4"), "the help window")
    if engine == "chromium":
        heard(d, "pinpon.wav")
    control(d, "Form4", "Command1").click()
    wait(d, lambda: window(d, "Form4") is None, "the help window to close")

    main("Command3").click()
    question = wait(d, lambda: d.find_elements(By.CSS_SELECTOR, ".rw-msgbox"), "the exit question")[0]
    assert "終了していいですか？" in question.text, question.text
    no = [b for b in question.find_elements(By.TAG_NAME, "button") if "いいえ" in b.text][0]
    no.click()
    wait(d, lambda: not d.find_elements(By.CSS_SELECTOR, ".rw-msgbox"), "the question to close on No")
    assert not d.find_element(By.ID, "ended").is_displayed(), "No goes on"
    main("Command3").click()
    question = wait(d, lambda: d.find_elements(By.CSS_SELECTOR, ".rw-msgbox"), "the exit question again")[0]
    [b for b in question.find_elements(By.TAG_NAME, "button") if "はい" in b.text][0].click()
    wait(d, lambda: d.find_element(By.ID, "ended").is_displayed(), "the page to say it has ended")
    if engine == "chromium":
        heard(d, "endpinpon.wav")


# The cues the page starts playing, by file, with how far each got: "playing" once the browser has
# decoded it and started, with its length.
def listen_to_cues(d):
    d.execute_script("""
        window.RW_PLAYED = [];
        const play = HTMLMediaElement.prototype.play;
        HTMLMediaElement.prototype.play = function () {
            const cue = Object.keys(window.RW_CUES).find((k) => window.RW_CUES[k] === this.src);
            const heard = { cue, state: "asked" };
            window.RW_PLAYED.push(heard);
            const started = play.call(this);
            started.then(() => { heard.state = "playing"; heard.seconds = this.duration; },
                         (e) => { heard.state = String(e); });
            return started;
        };""")


def heard(d, cue):
    played = lambda: [p for p in d.execute_script("return window.RW_PLAYED") if p["cue"] == cue]
    wait(d, lambda: any(p["state"] != "asked" for p in played()), f"the {cue} cue to start")
    assert any(p["state"] == "playing" and 0.2 < p["seconds"] < 5 for p in played()), played()


# Ctrl+S in a chart saves it as the desktop does: a PNG of the picture as shown, named as the
# desktop names it.
def downloaded(folder, suffix):
    """The finished downloads of this kind: the browser may show a file by its name before its bytes
    are all there, on a busy machine."""
    return [f for f in os.listdir(folder) if f.endswith(suffix) and os.path.getsize(os.path.join(folder, f)) > 0]


def check_chart_saved_as_png(d):
    folder = tempfile.mkdtemp()
    d.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
    picture = control(d, "Form3", "Picture1")
    picture.click()
    ActionChains(d).key_down(Keys.CONTROL).send_keys("s").key_up(Keys.CONTROL).perform()
    saved = wait(d, lambda: downloaded(folder, ".png"), "the chart's download")
    assert re.fullmatch(r"ランダムウォーク-グラフ-\d{8}-\d{6}\.png", saved[0]), saved
    with open(os.path.join(folder, saved[0]), "rb") as f:
        data = f.read()
    shutil.rmtree(folder)
    assert data.startswith(b"\x89PNG\r\n\x1a\n"), data[:8]
    width, height = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
    canvas = picture.find_elements(By.TAG_NAME, "canvas")[0]
    shown = (int(canvas.get_property("width")), int(canvas.get_property("height")))
    assert (width, height) == shown, f"a PNG of {width} x {height}, the picture {shown}"


# A window follows its title bar under the mouse, and under a finger.
def check_dragged_by_its_title(d, frame):
    where = lambda: d.execute_script("return arguments[0].getBoundingClientRect().toJSON()", frame)
    title = frame.find_element(By.CSS_SELECTOR, ".rw-title")
    before = where()
    ActionChains(d).drag_and_drop_by_offset(title, -40, 30).perform()
    after = where()
    moved = (round(after["x"] - before["x"]), round(after["y"] - before["y"]))
    assert moved == (-40, 30), f"the window moved by {moved} under a mouse drag of (-40, 30)"

    box = d.execute_script("return arguments[0].getBoundingClientRect().toJSON()", title)
    x, y = box["x"] + 60, box["y"] + box["height"] / 2
    touch = lambda kind, points: d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
    touch("touchStart", [{"x": x, "y": y}])
    for step in range(1, 11):
        touch("touchMove", [{"x": x + 3 * step, "y": y + 2 * step}])
    touch("touchEnd", [])
    dragged = where()
    moved = (round(dragged["x"] - after["x"]), round(dragged["y"] - after["y"]))
    assert moved == (30, 20), f"the window moved by {moved} under a finger's drag of (30, 20)"


# Ctrl+C in the main window copies the results as text onto the clipboard, through the browser's
# clipboard or, where that is refused, through a copy of a selection; Ctrl+S saves them as the
# desktop does, a download named as the desktop names the file; a long press opens the context
# menu, as a right click does.
def check_save_and_long_press(d):
    folder = tempfile.mkdtemp()
    d.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
    main = lambda name: control(d, "Form1", name)
    row = "\t".join(["1", main("xz(1)").text, main("yz(1)").text, main("kr(1)").text])
    for way, setting in (("the browser's clipboard", "granted"), ("a copy of a selection", "denied")):
        d.execute_cdp_cmd("Browser.setPermission", {"permission": {"name": "clipboard-write"}, "setting": setting})
        put_on_clipboard(d, "-")
        main("Picture1").click()
        ActionChains(d).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
        copied = wait(d, lambda: (lambda text: text if text != "-" else None)(clipboard_text(d)),
                      f"the results on the clipboard through {way}")
        assert copied.startswith("平面移動\n回数\tｘ座標\tｙ座標\t距離\n" + row + "\n"), f"through {way}: {copied[:60]!r}"
    d.execute_cdp_cmd("Browser.resetPermissions", {})
    main("Picture1").click()
    ActionChains(d).key_down(Keys.CONTROL).send_keys("s").key_up(Keys.CONTROL).perform()
    saved = wait(d, lambda: downloaded(folder, ".csv"), "the download")
    assert re.fullmatch(r"ランダムウォーク-\d{8}-\d{6}\.csv", saved[0]), saved
    with open(os.path.join(folder, saved[0]), "rb") as f:
        data = f.read()
    first = ",".join(["1", main("xz(1)").text, main("yz(1)").text, main("kr(1)").text])
    assert data.startswith("\ufeff平面移動\r\n回数,ｘ座標,ｙ座標,距離\r\n".encode()), data[:60]
    assert (first + "\r\n").encode() in data, f"{first!r} not in {data!r}"
    shutil.rmtree(folder)

    origin = d.execute_script("return arguments[0].getBoundingClientRect().toJSON()", main("Label76"))
    point = {"x": origin["x"] + 5, "y": origin["y"] + 5}
    d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
    wait(d, lambda: d.find_elements(By.CSS_SELECTOR, ".rw-menu"), "the menu of a long press")
    d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    texts = [b.text for b in d.find_elements(By.CSS_SELECTOR, ".rw-menu button")]
    assert texts == ["結果をコピー", "結果を保存...", "クラスの結果を集める...", "ふらつき回数を変えて調べる..."], texts
    ActionChains(d).send_keys(Keys.ESCAPE).perform()
    wait(d, lambda: not d.find_elements(By.CSS_SELECTOR, ".rw-menu"), "the menu to close")


def check_no_console_errors(d):
    errors = [e for e in d.get_log("browser") if e["level"] == "SEVERE"]
    assert not errors, f"console errors: {errors}"


# Opened as an installed app opens it (a window of its own, with nothing before the page in its
# history), the page closes its window after はい.
def check_exit_closes_an_app_window(d):
    first = d.current_window_handle
    d.execute_cdp_cmd("Target.createTarget", {"url": "file://" + page, "newWindow": True})
    d.switch_to.window([handle for handle in d.window_handles if handle != first][0])
    main = lambda name: control(d, "Form1", name)
    wait(d, lambda: usable(main("Command3")), "the exit button")
    main("Command3").click()
    question = wait(d, lambda: d.find_elements(By.CSS_SELECTOR, ".rw-msgbox"), "the exit question")[0]
    [b for b in question.find_elements(By.TAG_NAME, "button") if "はい" in b.text][0].click()
    wait(d, lambda: len(d.window_handles) == 1, "the app's window to close")
    d.switch_to.window(first)


# A short run in WebKit: the first two trials recorded as a pupil reads them (a distance of the
# final x and y, after 30 unit steps), no third after the stop, and the average that of the two.
def check_short_run(d):
    d.get("file://" + page)
    main = lambda name: control(d, "Form1", name)
    wait(d, lambda: usable(main("Command6")), "the start button")
    main("Command6").click()
    started = d.execute_script("return performance.now()")
    wait(d, lambda: main("kr(2)").text != "", "the second trial")
    main("Command7").click()
    wait(d, lambda: usable(main("Command6")), "the stop")
    # A stop that did not stop would record trial 3 at 15.1 s after the start.
    wait(d, lambda: d.execute_script("return performance.now()") - started > 16500, "16.5 s after the start")
    distances = []
    for k in (1, 2):
        x, y, r = (int(main(f"xz({k})").text), int(main(f"yz({k})").text), float(main(f"kr({k})").text))
        assert abs(x) + abs(y) <= 30 and (x + y) % 2 == 0, f"trial {k} ended at {x}, {y}"
        # The table writes a distance to one decimal, without a leading zero (".0", "7.2").
        assert r == round((x * x + y * y) ** 0.5, 1), f"trial {k}: {x}, {y}, {main(f'kr({k})').text}"
        distances.append(r)
    assert main("kr(3)").text == "", "a third trial after the stop"
    average = float(main("Label74").text)
    assert abs(average - sum(distances) / 2) <= 0.1, f"the average {average} of {distances}"


# Keyboard only: Tab moves through the main window's controls in the layout's order, Space presses
# the start button and Enter the stop button, Shift+F10 opens the menu and Escape closes it. A
# button made unusable while it has the focus hands it on in tab order, as on the desktop, so the
# keys keep working in the window.
def check_keyboard_only(d):
    main = lambda name: control(d, "Form1", name)
    wait(d, lambda: usable(main("Command6")), "the start button")
    seen = []
    for _ in range(12):
        ActionChains(d).send_keys(Keys.TAB).perform()
        name = d.execute_script("return document.activeElement.closest('[data-name]')?.dataset.name || ''")
        seen.append(name)
        if name == "Command6":
            break
    assert seen[-1] == "Command6", f"Tab went through {seen}"
    assert seen.index("Command3") < seen.index("Command6"), f"Tab went through {seen}"
    ActionChains(d).send_keys(Keys.SPACE).perform()
    wait(d, lambda: usable(main("Command7")), "Space to start the run")
    # The start button, now unusable, handed the focus on in tab order, to the walk field.
    focused = lambda: d.execute_script("return document.activeElement.closest('[data-name]')?.dataset.name || ''")
    assert focused() == "Picture1", f"the focus went to {focused()!r}"
    for _ in range(12):
        ActionChains(d).send_keys(Keys.TAB).perform()
        if focused() == "Command7":
            break
    assert focused() == "Command7", f"Tab stopped at {focused()!r}"
    ActionChains(d).send_keys(Keys.ENTER).perform()
    wait(d, lambda: not usable(main("Command7")), "Enter to stop the run")
    ActionChains(d).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    wait(d, lambda: d.find_elements(By.CSS_SELECTOR, ".rw-menu"), "Shift+F10 to open the menu")
    texts = [b.text for b in d.find_elements(By.CSS_SELECTOR, ".rw-menu button")]
    assert texts == ["結果をコピー", "結果を保存...", "クラスの結果を集める...", "ふらつき回数を変えて調べる..."], texts
    ActionChains(d).send_keys(Keys.ESCAPE).perform()
    wait(d, lambda: not d.find_elements(By.CSS_SELECTOR, ".rw-menu"), "Escape to close the menu")


# A tab the browser holds back (frozen here; hidden tabs get their timers slowed to once a second
# or less) makes the same trials: on its return every tick that fell due is delivered in order,
# each reading the clock it was due at, so trials 1 and 2 are recorded at the times a visible tab
# records them, on the program's clock, and nothing falls due early.
def check_hidden_tab_catches_up(d):
    main = lambda name: control(d, "Form1", name)
    wait(d, lambda: usable(main("Command6")), "the start button")
    main("Command6").click()
    d.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "frozen"})
    time.sleep(13.0)  # the time held back: trial 2 falls due at 11.1 s, trial 3 at 15.1 s
    d.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "active"})
    wait(d, lambda: main("kr(2)").text != "", "the second trial after the return")
    # Trial 3, due after the return, comes on time and no earlier.
    wait(d, lambda: main("kr(3)").text != "", "the third trial")
    events = traced(d)
    started = [clock for clock, _, event in events if event == "Timer2 on"][0]
    for k in (1, 2, 3):
        recorded = [(clock, real) for clock, real, event in events if event == f"trial {k} recorded"]
        assert len(recorded) == 1, f"trial {k} recorded {len(recorded)} times"
        clock, real = recorded[0]
        assert abs(clock - (started + 4000 * k + 3100)) <= 2, f"trial {k} recorded at {clock - started} ms"
        assert real >= clock - 1, f"trial {k} delivered {clock - real} ms early"


# Before the program runs, the page shows its main window as the program will (the markup made
# when the page was built, its pictures drawn for the screen): the same pixels as the program's own
# window once it is made, which then replaces it; the sketch is passed over by screen readers.
def check_sketch_is_the_window(d):
    painted = "return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))"
    with open(page, encoding="utf-8") as f:
        text = f.read()
    program = list(re.finditer(r"<script>.*?</script>", text, re.S))[-1]
    with tempfile.NamedTemporaryFile("w", suffix=".html", dir=os.path.dirname(page), delete=False) as f:
        f.write(text[:program.start()] + text[program.end():])
    try:
        d.get("file://" + f.name)
        wait(d, lambda: d.execute_script("return performance.getEntriesByName('rw-sketch').length"), "the sketch")
        sketch = d.find_element(By.CSS_SELECTOR, "section[data-sketch]")
        assert sketch.is_displayed() and sketch.get_attribute("aria-hidden") == "true", "the sketch shown, unread"
        d.execute_script(painted)
        before = png_rows(d.get_screenshot_as_png())
    finally:
        os.unlink(f.name)
    d.get("file://" + page)
    wait(d, lambda: window(d, "Form1"), "the main window")
    assert not d.find_elements(By.CSS_SELECTOR, "[data-sketch]"), "the sketch is gone"
    d.execute_script(painted)
    after = png_rows(d.get_screenshot_as_png())
    differ = sum(a != b for row, other in zip(before, after) for a, b in zip(row, other))
    assert len(before) == len(after) and not differ, f"{differ} pixels differ between the sketch and the window"


# The walk field's axes at a fractional device pixel ratio: every line on whole device pixels, the
# same width everywhere, nothing blended into the black around it.
def check_lines_crisp_at_a_fractional_ratio(d):
    wait(d, lambda: window(d, "Form1"), "the main window")
    column = d.execute_script("""
        const canvas = document.querySelector('section[data-name="Form1"] [data-name="Picture1"] canvas');
        const c = canvas.getContext("2d");
        const x = Math.floor(canvas.width * 2 / 36);          // x = 2 of the user scale: clear of every text
        const rows = c.getImageData(x, 0, 1, canvas.height).data;
        const out = [];
        for (let k = 0; k < rows.length; k += 4) out.push([rows[k], rows[k + 1], rows[k + 2]]);
        return [devicePixelRatio, out];""")
    ratio, pixels = column
    assert ratio == 1.5, f"the device pixel ratio is {ratio}"
    blended = [p for p in pixels if p not in ([0, 0, 0], [255, 255, 255])]
    white = [k for k, p in enumerate(pixels) if p == [255, 255, 255]]
    assert not blended, f"blended pixels on the axis column: {blended[:3]}"
    assert len(white) == 1, f"the x axis is {len(white)} device pixels wide, not 1, at rows {white}"


# Served over HTTP: the manifest parses with its name and icons, the service worker takes the
# page, and once the server is gone a reload still brings the program up.
def check_served_installable_and_offline(d):
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    server = subprocess.Popen(["/usr/bin/python3", "-m", "http.server", "--bind", "127.0.0.1", "--directory",
                               os.path.dirname(page), str(port)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        url = f"http://127.0.0.1:{port}/{os.path.basename(page)}"
        wait(d, lambda: _loads(d, url), "the server")
        wait(d, lambda: window(d, "Form1"), "the main window over HTTP")
        manifest = d.execute_cdp_cmd("Page.getAppManifest", {})
        assert not manifest.get("errors"), f"manifest errors: {manifest.get('errors')}"
        assert "ランダムウォーク" in manifest.get("data", ""), manifest
        wait(d, lambda: d.execute_script("return !!navigator.serviceWorker.controller")
             or (d.refresh() or False), "the service worker to take the page")
    finally:
        server.terminate()
        server.wait()
    d.refresh()
    wait(d, lambda: window(d, "Form1"), "the main window with the server gone")


def _loads(d, url):
    try:
        d.get(url)
        return "ランダムウォーク" in d.title
    except Exception:
        return False


def traced(d):
    """The page's trace (opened with ?trace) so far: (program's clock, real time, event), in ms."""
    lines = [re.search(r"(\d+) ms \((\d+)\): ([^\"]*)", e["message"]) for e in d.get_log("browser")]
    return [(int(m.group(1)), int(m.group(2)), m.group(3)) for m in lines if m]


# One whole run in real time, read from the page's trace (?trace): trial k falls due at
# 4000 k + 3100 ms after the start on the program's clock and is recorded then, once; the real
# time it was delivered at is never earlier, and most of the time hardly later. The chart opened
# after the run stays on top, holding the keyboard, through the ticks of the finished run.
def check_whole_run(d):
    main = lambda name: control(d, "Form1", name)
    wait(d, lambda: usable(main("Command6")), "the start button")
    main("Command6").click()
    deadline = time.monotonic() + 280
    while main("kr(51)").text == "" and time.monotonic() < deadline:
        time.sleep(1)
    assert main("kr(51)").text != "", "trial 51 was not recorded within 280 s"
    wait(d, lambda: usable(main("Command3")), "the finishing tick to free the exit button")
    events = traced(d)  # the browser's log hands each line over once: keep them
    started = [clock for clock, _, event in events if event == "Timer2 on"]
    assert started, "no start in the trace"
    late = []
    for k in range(1, 52):
        recorded = [(clock, real) for clock, real, event in events if event == f"trial {k} recorded"]
        assert len(recorded) == 1, f"trial {k} recorded {len(recorded)} times"
        clock, real = recorded[0]
        assert abs(clock - (started[0] + 4000 * k + 3100)) <= 2, f"trial {k} due at {clock - started[0]} ms"
        assert real >= clock - 1, f"trial {k} delivered {clock - real} ms early"
        late.append(real - clock)
    assert statistics.median(late) < 100, f"median lateness {statistics.median(late)} ms"
    assert [main(f"kr({k})").text != "" for k in range(1, 52)] == [True] * 51
    assert main("Label74").text != "", "the average"

    main("Command5").click()
    wait(d, lambda: window(d, "Form3"), "the chart after the whole run")
    opened = d.execute_script("return performance.timeOrigin + performance.now()")
    # The finished run's timer still ticks every 4 s, each tick traced at the clock it was due at.
    ticks = lambda: {round((clock - started[0]) / 4000) for clock, _, _ in events
                     if clock > opened and abs((clock - started[0] + 2000) % 4000 - 2000) <= 2}
    try:
        wait(d, lambda: events.extend(traced(d)) or len(ticks()) >= 2, "two ticks of the finished run")
    except AssertionError as problem:
        raise AssertionError(f"{problem}; traced after the chart opened: "
                             f"{[(clock - started[0], event) for clock, _, event in events if clock > opened][:8]}")
    z = {name: int(d.execute_script("return getComputedStyle(arguments[0]).zIndex", window(d, name)) or 0)
         for name in ("Form1", "Form3")}
    assert z["Form3"] > z["Form1"], f"two ticks after it opened, the chart is under the main window: z-index {z}"
    assert not d.execute_script("return !!document.activeElement?.closest('section[data-name=\"Form1\"]')"), \
        f"two ticks after the chart opened, the main window has the focus ({focused_name(d)})"


# The walk field's black ground, on the screen: points of each quadrant, clear of the axes, their
# ticks and numbers, and of the walker at the origin.
def check_walk_field_black(d):
    wait(d, lambda: window(d, "Form1"), "the main window")
    field = control(d, "Form1", "Picture1")
    rows = png_rows(field.screenshot_as_png)
    height, width = len(rows), len(rows[0])
    # Points in the field's own scale, 36 across and 40 down, the axes crossing at (18, 20).
    points = [(5, 5), (30, 5), (5, 33), (31, 34)]
    seen = {(x, y): rows[round(y * height / 40)][round(x * width / 36)] for x, y in points}
    assert all(p == (0, 0, 0) for p in seen.values()), f"the walk field's ground: {seen}"


# The option buttons show the mode the program walks in, however it was chosen: a click on an
# option's caption or on its button, a finger's tap, or ↓ from 平面移動. Once the run has started
# the greyed pair still shows it, the walker keeps to the x axis, and the graph is the x chart.
def check_chosen_mode_shows(d):
    d.get("file://" + page)
    main = lambda name: control(d, "Form1", name)
    wait(d, lambda: usable(main("Command6")), "the start button")
    radio = lambda name: main(name).find_element(By.TAG_NAME, "input")
    planar, linear = "平面移動", "直線移動"
    shown = lambda: " and ".join(caption for name, caption in (("Option1", planar), ("Option2", linear))
                                 if radio(name).get_property("checked")) or "neither"

    def arrow_down_from_planar():
        for _ in range(12):
            if d.execute_script("return document.activeElement") == radio("Option1"):
                break
            ActionChains(d).send_keys(Keys.TAB).perform()
        assert d.execute_script("return document.activeElement") == radio("Option1"), "Tab never reached 平面移動"
        ActionChains(d).send_keys(Keys.ARROW_DOWN).perform()

    ways = [("a click on its caption", lambda: ActionChains(d).move_to_element(main("Option2")).click().perform()),
            ("a click on its button", lambda: ActionChains(d).move_to_element(radio("Option2")).click().perform()),
            ("↓ from 平面移動", arrow_down_from_planar)]
    if engine == "chromium":
        ways.append(("a finger's tap", lambda: tap(d, *centre(d, main("Option2")))))
    problems = []
    assert shown() == planar, f"on opening the options show {shown()} chosen"
    for way, choose in ways:
        choose()
        if shown() != linear:
            problems.append(f"直線移動 chosen by {way} shows {shown()} chosen")
        ActionChains(d).move_to_element(main("Option1")).click().perform()
        if shown() != planar:
            problems.append(f"平面移動 chosen again after {way} shows {shown()} chosen")

    ActionChains(d).move_to_element(main("Option2")).click().perform()
    main("Command6").click()
    wait(d, lambda: main("Label72").text == "1", "the first trial's tick")
    if shown() != linear or usable(main("Option1")):
        problems.append(f"at the run's first trial the options show {shown()} chosen, "
                        f"平面移動 {'usable' if usable(main('Option1')) else 'greyed'}")
    ys = []
    wait(d, lambda: ys.append(main("Label4").text) or main("kr(1)").text != "", "the first trial's record")
    if set(ys) - {"0"} or main("yz(1)").text != "0":
        problems.append(f"a linear walk read y = {sorted(set(ys))}, recorded y = {main('yz(1)').text!r}")
    main("Command7").click()
    wait(d, lambda: usable(main("Command5")), "the graph button after the stop")
    main("Command5").click()
    wait(d, lambda: window(d, "Form2") or window(d, "Form3"), "a chart")
    if not window(d, "Form2"):
        problems.append("the linear run's graph is the distance chart (Form3), not the x chart (Form2)")
    assert not problems, "; ".join(problems)


# The exit question holds the keyboard and the pointer until it is answered: Tab and Shift+Tab go
# round its buttons, and a click, a finger's tap, a right click or Shift+F10 on the main window
# behind it does nothing. Escape and N answer No, and the page goes on; Y and Enter (はい is the
# default button) answer Yes, and the page ends.
def check_exit_question(d):
    main = lambda name: control(d, "Form1", name)
    in_question = "return !!document.activeElement?.closest('.rw-msgbox')"
    problems = []

    def ask():
        try:
            wait(d, lambda: usable(main("Command3")), "the exit button")
            main("Command3").click()
            question = wait(d, lambda: d.find_elements(By.CSS_SELECTOR, ".rw-msgbox"), "the exit question")[0]
        except AssertionError as problem:
            raise AssertionError("; ".join(problems + [str(problem)]))
        focused = d.execute_script("return document.activeElement.textContent")
        if "はい" not in focused:
            problems.append(f"the question opened with the focus on {focused!r}, not はい")
        return question

    d.get("file://" + page)
    question = ask()
    for shift in [False] * 4 + [True] * 4:
        keys = ActionChains(d)
        keys = keys.key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT) if shift else keys.send_keys(Keys.TAB)
        keys.perform()
        if not d.execute_script(in_question):
            problems.append(f"{'Shift+Tab' if shift else 'Tab'} took the focus out of the question, to "
                            f"{focused_name(d) or d.execute_script('return document.activeElement.tagName')}")
            break
    # Pressed where the control shows: a driver may refuse to aim at an element it finds inert.
    behind = [("a click", lambda: press_at(d, *centre(d, main("Command6")))),
              ("a right click", lambda: press_at(d, *centre(d, main("Picture1")), right=True))]
    if engine == "chromium":
        behind.append(("a finger's tap", lambda: tap(d, *centre(d, main("Command6")))))
    for what, act in behind:
        running = usable(main("Command7"))
        try:
            act()
        except Exception as refused:  # the driver may refuse to press an element under the question
            problems.append(f"{what} behind the question: {type(refused).__name__}")
        if usable(main("Command7")) and not running:
            problems.append(f"{what} behind the question started a run")
        if d.find_elements(By.CSS_SELECTOR, ".rw-menu"):
            problems.append(f"{what} behind the question opened a menu")
    [b for b in question.find_elements(By.TAG_NAME, "button") if "いいえ" in b.text][0].click()
    wait(d, lambda: not d.find_elements(By.CSS_SELECTOR, ".rw-msgbox"), "いいえ to close the question")
    if usable(main("Command7")):
        d.get("file://" + page)  # a run started behind the question: begin again
    question = ask()
    ActionChains(d).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    if d.find_elements(By.CSS_SELECTOR, ".rw-menu"):
        problems.append("Shift+F10 behind the question opened a menu")
        ActionChains(d).send_keys(Keys.ESCAPE).perform()
    [b for b in question.find_elements(By.TAG_NAME, "button") if "いいえ" in b.text][0].click()
    wait(d, lambda: not d.find_elements(By.CSS_SELECTOR, ".rw-msgbox"), "いいえ to close the question")

    ended = lambda: d.find_element(By.ID, "ended").is_displayed()
    for key, name, yes in ((Keys.ESCAPE, "Escape", False), ("n", "N", False), ("y", "Y", True),
                           (Keys.ENTER, "Enter", True)):
        ask()
        ActionChains(d).send_keys(key).perform()
        try:
            wait(d, lambda: not d.find_elements(By.CSS_SELECTOR, ".rw-msgbox"), f"{name} to answer the question")
        except AssertionError as problem:
            problems.append(str(problem))
            d.get("file://" + page)
            continue
        if yes:
            try:
                wait(d, ended, f"{name} (Yes) to end the page")
            except AssertionError as problem:
                problems.append(str(problem))
            d.get("file://" + page)
        elif ended() or not usable(main("Command6")) or usable(main("Command7")):
            problems.append(f"{name} did not answer No: ended {ended()}, 実験開始 usable {usable(main('Command6'))}")
            d.get("file://" + page)
    assert not problems, "; ".join(problems)


# Every shown window's title bar keeps a grip on the page: 48 px of it across, and its whole height.
def grips_missing(d):
    return d.execute_script("""
        const out = [];
        for (const frame of document.querySelectorAll("section.rw-window:not([hidden])")) {
            const r = frame.querySelector(".rw-title").getBoundingClientRect();
            const across = Math.min(r.right, innerWidth) - Math.max(r.left, 0);
            if (across < 47.5 || r.top < -0.5 || r.bottom > innerHeight + 0.5)
                out.push(`${frame.dataset.name}'s title at (${Math.round(r.left)}, ${Math.round(r.top)}) to ` +
                         `(${Math.round(r.right)}, ${Math.round(r.bottom)}) in ${innerWidth} x ${innerHeight}`);
        }
        return out;""")


# A window dragged by its title as far as the pointer or a finger goes keeps a grip of its title bar
# on the page, and so does every open window when the browser's window shrinks (a tablet turned
# upright); else a pupil could not bring it back.
def check_windows_within_reach(d):
    main = lambda name: control(d, "Form1", name)
    title = lambda name: d.find_element(By.CSS_SELECTOR, f'section[data-name="{name}"] > .rw-title')

    def held(name, end):
        """A point of the window's title on the page, 10 px in from its left end, or from its right
        end past the menu button there."""
        r, width = box(d, title(name)), d.execute_script("return innerWidth")
        x = max(r["x"], 0) + 10 if end == "left" else min(r["x"] + r["width"], width) - 60
        return x, r["y"] + r["height"] / 2

    def mouse(name, to):
        x, y = held(name, "right")
        press = {"x": x, "y": y, "button": "left", "clickCount": 1}
        d.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mousePressed", **press})
        for step in range(1, 11):
            d.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseMoved", "button": "left", "buttons": 1,
                                                            "x": x + (to[0] - x) * step / 10,
                                                            "y": y + (to[1] - y) * step / 10})
        d.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseReleased", **press, "x": to[0], "y": to[1]})

    def finger(name, to):
        x, y = held(name, "right")
        touch = lambda kind, *points: d.execute_cdp_cmd("Input.dispatchTouchEvent",
                                                        {"type": kind, "touchPoints": list(points)})
        touch("touchStart", {"x": x, "y": y})
        for step in range(1, 11):
            touch("touchMove", {"x": x + (to[0] - x) * step / 10, "y": y + (to[1] - y) * step / 10})
        touch("touchEnd")

    def actions(name, to, end="right"):
        # WebDriver's pointer stays on the page: its corner is as far as it goes.
        x, y = held(name, end)
        pointer = ActionBuilder(d, duration=20)
        pointer.pointer_action.move_to_location(int(x), int(y)).pointer_down()
        for step in range(1, 11):
            pointer.pointer_action.move_to_location(int(x + (to[0] - x) * step / 10), int(y + (to[1] - y) * step / 10))
        pointer.pointer_action.pointer_up()
        pointer.perform()

    d.get("file://" + page)
    wait(d, lambda: usable(main("Command6")), "the main window")
    width, height = d.execute_script("return [innerWidth, innerHeight]")
    corner = (2, height - 3)  # a release on the very last pixel may miss WebKit's view
    drags = [("the mouse to the page's bottom left corner", actions, corner)]
    if engine == "chromium":
        drags += [("the mouse far off below left", mouse, (-2000, 3000)),
                  ("the mouse far off above right", mouse, (3000, -2000)),
                  ("a finger to the page's bottom left corner", finger, corner),
                  ("a finger far off below left", finger, (-2000, 3000))]
    problems = []
    for what, drag, to in drags:
        drag("Form1", to)
        missing = grips_missing(d)
        if missing:
            problems.append(f"after a drag by {what}: " + ", ".join(missing))
            d.get("file://" + page)  # begin again with the window in reach
            wait(d, lambda: usable(main("Command6")), "the main window")

    # Brought back by its grip, as a pupil would, the window shows whole again.
    actions("Form1", (box(d, title("Form1"))["width"] - 10, 12))
    if grips_missing(d) or not main("Command8").is_displayed():
        problems.append(f"Form1 dragged back by its grip: title at {box(d, title('Form1'))}")
        d.get("file://" + page)

    # The help window dragged to the right, where a narrower page would leave it.
    wait(d, lambda: usable(main("Command8")), "the help button")
    press_at(d, *centre(d, main("Command8")))
    wait(d, lambda: window(d, "Form4"), "the help window")
    actions("Form4", (width - 60, 200), end="left")
    size = d.get_window_size()
    d.set_window_size(600, 500)
    try:
        wait(d, lambda: d.execute_script("return innerWidth") <= 600, "the page to narrow")
        # The page answers the resize when the browser next updates it: give it that time.
        try:
            wait(d, lambda: not grips_missing(d), "every window's grip in a browser window of 600 x 500")
        except AssertionError as problem:
            problems.append(f"{problem}: " + ", ".join(grips_missing(d)))
    finally:
        d.set_window_size(size["width"], size["height"])
        d.get("file://" + page)  # as opened, for the checks after
    assert not problems, "; ".join(problems)


# Run in the page before it loads: keeps a weak reference to every canvas the page makes, so that
# the test can count those still alive. (DevTools' own count of objects, Runtime.queryObjects,
# crashes this Chromium's renderer on the page, as any walk over the heap of its WebAssembly does.)
CANVAS_COUNTER = """
    window.RW_CANVASES = [];
    const make = Document.prototype.createElement;
    Document.prototype.createElement = function (name, ...rest) {
        const made = make.call(this, name, ...rest);
        if (String(name).toLowerCase() === "canvas")
            window.RW_CANVASES.push(new WeakRef(made));
        return made;
    };"""


def live_objects(d):
    """Canvases, DOM nodes and JS event listeners of the page alive after a garbage collection."""
    d.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    canvases = d.execute_script("return window.RW_CANVASES.filter((c) => c.deref()).length")
    counters = d.execute_cdp_cmd("Memory.getDOMCounters", {})
    return {"canvases": canvases, "nodes": counters["nodes"], "listeners": counters["jsEventListeners"]}


# A window closed is gone from the page's memory: opening and closing the chart and the help over
# and over leaves no more canvases, DOM nodes or event listeners alive after the last time than
# after the first few. The mouse presses at places read from the page: an element the driver has
# found stays alive in its cache, closed window or not.
def check_closed_windows_freed(d):
    d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": CANVAS_COUNTER})
    d.get("file://" + page)

    def press(window, name):
        """Clicks the control if it shows and is usable; says whether it did."""
        at = d.execute_script("""
            const c = document.querySelector(`section[data-name="${arguments[0]}"] [data-name="${arguments[1]}"]`);
            if (!c || c.offsetParent === null || c.disabled)
                return null;
            const r = c.getBoundingClientRect();
            return [r.x + r.width / 2, r.y + r.height / 2];""", window, name)
        if at is None:
            return False
        for kind in ("mousePressed", "mouseReleased"):
            d.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": kind, "x": at[0], "y": at[1], "button": "left",
                                                            "clickCount": 1})
        return True

    shown = lambda name: d.execute_script(
        "return !!document.querySelector(`section[data-name='${arguments[0]}']:not([hidden])`)", name)

    def open_and_close():
        for window, name, what in (("Form1", "Command6", "the start button"), ("Form1", "Command7", "the stop button"),
                                   ("Form1", "Command5", "the graph button"), ("Form3", "Command1", "the chart")):
            wait(d, lambda: press(window, name), what)
        wait(d, lambda: not shown("Form3"), "the chart to close")
        for window, name, what in (("Form1", "Command8", "the help button"), ("Form4", "Command1", "the help")):
            wait(d, lambda: press(window, name), what)
        wait(d, lambda: not shown("Form4"), "the help to close")

    for _ in range(3):
        open_and_close()
    first = live_objects(d)
    cycles = 15
    for _ in range(cycles):
        open_and_close()
    last = live_objects(d)
    # The page is as it was after the first few: a few objects may come and go, but one a cycle may not.
    slack = {"canvases": 1, "nodes": 10, "listeners": 5}
    grown = {k: last[k] - first[k] for k in first if last[k] - first[k] > slack[k]}
    assert not grown, f"after {cycles} more openings and closings: {first} became {last}"


# A chart's copy puts a PNG on the clipboard; one that the browser refuses says so in the chart, in
# one line: the pupil can save the picture instead.
def check_failed_copy_says_so(d):
    main = lambda name: control(d, "Form1", name)
    wait(d, lambda: usable(main("Command6")), "the start button")
    main("Command6").click()
    wait(d, lambda: usable(main("Command7")), "the run to start")
    main("Command7").click()
    wait(d, lambda: usable(main("Command5")), "the graph button after the stop")
    main("Command5").click()
    wait(d, lambda: window(d, "Form3"), "the chart")
    notes = lambda: [n for n in d.find_elements(By.CSS_SELECTOR, 'section[data-name="Form3"] .rw-notice')
                     if n.is_displayed()]
    copy = lambda: (control(d, "Form3", "Picture1").click(),
                    ActionChains(d).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform())

    d.execute_cdp_cmd("Browser.grantPermissions", {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    copy()
    types = """const done = arguments[0];
        navigator.clipboard.read().then((items) => done(items.flatMap((i) => i.types)), () => done([]));"""
    wait(d, lambda: "image/png" in d.execute_async_script(types), "the chart's picture on the clipboard")
    assert not notes(), f"a note after a copy that went through: {notes()[0].text!r}"

    d.execute_cdp_cmd("Browser.setPermission", {"permission": {"name": "clipboard-write"}, "setting": "denied"})
    copy()
    note = wait(d, notes, "a note in the chart that the copy failed")[0]
    assert note.get_attribute("role") == "status", f"the note's role: {note.get_attribute('role')}"
    assert note.text == "画像をコピーできませんでした。「画像を保存...」は使えます。", repr(note.text)
    lines = d.execute_script("""
        const range = document.createRange();
        range.selectNodeContents(arguments[0]);
        return new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top))).size;""",
                             note)
    assert lines == 1, f"the note takes {lines} lines"


def passed(check, d):
    """Runs one check and says how it went; a failure leaves a screenshot in /tmp."""
    try:
        check(d)
        print(f"ok   {check.__name__[6:]}")
        return True
    except AssertionError as problem:
        print(f"FAIL {check.__name__[6:]}: {problem}")
        d.save_screenshot(f"/tmp/page_test-{check.__name__[6:]}.png")
        return False


def main():
    failures = 0
    if engine == "whole-run":
        d = browser()
        try:
            d.get("file://" + page + "?trace")
            failures += not passed(check_whole_run, d)
        finally:
            d.quit()
        return 1 if failures else 0
    d = browser() if engine == "chromium" else webkit()
    try:
        d.get("file://" + page)
        # The drags come before any press whose target goes away under it (a window closed, a
        # menu's entry chosen): WebKit then never ends that press, and its later drags go astray.
        # The exit question's last: a right click the page lets through opens WebKit's own menu,
        # which takes the pointer's later presses.
        checks = [check_opens_offline_without_errors, check_walk_field_black, check_controls_at_layout_places,
                  check_windows_within_reach, check_every_button]
        if engine == "chromium":
            checks += [check_no_console_errors, check_exit_closes_an_app_window]
        else:
            checks.append(check_short_run)
        checks += [check_chosen_mode_shows, check_exit_question]
        for check in checks:
            failures += not passed(check, d)
    finally:
        d.quit()
    if engine != "chromium":
        return 1 if failures else 0
    # Each in a browser of its own.
    for check, scale, opened in ((check_lines_crisp_at_a_fractional_ratio, 1.5, "file://" + page),
                                 (check_sketch_is_the_window, None, ""),  # opens its own pages
                                 (check_hidden_tab_catches_up, None, "file://" + page + "?trace"),
                                 (check_keyboard_only, None, "file://" + page),
                                 (check_closed_windows_freed, None, "file://" + page),
                                 (check_failed_copy_says_so, None, "file://" + page),
                                 (check_served_installable_and_offline, None, None)):
        d = browser(scale=scale, online=opened is None)
        try:
            if opened:
                d.get(opened)
            failures += not passed(check, d)
        finally:
            d.quit()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
