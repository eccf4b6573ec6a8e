#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb on a display it picks
# itself, so that tests running side by side never share one), on Qt's xcb
# platform. Exits 77 (skipped) without Xvfb.
#   on_xvfb.sh COMMAND...
set -euo pipefail
if ! command -v Xvfb >/dev/null; then
  echo "SKIP: no Xvfb (package xvfb)"
  exit 77
fi
coproc XVFB { exec Xvfb -displayfd 1 -ac -nolisten tcp -screen 0 1024x768x24 2>/dev/null; }
trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
read -r -t 10 display <&"${XVFB[0]}" || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
