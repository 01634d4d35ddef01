#!/bin/sh
# A parent and a child wm_peer started at the same moment, <runs> times
# over: the child may knock before the parent listens, and every run must
# still link and end its session. Each run's port is one the system had
# free, given to both. Prints how many runs linked.
#   run_same_moment.sh <wm_peer> [<folder for the logs>] [<runs>]
peer="$1"
out="${2:-.}"
runs="${3:-10}"
hlog="$out/wm_same_host.log"
clog="$out/wm_same_client.log"
linked=0
i=0
while [ $i -lt "$runs" ]; do
  i=$((i + 1))
  port=$("$peer" --free-port) || { echo "no free port"; exit 1; }
  "$peer" --net-host --quiet --port "$port" > "$hlog" 2>&1 &
  host=$!
  "$peer" --net-client --quiet --port "$port" > "$clog" 2>&1 &
  client=$!
  wait $client
  crc=$?
  wait $host
  prc=$?
  if [ "$prc" = 0 ] && [ "$crc" = 0 ] && grep -q "NET: Received join response. AID 1." "$clog"; then
    linked=$((linked + 1))
  else
    echo "run $i on port $port: parent $prc, child $crc"
    cat "$hlog" "$clog"
  fi
done
echo "$linked of $runs runs started at the same moment linked"
[ "$linked" = "$runs" ]
