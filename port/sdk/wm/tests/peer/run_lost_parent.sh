#!/bin/sh
# A parent and a child wm_peer on loopback, on a port the parent takes from
# the system; once the child has joined and had its echo, the parent is
# killed (SIGKILL, so it says nothing). The child must be told of the loss
# and refuse its sends. Every wait is on an event, with a generous bound.
# How long the notice took is printed; it must stay under 4 s: the link
# drops a peer silent for 1.5 s, and the bound leaves room for a loaded or
# sanitized build while staying well under the 5 s and more of ENet's own
# time-out that a lost parent took before.
peer="$1"
out="${2:-.}"
hlog="$out/wm_lost_host.log"
clog="$out/wm_lost_client.log"
: > "$hlog"
: > "$clog"
. "$(dirname "$0")/await.sh"
"$peer" --net-host --quiet --port 0 --timeout 300000 > "$hlog" 2>&1 &
host=$!
if ! await "^wm_peer: the link is up on port" 60 "$hlog"; then
  kill -9 $host 2>/dev/null
  cat "$hlog"
  echo "the parent did not start"
  exit 1
fi
"$peer" --net-client --quiet --port "$(link_port "$hlog")" --timeout 90000 --lose-parent > "$clog" 2>&1 &
client=$!
if ! await "wm_peer: joined" 90 "$clog"; then
  kill -9 $host $client 2>/dev/null
  cat "$hlog" "$clog"
  echo "the child did not join"
  exit 1
fi
killed=$(date +%s%3N)
kill -9 $host
wait $host 2>/dev/null
wait $client
rc=$?
cat "$hlog" "$clog"
[ "$rc" = 0 ] || { echo "child ended with $rc"; exit 1; }
grep -q "NET: The parent is gone" "$clog" || exit 1
grep -q "wm_peer: parent lost" "$clog" || exit 1
told=$(sed -n 's/^wm_peer: told of the lost parent at \([0-9]*\) ms$/\1/p' "$clog")
[ -n "$told" ] || { echo "the child did not say when it was told"; exit 1; }
echo "the child was told of the lost parent $((told - killed)) ms after the kill"
[ $((told - killed)) -lt 4000 ] || { echo "that is not within 4 s"; exit 1; }
exit 0
