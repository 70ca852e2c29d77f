#!/usr/bin/python3
"""Trials per second of randomwalk-sim beside the numpy simulation of the same walk, side by side.

Usage: bench/compare.py BUILD_DIR [--baseline OTHER_BUILD_DIR] [--modes planar,linear]
                        [--threads 1,2] [--runs N] [--baseline-runs M] [--repeat R]

Measures, in both modes, in one run of this script:
  * BUILD_DIR/bin/randomwalk-sim --runs N --json with 1 and with 2 threads (its fastest kernel),
  * with --baseline, OTHER_BUILD_DIR/bin/randomwalk-sim the same way (--runs M), for before and after,
  * bench/numpy_walk.py (one thread), the vectorised numpy walk, by its own clock: the best of three
    repetitions in one process, without the interpreter's start-up.
Each randomwalk-sim is timed by the wall clock from start to exit, start-up and output included. The
measurements take turns, R rounds of each, so that a change in the machine's load falls on all of
them alike; the table gives the best round and the median, in million trials per second, and the
ratio of each best to numpy's best.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TRIALS_PER_RUN = 51


def simulator(build, mode, runs, threads, seed):
    sim = os.path.join(build, "bin", "randomwalk-sim")
    start = time.perf_counter()
    out = subprocess.run([sim, "--mode", mode, "--runs", str(runs), "--seed", str(seed), "--json",
                          "--threads", str(threads)], check=True, capture_output=True, text=True).stdout
    seconds = time.perf_counter() - start
    trials = json.loads(out)["trials"]
    assert trials == runs * TRIALS_PER_RUN
    return trials / seconds


def numpy_walk(mode, trials, seed):
    # Debian's python3-numpy belongs to the system interpreter.
    python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    out = subprocess.run([python, os.path.join(HERE, "numpy_walk.py"), "--mode", mode, "--trials", str(trials),
                          "--repeat", "3", "--seed", str(seed), "--json"],
                         check=True, capture_output=True, text=True).stdout
    # The script's own clock, which leaves out the interpreter's start-up and numpy's import, and
    # the best of its three repetitions, which leaves out the first one's allocations.
    return json.loads(out)["trials_per_second"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="build directory holding bin/randomwalk-sim")
    parser.add_argument("--baseline", help="another build directory, measured beside the first")
    parser.add_argument("--modes", default="planar,linear")
    parser.add_argument("--threads", default="1,2")
    parser.add_argument("--runs", type=int, default=1000000, help="runs of 51 trials for BUILD_DIR's simulator")
    parser.add_argument("--baseline-runs", type=int, default=20000, help="runs for the baseline's simulator")
    parser.add_argument("--numpy-trials", type=int, default=4000000)
    parser.add_argument("--repeat", type=int, default=5, help="rounds of every measurement")
    args = parser.parse_args()

    modes = args.modes.split(",")
    threads = [int(t) for t in args.threads.split(",")]
    entries = []  # (mode, name, measure)
    for mode in modes:
        entries.append((mode, "numpy_walk.py, 1 thread", lambda s, m=mode: numpy_walk(m, args.numpy_trials, s)))
        for t in threads:
            if args.baseline:
                entries.append((mode, f"baseline randomwalk-sim, {t} thread{'s' if t > 1 else ''}",
                                lambda s, m=mode, t=t: simulator(args.baseline, m, args.baseline_runs, t, s)))
            entries.append((mode, f"randomwalk-sim, {t} thread{'s' if t > 1 else ''}",
                            lambda s, m=mode, t=t: simulator(args.build, m, args.runs, t, s)))

    rates = {(mode, name): [] for mode, name, _ in entries}
    for round_ in range(args.repeat):
        for mode, name, measure in entries:
            rates[(mode, name)].append(measure(round_ + 1))

    print(f"million trials per second, best and median of {args.repeat} rounds taken in turns "
          f"(randomwalk-sim --runs {args.runs}" + (f", baseline --runs {args.baseline_runs}" if args.baseline else "")
          + f", numpy {args.numpy_trials} trials)")
    print(f"  {'mode':7s} {'program':34s} {'best':>8s} {'median':>8s} {'best / numpy best':>18s}")
    for mode in modes:
        numpy_best = max(rates[(mode, "numpy_walk.py, 1 thread")])
        for m, name, _ in entries:
            if m != mode:
                continue
            values = rates[(mode, name)]
            print(f"  {mode:7s} {name:34s} {max(values) / 1e6:8.2f} {statistics.median(values) / 1e6:8.2f} "
                  f"{max(values) / numpy_best:18.2f}")


if __name__ == "__main__":
    main()
