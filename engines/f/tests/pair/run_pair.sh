#!/bin/sh
# One pair case: a parent and a child instance of the engine's test program,
# each running its side's disabled case, on loopback (the sides' runner is
# the wireless manager's shared pair_sides.sh). Both logs are printed, both
# exits and the lines that show what each side saw are checked. Each side
# bounds its own waits.
#   run_pair.sh <case> <f_tests> [<folder for the logs>]
what="$1"
prog="$2"
out="${3:-.}"
lose=""
vanish=""
after=""
other=""
consoles=2
case "$what" in
  link) suite=WirelessPair ;;
  *) echo "no pair case $what"; exit 2 ;;
esac
engine=f
peer="$(dirname "$0")/../../../../port/sdk/wm/tests/peer"
. "$peer/pair_sides.sh"
run_sides
cat "$plog" "$clog"
[ "$prc" = 0 ] || { echo "the parent ended with $prc"; exit 1; }
[ "$crc" = 0 ] || { echo "the child ended with $crc"; exit 1; }
need() {
  grep -q "^net_pair: $1\$" "$2" || { echo "missing in $2: net_pair: $1"; exit 1; }
}
need "parent started on a measured channel" "$plog"
need "child found the parent's beacon: comm type 1, trainer 0x12345678" "$clog"
need "child connected" "$clog"
need "child stayed connected" "$clog"
need "parent saw machine 1 leave" "$plog"
need "child left" "$clog"
need "parent ended the wireless layer" "$plog"
need "parent done" "$plog"
need "child done" "$clog"
exit 0
