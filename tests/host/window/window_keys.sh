#!/bin/bash
# A key script in the window, on an X server of its own: it takes the show
# to its end as it takes a headless run (the same last screen on standard
# output, exit code 0, with no key from anyone), and with --loop on every
# round, with the credits still there three seconds after they showed.
# Usage: window_keys.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
here=$(dirname "$(realpath "$0")")
source "$here/xvfb_session.sh"
source "$here/show_frames.sh"

keys=1s:space,3s:space
mkdir frames
"$bbsintro" --headless --keys $keys --png frames >headless.txt || exit 1
cp "frames/$(ls frames | tail -1)" credits.png
rm -r frames

# The lit dots of the top two text rows of picture $1, as PBM file $2.
lit() {
  convert "$1" -crop 720x32+0+0 +repage -fill white +opaque black -threshold 50% "$2"
}
lit credits.png credits.pbm
# Whether the frame saved last shows the credits' two lines, in any light.
at_the_credits() {
  [[ -n $frame && $(size_of "$frame") == 720x400 ]] || return 1
  lit "$frame" shot.pbm
  cmp -s shot.pbm credits.pbm
}
# Saves frames until one shows the credits (or, given "not", one that does
# not); false if none comes.
await_credits() {
  for ((tries = 0; tries < 300; tries++)); do
    saved_frame
    if [[ ${1:-} == not ]]; then ! at_the_credits && return 0; else at_the_credits && return 0; fi
  done
  return 1
}

start --scale 1 --exit-at-end --keys $keys
ended_within 60
((rc == 0)) || fail "--keys in the window: exit $rc: $(<err)"
cmp -s headless.txt out || fail "--keys in the window: another last screen than headless"

start --scale 1 --loop --keys $keys
for round in 1 2; do
  await_credits || { fail "round $round never reached the credits"; break; }
  sleep 3
  saved_frame
  at_the_credits || fail "round $round: the credits went within three seconds"
  await_credits not || { fail "round $round: the show did not start again"; break; }
done
finish
