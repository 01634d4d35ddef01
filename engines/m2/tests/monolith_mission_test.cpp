// The monolith's mission list on the running shell, from the top menu:
// which missions are listed, the level chosen with the arrows and the
// hidden key sequence, the mission handed to the festival work, and the new
// marks cleared from the save.
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"

#include "m2/edition.h"
#include "m2/event_work.h"
#include "m2/fest_records.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/link_festival.h"
#include "m2/monolith.h"
#include "m2/monolith_mission.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace monolith_mission_test {

using namespace QZ_NS;

constexpr u32 kHubFlag = 2438;

class MonolithMissionList : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    for (const char *a : {"a/0/3/7", "a/0/3/8", "a/0/2/3", "a/0/8/2", "a/2/8/9"}) UseKitArchive(a);
    m2test::QuietInput();
    QJL_TextRndInit(0);  // the rows print the missions' texts
    GameData *gd = GSYS_GetGameData(&sys_);
    ev_ = GameData_GetEventWork(gd);
    EventWork_FlagSet(ev_, kHubFlag);
    rec_ = FestRecords_GetFromSave(GameData_GetSaveControl(gd));
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    CreatureGameSystemTest::TearDown();
  }
  void SetCleared(u32 mission, u32 level) {
    rec_->missions[mission] = (rec_->missions[mission] & ~(7u << 28)) | level << 28;
  }
  // Runs the monolith, pressing the keys in turn 40 frames apart after two
  // quiet seconds; the frame it ended on, or -1.
  int Run(const std::vector<u32> &keys) {
    MonolithParam param{};
    param.gameSystem = &sys_;
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(GAMESYS_HEAP);
    QueueGameProc(mgr, -1, &MONOLITH_PROC_FUNCTIONS, &param);
    int ended = -1;
    for (int f = 0; f < 60 + 40 * (int)keys.size() + 300; f++) {
      const int k = f >= 60 && f % 40 == 20 ? (f - 60) / 40 : -1;
      m2test::HoldKeys(k >= 0 && k < (int)keys.size() ? keys[k] : 0);
      GCTX_HIDUpdate();
      if (!QJL_ProcMgrUpdate(mgr)) {
        ended = f;
        break;
      }
      QJL_WipeMain();
    }
    QJL_ProcMgrFree(mgr);
    return ended;
  }
  // The same with touches: a step is keys pressed for a frame, or the
  // finger down at (x, y) for three frames; 40 quiet frames follow each.
  struct Step {
    u32 keys;
    int x, y;
  };
  int RunSteps(const std::vector<Step> &steps) {
    MonolithParam param{};
    param.gameSystem = &sys_;
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(GAMESYS_HEAP);
    QueueGameProc(mgr, -1, &MONOLITH_PROC_FUNCTIONS, &param);
    std::vector<Step> frames(60, Step{0, -1, 0});
    for (const Step &s : steps) {
      frames.insert(frames.end(), s.keys ? 1 : 3, s);
      frames.insert(frames.end(), 40, Step{0, -1, 0});
    }
    frames.insert(frames.end(), 300, Step{0, -1, 0});
    int ended = -1;
    for (int f = 0; f < (int)frames.size(); f++) {
      m2test::HoldKeys(frames[f].keys);
      m2test::TouchAt(frames[f].x, frames[f].y);
      GCTX_HIDUpdate();
      if (!QJL_ProcMgrUpdate(mgr)) {
        ended = f;
        break;
      }
      QJL_WipeMain();
    }
    m2test::TouchAt(-1, 0);
    QJL_ProcMgrFree(mgr);
    return ended;
  }
  static int LastKeyFrame(size_t keys) { return 60 + 40 * ((int)keys - 1) + 20; }
  BOOL Started() { return LinkFestival_GetState(GSYS_GetLinkFestival(&sys_)) != 0; }
  u32 StartedMission() { return (u32)(GSYS_GetLinkFestival(&sys_)->config.mission & 0x7F); }
  u32 StartedLevel() { return (u32)(GSYS_GetLinkFestival(&sys_)->config.mission >> 7 & 7); }
  EventWork *ev_ = nullptr;
  FestRecords *rec_ = nullptr;
};

