#!/usr/bin/env bash
# Builds the Debian package build/koropotto_<version>_<arch>.deb from the
# build folder (configured and built when needed). Install it with
#   sudo apt install ./build/koropotto_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target koropotto koropotto_preview koropotto_docs
(cd build && cpack -G DEB >/dev/null)
ls build/koropotto_*.deb
