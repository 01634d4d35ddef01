// The recorder's screen stack: the order screens run in, what each Before is
// handed, a stack saved and rebuilt around a replay, and refused pushes.
#include <string>
#include <vector>

#include "m2_test.h"
#include "m2/br_proc_sys.h"
#include "m2/heap.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Each screen's work: its id and what it does when it ends.
struct BrStackTestWork {
  u32 id;
  u32 prevId;
  u32 prevWorkId;  // the previous screen's id as read from its work
};

// What the screen of each id does at the end of its run, one action per run.
std::vector<std::vector<int>> gBrStackActions;  // >= 0: push; -1: pop; -2: interrupt; -3: nothing
std::vector<unsigned> gBrStackRuns;
std::string gBrStackLog;
BrProcSys *gBrStackSys;

int BrStackTestInit(QJL_Proc *, int *, void *, void *) { return 1; }
int BrStackTestMain(QJL_Proc *, int *, void *param, void *) {
  auto *w = (BrStackTestWork *)param;
  unsigned run = gBrStackRuns[w->id]++;
  int act = run < gBrStackActions[w->id].size() ? gBrStackActions[w->id][run] : -1;
  if (act >= 0)
    BrProcSys_Push(gBrStackSys, (u32)act);
  else if (act == -1)
    BrProcSys_Pop(gBrStackSys);
  else if (act == -2)
    BrProcSys_Interrupt(gBrStackSys);
  return 1;
}
int BrStackTestEnd(QJL_Proc *, int *, void *, void *) { return 1; }
PROC_FUNCTIONS gBrStackProc = {BrStackTestInit, BrStackTestMain, BrStackTestEnd};

void BrStackTestBefore(void *work, void *core, void *prevWork, u32 prevId) {
  auto *w = (BrStackTestWork *)work;
  // The id isn't in the work yet: find it from the row the stack is starting.
  w->id = gBrStackSys->now.id;
  w->prevId = prevId;
  w->prevWorkId = prevWork ? ((BrStackTestWork *)prevWork)->id : 99;
  EXPECT_EQ(core, (void *)&gBrStackLog);
  gBrStackLog += std::to_string(w->id) + "<" + (prevId == BR_PROC_ID_RESUMED ? std::string("R")
                                               : prevId == BR_PROC_ID_NONE  ? std::string("-")
                                                                            : std::to_string(prevId)) + " ";
}
void BrStackTestAfter(void *work, void *) { gBrStackLog += "a" + std::to_string(((BrStackTestWork *)work)->id) + " "; }

BrProcData gBrStackRows[4] = {
    {&gBrStackProc, sizeof(BrStackTestWork), 0xFFFFFFFFu, BrStackTestBefore, nullptr},
    {&gBrStackProc, sizeof(BrStackTestWork), 0xFFFFFFFFu, BrStackTestBefore, BrStackTestAfter},
    {&gBrStackProc, sizeof(BrStackTestWork), 0xFFFFFFFFu, BrStackTestBefore, nullptr},
    {&gBrStackProc, sizeof(BrStackTestWork), 0xFFFFFFFFu, BrStackTestBefore, nullptr},
};

class BrProcSysTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_HeapCreateChild(1, 90, 0x20000);
    gBrStackActions.assign(4, {});
    gBrStackRuns.assign(4, 0);
    gBrStackLog.clear();
  }
  void Start(BrProcRecovery *rec) {
    gBrStackSys = BrProcSys_Init(0, gBrStackRows, 4, &gBrStackLog, rec, 90);
  }
  // Runs the stack to its end; false when it doesn't end.
  bool RunToEnd() {
    for (int i = 0; i < 500; ++i) {
      BrProcSys_Main(gBrStackSys);
      if (BrProcSys_IsEnd(gBrStackSys)) return true;
    }
    return false;
  }
  void Finish() {
    BrProcSys_Exit(gBrStackSys);
    EXPECT_EQ(QJL_HeapGetAllocationCount(90), 0u);
    QJL_HeapDelete(90);
  }
};

TEST_F(BrProcSysTest, ScreensRunDeeperAndBackEachPreparedFromTheOneBefore) {
  // 0 opens 1, 1 opens 2, 2 goes back, 1 ends without a move (runs again),
  // then goes back; 0 goes back and the stack ends.
  gBrStackActions[0] = {1, -1};
  gBrStackActions[1] = {2, -3, -1};
  gBrStackActions[2] = {-1};
  Start(nullptr);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(gBrStackLog, "0<- 1<0 a1 2<1 1<2 a1 1<1 a1 0<1 ");
  EXPECT_EQ(BrProcSys_GetHeapID(gBrStackSys), 90);
  Finish();
}

TEST_F(BrProcSysTest, AnInterruptSavesTheStackAndTheNextRunResumesAtItsTop) {
  gBrStackActions[0] = {1, -1};
  gBrStackActions[1] = {3, -1};
  gBrStackActions[3] = {-2, -1};
  BrProcRecovery rec{};
  Start(&rec);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(gBrStackLog, "0<- 1<0 a1 3<1 ");
  ASSERT_EQ(rec.count, 3u);
  EXPECT_EQ(rec.id[0], 0u);
  EXPECT_EQ(rec.id[1], 1u);
  EXPECT_EQ(rec.id[2], 3u);
  Finish();

  // After the replay: the top screen first, told the stack was rebuilt; the
  // two below run only as it goes back.
  QJL_HeapCreateChild(1, 90, 0x20000);
  gBrStackLog.clear();
  Start(&rec);
  EXPECT_EQ(rec.count, 0u);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(gBrStackLog, "3<R 1<3 a1 0<1 ");
  Finish();
}

TEST_F(BrProcSysTest, PushesPastTheRowsOrOntoAFullStackAreRefused) {
  Start(nullptr);
  EXPECT_FALSE(BrProcSys_Push(gBrStackSys, 4));
  EXPECT_FALSE(BrProcSys_Push(gBrStackSys, 0xFFFFFFFFu));
  EXPECT_EQ(gBrStackSys->stackNum, 1u);
  for (u32 i = 1; i < BR_PROC_STACK_MAX; ++i) EXPECT_TRUE(BrProcSys_Push(gBrStackSys, i % 4));
  EXPECT_FALSE(BrProcSys_Push(gBrStackSys, 2));
  EXPECT_EQ(gBrStackSys->stackNum, BR_PROC_STACK_MAX);
  EXPECT_EQ(gBrStackSys->next.id, (BR_PROC_STACK_MAX - 1) % 4);
  BrProcSys_Abort(gBrStackSys);
  EXPECT_EQ(gBrStackSys->stackNum, 0u);
  EXPECT_EQ(gBrStackSys->next.id, BR_PROC_ID_NONE);
  BrProcSys_Pop(gBrStackSys);  // an empty stack stays empty
  EXPECT_EQ(gBrStackSys->stackNum, 0u);
  BrProcSys_Exit(gBrStackSys);
}

TEST_F(BrProcSysTest, ASavedStackWithBadIdsKeepsOnlyTheValidOnes) {
  BrProcRecovery rec{};
  rec.count = 9;
  for (u32 i = 0; i < BR_PROC_STACK_MAX; ++i) rec.id[i] = i == 1 ? 7 : 2;
  Start(&rec);
  EXPECT_EQ(gBrStackSys->stackNum, BR_PROC_STACK_MAX - 1);
  EXPECT_EQ(rec.count, 0u);
  BrProcSys_Abort(gBrStackSys);
  BrProcSys_Exit(gBrStackSys);
}

}  // namespace
