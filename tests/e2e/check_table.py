#!/usr/bin/python3
"""Checks the result table and readouts of a dump of atspi_read.py (read from stdin) after TRIALS
trials of a run in MODE (planar or linear), all recorded but those listed in CUT: trials whose walk
the next trial's tick cut short because the stagger ticks came too late (a busy machine):

  - columns 1 to TRIALS filled but those of CUT, the others empty;
  - x and y integer texts within the reach of the mode: planar -14..15 each, linear |x| <= 30 and
    y = 0; never more than 30 unit moves from the origin;
  - each distance the "###.0" text of sqrt(x² + y²): nearest tenth, nothing before the point when
    the whole part is 0 (".0");
  - the trial number TRIALS, and the average the sum of the recorded distances divided by TRIALS
    (cut trials count) to the nearest tenth, halves up (empty with no trial).

Usage: check_table.py MODE TRIALS [CUT,...] < dump. Prints every mismatch and exits 1, or prints a
summary.
"""

import math
import re
import sys
from fractions import Fraction

TRIALS = 51
INTEGER = re.compile(r"0|-?[1-9][0-9]*")


def one_decimal(tenths):
    """The "###.0" text of a whole number of tenths."""
    whole, tenth = divmod(tenths, 10)
    return f"{whole if whole else ''}.{tenth}"


def distance_text(x, y):
    # No distance of a grid point lies near a halfway point between two tenths.
    return one_decimal(math.floor(math.hypot(x, y) * 10 + 0.5))


def average_texts(points, count):
    """The texts that the sum of the distances divided by count may show: the nearest tenth,
    halves up. When it lies within 1e-4 of a halfway point without being on it, the program's
    single-precision sum may land on either side, and both neighbours are accepted."""
    squares = [x * x + y * y for x, y in points]
    if all(math.isqrt(n) ** 2 == n for n in squares):
        exact = Fraction(sum(math.isqrt(n) for n in squares), count) * 10
        return {one_decimal(math.floor(exact + Fraction(1, 2)))}
    tenths = sum(math.sqrt(n) for n in squares) / count * 10
    near = {math.floor(tenths + 0.5 + e) for e in (-1e-3, 0, 1e-3)}
    return {one_decimal(t) for t in near}


def check(values, mode, trials, cut=frozenset()):
    errors = []
    points = []
    for n in range(1, TRIALS + 1):
        x, y, d = (values.get(f"{row}({n})") for row in ("xz", "yz", "kr"))
        if None in (x, y, d):
            errors.append(f"trial {n}: cells missing from the dump")
            continue
        if n > trials or n in cut:
            if (x, y, d) != ("", "", ""):
                errors.append(f"trial {n}: expected empty cells, found x={x!r} y={y!r} distance={d!r}")
            continue
        if not (INTEGER.fullmatch(x) and INTEGER.fullmatch(y)):
            errors.append(f"trial {n}: x={x!r} y={y!r} are not integer texts")
            continue
        xi, yi = int(x), int(y)
        if mode == "planar":
            reach = -14 <= xi <= 15 and -14 <= yi <= 15
        else:
            reach = abs(xi) <= 30 and yi == 0
        if not reach or abs(xi) + abs(yi) > 30:
            errors.append(f"trial {n}: ({xi}, {yi}) lies out of the {mode} walker's reach")
        if d != distance_text(xi, yi):
            errors.append(f"trial {n}: distance {d!r}, expected {distance_text(xi, yi)!r} for ({xi}, {yi})")
        points.append((xi, yi))

    if values.get("Label72") != str(trials):
        errors.append(f"trial number {values.get('Label72')!r}, expected {trials}")
    average = values.get("Label74")
    if trials == 0 or len(points) == trials - len(cut):
        expected = average_texts(points, trials) if trials else {""}
        if average not in expected:
            errors.append(f"average {average!r}, expected {' or '.join(map(repr, sorted(expected)))}")
    return errors


def main(argv):
    if len(argv) not in (3, 4) or argv[1] not in ("planar", "linear") or not argv[2].isdigit():
        sys.stderr.write(__doc__)
        return 2
    mode, trials = argv[1], int(argv[2])
    cut = frozenset(int(n) for n in argv[3].split(",") if n) if len(argv) == 4 else frozenset()
    values = {}
    for line in sys.stdin:
        key, _, value = line.rstrip("\n").partition("\t")
        values[key] = value
    errors = check(values, mode, trials, cut)
    for e in errors:
        print(f"table: {e}", file=sys.stderr)
    if errors:
        return 1
    cut_text = f", {len(cut)} of them cut short" if cut else ""
    print(f"table: {trials} trials in {mode} mode{cut_text}, average {values.get('Label74')!r}: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
