#!/bin/bash
# Runs a layer check with its exceptions file changed: without its first
# entry the check must fail naming that use, and with an entry for a use the
# tree doesn't have it must fail asking for the line to go.
#   refuses.sh <python> <layers.py> <kind> <source dir> <build dir> <exceptions> [args...]
set -u
py=$1 tool=$2 kind=$3 src=$4 build=$5 list=$6
shift 6
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
first=$(grep -v -e '^#' -e '^[[:space:]]*$' "$list" | head -n 1)
if [ -z "$first" ]; then
  echo "$list lists nothing to leave out"
  exit 1
fi
read -r a b rest <<<"$first"
fail=0
# Without the first entry (the first name of its list, if it lists several).
awk -v line="$first" 'BEGIN { done = 0 } !done && $0 == line { done = 1; next } { print }' "$list" >"$dir/less.txt"
if [ "$kind" = links ] && [[ "$b" == *,* ]]; then
  echo "$a ${b#*,} $rest" >>"$dir/less.txt"
  b=${b%%,*}
fi
out=$("$py" "$tool" "$kind" "$src" "$build" "$dir/less.txt" "$@")
rc=$?
if [ $rc -eq 0 ] || ! grep -q -F -- "$a $b" <<<"$(grep 'is not an allowed exception' <<<"$out")"; then
  echo "a use left out of the list passed the $kind check:"
  echo "$out" | tail -n 5
  fail=1
fi
# With an entry the tree doesn't need.
cp "$list" "$dir/more.txt"
case $kind in
  calls) echo "qvt_os qzcore no_such_name_qz why" >>"$dir/more.txt" ;;
  *) echo "port/no/such_file.cpp port/no/such_header.h why" >>"$dir/more.txt" ;;
esac
out=$("$py" "$tool" "$kind" "$src" "$build" "$dir/more.txt" "$@")
rc=$?
if [ $rc -eq 0 ] || ! grep -q 'is no longer used' <<<"$out"; then
  echo "an entry for no use passed the $kind check:"
  echo "$out" | tail -n 5
  fail=1
fi
[ $fail -eq 0 ] && echo "the $kind check refuses an unlisted use and an unneeded entry"
exit $fail
