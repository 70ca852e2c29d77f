#!/usr/bin/python3
"""The window in which the number of staggers changes, in Chromium on a Chromebook's tab (1366 x 633,
touch): opened with a finger from the main window's menu button; the number typed and stepped from
the keyboard, what is no number put back, x4 by Tab and Enter; the x4 and /4 jumps and a field chosen
with a finger, the other field with the arrow keys; the try buttons; every control's hit area at
least 24 x 24 CSS pixels; no console error.

    staggers_test.py PAGE
Exits 77 (a skip) when Chromium, its driver or Selenium is missing, or the page was not built.
"""
import sys

from browsers import chromium, need_chromium, need_page, need_selenium, wait

page = need_page(sys.argv[1] if len(sys.argv) > 1 else "")
need_selenium()
need_chromium()

WINDOW = "FormStaggers"


def shown(d, window, name):
    """The control's text, value, whether it is usable and chosen, and its centre."""
    return d.execute_script("""
        const e = document.querySelector(`section[data-name="${arguments[0]}"] [data-name="${arguments[1]}"]`);
        if (!e) return null;
        const r = e.getBoundingClientRect();
        const input = e.matches("input") ? e : e.querySelector("input");
        return { text: e.textContent, value: input ? input.value : null, checked: !!(input && input.checked),
                 usable: !e.disabled && !e.classList.contains("rw-disabled"),
                 x: r.left + r.width / 2, y: r.top + r.height / 2 };""", window, name)


def said(d):
    return (shown(d, WINDOW, "LabelSaid") or {}).get("text", "")


def text_of(d, name):
    return (shown(d, WINDOW, name) or {}).get("text", "")


def tap(d, x, y):
    d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def tap_control(d, name):
    wait(d, lambda: (shown(d, WINDOW, name) or {}).get("usable"), f"{name} to be usable")
    at = shown(d, WINDOW, name)
    tap(d, at["x"], at["y"])


KEYS = {"ArrowUp": 38, "ArrowDown": 40, "ArrowRight": 39, "Enter": 13, "Tab": 9}


def key(d, name, modifiers=0):
    code = KEYS.get(name, ord(name.upper()) if len(name) == 1 else 0)
    text = {"Enter": "\r"}.get(name, name if len(name) == 1 else "")
    base = {"key": name, "code": name if name in KEYS else f"Digit{name}" if name.isdigit() else f"Key{name.upper()}",
            "windowsVirtualKeyCode": code, "modifiers": modifiers}
    d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyDown", "text": text, **base} if text and not modifiers
                      else {"type": "rawKeyDown", **base})
    d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", **base})


def type_text(d, text):
    for c in text:
        key(d, c)


def focused(d):
    return d.execute_script("return document.activeElement?.closest('[data-name]')?.dataset.name || ''")


# What a finger hits around each control's middle, scanned pixel by pixel with the browser's own
# hit test (as lesson_test.py does for the main window).
HIT_AREAS = """
    const mine = (e, x, y) => { const h = document.elementFromPoint(x, y); return !!h && (h === e || e.contains(h)); };
    const reach = (e, x, y, dx, dy) => { let n = 0; while (n < 200 && mine(e, x + (n + 1) * dx, y + (n + 1) * dy)) ++n; return n; };
    return [...document.querySelectorAll(arguments[0])].filter((e) => e.offsetWidth).map((e) => {
        const r = e.getBoundingClientRect();
        const x = Math.round(r.left + r.width / 2), y = Math.round(r.top + r.height / 2);
        return [e.dataset.name || e.className, reach(e, x, y, -1, 0) + reach(e, x, y, 1, 0) + 1,
                reach(e, x, y, 0, -1) + reach(e, x, y, 0, 1) + 1, mine(e, x, y)];
    });"""


