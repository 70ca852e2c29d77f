#!/usr/bin/python3
"""Trials per second of randomwalk-sim beside the numpy simulation of the same walk.

Usage: bench/compare.py BUILD_DIR [--mode planar|linear] [--runs N]

Measures these on this machine and prints them with their ratios:
  * randomwalk-bench's BM_SimulateRuns with one and with two threads (Google Benchmark, best of 3),
  * randomwalk-sim itself, --runs N --json, wall clock (start-up and output included, best of 3),
  * randomwalk-bench's BM_InlinedWalkBound: the planar walk with the program's generator written out
    in one loop, no engine, one thread; more than the simulator can reach on one core,
  * bench/numpy_walk.py with the same number of trials (best of 3).
"""

import argparse
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def simulator_benchmark(build, mode, threads):
    bench = os.path.join(build, "bin", "randomwalk-bench")
    index = 0 if mode == "planar" else 1
    out = subprocess.run(
        [bench, f"--benchmark_filter=BM_SimulateRuns/{index}/{threads}/", "--benchmark_format=json",
         "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=false"],
        check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    return max(b["items_per_second"] for b in runs)


def inlined_bound(build):
    bench = os.path.join(build, "bin", "randomwalk-bench")
    out = subprocess.run(
        [bench, "--benchmark_filter=BM_InlinedWalkBound$", "--benchmark_format=json", "--benchmark_repetitions=3",
         "--benchmark_report_aggregates_only=false"],
        check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    return max(b["items_per_second"] for b in runs)


def simulator_cli(build, mode, runs):
    sim = os.path.join(build, "bin", "randomwalk-sim")
    best = None
    for seed in (1, 2, 3):
        start = time.perf_counter()
        out = subprocess.run([sim, "--mode", mode, "--runs", str(runs), "--seed", str(seed), "--json"],
                             check=True, capture_output=True, text=True).stdout
        seconds = time.perf_counter() - start
        trials = json.loads(out)["trials"]
        best = max(best or 0.0, trials / seconds)
    return best


def numpy_walk(mode, trials):
    # Debian's python3-numpy belongs to the system interpreter.
    python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    out = subprocess.run([python, os.path.join(HERE, "numpy_walk.py"), "--mode", mode, "--trials",
                          str(trials), "--repeat", "3", "--json"],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)["trials_per_second"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="build directory holding bin/randomwalk-sim and bin/randomwalk-bench")
    parser.add_argument("--mode", choices=["planar", "linear"], default="planar")
    parser.add_argument("--runs", type=int, default=40000, help="runs of 51 trials for the command-line measure")
    args = parser.parse_args()

    trials = args.runs * 51
    rows = [
        ("randomwalk-bench, 1 thread", simulator_benchmark(args.build, args.mode, 1)),
        ("randomwalk-bench, 2 threads", simulator_benchmark(args.build, args.mode, 2)),
        (f"randomwalk-sim --runs {args.runs} --json", simulator_cli(args.build, args.mode, args.runs)),
        ("bound: inlined planar walk, 1 thread", inlined_bound(args.build)),
    ]
    numpy = numpy_walk(args.mode, trials)
    print(f"{args.mode}, trials per second (best of 3), numpy {numpy / 1e6:.2f} million "
          f"({trials} trials per repetition):")
    for name, rate in rows:
        print(f"  {name:36s} {rate / 1e6:6.2f} million   {rate / numpy:5.2f} x numpy")


if __name__ == "__main__":
    main()
