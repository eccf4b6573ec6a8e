#!/usr/bin/env bash
# Builds the probes in a built tree (default build/) and prints every
# performance figure beside its floor. Not a test: the suite never runs it.
#   bash bench/figures.sh [BUILD] [--quick] [--runs N] [--cores 2] [--only GROUP,...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [[ $# -gt 0 && $1 != -* ]]; then
  build=$1
  shift
fi
cmake --build "$build" -j8 --target benchmarks >/dev/null
exec python3 bench/figures.py "$build" "$@"