def check_staggers(d):
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {"width": 1366, "height": 633, "deviceScaleFactor": 1,
                                                             "mobile": False})
    d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    d.get("file://" + page)
    wait(d, lambda: (shown(d, "Form1", "Command6") or {}).get("usable"), "the main window")

    # The main window's menu button, then the entry, with a finger.
    menu = d.execute_script("""const b = document.querySelector('section[data-name="Form1"] .rw-menu-button');
        const r = b.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];""")
    tap(d, *menu)
    entry = wait(d, lambda: d.execute_script("""
        const e = [...document.querySelectorAll(".rw-menu button")].find((b) => b.textContent === "ふらつき回数を変えて調べる...");
        if (!e) return null;
        const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];"""), "the menu entry")
    tap(d, *entry)
    wait(d, lambda: said(d) == "30 回ふらつくと、平均で 4.9 ぐらい離れます", "the window at 30 staggers")
    assert d.execute_script("""return document.querySelector('section[data-name="FormStaggers"] input[data-name="NumberStaggers"]')
        .inputMode""") == "numeric", "a touch screen's number pad"

    # The keyboard: the number box holds it, its number selected, so what is typed replaces it.
    wait(d, lambda: focused(d) == "NumberStaggers", "the number box to hold the keyboard")
    type_text(d, "120")
    wait(d, lambda: said(d) == "120 回ふらつくと、平均で 9.7 ぐらい離れます（30 回の 2.0 倍）", f"120 typed (said: {said(d)})")
    key(d, "ArrowUp")
    wait(d, lambda: said(d).startswith("121 回"), "a step up")
    key(d, "ArrowDown")
    wait(d, lambda: said(d).startswith("120 回"), "a step down")
    # What is no number in range is no change, and goes back once the box is left.
    key(d, "a", modifiers=2)  # Ctrl+A
    type_text(d, "0")
    key(d, "Enter")
    wait(d, lambda: shown(d, WINDOW, "NumberStaggers")["value"] == "120", "the number put back")
    assert said(d).startswith("120 回"), said(d)

    # x4 from the keyboard: Tab to it, then Enter.
    for _ in range(12):
        if focused(d) == "CommandTimes4":
            break
        key(d, "Tab")
    assert focused(d) == "CommandTimes4", f"Tab stopped at {focused(d)!r}"
    key(d, "Enter")
    wait(d, lambda: said(d).startswith("480 回ふらつくと、平均で 19.4"), "x4 by the keyboard")
    # The jumps and a field with a finger.
    tap_control(d, "CommandQuarter")
    wait(d, lambda: said(d).startswith("120 回"), "/4")
    tap_control(d, "CommandTimes4")
    wait(d, lambda: said(d).startswith("480 回ふらつくと、平均で 19.4"), "x4")
    wait(d, lambda: not shown(d, WINDOW, "CommandTimes4")["usable"], "x4 greyed past 1000")
    assert shown(d, WINDOW, "NumberStaggers")["value"] == "480"
    tap_control(d, "CommandQuarter")
    wait(d, lambda: said(d).startswith("120 回"), "/4")
    tap_control(d, "OptionEdged")
    wait(d, lambda: text_of(d, "LabelMean") == "距離の平均　9.14（30 回では 4.86）", "the field's edges")
    # The arrow keys move within the field's group and leave the mode.
    key(d, "ArrowRight")
    wait(d, lambda: shown(d, WINDOW, "OptionOpen")["checked"], "the open field by the keyboard")
    wait(d, lambda: text_of(d, "LabelMean") == "距離の平均　9.71（30 回では 4.86）", "the open field's mean")
    assert shown(d, WINDOW, "OptionPlanar")["checked"], "the mode kept"

    # The try buttons.
    tap_control(d, "CommandTry")
    wait(d, lambda: text_of(d, "LabelTry").startswith("ためした 51 回の距離の平均"), "51 trials")
    assert text_of(d, "LabelTry").endswith("（期待値 9.71）"), text_of(d, "LabelTry")
    tap_control(d, "CommandTryClass")
    wait(d, lambda: text_of(d, "LabelTry").startswith("ためした 2040 回の距離の平均"), "2040 trials")

    small = [t for t in d.execute_script(HIT_AREAS, f'section[data-name="{WINDOW}"] button, '
                                                    f'section[data-name="{WINDOW}"] .rw-option, '
                                                    f'section[data-name="{WINDOW}"] .rw-number')
             if t[1] < 24 or t[2] < 24 or not t[3]]
    assert not small, f"hit areas under 24 x 24 CSS px: {small}"

    tap_control(d, "CommandClose")
    wait(d, lambda: shown(d, WINDOW, "LabelSaid") is None, "the window closed")
    errors = [e for e in d.get_log("browser") if e["level"] == "SEVERE"]
    assert not errors, errors


def main():
    d = chromium(logs=True)
    try:
        check_staggers(d)
        print("ok   staggers")
    except AssertionError as failure:
        print(f"FAIL staggers: {failure}")
        d.save_screenshot("/tmp/staggers_test.png")
        return 1
    finally:
        d.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
