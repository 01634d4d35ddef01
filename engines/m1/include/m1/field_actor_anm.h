// A field actor moved along a recorded 3D curve for cut-scenes, relative to a
// base position, as an asynchronous process of the field.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/field_async_proc.h"
#include "m1/heap.h"

namespace QZ_NS {

struct FldActor;
struct QJL_G3DCurve;

enum : u32 {
  FIELD_ACTOR_ANM_ARC = 203,
  FIELD_ACTOR_ANM_CURVE_BYTES = 384,
  FIELD_ACTOR_ANM_PRELOAD_FRAMES = 10,
  FIELD_ACTOR_ANM_INDEXES = 4,
  FLDACT_MOVE_SHADOW_HIDDEN = 0x8000,
};

struct FieldActorAnmWork {
  FldActor *actor;
  u8 curveBuffer[FIELD_ACTOR_ANM_CURVE_BYTES];
  QJL_G3DCurve *curve;  // null while none plays
  FieldAsyncProc *process;
  u8 animationIndex;
  u8 playing;
  VEC_Vec base;
  u16 heapId;
};

extern FieldAsyncProcDesc FIELD_ACTOR_ANM_ASYNC_PROC_TEMPLATE;
extern u32 FIELD_ACTOR_ANM_IS_ALLOW_MOVE_ON_END[FIELD_ACTOR_ANM_INDEXES];

FieldActorAnmWork *FieldActorAnmProc_Create(Field *field, u16 uniqueId, const VEC_Vec *base, HeapID heap);
void FieldActorAnmProc_Play(FieldActorAnmWork *work, u8 animationIndex);
void FieldActorAnmProc_CommitTransform(QJL_G3DCurve *curve, FldActor *actor, const VEC_Vec *base);
void FieldActorAnmProc_Update(FieldAsyncProc *process, Field *field, void *work);
void FieldActorAnmProc_Draw(FieldAsyncProc *process, Field *field, void *work);
u32 FieldActorAnmProc_IsPlaying(const FieldActorAnmWork *work);
void FieldActorAnmProc_Free(FieldActorAnmWork *work);

} // namespace QZ_NS
