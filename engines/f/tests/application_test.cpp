// Applications: the manager's three steps with their sub-states, the
// template's overlay around them, the private block and the arguments; and
// the main loop's one-deep queue.
#include "system_fixture.h"

#include "f/heap.h"
#include "f/main.h"
#include "f/sys_task.h"
#include "f/system.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace f_application_test {

// A step function's calls: the sub-state it was given each time, and the
// call on which it reports 1.
struct Steps {
  std::vector<int> states;
  size_t doneOn = 1;
  int Step(int *state) {
    states.push_back(*state);
    (*state)++;
    return states.size() >= doneOn ? 1 : 0;
  }
};
Steps gInit, gMain, gExit;
int gOverlayLoadedAtInit;

int Init(ApplicationManager *, int *state) {
  gOverlayLoadedAtInit = PortOvl_IsLoaded(10);
  return gInit.Step(state);
}
int Main(ApplicationManager *, int *state) { return gMain.Step(state); }
int Exit(ApplicationManager *, int *state) { return gExit.Step(state); }

class Applications : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    gInit = gMain = gExit = Steps{};
    gOverlayLoadedAtInit = -1;
  }
  // Runs the manager until it reports finished; the number of calls.
  static int RunToEnd(ApplicationManager *m) {
    for (int calls = 1; calls < 100; calls++)
      if (ApplicationManager_Exec(m)) return calls;
    return -1;
  }
};

TEST_F(Applications, StepsRunInTurnEachFromSubState0AroundTheOverlay) {
  gInit.doneOn = 2;
  gMain.doneOn = 3;
  ApplicationManagerTemplate t = {Init, Main, Exit, 10};
  int args = 0;
  ApplicationManager *m = ApplicationManager_New(&t, &args, 0);
  ASSERT_NE(m, nullptr);
  t.overlayId = 11;  // the manager keeps its own copy
  EXPECT_EQ(ApplicationManager_Args(m), &args);
  EXPECT_EQ(ApplicationManager_Data(m), nullptr);
  EXPECT_EQ(RunToEnd(m), 6);
  EXPECT_EQ(gInit.states, (std::vector<int>{0, 1}));
  EXPECT_EQ(gMain.states, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(gExit.states, (std::vector<int>{0}));
  EXPECT_EQ(gOverlayLoadedAtInit, 1);
  EXPECT_FALSE(PortOvl_IsLoaded(10));
  EXPECT_FALSE(PortOvl_IsLoaded(11));
  ApplicationManager_Free(m);
}

// An init that is done at once: the overlay load and init share the first
// call, main runs on the next.
TEST_F(Applications, InitDoneAtOnceLeavesMainForTheNextCall) {
  ApplicationManagerTemplate t = {Init, Main, Exit, 10};
  ApplicationManager *m = ApplicationManager_New(&t, nullptr, 0);
  EXPECT_FALSE(ApplicationManager_Exec(m));
  EXPECT_EQ(gInit.states.size(), 1u);
  EXPECT_TRUE(gMain.states.empty());
  EXPECT_FALSE(ApplicationManager_Exec(m));
  EXPECT_EQ(gMain.states.size(), 1u);
  EXPECT_TRUE(ApplicationManager_Exec(m));
  ApplicationManager_Free(m);
}

TEST_F(Applications, NoOverlayTouchesNoRegion) {
  // A full main region: any load there would be refused and noted.
  for (s32 id = 10; id < 18; id++) ASSERT_TRUE(Overlay_LoadByID(id, OVERLAY_LOAD_NORMAL));
  ApplicationManagerTemplate t = {Init, Main, Exit, -1};
  ApplicationManager *m = ApplicationManager_New(&t, nullptr, 0);
  EXPECT_EQ(RunToEnd(m), 3);
  for (s32 id = 10; id < 18; id++) EXPECT_TRUE(PortOvl_IsLoaded((u32)id)) << id;
  ApplicationManager_Free(m);
}

TEST_F(Applications, ThePrivateBlockIsTheManagers) {
  ApplicationManagerTemplate t = {Init, Main, Exit, -1};
  ApplicationManager *m = ApplicationManager_New(&t, nullptr, 0);
  void *data = ApplicationManager_NewData(m, 64, 0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(ApplicationManager_Data(m), data);
  ApplicationManager_FreeData(m);
  EXPECT_EQ(ApplicationManager_Data(m), nullptr);
  ApplicationManager_Free(m);
}

// The queue: a finished application without a successor leaves the slot
// empty; a second request replaces the first.
TEST_F(Applications, TheQueueHoldsOneAndAnEmptySlotStaysEmpty) {
  ApplicationManagerTemplate first = {Init, Main, Exit, -1}, second = {Main, Main, Exit, 12};
  InitApplication();
  RunApplication();
  EnqueueApplication(-1, &first);
  EnqueueApplication(12, &second);
  RunApplication();
  EXPECT_TRUE(gInit.states.empty());
  EXPECT_EQ(gMain.states.size(), 1u);
  EXPECT_TRUE(PortOvl_IsLoaded(12));
  RunApplication();
  RunApplication();
  EXPECT_EQ(gExit.states.size(), 1u);
  EXPECT_FALSE(PortOvl_IsLoaded(12));
  for (int i = 0; i < 5; i++) RunApplication();
  EXPECT_EQ(gMain.states.size(), 2u);
  EXPECT_EQ(gExit.states.size(), 1u);
}

// A task's parameter block lives as long as the task: cleared, or none for
// size 0, and no task when the block can't be had.
int gTaskRuns;
void *gTaskParam;
void CountRun(SysTask *, void *param) {
  gTaskRuns++;
  gTaskParam = param;
}

TEST_F(Applications, ATasksParameterBlockLivesAsLongAsTheTask) {
  std::vector<u8> memory(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
  gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, memory.data());
  gTaskRuns = 0;
  SysTask *task = SysTask_StartAndAllocateParam(CountRun, 48, 5, 0);
  ASSERT_NE(task, nullptr);
  const u8 *param = (const u8 *)SysTask_GetParam(task);
  ASSERT_NE(param, nullptr);
  for (int i = 0; i < 48; i++) ASSERT_EQ(param[i], 0) << i;
  const u32 freeWith = HeapExp_FndGetTotalFreeSize(0);
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(gTaskRuns, 1);
  EXPECT_EQ(gTaskParam, param);
  SysTask_FinishAndFreeParam(task);
  EXPECT_GT(HeapExp_FndGetTotalFreeSize(0), freeWith);
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(gTaskRuns, 1);

  SysTask *bare = SysTask_StartAndAllocateParam(CountRun, 0, 5, 0);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(SysTask_GetParam(bare), nullptr);
  SysTask_FinishAndFreeParam(bare);
  EXPECT_EQ(SysTask_StartAndAllocateParam(CountRun, 0x7FFFFFFF, 5, 0), nullptr);
}

} // namespace f_application_test
