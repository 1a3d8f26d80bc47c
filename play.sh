#!/bin/bash
# Builds what is missing, then plays the intro (options: ./play.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup >&2
exec build/host/bbsintro "$@"
