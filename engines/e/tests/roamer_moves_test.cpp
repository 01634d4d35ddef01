// The roamers: made by a script's call, moved at every map change (mostly
// to a neighbour), never to where the player just came from; draws that
// could never end leave the roamer where it is.
#include "continued_field.h"
#include "e_test.h"

#include <algorithm>
#include <cstring>

#include "e/map_change_hooks.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/math_util.h"
#include "e/player_avatar.h"
#include "e/roamer_moves.h"
#include "e/roamers.h"
#include "e/services.h"
#include "e/system.h"
#include "e/vars_flags.h"

using namespace QZ_NS;

namespace e_roamer_moves_test {

// Slots 0 and 2 are used because their ranges differ: slot 0 stays within locations 0 to 15, slot
// 2 starts at 16.
constexpr u32 kNear = 0, kFar = 2;

// Some tests overwrite the global location and neighbour tables, so the fixture copies both before
// each test and puts them back afterwards.
class Roamers : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    roamers_ = Save_Roamers_Get(fs_->saveData);
    std::memcpy(maps_, sRoamerLocations, sizeof maps_);
    std::memcpy(neighbours_, sRoamerAdjacencyTable, sizeof neighbours_);
  }
  void TearDown() override {
    std::memcpy(sRoamerLocations, maps_, sizeof maps_);
    std::memcpy(sRoamerAdjacencyTable, neighbours_, sizeof neighbours_);
    ContinuedOnMapA::TearDown();
  }
  // The player came from `previous` into `current`.
  void History(u32 previous, u32 current) {
    roamers_->previousMap = previous;
    roamers_->currentMap = current;
  }
  // Sets the location and the stored map id together, so the two agree as they do after a real
  // move. The location indexes sRoamerLocations, so it must be below ROAMER_LOCATIONS.
  void At(u32 slot, u32 location) {
    Roamer_SetLocation(roamers_, slot, (u8)location);
    SetRoamerData(Roamers_GetRoamVrenStats(roamers_, slot), ROAMER_MAP, sRoamerLocations[location]);
  }
  u32 Location(u32 slot) const { return Roamer_GetLocation(roamers_, slot); }
  RoamerSave *roamers_ = nullptr;
  u32 maps_[ROAMER_LOCATIONS];
  RoamerNeighbours neighbours_[ROAMER_LOCATIONS];
};

TEST_F(Roamers, AScriptsRoamerTakesItsSpeciesAndLevelAndAPlaceInItsRange) {
  // Location 20 lies in the far slot's range, so the check that a new roamer avoids the previous
  // map matters for that slot.
  History(ekit::KitRoamerMap(20), ekit::kMapA);
  SetLCRNGSeed(7);
  for (u32 slot : {kNear, kFar}) {
    Save_CreateRoamerByID(fs_->saveData, slot);
    RoamerVren *r = Roamers_GetRoamVrenStats(roamers_, slot);
    EXPECT_EQ(r->active, 1);
    EXPECT_EQ(r->status, 0);
    EXPECT_EQ(r->species, slot == kNear ? 243 : 380);
    EXPECT_EQ(r->level, slot == kNear ? 40 : 35);
    EXPECT_NE(r->hp, 0) << "its maximum hit points";
    EXPECT_NE(r->personality, 0u);
    EXPECT_EQ(r->mapId, sRoamerLocations[Location(slot)]);
    EXPECT_NE(r->mapId, ekit::KitRoamerMap(20)) << "not where the player came from";
    EXPECT_EQ(SpeciesToRoamerIdx(r->species), slot);
  }
  EXPECT_LE(Location(kNear), 15u);
  EXPECT_GE(Location(kFar), 16u);
  // Cleared here so that the single assertion counted below belongs to the unknown species.
  etest::gAsserts = 0;
  EXPECT_EQ(SpeciesToRoamerIdx(1), (u32)ROAMER_NONE);
  EXPECT_EQ(etest::gAsserts, 1u);
}

