#!/usr/bin/env bash
# Checks that keep the least bodies (the definitions in a library's pending
# files, members named pending*.o) out of the built paths:
#
#   check_least_bodies.sh table <library.a> <ns::TABLE> <slots> <empty> [<later>]
#     every slot of the command table <ns::TABLE> (pointers) names a handler
#     that no pending file defines, and exactly <empty> slots are empty;
#     <later> lists (n,n,...) the slots whose commands a subsystem not built
#     yet specifies: their least bodies stand there until it lands, and the
#     check fails once one of them no longer does, so that the list shrinks;
#   check_least_bodies.sh names <library.a>...
#     no two least bodies share a name with different signatures, and no
#     least body shares its name with a definition outside the pending files;
#   check_least_bodies.sh tables <library.a> <kept.txt>
#     no table the built units reach (a process, command, step or
#     application table, a gimmick row: any data that holds a function's
#     address) holds a least body, but the ones <kept.txt> lists, one line
#     each: <table> <least body> <the real definition's name, or - when no
#     Part defines the operation>; the check fails when a listed least body
#     stands in a table while its real definition is built, and when a
#     listed one is no longer there;
#   check_least_bodies.sh report <out.txt> <library.a>
#     writes every least body that a unit of the library calls or takes the
#     address of, with the unit and the function or table that does, one
#     line each; prints the counts.
set -euo pipefail

# One line per definition and per reference of each member, from the
# symbol tables and relocations (debug sections left out):
#   D <member> <section> <value> <size> <bind> <type> <name>
#   R <member> <section> <offset> <name>
#   S <member> <section> <offset> <target section> <addend>  (a reference
#     to a place in a section of the member itself, such as a file-local
#     function)
# Values and offsets in decimal, sections by index.
scan() {
  readelf -W -S -s -r "$1" | awk -v q="'" '
    function hex(s,   i, c, v) {
      sub(/^0x/, "", s)
      v = 0
      for (i = 1; i <= length(s); i++) { c = index("0123456789abcdef", tolower(substr(s, i, 1))); v = v * 16 + c - 1 }
      return v
    }
    /^File: / { member = $0; sub(/^.*\(/, "", member); sub(/\)$/, "", member); delete inf; delete name; next }
    /^  \[ *[0-9]+\] / {
      line = $0; sub(/^  \[ */, "", line); nr = line + 0; sub(/^[0-9]+\] /, "", line)
      split(line, f, " "); name[nr] = f[1]
      if (f[2] == "RELA" || f[2] == "REL") inf[f[1]] = $(NF - 1)
      next
    }
    /^Relocation section / {
      s = substr($0, index($0, q) + 1); s = substr(s, 1, index(s, q) - 1)
      target = (s in inf && s !~ /debug/) ? inf[s] : -1
      next
    }
    /^[0-9a-f]+ +[0-9a-f]+ +R_/ {
      if (target >= 0 && NF >= 5 && $5 != "+" && $5 !~ /^\./) print "R", member, target, hex($1), $5
      else if (target >= 0 && NF >= 7 && $5 ~ /^\./ && $6 == "+") {
        for (k in name) if (name[k] == $5) { print "S", member, target, hex($1), k, hex($7); break }
      }
      next
    }
    /^ *[0-9]+: [0-9a-f]+ / {
      if ($7 == "UND" || $7 == "ABS" || NF < 8) next
      if ($4 != "FUNC" && $4 != "OBJECT") next
      size = $3 ~ /^0x/ ? hex($3) : $3 + 0
      print "D", member, $7, hex($2), size, $5, $4, $8
    }'
}

is_pending='^pending[^/]*\.o$'

