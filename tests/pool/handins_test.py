#!/usr/bin/python3
"""What a class hands in (tests/pool/handins, cases.json), read by randomwalk-sim --pool: for each
case, the pupils and trials of each mode, the names of the pupils that count, and each problem
named where it belongs. The page's test reads the same cases through the class window.

    handins_test.py RANDOMWALK_SIM
"""
import json
import os
import subprocess
import sys

HANDINS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "handins")


def cases():
    with open(os.path.join(HANDINS, "cases.json"), encoding="utf-8") as f:
        return json.load(f)


def problem_text(problem):
    return problem["reason"] + (f"（{problem['line']} 行目）" if problem["line"] else "")


def check(sim, name, case):
    run = subprocess.run([sim, "--pool", *case["paths"], "--json"], cwd=HANDINS, capture_output=True, text=True)
    counted = case["planar"][0] + case["linear"][0] > 0
    assert run.returncode == (0 if counted else 1), (name, run.returncode, run.stderr)
    report = json.loads(run.stdout)
    for mode in ("planar", "linear"):
        got = report.get(mode, {"pupils": 0, "trials": 0})
        assert [got["pupils"], got["trials"]] == case[mode], (name, mode, got["pupils"], got["trials"], case[mode])
    names = sorted(r["pupil"] for s in report["sources"] for r in s["results"] if r["counted"])
    assert names == case["names"], (name, names, case["names"])
    for file, text in case["problems"]:
        said = [problem_text(p) for s in report["sources"] if s["name"].endswith(file) for p in s["problems"]]
        assert any(text in p for p in said), (name, file, text, said)


def main():
    sim = os.path.abspath(sys.argv[1])
    for name, case in cases().items():
        check(sim, name, case)
        print(f"ok {name}")


if __name__ == "__main__":
    main()
