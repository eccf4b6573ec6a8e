#!/usr/bin/env bash
# Renders the PNG icons from the SVG (needs rsvg-convert, package librsvg2-bin).
# The PNGs are committed, so building needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")"
id=io.github.koropotto.Koropotto
for size in 16 32 48 64 128 256; do
  mkdir -p "icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$id.svg" -o "icons/${size}x${size}/$id.png"
done
