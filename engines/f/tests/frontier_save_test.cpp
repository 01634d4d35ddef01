// The frontier's commands that change what the player keeps, through a
// scene the field enters: battle points paid and taken with their records
// and the television's news, game records, recordings checked and stored,
// the wait dial, and a step-by-step save that holds the soft reset.
#include <cstring>
#include <string>

#include "f/frontier_script.h"
#include "f/game_records.h"
#include "f/online_tower.h"
#include "f/save_data.h"
#include "f/system.h"
#include "f/tv_broadcast.h"
#include "frontier_fixture.h"

namespace ftest {
extern u32 gAsserts;
}

namespace f_frontier_save_test {

using namespace QZ_NS;
using fkit::FrontierScript;

constexpr u16 L0 = 0x8000;
constexpr u8 kScene = fkit::kFrontierMessageScene;

class FrontierSave : public ftest::FrontierSceneTest {
 protected:
  static u32 Record(u32 id) { return GameRecords_GetRecordValue(SaveData_GetGameRecords(Save()), id); }
  static u32 TVPoints() {
    const u8 *side = (const u8 *)TVBroadcast_GetBattlePointData((TVBroadcast *)SaveData_GetTVBroadcast(Save()));
    u32 v;
    std::memcpy(&v, side + 4, 4);
    return v;
  }
  static u16 BattlePoints() {
    return WifiBattleTowerRecord_UpdateBattlePoints(SaveData_GetWifiBattleTowerRecord(Save()), 0, TOWER_OP_READ);
  }
};

// 9950 points and 100 given: 9999, the news and record 68 up by 100; 9979
// then 50 taken: 0, record 69 up by both; records counted; no recording
// in force passes the command check and slot 0 holds none.
TEST_F(FrontierSave, BattlePointsAndRecordsReachTheSave) {
  FrontierScript s;
  s.Cmd("GetNumBattlePoints", {L0})
      .Cmd("SetSystemVar", {0x4001, L0})
      .Cmd("GiveBattlePoints", {100})
      .Cmd("GetNumBattlePoints", {L0})
      .Cmd("SetSystemVar", {0x4002, L0})
      .Cmd("RemoteBattlePoints", {9979})
      .Cmd("GetNumBattlePoints", {L0})
      .Cmd("SetSystemVar", {0x4003, L0})
      .Cmd("RemoteBattlePoints", {50})
      .Cmd("GetNumBattlePoints", {L0})
      .Cmd("SetSystemVar", {0x4004, L0})
      .Cmd("IncrementRecordValue", {5})
      .Cmd("AddToRecordValue", {6, 7})
      .Cmd("71", {L0})
      .Cmd("SetSystemVar", {0x4005, L0})
      .Cmd("SetVarFromValue", {L0, 9})
      .Cmd("70", {L0})
      .Cmd("SetSystemVar", {0x4006, L0})
      .Cmd("HealParty")
      .Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  WifiBattleTowerRecord_UpdateBattlePoints(SaveData_GetWifiBattleTowerRecord(Save()), 9950, TOWER_OP_SET);
  for (u32 id : {5u, 6u, 68u, 69u}) GameRecords_SetRecordValue(SaveData_GetGameRecords(Save()), id, 1000);  // the kit's are full
  const u32 tv = TVPoints(), earned = Record(68), spent = Record(69), r5 = Record(5), r6 = Record(6);
  EXPECT_GT(PlayScene(nullptr), 0u);
  EXPECT_EQ(*Var(0x4000), 1);
  EXPECT_EQ(*Var(0x4001), 9950);
  EXPECT_EQ(*Var(0x4002), 9999);
  EXPECT_EQ(*Var(0x4003), 20);
  EXPECT_EQ(*Var(0x4004), 0) << "50 taken from 20";
  EXPECT_EQ(BattlePoints(), 0);
  EXPECT_EQ(TVPoints(), tv + 100 > 9999 ? 9999 : tv + 100);
  EXPECT_EQ(Record(68), earned + 100);
  EXPECT_EQ(Record(69), spent + 9979 + 50);
  EXPECT_EQ(Record(5), r5 + 1);
  EXPECT_EQ(Record(6), r6 + 7);
  EXPECT_EQ(*Var(0x4005), 1) << "no recording in force";
  EXPECT_EQ(*Var(0x4006), 0) << "slot 0 holds no recording";
}

// Storing a recording: a streak of 12000 stores 9999, facility 1 with type
// 7 is reported and stores kind 15; the answer lands in the variable. The
// step-by-step save holds the soft reset until it has finished and writes
// save.bin; the wait dial turns in the message window until hidden.
TEST_F(FrontierSave, RecordingsAndSavesWaitForTheirEnd) {
  FrontierScript s;
  s.Cmd("SetVarFromValue", {L0, 9})
      .Cmd("InitNewBattleRecording")
      .Cmd("6D", {1, 7, 12000, L0})
      .Cmd("SetSystemVar", {0x4001, L0})
      .Cmd("FreeBattleRecording")
      .Cmd("MessageInstant", {1})
      .Cmd("ShowSavingIcon")
      .Cmd("73", {L0})
      .Cmd("HideSavingIcon")
      .Cmd("SetSystemVar", {0x4002, 1})
      .Cmd("CloseMessage")
      .Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  const auto before = std::filesystem::last_write_time("save.bin");
  ftest::gAsserts = 0;
  u16 kind = 0, streak = 0;
  bool lockedWhileSaving = false, dial = false;
  EXPECT_GT(PlayScene(nullptr,
                      [&](BattleFrontierApp *f) {
                        FrontierScriptManager *m = f ? f->scriptManager : nullptr;
                        if (!m) return;
                        if (m->recordingKind) kind = m->recordingKind, streak = m->recordingStreak;
                        if (m->savingIcon) dial = true;
                        if (m->savingIcon && (gSystem.resetLock & 4)) lockedWhileSaving = true;
                      },
                      2000),
            0u);
  EXPECT_EQ(kind, 15);
  EXPECT_EQ(streak, 9999);
  EXPECT_GE(ftest::gAsserts, 1u);
  EXPECT_LE(*Var(0x4001), 1) << "an answer was written";
  EXPECT_EQ(*Var(0x4002), 1);
  EXPECT_TRUE(dial);
  EXPECT_TRUE(lockedWhileSaving);
  EXPECT_EQ(gSystem.resetLock & 4, 0) << "allowed again";
  EXPECT_NE(std::filesystem::last_write_time("save.bin"), before);
}

}  // namespace f_frontier_save_test
