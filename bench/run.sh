#!/usr/bin/env bash
# Runs the benchmarks against a built tree (default build/): the profile
# store beside its floors, start-up beside a bare window, and the preview
# beside a bare browser view. Set DISPLAY to measure on an X server too.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" -j"$(nproc)" --target benchmarks >/dev/null
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
echo "== profile store (each operation over its floor)"
"$build/bench/bench_store" --benchmark_min_time=0.5 --benchmark_format=json \
  --benchmark_out="$build/bench/store.json" >/dev/null
python3 bench/ratios.py "$build/bench/store.json"
echo "== start-up to main window painted ($QT_QPA_PLATFORM)"
python3 bench/startup.py "$build/bench/startup_probe" 20
echo "== click on プレビュー to page loaded ($QT_QPA_PLATFORM)"
python3 bench/preview.py "$build" 8
