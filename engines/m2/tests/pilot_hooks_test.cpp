// The pilot's field hooks and story hook on the kit's zone 0 opened by the
// field process: saving first, the save and transition probes, the test
// battle, the story fill and the cheats.
#include <cstdlib>
#include <memory>
#include <string>

#include "kit_field_process.h"

#include "m2/event_mapchange.h"
#include "m2/event_work.h"
#include "m2/field_proc_link.h"
#include "m2/pilot_map.h"
#include "m2/pilot_places.h"
#include "m2/trainer_card.h"
#include "m2/voskcen_heal.h"

extern "C" {
int qzport_save_first(int thenGames);
int qzport_save_first_state(void);
void qzport_save_first_stop(void);
void qzport_press_stop(void);
}

// The probe as built: the game system's tests wrap it.
extern "C" BOOL __real__ZN3kav22PortTransition_InChainEPNS_10GameSystemE(QZ_NS::GameSystem *system);

using m2test::KitFieldProcess;
using namespace QZ_NS;

namespace {

BOOL Idle(GameEvent *, int *, void *) { return FALSE; }

// The first event chained under a new top event, and the top one.
GameEvent *Chain(GameSystem *sys, GameEventFunc under, int seq) {
  GameEvent *low = GameEvent_Create(sys, nullptr, under, 4);
  low->seq = seq;
  GameEvent *top = GameEvent_Create(sys, nullptr, Idle, 4);
  top->returnEvent = low;
  return top;
}

void FreeChain(GameEvent *top) {
  GameEvent *low = top->returnEvent;
  GameEvent_Free(top);
  GameEvent_Free(low);
}

TEST_F(KitFieldProcess, TheSaveProbeReadsTheSaveEventsStepDownTheChain) {
  const struct {
    int step;
    BOOL writing;
  } rows[] = {{0, FALSE}, {4, FALSE}, {5, TRUE}, {16, TRUE}, {17, FALSE}, {18, FALSE}, {19, TRUE}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.step);
    GameEvent *top = Chain(&sys_, EventSave_Callback, r.step);
    GSYS_SetNowEvent(&sys_, top);
    s32 state = 99;
    EXPECT_EQ(PortSave_InChain(&sys_, &state), r.writing);
    EXPECT_EQ(state, r.step);
    GSYS_SetNowEvent(&sys_, nullptr);
    FreeChain(top);
  }
  s32 state = 99;
  EXPECT_FALSE(PortSave_InChain(&sys_, &state));
  EXPECT_EQ(state, -1) << "no save event";
}

// The heal at a centre's counter is a transition too (the map changes are
// the map change tests').
TEST_F(KitFieldProcess, TheCentresHealDownTheChainIsATransition) {
  GameEvent *top = Chain(&sys_, EventVoskCenHeal_Callback, 0);
  GSYS_SetNowEvent(&sys_, top);
  EXPECT_TRUE(__real__ZN3kav22PortTransition_InChainEPNS_10GameSystemE(&sys_));
  top->returnEvent->callback = Idle;
  EXPECT_FALSE(__real__ZN3kav22PortTransition_InChainEPNS_10GameSystemE(&sys_));
  GSYS_SetNowEvent(&sys_, nullptr);
  FreeChain(top);
}

// A request is taken once the player stands still in the field with no
// event running; the save-first event then writes the game and reports it.
TEST_F(KitFieldProcess, SavingFirstWaitsForAFreeFieldAndWritesTheGame) {
  // The host's waiter, and the restart press it starts once the game is
  // saved, end with the case: they read the V-blank count and hold keys.
  struct EndHelpers {
    ~EndHelpers() {
      qzport_save_first_stop();
      qzport_press_stop();
    }
  } endHelpers;
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  PortSaveFirst_Frame(&sys_);  // reports that saving is possible
  ASSERT_EQ(qzport_save_first(0), 1);
  EXPECT_EQ(qzport_save_first_state(), 1) << "asked";
  GameEvent *busy = GameEvent_Create(&sys_, nullptr, Idle, 4);
  GSYS_SetNowEvent(&sys_, busy);
  PortSaveFirst_Frame(&sys_);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), busy) << "an event runs: not taken";
  EXPECT_EQ(qzport_save_first_state(), 1);
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(busy);

  PortSaveFirst_Frame(&sys_);
  GameEvent *save = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->callback, PortSaveFirst_Callback);
  EXPECT_EQ(qzport_save_first_state(), 4) << "saving";
  s32 step = 0;
  int frames = 0;
  bool sawWriting = false;
  while (GSYS_CheckNowEvent(&sys_) && frames++ < 2000) {
    GSYS_UpdateEvents_game(&sys_);
    sawWriting |= PortSave_InChain(&sys_, &step) != 0;
  }
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_TRUE(sawWriting) << "the probe sees the save being written";
  EXPECT_EQ(qzport_save_first_state(), 2) << "saved";
  Leave(field);
}

