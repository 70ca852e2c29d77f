#!/usr/bin/python3
"""The same recorded run (tests/forms/fakes/replayforms.cpp: a whole planar run, its chart with the
theory marks, the results copied and saved, the class window with files opened, the copied results
pasted, a file dropped, both modes and its table copied, the window for the number of staggers (a
number typed, x4, both fields, both modes, trials made at once from the same generator state), a
short linear run and its chart, the help,
the exit question answered No and then Yes), with the same generator state and the same clock, played through
the desktop's forms (Qt, offscreen) and through the page's forms (in Chromium): the windows make the
same calls in the same order, the clipboard ends up holding the same text (pasted from it, as a
pupil pastes) and the saved CSV file has the same name and the same bytes.

    replay_test.py REPLAY_DESKTOP REPLAY_PAGE
Exits 77 (a skip) when the page was not built or Chromium, its driver or Selenium is missing.
"""
import difflib
import os
import re
import subprocess
import sys
import tempfile

from browsers import CLIPBOARD_SPY, chromium, clipboard_text, need_chromium, need_page, need_selenium

desktop, page = sys.argv[1], need_page(sys.argv[2])
need_selenium()
need_chromium()
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

LIMIT = 120  # seconds the page may take for the whole replay on a busy machine
STAMPED = re.compile(r"ランダムウォーク-\d{8}-\d{6}\.csv")


def on_the_desktop(folder):
    subprocess.run([desktop, folder], check=True, timeout=LIMIT, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    with open(os.path.join(folder, "calls.txt"), encoding="utf-8") as f:
        calls = f.read()
    with open(os.path.join(folder, "clipboard.txt"), "rb") as f:
        copied = f.read()
    return calls, copied, saved_file(folder)


def on_the_page(folder):
    d = chromium()
    try:
        d.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
        # The recorded run copies with no key pressed: without leave to use the clipboard the
        # browser refuses that, and the page's fallback, a copy of a selection, as well. A pupil's
        # Ctrl+C needs no leave; page_test.py checks both of its ways.
        d.execute_cdp_cmd("Browser.grantPermissions",
                          {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        # What the page hands to the clipboard, counted before it goes there.
        d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": CLIPBOARD_SPY})
        d.get("file://" + page)
        calls = WebDriverWait(d, LIMIT, poll_frequency=0.2).until(lambda _: d.execute_script("return window.RW_REPLAY"))
        handed = d.execute_script("return window.RW_COPIED")
        WebDriverWait(d, LIMIT, poll_frequency=0.2).until(lambda _: saved_file(folder, quiet=True))
        copied = clipboard_text(d)  # what landed there
    finally:
        d.quit()
    assert len(handed) == 2, f"the page copied {len(handed)} texts, not the results and the class's table"
    return calls, copied.encode("utf-8"), saved_file(folder)


def saved_file(folder, quiet=False):
    found = [name for name in os.listdir(folder) if name.endswith(".csv")]
    if quiet:
        return found
    assert len(found) == 1 and STAMPED.fullmatch(found[0]), f"saved {found}"
    with open(os.path.join(folder, found[0]), "rb") as f:
        return f.read()


def main():
    with tempfile.TemporaryDirectory() as one, tempfile.TemporaryDirectory() as other:
        desk_calls, desk_copied, desk_csv = on_the_desktop(one)
        page_calls, page_copied, page_csv = on_the_page(other)
    failures = 0
    if desk_calls != page_calls:
        failures += 1
        diff = list(difflib.unified_diff(desk_calls.splitlines(), page_calls.splitlines(), "desktop", "page",
                                         lineterm="", n=2))
        print("FAIL the calls differ:\n" + "\n".join(diff[:200]))
    else:
        print(f"ok   the same {desk_calls.count(chr(10))} calls")
    for what, a, b in (("clipboard", desk_copied, page_copied), ("CSV file", desk_csv, page_csv)):
        if a != b or not a:
            failures += 1
            print(f"FAIL the {what} differs: desktop {a[:80]!r}..., page {b[:80]!r}...")
        else:
            print(f"ok   the same {what}, {len(a)} bytes")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
