#!/bin/bash
# --video as a user runs it: a real encode read back with ffprobe, and the
# ways it can fail, each leaving no file behind.
# Usage: video_run.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
command -v ffprobe >/dev/null || { echo "FAIL: no ffprobe"; exit 1; }
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

expect_no_video() {
  if [[ -e $1 ]] || compgen -G "$1.part*" >/dev/null; then
    fail "$1 or its partial file was left behind"
  fi
}

# A short run: the picture scene, the logo scene, then Ctrl+Break.
"$bbsintro" --headless --keys 1s:space,2.5s:ctrl-break --video show.mp4 >/dev/null 2>err
rc=$?
((rc == 255)) || fail "the encode gave exit code $rc: $(<err)"
probe=$(ffprobe -v error -show_entries stream=codec_name,width,height,r_frame_rate,sample_rate,duration \
  -of csv=p=0 show.mp4) || fail "ffprobe cannot read the video"
video_seconds=$(sed -n 's|^h264,1440,1080,125875/1796,\([0-9.]*\).*|\1|p' <<<"$probe")
sound_seconds=$(sed -n 's|^aac,48000,0/0,\([0-9.]*\).*|\1|p' <<<"$probe")
if [[ -z $video_seconds || -z $sound_seconds ]]; then
  fail "not H.264 1440x1080 at 70.086 Hz and AAC at 48 kHz: $probe"
else
  # The run lasts a little over 2.5 s (Ctrl+Break is taken at the next frame).
  for seconds in $video_seconds $sound_seconds; do
    awk -v s="$seconds" 'BEGIN { exit !(s >= 2.5 && s <= 2.6) }' ||
      fail "a stream lasts $seconds s, not the run's 2.5 s: $probe"
  done
fi

# Every output of a run is the same run: a video made alongside changes
# neither the WAV nor the frames by a byte.
for run in alone with_video; do
  video=()
  [[ $run == with_video ]] && video=(--video alongside.mp4)
  "$bbsintro" --headless --keys 1s:space,2.5s:ctrl-break --png $run --wav $run.wav "${video[@]}" \
    >/dev/null 2>err
  rc=$?
  ((rc == 255)) || fail "the run $run gave exit code $rc: $(<err)"
done
cmp -s alone.wav with_video.wav ||
  fail "--video changed the WAV: $(stat -c %s alone.wav) bytes alone, $(stat -c %s with_video.wav) with it"
diff -r -q alone with_video >/dev/null ||
  fail "--video changed the frames: $(ls alone | wc -l) alone, $(ls with_video | wc -l) with it"

# No ffmpeg on PATH: told before the show starts.
mkdir empty
PATH=$PWD/empty "$bbsintro" --headless --keys 1s:space --video none.mp4 >/dev/null 2>err
rc=$?
((rc == 1)) && grep -q ffmpeg err && grep -q PATH err || fail "without ffmpeg: exit code $rc: $(<err)"
expect_no_video none.mp4

# An encoder that gives up midway, having written part of its file.
mkdir failing
cat >failing/ffmpeg <<'ENCODER'
#!/bin/sh
for last; do :; done
head -c 10000000 <&3 > /dev/null
echo half > "${last#file:}"
echo "fake encoder: out of space" >&2
exit 1
ENCODER
chmod 700 failing/ffmpeg
PATH=$PWD/failing:$PATH "$bbsintro" --headless --keys 1s:space,30s:space --video failed.mp4 \
  >/dev/null 2>err
rc=$?
((rc != 0 && rc != 255)) && grep -q "out of space" err || fail "a failed encode: exit code $rc: $(<err)"
expect_no_video failed.mp4

# A stop while the sound is levelled, after the run: the same exit, and no
# video, no WAV and no partial file of either. The stand-in ffmpeg sends it
# as the first levelling pass starts, then is the real one.
mkdir stopping
cat >stopping/ffmpeg <<ENCODER
#!/bin/sh
case "\$*" in *loudnorm*) kill -TERM \$PPID ;; esac
exec $(command -v ffmpeg) "\$@"
ENCODER
chmod 700 stopping/ffmpeg
PATH=$PWD/stopping:$PATH "$bbsintro" --headless --keys 1s:space,2s:space --video-size 320x240 \
  --video levelling.mp4 --wav levelling.wav >/dev/null 2>err
rc=$?
((rc == 255)) || fail "SIGTERM while levelling gave exit code $rc: $(<err)"
expect_no_video levelling.mp4
expect_no_video levelling.wav

# A file that cannot be written.
"$bbsintro" --headless --video /proc/nowhere/x.mp4 >/dev/null 2>err
rc=$?
((rc == 1)) && grep -q /proc/nowhere/x.mp4 err || fail "an unwritable file: exit code $rc: $(<err)"

# SIGTERM, and SIGHUP from a closed terminal, end an encode like a closed
# window, and leave nothing.
for signal in TERM HUP; do
  timeout --preserve-status -s $signal 1 "$bbsintro" --headless --keys 20s:space,40s:space \
    --video cut.mp4 --wav cut.wav >/dev/null 2>err
  rc=$?
  ((rc == 255)) || fail "SIG$signal during an encode gave exit code $rc: $(<err)"
  expect_no_video cut.mp4
  expect_no_video cut.wav
done

echo "$failures failures"
((failures == 0))
