#!/bin/sh
# One pair case: a parent and a child instance of the engine's test program,
# each running its side's disabled case, on loopback. The child starts once
# the parent listens, on the UDP port the parent took from the system (no
# other run holds it); both logs are printed, both exits and the lines that
# show what each side saw are checked. Each side bounds its own waits.
#   run_pair.sh <case> <m2_tests> [<folder for the logs>]
what="$1"
prog="$2"
out="${3:-.}"
lose=""
vanish=""
fatal=""
after=""
other=""
consoles=2
child_rc=0
parent_rc=0
case "$what" in
  network) suite=NetPair ;;
  network_vanish) suite=NetPair; vanish=1; parent_rc=137 ;;
  network_lost) suite=NetPair; lose=1; child_rc=137 ;;
  beacons) suite=NetPairBeacons ;;
  search) suite=NetPairSearch ;;
  union) suite=NetPairUnion ;;
  union_link) suite=NetPairUnionLink ;;
  union_room) suite=NetPairUnionRoom ;;
  union_colosseum) suite=NetPairUnionColosseum ;;
  union_colosseum_battle) suite=NetPairColosseumBattle ;;
  drawing) suite=NetPairDrawing ;;
  drawing_board) suite=NetPairDrawingBoard ;;
  spin_trade) suite=NetPairSpinTrade ;;
  spin_trade_leave) suite=NetPairSpinTrade; other=1 ;;
  spin_trade_three) suite=NetPairSpinTrade; consoles=3 ;;
  spin_trade_five) suite=NetPairSpinTrade; consoles=5 ;;
  spin_trade_five_leave) suite=NetPairSpinTrade; consoles=5; other=1 ;;
  infrared) suite=NetPairInfrared ;;
  infrared_lost) suite=NetPairInfrared; lose=1; child_rc=137 ;;
  compat_link) suite=CompatPair ;;
  live_irc) suite=LiveIrcPair ;;
  live_flow) suite=LiveFlowPair ;;
  live_flow_lost) suite=LiveFlowPair; lose=1; child_rc=137 ;;
  compat_games) suite=CompatGamesPair ;;
  compat_games_lost) suite=CompatGamesPair; lose=1; child_rc=137 ;;
  linked_save) suite=NetPairSave ;;
  linked_save_killed_before) suite=NetPairSave; lose=1; child_rc=137 ;;
  linked_save_killed_after) suite=NetPairSave; lose=1; after=1; child_rc=137 ;;
  irc_match) suite=NetPairIrcMatch ;;
  irc_match_other) suite=NetPairIrcMatch; other=1 ;;
  irc_match_lost) suite=NetPairIrcMatch; lose=1; child_rc=137 ;;
  irc_battle) suite=NetPairIrcBattle ;;
  subway_battle) suite=NetPairSubwayLinkBattle ;;
  gift) suite=MysteryPair ;;
  gift_app) suite=MysteryGiftPair ;;
  download) suite=MbParentPair ;;
  musical) suite=MusCommPair ;;
  musical_lost) suite=MusCommPair; lose=1; child_rc=137 ;;
  battle_select) suite=BattleSelectPair ;;
  fest_mission) suite=NetPairFestMission ;;
  fest_mission_lost) suite=NetPairFestMission; lose=1; child_rc=137 ;;
  trade) suite=NetPairTrade ;;
  trade_choice) suite=NetPairTrade; other=1 ;;
  trade_quit) suite=NetPairTrade; other=2 ;;
  trade_refuse) suite=NetPairTrade; other=3 ;;
  trade_done) suite=NetPairTrade; other=4 ;;
  trade_done_killed_before) suite=NetPairTrade; other=4; lose=1; child_rc=137 ;;
  trade_done_killed_after) suite=NetPairTrade; other=4; lose=1; after=1; child_rc=137 ;;
  trade_nego) suite=NetPairTradeNego ;;
  trade_nego_done) suite=NetPairTradeNego; other=1 ;;
  trade_nego_done_killed_before) suite=NetPairTradeNego; other=1; lose=1; fatal=1; child_rc=137 ;;
  trade_nego_done_killed_after) suite=NetPairTradeNego; other=1; lose=1; after=1; child_rc=137 ;;
  key_exchange) suite=KeySystemNetPair ;;
  key_flow) suite=KeySystemFlowPair ;;
  *) echo "no pair case $what"; exit 2 ;;
