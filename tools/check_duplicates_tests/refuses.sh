#!/usr/bin/env bash
# Plants a member of another library of the list into <library.a> (a copy,
# in a scratch folder) and runs the duplicate check over the list with the
# copy in its place: it must fail and name the library. The check must pass
# on the list as it is.
#   refuses.sh <library.a> <library.a of the list>...
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
target=$1; shift
found=0
for a in "$@"; do [ "$a" = "$target" ] && found=1; done
if [ $found = 0 ]; then
  echo "$(basename "$target") is not among the checked libraries"
  exit 1
fi
bash "$here/check_duplicates.sh" "$@" >/dev/null || { echo "the check fails on the list as it is"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The donor: the first other library with a member that defines a function.
member=""
for a in "$@"; do
  [ "$a" = "$target" ] && continue
  m=$(nm --defined-only -g -A "$a" 2>/dev/null | awk '$2 == "T" && !m { split($1, p, ":"); m = p[2] } END { print m }')
  if [ -n "$m" ]; then
    (cd "$scratch" && ar x "$a" "$m")
    member=$scratch/$m
    donor=$a
    break
  fi
done
[ -n "$member" ] || { echo "no library to take a function from"; exit 1; }
mkdir "$scratch/planted"
planted=$scratch/planted/$(basename "$target")
cp "$target" "$planted"
ar rs "$planted" "$member" 2>/dev/null
list=()
for a in "$@"; do
  if [ "$a" = "$target" ]; then list+=("$planted"); else list+=("$a"); fi
done
if out=$(bash "$here/check_duplicates.sh" "${list[@]}"); then
  echo "a member of $(basename "$donor") planted in $(basename "$target") was not found"
  exit 1
fi
if ! grep -q " $(basename "$target")" <<<"$out"; then
  echo "the report does not name $(basename "$target"):"
  printf '%s\n' "$out" | head -5
  exit 1
fi
echo "refused: a member of $(basename "$donor") planted in $(basename "$target")"
