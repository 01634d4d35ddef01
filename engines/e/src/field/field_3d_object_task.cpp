// The field's 3D object tasks: slots of update and render task pairs whose
// callbacks run only while the field map is ready.
#include "e/field_3d_object_task.h"

#include <cstring>

#include "e/field_system.h"
#include "e/heap.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Runs pairs of callbacks for objects on the field map, out of a fixed array of slots owned by a
// manager. Creating a task claims the first slot with no update task, registers one system task on
// the main queue and one on the manager's render queue, then allocates the template's data block
// and calls its init. The main queue drives the update callback, while render callbacks wait for
// the manager's draw call. Deletion calls the template's del, frees the data and clears the slot,
// which makes it free again.
void RunCallback(Field3dObjectTask *task, Field3dObjectTaskFunc func) {
  FieldSystem *fs = task->manager->fieldSystem;
  if (!sub_0203DF8C(fs) || !func) return;
  func(task, fs, task->data);
}

void UpdateTask(SysTask *, void *data) {
  auto *task = static_cast<Field3dObjectTask *>(data);
  RunCallback(task, task->tmpl->update);
}

void RenderTask(SysTask *, void *data) {
  auto *task = static_cast<Field3dObjectTask *>(data);
  RunCallback(task, task->tmpl->render);
}

} // namespace

Field3dObjectTaskManager *Field3dObjectTaskManager_Create(FieldSystem *fs, u32 heapId, u32 count) {
  auto *manager = static_cast<Field3dObjectTaskManager *>(Heap_Alloc(heapId, sizeof(Field3dObjectTaskManager)));
  manager->fieldSystem = fs;
  manager->heapId = heapId;
  manager->count = count;
  manager->tasks = static_cast<Field3dObjectTask *>(Heap_Alloc(heapId, sizeof(Field3dObjectTask) * count));
  std::memset(manager->tasks, 0, sizeof(Field3dObjectTask) * count);
  // The render queue is built inside this block, so the block must stay allocated as long as the
  // queue is used.
  manager->queueArena = Heap_Alloc(heapId, SysTaskQueue_GetArenaSize(count));
  manager->renderQueue = SysTaskQueue_PlacementNew(count, manager->queueArena);
  return manager;
}

void Field3dObjectTaskManager_Delete(Field3dObjectTaskManager *manager) {
  // Free slots return at once from the delete call, so the whole array can be walked. This comes
  // first because live tasks still have entries in the render queue.
  for (u32 i = 0; i < manager->count; i++) Field3dObjectTask_Delete(&manager->tasks[i]);
  Heap_Free(manager->tasks);
  Heap_Free(manager->queueArena);
  Heap_Free(manager);
}

// Gives back a task's slot and whichever of its two system tasks it got.
static void FreePair(Field3dObjectTask *task) {
  if (task->updateTask) SysTask_Destroy(task->updateTask);
  if (task->renderTask) SysTask_Destroy(task->renderTask);
  *task = {};
}

Field3dObjectTask *Field3dObjectTaskManager_CreateTask(Field3dObjectTaskManager *manager,
                                                       const Field3dObjectTaskTemplate *tmpl) {
  Field3dObjectTask *task = nullptr;
  for (u32 i = 0; i < manager->count && !task; i++)
    if (!manager->tasks[i].updateTask) task = &manager->tasks[i];
  if (!task) {
    QJX_AssertFail();
    return nullptr;
  }
  // The slot is filled before either system task exists, because both callbacks reach the field
  // and the template through it.
  task->manager = manager;
  task->tmpl = tmpl;
  task->updateTask = SysTask_CreateOnMainQueue(UpdateTask, task, tmpl->priority);
  task->renderTask = SysTaskQueue_InsertTask(manager->renderQueue, RenderTask, task, tmpl->priority);
  if (!task->updateTask || !task->renderTask) {
    // Half a pair would run, or stay, unseen by deletion.
    QJX_AssertFail();
    FreePair(task);
    return nullptr;
  }
  task->data = tmpl->dataSize ? Heap_Alloc(manager->heapId, tmpl->dataSize) : nullptr;
  if (tmpl->dataSize && !task->data) {
    // The heap is out: no init ever sees a missing block.
    QJX_AssertFail();
    FreePair(task);
    return nullptr;
  }
  if (tmpl->init) tmpl->init(task, manager->fieldSystem, task->data);
  return task;
}

void Field3dObjectTask_Delete(Field3dObjectTask *task) {
  // A null update task marks a free slot, so deleting a slot that is already cleared does nothing.
  if (!task->updateTask) return;
  const Field3dObjectTaskTemplate *tmpl = task->tmpl;
  // The del callback still needs its data and the manager, so it runs before the block is freed
  // and the slot cleared.
  if (tmpl->del) tmpl->del(task, task->manager->fieldSystem, task->data);
  if (tmpl->dataSize) Heap_Free(task->data);
  SysTask_Destroy(task->updateTask);
  SysTask_Destroy(task->renderTask);
  *task = {};
}

void *Field3dObjectTask_GetData(Field3dObjectTask *task) { return task->data; }

void Field3dObjectTaskManager_RunDrawTasks(Field3dObjectTaskManager *manager) {
  SysTaskQueue_RunTasks(manager->renderQueue);
}

} // namespace QZ_NS
