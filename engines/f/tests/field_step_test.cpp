// The per-step checks in building B: a step onto a coordinate event or a
// warp under foot starts it and counts nothing; a forced step counts
// nothing; poison every fourth step (to 1 HP: its script, and the later
// counters wait), the safari game's balls and steps, the repel running
// out, friendship every 128th step and the plaza's counter held at 10000.
#include "f/field_step.h"

#include <vector>

#include "f/field_interaction.h"
#include "f/map_header_data.h"
#include "f/party.h"
#include "f/services.h"
#include "f/special_encounters.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskel.h"

#include "field_checks_fixture.h"
#include "script_manager_seen.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_field_step_test {

constexpr u16 kPlazaSteps = 16442, kNorthWarp = 0x6E, kEscalator = 0x6B;

class StepChecks : public ftest::FieldChecksTest {
 protected:
  void SetUp() override {
    FieldChecksTest::SetUp();
    Floor({});
    WarpAt(20, 20);
    Stand(10, 10, 3);
    ftest::gScriptsStarted.clear();
  }
  // A creature of the party with these hit points and status.
  void AddToParty(u32 hp, u32 status) {
    Voskel *z = Voskel_New(HEAP_FIELD);
    Make(z, fkit::kSpeciesMixed, 5);
    Set(z, VOSKEL_VALUE_CURRENT_HP, hp);
    Set(z, VOSKEL_VALUE_STATUS, status);
    Party_AddVoskel(SaveData_GetParty(save_), z);
    Heap_Free(z);
  }
  u32 PartyHp(s32 slot) { return Get(Party_GetVoskelBySlotIndex(SaveData_GetParty(save_), slot), VOSKEL_VALUE_CURRENT_HP); }
  // The counters a step may move: poison, safari, friendship, plaza.
  std::vector<u32> Counters() {
    VarsFlags *vars = SaveData_GetVarsFlags(save_);
    return {*FieldOverworldState_GetPoisonStepCount(State()), *FieldOverworldState_GetSafariStepCount(State()),
            SystemVars_GetFriendshipStepCount(vars), SystemVars_GetBrelvossSquareStepCount(vars)};
  }
};

// What starts on the step ends it before any counter: map A's coordinate
// event under him, a north warp under him (its exit location kept as for
// a house), and a forced step counts nothing either.
TEST_F(StepChecks, AStartedEventOrAForcedStepRunsNoCounter) {
  ASSERT_FALSE(Field_ProcessStep(fieldSystem_));
  const std::vector<u32> once = Counters();
  EXPECT_EQ(once, (std::vector<u32>{1, 0, 1, 1}));

  // Map A's events: the coordinate event at (14-15, 6) of its cell.
  MapHeaderData_Load(fieldSystem_, fkit::kMapA);
  Stand(fkit::kMapACellX * 32 + 15, fkit::kMapACellZ * 32 + 6, 3);
  EXPECT_TRUE(Field_ProcessStep(fieldSystem_));
  EXPECT_EQ(ftest::gScriptsStarted, (std::vector<u32>{30}));
  EXPECT_EQ(Counters(), once);

  // A north warp under foot.
  MapHeaderData_Load(fieldSystem_, fkit::kMapB);
  Floor({{{10, 10}, kNorthWarp}});
  WarpAt(10, 10);
  Stand(10, 10, 0);
  EXPECT_TRUE(Field_ProcessStep(fieldSystem_));
  ASSERT_NE(Started(), nullptr);
  EXPECT_EQ(Started()->destination.faceDirection, 0);
  DropTask();
  EXPECT_EQ(Counters(), once);

  // Sliding.
  Floor({});
  avatar_.flags |= PLAYER_FLAG_FORCED_MOVEMENT;
  EXPECT_FALSE(Field_ProcessStep(fieldSystem_));
  EXPECT_EQ(Counters(), once);
  EXPECT_EQ(gAsserts, 0u);
}

// An escalator is left sideways, turning on the flipping one; facing along
// it is a fault that starts nothing, and the step counts as usual.
TEST_F(StepChecks, AnEscalatorIsLeftSideways) {
  const struct {
    u16 tile;
    int facing, direction;  // -1: nothing starts
  } cases[] = {{kEscalator, 2, 2}, {kEscalator, 3, 3}, {0x6A, 2, 3}, {0x6A, 3, 2}, {kEscalator, 0, -1}, {0x6A, 1, -1}};
  u32 faults = 0;
  for (const auto &c : cases) {
    Floor({{{10, 10}, c.tile}});
    WarpAt(10, 10);
    Stand(10, 10, c.facing);
    EXPECT_EQ(Field_CheckTransition(fieldSystem_, 10, 10, (u8)c.tile), c.direction >= 0);
    if (c.direction < 0) {
      EXPECT_EQ(Started(), nullptr);
      EXPECT_EQ(gAsserts, ++faults);
      continue;
    }
    ASSERT_NE(Started(), nullptr);
    EXPECT_EQ(Started()->kind, DOOR_TRANSITION_ESCALATOR);
    EXPECT_EQ(Started()->destination.faceDirection, c.direction) << c.tile << " " << c.facing;
    DropTask();
  }
}

