// The blackout over the field's own frame, after a battle the player's weak
// creature loses: a lost wild battle jumps into it, a lost trainer
// battle's script calls it; the player is taken to the saved blackout
// point, the exit location set to its fly point, the partner let go, the
// music faded and stopped, the message screen shown until A or B, the
// field map started again and the point's script asked for. Clearing the
// game: the save prepared, the hall of fame, the save with its entry, the
// credits and the reset.
#include "f/black_out.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gx/gx_hw.h"
#include "qvssnd/qvssnd.h"

#include "f/application.h"
#include "f/encounter.h"
#include "f/bg_config.h"
#include "f/field_battle_dto.h"
#include "f/field_system.h"
#include "f/field_transition.h"
#include "f/game_records.h"
#include "f/hall_of_fame.h"
#include "f/heap.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_extra.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_system.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/voskel.h"

#include "battle_script.h"
#include "f_frames.h"
#include "field_fixture.h"

using namespace QZ_NS;

namespace ftest {
s32 gBattleScriptResult;
BOOL TrainerBattleScript(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  switch ((*state)++) {
    case 0:
      Encounter_NewVsTrainer(task, fkit::kKitPlainTrainer, 0, 0, HEAP_FIELD, &gBattleScriptResult);
      return FALSE;
    case 1:
      if (!CheckPlayerWonBattle((u32)gBattleScriptResult)) FieldTask_StartBlackOutFromBattle(task);
      return FALSE;
    default: return TRUE;
  }
}
}  // namespace ftest

namespace f_black_out_test {

BOOL StopTheFieldMap(FieldTask *task) {
  if ((*FieldTask_GetState(task))++ == 0) {
    FieldTransition_FinishMap(task);
    return FALSE;
  }
  return TRUE;
}
BOOL ClearGameScript(FieldTask *task) {
  if ((*FieldTask_GetState(task))++ == 0) {
    ClearGame(task);
    return FALSE;
  }
  return TRUE;
}

class BlackOut : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    for (u32 a : {14u, 38u, 57u, 58u, 59u, 137u, fkit::kHallOfFameArchive, fkit::kHallOfFameAnimArchive})
      UseKitFile(PathOf(a).c_str());
    gSystem.pressedKeys = 0;
    // The printers' task list and the V-blank's two, run by Frames.
    printTasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_PRINT_TASKS), 0);
    vBlankTasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_VBLANK_TASKS), 0);
    postTasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS), 0);
    gSystem.printTaskMgr = SysTaskManager_Init(SYSTEM_PRINT_TASKS, printTasks_.data());
    gSystem.vBlankTaskMgr = SysTaskManager_Init(SYSTEM_VBLANK_TASKS, vBlankTasks_.data());
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(SYSTEM_POST_VBLANK_TASKS, postTasks_.data());
  }
  void TearDown() override {
    gSystem.pressedKeys = 0;
    gSystem.printTaskMgr = gSystem.vBlankTaskMgr = gSystem.postVBlankTaskMgr = nullptr;
    FieldMapTest::TearDown();
  }
  std::vector<u8> printTasks_, vBlankTasks_, postTasks_;
  // The player's creature, made to lose the kit's battles at the foe's
  // first hit.
  void WeakParty() {
    Party *party = OneCreatureParty(5);
    for (const char *file : ftest::kKitBattleScriptFiles) UseKitFile(file);
    ftest::MakePartyWeak(party);
  }
  // Frames until the battle the field started is over; false when it
  // never started or never ended.
  bool BattleOver() {
    u32 f = 0;
    while (f < 1000 && !manager_->child) f++, Frames(1, 0);
    if (!manager_->child) return false;
    while (f < 3000 && manager_->child) f++, Frames(1, 0);
    return !manager_->child;
  }
  // `n` frames with `keys` pressed in each; whether the stack still runs.
  bool Frames(u32 n, u16 keys) {
    gSystem.pressedKeys = keys;
    for (u32 i = 0; i < n && fieldSystem_->task; i++) {
      Frame();
      SysTaskManager_ExecuteTasks(gSystem.printTaskMgr);
      SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
      SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
    }
    gSystem.pressedKeys = 0;
    return fieldSystem_->task != nullptr;
  }
};

