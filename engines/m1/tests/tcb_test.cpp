// The task managers: run order by priority, adds and removals during a run,
// full managers, a second removal, and the extended manager's work blocks
// and self-ending tasks.
#include <string>
#include <vector>

#include "m1_test.h"
#include "m1/heap.h"
#include "m1/tcb.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

// Runs small tasks that note themselves in two global lists, then compares the lists with the
// expected order. For the plain manager, TcbRun notes a job's id and then calls the job's extra
// function, which lets a task add or remove others in the middle of a run. The extended manager's
// callbacks write words into the second list instead. The plain manager lives in the fixture's own
// memory, while the extended one takes heaps.
const HEAP_SETUP kTcbRows[ROOT_HEAPS] = {{0x10000, 0}, {0x10000, 0}};

std::vector<int> gTcbRan;
std::vector<std::string> gTcbExRan;

struct TcbJob {
  int id;
  void (*also)(QJL_TCB *task, TcbJob *job) = nullptr;  // run after noting the id
  QJL_TCB *other = nullptr;
};

// The id is noted before the extra function runs, so a task that removes itself still appears in
// that run's list.
void TcbRun(QJL_TCB *task, void *work) {
  TcbJob *j = (TcbJob *)work;
  gTcbRan.push_back(j->id);
  if (j->also) j->also(task, j);
}

class Tcb : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps(kTcbRows);
    // The lists are global and outlive a test, so what an earlier test left must go.
    gTcbRan.clear();
    gTcbExRan.clear();
    mgr_ = QJL_TCBMgrCreate(4, mem_);
  }
  std::vector<int> Update() {
    gTcbRan.clear();
    QJL_TCBMgrUpdate(mgr_);
    return gTcbRan;
  }
  // The manager and its four task records are placed here, so this memory must last as long as
  // mgr_. The first test checks that the size is enough.
  alignas(8) u8 mem_[1024];
  QJL_TCBMgr *mgr_ = nullptr;
};

TEST_F(Tcb, TasksRunByPriorityEqualOnesInTheirOrder) {
  ASSERT_LE(QJL_TCBMgrCalcAllocSize(4), sizeof mem_);
  TcbJob a{'a'}, b{'b'}, c{'c'}, d{'d'};
  QJL_TCBMgrAddTask(mgr_, TcbRun, &a, 5);
  QJL_TCBMgrAddTask(mgr_, TcbRun, &b, 1);
  QJL_TCBMgrAddTask(mgr_, TcbRun, &c, 5);
  QJL_TCB *last = QJL_TCBMgrAddTask(mgr_, TcbRun, &d, 0);
  // Lower numbers run first: 0, 1, then the two fives in the order they were added.
  EXPECT_EQ(Update(), (std::vector<int>{'d', 'b', 'a', 'c'}));
  EXPECT_EQ(QJL_TCBGetData(last), &d);
  // Full at four; a removal frees one slot.
  TcbJob e{'e'};
  EXPECT_EQ(QJL_TCBMgrAddTask(mgr_, TcbRun, &e, 9), nullptr);
  QJL_TCBRemove(last);
  EXPECT_NE(QJL_TCBMgrAddTask(mgr_, TcbRun, &e, 9), nullptr);
  EXPECT_EQ(Update(), (std::vector<int>{'b', 'a', 'c', 'e'}));
}

TEST_F(Tcb, AddsDuringARunWaitForTheNextRun) {
  // The jobs are static because a lambda turned into a function pointer cannot capture locals, and
  // because the added tasks keep using them after the lambda returns.
  static TcbJob added3{'3'}, added1{'1'};
  TcbJob runner{'r', [](QJL_TCB *t, TcbJob *) {
               QJL_TCBMgrAddTask(t->mgr, TcbRun, &added3, 3);
               QJL_TCBMgrAddTask(t->mgr, TcbRun, &added1, 1);
             }};
  TcbJob after{'z'};
  QJL_TCB *r = QJL_TCBMgrAddTask(mgr_, TcbRun, &runner, 3);
  QJL_TCBMgrAddTask(mgr_, TcbRun, &after, 7);
  // Priority 3 would still come before 'z' at 7, yet neither added task runs until the next
  // update.
  EXPECT_EQ(Update(), (std::vector<int>{'r', 'z'}));
  QJL_TCBRemove(r);  // no more adds
  EXPECT_EQ(Update(), (std::vector<int>{'1', '3', 'z'}));
}

TEST_F(Tcb, RemovalsDuringARun) {
  TcbJob c{'c'}, b{'b', [](QJL_TCB *, TcbJob *j) { QJL_TCBRemove(j->other); }}, a{'a', [](QJL_TCB *t, TcbJob *) {
                                                                              QJL_TCBRemove(t);
                                                                            }};
  QJL_TCBMgrAddTask(mgr_, TcbRun, &a, 1);
  QJL_TCBMgrAddTask(mgr_, TcbRun, &b, 2);
  // The task holds a pointer to b, so its target can be filled in after b was added, as long as
  // that is before the update.
  b.other = QJL_TCBMgrAddTask(mgr_, TcbRun, &c, 3);
  TcbJob d{'d'};
  QJL_TCBMgrAddTask(mgr_, TcbRun, &d, 4);
  // a removes itself, b the task after it: the run goes on behind each.
  EXPECT_EQ(Update(), (std::vector<int>{'a', 'b', 'd'}));
  // b removes c again in this run. No task was added in between, so the record is still unused and
  // the call changes nothing.
  EXPECT_EQ(Update(), (std::vector<int>{'b', 'd'}));
}

