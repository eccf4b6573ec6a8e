#!/usr/bin/env bash
# Builds everything and runs every test through CTest on the offscreen
# platform, then the profile-store fuzzer for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j"$(nproc)")
if [ -f fuzz/CMakeLists.txt ]; then
  bash fuzz/run.sh "${FUZZ_SECONDS:-30}"
fi
