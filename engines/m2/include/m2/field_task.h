// The field's short per-frame jobs: tasks in a small list of slots, each a
// callback over its own data, run every field frame until done; a task may
// wait for another (its parent) and start when that one ends.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 { FIELD_TASK_WAITING = 0, FIELD_TASK_RUNNING = 1, FIELD_TASK_END = 2, FIELD_TASK_SLOTS = 10 };

// Returns 1 when the task is done.
typedef u32 (*FieldTaskFunc)(void *data);

struct FieldTask {
  u32 state;
  void *data;
  FieldTaskFunc callback;
};

struct FieldTaskManager {
  u8 count;
  FieldTask **tasks;
  FieldTask **parents;
};

FieldTask *FieldTask_Create(HeapID heap, u32 size, FieldTaskFunc callback);
void *FieldTask_GetData(FieldTask *task);
void FieldTask_Free(FieldTask *task);
void FieldTask_Run(FieldTask *task);
void FieldTask_SetStarted(FieldTask *task);
u32 FieldTask_GetState(const FieldTask *task);
BOOL FieldTask_CheckStateReqEnd(const FieldTask *task);
FieldTaskFunc FieldTask_GetCallback(const FieldTask *task);

FieldTaskManager *FieldTaskManager_Create(u32 slots, HeapID heap);
void FieldTaskManager_Free(FieldTaskManager *manager);
void FieldTaskManager_AddTask(FieldTaskManager *manager, FieldTask *task, FieldTask *parent);
void FieldTaskManager_Update(FieldTaskManager *manager);
u8 FieldTaskManager_GetActiveTaskCount(const FieldTaskManager *manager);
BOOL FieldTaskManager_IsIdle(const FieldTaskManager *manager);
BOOL FieldTaskManager_CheckCallbackRegistered(const FieldTaskManager *manager, FieldTaskFunc callback);

} // namespace QZ_NS
