// The spider-ride gym on the kit's continued field: a script rides the
// creature at a stop along the route its switches choose, carrying the
// player to the route's far stop, where the creature's new stop is saved;
// the switches flip and are saved at once.
#include "e/gymmick.h"
#include "e/map_prop.h"
#include "e/movement_command.h"
#include "e/walking_companion.h"
#include "kit_gyms.h"
#include "saved_gym.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_broutha_gym_test {

// One tile in fixed point: 16 units of 0x1000 each. Half a tile is 0x8000.
constexpr FX_fx32 kTile = 0x10000;
// A script sets this variable right after a ride, so 1 shows that the ride command let the script
// go on.
constexpr u16 kAfter = 0x4082;

// Each test calls Enter with its own gym record before using anything else; until then there is no
// field and `record_` is null.
class SpiderGym : public etest::ScriptCommands {
 protected:
  // Left empty on purpose of order: the record has to be in the save before the game is continued,
  // so the base set-up runs inside Enter.
  void SetUp() override {}
  // Bytes 0 to 3 hold the creatures' stops, counted from 0, and byte 4 the switches, one bit each.
  void Enter(const std::vector<u8> &data) {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at), SavedCompanion(at, 429)}, [&](romfix::ESaveGame &g) {
      g.blocks[33][4] = FOLLOW_MODE_WALKING;
      etest::PutGymRecord(g, GYMMICK_BROUTHA, data);
    }));
    fs_ = sFieldSysPtr;
    // Points into the running game's save, so later reads see what the gym commands wrote.
    record_ = Save_GetGymmickPtr(fs_->saveData)->data;
  }
  // Runs `script` to its end; the creature props' places and the player's
  // position noted every frame.
  void RunWatching(const Script &script) {
    SetVar(kAfter, 0);
    // Emptied for each run, so the first sound heard belongs to this script.
    e_field_system_test::sSoundsHeard.clear();
    Start(script);
    ASSERT_TRUE(UntilIdle(2000)) << "the ride never ended";
  }
  // Finds the i-th active prop with the spider model in slot order, or null when there are fewer.
  // `n` rises only on a match, because the tests before it stop the condition early.
  MapProp *Creature(u32 i) {
    MapProp *found = nullptr;
    for (u8 slot = 0, n = 0; slot < 32 && !found; slot++) {
      MapProp *p = MapPropManager_GetMapPropByIndex(fs_->mapProps, slot);
      if (p->active && p->modelId == ekit::kSpiderModel && n++ == i) found = p;
    }
    return found;
  }
  const u8 *record_ = nullptr;
};

TEST_F(SpiderGym, TheCreaturesStandAtTheirSavedStops) {
  ASSERT_NO_FATAL_FAILURE(Enter({11, 3, 2, 9, 0, 0, 0, 0}));
  const u8 stops[4] = {11, 3, 2, 9};
  for (u32 i = 0; i < 4; i++) {
    ASSERT_NE(Creature(i), nullptr);
    VEC_Vec at;
    MapProp_GetTranslation(&at, Creature(i));
    // A stop in column 5 gives 0x50000 + 0x8000 = 0x58000, the middle of the tile along x.
    EXPECT_EQ(at.x, ekit::kKlokrouStops[stops[i]].first * kTile + 0x8000) << i;
    EXPECT_EQ(at.z, ekit::kKlokrouStops[stops[i]].second * kTile) << "no half tile along z: " << i;
  }
}

// `creature` is the index of its byte in the record, and the stops count from 0, so the case named
// From8 starts at 7.
struct RideCase {
  const char *what;
  u8 switches, from, creature;
  u8 to;
};

class SpiderRides : public SpiderGym, public testing::WithParamInterface<RideCase> {};

TEST_P(SpiderRides, TheCreatureCarriesThePlayerToTheRoutesFarStop) {
  const RideCase &c = GetParam();
  std::vector<u8> data = {0, 1, 2, 7, c.switches, 0, 0, 0};
  // Puts the creature at the stop the ride starts from; creature 0 moves from stop 0 to 4 for the
  // reversed case and must ride back to 0.
  data[c.creature] = c.from;
  ASSERT_NO_FATAL_FAILURE(Enter(data));
  ASSERT_NO_FATAL_FAILURE(
      RunWatching(Script().Cmd("BrouthaGymKlokrou", {c.from}).Cmd("SetVar", {kAfter, 1}).Cmd("End")));
  EXPECT_EQ(Var(kAfter), 1);
  EXPECT_EQ(record_[c.creature], c.to) << "the creature's new stop is saved";
  const auto &end = ekit::kKlokrouStops[c.to];
  VEC_Vec at;
  MapProp_GetTranslation(&at, Creature(c.creature));
  EXPECT_EQ(at.x, end.first * kTile + 0x8000);
  EXPECT_EQ(at.z, end.second * kTile);
  // The player gets off at the far stop's column.
  EXPECT_EQ(MapObject_GetXCoord(PlayerAvatar_GetMapObject(fs_->playerAvatar)), end.first);
  EXPECT_EQ(e_field_system_test::sSoundsHeard.front(), 2171);
}

INSTANTIATE_TEST_SUITE_P(Routes, SpiderRides,
                         testing::Values(RideCase{"From8SwitchesOff", 0, 7, 3, 9},
                                         RideCase{"From8FirstSwitch", 1, 7, 3, 11},
                                         RideCase{"From8SecondSwitch", 2, 7, 3, 10},
                                         RideCase{"From5Reversed", 0, 4, 0, 0}),
                         [](const testing::TestParamInfo<RideCase> &i) { return std::string(i.param.what); });

TEST_F(SpiderGym, ASwitchFlipIsSavedAtOnceAndAStopWithNobodyGivesNoRide) {
  ASSERT_NO_FATAL_FAILURE(Enter({0, 1, 2, 7, 0, 0, 0, 0}));
  // The flips add up in byte 4: 0 becomes 1 with switch 0, then 3 with switch 1. Flipping switch 0
  // again below leaves 2.
  ASSERT_NO_FATAL_FAILURE(RunWatching(Script().Cmd("BrouthaGymSwitch", {0}).Cmd("BrouthaGymSwitch", {1}).Cmd("End")));
  EXPECT_EQ(record_[4], 3);
  EXPECT_EQ(e_field_system_test::sSoundsHeard, (std::vector<u16>{1561, 1561}));
  ASSERT_NO_FATAL_FAILURE(RunWatching(Script().Cmd("BrouthaGymSwitch", {0}).Cmd("End")));
  EXPECT_EQ(record_[4], 2);
  etest::gAsserts = 0;
  testing::internal::CaptureStderr();
  // The creatures stand at 0, 1, 2 and 7, so stop 5 is empty. The command prints its line, moves
  // nobody and still lets the script reach SetVar.
  ASSERT_NO_FATAL_FAILURE(
      RunWatching(Script().Cmd("BrouthaGymSwitch", {2}).Cmd("BrouthaGymKlokrou", {5}).Cmd("SetVar", {kAfter, 1}).Cmd("End")));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(record_[4], 2) << "no switch 2";
  EXPECT_EQ(e_field_system_test::sSoundsHeard, std::vector<u16>{1561}) << "its sound still plays";
  EXPECT_NE(err.find("the spider-ride gym has no creature at the stop (5)"), std::string::npos) << err;
  EXPECT_EQ(Var(kAfter), 1);
  EXPECT_EQ((std::vector<u8>(record_, record_ + 4)), (std::vector<u8>{0, 1, 2, 7}));
}

} // namespace e_broutha_gym_test