esac
engine=m2
peer="$(dirname "$0")/../../../../port/sdk/wm/tests/peer"
. "$peer/pair_sides.sh"
run_sides
cat "$plog" "$clog"
for r in $later; do cat "$out/m2_pair_${what}_$r.log"; done
[ "$prc" = "$parent_rc" ] || { echo "the parent ended with $prc, not $parent_rc"; exit 1; }
[ "$crc" = "$child_rc" ] || { echo "the child ended with $crc, not $child_rc"; exit 1; }
[ "$lrc" = 0 ] || { echo "a later child ended with $lrc, not 0"; exit 1; }
# The same turns and the same HP losses in each, on both machines.
same_turns() {
  pturns=$(sed -n 's/^net_pair: parent \(turn .*\)$/\1/p' "$plog")
  cturns=$(sed -n 's/^net_pair: child \(turn .*\)$/\1/p' "$clog")
  [ -n "$pturns" ] && [ "$pturns" = "$cturns" ] || { echo "the two machines saw different turns"; exit 1; }
}
need() {
  grep -q "^net_pair: $1\$" "$2" || { echo "missing in $2: net_pair: $1"; exit 1; }
}
case "$what" in
  network)
    need "parent met at timing point 3" "$plog"
    need "child met at timing point 3" "$clog"
    need "parent row 0 got 8 bytes" "$plog"
    need "parent row 1 got 300 bytes" "$plog"
    need "parent row 2 got 64 bytes" "$plog"
    need "parent row 3 got 2000 bytes" "$plog"
    need "parent large transfer of 20000 bytes whole" "$plog"
    need "child ended" "$clog"
    need "parent child left" "$plog"
    need "parent ended" "$plog"
    ;;
  network_vanish)
    need "parent vanishes in the middle of the connection" "$plog"
    grep -q "^net_pair: child recorded the lost parent once, error 20, and its frames went on" "$clog" ||
      { echo "the lost parent was not recorded"; exit 1; }
    ;;
  network_lost)
    need "child dies in the middle of the transfer" "$clog"
    grep -q "^net_pair: parent recorded the error, result 2" "$plog" || { echo "no error recorded"; exit 1; }
    need "parent showed the error and put the display back" "$plog"
    ;;
  beacons)
    need "parent logged the child once, by its second news" "$plog"
    need "child logged the parent once, by its second news" "$clog"
    ;;
  fest_mission)
    need "parent hosts the mission" "$plog"
    need "child joined the parent's mission from its field" "$clog"
    # 45 points of 40: 5 + 10 + 15 paid from level 0, 15 carried.
    need "parent ended the mission: completed 1, best total 45, best own 25, cleared level 1, level counter 3, points 15, hosted 1, joined 0, medal 227 0" "$plog"
    need "child ended the mission: completed 1, best total 45, best own 20, cleared level 1, level counter 3, points 15, hosted 0, joined 1, medal 227 1" "$clog"
    ;;
  trade)
    pboxes=$(sed -n 's/^net_pair: parent has \([0-9]*\) boxes$/\1/p' "$plog")
    cboxes=$(sed -n 's/^net_pair: child has \([0-9]*\) boxes$/\1/p' "$clog")
    [ -n "$pboxes" ] && [ "$pboxes" != "$cboxes" ] || { echo "the sides' box counts do not tell them apart"; exit 1; }
    need "parent reached the band, the other side has $cboxes boxes and its colour table arrived" "$plog"
    need "child reached the band, the other side has $pboxes boxes and its colour table arrived" "$clog"
    need "parent left together" "$plog"
    need "child left together" "$clog"
    ;;
  trade_choice)
    need "parent put up species 25 and saw species 7, from the party" "$plog"
    need "child put up species 7 and saw species 25, from the party" "$clog"
    need "parent both answered trade and went to the scene" "$plog"
    need "child both answered trade and went to the scene" "$clog"
    ;;
  trade_done)
    # The received record differs from the sent one only by what the trade writes (friendship, healing).
    grep -q "^net_pair: parent holds species 7 .*, its save species 7$" "$plog" || { echo "the parent does not hold the child's creature"; exit 1; }
    grep -q "^net_pair: child holds species 25 .*, its save species 25$" "$clog" || { echo "the child does not hold the parent's creature"; exit 1; }
    need "parent left together with result 3" "$plog"
    need "child left together with result 3" "$clog"
    ;;
  trade_done_killed_before)
    need "child dies before its commit" "$clog"
    need "parent ended with result 2, its party as before the trade" "$plog"
    ;;
  trade_done_killed_after)
    need "child dies after its commit" "$clog"
    need "parent ended with result 2, the trade kept" "$plog"
    ;;
  trade_quit)
    need "parent read codes 4 against 1" "$plog"
    need "child read codes 1 against 4" "$clog"
    need "parent is back on the band" "$plog"
    need "child is back on the band" "$clog"
    need "parent read codes 4 against 4" "$plog"
    need "child read codes 4 against 4" "$clog"
    need "parent left with result 3" "$plog"
    need "child left with result 3" "$clog"
    ;;
  trade_refuse)
    # The child's only creature is its last able fighter: code 5 against 2.
    need "parent read answers 2 against 5" "$plog"
    need "child read answers 5 against 2" "$clog"
    need "parent is back on the band" "$plog"
    need "child is back on the band" "$clog"
    ;;
  trade_nego)
    need "parent has the other's offers, species 25 and 7, and 2 of its own" "$plog"
    need "child has the other's offers, species 1 and 4, and 2 of its own" "$clog"
    need "parent picked species 25 for species 1" "$plog"
    need "child picked species 1 for species 25" "$clog"
    need "parent agreed and went on to the trade scene" "$plog"
    need "child agreed and went on to the trade scene" "$clog"
    ;;
  trade_nego_done)
    need "parent has the other's offer of species 7 and 1 of its own" "$plog"
    need "child has the other's offer of species 4 and 1 of its own" "$clog"
    need "parent looked at the other's offer's summary" "$plog"
    need "child looked at the other's offer's summary" "$clog"
    need "parent picked species 7 for species 4" "$plog"
    need "child picked species 4 for species 7" "$clog"
    need "parent holds species 7 made friendly, the one it picked, its save the same, 1 union trade recorded and the other's summary from country 3, it received species 4 and gave species 7" "$plog"
    need "child holds species 4 made friendly, the one it picked, its save the same, 1 union trade recorded and the other's summary from country 2, it received species 7 and gave species 4" "$clog"
    need "parent left together with result 3" "$plog"
    need "child left together with result 3" "$clog"
    ;;
  trade_nego_done_killed_before)
    need "child dies before its commit" "$clog"
    # The trade stays applied: online error 41's screen waits for a reset,
    # which the host's exit frame stands for.
    need "parent holds species 7 with the trade applied as its save starts" "$plog"
    grep -q "^qzport: communication error screen: message 41 " "$plog" || { echo "no online error 41"; exit 1; }
    grep -q "^qzport: exit-frame " "$plog" || { echo "the parent did not stay on the error screen"; exit 1; }
    ;;
  trade_nego_done_killed_after)
    need "child dies after its commit" "$clog"
    need "parent ended with result 2, online error 0, holding species 7" "$plog"
    ;;
  fest_mission_lost)
    need "child dies in the middle of the mission" "$clog"
    need "parent ended through the disconnect event with the child gone, completed 0" "$plog"
    ;;
  search)
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side searches" "$log"
      need "$side logged the other side within 600 frames" "$log"
      need "$side ended the search in order" "$log"
    done
    ;;
  union)
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side runs the union room" "$log"
      need "$side found the other side within 450 frames" "$log"
      need "$side ended the union room in order" "$log"
    done
    ;;
  union_room)
    need "child asked and linked as the choosing side" "$clog"
    need "parent was asked and got the offer" "$plog"
    need "child offered a trade and was told no" "$clog"
    need "parent could not take the trade with one creature and said so" "$plog"
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side got the other's trainer card" "$log"
      need "$side came back to choosing" "$log"
      need "$side left the group and walks about" "$log"
      need "$side ended the union room in order" "$log"
    done
    ;;
  union_colosseum)
    need "child offered battle 4" "$clog"
    need "parent was offered battle 4" "$plog"
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side walks about the colosseum with the other's member record" "$log"
      need "$side ended the union room in order" "$log"
    done
    ;;
  union_colosseum_battle)
    need "child offered battle 4" "$clog"
    need "parent was offered battle 4" "$plog"
    # The child asked: it leads the link as machine 0, on the first spot.
    need "child stands on spot 0" "$clog"
    need "parent stands on spot 1" "$plog"
    need "child fought the battle as client 0" "$clog"
    need "parent fought the battle as client 1" "$plog"
    same_turns
    # The parent's kit lead against the child's one slow creature.
    need "parent the battle's winner: client 1" "$plog"
    need "child the battle's winner: client 1" "$clog"
    need "parent showed the result screen as the winner" "$plog"
    need "child showed the result screen as the loser" "$clog"
    need "parent left the colosseum by its exit" "$plog"
    need "child saw the other leave and left the colosseum" "$clog"
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side walks about the colosseum after the battle" "$log"
      # The warp back puts every machine on the room's tile (11, 14).
      need "$side came back to the union room at (11, 14)" "$log"
      need "$side ended the union room in order" "$log"
    done
    ;;
  union_link)
    need "parent linked" "$plog"
    need "child linked" "$clog"
    need "child sent 4000 bytes and an activity" "$clog"
    need "parent dropped the 4000 bytes and took the activity after them" "$plog"
    need "parent dissolved the group, its own group done counted" "$plog"
    need "child dissolved the group, its own group done counted" "$clog"
    need "parent ended the union room in order" "$plog"
    need "child ended the union room in order" "$clog"
    ;;
  drawing)
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side linked" "$log"
      need "$side drew the child's stroke in its window" "$log"
      need "$side ended the board together" "$log"
      need "$side ended the union room in order" "$log"
    done
    need "parent made two requests in one frame, and sent the picture as 15 chunks, each after its echo" "$plog"
    need "child got both requests, and the picture's 15 chunks in its window" "$clog"
    ;;
  drawing_board)
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side linked" "$log"
      need "$side drew the child's stroke in its window" "$log"
      need "$side ended the board together" "$log"
      need "$side ended the union room in order" "$log"
    done
    ;;
  spin_trade)
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side linked" "$log"
      need "$side gathered 2 members and started" "$log"
      need "$side chose the second egg in the party list" "$log"
      need "$side saw both bumps and the game's end" "$log"
      need "$side holds the other's egg in its party and its save" "$log"
      need "$side ended the union room in order" "$log"
    done
    ;;
  spin_trade_three|spin_trade_five)
    logs=""
    for side in parent child $later; do
      log="$out/m2_pair_${what}_${side}.log"
      logs="$logs $log"
      need "$side linked" "$log"
      need "$side gathered $consoles members and started" "$log"
      need "$side chose the second egg in the party list" "$log"
      need "$side saw $consoles players bump and the game's end" "$log"
      need "$side holds another's egg in its party and its save" "$log"
      need "$side ended the union room in order" "$log"
      need "$side done" "$log"
    done
    # shellcheck disable=SC2086
    eggs=$(sed -n 's/^net_pair: [a-z0-9]* holds egg \([0-9]*\)$/\1/p' $logs | sort -u | wc -l)
    [ "$eggs" = "$consoles" ] || { echo "the $consoles consoles hold $eggs different eggs, not $consoles"; exit 1; }
    ;;
  spin_trade_five_leave)
    # The first child leaves the gathering; the other four gather on and play.
    need "child left the gathering" "$clog"
    need "child ended the union room in order" "$clog"
    logs=""
    for side in parent $later; do
      log="$out/m2_pair_${what}_${side}.log"
      logs="$logs $log"
      need "$side saw a member leave and gathered on" "$log"
      need "$side gathered 4 members and started" "$log"
      need "$side saw 4 players bump and the game's end" "$log"
      need "$side holds another's egg in its party and its save" "$log"
      need "$side ended the union room in order" "$log"
      need "$side done" "$log"
    done
    # shellcheck disable=SC2086
    eggs=$(sed -n 's/^net_pair: [a-z0-9]* holds egg \([0-9]*\)$/\1/p' $logs | sort -u | wc -l)
    [ "$eggs" = 4 ] || { echo "the four consoles that played hold $eggs different eggs, not 4"; exit 1; }
    ;;
  spin_trade_leave)
    need "child left the gathering" "$clog"
    need "parent was left alone and ended the gathering" "$plog"
    need "child ended the union room in order" "$clog"
    need "parent ended the union room in order" "$plog"
    ;;
  infrared)
    need "parent linked" "$plog"
    need "child linked" "$clog"
    need "parent got the child's commands and its huge one" "$plog"
    need "child got the parent's commands and its huge one" "$clog"
    need "parent ended" "$plog"
    need "child ended" "$clog"
    ;;
  subway_battle)
    need "parent fought the subway's battle as client 0 in style 1" "$plog"
    need "child fought the subway's battle as client 2 in style 1" "$clog"
    same_turns
    pout=$(sed -n "s/^net_pair: parent the subway's battle ended with outcome \([0-9]*\)$/\1/p" "$plog")
    cout=$(sed -n "s/^net_pair: child the subway's battle ended with outcome \([0-9]*\)$/\1/p" "$clog")
    [ -n "$pout" ] && [ "$pout" = "$cout" ] && [ "$pout" != 6 ] || { echo "the outcomes differ or the link broke: $pout $cout"; exit 1; }
    need "parent ended" "$plog"
    need "child ended" "$clog"
    ;;
  irc_battle)
    need "parent fought the battle as client 0" "$plog"
    need "child fought the battle as client 1" "$clog"
    same_turns
    need "parent the battle's winner: client 0" "$plog"
    need "child the battle's winner: client 0" "$clog"
    need "child showed the result screen as the loser" "$clog"
    need "parent showed the result screen as the winner" "$plog"
    need "parent ended the link and goes back to the field" "$plog"
    need "child ended the link and goes back to the field" "$clog"
    ;;
  live_irc)
    need "parent got the record of CHILD with 5 wins, competition 4321" "$plog"
    need "child got the record of PARENT with 2 wins, competition 4321" "$clog"
    need "parent the partner is ready: 1" "$plog"
    need "child the partner is ready: 1" "$clog"
    need "parent got a team of 0 in 3 slots" "$plog"
    need "child got a team of 0 in 6 slots" "$clog"
    need "parent ended" "$plog"
    need "child ended" "$clog"
    ;;
  live_flow_lost)
    need "child dies in the middle of the battle" "$clog"
    # The battle ends on the lost link (outcome 6) and the step, on the
    # infrared link, with result code 1.
    grep -q "^net_pair: parent fought the battle as client 0 with step code 1: outcome 6, " "$plog" ||
      { echo "the parent's battle step did not end on the lost link"; exit 1; }
    need "parent gave back the battle's heaps" "$plog"
    ;;
  live_flow)
    need "parent the flow ended with 2, the partner CHILD of competition 4321" "$plog"
    need "child the flow ended with 2, the partner PARENT of competition 4321" "$clog"
    need "parent exchanged the teams with 0, the partner's 4, the battle next" "$plog"
    need "child exchanged the teams with 0, the partner's 1,4,7, the battle next" "$clog"
    # The battle fought between the two: the parent's three against the
    # child's one; both recordings hold the same battle.
    grep -q "^net_pair: parent fought the battle as client 0 with step code 0: outcome 1, 3 left against 0, the menu next\$" "$plog" ||
      { echo "the parent did not win with its three"; exit 1; }
    grep -q "^net_pair: child fought the battle as client 1 with step code 0: outcome 0, 0 left against [1-3], the menu next\$" "$clog" ||
      { echo "the child did not lose with its one"; exit 1; }
    need "parent the battle's winner: client 0" "$plog"
    need "child the battle's winner: client 0" "$clog"
    prec=$(sed -n 's/^net_pair: parent the recording: //p' "$plog")
    crec=$(sed -n 's/^net_pair: child the recording: //p' "$clog")
    case "$prec" in "loaded 1, style 0, "*", client 0 1,4,7, client 1 4") ;; *) echo "the parent's recording: $prec"; exit 1 ;; esac
    [ "$prec" = "$crec" ] || { echo "the recordings differ: $prec / $crec"; exit 1; }
    # Each side's replay of its recording sends its player what the battle did.
    for side in parent child; do
      grep -q "^net_pair: $side the replay gave \([1-9][0-9]*\) command queues, the first \1 of the fought battle's \1 as fought\$" \
        "$out/m2_pair_${what}_${side}.log" || { echo "the $side's replay is not the fought battle"; exit 1; }
    done
    need "parent recorded with 3: battles 1, wins 1, losses 0, the partner kept 1" "$plog"
    need "child recorded with 3: battles 1, wins 0, losses 1, the partner kept 1" "$clog"
    ;;
  compat_link)
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side both at stage 1" "$log"
      need "$side ended" "$log"
    done
    need "parent got the profile of CHILD" "$plog"
    need "child got the profile of PARENT" "$clog"
    ;;
  compat_games)
    # 10 ms apart per interval: 90 of 100; first thumbs 9 pixels apart: 80 of 100 for the place.
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side rhythm score 90, extra taps apart 0" "$log"
      need "$side trace score 92, retries 0" "$log"
      need "$side ended" "$log"
    done
    ;;
  download)
    need "child took the program, checked it and boots it" "$clog"
    need "parent offered the program and saw the child boot it" "$plog"
    need "parent waits for the booted program's link" "$plog"
    need "parent gave up on the link with outcome 3" "$plog"
    ;;
  gift_app)
    need "child puts the gift on air" "$clog"
    need "parent took, saved and shows the child's gift" "$plog"
    need "parent its saved game holds the card" "$plog"
    ;;
  compat_games_lost)
    need "child dies in the middle of the trace game" "$clog"
    need "parent left the trace game waiting for the lost child by the bar, unscored" "$plog"
    ;;
  infrared_lost)
    need "child dies in the middle of the session" "$clog"
    grep -q "^net_pair: parent gave the session up on its device" "$plog" || { echo "the session was not given up"; exit 1; }
    grep -q "^net_pair: parent recorded the error" "$plog" || { echo "no error recorded"; exit 1; }
    ;;
  linked_save)
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side committed after 7 phases" "$log"
      need "$side reloaded its new save" "$log"
    done
    ;;
  linked_save_killed_before)
    need "child dies before its commit" "$clog"
    grep -q "^net_pair: parent cancelled after [2-5] phases" "$plog" || { echo "the parent's save was not cancelled"; exit 1; }
    need "parent kept its earlier save" "$plog"
    ;;
  linked_save_killed_after)
    need "child dies after its commit" "$clog"
    need "parent committed after 7 phases" "$plog"
    need "parent kept its save" "$plog"
    ;;
  irc_match|irc_match_other)
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side linked and plays single" "$log"
      need "$side ended" "$log"
    done
    need "parent chose single" "$plog"
    need "child chose triple" "$clog"
    need "parent got the other side's trainer and party of 2" "$plog"
    need "child got the other side's trainer and party of 3" "$clog"
    if [ -n "$other" ]; then
      need "parent exchanged no avenue person" "$plog"
    else
      need "parent keeps the other side's avenue person" "$plog"
      need "child keeps the other side's avenue person" "$clog"
    fi
    ;;
  musical_lost)
    need "child dies in the middle of the exchange" "$clog"
    need "parent saw the lost child as an error, every timing reached, and ended" "$plog"
    ;;
  battle_select)
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side ended the selection with 0, its team $( [ $side = parent ] && echo 11,10 || echo 22 ), machine 0's 11,10, machine 1's 22" "$log"
    done
    ;;
  musical)
    need "parent got CHILD's player data with its creature 178, unused players none, positions $(sed -n 's/^net_pair: child got PARENT.s player data with its creature 177, unused players none, positions \([0-3]*\)$/\1/p' "$clog")" "$plog"
    need "parent got points 4660, performers 2, the program whole" "$plog"
    need "child got points 4660, performers 2, the program whole" "$clog"
    for side in parent child; do
      log="$out/m2_pair_${what}_${side}.log"
      need "$side got the message archive and the script whole" "$log"
      need "$side got the sound in 1 chunk whole" "$log"
      need "$side saw the child's item 4 used, the limelight on the child and its result" "$log"
      need "$side ended" "$log"
    done
    need "parent got species 7 wearing prop 5 at the other's position" "$plog"
    need "child got species 25 wearing prop 2 at the other's position" "$clog"
    ;;
  irc_match_lost)
    need "child dies in the middle of the exchange" "$clog"
    need "parent ended the match with result 12 and the error flag" "$plog"
    ;;
  key_exchange)
    # One edition: key 2 stays with the parent.
    need "parent received keys, enabled 1" "$plog"
    need "child received keys, enabled 0" "$clog"
    need "parent synchronised 2 times" "$plog"
    need "child synchronised 2 times" "$clog"
    need "parent ended" "$plog"
    need "child ended" "$clog"
    ;;
  key_flow)
    # The parent receives first, then sends; the child the other way round.
    # Both have a main save: the lines of a named partner (44 receiving, 31
    # sending); key 2 stays with the parent.
    need "parent showed L45 L31" "$plog"
    need "child showed L32 L44" "$clog"
    need "parent enabled 0,1,2, saved" "$plog"
    need "child enabled 0,1, saved" "$clog"
    ;;
esac
[ -n "$vanish$fatal" ] || need "parent done" "$plog"
[ -n "$lose" ] || need "child done" "$clog"
exit 0
