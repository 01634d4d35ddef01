#!/bin/sh
# Runs a parent and a child wm_peer on loopback; both must end with 0, and
# the join must have given the child AID 1. The parent takes a free port
# from the system; the child starts on it once the parent names it.
peer="$1"
out="${2:-.}"
hlog="$out/wm_peer_host.log"
clog="$out/wm_peer_client.log"
: > "$hlog"
. "$(dirname "$0")/await.sh"
"$peer" --net-host --port 0 > "$hlog" 2>&1 &
host=$!
if ! await "^wm_peer: the link is up on port" 5 "$hlog"; then
  kill -9 $host 2>/dev/null
  cat "$hlog"
  echo "the parent did not start"
  exit 1
fi
"$peer" --net-client --port "$(link_port "$hlog")" > "$clog" 2>&1
client=$?
wait $host
parent=$?
cat "$hlog" "$clog"
[ "$parent" = 0 ] || { echo "parent ended with $parent"; exit 1; }
[ "$client" = 0 ] || { echo "child ended with $client"; exit 1; }
grep -q "NET: Received join request. Assigning AID 1." "$hlog" || exit 1
grep -q "NET: Received join response. AID 1." "$clog" || exit 1
grep -q "^\[RECV\] 68656c6c6f" "$hlog" || exit 1
grep -q "^\[SEND\] 68656c6c6f" "$clog" || exit 1
exit 0
