# Sourced by the scripts that need an X server of their own.
#   start_xvfb WxHxD   starts Xvfb on a display of its own and sets
#                      XVFB_DISPLAY (":N") and XVFB_PID; fails after five tries
#   stop_xvfb          ends it and waits until it is gone
# The display is drawn at random rather than the lowest free one, so that
# the servers of tests that start and end side by side never meet on one
# number, and a server counts as started once a client has reached it. It
# is drawn from KOROPOTTO_TEST_DISPLAYS, "FIRST-LAST" (100-30099 unless
# set): two runs on one machine given ranges apart never meet at all.
start_xvfb() {
  local number ready range=${KOROPOTTO_TEST_DISPLAYS:-100-30099} first last
  if [[ ! $range =~ ^([0-9]+)-([0-9]+)$ ]] || ((BASH_REMATCH[1] > BASH_REMATCH[2])); then
    echo "KOROPOTTO_TEST_DISPLAYS is '$range', not FIRST-LAST (such as 100-30099)"
    return 1
  fi
  first=$((10#${BASH_REMATCH[1]}))
  last=$((10#${BASH_REMATCH[2]}))
  for _ in 1 2 3 4 5; do
    number=$((first + (RANDOM * 32768 + RANDOM) % (last - first + 1)))
    # -noreset: by default the server resets when its last client leaves and
    # drops a client that connects meanwhile (two programs started at once).
    coproc XVFB { exec Xvfb ":$number" -displayfd 1 -ac -noreset -nolisten tcp -screen 0 "$1" 2>/dev/null; }
    # The number comes back once the server takes connections; nothing comes
    # when the display is taken.
    if read -r -t 10 ready <&"${XVFB[0]}" && [ "$ready" = "$number" ] &&
      DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
      XVFB_DISPLAY=":$number"
      return 0
    fi
    stop_xvfb
  done
  echo "Xvfb did not start"
  return 1
}

stop_xvfb() {
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
}
