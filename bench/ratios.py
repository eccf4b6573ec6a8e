#!/usr/bin/env python3
"""Ratio table of bench_store's JSON output: each operation over its floor."""
import json, sys

runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
pairs = [("ReadOne", "ReadFloor"), ("ListTitles", "ReadFloor"),
         ("SaveExisting", "SaveFloor"), ("SaveNew", "SaveFloor")]
sizes = [100, 1000, 10000]
print(f"{'operation':14} {'size':>6} {'file MB':>8} {'op us':>10} {'floor us':>10} {'ratio':>6}")
for op, floor in pairs:
    for n in sizes:
        a, f = runs[f"{op}/{n}"], runs[f"{floor}/{n}"]
        print(f"{op:14} {n:6} {a['file_MB']:8.2f} {a['real_time']:10.1f} {f['real_time']:10.1f} "
              f"{a['real_time'] / f['real_time']:6.2f}")
