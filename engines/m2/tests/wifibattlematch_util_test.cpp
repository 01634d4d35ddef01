// The battle match screens' kit: the graphics set's layers from its tables,
// the colour pulse, the task runner's restarts and return slot, and the
// play records a match result counts.
#include <gtest/gtest.h>

#include <cstring>

#include "m2_test.h"
#include "m2/bg_sys.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/wifibattlematch_util.h"

namespace wifibattlematch_util_test {

using m2test::M2Test;
using namespace QZ_NS;

class WbmUtilScreens : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
  }
};

TEST_F(WbmUtilScreens, TheGraphicsSetBuildsEveryLayerOfItsTableAndShowsTheSprites) {
  WifiBattleMatchGraphic *g = WifiBattleMatchGraphic_Create(1, 0);
  ASSERT_NE(WifiBattleMatchGraphic_GetClActUnit(g), nullptr);
  // The kit's rows show all eight layers.
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & 0x1F, 0x1Fu);
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB() & 0x1F, 0x1Fu);
  for (u32 frame = 0; frame < 8; frame++) EXPECT_NE(QJL_BGSysIsScrHeapExists(frame), nullptr) << frame;
  WifiBattleMatchGraphic_Update(g);
  WifiBattleMatchGraphic_Free(g);
  EXPECT_EQ(QJL_BGSysGet(), nullptr);
}

TEST(WbmUtilPulse, TheColoursRunFromRowBToRowAAndBackIn128Frames) {
  WifiBattleMatchRes res;
  std::memset(&res, 0, sizeof res);
  for (u32 i = 0; i < WBM_PULSE_COLOURS; i++) {
    res.rowA[i] = 0;                                    // black
    res.rowB[i] = (u16)(31 | 16 << 5 | (i & 31) << 10);  // red 31, green 16, blue i
  }
  WifiBattleMatchRes_Update(&res);
  // cos(512) is just under 1: every channel of row B survives but for a
  // rounding step.
  for (u32 i = 0; i < WBM_PULSE_COLOURS; i++) {
    EXPECT_GE(res.blended[i] & 31, 30) << i;
    EXPECT_GE((res.blended[i] >> 5) & 31, 15) << i;
  }
  for (u32 f = 1; f < 64; f++) WifiBattleMatchRes_Update(&res);
  for (u32 i = 0; i < WBM_PULSE_COLOURS; i++) EXPECT_EQ(res.blended[i], res.rowA[i]) << i;
  for (u32 f = 0; f < 64; f++) WifiBattleMatchRes_Update(&res);
  EXPECT_EQ(res.phase, 0);
  for (u32 i = 0; i < WBM_PULSE_COLOURS; i++) EXPECT_EQ(res.blended[i], res.rowB[i]) << i;
}

namespace {
struct WbmUtilTaskLog {
  u32 calls = 0;
  u32 lastSeq = 99;
};
void WbmUtilCountingStep(WifiBattleMatchTask *task, u32 *seq, void *work) {
  auto *log = (WbmUtilTaskLog *)work;
  log->calls++;
  log->lastSeq = *seq;
  (*seq)++;
}
}  // namespace

TEST_F(WbmUtilScreens, ASetFuncRestartsAtZeroAndTheReturnSlotHoldsOneSequence) {
  WbmUtilTaskLog log;
  WifiBattleMatchTask *t = WifiBattleMatchTask_Create(&log, WbmUtilCountingStep, 0);
  for (int i = 0; i < 3; i++) WifiBattleMatchTask_Run(t);
  EXPECT_EQ(log.lastSeq, 2u);
  WifiBattleMatchTask_SetReturnSeq(t, 7);
  WifiBattleMatchTask_SetReturnSeq(t, 9);  // overwrites, not a stack
  WifiBattleMatchTask_SetFunc(t, WbmUtilCountingStep);  // the same function starts over
  WifiBattleMatchTask_Run(t);
  EXPECT_EQ(log.lastSeq, 0u);
  WifiBattleMatchTask_ReturnToSeq(t);
  WifiBattleMatchTask_Run(t);
  EXPECT_EQ(log.lastSeq, 9u);
  EXPECT_FALSE(WifiBattleMatchTask_IsEnded(t));
  WifiBattleMatchTask_End(t);
  WifiBattleMatchTask_Run(t);
  EXPECT_TRUE(WifiBattleMatchTask_IsEnded(t));
  EXPECT_EQ(log.calls, 5u);
  WifiBattleMatchTask_Free(t);
}

class WbmUtilRecords : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    gd_ = GameData_Create(0);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  GameData *gd_ = nullptr;
};

TEST_F(WbmUtilRecords, EachResultCountsItsRecordAndEveryResultAMatch) {
  struct Case {
    u32 result;
    int wins, losses, draws;
  } cases[] = {{0, 0, 1, 0}, {1, 1, 0, 0}, {2, 0, 0, 1}, {3, 0, 1, 0}, {4, 1, 0, 0}, {5, 0, 0, 0}};
  auto *records = (RecordBlock *)GameData_GetRecords(gd_);
  for (const Case &c : cases) {
    const u32 m = RecordGet(records, 17), w = RecordGet(records, 18), l = RecordGet(records, 19),
              d = RecordGet(records, 20);
    WifiBattleMatch_RecordResult(gd_, c.result);
    EXPECT_EQ(RecordGet(records, 17), m + 1) << c.result;
    EXPECT_EQ(RecordGet(records, 18), w + c.wins) << c.result;
    EXPECT_EQ(RecordGet(records, 19), l + c.losses) << c.result;
    EXPECT_EQ(RecordGet(records, 20), d + c.draws) << c.result;
  }
}

TEST_F(WbmUtilRecords, TheBattleCounterSkipsResultsThreeAndSixAndStopsAt99) {
  GameData_ResetCounter(gd_);
  for (u32 result : {3u, 6u}) WifiBattleMatch_RecordBattleTime(gd_, result);
  EXPECT_EQ(GameData_GetCounter(gd_), 0u);
  WifiBattleMatch_RecordBattleTime(gd_, 1);
  EXPECT_EQ(GameData_GetCounter(gd_), 1u);
  for (int i = 0; i < 120; i++) WifiBattleMatch_RecordBattleTime(gd_, 0);
  EXPECT_EQ(GameData_GetCounter(gd_), 99u);
}

}  // namespace wifibattlematch_util_test
