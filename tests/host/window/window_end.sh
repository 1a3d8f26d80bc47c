#!/bin/bash
# How the window ends, on an X server of its own: by default the show's last
# screen stays, its cursor blinking, until a click (or a key), and the exit
# code is the show's; with --exit-at-end the window closes as the show ends;
# with --loop the show starts again from the beginning until the window is
# closed. Each run is taken through the show by two spaces, as the headless
# run with --keys 1s:space,3s:space, which ends after seven seconds.
# Usage: window_end.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
source "$(dirname "$0")/xvfb_session.sh"

"$bbsintro" --headless --keys 1s:space,3s:space >headless.txt || exit 1

# Starts the window and presses space at one and three seconds.
through_the_show() {
  start --scale 1 "$@"
  sleep 1
  xdotool key --window "$window" space
  sleep 2
  xdotool key --window "$window" space
}

# The last screen stays: the credits, with a cursor that blinks.
through_the_show
ended_within 12
if ((rc != 124)); then
  fail "the window closed after the show by itself: exit $rc: $(<err)"
else
  shot=$(f12)
  [[ $(size_of "$shot") == 720x400 ]] || fail "the last screen saved is $(size_of "$shot")"
  looks=()
  for k in 1 2 3 4 5 6; do
    capture "still$k.png"
    looks+=("$(md5sum <"still$k.png")")
    sleep 0.07
  done
  distinct=$(printf '%s\n' "${looks[@]}" | sort -u | wc -l)
  ((distinct == 2)) || fail "the last screen showed $distinct looks, not a blinking cursor's two"
  xdotool mousemove --window "$window" 10 10 click 1
  ended_within 5
  ((rc == 0)) || fail "a click at the last screen: exit $rc: $(<err)"
  cmp -s headless.txt out || fail "the last screen printed differs from the headless run's"
fi
stop

# A key at the last screen ends it too.
through_the_show
sleep 11
xdotool key --window "$window" x
ended_within 5
((rc == 0)) || fail "a key at the last screen: exit $rc: $(<err)"
stop

# --exit-at-end: the window closes with the show.
through_the_show --exit-at-end
ended_within 15
((rc == 0)) || fail "--exit-at-end: exit $rc: $(<err)"
cmp -s headless.txt out || fail "--exit-at-end: the last screen printed differs"
stop

# --loop: after the credits the show starts again, at its picture scene.
through_the_show --loop
sleep 11
if ! kill -0 $pid 2>/dev/null; then
  fail "--loop ended by itself: $(<err)"
else
  shot=$(f12)
  [[ $(size_of "$shot") == 320x200 ]] || fail "--loop: the second round shows $(size_of "$shot")"
  kill -TERM $pid
  ended_within 5
  ((rc == 255)) || fail "--loop closed: exit $rc: $(<err)"
  [[ -s out ]] && fail "--loop closed printed a screen"
fi
finish
