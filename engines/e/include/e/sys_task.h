// Task queues: callbacks with data and a priority, run once per pass of
// their queue in ascending priority until destroyed.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SysTask;
struct SysTaskQueue;
typedef void (*SysTaskFunc)(SysTask *task, void *data);

struct SysTask {
  SysTaskQueue *queue;
  SysTask *prev;
  SysTask *next;
  u32 priority;
  void *data;
  SysTaskFunc callback;
  u32 skipThisPass;
};

struct SysTaskQueue {
  u16 capacity;
  u16 used;
  SysTask head;
  SysTask **freeStack;
  SysTask *tasks;
  u32 locked;
  SysTask *current;
  SysTask *nextToRun;
};

u32 SysTaskQueue_GetArenaSize(u32 capacity);
SysTaskQueue *SysTaskQueue_PlacementNew(u32 capacity, void *block);
void SysTaskQueue_Init(SysTaskQueue *queue);
void SysTaskQueue_RunTasks(SysTaskQueue *queue);
// The task, or null when the queue is full.
SysTask *SysTaskQueue_InsertTask(SysTaskQueue *queue, SysTaskFunc callback, void *data, u32 priority);
SysTask *SysTask_CreateOnMainQueue(SysTaskFunc callback, void *data, u32 priority);
SysTask *SysTask_CreateOnVBlankQueue(SysTaskFunc callback, void *data, u32 priority);
SysTask *SysTask_CreateOnPrintQueue(SysTaskFunc callback, void *data, u32 priority);
SysTask *SysTask_CreateOnVWaitQueue(SysTaskFunc callback, void *data, u32 priority);
void SysTask_Destroy(SysTask *task);
// visit(task, data) for every task of the queue running `callback`, in queue
// order; the visit may destroy the task.
void SysTaskQueue_ForEachWithFunc(SysTaskQueue *queue, SysTaskFunc callback, void (*visit)(SysTask *, void *));
void SysTask_SetFunc(SysTask *task, SysTaskFunc callback);
void *SysTask_GetData(SysTask *task);
u32 SysTask_GetPriority(SysTask *task);

} // namespace QZ_NS
