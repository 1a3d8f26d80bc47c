#!/bin/bash
# Builds what is missing, then plays the intro (options: ./play.sh --help).
# The program runs in the caller's folder, so that relative names in its
# options, and its screenshots, are the caller's.
set -euo pipefail
checkout=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-build}
[[ $build == /* ]] || build=$checkout/$build
(cd "$checkout" && BUILD_DIR=$build scripts/setup) >&2
exec "$build/host/bbsintro" "$@"
