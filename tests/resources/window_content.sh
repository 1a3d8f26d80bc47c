#!/bin/bash
# The window plays a content pack given with --content, as a headless run
# does: its credits screen, left on standard output, is the pack's; and a
# pack with a problem is refused before any window opens, exit code 2.
# Usage: window_content.sh BBSINTRO WORKDIR PACK
set -u
bbsintro=$1 work=$2 pack=$(realpath "$3")
source "$(dirname "$0")/../host/window/xvfb_session.sh"

"$bbsintro" --content "$pack" --headless --keys 1s:space,3s:space >headless.txt || exit 1
grep -q "Glasswren Node" headless.txt || fail "the headless run's credits are not the pack's"
"$bbsintro" --content "$pack" --scale 1 >window.txt 2>err &
pid=$!
for ((i = 0; i < 200; i++)); do
  kill -0 $pid 2>/dev/null || break
  xdotool key space 2>/dev/null
  sleep 0.3
done
kill -KILL $pid 2>/dev/null
wait $pid
rc=$?
if ((rc != 0)) || ! cmp -s headless.txt window.txt; then
  fail "the window with the pack: exit $rc, $(wc -c <window.txt) bytes against $(wc -c <headless.txt): $(<err)"
fi

mkdir -p broken/texts && echo "x" >broken/texts/title_lne.txt
timeout 30 "$bbsintro" --content broken --scale 1 >out 2>err
rc=$?
if ((rc != 2)) || [[ $(<err) != *"broken/texts/title_lne.txt: no item of a pack has this name"* ]]; then
  fail "a broken pack: exit $rc: $(<err)"
fi
finish
