#!/bin/bash
# Builds what is missing, then runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"
