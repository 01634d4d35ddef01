// Cut-scene motion of a field actor along a recorded curve, run as a field
// async process, and the short hold that pins an actor where it stands.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/field_async_proc.h"
#include "m2/heap.h"

namespace QZ_NS {

struct FieldActor;
struct GameEvent;
struct GameSystem;
struct QJL_G3DCurve;

enum : u32 {
  FIELD_ACTOR_ANM_CURVE_ARC = 200,
  FIELD_ACTOR_ANM_BUFFER_SIZE = 384,
  FIELD_ACTOR_ANM_CURVE_WINDOW = 10,
  FIELD_ACTOR_ANM_COUNT = 16,
  FLDACT_MOVE_FLAG_OUTSIDE = 0x8000,
};

struct FieldActorAnmWork {
  FieldActor *actor;
  FieldAsyncProc *proc;
  QJL_G3DCurve *curve;  // none while nothing plays
  u8 buffer[FIELD_ACTOR_ANM_BUFFER_SIZE];
  VEC_Vec basePos;
  u16 heapId;
  u8 number;
  u8 playing;
};

extern FieldAsyncProcDesc FIELD_ACTOR_ANM_ASYNC_PROC_TEMPLATE;
extern u8 FIELD_ACTOR_ANM_IS_ALLOW_MOVE_ON_END[FIELD_ACTOR_ANM_COUNT];

FieldAsyncProc *FieldActorAnmProc_Create(Field *field, u16 actorId, const VEC_Vec *basePos, HeapID heap);
void FieldActorAnmProc_Free(FieldAsyncProc *proc);
void FieldActorAnmProc_Play(FieldAsyncProc *proc, u8 number);
u32 FieldActorAnmProc_IsPlaying(FieldAsyncProc *proc);
void FieldActorAnmProc_Update(FieldAsyncProc *proc, Field *field, void *work);
void FieldActorAnmProc_Draw(FieldAsyncProc *proc, Field *field, void *work);
void FieldActorAnmProc_CommitTransform(FieldActorAnmWork *work);

GameEvent *EventActorAnmProcWait_Create(GameSystem *system, FieldAsyncProc *proc);
BOOL EventActorAnmProcWait_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventActorHold_Create(GameSystem *system, FieldActor *actor);
BOOL EventActorHold_Callback(GameEvent *event, int *seq, void *work);

} // namespace QZ_NS
