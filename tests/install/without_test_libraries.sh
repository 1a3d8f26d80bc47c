#!/bin/bash
# Configures the project as if GoogleTest and Google Benchmark were not
# installed: the program and its install are still there, without tests.
# Usage: without_test_libraries.sh SOURCE_DIR WORKDIR
set -u
source=$1 work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
cmake -S "$source" -B "$work" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
failures=0
targets=$(cmake --build "$work" --target help)
for target in bbsintro icons install; do
  grep -q "^$target:" <<<"$targets" || { echo "FAIL: no $target target"; failures=$((failures + 1)); }
done
if grep -q "gtest\|_tests:" <<<"$targets"; then
  echo "FAIL: test programs are still built"
  failures=$((failures + 1))
fi
grep -q "GoogleTest not found" "$work/configure.log" || {
  echo "FAIL: configuring does not say the tests are left out"
  failures=$((failures + 1))
}
echo "$failures failures"
((failures == 0))
