#!/bin/bash
# ./play.sh run from another folder: the program runs where the user is, so
# relative file names and screenshots are the user's; the build runs in the
# checkout, into BUILD_DIR (relative to the checkout, or absolute), and says
# what it does on stderr only.
# Usage: play_script.sh PLAY_SH WORKDIR
set -u
play=$1 work=$2
rm -rf "$work" && mkdir -p "$work/checkout/scripts" "$work/user/here" || exit 1
cp "$play" "$work/checkout/play.sh" && chmod +x "$work/checkout/play.sh"
# Stand-ins for the build and for the program it makes: each says where it ran.
cat >"$work/checkout/scripts/setup" <<'SETUP'
#!/bin/bash
echo "setup in $PWD into $BUILD_DIR"
mkdir -p "$BUILD_DIR/host"
printf '#!/bin/bash\necho "bbsintro in $PWD: $*"\n' >"$BUILD_DIR/host/bbsintro"
chmod +x "$BUILD_DIR/host/bbsintro"
SETUP
chmod +x "$work/checkout/scripts/setup"

failures=0
# Each case: BUILD_DIR as given (- for none) | the build folder it means.
while IFS='|' read -r given expected; do
  given=${given%% *}
  expected=${expected# }
  env=()
  [[ $given == - ]] || env=("BUILD_DIR=$given")
  out=$(cd "$work/user/here" && env "${env[@]}" ../../checkout/play.sh --wav "a b.wav" 2>"$work/err")
  err=$(<"$work/err")
  if [[ $out != "bbsintro in $work/user/here: --wav a b.wav" ]] ||
    [[ $err != "setup in $work/checkout into $work/$expected" ]]; then
    echo "FAIL: BUILD_DIR=$given -> stdout: $out, stderr: $err"
    failures=$((failures + 1))
  fi
done <<CASES
-                   | checkout/build
build-other         | checkout/build-other
$work/elsewhere     | elsewhere
CASES
echo "$failures failures"
((failures == 0))
