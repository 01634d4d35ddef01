// Other players met over the local link, shown as field actors that copy the
// position, facing and visibility the link reports for them every frame.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/heap.h"

namespace QZ_NS {

struct FldActor;
struct FldActSys;
struct ZoneNPC;

enum : u32 { FIELD_COMM_ACTOR_MOVE_CODE = 68, FLDACT_FLAG_KEEP_ON_ZONE_SWAP = 0x20 };

struct FldCommActSlot {
  u16 id;
  u16 actorDeleted;  // the actor went with someone else's delete
  u16 runDetection;
  FldActor *actor;   // null: free
};

struct FldCommActSys {
  u8 slotCount;
  u16 runDetection;
  FldActSys *actorSystem;
  FldCommActSlot *slots;
};

// The movement data in the actor's position block.
struct FieldCommActorMoveWork {
  const u16 *dir;        // first value: the remote GridDir
  const VEC_Vec *pos;    // world position
  const u32 *status;     // first value 1: hidden; may be null
  FldCommActSlot *slot;
};

extern ZoneNPC field_comm_actor_sTemplate;

FldCommActSys *FldCommActSys_Create(u8 slotCount, FldActSys *actorSystem, HeapID heap, u16 runDetection);
void FldCommActSys_Free(FldCommActSys *sys);
FldCommActSlot *FldCommActSys_CreateActor(FldCommActSys *sys, u16 id, u16 objCode, const u16 *dir, const VEC_Vec *pos,
                                          const u32 *status);
FldActor *FieldCommActor_Add(FldCommActSys *sys, u16 objCode, const u16 *dir, const VEC_Vec *pos, const u32 *status,
                             FldCommActSlot *slot);
void FieldCommActor_SetMoveWork(FldActor *actor, const u16 *dir, const VEC_Vec *pos, const u32 *status,
                                FldCommActSlot *slot);
void FldCommActSys_DeleteActor(FldCommActSys *sys, u16 id);
void FieldCommActor_Reset(FldCommActSlot *slot);
FldActor *FldCommActSys_GetActorByID(FldCommActSys *sys, u16 id);
BOOL FldCommActSys_FindActor(FldCommActSys *sys, s32 gx, s32 gy, s32 gz, u16 *id, s32 *index);
s32 FieldCommActor_ConvertDir(s32 dir);

void FieldCommActor_MoveInit(FldActor *actor, u32 value);
void FieldCommActor_Move(FldActor *actor);
void FieldCommActor_MoveDelete(FldActor *actor, u32 value);

} // namespace QZ_NS
