#!/bin/bash
# Outputs that fill up mid-run, past a file-size limit and on a full disk,
# and a file system that is read-only: exit code 1, one line on stderr with
# the reason, no partly written file left and every frame left whole.
# Usage: full_outputs.sh BBSINTRO WORKDIR
# The disk cases run in a mount namespace of their own on a small tmpfs; where
# the system allows no such namespace they are skipped (exit code 77).
set -u
script=$(realpath "$0")
bbsintro=$1 work=$2
keys=1s:space,3s:space
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs the show with the output options; it must fail with the reason given.
expect_failure() {
  local reason=$1
  shift
  "$bbsintro" --headless --keys $keys "$@" >/dev/null 2>"$work/stderr"
  local rc=$? err
  err=$(<"$work/stderr")
  if ((rc != 1)) || [[ $err != "bbsintro: "*"$reason" ]] || (($(wc -l <<<"$err") != 1)); then
    fail "$* -> exit $rc: $err"
  fi
}

# Nothing partial, no WAV, video or DRO, every PNG complete to its end chunk.
expect_nothing_partial() {
  local left
  left=$(find . -name '*.part*' -o -name '*.wav' -o -name '*.mp4' -o -name '*.dro')
  [[ -z $left ]] || fail "$1 left $left"
  for png in $(find . -name '*.png'); do
    [[ $(tail -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 49454e44ae426082 ]] ||
      fail "$1 left an incomplete $png"
  done
}

# The frames left are the first ones of a whole run, with no gap: frames are
# written in order, and none after the one that failed.
expect_first_frames() {
  local left
  left=$(cd "$1" && ls | grep '^[0-9]*\.png$' | sort)
  [[ -n $left ]] || { fail "$2: no frame was written before the failure"; return; }
  [[ $left == "$(head -n "$(wc -l <<<"$left")" "$work/all_frames.txt")" ]] ||
    fail "$2: the frames left are not the first ones of the run: $(tr '\n' ' ' <<<"$left")"
}

# Each output under a file-size limit (KiB) it passes mid-run; the run must
# report the write error rather than die of SIGXFSZ.
under_limit() {
  local limit=$1
  shift
  (
    ulimit -f "$limit"
    expect_failure "File too large" "$@"
    expect_nothing_partial "a file-size limit on $*"
    ((failures == 0))
  ) || failures=$((failures + 1))
  rm -rf ./*
}

if [[ ${1:-} != --in-namespace ]]; then
  rm -rf "$work" && mkdir -p "$work/size_limit" && cd "$work/size_limit" || exit 1
  # For the frames, a limit between the smallest and the largest: the first
  # frames are written, a later one fails.
  "$bbsintro" --headless --keys $keys --png sizes >/dev/null || exit 1
  sizes=$(find sizes -name '*.png' -printf '%s\n' | sort -n)
  (cd sizes && ls | sort) >"$work/all_frames.txt"
  frame_limit=$((($(head -1 <<<"$sizes") + $(tail -1 <<<"$sizes")) / 2048))
  rm -rf sizes
  (
    ulimit -f $frame_limit
    expect_failure "File too large" --png frames
    expect_nothing_partial "a file-size limit on the frames"
    expect_first_frames frames "a file-size limit on the frames"
    ((failures == 0))
  ) || failures=$((failures + 1))
  rm -rf ./*
  under_limit 64 --wav out.wav
  under_limit 64 --video out.mp4
  under_limit 1 --dro out.dro

  if ! unshare -rm true 2>/dev/null; then
    echo "no mount namespace here; the disk cases are skipped"
    ((failures == 0)) && exit 77
    exit 1
  fi
  unshare -rm bash "$script" --in-namespace "$bbsintro" "$work" || failures=$((failures + 1))
  echo "$failures failures"
  ((failures == 0))
  exit
fi

bbsintro=$2 work=$3
disk=$work/disk
mkdir -p "$disk" && mount -t tmpfs -o size=256k tmpfs "$disk" && cd "$disk" || exit 1
expect_failure "No space left on device" --png frames
expect_nothing_partial "a full disk under the frames"
expect_first_frames frames "a full disk under the frames"
rm -rf ./*
for output in --wav=out.wav --video=out.mp4; do
  expect_failure "No space left on device" "${output%%=*}" "${output#*=}"
  expect_nothing_partial "a full disk under $output"
  rm -rf ./*
done
# The register log is small and written at the end: the disk is full by then.
head -c 1M /dev/zero >filler 2>/dev/null
expect_failure "No space left on device" --dro out.dro
rm filler
expect_nothing_partial "a full disk under the DRO"

mount -o remount,ro "$disk"
expect_failure "cannot create the directory: Read-only file system" --png frames
for output in --wav=out.wav --video=out.mp4 --dro=out.dro; do
  expect_failure "cannot write there: Read-only file system" "${output%%=*}" "${output#*=}"
done
expect_nothing_partial "a read-only file system"
((failures == 0))
