#!/usr/bin/env python3
"""Assembles the program's page: one HTML file holding the page's script, the program (its
WebAssembly inside its script), the cues, the icon and the face. Every script is inline, and the
page's Content-Security-Policy allows exactly those scripts (by their hashes) and nothing from
elsewhere; its one style block likewise, and script addresses only through Trusted Types. Beside the
page go what a web server needs to offer it as an app that works offline: the same page as
index.html (a server answers the folder with it), the manifest, the service worker and the
manifest's icons. Opened from a file, the page uses none of them. The same inputs give the same
bytes, wherever they and the output lie. The page is ASCII throughout (other characters written as
escapes and character references): the browser reads a file of one-byte characters several times
faster, before its first paint.

    makepage.py --shell shell.html --forms forms.js --program randomwalk.js --icon icon-32.png
                --cue pinpon.wav --cue endpinpon.wav [--font face.woff2] OUT_DIR/randomwalk.html
"""
import argparse
import base64
import hashlib
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib


def data_url(path, kind):
    with open(path, "rb") as f:
        return f"data:{kind};base64," + base64.b64encode(f.read()).decode("ascii")


def read_png_rgb(path):
    """Width, height and rows of RGB bytes of an 8-bit RGB PNG whose rows are unfiltered."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 3 * width
    return width, height, [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]


def png_rgb(width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def enlarged(icon, size):
    """The icon enlarged to size pixels, each pixel a sharp square."""
    width, height, rows = icon
    out = []
    for y in range(size):
        row = rows[y * height // size]
        out.append(b"".join(row[3 * (x * width // size):3 * (x * width // size) + 3] for x in range(size)))
    return png_rgb(size, size, out)


EARLY_FACE = """if (window.FontFace && document.fonts) {
    const base64 = "@FACE@";
    let bytes = Uint8Array.fromBase64?.(base64);
    if (!bytes) {
        const text = atob(base64);
        bytes = new Uint8Array(text.length);
        for (let k = 0; k < text.length; ++k)
            bytes[k] = text.charCodeAt(k);
    }
    document.fonts.add(new FontFace("RW Gothic", bytes));
}"""


def sha256(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shell", required=True)
    parser.add_argument("--forms", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--cue", action="append", default=[])
    parser.add_argument("--font")
    parser.add_argument("--font-licence", help="the face's licence, carried in the page and put beside it")
    parser.add_argument("--icon", required=True, help="the 32-pixel icon, an unfiltered RGB PNG")
    parser.add_argument("--sketch", nargs=2, metavar=("NODE", "SKETCH_MJS"),
                        help="paints the main window before the program runs, from the calls the program "
                             "makes as it starts, recorded by running it with NODE (sketch.mjs)")
    parser.add_argument("out")
    args = parser.parse_args()

    with open(args.shell, encoding="utf-8") as f:
        page = f.read()
    with open(args.forms, encoding="utf-8") as f:
        forms = f.read()
    with open(args.program, encoding="utf-8") as f:
        program = f.read()
    cues = "window.RW_CUES = " + json.dumps(
        {os.path.basename(c): data_url(c, "audio/wav") for c in args.cue}) + ";"
    # Served from a web server, the page links its manifest and registers its service worker, which
    # keeps it for offline use; opened from a file it needs neither. The page requires Trusted Types
    # for script addresses: the worker's goes through a policy that passes it alone. A returning
    # pupil's page asks for the worker at once, so that a new build's is kept before the pupil goes
    # offline; offline, that check fails, and nothing is lost.
    cues += """
