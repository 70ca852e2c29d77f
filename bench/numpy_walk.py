#!/usr/bin/python3
"""The drunkard's guarded walk as a vectorised numpy simulation, to compare speeds with
randomwalk-sim.

Same walk, same counters: 30 staggers from the origin (15, 15), directions 1..4 equally
likely, each move only where its guard allows it (planar: x<30, y>1, x>1, y<30; linear: 1 and 3
guarded on x, 2 and 4 unguarded), then the final position counted in dosu(0)..dosu(30) (planar:
the class of the squared distance n, the largest j with 2 j^2 <= n, n = 450 uncounted; linear:
dosu(x) for 0 <= x <= 30) and its distance summed. Prints the trials per second.
"""

import argparse
import json
import sys
import time

import numpy as np

STAGGERS = 30
ORIGIN = 15
LOW, HIGH = 1, 30
COUNTERS = 31


def planar_class_table():
    """Counter index of every squared distance 0..900; 31 stands for uncounted."""
    table = np.full(901, COUNTERS, dtype=np.int64)
    for n in range(901):
        j = 0
        while 2 * (j + 1) ** 2 <= n:
            j += 1
        if j < 15:
            table[n] = j
    return table


def walk(rng, mode, trials):
    """Final shown positions (x - 15, y - 15) of `trials` trials."""
    x = np.full(trials, ORIGIN, dtype=np.int16)
    y = np.full(trials, ORIGIN, dtype=np.int16)
    directions = rng.integers(1, 5, size=(STAGGERS, trials), dtype=np.int8)
    for a in directions:
        right = (a == 1) & (x < HIGH)
        left = (a == 3) & (x > LOW)
        if mode == "planar":
            up = (a == 2) & (y > LOW)
            down = (a == 4) & (y < HIGH)
            x += right.view(np.int8) - left.view(np.int8)
            y += down.view(np.int8) - up.view(np.int8)
        else:
            # The guards of 2 and 4 test y, which stays at the origin, so they always pass.
            x += (right | (a == 2)).view(np.int8) - (left | (a == 4)).view(np.int8)
    return x - ORIGIN, y - ORIGIN


def tally(mode, dx, dy, classes):
    counts = np.zeros(COUNTERS + 1, dtype=np.int64)
    dx = dx.astype(np.int64)
    dy = dy.astype(np.int64)
    n = dx * dx + dy * dy
    if mode == "planar":
        index = classes[n]
    else:
        gx = dx + ORIGIN
        index = np.where((gx >= 0) & (gx <= 30), gx, COUNTERS)
    counts += np.bincount(index, minlength=COUNTERS + 1)
    return counts, float(np.sqrt(n).sum())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--mode", choices=["planar", "linear"], default="planar")
    parser.add_argument("--trials", type=int, default=4_000_000, help="trials per repetition")
    parser.add_argument("--chunk", type=int, default=1_000_000, help="trials simulated at once")
    parser.add_argument("--repeat", type=int, default=3, help="repetitions; the fastest is reported")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--json", action="store_true", help="print one JSON object")
    args = parser.parse_args()
    if args.trials < 1 or args.chunk < 1 or args.repeat < 1:
        parser.error("--trials, --chunk and --repeat must be positive")

    rng = np.random.default_rng(args.seed)
    classes = planar_class_table()
    best = None
    for _ in range(args.repeat):
        counts = np.zeros(COUNTERS + 1, dtype=np.int64)
        distance = 0.0
        start = time.perf_counter()
        done = 0
        while done < args.trials:
            size = min(args.chunk, args.trials - done)
            dx, dy = walk(rng, args.mode, size)
            c, d = tally(args.mode, dx, dy, classes)
            counts += c
            distance += d
            done += size
        seconds = time.perf_counter() - start
        if best is None or seconds < best[0]:
            best = (seconds, counts, distance)

    seconds, counts, distance = best
    result = {
        "mode": args.mode,
        "trials": args.trials,
        "seconds": seconds,
        "trials_per_second": args.trials / seconds,
        "counts": [int(c) for c in counts[:COUNTERS]],
        "uncounted": int(counts[COUNTERS]),
        "mean_distance": distance / args.trials,
        "numpy": np.__version__,
    }
    if args.json:
        json.dump(result, sys.stdout)
        print()
    else:
        print(f"numpy {np.__version__}, {args.mode}: {args.trials} trials in {seconds:.3f} s, "
              f"{result['trials_per_second'] / 1e6:.2f} million trials/s "
              f"(mean distance {result['mean_distance']:.4f})")


if __name__ == "__main__":
    main()
