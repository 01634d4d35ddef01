#!/bin/sh
# A parent and a child wm_peer on loopback, on a port the parent takes from
# the system; once the child has joined and had its echo, the parent ends
# its session (end of MP, of the parent, of the manager), so that its record
# no longer says it is a parent, and its instance leaves the link without a
# word, as one that resets. The child must be told of the lost parent and
# refuse its sends.
peer="$1"
out="${2:-.}"
hlog="$out/wm_end_host.log"
clog="$out/wm_end_client.log"
: > "$hlog"
: > "$clog"
. "$(dirname "$0")/await.sh"
"$peer" --net-host --quiet --port 0 --timeout 30000 --end-parent > "$hlog" 2>&1 &
host=$!
if ! await "^wm_peer: the link is up on port" 60 "$hlog"; then
  kill -9 $host 2>/dev/null
  cat "$hlog"
  echo "the parent did not start"
  exit 1
fi
"$peer" --net-client --quiet --port "$(link_port "$hlog")" --timeout 30000 --lose-parent > "$clog" 2>&1 &
client=$!
wait $client
crc=$?
wait $host
hrc=$?
cat "$hlog" "$clog"
[ "$crc" = 0 ] || { echo "child ended with $crc"; exit 1; }
[ "$hrc" = 0 ] || { echo "parent ended with $hrc"; exit 1; }
grep -q "wm_peer: parent ended with its child joined" "$hlog" || exit 1
grep -q "NET: The parent is gone" "$clog" || { echo "the child was not told"; exit 1; }
grep -q "wm_peer: parent lost" "$clog" || exit 1
exit 0