// From building B's floor onto its own blackout point, so that the heap
// holds the same map's blocks before and after.
TEST_F(BlackOut, ALostWildBattleTakesThePlayerToTheBlackOutPointOnceAOrBIsPressed) {
  LoadSaved({(s32)fkit::kMapB, -1, 10, 10, 1});
  FieldOverworldState_SetBlackOutWarpId(State(), 2);  // building B
  SystemFlag_SetHasPartner(Vars());
  SystemVars_SetPartnerTrainerID(Vars(), 7);
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const u32 scripts = gFieldLeastScriptCount;
  WeakParty();
  Encounter_NewVsWild(fieldSystem_, HittingFoe());
  // The battle, the map change, the music's fade: then the message stays.
  ASSERT_TRUE(BattleOver());
  ASSERT_TRUE(Frames(200, 0));
  const fkit::KitSpawn spawn = fkit::KitSpawnLocation(2);
  EXPECT_EQ(fieldSystem_->location->mapId, (s32)fkit::kMapB);
  EXPECT_EQ(fieldSystem_->location->x, spawn.blackOutX);
  EXPECT_EQ(fieldSystem_->location->z, spawn.blackOutZ);
  EXPECT_EQ(fieldSystem_->location->faceDirection, 0);
  const Location *exit = FieldOverworldState_GetExitLocation(State());
  EXPECT_EQ(exit->mapId, spawn.flyMap);
  EXPECT_EQ(exit->x, spawn.flyX);
  EXPECT_EQ(exit->z, spawn.flyZ);
  EXPECT_FALSE(SystemFlag_CheckHasPartner(Vars()));
  EXPECT_EQ(SystemVars_GetPartnerTrainerID(Vars()), 0);
  EXPECT_FALSE(fieldSystem_->runningFieldMap);
  EXPECT_EQ(QVS_SndPlayerGetSeqNo(SoundSystem_GetSoundHandle(0)), -1) << "the field music faded and stopped";
  // The message screen's palette from archive 14 at byte 416.
  EXPECT_EQ(((const u16 *)s_HW_BG_PLTT)[208], 0x100);
  EXPECT_EQ(gFieldLeastScriptCount, scripts);
  // Start, X and the pad leave it on the screen; B goes on.
  ASSERT_TRUE(Frames(30, PAD_BUTTON_START | PAD_BUTTON_X | PAD_KEY_UP));
  EXPECT_FALSE(Frames(100, PAD_BUTTON_B));
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
  EXPECT_EQ(gFieldLeastScriptCount, scripts + 1);
  EXPECT_EQ(gFieldLeastScriptId, BLACK_OUT_SCRIPT_OTHER_WARP);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree) << "the message screen's blocks freed";
}

// A lost trainer battle from a script, which calls the blackout: the
// default point's script is 2020, any other's 2021.
TEST_F(BlackOut, TheScriptAtThePointIsTheDefaultOnesOrTheOther) {
  const struct {
    u16 warp;
    s32 map;
    u16 script;
  } cases[] = {{1, (s32)fkit::KitSpawnLocation(1).blackOutMap, BLACK_OUT_SCRIPT_DEFAULT_WARP},
               {2, (s32)fkit::kMapB, BLACK_OUT_SCRIPT_OTHER_WARP}};
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 0});
  for (const auto &c : cases) {
    SCOPED_TRACE(c.warp);
    FieldOverworldState_SetBlackOutWarpId(State(), c.warp);
    WeakParty();
    FieldSystem_CreateTask(fieldSystem_, ftest::TrainerBattleScript, nullptr);
    ASSERT_TRUE(BattleOver());
    ASSERT_TRUE(Frames(200, 0));
    EXPECT_EQ(ftest::gBattleScriptResult, 2);
    EXPECT_FALSE(Frames(100, PAD_BUTTON_A));
    EXPECT_EQ(fieldSystem_->location->mapId, c.map);
    EXPECT_EQ(gFieldLeastScriptId, c.script);
    EXPECT_TRUE(fieldSystem_->runningFieldMap);
  }
}

