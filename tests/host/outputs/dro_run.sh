#!/bin/bash
# --dro as a user runs it, and Debian's adplay playing the capture back.
# Usage: dro_run.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
command -v adplay >/dev/null || { echo "FAIL: no adplay"; exit 1; }
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$bbsintro" --headless --keys 2s:space,4s:space --dro show.dro >/dev/null 2>err
rc=$?
((rc == 0)) || fail "the capture gave exit code $rc: $(<err)"
header=$(od -An -tx1 -N20 show.dro | tr -d ' \n')
ms=$(od -An -tu4 -j16 -N4 --endian=little show.dro | tr -d ' ')  # its length in milliseconds
[[ $header =~ ^444252415[0-9a-f]4f504c02000000 ]] && ((ms >= 4000)) ||
  fail "not a version 2.0 capture of the whole run: $header ($ms ms)"

# The same writes, with the card sounding for a WAV beside it.
"$bbsintro" --headless --keys 2s:space,4s:space --dro with_wav.dro --wav show.wav >/dev/null 2>err
rc=$?
((rc == 0)) && cmp -s show.dro with_wav.dro ||
  fail "--dro alone and --dro with --wav capture different writes ($rc): $(<err)"

# adplay renders it (16-bit stereo at 44.1 kHz) for as long as it lasts.
adplay -O disk -d played.wav -o show.dro >/dev/null 2>err
rc=$?
bytes=$(stat -c %s played.wav 2>/dev/null || echo 44)
played_ms=$(((bytes - 44) * 1000 / (44100 * 4)))
off=$((played_ms - ms))
((rc == 0 && off <= 100 && off >= -100)) ||
  fail "adplay played $played_ms ms of a $ms ms capture (exit code $rc): $(<err)"

echo "$failures failures"
((failures == 0))
