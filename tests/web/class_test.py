#!/usr/bin/python3
"""The class window in Chromium, as a teacher uses it: opened from the main window's menu, pupils'
files chosen in the page's file picker (several at once, one of them in Shift_JIS, one no results
at all), a file dropped onto the window, copied results pasted with Ctrl+V, the other mode on
request; every count as the window shows it, and no console error. Then what a class really hands
in (tests/pool/handins): each case through the picker, the folder picker or a paste, read as
randomwalk-sim --pool reads it; a reload keeps what was read.

    class_test.py PAGE
Exits 77 (a skip) when Chromium, its driver or Selenium is missing, or the page was not built.
"""
import json
import os
import sys
import tempfile

from browsers import chromium, need_chromium, need_page, need_selenium, put_on_clipboard, wait

try:
    from selenium.webdriver.common.by import By
except ImportError:  # main() skips, saying so
    By = None

BOM = "\ufeff"
PLANAR = BOM + "平面移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,2,0,2.0\r\n2,0,0,.0\r\n3,3,-5,5.8\r\n平均,,,2.6\r\n"
# As a Japanese spreadsheet saves it: Shift_JIS, no byte-order mark.
PLANAR_SJIS = "平面移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,-1,1,1.4\r\n2,4,-2,4.5\r\n平均,,,3.0\r\n"
LINEAR = BOM + "直線移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,-4,0,4.0\r\n2,6,0,6.0\r\n"
COPIED = "平面移動\n回数\tｘ座標\tｙ座標\t距離\n1\t0\t2\t2.0\n2\t-2\t-2\t2.8\n平均\t\t\t2.4\n"


def control(d, window, name):
    return d.execute_script("""
        const e = document.querySelector(`section[data-name="${arguments[0]}"] [data-name="${arguments[1]}"]`);
        if (!e) return null;
        const r = e.getBoundingClientRect();
        return { text: e.textContent, x: r.left + r.width / 2, y: r.top + r.height / 2,
                 usable: !e.disabled && !e.classList.contains("rw-disabled") };""", window, name)


def mouse(d, x, y, button="left"):
    for kind in ("mousePressed", "mouseReleased"):
        d.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button, "clickCount": 1})


def press(d, window, name):
    wait(d, lambda: (control(d, window, name) or {}).get("usable"), f"{window}.{name} to be usable")
    at = control(d, window, name)
    mouse(d, at["x"], at["y"])


def count(d):
    return (control(d, "FormClass", "LabelCount") or {}).get("text", "")


def listed(d):
    """The list of what was read, a line a row, as screen readers read it."""
    return d.execute_script("""
        const list = document.querySelector('section[data-name="FormClass"] [role="list"][aria-label="読んだもの"]');
        return list ? Array.from(list.children, (row) => row.textContent).join("\\n") : "";""")


def open_class_window(d, empty=True):
    """From the main window's menu, opened by a right click on its table; `empty`: and nothing read
    yet."""
    wait(d, lambda: (control(d, "Form1", "Command6") or {}).get("usable"), "the main window")
    at = control(d, "Form1", "Command6")
    mouse(d, at["x"], at["y"] - 120, "right")
    entry = wait(d, lambda: [e for e in d.find_elements(By.CSS_SELECTOR, ".rw-menu button")
                             if e.text.strip() == "クラスの結果を集める..."], "the menu entry")[0]
    r = entry.rect
    mouse(d, r["x"] + r["width"] / 2, r["y"] + r["height"] / 2)
    if empty:
        wait(d, lambda: count(d).startswith("平面移動　まだ結果がありません"), "the empty class window")


def drop(d, x, y, paths):
    """Files dragged from the file manager and dropped at (x, y), as the browser gets them."""
    for kind in ("dragEnter", "dragOver", "drop"):
        d.execute_cdp_cmd("Input.dispatchDragEvent", {
            "type": kind, "x": x, "y": y, "data": {"items": [], "files": paths, "dragOperationsMask": 1}})


