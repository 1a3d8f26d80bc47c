#!/bin/bash
# --video's choices as a user makes them: the container by the extension,
# file names the encoder would read as an option or a protocol, the size, the quality, and a 60 Hz display clock on which the big scroller
# moves the same two pixels from every frame to the next.
# Usage: video_choices.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
probe() {
  ffprobe -v error -show_entries format=format_name:stream=codec_name,width,height,r_frame_rate \
    -of csv=p=0 "file:$1" | paste -sd ' '
}

# Each case: the streams and container ffprobe must find, as a pattern | the
# options. Matroska keeps times in milliseconds, so ffprobe gives the VGA's
# rate as a fraction of its own.
while IFS='|' read -r expected args; do
  [[ -z $args ]] && continue
  expected=${expected%"${expected##*[! ]}"}
  eval "set -- $args"
  "$bbsintro" --headless --keys 1s:ctrl-break "$@" 2>err
  rc=$?
  file=${2}
  got=$(probe "$file")
  # shellcheck disable=SC2053
  ((rc == 255)) && [[ $got == $expected ]] || fail "$args -> exit $rc, $got: $(<err)"
done <<'CASES'
h264,640,480,125875/1796 aac,0/0 "mov,mp4,*"          | --video a.mp4 --video-size 640x480
h264,320,240,23549/336 aac,0/0 "matroska,webm"        | --video b.MKV --video-size 320x240
vp9,320,240,23549/336 opus,0/0 "matroska,webm"        | --video c.webm --video-size 320x240
h264,1440,1080,60/1 aac,0/0 "mov,mp4,*"               | --video d.mp4 --video-rate 60
h264,320,240,125875/1796 aac,0/0 "mov,mp4,*"          | --video -x.mp4 --video-size 320x240
h264,1920,1080,125875/1796 aac,0/0 "mov,mp4,*"        | --video wide.mp4 --video-size 1920x1080
h264,320,240,23549/336 aac,0/0 "matroska,webm"        | --video "pipe:odd.mkv" --video-size 320x240
CASES

# At 16:9 the picture keeps its 4:3, centred between black bars: the frames
# of the wide video and of a 4:3 one of the same run are the same picture.
"$bbsintro" --headless --keys 1s:ctrl-break --video narrow.mp4 --video-size 1440x1080 2>/dev/null
for name in wide narrow; do
  ffmpeg -v error -ss 0.95 -i "file:$name.mp4" -frames:v 1 -pix_fmt gray -f rawvideo $name.gray
done
/usr/bin/python3 - <<'PY' || fail "the 16:9 video does not show the 4:3 picture between black bars"
wide, narrow = open("wide.gray", "rb").read(), open("narrow.gray", "rb").read()
assert len(wide) == 1920 * 1080 and len(narrow) == 1440 * 1080, (len(wide), len(narrow))
rows = [wide[y * 1920:(y + 1) * 1920] for y in range(1080)]
bars = [v for row in rows for v in row[:236] + row[1684:]]
assert max(bars) <= 17, f"the bars are not black: up to {max(bars)}"
picture = b"".join(row[240:1680] for row in rows)
# The same picture, but for the encoder's rounding.
differ = sum(abs(a - b) > 24 for a, b in zip(picture, narrow))
assert differ < len(narrow) // 200, f"{differ} pixels differ from the 4:3 video's"
assert max(narrow) > 100, "the picture is dark"
PY

# A lower quality number is a larger file.
for q in 18 40; do
  "$bbsintro" --headless --keys 1s:ctrl-break --video q$q.mp4 --video-quality $q 2>/dev/null
done
(($(stat -c %s q18.mp4) * 10 > 13 * $(stat -c %s q40.mp4))) ||
  fail "quality 18 is not much larger than 40"

# On the 60 Hz clock: 60 frames a second in the video and in the frames of the
# same run, and the big scroller steps 2 pixels each frame, never standing
# still or jumping as resampled frames would.
"$bbsintro" --headless --keys 3s:ctrl-break --video-rate 60 --video-size 320x240 \
  --video sixty.mp4 --png sixty 2>err
rc=$?
((rc == 255)) || fail "a 60 Hz run: exit $rc: $(<err)"
frames=$(ls sixty | wc -l)
((frames == 180)) || fail "3 s at 60 Hz gave $frames frames"
packets=$(ffprobe -v error -count_packets -select_streams v -show_entries stream=nb_read_packets \
  -of csv=p=0 sixty.mp4)
((packets == 181)) || fail "the 60 Hz video has $packets pictures, not 181"
/usr/bin/python3 - sixty <<'PY' || fail "the scroller does not move 2 pixels every frame at 60 Hz"
import sys
from PIL import Image

def band(n):
    # The big scroller's rows.
    image = Image.open(f"{sys.argv[1]}/{n:06d}.png").convert("L")
    pixels = image.load()
    return [[pixels[x, y] for x in range(image.width)] for y in range(5, 34)]

steps = []
previous = band(60)
for n in range(61, 181):
    current = band(n)
    width = len(current[0])
    def mismatch(dx):
        return sum(abs(previous[y][x] - current[y][x - dx])
                   for y in range(len(current)) for x in range(dx + 20, width - 20))
    steps.append(min(range(8), key=mismatch))
    previous = current
if set(steps) != {2}:
    print("steps between frames:", steps)
    sys.exit(1)
PY

echo "$failures failures"
((failures == 0))
