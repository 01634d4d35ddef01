// The field's asynchronous processes: a fixed row of slots, each running its
// update and draw as tasks of the manager's two task lists.
#include "m1/field_async_proc.h"

#include <cstring>

#include "m1/ovl.h"

namespace QZ_NS {

namespace {

QJL_TCBMgr *CreateTasks(HeapID heap, s32 count) {
  void *memory = QJL_HeapAllocate(heap, QJL_TCBMgrCalcAllocSize((u32)count), TRUE, __FILE_NAME__, __LINE__);
  return QJL_TCBMgrCreate((u32)count, memory);
}

void FreeTasks(QJL_TCBMgr *tasks) {
  QJL_TCBMgrDelete(tasks);
  QJL_HeapFree(tasks);  // the list lives at the start of its memory
}

// The task's work is the slot itself. AddProc adds the tasks before it fills in desc and manager,
// so the lists must not run in between.
void RunUpdate(QJL_TCB *, void *work) {
  auto *p = (FieldAsyncProc *)work;
  if (p->desc->Update) p->desc->Update(p, p->manager->field, p->work);
}

void RunDraw(QJL_TCB *, void *work) {
  auto *p = (FieldAsyncProc *)work;
  if (p->desc->Draw) p->desc->Draw(p, p->manager->field, p->work);
}

}  // namespace

FieldAsyncProcManager *FieldAsyncProcManager_Create(Field *field, HeapID heap, s32 slots) {
  auto *m = (FieldAsyncProcManager *)QJL_HeapAllocate(heap, sizeof(FieldAsyncProcManager), TRUE, __FILE_NAME__,
                                                      __LINE__);
  m->field = field;
  m->heapId = heap;
  m->slotCount = slots;
  // A slot counts as free while its updateTask is null, so the row has to start zeroed.
  m->slots = (FieldAsyncProc *)QJL_HeapAllocate(heap, (u32)slots * sizeof(FieldAsyncProc), TRUE, __FILE_NAME__,
                                                __LINE__);
  m->updateTasks = CreateTasks(heap, slots);
  m->drawTasks = CreateTasks(heap, slots);
  return m;
}

FieldAsyncProc *FieldAsyncProcManager_AddProc(s32 overlayId, FieldAsyncProcManager *m,
                                              const FieldAsyncProcDesc *desc) {
  FieldAsyncProc *p = nullptr;
  for (s32 i = 0; i < m->slotCount && !p; i++)
    if (!m->slots[i].updateTask) p = &m->slots[i];
  // A full row returns null before the overlay is loaded, so there is nothing to undo.
  if (!p) return nullptr;
  p->overlayId = overlayId;
  // Loaded before desc is first read and before Init runs, so both may live in the overlay.
  if (overlayId != -1) QJL_OvlLoad(overlayId);
  p->updateTask = QJL_TCBMgrAddTask(m->updateTasks, RunUpdate, p, desc->priority);
  p->drawTask = QJL_TCBMgrAddTask(m->drawTasks, RunDraw, p, desc->priority);
  p->manager = m;
  p->desc = desc;
  p->work = desc->workSize ? QJL_HeapAllocate(m->heapId, desc->workSize, TRUE, __FILE_NAME__, __LINE__) : nullptr;
  if (desc->Init) desc->Init(p, m->field, p->work);
  return p;
}

void *FieldAsyncProc_GetData(FieldAsyncProc *p) { return p->work; }

// Does nothing on a free slot, which lets the manager call it on the whole row.
void FieldAsyncProc_End(FieldAsyncProc *p) {
  if (!p->updateTask) return;
  const FieldAsyncProcDesc *desc = p->desc;
  // End runs while the work, tasks and overlay still exist. The overlay goes only after the last
  // use of desc, and clearing the slot then makes it free again.
  if (desc->End) desc->End(p, p->manager->field, p->work);
  if (desc->workSize) QJL_HeapFree(p->work);
  QJL_TCBRemove(p->updateTask);
  QJL_TCBRemove(p->drawTask);
  if (p->overlayId != -1) QJL_OvlUnload(p->overlayId);
  std::memset(p, 0, sizeof *p);
}

void FieldAsyncProcManager_Update(FieldAsyncProcManager *m) { QJL_TCBMgrUpdate(m->updateTasks); }

void FieldAsyncProcManager_Draw(FieldAsyncProcManager *m) { QJL_TCBMgrUpdate(m->drawTasks); }

void FieldAsyncProcManager_Free(FieldAsyncProcManager *m) {
  // The processes end first, because their End functions use the manager's field and their tasks
  // still sit in the lists freed below.
  for (s32 i = 0; i < m->slotCount; i++) FieldAsyncProc_End(&m->slots[i]);
  QJL_HeapFree(m->slots);
  FreeTasks(m->updateTasks);
  FreeTasks(m->drawTasks);
  QJL_HeapFree(m);
}

}  // namespace QZ_NS
