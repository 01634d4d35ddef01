#!/usr/bin/env bash
# A test program's linker wraps, from a list that names each function as its
# header declares it. The list, one item a line:
#   # ...                      a comment
#   include <header>           a header the names below are declared in
#   [<program>]                the wraps of one program follow
#   Name(Type *, u32)          a function of the copy's namespace
#   ::Name(const char *)       a function at global scope (the SDK, the host)
# The compiler, not the list, names each one's symbol: "source" writes a unit
# that takes each function's address by its parameter types (an entry that no
# declaration matches fails to compile at its line of the list); "names"
# reads the symbols from that unit's object and writes one response file of
# --wrap options per program and the table "check" reads. "check" fails when
# a wrap no longer binds: the copy (for a global name, the program) no longer
# defines the symbol, the program defines no stand-in for it, or it defines a
# stand-in no entry wraps.
#   link_wraps.sh source <list> <namespace> <list name in messages> <out.cpp>
#   link_wraps.sh names <list> <object> <out dir>
#   link_wraps.sh check <names table> <copy library> <program>...
set -euo pipefail

# The list's items as "<line>|<program>|<global 0/1>|<name>|<parameters>|<entry>",
# and its headers as "include|<header>".
parse() {
  awk '
    { sub(/[ \t\r]+$/, ""); line = $0; sub(/^[ \t]+/, "", line) }
    line == "" || line ~ /^#/ { next }
    line ~ /^include[ \t]/ { sub(/^include[ \t]+/, "", line); print "include|" line; next }
    line ~ /^\[[A-Za-z0-9_]+\]$/ { program = substr(line, 2, length(line) - 2); next }
    {
      if (program == "") { print FILENAME ":" NR ": an entry before the first [program]" > "/dev/stderr"; bad = 1; next }
      open = index(line, "(")
      if (open == 0 || substr(line, length(line)) != ")") {
        print FILENAME ":" NR ": not a declaration Name(types): " line > "/dev/stderr"; bad = 1; next
      }
      name = substr(line, 1, open - 1); sub(/[ \t]+$/, "", name)
      params = substr(line, open + 1, length(line) - open - 1)
      global = 0
      if (substr(name, 1, 2) == "::") { global = 1; name = substr(name, 3) }
      if (name !~ /^[A-Za-z_][A-Za-z0-9_]*$/) { print FILENAME ":" NR ": not a function name: " name > "/dev/stderr"; bad = 1; next }
      if (params ~ /^[ \t]*void[ \t]*$/) params = ""
      print NR "|" program "|" global "|" name "|" params "|" line
    }
    END { exit bad }' "$1"
}

case "${1:-}" in
source)
  list=$2 ns=$3 shown=$4 out=$5
  items=$(parse "$list")
  {
    echo "// Made by link_wraps.sh from $shown: each entry's function, chosen by its"
    echo "// parameter types, so that the compiler names the symbol the link wraps."
    grep '^include|' <<<"$items" | cut -d'|' -f2- | sort -u | sed 's/.*/#include "&"/'
    echo "namespace {"
    echo "template <class... A> struct QzWrapped {"
    echo "  template <class R> static constexpr auto pick(R (*f)(A...)) { return f; }"
    echo "};"
    echo "}  // namespace"
    echo "namespace $ns {"
    grep -v '^include|' <<<"$items" | sort -t'|' -k1,1n -u | while IFS='|' read -r line program global name params entry; do
      scope="$ns::"
      [ "$global" = 1 ] && scope="::"
      echo "#line $line \"$shown\""
      echo "extern \"C\" const auto qz_wrap_$line = QzWrapped<$params>::pick(&$scope$name);"
    done
    echo "}  // namespace $ns"
  } >"$out.tmp"
  if cmp -s "$out.tmp" "$out"; then rm "$out.tmp"; else mv "$out.tmp" "$out"; fi
  ;;
