// The field system's own application: its record and heaps made and given
// back, and its frame: input only while the field map runs with no task,
// the branch by load type (map 326 always the field's), the parent or else
// the child, overlay 5 dropped with the field map, and the end only once
// the quit flag is up and nothing runs.
#include "f/field_system.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "f/application.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/main.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/port_speed.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

#include "host/ovl.h"

#include "save_fixture.h"

using namespace QZ_NS;

namespace ftest {
extern bool gLoadMapTasks;
}  // namespace ftest
namespace f_field_system_test {
u32 gInputReads, gFieldChecks, gTowerChecks, gMoves;
// The host's save-first request: what the game said it could, whether a
// request waits, and what the game reported.
std::vector<int> gCan;
bool gRequest;
std::vector<std::pair<int, std::string>> gDone;
}  // namespace f_field_system_test

namespace f_field_system_test {
BOOL FadeStep(FieldTask *) { return FALSE; }
std::vector<std::pair<u32, u32>> gWatchEvents;
std::vector<BOOL> gWindows;
}  // namespace f_field_system_test
extern "C" BOOL __real__ZN3kov21PortSpeed4_IsFadeTaskEPFiPNS_9FieldTaskEE(FieldTaskFunc func);
extern "C" BOOL __wrap__ZN3kov21PortSpeed4_IsFadeTaskEPFiPNS_9FieldTaskEE(FieldTaskFunc func) {
  return func == f_field_system_test::FadeStep || __real__ZN3kov21PortSpeed4_IsFadeTaskEPFiPNS_9FieldTaskEE(func);
}
extern "C" void __real__ZN3kov27PortSpeed4_TransitionWindowEi(BOOL active);
extern "C" void __wrap__ZN3kov27PortSpeed4_TransitionWindowEi(BOOL active) {
  f_field_system_test::gWindows.push_back(active);
  __real__ZN3kov27PortSpeed4_TransitionWindowEi(active);
}
extern "C" void __real__ZN3kov28FieldSystem_SendVosktchEventEPNS_11FieldSystemEjj(FieldSystem *, u32, u32);
// Recorded, and passed on so that a watch the field made still hears them.
extern "C" void __wrap__ZN3kov28FieldSystem_SendVosktchEventEPNS_11FieldSystemEjj(FieldSystem *fs, u32 event, u32 param) {
  f_field_system_test::gWatchEvents.push_back({event, param});
  __real__ZN3kov28FieldSystem_SendVosktchEventEPNS_11FieldSystemEjj(fs, event, param);
}

extern "C" void __wrap__Z17PortSaveFirst_Cani(int can) { f_field_system_test::gCan.push_back(can); }
extern "C" int __wrap__Z18PortSaveFirst_Takev(void) {
  const bool r = f_field_system_test::gRequest;
  f_field_system_test::gRequest = false;
  return r;
}
extern "C" void __wrap__Z18PortSaveFirst_DoneiPKc(int ok, const char *message) {
  f_field_system_test::gDone.push_back({ok, message});
}

using namespace f_field_system_test;
extern "C" void __real__ZN3kov17FieldInput_UpdateEPNS_10FieldInputEPNS_11FieldSystemEtt(FieldInput *, FieldSystem *,
                                                                                        u16, u16);
extern "C" void __wrap__ZN3kov17FieldInput_UpdateEPNS_10FieldInputEPNS_11FieldSystemEtt(FieldInput *i, FieldSystem *f,
                                                                                        u16 p, u16 h) {
  gInputReads++;
  __real__ZN3kov17FieldInput_UpdateEPNS_10FieldInputEPNS_11FieldSystemEtt(i, f, p, h);
}
extern "C" BOOL __real__ZN3kov18FieldInput_ProcessEPNS_10FieldInputEPNS_11FieldSystemE(FieldInput *, FieldSystem *);
extern "C" BOOL __wrap__ZN3kov18FieldInput_ProcessEPNS_10FieldInputEPNS_11FieldSystemE(FieldInput *i, FieldSystem *f) {
  gFieldChecks++;
  return __real__ZN3kov18FieldInput_ProcessEPNS_10FieldInputEPNS_11FieldSystemE(i, f);
}
extern "C" BOOL __real__ZN3kov30FieldInput_Process_BattleTowerEPNS_10FieldInputEPNS_11FieldSystemE(FieldInput *,
                                                                                                   FieldSystem *);
