// The fly departure on the kit's continued map A with the lead walking
// behind the player: who cries before the take-off, and the landing at the
// fly point of the destination's spawn, whose special spawn is saved.
#include <gtest/gtest.h>

#include "e/field_system.h"
#include "e/field_task.h"
#include "e/follow_vren.h"
#include "e/heap.h"
#include "e/map_change.h"
#include "e/map_change_hooks.h"
#include "e/map_events.h"
#include "e/party.h"
#include "e/player_avatar.h"
#include "e/save_misc.h"
#include "e/walking_companion.h"
#include "continued_field.h"

using namespace QZ_NS;

namespace {

// Flies the player from map A to map B once for each case through the departure task, then
// compares the cries heard, the landing tile and the saved spawn with what the warp lookups give.
// SetUp continues a save whose follow mode is already walking and keeps the field system in fs_
// for the test body. Each case ends with a warp back to map A, so the next arrival on map B can
// only come from its own flight.
class FlyDeparture : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(
        at, {SavedPlayer(at), SavedCompanion(at, (u16)(428 + ekit::KitCompanionModel(ekit::kSpeciesA)))},
        [](romfix::ESaveGame &g) { g.blocks[33][4] = FOLLOW_MODE_WALKING; }));
    fs_ = sFieldSysPtr;
    etest::gAsserts = 0;
  }
  QZ_NS::FieldSystem *fs_ = nullptr;
};

TEST_F(FlyDeparture, OnlyTheLeadWithTheCompanionOutCriesAndEveryFlightLandsAtTheSpawn) {
  Party *party = SaveArray_Party_Get(fs_->saveData);
  ASSERT_GE(Party_GetCount(party), 2u);
  const u16 spawn = GetSpawnIdForFlyMap(ekit::kMapB);
  ASSERT_NE(spawn, 0);
  Location fly, special;
  // Both lookups take the same spawn id but serve different checks: fly is held against the
  // player's tile, special against the location kept in the save.
  GetFlyWarpData(spawn, &fly);
  GetSpecialSpawnWarpData(spawn, &special);
  const struct {
    const char *what;
    u16 slot;
    bool cycling, cries;
  } cases[] = {
      {"the lead, the companion out", 0, false, true},
      {"the second in line", 1, false, false},
      {"the lead while cycling", 0, true, false},
  };
  for (const auto &c : cases) {
    if (c.cries) {
      ASSERT_TRUE(FollowVren_IsVisible(fs_)) << c.what;
    }
    // Nothing in the loop undoes the cycling state, so a case that needs the player on foot must
    // come before this one.
    if (c.cycling) PlayerAvatar_SetState(fs_->playerAvatar, PLAYER_STATE_CYCLING);
    // The warp back runs after the previous case's cry check, so anything it added is dropped
    // here.
    e_field_system_test::sCriesHeard.clear();
    void *env = FieldSystem_CreateFlyTaskEnv(HEAP_FIELD, fs_, Party_GetVrenByIndex(party, c.slot), c.slot, ekit::kMapB, 0, 0);
    ASSERT_NE(FieldSystem_CreateTask(fs_, Task_FlyDeparture, env), nullptr) << c.what;
    ASSERT_TRUE(etest::UntilFieldIdle(240)) << c.what;
    EXPECT_EQ(fs_->location->mapId, ekit::kMapB) << c.what;
    EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), fly.x) << c.what;
    EXPECT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), fly.z) << c.what;
    EXPECT_EQ(e_field_system_test::sCriesHeard.size(), c.cries ? 1u : 0u) << c.what;
    const Location *saved = LocalFieldData_GetSpecialSpawnWarpPtr(Save_LocalFieldData_Get(fs_->saveData));
    EXPECT_EQ(saved->mapId, special.mapId) << c.what;
    EXPECT_EQ(saved->x, special.x) << c.what;
    EXPECT_EQ(saved->z, special.z) << c.what;
    FieldSystem_StartFlyWarp(fs_, ekit::kMapA, -1, 7, 9, DIR_SOUTH);
    ASSERT_TRUE(etest::UntilFieldIdle(240)) << c.what;
  }
}

} // namespace
