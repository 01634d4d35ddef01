// Around a map object's movement: the frame update's order, the gate that
// holds movement back until the ground under it is known, the height and
// tile behaviour reads, the step passes' behaviour bookkeeping, the
// collision test before a step, and the direction and tile helpers.
#include "e/map_object.h"

#include "base/machine_mem.h"

#include "e/rom_table.h"
#include "e/services.h"
#include "e/terrain_collision.h"

namespace QZ_NS {

QZ_MACHDATA s32 sOppositeDirections[4];
VAZ_ROM_TABLE("map_object_terrain_sOppositeDirections", sOppositeDirections, "s32")

namespace {
constexpr u32 MOVEMENT_FOLLOW_A = 48, MOVEMENT_FOLLOW_B = 50;
constexpr u8 BEHAVIOR_WATER_UNLESS_BRIDGE = 0x73, BEHAVIOR_BOG = 0x22;
constexpr u32 SPRITE_WADER_A = 178, SPRITE_WADER_B = 179;
constexpr s32 NO_RANGE = -1;

// The wall on the edge a step in `direction` leaves, and on the one it enters.
BOOL LeavingWall(s32 direction, u8 b) {
  switch (direction) {
  case 0: return MetatileBehavior_BlocksMovementNorthward(b);
  case 1: return MetatileBehavior_BlocksMovementSouthward(b);
  case 2: return MetatileBehavior_BlocksMovementWestward(b);
  default: return MetatileBehavior_BlocksMovementEastward(b);
  }
}
BOOL EnteringWall(s32 direction, u8 b) { return LeavingWall(direction ^ 1, b); }

FieldSystem *Fs(const MapObject *o) { return o->manager->fieldSystem; }

// Each pass first reads the behaviours again; the effects need the object drawn.
void Pass(MapObject *o) { MapObject_UpdateTileBehaviors(o); }
void StepEndPass(MapObject *o) {
  o->stepEndTileBehavior = o->prevTileBehavior;
  MapObject_UpdateTileBehaviors(o);
}

bool NearHeight(s32 a, s32 b) { return (a > b ? a - b : b - a) < 2; }
bool Stands(const MapObject &other, s32 x, s32 y, s32 z) {
  return ((other.x == x && other.z == z) || (other.prevX == x && other.prevZ == z)) && NearHeight(other.y, y);
}
BOOL BlockedBy(MapObject *o, s32 x, s32 y, s32 z, bool passableCounts) {
  MapObjectManager *m = o->manager;
  for (s32 i = 0; i < m->capacity; i++) {
    const MapObject &other = m->objects[i];
    if (&other == o || !(other.flags & MAP_OBJ_ACTIVE)) continue;
    if (passableCounts && (other.flags & MAP_OBJ_PASSABLE)) continue;
    if (Stands(other, x, y, z)) return TRUE;
  }
  return FALSE;
}
} // namespace

void MapObject_Update(MapObject *o) {
  if (o->manager->flags & MAP_OBJ_MGR_MOVEMENT_FROZEN) return;
  if (o->flags & MAP_OBJ_HEIGHT_PENDING) MapObject_UpdateHeight(o);
  if ((o->flags & MAP_OBJ_BEHAVIOR_UNKNOWN) && MapObject_UpdateTileBehaviors(o)) o->flags |= MAP_OBJ_START_MOVEMENT;
  if (o->flags & MAP_OBJ_START_MOVEMENT) Pass(o);
  o->flags &= ~(MAP_OBJ_START_MOVEMENT | MAP_OBJ_JUMP_START);
  if (o->flags & MAP_OBJ_HELD_MOVEMENT) MapObject_RunHeldMovement(o);
  else if (!MapObject_CheckMovementPaused(o) && MapObject_CanRunMovement(o) && !MapObject_CheckTypeLookAround(o))
    o->movementStep_(o);
  if (o->flags & (MAP_OBJ_JUMP_START | MAP_OBJ_START_MOVEMENT)) Pass(o);
  o->flags &= ~(MAP_OBJ_START_MOVEMENT | MAP_OBJ_JUMP_START);
  if (o->flags & MAP_OBJ_LANDED) Pass(o);
  else if (o->flags & MAP_OBJ_END_MOVEMENT) StepEndPass(o);
  o->flags &= ~(MAP_OBJ_END_MOVEMENT | MAP_OBJ_LANDED);
}

BOOL MapObject_CanRunMovement(const MapObject *o) {
  const u32 f = o->flags;
  if ((f & MAP_OBJ_SINGLE_MOVEMENT) || !(f & (MAP_OBJ_BEHAVIOR_UNKNOWN | MAP_OBJ_HEIGHT_PENDING))) return TRUE;
  if (o->movement == MOVEMENT_FOLLOW_A || o->movement == MOVEMENT_FOLLOW_B) return TRUE;
  if ((f & MAP_OBJ_HEIGHT_PENDING) && !(f & MAP_OBJ_IGNORE_HEIGHTS)) return FALSE;
  if ((f & MAP_OBJ_BEHAVIOR_UNKNOWN) && !(o->flags2 & MAP_OBJ2_NO_BEHAVIORS)) return FALSE;
  return TRUE;
}

BOOL MapObject_UpdateHeight(MapObject *o) {
  if (o->flags & MAP_OBJ_IGNORE_HEIGHTS) {
    o->flags &= ~MAP_OBJ_HEIGHT_PENDING;
    return FALSE;
  }
  VEC_Vec v = o->position;
  if (!FieldSystem_GetHeightAtForObject(Fs(o), &v, (o->flags & MAP_OBJ_SECOND_HEIGHTS) != 0)) {
    o->flags |= MAP_OBJ_HEIGHT_PENDING;
    return FALSE;
  }
  o->position.y = v.y;
  o->prevY = o->y;
  o->y = MapObject_HeightFromPosition(v.y);
  o->flags &= ~MAP_OBJ_HEIGHT_PENDING;
  return TRUE;
}

BOOL FieldSystem_GetHeightAt(FieldSystem *fs, VEC_Vec *v) {
  u8 kind = 0;
  const FX_fx32 y = FieldSystem_GetTerrainHeight(fs, v->y, v->x, v->z, &kind);
  if (!kind) return FALSE;
  v->y = y;
  return TRUE;
}

BOOL FieldSystem_GetHeightAtForObject(FieldSystem *fs, VEC_Vec *v, BOOL acceptSecondKind) {
  u8 kind = 0;
  const FX_fx32 y = FieldSystem_GetTerrainHeight(fs, v->y, v->x, v->z, &kind);
  if (kind != 1 && !(kind == 2 && acceptSecondKind)) return FALSE;
  v->y = y;
  return TRUE;
}

BOOL MapObject_UpdateTileBehaviors(MapObject *o) {
  if (o->flags2 & MAP_OBJ2_NO_BEHAVIORS) {
    o->prevTileBehavior = o->tileBehavior = GetMetatileBehavior_None();
  } else {
    o->prevTileBehavior = GetMetatileBehavior(Fs(o), o->prevX, o->prevZ);
    o->tileBehavior = GetMetatileBehavior(Fs(o), o->x, o->z);
  }
  if (o->tileBehavior == GetMetatileBehavior_None()) {
    o->flags |= MAP_OBJ_BEHAVIOR_UNKNOWN;
    return FALSE;
  }
  o->flags &= ~MAP_OBJ_BEHAVIOR_UNKNOWN;
  return TRUE;
}

u32 MapObject_CheckCollisionAt(MapObject *o, const VEC_Vec *v, s32 x, s32 y, s32 z, s32 direction) {
  u32 result = 0;
  if (MapObject_IsOutsideRange(o, x, y, z)) result |= 1u << 0;
  s8 step = 0;
  if (TerrainCollisionManager_WillMapObjectCollide(Fs(o), v, x, z, &step)) result |= 1u << 1 | (step ? 1u << 3 : 0);
  if (MapObject_IsBlockedByTileEdge(o, x, z, direction)) result |= 1u << 1;
  const u32 link = sub_0203993C();
  const bool linkRoom = link == 7 || link == 9 || link == 13 || link == 18 || link == 26;
  if (linkRoom ? MapObject_IsBlockedByObject(o, x, y, z) : MapObject_IsBlockedByObjectOrCompanion(o, x, y, z))
    result |= 1u << 2;
  return result;
}
u32 MapObject_CheckCollisionFromPosition(MapObject *o, s32 x, s32 y, s32 z, s32 direction) {
  return MapObject_CheckCollisionAt(o, &o->position, x, y, z, direction);
}
u32 MapObject_CheckCollisionInDirection(MapObject *o, s32 direction) {
  return MapObject_CheckCollisionFromPosition(o, o->x + GetDeltaXByFacingDirection(direction), o->y,
                                              o->z + GetDeltaYByFacingDirection(direction), direction);
}

BOOL MapObject_IsOutsideRange(const MapObject *o, s32 x, s32, s32 z) {
  const auto outside = [](s32 range, s32 initial, s32 at) {
    return range != NO_RANGE && (at < initial - range || at > initial + range);
  };
  return outside(o->xRange, o->initialX, x) || outside(o->zRange, o->initialZ, z);
}

BOOL MapObject_IsBlockedByTileEdge(MapObject *o, s32 x, s32 z, s32 direction) {
  if (o->flags2 & MAP_OBJ2_NO_BEHAVIORS) return FALSE;
  const u8 target = GetMetatileBehavior(Fs(o), x, z);
  if (target == GetMetatileBehavior_None()) return TRUE;
  if (direction < 0 || direction > 3) return FALSE;
  return LeavingWall(direction, GetMetatileBehavior(Fs(o), o->x, o->z)) || EnteringWall(direction, target);
}

BOOL MapObject_IsBlockedByObject(MapObject *o, s32 x, s32 y, s32 z) { return BlockedBy(o, x, y, z, true); }
BOOL MapObject_IsBlockedByObjectOrCompanion(MapObject *o, s32 x, s32 y, s32 z) { return BlockedBy(o, x, y, z, false); }

BOOL MapObject_IsBlockedByWater(const MapObject *o, u8 behavior) {
  if (behavior == BEHAVIOR_WATER_UNLESS_BRIDGE) return !(o->flags & MAP_OBJ_ON_BRIDGE);
  if (MetatileBehavior_IsSurfableWater(behavior)) return TRUE;
  return behavior == BEHAVIOR_BOG && (o->spriteId == SPRITE_WADER_A || o->spriteId == SPRITE_WADER_B);
}

s32 GetOppositeDirection(s32 direction) { return sOppositeDirections[direction & 3]; }

void MapObject_StepCoords(MapObject *o, s32 direction) {
  MapObject_UpdatePreviousCoords(o);
  o->x += GetDeltaXByFacingDirection(direction);
  o->z += GetDeltaYByFacingDirection(direction);
}
void MapObject_UpdatePreviousCoords(MapObject *o) { o->prevX = o->x, o->prevY = o->y, o->prevZ = o->z; }
void AddVectorInDirection(s32 direction, VEC_Vec *v, FX_fx32 distance) {
  switch (direction) {
  case 0: v->z -= distance; break;
  case 1: v->z += distance; break;
  case 2: v->x -= distance; break;
  case 3: v->x += distance; break;
  default: break;
  }
}
void MapObject_AddPositionInDirection(MapObject *o, s32 direction, FX_fx32 distance) {
  AddVectorInDirection(direction, &o->position, distance);
}
void TileCoordsToPositionVector(s32 x, s32 z, VEC_Vec *v) {
  v->x = (FX_fx32)(((u32)x << 16) + 0x8000);
  v->z = (FX_fx32)(((u32)z << 16) + 0x8000);
}
s32 GetDirectionToward(s32 x, s32 z, s32 targetX, s32 targetZ) {
  if (targetX < x) return 2;
  if (targetX > x) return 3;
  return targetZ >= z ? 1 : 0;
}

} // namespace QZ_NS
