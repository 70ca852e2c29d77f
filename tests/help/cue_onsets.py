#!/usr/bin/env python3
"""Finds, in a recording of a sink, when each requested cue began to sound.

The recording is raw signed 16-bit mono; its arrival log ("EPOCH_MS BYTES" lines, written while it
grew) lines it up with the wall clock: while the sink is idle its silence arrives in real time, and a
byte cannot arrive before it was played, so the least of arrival time minus the byte's place in the
recording is the wall time of sample 0 (late by no more than the recorder's fragment, the same for
every cue of one recording). Only arrivals before the first request count: once a stream plays, the
sink may render ahead of the clock, and its bytes arrive early.

Prints one line per request: "cue N: onset +D ms, peak P, rms R" (peak and rms of the HOLD seconds
from the onset, in full scale), or "cue N: not heard yet"; then "quiet before: peak P" for the
stretch before the first request. Exits 0 when every cue was heard and HOLD seconds of it are
recorded, 1 otherwise.

usage: cue_onsets.py RAW ARRIVALS RATE THRESHOLD HOLD REQUEST_MS...
"""
import array
import sys


def main():
    raw, arrivals, rate, threshold, hold = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
    requests = [int(r) for r in sys.argv[6:]]
    samples = array.array("h")
    with open(raw, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 2 * 2])

    zero_ms = None
    with open(arrivals) as f:
        for line in f:
            parts = line.split()
            if len(parts) != 2 or not parts[1].isdigit() or int(parts[1]) == 0:
                continue
            if requests and zero_ms is not None and int(parts[0]) >= requests[0]:
                break
            t = int(parts[0]) - int(parts[1]) / 2 / rate * 1000
            zero_ms = t if zero_ms is None else min(zero_ms, t)
    if zero_ms is None:
        print("the recording never grew")
        return 1

    def index_at(ms):
        return max(0, min(len(samples), int(round((ms - zero_ms) / 1000 * rate))))

    limit = int(threshold * 32768)
    hold_samples = int(hold * rate)
    heard_all = True
    for n, request in enumerate(requests, 1):
        start = index_at(request)
        end = index_at(requests[n]) if n < len(requests) else len(samples)
        onset = next((i for i in range(start, end) if abs(samples[i]) >= limit), None)
        if onset is None or onset + hold_samples > len(samples):
            print(f"cue {n}: not heard yet")
            heard_all = False
            continue
        stretch = samples[onset : onset + hold_samples]
        peak = max(abs(s) for s in stretch) / 32768
        rms = (sum(s * s for s in stretch) / len(stretch)) ** 0.5 / 32768
        delay = (onset - start) / rate * 1000
        print(f"cue {n}: onset +{delay:.0f} ms, peak {peak:.3f}, rms {rms:.3f}")
    if requests:
        before = samples[: index_at(requests[0])]
        print(f"quiet before: peak {max((abs(s) for s in before), default=0) / 32768:.3f}")
    return 0 if heard_all else 1


if __name__ == "__main__":
    sys.exit(main())