if (location.protocol.startsWith("http")) {
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "manifest.webmanifest";
    document.head.append(manifest);
    if ("serviceWorker" in navigator) {
        const worker = window.trustedTypes ? trustedTypes.createPolicy("@POLICY@", {
            createScriptURL: (url) => {
                if (url !== "sw.js")
                    throw new TypeError("not the page's worker: " + url);
                return url;
            },
        }).createScriptURL("sw.js") : "sw.js";
        navigator.serviceWorker.register(worker)
            .then((registration) => registration.active && registration.update())
            .catch(() => {});
    }
}""".replace("@POLICY@", POLICY)
    metrics = {"ascent": 0, "descent": 0}
    face = ""
    if args.font:
        # A text line's ascent and descent per pixel of size, as the desktop's Qt reads them from
        # the face.
        from fontTools.ttLib import TTFont
        ttf = TTFont(args.font)
        em = ttf["head"].unitsPerEm
        metrics = {"ascent": ttf["OS/2"].usWinAscent / em, "descent": ttf["OS/2"].usWinDescent / em}
        face = "window.RW_FACE = %s;" % json.dumps(metrics)
    sketch = ""
    sketch_html = ""
    if args.sketch:
        made = sketched(args.sketch, args.program, args.forms, metrics)
        sketch = "RW.sketch(%d, %s);" % (made["id"], made["calls"])
        sketch_html = made["html"]
    # The forms script shows the window's sketch before the cues and the program are read.
    # The face is made from its bytes in the head, ready before the window is read: a @font-face
    # rule would have it load only once the first layout asked for it, after the page's scripts.
    early = EARLY_FACE.replace("@FACE@", data_url(args.font, "font/woff2").split(",", 1)[1]) if args.font else ""
    scripts = [early, face + "\n" + forms + "\n" + sketch, cues, program]
    for text in scripts:
        if "</script" in text.lower():
            sys.exit(f"makepage.py: a script holds </script>")
    scripts = [ascii_js(text) for text in scripts]
    styles = re.findall(r"<style>(.*?)</style>", page, re.S)
    if len(styles) != 1 or "<style" in page.replace("<style>", "", 1):
        sys.exit("makepage.py: the shell must hold one <style> block")
    style = ascii_css(styles[0] + (made["rules"] + "\n" if args.sketch else ""))
    page = page.replace(styles[0], "@STYLE@", 1)
    csp = "; ".join([
        "default-src 'none'",
        "script-src " + " ".join(sha256(s) for s in scripts) + " 'wasm-unsafe-eval'",
        # The style block by its hash; the page's script sets only properties of elements' style.
        "style-src " + sha256(style),
        # The manifest's icons are the site's own, which the browser loads under this policy.
        "img-src 'self' data: blob:",
        "media-src data: blob:",
        "font-src data:",
        "manifest-src 'self'",
        "worker-src 'self'",
        # The program's WebAssembly is a data: URL inside its script, which it fetches.
        "connect-src data:",
        "form-action 'none'",
        "base-uri 'none'",
        # No text becomes markup or a script address unchecked; the one policy passes the worker's.
        "require-trusted-types-for 'script'",
        "trusted-types " + POLICY,
    ])
    head = '<link rel="icon" href="%s">' % data_url(args.icon, "image/png")
    licence = ""
    if args.font and args.font_licence:
        with open(args.font_licence, encoding="utf-8") as f:
            text = f.read()
        # The face is a subset of IPAPGothic (ipagp.ttf from Debian's fonts-ipafont-gothic) under
        # the name RW Gothic; its licence goes with it.
        head += ("\n<!--\nThe face \"RW Gothic\" in this page is a subset of IPAPGothic (ipagp.ttf), renamed as the\n"
                 "IPA Font License requires, and is licensed under it: its text is at the end of this page\n"
                 "(the template font-licence) and in font-licence.txt beside it. To use the original font\n"
                 "instead, install IPAPGothic (Debian: fonts-ipafont-gothic): the page names it after RW Gothic.\n-->")
        licence = text
    # In one pass, so that nothing put in is read again for a placeholder.
    values = {"CSP": csp, "MANIFEST": head, "STYLE": style, "EARLY": scripts[0], "FORMS": scripts[1], "CUES": scripts[2],
              "PROGRAM": scripts[3], "SKETCH": sketch_html,
              "LICENCE": '<template id="font-licence">\n%s</template>' % html_text(licence) if licence else ""}
    page = ascii_html(re.sub(r"@(%s)@" % "|".join(values), lambda m: values[m.group(1)], page))

    folder = os.path.dirname(os.path.abspath(args.out))
    name = os.path.basename(args.out)
    write_page(folder, name, page)
    if licence:
        write(os.path.join(folder, "font-licence.txt"), licence.encode("utf-8"))
    icon = read_png_rgb(args.icon)
    for size in (192, 512):
        write(os.path.join(folder, f"icon-{size}.png"), enlarged(icon, size))
    manifest = {
        "name": "酔っぱらいの足どり(ランダムウォーク)",
        "short_name": "ランダムウォーク",
        "lang": "ja",
        # The folder, which the server answers with index.html: the page the worker keeps.
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": "#3a6ea5",
        "theme_color": "#1c4f8a",
        "icons": [{"src": f"icon-{size}.png", "sizes": f"{size}x{size}", "type": "image/png"} for size in (192, 512)],
    }
    write(os.path.join(folder, "manifest.webmanifest"),
          (json.dumps(manifest, ensure_ascii=False, indent=2) + "\n").encode("utf-8"))


def sketched(sketch, program, forms, metrics):
    """The main window as the program makes it at start-up (sketch.mjs): its number, its markup, the
    rules of the markup's styles and its pictures' calls as JSON."""
    node, script = sketch
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "sketch.json")
        done = subprocess.run([node, script, program, forms, repr(metrics["ascent"]), repr(metrics["descent"]), out])
        if done.returncode != 0:
            sys.exit("makepage.py: the main window could not be sketched")
        with open(out, encoding="utf-8") as f:
            made = json.load(f)
    if "</style" in made["rules"].lower():
        sys.exit("makepage.py: the sketch's styles hold </style>")
    # No "</script>" nor "<!--" in the script, whatever the texts hold.
    made["calls"] = json.dumps(made["calls"], separators=(",", ":")).replace("<", "\\u003c")
    return made


# Characters beyond ASCII, written with ASCII: in a script as \u escapes (two for a character
# beyond the first plane), in the style block as CSS escapes, elsewhere as character references.
def _beyond(text, write):
    return re.sub(r"[^\x00-\x7f]", lambda m: write(ord(m.group(0))), text)


def ascii_js(text):
    def escape(c):
        if c < 0x10000:
            return "\\u%04x" % c
        c -= 0x10000
        return "\\u%04x\\u%04x" % (0xD800 + (c >> 10), 0xDC00 + (c & 0x3FF))
    return _beyond(text, escape)


def ascii_css(text):
    return _beyond(text, lambda c: "\\%x " % c)


def ascii_html(text):
    return _beyond(text, lambda c: "&#x%x;" % c)


def html_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def write_page(folder, name, page):
    """Writes the page into folder as name and as index.html, and the service worker, whose cache is
    named for the page's bytes."""
    data = page.encode("utf-8")
    for file in sorted({name, "index.html"}):
        write(os.path.join(folder, file), data)
    worker = (SERVICE_WORKER.replace("@VERSION@", hashlib.sha256(data).hexdigest()[:16])
              .replace("@FILES@", json.dumps(["./", "manifest.webmanifest", "icon-192.png", "icon-512.png"]))
              .replace("@PAGES@", json.dumps(sorted({"./", "index.html", name}))))
    write(os.path.join(folder, "sw.js"), worker.encode("utf-8"))


