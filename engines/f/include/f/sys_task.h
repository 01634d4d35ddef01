// System tasks: callbacks with a parameter and a priority, run once per
// pass of their list in ascending priority until deleted, from a fixed pool
// per list.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SysTask;
struct SysTaskManager;

typedef void (*SysTaskFunc)(SysTask *task, void *param);

struct SysTask {
  SysTaskManager *manager;
  SysTask *prev;
  SysTask *next;
  u32 priority;
  void *param;
  SysTaskFunc callback;
  u32 skipNextRun;
};

// Header of one block: the header, then the free stack, then the pool.
struct SysTaskManager {
  u16 maxTasks;
  u16 stackPointer;
  SysTask sentinel;
  SysTask **taskStack;
  SysTask *tasks;
  u32 adding;
  SysTask *current;
  SysTask *nextTask;
};

u32 SysTaskManager_GetRequiredSize(u32 maxTasks);
// Null when there is no memory.
SysTaskManager *SysTaskManager_Init(u32 maxTasks, void *memory);
void SysTaskManager_InternalInit(SysTaskManager *manager);
// Null when the pool is used up.
SysTask *SysTaskManager_AddTask(SysTaskManager *manager, SysTaskFunc callback, void *param, u32 priority);
void SysTaskManager_ExecuteTasks(SysTaskManager *manager);

// Into the lists of the system record: main, V-blank, after V-blank, print.
SysTask *SysTask_Start(SysTaskFunc callback, void *param, u32 priority);
SysTask *SysTask_ExecuteOnVBlank(SysTaskFunc callback, void *param, u32 priority);
SysTask *SysTask_ExecuteAfterVBlank(SysTaskFunc callback, void *param, u32 priority);
SysTask *SysTask_CreateOnPrintQueue(SysTaskFunc callback, void *param, u32 priority);

// Unlinks the task and returns it to its pool; its own callback may do it.
void SysTask_Done(SysTask *task);
void SysTask_Delete(SysTask *task);
void SysTask_SetCallback(SysTask *task, SysTaskFunc callback);
void *SysTask_GetParam(SysTask *task);
u32 SysTask_GetPriority(SysTask *task);

} // namespace QZ_NS
