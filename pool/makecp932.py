#!/usr/bin/env python3
"""Writes pool/cp932.inc: the Unicode character of every double-byte code of CP932 (the Shift_JIS of
Japanese Windows and its spreadsheets), from Python's own codec, as a table indexed by lead and trail
byte; 0 where the pair is no character. Run it again only if the codec were ever to change:

    pool/makecp932.py > pool/cp932.inc
"""
import sys

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = range(0x40, 0xFD)


def main():
    codes = []
    for lead in LEADS:
        for trail in TRAILS:
            try:
                text = bytes((lead, trail)).decode("cp932")
            except UnicodeDecodeError:
                text = ""
            codes.append(ord(text) if len(text) == 1 and ord(text) <= 0xFFFF else 0)
    out = sys.stdout
    out.write("// Made by pool/makecp932.py from Python's cp932 codec; do not edit.\n")
    out.write(f"// {len(LEADS)} lead bytes (0x81-0x9F, 0xE0-0xFC) by {len(TRAILS)} trail bytes (0x40-0xFC).\n")
    for at in range(0, len(codes), 12):
        out.write(" ".join(f"0x{c:04X}," for c in codes[at:at + 12]) + "\n")


if __name__ == "__main__":
    main()
