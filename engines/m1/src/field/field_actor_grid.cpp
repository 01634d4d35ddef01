// The actors on the tile grid: the route check of a step (walk area, map
// path and edge walls, ground height, other actors, map bounds), footprints,
// ground queries through the mapper, directions and positions.
#include "m1/field_actor_grid.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/field_chunk_accessor.h"
#include "m1/event_work.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_rail_actor.h"
#include "m1/map_tile.h"

namespace QZ_NS {

// Answers whether an actor may step onto a tile and keeps its grid and world positions. A route
// check turns the target tile into a world point, asks the mapper for the ground there, compares
// footprints with the other actors and returns the obstacles as bits. Steps and collision share
// two grid positions: the current one and the initial one, which FldAct_StepGPosInDir sets to the
// tile being left. Rail actors get their start position parked in the position block until it is
// fetched.
QZ_MACHDATA char field_actor_grid_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_sFileName", field_actor_grid_sFileName, "u8")
QZ_MACHDATA s32 DIRECTION_VEC_X[4];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_DIRECTION_VEC_X", DIRECTION_VEC_X, "u32")
QZ_MACHDATA s32 DIRECTION_VEC_Z[4];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_DIRECTION_VEC_Z", DIRECTION_VEC_Z, "u32")
QZ_MACHDATA s32 INV_DIR_TABLE[4];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_INV_DIR_TABLE", INV_DIR_TABLE, "u32")
QZ_MACHDATA u16 DIRECTION_ANGLE_TABLE[4];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_DIRECTION_ANGLE_TABLE", DIRECTION_ANGLE_TABLE, "u16")
QZ_MACHDATA u8 ANGLE_SECTOR_TABLE[16];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_ANGLE_SECTOR_TABLE", ANGLE_SECTOR_TABLE, "u8")
QZ_MACHDATA u8 DIRECTION_ENTRY_TABLE[4][4];
QZ_ASSET(QZ_GAME_CODE, "field_actor_grid_DIRECTION_ENTRY_TABLE", DIRECTION_ENTRY_TABLE, "u8")

namespace {

// A tile is 0x10000 world units wide, so the height limit of 0x14000 is one and a quarter tiles.
enum : u32 {
  TILE_SHIFT = 16,
  TILE_CENTRE = 0x8000,
  STEP_HEIGHT_LIMIT = 0x14000,
  RAIL_POSITION_PENDING = 0xEFEFEFEF,
  NEAR_BEHIND = 18,
  NEAR_AHEAD = 17,
};

// Tile 3 gives 0x38000 and tile -1 gives -0x8000; the shift is done unsigned so that negative
// tiles work too.
FX_fx32 TileCentre(s32 g) { return (FX_fx32)(((u32)g << TILE_SHIFT) + TILE_CENTRE); }
// The division rounds toward zero: 0x18000 gives 1, and -0x8000 gives 0, not -1.
s16 HeightToGrid(FX_fx32 h) { return (s16)((h >> 4) / 4096); }
BOOL ValidDir(s32 dir) { return dir >= 0 && dir < 4; }

// Moves a pair of coordinates along a direction; other directions move nothing.
template <class T> void Shift(s32 dir, T *x, T *z, s32 amount) {
  switch (dir) {
    case 0: *z = (T)(*z - amount); break;
    case 1: *z = (T)(*z + amount); break;
    case 2: *x = (T)(*x - amount); break;
    case 3: *x = (T)(*x + amount); break;
    default: break;
  }
}

} // namespace

// ---------------------------------------------------------------- route checks
u32 ActorRouteCollCheck(FldActor *actor, s32 gx, s32 gy, s32 gz, s32 dir) {
  return ActorRouteCollCheckCore(actor, &actor->wpos, gx, gy, gz, dir);
}

// Gathers all obstacles instead of stopping at the first, so 0 means the way is free. The height
// difference is measured from the start point: ground 0x13FFF above it passes, 0x14000 does not.
u32 ActorRouteCollCheckCore(FldActor *actor, const VEC_Vec *from, s32 gx, s32 gy, s32 gz, s32 dir) {
  u32 bits = 0;
  const VEC_Vec to = {TileCentre(gx), from->y, TileCentre(gz)};
  if (IsGPosOutsideActorWalkArea(actor, gx, gz)) bits |= ROUTE_OUTSIDE_WALK_AREA;
  if (CheckBlockedCollPathToPosition(actor, dir, &to)) bits |= ROUTE_MAP_BLOCKED;
  FX_fx32 height = 0;
  if (GetHeightFromMap(actor, &to, &height)) {
    const FX_fx32 d = from->y - height;
    if ((d < 0 ? -d : d) >= (FX_fx32)STEP_HEIGHT_LIMIT) bits |= ROUTE_HEIGHT;
    // The actor test below compares grid heights, so the caller's gy gives way to the level of the
    // ground at the target. Without ground the caller's value stays.
    gy = HeightToGrid(height);
  } else {
    bits |= ROUTE_HEIGHT;
  }
  if (CheckActorNewPosOtherActorCollision(actor, gx, gy, gz)) bits |= ROUTE_ACTOR;
  if (FieldG3DMapper_IsPosOutOfBounds(GetMMSysG3DMapper(actor->system), &to)) bits |= ROUTE_OUT_OF_MAP;
  return bits;
}

u32 ActorRouteCollCheckOneTileInDir(FldActor *actor, s32 dir) {
  return ActorRouteCollCheck(actor, actor->currentGrid[0] + GetDirectionVectorCompX(dir), actor->currentGrid[1],
                             actor->currentGrid[2] + GetDirectionVectorCompZ(dir), dir);
}

// The sizes are reaches to both sides of the default tile: default x 10 with width 2 allows 8 to
// 12. A size of -1 lifts the limit on that axis alone.
BOOL IsGPosOutsideActorWalkArea(FldActor *actor, s32 gx, s32 gz) {
  const s16 x = (s16)gx, z = (s16)gz, dx = actor->defaultGrid[0], dz = actor->defaultGrid[2];
  const s16 w = actor->walkWidth, h = actor->walkHeight;
  if (w != -1 && (x < dx - w || x > dx + w)) return TRUE;
  return h != -1 && (z < dz - h || z > dz + h);
}

BOOL CheckBlockedCollPathToPosition(FldActor *actor, s32 dir, const VEC_Vec *to) {
  if (FldAct_IsMapAttrDisabled(actor)) return TRUE;
  u32 first = 0;
  for (u32 i = 0; i < actor->collisionHeight; i++) {
    for (u32 j = 0; j < actor->collisionWidth; j++) {
      // The footprint grows toward larger x and smaller z from the target tile, as in
      // GetActorCollRectAtGPos.
      const VEC_Vec at = {to->x + (FX_fx32)(j << TILE_SHIFT), to->y, to->z - (FX_fx32)(i << TILE_SHIFT)};
      u32 attr = 0;
      // A tile without terrain counts as blocked, just like one whose attribute blocks.
      if (!GetTileTypeAtPosByActor(actor, &at, &attr) || MapTile_BlocksCollision(attr)) return TRUE;
      if (i == 0 && j == 0) first = attr;
    }
  }
  // dir indexes both check tables below, so any other value must leave here; the edge walls are
  // then not tested.
  if (!ValidDir(dir)) return FALSE;
  // A wall can stand on either side of the shared edge: first leaving the tile under the actor,
  // then entering the target's corner tile.
  if (TILE_EXIT_BLOCK_CHECKS[dir](GetTileClass(GetCachedTileUnderActor(actor)))) return TRUE;
  return TILE_ENTER_BLOCK_CHECKS[dir](GetTileClass(first));
}

BOOL CheckActorNewPosOtherActorCollision(FldActor *actor, s32 gx, s32 gy, s32 gz) {
  FldActor *other = nullptr;
  u32 index = 0;
  // The actor itself is skipped, as its own footprint could otherwise block its step. The previous
  // tiles of the others count too, which keeps it off a tile that is still being left.
  while (NextActor(actor->system, &other, &index))
    if (other != actor && CheckActorPairCollision(actor, other, gx, gy, gz, TRUE)) return TRUE;
  return FALSE;
}

// At x 5, z 8 with width 2 and height 3 this covers x 5 to 6 and z 6 to 8.
FldCollRect GetActorCollRectAtGPos(FldActor *actor, s32 gx, s32 gz) {
  const s32 w = actor->collisionWidth ? actor->collisionWidth : 1;
  const s32 h = actor->collisionHeight ? actor->collisionHeight : 1;
  return {(s16)gx, (s16)(gz - (h - 1)), (s16)(gx + w - 1), (s16)gz};
}

namespace {
bool Within(s16 v, s16 lo, s16 hi) { return v >= lo && v <= hi; }
// The longer interval (the second on a tie) holds an end of the other.
bool AxisOverlap(s16 a0, s16 a1, s16 b0, s16 b1) {
  // Testing the ends of the longer interval would miss containment: for 0 to 5 against 2 to 3,
  // neither 0 nor 5 lies in the shorter, but 2 lies in the longer.
  if (a1 - a0 > b1 - b0) return Within(b0, a0, a1) || Within(b1, a0, a1);
  return Within(a0, b0, b1) || Within(a1, b0, b1);
}
} // namespace

BOOL IsCollRectOverlap(const FldCollRect *a, const FldCollRect *b) {
  return AxisOverlap(a->x0, a->x1, b->x0, b->x1) && AxisOverlap(a->z0, a->z1, b->z0, b->z1);
}

// Footprints must overlap and the grid heights match exactly, so actors on different levels pass
// each other. The no-collision flag is read from the other actor, not from the moving one.
BOOL CheckActorPairCollision(FldActor *actor, FldActor *other, s32 gx, s32 gy, s32 gz, BOOL checkPrevious) {
  if (other->status & FLDACT_NO_COLLISION) return FALSE;
  const FldCollRect a = GetActorCollRectAtGPos(actor, gx, gz);
  FldCollRect b = GetActorCollRectAtGPos(other, other->currentGrid[0], other->currentGrid[2]);
  if (IsCollRectOverlap(&a, &b) && other->currentGrid[1] == (s16)gy) return TRUE;
  if (checkPrevious != 1) return FALSE;
  b = GetActorCollRectAtGPos(other, other->initialGrid[0], other->initialGrid[2]);
  return IsCollRectOverlap(&a, &b) && other->initialGrid[1] == (s16)gy;
}

// ---------------------------------------------------------------- footprints and ground
namespace {
// A footprint runs from x to x + width - 1 and from z - (height - 1) to z; a
// size of 0 covers one tile.
BOOL FootprintCovers(FldActor *actor, s32 ax, s32 az, s32 x, s32 z) {
  const FldCollRect r = GetActorCollRectAtGPos(actor, ax, az);
  return x >= r.x0 && x <= r.x1 && z >= r.z0 && z <= r.z1;
}
} // namespace

BOOL CheckActorVolumeOverGPos(FldActor *actor, s32 x, s32 z, BOOL withInitial) {
  if (FootprintCovers(actor, actor->currentGrid[0], actor->currentGrid[2], x, z)) return TRUE;
  return withInitial == 1 && FootprintCovers(actor, actor->initialGrid[0], actor->initialGrid[2], x, z);
}

BOOL GetTerrainAtPosByActor(FldActor *actor, const VEC_Vec *pos, MapTerrainBuf *sample) {
  FieldG3DMapper *mapper = GetMMSysG3DMapper(actor->system);
  return mapper && FieldG3DMapper_GetTerrain(mapper, pos, sample);
}

// The output is zeroed first, so a caller that ignores the result reads attribute 0 where there is
// no terrain.
BOOL GetTileTypeAtPosByActor(FldActor *actor, const VEC_Vec *pos, u32 *attr) {
  *attr = 0;
  MapTerrainBuf sample;
  if (!GetTerrainAtPosByActor(actor, pos, &sample)) return FALSE;
  *attr = sample.attr;
  return TRUE;
}

BOOL GetHeightFromMap(FldActor *actor, const VEC_Vec *pos, FX_fx32 *height) {
  *height = 0;
  MapTerrainBuf sample;
  if (!GetTerrainAtPosByActor(actor, pos, &sample)) return FALSE;
  *height = sample.height;
  return TRUE;
}

// 0 comes back for a bad direction and for missing terrain alike, so it can't be told from a real
// attribute of 0.
u32 FldAct_GetTileTypeInDir(FldActor *actor, s32 dir) {
  if (!ValidDir(dir)) return 0;
  const VEC_Vec at = {TileCentre(actor->currentGrid[0] + DIRECTION_VEC_X[dir]), actor->wpos.y,
                      TileCentre(actor->currentGrid[2] + DIRECTION_VEC_Z[dir])};
  u32 attr = 0;
  GetTileTypeAtPosByActor(actor, &at, &attr);
  return attr;
}

// ---------------------------------------------------------------- directions
s32 GetDirectionVectorCompX(s32 dir) { return DIRECTION_VEC_X[dir & 3]; }
// The mask keeps the index inside the table: -1 reads entry 3 and 5 reads entry 1.
s32 GetDirectionVectorCompZ(s32 dir) { return DIRECTION_VEC_Z[dir & 3]; }
s32 GetInverseDirection(s32 dir) { return INV_DIR_TABLE[dir & 3]; }

// x decides before z, so from (0, 0) to (1, 5) the answer is 3. Equal points give 1.
s32 GetDirFromPosToPos(s32 x0, s32 z0, s32 x1, s32 z1) {
  if (x1 < x0) return 2;
  if (x1 > x0) return 3;
  return z1 < z0 ? 0 : 1;
}

s32 RotateDirByAngle(s32 dir, u16 angle) {
  // The 16-bit sum wraps at a full turn, and dividing by 4096 leaves a sector from 0 to 15: a sum
  // of 0x12000 wraps to 0x2000, sector 2.
  const u16 a = (u16)(DIRECTION_ANGLE_TABLE[dir & 3] + angle);
  return DIRECTION_ENTRY_TABLE[ANGLE_SECTOR_TABLE[a / 4096] & 3][1];
}

// ---------------------------------------------------------------- positions
void ConvGXZToVector(s32 gx, s32 gz, VEC_Vec *out) {
  // y is left as the caller had it.
  out->x = TileCentre(gx);
  out->z = TileCentre(gz);
}

// Gives the tile's corner, not its centre: tile 3 becomes 0x30000 where ConvGXZToVector gives
// 0x38000.
void VecGPosToWPos(s32 gx, s32 gy, s32 gz, VEC_Vec *out) {
  out->x = (FX_fx32)((u32)gx << TILE_SHIFT);
  out->y = (FX_fx32)((u32)gy << TILE_SHIFT);
  out->z = (FX_fx32)((u32)gz << TILE_SHIFT);
}

void ExpandVecInGridDir(s32 dir, VEC_Vec *v, FX_fx32 amount) { Shift(dir, &v->x, &v->z, amount); }
void AdjusGridXZByDir(s32 dir, s16 *x, s16 *z, s32 amount) { Shift(dir, x, z, amount); }

void SetActorInitialGPosToNowGPos(FldActor *actor) {
  std::memcpy(actor->initialGrid, actor->currentGrid, sizeof actor->initialGrid);
}

void FldAct_StepGPosInDir(FldActor *actor, s32 dir) {
  // Must come before the move, since collision checks use the initial tile as the one being left.
  // With an invalid direction both positions end up the same.
  SetActorInitialGPosToNowGPos(actor);
  if (!ValidDir(dir)) return;
  actor->currentGrid[0] = (s16)(actor->currentGrid[0] + DIRECTION_VEC_X[dir]);
  actor->currentGrid[2] = (s16)(actor->currentGrid[2] + DIRECTION_VEC_Z[dir]);
  const VEC_Vec at = {TileCentre(actor->currentGrid[0]), actor->wpos.y, TileCentre(actor->currentGrid[2])};
  FX_fx32 height = 0;
  // Where no terrain is found the height stays 0, and so does the grid height. The world position
  // isn't moved here; callers do that separately.
  GetHeightFromMap(actor, &at, &height);
  actor->currentGrid[1] = HeightToGrid(height);
}

void FldAct_AddWPos(FldActor *actor, const VEC_Vec *v) {
  actor->wpos.x += v->x;
  actor->wpos.y += v->y;
  actor->wpos.z += v->z;
}

// Moves the world position only; the grid position changes through FldAct_StepGPosInDir.
void FldAct_MoveWPosInDir(FldActor *actor, s32 dir, FX_fx32 amount) { ExpandVecInGridDir(dir, &actor->wpos, amount); }

BOOL FldAct_IsNearPlayer(FldActor *actor) {
  FldActor *player = FindPlayerFieldActor(actor->system);
  if (!player) return FALSE;
  const s16 px = player->currentGrid[0], pz = player->currentGrid[2];
  const s16 x = actor->currentGrid[0], z = actor->currentGrid[2];
  // The window is one tile longer on the low side: an actor at x 20 accepts a player from x 2 to
  // 37. The constants are unsigned, so the casts to s16 are needed to get negative bounds back
  // near tile 0.
  return pz >= (s16)(z - NEAR_BEHIND) && pz <= (s16)(z + NEAR_AHEAD) && px >= (s16)(x - NEAR_BEHIND) &&
         px <= (s16)(x + NEAR_AHEAD);
}

// ---------------------------------------------------------------- rail hooks
void SetRailActorFlag(FldActor *actor) { actor->status |= FLDACT_RAIL; }

// The marker in the first four bytes tells GetActorInitPositionRail that eight bytes of rail
// position wait at offset 8.
void SetActorInitPositionRail(FldActor *actor, const void *railPos) {
  const u32 marker = RAIL_POSITION_PENDING;
  std::memcpy(actor->posBlock, &marker, sizeof marker);
  std::memcpy(actor->posBlock + 8, railPos, 8);
}

// The rail position from the record: line, kind 1, rail direction, then the
// record's two words at 32 and 30.
void InitRailActor(FldActor *actor, const ZoneNPC *entry) {
  const u8 *raw = (const u8 *)entry;
  u8 pos[8];
  pos[0] = raw[28], pos[1] = raw[29];
  pos[2] = 1;
  pos[3] = ConvDirToRailDir(entry->dir);
  pos[4] = raw[32], pos[5] = raw[33];
  pos[6] = raw[30], pos[7] = raw[31];
  // Before its movement code took a unit the place is parked for it.
  if ((actor->system->flags & FLDACTSYS_ATTACHED) && FldAct_GetRailUnit(actor)) {
    SetActorInitedPositionRail(actor, pos);
    return;
  }
  // Clearing comes first, as it would otherwise wipe the marker and the parked position.
  ClearActorPositionBlock(actor, sizeof actor->posBlock);
  SetActorInitPositionRail(actor, pos);
}

// Without the marker out is left untouched. Reading doesn't remove the marker, so the position can
// be fetched again until the block is overwritten.
BOOL GetActorInitPositionRail(FldActor *actor, void *out) {
  u32 marker;
  std::memcpy(&marker, actor->posBlock, sizeof marker);
  if (marker != RAIL_POSITION_PENDING) return FALSE;
  std::memcpy(out, actor->posBlock + 8, 8);
  return TRUE;
}

} // namespace QZ_NS
