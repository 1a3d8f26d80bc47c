#!/bin/bash
# Outputs that cannot be written: exit code 1, one line on stderr naming the
# output and the reason, and no partly written file left behind.
# Usage: unwritable_outputs.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
touch a_file
mkdir a_dir a_dir.mp4
before=$(find . | sort)

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# What stderr must name | the output options.
while IFS='|' read -r expected args; do
  [[ -z $args ]] && continue
  expected=${expected%"${expected##*[! ]}"}
  eval "set -- $args"
  "$bbsintro" --headless --keys 1s:space,3s:space "$@" >/dev/null 2>err
  rc=$?
  err=$(<err)
  rm err
  if ((rc != 1)) || [[ $err != "bbsintro: "*"$expected"* ]] || (($(wc -l <<<"$err") != 1)); then
    fail "$args -> exit $rc: $err"
  fi
  left=$(comm -13 <(echo "$before") <(find . | sort))
  [[ -z $left ]] || fail "$args left $left"
done <<'CASES'
a_file/frames: cannot create the directory: Not a directory | --png a_file/frames
a_file: cannot create the directory                         | --png a_file
/proc/bbsintro-frames: cannot create the directory          | --png /proc/bbsintro-frames
no_dir/out.wav: cannot write there: No such file or directory | --wav no_dir/out.wav
a_file/out.wav: cannot write there: Not a directory         | --wav a_file/out.wav
/proc/out.wav: cannot write there                           | --wav /proc/out.wav
a_dir: Is a directory                                       | --wav a_dir
a_file/frames: cannot create the directory                  | --png a_file/frames --wav out.wav
no_dir/out.mp4: cannot write there: No such file or directory | --video no_dir/out.mp4
a_file/out.mp4: cannot write there: Not a directory         | --video a_file/out.mp4
a_dir.mp4: Is a directory                                   | --video a_dir.mp4
no_dir/out.dro: cannot write there: No such file or directory | --dro no_dir/out.dro
a_file/out.dro: cannot write there: Not a directory         | --dro a_file/out.dro
a_dir: Is a directory                                       | --dro a_dir
CASES

# The credits screen goes to standard output; a full disk there is an error too.
"$bbsintro" --headless --keys 1s:space,3s:space >/dev/full 2>err
rc=$?
err=$(<err)
((rc == 1)) && [[ $err == *"standard output: No space left on device" ]] ||
  fail "stdout on a full device -> exit $rc: $err"

echo "$failures failures"
((failures == 0))
