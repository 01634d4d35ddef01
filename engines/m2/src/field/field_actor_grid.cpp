// Position and direction arithmetic of actors on the grid. Directions come
// from actors, commands and files; one outside 0-3 steps nowhere and turns
// nowhere.
#include "m2/field_actor_grid.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include <cstring>

#include "m2/field_actor.h"
#include "m2/field_chunk_accessor.h"
#include "m2/actor_save.h"
#include "m2/map_tile.h"

namespace QZ_NS {

// Converts between tiles, world positions and directions, decides whether an actor may step onto a
// tile, and runs the per-frame update of grid actors. The update first retries missing height and
// terrain, then runs a command or the move code, and last applies start and end effects; bits in
// moveBits carry what is due from one step to the next. Each actor keeps its present tile in gpos
// and the one before in initGPos, and collision between actors tests both. The direction and angle
// tables are filled from loaded data.
QZ_MACHDATA static s32 DIRECTION_VEC_X[DIR_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_DIRECTION_VEC_X", DIRECTION_VEC_X, "s32")
QZ_MACHDATA static s32 DIRECTION_VEC_Z[DIR_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_DIRECTION_VEC_Z", DIRECTION_VEC_Z, "s32")
QZ_MACHDATA static u32 INV_DIR_TABLE[DIR_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_INV_DIR_TABLE", INV_DIR_TABLE, "u32")
QZ_MACHDATA static u16 DIRECTION_ANGLES[DIR_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_DIRECTION_ANGLES", DIRECTION_ANGLES, "u16")
QZ_MACHDATA static u8 ANGLE_SECTOR_QUARTERS[ANGLE_SECTORS];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_ANGLE_SECTOR_QUARTERS", ANGLE_SECTOR_QUARTERS, "u8")
QZ_MACHDATA static RotatedDirRow ROTATED_DIR_TABLE[ROTATED_DIR_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_ROTATED_DIR_TABLE", ROTATED_DIR_TABLE, "u8*4")

QZ_MACHDATA BOOL (*TILE_EXIT_BLOCK_CHECKS[DIR_COUNT])(u32) = {TileExitBlockCheck_Up, TileExitBlockCheck_Down,
                                                         TileExitBlockCheck_Left, TileExitBlockCheck_Right};
// The opposite of the exit table: an actor going up enters the next tile by its lower edge, so
// that tile gets the Down check.
QZ_MACHDATA BOOL (*TILE_ENTER_BLOCK_CHECKS[DIR_COUNT])(u32) = {TileExitBlockCheck_Down, TileExitBlockCheck_Up,
                                                          TileExitBlockCheck_Right, TileExitBlockCheck_Left};

s32 GetDirectionVectorCompX(u32 direction) { return direction < DIR_COUNT ? DIRECTION_VEC_X[direction] : 0; }
s32 GetDirectionVectorCompZ(u32 direction) { return direction < DIR_COUNT ? DIRECTION_VEC_Z[direction] : 0; }
u32 GetInverseDirection(u32 direction) { return direction < DIR_COUNT ? INV_DIR_TABLE[direction] : direction; }

// A difference in x wins over z: from (0,0) to (1,-5) is right. Equal positions give down.
u32 GetDirFromPosToPos(s32 x0, s32 z0, s32 x1, s32 z1) {
  if (x1 < x0) return DIR_LEFT;
  if (x1 > x0) return DIR_RIGHT;
  return z0 > z1 ? DIR_UP : DIR_DOWN;
}

u32 RotateDirByAngle(u32 direction, u16 angle) {
  if (direction >= DIR_COUNT) return direction;
  // The sum wraps at 16 bits, which is a full turn: 49152 + 32768 becomes 16384, and dividing by
  // 4096 picks sector 4.
  const u16 a = (u16)(DIRECTION_ANGLES[direction] + angle);
  const u8 q = ANGLE_SECTOR_QUARTERS[a / 4096];
  return q < ROTATED_DIR_ROWS ? ROTATED_DIR_TABLE[q].bytes[1] : direction;
}

// Gives the middle of the tile. y is not written, so the caller must set it before using the
// vector.
void ConvGXZToVector(s32 x, s32 z, VEC_Vec *out) {
  out->x = (x << GRID_SHIFT) + GRID_HALF_TILE;
  out->z = (z << GRID_SHIFT) + GRID_HALF_TILE;
}

// Gives the tile's corner, without the half tile that ConvGXZToVector adds.
void VecGPosToWPos(s32 x, s32 y, s32 z, VEC_Vec *out) {
  out->x = x << GRID_SHIFT;
  out->y = y << GRID_SHIFT;
  out->z = z << GRID_SHIFT;
}

void AdjusGridXZByDir(u32 direction, s32 *x, s32 *z, s32 amount) {
  switch (direction) {
    case DIR_UP: *z -= amount; break;
    case DIR_DOWN: *z += amount; break;
    case DIR_LEFT: *x -= amount; break;
    case DIR_RIGHT: *x += amount; break;
    default: break;
  }
}

void ExpandVecInGridDir(u32 direction, VEC_Vec *vector, FX_fx32 amount) {
  AdjusGridXZByDir(direction, &vector->x, &vector->z, amount);
}

// Tiles covered beyond the first: a size of 3 gives 2, and sizes 0 and 1 both give 0.
s32 GetCollExtent(s32 size) { return size > 1 ? size - 1 : 0; }

// ---------------------------------------------------------------- actors on the grid

static s16 WorldToGrid(FX_fx32 v) { return (s16)((v >> 4) / 4096); }

void FldAct_InitMoveProcGrid(FieldActor *a) {
  FldAct_CallMoveInitProc(a);
  FieldActorMovecode_InitEventTypeProcThunk(a);
  a->status |= FLDACT_MOVE_STARTED;
}

BOOL FldAct_CanRunMoveProc(FieldActor *a) {
  const u32 m = a->moveBits;
  // A step under way is let finish, even if height or terrain has become invalid meanwhile.
  if (m & FLDACT_MV_WALKING) return TRUE;
  if (!(m & (FLDACT_MV_ATTR_INVALID | FLDACT_MV_HEIGHT_INVALID))) return TRUE;
  if (a->moveCode == 50) return TRUE;
  // Missing data holds the actor back only if it uses that data; the NO_HEIGHT and NO_ATTR status
  // bits lift the wait.
  const BOOL heightDue = (m & FLDACT_MV_HEIGHT_INVALID) && !(a->status & FLDACT_NO_HEIGHT);
  const BOOL attrDue = (m & FLDACT_MV_ATTR_INVALID) && !(a->status & FLDACT_NO_ATTR);
  return heightDue || attrDue ? FALSE : TRUE;
}

// Calls the move code once, and only for the hide codes; other codes are left alone.
void FldAct_StopAcmdWalkCodes(FieldActor *a) {
  const u32 code = a->moveCode;
  if ((code >= MOVE_CODE_HIDE_FIRST && code <= MOVE_CODE_HIDE_LAST) || code == MOVE_CODE_HIDE_LEAVES)
    FldAct_CallMoveProc(a);
}

static void FldAct_RecalcHeightIfError(FieldActor *a) {
  if (a->moveBits & FLDACT_MV_HEIGHT_INVALID) CheckRecalcActorY(a);
}

static void FldAct_CacheTerrainIfError(FieldActor *a) {
  // Terrain found after a failed lookup counts as a start, so the effects for being placed there
  // run in the next step of the update.
  if ((a->moveBits & FLDACT_MV_ATTR_INVALID) && FldAct_CacheTerrainInfo(a)) a->moveBits |= FLDACT_MV_START;
}

static void FldAct_ProcPendingMoveStart(FieldActor *a) {
  if (a->moveBits & FLDACT_MV_START) {
    FldAct_StopAcmdWalkCodes(a);
    ActorTerrainEffect_ApplyOnSet(a);
  }
  // Both start bits are cleared before movement runs, so those seen afterwards come from this
  // frame's movement.
  a->moveBits &= ~(FLDACT_MV_START | FLDACT_MV_JUMP_START);
}

static void FldAct_ProcMoveStartEffects(FieldActor *a) {
  // A jump start takes the place of the plain start effect, so one of them runs, not both.
  if (a->moveBits & FLDACT_MV_JUMP_START) ActorTerrainEffect_ApplyJumpStart(a);
  else if (a->moveBits & FLDACT_MV_START) ActorTerrainEffect_ApplyAll(a);
  a->moveBits &= ~(FLDACT_MV_START | FLDACT_MV_JUMP_START);
}

static void FldAct_ProcMoveEndEffects(FieldActor *a) {
  if (a->moveBits & FLDACT_MV_JUMP_END) ActorTerrainEffect_ApplyJumpEnd(a);
  else if (a->moveBits & FLDACT_MV_END) ActorTerrainEffect_ApplyMoveEnd(a);
  a->moveBits &= ~(FLDACT_MV_END | FLDACT_MV_JUMP_END);
}

void FldAct_UpdateMoveProcGrid(FieldActor *a) {
  FldAct_RecalcHeightIfError(a);
  FldAct_CacheTerrainIfError(a);
  FldAct_ProcPendingMoveStart(a);
  // Commands come before the move code, and FLDACT_MV_DISABLED does not stop them. The event type
  // procedure may also take the frame by returning true.
  if (a->moveBits & FLDACT_MV_ACMD_SET) {
    FieldAcmdTCB_RunCmds(a);
  } else if (!(a->moveBits & FLDACT_MV_DISABLED) && FldAct_CanRunMoveProc(a) &&
             !FieldActorMovecode_UpdateEventTypeProc(a)) {
    FldAct_CallMoveProc(a);
  }
  // The movement may have deleted the actor.
  if (!(a->status & FLDACT_IN_USE)) return;
  FldAct_ProcMoveStartEffects(a);
  FldAct_ProcMoveEndEffects(a);
}

BOOL GetTerrainAtPosByActor(FieldActor *a, const VEC_Vec *pos, MapTerrainBuf *out) {
  // Cleared first, so the result holds zeros when there is no mapper.
  std::memset(out, 0, sizeof *out);
  FieldG3DMapper *mapper = a->system ? a->system->mapper : nullptr;
  return mapper && FieldG3DMapper_GetTerrain(mapper, pos, out);
}

BOOL GetTileTypeAtPosByActor(FieldActor *a, const VEC_Vec *pos, u32 *out) {
  MapTerrainBuf t;
  if (!GetTerrainAtPosByActor(a, pos, &t)) {
    *out = 0;
    return FALSE;
  }
  *out = t.attr;
  return TRUE;
}

// A height of 0 can be real, so callers must go by the return value.
BOOL GetHeightFromMap(FieldActor *a, const VEC_Vec *pos, FX_fx32 *out) {
  MapTerrainBuf t;
  if (!GetTerrainAtPosByActor(a, pos, &t)) {
    *out = 0;
    return FALSE;
  }
  *out = t.height;
  return TRUE;
}

u32 FldAct_GetTileTypeInDir(FieldActor *a, u32 dir) {
  VEC_Vec p;
  ConvGXZToVector(a->gpos[0] + GetDirectionVectorCompX(dir), a->gpos[2] + GetDirectionVectorCompZ(dir), &p);
  p.y = a->wpos.y;
  u32 w;
  // All bits set means no tile was found. A direction outside the range tests the actor's own
  // tile.
  return GetTileTypeAtPosByActor(a, &p, &w) ? w : 0xFFFFFFFF;
}

// TRUE means a new height was stored. Rail actors are left untouched, actors without height drop
// the invalid bit, and a failed lookup sets it so that the next grid update tries again.
BOOL CheckRecalcActorY(FieldActor *a) {
  if (a->status & FLDACT_RAIL) return FALSE;
  if (a->status & FLDACT_NO_HEIGHT) {
    a->moveBits &= ~FLDACT_MV_HEIGHT_INVALID;
    return FALSE;
  }
  FX_fx32 h;
  if (!GetHeightFromMap(a, &a->wpos, &h)) {
    a->moveBits |= FLDACT_MV_HEIGHT_INVALID;
    return FALSE;
  }
  a->wpos.y = h;
  a->initGPos[1] = a->gpos[1];
  // One tile of height is 65536: 131072 gives 2, while -32768 gives 0 because the division rounds
  // toward zero.
  a->gpos[1] = WorldToGrid(h);
  a->moveBits &= ~FLDACT_MV_HEIGHT_INVALID;
  return TRUE;
}

BOOL FldAct_CacheTerrainInfo(FieldActor *a) {
  BOOL found = FALSE;
  if (!(a->status & FLDACT_NO_ATTR)) {
    VEC_Vec prev, now;
    VecGPosToWPos(a->initGPos[0], a->initGPos[1], a->initGPos[2], &prev);
    ConvGXZToVector(a->gpos[0], a->gpos[2], &now);
    now.y = a->wpos.y;
    u32 w;
    if (GetTileTypeAtPosByActor(a, &prev, &w)) SetCachedOrigYTileUnderActor(a, w);
    // Only the present tile decides the result; a failed lookup of the previous one just leaves
    // its cached value as it was.
    if (GetTileTypeAtPosByActor(a, &now, &w)) {
      SetCachedTileUnderActor(a, w);
      found = TRUE;
    }
  }
  if (found) a->moveBits &= ~FLDACT_MV_ATTR_INVALID;
  else a->moveBits |= FLDACT_MV_ATTR_INVALID;
  return found;
}

BOOL IsGPosOutsideActorWalkArea(FieldActor *a, s32 x, s32 z) {
  // -1 means no limit on this axis. Otherwise both ends are included: a default of 10 and an area
  // of 2 allow 8 to 12.
  if (a->areaW != -1) {
    const s16 lo = (s16)(a->defaultGPos[0] - a->areaW), hi = (s16)(a->defaultGPos[0] + a->areaW);
    if ((s16)x < lo || (s16)x > hi) return TRUE;
  }
  if (a->areaH != -1) {
    const s16 lo = (s16)(a->defaultGPos[2] - a->areaH), hi = (s16)(a->defaultGPos[2] + a->areaH);
    if ((s16)z < lo || (s16)z > hi) return TRUE;
  }
  return FALSE;
}

BOOL CheckBlockedCollPathToPosition(FieldActor *a, u32 dir, const VEC_Vec *target) {
  // An actor that ignores tile attributes is reported as blocked here, not as free.
  if (a->status & FLDACT_NO_ATTR) return TRUE;
  const u32 rows = a->collHeight ? a->collHeight : 1, cols = a->collWidth ? a->collWidth : 1;
  u32 targetTile = 0;
  for (u32 r = 0; r < rows; r++) {
    for (u32 c = 0; c < cols; c++) {
      VEC_Vec p = *target;
      // The footprint grows right and up from the target tile, the same way as in
      // CheckAreaOverActor.
      p.x += (FX_fx32)(c << GRID_SHIFT);
      p.z -= (FX_fx32)(r << GRID_SHIFT);
      u32 w;
      // A tile that cannot be read blocks like a wall.
      if (!GetTileTypeAtPosByActor(a, &p, &w) || MapTile_BlocksCollision(w)) return TRUE;
      if (r == 0 && c == 0) targetTile = w;
    }
  }
  if (dir >= DIR_COUNT) return FALSE;
  // Uses the cached tile under the actor, so FldAct_CacheTerrainInfo must have run for its present
  // place. Only the corner tile of the footprint is tested for entering.
  if (TILE_EXIT_BLOCK_CHECKS[dir](GetTileClass(GetCachedTileUnderActor(a)))) return TRUE;
  if (TILE_ENTER_BLOCK_CHECKS[dir](GetTileClass(targetTile))) return TRUE;
  return FALSE;
}

BOOL CheckAreaOverActor(FieldActor *b, const s16 *gpos, s32 x0, s32 x1, s32 z0, s32 z1) {
  const s32 fw = GetCollExtent(b->collWidth), fh = GetCollExtent(b->collHeight);
  const s32 bx = gpos[0], bz = gpos[2];
  // Both ends count as covered: a width of 2 at x 5 covers 5 and 6, so a range starting at 6
  // overlaps and one starting at 7 does not.
  if (bx + fw < x0 || x1 < bx) return FALSE;
  return bz >= z0 && z1 >= bz - fh;
}

BOOL CheckActorVolumeOverGPos(FieldActor *b, s32 x, s32 z, BOOL checkPrevious) {
  if (CheckAreaOverActor(b, b->gpos, x, x, z, z)) return TRUE;
  return checkPrevious == TRUE && CheckAreaOverActor(b, b->initGPos, x, x, z, z);
}

BOOL CheckActorNewPosOtherActorCollision(FieldActor *a, s32 x, s32 y, s32 z) {
  FldActSys *sys = a->system;
  const s32 ew = GetCollExtent(a->collWidth), eh = GetCollExtent(a->collHeight);
  const BOOL player = a->id == FLDACT_PLAYER_ID;
  for (u32 i = 0; i < sys->limit; i++) {
    FieldActor *b = &sys->actors[i];
    if (b == a || !(b->status & FLDACT_IN_USE) || (b->status & FLDACT_NO_COLLISION)) continue;
    if (player && (b->status & FLDACT_PLAYER_PASSES)) continue;
    if (b->gpos[1] == y && CheckAreaOverActor(b, b->gpos, x, x + ew, z - eh, z)) return TRUE;
    // An actor still holds the tile it is leaving, so nobody can step into it during the walk.
    if (b->initGPos[1] == y && CheckAreaOverActor(b, b->initGPos, x, x + ew, z - eh, z)) return TRUE;
  }
  return FALSE;
}

// Collects each reason as a bit instead of stopping at the first, so callers can ignore some of
// them; 0 means the way is free.
u32 ActorRouteCollCheckCore(FieldActor *a, const VEC_Vec *pos, s32 x, s32 y, s32 z, u32 dir) {
  u32 r = 0;
  VEC_Vec target;
  ConvGXZToVector(x, z, &target);
  target.y = pos->y;
  if (IsGPosOutsideActorWalkArea(a, x, z)) r |= ACTOR_COLL_WALK_AREA;
  if (CheckBlockedCollPathToPosition(a, dir, &target)) r |= ACTOR_COLL_TILES;
  FX_fx32 h;
  if (GetHeightFromMap(a, &target, &h)) {
    // Taken in 64 bits because the difference of two 32-bit heights may overflow.
    const s64 d = (s64)pos->y - h;
    if ((d < 0 ? -d : d) >= ACTOR_COLL_HEIGHT_LIMIT) r |= ACTOR_COLL_HEIGHT;
    // Other actors are compared at the ground level of the target; the caller's y is used only
    // when no height is found.
    y = WorldToGrid(h);
  } else {
    r |= ACTOR_COLL_HEIGHT;
  }
  if (CheckActorNewPosOtherActorCollision(a, x, y, z)) r |= ACTOR_COLL_ACTOR;
  FieldG3DMapper *mapper = a->system ? a->system->mapper : nullptr;
  // Without a mapper the target counts as out of bounds.
  if (!mapper || FieldG3DMapper_IsPosOutOfBounds(mapper, &target)) r |= ACTOR_COLL_BOUNDS;
  return r;
}

u32 ActorRouteCollCheck(FieldActor *a, s32 x, s32 y, s32 z, u32 dir) {
  return ActorRouteCollCheckCore(a, &a->wpos, x, y, z, dir);
}

u32 ActorRouteCollCheckOneTileInDir(FieldActor *a, u32 dir) {
  return ActorRouteCollCheck(a, a->gpos[0] + GetDirectionVectorCompX(dir), a->gpos[1],
                             a->gpos[2] + GetDirectionVectorCompZ(dir), dir);
}

void FldAct_MoveWPosInDir(FieldActor *a, u32 dir, FX_fx32 amount) { ExpandVecInGridDir(dir, &a->wpos, amount); }

void FldAct_AddWPos(FieldActor *a, const VEC_Vec *v) {
  a->wpos.x += v->x;
  a->wpos.y += v->y;
  a->wpos.z += v->z;
}

void SetActorInitialGPosToNowGPos(FieldActor *a) { std::memcpy(a->initGPos, a->gpos, sizeof a->gpos); }

void FldAct_StepGPosInDir(FieldActor *a, u32 dir) {
  // Must come before the step, or the tile being left would be lost to the collision test.
  SetActorInitialGPosToNowGPos(a);
  a->gpos[0] = (s16)(a->gpos[0] + GetDirectionVectorCompX(dir));
  a->gpos[2] = (s16)(a->gpos[2] + GetDirectionVectorCompZ(dir));
  VEC_Vec p;
  ConvGXZToVector(a->gpos[0], a->gpos[2], &p);
  p.y = a->wpos.y;
  FX_fx32 h;
  // The level falls back to 0 when the map gives no height. wpos is not changed here.
  a->gpos[1] = GetHeightFromMap(a, &p, &h) ? WorldToGrid(h) : 0;
}

BOOL FldAct_IsNearPlayer(FieldActor *a) {
  FieldActor *p = FindPlayerFieldActor(a->system);
  if (!p) return FALSE;
  const s16 px = p->gpos[0], pz = p->gpos[2], ax = a->gpos[0], az = a->gpos[2];
  // The window is one tile longer on the low side: an actor at x 20 is near a player at x 2 to 37.
  return (s16)(ax - 18) <= px && px <= (s16)(ax + 17) && (s16)(az - 18) <= pz && pz <= (s16)(az + 17);
}

// ---------------------------------------------------------------- actors that start on a rail

void SetRailActorFlag(FieldActor *a) { a->status |= FLDACT_RAIL; }

void SetActorInitPositionRail(FieldActor *a, const RailLocation *loc) {
  // The first 12 bytes of the move work hold a marker and then the location, so a move code that
  // writes there destroys the start position.
  std::memset(a->moveWork, 0, 12);
  const u32 marker = RAIL_START_MARKER;
  std::memcpy(a->moveWork, &marker, 4);
  std::memcpy(a->moveWork + 4, loc, sizeof *loc);
}

BOOL GetActorInitPositionRail(FieldActor *a, RailLocation *out) {
  u32 marker;
  std::memcpy(&marker, a->moveWork, 4);
  // The marker tells a stored rail start from other contents of the move work; out is untouched
  // when it is absent.
  if (marker != RAIL_START_MARKER) return FALSE;
  std::memcpy(out, a->moveWork + 4, sizeof *out);
  return TRUE;
}

void InitRailActor(FieldActor *a, const ZoneNPC *e) {
  RailLocation loc;
  loc.line = e->x;
  loc.kind = 1;
  loc.direction = (u8)(e->direction < DIR_COUNT ? ConvDirToRailDir(e->direction) : 0);
  // Rail entries reuse the grid fields: x is the line, z the front and the low half of height the
  // signed side, so 0x1FFFF gives -1.
  loc.side = (s16)(e->height & 0xFFFF);
  loc.front = (s16)e->z;
  // An attached system takes the location at once; otherwise it waits in the move work for
  // GetActorInitPositionRail.
  if (a->system && (a->system->flags & FLDACTSYS_ATTACHED)) SetActorInitedPositionRail(a, &loc);
  else SetActorInitPositionRail(a, &loc);
}

} // namespace QZ_NS