// The test battle starts 90 free frames in, only once its variable reads
// SPECIES:LEVEL; it is over when its event has ended.
TEST_F(KitFieldProcess, TheTestBattleStartsNinetyFreeFramesInOnceItsVariableParses) {
  testing::internal::CaptureStderr();
  setenv("QZPORT_QZ_TESTBATTLE", "25-7", 1);
  for (int i = 0; i < 200; i++) PortQzSweep_Frame(&sys_);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr) << "a variable that does not parse starts nothing";
  GameEvent *busy = GameEvent_Create(&sys_, nullptr, Idle, 4);
  GSYS_SetNowEvent(&sys_, busy);
  PortQzSweep_Frame(&sys_);  // a frame with an event: the count starts again
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(busy);
  setenv("QZPORT_QZ_TESTBATTLE", "25:7", 1);
  for (int i = 0; i < 89; i++) PortQzSweep_Frame(&sys_);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr) << "89 free frames";
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("test: "), std::string::npos) << err;
  testing::internal::CaptureStderr();
  PortQzSweep_Frame(&sys_);
  GameEvent *battle = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->callback, PortQzSweep_Event);
  PortQzSweep_Frame(&sys_);  // the battle runs
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(battle);
  PortQzSweep_Frame(&sys_);  // and is over
  for (int i = 0; i < 200; i++) PortQzSweep_Frame(&sys_);
  err = testing::internal::GetCapturedStderr();
  unsetenv("QZPORT_QZ_TESTBATTLE");
  EXPECT_NE(err.find("test: wild battle species 25 level 7 at V-blank"), std::string::npos) << err;
  EXPECT_NE(err.find("test: battle over at V-blank"), std::string::npos) << err;
  EXPECT_EQ(err.find("test: battle over"), err.rfind("test: battle over")) << "once: " << err;
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr) << "at most once a run";
}

TEST_F(KitFieldProcess, TheStoryFillShowsTheFlagsWorkValuesAndTheZonesLists) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  EventWork *ew = GameData_GetEventWork(GSYS_GetGameData(&sys_));
  EventWork_FlagSet(ew, 0x123);
  *EventWork_GetWkPtr(ew, 0x4005) = 7;
  EventWork_FlagSet(ew, 0x4009);
  gZuraRizorFlyMove = 3;
  PortStory_Hook(&sys_);
  ASSERT_EQ(gZuraRizorStoryFill, PortStory_Fill);
  EXPECT_EQ(gZuraRizorFlySlot, -1) << "no member knows the flying move";
  EXPECT_EQ(gZuraRizorFlyMove, 3);
  auto r = std::make_unique<ZuraRizorStoryData>();
  PortStory_Fill(r.get(), 0);
  ASSERT_EQ(r->valid, 1);
  EXPECT_EQ(r->zone, 0u);
  EXPECT_EQ(r->flagCount, 3064);
  EXPECT_EQ(r->workCount, 431);
  EXPECT_EQ(r->flags[0x123 / 8] >> (0x123 % 8) & 1, 1);
  EXPECT_EQ(r->flags[0x124 / 8] >> (0x124 % 8) & 1, 0);
  EXPECT_EQ(r->works[5], 7);
  EXPECT_EQ(r->tempFlags[1], 0x02) << "temporary flag 0x4009";
  EXPECT_EQ(r->personCount + r->liveCount + r->bgCount + r->triggerCount + r->sceneCount + r->startCount, 0);

  PortStory_Fill(r.get(), 1);
  ASSERT_EQ(r->personCount, 3);
  EXPECT_EQ(r->persons[0].uid, 1u);
  EXPECT_EQ(r->persons[0].script, 2010u);
  EXPECT_EQ(r->persons[0].x, 3);
  EXPECT_EQ(r->persons[0].z, 5);
  EXPECT_EQ(r->persons[0].onRail, 0u);
  bool talkerLive = false;
  for (int i = 0; i < r->liveCount; i++) talkerLive |= r->live[i] == 1;
  EXPECT_TRUE(talkerLive);
  EventWork_FlagReset(ew, 0x4009);
  Leave(field);
}

