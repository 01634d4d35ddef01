// The game system's frame, the event stack with its generic events and host
// lines, and the field close, open and sub-process events.
#include <algorithm>
#include <string>
#include <vector>

#include "m2_test.h"
#include "host/pilot.h"
#include "host/speed.h"
#include "host/ovl.h"
#include "m2/vsk.h"
#include "m2/field_events.h"
#include "m2/field_proc_link.h"
#include "m2/game_system.h"
#include "m2/fieldmap.h"
#include "m2/halox_save.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/play_time.h"
#include "m2/random.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace game_system_test {
namespace {

BOOL gSoundBusy, gTransition;
}  // namespace

// The pilot's last frame record.
ZuraRizorStatus gPilot;
extern "C" void __wrap__Z15ZuraRizor_FramePK15ZuraRizorStatus(const ZuraRizorStatus *s) { gPilot = *s; }

// Whether a map change runs, as each case sets it.
extern "C" BOOL __wrap__ZN3kav22PortTransition_InChainEPNS_10GameSystemE(GameSystem *) { return gTransition; }

// The field sound's busy state, as a case sets it, or the real one.
extern "C" BOOL __real__ZN3kav15FieldSnd_IsBusyEPNS_8FieldSndE(FieldSnd *sound);
extern "C" BOOL __wrap__ZN3kav15FieldSnd_IsBusyEPNS_8FieldSndE(FieldSnd *sound) {
  return gSoundBusy || __real__ZN3kav15FieldSnd_IsBusyEPNS_8FieldSndE(sound);
}

