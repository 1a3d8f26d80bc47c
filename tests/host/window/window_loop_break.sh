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

# The credits as they end the show.
mkdir frames
"$bbsintro" --headless --keys 1s:space,3s:space --png frames >/dev/null || exit 1
cp "frames/$(ls frames | tail -1)" credits.png
rm -r frames

# Whether frame $1 shows the credits' two lines, in any light: the text is
# written all at once, then faded in, so any frame that shows it comes after
# the show's last write.
shows_the_credits() {
  [[ $(size_of "$1") == 720x400 ]] || return 1
  lit "$1" shot.pbm
  cmp -s shot.pbm credits.pbm
}

# The lit dots of the top two text rows of picture $1, as PBM file $2.
lit() {
  convert "$1" -crop 720x32+0+0 +repage -fill white +opaque black -threshold 50% "$2"
}
lit credits.png credits.pbm

# Saves frames until one is $1 (a size) and sets frame to it.
wait_for_size() {
  for ((tries = 0; tries < 300; tries++)); do
    saved_frame
    [[ -n $frame && $(size_of "$frame") == "$1" ]] && return 0
  done
  fail "no frame of $1 came"
  return 1
}

start --scale 1 --loop
# A loaded machine may take too long to pause once the credits show; the
# next round gives another chance.
caught=
for round in 1 2 3; do
  wait_for_size 320x200 || break
  xdotool key --window "$window" space
  wait_for_size 720x400 || break
  xdotool key --window "$window" space
  for ((tries = 0; tries < 300; tries++)); do
    saved_frame
    [[ -n $frame ]] && shows_the_credits "$frame" && break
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
