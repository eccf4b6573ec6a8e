#!/usr/bin/env bash
# Builds the fuzzer with clang and runs it for the given number of seconds,
# seeded with the first-run files; exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)"
corpus=build-fuzz/corpus
mkdir -p "$corpus"
cp tests/fixtures/first-run/* "$corpus/"
build-fuzz/fuzz_ini_document -max_total_time="$seconds" -max_len=4096 -timeout=5 \
  -artifact_prefix=build-fuzz/ "$corpus" 2>&1 | tail -n 5
echo "fuzz: ${seconds}s without a finding"
