// The field's task slots: each main frame every running task steps, children
// whose parent just ended start, and ended tasks are freed, in that order, so
// a chain runs back to back.
#include "m1/field_task.h"

namespace QZ_NS {

// Each task moves from waiting to running to ended, and the manager's slots pair it with an
// optional parent whose end sets it going. A task without a parent starts as soon as
// FieldTaskManager_AddTask places it. The three passes of FieldTaskManager_Update talk to each
// other only through the state field. A task given to FieldTaskManager_AddTask belongs to the
// manager, which frees it when it ends, when the manager goes, or at once if the table is full.
FieldTask *FieldTask_Create(HeapID heap, u32 workSize, FieldTaskFunc step) {
  auto *task = (FieldTask *)QJL_HeapAllocate(heap, sizeof(FieldTask), FALSE, __FILE_NAME__, __LINE__);
  task->state = FIELD_TASK_WAITING;
  task->work = QJL_HeapAllocate(heap, workSize ? workSize : 1, TRUE, __FILE_NAME__, __LINE__);
  task->step = step;
  return task;
}

void FieldTask_Free(FieldTask *task) {
  QJL_HeapFree(task->work);
  QJL_HeapFree(task);
}

void *FieldTask_GetData(FieldTask *task) { return task->work; }
u32 FieldTask_GetState(FieldTask *task) { return task->state; }
BOOL FieldTask_CheckStateReqEnd(FieldTask *task) { return task->state == FIELD_TASK_END; }
void FieldTask_SetStarted(FieldTask *task) { task->state = FIELD_TASK_RUNNING; }
void FieldTask_ReqEnd(FieldTask *task) { task->state = FIELD_TASK_END; }

void FieldTask_Run(FieldTask *task, u32 slot) {
  // Only a return of exactly 1 ends the task. It stays in its slot, marked ended, so the parent
  // pass can still read that state before the task is freed.
  if (task->state == FIELD_TASK_RUNNING && task->step(task->work, slot) == 1) task->state = FIELD_TASK_END;
}

FieldTaskManager *FieldTaskManager_Create(u32 slots, HeapID heap) {
  auto *m = (FieldTaskManager *)QJL_HeapAllocate(heap, sizeof(FieldTaskManager), TRUE, __FILE_NAME__, __LINE__);
  m->count = slots;
  const u32 bytes = (slots ? slots : 1) * (u32)sizeof(FieldTask *);
  m->tasks = (FieldTask **)QJL_HeapAllocate(heap, bytes, TRUE, __FILE_NAME__, __LINE__);
  m->parents = (FieldTask **)QJL_HeapAllocate(heap, bytes, TRUE, __FILE_NAME__, __LINE__);
  return m;
}

void FieldTaskManager_Free(FieldTaskManager *m) {
  // The tasks go first, since FieldTaskManager_EndTask reads both tables. Empty slots are passed
  // over there.
  for (u32 i = 0; i < m->count; i++) FieldTaskManager_EndTask(m, i);
  QJL_HeapFree(m->parents);
  QJL_HeapFree(m->tasks);
  QJL_HeapFree(m);
}

// Takes the first empty slot. TRUE means a parent was given, not that a slot was found: with a
// full table the task is freed and the result is the same, so the pointer must not be relied on
// afterwards.
BOOL FieldTaskManager_AddTask(FieldTaskManager *m, FieldTask *task, FieldTask *parent) {
  for (u32 i = 0; i < m->count; i++) {
    if (m->tasks[i]) continue;
    FieldTaskManager_SetTask(m, i, task, parent);
    if (parent) return TRUE;
    FieldTask_SetStarted(task);
    return FALSE;
  }
  FieldTask_Free(task);
  return parent != nullptr;
}

void FieldTaskManager_SetTask(FieldTaskManager *m, u32 slot, FieldTask *task, FieldTask *parent) {
  // A taken or out-of-range slot leaves the task untouched, still the caller's to free.
  if (slot >= m->count || m->tasks[slot]) return;
  m->tasks[slot] = task;
  m->parents[slot] = parent;
}

void FieldTaskManager_EndTask(FieldTaskManager *m, u32 slot) {
  if (slot >= m->count) return;
  FieldTask *task = m->tasks[slot];
  if (!task) return;
  // A child still waiting on this task must not keep a freed parent.
  for (u32 i = 0; i < m->count; i++)
    if (m->parents[i] == task) m->parents[i] = nullptr;
  FieldTask_Free(task);
  m->tasks[slot] = nullptr;
  m->parents[slot] = nullptr;
}

void FieldTaskManager_RunTask(FieldTaskManager *m, u32 slot) {
  if (m->tasks[slot]) FieldTask_Run(m->tasks[slot], slot);
}

void FieldTaskManager_UpdateParentControlTransfer(FieldTaskManager *m, u32 slot) {
  FieldTask *task = m->tasks[slot], *parent = m->parents[slot];
  if (task && parent && task->state == FIELD_TASK_WAITING && parent->state == FIELD_TASK_END)
    FieldTask_SetStarted(task);
}

void FieldTaskManager_UpdateEndTasks(FieldTaskManager *m, u32 slot) {
  if (m->tasks[slot] && m->tasks[slot]->state == FIELD_TASK_END) FieldTaskManager_EndTask(m, slot);
}

void FieldTaskManager_Update(FieldTaskManager *m) {
  // Whole passes make the result independent of slot order. With a parent in slot 3 and its child
  // in slot 0, the parent's step returns 1 in the first pass, the child is set running in the
  // second, the parent is freed in the third, and the child first steps in the next update.
  for (u32 i = 0; i < m->count; i++) FieldTaskManager_RunTask(m, i);
  for (u32 i = 0; i < m->count; i++) FieldTaskManager_UpdateParentControlTransfer(m, i);
  for (u32 i = 0; i < m->count; i++) FieldTaskManager_UpdateEndTasks(m, i);
}

u8 FieldTaskManager_GetActiveTaskCount(FieldTaskManager *m) {
  u8 n = 0;
  for (u32 i = 0; i < m->count; i++) n += m->tasks[i] != nullptr;
  return n;
}

BOOL FieldTaskManager_IsIdle(FieldTaskManager *m) { return FieldTaskManager_GetActiveTaskCount(m) == 0; }

}  // namespace QZ_NS
