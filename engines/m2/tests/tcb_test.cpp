// Task lists: run order, changes from inside a pass, full pools, and the
// extended tasks' work areas.
#include <string>
#include <vector>

#include "m2_test.h"
#include "m2/tcb.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Callbacks append letters to a global string, so comparing it after an update shows which tasks
// ran and in what order. The fixture builds a new four-task manager in a buffer of its own and
// clears that string before a test; callbacks that change the list during a pass reach the manager
// and the task to remove through the other two globals. The extended tasks get their own managers
// and a second string.
std::string gRun;
QJL_TCB *gOther;
QJL_TCBMgr *gMgr;

void Note(QJL_TCB *, void *work) { gRun += (const char *)work; }
void AddEqual(QJL_TCB *t, void *work) {
  gRun += (const char *)work;
  // Equal priority puts n behind x and 0 puts l ahead of it, so n is the one the running pass
  // could still reach.
  QJL_TCBMgrAddTask(gMgr, Note, (void *)"n", t->priority);
  QJL_TCBMgrAddTask(gMgr, Note, (void *)"l", 0);
}
void RemoveOther(QJL_TCB *, void *work) {
  gRun += (const char *)work;
  QJL_TCBRemove(gOther);
}

class Tcb : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    mem_.resize(QJL_TCBMgrCalcAllocSize(4));
    gMgr = QJL_TCBMgrCreate(4, mem_.data());
    gRun.clear();
  }
  std::vector<u8> mem_;
};

TEST_F(Tcb, TasksRunInAscendingPriorityAndEqualOnesInOrderOfAddition) {
  QJL_TCBMgrAddTask(gMgr, Note, (void *)"a", 5);
  QJL_TCBMgrAddTask(gMgr, Note, (void *)"b", 1);
  QJL_TCBMgrAddTask(gMgr, Note, (void *)"c", 5);
  QJL_TCBMgrAddTask(gMgr, Note, (void *)"d", 0);
  // The four tasks above fill the pool.
  EXPECT_EQ(QJL_TCBMgrAddTask(gMgr, Note, (void *)"e", 2), nullptr);
  QJL_TCBMgrUpdate(gMgr);
  EXPECT_EQ(gRun, "dbac");
}

TEST_F(Tcb, TasksAddedDuringAPassFirstRunAtTheNextOne) {
  QJL_TCBMgrAddTask(gMgr, AddEqual, (void *)"x", 3);
  QJL_TCBMgrUpdate(gMgr);
  EXPECT_EQ(gRun, "x");
  gRun.clear();
  // The list is now l, x, n, so the second node is x.
  QJL_TCBSetCallbackFunc(gMgr->sentinel.next->next, Note);  // x stops adding
  QJL_TCBMgrUpdate(gMgr);
  EXPECT_EQ(gRun, "lxn");
}

TEST_F(Tcb, RemovingTheNextTaskFromInsideAPassSkipsOnlyIt) {
  QJL_TCBMgrAddTask(gMgr, RemoveOther, (void *)"r", 1);
  gOther = QJL_TCBMgrAddTask(gMgr, Note, (void *)"o", 2);
  QJL_TCBMgrAddTask(gMgr, Note, (void *)"z", 3);
  QJL_TCBMgrUpdate(gMgr);
  EXPECT_EQ(gRun, "rz");
  EXPECT_EQ(gMgr->used, 2u);
}

std::string gExRun;
void ExNote(QJL_TCBEx *t, void *) { gExRun += (char)('0' + t->priority); }
void ExEndSelf(QJL_TCBEx *t, void *) {
  gExRun += 'E';
  QJL_TCBExRequestEnd(t);
}

TEST_F(Tcb, AnExtendedTaskThatEndsItselfFinishesAndIsGoneBeforeTheNext) {
  QJL_TCBExMgr *m = QJL_TCBExMgrCreate(0, 0, 3, 16);
  gExRun.clear();
  QJL_TCBExMgrAddTask(m, ExNote, 0, 2);
  QJL_TCBExMgrAddTask(m, ExEndSelf, 0, 1);
  QJL_TCBExMgrUpdate(m);
  EXPECT_EQ(gExRun, "E2");
  QJL_TCBExMgrUpdate(m);
  EXPECT_EQ(gExRun, "E22");
  // The ended task's slot is free again: the remaining task and these two make three, the pool's
  // size.
  EXPECT_NE(QJL_TCBExMgrAddTask(m, ExNote, 0, 3), nullptr);
  EXPECT_NE(QJL_TCBExMgrAddTask(m, ExNote, 0, 4), nullptr);
  EXPECT_EQ(QJL_TCBExMgrAddTask(m, ExNote, 0, 5), nullptr);
  QJL_TCBExMgrFreeTasks(m);
  QJL_TCBExMgrFree(m);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0);
}

TEST_F(Tcb, TheInlineWorkAreaHoldsTwiceTheAskedSize) {
  QJL_TCBExMgr *m = QJL_TCBExMgrCreate(0, 7, 2, 16);
  QJL_TCBEx *in = QJL_TCBExMgrAddTask(m, ExNote, 32, 1);
  // 2 * 16 = 32 bytes still fit behind the task; 33 do not and come from heap 7.
  QJL_TCBEx *out = QJL_TCBExMgrAddTask(m, ExNote, 33, 1);
  EXPECT_EQ(QJL_TCBExGetData(in), (void *)(in + 1));
  EXPECT_NE(QJL_TCBExGetData(out), (void *)(out + 1));
  EXPECT_EQ(QJL_HeapGetBlockHeapID(QJL_TCBExGetData(out)), 7);
  // Outside a pass the end takes effect at once: no update is needed before the block is gone.
  QJL_TCBExRequestEnd(out);
  EXPECT_EQ(QJL_HeapGetAllocationCount(7), 0);
}

} // namespace
