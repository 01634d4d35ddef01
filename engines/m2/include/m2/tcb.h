// Per-frame task lists run in ascending priority: QJL_TCB in the caller's
// memory, QJL_TCBEx with a work area per task.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Offers two schedulers whose callbacks have the same shape, a task and its work pointer. The
// first lives in one block of the caller's memory; the second takes heaps and a work size. Both
// managers embed a sentinel task by value and link their tasks in both directions, so neither
// manager may be moved in memory while tasks are linked to it.
struct QJL_TCB;
struct QJL_TCBMgr;
typedef void (*QJL_TCBFunc)(QJL_TCB *task, void *work);

struct QJL_TCB {
  QJL_TCBMgr *mgr;
  QJL_TCB *prev;
  QJL_TCB *next;
  u32 priority;
  void *work;
  QJL_TCBFunc func;
  s32 skipOnce;
};

struct QJL_TCBMgr {
  u32 count;
  u32 used;
  QJL_TCB sentinel;
  QJL_TCB **freeStack;
  QJL_TCB *tasks;
  s32 adding;
  QJL_TCB *running;
  QJL_TCB *next;
};

u32 QJL_TCBMgrCalcAllocSize(u32 count);
// The memory must be at least as large as QJL_TCBMgrCalcAllocSize gives for the same count.
QJL_TCBMgr *QJL_TCBMgrCreate(u32 count, void *memory);
void QJL_TCBMgrDelete(QJL_TCBMgr *mgr);
QJL_TCB *QJL_TCBMgrAddTask(QJL_TCBMgr *mgr, QJL_TCBFunc func, void *work, u32 priority);
void QJL_TCBRemove(QJL_TCB *task);
void QJL_TCBMgrUpdate(QJL_TCBMgr *mgr);
void QJL_TCBSetCallbackFunc(QJL_TCB *task, QJL_TCBFunc func);
void *QJL_TCBGetData(QJL_TCB *task);

struct QJL_TCBEx;
struct QJL_TCBExMgr;
typedef void (*QJL_TCBExFunc)(QJL_TCBEx *task, void *work);

// The inline work area follows the record.
struct QJL_TCBEx {
  QJL_TCBExMgr *mgr;
  QJL_TCBEx *prev;
  QJL_TCBEx *next;
  u32 priority;
  // A second place for work besides the area behind the record, so fetch it with QJL_TCBExGetData
  // and don't compute its address from the task.
  void *heapWork;
  QJL_TCBExFunc func;
};

struct QJL_TCBExMgr {
  u32 count;
  u32 inlineSize;  // twice the asked size
  s32 workHeap;
  u32 reserved;
  s32 endRequested;
  u8 *taskMem;
  QJL_TCBEx sentinel;
  QJL_TCBEx *running;
  QJL_TCBEx *freeHead;
};

QJL_TCBExMgr *QJL_TCBExMgrCreate(HeapID heap, HeapID workHeap, u32 count, u32 workSize);
QJL_TCBEx *QJL_TCBExMgrAddTask(QJL_TCBExMgr *mgr, QJL_TCBExFunc func, u32 workSize, u32 priority);
void QJL_TCBExRequestEnd(QJL_TCBEx *task);
void QJL_TCBExMgrUpdate(QJL_TCBExMgr *mgr);
void *QJL_TCBExGetData(QJL_TCBEx *task);
void QJL_TCBExMgrFreeTasks(QJL_TCBExMgr *mgr);
void QJL_TCBExMgrFree(QJL_TCBExMgr *mgr);

} // namespace QZ_NS
