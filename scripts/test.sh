#!/usr/bin/env bash
# Builds everything and runs every test through CTest on the offscreen
# platform, then the profile-store fuzzer for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-layers.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j"$(nproc)")

# The real program from a fresh folder: it starts, writes its first-run data
# and keeps running until stopped.
smoke=$(mktemp -d)
cp build/app/koropotto build/app/libkoropotto_preview.so "$smoke/"
status=0
timeout 10 "$smoke/koropotto" >/dev/null 2>&1 || status=$?
if [ "$status" -ne 124 ] || [ ! -s "$smoke/Data/サンプル.dat" ] || [ ! -s "$smoke/Data/Koumoku.mst" ]; then
  echo "smoke: the program did not start as expected (exit $status)"; exit 1
fi
echo "smoke: the program started in a fresh folder and wrote its first-run data"
rm -rf "$smoke"
if [ -f fuzz/CMakeLists.txt ]; then
  bash fuzz/run.sh "${FUZZ_SECONDS:-30}"
fi
