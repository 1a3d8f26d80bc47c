#!/bin/bash
# A whole headless show with PNG frames as a user runs it, and what a user
# sees of it: the frames, the credits printed, the exit codes; frames saved
# at 4:3 come out at the size asked for, native keeps each mode's own.
# Usage: headless_run.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$bbsintro" --headless --keys 1s:space,3s:space --png frames >out 2>err
rc=$?
((rc == 0)) || fail "exit code $rc: $(<err)"
n=$(ls frames | wc -l)
((n >= 400)) || fail "only $n frames written"
grep -q '■ ' out || fail "the credits were not printed: $(<out)"

"$bbsintro" --headless --keys 1s:ctrl-break >/dev/null 2>&1
rc=$?
((rc == 255)) || fail "Ctrl-Break gave exit code $rc"
"$bbsintro" --headless --max-seconds 2 >/dev/null 2>err
rc=$?
((rc == 3)) && grep -q "giving up" err || fail "a run without keys gave exit code $rc: $(<err)"
"$bbsintro" --headless --keys 1s:spacebar >/dev/null 2>err
rc=$?
((rc == 2)) && grep -q "spacebar" err || fail "a bad key name gave exit code $rc: $(<err)"
"$bbsintro" --headless --png /proc/nowhere >/dev/null 2>err
rc=$?
((rc == 1)) || fail "an unwritable directory gave exit code $rc: $(<err)"

# A PNG's width and height, from its header.
png_size() {
  od -An -tx1 -j16 -N8 "$1" | tr -d ' \n'
}
# Each case: --shots, then the size of the first (text) and last (picture) frame.
while read -r shots text_size picture_size; do
  rm -rf shots
  "$bbsintro" --headless --max-seconds 1.2 --png shots --shots "$shots" >/dev/null 2>err
  rc=$?
  n=$(ls shots 2>/dev/null | wc -l)
  if ((rc != 3 || n < 50)); then
    fail "--shots $shots: exit code $rc, $n frames: $(<err)"
    continue
  fi
  first=$(png_size "shots/$(ls shots | head -1)")
  last=$(png_size "shots/$(ls shots | tail -1)")
  [[ $first == "$text_size" && $last == "$picture_size" ]] ||
    fail "--shots $shots: frames of $first and $last"
done <<'CASES'
4:3     00000500000003c0 00000500000003c0
640x480 00000280000001e0 00000280000001e0
native  00000140000000c8 00000140000000c8
CASES

echo "$failures failures"
((failures == 0))
