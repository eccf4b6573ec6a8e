#!/usr/bin/env bash
# Fails when any file under the given paths (binaries included) names a
# placeholder domain: every address the program, its desktop files and its
# package carry is the project's own.
#   no_placeholder_address.sh PATH...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 PATH..."; exit 2; }
for p in "$@"; do
  [ -e "$p" ] || { echo "FAIL: $p does not exist"; exit 1; }
done
if found=$(grep -rlaE 'example\.(com|org|net)' "$@"); then
  echo "FAIL: a placeholder address in:"
  echo "$found"
  exit 1
fi
echo "ok: no placeholder address in $*"
