#!/usr/bin/env bash
# The title box under a real input method: fcitx5 with mozc, as Japanese
# sellers type, through Qt's fcitx5 module, on an X server and in a D-Bus
# session of their own. mozc refuses to run as the superuser, so as root the
# program, fcitx5 and the driver run as an ordinary user (setpriv), with a
# home folder of their own.
#   ime_fcitx5.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/machine_case.sh"
for tool in Xvfb xdotool dbus-run-session fcitx5 fcitx5-remote; do
  command -v "$tool" >/dev/null || cannot "no $tool (packages xvfb, xdotool, dbus, fcitx5)"
done
[ -x /usr/lib/mozc/mozc_server ] || cannot "no mozc (package fcitx5-mozc)"
qt_plugins=$(ls /usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so 2>/dev/null || true)
[ -n "$qt_plugins" ] || cannot "no fcitx5 module for Qt 6 (package fcitx5-frontend-qt6)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || cannot "no pyatspi (python3-pyatspi)"
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || cannot "no accessibility bus (at-spi2-core)"

work=$(mktemp -d)
. "$here/../support/xvfb.sh"
trap 'stop_xvfb; rm -rf "$work"' EXIT
chmod 755 "$work"
# The program where the ordinary user can run it, the driver and the reader
# it imports beside it: the clone may sit in a folder only its owner reads.
cp "$program" "$work/koropotto"
mkdir -p "$work/driver/editor" "$work/driver/accessibility"
cp "$here/ime_fcitx5.py" "$work/driver/editor/"
cp "$here/../accessibility/atspi_reader.py" "$work/driver/accessibility/"
home=$work/home
runtime=$work/runtime
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || cannot "no setpriv (util-linux)"
  chown 65534:65534 "$home" "$runtime"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
start_xvfb 1280x1024x24
"${as_user[@]}" env -i HOME="$home" XDG_RUNTIME_DIR="$runtime" DISPLAY="$XVFB_DISPLAY" \
  PATH=/usr/bin:/bin LANG=C.UTF-8 KOROPOTTO_HOMEPAGE="${KOROPOTTO_HOMEPAGE:-}" \
  dbus-run-session -- /usr/bin/python3 "$work/driver/editor/ime_fcitx5.py" "$work/koropotto"
