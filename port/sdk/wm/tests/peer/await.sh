# The scripts of two-instance sessions wait on a line of a peer's log:
# await <line> <seconds> <file> waits up to that long for it (1 when it
# never comes).
await() {
  n=0
  while ! grep -q "$1" "$3" 2>/dev/null; do
    n=$((n + 1))
    [ $n -gt $(($2 * 10)) ] && return 1
    sleep 0.1
  done
}
# The port a parent started with port 0 took, from its log line
# "wm_peer: the link is up on port N" (empty before it says so).
link_port() {
  sed -n 's/^wm_peer: the link is up on port \([0-9]*\)$/\1/p' "$1" | head -n 1
}
