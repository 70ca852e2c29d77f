#!/usr/bin/python3
"""The page's first paint beside the page once the program is ready, in headless Chromium at
1100 x 900 (and at each device pixel ratio given): the first paint is the main window's sketch
(forms.js, RW.sketch), which a copy of the page without the program's script shows alone; the
ready page is the page itself once the program's main window is made. Writes
OUT_DIR/first-paint-R.png, OUT_DIR/ready-R.png and the two side by side, OUT_DIR/side-by-side-R.png,
and says how many pixels differ; fails when any does.

    bench/web/firstpaint.py build/web/randomwalk.html OUT_DIR [RATIO...]
"""
import os
import re
import sys
import tempfile
import time

from PIL import Image, ImageChops
from selenium import webdriver

if len(sys.argv) < 3:
    raise SystemExit(__doc__)
page = os.path.abspath(sys.argv[1])
out = sys.argv[2]
ratios = [float(r) for r in sys.argv[3:]] or [1.0]
os.makedirs(out, exist_ok=True)


def shot(path, mark, ratio, png):
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1100,900",
                     f"--force-device-scale-factor={ratio}"):
        options.add_argument(argument)
    d = webdriver.Chrome(options=options)
    try:
        d.get("file://" + path)
        deadline = time.monotonic() + 60
        while not d.execute_script(f"return performance.getEntriesByName({mark!r}).length"):
            if time.monotonic() > deadline:
                raise SystemExit(f"firstpaint.py: no mark {mark} within 60 s")
            time.sleep(0.05)
        time.sleep(1)  # every frame of it painted
        d.save_screenshot(png)
    finally:
        d.quit()


with open(page, encoding="utf-8") as f:
    text = f.read()
program = list(re.finditer(r"<script>.*?</script>", text, re.S))[-1]
with tempfile.NamedTemporaryFile("w", suffix=".html", dir=os.path.dirname(page), delete=False) as sketch_only:
    sketch_only.write(text[:program.start()] + text[program.end():])
failed = False
try:
    for ratio in ratios:
        first = os.path.join(out, f"first-paint-{ratio:g}.png")
        ready = os.path.join(out, f"ready-{ratio:g}.png")
        shot(sketch_only.name, "rw-sketch", ratio, first)
        shot(page, "rw-first-window", ratio, ready)
        a, b = Image.open(first).convert("RGB"), Image.open(ready).convert("RGB")
        differ = a.size != b.size or ImageChops.difference(a, b).getbbox() is not None
        count = sum(1 for p in ImageChops.difference(a, b).getdata() if p != (0, 0, 0)) if a.size == b.size else -1
        both = Image.new("RGB", (a.width + b.width + 16, max(a.height, b.height)), "white")
        both.paste(a, (0, 0))
        both.paste(b, (a.width + 16, 0))
        both.save(os.path.join(out, f"side-by-side-{ratio:g}.png"))
        print(f"device pixel ratio {ratio:g}: first paint and ready page differ in {count} pixels")
        failed |= differ
finally:
    os.unlink(sketch_only.name)
sys.exit(1 if failed else 0)
