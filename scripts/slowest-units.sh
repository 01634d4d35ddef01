#!/usr/bin/env bash
# Prints the slowest compilation units of the last build, from Ninja's log,
# and the compile time summed per top-level folder and per kind of unit.
#   slowest-units.sh [build-dir] [count]
set -euo pipefail
dir=${1:-build/release}
count=${2:-10}
log=$dir/.ninja_log
[ -f "$log" ] || { echo "slowest-units: no $log" >&2; exit 1; }
# A log line: start end mtime output hash, times in ms. A unit built more
# than once keeps its last line. Each unit's time is its wall time, which is
# its CPU time as long as the build ran no more jobs than cores.
units=$(awk -F'\t' '!/^#/ && $4 ~ /\.o$/ { t[$4] = $2 - $1 }
                    END { for (o in t) printf "%.2f\t%s\n", t[o] / 1000, o }' "$log")
[ -n "$units" ] || { echo "slowest-units: no compilation in $log"; exit 0; }
echo "Slowest $count compilation units (seconds):"
printf '%s\n' "$units" | sort -rn | awk -F'\t' -v n="$count" 'NR <= n { printf "%8.2f  %s\n", $1, $2 }'
# A unit's kind, from the target folder it was built in: test and benchmark
# programs, fuzz targets, the engines' kits, build tools, the product.
printf '%s\n' "$units" | awk -F'\t' '
  function kind(o) {
    if (o ~ /\/fuzz_[^\/]*\.dir\//) return "fuzz"
    if (o ~ /_(tests|bench|test|whole)\.dir\// || o ~ /\/tests?\//) return "test"
    if (o ~ /kit\.dir\//) return "kit"
    if (o ~ /^tools\//) return "tools"
    return "product"
  }
  { split($2, p, "/"); top = p[1]; if (top == "port" || top == "engines") top = top "/" p[2]
    f[top] += $1; k[kind($2)] += $1; all += $1 }
  END {
    printf "Compile time per folder (seconds, %.0f in all):\n", all
    for (t in f) printf "%10.1f  %s\n", f[t], t | "sort -rn"; close("sort -rn")
    print "Compile time per kind (seconds):"
    for (t in k) printf "%10.1f  %s\n", k[t], t | "sort -rn"; close("sort -rn")
  }'
# Links and archives: the outputs that are programs or libraries.
awk -F'\t' '!/^#/ { n = split($4, p, "/"); b = p[n]
                     if (b !~ /\./ || b ~ /\.(a|so)$/) t[$4] = $2 - $1 }
            END { for (o in t) s += t[o]; printf "Link and archive time (seconds): %.1f\n", s / 1000 }' "$log"
