// The field's task list: tasks run in slot order until done, children
// start the frame after their parent ends, a full list drops a new task.
#include <vector>

#include "m2_test.h"
#include "m2/field_task.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Data of the test tasks: which frame they run in and how many runs they take.
struct Job {
  u32 id;
  u32 runsLeft;
};
std::vector<u32> gRuns;

u32 RunJob(void *data) {
  Job *j = (Job *)data;
  gRuns.push_back(j->id);
  return --j->runsLeft == 0 ? 1 : 0;
}
u32 OtherJob(void *) { return 0; }

class FieldTaskTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    gRuns.clear();
    m_ = FieldTaskManager_Create(FIELD_TASK_SLOTS, 0);
  }
  void TearDown() override {
    FieldTaskManager_Free(m_);
    M2Test::TearDown();
  }
  FieldTask *Task(u32 id, u32 runs, FieldTaskFunc f = RunJob) {
    FieldTask *t = FieldTask_Create(0, sizeof(Job), f);
    *(Job *)FieldTask_GetData(t) = {id, runs};
    return t;
  }
  FieldTaskManager *m_ = nullptr;
};

TEST_F(FieldTaskTest, AChildStartsTheFrameAfterItsParentEnds) {
  FieldTask *parent = Task(1, 2);
  FieldTaskManager_AddTask(m_, parent, nullptr);
  FieldTaskManager_AddTask(m_, Task(2, 1), parent);
  EXPECT_TRUE(FieldTaskManager_CheckCallbackRegistered(m_, RunJob));
  EXPECT_FALSE(FieldTaskManager_CheckCallbackRegistered(m_, OtherJob));
  FieldTaskManager_Update(m_);
  EXPECT_EQ(gRuns, (std::vector<u32>{1}));
  FieldTaskManager_Update(m_);  // the parent ends; the child is handed over
  EXPECT_EQ(gRuns, (std::vector<u32>{1, 1}));
  EXPECT_EQ(FieldTaskManager_GetActiveTaskCount(m_), 1);
  FieldTaskManager_Update(m_);  // the child's first run is also its last
  EXPECT_EQ(gRuns, (std::vector<u32>{1, 1, 2}));
  EXPECT_TRUE(FieldTaskManager_IsIdle(m_));
}

TEST_F(FieldTaskTest, SlotsRunInOrderAndAFullListDropsTheNewTask) {
  for (u32 i = 0; i < FIELD_TASK_SLOTS; i++) FieldTaskManager_AddTask(m_, Task(i, 100), nullptr);
  FieldTaskManager_AddTask(m_, Task(99, 1, OtherJob), nullptr);  // the eleventh: freed
  EXPECT_EQ(FieldTaskManager_GetActiveTaskCount(m_), FIELD_TASK_SLOTS);
  EXPECT_FALSE(FieldTaskManager_CheckCallbackRegistered(m_, OtherJob));
  FieldTaskManager_Update(m_);
  EXPECT_EQ(gRuns, (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(FieldTaskTest, AWaitingChildKeepsItsSlotAndFreedSlotsAreReused) {
  FieldTask *never = Task(1, 100);
  FieldTaskManager_AddTask(m_, Task(0, 1), nullptr);
  FieldTaskManager_AddTask(m_, never, nullptr);
  FieldTaskManager_AddTask(m_, Task(2, 1), never);
  FieldTaskManager_Update(m_);  // task 0 ends and is freed at once
  EXPECT_EQ(FieldTaskManager_GetActiveTaskCount(m_), 2);
  FieldTaskManager_AddTask(m_, Task(3, 1), nullptr);  // into slot 0 again
  EXPECT_EQ(m_->tasks[0]->state, (u32)FIELD_TASK_RUNNING);
  for (int i = 0; i < 5; i++) FieldTaskManager_Update(m_);
  EXPECT_EQ(FieldTask_GetState(m_->tasks[2]), (u32)FIELD_TASK_WAITING);
}

} // namespace
