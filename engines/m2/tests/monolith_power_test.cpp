// The monolith's pass-power list on the running shell, from the top menu:
// taking the power under the cursor into the first empty slot of the link
// save block, giving one up when all three are full, and keeping everything
// when the give-up menu is cancelled; and the same from the field, through
// the script command that calls the monolith.
#include <array>
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_field_process.h"

#include "host/ovl.h"

#include "m2/text_rnd.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/actor_tool.h"
#include "m2/monolith.h"
#include "m2/pass_power.h"
#include "m2/proc.h"
#include "m2/script_event.h"
#include "m2/snd.h"
#include "m2/wipe.h"

namespace monolith_power_test {

using namespace QZ_NS;

bool gNoMusic;  // while these cases run: no sound library, so no music stack

} // namespace monolith_power_test

extern "C" BOOL __real__ZN3kav14QJL_SndBGMPushEv(void);
extern "C" BOOL __wrap__ZN3kav14QJL_SndBGMPushEv(void) {
  return monolith_power_test::gNoMusic ? TRUE : __real__ZN3kav14QJL_SndBGMPushEv();
}
extern "C" void __real__ZN3kav13QJL_SndBGMPopEv(void);
extern "C" void __wrap__ZN3kav13QJL_SndBGMPopEv(void) {
  if (!monolith_power_test::gNoMusic) __real__ZN3kav13QJL_SndBGMPopEv();
}

namespace monolith_power_test {

class MonolithPowerList : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);  // the power names print
    for (const char *a : {"a/0/3/7", "a/0/3/8", "a/0/2/3", "a/0/8/2"}) UseKitArchive(a);
    m2test::QuietInput();
    GameData *gd = GSYS_GetGameData(&sys_);
    ev_ = GameData_GetEventWork(gd);
    EventWork_FlagSet(ev_, 2438);
    link_ = getRudaRoziBlockAddress(GameData_GetSaveControl(gd));
    gNoMusic = true;
  }
  void TearDown() override {
    gNoMusic = false;
    m2test::HoldKeys(0);
    CreatureGameSystemTest::TearDown();
  }
  std::array<u32, 3> Slots() {
    return {RudaRoziSave_GetPassPower(link_, 0), RudaRoziSave_GetPassPower(link_, 1),
            RudaRoziSave_GetPassPower(link_, 2)};
  }
  void SetSlots(std::array<u32, 3> s) {
    for (u32 i = 0; i < 3; i++) RudaRoziSave_SetPassPower(link_, s[i], i);
  }
  // Runs the monolith, pressing the keys in turn 40 frames apart after two
  // quiet seconds; the frame it ended on, or -1.
  int Run(const std::vector<u32> &keys) {
    MonolithParam param{};
    param.gameSystem = &sys_;
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(GAMESYS_HEAP);
    QueueGameProc(mgr, -1, &MONOLITH_PROC_FUNCTIONS, &param);
    int ended = -1;
    for (int f = 0; f < 60 + 40 * (int)keys.size() + 100; f++) {
      const int k = f >= 60 && f % 40 == 20 ? (f - 60) / 40 : -1;
      m2test::HoldKeys(k >= 0 && k < (int)keys.size() ? keys[k] : 0);
      GCTX_HIDUpdate();
      if (!QJL_ProcMgrUpdate(mgr)) {
        ended = f;
        break;
      }
      QJL_WipeMain();
      // No sound library runs here: a music fade ends at once.
      if (QJL_SndBGMIsFading()) QJL_SndBGMFadeIn(0);
    }
    QJL_ProcMgrFree(mgr);
    return ended;
  }
  // One step of the player: keys pressed for a frame, or the finger down at
  // (x, y) for `frames` frames (moved there from the previous point), or
  // lifted.
  struct Step {
    u32 keys;
    int x, y, frames;
  };
  // Runs the monolith with the steps in turn, 40 frames of rest after each
  // key and after each lift.
  int RunSteps(const std::vector<Step> &steps) {
    MonolithParam param{};
    param.gameSystem = &sys_;
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(GAMESYS_HEAP);
    QueueGameProc(mgr, -1, &MONOLITH_PROC_FUNCTIONS, &param);
    std::vector<std::pair<u32, std::pair<int, int>>> frames(60, {0, {-1, 0}});
    for (const Step &s : steps) {
      if (s.keys) {
        frames.push_back({s.keys, {-1, 0}});
        frames.insert(frames.end(), 40, {0, {-1, 0}});
      } else if (s.x >= 0) {
        frames.insert(frames.end(), s.frames, {0, {s.x, s.y}});
      } else {
        frames.insert(frames.end(), 40, {0, {-1, 0}});
      }
    }
    frames.insert(frames.end(), 100, {0, {-1, 0}});
    int ended = -1;
    for (int f = 0; f < (int)frames.size(); f++) {
      m2test::HoldKeys(frames[f].first);
      m2test::TouchAt(frames[f].second.first, frames[f].second.second);
      GCTX_HIDUpdate();
      if (!QJL_ProcMgrUpdate(mgr)) {
        ended = f;
        break;
      }
      QJL_WipeMain();
      if (QJL_SndBGMIsFading()) QJL_SndBGMFadeIn(0);
    }
    m2test::TouchAt(-1, 0);
    QJL_ProcMgrFree(mgr);
    return ended;
  }
  EventWork *ev_ = nullptr;
  RudaRoziSave *link_ = nullptr;
};

