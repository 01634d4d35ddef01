#!/bin/sh
# Runs a parent and a child wm_peer on loopback; both must end with 0, and
# the join must have given the child AID 1.
peer="$1"
out="${2:-.}"
"$peer" --net-host > "$out/wm_peer_host.log" 2>&1 &
host=$!
sleep 0.3
"$peer" --net-client > "$out/wm_peer_client.log" 2>&1
client=$?
wait $host
parent=$?
cat "$out/wm_peer_host.log" "$out/wm_peer_client.log"
[ "$parent" = 0 ] || { echo "parent ended with $parent"; exit 1; }
[ "$client" = 0 ] || { echo "child ended with $client"; exit 1; }
grep -q "NET: Received join request. Assigning AID 1." "$out/wm_peer_host.log" || exit 1
grep -q "NET: Received join response. AID 1." "$out/wm_peer_client.log" || exit 1
grep -q "^\[RECV\] 68656c6c6f" "$out/wm_peer_host.log" || exit 1
grep -q "^\[SEND\] 68656c6c6f" "$out/wm_peer_client.log" || exit 1
exit 0
