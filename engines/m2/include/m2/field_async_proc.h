// Small pieces of field behaviour that run beside the field frame: each has
// its own work, an optional overlay held while it runs, an update in the
// main frame and a drawing in the 3D pass.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct Field;
struct FieldAsyncProc;
struct FieldAsyncProcManager;

typedef void (*FieldAsyncProcFunc)(FieldAsyncProc *proc, Field *field, void *work);

// Given by the starter and not copied: it must outlive the process.
struct FieldAsyncProcDesc {
  u32 priority;
  u16 workSize;  // 0: no work
  FieldAsyncProcFunc Init;
  FieldAsyncProcFunc End;
  FieldAsyncProcFunc Update;
  FieldAsyncProcFunc Draw;
};

// A slot; all zero while free.
struct FieldAsyncProc {
  FieldAsyncProcManager *manager;
  QJL_TCB *updateTask;  // none marks a free slot
  QJL_TCB *drawTask;
  const FieldAsyncProcDesc *desc;
  void *work;
  s32 overlayId;  // -1: none
};

struct FieldAsyncProcManager {
  Field *field;
  HeapID heapId;
  u32 slotCount;
  FieldAsyncProc *slots;
  QJL_TCBMgr *updateTasks;
  QJL_TCBMgr *drawTasks;
};

FieldAsyncProcManager *FieldAsyncProcManager_Create(Field *field, HeapID heap, u32 slots);
void FieldAsyncProcManager_Free(FieldAsyncProcManager *manager);
FieldAsyncProc *FieldAsyncProcManager_AddProc(s32 overlayId, FieldAsyncProcManager *manager,
                                              const FieldAsyncProcDesc *desc);
void FieldAsyncProc_End(FieldAsyncProc *proc);
void FieldAsyncProcManager_Update(FieldAsyncProcManager *manager);
void FieldAsyncProcManager_Draw(FieldAsyncProcManager *manager);
void *FieldAsyncProc_GetData(FieldAsyncProc *proc);
void FieldAsyncProc_TCBUpdate(QJL_TCB *task, void *proc);
void FieldAsyncProc_TCBDraw(QJL_TCB *task, void *proc);

} // namespace QZ_NS
