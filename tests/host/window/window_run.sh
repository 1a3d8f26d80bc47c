#!/bin/bash
# The window as a user meets it: without a display, told in one line to try
# --headless; on SDL's display-less driver, ended as a terminal's Ctrl+C or
# a system shutdown would, with exit code 255 and nothing printed; without a
# sound card, one line says so, with none of ALSA's own before it.
# Usage: window_run.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Waits until the window started as PID has told on err that it has no audio
# device, or has ended.
await_audio_notice() {
  for ((i = 0; i < 600; i++)); do
    grep -q "no audio device" err && return
    kill -0 "$1" 2>/dev/null || return
    sleep 0.05
  done
}

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bbsintro" >/dev/null 2>err
rc=$?
lines=$(wc -l <err)
((rc == 1 && lines == 1)) && grep -q -- "--headless" err ||
  fail "without a display: exit code $rc, $lines lines: $(<err)"

# The signal comes once the window is up: its audio notice, with no audio
# device, is the last thing it does before the show starts.
for signal in INT TERM; do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver "$bbsintro" >out 2>err &
  pid=$!
  await_audio_notice $pid
  kill -$signal $pid
  wait $pid
  rc=$?
  ((rc == 255)) || fail "SIG$signal gave exit code $rc: $(<err)"
  [[ -s out ]] && fail "a machine switched off left this on the terminal: $(<out)"
done

# ALSA with nothing to play on (a configuration that names no device).
: >alsa.conf
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=$PWD/alsa.conf "$bbsintro" 2>err &
pid=$!
await_audio_notice $pid
kill -TERM $pid
wait $pid
lines=$(wc -l <err)
((lines == 1)) && grep -q "^bbsintro: no audio device" err ||
  fail "without a sound card, $lines lines: $(<err)"

echo "$failures failures"
((failures == 0))