// Runs 200 seeds because one draw could miss a forbidden place by luck. Both roamers are put back
// for each seed, so a failure depends on that seed alone and the message names it.
TEST_F(Roamers, JumpsStayInTheRangeAndAvoidTheCurrentAndThePreviousMap) {
  for (u32 slot : {kNear, kFar}) Save_CreateRoamerByID(fs_->saveData, slot);
  for (u32 seed = 1; seed <= 200; seed++) {
    SetLCRNGSeed(seed);
    At(kNear, 4), At(kFar, 30);
    // Location 5 becomes the previous map while the near roamer stands on 4, so a jump has to
    // reject both and still land in 0 to 15.
    History(ekit::KitRoamerMap(5), ekit::kMapA);
    Save_RandomizeRoamersLocation(roamers_);
    EXPECT_LE(Location(kNear), 15u) << seed;
    EXPECT_NE(Location(kNear), 4u) << seed;
    EXPECT_NE(Location(kNear), 5u) << seed;
    EXPECT_GE(Location(kFar), 16u) << seed;
    EXPECT_NE(Location(kFar), 30u) << seed;
    // A map change: a neighbour, or now and then a jump; never back to 5.
    At(kNear, 15);
    // Location 15 borders only 14, now the previous map, so the neighbour move has no candidate
    // and a jump must follow. The jump rejects 14 as the previous map and 15 as the current place,
    // which leaves 0 to 13.
    History(ekit::KitRoamerMap(14), ekit::kMapA);
    Save_UpdateRoamersLocation(roamers_);
    EXPECT_LE(Location(kNear), 13u) << "15's only neighbour is where the player came from: a jump; " << seed;
  }
}

TEST_F(Roamers, ADrawWithNothingToChooseLeavesTheRoamerAndABadSavedPlaceIsSkipped) {
  Save_CreateRoamerByID(fs_->saveData, kNear);
  // Every location of the range on the map the player came from.
  for (u32 l = 0; l < 16; l++) sRoamerLocations[l] = 200;
  // Placed after the table is overwritten, so the stored map id is 200 too.
  At(kNear, 2);
  // With 200 as the previous map, all sixteen candidates are forbidden. A draw that repeated until
  // it found a valid one would hang here; the roamer must stay on 2 instead.
  History(200, ekit::kMapA);
  Save_RandomizeRoamersLocation(roamers_);
  EXPECT_EQ(Location(kNear), 2u);
  // Both neighbours there too.
  sRoamerAdjacencyTable[2] = {2, {1, 3}};
  SetLCRNGSeed(1);
  // Neighbours 1 and 3 are on map 200 as well, so both the neighbour move and the jump have
  // nothing to pick, whichever each update draws.
  for (u32 i = 0; i < 20; i++) Save_UpdateRoamersLocation(roamers_);
  EXPECT_EQ(Location(kNear), 2u);
  // A neighbour past the 41 locations or past the six is never taken.
  std::memcpy(sRoamerLocations, maps_, sizeof maps_);
  // The count says 9 but the row holds six entries, and of those only 3 is a location in 0 to 40.
  // An update that takes a neighbour must therefore end on 3.
  sRoamerAdjacencyTable[2] = {9, {50, 3, 41, 60, 70, 80}};
  for (u32 i = 0; i < 20; i++) {
    // Each round starts from 2 again, since the previous round may have moved the roamer.
    At(kNear, 2);
    SetLCRNGSeed(i * 7919 + 1);
    // Peeks at the first draw of this seed: when its low four bits are zero, one case in sixteen,
    // the update jumps instead of taking a neighbour, so the round is skipped. The seed is then
    // set again so the update sees the same draw.
    if (LCRandom() & 0xF) {
      SetLCRNGSeed(i * 7919 + 1);
      Save_UpdateRoamersLocation(roamers_);
      EXPECT_EQ(Location(kNear), 3u) << i;
    }
  }
  // A saved location past the 41: left alone, one line.
  std::memcpy(sRoamerLocations, maps_, sizeof maps_);
  // 41 is the first value past the table. It is set directly because At would read
  // sRoamerLocations[41].
  Roamer_SetLocation(roamers_, kNear, 41);
  testing::internal::CaptureStderr();
  Save_UpdateRoamersLocation(roamers_);
  RoamerLocationUpdateRand(roamers_, kNear);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Location(kNear), 41u);
  // The update and the random move write one line each, hence two.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  etest::gAsserts = 0;
  EXPECT_EQ(GetRoamMapByLocationIdx(41), 0u);
  EXPECT_EQ(etest::gAsserts, 1u);
  RoamerLocationUpdateRand(roamers_, 4);
  EXPECT_EQ(etest::gAsserts, 2u) << "no slot 4";
}

