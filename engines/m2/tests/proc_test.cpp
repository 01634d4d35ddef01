// The process manager: queued calls, replacements, the return to the
// caller and the update's status.
#include <string>

#include "m2_test.h"
#include "m2/proc.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Three shared callbacks stand in for each test process. They append a letter and the process's
// name to one log, so the log's text is the order of the calls. The results of init and main come
// from two globals that a test changes between updates, which lets it decide when a process ends.
// An update runs one callback of the current process, so a test counts updates to reach a given
// stage.
std::string gLog;
int gInitResult, gMainResult;

int Init(QJL_Proc *, int *, void *param, void *) {
  gLog += std::string("i") + (const char *)param;
  return gInitResult;
}
int Main(QJL_Proc *, int *seq, void *param, void *) {
  gLog += std::string("m") + (const char *)param;
  // The count lets a test see that a caller's sequence survives a called process.
  ++*seq;
  return gMainResult;
}
int End(QJL_Proc *, int *, void *param, void *) {
  gLog += std::string("e") + (const char *)param;
  return 1;
}
PROC_FUNCTIONS gFuncs = {Init, Main, End};

class Proc : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    mgr_ = QJL_ProcMgrCreate(0);
    gLog.clear();
    // Init is done on its first call, while main keeps running until a test sets its result to 1.
    gInitResult = 1;
    gMainResult = 0;
  }
  QJL_ProcMgr *mgr_ = nullptr;
};

TEST_F(Proc, AQueuedProcessOnAnEmptyManagerStartsAtOnceAndMainWaitsAFrame) {
  EXPECT_EQ(QJL_ProcMgrUpdate(mgr_), 0);
  QJL_ProcMgrQueueProc(mgr_, -1, &gFuncs, (void *)"A");
  ASSERT_NE(mgr_->current, nullptr);
  EXPECT_EQ(mgr_->current->parent, nullptr);
  EXPECT_EQ(QJL_ProcMgrUpdate(mgr_), 1);
  EXPECT_EQ(gLog, "iA");
  QJL_ProcMgrUpdate(mgr_);
  EXPECT_EQ(gLog, "iAmA");
}

TEST_F(Proc, OfTwoCallsBeforeAnUpdateOnlyTheSecondStarts) {
  QJL_ProcMgrQueueProc(mgr_, -1, &gFuncs, (void *)"A");
  QJL_ProcMgrUpdate(mgr_);
  QJL_ProcMgrQueueProc(mgr_, -1, &gFuncs, (void *)"B");
  // C takes the place of B, which has not started: B never logs and C's parent is A.
  QJL_ProcMgrQueueProc(mgr_, -1, &gFuncs, (void *)"C");
  QJL_ProcMgrUpdate(mgr_);
  EXPECT_EQ(gLog, "iAiC");
  EXPECT_EQ(mgr_->current->parent->param, (void *)"A");
}

TEST_F(Proc, ACalledProcessHandsBackToItsCallerUnchanged) {
  QJL_ProcMgrQueueProc(mgr_, -1, &gFuncs, (void *)"A");
  QJL_ProcMgrUpdate(mgr_);
  QJL_ProcMgrUpdate(mgr_);  // A's main, sequence 1
  QJL_Proc *a = mgr_->current;
  QJL_ProcMgrQueueProc(mgr_, -1, &gFuncs, (void *)"B");
  QJL_ProcMgrUpdate(mgr_);  // B's init
  gMainResult = 1;
  QJL_ProcMgrUpdate(mgr_);  // B's main ends
  gMainResult = 0;
  // The status is 2 when a process ended and another is left, 1 while one goes on and 0 when none
  // is left.
  EXPECT_EQ(QJL_ProcMgrUpdate(mgr_), 2);  // B's end: A remains
  EXPECT_EQ(mgr_->current, a);
  EXPECT_EQ(a->child, nullptr);
  EXPECT_EQ(a->state, PROC_STATE_MAIN);
  EXPECT_EQ(a->seq, 1);
  QJL_ProcMgrUpdate(mgr_);
  EXPECT_EQ(gLog, "iAmAiBmBeBmA");
}

TEST_F(Proc, AReplacementTakesTheEndedProcessesPlaceAndParent) {
  QJL_ProcMgrQueueProc(mgr_, -1, &gFuncs, (void *)"A");
  QJL_ProcMgrUpdate(mgr_);
  QJL_Proc *a = mgr_->current;
  QJL_ProcMgrQueueProc(mgr_, -1, &gFuncs, (void *)"B");
  QJL_ProcMgrUpdate(mgr_);
  // The replacement only waits here: B still runs its main and its end before C's init.
  QJL_ProcMgrReplaceProc(mgr_, -1, &gFuncs, (void *)"C");
  gMainResult = 1;
  QJL_ProcMgrUpdate(mgr_);
  EXPECT_EQ(QJL_ProcMgrUpdate(mgr_), 2);  // B ends, C replaces it
  EXPECT_EQ(mgr_->current->param, (void *)"C");
  EXPECT_EQ(mgr_->current->parent, a);
  EXPECT_EQ(a->child, mgr_->current);
  EXPECT_EQ(gLog, "iAiBmBeB");
  QJL_ProcMgrUpdate(mgr_);
  EXPECT_EQ(gLog, "iAiBmBeBiC");
}

TEST_F(Proc, TheLastProcessEndingEmptiesTheManager) {
  gMainResult = 1;
  QJL_ProcMgrQueueProc(mgr_, -1, &gFuncs, (void *)"A");
  QJL_ProcMgrUpdate(mgr_);
  QJL_ProcMgrUpdate(mgr_);
  // The third update runs A's end, after its init and main.
  EXPECT_EQ(QJL_ProcMgrUpdate(mgr_), 0);
  EXPECT_EQ(mgr_->current, nullptr);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 1);  // the manager only
}

} // namespace
