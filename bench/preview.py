#!/usr/bin/env python3
"""First and second preview, click to page loaded, for the program beside a
bare QWebEngineView on the same file; fresh processes, alternating."""
import os, statistics, subprocess, sys

folder = sys.argv[1]  # the build folder
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
res = {"program": [], "bare": []}
for _ in range(runs):
    for kind in ("program", "bare"):
        exe = os.path.join(folder, "app/preview_probe" if kind == "program" else "bench/bare_view_probe")
        out = subprocess.run([exe], capture_output=True, text=True, env=env, timeout=120)
        first, second = map(float, out.stdout.split()[-2:])
        res[kind].append((first, second))
m = lambda k, i: statistics.median(r[i] for r in res[k])
print(f"{'':10} {'first ms':>10} {'second ms':>10}")
for k in ("program", "bare"):
    print(f"{k:10} {m(k, 0):10.1f} {m(k, 1):10.1f}")
print(f"ratio      {m('program', 0) / m('bare', 0):10.2f} {m('program', 1) / m('bare', 1):10.2f}")
