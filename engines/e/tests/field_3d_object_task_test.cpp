// The field's 3D object tasks: slots taken and freed, data blocks, the
// render queue's order, callbacks held while the field map is not ready,
// and the manager's end deleting what is left.
#include <string>
#include <vector>

#include "e_test.h"
#include "e/field_3d_object_task.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/sys_task.h"
#include "e/system.h"

using namespace QZ_NS;

namespace etest {
// Counts failed assertions, which lets a test check that a refused request was also reported.
extern u32 gAsserts;
}

namespace e_field_3d_object_task_test {

// The task callbacks are plain functions with no access to the fixture, so they reach the current
// test's log through this pointer, set in SetUp.
std::vector<std::string> *sLog;

// An entry is the callback's name, the template's priority and a "d" if the task has a data block:
// "update9d" is priority 9 with data, "render2" is priority 2 without.
void Note(const char *what, Field3dObjectTask *task) {
  sLog->push_back(std::string(what) + std::to_string(task->tmpl->priority) + (task->data ? "d" : ""));
}
void Init(Field3dObjectTask *t, FieldSystem *, void *) { Note("init", t); }
void Del(Field3dObjectTask *t, FieldSystem *, void *) { Note("del", t); }
void Update(Field3dObjectTask *t, FieldSystem *, void *) { Note("update", t); }
void Render(Field3dObjectTask *t, FieldSystem *, void *) { Note("render", t); }

class ObjectTasks : public etest::HeapTest {
 protected:
  static constexpr u32 kHeap = 0;
  void SetUp() override {
    HeapTest::SetUp();
    // The main queue is taken from the same heap the tests measure, but before any of them reads
    // the free size.
    gSystem.mainQueue = SysTaskQueue_PlacementNew(16, Heap_Alloc(kHeap, SysTaskQueue_GetArenaSize(16)));
    fs_.applications = &apps_;
    // This is the address of another object under a cast, so nothing run here may read an
    // OverlayManager through it.
    apps_.fieldMap = reinterpret_cast<OverlayManager *>(&apps_);
    fs_.fieldMapReady = TRUE;
    sLog = &log_;
    // The counter is global and would otherwise carry over from an earlier test.
    etest::gAsserts = 0;
  }
  FieldSystem fs_{};
  FieldApplications apps_{};
  std::vector<std::string> log_;
};

TEST_F(ObjectTasks, NinthOfEightFailsAndADeletedSlotIsTheNextOneTaken) {
  Field3dObjectTaskManager *m = Field3dObjectTaskManager_Create(&fs_, kHeap, 8);
  static const Field3dObjectTaskTemplate plain = {5, 0, nullptr, nullptr, nullptr, nullptr};
  Field3dObjectTask *tasks[8];
  for (auto &t : tasks) ASSERT_NE(t = Field3dObjectTaskManager_CreateTask(m, &plain), nullptr);
  EXPECT_EQ(Field3dObjectTaskManager_CreateTask(m, &plain), nullptr);
  EXPECT_EQ(etest::gAsserts, 1u);
  Field3dObjectTask_Delete(tasks[5]);
  // With all eight slots taken, the deleted one is the only free slot, so the new task must get
  // the same address.
  EXPECT_EQ(Field3dObjectTaskManager_CreateTask(m, &plain), tasks[5]);
  EXPECT_EQ(Field3dObjectTask_GetData(tasks[5]), nullptr);
  Field3dObjectTaskManager_Delete(m);
}

TEST_F(ObjectTasks, ADataBlockTheHeapCantGiveFailsTheTaskWithoutItsInit) {
  Field3dObjectTaskManager *m = Field3dObjectTaskManager_Create(&fs_, kHeap, 8);
  // The heap filled to less than the block.
  std::vector<void *> fill;
  // Sizes halve from 1 MiB down to 64 bytes and each is taken until it fails. No free block of 64
  // bytes is left at the end, so the 256-byte data block cannot fit.
  for (u32 size = 1u << 20; size >= 64; size >>= 1)
    while (void *p = Heap_Alloc(kHeap, size)) fill.push_back(p);
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  // Cleared after the fill, so that only assertions from the failed creation are counted.
  etest::gAsserts = 0;
  static const Field3dObjectTaskTemplate big = {4, 256, Init, Del, Update, Render};
  EXPECT_EQ(Field3dObjectTaskManager_CreateTask(m, &big), nullptr);
  EXPECT_GE(etest::gAsserts, 1u);
  EXPECT_TRUE(log_.empty()) << "no init with a missing block";
  // Neither of its tasks stayed: nothing runs, the heap is as it was and
  // the slot is the next one taken.
  SysTaskQueue_RunTasks(gSystem.mainQueue);
  Field3dObjectTaskManager_RunDrawTasks(m);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
  static const Field3dObjectTaskTemplate plain = {5, 0, nullptr, nullptr, nullptr, nullptr};
  // Getting the first slot shows that the failed creation did not keep it reserved.
  EXPECT_EQ(Field3dObjectTaskManager_CreateTask(m, &plain), &m->tasks[0]);
  for (void *p : fill) Heap_Free(p);
  Field3dObjectTaskManager_Delete(m);
  EXPECT_TRUE(log_.empty()) << "no delete for the task that never was";
}

TEST_F(ObjectTasks, CallbacksRunInPriorityOrderOnlyWhileTheFieldMapIsReady) {
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  Field3dObjectTaskManager *m = Field3dObjectTaskManager_Create(&fs_, kHeap, 8);
  // The priority 9 task is created before the priority 2 one, so the render order seen below comes
  // from the priorities and not from the order of creation.
  static const Field3dObjectTaskTemplate late = {9, 12, Init, Del, Update, Render};
  static const Field3dObjectTaskTemplate early = {2, 0, nullptr, Del, nullptr, Render};
  Field3dObjectTaskManager_CreateTask(m, &late);
  Field3dObjectTask *e = Field3dObjectTaskManager_CreateTask(m, &early);
  // Init runs inside the creation call, and the "d" shows that its data block is already there.
  // The second task has no init and logs nothing.
  EXPECT_EQ(log_, (std::vector<std::string>{"init9d"}));
  log_.clear();
  SysTaskQueue_RunTasks(gSystem.mainQueue);
  Field3dObjectTaskManager_RunDrawTasks(m);
  // The update comes from the main queue and the renders from the draw pass. The priority 2 task
  // has a null update, which is skipped.
  EXPECT_EQ(log_, (std::vector<std::string>{"update9d", "render2", "render9d"}));
  log_.clear();
  fs_.fieldMapReady = FALSE;
  SysTaskQueue_RunTasks(gSystem.mainQueue);
  Field3dObjectTaskManager_RunDrawTasks(m);
  EXPECT_TRUE(log_.empty());
  Field3dObjectTask_Delete(e);
  Field3dObjectTask_Delete(e);  // a free slot is left alone
  Field3dObjectTaskManager_Delete(m);
  // The second delete of the same task adds no entry. The manager's end deletes the remaining
  // task, and its delete callback runs even though the field map is not ready.
  EXPECT_EQ(log_, (std::vector<std::string>{"del2", "del9d"}));
  // The first reading was taken before the manager existed, so this covers the manager, its tasks
  // and the 12-byte data block.
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
  // Running the queue once more shows that no task of the deleted manager is still on it.
  SysTaskQueue_RunTasks(gSystem.mainQueue);
  EXPECT_EQ(log_.size(), 2u);
}

} // namespace e_field_3d_object_task_test
