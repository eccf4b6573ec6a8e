#!/usr/bin/env python3
"""Time from process start to the main window painted, and peak memory, for
the program beside a bare Qt window with a menu bar, alternating runs."""
import os, statistics, subprocess, sys, tempfile, time

probe = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))

def once(args):
    t0 = time.perf_counter()
    p = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    line = p.stdout.readline().decode()
    t1 = time.perf_counter()
    _, status, usage = os.wait4(p.pid, 0)
    if not line.startswith("shown"):
        raise SystemExit(f"probe failed: {args} {line!r} {status}")
    return (t1 - t0) * 1000.0, usage.ru_maxrss / 1024.0, line.strip()

with tempfile.TemporaryDirectory() as folder:
    once([probe, "program", folder])  # first run writes the sample data
    results = {"program": [], "bare": []}
    lines = set()
    for _ in range(runs):
        for kind in ("program", "bare"):
            ms, mb, line = once([probe, kind, folder] if kind == "program" else [probe, kind])
            results[kind].append((ms, mb))
            if kind == "program":
                lines.add(line)

def med(kind, i):
    return statistics.median(r[i] for r in results[kind])

print(f"{'':10} {'start ms (median)':>18} {'peak RSS MiB':>14}")
for kind in ("program", "bare"):
    print(f"{kind:10} {med(kind, 0):18.1f} {med(kind, 1):14.1f}")
print(f"ratio      {med('program', 0) / med('bare', 0):18.2f} {med('program', 1) / med('bare', 1):14.2f}")
print("program probe said:", ", ".join(sorted(lines)))
