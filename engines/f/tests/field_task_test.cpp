// The field task stack: a finishing call hands the frame back to its caller
// at once, the bottom task's end ends the stack, a jump restarts at state
// 0, and an application's task resumes the frame after both slots are free.
#include <vector>

#include "f/application.h"
#include "field_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_field_task_test {

// What the steps saw: (step, frame, state).
struct FtStep {
  int step;
  u32 frame, state;
  bool operator==(const FtStep &) const = default;
};
std::vector<FtStep> gFtSteps;
u32 *gFtFrame = nullptr;
void *gFtEnvSeen = nullptr;

void FtLog(int step, FieldTask *task) { gFtSteps.push_back({step, *gFtFrame, *FieldTask_GetState(task)}); }

BOOL FtLeaf(FieldTask *task) {
  FtLog(3, task);
  return TRUE;
}
BOOL FtMiddle(FieldTask *task) {
  FtLog(2, task);
  u32 *state = FieldTask_GetState(task);
  if ((*state)++ == 0) {
    FieldTask_InitCall(task, FtLeaf, nullptr);
    return FALSE;
  }
  return TRUE;
}
BOOL FtBottom(FieldTask *task) {
  FtLog(1, task);
  u32 *state = FieldTask_GetState(task);
  if ((*state)++ == 0) {
    FieldTask_InitCall(task, FtMiddle, nullptr);
    return FALSE;
  }
  return TRUE;
}

BOOL FtAfterJump(FieldTask *task) {
  FtLog(5, task);
  gFtEnvSeen = FieldTask_GetEnv(task);
  return TRUE;
}
BOOL FtBeforeJump(FieldTask *task) {
  FtLog(4, task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 5) {
    static int sFtJumpEnv;
    FieldTask_InitJump(task, FtAfterJump, &sFtJumpEnv);
    return FALSE;
  }
  (*state)++;
  return FALSE;
}

// Applications that last a few frames each, logging the frames they ran in.
u32 gFtParentFrames = 0, gFtChildFrames = 0;
std::vector<u32> gFtChildRan;
int FtAppInit(ApplicationManager *, int *) { return 1; }
int FtAppExit(ApplicationManager *, int *) { return 1; }
int FtParentMain(ApplicationManager *, int *) { return ++gFtParentFrames == 3; }
int FtChildMain(ApplicationManager *, int *) {
  gFtChildRan.push_back(*gFtFrame);
  return ++gFtChildFrames == 2;
}
ApplicationManagerTemplate gFtParentApp = {FtAppInit, FtParentMain, FtAppExit, -1};
ApplicationManagerTemplate gFtChildApp = {FtAppInit, FtChildMain, FtAppExit, -1};

BOOL FtRunsApp(FieldTask *task) {
  FtLog(6, task);
  u32 *state = FieldTask_GetState(task);
  if ((*state)++ == 0) {
    FieldTask_RunApplication(task, &gFtChildApp, nullptr);
    return FALSE;
  }
  return TRUE;
}

class FieldTasks : public ftest::FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    gFtSteps.clear();
    gFtChildRan.clear();
    gFtFrame = &frame_;
    gFtParentFrames = gFtChildFrames = 0;
    gFtEnvSeen = nullptr;
    gAsserts = 0;
  }
};

