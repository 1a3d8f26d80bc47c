#!/bin/bash
# The same key script gives byte-identical frames, sound, register log, text
# screen and exit code: from two runs of one program, or from programs built
# differently (with and without optimisation, by another compiler, under
# sanitizers).
# Usage: same_output.sh WORKDIR BBSINTRO [BBSINTRO...]; one program runs twice.
set -u
work=$1
shift
programs=("$@")
((${#programs[@]} == 1)) && programs+=("$1")
# Both scenes ended by keys, an extended key ending both, a break in the
# closing wipe, keys given as frames.
key_scripts=("1s:space,3s:space" "0.5s:up" "2.5s:space,2.6s:ctrl-break" "f100:a,f400:b")

# Every output file's digest, and the exit code.
outputs() {
  (cd "$1" && cat exit && find . -type f ! -name exit | sort | xargs sha256sum)
}

failures=0
for keys in "${key_scripts[@]}"; do
  for i in "${!programs[@]}"; do
    out=$work/$i
    rm -rf "$out" && mkdir -p "$out" || exit 1
    "${programs[$i]}" --headless --keys "$keys" --png "$out/frames" --wav "$out/sound.wav" \
      --dro "$out/sound.dro" >"$out/screen.txt"
    echo "exit $?" >"$out/exit"
    if ((i > 0)) && ! diff -q <(outputs "$work/0") <(outputs "$out") >/dev/null; then
      echo "FAIL: --keys $keys: ${programs[$i]} differs from ${programs[0]}:"
      diff <(outputs "$work/0") <(outputs "$out") | head -6
      failures=$((failures + 1))
    fi
  done
  echo "--keys $keys: $(ls "$work/0/frames" | wc -l) frames, $(stat -c %s "$work/0/sound.wav")" \
    "bytes of WAV, $(cat "$work/0/exit") from ${#programs[@]} runs"
done
rm -rf "$work"
echo "$failures differences"
((failures == 0))
