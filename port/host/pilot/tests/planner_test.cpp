// The route planner's next step on text maps: legs, actions, the search's
// costs and rules, and the reasons there is no way.
#include <gtest/gtest.h>

#include <string>

#include "pilot/planner.h"
#include "text_map.h"

namespace {

// Checks the route planner's next step on small maps written as rows of text. A fixture test fills
// the shared gText with rows, a player position, actors and warps; Plan then turns a goal token
// into a goal, asks for the next step and keeps the answer in plan. The tests expect 2 for a
// player already at the goal, 1 for a leg to take, and 0 for no way, with the reason in plan.text.
// The remembered map, the planner's state and the adapter are global, which is why the fixture
// resets them around its tests.
struct PlanCase {
  const char *name;
  std::vector<std::string> rows;
  s32 px, pz;
  const char *goal;
  int result;
  s32 walkX, walkZ, steps, final, face;
};

class Planner : public ::testing::Test {
 protected:
  // LegsAndActions also calls this by hand before each case, so it has to clear whatever the case
  // before left behind: the remembered map, the planner's state and gText.
  void SetUp() override {
    PortMap_Forget();
    ZuraRizorPlan_Reset();
    gText = {};
    ZuraRizorMap_SetAdapter(&kText);
  }
  void TearDown() override { ZuraRizorMap_SetAdapter(nullptr); }

