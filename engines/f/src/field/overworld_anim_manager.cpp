// The overworld's effect lists: creating an effect in the first free slot
// with its context cleared and its tick task started, finishing it back to
// a free slot of empty operations, and the render pass, tagged for the
// host's frame interpolation.
#include "f/overworld_anim_manager.h"

#include <cstring>

#include "f/heap.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "hw/g3sim.h"

namespace QZ_NS {

namespace {

// Effects live in a fixed array of slots, and a slot holds its flags, callbacks, context buffer
// and tick task, so its address stays valid as long as the list does. Creation claims a slot,
// starts a task that ticks it, then runs init; only a successful init makes the effect visible to
// the render pass. Ticks arrive from the task system one effect at a time, while drawing needs the
// list's owner to call the render function. Finishing runs exit, stops the task and zeroes the
// slot. The list must be finished before it is freed, since the tasks hold raw slot pointers.
constexpr u32 RENDER_TAG_KIND = 0x5000000;

// The Call functions jump through these pointers without a null test, so a zeroed slot gets
// do-nothing functions in their place.
void SetEmpty(OverworldAnimManager *m) {
  m->init = OverworldAnimManager_DummyInitFunc;
  m->exit = OverworldAnimManager_DummyExitFunc;
  m->tick = OverworldAnimManager_DummyTickFunc;
  m->render = OverworldAnimManager_DummyRenderFunc;
  m->unused1 = OverworldAnimManager_DummyUnused1Func;
  m->unused2 = OverworldAnimManager_DummyUnused2Func;
}

// Zeroing the flags is what frees the slot. The wipe also clears the callbacks, so the empty ones
// must be set after it, and it loses the list and task pointers, so callers use those first.
void Reset(OverworldAnimManager *m) {
  std::memset(m, 0, sizeof *m);
  SetEmpty(m);
}

// Adapter from the task signature to the effect's tick; the task parameter is the slot itself.
void OverworldAnimManager_Tick(SysTask *, void *param) {
  OverworldAnimManager_CallTickFunc((OverworldAnimManager *)param);
}

}  // namespace

// Answers TRUE because creation takes a zero result from init as failure.
BOOL OverworldAnimManager_DummyInitFunc(OverworldAnimManager *, void *) { return TRUE; }
void OverworldAnimManager_DummyExitFunc(OverworldAnimManager *, void *) {}
void OverworldAnimManager_DummyTickFunc(OverworldAnimManager *, void *) {}
void OverworldAnimManager_DummyRenderFunc(OverworldAnimManager *, void *) {}
void OverworldAnimManager_DummyUnused1Func(OverworldAnimManager *, void *) {}
void OverworldAnimManager_DummyUnused2Func(OverworldAnimManager *, void *) {}

// The caller gets a complete list or null: if the slot array can't be allocated, the header is
// released again.
OverworldAnimManagerList *OverworldAnimManagerList_New(u32 heapId, s32 capacity) {
  OverworldAnimManagerList *list = (OverworldAnimManagerList *)Heap_Alloc(heapId, sizeof(OverworldAnimManagerList));
  if (!list) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(list, 0, sizeof *list);
  const u32 bytes = (u32)capacity * (u32)sizeof(OverworldAnimManager);
  list->slots = (OverworldAnimManager *)Heap_Alloc(heapId, bytes);
  if (!list->slots) {
    ErrorHandling_AssertFail();
    Heap_Free(list);
    return nullptr;
  }
  // Zeroed flags mark every slot as free.
  std::memset(list->slots, 0, bytes);
  list->capacity = capacity;
  list->heapId = (s32)heapId;
  return list;
}

OverworldAnimManager *OverworldAnimManagerList_InitManager(OverworldAnimManagerList *list,
                                                           const OverworldAnimManagerFuncs *funcs,
                                                           const VEC_Vec *position, s32 userInt, void *userData,
                                                           u32 priority) {
  // The wider table can live on the stack because creation copies the pointers out and keeps no
  // reference to it.
  const OverworldAnimManagerFuncsEx ex = {funcs->contextSize,
                                          funcs->init,
                                          funcs->exit,
                                          funcs->tick,
                                          funcs->render,
                                          OverworldAnimManager_DummyUnused1Func,
                                          OverworldAnimManager_DummyUnused2Func};
  return OverworldAnimManagerList_InitManagerEx(list, &ex, position, userInt, userData, priority);
}

OverworldAnimManager *OverworldAnimManagerList_InitManagerEx(OverworldAnimManagerList *list,
                                                             const OverworldAnimManagerFuncsEx *funcs,
                                                             const VEC_Vec *position, s32 userInt, void *userData,
                                                             u32 priority) {
  // A full list yields null with no assertion, so callers must expect it; a bad context size is
  // reported as well. Both exits come before any slot is touched.
  OverworldAnimManager *m = nullptr;
  for (s32 i = 0; i < list->capacity && !m; i++)
    if (!(list->slots[i].flags & OVERWORLD_ANIM_ACTIVE)) m = &list->slots[i];
  if (!m) return nullptr;
  // A context past the room would be cleared past the slot: nothing is made.
  if (funcs->contextSize < 0 || funcs->contextSize > (s32)OVERWORLD_ANIM_CONTEXT) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // The render pass identifies an effect by its slot address, which the next effect in this slot
  // will share, so the old tag is dropped before reuse.
  SIM_G3TagDrop(m);
  // The slot is claimed before init runs, so an init that creates another effect gets a different
  // slot.
  m->flags = OVERWORLD_ANIM_ACTIVE;
  // Zero is skipped on wrap-around because a cleared slot holds generation 0.
  if (++list->lastGeneration == 0) list->lastGeneration = 1;
  m->generation = list->lastGeneration;
  m->userInt = userInt;
  m->userData = userData;
  m->list = list;
  m->position = position ? *position : VEC_Vec{0, 0, 0};
  OverworldAnimManager_ResetFuncsContext(m, funcs->contextSize);
  // Callbacks go in before init is called, so an init that swaps one through the setters keeps its
  // choice.
  m->init = funcs->init;
  m->exit = funcs->exit;
  m->tick = funcs->tick;
  m->render = funcs->render;
  m->unused1 = funcs->unused1;
  m->unused2 = funcs->unused2;
  m->tickTask = SysTask_Start(OverworldAnimManager_Tick, m, priority);
  // Without a task the effect still goes on, just unticked; later code therefore tests the pointer
  // before ending the task.
  if (!m->tickTask) ErrorHandling_AssertFail();
  if (OverworldAnimManager_CallInitFunc(m)) {
    // Set only now, so a render pass during init skips the half-built effect. The active count
    // likewise covers only effects whose init succeeded.
    m->flags |= OVERWORLD_ANIM_INITIALISED;
    list->activeCount++;
    return m;
  }
  // Exit is not called after a failed init, so init must release whatever it took. The task ends
  // first because the reset erases its pointer.
  if (m->tickTask) SysTask_Done(m->tickTask);
  Reset(m);
  return nullptr;
}

void OverworldAnimManager_Finish(OverworldAnimManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return;
  }
  if (!(manager->flags & OVERWORLD_ANIM_ACTIVE)) return;
  // Exit runs while context, user data and flags are intact. It must not finish its own effect:
  // the active flag is still set, so exit would be entered again. After the reset the context
  // reads as zeros, which matters to a tick that finishes itself.
  OverworldAnimManager_CallExitFunc(manager);
  manager->list->activeCount--;
  if (manager->tickTask) SysTask_Done(manager->tickTask);
  Reset(manager);
}