// The map-change hooks.
using MapChangeHooks = Roamers;

// The same warp runs twice and differs only in the mode: 1 keeps the three field flags and the
// history, 0 clears the flags and makes map A, the current map until then, the previous one.
TEST_F(MapChangeHooks, AVisitKeepsTheFieldStateAndAWarpResetsIt) {
  VarsFlags *flags = Save_VarsFlags_Get(fs_->saveData);
  Save_CreateRoamerByID(fs_->saveData, kNear);
  History(ekit::kMapB, ekit::kMapA);
  auto set = [&] {
    SysFlagFlashSet(flags), SysFlagDefogSet(flags), StrengthFlagAction(flags, FLAG_ACTION_SET);
  };
  set();
  fs_->location->mapId = ekit::kMapNeighbour;
  FieldSystem_SetMapChangeMode(fs_, 1);
  FieldSystem_OnMapWarp(fs_);
  EXPECT_TRUE(SysFlagFlashCheck(flags) && SysFlagDefogCheck(flags) && StrengthFlagAction(flags, FLAG_ACTION_CHECK));
  EXPECT_EQ(PlayerLocationHistoryGetBack(roamers_), (u32)ekit::kMapB);
  FieldSystem_SetMapChangeMode(fs_, 0);
  const u32 at = Location(kNear);
  FieldSystem_OnMapWarp(fs_);
  EXPECT_FALSE(SysFlagFlashCheck(flags) || SysFlagDefogCheck(flags) || StrengthFlagAction(flags, FLAG_ACTION_CHECK));
  EXPECT_EQ(PlayerLocationHistoryGetBack(roamers_), (u32)ekit::kMapA);
  EXPECT_EQ(Location(kNear), at) << "a warp moves no roamer";
}

TEST_F(MapChangeHooks, AWarpEndsSurfingAndCyclingWhereBicyclesAreNotAllowed) {
  PlayerSaveData *player = LocalFieldData_GetPlayer(Save_LocalFieldData_Get(fs_->saveData));
  const u32 map = ekit::kMapNeighbour;
  // The header table is global, so the flag is kept here and put back after the loop. The loop
  // uses EXPECT, which does not return early, so a failing case still reaches the restore.
  const u32 bike = sMapHeaders[map].bikeAllowed;
  const struct {
    // State 1 survives where bicycles are allowed and becomes 0 where they are not; state 2
    // becomes 0 even where they are allowed; state 0 stays.
    u32 state, bikeAllowed, after;
  } cases[] = {{1, 0, 0}, {1, 1, 1}, {2, 1, 0}, {0, 0, 0}};
  fs_->location->mapId = (s32)map;
  for (const auto &c : cases) {
    sMapHeaders[map].bikeAllowed = c.bikeAllowed;
    player->state = c.state;
    FieldSystem_OnMapWarp(fs_);
    EXPECT_EQ(player->state, c.after) << c.state << " " << c.bikeAllowed;
  }
  sMapHeaders[map].bikeAllowed = bike;
}

