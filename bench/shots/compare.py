#!/usr/bin/env python3
"""Compares two folders of PNG pictures (bench/shots/shots.sh writes them) pixel by pixel.

    bench/shots/compare.py DIR_A DIR_B

Says for every PNG under either folder whether the two are identical, or how many pixels differ
and where, or that their sizes differ or one is missing. Exit status 0 only when every picture is
in both folders and pixel-identical; 1 otherwise; 2 for a bad command line. Needs only Python's
standard library: it decodes 8-bit, non-interlaced PNGs (what Qt writes).
"""

import struct
import sys
import zlib
from pathlib import Path

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # by colour type


class BadPicture(Exception):
    pass


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(data, width, height, bpp):
    """The raw scanlines of a non-interlaced image, without their filter bytes."""
    stride = width * bpp
    if len(data) != height * (stride + 1):
        raise BadPicture("image data of the wrong length")
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = data[start]
        row = bytearray(data[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 0xFF
        elif kind == 2:
            row = bytearray((r + p) & 0xFF for r, p in zip(row, previous))
        elif kind == 3:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                upper_left = previous[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + paeth(left, previous[i], upper_left)) & 0xFF
        elif kind != 0:
            raise BadPicture(f"unknown filter {kind} in row {y}")
        rows.append(bytes(row))
        previous = row
    return rows


def decode(path):
    """(width, height, rows): each row the pixels as RGBA, 4 bytes each."""
    blob = path.read_bytes()
    if not blob.startswith(SIGNATURE):
        raise BadPicture("not a PNG file")
    pos = len(SIGNATURE)
    header = None
    palette = b""
    idat = []
    while pos + 8 <= len(blob):
        length, kind = struct.unpack(">I4s", blob[pos:pos + 8])
        body = blob[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise BadPicture("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        raise BadPicture(f"bit depth {depth}, colour type {colour}, interlace {interlace}: not read here")
    try:
        data = zlib.decompress(b"".join(idat))
    except zlib.error as e:
        raise BadPicture(f"broken image data ({e})") from None
    rows = unfilter(data, width, height, CHANNELS[colour])
    return width, height, [to_rgba(row, colour, palette) for row in rows]


def to_rgba(row, colour, palette):
    if colour == 6:
        return row
    out = bytearray()
    if colour == 2:
        for i in range(0, len(row), 3):
            out += row[i:i + 3] + b"\xff"
    elif colour == 0:
        for g in row:
            out += bytes((g, g, g, 255))
    elif colour == 4:
        for i in range(0, len(row), 2):
            out += bytes((row[i], row[i], row[i], row[i + 1]))
    else:  # palette
        for index in row:
            out += palette[3 * index:3 * index + 3] + b"\xff"
    return bytes(out)


def decode_named(path):
    try:
        return decode(path)
    except BadPicture as e:
        raise BadPicture(f"{path}: {e}") from None


def compare(a, b):
    """One line about the two pictures, and whether they are identical."""
    blob = a.read_bytes()
    if blob == b.read_bytes() and blob.startswith(SIGNATURE):
        return "identical", True
    wa, ha, rows_a = decode_named(a)
    wb, hb, rows_b = decode_named(b)
    if (wa, ha) != (wb, hb):
        return f"DIFFERENT SIZE {wa}x{ha} and {wb}x{hb}", False
    count = 0
    left, top, right, bottom = wa, ha, -1, -1
    for y, (ra, rb) in enumerate(zip(rows_a, rows_b)):
        if ra == rb:
            continue
        for x in range(wa):
            if ra[4 * x:4 * x + 4] != rb[4 * x:4 * x + 4]:
                count += 1
                left, right = min(left, x), max(right, x)
                top, bottom = min(top, y), max(bottom, y)
    if count == 0:
        return f"identical pixels ({wa}x{ha}; the files differ)", True
    return (f"DIFFERS in {count} of {wa * ha} pixels ({wa}x{ha}), within x {left}..{right}, "
            f"y {top}..{bottom}"), False


def main(argv):
    if len(argv) != 3:
        print(f"usage: {argv[0]} DIR_A DIR_B", file=sys.stderr)
        return 2
    dir_a, dir_b = Path(argv[1]), Path(argv[2])
    for folder in (dir_a, dir_b):
        if not folder.is_dir():
            print(f"{argv[0]}: {folder} is no folder", file=sys.stderr)
            return 2
    names = sorted({p.relative_to(dir_a) for p in dir_a.rglob("*.png")} |
                   {p.relative_to(dir_b) for p in dir_b.rglob("*.png")})
    if not names:
        print(f"{argv[0]}: no PNG file in {dir_a} or {dir_b}", file=sys.stderr)
        return 1
    same = 0
    for name in names:
        a, b = dir_a / name, dir_b / name
        if not a.is_file() or not b.is_file():
            line, ok = f"MISSING in {dir_b if a.is_file() else dir_a}", False
        else:
            try:
                line, ok = compare(a, b)
            except (BadPicture, OSError) as e:
                line, ok = f"UNREADABLE: {e}", False
        same += ok
        print(f"{name}: {line}")
    print(f"{same} of {len(names)} pictures identical")
    return 0 if same == len(names) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