case "${1:-}" in
table)
  lib=$2 table=$3 slots=$4 empty=$5 later=${6:-}
  ns=${table%%::*} sym=${table#*::}
  mangled="_ZN${#ns}${ns}${#sym}${sym}E"
  out=$(scan "$lib" | awk -v t="$mangled" -v slots="$slots" -v pend="$is_pending" -v later="$later" '
    BEGIN { n = split(later, l, ","); for (i = 1; i <= n; i++) allowed[l[i] + 0] = 1; n = 0 }
    $1 == "D" && $2 ~ pend && $6 == "GLOBAL" { least[$8] = 1 }
    $1 == "D" && $8 == t { tm = $2; ts = $3; tv = $4; tz = $5 }
    $1 == "R" { n++; rm[n] = $2; rs[n] = $3; ro[n] = $4; rn[n] = $5 }
    END {
      if (tm == "") { print "ERROR no definition of the table"; exit }
      if (tz != slots * 8) { print "ERROR the table has " tz / 8 " slots, not " slots; exit }
      for (i = 1; i <= n; i++)
        if (rm[i] == tm && rs[i] == ts && ro[i] >= tv && ro[i] < tv + tz) {
          slot = int((ro[i] - tv) / 8)
          filled++
          if (!(rn[i] in least)) { if (slot in allowed) print "BUILT " slot " " rn[i]; continue }
          if (slot in allowed) later_left++
          else print "LEAST " slot " " rn[i]
        }
      print "FILLED " filled + 0
      print "LATER " later_left + 0
    }')
  if grep -q '^ERROR' <<<"$out"; then
    echo "$lib: $table: $(grep '^ERROR' <<<"$out" | cut -d' ' -f2-)"
    exit 1
  fi
  filled=$(awk '$1 == "FILLED" { print $2 }' <<<"$out")
  left=$(awk '$1 == "LATER" { print $2 }' <<<"$out")
  fail=0
  if grep -q '^LEAST' <<<"$out"; then
    echo "$lib: slots of $table that name a least body:"
    grep '^LEAST' <<<"$out" | cut -d' ' -f2- | c++filt | sed 's/^/  slot /'
    fail=1
  fi
  if grep -q '^BUILT' <<<"$out"; then
    echo "$lib: slots of $table listed as later subsystems' that now name a built handler (list them no more):"
    grep '^BUILT' <<<"$out" | cut -d' ' -f2- | c++filt | sed 's/^/  slot /'
    fail=1
  fi
  if [ $((slots - filled)) -ne "$empty" ]; then
    echo "$lib: $table has $((slots - filled)) empty slots, not $empty"
    fail=1
  fi
  [ $fail -eq 0 ] && echo "$table: $slots slots: $((filled - left)) handlers of built units, $left least bodies of later subsystems' commands ($later), $((slots - filled)) empty"
  exit $fail
  ;;
names)
  shift
  # Strong global definitions of every library: <P|B> <library(member)> <name>.
  defs=$(for a in "$@"; do
    scan "$a" | awk -v lib="$(basename "$a")" -v pend="$is_pending" '
      $1 == "D" && $6 == "GLOBAL" { print ($2 ~ pend ? "P" : "B") "\t" lib "(" $2 ")\t" $8 }'
  done | sort -u | c++filt)
  out=$(awk -F'\t' '
    { key = $3; sub(/\(.*$/, "", key) }
    $1 == "P" { if (key in sig && sig[key] != $3) two[key] = two[key] "\n    " sig[key] "\n    " $3
                sig[key] = $3; at[key] = $2 }
    $1 == "B" { real[key] = real[key] "\n    " $3 " in " $2 }
    END {
      for (k in two) print "two signatures of the least body " k ":" two[k]
      for (k in sig) if (k in real) print "the least body " sig[k] " in " at[k] " shares its name with" real[k]
    }' <<<"$defs")
  if [ -n "$out" ]; then
    echo "$out"
    exit 1
  fi
  echo "least bodies: $(grep -c '^P' <<<"$defs") in $# libraries, one signature each, no name of a real definition"
  ;;
tables)
  lib=$2 allowed=$3
  # Every table of the library's code that the built units reach (defined
  # in a built unit, or a pending file's table that one of them names), and
  # each of its places that holds a least body: <table> <offset> <body>.
  rows=$(scan "$lib" | awk -v pend="$is_pending" '
    $1 == "D" { d++; dm[d] = $2; ds[d] = $3; dv[d] = $4; dz[d] = $5; db[d] = $6; dt[d] = $7; dn[d] = $8
                if ($7 == "FUNC") { at[$2 SUBSEP $3 SUBSEP $4] = $8; if ($2 ~ pend) least[$8] = 1; else if ($6 == "GLOBAL") real[$8] = 1 } }
    $1 == "R" { r++; rm[r] = $2; rs[r] = $3; ro[r] = $4; rn[r] = $5; if ($2 !~ pend) named[$5] = 1 }
    $1 == "S" { r++; rm[r] = $2; rs[r] = $3; ro[r] = $4; place[r] = $2 SUBSEP $5 SUBSEP $6 }
    END {
      for (j = 1; j <= r; j++) if (j in place) rn[j] = at[place[j]]
      for (i = 1; i <= d; i++) {
        if (dt[i] != "OBJECT" || dz[i] == 0) continue
        if (dm[i] ~ pend && !(dn[i] in named)) continue
        key = dm[i] SUBSEP ds[i]; c = ++count[key]; obj[key, c] = i
      }
      for (j = 1; j <= r; j++) {
        if (!(rn[j] in least)) continue
        key = rm[j] SUBSEP rs[j]
        for (c = 1; c <= count[key]; c++) {
          i = obj[key, c]
          if (ro[j] >= dv[i] && ro[j] < dv[i] + dz[i]) print dn[i] "\t" ro[j] - dv[i] "\t" rn[j]
        }
      }
      for (k in real) print "REAL\t" k
    }' | c++filt | sed -E 's/(^|\t)[A-Za-z_][A-Za-z0-9_]*::/\1/g; s/\(.*//' | sort -u)
  out=$(awk -F'\t' '
    FILENAME == ARGV[1] { if ($0 ~ /^#/ || NF < 3) next; key = $1 "\t" $2; want[key] = $3; next }
    $1 == "REAL" { real[$2] = 1; next }
    { key = $1 "\t" $3; seen[key] = 1
      if (!(key in want)) print "LEAST\t" $1 "\t" $2 "\t" $3
      else { kept[key] = 1; stay++ } }
    END {
      for (k in kept) if (want[k] != "-" && (want[k] in real)) { print "REAL\t" k "\t" want[k]; stay-- }
      for (k in want) if (!(k in seen)) print "GONE\t" k
      print "STAY\t" stay + 0
    }' <(grep -v '^[[:space:]]*$' "$allowed" | sed -E 's/[[:space:]]+/\t/g') <(printf '%s\n' "$rows" | grep .))
  fail=0
  if grep -q '^LEAST' <<<"$out"; then
    echo "$(basename "$lib"): tables that name a least body the list of kept ones ($allowed) does not hold:"
    grep '^LEAST' <<<"$out" | awk -F'\t' '{ print "  " $2 " at byte " $3 ": " $4 }'
    fail=1
  fi
  if grep -q '^REAL' <<<"$out"; then
    echo "$(basename "$lib"): tables that still name a least body although its real definition is built (queue the real one):"
    grep '^REAL' <<<"$out" | awk -F'\t' '{ print "  " $2 ": " $3 " while " $4 " exists" }'
    fail=1
  fi
  if grep -q '^GONE' <<<"$out"; then
    echo "$(basename "$lib"): kept entries that no table names any more (take them off $allowed):"
    grep '^GONE' <<<"$out" | awk -F'\t' '{ print "  " $2 ": " $3 }'
    fail=1
  fi
  [ $fail -eq 0 ] && echo "tables: $(awk -F'\t' '$1 == "STAY" { print $2 }' <<<"$out") places hold kept least bodies, none whose real definition is built"
  exit $fail
  ;;
report)
  out=$2 lib=$3
  rows=$(scan "$lib" | awk -v pend="$is_pending" '
    $1 == "D" && $2 ~ pend && $6 == "GLOBAL" { least[$8] = 1 }
    $1 == "D" && $2 !~ pend { d++; dm[d] = $2; ds[d] = $3; dv[d] = $4; dz[d] = $5; dn[d] = $8 }
    $1 == "R" && $2 !~ pend { r++; rm[r] = $2; rs[r] = $3; ro[r] = $4; rn[r] = $5 }
    END {
      for (i = 1; i <= d; i++) { key = dm[i] SUBSEP ds[i]; c = ++count[key]; idx[key, c] = i }
      for (i = 1; i <= r; i++) {
        if (!(rn[i] in least)) continue
        key = rm[i] SUBSEP rs[i]; caller = ""; best = -1
        for (c = 1; c <= count[key]; c++) {
          j = idx[key, c]
          if (ro[i] >= dv[j] && ro[i] < dv[j] + dz[j] && (best < 0 || dz[j] < best)) { caller = dn[j]; best = dz[j] }
        }
        if (caller == "") caller = "(section " rs[i] ")"
        print rn[i] "\t" rm[i] "\t" caller
      }
    }' | c++filt | sort -u)
  bodies=$(cut -f1 <<<"$rows" | grep -c . || true)
  tmp="$out.tmp$$"
  {
    echo "# Least bodies that the units of $(basename "$lib") call, with each caller:"
    echo "# least body <tab> unit <tab> calling function or table"
    printf '%s\n' "$rows" | grep . || true
  } >"$tmp"
  mv "$tmp" "$out"
  distinct=$(cut -f1 <<<"$rows" | grep . | sort -u | wc -l)
  units=$(cut -f2 <<<"$rows" | grep . | sort -u | wc -l)
  echo "$(basename "$lib"): $distinct least bodies called from $units units, $bodies calls in all; listed in $out"
  echo "calls per unit:"
  cut -f2 <<<"$rows" | grep . | sort | uniq -c | sort -rn | awk '{ printf "  %5d %s\n", $1, $2 }'
  ;;
*)
  echo "usage: check_least_bodies.sh table|names|report ..." >&2
  exit 2
  ;;
esac
