// The process manager: phases one step a frame, the overlay around the
// process, calls of children, replacements, and queues while running.
#include <string>
#include <vector>

#include "host/ovl.h"
#include "m1_test.h"
#include "m1/ovl.h"
#include "m1/proc.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

// Two equal root heaps: heap 0 is the one the managers are built from, and heap 1 is where the
// last test counts a process's work block.
const HEAP_SETUP kProcRows[ROOT_HEAPS] = {{0x10000, 0}, {0x10000, 0}};

// What the phase functions saw, as "<name>.<phase>:<seq>".
std::vector<std::string> gSteps;

struct ProcScript {
  const char *name;
  int mainFrames;  // main returns 1 on this call
  // Runs inside main with the seq just logged. It is a plain function pointer, so a lambda given
  // here can't capture.
  void (*inMain)(int seq) = nullptr;
};

// Logs the call first, then runs the script's hook, then advances seq, so the hook sees the logged
// number. The step ends once the advanced seq reaches doneAt: with doneAt 2, seq 0 becomes 1 and
// answers 0, then seq 1 becomes 2 and answers 1. The script is read through p->param, so it must
// outlive the process.
int Step(QJL_Proc *p, int *seq, const char *phase, int doneAt) {
  const ProcScript *s = (const ProcScript *)p->param;
  gSteps.push_back(std::string(s->name) + "." + phase + ":" + std::to_string(*seq));
  if (*phase == 'm' && s->inMain) s->inMain(*seq);
  return ++*seq >= doneAt ? 1 : 0;
}
int Init(QJL_Proc *p, int *seq, void *, void *) { return Step(p, seq, "i", 1); }
int Main(QJL_Proc *p, int *seq, void *param, void *) {
  return Step(p, seq, "m", ((const ProcScript *)param)->mainFrames);
}
int Exit(QJL_Proc *p, int *seq, void *, void *) { return Step(p, seq, "e", 1); }
const PROC_FUNCTIONS kProc = {Init, Main, Exit};

class Proc : public M1Test {
 protected:
  // The heaps come first because the overlay and process managers are set up on heap 0. gSteps is
  // a global and would otherwise carry the steps of the test before.
  void SetUp() override {
    M1Test::SetUp();
    Heaps(kProcRows);
    PortOvl_Reset();
    QJL_OvlManagerInit(0, 16, 4, 4);
    GCTX_ProcMgrInit(0);
    gSteps.clear();
  }
  // The results of `n` updates.
  std::vector<int> Frames(int n) {
    std::vector<int> r;
    for (int i = 0; i < n; i++) r.push_back(GCTX_ProcMgrUpdate());
    return r;
  }
};

TEST_F(Proc, PhasesRunOneAFrameWithTheOverlayAround) {
  ProcScript a{"A", 2};
  GCTX_ProcMgrQueueProc(10, &kProc, &a);
  ASSERT_NE(sContextProcMgr->current, nullptr);  // at once
  EXPECT_FALSE(PortOvl_IsLoaded(10));
  EXPECT_EQ(Frames(1), std::vector<int>{1});
  EXPECT_TRUE(PortOvl_IsLoaded(10));
  // Updates two to four run both main calls and the exit; the exit's update already answers 0, as
  // no process is left.
  EXPECT_EQ(Frames(4), (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(gSteps, (std::vector<std::string>{"A.i:0", "A.m:0", "A.m:1", "A.e:0"}));
  EXPECT_FALSE(PortOvl_IsLoaded(10));
}

// At namespace scope because the captureless lambda below has to reach it.
ProcScript gChild{"B", 1};

TEST_F(Proc, AChildRunsWhileItsCallerWaitsThenTheCallerGoesOn) {
  ProcScript a{"A", 3, [](int seq) {
                 if (seq == 0) GCTX_ProcMgrQueueProc(-1, &kProc, &gChild);
               }};
  GCTX_ProcMgrQueueProc(-1, &kProc, &a);
  // Seven updates, seven steps. The fifth runs B's exit and answers 2, as A takes over again with
  // its seq kept at 1. A's exit is not reached within the seven.
  EXPECT_EQ(Frames(7), (std::vector<int>{1, 1, 1, 1, 2, 1, 1}));
  EXPECT_EQ(gSteps, (std::vector<std::string>{"A.i:0", "A.m:0", "B.i:0", "B.m:0", "B.e:0", "A.m:1", "A.m:2"}));
}

ProcScript gSuccessor{"C", 1};

TEST_F(Proc, AReplacementTakesTheEndedProcessPlace) {
  ProcScript a{"A", 1, [](int) { GCTX_ProcMgrReplaceProc(-1, &kProc, &gSuccessor); }};
  GCTX_ProcMgrQueueProc(-1, &kProc, &a);
  // A's exit answers 2 because C follows it, and C's exit answers 0 because nothing does. Unlike a
  // caller, A is not resumed.
  EXPECT_EQ(Frames(6), (std::vector<int>{1, 1, 2, 1, 1, 0}));
  EXPECT_EQ(gSteps, (std::vector<std::string>{"A.i:0", "A.m:0", "A.e:0", "C.i:0", "C.m:0", "C.e:0"}));
  EXPECT_EQ(Frames(2), (std::vector<int>{0, 0}));
}

ProcScript gFirst{"X", 1}, gSecond{"Y", 1};

TEST_F(Proc, OfTwoQueuesInOneFrameOnlyTheSecondStarts) {
  ProcScript a{"A", 2, [](int seq) {
                 if (seq != 0) return;
                 GCTX_ProcMgrQueueProc(-1, &kProc, &gFirst);
                 GCTX_ProcMgrQueueProc(-1, &kProc, &gSecond);
               }};
  GCTX_ProcMgrQueueProc(-1, &kProc, &a);
  // The second queue call overwrites the first, so X never logs a step. Seven steps need seven
  // updates; the eighth shows that nothing more follows.
  Frames(8);
  EXPECT_EQ(gSteps, (std::vector<std::string>{"A.i:0", "A.m:0", "Y.i:0", "Y.m:0", "Y.e:0", "A.m:1", "A.e:0"}));
}

TEST_F(Proc, AWorkBlockIsTheProcessOwn) {
  QJL_ProcMgr *m = CreateGameProcManager(0);
  ProcScript a{"A", 1};
  QueueGameProc(m, -1, &kProc, &a);
  // Counted after the process is queued, so the difference below is the work block alone.
  u16 before = QJL_HeapGetAllocationCount(1);
  void *w = QJL_ProcInitSubsystem(m->current, 40, 1);
  EXPECT_EQ(m->current->work, w);
  EXPECT_EQ(QJL_HeapGetAllocationCount(1), before + 1);
  QJL_ProcReleaseSubsystem(m->current);
  EXPECT_EQ(m->current->work, nullptr);
  EXPECT_EQ(QJL_HeapGetAllocationCount(1), before);
  // Steps the process through to its end, where the update answers 0, before the manager is freed.
  while (QJL_ProcMgrUpdate(m)) {}
  FreeGameProcManager(m);
}

} // namespace
