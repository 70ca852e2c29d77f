"""What the page's tests share: a skip (exit 77) when the page or a browser is missing, and the
headless Chromium they drive."""
import os
import shutil
import sys

SKIP = 77


def need_page(path):
    """The page's absolute path; a skip when it was not built."""
    page = os.path.abspath(path)
    if not os.path.isfile(page):
        print(f"SKIP: no page at {page!r} (scripts/test builds it)")
        sys.exit(SKIP)
    return page


def need_selenium():
    try:
        import selenium  # noqa: F401
    except ImportError:
        print("SKIP: python3-selenium is not installed")
        sys.exit(SKIP)


def need_chromium():
    if not shutil.which("chromium") or not shutil.which("chromedriver"):
        print("SKIP: chromium or chromium-driver is not installed")
        sys.exit(SKIP)


def chromium(scale=None, logs=False, profile=None):
    """Headless Chromium at 1100 x 900, at the device pixel ratio `scale` if given; with `logs`, it
    keeps the console and the performance log; with `profile`, a folder, it keeps there what a
    browser keeps between its runs (else on a profile of its own that goes with it)."""
    from selenium import webdriver
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1100,900"):
        options.add_argument(argument)
    if profile:
        options.add_argument(f"--user-data-dir={profile}")
    if scale:
        options.add_argument(f"--force-device-scale-factor={scale}")
    if logs:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(options=options)


# Run in the page (before it loads, or before it copies): keeps in window.RW_COPIED every text the
# page hands to the clipboard, then passes it on. What lands on the clipboard is another matter:
# clipboard_text() reads that.
CLIPBOARD_SPY = """
    window.RW_COPIED = [];
    const write = navigator.clipboard.writeText.bind(navigator.clipboard);
    navigator.clipboard.writeText = (text) => { window.RW_COPIED.push(text); return write(text); };"""


def _text_box(d, text):
    """A text box the test lays over the page, holding `text`, with the focus (from a click)."""
    box = d.execute_script("""
        const box = document.createElement("textarea");
        box.style.cssText = "position: fixed; left: 0; top: 0; width: 200px; height: 60px; z-index: 2147483647";
        box.value = arguments[0];
        document.body.append(box);
        return box;""", text)
    box.click()
    return box


def _ctrl(d, letter, command):
    """Ctrl+letter from the keyboard, doing the editing command it does in a text box."""
    key = {"key": letter, "code": "Key" + letter.upper(), "windowsVirtualKeyCode": ord(letter.upper()), "modifiers": 2}
    d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", "commands": [command], **key})
    d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", **key})


def clipboard_text(d):
    """The text on Chromium's clipboard, as a pupil pastes it: Ctrl+V into a text box laid over the
    page for it, then taken away."""
    box = _text_box(d, "")
    _ctrl(d, "v", "paste")
    text = box.get_property("value")
    d.execute_script("arguments[0].remove()", box)
    return text


def put_on_clipboard(d, text):
    """Puts `text` on Chromium's clipboard as a pupil copies it: Ctrl+A and Ctrl+C in a text box."""
    box = _text_box(d, text)
    _ctrl(d, "a", "selectAll")
    _ctrl(d, "c", "copy")
    d.execute_script("arguments[0].remove()", box)


LIMIT = 60  # seconds any awaited change may take on a busy machine


def wait(driver, condition, what, limit=None):
    """What condition() gives once it is true, polled; a failed check when it never is."""
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.support.ui import WebDriverWait
    limit = limit or LIMIT
    try:
        return WebDriverWait(driver, limit, poll_frequency=0.05).until(lambda _: condition())
    except TimeoutException:
        raise AssertionError(f"waited {limit} s for {what}")