// The kit lists mission 1 (both editions), 3 in Morvane 2 or 2 in Lunvane 2
// and, with flags 300 and 301, mission 4; row 1 is mission 1.
TEST_F(MonolithMissionList, TheChosenMissionAndLevelGoToTheFestivalWork) {
  const u32 A = KEY_A, D = KEY_DOWN, Rt = KEY_RIGHT, Lt = KEY_LEFT;
  const u32 R = KEY_R, L = KEY_L, X = KEY_X, Y = KEY_Y;
  const u32 second = kIsMorvane2 ? 3 : 2;
  const std::vector<u32> code = {R, L, R, L, X, Y, X, Y, R};
  auto with = [](std::vector<u32> a, const std::vector<u32> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char *what;
    u32 cleared1, cleared2;  // levels cleared of rows 1 and 2
    std::vector<u32> list;   // the keys after the greeting, before the yes
    u32 mission, level;
  } cases[] = {
      {"row 1", 0, 0, {A}, 1, 0},
      {"row 2", 0, 0, {D, A}, second, 0},
      {"never cleared: no level up", 0, 0, {Rt, A}, 1, 0},
      {"cleared 1: level 2 of 2", 1, 0, {Rt, Rt, A}, 1, 1},
      {"cleared 2: up and down", 2, 0, {Rt, Rt, Lt, A}, 1, 1},
      {"cleared 7 counts as 3", 7, 0, {Rt, Rt, Rt, A}, 1, 2},
      {"a row allowing less resets the level", 2, 1, {Rt, Rt, D, A}, second, 0},
      {"a row allowing as much keeps it", 1, 1, {Rt, D, A}, second, 1},
      {"the sequence: level 4", 0, 0, with(code, {A}), 1, 3},
      {"the sequence holds on another row", 0, 0, with(code, {D, A}), second, 3},
      {"the sequence with a wrong key at the end", 0, 0, {R, L, R, L, X, Y, X, Y, L, A}, 1, 0},
      {"a wrong key that is the first counts as its first step", 0, 0,
       with({R, L, R}, with(code, {A})), 1, 3},
      {"any other key between the steps restarts it", 0, 0, {R, L, D, R, L, X, Y, X, Y, R, A}, second, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetCleared(1, c.cleared1);
    SetCleared(second, c.cleared2);
    ClearLinkFestivalData(GSYS_GetLinkFestival(&sys_));
    const std::vector<u32> keys = with(with({A, A}, c.list), {A});  // the missions, the greeting; then yes
    const int ended = Run(keys);
    ASSERT_GE(ended, 0);
    ASSERT_TRUE(Started());
    EXPECT_EQ(StartedMission(), c.mission);
    EXPECT_EQ(StartedLevel(), c.level);
    // Nothing after the yes: the list moves on by itself 60 frames after
    // message 48.
    EXPECT_GE(ended - LastKeyFrame(keys.size()), 60);
  }
}

TEST_F(MonolithMissionList, AKeyEndsTheStartingMessageAndBLeavesWithoutAMission) {
  const std::vector<u32> early = {KEY_A, KEY_A, KEY_A, KEY_A, KEY_A};
  const int ended = Run(early);
  ASSERT_GE(ended, 0);
  EXPECT_TRUE(Started());
  EXPECT_LT(ended - LastKeyFrame(early.size()), 60);

  ClearLinkFestivalData(GSYS_GetLinkFestival(&sys_));
  ASSERT_GE(Run({KEY_A, KEY_A, KEY_B, KEY_B}), 0);  // back to the top, out of the monolith
  EXPECT_FALSE(Started());
}

// The kit's level buttons lie across the top right: button t at x 130 +
// 40 t, y 10.
TEST_F(MonolithMissionList, ALevelButtonAboveTheHighestDoesNothingAndATouchRestartsTheSequence) {
  const Step A = {KEY_A, -1, 0}, R = {KEY_R, -1, 0}, L = {KEY_L, -1, 0}, X = {KEY_X, -1, 0}, Y = {KEY_Y, -1, 0};
  auto button = [](int t) { return Step{0, 130 + 40 * t, 10}; };
  struct Case {
    const char *what;
    u32 cleared;
    std::vector<Step> list;  // after the greeting, before the yes
    u32 level;
  } cases[] = {
      {"button 2 of 2", 1, {button(1), A}, 1},
      {"button 3 above the highest", 1, {button(2), A}, 0},
      {"button 3, then 2", 1, {button(2), button(1), A}, 1},
      {"button 3 at its right end", 2, {Step{0, 236, 10}, A}, 2},
      {"a touch amid the sequence", 0, {R, L, R, L, button(0), X, Y, X, Y, R, A}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetCleared(1, c.cleared);
    ClearLinkFestivalData(GSYS_GetLinkFestival(&sys_));
    std::vector<Step> steps = {A, A};
    steps.insert(steps.end(), c.list.begin(), c.list.end());
    steps.push_back(A);
    ASSERT_GE(RunSteps(steps), 0);
    ASSERT_TRUE(Started());
    EXPECT_EQ(StartedMission(), 1u);
    EXPECT_EQ(StartedLevel(), c.level);
  }
}

TEST_F(MonolithMissionList, BeforeTheHubOnlyTheFirstMissionIsListedAndTheSequenceIsOff) {
  EventWork_FlagReset(ev_, kHubFlag);
  ASSERT_GE(Run({KEY_A, KEY_A, KEY_R, KEY_L, KEY_R, KEY_L, KEY_X, KEY_Y, KEY_X, KEY_Y, KEY_R, KEY_DOWN, KEY_A,
                 KEY_A}),
            0);
  ASSERT_TRUE(Started());
  EXPECT_EQ(StartedMission(), 0u);
  EXPECT_EQ(StartedLevel(), 0u);
}

TEST_F(MonolithMissionList, ANewMissionLosesItsSavedMarkOnceTheCursorRestsOnIt) {
  const u32 second = kIsMorvane2 ? 3 : 2;
  for (u32 m : {1u, second}) rec_->missions[m] |= 1u << 31;
  ASSERT_GE(Run({KEY_A, KEY_A, KEY_B, KEY_B}), 0);
  EXPECT_FALSE(FestRecords_IsMissionNew(rec_, 1));
  EXPECT_TRUE(FestRecords_IsMissionNew(rec_, second));
}

// Definitions of missions 0-5: kinds 0, 0, 1, 2, 3 and 4; mission 5 needs
// flags 300 and 301.
TEST_F(MonolithMissionList, AvailabilityFollowsTheHubFlagTheEditionAndBothFlags) {
  std::vector<u8> defs(55 * MONOLITH_MISSION_SIZE, 3);
  const u8 kinds[6] = {0, 0, 1, 2, 3, 0};
  for (u32 n = 0; n < 55; n++) {
    u8 *d = &defs[n * MONOLITH_MISSION_SIZE];
    d[1] = n < 6 ? kinds[n] : 3;
    d[20] = d[21] = d[22] = d[23] = 0;
  }
  u8 *five = &defs[5 * MONOLITH_MISSION_SIZE];
  five[20] = 44, five[21] = 1, five[22] = 45, five[23] = 1;
  GameData *gd = GSYS_GetGameData(&sys_);
  struct Case {
    const char *what;
    bool hub, first, second;
    u32 mission;
    bool want;
  } cases[] = {
      {"before the hub: mission 0", false, false, false, 0, true},
      {"before the hub: no other", false, false, false, 1, false},
      {"after: never mission 0", true, false, false, 0, false},
      {"kind 0", true, false, false, 1, true},
      {"kind 1: Lunvane 2 only", true, false, false, 2, !kIsMorvane2},
      {"kind 2: Morvane 2 only", true, false, false, 3, kIsMorvane2},
      {"kind 3: never", true, false, false, 4, false},
      {"only the first flag", true, true, false, 5, false},
      {"only the second flag", true, false, true, 5, false},
      {"both flags", true, true, true, 5, true},
      {"past the definitions", true, true, true, 55, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto flag = [&](u32 f, bool on) {
      if (on) EventWork_FlagSet(ev_, f);
      else EventWork_FlagReset(ev_, f);
    };
    flag(kHubFlag, c.hub);
    flag(300, c.first);
    flag(301, c.second);
    EXPECT_EQ(MonolithMission_IsAvailable(gd, defs.data(), c.mission) != 0, c.want);
  }
}

} // namespace monolith_mission_test
