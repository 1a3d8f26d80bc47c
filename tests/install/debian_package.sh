#!/bin/bash
# The Debian package, as `dpkg-buildpackage -us -uc -b` makes it from the
# checkout's files: lintian finds no error in it, and it holds the program
# (which runs), the manual page, the menu entry, the AppStream metadata and
# the icons. Skipped (exit code 77) without the packaging tools or the build
# dependencies, or outside a git checkout (whose files it packs).
# Usage: debian_package.sh SOURCE_DIR WORKDIR
set -u
source=$1 work=$2
for tool in dpkg-buildpackage dpkg-checkbuilddeps dh lintian git; do
  command -v $tool >/dev/null || { echo "no $tool here; skipped"; exit 77; }
done
git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || { echo "not a git checkout; skipped"; exit 77; }
(cd "$source" && dpkg-checkbuilddeps) || { echo "build dependencies missing; skipped"; exit 77; }
rm -rf "$work" && mkdir -p "$work/src" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The files of the checkout, tracked or new, not its builds.
git -C "$source" ls-files -z --cached --others --exclude-standard |
  (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$work/src" || exit 1
(cd "$work/src" && dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log"; echo "FAIL: dpkg-buildpackage"; exit 1; }
deb=$(ls "$work"/bbsintro_*.deb 2>/dev/null | head -1)
[[ -n $deb ]] || { echo "FAIL: no .deb made"; exit 1; }

lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || fail "lintian: $(<"$work/lintian.txt")"

id=org.example.bbsintro
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/contents.txt"
expected=(usr/games/bbsintro usr/share/man/man6/bbsintro.6.gz usr/share/applications/$id.desktop
  usr/share/metainfo/$id.metainfo.xml)
for size in 32 48 64 128 256; do expected+=(usr/share/icons/hicolor/${size}x$size/apps/$id.png); done
for file in "${expected[@]}"; do
  grep -qx "$file" "$work/contents.txt" || fail "the package has no $file"
done
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
[[ $("$work/root/usr/games/bbsintro" --version) == "bbsintro "* ]] ||
  fail "the packaged program does not run"

echo "$failures failures"
((failures == 0))
