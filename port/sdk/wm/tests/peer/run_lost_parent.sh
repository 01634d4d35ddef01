#!/bin/sh
# A parent and a child wm_peer on loopback, on a port of their own; once the
# child has joined and had its echo, the parent is killed (SIGKILL, so it
# says nothing). The child must be told of the loss and refuse its sends.
# Every wait is on an event, with a generous bound.
peer="$1"
out="${2:-.}"
# Below the ephemeral range (32768 on), so no client socket of a test
# running beside this one can hold it.
port=$((20000 + $$ % 12000))
hlog="$out/wm_lost_host.log"
clog="$out/wm_lost_client.log"
: > "$hlog"
: > "$clog"
. "$(dirname "$0")/await.sh"
"$peer" --net-host --quiet --port $port --timeout 300000 > "$hlog" 2>&1 &
host=$!
if ! await "wm_peer: the link is up" 60 "$hlog"; then
  kill -9 $host 2>/dev/null
  cat "$hlog"
  echo "the parent did not start"
  exit 1
fi
"$peer" --net-client --quiet --port $port --timeout 90000 --lose-parent > "$clog" 2>&1 &
client=$!
if ! await "wm_peer: joined" 90 "$clog"; then
  kill -9 $host $client 2>/dev/null
  cat "$hlog" "$clog"
  echo "the child did not join"
  exit 1
fi
kill -9 $host
wait $host 2>/dev/null
wait $client
rc=$?
cat "$hlog" "$clog"
[ "$rc" = 0 ] || { echo "child ended with $rc"; exit 1; }
grep -q "NET: The parent is gone" "$clog" || exit 1
grep -q "wm_peer: parent lost" "$clog" || exit 1
exit 0
