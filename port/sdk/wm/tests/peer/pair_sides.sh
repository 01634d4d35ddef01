# The sides of a pair case of an engine's test program, sourced by the
# engine's pair script once it has set: engine (the logs' prefix), what (the
# case), suite (its disabled cases' suite), prog, out, consoles, lose,
# after, vanish, other, and peer (this folder). It makes the case's work
# folder (removed on exit) and the logs $out/<engine>_pair_<case>_<side>.log,
# and gives run_sides, which starts the parent, then its children on the
# port the parent names, and leaves their exits in prc, crc and lrc.
work=$(mktemp -d "${TMPDIR:-/tmp}/qzpair-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
# The later children of cases of more than two consoles: child2 to child4.
later=""
k=2
while [ $k -lt $consoles ]; do later="$later child$k"; k=$((k + 1)); done
mkdir "$work/parent" "$work/child"
plog="$out/${engine}_pair_${what}_parent.log"
clog="$out/${engine}_pair_${what}_child.log"
: > "$plog"
: > "$clog"
for r in $later; do mkdir "$work/$r"; : > "$out/${engine}_pair_${what}_$r.log"; done
. "$peer/await.sh"
# The parent's port: 0 asks the system for a free one, which the parent
# names; its children are given that one.
port=0
side() {
  NET_PAIR_ROLE=$1 NET_PAIR_CLOCK="$work/clock" NET_PAIR_CONSOLES=$consoles NET_PAIR_LOSE=$lose NET_PAIR_AFTER=$after NET_PAIR_VANISH=$vanish NET_PAIR_OTHER=$other NET_PAIR_PORT=$port TMPDIR="$work/$1" \
    "$prog" --gtest_also_run_disabled_tests --gtest_filter="$suite.DISABLED_$2"
}
run_sides() {
  side parent Parent > "$plog" 2>&1 &
  parent=$!
  if ! await "net_pair: parent listening" 20 "$plog"; then
    kill -9 $parent 2>/dev/null
    cat "$plog"
    echo "the parent did not start"
    exit 1
  fi
  port=$(sed -n 's/^net_pair: parent listening on port \([0-9]*\)$/\1/p' "$plog" | head -n 1)
  side child Child > "$clog" 2>&1 &
  child=$!
  # Each later child joins the host's link once the one before has, as
  # consoles come to a gathering one after another.
  before=child
  pids=""
  for r in $later; do
    await "net_pair: $before joined the link" 20 "$out/${engine}_pair_${what}_$before.log"
    side $r Child > "$out/${engine}_pair_${what}_$r.log" 2>&1 &
    pids="$pids $!"
    before=$r
  done
  wait $child
  crc=$?
  # The first later child that failed, if any.
  lrc=0
  for pid in $pids; do
    wait $pid
    rc=$?
    [ "$lrc" = 0 ] && lrc=$rc
  done
  wait $parent
  prc=$?
}
