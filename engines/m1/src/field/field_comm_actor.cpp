// Link players as field actors: each slot's actor follows the remote state
// its owner keeps updating; a delete by someone else (a zone change) is
// remembered so the slot never deletes its actor twice.
#include "m1/field_comm_actor.h"

#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_actor.h"

namespace QZ_NS {

QZ_MACHDATA char field_comm_actor_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_comm_actor_sFileName", field_comm_actor_sFileName, "u8")
QZ_MACHDATA ZoneNPC field_comm_actor_sTemplate;
// The string lists the fields of ZoneNPC in order and must change with the struct.
QZ_ASSET(QZ_GAME_CODE, "field_comm_actor_sTemplate", field_comm_actor_sTemplate, "u16*12,u32,u16*2,fx32")

static_assert(sizeof(FieldCommActorMoveWork) <= 32, "fits the position block");

namespace {

enum : s32 { ANM_STAND = 0, ANM_WALK = 3, ANM_RUN = 10 };
// Four units in fixed point with 12 fraction bits, a quarter of a 16-unit tile.
constexpr s32 kRunDistance = 0x4000;

// The work lives in the actor's own 32-byte position block, so it needs no allocation and goes
// away with the actor.
FieldCommActorMoveWork *WorkOf(FldActor *actor) { return (FieldCommActorMoveWork *)GetNPCRailPosPtrAddr(actor); }

} // namespace

// The actor system is only referred to and stays the caller's; FldCommActSys_Free releases the
// slots and this struct.
FldCommActSys *FldCommActSys_Create(u8 slotCount, FldActSys *actorSystem, HeapID heap, u16 runDetection) {
  auto *sys = (FldCommActSys *)QJL_HeapAllocate(heap, sizeof(FldCommActSys), TRUE, field_comm_actor_sFileName,
                                                __LINE__);
  sys->slotCount = slotCount;
  sys->runDetection = runDetection;
  sys->actorSystem = actorSystem;
  // A count of 0 still asks for one slot, so the allocation is never of size zero.
  sys->slots = (FldCommActSlot *)QJL_HeapAllocate(heap, (u32)(sizeof(FldCommActSlot) * (slotCount ? slotCount : 1)),
                                                  TRUE, field_comm_actor_sFileName, __LINE__);
  return sys;
}

void FldCommActSys_Free(FldCommActSys *sys) {
  for (u32 i = 0; i < sys->slotCount; i++)
    if (sys->slots[i].actor) FieldCommActor_Reset(&sys->slots[i]);
  QJL_HeapFree(sys->slots);
  QJL_HeapFree(sys);
}

// Takes the first slot without an actor. `dir`, `pos` and `status` are kept as pointers and read
// again on each move, so they must outlive the actor. Ids aren't checked for duplicates, and the
// lookups by id stop at the first match.
FldCommActSlot *FldCommActSys_CreateActor(FldCommActSys *sys, u16 id, u16 objCode, const u16 *dir, const VEC_Vec *pos,
                                          const u32 *status) {
  for (u32 i = 0; i < sys->slotCount; i++) {
    FldCommActSlot *slot = &sys->slots[i];
    // A slot whose actor was deleted by someone else keeps its pointer and so stays taken until
    // FieldCommActor_Reset clears it.
    if (slot->actor) continue;
    FldActor *actor = FieldCommActor_Add(sys, objCode, dir, pos, status, slot);
    if (!actor) return nullptr;  // the actor system is full
    slot->actor = actor;
    slot->id = id;
    slot->actorDeleted = 0;
    slot->runDetection = sys->runDetection;
    return slot;
  }
  return nullptr;
}

FldActor *FieldCommActor_Add(FldCommActSys *sys, u16 objCode, const u16 *dir, const VEC_Vec *pos, const u32 *status,
                             FldCommActSlot *slot) {
  ZoneNPC npc = field_comm_actor_sTemplate;
  npc.objCode = objCode;
  FldActor *actor = CreateNewActorByEntityNoWKOBJCODE(sys->actorSystem, &npc, 0);
  if (!actor) return nullptr;
  // FieldCommActor_MoveInit clears the block this is written to, so the binding must come after
  // it.
  FieldCommActor_SetMoveWork(actor, dir, pos, status, slot);
  SetActorWPosAll(actor, pos, *dir);
  // The remote state supplies the whole position, y included, so the height is not worked out from
  // the map.
  FldAct_SetHeightCalcDisabled(actor, TRUE);
  FldAct_SetMapAttrDisabled(actor, TRUE);
  SetActorFlag(actor, FLDACT_FLAG_KEEP_ON_ZONE_SWAP);
  SetActorCollisionEnabled(actor, FALSE);
  FldAct_SetIgnoreDisableAll(actor, TRUE);
  FldAct_SetMoveBitAttrEffectOff(actor, TRUE);
  return actor;
}

void FieldCommActor_SetMoveWork(FldActor *actor, const u16 *dir, const VEC_Vec *pos, const u32 *status,
                                FldCommActSlot *slot) {
  *WorkOf(actor) = {dir, pos, status, slot};
}

void FldCommActSys_DeleteActor(FldCommActSys *sys, u16 id) {
  for (u32 i = 0; i < sys->slotCount; i++)
    if (sys->slots[i].actor && sys->slots[i].id == id) return FieldCommActor_Reset(&sys->slots[i]);
}

// `actorDeleted` set by FieldCommActor_MoveDelete means the actor is already gone, and only the
// slot is cleared. The clearing comes last because it wipes the pointer and the flag that the test
// needs.
void FieldCommActor_Reset(FldCommActSlot *slot) {
  if (!slot->actorDeleted && slot->actor) DeleteActor(slot->actor);
  *slot = {};
}

FldActor *FldCommActSys_GetActorByID(FldCommActSys *sys, u16 id) {
  for (u32 i = 0; i < sys->slotCount; i++)
    if (sys->slots[i].actor && sys->slots[i].id == id) return sys->slots[i].actor;
  return nullptr;
}

// Can be continued: start with *index at 0 and call again to get the next actor over the same
// place. A hit in slot 2 leaves *index at 3, and FALSE means the slots are used up.
BOOL FldCommActSys_FindActor(FldCommActSys *sys, s32 gx, s32 gy, s32 gz, u16 *id, s32 *index) {
  while (*index < (s32)sys->slotCount) {
    FldCommActSlot *slot = &sys->slots[(*index)++];
    if (!slot->actor || FldAct_GetGPosY(slot->actor) != gy) continue;
    if (CheckActorVolumeOverGPos(slot->actor, gx, gz, TRUE)) {
      *id = slot->id;
      return TRUE;
    }
  }
  return FALSE;
}

s32 FieldCommActor_ConvertDir(s32 dir) { return dir; }

// The cleared block has null pointers, which FieldCommActor_Move takes as not yet bound.
void FieldCommActor_MoveInit(FldActor *actor, u32) { ClearActorPositionBlock(actor, 32); }

// An actor deleted before it was bound has no slot to mark.
void FieldCommActor_MoveDelete(FldActor *actor, u32) {
  if (FldCommActSlot *slot = WorkOf(actor)->slot) slot->actorDeleted = 1;
}

void FieldCommActor_Move(FldActor *actor) {
  const FieldCommActorMoveWork *w = WorkOf(actor);
  if (!w->dir || !w->pos) return;  // not yet bound by its slot
  CheckSetActorFaceDir(actor, *w->dir);
  s32 anm = ANM_STAND;
  VEC_Vec old;
  CopyActorWPos(actor, &old);
  if (old.x != w->pos->x || old.y != w->pos->y || old.z != w->pos->z) {
    // The direction was set above, so the one read back here is passed on unchanged.
    SetActorWPosAll(actor, w->pos, GetActorFaceDir(actor));
    anm = ANM_WALK;
    const u16 code = FldAct_GetObjCode(actor);
    // Running needs detection switched on and object code 1 or 4. The distance is the sum of the x
    // and z moves without y: 0x3000 and 0x1000 together reach 0x4000 and run, one less walks.
    if (w->slot && w->slot->runDetection && (code == 1 || code == 4) &&
        std::abs(old.x - w->pos->x) + std::abs(old.z - w->pos->z) >= kRunDistance)
      anm = ANM_RUN;
  }
  FldAct_SetAnmStatus(actor, anm);
  // Without a status word the actor's visibility is left alone.
  if (w->status) SetActorHidden(actor, *w->status == 1);
}

} // namespace QZ_NS
