# Sourced after xvfb_session.sh: how far the window's show has come, from
# the frames F12 saves. A headless run writes the same bytes for the same
# frame, so a saved frame of the picture scene, where every frame differs
# from the others, is found among the headless run's by its checksum.

# The headless run's first frames, numbered from 1, into frames.md5.
headless_frames() {
  mkdir headless_frames
  "$bbsintro" --headless --png headless_frames --max-seconds "$1" >/dev/null 2>&1
  (cd headless_frames && md5sum -- *.png) >frames.md5
  rm -r headless_frames
  [[ -s frames.md5 ]] || { echo "FAIL: the headless run wrote no frames"; exit 1; }
}

# Presses the given keys (if any), then F12; waits for the frame to be saved
# and sets frame to its file. The keys are taken in order, so the frame is
# saved after they have had their effect in the window. Between two rounds
# of --loop there is no frame to save: F12 is pressed again until there is.
saved_frame() {
  local before
  before=$(grep -c '^bbsintro: bbsintro-' err)
  (($#)) && xdotool key --window "$window" "$@"
  for ((i = 0; i < 600; i++)); do
    ((i % 50 == 0)) && xdotool key --window "$window" F12
    sleep 0.1
    (($(grep -c '^bbsintro: bbsintro-' err) > before)) && break
    kill -0 $pid 2>/dev/null || break
  done
  if (($(grep -c '^bbsintro: bbsintro-' err) > before)); then
    frame=$(grep '^bbsintro: bbsintro-' err | sed -n "$((before + 1))s/^bbsintro: //p")
  else
    frame=
    fail "no frame saved after $* F12: $(tail -3 err)"
  fi
}

# The number of file $1 among the headless frames, 0 if it is none of them.
frame_number() {
  local sum
  [[ -f $1 ]] || { echo 0; return; }
  sum=$(md5sum <"$1" | cut -d' ' -f1)
  awk -v sum="$sum" '$1 == sum { n = $2; sub(/\.png$/, "", n); print n + 0; found = 1; exit }
                     END { if (!found) print 0 }' frames.md5
}

# Saves frames until one is of the picture scene; sets number to its number.
wait_for_the_picture_scene() {
  number=0
  for ((tries = 0; tries < 300 && number == 0; tries++)); do
    saved_frame
    number=$(frame_number "$frame")
  done
  ((number > 0)) || fail "the picture scene never showed"
}

# Saves frames until one is $1 (a size) and sets frame to it.
wait_for_size() {
  for ((tries = 0; tries < 300; tries++)); do
    saved_frame
    [[ -n $frame && $(size_of "$frame") == "$1" ]] && return 0
  done
  fail "no frame of $1 came"
  return 1
}

# Takes the window's show to its credits as the headless run with
# --keys 1s:space,3s:space, by a space in each scene once it shows.
through_the_show() {
  wait_for_size 320x200 || return 1
  xdotool key --window "$window" space
  wait_for_size 720x400 || return 1
  xdotool key --window "$window" space
}

# The show's end from a headless run through it: its last frame, the
# credits, as credits.png, and what it printed as headless.txt.
headless_credits() {
  mkdir credits_frames
  "$bbsintro" --headless --keys 1s:space,3s:space --png credits_frames >headless.txt ||
    { echo "FAIL: the headless run through the show failed"; exit 1; }
  cp "credits_frames/$(ls credits_frames | tail -1)" credits.png
  rm -r credits_frames
  top_rows credits.png credits_lit.pbm lit
  top_rows credits.png credits_full.png
}

# The top two text rows of picture $1, where the credits stand, as file $2;
# with $3 = lit, only which dots are lit.
top_rows() {
  if [[ ${3:-} == lit ]]; then
    convert "$1" -crop 720x32+0+0 +repage -fill white +opaque black -threshold 50% "$2"
  else
    convert "$1" -crop 720x32+0+0 +repage "$2"
  fi
}

# Whether frame $1 shows the credits' two lines: in any light, or with $2 =
# full, as the show leaves them. The text is written all at once, then faded
# in, so any frame that shows it comes after the show's last write.
shows_the_credits() {
  [[ -f $1 && $(size_of "$1") == 720x400 ]] || return 1
  if [[ ${2:-} == full ]]; then
    top_rows "$1" shot_full.png
    [[ $(compare -metric AE shot_full.png credits_full.png null: 2>&1) == 0 ]]
  else
    top_rows "$1" shot_lit.pbm lit
    cmp -s shot_lit.pbm credits_lit.pbm
  fi
}

# Saves frames until one shows the credits (as shows_the_credits takes $1).
wait_for_the_credits() {
  for ((tries = 0; tries < 300; tries++)); do
    saved_frame
    shows_the_credits "$frame" "${1:-}" && return 0
  done
  fail "the credits never showed${1:+ in full}"
  return 1
}

# Seconds since the epoch, with nanoseconds.
now() {
  date +%s.%N
}
