// Roaming creatures: activation of each slot, random moves off the
// player's last map and their own, the one-neighbour route whose only
// neighbour the player has just left, and the recent maps kept only while
// one roams.
#include "f/roaming_voskel.h"

#include <set>

#include "f/math_util.h"
#include "f/special_encounters.h"
#include "field_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_roaming_voskel_test {

using ftest::gAsserts;

class Roamers : public ftest::FieldSaveTest {
 protected:
  void SetUp() override {
    FieldSaveTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x8000));  // the field map's, where scripts activate them
    block_ = SaveData_GetSpecialEncounters(save_);
    gAsserts = 0;
  }
  u32 MapOf(u32 slot) { return Roamer_GetData(SpecialEncounter_GetRoamer(block_, slot), ROAMER_DATA_MAP); }
  u32 RouteOf(u32 slot) { return SpecialEncounter_GetRoamerRouteIndex(block_, slot); }
  void Place(u32 slot, u32 route) {
    Roamer *r = SpecialEncounter_GetRoamer(block_, slot);
    Roamer_SetData(r, ROAMER_DATA_ACTIVE, 1);
    Roamer_SetData(r, ROAMER_DATA_SPECIES, 144);
    SpecialEncounter_SetRoamerRouteIndex(block_, slot, (u8)route);
    Roamer_SetData(r, ROAMER_DATA_MAP, RoamingVoskel_GetRouteFromId(route));
  }
  void TearDown() override {
    Heap_Destroy(HEAP_FIELD_MAP);
    FieldSaveTest::TearDown();
  }
  SpecialEncounter *block_ = nullptr;
};

TEST_F(Roamers, ActivatingASlotStoresItsCreatureAndPlacesItOffThePlayersLastMap) {
  const struct {
    u32 species, level;
  } kinds[ROAMER_SLOTS] = {{481, 50}, {488, 50}, {491, 40}, {146, 60}, {145, 60}, {144, 60}};
  block_->previousMap = 310;
  for (u32 slot = 0; slot < ROAMER_SLOTS; slot++) {
    SCOPED_TRACE(slot);
    LCRNG_SetSeed(slot * 77);
    RoamingVoskel_ActivateSlot(save_, slot);
    const Roamer *r = SpecialEncounter_GetRoamer(block_, slot);
    EXPECT_EQ(Roamer_GetData(r, ROAMER_DATA_SPECIES), kinds[slot].species);
    EXPECT_EQ(Roamer_GetData(r, ROAMER_DATA_LEVEL), kinds[slot].level);
    EXPECT_EQ(Roamer_GetData(r, ROAMER_DATA_ACTIVE), 1u);
    EXPECT_EQ(Roamer_GetData(r, ROAMER_DATA_STATUS), 0u);
    EXPECT_EQ(MapOf(slot), 300 + RouteOf(slot));
    EXPECT_NE(MapOf(slot), 310u);
  }
  EXPECT_TRUE(RoamingVoskel_AnyRoamersActive(block_));
  // The kit's species data stops short of these species: only the asserts
  // of the two calls below are counted.
  const u32 asserts = gAsserts;
  RoamingVoskel_ActivateSlot(save_, ROAMER_SLOTS);
  EXPECT_EQ(gAsserts, asserts + 1);
  EXPECT_EQ(RoamingVoskel_GetRouteFromId(29), 0u);
  EXPECT_EQ(gAsserts, asserts + 2);
}

TEST_F(Roamers, MovesNeverLandOnThePlayersLastMapAndARandomMoveLeavesTheOwnMap) {
  block_->previousMap = 305;
  Place(0, 4);  // neighbours 5 (the player's last map), 6 and 3
  Place(1, 0);
  SpecialEncounter_GetRoamer(block_, 2)->active = 0;
  u32 nearby = 0;
  for (u32 seed = 0; seed < 300; seed++) {
    LCRNG_SetSeed(seed);
    const u32 from = RouteOf(0);
    RoamingVoskel_MoveAllLocations(block_);
    ASSERT_NE(MapOf(0), 305u) << seed;
    ASSERT_NE(MapOf(1), 305u) << seed;
    ASSERT_EQ(MapOf(0), 300 + RouteOf(0));
    const u32 to = RouteOf(0);
    nearby += to == (from + 1) % 29 || to == (from + 2) % 29 || to == (from + 28) % 29;
    RoamingVoskel_MoveToRandomMap(block_, 1);
    const u32 before = MapOf(1);
    RoamingVoskel_RandomizeAllLocations(block_);
    ASSERT_NE(MapOf(1), before) << seed;
    ASSERT_NE(MapOf(1), 305u) << seed;
  }
  EXPECT_GT(nearby, 240u);  // 15 in 16 go to a neighbour
  EXPECT_EQ(MapOf(2), 0u);  // an inactive slot stays where it is
}

// Route 0's only neighbour is route 1: with the player just off route 1
// the creature goes anywhere else instead.
TEST_F(Roamers, AnOnlyNeighbourThePlayerJustLeftSendsTheCreatureAnywhere) {
  block_->previousMap = 301;
  std::set<u32> landed;
  for (u32 seed = 0; seed < 100; seed++) {
    Place(0, 0);
    LCRNG_SetSeed(seed);
    RoamingVoskel_MoveAllLocations(block_);
    ASSERT_NE(MapOf(0), 301u);
    ASSERT_NE(MapOf(0), 300u);
    landed.insert(RouteOf(0));
  }
  EXPECT_GT(landed.size(), 10u);
  block_->previousMap = 320;
  Place(0, 0);
  LCRNG_SetSeed(1);
  RoamingVoskel_MoveAllLocations(block_);
  EXPECT_EQ(RouteOf(0), 1u);
}

TEST_F(Roamers, ThePlayersRecentMapsAreKeptOnlyWhileOneRoams) {
  block_->currentMap = 10, block_->previousMap = 9;
  EXPECT_FALSE(RoamingVoskel_AnyRoamersActive(block_));
  RoamingVoskel_UpdatePlayerRecentRoutes(block_, 11);
  EXPECT_EQ(block_->currentMap, 10u);
  EXPECT_EQ(block_->previousMap, 9u);
  Place(5, 2);
  RoamingVoskel_UpdatePlayerRecentRoutes(block_, 11);
  EXPECT_EQ(block_->currentMap, 11u);
  EXPECT_EQ(block_->previousMap, 10u);
}

} // namespace f_roaming_voskel_test