  // Takes the player's position from gText at the moment of the call, so a test moves the player
  // by changing gText between two calls. A token the parser refuses fails the test with the
  // parser's own message.
  int Plan(const char *token, u32 zone = 1) {
    ZuraRizorGoal g;
    char msg[200];
    EXPECT_EQ(ZuraRizor_ParseGoal(token, &g, msg, sizeof msg), 1) << msg;
    ZuraRizorStatus st = {"KAV", zone, gText.px, gText.pz, 0, -1, 0, 0, 0, 0, 0};
    return ZuraRizorPlan_Next(st, g, &plan);
  }
  ZuraRizorPlan plan;
};

TEST_F(Planner, LegsAndActions) {
  // In the corner case 5 tiles right and 3 up make 8 steps, but the leg ends at the turn on 7,4,
  // so final is 0. In the warp case the straight way is 4 steps plus the 1000, so the way round of
  // 2 + 4 + 2 = 8 steps wins.
  const PlanCase cases[] = {
      {"start on the goal", {"....."}, 2, 0, "G:2,0", 2, 2, 0, 0, 0, -1},
      {"5 right then 3 up: the corner",
       {"########", "#######.", "#######.", "#######.", "##......"}, 2, 4, "G:7,1", 1, 7, 4, 8, 0, -1},
      {"straight to the goal", {"........"}, 1, 0, "G:6,0", 1, 6, 0, 5, 1, -1},
      {"a leg ending facing an actor", {"#########", "#.......#", "#########"}, 1, 1, "G:npc:9", 1, 6, 1, 5, 1, 3},
      {"a ledge from a tile whose pass refuses it", {"#.#", "#v#", "#.#", "###"}, 1, 0, "G:1,2", 1, 1, 2, 1, 1, -1},
      {"a warp costs 1000 more than a way round",
       {"#######", "#.....#", "#.###.#", "#.....#", "#######"}, 1, 1, "G:5,1", 1, 1, 3, 8, 0, -1},
      {"a far tile goes to the nearest reachable", {"######", "#....#", "######"}, 1, 1, "G:200,1", 1, 4, 1, 3, 0, -1},
  };
  for (const PlanCase &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    gText.rows = c.rows;
    gText.px = c.px;
    gText.pz = c.pz;
    if (std::string(c.goal) == "G:npc:9") {
      ZuraRizorActor a = {};
      a.uid = 9;
      a.x = a.fromX = 7;
      a.z = a.fromZ = 1;
      gText.actors = {a};
    }
    // The set-up hangs on the case's name: without "warp" in it the case would get no warp at 3,1
    // and the straight way would win.
    if (std::string(c.name).find("warp") != std::string::npos) gText.warps = {{3, 1, 1, 1, 0, 0, 4, 0, 0, 3}};
    ASSERT_EQ(Plan(c.goal), c.result) << plan.text;
    EXPECT_EQ(plan.walkX, c.walkX);
    EXPECT_EQ(plan.walkZ, c.walkZ);
    EXPECT_EQ(plan.steps, c.steps);
    EXPECT_EQ(plan.final, c.final);
    EXPECT_EQ(plan.face, c.face);
  }
}

TEST_F(Planner, AGoalWarpHasNoPenaltyAndTheWarpFacesOnArrival) {
  gText.rows = {"#######", "#.....#", "#######"};
  gText.px = 1;
  gText.pz = 1;
  // Facing the goal warp counts as arrival, so from 1,1 the leg is one step to 2,1 and then a turn
  // to the right (3).
  gText.warps = {{3, 1, 1, 1, 0, 0, 4, 0, 0, 0}};  // a plain warp: on it or facing it
  ASSERT_EQ(Plan("G:warp:4"), 1) << plan.text;
  EXPECT_EQ(plan.walkX, 2);
  EXPECT_EQ(plan.steps, 1);
  EXPECT_EQ(plan.final, 1);
  EXPECT_EQ(plan.face, 3);
  gText.px = 3;
  ASSERT_EQ(Plan("G:warp:4"), 2) << plan.text;
  EXPECT_EQ(plan.face, 1) << "no arrival facing: down";
}

TEST_F(Planner, SurfingNeverLeavesTheWaterToComeBack) {
  gText.rows = {"#######", "#~~.~~#", "#~###~#", "#~~~~~#", "#######"};
  gText.surfing = 1;
  gText.px = 2;
  gText.pz = 1;
  // By water: 1 left, 2 down, 4 right, 2 up and 1 left make 10. Over the land tile 3,1 it would be
  // 2.
  ASSERT_EQ(Plan("G:4,1"), 1) << plan.text;
  EXPECT_EQ(plan.steps, 10) << "round by the water, not over the land at 2,0";
}

TEST_F(Planner, AnInZoneWarpTileIsEnteredOnlyAsAGoal) {
  gText.rows = {"#####", "#...#", "#####"};
  gText.px = 1;
  gText.pz = 1;
  // The corridor is one tile wide, so refusing 2,1 as a way through cuts off 3,1, while 2,1 itself
  // can still be the goal.
  gText.tweak = [](ZuraRizorMap *m) { CellOf(m, 2, 1).flags |= 0x200; };
  EXPECT_EQ(Plan("G:3,1"), 0);
  EXPECT_STREQ(plan.text, "no path from 1,1 to 3,1 (the target: 1 goal tiles, none reachable)");
  ASSERT_EQ(Plan("G:2,1"), 1) << plan.text;
}

TEST_F(Planner, ADoubleLedgeLandsTwoTilesBeyond) {
  gText.rows = {"#.#", "#v#", "#.#", "#.#"};
  gText.px = 1;
  gText.pz = 0;
  // With this flag on the ledge the jump from 1,0 passes 1,2 and ends on 1,3, still as one step.
  // The plain ledge in LegsAndActions ends on 1,2.
  gText.tweak = [](ZuraRizorMap *m) { CellOf(m, 1, 1).flags |= 0x4000; };
  ASSERT_EQ(Plan("G:1,3"), 1) << plan.text;
  EXPECT_EQ(plan.steps, 1);
  EXPECT_EQ(plan.nextZ, 3);
}

TEST_F(Planner, OnTheBicycleATileThatRefusesItCutsTheLeg) {
  gText.rows = {"........"};
  gText.px = 0;
  gText.pz = 0;
  gText.bike = 1;
  // The leg ends on 3,0, the last tile before the refusing one, and getOff stays 0 because there
  // is still a stretch to ride.
  gText.tweak = [](ZuraRizorMap *m) { CellOf(m, 4, 0).flags |= 0x800; };
  ASSERT_EQ(Plan("G:7,0"), 1);
  EXPECT_EQ(plan.walkX, 3);
  EXPECT_EQ(plan.getOff, 0);
  // The refusing tile is now the very next one, so no ride is left and the plan asks to get off.
  gText.tweak = [](ZuraRizorMap *m) { CellOf(m, 1, 0).flags |= 0x800; };
  ASSERT_EQ(Plan("G:7,0"), 1);
  EXPECT_EQ(plan.getOff, 1);
}

TEST_F(Planner, ABridgeIsCrossedOverAndPassedUnder) {
  // Column 2 is a bridge deck 40/16 above the ground; the row z 1 walks on
  // the deck's level from both ends, the column walks under it.
  gText.rows = {"..#..", ".....", "..#.."};
  gText.px = 0;
  gText.pz = 1;
  gText.tweak = [](ZuraRizorMap *m) {
    // Both ends of the row get the deck's height of 40, but the ground of column 2 does not, so
    // the way across is the deck. Its pass 0xC has bits 2 and 3 set, left and right. The moves are
    // 0 to 1, 1 to 3 and 3 to 4.
    for (int x : {0, 1, 3, 4}) CellOf(m, x, 1).h16 = 40;
    ZuraRizorCell &deck = CellOf(m, 2, 1);
    deck.flags |= 0x40;
    deck.deckH16 = 40;
    deck.deckPass = 0xC;
  };
  ASSERT_EQ(Plan("G:4,1"), 1) << plan.text;
  EXPECT_EQ(plan.walkX, 4);
  EXPECT_EQ(plan.steps, 3) << "the crossing is one move of 2 tiles";
  gText.tweak = [](ZuraRizorMap *m) {
    ZuraRizorCell &deck = CellOf(m, 2, 1);
    deck.flags |= 0x40;
    deck.deckH16 = 40;
    // A deck with no pass bits cannot be walked on; with the ends no longer raised, the row is
    // crossed on the ground in 4 single steps.
    deck.deckPass = 0;
  };
  ASSERT_EQ(Plan("G:4,1"), 1) << plan.text;
  EXPECT_EQ(plan.steps, 4) << "under the deck, on the ground";
}

// The reasons are compared whole, so a change of wording in the planner has to be made here too.
// With 0 BG events the range's last index is 0 - 1, hence "b0..b-1".
TEST_F(Planner, ReasonsWhyThereIsNoWay) {
  gText.rows = {"....."};
  gText.px = 0;
  gText.pz = 0;
  EXPECT_EQ(Plan("G:warp:12"), 0);
  EXPECT_STREQ(plan.text, "no warp to zone 12 here, no chunk of it on the map matrix and no hint (QZPORT_WARP_HINTS)");
  EXPECT_EQ(Plan("G:door:3"), 0);
  EXPECT_STREQ(plan.text, "no grid warp D3 in zone 1 (it has 0)");
  EXPECT_EQ(Plan("G:npc:4"), 0);
  EXPECT_STREQ(plan.text, "npc:4: no actor of uid 4 in zone 1 (the actors' uids: none)");
  EXPECT_EQ(Plan("G:bg:0"), 0);
  EXPECT_STREQ(plan.text, "bg:0: zone 1 has 0 BG events (b0..b-1)");
  EXPECT_EQ(Plan("G:ride:1"), 0);
  EXPECT_STREQ(plan.text, "ride:1: no such ride here (the adapter's ride table)");
  ZuraRizorMap_SetAdapter(nullptr);
  EXPECT_EQ(Plan("G:1,0"), 0);
  EXPECT_STREQ(plan.text, "no map adapter for this engine");
  // An adapter that is built but finds no field (a menu, a battle) says so.
  static const ZuraRizorAdapter offField = {"off", [](ZuraRizorMap *m) { m->ok = 0; }, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr};
  ZuraRizorMap_SetAdapter(&offField);
  EXPECT_EQ(Plan("G:1,0"), 0);
  EXPECT_STREQ(plan.text, "no field");
}

TEST_F(Planner, TemporaryBlocksLastWhileTheZoneStays) {
  gText.rows = {"#####", "#...#", "#####"};
  gText.px = 1;
  gText.pz = 1;
  // Blocks 2,1 in zone 1, the only way along the corridor. The order of the three plans matters:
  // the one for zone 2 drops the block, and the last shows that returning to zone 1 does not
  // restore it.
  ZuraRizorPlan_Block(1, 2, 1);
  EXPECT_EQ(Plan("G:3,1", 1), 0) << "blocked in zone 1";
  EXPECT_EQ(Plan("G:3,1", 2), 1) << "another zone forgets the block";
  EXPECT_EQ(Plan("G:3,1", 1), 1) << "and it stays forgotten";
}

TEST(Search, TheHeapPopsTheLeastFirst) {
  using namespace pilot;
  // The heap holds indices and orders them by sF, so sF[i] is set before i is pushed. The 3
  // appears twice, so equal neighbours must be allowed when popping: 1, 3, 3, 5, 7, 9.
  const int fs[] = {7, 3, 9, 1, 5, 3};
  for (int i = 0; i < 6; i++) {
    sF[i] = fs[i];
    HeapPush(i);
  }
  int last = -1;
  for (int i = 0; i < 6; i++) {
    int p = HeapPop();
    EXPECT_GE(sF[p], last);
    last = sF[p];
  }
}

}  // namespace

