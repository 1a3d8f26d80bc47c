#!/bin/bash
# The sound of a video as a viewer gets it, measured with ffmpeg's ebur128
# filter: levelled by default to about -14 LUFS with true peaks at most
# -1 dBTP after the encoder, in both codecs; as the card made it with
# --video-sound exact, the WAV's own level; the credits held four seconds
# at the end of a video of the whole show; the closing line on a terminal.
# Usage: video_sound.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Integrated loudness and true peak, "I PEAK".
loudness() {
  ffmpeg -hide_banner -nostats -i "file:$1" -map 0:a -af ebur128=peak=true:framelog=verbose \
    -f null - 2>&1 | sed -n '/Summary:/,$p' | awk '$1 == "I:" { i = $2 } $1 == "Peak:" { p = $2 }
    END { print i, p }'
}
duration() {
  ffprobe -v error -show_entries format=duration -of csv=p=0 "file:$1"
}
show=(--headless --keys 25s:space,50s:space --video-size 320x240)

"$bbsintro" "${show[@]}" --wav show.wav --video levelled.mp4 >/dev/null 2>err || fail "mp4: $(<err)"
"$bbsintro" "${show[@]}" --video levelled.webm >/dev/null 2>err || fail "webm: $(<err)"
"$bbsintro" "${show[@]}" --video exact.mkv --video-sound exact >/dev/null 2>err || fail "exact: $(<err)"

read -r wav_i wav_peak < <(loudness show.wav)
for video in levelled.mp4 levelled.webm exact.mkv; do
  read -r i peak < <(loudness $video)
  if [[ $video == levelled.* ]]; then
    awk -v i="$i" -v p="$peak" 'BEGIN { exit !(i >= -15 && i <= -13 && p <= -1.0) }' ||
      fail "$video: $i LUFS, $peak dBTP, not about -14 LUFS with peaks at most -1 dBTP"
  else
    awk -v i="$i" -v w="$wav_i" 'BEGIN { exit !(i - w <= 0.3 && w - i <= 0.3) }' ||
      fail "$video: $i LUFS where the WAV has $wav_i LUFS"
  fi
  # The run, then four seconds of the credits.
  awk -v v="$(duration $video)" -v w="$(duration show.wav)" \
    'BEGIN { exit !(v - w >= 3.95 && v - w <= 4.05) }' ||
    fail "$video lasts $(duration $video) s, the run $(duration show.wav) s"
done
[[ -z $(ls -A | grep part) ]] || fail "partial files left: $(ls -A)"

# On a terminal a closing line tells the file, its length, its size; a run
# ended by Ctrl+Break holds nothing.
out=$(script -qec "'$bbsintro' --headless --keys 1s:ctrl-break --video tty.mp4 --video-size 320x240" \
  /dev/null)
[[ $out == *"bbsintro: wrote tty.mp4: 0:01."*", 320x240, "*" MB"* ]] || fail "on a terminal: $out"

echo "$failures failures"
((failures == 0))
