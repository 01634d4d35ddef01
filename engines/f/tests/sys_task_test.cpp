// System tasks: order by priority, tasks added or deleted during a pass,
// the pool's limit and the managers of the system record.
#include <string>
#include <vector>

#include "f/sys_task.h"
#include "f/system.h"
#include "system_fixture.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace f_sys_task_test {

class SysTasks : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    memory_.resize(SysTaskManager_GetRequiredSize(8));
    manager_ = SysTaskManager_Init(8, memory_.data());
    sLog.clear();
    sManager = manager_;
  }
  std::vector<unsigned char> memory_;
  SysTaskManager *manager_ = nullptr;

 public:
  static std::string sLog;
  static SysTaskManager *sManager;
};
std::string SysTasks::sLog;
SysTaskManager *SysTasks::sManager;

// Each task's parameter is its label.
void Note(SysTask *, void *param) { SysTasks::sLog += (const char *)param; }

void AddsAfterItself(SysTask *task, void *param) {
  Note(task, param);
  SysTaskManager_AddTask(SysTasks::sManager, Note, (void *)"n", SysTask_GetPriority(task));
  SysTask_SetCallback(task, Note);
}

void AddsBeforeItself(SysTask *task, void *param) {
  Note(task, param);
  SysTaskManager_AddTask(SysTasks::sManager, Note, (void *)"n", 0);
  SysTask_SetCallback(task, Note);
}

SysTask *sReplacement;
void ReplacesItself(SysTask *task, void *param) {
  Note(task, param);
  SysTask_Delete(task);
  sReplacement = SysTaskManager_AddTask(SysTasks::sManager, Note, (void *)"r", 0);
}

SysTask *sVictim;
void DeletesTheNext(SysTask *task, void *param) {
  Note(task, param);
  SysTask_Delete(sVictim);
  SysTask_SetCallback(task, Note);
}

void Done(SysTask *task, void *param) {
  Note(task, param);
  SysTask_Done(task);
}

TEST_F(SysTasks, EqualPrioritiesKeepTheirOrderOfAddition) {
  SysTaskManager_AddTask(manager_, Note, (void *)"a", 5);
  SysTaskManager_AddTask(manager_, Note, (void *)"b", 1);
  SysTaskManager_AddTask(manager_, Note, (void *)"c", 5);
  SysTaskManager_ExecuteTasks(manager_);
  EXPECT_EQ(sLog, "bac");
}

// Each row: the tasks before the pass; the log of two passes.
TEST_F(SysTasks, TasksAddedOrDeletedDuringAPassWaitOrVanish) {
  struct Case {
    const char *name;
    void (*setup)(SysTaskManager *);
    const char *twoPasses;
  } const kCases[] = {
      {"added after the running task", [](SysTaskManager *m) {
         SysTaskManager_AddTask(m, AddsAfterItself, (void *)"a", 5);
         SysTaskManager_AddTask(m, Note, (void *)"b", 9);
       }, "abanb"},
      {"added before the running task", [](SysTaskManager *m) {
         SysTaskManager_AddTask(m, AddsBeforeItself, (void *)"a", 5);
         SysTaskManager_AddTask(m, Note, (void *)"b", 9);
       }, "abnab"},
      {"the task that deletes itself and adds gets its record back", [](SysTaskManager *m) {
         SysTaskManager_AddTask(m, ReplacesItself, (void *)"a", 5);
         SysTaskManager_AddTask(m, Note, (void *)"b", 9);
       }, "abrb"},
      {"the next task deleted", [](SysTaskManager *m) {
         SysTaskManager_AddTask(m, DeletesTheNext, (void *)"a", 5);
         sVictim = SysTaskManager_AddTask(m, Note, (void *)"b", 6);
         SysTaskManager_AddTask(m, Note, (void *)"c", 7);
       }, "acac"},
      {"done from its own callback", [](SysTaskManager *m) {
         SysTaskManager_AddTask(m, Note, (void *)"a", 1);
         SysTaskManager_AddTask(m, Done, (void *)"d", 2);
         SysTaskManager_AddTask(m, Note, (void *)"c", 3);
       }, "adcac"},
  };
  for (const Case &c : kCases) {
    SysTaskManager_InternalInit(manager_);
    sLog.clear();
    sReplacement = nullptr;
    c.setup(manager_);
    SysTask *first = manager_->sentinel.next;
    SysTaskManager_ExecuteTasks(manager_);
    SysTaskManager_ExecuteTasks(manager_);
    EXPECT_EQ(sLog, c.twoPasses) << c.name;
    if (sReplacement) {
      EXPECT_EQ(sReplacement, first) << c.name;
    }
    EXPECT_EQ(manager_->current, &manager_->sentinel) << c.name;
  }
}

TEST_F(SysTasks, APassRequestedDuringAnInsertionDoesNothing) {
  SysTaskManager_AddTask(manager_, Note, (void *)"a", 1);
  manager_->adding = 1;
  SysTaskManager_ExecuteTasks(manager_);
  EXPECT_EQ(sLog, "");
  manager_->adding = 0;
  SysTaskManager_ExecuteTasks(manager_);
  EXPECT_EQ(sLog, "a");
}

TEST_F(SysTasks, ThePoolHandsOutItsCapacityThenNull) {
  std::vector<SysTask *> tasks;
  for (int i = 0; i < 8; i++) tasks.push_back(SysTaskManager_AddTask(manager_, Note, (void *)"x", i));
  for (SysTask *t : tasks) ASSERT_NE(t, nullptr);
  EXPECT_EQ(SysTaskManager_AddTask(manager_, Note, (void *)"x", 0), nullptr);
  SysTask_Delete(tasks[3]);
  EXPECT_EQ(SysTaskManager_AddTask(manager_, Note, (void *)"y", 0), tasks[3]);
  EXPECT_EQ(SysTask_GetParam(tasks[3]), (void *)"y");
}

TEST_F(SysTasks, NoMemoryGivesNoManager) { EXPECT_EQ(SysTaskManager_Init(8, nullptr), nullptr); }

TEST_F(SysTasks, TheMainListTakes160Tasks) {
  std::vector<unsigned char> memory(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
  gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, memory.data());
  for (u32 i = 0; i < SYSTEM_MAIN_TASKS; i++) ASSERT_NE(SysTask_Start(Note, (void *)"", i), nullptr) << i;
  EXPECT_EQ(SysTask_Start(Note, (void *)"", 0), nullptr);
}

} // namespace f_sys_task_test
