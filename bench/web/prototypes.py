#!/usr/bin/python3
"""How fast the page's first paint could be, before building it: pages made from a built page that
each take one step further, measured beside the bare page of budgets.py in the same run (first
contentful paint in headless Chromium with the processor slowed 6 times, median of RUNS loads, each
in a new browser, the pages taking turns).
  page        the built page itself;
  static      the main window as the sketch leaves it, saved as plain HTML (the pictures' canvases as
              images), nothing else: what static HTML made at build time would cost alone. Its first
              paint holds the whole window, as the page's does: the browser is told to wait for the
              end of the window's markup (a render-blocking <link rel=expect>), which it would
              otherwise paint in parts as it parses it, its first paint a title bar and a few
              controls;
  as parsed   the same, painted in parts as parsed, for comparison;
  static+face the same with the face made in the head from its bytes (a FontFace), so that the
              first layout already shapes the text in it (left out for a page that makes its face
              so already: its static page keeps that script);
  +program    static+face with the page's scripts after it (its program, cues and forms), which the
              browser reads before it paints.
The made pages drop the page's Content-Security-Policy (their style attributes would break it);
they are for measuring, not for use.

    bench/web/prototypes.py build/web/randomwalk.html [RUNS] [--keep DIR]
"""
import os
import re
import statistics
import sys
import tempfile
import time

from selenium import webdriver

page = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2].isdigit() else 7
keep = sys.argv[sys.argv.index("--keep") + 1] if "--keep" in sys.argv else None

BARE = """<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8"><title>足どり</title></head>
<body><p>酔っぱらいの足どり(ランダムウォーク)</p></body></html>"""
FACE = re.compile(r'@font-face \{ font-family: "RW Gothic"; src: url\("data:font/woff2;base64,([^"]*)"\) format\("woff2"\); \}')


def browser():
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1100,900"):
        options.add_argument(argument)
    return webdriver.Chrome(options=options)


def snapshot(text, folder):
    """The page's main window as its sketch leaves it, as plain HTML without a script."""
    program = list(re.finditer(r"<script>.*?</script>", text, re.S))[-1]
    sketch_only = os.path.join(folder, "sketch-only.html")
    with open(sketch_only, "w", encoding="utf-8") as f:
        f.write(text[:program.start()] + text[program.end():])
    d = browser()
    try:
        d.get("file://" + sketch_only)
        deadline = time.monotonic() + 60
        while not d.execute_script("return performance.getEntriesByName('rw-sketch').length"):
            if time.monotonic() > deadline:
                raise SystemExit("prototypes.py: the page made no sketch within 60 s")
            time.sleep(0.05)
        time.sleep(0.5)
        return d.execute_script("""
            for (const c of document.querySelectorAll("canvas")) {
                const image = document.createElement("img");
                image.src = c.toDataURL();
                image.style.cssText = c.style.cssText;
                image.className = c.className;
                c.replaceWith(image);
            }
            for (const s of document.querySelectorAll("script"))
                if (!s.textContent.includes("new FontFace"))
                    s.remove();
            document.querySelector("meta[http-equiv]")?.remove();
            return "<!DOCTYPE html>" + document.documentElement.outerHTML;""")
    finally:
        d.quit()


def face_in_head(text):
    """The page with its face made from its bytes by a script in the head instead of @font-face."""
    face = FACE.search(text)
    if not face:
        return None  # the page makes its face in the head already
    script = ('<script>{const b = atob("%s"); const u = new Uint8Array(b.length);'
              ' for (let i = 0; i < b.length; i++) u[i] = b.charCodeAt(i);'
              ' document.fonts.add(new FontFace("RW Gothic", u));}</script>' % face.group(1))
    return text.replace(face.group(0), "").replace("</head>", script + "</head>", 1)


def first_paint(path):
    d = browser()
    try:
        d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 6})
        d.get("file://" + path)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            paint = d.execute_script(
                "return performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? null")
            if paint:
                return paint
            time.sleep(0.05)
        raise SystemExit(f"prototypes.py: {path} did not paint within 60 s")
    finally:
        d.quit()


with open(page, encoding="utf-8") as f:
    text = f.read()
folder = keep or tempfile.mkdtemp()
os.makedirs(folder, exist_ok=True)
static = snapshot(text, folder)
scripts = "".join(re.findall(r"<script>.*?</script>", text, re.S)[1:])
# The forms script would sketch the window again; the snapshot has it already.
scripts = re.sub(r"RW\.sketch\(.*?\);(\s*</script>)", r"\1", scripts, count=1, flags=re.S)
parsed = static
# Nothing is painted until #ended, the element after the window's markup, is parsed.
if '<div id="ended"' not in static:
    raise SystemExit("prototypes.py: the page holds no #ended after its window")
static = static.replace("</head>", '<link rel="expect" href="#ended" blocking="render"></head>', 1)
with_face = face_in_head(static)
made = {"bare": BARE, "static": static, "as parsed": parsed}
if with_face:
    made["static+face"] = with_face
made["+program"] = (with_face or static).replace("</body>", scripts + "</body>", 1)
paths = {"page": page}
for name, html in made.items():
    paths[name] = os.path.join(folder, name.replace("+", "-plus-").replace(" ", "-") + ".html")
    with open(paths[name], "w", encoding="utf-8") as f:
        f.write(html)
times = {name: [] for name in paths}
for _ in range(runs):
    for name, path in paths.items():
        times[name].append(first_paint(path))
bare = statistics.median(times["bare"])
print(f"first paint at 6x slower processor, median of {runs} loads each, taking turns:")
for name in [n for n in ("bare", "page", "static", "as parsed", "static+face", "+program") if n in times]:
    t = times[name]
    print(f"  {name:12} {statistics.median(t):5.0f} ms (min {min(t):.0f}, max {max(t):.0f}), "
          f"{statistics.median(t) / bare:.2f} times the bare page's; {os.path.getsize(paths[name]) / 1024:.0f} KiB")
if keep:
    print(f"the pages are in {folder}")
