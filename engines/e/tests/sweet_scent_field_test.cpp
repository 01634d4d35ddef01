// Sweet scent used from the party menu on the kit's continued game,
// through the game's loop: the menu leaves the move's task with the
// creature and its slot; the cut-in plays, or, when the walking companion
// used it, the companion settles under the scent cloud; then the scent's
// encounter task draws a creature on the grass.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "e/camera_tween.h"
#include "e/companion_placement.h"
#include "e/encounter.h"
#include "e/field_move_use.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/fishing.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_events.h"
#include "e/party.h"
#include "e/player_avatar.h"
#include "e/roamers.h"
#include "e/services.h"
#include "e/voskel.h"
#include "e/walking_companion.h"
#include "continued_field.h"
#include "encounter_table.h"
#include "kit_effects.h"

using namespace QZ_NS;

namespace e_sweet_scent_field_test {

class SweetScentFromTheMenu : public etest::ContinuedField {
 protected:
  // Map A's grass facing east, a plain lead, its grass full of creatures;
  // the companion walking behind when `companion`.
  void Continue(bool companion) {
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                            ekit::kMessageArchive, ekit::kEffectArchive});
    const Location at = {ekit::kMapA, -1, ekit::kGrassX, ekit::kFeatureRowZ, DIR_EAST};
    std::vector<romfix::ESavedMapObject> objects = {SavedPlayer(at)};
    if (companion) objects.push_back(SavedCompanion(at, ekit::kObjectCompanionSprite));
    const auto walking = [](romfix::ESaveGame &g) { g.blocks[33][4] = FOLLOW_MODE_WALKING; };
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, objects, walking));
    fs_ = sFieldSysPtr;
    ASSERT_NO_FATAL_FAILURE(PlainLeadAndNoRoamers());
    ekit::EncounterTable table;
    table.rates[0] = 40;
    for (u32 i = 0; i < 12; i++) {
      table.land[0][i] = table.land[1][i] = table.land[2][i] = (u16)ekit::kSpeciesA;
      table.landLevels[i] = 3;
    }
    for (u32 archive : ekit::kWildArchives)
      ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(archive), romfix::Varc({ekit::EncounterTableBytes(table)})));
    Field_InitMapEvents(fs_, ekit::kMapA);
  }
  // The move's task as the menu leaves it for party slot 0.
  void Use() {
    FieldMoveCreatureEnv *env = FieldMove_CreateEnvironment(11, 0, fs_->saveData);
    auto *slot = static_cast<u32 *>(Heap_AllocAtEnd(11, sizeof(u32)));
    *slot = 0;
    env->extra = slot;
    FieldSystem_CreateTask(fs_, Task_UseSweetScentInField, env);
  }
  // Passes until a battle has the task (at most 400), noting the tasks on
  // top and how many passes the cloud ran.
  bool UntilBattle() {
    for (int i = 0; i < 400 && fs_->task; i++) {
      if (fs_->task->func == Task_WildEncounter) return true;
      seen_.insert(fs_->task->func);
      if (fs_->task->func == ov01_021FD014) cloudPasses_++;
      MainLoopPass();
    }
    return false;
  }
  void FinishBattle() {
    for (int i = 0; i < 600 && fs_->task; i++) MainLoopPass();
  }
  FieldSystem *fs_ = nullptr;
  std::set<TaskFunc> seen_;
  int cloudPasses_ = 0;
};

TEST_F(SweetScentFromTheMenu, WithoutTheCompanionTheCutInPlaysAndACreatureComes) {
  ASSERT_NO_FATAL_FAILURE(Continue(false));
  const u32 free = HeapExp_FndGetTotalFreeSize(11);
  Use();
  ASSERT_TRUE(UntilBattle());
  EXPECT_EQ(seen_.count(ov01_021FD014), 0u) << "no cloud";
  EXPECT_EQ(seen_.count(ov01_02205A60), 0u) << "no companion settling";
  EXPECT_EQ(seen_.count(Task_HoneyOrSweetScent), 1u);
  FinishBattle();
  EXPECT_EQ(fs_->task, nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(11), free) << "the records given back";
}

TEST_F(SweetScentFromTheMenu, TheCompanionSettlesUnderTheCloudUntilItsLongestAnimationEnds) {
  ASSERT_NO_FATAL_FAILURE(Continue(true));
  ASSERT_TRUE(FollowVren_IsVisible(fs_));
  ASSERT_EQ(ov01_022062CC(fs_), 0u);
  Use();
  ASSERT_TRUE(UntilBattle());
  EXPECT_EQ(seen_.count(Task_HoneyOrSweetScent), 1u);
  // Its last frame is drawn too: one pass per frame, then the unload.
  EXPECT_EQ(cloudPasses_, (int)ekit::kScentCloudFrames + 1);
  FinishBattle();
}

// On the bicycle the cut-in plays even when the companion used the move.
TEST_F(SweetScentFromTheMenu, CyclingTheCutInPlaysEvenForTheCompanion) {
  ASSERT_NO_FATAL_FAILURE(Continue(true));
  PlayerAvatar_SetState(fs_->playerAvatar, 1);
  Use();
  UntilBattle();
  EXPECT_EQ(seen_.count(ov01_021FD014), 0u);
  EXPECT_EQ(seen_.count(ov01_02205A60), 0u);
  PlayerAvatar_SetState(fs_->playerAvatar, 0);
  FinishBattle();
}

} // namespace e_sweet_scent_field_test