namespace {

constexpr HeapID kHeap = 7;
void NoError(int) {}

// What ran, in order, across the callbacks of a case.
std::vector<std::string> gLog;

struct Script {
  const char *name;
  std::vector<BOOL> results;  // one per call; the last repeats
  u32 calls;
};

BOOL Scripted(GameEvent *event, int *seq, void *work) {
  Script *s = *(Script **)work;
  gLog.push_back(s->name);
  BOOL r = s->results[s->calls < s->results.size() ? s->calls : s->results.size() - 1];
  s->calls++;
  ++*seq;
  return r;
}

class GameSys : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    openField_.mapState = FIELD_MAP_LOADED;
    Heaps();
    QJL_HeapCreateChild(1, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    QJL_HeapCreateChild(1, GAMESYS_SMALL_HEAP, GAMESYS_SMALL_HEAP_SIZE);  // where the beacon search lives
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    initTableArea(0);  // a new save's day care block draws its egg seed
    mainBackupSystemInit(kHeap, NoError, NoError);
    SaveControl_Create(kHeap);
    sWork = &frame_;
    VBlankTasks(&frame_);
    MATH_InitRand32(&frame_.lc, 1);
    gLog.clear();
    gSoundBusy = gTransition = FALSE;
    param_ = GameSystem_CreateProcData(0, 0, nullptr, 0);
    GSYS_Create(&sys_, GAMESYS_HEAP, param_);
  }
  void TearDown() override {
    GSYS_Free(&sys_);
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  GameEvent *Make(Script *s) {
    GameEvent *e = GameEvent_Create(&sys_, nullptr, Scripted, sizeof(Script *));
    *(Script **)GameEvent_GetData(e) = s;
    return e;
  }
  GameSystem sys_{};
  GameSysProcData *param_ = nullptr;
  QJL_FrameWork frame_{};
  // An open field whose map reads as loaded.
  Field openField_{};
};

TEST_F(GameSys, TheRunFollowsTheCallbacksResults) {
  // 2 runs the same event again at once; 0 ends the frame; 1 ends it and
  // its caller resumes in the same frame.
  Script top{"top", {2, 0, 1}, 0};
  GameEvent *e = Make(&top);
  GSYS_SetNowEvent(&sys_, e);
  EXPECT_FALSE(GSYS_UpdateEvents_game(&sys_));
  EXPECT_EQ(gLog, (std::vector<std::string>{"top", "top"}));
  EXPECT_EQ(*GameEvent_GetStatePtr(e), 2);
  gLog.clear();
  EXPECT_TRUE(GSYS_UpdateEvents_game(&sys_));  // the last event ended
  EXPECT_EQ(gLog, (std::vector<std::string>{"top"}));
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_FALSE(GSYS_UpdateEvents_game(&sys_));
}

BOOL ChainAndReturn(GameEvent *event, int *seq, void *work) {
  auto *w = (std::pair<Script *, BOOL> *)work;
  gLog.push_back("caller");
  if ((*seq)++ == 0) {
    GameEvent *sub = GameEvent_Create(GameEvent_GetGameSystem(event), nullptr, Scripted, sizeof(Script *));
    *(Script **)GameEvent_GetData(sub) = w->first;
    GameEvent_ChainNext(event, sub);
    return w->second;
  }
  return 0;
}

TEST_F(GameSys, ASubEventRunsAtOnceOrNextFrameAndItsCallerResumesAtOnce) {
  for (BOOL ret : {2, 0}) {
    gLog.clear();
    Script sub{"sub", {1}, 0};
    GameEvent *e = GameEvent_Create(&sys_, nullptr, ChainAndReturn, sizeof(std::pair<Script *, BOOL>));
    *(std::pair<Script *, BOOL> *)GameEvent_GetData(e) = {&sub, ret};
    GSYS_SetNowEvent(&sys_, e);
    GSYS_UpdateEvents_game(&sys_);
    if (ret == 2) {
      EXPECT_EQ(gLog, (std::vector<std::string>{"caller", "sub", "caller"}));
    } else {
      EXPECT_EQ(gLog, (std::vector<std::string>{"caller"}));
      gLog.clear();
      GSYS_UpdateEvents_game(&sys_);
      EXPECT_EQ(gLog, (std::vector<std::string>{"sub", "caller"}));
    }
    EXPECT_EQ(GSYS_GetNowEvent(&sys_), e);
    GSYS_SetNowEvent(&sys_, nullptr);
    GameEvent_Free(e);
  }
}

TEST_F(GameSys, TransplantAndReplaceKeepThePlaceInTheStack) {
  Script base{"base", {0}, 0}, other{"other", {0}, 0};
  GameEvent *parent = Make(&base);
  GameEvent *e = GameEvent_Create(&sys_, parent, Scripted, 64);
  *GameEvent_GetStatePtr(e) = 7;
  std::memset(GameEvent_GetData(e), 0xAA, 64);
  GameEvent_Transplant(e, Scripted, 16);
  EXPECT_EQ(*GameEvent_GetStatePtr(e), 0);
  EXPECT_EQ(GameEvent_GetReturnEvent(e), parent);
  const u8 *w = (const u8 *)GameEvent_GetData(e);
  for (int i = 0; i < 16; i++) EXPECT_EQ(w[i], 0) << i;
  GameEvent *next = Make(&other);
  GameEvent_Replace(e, next);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), next);
  EXPECT_EQ(GameEvent_GetReturnEvent(next), parent);
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(next);
  GameEvent_Free(parent);
}

// A process that runs two main frames.
int gProcFrames;
int ProcInit(QJL_Proc *, int *, void *, void *) { return 1; }
int ProcMain(QJL_Proc *, int *, void *, void *) { return ++gProcFrames >= 2; }
int ProcEnd(QJL_Proc *, int *, void *, void *) { return 1; }
const PROC_FUNCTIONS kProc = {ProcInit, ProcMain, ProcEnd};

BOOL CallProcess(GameEvent *event, int *seq, void *) {
  gLog.push_back("caller " + std::to_string(*seq));
  if ((*seq)++ == 0) {
    GSYS_QueueProcAsEvent(event, -1, &kProc, nullptr);
    return 0;
  }
  return 1;
}

TEST_F(GameSys, AProcessCallEndsInTheFirstFrameWithoutAProcess) {
  gProcFrames = 0;
  GSYS_SetNowEvent(&sys_, GameEvent_Create(&sys_, nullptr, CallProcess, 0));
  std::vector<s32> states;
  int frames = 0;
  while (frames < 20 && !GSYS_Update(&sys_)) {
    states.push_back(GSYS_GetProcMgrState(&sys_));
    frames++;
  }
  // Frame 1 starts the caller, 2 queues (the process starts in the same
  // frame), then init, two main frames and the end; the event ends in the
  // frame after the manager reported no process.
  EXPECT_EQ(gLog, (std::vector<std::string>{"caller 0", "caller 1"}));
  ASSERT_GE(states.size(), 3u);
  EXPECT_EQ(states.back(), 0);
  EXPECT_EQ(gProcFrames, 2);
  EXPECT_EQ(frames, 5);
}

