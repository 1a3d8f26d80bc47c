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

# Seconds since the epoch, with nanoseconds.
now() {
  date +%s.%N
}