// Every cheat but the warp and the script is applied in the frame that
// takes it, with its line.
TEST_F(KitFieldProcess, CheatsApplyWithTheirLines) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  EventWork *ew = GameData_GetEventWork(gd);
  struct Row {
    ZuraRizorCheatQueue q;
    s32 result;
    const char *line;
  } rows[] = {
      {{1, 1234, 0, 0, 0, 0, 1, 0}, 1, "cheat: money set to 1234\n"},
      {{4, 3, 0, 0, 0, 0, 1, 0}, 1, "cheat: badge 3 added, badges 1\n"},
      {{5, 0x4010, 9, 0, 0, 0, 1, 0}, 1, "cheat: work 0x4010 was 0, set to 9\n"},
      {{5, 0x41AF, 9, 0, 0, 0, 1, 0}, 1, "cheat: work 0x41af is out of range\n"},
      {{6, 0x200, 1, 0, 0, 0, 1, 0}, 1, "cheat: flag 0x200 was 0, set to 1\n"},
      {{9, 0, 0, 0, 0, 0, 1, 0}, 1, "cheat: party healed (HP, status, PP), party 0\n"},
      {{7, 5, 10, 0, 0, 0, 1, 0}, 2, "cheat: R:script 5:10"},
      {{12, 0, 0, 0, 0, 0, 1, 0}, 1, ""},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.line);
    gZuraRizorCheat = r.q;
    testing::internal::CaptureStderr();
    PortStory_Cheat(&sys_);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gZuraRizorCheat.pending, 0);
    EXPECT_EQ(gZuraRizorCheat.result, r.result);
    EXPECT_NE(err.find(r.line), std::string::npos) << err;
  }
  EXPECT_EQ(getCash(getTrainerCardData_wrapper(GameData_GetSaveControl(gd))), 1234u);
  EXPECT_EQ(*EventWork_GetWkPtr(ew, 0x4010), 9);
  EXPECT_TRUE(EventWork_FlagGet(ew, 0x200));
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr) << "the refused script started nothing";
  Leave(field);
}

// A warp waits for a free field, starts the map change, and reports only
// once that event has ended.
TEST_F(KitFieldProcess, AWarpCheatSpansTheMapChange) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  gZuraRizorCheat = {8, 3, 1, 2, 1, 0, 1, 0};
  GameEvent *busy = GameEvent_Create(&sys_, nullptr, Idle, 4);
  GSYS_SetNowEvent(&sys_, busy);
  PortStory_Cheat(&sys_);
  EXPECT_EQ(gZuraRizorCheat.pending, 1) << "an event runs: it waits";
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(busy);
  testing::internal::CaptureStderr();
  PortStory_Cheat(&sys_);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cheat: warp to zone 3 at 1,2 dir 1\n"), std::string::npos);
  GameEvent *change = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(gZuraRizorCheat.pending, 0);
  EXPECT_EQ(gZuraRizorCheat.phase, 1);
  PortStory_Cheat(&sys_);
  EXPECT_EQ(gZuraRizorCheat.phase, 2) << "the change runs";
  EXPECT_EQ(gZuraRizorCheat.result, 0);
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(change);
  PortStory_Cheat(&sys_);
  EXPECT_EQ(gZuraRizorCheat.phase, 0);
  EXPECT_EQ(gZuraRizorCheat.result, 1);
  Leave(field);
}

} // namespace
