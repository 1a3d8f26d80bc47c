#!/bin/bash
# What the desktop knows of the window: its class is the one the menu entry
# names (StartupWMClass), so that the desktop ties the window to the entry,
# and the icon it shows for the window is the entry's 48 x 48 icon, pixel
# for pixel. F12 saves in the desktop's pictures folder, and the window says
# where for a moment, or why it could not.
# Usage: window_desktop.sh BBSINTRO WORKDIR DESKTOP_ENTRY ICON_48_PNG
set -u
bbsintro=$1 work=$2 entry=$(realpath "$3") icon=$(realpath "$4")
source "$(dirname "$0")/xvfb_session.sh"

start --scale 1
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n $class ]] || fail "the menu entry names no StartupWMClass"
[[ $(xprop -id "$window" WM_CLASS) == *", \"$class\"" ]] ||
  fail "the window's class is not $class: $(xprop -id "$window" WM_CLASS)"
# _NET_WM_ICON: width, height, then a pixel to a number, as ARGB.
xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | tr -d , >icon.txt
python3 - icon.txt "$icon" <<'PY' || fail "the window's icon is not the menu entry's"
import struct, sys, zlib
words = open(sys.argv[1]).read().split()[2:]
assert len(words) >= 2, "the window has no icon"
width, height = int(words[0]), int(words[1])
shown = [int(w) for w in words[2:2 + width * height]]
data = open(sys.argv[2], "rb").read()
size, = struct.unpack(">I", data[16:20])
chunks, at = b"", 8
while at < len(data):
    length, name = struct.unpack(">I4s", data[at:at + 8])
    if name == b"IDAT":
        chunks += data[at + 8:at + 8 + length]
    at += 12 + length
raw, stride, prev, pixels = zlib.decompress(chunks), size * 3, bytearray(size * 3), []
for y in range(size):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 3] if i >= 3 else 0
        b, c = prev[i], prev[i - 3] if i >= 3 else 0
        p = a + b - c
        pred = [0, a, b, (a + b) // 2,
                a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c][f]
        line[i] = (line[i] + pred) & 0xFF
    pixels += [0xFF000000 | line[i] << 16 | line[i + 1] << 8 | line[i + 2] for i in range(0, stride, 3)]
    prev = line
assert (width, height) == (size, size), f"the window's icon is {width} x {height}, not {size} x {size}"
differ = sum(a != b for a, b in zip(shown, pixels))
assert differ == 0 and len(shown) == len(pixels), f"{differ} of its pixels differ"
PY
stop

note='#0000AA'  # the box of the window's note, at (630, 9) of a 640 x 480 window
# Waits up to five seconds for the window to show its note; false if it does not.
note_shown() {
  for ((i = 0; i < 25; i++)); do
    capture noted.png
    [[ $(pixel noted.png 630 9) == "$note" ]] && return 0
    sleep 0.2
  done
  return 1
}

# Waits up to five seconds for a line of err that matches $1.
said() {
  for ((i = 0; i < 50; i++)); do
    grep -q "$1" err && return 0
    sleep 0.1
  done
  return 1
}

mkdir -p Bilder
echo "XDG_PICTURES_DIR=\"$PWD/Bilder\"" >config/user-dirs.dirs
start --scale 2
capture before.png
[[ $(pixel before.png 630 9) != "$note" ]] || fail "a note before any screenshot"
xdotool key --window "$window" F12
said "^bbsintro: $PWD/Bilder/bbsintro-.*\.png$" || fail "F12 said: $(<err)"
shot=$(sed -n 's/^bbsintro: //p' err)
[[ -f $shot && $(size_of "$shot") == 320x200 ]] || fail "F12 saved no picture in Bilder: $(ls Bilder)"
note_shown || fail "the window did not say where it saved the screenshot"
stop

echo "XDG_PICTURES_DIR=\"/proc\"" >config/user-dirs.dirs
start --scale 2
xdotool key --window "$window" F12
said "^bbsintro: cannot save a screenshot: /proc/bbsintro-" || fail "F12 in /proc said: $(<err)"
note_shown || fail "the window did not say it could not save the screenshot"
finish
