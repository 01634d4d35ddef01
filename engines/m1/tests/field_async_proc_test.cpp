// The field's asynchronous processes: slots taken in order and refused when
// full, work blocks only when asked, update and draw per run, and the
// manager's free ending what still runs, in slot order, heap back.
#include <string>
#include <vector>

#include "m1_test.h"
#include "m1/field_async_proc.h"
#include "m1/game_system.h"

using namespace QZ_NS;

namespace m1_field_async_proc_test {

// Follows the field's asynchronous processes through a log: the callbacks append their name, slot
// number and a "w" for a work block to gSteps, and the tests compare the whole list. The log is
// shared by the tests, so the fixture empties it before each one.
std::vector<std::string> gSteps;

void Note(const char *what, FieldAsyncProc *p, void *work) {
  // The slot number is the process's distance from the start of its manager's slot array, so the
  // log shows which slot ran without keeping pointers.
  gSteps.push_back(std::string(what) + ":" + std::to_string(p - p->manager->slots) + (work ? "w" : ""));
}
void Init(FieldAsyncProc *p, Field *, void *work) { Note("init", p, work); }
void End(FieldAsyncProc *p, Field *, void *work) { Note("end", p, work); }
void Update(FieldAsyncProc *p, Field *, void *work) { Note("update", p, work); }
void Draw(FieldAsyncProc *p, Field *, void *work) { Note("draw", p, work); }

// The second value is the work size, and 0 means no block. kNoWork also lacks a draw, so its slot
// is missing from the draw pass.
const FieldAsyncProcDesc kWithWork = {1, 16, Init, End, Update, Draw};
const FieldAsyncProcDesc kNoWork = {1, 0, Init, End, Update, nullptr};
const FieldAsyncProcDesc kBare = {1, 0, nullptr, nullptr, nullptr, nullptr};

class FieldAsyncProcTest : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    ASSERT_TRUE(QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, 0x4000));
    gSteps.clear();
  }
};

TEST_F(FieldAsyncProcTest, SlotsRunUpdateAndDrawAndAFullRowRefuses) {
  // Counted before the manager is made, so that an equal count after the free proves that manager,
  // lists and work blocks all went back.
  const u16 before = QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP);
  FieldAsyncProcManager *m = FieldAsyncProcManager_Create(nullptr, GAMESYS_EVENT_HEAP, 2);
  FieldAsyncProc *a = FieldAsyncProcManager_AddProc(-1, m, &kWithWork);
  FieldAsyncProc *b = FieldAsyncProcManager_AddProc(-1, m, &kNoWork);
  ASSERT_EQ(a, &m->slots[0]);
  ASSERT_EQ(b, &m->slots[1]);
  EXPECT_NE(FieldAsyncProc_GetData(a), nullptr);
  EXPECT_EQ(FieldAsyncProc_GetData(b), nullptr) << "a work size of 0 gets no block";
  EXPECT_EQ(FieldAsyncProcManager_AddProc(-1, m, &kBare), nullptr) << "every slot busy";
  FieldAsyncProcManager_Update(m);
  FieldAsyncProcManager_Draw(m);
  EXPECT_EQ(gSteps, (std::vector<std::string>{"init:0w", "init:1", "update:0w", "update:1", "draw:0w"}));

  // An ended slot is free for the next, and ending it again does nothing.
  gSteps.clear();
  FieldAsyncProc_End(a);
  FieldAsyncProc_End(a);
  EXPECT_EQ(gSteps, (std::vector<std::string>{"end:0w"}));
  // Slot 1 is still busy, so the new process takes the freed slot 0.
  EXPECT_EQ(FieldAsyncProcManager_AddProc(-1, m, &kBare), a);
  FieldAsyncProcManager_Update(m);  // no functions: nothing runs for it
  // kBare has no end function, so ending it frees the slot without adding to the log.
  FieldAsyncProc_End(a);
  EXPECT_EQ(gSteps, (std::vector<std::string>{"end:0w", "update:1"}));
  FieldAsyncProcManager_Free(m);
  EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP), before);
}

TEST_F(FieldAsyncProcTest, FreeEndsWhatStillRunsInSlotOrder) {
  const u16 before = QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP);
  FieldAsyncProcManager *m = FieldAsyncProcManager_Create(nullptr, GAMESYS_EVENT_HEAP, 32);
  FieldAsyncProc *first = FieldAsyncProcManager_AddProc(-1, m, &kNoWork);
  FieldAsyncProcManager_AddProc(-1, m, &kWithWork);
  FieldAsyncProcManager_AddProc(-1, m, &kWithWork);
  // Leaves a gap in front of the running slots, which the free must step over without ending slot
  // 0 a second time.
  FieldAsyncProc_End(first);
  gSteps.clear();
  FieldAsyncProcManager_Free(m);
  EXPECT_EQ(gSteps, (std::vector<std::string>{"end:1w", "end:2w"}));
  EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP), before) << "work blocks, lists and manager freed";
}

}  // namespace m1_field_async_proc_test
