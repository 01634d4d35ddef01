// The linked players' field actors.
#include "m2/field_comm_actor.h"

#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_actor_movecode.h"

namespace QZ_NS {

namespace {

enum : u16 { DRAW_STAND = 0, DRAW_WALK_8F = 3, DRAW_DASH = 10 };
enum : u16 { OBJ_DASHING_A = 231, OBJ_DASHING_B = 240 };
// Positions have 12 fraction bits, so 0x4000 is 4 units.
constexpr s32 kDashDistance = 0x4000;

// The actor's work holds just this pointer; direction, position and visibility are read through it
// on each move.
struct CommActorWork {
  FldCommActEntry *entry;
};

// An actor that is already gone has set deleted through its move code, and it must not be deleted
// a second time. Clearing the entry afterwards nulls actor, which marks the slot free.
void ResetEntry(FldCommActEntry *e) {
  if (e->actor && !e->deleted) DeleteActor(e->actor);
  std::memset(e, 0, sizeof *e);
}

} // namespace

QZ_MACHDATA MoveCodeFuncs sMoveCodeCommActor = {COMM_ACTOR_MOVE_CODE, FieldCommActor_MoveInit, FieldCommActor_Move,
                                                FieldCommActor_MoveDelete, MoveCodeNone_Return};

// The capacity is cut to 8 bits, and the allocation uses the stored value so that loops and array
// agree. A null actor means a free slot, so the entries have to start zeroed.
FldCommActSys *FldCommActSys_Create(u32 capacity, FldActSys *actorSys, HeapID heap, u32 dashAnim) {
  FldCommActSys *sys = (FldCommActSys *)QJL_HeapAlloc(heap, sizeof(FldCommActSys), TRUE);
  sys->capacity = (u8)capacity;
  sys->dashAnim = (u16)dashAnim;
  sys->actorSys = actorSys;
  sys->entries = sys->capacity
                     ? (FldCommActEntry *)QJL_HeapAlloc(heap, sys->capacity * sizeof(FldCommActEntry), TRUE)
                     : nullptr;
  return sys;
}

void FldCommActSys_Free(FldCommActSys *sys) {
  // The actors go before the array, since their move work points into it.
  for (u32 i = 0; i < sys->capacity; i++)
    if (sys->entries[i].actor) ResetEntry(&sys->entries[i]);
  if (sys->entries) QJL_HeapFree(sys->entries);
  QJL_HeapFree(sys);
}

// Takes the first free slot, or answers null when all are in use. dir, pos and hidden are kept as
// pointers and read on every move, so what they point at must outlive the actor.
FldCommActEntry *FldCommActSys_CreateActor(FldCommActSys *sys, u32 playerId, u16 objCode, const s16 *dir,
                                           const VEC_Vec *pos, const s32 *hidden) {
  for (u32 i = 0; i < sys->capacity; i++) {
    FldCommActEntry *e = &sys->entries[i];
    if (e->actor) continue;
    e->dir = dir;
    e->pos = pos;
    e->hidden = hidden;
    e->deleted = 0;
    e->playerId = playerId;
    e->dashAnim = sys->dashAnim;
    // If no actor can be made this stays null and the slot still counts as free, although the
    // entry is returned.
    e->actor = FieldCommActor_Add(sys->actorSys, objCode, e);
    return e;
  }
  return nullptr;
}

void FldCommActSys_DeleteActor(FldCommActSys *sys, u32 playerId) {
  for (u32 i = 0; i < sys->capacity; i++) {
    FldCommActEntry *e = &sys->entries[i];
    if (e->actor && e->playerId == playerId) {
      ResetEntry(e);
      return;
    }
  }
}

// Start with *cursor at 0 and call again with the same cursor for further hits. It moves on before
// the test, so a hit in entry 2 leaves it at 3 and the next call resumes there.
BOOL FldCommActSys_FindActor(FldCommActSys *sys, s32 x, s32 y, s32 z, u32 *playerId, u32 *cursor) {
  while (*cursor < sys->capacity) {
    FldCommActEntry *e = &sys->entries[(*cursor)++];
    if (!e->actor || FldAct_GetGPosY(e->actor) != y) continue;
    if (CheckActorVolumeOverGPos(e->actor, x, z, TRUE)) {
      *playerId = e->playerId;
      return TRUE;
    }
  }
  return FALSE;
}

FieldActor *FieldCommActor_Add(FldActSys *actorSys, u16 objCode, FldCommActEntry *entry) {
  ZoneNPC def{};
  def.id = COMM_ACTOR_ID;
  def.objCode = objCode;
  def.movement = COMM_ACTOR_MOVE_CODE;
  def.script = COMM_ACTOR_SCRIPT;
  def.areaWidth = def.areaHeight = COMM_ACTOR_AREA;
  FieldActor *a = CreateNewActorByEntityNoWKOBJCODE(actorSys, &def, 0);
  if (!a) return nullptr;
  // Has to come after creation: FieldCommActor_MoveInit clears the work and would wipe the
  // pointer.
  FieldCommActor_SetMoveWork(a, entry);
  SetActorWPosAll(a, entry->pos, FieldCommActor_ConvertDir((u32)*entry->dir));
  // The height comes with the linked player's position, so the actor must not work out its own
  // from the ground.
  FldAct_SetHeightCalcDisabled(a, TRUE);
  FldAct_SetMapAttrDisabled(a, TRUE);
  SetActorFlag32(a, TRUE);
  SetActorCollisionEnabled(a, FALSE);
  FldAct_SetIgnoreDisableAll(a, TRUE);
  FldAct_SetMoveBitAttrEffectOff(a, TRUE);
  return a;
}

void FieldCommActor_SetMoveWork(FieldActor *actor, FldCommActEntry *entry) {
  MoveCodeWork<CommActorWork>(actor)->entry = entry;
}

u32 FieldCommActor_ConvertDir(u32 dir) { return dir; }

void FieldCommActor_MoveInit(FieldActor *actor) { MoveCodeClearWork<CommActorWork>(actor); }

void FieldCommActor_Move(FieldActor *actor) {
  const FldCommActEntry *e = MoveCodeWork<CommActorWork>(actor)->entry;

  // The work is empty between FieldCommActor_MoveInit and FieldCommActor_SetMoveWork.
  if (!e) return;
  CheckSetActorFaceDir(actor, FieldCommActor_ConvertDir((u32)*e->dir));
  VEC_Vec now;
  CopyActorWPos(actor, &now);
  const VEC_Vec &to = *e->pos;
  if (now.x != to.x || now.y != to.y || now.z != to.z) {
    // The actor is put straight on the new position; the draw status alone makes it look like
    // walking.
    SetActorWPosValue(actor, &to);
    u16 status = DRAW_WALK_8F;
    const u16 obj = FldAct_GetObjCode(actor);
    // Sum of the x and z distances, height left out, in 64 bits so that far-apart positions can't
    // overflow. A move of 0x3000 in x and 0x1000 in z gives 0x4000 and just counts as a dash.
    const s64 moved = std::llabs((s64)to.x - now.x) + std::llabs((s64)to.z - now.z);
    if (e->dashAnim && (obj == OBJ_DASHING_A || obj == OBJ_DASHING_B) && moved >= kDashDistance) status = DRAW_DASH;
    FldAct_SetDrawStatus(actor, status);
  } else {
    FldAct_SetDrawStatus(actor, DRAW_STAND);
  }
  // The pointer is optional, and only the value 1 hides the actor.
  if (e->hidden) SetActorHidden(actor, *e->hidden == 1);
}

void FieldCommActor_MoveDelete(FieldActor *actor) {
  // Tells ResetEntry that the actor is already going, so it only clears the slot.
  if (FldCommActEntry *e = MoveCodeWork<CommActorWork>(actor)->entry) e->deleted = 1;
}

} // namespace QZ_NS