GameEvent *DelegateCreate(GameSystem *system, void *arg) {
  GameEvent *e = GameEvent_Create(system, nullptr, Scripted, sizeof(Script *));
  *(Script **)GameEvent_GetData(e) = (Script *)arg;
  return e;
}

TEST_F(GameSys, AnOverlayDelegateUnloadsOnlyAfterItsEventEnded) {
  Script inner{"inner", {0, 0, 1}, 0};
  GameEvent *d = GameEvent_CreateOverlayDelegate(&sys_, 40, DelegateCreate, &inner);
  EXPECT_TRUE(PortOvl_IsLoaded(40));
  GSYS_SetNowEvent(&sys_, d);
  BOOL done = FALSE;
  int frames = 0;
  while (!done && frames < 10) {
    done = GSYS_UpdateEvents_game(&sys_);
    frames++;
    if (!done) {
      EXPECT_TRUE(PortOvl_IsLoaded(40)) << frames;
    }
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(inner.calls, 3u);
  EXPECT_FALSE(PortOvl_IsLoaded(40));
}

TEST_F(GameSys, AnOverlayDelegateWhoseCreatorMadeNoEventJustUnloads) {
  GameEvent *d = GameEvent_CreateOverlayDelegate(&sys_, 40, [](GameSystem *, void *) -> GameEvent * { return nullptr; },
                                                 nullptr);
  GSYS_SetNowEvent(&sys_, d);
  BOOL done = FALSE;
  for (int frames = 0; !done && frames < 10; frames++) done = GSYS_UpdateEvents_game(&sys_);
  EXPECT_TRUE(done);
  EXPECT_FALSE(PortOvl_IsLoaded(40));
}

TEST_F(GameSys, HostLinesComeOnChangeOnly) {
  GameData *gd = GSYS_GetGameData(&sys_);
  testing::internal::CaptureStderr();
  GSYS_UpdateEvents(&sys_);  // no event: the field is up
  GSYS_UpdateEvents(&sys_);
  GameData_StartSave(gd);
  u32 r = 0;
  for (int n = 0; n < 10000 && r != SAVE_STEP_DONE; n++) {
    r = GameData_UpdateSave(gd);
    GSYS_UpdateEvents(&sys_);
  }
  GSYS_UpdateEvents(&sys_);
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(r, (u32)SAVE_STEP_DONE);
  auto count = [&](const char *what) {
    size_t n = 0;
    for (size_t at = err.find(what); at != std::string::npos; at = err.find(what, at + 1)) n++;
    return n;
  };
  EXPECT_EQ(count("qzport: field: up at V-blank "), 1u) << err;
  EXPECT_EQ(count("(no event running)\n"), 1u);
  EXPECT_EQ(count("qzport: save start (frame "), 1u) << err;
  EXPECT_EQ(count("qzport: save end (frame "), 1u) << err;
  EXPECT_EQ(count("qzport: save step -1 (frame "), 1u) << err;  // the step moved once, from 0
  EXPECT_EQ(count("qzport: transition"), 0u);
}

TEST_F(GameSys, TransitionAndSaveLinesCarryTheSpeedsOfTheSettings) {
  const int fade = SIM_UISettingGet("fadespeed"), save = SIM_UISettingGet("savespeed");
  struct Case {
    int fadeSetting;
    const char *line;
  } cases[] = {{0, "speed 1)"}, {1, "speed 2)"}, {3, "speed 4)"}};
  for (const Case &c : cases) {
    SIM_UISettingSet("fadespeed", c.fadeSetting);
    testing::internal::CaptureStderr();
    gTransition = TRUE;
    for (int n = 0; n < 3; n++) GSYS_UpdateEvents(&sys_);
    gTransition = FALSE;
    for (int n = 0; n < 3; n++) GSYS_UpdateEvents(&sys_);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("qzport: transition start (frame ")), std::string::npos) << err;
    EXPECT_EQ(err.find("qzport: transition start"), err.rfind("qzport: transition start")) << err;
    EXPECT_NE(err.find("qzport: transition end (frame "), std::string::npos) << err;
    size_t at = err.find("qzport: transition start");
    EXPECT_EQ(err.substr(err.find('\n', at) - std::strlen(c.line), std::strlen(c.line)), c.line) << err;
  }
  SIM_UISettingSet("savespeed", 4);
  GameData *gd = GSYS_GetGameData(&sys_);
  testing::internal::CaptureStderr();
  GameData_StartSave(gd);
  GSYS_UpdateEvents(&sys_);
  GameData_CancelSave(gd);
  GSYS_UpdateEvents(&sys_);
  std::string err = testing::internal::GetCapturedStderr();
  size_t at = err.find("qzport: save start (frame ");
  ASSERT_NE(at, std::string::npos) << err;
  const std::string want = "speed " + std::to_string(SIM_UISettingGet("savespeed")) + ")";
  EXPECT_GE(SIM_UISettingGet("savespeed"), 2);
  EXPECT_EQ(err.substr(err.find('\n', at) - want.size(), want.size()), want) << err;
  EXPECT_NE(err.find("qzport: save end (frame "), std::string::npos) << err;
  SIM_UISettingSet("fadespeed", fade);
  SIM_UISettingSet("savespeed", save);
}

