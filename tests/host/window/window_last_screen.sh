#!/bin/bash
# A window run to its end leaves the credits screen on standard output as a
# headless run does, and a screen that cannot be written there is a failure
# told on stderr. The window runs on an X server of its own (Xvfb) and is
# ended by pressing space in it (xdotool); without those the test is skipped.
# Usage: window_last_screen.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
suppressions=$(dirname "$(realpath "$0")")/system_leaks.supp
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "no $tool here; skipped"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>display 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null' EXIT
for ((i = 0; i < 100; i++)); do
  [[ -s display ]] && break
  sleep 0.1
done
[[ -s display ]] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$(<display) SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0:suppressions=$suppressions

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

failures=0
"$bbsintro" --headless --keys 1s:space,3s:space >headless.txt || exit 1
windowed_run window.txt
rc=$?
if ((rc != 0)) || ! cmp -s headless.txt window.txt; then
  echo "FAIL: to a file: exit $rc, $(wc -c <window.txt) bytes against $(wc -c <headless.txt): $(<err)"
  failures=$((failures + 1))
fi
windowed_run /dev/full
rc=$?
err=$(<err)
if ((rc != 1)) || [[ $err != "bbsintro: "*"standard output: No space left on device" ]]; then
  echo "FAIL: to a full device: exit $rc: $err"
  failures=$((failures + 1))
fi
echo "$failures failures"
((failures == 0))
