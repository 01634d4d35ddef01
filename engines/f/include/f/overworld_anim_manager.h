// The overworld's running visual effects (emote bubbles, grass, shadows,
// splashes, covers, moving props): each one slot of a fixed list, with its
// four operations, a private context and a task that ticks it every frame;
// a render pass draws the list.
#pragma once
#include "base/qz_types.h"

#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

// An effect is described by a record of callbacks and a context size, and started through a list
// that hands back a pointer to one of its slots. The slot carries what the effect needs to run:
// its callbacks, its position, the creator's integer and pointer, and the working memory passed to
// each callback as an untyped context. Ticking goes through the slot's own task, drawing through
// the list's render call. A creator must test the pointer it gets, since starting can fail, and
// slots are reused, so a kept pointer may later refer to another effect.
struct OverworldAnimManager;
struct SysTask;

// The first value is a size in bytes; the other two are separate bits of a slot's flags, so a slot
// with both set holds 3. Test them with a mask, not by equality.
enum : u32 {
  OVERWORLD_ANIM_CONTEXT = 512,
  OVERWORLD_ANIM_ACTIVE = 1 << 0,
  OVERWORLD_ANIM_INITIALISED = 1 << 1,
};

// Init alone has a result, because it alone can refuse the effect; the other operations have no
// way to report a failure.
typedef BOOL (*OverworldAnimInitFunc)(OverworldAnimManager *manager, void *context);
typedef void (*OverworldAnimFunc)(OverworldAnimManager *manager, void *context);

// What an effect's creator passes: its context size and operations.
struct OverworldAnimManagerFuncs {
  // Must fit the slot's embedded memory: 512 is accepted, 513 makes the start return null.
  s32 contextSize;
  OverworldAnimInitFunc init;
  OverworldAnimFunc exit;
  OverworldAnimFunc tick;
  OverworldAnimFunc render;
};
// The first five members match the plain record in order and type, but the types are unrelated in
// C++, so this one has to go through OverworldAnimManagerList_InitManagerEx.
struct OverworldAnimManagerFuncsEx {
  s32 contextSize;
  OverworldAnimInitFunc init;
  OverworldAnimFunc exit;
  OverworldAnimFunc tick;
  OverworldAnimFunc render;
  OverworldAnimFunc unused1;
  OverworldAnimFunc unused2;
};

struct OverworldAnimManagerList;

struct OverworldAnimManager {
  u32 flags;
  s32 userInt;
  s32 ghostPropKind;
  void *userData;
  SysTask *tickTask;
  // Leads back to the owning list, so that a call given just the slot, such as
  // OverworldAnimManager_Finish, can reach the list's counters.
  OverworldAnimManagerList *list;
  VEC_Vec position;
  // This memory is part of the slot, so a pointer into it must not outlive the effect: once the
  // slot is reused, the same address holds another effect's data.
  alignas(8) u8 funcsContext[OVERWORLD_ANIM_CONTEXT];  // work records hold pointers
  // The order here is init, tick, render, exit, while the creator's record has init, exit, tick,
  // render. Copy the callbacks member by member, as a block copy would put exit where tick
  // belongs.
  OverworldAnimInitFunc init;
  OverworldAnimFunc tick;
  OverworldAnimFunc render;
  OverworldAnimFunc exit;
  OverworldAnimFunc unused1;
  OverworldAnimFunc unused2;
  // A holder that keeps both the pointer and this number can tell whether its effect is still the
  // one in the slot: having kept 7 and finding 8, it must leave the slot alone.
  u32 generation;  // which effect of the slot this is: never the same twice in a list
};

struct OverworldAnimManagerList {
  s32 capacity;
  s32 activeCount;
  s32 heapId;
  OverworldAnimManager *slots;
  u32 lastGeneration;
};

