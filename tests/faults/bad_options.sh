#!/bin/bash
# Every option given bad values: exit code 2, one line on stderr naming what
# is wrong, nothing on stdout and nothing written to disk.
# Usage: bad_options.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

failures=0
# Each case: what stderr must name | the arguments, as the shell reads them.
while IFS='|' read -r expected args; do
  [[ -z $args ]] && continue
  expected=${expected%"${expected##*[! ]}"}
  eval "set -- $args"
  out=$("$bbsintro" "$@" 2>err)
  rc=$?
  err=$(<err)
  rm -f err
  lines=$(wc -l <<<"$err")
  if ((rc != 2)) || [[ $err != *"$expected"* ]] || ((lines != 1)) || [[ -n $out ]] ||
    [[ -n $(ls -A) ]]; then
    echo "FAIL: $args -> exit $rc, stderr: $err, stdout: ${out:0:80}, left: $(ls -A)"
    failures=$((failures + 1))
  fi
done <<'CASES'
--keys needs a script             | --headless --keys
--keys needs a script             | --headless --keys ""
no TIME:KEY in it                 | --headless --keys " , "
'1s' is not TIME:KEY              | --headless --keys 1s
'1x' is not a time                | --headless --keys 1x:space
'-1s' is not a time               | --headless --keys -1s:space
'1e3s' is not a time              | --headless --keys 1e3s:space
reach, 864000s (ten days)         | --headless --keys 864001s:space
last frame a run can reach, f60554565 (ten days) | --headless --keys f60554566:space
reach, f51840000 (ten days)       | --headless --video x.mp4 --video-rate 60 --keys f51840001:space
'f-2' is not a time               | --headless --keys f-2:space
unknown key 'spacebar'            | --headless --keys 1s:spacebar
unknown key ''                    | --headless --keys 1s:
unknown key 'SPACEBAR'            | --headless --keys "1s:space, 2S:SPACEBAR,"
unknown key '\x1B[2J\x07\xFF'     | --headless --keys $'1s:\e[2J\a\xff'
'\x1B]0;x\x07' is not a time      | --headless --keys $'\e]0;x\a:space'
'.s' is not a time                | --headless --keys .s:space
keys: missing: cannot read the key script: No such file | --headless --keys @missing
needs a directory, not the option '--wav' | --headless --png --wav x.wav
needs a file name, not the option '--png' | --headless --wav --png x
does not end in .mp4, .mkv or .webm | --headless --video x.avi
does not end in .mp4, .mkv or .webm | --headless --video x
not a size WxH with even sides    | --headless --video x.mp4 --video-size 1921x1080
not a size WxH with even sides    | --headless --video x.mp4 --video-size 1920x2882
'52' is not a whole number from 0 to 51 for H.264 | --headless --video x.mp4 --video-quality 52
from 0 to 63 for VP9              | --headless --video x.webm --video-quality 64
nor a whole number of hertz from 50 to 240 | --headless --video x.mp4 --video-rate 30
needs --video                     | --headless --video-rate 60
--overwrite needs --png           | --headless --overwrite
--png needs a directory           | --headless --png
--png needs a directory           | --headless --png ""
--wav needs a file name           | --headless --wav
--wav needs a file name           | --headless --wav ""
--video needs a file name         | --headless --video
--video needs a file name         | --headless --video ""
--dro needs a file name           | --headless --dro
--dro needs a file name           | --headless --dro ""
--max-seconds needs a number      | --headless --max-seconds
'0' is not a number of seconds    | --headless --max-seconds 0
'-5' is not a number of seconds   | --headless --max-seconds -5
'abc' is not a number of seconds  | --headless --max-seconds abc
'1e3' is not a number of seconds  | --headless --max-seconds 1e3
'inf' is not a number of seconds  | --headless --max-seconds inf
'nan' is not a number of seconds  | --headless --max-seconds nan
at most 864000                    | --headless --max-seconds 864001
' 5' is not a number of seconds   | --headless --max-seconds " 5"
'0' is not a whole number         | --scale 0
'17' is not a whole number        | --scale 17
'2.5' is not a whole number       | --scale 2.5
--scale needs a number            | --scale
is for the window                 | --headless --scale 2
is for the window                 | --headless --fullscreen
is for the window                 | --headless --pace exact
is for the window                 | --headless --frame-stats
--pace needs exact or display     | --pace
'fast' is neither exact nor display | --pace fast
needs --headless                  | --png out
needs --headless                  | --wav out.wav
needs --headless                  | --max-seconds 5
needs --headless                  | --video out.mp4
needs --headless                  | --dro out.dro
unknown option '--bogus'          | --headless --bogus
--wav is given twice              | --headless --wav a.wav --wav b.wav
--scale is given twice            | --scale=2 --scale 3
--loop takes no value             | --loop=1
'17' is not a whole number        | --scale=17
--png needs a directory           | --headless --png=
unknown option 'out'              | --headless out
'0' is not a number of seconds    | --headless --png out --wav out.wav --max-seconds 0
unknown key 'nothing'             | --headless --png out --wav out.wav --keys 1s:nothing
'0' is not a number of seconds    | --headless --video out.mp4 --dro out.dro --max-seconds 0
CASES

# --help and --version that cannot be written say so, and fail.
for option in --help --version; do
  "$bbsintro" $option >/dev/full 2>err
  rc=$?
  if ((rc != 1)) || [[ $(<err) != *"cannot write to standard output: No space left"* ]]; then
    echo "FAIL: $option >/dev/full -> exit $rc, stderr: $(<err)"
    failures=$((failures + 1))
  fi
  rm -f err
done
echo "$failures failures"
((failures == 0))
