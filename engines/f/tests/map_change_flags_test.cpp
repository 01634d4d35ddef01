// The flags of a map change on the kit's maps: map 201 is a cave and a
// fly destination that unlocks on arrival (spawn 1, flag 41), 202 a
// building where the bicycle is not allowed, map A outdoors and building
// B on a matrix of its own.
#include "f/map_change_flags.h"

#include "f/field_system.h"
#include "f/journal.h"
#include "f/overworld_state.h"
#include "f/special_encounters.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "field_fixture.h"

using namespace QZ_NS;

namespace f_map_change_flags_test {

// Checks what a map change leaves in the save, the journal and the field system, without
// travelling. A case sets the starting flags, writes the previous and current location with
// Arrive, then calls FieldSystem_InitFlagsWarp for a warp or FieldSystem_InitFlagsOnMapChange for
// a walk across a connection, and reads the state back. The locations must be in place before the
// call, since the outcome depends on them. Journal entries pile up within a case until it clears
// the page.
constexpr s32 kCaveFlyMap = 201, kBuilding = 202;

class MapChangeFlags : public ftest::FieldSaveTest {
 protected:
  void SetUp() override {
    FieldSaveTest::SetUp();
    // The journal writes through this pointer, so entries land in page_, where Entries can count
    // them.
    fieldSystem_->journalEntry = &page_;
  }
  VarsFlags *Vars() { return SaveData_GetVarsFlags(save_); }
  // Arrived on `map` from `previous`.
  void Arrive(s32 map, s32 previous, s32 x = 40, s32 z = 70) {
    // Only the two locations are written; no flag changes until the case calls one of the map
    // change functions itself.
    FieldOverworldState_GetPrevLocation(State())->mapId = previous;
    fieldSystem_->location->mapId = map;
    fieldSystem_->location->x = x;
    fieldSystem_->location->z = z;
  }
  u32 Entries() const {
    u32 n = 0;
    // An empty slot is zero, so the count rests on a cleared page and does not tell arrivals from
    // transitions.
    for (u32 slot : page_.location) n += slot != 0;
    return n;
  }
  // Every flag a map change may end, and the encounter state, on.
  void AllOn() {
    VarsFlags *v = Vars();
    SystemFlag_HandleStrengthActive(v, SYSTEM_FLAG_OP_SET);
    SystemFlag_HandleForceBikingInGate(v, SYSTEM_FLAG_OP_SET);
    SystemFlag_SetFlashActive(v);
    SystemFlag_SetDefogActive(v);
    VarsFlags_SetFlag(v, 2452);  // on the cycling road
    // The factor 2 and the 5 steps below are nonzero so that a reset to 0 shows.
    SpecialEncounter_SetFluteFactor(SaveData_GetSpecialEncounters(save_), 2);
    fieldSystem_->encounterGraceSteps = 5;
  }
  BOOL Strength() { return SystemFlag_HandleStrengthActive(Vars(), SYSTEM_FLAG_OP_CHECK); }
  BOOL ForcedBiking() { return SystemFlag_HandleForceBikingInGate(Vars(), SYSTEM_FLAG_OP_CHECK); }
  u8 Flute() { return SpecialEncounter_GetFluteFactor(SaveData_GetSpecialEncounters(save_)); }
  // googletest builds a new fixture object for each case, so the page starts empty every time.
  JournalEntry page_ = {};
};

TEST_F(MapChangeFlags, AFirstFlyArrivalWritesOnlyItsEntryAndUnlocksTheDestinationInTheSameStep) {
  Arrive(kCaveFlyMap, (s32)fkit::kMapA);
  // The unlock expected below proves something only if the destination starts locked.
  ASSERT_FALSE(CheckFlyLocationUnlocked(fieldSystem_, 1));
  FieldSystem_InitFlagsWarp(fieldSystem_);
  EXPECT_TRUE(CheckFlyLocationUnlocked(fieldSystem_, 1));
  EXPECT_EQ(Entries(), 1u);
  // With one entry on the page and map 201 in it, the change from map A added no transition of its
  // own.
  EXPECT_EQ(((const JournalEntryLocation *)&page_.location[0])->param, kCaveFlyMap) << "the arrival";

  // Unlocked now: a warp within the same map writes nothing; leaving the
  // cave for map A writes the transition.
  Arrive(kCaveFlyMap, kCaveFlyMap);
  FieldSystem_InitFlagsWarp(fieldSystem_);
  EXPECT_EQ(Entries(), 1u);
  Arrive((s32)fkit::kMapA, kCaveFlyMap);
  FieldSystem_InitFlagsWarp(fieldSystem_);
  EXPECT_EQ(Entries(), 2u);

  // The connection set writes the arrival too, but never a transition.
  page_ = {};
  // Flag 41 is lowered so that map 201 counts as a first arrival again; left up, the connection
  // would have no arrival to write.
  SystemFlag_HandleFirstArrivalToZone(Vars(), SYSTEM_FLAG_OP_CLEAR, 41);
  Arrive(kCaveFlyMap, (s32)fkit::kMapA);
  FieldSystem_InitFlagsOnMapChange(fieldSystem_);
  EXPECT_EQ(Entries(), 1u);
  EXPECT_TRUE(CheckFlyLocationUnlocked(fieldSystem_, 1));
  // The same move out of the cave took the count from 1 to 2 as a warp; across a connection it
  // stays at 1.
  Arrive((s32)fkit::kMapA, kCaveFlyMap);
  FieldSystem_InitFlagsOnMapChange(fieldSystem_);
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(MapChangeFlags, AWarpEndsTheOldMapsMovesAndACaveKeepsFlashAndDefog) {
  const struct {
    s32 map;
    bool lit;  // flash and defog kept
  } cases[] = {{kCaveFlyMap, true}, {kBuilding, false}, {(s32)fkit::kMapA, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.map);
    // The flags are raised anew for each row, because the warp of the row before has ended them.
    AllOn();
    Arrive(c.map, c.map);
    FieldSystem_InitFlagsWarp(fieldSystem_);
    EXPECT_FALSE(Strength());
    EXPECT_FALSE(ForcedBiking());
    EXPECT_FALSE(SystemFlag_CheckOnCyclingRoad(Vars()));
    EXPECT_EQ(Flute(), 0);
    EXPECT_EQ(fieldSystem_->encounterGraceSteps, 0);
    EXPECT_EQ(SystemFlag_CheckFlashActive(Vars()), c.lit);
    EXPECT_EQ(SystemFlag_CheckDefogActive(Vars()), c.lit);
  }
  // Across a connection the cycling road, flash and defog go on.
  AllOn();
  Arrive((s32)fkit::kMapEast, (s32)fkit::kMapA);
  FieldSystem_InitFlagsOnMapChange(fieldSystem_);
  EXPECT_FALSE(Strength());
  EXPECT_FALSE(ForcedBiking());
  EXPECT_EQ(Flute(), 0);
  EXPECT_EQ(fieldSystem_->encounterGraceSteps, 0);
  EXPECT_TRUE(SystemFlag_CheckOnCyclingRoad(Vars()));
  EXPECT_TRUE(SystemFlag_CheckFlashActive(Vars()));
}

TEST_F(MapChangeFlags, SurfingAlwaysLandsWalkingCyclingOnlyWhereTheBicycleIsNotAllowed) {
  // States are 0 walking, 1 cycling and 2 surfing. The fourth row is the one that keeps its state:
  // cycling goes on in the cave.
  const struct {
    u32 state;
    s32 map;
    u32 after;
  } cases[] = {{2, kCaveFlyMap, 0}, {2, kBuilding, 0}, {1, kBuilding, 0}, {1, kCaveFlyMap, 1}, {0, kBuilding, 0}};
  for (const auto &c : cases) {
    PlayerData *player = FieldOverworldState_GetPlayerData(State());
    player->avatarState = c.state;
    Arrive(c.map, c.map);
    FieldSystem_InitFlagsWarp(fieldSystem_);
    EXPECT_EQ(player->avatarState, c.after) << c.state << " on " << c.map;
  }
}

TEST_F(MapChangeFlags, AWarpOntoTheMainMatrixEntersTheMapHistory) {
  OverworldMapHistory *history = FieldOverworldState_GetMapHistory(State());
  Arrive((s32)fkit::kMapB, (s32)fkit::kMapA, 4, 6);  // a matrix of its own
  FieldSystem_InitFlagsWarp(fieldSystem_);
  EXPECT_EQ(history->index, 0u);
  // A map square is 32 tiles wide: x is 100 and z is 105, and both divide down to 3, the square
  // expected in the entry.
  Arrive((s32)fkit::kMapA, (s32)fkit::kMapB, 3 * 32 + 4, 3 * 32 + 9);
  FieldSystem_InitFlagsWarp(fieldSystem_);
  // The index moves on as an entry is written, so the new one is in slot 0.
  ASSERT_EQ(history->index, 1u);
  EXPECT_EQ(history->entries[0].x, 3);
  EXPECT_EQ(history->entries[0].z, 3);
  EXPECT_EQ(history->entries[0].faceDirection, 255) << "a warp's entry";
  EXPECT_EQ(history->entries[0].valid, 1);
}

TEST_F(MapChangeFlags, ALookoutsTemporaryMapChangeChangesNothing) {
  AllOn();
  FieldOverworldState_GetPlayerData(State())->avatarState = 2;
  FieldSystem_SetTemporaryMapChange(fieldSystem_, 1);
  Arrive(kCaveFlyMap, (s32)fkit::kMapA);
  FieldSystem_InitFlagsWarp(fieldSystem_);
  EXPECT_EQ(Entries(), 0u);
  EXPECT_FALSE(CheckFlyLocationUnlocked(fieldSystem_, 1));
  EXPECT_TRUE(Strength());
  EXPECT_EQ(Flute(), 2);
  EXPECT_EQ(FieldOverworldState_GetPlayerData(State())->avatarState, 2u);
  // The location is left as it was, so the second call differs only by the temporary mark, and
  // that mark alone held the flags.
  FieldSystem_SetTemporaryMapChange(fieldSystem_, 0);
  FieldSystem_InitFlagsWarp(fieldSystem_);
  EXPECT_FALSE(Strength());
}

TEST_F(MapChangeFlags, FlyTeleportAndEscapeEndTheSafariGameAndABlackOutThePartner) {
  for (void (*set)(FieldSystem *) : {FieldSystem_SetFlyFlags, FieldSystem_SetTeleportFlags, FieldSystem_SetEscapeFlags}) {
    // Set again for each function, since the one before has already ended the game.
    SystemFlag_SetSafariGameActive(Vars());
    set(fieldSystem_);
    EXPECT_FALSE(SystemFlag_CheckSafariGameActive(Vars()));
  }
  SystemFlag_SetHasPartner(Vars());
  // A nonzero trainer, so that the 0 read back shows the variable was cleared along with the flag.
  SystemVars_SetPartnerTrainerID(Vars(), 12);
  FieldSystem_ClearPartnerTrainer(fieldSystem_);
  EXPECT_FALSE(SystemFlag_CheckHasPartner(Vars()));
  EXPECT_EQ(SystemVars_GetPartnerTrainerID(Vars()), 0);
}

}  // namespace f_map_change_flags_test