TEST_F(GameSys, ThePilotsRecordHoldsThePlayerInTilesAndWorldUnits) {
  struct Case {
    s32 x, z;
    s32 tileX, tileZ, unitX, unitZ;
  } cases[] = {
      {0x38000, 0x10000, 3, 1, 0x38, 0x10},
      {-0x18000, -0x1000, -1, 0, -0x18, -1},  // tiles round toward zero, units down
  };
  PlayerState *p = GSYS_GetPlayerState(&sys_);
  for (const Case &c : cases) {
    VEC_Vec pos{c.x, 0, c.z};
    PlayerState_SetWPos(p, &pos);
    PlayerState_SetZoneID(p, 77);
    std::memset(&gPilot, 0xEE, sizeof gPilot);
    GSYS_UpdateEvents(&sys_);
    EXPECT_STREQ(gPilot.game, "KAV");
    EXPECT_EQ(gPilot.zone, 77u);
    EXPECT_EQ(gPilot.x, c.tileX);
    EXPECT_EQ(gPilot.z, c.tileZ);
    EXPECT_EQ(gPilot.fx, c.unitX);
    EXPECT_EQ(gPilot.fz, c.unitZ);
    EXPECT_EQ(gPilot.event, 0);
    EXPECT_EQ(gPilot.save, -1);
    EXPECT_EQ(gPilot.holdKeys, 0u);
    EXPECT_EQ(gPilot.reserved, 0);
  }
  EXPECT_EQ(ZuraRizorMap_Adapter(), &kZuraRizorGen5);
}

TEST_F(GameSys, TheFrameOrderAndItsSkippedFrames) {
  // The provider's event runs in the frame it was made.
  static Script fromProvider{"provided", {0}, 0};
  fromProvider.calls = 0;
  auto provider = [](GameSystem *s, void *) -> GameEvent * {
    GameEvent *e = GameEvent_Create(s, nullptr, Scripted, sizeof(Script *));
    *(Script **)GameEvent_GetData(e) = &fromProvider;
    return e;
  };
  GSYS_SetEventProvider(&sys_, provider, nullptr);
  EXPECT_FALSE(GSYS_Update(&sys_));
  EXPECT_EQ(fromProvider.calls, 1u);
  // 30 fps: the counter's first frame runs, the next ones skip the events
  // but the process manager still runs.
  GameData_Set30FPSMode(GSYS_GetGameData(&sys_), TRUE);
  gProcFrames = 0;
  GSYS_QueueProc(&sys_, -1, &kProc, nullptr);
  GSYS_Update(&sys_);
  EXPECT_EQ(fromProvider.calls, 2u);
  GSYS_Update(&sys_);
  GSYS_Update(&sys_);
  EXPECT_EQ(fromProvider.calls, 2u);
  EXPECT_EQ(gProcFrames, 2);
  EXPECT_EQ(GCTX_HIDGetUpdateRate(), 60u);
  GameEvent *e = GSYS_GetNowEvent(&sys_);
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(e);
}

