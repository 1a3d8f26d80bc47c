#!/bin/bash
# CPU seconds per emulated second of music: our player and card (the
# benchmark's SongOne with the card) against Debian's adplay rendering the same
# module with the same Nuked OPL3 emulator at 48 kHz (one chip, in stereo;
# adplay's default "surround" runs two chips). Prints both and their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
song=resources/songs/song_one.hsc
wav=$(mktemp --suffix=.wav)
trap 'rm -f "$wav"' EXIT

ours=$("$build/bench/music_bench" --benchmark_filter=WithCard --benchmark_min_time=2 --benchmark_format=csv 2>/dev/null |
  awk -F, '/WithCard/ { print $4 / 1000 }')  # cpu_time in ms -> s

TIMEFORMAT=%U
user=$({ time adplay -e nuked --stereo -f 48000 -o -q -O disk -d "$wav" "$song" >/dev/null 2>&1; } 2>&1)
seconds=$(python3 -c "import wave; w = wave.open('$wav'); print(w.getnframes() / w.getframerate())")
theirs=$(awk -v u="$user" -v s="$seconds" 'BEGIN { print u / s }')

awk -v o="$ours" -v t="$theirs" -v s="$seconds" 'BEGIN {
  printf "bbsintro player + card: %.4f CPU s per emulated s\n", o
  printf "adplay -e nuked:        %.4f CPU s per emulated s (%.1f s of %s)\n", t, s, "SongOne"
  printf "ratio bbsintro / adplay: %.2f\n", o / t
}'