namespace {

TEST_F(Planner, ALeverThatMovesAnArmIsTheWaypoint) {
  gText.rows = {"#######", "#.....#", "#.#####", "#######"};
  gText.px = 1;
  gText.pz = 1;
  ZuraRizorActor arm = {};
  // The arm is an actor standing on 3,1, which closes the corridor to 5,1. The lever is on 1,2,
  // the tile below the player, so the plan leads there first.
  arm.uid = 50;
  arm.x = arm.fromX = 3;
  arm.z = arm.fromZ = 1;
  gText.actors = {arm};
  gText.tweak = [](ZuraRizorMap *m) {
    m->nLevers = 1;
    m->levers[0] = {1, 2, 0, 1, 2, 0, 0};
    m->nArms = 1;
    m->arms[0] = {0, 3, 0, 0};
  };
  EXPECT_EQ(Plan("G:5,1"), 1) << plan.text;
  EXPECT_EQ(plan.walkX, 1);
  EXPECT_EQ(plan.walkZ, 2);
  EXPECT_EQ(plan.final, 0) << "a detour";
}

TEST(Levers, WhichLeversAreLive) {
  static ZuraRizorMap m;
  m.nLevers = 3;
  // The third value decides: 2 is dead while 2 was the last thrown, -2 is live regardless of that,
  // and -1 is live only in the state given by the sixth value, here 5. With leversLive at 0 the
  // first query turns from 0 to 1.
  m.levers[0] = {0, 0, 2, 0, 0, 0, 0};
  m.levers[1] = {0, 0, -2, 0, 0, 0, 0};
  m.levers[2] = {0, 0, -1, 0, 0, 5, 6};
  m.leversLive = 1;
  EXPECT_EQ(pilot::LeverLive(m, 0, 0, 2), 0) << "thrown last";
  EXPECT_EQ(pilot::LeverLive(m, 0, 0, 1), 1);
  EXPECT_EQ(pilot::LeverLive(m, 1, 0, 2), 1) << "a fixed destination";
  EXPECT_EQ(pilot::LeverLive(m, 2, 5, -1), 1) << "a lift in its state";
  EXPECT_EQ(pilot::LeverLive(m, 2, 4, -1), 0) << "a lift elsewhere";
  m.leversLive = 0;
  EXPECT_EQ(pilot::LeverLive(m, 0, 0, 2), 1);
}

TEST_F(Planner, APadWhoseOtherEndLeadsOnIsTakenButNotTheOneJustUsed) {
  gText.rows = {"#########", "#...#...#", "#########"};
  gText.px = 1;
  gText.pz = 1;
  // Both pads lead to zone 1, the player's own, and each names the other's index. The wall at
  // column 4 leaves the pad at 2,1 as the only way to 7,1.
  gText.warps = {{2, 1, 1, 1, 0, 0, 1, 1, 0, 5}, {6, 1, 1, 1, 0, 0, 1, 0, 0, 5}};
  ASSERT_EQ(Plan("G:7,1"), 1) << plan.text;
  EXPECT_EQ(plan.walkX, 2) << "to the pad";
  EXPECT_EQ(plan.final, 0);
  EXPECT_EQ(pilot::sPadFrom, 0);
}

}  // namespace