TEST_F(MapChangeHooks, ASafariGameKeepsTheRoamersAcrossABorderAndItsEndScattersThem) {
  VarsFlags *flags = Save_VarsFlags_Get(fs_->saveData);
  // No roamer (the kit's saved one retired): the history stays.
  Roamers_GetRoamVrenStats(roamers_, 0)->active = 0;
  // With no active roamer, crossing the border must leave map B as the previous map.
  History(ekit::kMapB, ekit::kMapA);
  fs_->location->mapId = ekit::kMapNeighbour;
  FieldSystem_OnMapConnection(fs_);
  EXPECT_EQ(PlayerLocationHistoryGetBack(roamers_), (u32)ekit::kMapB);
  Save_CreateRoamerByID(fs_->saveData, kNear);
  At(kNear, 7);
  // From here a roamer is active, so it is the safari flag that holds both its location and the
  // history still.
  Save_VarsFlags_SetSafariSysFlag(flags);
  FieldSystem_OnMapConnection(fs_);
  EXPECT_EQ(Location(kNear), 7u);
  EXPECT_EQ(PlayerLocationHistoryGetBack(roamers_), (u32)ekit::kMapB);
  FieldSystem_EndSafariAndScatterRoamers(fs_);
  EXPECT_FALSE(Save_VarsFlags_CheckSafariSysFlag(flags));
  // Ending the game moves the roamer by a jump, which rejects the place it stands on, so 7 cannot
  // come up again.
  EXPECT_NE(Location(kNear), 7u);
  // Both the number and the flag are set first, so the checks show that the clear resets each of
  // them.
  Save_VarsFlags_SetFollowerTrainerNum(flags, 9), Save_VarsFlags_SetHaveFollowerFlag(flags);
  FieldSystem_ClearFollowingTrainer(fs_);
  EXPECT_FALSE(Save_VarsFlags_CheckHaveFollower(flags));
  EXPECT_EQ(Save_VarsFlags_GetFollowerTrainerNum(flags), 0);
}

// The running field: the kit's saved roamer, saved on map A's location, is
// scattered by the continue and moves on when the player walks over the
// border into the neighbouring map.
class RoamerOnTheField : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapA, -1, 31, 9, DIR_EAST};
    // A fatal failure inside ContinueAt returns from that helper alone; the wrapper also stops
    // SetUp before it reads the field pointer.
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}));
    fs_ = sFieldSysPtr;
  }
  FieldSystem *fs_ = nullptr;
};

TEST_F(RoamerOnTheField, TheContinueScattersItAndCrossingABorderMovesIt) {
  RoamerSave *roamers = Save_Roamers_Get(fs_->saveData);
  ASSERT_TRUE(GetRoamerIsActiveByIndex(roamers, kNear));
  const u32 scattered = Roamer_GetLocation(roamers, kNear);
  EXPECT_NE(scattered, ekit::kRoamerLocationOnMapA) << "the continue placed it elsewhere";
  EXPECT_LE(scattered, 15u);
  const u32 before = PlayerLocationHistoryGetBack(roamers);
  etest::Press(PAD_KEY_RIGHT);
  // Holds right until the map changes. The limit of 64 passes turns a blocked player into a failed
  // assertion below instead of an endless loop.
  for (u32 i = 0; i < 64 && fs_->location->mapId == ekit::kMapA; i++) MainLoopPass();
  etest::Press(0);
  ASSERT_EQ(fs_->location->mapId, ekit::kMapNeighbour);
  EXPECT_EQ(roamers->currentMap, (u32)ekit::kMapNeighbour) << "the map entered";
  EXPECT_NE(PlayerLocationHistoryGetBack(roamers), before);
  EXPECT_NE(Roamer_GetLocation(roamers, kNear), scattered) << "it moved on";
  EXPECT_LE(Roamer_GetLocation(roamers, kNear), 15u);
  // The stored map id has to follow the location, or the roamer would be recorded on a map it has
  // left.
  EXPECT_EQ(Roamers_GetRoamVrenStats(roamers, kNear)->mapId, sRoamerLocations[Roamer_GetLocation(roamers, kNear)]);
}

} // namespace e_roamer_moves_test
