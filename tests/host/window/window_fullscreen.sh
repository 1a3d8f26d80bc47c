#!/bin/bash
# Full screen, whatever the window manager does for it: none at all, one with
# the desktop's full-screen state (openbox) and one without it (twm). From the
# start and by Alt+Enter, the window covers the screen, nothing of the manager
# over it, and the whole picture is there, laid out for the screen, its lower
# bars too; Alt+Enter gives back the window it was, size and place. F11 and
# a double-click toggle it as Alt+Enter does. So on the last screen, held
# after the show.
# Usage: window_fullscreen.sh BBSINTRO WORKDIR [WINDOW_MANAGER]
set -u
bbsintro=$1 work=$2 wm=${3:-}
screen=1152x768x24
# SDL counts two clicks as one double-click within half a second of its own
# taking them; a sanitizer's build on a busy machine may take them seconds
# apart. The window toggles at every even count, so pairs of clicks that
# run on into one count still toggle once each.
export SDL_MOUSE_DOUBLE_CLICK_TIME=5000
source "$(dirname "$0")/xvfb_session.sh"

# Where the window is on the screen, and its size: X,Y WxH.
geometry() {
  xwininfo -id "$window" 2>/dev/null | awk '/Absolute upper-left X:/ {x = $4}
    /Absolute upper-left Y:/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2}
    END {print x "," y " " w "x" h}'
}

# Waits up to ten seconds for the window to be where pattern $1 says.
await_geometry() {
  for ((i = 0; i < 100; i++)); do
    [[ $(geometry) == $1 ]] && return 0
    sleep 0.1
  done
  return 1
}

# Alt+Enter (or F11, or a double-click as $1 says) as a user gives it: the
# keyboard given to the window (as a click on it would), then real keys, or
# clicks on it.
toggle() {
  xdotool windowfocus --sync "$window" 2>/dev/null
  case ${1:-alt+Return} in
    double-click) xdotool mousemove --window "$window" 100 100 click --repeat 2 --delay 80 1 ;;
    *) xdotool key "${1:-alt+Return}" ;;
  esac
}

# Whether the screen shows, in $1 (X,Y WxH), the lower half of the show's
# frame sharply scaled to fill it (the window's note is at the top right),
# or its left half if $2 says "west"; waits up to five seconds for the
# window to draw it.
screen_shows_frame() {
  local shot place=${1% *} size=${1#* } error part="-gravity south -crop 100%x50%+0+0"
  [[ ${2:-} == west ]] && part="-gravity west -crop 50%x100%+0+0"
  shot=$(f12)
  convert "$shot" -filter box -resize "$size!" $part +repage want.png
  for ((i = 0; i < 25; i++)); do
    import -window root screen.png 2>/dev/null
    convert screen.png -crop "$size+${place/,/+}" +repage $part +repage got.png
    error=$(compare -metric RMSE want.png got.png null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    python3 -c "import sys; sys.exit(not float('$error') < 0.05)" 2>/dev/null && return 0
    sleep 0.2
  done
  echo "(the screen's $1 differs from the frame by $error)"
  return 1
}

full_screen="0,0 1152x768"
picture="64,0 1024x768"  # the 4:3 part of the screen

start --scale 1 --fullscreen
xdotool key --window "$window" alt+p
await_geometry "$full_screen" || fail "--fullscreen: the window is at $(geometry)"
screen_shows_frame "$picture" || fail "--fullscreen: the screen does not show the whole picture"
toggle
await_geometry "* 320x240" || fail "Alt+Enter after --fullscreen: the window is $(geometry)"
windowed=$(geometry)
screen_shows_frame "$windowed" || fail "Alt+Enter to a window: it does not show the whole picture"
for round in 1 2; do
  toggle
  await_geometry "$full_screen" || fail "Alt+Enter $round: the window is at $(geometry)"
  screen_shows_frame "$picture" || fail "Alt+Enter $round: the screen does not show the whole picture"
  toggle
  await_geometry "$windowed" || fail "Alt+Enter $round back: at $(geometry), not $windowed"
done
# F11 and a double-click do as Alt+Enter does.
for how in F11 double-click; do
  toggle $how
  await_geometry "$full_screen" || fail "$how: the window is at $(geometry)"
  toggle $how
  await_geometry "$windowed" || fail "$how again: at $(geometry), not $windowed"
done
stop

# On the last screen, held after the show: the credits, which come to the
# top rows of the screen (a title bar over them would push them down) as the
# headless run's last frame shows them, and the show ends within two seconds.
keys=1s:space,3s:space
mkdir frames
"$bbsintro" --headless --keys $keys --png frames >/dev/null || exit 1
convert "frames/$(ls frames | tail -1)" -crop 720x32+0+0 +repage -threshold 50% credits.pbm
rm -r frames
start --scale 1 --keys $keys
for ((tries = 0; tries < 300; tries++)); do
  shot=$(f12)
  [[ $(size_of "$shot") == 720x400 ]] &&
    convert "$shot" -crop 720x32+0+0 +repage -threshold 50% shot.pbm && cmp -s shot.pbm credits.pbm &&
    break
  sleep 0.1
done
((tries < 300)) || fail "the show never reached its credits"
sleep 3
toggle
await_geometry "$full_screen" || fail "Alt+Enter on the last screen: the window is at $(geometry)"
screen_shows_frame "$picture" west || fail "Alt+Enter on the last screen: not the whole picture"
toggle
await_geometry "* 320x240" || fail "Alt+Enter back on the last screen: the window is at $(geometry)"
stop
finish
