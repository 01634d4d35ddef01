#!/usr/bin/env bash
# Builds everything and runs every test (CTest over GoogleTest). Warnings in
# the project's own sources are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release -DQZPORT_WERROR=ON
cmake --build --preset release
bash scripts/slowest-units.sh build/release 10
# The tests write below a fresh temporary folder and must leave it empty.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
TMPDIR="$tmp" ctest --preset release -j "$(nproc)" -LE gl
# Every GL test under one virtual X server.
TMPDIR="$tmp" SDL_AUDIODRIVER=dummy QZPORT_NOPAUSE=1 QZPORT_HIDDEN=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" ctest --preset release -L gl
left=$(find "$tmp" -mindepth 1 -maxdepth 2)
if [ -n "$left" ]; then
  echo "the tests left these in the temporary folder:"
  echo "$left"
  exit 1
fi
