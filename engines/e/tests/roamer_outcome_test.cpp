// The roamers and the repel on the kit's continued game: the roamer a
// species is, the draw after a battle against another creature, and the
// repel's countdown with its script.
#include <gtest/gtest.h>

#include "e/battle_setup.h"
#include "e/battle_setup_make.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/roamers.h"
#include "e/script.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/wild_roamers.h"
#include "continued_field.h"

using namespace QZ_NS;

namespace {

class RoamersAndRepel : public etest::ContinuedOnMapA {
 protected:
  RoamerSave *Roamers() { return Save_Roamers_Get(fs_->saveData); }
  // Clears the whole record before setting the two fields, so nothing from the kit's saved roamer
  // remains in the slot.
  void Put(u32 slot, u32 species, bool active) {
    RoamerVren *r = Roamers_GetRoamVrenStats(Roamers(), slot);
    *r = {};
    SetRoamerData(r, ROAMER_SPECIES, species);
    SetRoamerData(r, ROAMER_ACTIVE, active ? 1 : 0);
  }
};

TEST_F(RoamersAndRepel, TheFirstActiveRoamerOfTheSpeciesAnswers) {
  // Slot 0 has the species but is inactive, and slots 2 and 3 both match, so the search must skip
  // the first and stop at 2.
  Put(0, 243, false);
  Put(1, 244, true);
  Put(2, 243, true);
  Put(3, 243, true);
  EXPECT_EQ(FindActiveRoamerBySpecies(Roamers(), 243), Roamers_GetRoamVrenStats(Roamers(), 2));
  EXPECT_EQ(FindActiveRoamerBySpecies(Roamers(), 244), Roamers_GetRoamVrenStats(Roamers(), 1));
  EXPECT_EQ(FindActiveRoamerBySpecies(Roamers(), 380), nullptr);
}

TEST_F(RoamersAndRepel, ABattleAgainstAnotherCreatureDrawsOnceAndLeavesTheRoamers) {
  Put(0, 243, true);
  BattleSetup *setup = BattleSetup_New(HEAP_FIELD, BATTLE_TYPE_WILD);
  Vren *creature = AllocVrenZeroed(HEAP_FIELD);
  // Species 244 differs from the roamer's 243, so even the caught result set below must not retire
  // the roamer.
  CreateVren(creature, 244, 10, 0, FALSE, 0, 0, 0);
  BattleSetup_AddVrenToParty(setup, creature, 1);
  Heap_Free(creature);
  setup->result = BATTLE_RESULT_CAUGHT;
  SetLCRNGSeed(1234);
  LCRandom();
  // The seed after exactly one draw. Starting the exit from the same seed and ending on this value
  // shows it drew once, whatever number came up.
  const u32 afterOne = GetLCRNGSeed();
  SetLCRNGSeed(1234);
  ov02_BattleExit_HandleRoamerAction(fs_, setup);
  EXPECT_EQ(GetLCRNGSeed(), afterOne) << "one draw for the 30% move";
  EXPECT_TRUE(GetRoamerIsActiveByIndex(Roamers(), 0));
  BattleSetup_Delete(setup);
}

TEST_F(RoamersAndRepel, TheRepelCountsDownAndItsEndRunsItsScript) {
  // A counter at 0 stays there without wrapping or starting the script; only the step from 1 to 0
  // ends the repel.
  const struct {
    u8 before, after;
    bool ended;
  } cases[] = {{0, 0, false}, {2, 1, false}, {1, 0, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE((int)c.before);
    *RoamerSave_GetRepelAddr(Roamers()) = c.before;
    EXPECT_EQ(PlayerStepEvent_RepelCounterDecrement(fs_->saveData, fs_) == TRUE, c.ended);
    EXPECT_EQ(*RoamerSave_GetRepelAddr(Roamers()), c.after);
    ASSERT_EQ(fs_->task != nullptr, c.ended);
    // Without a task there is nothing to inspect, and the lines below would read through a null
    // pointer.
    if (!c.ended) continue;
    EXPECT_EQ(fs_->task->func, Task_RunScripts);
    EXPECT_EQ(static_cast<ScriptEnvironment *>(TaskManager_GetEnvironment(fs_->task))->scriptNumber,
              SCRIPT_REPEL_WORE_OFF);
    // Lets the started script finish, so its task is gone before the fixture is torn down.
    EXPECT_TRUE(etest::UntilFieldIdle(10)) << "the kit's script ends";
  }
}

} // namespace
