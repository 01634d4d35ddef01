// The field's task slots on their own: run order, hand-over to children,
// a full manager dropping what it cannot hold, and the free giving back
// every task whatever its state.
#include <string>

#include "m1_test.h"
#include "m1/field_task.h"
#include "m1/game_system.h"

using namespace QZ_NS;

namespace m1_field_task_test {

std::string gRuns;

struct Work {
  char name;
  int left;  // calls until done
};

int Step(void *work, u32 slot) {
  auto *w = (Work *)work;
  gRuns += std::string(1, w->name) + std::to_string(slot) + " ";
  return --w->left <= 0;
}

class FieldTaskSlotsTest : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    ASSERT_TRUE(QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, 0x4000));
    gRuns.clear();
  }
  static FieldTask *Make(char name, int calls) {
    FieldTask *t = FieldTask_Create(GAMESYS_EVENT_HEAP, sizeof(Work), Step);
    *(Work *)FieldTask_GetData(t) = {name, calls};
    return t;
  }
};

TEST_F(FieldTaskSlotsTest, TasksRunInSlotOrderChildrenFollowWithoutAGapAndAFullManagerDrops) {
  const u16 before = QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP);
  FieldTaskManager *m = FieldTaskManager_Create(3, GAMESYS_EVENT_HEAP);
  FieldTask *a = Make('a', 1);
  EXPECT_FALSE(FieldTaskManager_AddTask(m, a, nullptr));
  EXPECT_FALSE(FieldTaskManager_AddTask(m, Make('b', 2), nullptr));
  EXPECT_TRUE(FieldTaskManager_AddTask(m, Make('c', 1), a));
  const u16 full = QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP);
  FieldTaskManager_AddTask(m, Make('d', 1), nullptr);
  EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP), full) << "the fourth task was freed";
  EXPECT_EQ(FieldTaskManager_GetActiveTaskCount(m), 3);
  // a is done on its first call and freed in that frame; c starts in it and
  // first runs in the next.
  FieldTaskManager_Update(m);
  EXPECT_EQ(gRuns, "a0 b1 ");
  EXPECT_EQ(FieldTaskManager_GetActiveTaskCount(m), 2);
  FieldTaskManager_Update(m);
  EXPECT_EQ(gRuns, "a0 b1 b1 c2 ");
  EXPECT_TRUE(FieldTaskManager_IsIdle(m));
  FieldTaskManager_Update(m);
  EXPECT_EQ(gRuns, "a0 b1 b1 c2 ");
  FieldTaskManager_Free(m);
  EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP), before);
}

TEST_F(FieldTaskSlotsTest, AnEndedWaitingTaskNeverRunsAndStartsItsChildrenAndTheFreeTakesEveryState) {
  const u16 before = QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP);
  FieldTaskManager *m = FieldTaskManager_Create(FIELD_TASK_SLOTS, GAMESYS_EVENT_HEAP);
  FieldTask *a = Make('a', 5), *b = Make('b', 5);
  FieldTaskManager_AddTask(m, a, nullptr);
  FieldTaskManager_AddTask(m, b, a);
  FieldTaskManager_AddTask(m, Make('c', 5), b);
  FieldTaskManager_AddTask(m, Make('d', 5), b);
  FieldTask_ReqEnd(b);
  FieldTaskManager_Update(m);
  EXPECT_EQ(gRuns, "a0 ") << "the waiting task ended unrun";
  FieldTaskManager_Update(m);
  EXPECT_EQ(gRuns, "a0 a0 c2 d3 ") << "both children started together";
  // Running, waiting and ended tasks all go with the manager.
  FieldTaskManager_AddTask(m, Make('e', 5), a);
  FieldTaskManager_AddTask(m, Make('f', 5), nullptr);
  FieldTask_ReqEnd(a);
  EXPECT_EQ(FieldTaskManager_GetActiveTaskCount(m), 5);
  FieldTaskManager_Free(m);
  EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP), before);
}

}  // namespace m1_field_task_test
