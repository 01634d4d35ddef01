// The field's effect lists: an effect takes the first free slot with its
// context cleared and its tick task running; finishing it gives the slot
// back its empty operations. The render pass is tagged for the host's
// in-between pictures.
#include "e/field_anim_manager.h"

#include <cstring>

#include "hw/g3sim.h"

#include "e/heap.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Runs effects out of a fixed array of slots, each with room for a context and a system task of
// its own. Starting one copies its operations into a free slot, creates the task and calls init;
// from then on the main queue drives tick, while render is called from the list's render pass.
// Finishing calls exit, destroys the task and resets the slot. Free slots hold operations that do
// nothing instead of null pointers. The list's count covers effects whose init succeeded.
constexpr u32 RENDER_TAG_KIND = 0x5000000;

// A free slot's operations (one each: their addresses tell them apart).
BOOL EmptyInit(FieldAnimManager *, void *) { return TRUE; }
void EmptyTick(FieldAnimManager *, void *) {}
void EmptyRender(FieldAnimManager *, void *) {}
void EmptyExit(FieldAnimManager *, void *) {}
void Empty(FieldAnimManager *, void *) {}

// Also clears the flags, which is what frees the slot. The operations are set after the clearing,
// which would otherwise leave them null.
void Reset(FieldAnimManager *m) {
  std::memset(m, 0, sizeof *m);
  m->init = EmptyInit;
  m->tick = EmptyTick;
  m->render = EmptyRender;
  m->exit = EmptyExit;
  m->spare1 = Empty;
  m->spare2 = Empty;
}

void Task_Tick(SysTask *, void *data) {
  auto *m = static_cast<FieldAnimManager *>(data);
  m->tick(m, m->context);
}

} // namespace

