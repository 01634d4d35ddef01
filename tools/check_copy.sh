#!/usr/bin/env bash
# Checks one engine copy library:
#  (a) every strong external definition lies in the copy's namespace, except
#      the overlay markers qzovl_<copy>_[db]<n>;
#  (b) no member but the generated overlay marks has bytes in .data*, .tdata,
#      .tbss or a .bss* section other than the machine-memory ones (a global
#      without its placement macro);
#  (c) no weak definition lies in the copy's namespace (COMDAT data of an
#      engine header would land outside the copy's memory); the descriptor
#      row is weak by the host's declaration and is the one exception;
#  (d) no undefined reference names another copy's namespace (a unit that
#      declares another engine's function itself would call into that copy).
#   check_copy.sh [--instrumented] <library.a> <copy>
# --instrumented (a sanitizer build) leaves out (b): the sanitizers add data
# of their own to every member.
# With --rows, checks that a linked program defines the descriptor row of
# each copy (the row PORT_BuiltGames gives for the copy's game code; both
# of vaz's):
#   check_copy.sh --rows <program> <copy>...
set -euo pipefail
if [ "${1:-}" = "--rows" ]; then
  prog=$2
  shift 2
  missing=0
  syms=$(nm -C --defined-only "$prog")
  for c in "$@"; do
    rows=qzgame
    # Engine E's copy plays two editions, one row each.
    [ "$c" = vaz ] && rows="qzgame kyv_qzgame"
    for r in $rows; do
      if ! grep -qE "^[0-9a-f]+ [DdVv] ${c}::${r}$" <<<"$syms"; then
        echo "$prog: no row of ${c} (${c}::${r})"
        missing=1
      fi
    done
  done
  [ $missing -eq 0 ] && echo "$prog: the rows of $* are built in"
  exit $missing
fi
instrumented=0
if [ "${1:-}" = "--instrumented" ]; then
  instrumented=1
  shift
fi
lib=$1
ns=$2
fail=0

strong=$(nm -C --defined-only -g "$lib" | awk -v ns="$ns" '
  /^$/ || /:$/ { next }
  {
    type = $2; name = substr($0, index($0, $2 " ") + 2)
    if (type !~ /^[TDBRGS]$/) next
    if (index(name, ns "::") == 1) next
    if (name ~ ("^qzovl_" ns "_[db][0-9]+$")) next
    print "  " name
  }')
if [ -n "$strong" ]; then
  echo "$lib: strong definitions outside $ns::"
  echo "$strong"
  fail=1
fi

weak=$(nm -C --defined-only -g "$lib" | awk -v ns="$ns" '
  /^$/ || /:$/ { next }
  {
    type = $2; name = substr($0, index($0, $2 " ") + 2)
    if (type !~ /^[WVu]$/) next
    if (name == ns "::qzgame" || name == ns "::kyv_qzgame") next
    if (index(name, ns "::") == 1) print "  " name
  }')
if [ -n "$weak" ]; then
  echo "$lib: weak definitions inside $ns::"
  echo "$weak"
  fail=1
fi

others=$(nm -C -u "$lib" | awk -v ns="$ns" '
  $1 == "U" {
    name = substr($0, index($0, "U ") + 2)
    split("kmv kiv kav kev kov vaz", copies, " ")
    for (i in copies) {
      c = copies[i]
      if (c != ns && index(name, c "::") == 1) { print "  " name; break }
    }
  }' | sort -u)
if [ -n "$others" ]; then
  echo "$lib: references into another copy's namespace:"
  echo "$others"
  fail=1
fi

data=""
[ $instrumented -eq 1 ] && echo "$lib: sanitizer build: the data check is left out"
[ $instrumented -eq 1 ] || data=$(readelf -S -W "$lib" | awk '
  function hex(s,   i, c, v) {
    v = 0
    for (i = 1; i <= length(s); i++) { c = index("0123456789abcdef", tolower(substr(s, i, 1))); v = v * 16 + c - 1 }
    return v
  }
  /^File: / { member = $2; next }
  /^ *\[ *[0-9]+\]/ {
    sub(/^ *\[ *[0-9]+\] */, "")
    name = $1; size = hex($5)
    if (member ~ /_ovl_marks\.cpp\.o\)$/) next
    if (size == 0) next
    if (name ~ /^\.bss\.qzmachbss$/ || name ~ /^\.bss\.qzovlbss\./) next
    if (name ~ /^\.data/ || name == ".tdata" || name == ".tbss" || name ~ /^\.bss/) print "  " member " " name " " size
  }')
if [ -n "$data" ]; then
  echo "$lib: data outside machine memory (a global without QZ_MACHDATA, QZ_MACHBSS or an overlay macro):"
  echo "$data"
  fail=1
fi

if [ $fail -eq 0 ]; then echo "$lib: $ns's definitions, data and weak symbols are its own"; fi
exit $fail
