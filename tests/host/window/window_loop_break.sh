#!/bin/bash
# Ctrl+Break in a window that plays the show again and again (--loop), on an
# X server of its own: late in the credits, when the show writes nothing more
# and only its last pause is left, Ctrl+Break (here as Ctrl+Pause) still ends
# the window with exit code 255 rather than starting another round. The
# window is paused there first, so that the key surely comes before the end.
# Usage: window_loop_break.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
here=$(dirname "$(realpath "$0")")
source "$here/xvfb_session.sh"
source "$here/show_frames.sh"

headless_credits

start --scale 1 --loop
# A loaded machine may take too long to pause once the credits show; the
# next round gives another chance.
caught=
for round in 1 2 3; do
  through_the_show || break
  for ((tries = 0; tries < 300; tries++)); do
    saved_frame
    shows_the_credits "$frame" && break
  done
  saved_frame alt+p
  if [[ -n $frame ]] && shows_the_credits "$frame"; then
    caught=yes
    break
  fi
  xdotool key --window "$window" Pause
done
if [[ -z $caught ]]; then
  fail "the window was never paused at the credits"
else
  xdotool key --window "$window" ctrl+Pause
  ended_within 60
  ((rc == 255)) || fail "Ctrl+Pause late in the credits with --loop: exit $rc: $(<err)"
fi
finish
