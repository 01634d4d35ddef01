// The task managers: prioritised callbacks run once per update, over the
// caller's memory (QJL_TCB) or with memory of their own (QJL_TCBEx).
#pragma once
#include "base/qz_types.h"
#include "m1/main.h"

namespace QZ_NS {

struct QJL_TCB {
  QJL_TCBMgr *mgr;
  QJL_TCB *prev;
  QJL_TCB *next;
  u32 priority;
  void *work;
  QJL_TCBFunc func;
  u32 skipOnce;
};

struct QJL_TCBMgr {
  u32 capacity;
  u32 used;
  QJL_TCB head;
  QJL_TCB **stack;
  QJL_TCB *tasks;
  u32 adding;
  QJL_TCB *current;
  QJL_TCB *next;
};

struct QJL_TCBEx;
struct QJL_TCBExMgr;
typedef void (*QJL_TCBExFunc)(QJL_TCBEx *task, void *work);

struct QJL_TCBEx {
  QJL_TCBExMgr *mgr;
  QJL_TCBEx *prev;
  QJL_TCBEx *next;
  u32 priority;
  void *block;  // null: the inline work behind the record
  QJL_TCBExFunc func;
};

struct QJL_TCBExMgr {
  u32 count;
  u32 inlineSize;  // twice the work size given at creation
  u16 workHeap;
  u32 reserved;
  u32 endRequest;
  u8 *tasks;
  QJL_TCBEx head;
  QJL_TCBEx *current;
  QJL_TCBEx *freeList;
};

u32 QJL_TCBMgrCalcAllocSize(u32 count);
QJL_TCBMgr *QJL_TCBMgrCreate(u32 count, void *memory);
void QJL_TCBMgrDelete(QJL_TCBMgr *mgr);
QJL_TCB *QJL_TCBMgrAddTask(QJL_TCBMgr *mgr, QJL_TCBFunc func, void *work, u32 priority);
void QJL_TCBRemove(QJL_TCB *task);
void QJL_TCBMgrUpdate(QJL_TCBMgr *mgr);
void *QJL_TCBGetData(QJL_TCB *task);

QJL_TCBExMgr *QJL_TCBExMgrCreate(HeapID mgrHeap, HeapID workHeap, u32 count, u32 workSize);
QJL_TCBEx *QJL_TCBExMgrAddTask(QJL_TCBExMgr *mgr, QJL_TCBExFunc func, u32 workSize, u32 priority);
void QJL_TCBExMgrUpdate(QJL_TCBExMgr *mgr);
void *QJL_TCBExGetData(QJL_TCBEx *task);
void QJL_TCBExRequestEnd(QJL_TCBEx *task);
void QJL_TCBExSetCallbackFunc(QJL_TCBEx *task, QJL_TCBExFunc func);
void QJL_TCBExMgrFreeTasks(QJL_TCBExMgr *mgr);
void QJL_TCBExMgrFree(QJL_TCBExMgr *mgr);

// This unit's source name, from the ROM.
extern char tcb_sFileName[32];

} // namespace QZ_NS
