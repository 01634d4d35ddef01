// The field's task list: run, hand over to waiting children, clean up.
#include "m2/field_task.h"

namespace QZ_NS {

// Runs each started task's callback once per update until it returns 1, and lets a task wait for
// another to end. A new task is waiting; FieldTaskManager_AddTask starts it at once if it has no
// parent, otherwise FieldTaskManager_Update starts it when the parent ends. The manager owns the
// tasks added to it and frees them together with their data.
FieldTask *FieldTask_Create(HeapID heap, u32 size, FieldTaskFunc callback) {
  FieldTask *t = (FieldTask *)QJL_HeapAlloc(heap, sizeof(FieldTask), FALSE);
  t->state = FIELD_TASK_WAITING;
  t->data = QJL_HeapAlloc(heap, size ? size : 1, TRUE);
  t->callback = callback;
  return t;
}

void *FieldTask_GetData(FieldTask *t) { return t->data; }

void FieldTask_Free(FieldTask *t) {
  QJL_HeapFree(t->data);
  QJL_HeapFree(t);
}

void FieldTask_Run(FieldTask *t) {
  if (t->state == FIELD_TASK_RUNNING && t->callback(t->data) == 1) t->state = FIELD_TASK_END;
}

void FieldTask_SetStarted(FieldTask *t) { t->state = FIELD_TASK_RUNNING; }
u32 FieldTask_GetState(const FieldTask *t) { return t->state; }
BOOL FieldTask_CheckStateReqEnd(const FieldTask *t) { return t->state == FIELD_TASK_END; }
FieldTaskFunc FieldTask_GetCallback(const FieldTask *t) { return t->callback; }

FieldTaskManager *FieldTaskManager_Create(u32 slots, HeapID heap) {
  FieldTaskManager *m = (FieldTaskManager *)QJL_HeapAlloc(heap, sizeof(FieldTaskManager), TRUE);
  // The count is kept in a u8, so slots must not exceed 255.
  m->count = (u8)slots;
  m->tasks = (FieldTask **)QJL_HeapAlloc(heap, (slots ? slots : 1) * sizeof(FieldTask *), TRUE);
  m->parents = (FieldTask **)QJL_HeapAlloc(heap, (slots ? slots : 1) * sizeof(FieldTask *), TRUE);
  return m;
}

void FieldTaskManager_Free(FieldTaskManager *m) {
  for (u32 i = 0; i < m->count; i++)
    if (m->tasks[i]) FieldTask_Free(m->tasks[i]);
  QJL_HeapFree(m->parents);
  QJL_HeapFree(m->tasks);
  QJL_HeapFree(m);
}

// A parent must still be in the list, since it is remembered only by pointer. The task belongs to
// the manager from here on, even when the list is full, so the caller must not count on t
// afterwards.
void FieldTaskManager_AddTask(FieldTaskManager *m, FieldTask *t, FieldTask *parent) {
  for (u32 i = 0; i < m->count; i++) {
    if (m->tasks[i]) continue;
    m->tasks[i] = t;
    m->parents[i] = parent;
    if (!parent) FieldTask_SetStarted(t);
    return;
  }
  FieldTask_Free(t);  // full: the task is dropped
}

void FieldTaskManager_Update(FieldTaskManager *m) {
  // A parentless task added by a callback runs in this same pass if it lands in a later slot, and
  // in the next update if in an earlier one.
  for (u32 i = 0; i < m->count; i++)
    if (m->tasks[i]) FieldTask_Run(m->tasks[i]);
  // Children are started before ended tasks are freed, while the parent's state can still be read.
  // If A ends in update 5, its child B starts there and first runs in update 6.
  for (u32 i = 0; i < m->count; i++) {
    FieldTask *t = m->tasks[i], *p = m->parents[i];
    if (t && t->state == FIELD_TASK_WAITING && p && p->state == FIELD_TASK_END) FieldTask_SetStarted(t);
  }
  for (u32 i = 0; i < m->count; i++) {
    FieldTask *t = m->tasks[i];
    if (!t || t->state != FIELD_TASK_END) continue;
    // A child still waiting on this task would otherwise keep a freed parent.
    for (u32 j = 0; j < m->count; j++)
      if (m->parents[j] == t) m->parents[j] = nullptr;
    FieldTask_Free(t);
    m->tasks[i] = nullptr;
    m->parents[i] = nullptr;
  }
}

u8 FieldTaskManager_GetActiveTaskCount(const FieldTaskManager *m) {
  u8 n = 0;
  for (u32 i = 0; i < m->count; i++) n += m->tasks[i] != nullptr;
  return n;
}

BOOL FieldTaskManager_IsIdle(const FieldTaskManager *m) { return FieldTaskManager_GetActiveTaskCount(m) == 0; }

BOOL FieldTaskManager_CheckCallbackRegistered(const FieldTaskManager *m, FieldTaskFunc callback) {
  for (u32 i = 0; i < m->count; i++)
    if (m->tasks[i] && m->tasks[i]->callback == callback) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