TEST_F(Tcb, ASecondRemovalDoesNothing) {
  TcbJob a{'a'}, b{'b'}, c{'c'}, d{'d'};
  QJL_TCB *ta = QJL_TCBMgrAddTask(mgr_, TcbRun, &a, 1);
  QJL_TCBMgrAddTask(mgr_, TcbRun, &b, 2);
  QJL_TCBRemove(ta);
  QJL_TCBRemove(ta);
  EXPECT_EQ(mgr_->used, 1u);
  // Two new tasks get two records.
  QJL_TCB *tc = QJL_TCBMgrAddTask(mgr_, TcbRun, &c, 3);
  QJL_TCB *td = QJL_TCBMgrAddTask(mgr_, TcbRun, &d, 4);
  // Had the second removal put the same record back in the free list twice, both adds could get
  // it, and one task would overwrite the other.
  EXPECT_NE(tc, td);
  EXPECT_EQ(Update(), (std::vector<int>{'b', 'c', 'd'}));
}

// ---------------------------------------------------------------- extended

void TcbNote(QJL_TCBEx *task, void *work) { gTcbExRan.push_back((const char *)QJL_TCBExGetData(task) == work ? "ok" : "bad"); }
// Notes a word on either side of the request, to show that the callback runs to its end after
// asking to be removed.
void TcbEndsItself(QJL_TCBEx *task, void *) {
  gTcbExRan.push_back("end");
  QJL_TCBExRequestEnd(task);
  gTcbExRan.push_back("after");
}

TEST_F(Tcb, ExtendedWorkIsInlineUpToTwiceTheSizeElseFromTheWorkHeap) {
  QJL_TCBExMgr *m = QJL_TCBExMgrCreate(0, 1, 3, 16);
  // The size set at creation is 16, so 2 * 16 = 32 bytes still fit directly behind the record,
  // while 33 bytes come from heap 1.
  QJL_TCBEx *inl = QJL_TCBExMgrAddTask(m, TcbNote, 32, 1);
  EXPECT_EQ(QJL_TCBExGetData(inl), (void *)(inl + 1));
  u16 blocks = QJL_HeapGetAllocationCount(1);
  QJL_TCBEx *big = QJL_TCBExMgrAddTask(m, TcbNote, 33, 2);
  EXPECT_EQ(QJL_HeapGetAllocationCount(1), blocks + 1);
  EXPECT_EQ(QJL_HeapGetBlockHeapID(QJL_TCBExGetData(big)), 1);
  QJL_TCBExMgrUpdate(m);
  EXPECT_EQ(gTcbExRan, (std::vector<std::string>{"ok", "ok"}));
  // Outside a run the request takes effect at once, and the work block goes back to its heap.
  QJL_TCBExRequestEnd(big);
  EXPECT_EQ(QJL_HeapGetAllocationCount(1), blocks);
  // The slot freed last is handed out first; a double end changes nothing.
  QJL_TCBExRequestEnd(big);
  EXPECT_EQ(QJL_TCBExMgrAddTask(m, TcbNote, 0, 3), big);
  EXPECT_NE(QJL_TCBExMgrAddTask(m, TcbNote, 0, 3), big);
  // The inline task and the two just added fill all three slots.
  EXPECT_EQ(QJL_TCBExMgrAddTask(m, TcbNote, 0, 3), nullptr);
  QJL_TCBExMgrFreeTasks(m);
  QJL_TCBExMgrFree(m);
  gTcbExRan.clear();
}

TEST_F(Tcb, AnExtendedTaskEndsAfterItsCallbackAndLaterAddsRunInTheSameRun) {
  QJL_TCBExMgr *m = QJL_TCBExMgrCreate(0, 0, 4, 4);
  gTcbExRan.clear();
  QJL_TCBExMgrAddTask(m, TcbEndsItself, 0, 1);
  QJL_TCBExMgrAddTask(m, [](QJL_TCBEx *t, void *) {
    gTcbExRan.push_back("adds");
    // Without a callback the task is passed over, so it does not add another one in the next run.
    QJL_TCBExSetCallbackFunc(t, nullptr);
    QJL_TCBExMgrAddTask(t->mgr, TcbNote, 0, 9);
  }, 0, 2);
  QJL_TCBExMgrUpdate(m);
  // The new task has priority 9, behind the running one at 2, so this manager still reaches it in
  // the same run, unlike the plain one.
  EXPECT_EQ(gTcbExRan, (std::vector<std::string>{"end", "after", "adds", "ok"}));
  gTcbExRan.clear();
  QJL_TCBExMgrUpdate(m);
  EXPECT_EQ(gTcbExRan, (std::vector<std::string>{"ok"}));
  EXPECT_EQ(m->current, nullptr);
}

} // namespace
