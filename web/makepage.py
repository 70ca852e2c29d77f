#!/usr/bin/env python3
"""Assembles the program's page: one HTML file holding the page's script, the program (its
WebAssembly inside its script), the cues and the face. Every script is inline, and the page's
Content-Security-Policy allows exactly those scripts (by their hashes) and nothing from elsewhere.

    makepage.py --shell shell.html --forms forms.js --program randomwalk.js
                --cue pinpon.wav --cue endpinpon.wav [--font face.woff2] [--manifest] OUT.html
"""
import argparse
import base64
import hashlib
import json
import os
import sys


def data_url(path, kind):
    with open(path, "rb") as f:
        return f"data:{kind};base64," + base64.b64encode(f.read()).decode("ascii")


def script_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shell", required=True)
    parser.add_argument("--forms", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--cue", action="append", default=[])
    parser.add_argument("--font")
    parser.add_argument("--manifest", action="store_true", help="link manifest.webmanifest and register sw.js")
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
    if args.manifest:
        # Served from a web server the page registers its service worker, which keeps it for
        # offline use; opened from a file there is none, and nothing is needed.
        cues += ('\nif ("serviceWorker" in navigator && location.protocol.startsWith("http"))'
                 ' navigator.serviceWorker.register("sw.js").catch(() => {});')
    font = ""
    if args.font:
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
        "manifest-src 'self'" if args.manifest else "manifest-src 'none'",
        "worker-src 'self'" if args.manifest else "worker-src 'none'",
        # The program's WebAssembly is a data: URL inside its script, which it fetches.
        "connect-src data: 'self'" if args.manifest else "connect-src data:",
        "form-action 'none'",
        "base-uri 'none'",
    ])
    manifest = '<link rel="manifest" href="manifest.webmanifest">' if args.manifest else ""
    for key, value in (("@CSP@", csp), ("@MANIFEST@", manifest), ("@FONT@", font),
                       ("@CUES@", cues), ("@FORMS@", forms), ("@PROGRAM@", program)):
        page = page.replace(key, value, 1)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
