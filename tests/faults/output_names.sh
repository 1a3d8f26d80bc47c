#!/bin/bash
# How outputs are named: two outputs on one file are refused before anything
# runs, by any path; a frame folder with an earlier run's frames is refused
# unless --overwrite, which removes them first; a symbolic link is followed;
# and a closed pipe on standard output is an error that spares the files.
# Usage: output_names.sh BBSINTRO WORKDIR
set -u
bbsintro=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
short=0.5s:ctrl-break
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Each case: what stderr must name | the output options. Exit code 2, one
# line, nothing written: the listing of the folder stays as it was.
mkdir sub frames_before
touch sub/a.wav frames_before/000001.png frames_before/notes.txt
ln sub/a.wav sub/hard.wav
ln -s a.wav sub/soft.wav
ln -s ../missing.wav sub/dangling.wav
before=$(find . -printf '%p %s\n' | sort)
while IFS='|' read -r expected args; do
  [[ -z $args ]] && continue
  expected=${expected%"${expected##*[! ]}"}
  eval "set -- $args"
  "$bbsintro" --headless --keys $short "$@" >stdout.txt 2>err
  rc=$? err=$(<err)
  rm -f stdout.txt err
  if ((rc != 2)) || [[ $err != "bbsintro: $expected"* ]] || (($(wc -l <<<"$err") != 1)); then
    fail "$args -> exit $rc: $err"
  fi
  [[ $(find . -printf '%p %s\n' | sort) == "$before" ]] || fail "$args wrote: $(ls -R)"
done <<'CASES'
--wav 'x.mp4' and --video 'x.mp4' are the same file      | --wav x.mp4 --video x.mp4
--wav 'x' and --dro 'x' are the same file                | --wav x --dro x
--wav 'sub/../x' and --dro './x' are the same file       | --wav sub/../x --dro ./x
--wav 'sub/soft.wav' and --dro 'sub/a.wav' are the same  | --wav sub/soft.wav --dro sub/a.wav
--wav 'sub/hard.wav' and --dro 'sub/a.wav' are the same  | --wav sub/hard.wav --dro sub/a.wav
--wav 'sub/dangling.wav' and --dro 'missing.wav' are the same | --wav sub/dangling.wav --dro missing.wav
--video 'sub/v.mp4' and --dro '/                        | --video sub/v.mp4 --dro "$PWD/sub/v.mp4"
--png 'out' and --wav 'out' name the same place          | --png out --wav out
--png 'out/' and --dro './out' name the same place       | --png out/ --dro ./out
--wav 'out/000001.png' is a frame that --png 'out' writes | --png out --wav out/000001.png
--dro 'out/../out/0012345.png' is a frame that --png     | --png out --dro out/../out/0012345.png
--png 'frames_before' already holds frames of a run (000001.png); --overwrite | --png frames_before
CASES

# A file beside the frames that is not one of them is no clash.
"$bbsintro" --headless --keys $short --png beside --wav beside/sound.wav --dro beside/000001.dro \
  >/dev/null 2>err
rc=$?
((rc == 255)) && [[ -s beside/sound.wav && -s beside/000001.dro && -s beside/000001.png ]] ||
  fail "outputs beside the frames: exit $rc: $(<err)"

# --overwrite removes the earlier numbered frames, and only those, before the
# run writes its own: none is left from the earlier run.
mkdir -p again
"$bbsintro" --headless --keys 1s:space,3s:space --png again >/dev/null 2>&1
touch again/9999999.png again/keep.txt again/000001.png.txt
"$bbsintro" --headless --keys $short --png again --overwrite >/dev/null 2>err
rc=$?
frames=$(ls again | grep -c '^[0-9]*\.png$')
short_frames=$("$bbsintro" --headless --keys $short --png short_run >/dev/null 2>&1; ls short_run | wc -l)
((rc == 255)) || fail "--overwrite: exit $rc: $(<err)"
[[ ! -e again/9999999.png ]] || fail "--overwrite kept an earlier frame"
[[ -e again/keep.txt && -e again/000001.png.txt ]] || fail "--overwrite removed files that are not frames"
((frames == short_frames)) || fail "--overwrite left $frames frames, the run writes $short_frames"
cmp -s again/000001.png short_run/000001.png || fail "--overwrite: the first frame is not this run's"

# A symbolic link named as an output: the file it points to is replaced, and
# the link stays; through a chain, and to a file not there yet.
mkdir links links/real
echo old >links/real/sound.wav
ln -s real/sound.wav links/sound.wav
ln -s sound.wav links/chain.wav
ln -s real/new.dro links/new.dro
"$bbsintro" --headless --keys $short --wav links/chain.wav --dro links/new.dro >/dev/null 2>err
rc=$?
((rc == 255)) || fail "outputs through links: exit $rc: $(<err)"
[[ -L links/sound.wav && -L links/chain.wav && -L links/new.dro ]] || fail "a link was replaced"
[[ $(head -c 4 links/real/sound.wav) == RIFF ]] || fail "the linked WAV was not written"
[[ $(head -c 8 links/real/new.dro) == DBRAWOPL ]] || fail "the linked DRO was not written"
[[ -z $(find links -name '*.part*') ]] || fail "temporary files left: $(find links -name '*.part*')"

# Standard output closed before the last screen is printed: exit code 1 and
# one line on stderr, never SIGPIPE's 141; the files are whole, as in a run
# with standard output open.
"$bbsintro" --headless --keys 1s:space,3s:space --wav open.wav --dro open.dro >/dev/null 2>&1
{
  "$bbsintro" --headless --keys 1s:space,3s:space --wav closed.wav --dro closed.dro 2>err
  echo $? >rc
} | true
rc=$(<rc) err=$(<err)
if ((rc != 1)) || [[ $err != "bbsintro: "*"standard output"*"Broken pipe" ]] ||
  (($(wc -l <<<"$err") != 1)); then
  fail "a closed standard output: exit $rc: $err"
fi
cmp -s open.wav closed.wav && cmp -s open.dro closed.dro || fail "a closed standard output spoiled the files"

echo "$failures failures"
((failures == 0))
