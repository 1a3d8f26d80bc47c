#!/bin/bash
# Pause and sound keys in the window, on an X server of its own: Alt+P
# stops the show's frames (two saved a second apart are the same) and its
# sound (the audio device gets a second of silence amid the music), and the
# window, not the show, says so: the note is on the screen, not in the
# frames saved. The Pause key resumes; a change of volume shows for a moment;
# Ctrl+Pause is Ctrl+Break. F12 saves at 4:3 with --shots 4:3.
# Usage: window_pause.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=audio.raw
here=$(dirname "$(realpath "$0")")
source "$here/xvfb_session.sh"
source "$here/show_frames.sh"
note='#0000AA'  # the box of the window's note, at (630, 9) of a 640 x 480 window

# Captures the window until the note is there ($1 = shown) or not (hidden),
# as $2.
wait_for_note() {
  for ((tries = 0; tries < 300; tries++)); do
    capture "$2"
    if [[ $(pixel "$2" 630 9) == "$note" ]]; then
      [[ $1 == shown ]] && return 0
    else
      [[ $1 == hidden ]] && return 0
    fi
  done
  return 1
}

start --scale 2 --shots 4:3
# Paused once the music is heard, so that the silence comes amid it.
for ((tries = 0; tries < 600; tries++)); do
  (($(tr -d '\0' <audio.raw 2>/dev/null | head -c 1 | wc -c))) && break
  sleep 0.1
done
xdotool key --window "$window" alt+p
wait_for_note shown paused1.png || fail "no note on the paused window"
# Whether the window shows paused1.png again within ten seconds, once what
# F12 says on it has gone.
as_paused() {
  for ((i = 0; i < 50; i++)); do
    capture paused2.png
    [[ $(compare -metric AE paused1.png paused2.png null: 2>&1) == 0 ]] && return 0
    sleep 0.2
  done
  return 1
}
saved_frame
first=$frame
as_paused || fail "the paused window changed"
# The show stands still for the second it is given.
sleep 1
saved_frame
second=$frame
as_paused || fail "the paused window changed after a second F12"
[[ $(size_of "$first") == 1280x960 ]] || fail "F12 with --shots 4:3 saved $(size_of "$first")"
cmp -s "$first" "$second" || fail "the frames went on while paused"
[[ $(pixel "$first" 1260 18) != "$note" ]] || fail "the note went into the show's frame"

xdotool key --window "$window" Pause
wait_for_note hidden resumed.png || fail "the note stayed after resuming"
for ((tries = 0; tries < 300; tries++)); do
  saved_frame
  cmp -s "$second" "$frame" || break
done
cmp -s "$second" "$frame" && fail "the show did not resume"

# Once what F12 said has gone.
wait_for_note hidden saved.png
xdotool key --window "$window" alt+Down
wait_for_note shown volume.png || fail "a change of volume was not shown"
wait_for_note hidden later.png || fail "the volume stayed on the screen"

xdotool key --window "$window" ctrl+Pause
ended_within 60
((rc == 255)) || fail "Ctrl+Pause: exit $rc: $(<err)"

# The longest silence amid the music, in seconds (16-bit mono at 48 kHz):
# music before it and after it, so a pause that never resumed has none. A
# loaded machine may stretch the pause, never shorten it.
silence=$(python3 -c '
import sys, array
a = array.array("h", open(sys.argv[1], "rb").read())
longest = run = 0
heard = False
for s in a:
    if s:
        if heard:
            longest = max(longest, run)
        heard, run = True, 0
    else:
        run += 1
print(f"{longest / 48000:.2f}")' audio.raw)
python3 -c "import sys; sys.exit(not 0.9 <= $silence)" ||
  fail "the longest silence amid the music was $silence s, not the pause's second"

# --volume 0 from the start: the device hears nothing of the music.
export SDL_DISKAUDIOFILE=quiet.raw
start --scale 1 --volume 0
# Over a second of sound, however long a loaded machine takes to get there.
for _ in {1..100}; do
  (($(stat -c %s quiet.raw 2>/dev/null || echo 0) > 2 * 48000)) && break
  sleep 0.2
done
stop
loudest=$(python3 -c '
import sys, array
a = array.array("h", open(sys.argv[1], "rb").read())
print(len(a), max(map(abs, a), default=0))' quiet.raw)
[[ $loudest == *" 0" && ${loudest%% *} -gt 48000 ]] || fail "--volume 0: samples and loudest: $loudest"
finish