// The kit's table at levels 0 and 0 lists powers 0-3 and 39 and, near,
// power 4; the cursor starts on power 0.
TEST_F(MonolithPowerList, APowerIsTakenIntoAnEmptySlotOrInPlaceOfTheOneGivenUp) {
  constexpr u32 N = PASSPOWER_NONE;
  const u32 A = KEY_A, B = KEY_B, D = KEY_DOWN;
  struct Case {
    const char *what;
    std::array<u32, 3> before;
    std::vector<u32> list;  // the keys on the list, after the greeting
    std::array<u32, 3> after;
  } cases[] = {
      {"the first empty slot", {N, 7, N}, {A, A, A}, {0, 7, N}},
      {"power 1 under the cursor", {N, N, N}, {D, A, A, A}, {1, N, N}},
      {"no to the question", {N, N, N}, {A, D, A}, {N, N, N}},
      {"all full: slot 0 given up", {1, 2, 3}, {A, A, A}, {0, 2, 3}},
      {"all full: slot 2 given up", {1, 2, 3}, {A, D, D, A, A}, {1, 2, 0}},
      {"all full: kept", {1, 2, 3}, {A, D, D, D, A}, {1, 2, 3}},
      {"an equipped power is refused", {0, N, N}, {A}, {0, N, N}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetSlots(c.before);
    *EventWork_GetWkPtr(ev_, MONOLITH_TUTORIAL_WORK) = 0;
    std::vector<u32> keys = {D, A, A};  // the pass powers, then past the greeting
    keys.insert(keys.end(), c.list.begin(), c.list.end());
    keys.insert(keys.end(), {B, B});   // out of the list and out of the monolith
    ASSERT_GE(Run(keys), 0);
    EXPECT_EQ(Slots(), c.after);
  }
}

TEST_F(MonolithPowerList, ATapPicksARowAndADragOfMoreThanFourPixelsNever) {
  constexpr u32 N = PASSPOWER_NONE;
  const Step lift = {0, -1, 0, 0};
  // Row 2 (power 1) lies at y 56-87 with the list at its start.
  struct Case {
    const char *what;
    std::vector<Step> touch;
    u32 want;
  } cases[] = {
      {"a tap", {{0, 100, 60, 3}, lift}, 1},
      {"a tap moving 3 pixels", {{0, 100, 60, 2}, {0, 100, 63, 2}, lift}, 1},
      {"a drag of 5 pixels", {{0, 100, 60, 2}, {0, 100, 65, 2}, lift}, N},
      {"a drag out and back", {{0, 100, 60, 2}, {0, 100, 70, 2}, {0, 100, 60, 2}, lift}, N},
      {"left of x 24", {{0, 20, 60, 3}, lift}, 0},  // dropped: the cursor stays on row 1
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetSlots({N, N, N});
    std::vector<Step> steps = {{KEY_DOWN, 0, 0, 0}, {KEY_A, 0, 0, 0}, {KEY_A, 0, 0, 0}};
    steps.insert(steps.end(), c.touch.begin(), c.touch.end());
    // Then the receive button.
    // When a row was picked the question and the fanfare's message follow.
    steps.insert(steps.end(), {{0, 64, 180, 2}, lift});
    // A spare B: one may only end the fanfare's message.
    if (c.want != N) steps.insert(steps.end(), {{KEY_A, 0, 0, 0}, {KEY_A, 0, 0, 0}});
    steps.insert(steps.end(), {{KEY_B, 0, 0, 0}, {KEY_B, 0, 0, 0}, {KEY_B, 0, 0, 0}});
    ASSERT_GE(RunSteps(steps), 0);
    EXPECT_EQ(RudaRoziSave_GetPassPower(link_, 0), c.want);
  }
}

TEST_F(MonolithPowerList, TakingThePowerTheTutorialAsksForMovesItOn) {
  SetSlots({PASSPOWER_NONE, PASSPOWER_NONE, PASSPOWER_NONE});
  *EventWork_GetWkPtr(ev_, MONOLITH_TUTORIAL_WORK) = MONOLITH_TUTORIAL_EQUIP;
  // With the tutorial only the pass powers can be chosen: down to them.
  ASSERT_GE(Run({KEY_DOWN, KEY_A, KEY_A, KEY_A, KEY_A, KEY_A, KEY_B, KEY_B}), 0);
  EXPECT_EQ(RudaRoziSave_GetPassPower(link_, 0), 0u);
  EXPECT_EQ(*EventWork_GetWkPtr(ev_, MONOLITH_TUTORIAL_WORK), MONOLITH_TUTORIAL_EQUIPPED);
}

// The kit's script 2015 closes the field, calls the monolith and opens the
// field again; the player takes power 0 from the list as on the shell.
class MonolithFromTheField : public m2test::KitFieldProcess {
 protected:
  static constexpr s32 kMonolithOverlay = 143;  // the one the command names
  void SetUp() override {
    KitFieldProcess::SetUp();
    QJL_TextRndInit(0);  // the power names print
    for (const char *a : {"a/0/3/7", "a/0/3/8", "a/0/2/3", "a/0/8/2", "a/0/0/5", "a/0/0/2", "a/0/0/3", "a/0/5/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    GCTX_HIDSetUsingTouch(FALSE);
    gNoMusic = true;
  }
  void TearDown() override {
    gNoMusic = false;
    m2test::HoldKeys(0);
    KitFieldProcess::TearDown();
  }
  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    if (QJL_SndBGMIsFading()) QJL_SndBGMFadeIn(0);
  }
};

TEST_F(MonolithFromTheField, ThePowerTakenReachesTheLinkBlockAndTheFieldReturns) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  EventWork *ev = GameData_GetEventWork(gd);
  EventWork_FlagSet(ev, 2438);
  *EventWork_GetWkPtr(ev, MONOLITH_TUTORIAL_WORK) = 0;
  RudaRoziSave *link = getRudaRoziBlockAddress(GameData_GetSaveControl(gd));
  for (u32 i = 0; i < 3; i++) RudaRoziSave_SetPassPower(link, PASSPOWER_NONE, i);

  GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 2015, nullptr));
  int frames = 0;
  while (!PortOvl_IsLoaded(kMonolithOverlay) && frames++ < 300) Tick();
  ASSERT_TRUE(PortOvl_IsLoaded(kMonolithOverlay)) << "the monolith never opened";
  EXPECT_EQ(GSYS_GetField(&sys_), nullptr) << "the field closed first";
  // The pass powers, past the greeting, power 0 taken, then out twice.
  const u32 A = KEY_A, B = KEY_B, D = KEY_DOWN;
  for (int i = 0; i < 60; i++) Tick();
  // The shell the script queued holds its palette slots: all sixteen of
  // each screen, none handed out.
  QJL_Proc *proc = sys_.procMgr->current;
  while (proc && proc->funcs.init != Monolith_Init) proc = proc->child;
  ASSERT_NE(proc, nullptr) << "the running process is the monolith";
  const ActorPalSlots *slots = ((MonolithWork *)proc->work)->plttSlots;
  ASSERT_NE(slots, nullptr);
  EXPECT_EQ(slots->limit[0], ACTOR_PAL_SLOTS);
  EXPECT_EQ(slots->limit[1], ACTOR_PAL_SLOTS);
  for (u32 s = 0; s < 2; s++)
    for (u32 i = 0; i < ACTOR_PAL_SLOTS; i++) EXPECT_EQ(slots->owner[s][i], ACTOR_PAL_FREE);
  for (u32 k : {D, A, A, A, A, A, B, B}) {
    Tick(k);
    for (int i = 0; i < 39; i++) Tick();
  }
  for (frames = 0; GSYS_CheckNowEvent(&sys_) && frames < 600; frames++) Tick();
  ASSERT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the script never ended";
  EXPECT_FALSE(PortOvl_IsLoaded(kMonolithOverlay));
  EXPECT_EQ(RudaRoziSave_GetPassPower(link, 0), 0u);
  EXPECT_EQ(RudaRoziSave_GetPassPower(link, 1), (u32)PASSPOWER_NONE);
  EXPECT_EQ(RudaRoziSave_GetPassPower(link, 2), (u32)PASSPOWER_NONE);
  EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
}

} // namespace monolith_power_test
