#!/usr/bin/env bash
# Fails when a global name defined by the program (or by one of the given
# static libraries, whose unreferenced members the program may not carry)
# is also exported by a shared library the program loads: such a name would
# silently take the place of the system's function for every caller.
#   check_symbols.sh <program> [<library.a> ...]
set -euo pipefail
prog=$1
shift

# The shared libraries the program loads, dependencies included.
mapfile -t libs < <(ldd "$prog" | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }' | sort -u)

exports=$(for l in "${libs[@]}"; do
  nm -D --defined-only "$l" | awk 'NF >= 3 { sub(/@.*/, "", $3); print $3 }'
done | sort -u)

# Strong global definitions only: weak and unique symbols (inline functions,
# template instances) are meant to be merged.
own=$( { nm --defined-only -g "$prog"; for a in "$@"; do nm --defined-only -g "$a"; done; } 2>/dev/null |
  awk 'NF >= 3 && $2 ~ /^[TDBRGS]$/ { print $3 }' | sort -u)

# Names every program defines for the C library's start-up, and the
# compiler runtime's processor-feature record (linked statically and also
# exported by its shared form).
startup='^(_init|_fini|_start|main|_edata|_end|__bss_start|__data_start|data_start|_IO_stdin_used|__dso_handle|__TMC_END__|__cpu_model|__cpu_features2)$'

# Data the program copies from a shared library at load (copy relocations):
# bfd names them with their version, lld without.
copies=$(readelf -rW "$prog" | awk '$3 == "R_X86_64_COPY" { sub(/@.*/, "", $5); print $5 }' | sort -u)
own=$(comm -23 <(printf '%s\n' "$own") <(printf '%s\n' "$copies"))

# A sanitizer's runtime, linked into the program, replaces functions on
# purpose: each interceptor X comes with __interceptor_X, and the allocation
# operators and the static-initialisation guards are its own as well.
intercepted=$(nm --defined-only "$prog" 2>/dev/null | awk '$3 ~ /^__interceptor_/ { sub(/^__interceptor_/, "", $3); print $3 }' | sort -u)
if [ -n "$intercepted" ]; then
  own=$(comm -23 <(printf '%s\n' "$own") <(printf '%s\n' "$intercepted"))
  startup="${startup%)\$}|_Zn[wa].*|_Zd[la].*|__cxa_guard_(acquire|release|abort))\$"
fi

clashes=$(comm -12 <(printf '%s\n' "$own") <(printf '%s\n' "$exports") | grep -Ev "$startup" || true)
if [ -n "$clashes" ]; then
  echo "names that shadow an export of a shared library:"
  echo "$clashes" | sed 's/^/  /'
  exit 1
fi
echo "symbol check: $(printf '%s\n' "$own" | grep -c .) names against ${#libs[@]} shared libraries, no clash"