TEST_F(GameSys, AStartModeOutsideTheThreeMakesNoEntryEvent) {
  for (u32 mode : {3u, 0xFFFFFFFFu}) {
    GameSysProcData *p = GameSystem_CreateProcData(mode, 5, nullptr, 1);
    EXPECT_EQ(CallCreateGameEntryPointEvent(&sys_, p), nullptr);
    UnloadFieldGlueOverlay();
  }
  EXPECT_TRUE(GSYS_Update(&sys_));  // no process, no event
}

TEST_F(GameSys, BackgroundCommunicationWaitsForAFrameWithoutEvents) {
  GSYS_SetHaloxOn(&sys_, TRUE);
  HaloxSettings *hub = HaloxSettings_GetFromGameData(GSYS_GetGameData(&sys_));
  HaloxSettings_SetOn(hub, TRUE);  // a new save's hub is off
  Field *field = &openField_;  // any open field: its map reads as loaded
  GSYS_SetField(&sys_, field);
  GSYS_SetGameCommPaused(&sys_, TRUE);
  EXPECT_FALSE(GSYS_CanBootGameComm(&sys_));
  GSYS_SetGameCommPaused(&sys_, FALSE);
  EXPECT_TRUE(GSYS_CanBootGameComm(&sys_));
  HaloxSettings_SetOn(hub, FALSE);  // the hub's own setting in the save
  EXPECT_FALSE(GSYS_CanBootGameComm(&sys_));
  HaloxSettings_SetOn(hub, TRUE);
  // An event current at the frame's start keeps it off, even if it ends then.
  Script once{"once", {1}, 0};
  GSYS_SetNowEvent(&sys_, Make(&once));
  GameCommSys *comm = GSYS_GetGameCommSystem(&sys_);
  GSYS_Update(&sys_);
  EXPECT_EQ(GameCommSys_BootCheck(comm), 0u);
  GSYS_Update(&sys_);
  EXPECT_EQ(GameCommSys_BootCheck(comm), 1u);  // the beacon search
  GSYS_SetHaloxOn(&sys_, FALSE);
  EXPECT_FALSE(GSYS_CanBootGameComm(&sys_));
}

TEST_F(GameSys, TheLowBatteryCallbackSwitchesTheHubOffUntilCleared) {
  GSYS_UICallback(&sys_);  // hub off: nothing
  EXPECT_FALSE(GSYS_IsLowBatteryHaloxOff(&sys_));
  GSYS_SetHaloxOn(&sys_, TRUE);
  GameData_SetHaloxPowerRequest(GSYS_GetGameData(&sys_), 2);
  GSYS_UICallback(&sys_);
  EXPECT_FALSE(GSYS_IsHaloxOn(&sys_));
  EXPECT_EQ(GameData_GetHaloxPowerRequest(GSYS_GetGameData(&sys_)), 0u);
  EXPECT_TRUE(GSYS_IsLowBatteryHaloxOff(&sys_));
  GSYS_SetHaloxOn(&sys_, TRUE);
  EXPECT_TRUE(GSYS_IsLowBatteryHaloxOff(&sys_));
  GSYS_ClearLowBatteryHaloxOff(&sys_);
  EXPECT_FALSE(GSYS_IsLowBatteryHaloxOff(&sys_));
}

// ---------------------------------------------------------------- field events

// Runs the events of the game system until the stack is empty, at most `max` frames.
// The frames until no event runs (the field the events open keeps running).
int RunToEnd(GameSystem *sys, int max) {
  for (int n = 1; n <= max; n++) {
    GSYS_Update(sys);
    if (!GSYS_CheckNowEvent(sys)) return n;
  }
  return -1;
}