names)
  list=$2 object=$3 outdir=$4
  items=$(parse "$list" | grep -v '^include|')
  # Each entry's address lies in its own section (-fdata-sections), whose
  # one relocation names the symbol.
  syms=$(objdump -r "$object" | awk '
    /^RELOCATION RECORDS FOR \[/ {
      line = ""
      if (match($0, /qz_wrap_[0-9]+\]/)) line = substr($0, RSTART + 8, RLENGTH - 9)
      next
    }
    line != "" && $1 ~ /^[0-9a-f]+$/ && NF >= 3 { sym = $3; sub(/[-+]0x[0-9a-f]+$/, "", sym); print line "|" sym; line = "" }')
  table=$(awk -F'|' 'NR == FNR { sym[$1] = $2; next }
    {
      if (!($1 in sym)) { print "link_wraps.sh: no symbol for line " $1 " in the object" > "/dev/stderr"; bad = 1; next }
      print $1 "|" $2 "|" $3 "|" sym[$1] "|" $6
    }
    END { exit bad }' <(echo "$syms") <(echo "$items"))
  mkdir -p "$outdir"
  for program in $(cut -d'|' -f2 <<<"$table" | sort -u); do
    awk -F'|' -v p="$program" '$2 == p { print "--wrap=" $4 }' <<<"$table" >"$outdir/$program.wraps.tmp"
    # Unchanged files keep their time, so the programs are linked again only
    # when their wraps change.
    if cmp -s "$outdir/$program.wraps.tmp" "$outdir/$program.wraps"; then
      rm "$outdir/$program.wraps.tmp"
    else
      mv "$outdir/$program.wraps.tmp" "$outdir/$program.wraps"
    fi
  done
  echo "$table" >"$outdir/wraps.names.tmp"
  mv "$outdir/wraps.names.tmp" "$outdir/wraps.names"
  ;;
check)
  table=$2 copy=$3
  shift 3
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  nm --defined-only -g "$copy" | awk 'NF == 3 && $2 ~ /^[TW]$/ { print $3 }' >"$tmp/copy"
  fail=0
  for prog in "$@"; do
    program=$(basename "$prog")
    # Parts the compiler split off a function (.cold, .part.N) are not stand-ins.
    nm --defined-only "$prog" | awk 'NF == 3 && $2 ~ /^[TtWw]$/ && $3 !~ /\./ { print $3 }' >"$tmp/prog"
    report=$(awk -F'|' -v p="$program" -v copy="$(basename "$copy")" '
      kind == "copy" { incopy[$0] = 1; next }
      kind == "prog" { inprog[$0] = 1; if (substr($0, 1, 7) == "__wrap_") standin[substr($0, 8)] = 1; next }
      $2 != p { next }
      {
        entry = $5; for (i = 6; i <= NF; i++) entry = entry "|" $i
        where = "line " $1 ": " entry
        if ($4 in seen) print "  " where ": " $4 " is wrapped already at line " seen[$4]
        seen[$4] = $1
        if ($3 == 0 && !($4 in incopy)) print "  " where ": " copy " no longer defines " $4
        if ($3 == 1 && !($4 in inprog)) print "  " where ": the program no longer defines " $4
        if (!($4 in standin)) print "  " where ": the program has no __wrap_" $4 " to stand in for it"
      }
      END { for (s in standin) if (!(s in seen)) print "  __wrap_" s ": the program stands in for " s ", which no entry wraps" }
    ' kind=copy "$tmp/copy" kind=prog "$tmp/prog" kind=table "$table")
    n=$(awk -F'|' -v p="$program" '$2 == p' "$table" | wc -l)
    if [ -n "$report" ]; then
      echo "$program: wraps that do not bind:"
      echo "$report"
      fail=1
    else
      echo "$program: all $n wraps bind"
    fi
  done
  exit $fail
  ;;
*)
  echo "usage: link_wraps.sh source|names|check ..." >&2
  exit 2
  ;;
esac
