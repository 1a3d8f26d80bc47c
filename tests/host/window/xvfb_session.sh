# Sourced by the window tests: an X server of their own (Xvfb, with no
# window manager unless $wm names one) and ways to drive the program's window
# on it. Without the tools the test is skipped (exit code 77).
# Needs: $bbsintro, $work; takes $screen (default 1024x768x24) and $wm.
for tool in Xvfb xdotool xwininfo import identify ${wm:-}; do
  command -v $tool >/dev/null || { echo "no $tool here; skipped"; exit 77; }
done
suppressions=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/system_leaks.supp
bbsintro=$(realpath "$bbsintro")
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0:suppressions=$suppressions
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# No pictures folder: screenshots go to the current one, here.
mkdir -p config
export XDG_CONFIG_HOME=$PWD/config
unset XDG_PICTURES_DIR

# -noreset: by default the server resets when its last client leaves, and
# drops a client that connects meanwhile; the tests start one after another.
Xvfb -displayfd 3 -screen 0 "${screen:-1024x768x24}" -nolisten tcp -noreset 3>display 2>/dev/null &
server=$!
trap 'kill $server ${manager:-} 2>/dev/null; [[ -n ${pid:-} ]] && kill -KILL $pid 2>/dev/null' EXIT
for ((i = 0; i < 100; i++)); do
  [[ -s display ]] && break
  sleep 0.1
done
[[ -s display ]] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$(<display)
failures=0

# A window manager is there once it has made windows of its own.
if [[ -n ${wm:-} ]]; then
  $wm >manager.log 2>&1 &
  manager=$!
  for ((i = 0; i < 100; i++)); do
    xwininfo -root -children | grep -q '^ *0 children' || break
    sleep 0.1
  done
  kill -0 $manager 2>/dev/null || { echo "FAIL: $wm did not start: $(<manager.log)"; exit 1; }
fi

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Starts the program with the given options, its output in out and err;
# sets pid, and window once the window is there. SDL may open the window
# again as it sets up drawing, so it counts once seen twice in a row.
start() {
  "$bbsintro" "$@" >out 2>err &
  pid=$!
  window=
  local seen=
  for ((i = 0; i < 100; i++)); do
    sleep 0.2
    seen=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | tail -1)
    [[ -n $seen && $seen == "$window" ]] && break
    window=$seen
  done
  [[ -n $window ]] || fail "no window came up for $*: $(<err)"
}

# Waits up to $1 seconds for the program to end; sets rc (124: still running).
ended_within() {
  local tenths=$(($1 * 10))
  for ((i = 0; i < tenths; i++)); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then
    rc=124
  else
    wait $pid
    rc=$?
    pid=
  fi
}

# Ends a program still running (SIGTERM closes the window), and reaps it.
stop() {
  [[ -n ${pid:-} ]] || return 0
  kill -TERM $pid 2>/dev/null
  ended_within 10
  [[ -n ${pid:-} ]] && kill -KILL $pid 2>/dev/null
  pid=
}

# The window's pixels as they are on the screen, as PNG $1.
capture() {
  import -window "$window" "$1" 2>/dev/null
}

# Saves the show's frame with F12; prints the file's name once it is there.
f12() {
  local before
  before=$(grep -c '^bbsintro: bbsintro-' err)
  xdotool key --window "$window" F12
  for ((i = 0; i < 50; i++)); do
    (($(grep -c '^bbsintro: bbsintro-' err) > before)) && break
    sleep 0.1
  done
  grep '^bbsintro: bbsintro-' err | tail -1 | sed 's/^bbsintro: //'
}

size_of() {
  identify -format '%wx%h' "$1" 2>/dev/null
}

# The colour of pixel ($2, $3) of image $1, as #RRGGBB.
pixel() {
  convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null | sed 's/^/#/; s/^\(#......\).*/\1/'
}

finish() {
  stop
  echo "$failures failures"
  ((failures == 0))
}