TEST_F(GameSys, ACloseWaitsForTheFieldSoundAndTheKeepSoundCloseDoesNot) {
  struct Case {
    bool keepSound;
    bool unloads;
  } cases[] = {{false, true}, {true, false}};
  for (const Case &c : cases) {
    LoadFieldGlueOverlay();
    gSoundBusy = TRUE;
    Field *field = &openField_;
    GameEvent *e = c.keepSound ? EventFieldCloseKeepSound_Create(&sys_, field) : CreateFieldCloseEvent(&sys_, field);
    GSYS_SetNowEvent(&sys_, e);
    for (int n = 0; n < 5; n++) GSYS_Update(&sys_);
    EXPECT_EQ(GSYS_CheckNowEvent(&sys_), !c.keepSound) << c.keepSound;
    gSoundBusy = FALSE;
    GSYS_Update(&sys_);
    EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
    EXPECT_EQ(PortOvl_IsLoaded(OVL_FIELD_GLUE), !c.unloads) << c.keepSound;
    UnloadFieldGlueOverlay();
  }
}

TEST_F(GameSys, TheOpenEventWaitsForTheProcessManager) {
  gProcFrames = -100;  // a process that stays
  GSYS_QueueProc(&sys_, -1, &kProc, nullptr);
  GSYS_Update(&sys_);  // the manager reports its process from the first update on
  GSYS_SetNowEvent(&sys_, EventFieldOpen_Create(&sys_));
  for (int n = 0; n < 5; n++) GSYS_Update(&sys_);
  EXPECT_EQ(*GameEvent_GetStatePtr(GSYS_GetNowEvent(&sys_)), 0);
  gProcFrames = 10;  // it ends
  int frames = 0;
  while (GSYS_CheckNowEvent(&sys_) && frames < 20) {
    if (GSYS_GetProcMgrState(&sys_) == 0 && GSYS_GetField(&sys_) == nullptr) GSYS_SetField(&sys_, &openField_);
    GSYS_Update(&sys_);
    frames++;
  }
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
}

TEST_F(GameSys, ASubProcessCallLeavesTheGlueOverlayLoaded) {
  LoadFieldGlueOverlay();
  GSYS_SetField(&sys_, &openField_);
  gProcFrames = 0;
  GSYS_SetNowEvent(&sys_, EventFieldSubprocessCall_Create(&sys_, &openField_, -1, &kProc, nullptr));
  EXPECT_GT(RunToEnd(&sys_, 50), 0);
  EXPECT_EQ(gProcFrames, 2);
  EXPECT_TRUE(PortOvl_IsLoaded(OVL_FIELD_GLUE));
}

int gCallbackRuns;
void CountCallback(void *) { gCallbackRuns++; }

TEST_F(GameSys, WithCallbackEventsRunTheCallbackAndFreeTheWork) {
  struct Case {
    FieldSubprocessCallback callback;
    bool work;
    int runs;
  } cases[] = {{CountCallback, true, 1}, {nullptr, false, 0}};
  std::vector<int> frames;
  // A first call leaves the field it reopens running: every case starts there.
  GSYS_SetField(&sys_, &openField_);
  LoadFieldGlueOverlay();
  GSYS_SetNowEvent(&sys_, EventFieldSubprocessCall_Create(&sys_, &openField_, -1, &kProc, nullptr));
  ASSERT_GT(RunToEnd(&sys_, 50), 0);
  UnloadFieldGlueOverlay();
  for (const Case &c : cases) {
    gCallbackRuns = 0;
    gProcFrames = 0;
    LoadFieldGlueOverlay();
    u32 before = QJL_HeapGetFreeSize(GAMESYS_HEAP);
    void *work = c.work ? QJL_HeapAlloc(GAMESYS_HEAP, 64, TRUE) : nullptr;
    GSYS_SetNowEvent(&sys_, EventFieldSubprocessCall_CreateWithCallback(&sys_, GSYS_GetField(&sys_), -1, &kProc,
                                                                        nullptr, c.callback, work));
    frames.push_back(RunToEnd(&sys_, 50));
    EXPECT_EQ(gCallbackRuns, c.runs);
    EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_HEAP), before);
    UnloadFieldGlueOverlay();
  }
  EXPECT_EQ(frames[0], frames[1]);
  gProcFrames = 0;
  LoadFieldGlueOverlay();
  GSYS_SetNowEvent(&sys_, EventFieldSubprocessCall_Create(&sys_, GSYS_GetField(&sys_), -1, &kProc, nullptr));
  // The plain event, a step shorter on each side: two display frames a step
  // while the field runs at 30 field frames a second.
  EXPECT_EQ(RunToEnd(&sys_, 50) + 4, frames[0]);
}