FieldAnimManagerList *FieldAnimManagerList_Create(u32 heapId, u32 capacity) {
  auto *list = static_cast<FieldAnimManagerList *>(Heap_Alloc(heapId, sizeof(FieldAnimManagerList)));
  if (!list) {
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(list, 0, sizeof *list);
  list->slots = static_cast<FieldAnimManager *>(Heap_Alloc(heapId, capacity * (u32)sizeof(FieldAnimManager)));
  if (!list->slots) {
    QJX_AssertFail();
    Heap_Free(list);
    return nullptr;
  }
  // New slots need this before the first start, which looks for one by its flags.
  for (u32 i = 0; i < capacity; i++) Reset(&list->slots[i]);
  list->capacity = capacity;
  list->heapId = heapId;
  return list;
}

void FieldAnimManagerList_Free(FieldAnimManagerList *list) {
  // Live effects get their exit call while the slots and contexts still exist.
  FieldAnimManagerList_FinishAll(list);
  Heap_Free(list->slots);
  Heap_Free(list);
}

FieldAnimManager *FieldAnimManager_Start(FieldAnimManagerList *list, const FieldAnimOps *ops, const VEC_Vec *position,
                                         s32 userInt, void *userData, u32 priority) {
  // This record lives on the stack, which is fine because StartWithOps copies the operations out
  // and keeps no pointer to it.
  const FieldAnimOpsEx ex = {ops->contextSize, ops->init, ops->exit, ops->tick, ops->render, Empty, Empty};
  return FieldAnimManager_StartWithOps(list, &ex, position, userInt, userData, priority);
}

// A full list, or an init that returns FALSE, gives null without an assertion. Too large a context
// or a missing system task asserts as well. In each case the slot, if one was claimed, is free
// again.
FieldAnimManager *FieldAnimManager_StartWithOps(FieldAnimManagerList *list, const FieldAnimOpsEx *ops,
                                                const VEC_Vec *position, s32 userInt, void *userData, u32 priority) {
  FieldAnimManager *m = nullptr;
  for (u32 i = 0; i < list->capacity && !m; i++)
    if (!(list->slots[i].flags & FIELD_ANIM_IN_USE)) m = &list->slots[i];
  if (!m) return nullptr;
  // A context larger than the slot's room would be cleared past it.
  if (ops->contextSize > FIELD_ANIM_CONTEXT) {
    QJX_AssertFail();
    return nullptr;
  }
  // A new effect in an old slot is not paired with the old one in between.
  SIM_G3TagDrop(m);
  m->flags = FIELD_ANIM_IN_USE;
  m->userInt = userInt;
  m->userData = userData;
  m->list = list;
  m->position = position ? *position : VEC_Vec{0, 0, 0};
  std::memset(m->context, 0, ops->contextSize);
  m->init = ops->init;
  m->exit = ops->exit;
  m->tick = ops->tick;
  m->render = ops->render;
  m->spare1 = Empty;
  m->spare2 = Empty;
  // Created before init runs, so init can already reach its task through FieldAnimManager_GetTask.
  m->task = SysTask_CreateOnMainQueue(Task_Tick, m, priority);
  if (!m->task) {
    QJX_AssertFail();
  } else if (m->init(m, m->context)) {
    m->flags |= FIELD_ANIM_INITIALISED;
    list->count++;
    return m;
  } else {
    // The exit operation is not called for a failed init, so init has to undo its own work before
    // it returns FALSE.
    SysTask_Destroy(m->task);
  }
  Reset(m);
  return nullptr;
}

BOOL FieldAnimManager_IsInUse(FieldAnimManager *slot) { return (slot->flags & FIELD_ANIM_IN_USE) != 0; }

void FieldAnimManager_Finish(FieldAnimManager *slot) {
  if (!slot) {
    QJX_AssertFail();
    return;
  }
  // A slot that is already free is left alone, so its exit does not run twice.
  if (!(slot->flags & FIELD_ANIM_IN_USE)) return;
  slot->exit(slot, slot->context);
  // Has to come before Reset, which clears the pointer to the list.
  slot->list->count--;
  SysTask_Destroy(slot->task);
  Reset(slot);
}

void FieldAnimManagerList_FinishAll(FieldAnimManagerList *list) {
  for (u32 i = 0; i < list->capacity; i++)
    if (list->slots[i].flags & FIELD_ANIM_IN_USE) FieldAnimManager_Finish(&list->slots[i]);
}

void FieldAnimManagerList_RenderAll(FieldAnimManagerList *list) {
  const u32 both = FIELD_ANIM_IN_USE | FIELD_ANIM_INITIALISED;
  for (u32 i = 0; i < list->capacity; i++) {
    FieldAnimManager *m = &list->slots[i];
    // The second flag is set after init returns, so an effect is not drawn while its init is still
    // running.
    if ((m->flags & both) != both) continue;
    // The tag joins the render function's id with the slot's, so two effects drawn by the same
    // function stay distinct.
    if (SIM_G3TagOn) SIM_G3Tag(RENDER_TAG_KIND + SIM_G3TagId((const void *)m->render), SIM_G3TagId(m), 0);
    m->render(m, m->context);
  }
  // Puts the tag back to zero, so that drawing after this pass does not carry the last effect's.
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

// The context lies inside the slot, so the pointer is good until the effect finishes and the slot
// is cleared.
void *FieldAnimManager_GetContext(FieldAnimManager *slot) { return slot->context; }
s32 FieldAnimManager_GetUserInt(FieldAnimManager *slot) { return slot->userInt; }
void *FieldAnimManager_GetUserData(FieldAnimManager *slot) { return slot->userData; }
SysTask *FieldAnimManager_GetTask(FieldAnimManager *slot) { return slot->task; }
void FieldAnimManager_SetPosition(FieldAnimManager *slot, const VEC_Vec *position) { slot->position = *position; }
void FieldAnimManager_GetPosition(FieldAnimManager *slot, VEC_Vec *position) { *position = slot->position; }

} // namespace QZ_NS