void OverworldAnimManagerList_Finish(OverworldAnimManagerList *list) {
  for (s32 i = 0; i < list->capacity; i++)
    if (list->slots[i].flags & OVERWORLD_ANIM_ACTIVE) OverworldAnimManager_Finish(&list->slots[i]);
}

void OverworldAnimManagerList_Free(OverworldAnimManagerList *list) {
  // Runs no exit functions and stops no tasks, so effects still active here would leave tasks
  // pointing at released slots.
  Heap_Free(list->slots);
  Heap_Free(list);
}

void OverworldAnimManagerList_FinishAndFree(OverworldAnimManagerList *list) {
  OverworldAnimManagerList_Finish(list);
  OverworldAnimManagerList_Free(list);
}

void OverworldAnimManagerList_Render(OverworldAnimManagerList *list) {
  const u32 both = OVERWORLD_ANIM_ACTIVE | OVERWORLD_ANIM_INITIALISED;
  for (s32 i = 0; i < list->capacity; i++) {
    OverworldAnimManager *m = &list->slots[i];
    if ((m->flags & both) != both) continue;
    // The tag pairs the render function with the slot, so two effects sharing one function still
    // differ.
    if (SIM_G3TagOn) SIM_G3Tag(RENDER_TAG_KIND | SIM_G3TagId((const void *)m->render), SIM_G3TagId(m), 0);
    OverworldAnimManager_CallRenderFunc(m);
  }
  // Clears the tag so that later drawing is not credited to the last effect.
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

BOOL OverworldAnimManager_IsActive(const OverworldAnimManager *manager) {
  return (manager->flags & OVERWORLD_ANIM_ACTIVE) != 0;
}
// Points into the slot itself, so it is good only until the effect finishes.
void *OverworldAnimManager_GetFuncsContext(OverworldAnimManager *manager) { return manager->funcsContext; }
void OverworldAnimManager_SetPosition(OverworldAnimManager *manager, const VEC_Vec *position) {
  manager->position = *position;
}
void OverworldAnimManager_GetPosition(const OverworldAnimManager *manager, VEC_Vec *position) {
  *position = manager->position;
}
s32 OverworldAnimManager_GetUserInt(const OverworldAnimManager *manager) { return manager->userInt; }
void *OverworldAnimManager_GetUserData(const OverworldAnimManager *manager) { return manager->userData; }
void OverworldAnimManager_SetVizuRididGhostPropKind(OverworldAnimManager *manager, s32 kind) {
  manager->ghostPropKind = kind;
}
s32 OverworldAnimManager_GetVizuRididGhostPropKind(const OverworldAnimManager *manager) {
  return manager->ghostPropKind;
}
void OverworldAnimManager_ResetFuncsContext(OverworldAnimManager *manager, s32 size) {
  // Unlike creation, which refuses a bad size, this reports it and clamps: -1 clears nothing, and
  // a size past the room clears the whole buffer.
  if (size < 0 || size > (s32)OVERWORLD_ANIM_CONTEXT) {
    ErrorHandling_AssertFail();
    size = size < 0 ? 0 : (s32)OVERWORLD_ANIM_CONTEXT;
  }
  std::memset(manager->funcsContext, 0, (size_t)size);
}
void OverworldAnimManager_SetInitFunc(OverworldAnimManager *manager, OverworldAnimInitFunc func) {
  manager->init = func;
}
void OverworldAnimManager_SetExitFunc(OverworldAnimManager *manager, OverworldAnimFunc func) { manager->exit = func; }
// Takes effect from the next tick and leaves the context alone, so an effect can change behaviour
// midway and keep its data.
void OverworldAnimManager_SetTickFunc(OverworldAnimManager *manager, OverworldAnimFunc func) { manager->tick = func; }
void OverworldAnimManager_SetRenderFunc(OverworldAnimManager *manager, OverworldAnimFunc func) {
  manager->render = func;
}
void OverworldAnimManager_SetUnused1Func(OverworldAnimManager *manager, OverworldAnimFunc func) {
  manager->unused1 = func;
}
void OverworldAnimManager_SetUnused2Func(OverworldAnimManager *manager, OverworldAnimFunc func) {
  manager->unused2 = func;
}
BOOL OverworldAnimManager_CallInitFunc(OverworldAnimManager *manager) {
  return manager->init(manager, manager->funcsContext);
}
void OverworldAnimManager_CallExitFunc(OverworldAnimManager *manager) { manager->exit(manager, manager->funcsContext); }
void OverworldAnimManager_CallTickFunc(OverworldAnimManager *manager) { manager->tick(manager, manager->funcsContext); }
void OverworldAnimManager_CallRenderFunc(OverworldAnimManager *manager) {
  manager->render(manager, manager->funcsContext);
}

}  // namespace QZ_NS