extern "C" BOOL __wrap__ZN3kov30FieldInput_Process_BattleTowerEPNS_10FieldInputEPNS_11FieldSystemE(FieldInput *i,
                                                                                                   FieldSystem *f) {
  gTowerChecks++;
  return __real__ZN3kov30FieldInput_Process_BattleTowerEPNS_10FieldInputEPNS_11FieldSystemE(i, f);
}
extern "C" void __real__ZN3kov21PlayerAvatar_MoveMainEPNS_12PlayerAvatarEPNS_15LandDataManagerEitti(
    PlayerAvatar *, LandDataManager *, s32, u16, u16, BOOL);
// Counts the moves and makes them, so the game's own steps go on.
extern "C" void __wrap__ZN3kov21PlayerAvatar_MoveMainEPNS_12PlayerAvatarEPNS_15LandDataManagerEitti(
    PlayerAvatar *avatar, LandDataManager *landDataMan, s32 dir, u16 pressed, u16 held, BOOL tapped) {
  gMoves++;
  __real__ZN3kov21PlayerAvatar_MoveMainEPNS_12PlayerAvatarEPNS_15LandDataManagerEitti(avatar, landDataMan, dir,
                                                                                      pressed, held, tapped);
}

namespace f_field_system_test {

u32 gChildSteps;
int ChildStep(ApplicationManager *, int *) {
  gChildSteps++;
  return 1;
}
QZ_MACHDATA ApplicationManagerTemplate sChild = {ChildStep, ChildStep, ChildStep, -1};

BOOL TwoFrames(FieldTask *task) { return ++*FieldTask_GetState(task) == 2; }

class FieldSystemApp : public ftest::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    UseKitFile("a/0/2/6");
    WriteSave(romfix::FSaveErased());
    args_.saveData = SaveData_Init();
    args_.bootKind = 1;
    gInputReads = gFieldChecks = gTowerChecks = gMoves = gChildSteps = 0;
    gCan.clear();
    gDone.clear();
    gWatchEvents.clear();
    gWindows.clear();
    gRequest = false;
    ftest::gLoadMapTasks = false;  // the frame's cases start from no task
    // The map's start queues its tasks (none runs here).
    tasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks_.data());
    app_ = ApplicationManager_New(&gFieldSystemContinueTemplate, &args_, 0);
    ASSERT_FALSE(ApplicationManager_Exec(app_));  // init: done at once
    fs_ = sFieldSystem;
    ASSERT_NE(fs_, nullptr);
    // A player standing still on an object that takes no step.
    avatar_.mapObject = &player_;
    fs_->playerAvatar = &avatar_;
  }
  void TearDown() override {
    if (app_) ApplicationManager_Free(app_);
    ftest::gLoadMapTasks = true;
    gSystem.mainTaskMgr = nullptr;  // its memory goes with the case
    SaveTest::TearDown();
  }
  BOOL Frame() { return HandleInputsEventsAndProcesses(fs_); }
  // The field map started on a load mode row: its init takes four frames.
  void StartMap() {
    fs_->mapLoadMode = kLoadMode;
    FieldSystem_StartFieldMap(fs_);
    for (u32 n = 0; n < 4; n++) Frame();
  }
  static constexpr u32 kLoadMode[2] = {0, 0x8000};  // flags, heap 4 size
  ApplicationArgs args_ = {-1, 0, nullptr};
  ApplicationManager *app_ = nullptr;
  FieldSystem *fs_ = nullptr;
  MapObject player_ = {};
  PlayerAvatar avatar_ = {};
  std::vector<u8> tasks_;
};

