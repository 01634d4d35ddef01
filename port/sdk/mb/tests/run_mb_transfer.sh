#!/bin/sh
# A download-play parent and child on loopback, on a port the parent takes
# from the system: the child finds the offer, joins, takes the program and
# checks its segments against the file, and the parent sees it boot. Then a child that holds a
# copy with one byte of a segment damaged must refuse what it receives.
# Each step waits on the other's progress with a generous bound.
peer="$1"
out="${2:-.}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Header: ARM9 image of 0x400 bytes at 0x200, ARM7 image of 0x100 bytes at 0x600.
{
  head -c 32 /dev/zero
  printf '\000\002\000\000\000\000\000\002\000\000\000\002\000\004\000\000'
  printf '\000\006\000\000\000\000\020\002\000\000\020\002\000\001\000\000'
  head -c 448 /dev/zero
  head -c 1280 /dev/urandom
} > "$dir/demo.bin"
: > "$dir/header.bin"
# The copy the second child checks against: one ARM7 byte changed.
cp "$dir/demo.bin" "$dir/damaged.bin"
b=$(od -An -tu1 -j 1700 -N1 "$dir/demo.bin" | tr -d ' ')
printf "$(printf '\\%03o' $(((b + 1) % 256)))" | dd of="$dir/damaged.bin" bs=1 seek=1700 conv=notrunc 2>/dev/null
. "$(dirname "$0")/../../wm/tests/peer/await.sh"
# One parent, one child checking against $1; the child's exit code is left
# in $child, the parent's in $parent.
round() {
  hlog="$out/mb_transfer_host_$2.log"
  clog="$out/mb_transfer_client_$2.log"
  rm -f "$dir/done"
  : > "$hlog"
  (cd "$dir" && exec "$peer" --net-host --quiet --port 0 --mb-parent demo.bin --mb-until "$dir/done" \
    --timeout 240000) > "$hlog" 2>&1 &
  host=$!
  if ! await "^mb_peer: announcing" 60 "$hlog"; then
    kill -9 $host 2>/dev/null
    cat "$hlog"
    echo "the parent did not announce"
    exit 1
  fi
  (cd "$dir" && exec "$peer" --net-client --quiet --port "$(link_port "$hlog")" --mb-child "$1" --timeout 120000) > "$clog" 2>&1
  child=$?
  # A child that took the program boots: the parent sees it go.
  [ $child = 0 ] && await "^mb_peer: child 1 boots" 60 "$hlog"
  : > "$dir/done"
  wait $host
  parent=$?
  cat "$hlog" "$clog"
}
round "$dir/demo.bin" good
[ "$parent" = 0 ] || { echo "parent ended with $parent"; exit 1; }
[ "$child" = 0 ] || { echo "child ended with $child"; exit 1; }
grep -q "^mb_peer: program received and checked, 1280 bytes" "$out/mb_transfer_client_good.log" || exit 1
grep -q "^mb_peer: child 1 boots" "$out/mb_transfer_host_good.log" || exit 1
round "$dir/damaged.bin" damaged
[ "$child" != 0 ] || { echo "the damaged segment was taken"; exit 1; }
grep -q "^mb_peer: the segment loaded at 02100000 differs" "$out/mb_transfer_client_damaged.log" || exit 1
exit 0