def check_class_window(d, folder):
    d.get("file://" + page)
    open_class_window(d)

    # Three files at once from the picker.
    paths = []
    for name, text, encoding in (("1組-01.csv", PLANAR, "utf-8"), ("1組-02.csv", PLANAR_SJIS, "cp932")):
        paths.append(os.path.join(folder, name))
        with open(paths[-1], "w", encoding=encoding, newline="") as f:
            f.write(text)
    paths.append(os.path.join(folder, "写真.png"))
    with open(paths[-1], "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + bytes(64))
    d.execute_cdp_cmd("Page.setInterceptFileChooserDialog", {"enabled": True})
    press(d, "FormClass", "CommandAdd")
    picker = wait(d, lambda: d.find_elements(By.CSS_SELECTOR, "input[type=file]"), "the file picker")[0]
    picker.send_keys("\n".join(paths))
    wait(d, lambda: count(d) == "平面移動　2 人　5 回", "two planar pupils", )
    wait(d, lambda: "写真.png" in listed(d) and "結果のファイルではありません" in listed(d), "the picture named")

    # A file dropped onto the window: linear, so the planar view stays.
    paths.append(os.path.join(folder, "1組-03.csv"))
    with open(paths[-1], "w", encoding="utf-8", newline="") as f:
        f.write(LINEAR)
    at = control(d, "FormClass", "LabelMean")
    drop(d, at["x"], at["y"] + 60, [paths[-1]])
    wait(d, lambda: "1組-03　直線移動　2 回" in listed(d), "the dropped file")
    assert count(d) == "平面移動　2 人　5 回", count(d)

    # Copied results pasted with Ctrl+V while the window has the focus.
    put_on_clipboard(d, COPIED)
    press(d, "FormClass", "OptionPlanar")
    key = {"key": "v", "code": "KeyV", "windowsVirtualKeyCode": ord("V"), "modifiers": 2}
    d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", "commands": ["paste"], **key})
    d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", **key})
    wait(d, lambda: count(d) == "平面移動　3 人　7 回", "the pasted pupil")

    press(d, "FormClass", "OptionLinear")
    wait(d, lambda: count(d) == "直線移動　1 人　2 回", "the linear view")
    errors = [e for e in d.get_log("browser") if e["level"] == "SEVERE"]
    assert not errors, errors


HANDINS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pool", "handins")
CAPTION = {"planar": "平面移動", "linear": "直線移動"}


def choose(d, window, entry_text):
    """The window's context menu opened with a right click, and an entry chosen."""
    at = control(d, window, "LabelCount")
    mouse(d, at["x"], at["y"], "right")
    entry = wait(d, lambda: [e for e in d.find_elements(By.CSS_SELECTOR, ".rw-menu button")
                             if e.text.strip() == entry_text and e.is_enabled()], entry_text)[0]
    r = entry.rect
    mouse(d, r["x"] + r["width"] / 2, r["y"] + r["height"] / 2)


def paste(d, text):
    put_on_clipboard(d, text)
    press(d, "FormClass", "OptionPlanar")
    key = {"key": "v", "code": "KeyV", "windowsVirtualKeyCode": ord("V"), "modifiers": 2}
    d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", "commands": ["paste"], **key})
    d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", **key})


def pick(d, entry_text, paths):
    """The page's picker opened by the menu entry, and the paths chosen in it."""
    for old in d.find_elements(By.CSS_SELECTOR, "input[type=file]"):
        d.execute_script("arguments[0].remove()", old)
    choose(d, "FormClass", entry_text)
    picker = wait(d, lambda: d.find_elements(By.CSS_SELECTOR, "input[type=file]"), "the file picker")[0]
    picker.send_keys("\n".join(paths))


def shown(d, mode, case):
    pupils, trials = case[mode]
    return (f"{CAPTION[mode]}　{pupils} 人　{trials} 回" if pupils else f"{CAPTION[mode]}　まだ結果がありません")


def check_handins(d):
    """Each case read as the simulator reads it: the counts of both modes, every counted pupil by
    name, every problem where it belongs."""
    d.get("file://" + page)
    open_class_window(d)
    d.execute_cdp_cmd("Page.setInterceptFileChooserDialog", {"enabled": True})
    with open(os.path.join(HANDINS, "cases.json"), encoding="utf-8") as f:
        cases = json.load(f)
    for name, case in cases.items():
        if listed(d).startswith("読んだもの"):
            choose(d, "FormClass", "すべて消す")
            wait(d, lambda: not listed(d).startswith("読んだもの"), "an empty pool")
        paths = [os.path.abspath(os.path.join(HANDINS, p)) for p in case["paths"]]
        if case["via"] == "paste":
            with open(paths[0], encoding="utf-8") as f:
                paste(d, f.read())
        else:
            pick(d, "フォルダーを追加..." if case["via"] == "folder" else "ファイルを追加...", paths)
        wait(d, lambda: listed(d).startswith("読んだもの"), f"{name}: read")
        for mode in ("planar", "linear"):
            press(d, "FormClass", "OptionPlanar" if mode == "planar" else "OptionLinear")
            wait(d, lambda: count(d) == shown(d, mode, case), f"{name}: {shown(d, mode, case)} (shown: {count(d)})")
        rows = listed(d).split("\n")
        for pupil in case["names"]:
            assert any(row.startswith(pupil + "　") for row in rows), (name, pupil, rows)
        for file, text in case["problems"]:
            assert text in listed(d), (name, text, rows)
        print(f"ok {name}")

    # A reload keeps what was read, pasted text included.
    before = listed(d)
    d.refresh()
    open_class_window(d, empty=False)
    wait(d, lambda: listed(d) == before, "the pool kept across the reload")
    errors = [e for e in d.get_log("browser") if e["level"] == "SEVERE"]
    assert not errors, errors


# Holds the clipboard's answer back until the test gives it, as the browser's permission question
# holds it while a pupil reads it.
CLIPBOARD_HELD = """
    const read = navigator.clipboard.readText.bind(navigator.clipboard);
    window.RW_HELD = [];
    window.RW_GIVEN = 0;
    navigator.clipboard.readText = () => new Promise((resolve, reject) =>
        window.RW_HELD.push(() => read().then((text) => { resolve(text); ++window.RW_GIVEN; },
                                              (why) => { reject(why); ++window.RW_GIVEN; })));"""


def check_late_clipboard(d):
    """A clipboard answer that comes after the window that asked is closed goes nowhere."""
    d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": CLIPBOARD_HELD})
    d.execute_cdp_cmd("Browser.grantPermissions", {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    d.get("file://" + page)
    open_class_window(d)
    put_on_clipboard(d, COPIED)
    press(d, "FormClass", "CommandPaste")
    wait(d, lambda: d.execute_script("return window.RW_HELD.length") == 1, "the clipboard asked")
    press(d, "FormClass", "CommandClose")
    wait(d, lambda: control(d, "FormClass", "LabelCount") is None, "the class window closed")
    d.execute_script("window.RW_HELD.forEach((give) => give())")
    # The page's own answer runs in the same task as the answer given, before this script's next.
    wait(d, lambda: d.execute_script("return window.RW_GIVEN") == 1, "the clipboard answered")
    open_class_window(d)
    assert count(d) == "平面移動　まだ結果がありません", count(d)
    errors = [e for e in d.get_log("browser") if e["level"] == "SEVERE"]
    assert not errors, errors


def main():
    global page
    page = need_page(sys.argv[1] if len(sys.argv) > 1 else "")
    need_selenium()
    need_chromium()
    d = chromium(logs=True)
    try:
        with tempfile.TemporaryDirectory() as folder:
            check_class_window(d, folder)
        check_handins(d)
        check_late_clipboard(d)
    finally:
        d.quit()
    print("class window: picker, drop, paste and both modes as shown")


if __name__ == "__main__":
    main()