namespace {

// A straight rail: line 0, fronts 0..9, side 0; an actor may stand on it.
s32 RailAt(PortRailPos *out) {
  *out = {0, 1, 4, 0, 0};
  return 1;
}
// Moves one front along the line, 3 forward and 2 back. The result in out is written even when the
// step is refused: from front 9, direction 3 leaves 10 there and returns 0, so only the return
// value tells whether out may be used.
s32 RailStep(const PortRailPos *from, s32 dir, PortRailPos *out) {
  *out = *from;
  if (dir == 3) out->front++;
  else if (dir == 2) out->front--;
  else return 0;
  return out->front >= 0 && out->front <= 9;
}
void RailFill(ZuraRizorMap *m) {
  TextFill(m);
  m->onRail = 1;
  RailAt(&m->rail);
}
const ZuraRizorAdapter kRail = {"rail", RailFill, nullptr, RailAt, RailStep, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

TEST_F(Planner, ARideAlongTheRailToARailGoal) {
  gText.rows = {"....."};
  ZuraRizorMap_SetAdapter(&kRail);
  ASSERT_EQ(Plan("G:rail:0,7,0"), 1) << plan.text;
  // The ride goes one front at a time: from 4 to 7 is 3 steps, and railTo is just the next place,
  // 5.
  EXPECT_EQ(plan.railDir, 3);
  EXPECT_EQ(plan.railTo.front, 5);
  EXPECT_EQ(plan.steps, 3);
  ASSERT_EQ(Plan("G:rail:0,4,0"), 2) << "already there";
  EXPECT_EQ(plan.face, -1);
  // An actor on the rail blocks the way past it.
  ZuraRizorActor a = {};
  a.uid = 3;
  a.onRail = 1;
  a.railLine = 0;
  // On a rail x holds the actor's front. Standing on 6 it leaves fronts 0 to 5 to the player, the
  // "6 places reached" below, and the actor itself is met from 5, one step away.
  a.x = 6;
  gText.actors = {a};
  EXPECT_EQ(Plan("G:rail:0,8,0"), 0);
  EXPECT_STREQ(plan.text, "no rail path from rail[0,4,0] to rail:0,8,0 (6 places reached; rail warps reached lead to: none)");
  ASSERT_EQ(Plan("G:npc:3"), 1) << "reached from the free neighbour";
  EXPECT_EQ(plan.steps, 1);
  EXPECT_EQ(plan.face, 3);
  EXPECT_EQ(Plan("G:2,0"), 0);
  EXPECT_STREQ(plan.text, "2,0: the player is on a rail at rail[0,4,0]: G:rail:L,F,S, not a tile");
}

}  // namespace
