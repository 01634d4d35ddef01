// The field's handle on the player: owns the core and the grid or rail
// mover, answers every question about the player from the mover the map
// uses now (asked on each call, since a hybrid map switches), keeps the
// appearance table and looks at the tile and actor ahead.
#include "m2/field_player.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_rail.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/map_tile.h"
#include "m2/player_save.h"
#include "m2/services.h"

namespace QZ_NS {

// Indexed by sex, then by form slot. Each entry pairs an objCode with an exState, so the table
// serves as a direct lookup by slot and as a search in either direction. A slot number and an
// exState value are different things; do not pass one for the other.
QZ_MACHDATA PlayerSpriteEntry PLAYER_SPRITE_MAP[PLAYER_SEXES][PLAYER_FORM_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "field_player_PLAYER_SPRITE_MAP", PLAYER_SPRITE_MAP, "u16*2")

enum : u32 { NO_TILE = 0xFFFFFFFF, DIR_NONE_UNDER = 9 };
// 1.0 in fixed point with 12 fraction bits: a direction component of -1 becomes -4096.
enum : s32 { FX_ONE = 4096 };

// Whatever is not the grid controller counts as rail. The type is read from the field on each
// call, so the answer can change between two calls on a hybrid map and must not be cached.
static BOOL OnRail(FieldPlayer *p) { return Field_GetResolvedControllerTypeID(p->field) != FIELD_CTRL_GRID; }

// ---------------------------------------------------------------- life

FieldPlayer *FieldPlayer_Create(PlayerState *state, Field *field, const VEC_Vec *pos, u32 sex, HeapID heap) {
  // Later code tests grid and rail for null to learn which movers exist. Nothing here sets them,
  // so the block has to come back cleared from the allocation.
  FieldPlayer *p = (FieldPlayer *)QJL_HeapAlloc(heap, sizeof(FieldPlayer), TRUE);
  p->field = field;
  p->core = FieldPlayerCore_Create(state, field, pos, sex, heap);
  return p;
}

// Needs the core, so it comes after FieldPlayer_Create. Call it once per player: a mover already
// stored would be overwritten, not freed. The same holds for the rail mover below.
void FieldPlayer_InitGrid(FieldPlayer *p, HeapID heap) { p->grid = FieldPlayerGrid_Create(p->core, heap); }
void FieldPlayer_CreateNogrid(FieldPlayer *p, HeapID heap) { p->rail = FieldPlayerRail_Create(p->core, heap); }

// The movers were created on top of the core, so they go first and the core after them. A map that
// used one kind of movement leaves the other pointer null, hence the tests.
void FieldPlayer_Free(FieldPlayer *p) {
  if (p->grid) FieldPlayerGrid_Free(p->grid);
  if (p->rail) FieldPlayerRail_Delete(p->rail);
  FieldPlayerCore_Free(p->core);
  QJL_HeapFree(p);
}

// Copies position and facing from the live actor into the saved state. With no actor the state
// keeps its former values instead of being filled with nonsense.
void FieldPlayer_SyncState(FieldPlayer *p) {
  PlayerState *state = FieldPlayerCore_GetPlayerState(p->core);
  FieldActor *a = FieldPlayerCore_GetActor(p->core);
  if (!a) return;
  CopyActorWPos(a, &state->pos);
  PlayerState_SetRotationByDir(state, (u32)GetActorFaceDir(a));
  if (OnRail(p)) {
    RailLocation loc;
    GetActorRailPos(a, &loc);
    PlayerState_SetRailPos(state, &loc);
    state->onRail = 1;
  } else {
    // The saved rail location is left as it was, so readers must look at onRail before they use
    // it.
    state->onRail = 0;
  }
}

void FieldPlayer_UpdateGridMovement(FieldPlayer *p, u32 pressed, u32 held, BOOL runningShoes) {
  FieldPlayerGrid_UpdateMovement(p->grid, pressed, held, runningShoes);
}
void FieldPlayer_UpdateRailMovement(FieldPlayer *p, u32 pressed, u32 held) {
  FieldPlayerRail_UpdateMovement(p->rail, pressed, held);
}

// ---------------------------------------------------------------- movement state

void FieldPlayer_UpdateActionStatusObserver(FieldPlayer *p) {
  BOOL forced;
  // A mover that does not exist counts as not forced, and the core then works the status out as
  // usual.
  if (OnRail(p)) forced = p->rail && FieldPlayerRail_IsForcedMove(p->rail);
  else forced = p->grid && (FieldPlayerGrid_IsConstMoving(p->grid) || FieldPlayerGrid_IsCatwalkExiting(p->grid));
  // While the mover drives the player the status is pinned to RUNNING, so no start or end of a
  // step is reported. When control returns, the core continues from RUNNING and can still report
  // ENDED for the last step.
  if (forced) FieldPlayerCore_ForceMoveObserveStatus(p->core, PLAYER_OBSERVE_RUNNING);
  else FieldPlayerCore_UpdateActionStatusObserver(p->core);
}

// The two movers have different reasons to be busy: a blocked walk on rails, braking on the grid.
// FieldPlayer_ForceBrake ends the matching condition. Without a mover the answer is FALSE.
BOOL FieldPlayer_CheckMoveBusy(FieldPlayer *p) {
  if (OnRail(p)) return p->rail && FieldPlayerRail_IsBlocked(p->rail);
  return p->grid && FieldPlayerGrid_IsBraking(p->grid);
}

void FieldPlayer_ForceBrake(FieldPlayer *p) {
  if (OnRail(p)) {
    if (p->rail) FieldPlayerRail_EndBlockedWalk(p->rail);
  } else if (p->grid) {
    FieldPlayerGrid_ForceBrake(p->grid);
  }
}

// Null means no event, and that is also the answer on rails or before the grid mover exists.
GameEvent *FieldPlayer_CheckObjContactEvent(FieldPlayer *p, u32 pressed, u32 held, u32 flags) {
  if (OnRail(p) || !p->grid) return nullptr;
  return FieldPlayerGrid_CheckObjContactEvent(p->grid, pressed, held, flags);
}

// Grid-only: nothing on rail maps, whose grid mover may not exist.
static FieldPlayerGrid *GridNow(FieldPlayer *p) { return OnRail(p) ? nullptr : p->grid; }

void FieldPlayer_InterruptCatwalkBalance(FieldPlayer *p, BOOL keepCount) {
  if (FieldPlayerGrid *g = GridNow(p)) FieldPlayerGrid_InterruptCatwalkBalance(g, keepCount);
}
void FieldPlayer_StopGridForcedMove(FieldPlayer *p) {
  if (FieldPlayerGrid *g = GridNow(p)) FieldPlayerGrid_StopForcedMove(g);
}
void FieldPlayer_SetGridHopLanded(FieldPlayer *p) {
  if (FieldPlayerGrid *g = GridNow(p)) FieldPlayerGrid_SetVerticalMoveOnlyFlag(g);
}
u32 FieldPlayer_GetVerticalMoveOnlyFlag(FieldPlayer *p) {
  FieldPlayerGrid *g = GridNow(p);
  return g ? FieldPlayerGrid_GetVerticalMoveOnlyFlag(g) : 0;
}
// Uses the same catwalk-exit test as FieldPlayer_UpdateActionStatusObserver, so a hop in progress
// also counts as forced movement there.
BOOL FieldPlayer_IsGridHopping(FieldPlayer *p) {
  FieldPlayerGrid *g = GridNow(p);
  return g && FieldPlayerGrid_IsCatwalkExiting(g);
}
// Does nothing unless a hop is in progress, so a caller need not check first. The height is put
// right through the grid mover, not by writing the actor here.
void FieldPlayer_FinishGridHop(FieldPlayer *p) {
  FieldPlayerGrid *g = GridNow(p);
  if (g && FieldPlayerGrid_IsCatwalkExiting(g)) FieldPlayerGrid_SanitizeHeightMismatch(g);
}

// Rail-only forwards.
void FieldPlayer_AttachNogridActor(FieldPlayer *p, const RailLocation *loc) { FieldPlayerRail_AttachActor(p->rail, loc); }
// Precondition for this group: FieldPlayer_CreateNogrid has run. p->rail is handed on as it is,
// with no test of the map's mode.
void FieldPlayer_ResetNogrid(FieldPlayer *p) { FieldPlayerRail_ClearRailWork(p->rail); }
BOOL FieldPlayer_IsNogridForcedMove(FieldPlayer *p) { return FieldPlayerRail_IsForcedMove(p->rail); }
RailUnit *FieldPlayer_GetNogridRailWork(FieldPlayer *p) { return FieldPlayerRail_GetRailWork(p->rail); }
void FieldPlayer_SetRailPos(FieldPlayer *p, const RailLocation *loc) { FieldPlayerRail_SetRailPos(p->rail, loc); }
void FieldPlayer_GetNogridNextRailLocation(FieldPlayer *p, RailLocation *out) { FieldPlayerCore_GetRailPos(p->rail, out); }
void FieldPlayer_GetNogridLocationByDir(FieldPlayer *p, u32 dir, RailLocation *out) {
  FieldPlayerRail_GetRailLocationByDir(p->rail, dir, out);
}
void FieldPlayer_GetRailWorldPos(FieldPlayer *p, VEC_Vec *out) { FieldPlayerRail_GetWorldPos(p->rail, out); }
FieldPlayerGrid *FieldPlayer_GetGrid(FieldPlayer *p) { return p->grid; }

// ---------------------------------------------------------------- forwards to the core

void FieldPlayer_SetSpecialSeq(FieldPlayer *p, u32 mask) { FieldPlayerCore_SetSpecialSeq(p->core, mask); }
// Does as much as it can in this call and returns TRUE once the sequence has ended; meant to be
// called again until then. FieldPlayer_FinishFormChange instead loops to the end within one call.
BOOL FieldPlayer_StepFormChange(FieldPlayer *p) { return FieldPlayerCore_StepFormChange(p->core); }
s32 FieldPlayer_FinishFormChange(FieldPlayer *p) { return FieldPlayerCore_FinishFormChange(p->core); }
// Request first, then run: finishing works on the mask that was set last. The caller needs no
// stepping afterwards.
void FieldPlayer_ChangeToNormalForm(FieldPlayer *p) {
  FieldPlayer_SetSpecialSeq(p, PLAYER_SEQ_NONE);
  FieldPlayer_FinishFormChange(p);
}
void FieldPlayer_SetRideEffect(FieldPlayer *p, FldEffTask *e) { FieldPlayerCore_SetRideEffect(p->core, e); }
FldEffTask *FieldPlayer_GetRideEffect(FieldPlayer *p) { return FieldPlayerCore_GetTerrainEffectTCB(p->core); }
u32 FieldPlayer_GetMoveDirByKey(FieldPlayer *p, u32 held) { return FieldPlayerCore_GetMoveDirByKey(p->core, held); }
void FieldPlayer_GetWPos(FieldPlayer *p, VEC_Vec *out) { FieldPlayerCore_GetWPos(p->core, out); }
void FieldPlayer_SetWPos(FieldPlayer *p, const VEC_Vec *pos) { FieldPlayerCore_SetWPos(p->core, pos); }
u32 FieldPlayer_GetFaceDir(FieldPlayer *p) { return FieldPlayerCore_GetFaceDir(p->core); }
void FieldPlayer_SetDirection(FieldPlayer *p, u32 dir) { FieldPlayerCore_SetDirection(p->core, dir); }
Field *FieldPlayer_GetField(FieldPlayer *p) { return FieldPlayerCore_GetField(p->core); }
FieldActor *FieldPlayer_GetActor(FieldPlayer *p) { return FieldPlayerCore_GetActor(p->core); }
GameSystem *FieldPlayer_GetGameSystem(FieldPlayer *p) { return FieldPlayerCore_GetGameSystem(p->core); }
u32 FieldPlayer_GetSex(FieldPlayer *p) { return FieldPlayerCore_GetSex(p->core); }
u32 FieldPlayer_GetMoveStatus(FieldPlayer *p) { return FieldPlayerCore_GetMoveStatus(p->core); }
u32 FieldPlayer_GetMoveObserveStatus(FieldPlayer *p) { return FieldPlayerCore_GetMoveObserveStatus(p->core); }
u32 FieldPlayer_GetExState(FieldPlayer *p) { return FieldPlayerCore_GetExState(p->core); }
// Goes by the saved state, not by the look the actor wears, so a temporary pose on the water still
// counts as a water form.
BOOL FieldPlayer_CheckNotWaterForm(FieldPlayer *p) {
  const u32 state = FieldPlayer_GetExState(p);
  return state != PLAYER_EX_SURF && state != PLAYER_EX_DIVE;
}
// Writes the saved state alone. Look, music and ride effect stay as they are; a full change of
// form goes through FieldPlayer_SetSpecialSeq.
void FieldPlayer_SetSpecialState(FieldPlayer *p, u32 state) { FieldPlayerCore_SetExState(p->core, state); }
void FieldPlayer_ForceObjCode(FieldPlayer *p, u32 code) { FieldPlayerCore_ForceObjCode(p->core, code); }
void FieldPlayer_ClearObjCode(FieldPlayer *p) { FieldPlayerCore_ClearObjCode(p->core); }
BOOL FieldPlayer_CheckFormModel(FieldPlayer *p) { return FieldPlayerCore_CheckFormModel(p->core); }
u32 FieldPlayer_DeriveExState(FieldPlayer *p) { return FieldPlayerCore_DeriveExState(p->core); }
BOOL FieldPlayer_CheckAnimePaused(FieldPlayer *p) { return FieldPlayerCore_CheckAnimePaused(p->core); }
BOOL FieldPlayer_WaitModelReady(FieldPlayer *p) { return FieldPlayerCore_WaitModelReady(p->core); }

// ---------------------------------------------------------------- the appearance table

u16 FieldPlayer_GetObjCodeByForme(u32 sex, u32 slot) {
  // The sex comes from the save, the slot from scripts: outside the table
  // they read the fallback look.
  if (sex >= PLAYER_SEXES || slot >= PLAYER_FORM_SLOTS) return PLAYER_OBJCODE_FALLBACK;
  return PLAYER_SPRITE_MAP[sex][slot].objCode;
}

// Searches the row for the state. If several slots share one exState, the lowest slot wins; an
// unknown sex or state gives the fallback look.
u16 FieldPlayer_GetObjCodeByExState(u32 sex, u32 exState) {
  if (sex < PLAYER_SEXES)
    for (u32 i = 0; i < PLAYER_FORM_SLOTS; i++)
      if (PLAYER_SPRITE_MAP[sex][i].exState == exState) return PLAYER_SPRITE_MAP[sex][i].objCode;
  return PLAYER_OBJCODE_FALLBACK;
}

// Returns the slot index, not the entry's exState field, and searches both dimensions, so the sex
// need not be known. The first match wins.
u32 FieldPlayer_GetExStateByObjCode(u32 objCode) {
  for (u32 sex = 0; sex < PLAYER_SEXES; sex++)
    for (u32 i = 0; i < PLAYER_FORM_SLOTS; i++)
      if (PLAYER_SPRITE_MAP[sex][i].objCode == objCode) return i;
  return PLAYER_FORM_NONE;
}

// ---------------------------------------------------------------- positions and tiles

void FieldPlayer_GetGPos(FieldPlayer *p, s32 *x, s32 *y, s32 *z) {
  FieldActor *a = FieldPlayer_GetActor(p);
  *x = GetGPosX(a);
  *y = FldAct_GetGPosY(a);
  *z = GetGPosZ(a);
}

// On rails the outputs are left untouched, so callers must rule rails out first. The step changes
// x and z; y stays the player's own height, not that of the neighbouring tile. From (10, 2, 7)
// with a direction of (0, -1) the result is (10, 2, 6).
void GetPlayerGPosPlusDir(FieldPlayer *p, u32 dir, s32 *x, s32 *y, s32 *z) {
  if (OnRail(p)) return;
  FieldPlayer_GetGPos(p, x, y, z);
  *x += GetDirectionVectorCompX(dir);
  *z += GetDirectionVectorCompZ(dir);
}

void FieldPlayer_GetGPosInFront(FieldPlayer *p, s32 *x, s32 *y, s32 *z) {
  GetPlayerGPosPlusDir(p, FieldPlayer_GetFaceDir(p), x, y, z);
}

static FieldRailSystem *RailSystem(FieldPlayer *p) {
  return FieldNoGridMapper_GetRailSystem(Field_GetNoGridMapper(p->field));
}

// Turns the rail's unit offset into world units. Both factors have 12 fraction bits: an offset of
// 0x800 (0.5) at a scale of 0x10000 (16.0) gives 0x8000 (8.0).
static void ScaledDrawOffset(FieldPlayer *p, FieldActor *a, u32 dir, VEC_Vec *out) {
  VEC_Fx16 d;
  RailActor_GetDrawOffsetByDir(a, dir, &d);
  const FX_fx32 scale = FieldRailSystem_GetUnitScale(RailSystem(p));
  out->x = FX_Mul(d.x, scale);
  out->y = FX_Mul(d.y, scale);
  out->z = FX_Mul(d.z, scale);
}

void FieldPlayer_GetWPosInDir(FieldPlayer *p, u32 dir, VEC_Vec *out) {
  FieldActor *a = FieldPlayer_GetActor(p);
  if (OnRail(p)) {
    RailLocation loc;
    GetActorRailPos(a, &loc);
    FieldRailSystem_GetLocationPos(RailSystem(p), &loc, out);
    VEC_Vec off;
    // The location gives the point on the rail where the actor stands; the scaled offset then
    // moves it one step in dir.
    ScaledDrawOffset(p, a, dir, &off);
    out->x += off.x;
    out->y += off.y;
    out->z += off.z;
    return;
  }
  s32 x, y, z;
  GetPlayerGPosPlusDir(p, dir, &x, &y, &z);
  ConvGXZToVector(x, z, out);
  // ConvGXZToVector is given no height, so y is rebuilt from the grid height. Any fraction of a
  // grid unit in the player's real height is lost.
  out->y = y << GRID_SHIFT;
}

// A direction vector, not a position. On rails it is the raw offset, without the unit scale that
// FieldPlayer_GetWPosInDir applies; on the grid it is normalised to length 1.0.
void FieldPlayer_GetMoveOffsetInDir(FieldPlayer *p, u32 dir, VEC_Vec *out) {
  if (OnRail(p)) {
    VEC_Fx16 d;
    RailActor_GetDrawOffsetByDir(FieldPlayer_GetActor(p), dir, &d);
    *out = VEC_Vec{d.x, d.y, d.z};
    return;
  }
  const VEC_Vec v = {GetDirectionVectorCompX(dir) * FX_ONE, 0, GetDirectionVectorCompZ(dir) * FX_ONE};
  VEC_Normalize(&v, out);
}

// DIR_NONE_UNDER in dir asks for the tile the player stands on. When no tile is found the result
// is NO_TILE and the height 0, even if a rail location had already supplied a height.
u32 FieldPlayer_GetTileTypeInDirEx(FieldPlayer *p, u32 dir, FX_fx32 *height) {
  FieldActor *a = FieldPlayer_GetActor(p);
  u32 tile = NO_TILE;
  FX_fx32 h = 0;
  if (OnRail(p)) {
    RailLocation loc;
    BOOL found = TRUE;
    if (dir == DIR_NONE_UNDER) GetActorRailPos(a, &loc);
    else found = GetActorRailPosForDir(a, dir, &loc);
    // There may be no rail location in that direction; loc is then not to be read, and the tile
    // stays NO_TILE.
    if (found) {
      VEC_Vec pos;
      FieldRailSystem_GetLocationPos(RailSystem(p), &loc, &pos);
      h = pos.y;
      tile = FieldNoGridMapper_GetTileAtPos(Field_GetNoGridMapper(p->field), &loc);
    }
  } else {
    VEC_Vec pos;
    // Under the player the real world position is used, with its exact height; for a neighbour it
    // is rebuilt from grid coordinates.
    if (dir == DIR_NONE_UNDER) FieldPlayer_GetWPos(p, &pos);
    else FieldPlayer_GetWPosInDir(p, dir, &pos);
    MapTerrainBuf t;
    if (FieldG3DMapper_GetTerrain(Field_GetG3DMapper(p->field), &pos, &t)) {
      tile = t.attr;
      h = t.height;
    }
  }
  *height = tile == NO_TILE ? 0 : h;
  return tile;
}

u32 FieldPlayer_GetTileTypeInDir(FieldPlayer *p, u32 dir) {
  FX_fx32 h;
  return FieldPlayer_GetTileTypeInDirEx(p, dir, &h);
}

u32 FieldPlayer_GetTileTypeUnder(FieldPlayer *p) { return FieldPlayer_GetTileTypeInDir(p, DIR_NONE_UNDER); }

FieldActor *FieldPlayer_GetActorInFront(FieldPlayer *p) {
  FieldActor *a = FieldPlayer_GetActor(p);
  FldActSys *sys = GetActorMModelSystem(a);
  if (OnRail(p)) {
    RailLocation loc;
    RailActor_GetFrontLocation(a, &loc);
    return FindActorByRailPos(sys, &loc, FALSE);
  }
  s32 x, y, z;
  FieldPlayer_GetGPosInFront(p, &x, &y, &z);
  // Matches on x and z alone, so an actor at another height on the same tile is found too.
  // FieldPlayer_GetActorInFrontEx takes height into account.
  return GetFirstActorOnGPos(sys, x, z, FALSE);
}

FieldActor *FieldPlayer_GetActorInFrontEx(FieldPlayer *p, FX_fx32 heightRange) {
  if (OnRail(p)) return FieldPlayer_GetActorInFront(p);
  s32 x, y, z;
  FieldPlayer_GetGPosInFront(p, &x, &y, &z);
  // The grid height is shifted back to world units, since the range is given in those. On rails
  // the range has no effect.
  return FindActorByGPos(GetActorMModelSystem(FieldPlayer_GetActor(p)), x, z, y << GRID_SHIFT, heightRange, FALSE);
}

// Refused when already surfing or diving. Otherwise the pair of tiles must suit, and the water
// must be level with the player or lower by less than the limit: ground at 0x8000 and water at
// 0x8000 gives a drop of 0, which passes, while water at 0x9000 gives -0x1000, which fails.
BOOL CheckSurfHeightAllow(FieldPlayer *p, u32 dir) {
  const u32 ex = FieldPlayer_GetExState(p);
  if (ex == PLAYER_EX_SURF || ex == PLAYER_EX_DIVE) return FALSE;
  FX_fx32 hUnder, hAhead;
  const u32 under = FieldPlayer_GetTileTypeInDirEx(p, DIR_NONE_UNDER, &hUnder);
  const u32 ahead = FieldPlayer_GetTileTypeInDirEx(p, dir, &hAhead);
  if (!CheckSurfBeginTiles(under, ahead)) return FALSE;
  const FX_fx32 drop = hUnder - hAhead;
  return drop >= 0 && drop < (FX_fx32)SURF_HEIGHT_LIMIT;
}

// The caller supplies both tiles. A waterfall counts when the player is surfing, and a tile
// underneath that blocks collision rules it out.
BOOL CheckCanInteractWaterfall(FieldPlayer *p, u32 tileUnder, u32 tileAhead) {
  if (MapTile_BlocksCollision(tileUnder) || FieldPlayer_GetExState(p) != PLAYER_EX_SURF) return FALSE;
  return IsTileWaterfall(GetTileClass(tileAhead));
}

BOOL FieldPlayer_CheckRunningShoesFlag(FieldPlayer *p) {
  GameData *gd = GSYS_GetGameData(FieldPlayer_GetGameSystem(p));
  return EventWork_FlagGet(GameData_GetEventWork(gd), RUNNING_SHOES_FLAG) ? TRUE : FALSE;
}

} // namespace QZ_NS