// Poison every fourth step: 1 HP off a poisoned creature able to fight
// (the flash only, the step goes on); down to 1 HP its script, and the
// counters after it wait. One at 1 HP counts again four steps later.
TEST_F(StepChecks, PoisonToOneHpStartsItsScriptAndStopsTheCounters) {
  AddToParty(3, 0x08);
  AddToParty(9, 0);  // not poisoned
  AddToParty(0, 0x80);  // fainted
  for (u32 step = 1; step <= 3; step++) EXPECT_FALSE(Field_ProcessStep(fieldSystem_));
  EXPECT_EQ(PartyHp(0), 3u);
  EXPECT_FALSE(Field_ProcessStep(fieldSystem_));
  EXPECT_EQ(PartyHp(0), 2u);
  EXPECT_EQ(PartyHp(1), 9u);
  EXPECT_EQ(PartyHp(2), 0u);
  EXPECT_TRUE(ftest::gScriptsStarted.empty());
  EXPECT_EQ(Counters(), (std::vector<u32>{0, 0, 4, 4}));
  *SpecialEncounter_GetRepelSteps(SaveData_GetSpecialEncounters(save_)) = 50;
  for (u32 step = 1; step <= 3; step++) EXPECT_FALSE(Field_ProcessStep(fieldSystem_));
  EXPECT_TRUE(Field_ProcessStep(fieldSystem_));
  EXPECT_EQ(PartyHp(0), 1u);
  EXPECT_EQ(ftest::gScriptsStarted, (std::vector<u32>{STEP_SCRIPT_POISON_AT_ONE}));
  EXPECT_EQ(Counters(), (std::vector<u32>{0, 0, 7, 7})) << "friendship and plaza wait";
  EXPECT_EQ(*SpecialEncounter_GetRepelSteps(SaveData_GetSpecialEncounters(save_)), 47) << "the repel waits";
  for (u32 step = 1; step <= 4; step++) Field_ProcessStep(fieldSystem_);
  EXPECT_EQ(PartyHp(0), 1u);
  EXPECT_EQ(ftest::gScriptsStarted.size(), 2u);
}

// The safari game: with no balls left the step starts its script without
// counting; the 500th step starts the other; without the game nothing.
TEST_F(StepChecks, TheSafariGameEndsOnItsBallsAndItsSteps) {
  EXPECT_FALSE(Field_UpdateSafari(fieldSystem_));
  EXPECT_EQ(*FieldOverworldState_GetSafariStepCount(State()), 0);
  SystemFlag_SetSafariGameActive(SaveData_GetVarsFlags(save_));
  *FieldOverworldState_GetSafariStepCount(State()) = 498;
  EXPECT_TRUE(Field_ProcessStep(fieldSystem_));
  EXPECT_EQ(ftest::gScriptsStarted, (std::vector<u32>{STEP_SCRIPT_SAFARI_BALLS_OUT}));
  EXPECT_EQ(*FieldOverworldState_GetSafariStepCount(State()), 498);
  *FieldOverworldState_GetSafariBallCount(State()) = 1;
  EXPECT_FALSE(Field_ProcessStep(fieldSystem_));
  EXPECT_TRUE(Field_ProcessStep(fieldSystem_));
  EXPECT_EQ(ftest::gScriptsStarted.back(), STEP_SCRIPT_SAFARI_STEPS_OUT);
  EXPECT_EQ(*FieldOverworldState_GetSafariStepCount(State()), SAFARI_STEPS);
}

// The repel's last step starts its script; friendship comes every 128th
// step; the plaza's counter stays at 10000.
TEST_F(StepChecks, RepelFriendshipAndThePlazaCounter) {
  *SpecialEncounter_GetRepelSteps(SaveData_GetSpecialEncounters(save_)) = 2;
  EXPECT_FALSE(Field_ProcessStep(fieldSystem_));
  const u32 before = gFieldLeastScriptCount;
  EXPECT_TRUE(Field_ProcessStep(fieldSystem_));
  EXPECT_EQ(gFieldLeastScriptCount, before + 1);
  EXPECT_EQ(gFieldLeastScriptId, 2032);
  EXPECT_FALSE(Field_ProcessStep(fieldSystem_)) << "no repel running";
  VarsFlags *vars = SaveData_GetVarsFlags(save_);
  SystemVars_SetFriendshipStepCount(vars, FRIENDSHIP_STEPS - 2);
  EXPECT_FALSE(Field_UpdateFriendship(fieldSystem_));
  EXPECT_TRUE(Field_UpdateFriendship(fieldSystem_));
  EXPECT_EQ(SystemVars_GetFriendshipStepCount(vars), 0);
  *VarsFlags_GetVarAddress(vars, kPlazaSteps) = STEP_COUNT_MAX - 1;
  for (u32 step = 0; step < 3; step++) EXPECT_FALSE(Field_ProcessStep(fieldSystem_));
  EXPECT_EQ(SystemVars_GetBrelvossSquareStepCount(vars), STEP_COUNT_MAX);
}

}  // namespace f_field_step_test
