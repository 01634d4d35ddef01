// The field actors of linked players: each copies its facing, position and
// visibility every frame from the status record the link keeps.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct FieldActor;
struct FldActSys;

enum : u32 {
  COMM_ACTOR_ID = 252,
  COMM_ACTOR_MOVE_CODE = 68,
  COMM_ACTOR_SCRIPT = 2000,
  COMM_ACTOR_AREA = 4,
};

// The status sources are the link's; they stay valid while the actor lives.
// The handheld kept them in the actor's movement work; pointers are wider
// here, so the work holds the entry and the entry holds them.
struct FldCommActEntry {
  u32 playerId;
  s16 deleted;  // the actor system deleted the actor itself
  u16 dashAnim;
  FieldActor *actor;  // null: the entry is free
  const s16 *dir;
  const VEC_Vec *pos;
  const s32 *hidden;  // 1: hidden; may be null
};

struct FldCommActSys {
  u16 capacity;
  u16 dashAnim;
  FldActSys *actorSys;
  FldCommActEntry *entries;
};

FldCommActSys *FldCommActSys_Create(u32 capacity, FldActSys *actorSys, HeapID heap, u32 dashAnim);
void FldCommActSys_Free(FldCommActSys *sys);
FldCommActEntry *FldCommActSys_CreateActor(FldCommActSys *sys, u32 playerId, u16 objCode, const s16 *dir,
                                           const VEC_Vec *pos, const s32 *hidden);
void FldCommActSys_DeleteActor(FldCommActSys *sys, u32 playerId);
BOOL FldCommActSys_FindActor(FldCommActSys *sys, s32 x, s32 y, s32 z, u32 *playerId, u32 *cursor);

FieldActor *FieldCommActor_Add(FldActSys *actorSys, u16 objCode, FldCommActEntry *entry);
void FieldCommActor_SetMoveWork(FieldActor *actor, FldCommActEntry *entry);
u32 FieldCommActor_ConvertDir(u32 dir);
void FieldCommActor_MoveInit(FieldActor *actor);
void FieldCommActor_Move(FieldActor *actor);
void FieldCommActor_MoveDelete(FieldActor *actor);

} // namespace QZ_NS
