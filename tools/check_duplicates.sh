#!/usr/bin/env bash
# Fails when one strong global name is defined in two of the given static
# libraries: the link would take whichever comes first, so a left-over least
# body could stand in for the real one unnoticed.
#   check_duplicates.sh <library.a> ...
set -euo pipefail
dups=$(for a in "$@"; do
  nm --defined-only -g "$a" 2>/dev/null | awk -v lib="$(basename "$a")" 'NF >= 3 && $2 ~ /^[TDBRGS]$/ { print $3, lib }' | sort -u
done | sort | awk '{ n[$1]++; l[$1] = l[$1] " " $2 } END { for (s in n) if (n[s] > 1) print s ":" l[s] }' | sort)
if [ -n "$dups" ]; then
  echo "names defined in more than one library:"
  printf '%s\n' "$dups" | c++filt
  exit 1
fi
echo "no name is defined twice in $# libraries"
