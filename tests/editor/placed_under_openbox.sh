#!/usr/bin/env bash
# The program started under a window manager (openbox) on a laptop's screen:
# each time, the window's frame (title bar included) lies on the screen,
# centred across, on 1366 x 768 at 120 dpi (the window fills the height and
# scrolls) and on 1920 x 1080 at 96 dpi (it fits, centred both ways). The
# frame is known only once openbox has framed the window, so the window
# places itself again then: the race this checks is timing's, so it starts
# the program several times.
#   placed_under_openbox.sh PROGRAM [STARTS]
set -euo pipefail
program=$1
starts=${2:-10}
. "$(dirname "$0")/../support/machine_case.sh"
for tool in Xvfb xdotool openbox xwininfo xprop; do
  command -v "$tool" >/dev/null || cannot "no $tool (packages xvfb, xdotool, openbox, x11-utils)"
done
. "$(dirname "$0")/../support/xvfb.sh"
work=$(mktemp -d)
wm=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "${XVFB_PID:-}" ] && stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The frame of the program's window: left top width height, from the
# client's place on the screen and the frame openbox says it drew.
frame_of() {
  local wid=$1 info x y w h ext l r t b
  info=$(xwininfo -id "$wid")
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  w=$(awk '/Width:/ {print $2}' <<<"$info")
  h=$(awk '/Height:/ {print $2}' <<<"$info")
  ext=$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  [ -n "$ext" ] || return 1
  IFS=, read -r l r t b <<<"$ext"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# What the X server and the program are doing, when the window never shows.
what_shows() {
  {
    for w in $(xdotool search --pid "$app" 2>/dev/null); do
      echo "window $w: $(xprop -id "$w" WM_NAME WM_STATE _NET_FRAME_EXTENTS 2>&1 | tr '\n' ' ')"
    done
    echo "openbox: $(kill -0 "$wm" 2>/dev/null && echo running || echo gone)"
    echo "root: $(xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST 2>&1 | tr '\n' ' ')"
    for t in /proc/"$app"/task/*; do
      echo "thread $(cat "$t/comm"): state $(cut -d' ' -f3 "$t/stat"), waiting in $(cat "$t/wchan")"
    done
    if command -v gdb >/dev/null; then
      gdb -p "$app" -batch -ex "thread apply all bt 12" 2>/dev/null | grep -E "^#|^Thread"
    fi
  } || true
}

run_on() {
  local screen=$1 dpi=$2 sw sh
  sw=${screen%x*}
  sh=${screen#*x}
  start_xvfb "${screen}x24"
  export DISPLAY=$XVFB_DISPLAY
  HOME=$work openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # openbox takes the screen when it has set its supporting window. The
  # waits are long: a fresh clone's tests run beside its builds.
  local until=$((SECONDS + 60))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do
    ((SECONDS < until)) || fail "$screen: openbox did not take the screen in 60 s"
    kill -0 "$wm" 2>/dev/null || fail "$screen: openbox ended"
    sleep 0.1
  done
  for i in $(seq "$starts"); do
    local data=$work/$screen-$i/Data wid="" frame="" settled=""
    mkdir -p "$(dirname "$data")"
    HOME=$work XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state QT_FONT_DPI=$dpi \
      QT_QPA_PLATFORM=xcb "$program" --data "$data" >"$work/out" 2>&1 &
    app=$!
    # The main window by its title: the splash shows first.
    until=$((SECONDS + 60))
    while :; do
      wid=$(xdotool search --onlyvisible --pid "$app" --name '^ころぽっと' 2>/dev/null | head -1 || true)
      [ -n "$wid" ] && frame=$(frame_of "$wid" 2>/dev/null || true)
      [ -n "$frame" ] && break
      kill -0 "$app" 2>/dev/null || { cat "$work/out"; fail "$screen: the program ended"; }
      if ((SECONDS >= until)); then
        cat "$work/out"
        what_shows
        fail "$screen: no framed main window after 60 s"
      fi
      sleep 0.1
    done
    # Until the window stands still: it may place itself once more.
    for _ in $(seq 30); do
      sleep 0.2
      settled=$(frame_of "$wid")
      [ "$settled" = "$frame" ] && break
      frame=$settled
    done
    read -r fx fy fw fh <<<"$frame"
    echo "$screen at $dpi dpi, start $i: frame $fw x $fh at $fx, $fy"
    (( fy >= 0 && fx >= 0 )) || fail "$screen: the frame is above or left of the screen ($fx, $fy)"
    (( fy + fh <= sh && fx + fw <= sw )) || fail "$screen: the frame is off the screen"
    local across=$(( (sw - fw) / 2 - fx ))
    (( across >= -1 && across <= 1 )) || fail "$screen: not centred across ($fx of $((sw - fw)))"
    if (( fh < sh )); then
      local down=$(( (sh - fh) / 2 - fy ))
      (( down >= -1 && down <= 1 )) || fail "$screen: not centred down ($fy of $((sh - fh)))"
    fi
    kill "$app"; wait "$app" 2>/dev/null || true
    app=""
  done
  kill "$wm"; wait "$wm" 2>/dev/null || true
  wm=""
  stop_xvfb
  XVFB_PID=""
}

run_on 1366x768 120
run_on 1920x1080 96
echo "ok: framed on the screen, centred, at every start"
