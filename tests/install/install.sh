#!/bin/bash
# cmake --install into a fresh prefix: the program, the manual page, the menu
# entry, its icons and the AppStream metadata in their usual places, each
# passing its format's checker; then the uninstall target removes them all.
# Usage: install.sh BUILD_DIR WORKDIR
set -u
build=$1 work=$2
prefix=$work/prefix
rm -rf "$work" && mkdir -p "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }

id=org.example.bbsintro
expected=(bin/bbsintro share/man/man6/bbsintro.6 share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml)
for size in 32 48 64 128 256; do expected+=(share/icons/hicolor/${size}x$size/apps/$id.png); done
for file in "${expected[@]}"; do
  [[ -f $prefix/$file ]] || fail "no $file in the prefix"
done
left=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[[ $left == $(printf '%s\n' "${expected[@]}" | sort) ]] || fail "installed files: $left"

[[ $("$prefix/bin/bbsintro" --version) == "bbsintro "* ]] || fail "the installed program does not run"

out=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) ||
  fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate says: $out"
# The menu entry starts the program it installed and shows its icon.
grep -qx 'Exec=bbsintro' "$prefix/share/applications/$id.desktop" || fail "Exec is not bbsintro"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "Icon is not $id"

out=$(appstreamcli validate --no-net --strict "$prefix/share/metainfo/$id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $out"
# The tree check also finds the launchable's desktop entry and the icon.
out=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) || fail "appstreamcli validate-tree: $out"

# The manual page renders without a single warning from groff or man.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l -E UTF-8 \
  "$prefix/share/man/man6/bbsintro.6" 2>&1 >"$work/man.txt")
[[ -z $warnings ]] || fail "man warns: $warnings"
# It covers every option the program knows.
for option in $("$prefix/bin/bbsintro" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "${option}" "$work/man.txt" || fail "the manual page does not mention $option"
done
for exit_code in 0 1 2 3 255; do
  grep -qE "^ {7}$exit_code +[A-Z]" "$work/man.txt" || fail "the manual page has no exit code $exit_code"
done

# Icons of their sizes, legible where desktops show them smallest: a tenth of
# the pixels or more bright (relative luminance 0.5 and up, where dark grey is
# under 0.1), and those against the darkest third at a contrast of 7:1 or more.
for size in 32 48 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  python3 - "$icon" "$size" <<'PY' || fail "icon $size"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
size = int(sys.argv[2])
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
assert (width, height, depth, kind) == (size, size, 8, 2), (width, height, depth, kind)
chunks, at = b"", 8
while at < len(data):
    length, name = struct.unpack(">I4s", data[at:at + 8])
    if name == b"IDAT":
        chunks += data[at + 8:at + 8 + length]
    at += 12 + length
raw, rows, stride = zlib.decompress(chunks), [], size * 3
prev = bytearray(stride)
for y in range(size):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 3] if i >= 3 else 0
        b, c = prev[i], prev[i - 3] if i >= 3 else 0
        p = a + b - c
        pred = [0, a, b, (a + b) // 2,
                a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c][f]
        line[i] = (line[i] + pred) & 0xFF
    rows.append(line)
    prev = line
def luminance(rgb):
    linear = [(c / 255 / 12.92) if c <= 10 else ((c / 255 + 0.055) / 1.055) ** 2.4 for c in rgb]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
levels = sorted(luminance(row[i:i + 3]) for row in rows for i in range(0, stride, 3))
bright, dark = levels[len(levels) * 9 // 10], levels[len(levels) // 3]
assert bright >= 0.5, f"the brightest tenth is only {bright:.2f}"
assert (bright + 0.05) / (dark + 0.05) >= 7, f"contrast {(bright + 0.05) / (dark + 0.05):.1f}"
PY
done

cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
  { cat "$work/uninstall.log"; fail "the uninstall target failed"; }
left=$(find "$prefix" -type f)
[[ -z $left ]] || fail "uninstall left $left"

# Staged for a package (DESTDIR), then uninstalled: the staged files go, and
# the uninstall says how many and from where.
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
[[ -x $stage/usr/bin/bbsintro ]] || fail "the DESTDIR install put no program in $stage/usr/bin"
out=$(cmake --build "$build" --target uninstall 2>&1) || fail "the uninstall target failed: $out"
left=$(find "$stage" -type f)
[[ -z $left ]] || fail "uninstall after a DESTDIR install left $left"
[[ $out == *"Removed ${#expected[@]} files the last install put in place under DESTDIR $stage"* ]] ||
  fail "the uninstall after a DESTDIR install said: $out"

echo "$failures failures"
((failures == 0))
