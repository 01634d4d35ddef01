// The field player: the field makes it with the zone's actors and frees it at
// the close; the map controller drives it once a frame; events ask it where
// the player stands and what lies ahead. What differs between grid and rail
// maps goes to the controller of the zone's resolved type.
#include "m1/field_player.h"

#include "fx/fx.h"
#include "m1/event_work.h"
#include "m1/field_actor_grid.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_nogrid_mapper.h"
#include "m1/field_player_grid.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/map_tile.h"

namespace QZ_NS {

namespace {

// The type is asked of the field on each call and not kept in the player. Any type other than grid
// counts as rail, and the result decides whether player->grid or player->rail is used, so the
// matching Init call must have run before a method that branches on it.
BOOL OnRail(FieldPlayer *p) { return Field_GetResolvedControllerTypeID(p->field) != FIELDMAP_CTRL_TYPE_GRID; }
FldActor *ActorOf(FieldPlayer *p) { return FieldPlayerCore_GetActor(p->core); }

}  // namespace

// Makes only the shared core. The grid and rail pointers are not set here, and FieldPlayer_Free
// tests them for null, so it depends on the block coming back zeroed.
FieldPlayer *FieldPlayer_Create(PlayerState *state, Field *field, const VEC_Vec *pos, u32 sex, HeapID heap) {
  auto *p = (FieldPlayer *)QJL_HeapAllocate(heap, sizeof(FieldPlayer), TRUE, __FILE_NAME__, __LINE__);
  p->field = field;
  p->core = FieldPlayerCore_Create(state, field, pos, sex, heap);
  return p;
}

// Needs the core, so it comes after FieldPlayer_Create. The pointer is simply overwritten, so it
// is meant to run once per player.
void FieldPlayer_InitGrid(FieldPlayer *player, HeapID heap) { player->grid = FieldPlayerGrid_Create(player->core, heap); }
void FieldPlayer_InitRail(FieldPlayer *player, HeapID heap) { player->rail = FieldPlayerRail_Create(player->core, heap); }

void FieldPlayer_UpdateGridMovement(FieldPlayer *player, u32 keysPressed, u32 keysHeld, u32 runningShoes) {
  FieldPlayerGrid_UpdateMovement(player->grid, keysPressed, keysHeld, runningShoes);
}

void FieldPlayer_UpdateRailMovement(FieldPlayer *player, u32 keysPressed, u32 keysHeld) {
  FieldPlayerRail_UpdateMovement(player->rail, keysPressed, keysHeld);
}

// The controllers were created around the core, so they go before it, and the struct that holds
// the pointers goes last. Either controller may be absent, since a zone need only have made the
// one it uses.
void FieldPlayer_Free(FieldPlayer *player) {
  if (player->grid) FieldPlayerGrid_Free(player->grid);
  if (player->rail) FieldPlayerRail_Delete(player->rail);
  FieldPlayerCore_Free(player->core);
  QJL_HeapFree(player);
}

// The player state always holds the actor's last position.
void FieldPlayer_SyncState(FieldPlayer *player) {
  PlayerState *state = FieldPlayerCore_GetPlayerState(player->core);
  FldActor *a = ActorOf(player);
  PlayerState_SetWPos(state, GetMModelWPosPtr(a));
  PlayerState_SetRotationByDir(state, (u32)GetActorFaceDir(a));
  // Only a rail map writes a rail location. On a grid map the location already in the state is
  // left as it was, and the flag alone tells a reader not to use it.
  if (OnRail(player)) {
    RailLocation rail;
    GetActorRailPos(a, &rail);
    PlayerState_SetRailPos(state, &rail);
    PlayerState_SetIsRail(state, 1);
  } else {
    PlayerState_SetIsRail(state, 0);
  }
}

FldActor *FieldPlayer_GetActor(FieldPlayer *player) { return ActorOf(player); }
Field *FieldPlayer_GetField(FieldPlayer *player) { return FieldPlayerCore_GetField(player->core); }
GSYS *FieldPlayer_GetGameSystem(FieldPlayer *player) { return FieldPlayerCore_GetGameSystem(player->core); }
void FieldPlayer_GetWPos(FieldPlayer *player, VEC_Vec *out) { FieldPlayerCore_GetWPos(player->core, out); }
void FieldPlayer_SetWPos(FieldPlayer *player, const VEC_Vec *pos) { FieldPlayerCore_SetWPos(player->core, pos); }
s32 FieldPlayer_GetFaceDir(FieldPlayer *player) { return FieldPlayerCore_GetFaceDir(player->core); }
void FieldPlayer_SetDirection(FieldPlayer *player, s32 dir) { FieldPlayerCore_SetDirection(player->core, dir); }
u32 FieldPlayer_GetExState(FieldPlayer *player) { return FieldPlayerCore_GetExState(player->core); }
// Writes the state value only. The sprite, the music and the ride effect follow when a form row is
// run through FieldPlayer_SetSpecialSeq.
void FieldPlayer_SetSpecialState(FieldPlayer *player, u32 exState) { FieldPlayerCore_SetExState(player->core, exState); }
u32 FieldPlayer_GetSex(FieldPlayer *player) { return FieldPlayerCore_GetSex(player->core); }
u32 FieldPlayer_GetMoveDirByKey(FieldPlayer *player, u32 keysHeld) { return FieldPlayerCore_GetMoveDirByKey(player->core, keysHeld); }
u32 FieldPlayer_GetMoveStatus(FieldPlayer *player) { return FieldPlayerCore_GetMoveStatus(player->core); }
u32 FieldPlayer_GetMoveObserveStatus(FieldPlayer *player) { return FieldPlayerCore_GetMoveObserveStatus(player->core); }
// Each bit names a row of form steps, and setting them restarts the progress from the first step.
// Afterwards either call FieldPlayer_StepFormChange once a frame until it answers TRUE, or
// FieldPlayer_FinishFormChange to run the row at once.
void FieldPlayer_SetSpecialSeq(FieldPlayer *player, u32 bits) { FieldPlayerCore_SetSpecialSeq(player->core, bits); }
BOOL FieldPlayer_StepFormChange(FieldPlayer *player) { return FieldPlayerCore_StepFormChange(player->core); }
u32 FieldPlayer_FinishFormChange(FieldPlayer *player) { return FieldPlayerCore_FinishFormChange(player->core); }

// Bit 0 picks the on-foot row. Its single step sets the done flag by itself, so the finish call
// completes here without waiting for a later frame.
void FieldPlayer_ChangeToNormalForm(FieldPlayer *player) {
  FieldPlayerCore_SetSpecialSeq(player->core, 1);
  FieldPlayerCore_FinishFormChange(player->core);
}

void FieldPlayer_SetRideEffect(FieldPlayer *player, FldEffTask *task) { FieldPlayerCore_SetRideEffect(player->core, task); }
FldEffTask *FieldPlayer_GetRideEffect(FieldPlayer *player) { return FieldPlayerCore_GetTerrainEffectTCB(player->core); }
// Besides changing the sprite, this stores the code in the player state, so that a core created
// later from that state takes it instead of the one its ex state would give.
void FieldPlayer_ForceObjCode(FieldPlayer *player, u16 code) { FieldPlayerCore_ForceObjCode(player->core, code); }
// Drops the stored code only; the sprite on show stays until something else changes it.
void FieldPlayer_ClearObjCode(FieldPlayer *player) { FieldPlayerCore_ClearObjCode(player->core); }
BOOL FieldPlayer_CheckFormModel(FieldPlayer *player) { return FieldPlayerCore_CheckFormModel(player->core); }
BOOL FieldPlayer_CheckAnimePaused(FieldPlayer *player) { return FieldPlayerCore_CheckAnimePaused(player->core); }
u32 FieldPlayer_DeriveExState(FieldPlayer *player) { return FieldPlayerCore_DeriveExState(player->core); }
// Counts its own calls, so it is meant to be polled once a frame: the answer turns TRUE on the
// second call that finds the billboard.
BOOL FieldPlayer_WaitModelReady(FieldPlayer *player) { return FieldPlayerCore_WaitModelReady(player->core); }

void FieldPlayer_ForceBrake(FieldPlayer *player) {
  if (OnRail(player)) FieldPlayerRail_ForceBrake(player->rail);
  else FieldPlayerGrid_ForceBrake(player->grid);
}

BOOL FieldPlayer_IsBraking(FieldPlayer *player) {
  return OnRail(player) ? FieldPlayerRail_IsBraking(player->rail) : FieldPlayerGrid_IsBraking(player->grid);
}

// A slide or a catwalk exit counts as moving, whatever the core saw.
void FieldPlayer_UpdateActionStatusObserver(FieldPlayer *player) {
  // The || belongs to the grid arm of the conditional: on a grid map either a constant move or a
  // catwalk exit is enough.
  const BOOL forced = OnRail(player) ? FieldPlayerRail_IsForcedMove(player->rail)
                                     : FieldPlayerGrid_IsConstMoving(player->grid) || FieldPlayerGrid_IsCatwalkExiting(player->grid);
  // While the move is forced the core's observer does not run, so no start or end is reported. The
  // forced value stays behind as the previous status, so the first ordinary update after it can
  // still report the end of a step.
  if (forced) FieldPlayerCore_ForceMoveObserveStatus(player->core, PLAYER_OBSERVE_MOVING);
  else FieldPlayerCore_UpdateActionStatusObserver(player->core);
}

// There is no contact event on a rail map, whatever the keys and trigger bits say.
GameEvent *FieldPlayer_CheckObjContactEvent(FieldPlayer *player, u32 keysPressed, u32 keysHeld, u32 triggerBits) {
  if (OnRail(player)) return nullptr;
  return FieldPlayerGrid_CheckObjContactEvent(player->grid, keysPressed, keysHeld, triggerBits);
}

u32 FieldPlayer_GetTileTypeUnder(FieldPlayer *player) {
  FldActor *a = ActorOf(player);
  if (OnRail(player)) {
    RailLocation rail;
    GetActorRailPos(a, &rail);
    return FldAct_GetRailTileAtLocation(a, &rail);
  }
  return GetTileTypeAtPos(Field_GetG3DMapper(player->field), GetMModelWPosPtr(a));
}

// On a rail the neighbour is another rail location. On a grid it is the tile one step from the
// actor's tile, turned into a world position for the mapper to look up.
u32 FieldPlayer_GetTileTypeInDir(FieldPlayer *player, u32 dir) {
  FldActor *a = ActorOf(player);
  if (OnRail(player)) {
    RailLocation rail;
    GetActorRailPosForDir(a, dir, &rail);
    return FldAct_GetRailTileAtLocation(a, &rail);
  }
  VEC_Vec p;
  FieldPlayer_GetWPosInDir(player, dir, &p);
  return GetTileTypeAtPos(Field_GetG3DMapper(player->field), &p);
}

void FieldPlayer_GetWPosInDir(FieldPlayer *player, u32 dir, VEC_Vec *out) {
  FldActor *a = ActorOf(player);
  if (!OnRail(player)) {
    // Starts from the actor's tile and not its world position, so a step in progress does not
    // shift the result.
    const s32 x = GetGPosX(a) + GetDirectionVectorCompX((s32)dir), z = GetGPosZ(a) + GetDirectionVectorCompZ((s32)dir);
    ConvGXZToVector(x, z, out);
    // The height is the actor's own, not that of the tile ahead. A grid unit is 16 world units and
    // fx32 has 12 fraction bits, hence the shift by 16: height 2 becomes 0x20000, which is 32.0.
    out->y = (FX_fx32)((u32)FldAct_GetGPosY(a) << 16);
    return;
  }
  FieldRailSystem *rails = FieldNoGridMapper_GetRailSystem(Field_GetNoGridMapper(player->field));
  RailLocation rail;
  GetActorRailPos(a, &rail);
  FieldRailSystem_CalcLocationWPos(rails, &rail, out);
  // The direction vector is fixed point with 0x1000 as 1.0, and FX_Mul scales it by the length of
  // one rail unit. With a component of 0x1000 and a unit length of 0x10000, that axis moves by the
  // full 0x10000.
  s16 v[3] = {};
  FldAct_GetRailDirVector(a, dir, v);
  const FX_fx32 step = FieldRailSystem_GetUnitLength(rails);
  out->x += FX_Mul(v[0], step);
  out->y += FX_Mul(v[1], step);
  out->z += FX_Mul(v[2], step);
}

FldActor *FieldPlayer_GetActorInFront(FieldPlayer *player) {
  FldActor *a = ActorOf(player);
  if (OnRail(player)) {
    RailLocation rail;
    FldAct_GetRailFrontLocation(a, &rail);
    return FindActorByRailPos(GetActorMModelSystem(a), &rail, 0);
  }
  s32 x = 0, y = 0, z = 0;
  GetPlayerGPosPlusDir(player, (u32)GetActorFaceDir(a), &x, &y, &z);
  // Only x and z are passed on, so the height worked out above plays no part.
  // FieldPlayer_GetActorInFrontEx is the variant that takes height into account.
  return GetFirstActorOnGPos(GetActorMModelSystem(a), x, z, FALSE);
}

// The height range matters on grid maps only; on a rail it is ignored and the plain search
// answers.
FldActor *FieldPlayer_GetActorInFrontEx(FieldPlayer *player, FX_fx32 heightRange) {
  if (OnRail(player)) return FieldPlayer_GetActorInFront(player);
  FldActor *a = ActorOf(player);
  s32 x = 0, y = 0, z = 0;
  GetPlayerGPosPlusDir(player, (u32)GetActorFaceDir(a), &x, &y, &z);
  // The search takes the height in fx32, so the grid height is scaled back up by 16 units of 4096
  // each.
  return FindActorByGPos(GetActorMModelSystem(a), x, z, (FX_fx32)((u32)y << 16), heightRange, FALSE);
}

// On a rail map nothing is written to the outputs, so a caller that may be on one must set them
// beforehand.
void FieldPlayer_GetGPosInFront(FieldPlayer *player, s32 *x, s32 *y, s32 *z) {
  GetPlayerGPosPlusDir(player, (u32)FieldPlayer_GetFaceDir(player), x, y, z);
}

void GetPlayerGPosPlusDir(FieldPlayer *player, u32 dir, s32 *x, s32 *y, s32 *z) {
  // A rail has no tile ahead, and the outputs keep whatever the caller put in them. That is why
  // the callers here start theirs at zero.
  if (OnRail(player)) return;
  FldActor *a = ActorOf(player);
  *x = GetGPosX(a) + GetDirectionVectorCompX((s32)dir);
  *y = FldAct_GetGPosY(a);
  *z = GetGPosZ(a) + GetDirectionVectorCompZ((s32)dir);
}

// On a grid the result has length 1.0: a component of 1 becomes 0x10000 and normalising brings it
// to 0x1000. The rail vector is passed on as it comes, without normalising.
void FieldPlayer_GetMoveOffsetInDir(FieldPlayer *player, u32 dir, VEC_Vec *out) {
  if (OnRail(player)) {
    s16 v[3] = {};
    FldAct_GetRailDirVector(ActorOf(player), dir, v);
    *out = {v[0], v[1], v[2]};
    return;
  }
  *out = {GetDirectionVectorCompX((s32)dir) << 16, 0, GetDirectionVectorCompZ((s32)dir) << 16};
  VEC_Normalize(out, out);
}

// Catwalks and the forced moves below belong to the grid controller, so on a rail map these calls
// do nothing or answer 0.
void FieldPlayer_InterruptCatwalkBalance(FieldPlayer *player, BOOL keepCount) {
  if (!OnRail(player)) FieldPlayerGrid_InterruptCatwalkBalance(player->grid, keepCount);
}

void FieldPlayer_StopGridForcedMove(FieldPlayer *player) {
  if (!OnRail(player)) FieldPlayerGrid_StopForcedMove(player->grid);
}

u32 FieldPlayer_GetVerticalMoveOnlyFlag(FieldPlayer *player) {
  return OnRail(player) ? 0 : FieldPlayerGrid_GetVerticalMoveOnlyFlag(player->grid);
}

void FieldPlayer_SetVerticalMoveOnlyFlag(FieldPlayer *player, u32 v) {
  if (!OnRail(player)) FieldPlayerGrid_SetVerticalMoveOnlyFlag(player->grid, v);
}

BOOL FieldPlayer_IsCatwalkExiting(FieldPlayer *player) {
  return OnRail(player) ? FALSE : FieldPlayerGrid_IsCatwalkExiting(player->grid);
}

void FieldPlayer_FinishCatwalkExit(FieldPlayer *player) {
  // The height is put right only if the exiting flag is set, so the call does nothing for a player
  // who is not leaving a catwalk.
  if (!OnRail(player) && FieldPlayerGrid_CheckCatwalkExitingFlag(player->grid))
    FieldPlayerGrid_SanitizeHeightMismatch(player->grid);
}

// From here down to FieldPlayer_GetRailWorldPos the calls go to the rail controller without asking
// the map type. The caller must know that FieldPlayer_InitRail has run.
void FieldPlayer_AttachRailActor(FieldPlayer *player, const void *railPos) { FieldPlayerRail_AttachActor(player->rail, railPos); }
void FieldPlayer_ClearRailUnit(FieldPlayer *player) { FieldPlayerRail_ClearRailUnit(player->rail); }
BOOL FieldPlayer_IsRailForcedMove(FieldPlayer *player) { return FieldPlayerRail_IsForcedMove(player->rail); }
void *FieldPlayer_GetRailUnit(FieldPlayer *player) { return FieldPlayerRail_GetRailUnit(player->rail); }
void FieldPlayer_SetRailPos(FieldPlayer *player, const void *railPos) { FieldPlayerRail_SetRailPos(player->rail, railPos); }
void FieldPlayer_GetRailPos(FieldPlayer *player, void *out) { FieldPlayerRail_GetRailPos(player->rail, out); }
void FieldPlayer_GetRailPosInDir(FieldPlayer *player, u32 dir, void *out) { FieldPlayerRail_GetRailPosInDir(player->rail, dir, out); }
void FieldPlayer_GetRailWorldPos(FieldPlayer *player, VEC_Vec *out) { FieldPlayerRail_GetWorldPos(player->rail, out); }
// Null until FieldPlayer_InitGrid has run.
FieldPlayerGrid *FieldPlayer_GetGrid(FieldPlayer *player) { return player->grid; }
void FieldPlayer_GetGPos(FieldPlayer *player, s32 *x, s32 *y, s32 *z) { FldAct_GetGPos(ActorOf(player), x, y, z); }

BOOL FieldPlayer_CheckNotWaterForm(FieldPlayer *player) {
  const u32 ex = FieldPlayer_GetExState(player);
  return ex != PLAYER_EXSTATE_SURF && ex != PLAYER_EXSTATE_DIVE;
}

// Surfing can begin only from a form that is not already in the water; after that the pair of
// tiles decides.
BOOL CheckSurfHeightAllow(FieldPlayer *player, u32 tileUnder, u32 tileAhead) {
  if (!FieldPlayer_CheckNotWaterForm(player)) return FALSE;
  return CheckSurfBeginTiles(tileUnder, tileAhead);
}

// Three conditions must hold: the tile underfoot does not block, the player is surfing, and the
// tile ahead is of the waterfall class. A player on foot or diving gets FALSE even when facing
// one.
BOOL CheckCanInteractWaterfall(FieldPlayer *player, u32 tileUnder, u32 tileAhead) {
  if (MapTile_BlocksCollision(tileUnder) || FieldPlayer_GetExState(player) != PLAYER_EXSTATE_SURF) return FALSE;
  return IsTileWaterfall(GetTileClass(tileAhead));
}

BOOL FieldPlayer_CheckRunningShoesFlag(FieldPlayer *player) {
  GameData *gd = GSYS_GetGameData(FieldPlayer_GetGameSystem(player));
  return EventWork_FlagGet(GameData_GetEventWork(gd), PLAYER_RUNNING_SHOES_FLAG) ? TRUE : FALSE;
}

}  // namespace QZ_NS
