#!/bin/bash
# The show while the window is paused, on an X server of its own: a key
# pressed then is not the show's when it resumes (the picture scene goes on;
# a key once it runs ends the scene), and the show's time stands still
# through every pause: after two, it has run no longer than the time the
# window was open less both pauses.
# Usage: window_paused.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
here=$(dirname "$(realpath "$0")")
source "$here/xvfb_session.sh"
source "$here/show_frames.sh"

headless_frames 30

# A key while paused. On a loaded machine a frame may be taken while the
# show draws it, and then it is none of the headless run's: the window is
# paused again until the frame it stands at is one of them.
start --scale 1
wait_for_the_picture_scene
paused=0
for ((tries = 0; tries < 20 && paused == 0; tries++)); do
  ((tries > 0)) && xdotool key --window "$window" Pause
  saved_frame alt+p
  paused=$(frame_number "$frame")
done
standing=$frame
saved_frame space
((paused > 0)) && cmp -s "$standing" "$frame" || fail "the show did not stand still at frame $paused"
# The scene tests for a key on each of its frames: ten of them after the
# resume, and the key would have ended it, the text mode of the next scene
# following.
saved_frame Pause
number=$(frame_number "$frame")
while ((number < paused + 10)) && [[ $(size_of "$frame") == 320x200 ]]; do
  saved_frame
  number=$(frame_number "$frame")
done
((number >= paused + 10)) || fail "a key pressed while paused reached the show as it resumed"
xdotool key --window "$window" space
wait_for_size 720x400 || fail "a key pressed as the show ran did not end the picture scene"
stop

# Two pauses, the first long: the second must not give the show the first
# one's length back. Each pause lasts at least from when a frame saved after
# it was there to when the key that resumes was pressed.
opened=$(now)
start --scale 1 --frame-stats
wait_for_the_picture_scene
saved_frame alt+p
first_from=$(now)
sleep 4
first_to=$(now)
saved_frame Pause alt+p
second_from=$(now)
sleep 0.5
second_to=$(now)
xdotool key --window "$window" Pause ctrl+Pause
ended_within 60
closed=$(now)
((rc == 255)) || fail "Ctrl+Pause after two pauses: exit $rc: $(<err)"
show_time=$(sed -n 's/^bbsintro: [0-9]* frames in \([0-9.]*\) s.*/\1/p' err)
# The show's time is told to a tenth of a second.
python3 -c "import sys; sys.exit(not $show_time - 0.05 <= \
  ($closed - $opened) - ($first_to - $first_from) - ($second_to - $second_from))" ||
  fail "the show ran ${show_time} s in a window open $(python3 -c "print(f'{$closed - $opened:.1f}')") s \
with pauses of $(python3 -c "print(f'{$first_to - $first_from:.1f}')") s and \
$(python3 -c "print(f'{$second_to - $second_from:.1f}')") s"
finish
