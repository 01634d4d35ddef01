#!/usr/bin/env bash
# Builds everything and runs every test (CTest over GoogleTest). Warnings in
# the project's own sources are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release -DQZPORT_WERROR=ON
ccache_stats() {
  [ -x "$(command -v ccache)" ] || return 0
  CCACHE_DIR=/var/cache/qzport/ccache ccache --print-stats 2>/dev/null || true
}
ccache_stats > build/release/ccache-before.txt
cmake --build --preset release
ccache_stats > build/release/ccache-after.txt
# How much of this build the compiler cache served.
awk -F'\t' 'FNR == NR { b[$1] = $2; next }
             { d[$1] = $2 - b[$1] }
             END { hit = d["direct_cache_hit"] + d["preprocessed_cache_hit"]
                   n = hit + d["cache_miss"]
                   if (n > 0) printf "Compiler cache: %d of %d compilations hit (%.1f %%)\n", hit, n, 100 * hit / n }' \
  build/release/ccache-before.txt build/release/ccache-after.txt
bash scripts/slowest-units.sh build/release 10
# The tests write below a fresh temporary folder and must leave it empty.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Audio goes to SDL's dummy driver unless a test asks for another: the
# system's sound server would leave its runtime folder in TMPDIR.
TMPDIR="$tmp" SDL_AUDIODRIVER=dummy ctest --preset release -j "$(nproc)" --output-on-failure -LE gl
# Every GL test under one virtual X server, several at a time: the software
# rasteriser gets two threads per test so that jobs times threads fits the
# cores.
jobs=$(( $(nproc) / 2 )); [ "$jobs" -ge 1 ] || jobs=1
TMPDIR="$tmp" SDL_AUDIODRIVER=dummy QZPORT_NOPAUSE=1 QZPORT_HIDDEN=1 LP_NUM_THREADS=2 \
  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
  ctest --preset release -j "$jobs" --output-on-failure -L gl
left=$(find "$tmp" -mindepth 1 -maxdepth 2)
if [ -n "$left" ]; then
  echo "the tests left these in the temporary folder:"
  echo "$left"
  exit 1
fi
