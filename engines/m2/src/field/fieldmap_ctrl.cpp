// The map controllers of grid maps and rail maps: how the player is put in
// place when the map loads and moved by the keys each frame without an event.
#include "m2/fieldmap.h"

#include <cstring>

#include "m2/comm_player.h"
#include "m2/field_actor.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_player.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/player_save.h"

namespace QZ_NS {

// Create fills heapId and field only. updateDisabled keeps what the allocation gave it until
// FieldmapCtrlGrid_SetUpdateDisable writes it.
struct FieldmapCtrlGridWork {
  u16 heapId;
  Field *field;
  u32 unused;
  u32 updateDisabled;
};

struct FieldmapCtrlNoGridWork {
  FieldPlayer *player;
};

// Gives null when the field has no player, so callers test the result before touching the actor.
static FieldActor *PlayerActor(Field *field) {
  FieldPlayer *p = Field_GetPlayer(field);
  return p ? FieldPlayer_GetActor(p) : nullptr;
}

static VEC_Vec *PlayerWPos(Field *field) {
  FieldActor *a = PlayerActor(field);
  return a ? GetMModelWPosPtr(a) : nullptr;
}

// ---------------------------------------------------------------- grid maps

void FieldmapCtrlGrid_Create(Field *field, VEC_Vec *, u16 dir) {
  // The position argument is ignored for grid maps. The controller is stored even without a
  // player, and Update then returns early.
  const HeapID heap = Field_GetHeapID(field);
  FieldmapCtrlGridWork *w = (FieldmapCtrlGridWork *)QJL_HeapAlloc(heap, sizeof(FieldmapCtrlGridWork), TRUE);
  w->heapId = (u16)heap;
  w->field = field;
  if (FieldActor *a = PlayerActor(field)) CheckSetActorFaceDir(a, dir);
  if (FieldPlayer *p = Field_GetPlayer(field)) FieldPlayer_InitGrid(p, heap);
  // The field receives a pointer obtained from the actor, or null when there is no player or
  // actor.
  Field_SetPlayerPosPtr(field, PlayerWPos(field));
  Field_SetController(field, w);
}

void FieldmapCtrlGrid_Update(Field *field, VEC_Vec *) {
  FieldmapCtrlGridWork *w = (FieldmapCtrlGridWork *)Field_GetController(field);
  FieldPlayer *p = Field_GetPlayer(field);
  // A nonzero updateDisabled skips the whole movement call, so keys pressed meanwhile never reach
  // the player.
  if (!w || w->updateDisabled || !p) return;
  FieldPlayer_UpdateGridMovement(p, GCTX_HIDGetPressedKeys(), GCTX_HIDGetHeldKeys(),
                                 FieldPlayer_CheckRunningShoesFlag(p));
}

void FieldmapCtrlGrid_Free(Field *field) {
  if (void *w = Field_GetController(field)) QJL_HeapFree(w);
  // Clearing the pointer makes a second Free skip the heap call and makes Update return at its
  // null test.
  Field_SetController(field, nullptr);
}

VEC_Vec *FieldmapCtrlGrid_GetPos(Field *field) { return PlayerWPos(field); }

void FieldmapCtrlGrid_SetUpdateDisable(Field *field, BOOL disabled) {
  // Only a grid controller has the flag.
  if (Field_GetControllerTypeID(field) != FIELD_CTRL_GRID) return;
  // Any nonzero BOOL is stored as 1.
  if (FieldmapCtrlGridWork *w = (FieldmapCtrlGridWork *)Field_GetController(field)) w->updateDisabled = disabled ? 1 : 0;
}

// ---------------------------------------------------------------- rail maps

void FieldmapCtrlNoGrid_Create(Field *field, VEC_Vec *pos, u16 dir) {
  // Here pos is an output: it receives the world position worked out from the saved rail location,
  // and its incoming value is not read.
  const HeapID heap = Field_GetHeapID(field);
  FieldmapCtrlNoGridWork *w = (FieldmapCtrlNoGridWork *)QJL_HeapAlloc(heap, sizeof(FieldmapCtrlNoGridWork), TRUE);
  FieldPlayer *p = Field_GetPlayer(field);
  w->player = p;
  if (p) {
    FieldPlayer_CreateNogrid(p, heap);
    // The camera parent is the player's rail work, so this has to follow FieldPlayer_CreateNogrid.
    if (FieldNoGridMapper *m = Field_GetNoGridMapper(field))
      FieldNoGridMapper_SetCameraParent(m, FieldPlayer_GetNogridRailWork(p));
  }
  // Stored before the return for a missing player, so that Free can still release the work.
  Field_SetController(field, w);
  Field_SetPlayerPosPtr(field, PlayerWPos(field));
  if (!p) return;
  RailLocation loc;
  std::memcpy(&loc, PlayerState_GetRailPos(GSYS_GetPlayerState(Field_GetGameSystem(field))), sizeof loc);
  // The rail position must be set first, because the world position read next is derived from it
  // and then written back to the player.
  FieldPlayer_SetRailPos(p, &loc);
  FieldPlayer_GetRailWorldPos(p, pos);
  FieldPlayer_SetWPos(p, pos);
  FieldPlayer_SetDirection(p, dir);
}

void FieldmapCtrlNoGrid_Update(Field *field, VEC_Vec *) {
  FieldmapCtrlNoGridWork *w = (FieldmapCtrlNoGridWork *)Field_GetController(field);
  if (!w || !w->player) return;
  FieldPlayer_UpdateRailMovement(w->player, GCTX_HIDGetPressedKeys(), GCTX_HIDGetHeldKeys());
}

void FieldmapCtrlNoGrid_Free(Field *field) {
  if (void *w = Field_GetController(field)) QJL_HeapFree(w);
  Field_SetController(field, nullptr);
}

VEC_Vec *FieldmapCtrlNoGrid_GetPos(Field *field) { return PlayerWPos(field); }

} // namespace QZ_NS
