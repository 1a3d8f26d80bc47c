#!/bin/bash
# Builds what is missing, then runs every test, the browser front-end's too; where clang with libFuzzer is
# installed, also a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
# The window tests run on an X server of their own, bare and under window
# managers with and without the desktop's full-screen state; the Debian
# package is built and checked by lintian.
EXTRA_PACKAGES="xvfb xdotool x11-utils imagemagick openbox twm debhelper lintian ${EXTRA_PACKAGES:-}" scripts/setup
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"

if echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
  clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DBBSINTRO_FUZZ=ON >/dev/null
  cmake --build build-fuzz --target fuzz_targets
  ctest --test-dir build-fuzz -L fuzz_short --output-on-failure -j"$(nproc)"
else
  echo "No clang with libFuzzer: the fuzz targets' short runs are left to .ci/run."
fi

# The browser front-end: the site built with emscripten, tested under node and
# in Chromium.
tests/web/run
