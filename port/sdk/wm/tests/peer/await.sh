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
