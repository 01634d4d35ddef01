#!/usr/bin/env bash
# Prints the slowest compilation units of the last build, from Ninja's log.
#   slowest-units.sh [build-dir] [count]
set -euo pipefail
dir=${1:-build/release}
count=${2:-10}
log=$dir/.ninja_log
[ -f "$log" ] || { echo "slowest-units: no $log" >&2; exit 1; }
echo "Slowest $count compilation units (seconds):"
# A log line: start end mtime output hash, times in ms. A unit built more
# than once keeps its last line.
awk -F'\t' '!/^#/ && $4 ~ /\.o$/ { t[$4] = $2 - $1 }
            END { for (o in t) printf "%8.2f  %s\n", t[o] / 1000, o }' "$log" |
  sort -rn | awk -v n="$count" 'NR <= n'  # reads it all: no broken pipe for sort