TEST_F(GameSys, ThePartyListLoopReturnsToTheListOnTheCreatureLastShown) {
  // The records the applications get: the list ends on "status" at position
  // 3; the party pointers before the results stay as they were.
  VoskListParam list{};
  VStatusParam status{};
  // A real (empty) party: the list reads it.
  VoskParty *party = VoskParty_Create(GAMESYS_HEAP);
  list.party = party;
  status.source = party;
  VoskListParam *link = &list;
  link->result = VOSK_LIST_RESULT_STATUS;
  link->position = 3;
  GSYS_SetNowEvent(&sys_, EventVoskList_Create(&sys_, nullptr, &list, &status));
  std::vector<int> seqs;
  for (int n = 0; n < 40 && GSYS_CheckNowEvent(&sys_); n++) {
    int seq = *GameEvent_GetStatePtr(GSYS_GetNowEvent(&sys_));
    if (seq == 3) {
      EXPECT_EQ(status.index, 3);
    }
    if (seq == 4 && n > 0) status.index = 5;  // the player pages on
    if (seq == 0 && n > 0) {
      EXPECT_EQ(link->position, 5u);
      link->result = 0;  // and leaves the list
    }
    seqs.push_back(seq);
    GSYS_Update(&sys_);
  }
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_NE(std::find(seqs.begin(), seqs.end(), 3), seqs.end()) << "the status screen was shown";
  EXPECT_NE(std::find(seqs.begin(), seqs.end(), 5), seqs.end());
  EXPECT_EQ(list.party, party);
  EXPECT_EQ(status.source, (void *)party);
  QJL_HeapFree(party);
}

} // namespace

namespace {

// The process from start to end: its heaps, a start mode without an entry
// event, and the reset that ends it.
TEST_F(M2Test, TheGameSystemProcessEndsInAReset) {
  Heaps();
  QJL_HeapCreateChild(0, 9, 0x8000);
  QJL_OvlManagerInit(0, 20, 4, 4);
  QJL_HIDInit(0, 0);
  initTableArea(0);  // a new save's day care block draws its egg seed
  mainBackupSystemInit(kHeap, NoError, NoError);
  SaveControl_Create(kHeap);
  QJL_FrameWork frame{};
  sWork = &frame;
  MATH_InitRand32(&frame.lc, 1);
  QJL_ProcMgr *mgr = QJL_ProcMgrCreate(kHeap);
  QJL_ProcMgrQueueProc(mgr, -1, &GAMESYSTEM_PROC_FUNCTIONS, GameSystem_CreateProcData(7, 0, nullptr, 0));
  EXPECT_EQ(QJL_ProcMgrUpdate(mgr), 1);  // init: heaps 3, 4 and 5
  EXPECT_TRUE(QJL_HeapStatusCheck(GAMESYS_HEAP));
  EXPECT_TRUE(QJL_HeapStatusCheck(GAMESYS_EVENT_HEAP));
  EXPECT_TRUE(QJL_HeapStatusCheck(GAMESYS_SMALL_HEAP));
  GameSystem *sys = (GameSystem *)mgr->current->work;
  EXPECT_EQ(sys->heapId, GAMESYS_HEAP);
  EXPECT_EQ(GSYS_GetNowEvent(sys), nullptr);
  EXPECT_EQ(QJL_ProcMgrUpdate(mgr), 1);  // the first frame has nothing to run
  EXPECT_THROW(QJL_ProcMgrUpdate(mgr), m2test::Terminated);
  EXPECT_FALSE(QJL_HeapStatusCheck(GAMESYS_HEAP));
  EXPECT_FALSE(QJL_HeapStatusCheck(GAMESYS_SMALL_HEAP));
  sWork = nullptr;
  SaveControl_Free();
}

} // namespace
}  // namespace game_system_test
