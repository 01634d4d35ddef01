#!/bin/sh
# A download-play parent announcing a small program over the link, and a
# second instance that must see its beacons in the host's player record.
# Each step waits on the other's progress, never on the clock: the watcher
# starts once the parent announces, and the parent announces until the
# watcher is done (their time-outs only guard against a hang). The parent
# takes a free port from the system; the watcher is given the one it names.
peer="$1"
out="${2:-.}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Header: ARM9 image of 0x400 bytes at 0x200, ARM7 image of 0x100 bytes at 0x600.
{
  head -c 32 /dev/zero
  printf '\000\002\000\000\000\000\000\002\000\000\000\002\000\004\000\000'
  printf '\000\006\000\000\000\000\020\002\000\000\020\002\000\001\000\000'
  head -c 1728 /dev/zero
} > "$dir/demo.bin"
: > "$dir/header.bin"
# A log of an earlier run must not be read for this one's.
: > "$out/mb_peer_host.log"
(cd "$dir" && exec "$peer" --net-host --quiet --port 0 --mb-parent demo.bin --mb-until "$dir/done" --timeout 15000) \
  > "$out/mb_peer_host.log" 2>&1 &
host=$!
i=0
while ! grep -q "^mb_peer: announcing" "$out/mb_peer_host.log" 2>/dev/null && kill -0 $host 2>/dev/null &&
  [ $i -lt 1500 ]; do
  sleep 0.01
  i=$((i + 1))
done
. "$(dirname "$0")/../../wm/tests/peer/await.sh"
"$peer" --net-client --quiet --port "$(link_port "$out/mb_peer_host.log")" --mb-watch --timeout 6000 > "$out/mb_peer_client.log" 2>&1
client=$?
: > "$dir/done"
wait $host
parent=$?
cat "$out/mb_peer_host.log" "$out/mb_peer_client.log"
[ "$parent" = 0 ] || { echo "parent ended with $parent"; exit 1; }
[ "$client" = 0 ] || { echo "watcher ended with $client"; exit 1; }
exit 0