OverworldAnimManagerList *OverworldAnimManagerList_New(u32 heapId, s32 capacity);
// Null when the list is full, the context asks more than 512 bytes or the
// effect's init refuses.
OverworldAnimManager *OverworldAnimManagerList_InitManager(OverworldAnimManagerList *list,
                                                           const OverworldAnimManagerFuncs *funcs,
                                                           const VEC_Vec *position, s32 userInt, void *userData,
                                                           u32 priority);
OverworldAnimManager *OverworldAnimManagerList_InitManagerEx(OverworldAnimManagerList *list,
                                                             const OverworldAnimManagerFuncsEx *funcs,
                                                             const VEC_Vec *position, s32 userInt, void *userData,
                                                             u32 priority);
void OverworldAnimManager_Finish(OverworldAnimManager *manager);
void OverworldAnimManagerList_Finish(OverworldAnimManagerList *list);
void OverworldAnimManagerList_Free(OverworldAnimManagerList *list);
// Effects have to be finished before the list goes, because their tasks work on slots that the
// list owns.
void OverworldAnimManagerList_FinishAndFree(OverworldAnimManagerList *list);
void OverworldAnimManagerList_Render(OverworldAnimManagerList *list);

BOOL OverworldAnimManager_IsActive(const OverworldAnimManager *manager);
// The slot keeps no record of the context's type or size, so the caller must cast to the type the
// effect was started with.
void *OverworldAnimManager_GetFuncsContext(OverworldAnimManager *manager);
void OverworldAnimManager_SetPosition(OverworldAnimManager *manager, const VEC_Vec *position);
void OverworldAnimManager_GetPosition(const OverworldAnimManager *manager, VEC_Vec *position);
s32 OverworldAnimManager_GetUserInt(const OverworldAnimManager *manager);
void *OverworldAnimManager_GetUserData(const OverworldAnimManager *manager);
void OverworldAnimManager_SetVizuRididGhostPropKind(OverworldAnimManager *manager, s32 kind);
s32 OverworldAnimManager_GetVizuRididGhostPropKind(const OverworldAnimManager *manager);
// The size is passed in because the slot stores none. It must stay within 0 to 512: the init
// callback lies directly behind the context and would be overwritten by more.
void OverworldAnimManager_ResetFuncsContext(OverworldAnimManager *manager, s32 size);
void OverworldAnimManager_SetInitFunc(OverworldAnimManager *manager, OverworldAnimInitFunc func);
void OverworldAnimManager_SetExitFunc(OverworldAnimManager *manager, OverworldAnimFunc func);
void OverworldAnimManager_SetTickFunc(OverworldAnimManager *manager, OverworldAnimFunc func);
void OverworldAnimManager_SetRenderFunc(OverworldAnimManager *manager, OverworldAnimFunc func);
void OverworldAnimManager_SetUnused1Func(OverworldAnimManager *manager, OverworldAnimFunc func);
void OverworldAnimManager_SetUnused2Func(OverworldAnimManager *manager, OverworldAnimFunc func);
BOOL OverworldAnimManager_CallInitFunc(OverworldAnimManager *manager);
void OverworldAnimManager_CallExitFunc(OverworldAnimManager *manager);
void OverworldAnimManager_CallTickFunc(OverworldAnimManager *manager);
void OverworldAnimManager_CallRenderFunc(OverworldAnimManager *manager);

// These have the same signatures as the callbacks, so they can stand in for an operation that an
// effect lacks, and a caller then needs no null test.
BOOL OverworldAnimManager_DummyInitFunc(OverworldAnimManager *manager, void *context);
void OverworldAnimManager_DummyExitFunc(OverworldAnimManager *manager, void *context);
void OverworldAnimManager_DummyTickFunc(OverworldAnimManager *manager, void *context);
void OverworldAnimManager_DummyRenderFunc(OverworldAnimManager *manager, void *context);
void OverworldAnimManager_DummyUnused1Func(OverworldAnimManager *manager, void *context);
void OverworldAnimManager_DummyUnused2Func(OverworldAnimManager *manager, void *context);

}  // namespace QZ_NS
