// The recorder's main process: its screens and the replay alternate until the
// screens end without asking for a replay; the replay's music.
#include <string>

#include "m2_test.h"
#include "m2/app_params.h"
#include "m2/br_main.h"
#include "m2/heap.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

std::string gBrMainLog;
int gBrMainReplays;  // how many replays the screens still ask for
BrMainProcSys gBrMainSys;
u32 gBrMainParamWord;

// Used for both init and end; returning 1 finishes the phase in one call.
int BrMainTestStep(QJL_Proc *, int *, void *, void *) { return 1; }
// Logs the word made by BrMainTestCoreCreate: core0 on the first start, core1 after a replay.
int BrMainTestCoreMain(QJL_Proc *, int *, void *param, void *) {
  gBrMainLog += "core" + std::to_string(*(u32 *)param) + " ";
  return 1;
}
int BrMainTestBattleMain(QJL_Proc *, int *, void *, void *) {
  gBrMainLog += "battle ";
  return 1;
}
PROC_FUNCTIONS gBrMainCore = {BrMainTestStep, BrMainTestCoreMain, BrMainTestStep};
PROC_FUNCTIONS gBrMainBattle = {BrMainTestStep, BrMainTestBattleMain, BrMainTestStep};

// Also checks that the work pointer given to BrMainProcSys_Init arrives here. The result points at
// a global, so the free callback has nothing to release.
void *BrMainTestCoreCreate(HeapID, void *work, u32 prevId) {
  EXPECT_EQ(work, (void *)&gBrMainLog);
  gBrMainParamWord = prevId == BR_MAIN_ID_BATTLE;  // returned from a replay
  return &gBrMainParamWord;
}
// The next process is chosen as the screens are freed. When no replay is left nothing is set, and
// that ends the system; with 1 replay the order is core, battle, core.
void BrMainTestCoreFree(void *, void *) {
  if (gBrMainReplays > 0) {
    --gBrMainReplays;
    BrMainProcSys_SetNext(&gBrMainSys, BR_MAIN_ID_BATTLE);
  }
}
void BrMainTestBattleFree(void *, void *) { BrMainProcSys_SetNext(&gBrMainSys, BR_MAIN_ID_CORE); }

// Rows are picked by id, so the screens come first and the replay second. The replay has no create
// callback and gets no parameter.
BrMainProcData gBrMainRows[2] = {
    {0xFFFFFFFFu, &gBrMainCore, BrMainTestCoreCreate, BrMainTestCoreFree},
    {0xFFFFFFFFu, &gBrMainBattle, nullptr, BrMainTestBattleFree},
};

class BrMainTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_HeapCreateChild(1, BR_MAIN_HEAP, 0x12000);
    gBrMainLog.clear();
  }
  bool Run() {
    BrMainProcSys_Init(&gBrMainSys, gBrMainRows, &gBrMainLog, BR_MAIN_HEAP);
    BrMainProcSys_SetNext(&gBrMainSys, BR_MAIN_ID_CORE);
    // The bound turns an alternation that never ends into a failed test instead of a hang.
    for (int i = 0; i < 200; ++i)
      if (BrMainProcSys_Main(&gBrMainSys)) {
        BrMainProcSys_Exit(&gBrMainSys);
        return true;
      }
    return false;
  }
};

TEST_F(BrMainTest, ScreensAndReplaysAlternateUntilTheScreensEndWithoutAReplay) {
  const struct {
    int replays;
    const char *log;
  } cases[] = {
      {0, "core0 "},
      {1, "core0 battle core1 "},
      {2, "core0 battle core1 battle core1 "},
  };
  for (const auto &c : cases) {
    gBrMainLog.clear();
    gBrMainReplays = c.replays;
    ASSERT_TRUE(Run()) << c.replays;
    EXPECT_EQ(gBrMainLog, c.log) << c.replays;
    // Checked after each case, so a block left by one run cannot hide behind the next.
    EXPECT_EQ(QJL_HeapGetAllocationCount(BR_MAIN_HEAP), 0u);
  }
}

TEST_F(BrMainTest, TheReplayPlaysOnlyTheRecordersOwnThemes) {
  // The two themes are judged separately: 1163 is kept while the win theme 0 beside it becomes
  // 1149. A battle theme that is refused becomes 1164, a win theme 1149.
  const struct {
    u16 battle, win, battleOut, winOut;
  } cases[] = {
      {1161, 1150, 1164, 1149}, {1131, 1152, 1131, 1152}, {1136, 1149, 1136, 1149},
      {1163, 0, 1163, 1149},    {1164, 0xFFFF, 1164, 1149}, {0, 1151, 1164, 1149},
  };
  for (const auto &c : cases) {
    u16 battle = c.battle, win = c.win;
    BrMain_CheckBgm(&battle, &win);
    EXPECT_EQ(battle, c.battleOut) << c.battle;
    EXPECT_EQ(win, c.winOut) << c.win;
  }
}

}  // namespace
