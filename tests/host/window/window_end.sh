#!/bin/bash
# How the window ends, on an X server of its own: by default the show's last
# screen stays, its cursor blinking, until a click (or a key), and the exit
# code is the show's; with --exit-at-end the window closes as the show ends;
# with --loop the show starts again from the beginning until the window is
# closed. Each run is taken through the show by a space in each scene, as
# the headless run with --keys 1s:space,3s:space.
# Usage: window_end.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
here=$(dirname "$(realpath "$0")")
source "$here/xvfb_session.sh"
source "$here/show_frames.sh"

headless_credits

# The show at its end: the credits in full, with only the show's last short
# pause left. A window that closes by itself does so in far less than the
# five seconds it is then given.
to_the_last_screen() {
  start --scale 1 "$@"
  through_the_show && wait_for_the_credits full && ended_within 5
}

# The last screen stays: the credits, with a cursor that blinks.
if to_the_last_screen && ((rc == 124)); then
  saved_frame
  shot=$frame
  [[ $(size_of "$shot") == 720x400 ]] || fail "the last screen saved is $(size_of "$shot")"
  # Its looks, taken until the cursor has been seen on and off, and at least six.
  looks=()
  for ((k = 0; k < 100; k++)); do
    capture still.png
    looks+=("$(md5sum <still.png)")
    distinct=$(printf '%s\n' "${looks[@]}" | sort -u | wc -l)
    ((k >= 5 && distinct >= 2)) && break
  done
  ((distinct == 2)) || fail "the last screen showed $distinct looks, not a blinking cursor's two"
  xdotool mousemove --window "$window" 10 10 click 1
  ended_within 60
  ((rc == 0)) || fail "a click at the last screen: exit $rc: $(<err)"
  cmp -s headless.txt out || fail "the last screen printed differs from the headless run's"
else
  fail "the window closed after the show by itself: exit ${rc:-}: $(<err)"
fi
stop

# A key at the last screen ends it too.
if to_the_last_screen && ((rc == 124)); then
  xdotool key --window "$window" x
  ended_within 60
  ((rc == 0)) || fail "a key at the last screen: exit $rc: $(<err)"
else
  fail "the window closed after the show by itself: exit ${rc:-}: $(<err)"
fi
stop

# --exit-at-end: the window closes with the show.
start --scale 1 --exit-at-end
through_the_show
ended_within 120
((rc == 0)) || fail "--exit-at-end: exit $rc: $(<err)"
cmp -s headless.txt out || fail "--exit-at-end: the last screen printed differs"
stop

# --loop: after the credits the show starts again, at its picture scene.
start --scale 1 --loop
if through_the_show && wait_for_the_credits && wait_for_size 320x200; then
  kill -TERM $pid
  ended_within 60
  ((rc == 255)) || fail "--loop closed: exit $rc: $(<err)"
  [[ -s out ]] && fail "--loop closed printed a screen"
else
  fail "--loop: no second round: $(<err)"
fi
finish
