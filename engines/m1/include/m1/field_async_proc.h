// The field's asynchronous processes: small jobs with a work block and an
// optional overlay whose update and draw run as tasks of two task lists the
// field runs every frame.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/tcb.h"

namespace QZ_NS {

struct Field;
struct FieldAsyncProc;
struct FieldAsyncProcManager;
typedef void (*FieldAsyncProcFunc)(FieldAsyncProc *proc, Field *field, void *work);

// Given by the starter and kept for the process's life.
struct FieldAsyncProcDesc {
  u32 priority;
  u16 workSize;  // 0: no work block
  FieldAsyncProcFunc Init, End, Update, Draw;
};

// One slot; all zero while free.
struct FieldAsyncProc {
  FieldAsyncProcManager *manager;
  QJL_TCB *updateTask;
  QJL_TCB *drawTask;
  const FieldAsyncProcDesc *desc;
  void *work;
  s32 overlayId;  // -1: none
};

struct FieldAsyncProcManager {
  Field *field;
  u16 heapId;
  s32 slotCount;
  FieldAsyncProc *slots;
  QJL_TCBMgr *updateTasks;
  QJL_TCBMgr *drawTasks;
};

FieldAsyncProcManager *FieldAsyncProcManager_Create(Field *field, HeapID heap, s32 slots);
// Null when every slot is busy; the overlay is then not loaded.
FieldAsyncProc *FieldAsyncProcManager_AddProc(s32 overlayId, FieldAsyncProcManager *manager,
                                              const FieldAsyncProcDesc *desc);
void *FieldAsyncProc_GetData(FieldAsyncProc *proc);
// Only this frees a slot; a free slot is left as it is.
void FieldAsyncProc_End(FieldAsyncProc *proc);
void FieldAsyncProcManager_Update(FieldAsyncProcManager *manager);
void FieldAsyncProcManager_Draw(FieldAsyncProcManager *manager);
// Ends every running process in slot order, then frees the manager.
void FieldAsyncProcManager_Free(FieldAsyncProcManager *manager);

}  // namespace QZ_NS
