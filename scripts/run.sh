#!/usr/bin/env bash
# Builds qzport and starts it. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release ${QZPORT_ROM_DIR:+-DQZPORT_ROM_DIR="$QZPORT_ROM_DIR"}
cmake --build --preset release --target qzport
exec ./build/release/port/qzport "$@"