# The one Trusted Types policy the page makes.
POLICY = "randomwalk"

# Keeps the page's files for offline use, in a cache named for the page it was built with. A new
# build is a new worker, which fills its own cache past the browser's HTTP cache (a static server's
# old file looks fresh to it for a while), takes over at once and drops the caches before it. The
# page itself comes from the server, revalidated, so that a new build shows on the first load, the
# browser just started or not; offline, or when the server has not answered within a few seconds,
# the kept page answers. The rest is answered from the cache.
SERVICE_WORKER = """"use strict";
// The folder's own caches end with its address: another copy of the page on the same site, in a
// folder of its own, keeps its caches.
const FOLDER = " " + self.registration.scope;
const CACHE = "randomwalk-@VERSION@" + FOLDER;
const FILES = @FILES@;
// The page, under each name it is served by; the cache keeps it as the first of FILES.
const PAGES = @PAGES@.map((name) => new URL(name, location).href);
const PATIENCE_MS = 3000;
self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" }))))
        .then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((key) => key.endsWith(FOLDER) && key !== CACHE)
            .map((key) => caches.delete(key))))
        .then(() => self.clients.claim()));
});
function kept(request) {
    return caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }));
}
function page(request) {
    const own = kept(FILES[0]);
    // A request of the worker's own, made from the address alone: Chromium answers the navigation's
    // request, and any made from it whatever its cache mode, with the one it starts itself while a
    // stopped worker starts, which the HTTP cache answers with the old page as fresh.
    const fresh = fetch(request.url, { cache: "no-cache", redirect: "manual" })
        .then((response) => response.ok || response.type === "opaqueredirect" ? response
            : own.then((hit) => hit || response));
    const late = new Promise((resolve) => setTimeout(resolve, PATIENCE_MS)).then(() => own);
    return Promise.race([
        fresh.catch(() => own.then((hit) => hit || Response.error())),
        late.then((hit) => hit || fresh),
    ]);
}
self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET")
        return;
    const url = new URL(event.request.url);
    if (PAGES.includes(url.origin + url.pathname))
        event.respondWith(page(event.request));
    else
        event.respondWith(kept(event.request).then((hit) => hit || fetch(event.request)));
});
"""


if __name__ == "__main__":
    main()
