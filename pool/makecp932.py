#!/usr/bin/env python3
"""Writes pool/cp932.inc: the Unicode character of every double-byte code of CP932 (the Shift_JIS of
Japanese Windows and its spreadsheets), from Python's own codec: for each lead byte the row of its
trail bytes, 0 where the pair is no character. Rows of no character, and the rows of user-defined
characters (lead bytes 0xF0 to 0xF9, which stand for no character of any other machine), are left
out, each lead byte's row number first (-1 for none). Run it again only if the codec were ever to
change:

    pool/makecp932.py > pool/cp932.inc
"""
import sys

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = range(0x40, 0xFD)


def main():
    rows = []
    numbers = []
    for lead in LEADS:
        row = []
        for trail in TRAILS:
            try:
                text = bytes((lead, trail)).decode("cp932")
            except UnicodeDecodeError:
                text = ""
            row.append(ord(text) if len(text) == 1 and ord(text) <= 0xFFFF else 0)
        if any(row) and not 0xF0 <= lead <= 0xF9:
            numbers.append(len(rows))
            rows.append(row)
        else:
            numbers.append(-1)
    out = sys.stdout
    out.write("// Made by pool/makecp932.py from Python's cp932 codec; do not edit.\n")
    out.write(f"// The row of each of the {len(LEADS)} lead bytes (0x81-0x9F, 0xE0-0xFC), -1 for none:\n")
    out.write("constexpr std::array<int8_t, %d> kCp932Rows{\n" % len(LEADS))
    for at in range(0, len(numbers), 16):
        out.write(" ".join(f"{n}," for n in numbers[at:at + 16]) + "\n")
    out.write("};\n")
    out.write(f"// Its {len(rows)} rows of {len(TRAILS)} trail bytes (0x40-0xFC):\n")
    out.write("constexpr std::array<uint16_t, %d> kCp932{\n" % (len(rows) * len(TRAILS)))
    codes = [c for row in rows for c in row]
    for at in range(0, len(codes), 12):
        out.write(" ".join(f"0x{c:04X}," for c in codes[at:at + 12]) + "\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
