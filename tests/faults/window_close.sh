#!/bin/bash
# The window closed at several moments (SDL turns SIGTERM into the window's
# close request), on SDL's display-less video driver: each run ends with exit
# code 255, promptly. Without an audio device the show runs silent after one
# notice; with SDL's silent device, without one.
# Usage: window_close.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export SDL_VIDEODRIVER=dummy
failures=0

# Starts the window, waits until it is up (its audio set up), closes it after
# the given seconds and checks how it ended.
close_after() {
  local audio=$1 seconds=$2 notice=$3
  # timeout passes the close request on; a run that then does not end
  # within 30 s hangs, and timeout ends it.
  SDL_AUDIODRIVER=$audio timeout -s KILL 30 "$bbsintro" >out 2>err &
  local pid=$! waited=0
  # The audio notice comes after the window's set-up; a silent device gives
  # none, so there the start-up is given a moment.
  while [[ $notice == yes && ! -s err ]] && ((waited < 200)); do
    sleep 0.05
    waited=$((waited + 1))
  done
  [[ $notice == yes ]] || sleep 0.5
  sleep "$seconds"
  kill -TERM $pid
  wait $pid
  local rc=$?
  local said noticed=no
  said=$(<err)
  [[ $said == *"no audio device"* ]] && noticed=yes
  if ((rc != 255)); then
    echo "FAIL: audio $audio, closed after ${seconds}s: exit $rc: $said"
    failures=$((failures + 1))
  elif [[ $noticed != "$notice" ]]; then
    echo "FAIL: audio $audio: unexpected notice: $said"
    failures=$((failures + 1))
  fi
}

for seconds in 0 0.3 1 2.5; do close_after no-such-driver $seconds yes; done
close_after dummy 1 no
echo "$failures failures"
((failures == 0))
