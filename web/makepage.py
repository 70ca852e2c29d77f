#!/usr/bin/env python3
"""Assembles the program's page: one HTML file holding the page's script, the program (its
WebAssembly inside its script), the cues, the icon and the face. Every script is inline, and the
page's Content-Security-Policy allows exactly those scripts (by their hashes) and nothing from
elsewhere. Beside the page go what a web server needs to offer it as an app that works offline: the
manifest, the service worker and the manifest's icons. Opened from a file, the page uses none of
them.

    makepage.py --shell shell.html --forms forms.js --program randomwalk.js --icon icon-32.png
                --cue pinpon.wav --cue endpinpon.wav [--font face.woff2] OUT_DIR/randomwalk.html
"""
import argparse
import base64
import hashlib
import json
import os
import struct
import sys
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


def script_hash(text):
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
    # keeps it for offline use; opened from a file it needs neither.
    cues += """
if (location.protocol.startsWith("http")) {
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "manifest.webmanifest";
    document.head.append(manifest);
    if ("serviceWorker" in navigator)
        navigator.serviceWorker.register("sw.js").catch(() => {});
}"""
    font = ""
    if args.font:
        # A text line's ascent and descent per pixel of size, as the desktop's Qt reads them from
        # the face.
        from fontTools.ttLib import TTFont
        face = TTFont(args.font)
        em = face["head"].unitsPerEm
        cues += "\nwindow.RW_FACE = %s;" % json.dumps(
            {"ascent": face["OS/2"].usWinAscent / em, "descent": face["OS/2"].usWinDescent / em})
        font = ('@font-face { font-family: "RW Gothic"; src: url("%s") format("woff2"); }'
                % data_url(args.font, "font/woff2"))
    scripts = [cues, forms, program]
    for text in scripts:
        if "</script" in text.lower():
            sys.exit(f"makepage.py: a script holds </script>")
    csp = "; ".join([
        "default-src 'none'",
        "script-src " + " ".join(script_hash(s) for s in scripts) + " 'wasm-unsafe-eval'",
        "style-src 'unsafe-inline'",
        "img-src data: blob:",
        "media-src data: blob:",
        "font-src data:",
        "manifest-src 'self'",
        "worker-src 'self'",
        # The program's WebAssembly is a data: URL inside its script, which it fetches.
        "connect-src data:",
        "form-action 'none'",
        "base-uri 'none'",
    ])
    icon = read_png_rgb(args.icon)
    head = '<link rel="icon" href="%s">' % data_url(args.icon, "image/png")
    licence = ""
    if args.font and args.font_licence:
        with open(args.font_licence, encoding="utf-8") as f:
            text = f.read()
        # The face is a subset of IPAPGothic (ipagp.ttf from Debian's fonts-ipafont-gothic) under
        # the name RW Gothic; its licence goes with it.
        head += ("\n<!--\nThe face \"RW Gothic\" in this page is a subset of IPAPGothic (ipagp.ttf), renamed as the\n"
                 "IPA Font License requires, and is licensed under it. To use the original font instead,\n"
                 "install IPAPGothic (Debian: fonts-ipafont-gothic): the page names it after RW Gothic.\n\n"
                 + text.replace("--", "- -") + "\n-->")
        licence = text
    for key, value in (("@CSP@", csp), ("@MANIFEST@", head), ("@FONT@", font),
                       ("@CUES@", cues), ("@FORMS@", forms), ("@PROGRAM@", program)):
        page = page.replace(key, value, 1)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(page)

    folder = os.path.dirname(os.path.abspath(args.out))
    name = os.path.basename(args.out)
    if licence:
        with open(os.path.join(folder, "font-licence.txt"), "w", encoding="utf-8") as f:
            f.write(licence)
    for size in (192, 512):
        with open(os.path.join(folder, f"icon-{size}.png"), "wb") as f:
            f.write(enlarged(icon, size))
    manifest = {
        "name": "酔っぱらいの足どり(ランダムウォーク)",
        "short_name": "ランダムウォーク",
        "lang": "ja",
        "start_url": name,
        "scope": "./",
        "display": "standalone",
        "background_color": "#3a6ea5",
        "theme_color": "#1c4f8a",
        "icons": [{"src": f"icon-{size}.png", "sizes": f"{size}x{size}", "type": "image/png"} for size in (192, 512)],
    }
    with open(os.path.join(folder, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=2)
    # A new page makes a new cache: the worker's name for it changes with the page's bytes.
    version = hashlib.sha256(page.encode("utf-8")).hexdigest()[:16]
    files = [name, "manifest.webmanifest", "icon-192.png", "icon-512.png"]
    with open(os.path.join(folder, "sw.js"), "w", encoding="utf-8") as f:
        f.write(SERVICE_WORKER.replace("@VERSION@", version).replace("@FILES@", json.dumps(files)))


# Keeps the page's files for offline use; a request is answered from the cache, else the server.
SERVICE_WORKER = """"use strict";
const CACHE = "randomwalk-@VERSION@";
const FILES = @FILES@;
self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
        .then(() => self.clients.claim()));
});
self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET")
        return;
    event.respondWith(caches.match(event.request, { ignoreSearch: true })
        .then((hit) => hit || fetch(event.request)));
});
"""


if __name__ == "__main__":
    main()