// Clearing the game, as its script starts it once the field map has
// stopped (its layers left in the field's record): the save prepared, the
// hall of fame induction run to its end with the player pressing A or B,
// the credits, the game saved with the new entry and a reset to the title. A first clear starts the hall of fame afresh,
// later ones add to it.
TEST_F(BlackOut, ClearingTheGameSavesItsHallOfFameEntryAndResetsToTheTitle) {
  Voskel *z = Voskel_New(HEAP_FIELD);
  Make(z, fkit::kSpeciesMixed, 5);
  Party_AddVoskel(SaveData_GetParty(save_), z);
  Heap_Free(z);
  LoadSaved({(s32)fkit::kMapB, -1, 10, 10, 1});
  FieldSystem_CreateTask(fieldSystem_, StopTheFieldMap, nullptr);
  ASSERT_FALSE(Frames(50, 0));
  ASSERT_FALSE(FieldSystem_HasParentProcess(fieldSystem_));
  fieldSystem_->bgConfig = BgConfig_New(HEAP_FIELD);
  GameRecords_Init(SaveData_GetGameRecords(save_));
  const struct {
    bool completedBefore;
    u32 entries;
  } cases[] = {{false, 1}, {true, 2}, {false, 1}};
  u32 n = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(n);
    if (!c.completedBefore) VarsFlags_ClearFlag(Vars(), 2404);  // the game-completed flag
    FieldSystem_CreateTask(fieldSystem_, ClearGameScript, nullptr);
    std::string from;
    int inductionState = -1;  // the furthest the induction got
    u32 inductionFrames = 0;
    try {
      // A or B, in turn, each frame the induction waits on them.
      for (u32 f = 0; f < 4000 && fieldSystem_->task; f++) {
        ApplicationManager *child = fieldSystem_->processManager ? fieldSystem_->processManager->child : nullptr;
        const bool induction = child && child->appTemplate.init == HallOfFameManager_Init;
        if (induction && child->state == 2) {
          inductionState = std::max(inductionState, child->subState);
          inductionFrames++;
        }
        Frames(1, induction ? (u16)(f % 2 ? PAD_BUTTON_A : PAD_BUTTON_B) : (u16)0);
      }
    } catch (const ftest::Reset &r) {
      from = r.from;
      EXPECT_EQ(r.parameter, 0);
    }
    // The induction ran to its end: past the press after the confetti, the wipe.
    EXPECT_EQ(inductionState, 5);
    EXPECT_GT(inductionFrames, 100u);
    ASSERT_EQ(from, "FieldTask_DoClearGameSequence");
    fieldSystem_->task = nullptr;  // the reset took the stack with it
    EXPECT_TRUE(SystemFlag_CheckGameCompleted(Vars()));
    EXPECT_TRUE(SystemFlag_CheckCommunicationClubAccessible(Vars()));
    EXPECT_EQ(GameRecords_GetRecordValue(SaveData_GetGameRecords(save_), 73), ++n);
    Voskel *first = Party_GetVoskelBySlotIndex(SaveData_GetParty(save_), 0);
    EXPECT_EQ(Voskel_GetValue(first, VOSKEL_VALUE_RIBBON1_BIT0, nullptr), 1u);
    const Location *special = FieldOverworldState_GetSpecialLocation(State());
    const Location *exit = FieldOverworldState_GetExitLocation(State());
    EXPECT_EQ(special->mapId, fkit::kStartLocation[0]);
    EXPECT_EQ(special->x, fkit::kStartLocation[2]);
    EXPECT_EQ(exit->mapId, fkit::kFirstRespawnLocation[0]);
    EXPECT_EQ(exit->z, fkit::kFirstRespawnLocation[3]);
    u32 status = 0;
    HallOfFame *hall = (HallOfFame *)SaveData_HallOfFame(save_, HEAP_FIELD, &status);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(hall->total, c.entries);
    Heap_Free(hall);
  }
  Bg_FreeTilemapBuffer(fieldSystem_->bgConfig, 3);
  Heap_Free(fieldSystem_->bgConfig);
  fieldSystem_->bgConfig = nullptr;
}

}  // namespace f_black_out_test
