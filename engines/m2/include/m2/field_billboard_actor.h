// The field's billboard actors: one material per object code in a small
// cache, materials of new codes read in the background one a frame, the
// billboards of actors that waited for them, appearance swaps without a gap,
// and billboards at a position.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "m2/billboard_actor.h"
#include "m2/field_actor.h"

namespace QZ_NS {

enum : u32 {
  FLDBB_SIZE_CLASSES = 3,
  FLDBB_FORMAT_INDEXES = 128,
  FLDBB_ANIM_SETS = 34,
  FLDBB_SET_ANIMS = 48,  // animations a set holds at most
  FLDBB_ANIM_STEPS = 8,  // step records an animation holds at most
  FLDBB_SWAPS = 4,
  FLDBB_ON_DEMAND = 1,
  FLDBB_NONE = 0xFFFF,
};

typedef void (*FldBillboardCallback)(u16 index, void *work);

struct FldBillboardCacheEntry {
  s16 objCode;
  s16 material;
  u16 flags;
};

struct FldBillboardLoadRequest {
  s16 objCode;
  s16 resource;
  u8 sizeClass;
  u8 formatIndex;
  u32 flags;
};

struct FldBillboardReadSlot {
  u8 ready;
  u32 flags;
  s16 objCode;
  u8 sizeClass;
  u8 formatIndex;
  QJL_G3DRes *resource;
};

struct FldBillboardPending {
  u16 *index;
  FieldActor *actor;
  s16 objCode;
  u8 sizeClass;
  u8 formatIndex;
  u8 animSet;
  u8 waiting;
  FldBillboardCallback callback;
  void *work;
  VEC_Vec pos;
};

struct FldBillboardLoader {
  s32 active;
  u16 requestCount;
  u16 readCount;
  u16 pendingCount;
  FldBillboardLoadRequest *requests;
  FldBillboardReadSlot *reads;
  FldBillboardPending *pending;
};

struct FldBillboardSwap {
  FieldActor *actor;
  u16 oldIndex;
  u16 oldObjCode;
  s16 newObjCode;
};

struct FldBillboardActorSys {
  u8 entryHook;
  u16 capacity;
  BillboardActorSys *billboards;
  u16 materialBase;
  FldActSys *actors;
  s32 cacheCount;
  FldBillboardCacheEntry *cache;
  FldBillboardLoader loader;
  FldBillboardSwap swaps[FLDBB_SWAPS];
};

// A billboard at a position: its flags and index.
struct FldBillboardPosRecord {
  u16 flags;
  u16 index;
};

struct FldBillboardScale {
  FX_fx16 width;
  FX_fx16 height;
};
struct FldBillboardTexSize {
  s16 width;
  s16 height;
};
struct FldBillboardAnimSet {
  const BillboardActorStep *const *anims;
  u32 count;
};

// The ROM's tables.
extern FldBillboardScale BILLBOARD_SCALES[FLDBB_SIZE_CLASSES];
extern FldBillboardTexSize ACTOR_BILLBOARD_SIZES_INT[FLDBB_SIZE_CLASSES];
extern u8 ACTOR_TEXTURE_ATLAS_SIZE_BITS[FLDBB_FORMAT_INDEXES];
extern VEC_Vec BILLBOARD_ACTOR_SCENE_SCALE;
extern FldBillboardAnimSet FIELD_BILLBOARD_ANIM_SETS[FLDBB_ANIM_SETS];

void FldActSys_InitBillboardActor(FldActSys *sys, BillboardActorSys *billboards, u32 capacity);
void FldActSys_LoadCachedBillboardActor(FldActSys *sys);
void FldActSys_LoadStaticBillboardActor(FldActSys *sys, u16 objCode);
void FldActSys_UpdateResourceLoader(FldActSys *sys);
void FldActSys_FinishAsyncMatLoad(FldActSys *sys);
BOOL FldActSys_IsAsyncLoadPending(FldActSys *sys);
BOOL FldBillboardActor_AddFieldActorOrReserve(FieldActor *actor, u16 *index);
void FldBillboardActor_DeleteFieldActor(FieldActor *actor, u16 index);
void FldAct_SwapObjCode(FieldActor *actor, u16 objCode);
BOOL FldBillboardActor_AddActorPosOrReserve(FldActSys *sys, const NPCMdlInfo *info, FldBillboardPosRecord *record,
                                            const VEC_Vec *pos, FldBillboardCallback callback, void *work,
                                            u32 lightMask);
void FldBillboardActor_DeleteActorPos(FldActSys *sys, FldBillboardPosRecord *record);
void FldBillboardActor_GetActorSize(FieldActor *actor, FX_fx16 *width, FX_fx16 *height);
BillboardActorSys *FieldBillboardActor_GetBillboardActorSys(FldBillboardActorSys *manager);
u8 FldBillboardActor_GetEntryHookFlag(FieldActor *actor);
void FieldBillboardActor_ActorCallback(BillboardActorSys *sys, u16 handle, void *work);
void FldBillboardActor_Exit(FldActSys *sys);
void CopyActorPosAllAdd(FieldActor *actor, VEC_Vec *out);
void FieldAcmdSyncBillboardPos(FieldActor *actor);
// The lights of an actor's billboard by its shadow group.
void FldAct_SyncLights(BillboardActorSys *billboards, FieldActor *actor, u8 *work);

} // namespace QZ_NS
