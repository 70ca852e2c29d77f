#!/usr/bin/env python3
"""The page's face: the layouts' stand-in gothic cut down to the characters the program shows, as
WOFF2, under a name of its own ("RW Gothic").

The IPA Font License lets a subset (a Derived Program) be passed on only under another name, under
the same licence, with a copy of the licence and the means to go back to the original font; the
page carries the licence (makepage.py) and says how (this docstring and the README): install
fonts-ipafont-gothic, whose IPAPGothic the page names after RW Gothic.

    subsetfont.py --font ipagp.ttf --out face.woff2 SOURCE...
The characters are those of the string literals in the SOURCE files (the program's C++ and the
page), and printable ASCII. A character the program can show that the face has no glyph for would
be drawn in another face: that fails, naming the character and where it is written.
"""
import argparse
import re
import sys

try:
    from fontTools import subset
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("subsetfont.py: fontTools is missing (Debian: python3-fonttools python3-brotli)")

FAMILY = "RW Gothic"
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


# Drawn in another face on purpose: the menu button's sign, in the system's sans-serif (shell.html).
ELSEWHERE = {"\u2630"}


def shown_characters(paths):
    """Every character shown, with the first file it is written in."""
    characters = {chr(c): "printable ASCII" for c in range(0x20, 0x7F)}
    # The ideographic space that pads texts.
    characters["\u3000"] = "the ideographic space"
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for literal in LITERAL.findall(f.read()):
                for c in literal:
                    characters.setdefault(c, path)
    return characters


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--font", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()

    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    options.name_languages = ["*"]
    font = TTFont(args.font)
    shown = shown_characters(args.sources)
    glyphs = font.getBestCmap()
    missing = [f"{c} (U+{ord(c):04X}, {where})" for c, where in sorted(shown.items())
               if ord(c) not in glyphs and c not in ELSEWHERE]
    if missing:
        sys.exit(f"subsetfont.py: {args.font} has no glyph for " + ", ".join(missing))
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(shown)))
    subsetter.subset(font)
    # A subset may not carry the original's name.
    for record in font["name"].names:
        if record.nameID in (1, 4, 16, 21):
            record.string = FAMILY
        elif record.nameID in (3, 6, 20):
            record.string = FAMILY.replace(" ", "") + "-Regular"
    font.flavor = "woff2"
    font.save(args.out)


if __name__ == "__main__":
    main()
