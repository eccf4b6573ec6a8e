#!/usr/bin/env bash
# Checks the layers and the OS seams of src/, builds everything and runs
# every test through CTest on the offscreen platform (the install test among
# them), then a smoke start of the real program, the Debian package under
# lintian, and the profile-store fuzzer for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
bash scripts/check-layers.sh
bash scripts/check-os-seams.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j"$(nproc)")

# The whole suite again, built with ASan and UBSan: a test fails at its first
# report (tests/sanitizer/ holds what the browser engine is allowed).
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOROPOTTO_SANITIZE=ON -DKOROPOTTO_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)"
(cd build-asan && ctest --output-on-failure -j"$(nproc)")

# The real program copied to a fresh folder (no Data beside it): it starts,
# writes its first-run data into the per-user folder and keeps running until
# stopped.
smoke=$(mktemp -d)
cp build/app/koropotto build/app/libkoropotto_preview.so "$smoke/"
status=0
env -u XDG_DATA_HOME HOME="$smoke/home" timeout 10 "$smoke/koropotto" >/dev/null 2>&1 || status=$?
data="$smoke/home/.local/share/koropotto/Data"
if [ "$status" -ne 124 ] || [ ! -s "$data/サンプル.dat" ] || [ ! -s "$data/Koumoku.mst" ] || [ -e "$smoke/Data" ]; then
  echo "smoke: the program did not start as expected (exit $status)"; exit 1
fi
echo "smoke: the program started in a fresh folder and wrote its first-run data to the per-user folder"
rm -rf "$smoke"

# The Debian package: no lintian errors (warnings are listed).
deb=$(bash scripts/package.sh | tail -n 1)
status=0
lintian --fail-on error "$deb" >build/lintian.txt 2>&1 || status=$?
grep -v "running with root privileges" build/lintian.txt || true
if [ "$status" -ne 0 ]; then
  echo "lintian: errors in $(basename "$deb")"; exit 1
fi
echo "lintian: no errors in $(basename "$deb")"

if [ -f fuzz/CMakeLists.txt ]; then
  bash fuzz/run.sh "${FUZZ_SECONDS:-30}"
fi