TEST_F(FieldSystemApp, TheRecordStandsOnTheSaveAndTheRestartFlagIsCleared) {
  EXPECT_EQ(args_.bootKind, 0);
  EXPECT_EQ(fs_, ApplicationManager_Data(app_));
  EXPECT_EQ(fs_->saveData, args_.saveData);
  EXPECT_EQ(fs_->location, FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(args_.saveData)));
  EXPECT_EQ(fs_->task, nullptr);
  EXPECT_EQ(fs_->processManager->parent, nullptr);
  EXPECT_FALSE(fs_->processManager->paused);
  EXPECT_FALSE(fs_->processManager->quit);
  // The exit gives every block back with the three heaps and queues the
  // title screen.
  fs_->processManager->quit = TRUE;
  EXPECT_FALSE(ApplicationManager_Exec(app_));  // main: finished
  EXPECT_TRUE(ApplicationManager_Exec(app_));   // exit
  EXPECT_EQ(sFieldSystem, nullptr);
  for (u32 heap : {HEAP_FIELD, HEAP_FIELD_TASKS, HEAP_FIELD_SMALL})
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(heap), 0u) << heap;
}

TEST_F(FieldSystemApp, InputIsReadOnlyWhileTheFieldMapRunsWithoutATaskOrAPause) {
  Frame();  // no field map
  EXPECT_EQ(gInputReads, 0u);
  fs_->mapLoadMode = kLoadMode;
  FieldSystem_StartFieldMap(fs_);
  EXPECT_TRUE(PortOvl_IsLoaded(FIELD_MAP_OVERLAY));
  for (u32 n = 0; n < 3; n++) Frame();
  EXPECT_FALSE(FieldSystem_IsRunningFieldMap(fs_));
  Frame();  // the field map's last init stage marks it running
  EXPECT_EQ(gInputReads, 0u);
  EXPECT_TRUE(FieldSystem_IsRunningFieldMap(fs_));
  Frame();
  EXPECT_EQ(gInputReads, 1u);
  EXPECT_EQ(gFieldChecks, 1u);
  EXPECT_EQ(gMoves, 1u);
  // A task's frames read none, though the task runs in them.
  FieldSystem_CreateTask(fs_, TwoFrames, nullptr);
  Frame();
  Frame();
  EXPECT_EQ(gInputReads, 1u);
  EXPECT_EQ(fs_->task, nullptr);
  Frame();
  EXPECT_EQ(gInputReads, 2u);
  sFieldSystem = fs_;
  FieldSystem_PauseProcessing();
  Frame();
  EXPECT_EQ(gInputReads, 2u);
  FieldSystem_ResumeProcessing();
  Frame();
  EXPECT_EQ(gInputReads, 3u);
}

TEST_F(FieldSystemApp, TheTowerReadsItsOwnChecksButMap326TakesTheFields) {
  StartMap();
  fs_->mapLoadType = MAP_LOAD_TYPE_BATTLE_TOWER;
  fs_->location->mapId = 100;
  Frame();
  EXPECT_EQ(gTowerChecks, 1u);
  EXPECT_EQ(gFieldChecks, 0u);
  fs_->location->mapId = MAP_ALWAYS_FIELD_INPUT;
  Frame();
  EXPECT_EQ(gTowerChecks, 1u);
  EXPECT_EQ(gFieldChecks, 1u);
  // The link rooms move nobody through the field's road.
  fs_->location->mapId = 100;
  fs_->mapLoadType = MAP_LOAD_TYPE_COLOSSEUM;
  Frame();
  EXPECT_EQ(gMoves, 2u);
  fs_->mapLoadType = MAP_LOAD_TYPE_UNION_ROOM;
  Frame();
  EXPECT_EQ(gMoves, 3u);
}

TEST_F(FieldSystemApp, TheParentRunsBeforeAnyChildAndTakesOverlay5WithIt) {
  StartMap();
  // A child can't start over a running one; a second field map can't start.
  fs_->processManager->child = ApplicationManager_New(&sChild, nullptr, HEAP_FIELD);
  Frame();
  EXPECT_EQ(gChildSteps, 0u);
  // The field map ends this frame: overlay 5 goes, the child waits a frame.
  FieldSystem_FlagNotRunningFieldMap(fs_);
  Frame();  // its last main step
  EXPECT_NE(fs_->processManager->parent, nullptr);
  Frame();  // its exit's three stages
  Frame();
  EXPECT_NE(fs_->processManager->parent, nullptr);
  Frame();
  EXPECT_EQ(fs_->processManager->parent, nullptr);
  EXPECT_FALSE(PortOvl_IsLoaded(FIELD_MAP_OVERLAY));
  EXPECT_EQ(gChildSteps, 0u);
  Frame();
  EXPECT_EQ(gChildSteps, 1u);
  // Not finished while the child runs, even with the quit flag.
  fs_->processManager->quit = TRUE;
  EXPECT_FALSE(Frame());
  // The frame the child's exit empties the slot reports the end.
  EXPECT_TRUE(Frame());
  EXPECT_EQ(fs_->processManager->child, nullptr);
  EXPECT_EQ(gChildSteps, 3u);
}

