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

# Nothing partial, every PNG complete up to its end chunk, the WAV absent.
expect_nothing_partial() {
  local left
  left=$(find . -name '*.part*' -o -name '*.wav')
  [[ -z $left ]] || fail "$1 left $left"
  for png in $(find . -name '*.png'); do
    [[ $(tail -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 49454e44ae426082 ]] ||
      fail "$1 left an incomplete $png"
  done
}

if [[ ${1:-} != --in-namespace ]]; then
  rm -rf "$work" && mkdir -p "$work/size_limit" && cd "$work/size_limit" || exit 1
  # A limit between the smallest and the largest frame: the first frames are
  # written, a later one fails, and the run must say so rather than die of
  # SIGXFSZ.
  "$bbsintro" --headless --keys $keys --png sizes >/dev/null || exit 1
  sizes=$(find sizes -name '*.png' -printf '%s\n' | sort -n)
  limit_kib=$((($(head -1 <<<"$sizes") + $(tail -1 <<<"$sizes")) / 2048))
  rm -rf sizes
  (
    ulimit -f $limit_kib
    expect_failure "File too large" --png frames
    expect_nothing_partial "a file-size limit on the frames"
    ((failures == 0)) || exit 1
    expect_failure "File too large" --wav out.wav
    expect_nothing_partial "a file-size limit on the WAV"
    ((failures == 0))
  ) || failures=$((failures + 1))
  [[ -n $(find frames -name '*.png') ]] || fail "no frame was written before the limit"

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
mkdir -p "$work/disk" && mount -t tmpfs -o size=256k tmpfs "$work/disk" && cd "$work/disk" || exit 1
expect_failure "No space left on device" --png frames
expect_nothing_partial "a full disk under the frames"
[[ -n $(find frames -name '*.png') ]] || fail "no frame was written before the disk filled"
rm -rf frames
expect_failure "No space left on device" --wav out.wav
expect_nothing_partial "a full disk under the WAV"

mount -o remount,ro "$work/disk"
expect_failure "cannot create the directory: Read-only file system" --png frames
expect_failure "cannot write there: Read-only file system" --wav out.wav
expect_nothing_partial "a read-only file system"
((failures == 0))
