#!/bin/bash
# The window on a bare X server (Xvfb, no window manager): full screen from
# the start and by Alt+Enter, back and again, shows the whole picture laid out
# for the size the window really has; a window destroyed or a client killed
# from outside ends with exit code 255 as a close does, without X's errors
# (after the show, with the show's code and its last screen, as a close);
# a --scale too large for the screen is said in one line and the largest
# that fits is used. Losing the X server ends with 255, and says so.
# Usage: window_x11.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
screen=1024x768x24
here=$(dirname "$(realpath "$0")")
source "$here/xvfb_session.sh"
source "$here/show_frames.sh"

geometry() {
  xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# Runs the command given until it succeeds, for at most half a minute.
await() {
  for ((tries = 0; tries < 300; tries++)); do
    "$@" 2>/dev/null && return 0
    sleep 0.1
  done
  "$@"
}

geometry_is() {
  [[ $(geometry) == "$1" ]]
}

# Whether the window shows the show's frame whole, sharply scaled to fill
# its 4:3 size: the frame saved by F12, scaled so, against the window's
# pixels (their lower half: the note is at the top), while paused.
shows_the_whole_frame() {
  local shot size
  capture window.png
  saved_frame
  shot=$frame
  size=$(size_of window.png)
  convert "$shot" -filter box -resize "$size!" -gravity south -crop 100%x50%+0+0 +repage want.png
  convert window.png -gravity south -crop 100%x50%+0+0 +repage got.png
  local error
  error=$(compare -metric RMSE want.png got.png null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  python3 -c "import sys; sys.exit(not float('$error') < 0.05)" || {
    echo "(window $size: the picture differs by $error)"
    return 1
  }
}

start --scale 1 --fullscreen
saved_frame alt+p
await geometry_is 1024x768 || fail "--fullscreen: the window is $(geometry)"
await shows_the_whole_frame || fail "--fullscreen: the picture is not laid out for the window"
for expected in 320x240 1024x768; do
  # Real keys to the focused window, as a user's: a key sent to the window
  # alone can meet SDL taking the keyboard's real state at a focus change
  # between Alt and Enter, and lose its Alt.
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key alt+Return
  await geometry_is "$expected" || fail "Alt+Enter: the window is $(geometry), not $expected"
  await shows_the_whole_frame ||
    fail "Alt+Enter to $expected: the picture is not laid out for the window"
done
stop

for how in windowclose windowkill; do
  start --scale 1
  saved_frame
  xdotool $how "$window" 2>/dev/null
  ended_within 60
  ((rc == 255)) || fail "$how: exit $rc: $(<err)"
  grep -q "X Error\|X connection\|XIO" err && fail "$how: X's errors on stderr: $(<err)"
  stop
done

# Lost at the last screen, after the show: as a close there, the show's
# exit code and its last screen on standard output.
# The credits in full leave the show's last short pause: five seconds more
# and it has ended.
headless_credits
start --scale 1
if through_the_show && wait_for_the_credits full && ended_within 5 && ((rc == 124)); then
  xdotool windowkill "$window" 2>/dev/null
  ended_within 60
  ((rc == 0)) || fail "killed at the last screen: exit $rc: $(<err)"
  cmp -s headless.txt out || fail "killed at the last screen: the screen printed differs"
else
  fail "no last screen to kill the window at: exit ${rc:-}: $(<err)"
fi
stop

start --scale 16
await geometry_is 960x720 || fail "--scale 16 on 1024 x 768 gave a window of $(geometry)"
said=$(grep -c . err)
((said == 1)) && grep -q "^bbsintro: --scale 16 .*using 3$" err || fail "--scale 16 said: $(<err)"
stop

start --scale 1
kill $server
ended_within 10
((rc == 255)) || fail "the X server gone: exit $rc"
[[ $(<err) == "bbsintro: the connection to the display was lost" ]] ||
  fail "the X server gone, stderr says: $(<err)"
finish