// The field's frame asks the autosave hook: only with a player on a
// running field map, idle, where saving is allowed; a request is taken
// once and its result reported.
TEST_F(FieldSystemApp, TheAutosaveHookSavesOnlyWhenIdleWhereSavingIsAllowed) {
  fs_->location->mapId = (s32)fkit::kMapA;  // a place name: saving allowed
  StartMap();
  fs_->mapObjMan = MapObjectMan_New(fs_, 4, 0);  // the save stores its objects
  gCan.clear();
  fs_->playerAvatar = nullptr;
  PortSave4_Frame(fs_);
  EXPECT_TRUE(gCan.empty());  // no player yet
  fs_->playerAvatar = &avatar_;
  Frame();
  ASSERT_EQ(gCan, std::vector<int>{1});
  EXPECT_TRUE(gDone.empty());
  gRequest = true;
  Frame();
  ASSERT_EQ(gDone.size(), 1u);
  EXPECT_EQ(gDone[0].first, FieldSystem_Save(fs_));
  Frame();
  EXPECT_EQ(gDone.size(), 1u);  // once per request
  gCan.clear();
  // While a task runs nothing is asked; the frame it ends in is idle.
  gRequest = true;
  FieldSystem_CreateTask(fs_, TwoFrames, nullptr);
  Frame();
  EXPECT_TRUE(gCan.empty());
  Frame();
  EXPECT_EQ(gCan, std::vector<int>{1});
  EXPECT_EQ(gDone.size(), 2u);
  // A map without a place name, or the safari game: saving is not allowed.
  gCan.clear();
  gRequest = true;
  fs_->location->mapId = 0;
  Frame();
  fs_->location->mapId = (s32)fkit::kMapA;
  SystemFlag_SetSafariGameActive(SaveData_GetVarsFlags(args_.saveData));
  Frame();
  EXPECT_EQ(gCan, (std::vector<int>{0, 0}));
  EXPECT_TRUE(gRequest);
  EXPECT_EQ(gDone.size(), 2u);
}

// The stack's end sends the watch its event only with the field map's work;
// a fade anywhere in the stack makes the frame a transition.
TEST_F(FieldSystemApp, TheStacksEndTellsTheWatchAndAFadeBelowMakesATransition) {
  FieldSystem_CreateTask(fs_, TwoFrames, nullptr);
  Frame();
  Frame();
  EXPECT_TRUE(gWatchEvents.empty());  // no field map work
  FieldMapWork work = {};
  fs_->fieldMapWork = &work;
  FieldSystem_CreateTask(fs_, TwoFrames, nullptr);
  Frame();
  EXPECT_TRUE(gWatchEvents.empty());
  Frame();
  EXPECT_EQ(gWatchEvents, (std::vector<std::pair<u32, u32>>{{0, 0}}));
  EXPECT_EQ(FieldSystem_GetVosktchSystem(), nullptr);
  fs_->fieldMapWork = nullptr;

  gWindows.clear();
  FieldTask *fade = FieldSystem_CreateTask(fs_, FadeStep, nullptr);
  FieldTask_InitCall(fade, TwoFrames, nullptr);
  Frame();  // the fade lies under the running task
  Frame();  // the called task ends; the fade runs on
  FieldTask_InitJump(fs_->task, TwoFrames, nullptr);
  Frame();
  Frame();  // the stack ends
  EXPECT_EQ(gWindows, (std::vector<BOOL>{TRUE, TRUE, FALSE, FALSE}));
}

}  // namespace f_field_system_test
