// The field's async processes: a fixed row of slots, each running its
// update and draw as tasks of two task lists the field runs.
#include "m2/field_async_proc.h"

#include <cstring>

#include "m2/ovl.h"

namespace QZ_NS {

namespace {

// Runs overlay-backed processes in a fixed array of slots. Adding one claims the first slot with
// no update task, loads its overlay, adds a task to each list at the descriptor's priority and
// then calls Init; the task callbacks forward to the descriptor's Update and Draw. A slot is free
// exactly when updateTask is null. Descriptors are kept by pointer, so they must outlive their
// process.
QJL_TCBMgr *CreateTasks(HeapID heap, u32 count) {
  void *memory = QJL_HeapAlloc(heap, QJL_TCBMgrCalcAllocSize(count), TRUE);
  return QJL_TCBMgrCreate(count, memory);
}

void FreeTasks(QJL_TCBMgr *tasks) {
  QJL_TCBMgrDelete(tasks);
  QJL_HeapFree(tasks);  // the list lives at the start of its memory
}

} // namespace

FieldAsyncProcManager *FieldAsyncProcManager_Create(Field *field, HeapID heap, u32 slots) {
  auto *m = (FieldAsyncProcManager *)QJL_HeapAlloc(heap, sizeof(FieldAsyncProcManager), TRUE);
  m->field = field;
  m->heapId = heap;
  m->slotCount = slots;
  m->slots = (FieldAsyncProc *)QJL_HeapAlloc(heap, slots * sizeof(FieldAsyncProc), TRUE);
  m->updateTasks = CreateTasks(heap, slots);
  m->drawTasks = CreateTasks(heap, slots);
  return m;
}

void FieldAsyncProcManager_Free(FieldAsyncProcManager *m) {
  if (!m) return;
  // Ending comes before the task lists are freed, because it removes tasks from them; free slots
  // return at once.
  for (u32 i = 0; i < m->slotCount; i++) FieldAsyncProc_End(&m->slots[i]);
  QJL_HeapFree(m->slots);
  FreeTasks(m->updateTasks);
  FreeTasks(m->drawTasks);
  QJL_HeapFree(m);
}

FieldAsyncProc *FieldAsyncProcManager_AddProc(s32 overlayId, FieldAsyncProcManager *m,
                                              const FieldAsyncProcDesc *desc) {
  if (!m || !desc) return nullptr;
  FieldAsyncProc *p = nullptr;
  for (u32 i = 0; i < m->slotCount && !p; i++)
    if (!m->slots[i].updateTask) p = &m->slots[i];
  if (!p) return nullptr;
  p->overlayId = overlayId;
  // An overlay id of -1 means none. The load precedes Init because the descriptor's functions may
  // live in the overlay.
  if (overlayId != -1) QJL_OvlLoad(overlayId);
  p->updateTask = QJL_TCBMgrAddTask(m->updateTasks, FieldAsyncProc_TCBUpdate, p, desc->priority);
  p->drawTask = QJL_TCBMgrAddTask(m->drawTasks, FieldAsyncProc_TCBDraw, p, desc->priority);
  p->manager = m;
  p->desc = desc;
  p->work = desc->workSize ? QJL_HeapAlloc(m->heapId, desc->workSize, TRUE) : nullptr;
  if (desc->Init) desc->Init(p, m->field, p->work);
  return p;
}

void FieldAsyncProc_End(FieldAsyncProc *p) {
  if (!p || !p->updateTask) return;
  const FieldAsyncProcDesc *desc = p->desc;
  // End runs while the work memory and overlay are still there; the overlay is unloaded last.
  if (desc->End) desc->End(p, p->manager->field, p->work);
  if (desc->workSize && p->work) QJL_HeapFree(p->work);
  QJL_TCBRemove(p->updateTask);
  if (p->drawTask) QJL_TCBRemove(p->drawTask);
  if (p->overlayId != -1) QJL_OvlUnload(p->overlayId);
  // Clearing updateTask frees the slot and makes a second end do nothing.
  std::memset(p, 0, sizeof *p);
}

void FieldAsyncProcManager_Update(FieldAsyncProcManager *m) {
  if (m) QJL_TCBMgrUpdate(m->updateTasks);
}

void FieldAsyncProcManager_Draw(FieldAsyncProcManager *m) {
  if (m) QJL_TCBMgrUpdate(m->drawTasks);
}

void *FieldAsyncProc_GetData(FieldAsyncProc *p) { return p ? p->work : nullptr; }

void FieldAsyncProc_TCBUpdate(QJL_TCB *, void *work) {
  auto *p = (FieldAsyncProc *)work;
  if (p->desc->Update) p->desc->Update(p, p->manager->field, p->work);
}

void FieldAsyncProc_TCBDraw(QJL_TCB *, void *work) {
  auto *p = (FieldAsyncProc *)work;
  if (p->desc->Draw) p->desc->Draw(p, p->manager->field, p->work);
}

} // namespace QZ_NS
