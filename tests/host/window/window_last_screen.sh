#!/bin/bash
# A window run to its end leaves the credits screen on standard output as a
# headless run does, and a screen that cannot be written there is a failure
# told on stderr. The window runs on an X server of its own and is ended by
# pressing space in it.
# Usage: window_last_screen.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
source "$(dirname "$0")/xvfb_session.sh"

# Runs the window with standard output on $1, pressing space until it ends.
windowed_run() {
  "$bbsintro" --scale 1 >"$1" 2>err &
  local pid=$!
  for ((i = 0; i < 200; i++)); do
    kill -0 $pid 2>/dev/null || break
    xdotool key space 2>/dev/null
    sleep 0.3
  done
  kill -KILL $pid 2>/dev/null
  wait $pid
}

"$bbsintro" --headless --keys 1s:space,3s:space >headless.txt || exit 1
windowed_run window.txt
rc=$?
if ((rc != 0)) || ! cmp -s headless.txt window.txt; then
  fail "to a file: exit $rc, $(wc -c <window.txt) bytes against $(wc -c <headless.txt): $(<err)"
fi
windowed_run /dev/full
rc=$?
err=$(<err)
if ((rc != 1)) || [[ $err != "bbsintro: "*"standard output: No space left on device" ]]; then
  fail "to a full device: exit $rc: $err"
fi
finish