TEST_F(FieldTasks, FinishingCallsUnwindToTheCallerInTheSameFrame) {
  ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, FtBottom, nullptr), nullptr);
  EXPECT_TRUE(FieldSystem_IsRunningTask(fieldSystem_));
  EXPECT_FALSE(FieldFrame());  // frame 1: the bottom calls the middle
  EXPECT_FALSE(FieldFrame());  // frame 2: the middle calls the leaf
  // Frame 3: the leaf ends in its first step, the middle resumes and ends,
  // the bottom resumes and ends: the stack ended in this frame.
  EXPECT_TRUE(FieldFrame());
  EXPECT_FALSE(FieldSystem_IsRunningTask(fieldSystem_));
  const std::vector<FtStep> want = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {2, 3, 1}, {1, 3, 1}};
  EXPECT_EQ(gFtSteps, want);
  EXPECT_FALSE(FieldFrame());  // an empty stack runs nothing
  EXPECT_EQ(gFtSteps.size(), want.size());
  EXPECT_TRUE(HeapsBack());
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(FieldTasks, AJumpRestartsAtStateZeroWithTheNewEnvironment) {
  int env = 0;
  FieldTask *task = FieldSystem_CreateTask(fieldSystem_, FtBeforeJump, &env);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(FieldTask_GetDummy1CVal(task), 0u);
  EXPECT_EQ(FieldTask_GetFieldSystem(task), fieldSystem_);
  for (int i = 0; i < 6; i++) EXPECT_FALSE(FieldFrame());  // states 0-5, then the jump
  EXPECT_EQ(fieldSystem_->task, task);                      // the same place in the stack
  EXPECT_TRUE(FieldFrame());
  ASSERT_EQ(gFtSteps.size(), 7u);
  EXPECT_EQ(gFtSteps[5], (FtStep{4, 6, 5}));
  EXPECT_EQ(gFtSteps[6], (FtStep{5, 7, 0}));
  EXPECT_NE(gFtEnvSeen, nullptr);
  EXPECT_NE(gFtEnvSeen, &env);
  EXPECT_TRUE(HeapsBack());
}

TEST_F(FieldTasks, ASecondFirstTaskIsRefusedAndTheStackKept) {
  FieldTask *task = FieldSystem_CreateTask(fieldSystem_, FtBottom, nullptr);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(FieldSystem_CreateTask(fieldSystem_, FtLeaf, nullptr), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(fieldSystem_->task, task);
  while (!FieldFrame()) ASSERT_LT(frame_, 10u);
  EXPECT_TRUE(HeapsBack());
}

TEST_F(FieldTasks, AnApplicationTaskResumesTheFrameAfterBothSlotsAreEmpty) {
  // The field map runs in the parent slot for three frames; the child starts
  // beside it but runs only once the parent slot is empty.
  manager_->parent = ApplicationManager_New(&gFtParentApp, nullptr, HEAP_FIELD);
  fieldSystem_->runningFieldMap = TRUE;
  ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, FtRunsApp, nullptr), nullptr);
  u32 ended = 0;
  while (!ended) {
    ASSERT_LT(frame_, 20u);
    if (FieldFrame()) ended = frame_ - 1;
  }
  // Frame 1 calls the application task; frame 2 starts the child (the map's
  // flag goes down); the parent's last step is in frame 5, the child's
  // main runs in frames 7 and 8 and its exit in 9; the caller resumes in 10.
  EXPECT_EQ(gFtChildRan, (std::vector<u32>{7, 8}));
  EXPECT_EQ(ended, 10u);
  EXPECT_EQ(gFtSteps, (std::vector<FtStep>{{6, 1, 0}, {6, 10, 1}}));
  EXPECT_FALSE(fieldSystem_->runningFieldMap);
  EXPECT_FALSE(FieldSystem_IsRunningApplication(fieldSystem_));
  EXPECT_TRUE(HeapsBack());
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(FieldTasks, ASecondChildIsRefusedAndTheRunningOneKept) {
  ApplicationManager *child = FieldSystem_StartChildProcess(fieldSystem_, &gFtChildApp, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(FieldSystem_HasChildProcess(fieldSystem_));
  EXPECT_FALSE(FieldSystem_HasParentProcess(fieldSystem_));
  EXPECT_EQ(FieldSystem_StartChildProcess(fieldSystem_, &gFtParentApp, nullptr), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(manager_->child, child);
  while (manager_->child) ExecuteAndCleanupIfDone(&manager_->child);
  EXPECT_EQ(gFtChildFrames, 2u);
  EXPECT_TRUE(HeapsBack());
}

} // namespace f_field_task_test
