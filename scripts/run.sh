#!/usr/bin/env bash
# Builds the program and starts it. Its data folder is build/app/Data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target koropotto
exec build/app/koropotto
