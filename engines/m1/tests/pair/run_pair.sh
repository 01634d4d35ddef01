#!/bin/sh
# One pair case: a parent and a child instance of the engine's test program,
# each running its side's disabled case through the game's start-up and
# loop, on loopback (the sides' runner is the wireless manager's shared
# pair_sides.sh). Both logs are printed, both exits and the lines that show
# what each side saw are checked. Each side bounds its own waits.
#   run_pair.sh <case> <m1_tests> [<folder for the logs>]
what="$1"
prog="$2"
out="${3:-.}"
lose=""
vanish=""
after=""
other=""
consoles=2
child_rc=0
parent_rc=0
case "$what" in
  link) suite=NetPair ;;
  lost) suite=NetPair; lose=1; child_rc=137 ;;
  search) suite=NetPairSearch ;;
  reset) suite=NetPairReset ;;
  *) echo "no pair case $what"; exit 2 ;;
esac
engine=m1
peer="$(dirname "$0")/../../../../port/sdk/wm/tests/peer"
. "$peer/pair_sides.sh"
run_sides
cat "$plog" "$clog"
[ "$prc" = "$parent_rc" ] || { echo "the parent ended with $prc, not $parent_rc"; exit 1; }
[ "$crc" = "$child_rc" ] || { echo "the child ended with $crc, not $child_rc"; exit 1; }
need() {
  grep -q "^net_pair: $1\$" "$2" || { echo "missing in $2: net_pair: $1"; exit 1; }
}
case "$what" in
  link)
    need "child found the parent's beacon" "$clog"
    for side in parent child; do
      log="$out/m1_pair_${what}_${side}.log"
      need "$side negotiated" "$log"
      need "$side got the game command of 20 bytes" "$log"
      need "$side got the large command of 70 bytes" "$log"
      need "$side released at timing pair (27, 10)" "$log"
      need "$side each command came once" "$log"
    done
    need "parent connected as machine 0" "$plog"
    need "child connected as machine 1" "$clog"
    need "parent got user data CHILD_" "$plog"
    need "child got user data PARENT" "$clog"
    need "parent got the streamed block of 600 bytes whole" "$plog"
    need "child sent the streamed block" "$clog"
    ;;
  lost)
    need "child dies in the middle of the link" "$clog"
    grep -q "^net_pair: parent saw the lost child: error flag 1" "$plog" || { echo "no error flag"; exit 1; }
    grep -q "^net_pair: parent ended after" "$plog" || { echo "the parent did not end"; exit 1; }
    ;;
  search)
    for side in parent child; do
      grep -q "^net_pair: $side found the other's beacon after" "$out/m1_pair_${what}_${side}.log" ||
        { echo "the $side did not find the other"; exit 1; }
    done
    ;;
  reset)
    need "parent reset with the net system down: 0 QJL_HIDDoSoftReset" "$plog"
    # The host's link tells the child once the reset parent has left it.
    grep -q "^NET: The parent is gone" "$clog" || { echo "the child was not told"; exit 1; }
    grep -q "^net_pair: child noticed the parent gone" "$clog" || { echo "the child did not notice"; exit 1; }
    ;;
esac
need "parent done" "$plog"
[ -n "$lose" ] || need "child done" "$clog"
exit 0
