// A map object's frame: keeping it on the terrain (height and tile,
// retried until the map data answers), its movement action or movement
// type, and the terrain effects around each step and jump; the tile and
// position arithmetic and the collision a step asks first.
#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/services.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"

#include "host/asset.h"

namespace QZ_NS {

// The direction tables have one row for each direction 0-3. VecFx32_StepDirection shows the
// numbering: 0 lowers z, 1 raises z, 2 lowers x and 3 raises x. The grid tables must agree with
// it, or an object's tile and its drawn position would drift apart.
QZ_MACHDATA static s32 sMapObjectDxDir[4];
QZ_ASSET(QZ_GAME_CODE, "map_object_move_sMapObjectDxDir", sMapObjectDxDir, "u32")
QZ_MACHDATA static s32 sMapObjectDzDir[4];
QZ_ASSET(QZ_GAME_CODE, "map_object_move_sMapObjectDzDir", sMapObjectDzDir, "u32")
QZ_MACHDATA static s32 sOppositeDirections[4];
QZ_ASSET(QZ_GAME_CODE, "map_object_move_sOppositeDirections", sOppositeDirections, "u32")

namespace {

typedef BOOL (*BehaviorTest)(u32 behavior);

// This test is asked of the tile being left, so it uses the direction of travel itself.
BehaviorTest LeavingTest(s32 dir) {
  switch (dir) {
    case 0:
      return TileBehavior_BlocksMovementNorthward;
    case 1:
      return TileBehavior_BlocksMovementSouthward;
    case 2:
      return TileBehavior_BlocksMovementWestward;
    default:
      return TileBehavior_BlocksMovementEastward;
  }
}

// This test is asked of the tile being entered, so the direction is reversed: an edge that stops
// movement southward out of a tile also stops movement northward into it.
BehaviorTest EnteringTest(s32 dir) {
  switch (dir) {
    case 0:
      return TileBehavior_BlocksMovementSouthward;
    case 1:
      return TileBehavior_BlocksMovementNorthward;
    case 2:
      return TileBehavior_BlocksMovementEastward;
    default:
      return TileBehavior_BlocksMovementWestward;
  }
}

// Callers pass directions 0-3; anything else reads the first row.
u32 Dir(s32 dir) { return dir >= 0 && dir < 4 ? (u32)dir : 0; }

// One level is 0x8000 in fixed point, or 8 units, half the width of a tile. A height of 0x18000
// gives 0x3000 after the shift and so level 3. The division rounds toward zero, so -0x4000 gives
// level 0 and not -1.
s32 LevelOf(FX_fx32 y) { return (y >> 3) / 4096; }

BOOL AnyPending(const MapObject *object) {
  return (object->status & (MAP_OBJ_STATUS_HEIGHT_PENDING | MAP_OBJ_STATUS_TILE_PENDING)) != 0;
}

// A start bit found before the action runs means a fresh placement, not a step. Both start bits
// are cleared so that RunStartEffects sees only those raised later in the same frame.
void StartMove(MapObject *object) {
  if (object->status & MAP_OBJ_STATUS_START_MOVEMENT) MapObject_ApplyPlacedEffects(object);
  object->status &= ~(MAP_OBJ_STATUS_START_MOVEMENT | MAP_OBJ_STATUS_START_JUMP);
}

// A jump wins when both bits are set, and both are cleared, so a start is handled once.
void RunStartEffects(MapObject *object) {
  if (object->status & MAP_OBJ_STATUS_START_JUMP)
    MapObject_ApplyJumpBeginEffects(object);
  else if (object->status & MAP_OBJ_STATUS_START_MOVEMENT)
    MapObject_ApplyStepBeginEffects(object);
  object->status &= ~(MAP_OBJ_STATUS_START_JUMP | MAP_OBJ_STATUS_START_MOVEMENT);
}

// Running after RunStartEffects lets a move that begins and ends within one frame get both sets of
// effects in the right order.
void EndMove(MapObject *object) {
  if (object->status & MAP_OBJ_STATUS_END_JUMP)
    MapObject_ApplyLandingEffects(object);
  else if (object->status & MAP_OBJ_STATUS_END_MOVEMENT)
    MapObject_ApplyStepEndEffects(object);
  object->status &= ~(MAP_OBJ_STATUS_END_JUMP | MAP_OBJ_STATUS_END_MOVEMENT);
}

// An object already moving may go on, so missing map data cannot stop it between two tiles.
// Movement type 50 is exempt from waiting altogether.
BOOL CanRunMovementType(const MapObject *object) {
  if (MapObject_IsMoving(object) || !AnyPending(object) || object->movementType == 50) return TRUE;
  // A pending bit holds the object only if its answer matters: height does not when its
  // calculation is disabled, nor the tile when the object is off the grid. SetTileBehaviors gives
  // off-grid objects the null behavior, so waiting for their tile would never end.
  const BOOL heightHolds =
      (object->status & MAP_OBJ_STATUS_HEIGHT_PENDING) && !MapObject_IsHeightCalculationDisabled(object);
  const BOOL tileHolds = (object->status & MAP_OBJ_STATUS_TILE_PENDING) && !MapObject_IsOffGrid(object);
  return !(heightHolds || tileHolds);
}

}  // namespace

BOOL MapObject_CanRunMovementType(MapObject *object) { return CanRunMovementType(object); }

// The order matters: pending terrain is retried first, placement effects follow, then the movement
// runs, and the bits it raised are turned into start and end effects in the same frame. The
// manager's stop status skips all of it and leaves the bits for a later frame.
void MapObject_Move(MapObject *object) {
  if (MapObject_CheckManagerStatus(object, MAP_OBJ_MAN_STATUS_STOP_MOVEMENT)) return;
  if (object->status & MAP_OBJ_STATUS_HEIGHT_PENDING) MapObject_RecalculateObjectHeight(object);
  // When the tile answers at last, the start bit makes StartMove apply the placed effects that
  // could not be chosen before.
  if ((object->status & MAP_OBJ_STATUS_TILE_PENDING) && MapObject_SetTileBehaviors(object))
    object->status |= MAP_OBJ_STATUS_START_MOVEMENT;
  StartMove(object);
  // A set action takes the place of the movement type for this frame. Otherwise the trainer
  // behavior goes first, and a true result from it skips the movement update.
  if (object->status & MAP_OBJ_STATUS_ACTION_SET) {
    MapObject_DoMovementAction(object);
  } else if (!MapObject_IsMovementPaused(object) && CanRunMovementType(object) &&
             !MapObject_RunTrainerTypeBehavior(object)) {
    MapObject_RunMovementUpdate(object);
  }
  RunStartEffects(object);
  EndMove(object);
}

// The incoming pos->y is handed to the lookup as well as being the output, so callers must set it
// beforehand. On failure it is left as it was. A height from a plate counts only if acceptDynamic
// is set; one from the mesh is taken either way.
BOOL MapObject_RecalculatePositionHeightEx(FieldSystem *fieldSystem, VEC_Vec *pos, BOOL acceptDynamic) {
  u8 source = HEIGHT_SOURCE_NONE;
  const FX_fx32 height = TerrainCollisionManager_GetHeight(fieldSystem, pos->y, pos->x, pos->z, &source);
  if (source == HEIGHT_SOURCE_MESH || (source == HEIGHT_SOURCE_PLATE && acceptDynamic)) {
    pos->y = height;
    return TRUE;
  }
  return FALSE;
}

BOOL MapObject_RecalculatePositionHeight(FieldSystem *fieldSystem, VEC_Vec *pos) {
  return MapObject_RecalculatePositionHeightEx(fieldSystem, pos, TRUE);
}

// FALSE has two meanings: with the calculation disabled nothing is left pending, while a failed
// lookup keeps the pending bit so that MapObject_Move tries again next frame.
BOOL MapObject_RecalculateObjectHeight(MapObject *object) {
  if (MapObject_IsHeightCalculationDisabled(object)) {
    object->status &= ~MAP_OBJ_STATUS_HEIGHT_PENDING;
    return FALSE;
  }
  VEC_Vec pos = object->pos;
  if (MapObject_RecalculatePositionHeightEx(MapObject_FieldSystem(object), &pos,
                                            MapObject_IsDynamicHeightCalculationEnabled(object))) {
    object->pos.y = pos.y;
    // The old level must be saved before the new one overwrites it.
    object->yPrev = object->y;
    object->y = LevelOf(pos.y);
    object->status &= ~MAP_OBJ_STATUS_HEIGHT_PENDING;
    return TRUE;
  }
  object->status |= MAP_OBJ_STATUS_HEIGHT_PENDING;
  return FALSE;
}

// Only the current tile decides the result; a null previous tile is stored without keeping the
// object pending. A null current tile sets the pending bit for MapObject_Move to retry.
BOOL MapObject_SetTileBehaviors(MapObject *object) {
  u32 prev = GetNullTileBehaviorID(), curr = GetNullTileBehaviorID();
  if (!MapObject_IsOffGrid(object)) {
    const FieldSystem *fs = MapObject_FieldSystem(object);
    prev = TerrainCollisionManager_GetTileBehavior(fs, object->xPrev, object->zPrev);
    curr = TerrainCollisionManager_GetTileBehavior(fs, object->x, object->z);
  }
  object->prevTileBehavior = (u16)(prev & 0xFF);
  object->currTileBehavior = (u16)(curr & 0xFF);
  if (TileBehavior_IsNull(curr)) {
    object->status |= MAP_OBJ_STATUS_TILE_PENDING;
    return FALSE;
  }
  object->status &= ~MAP_OBJ_STATUS_TILE_PENDING;
  return TRUE;
}

u32 MapObject_GetTileBehaviorFromDir(MapObject *object, s32 dir) {
  const s32 x = object->x + MapObject_GetDxFromDir(dir), z = object->z + MapObject_GetDzFromDir(dir);
  return TerrainCollisionManager_GetTileBehavior(MapObject_FieldSystem(object), x, z) & 0xFF;
}

// Only the grid coordinates change here; the drawn position moves separately. From this point the
// destination counts as the current tile, and the tile being left stays in the previous
// coordinates, where IsObjectAt still treats it as occupied.
void MapObject_StepDir(MapObject *object, s32 dir) {
  MapObject_UpdateCoords(object);
  object->x += MapObject_GetDxFromDir(dir);
  object->z += MapObject_GetDzFromDir(dir);
}

void MapObject_UpdateCoords(MapObject *object) {
  object->xPrev = object->x;
  object->yPrev = object->y;
  object->zPrev = object->z;
}

s32 MapObject_GetDxFromDir(s32 dir) { return sMapObjectDxDir[Dir(dir)]; }
s32 MapObject_GetDzFromDir(s32 dir) { return sMapObjectDzDir[Dir(dir)]; }
s32 Direction_GetOpposite(s32 dir) { return sOppositeDirections[Dir(dir)]; }

// A difference in x decides before z is looked at: from (5, 5) to (3, 9) the answer is 2. Equal
// points give 1.
s32 GetDirectionBetweenPoints(s32 x1, s32 z1, s32 x2, s32 z2) {
  if (x2 < x1) return 2;
  if (x2 > x1) return 3;
  return z2 >= z1 ? 1 : 0;
}

void MapObject_AddVecToPos(MapObject *object, const VEC_Vec *vec) {
  object->pos.x += vec->x;
  object->pos.y += vec->y;
  object->pos.z += vec->z;
}

// Directions outside 0-3 leave the vector alone, unlike the table lookups, which fall back to row
// 0.
void VecFx32_StepDirection(s32 dir, VEC_Vec *vec, FX_fx32 amount) {
  switch (dir) {
    case 0:
      vec->z -= amount;
      break;
    case 1:
      vec->z += amount;
      break;
    case 2:
      vec->x -= amount;
      break;
    case 3:
      vec->x += amount;
      break;
    default:
      break;
  }
}

void MapObject_MovePosInDir(MapObject *object, s32 dir, FX_fx32 amount) {
  VecFx32_StepDirection(dir, &object->pos, amount);
}

// A tile is 0x10000 wide and the result is its centre: x = 3 gives 0x38000, and x = -1 gives
// -0x8000. The y component is not written, so the caller must supply it.
void VecFx32_SetPosFromMapCoords(s32 x, s32 z, VEC_Vec *vec) {
  vec->x = (FX_fx32)((u32)x << 16) + 0x8000;
  vec->z = (FX_fx32)((u32)z << 16) + 0x8000;
}

u32 MapObject_CheckCollisionInDir(MapObject *object, s32 dir) {
  return MapObject_CheckCollision(object, object->x + MapObject_GetDxFromDir(dir), object->y,
                                  object->z + MapObject_GetDzFromDir(dir), dir);
}

u32 MapObject_CheckCollision(MapObject *object, s32 x, s32 y, s32 z, s32 dir) {
  const VEC_Vec pos = object->pos;
  return MapObject_CheckCollisionAt(object, &pos, x, y, z, dir);
}

// The checks all run and their bits add up, so a caller can tell the causes apart; 0 means the way
// is free. The level-change bit comes only together with the terrain bit.
u32 MapObject_CheckCollisionAt(MapObject *object, const VEC_Vec *pos, s32 x, s32 y, s32 z, s32 dir) {
  u32 result = 0;
  if (MapObject_IsOutOfRange(object, x, y, z)) result |= COLLISION_OUT_OF_RANGE;
  s8 vertical = 0;
  if (TerrainCollisionManager_WillMapObjectCollide(MapObject_FieldSystem(object), pos, x, z, &vertical)) {
    result |= COLLISION_TERRAIN;
    if (vertical) result |= COLLISION_LEVEL_CHANGE;
  }
  if (MapObject_IsTileBlocked(object, x, z, dir)) result |= COLLISION_TERRAIN;
  if (MapObject_IsObjectAt(object, x, y, z)) result |= COLLISION_OBJECT;
  return result;
}

// The range is inclusive around the initial tile: a start of 10 with range 2 allows 8 to 12. A
// range of -1 lifts the limit on that axis, and the level is ignored.
BOOL MapObject_IsOutOfRange(const MapObject *object, s32 x, s32, s32 z) {
  const s32 rx = object->movementRangeX, rz = object->movementRangeZ;
  if (rx != -1 && (x < object->xInitial - rx || x > object->xInitial + rx)) return TRUE;
  if (rz != -1 && (z < object->zInitial - rz || z > object->zInitial + rz)) return TRUE;
  return FALSE;
}

// A null target counts as blocked, which keeps grid objects from stepping where the map has no
// answer yet. The tile being left is taken from the stored behavior, so that must be up to date.
BOOL MapObject_IsTileBlocked(MapObject *object, s32 x, s32 z, s32 dir) {
  if (MapObject_IsOffGrid(object)) return FALSE;
  const u32 target = TerrainCollisionManager_GetTileBehavior(MapObject_FieldSystem(object), x, z);
  if (TileBehavior_IsNull(target)) return TRUE;
  return LeavingTest(dir)(object->currTileBehavior) || EnteringTest(dir)(target);
}

BOOL MapObject_IsObjectAt(const MapObject *object, s32 x, s32 y, s32 z) {
  const MapObjectManager *manager = object->manager;
  const MapObject *o = manager->objects;
  for (u32 i = 0; i < manager->maxObjects; i++, o++) {
    if (o == object || !(o->status & MAP_OBJ_STATUS_ACTIVE) || (o->status & MAP_OBJ_STATUS_NO_COLLISION)) continue;
    // Objects block each other when their levels differ by less than 2: one on level 3 blocks
    // levels 2 to 4, so another can pass over or under it on a bridge.
    const s32 dy = o->y - y;
    if (dy <= -2 || dy >= 2) continue;
    // The previous tile still counts, so nobody enters a tile while its owner is walking out of
    // it.
    if ((o->x == x && o->z == z) || (o->xPrev == x && o->zPrev == z)) return TRUE;
  }
  return FALSE;
}

// A bridge tile counts as the water below it unless the object is up on the bridge. The sand and
// snow tests follow the same rule.
BOOL MapObject_IsOnWater(const MapObject *object, u32 behavior) {
  return (TileBehavior_IsBridgeOverWater(behavior) && !MapObject_IsStatusOnElevatedBridge(object)) ||
         TileBehavior_IsSurfable(behavior);
}
BOOL MapObject_IsOnSand(const MapObject *object, u32 behavior) {
  return (TileBehavior_IsBridgeOverSand(behavior) && !MapObject_IsStatusOnElevatedBridge(object)) ||
         TileBehavior_IsSand(behavior);
}
BOOL MapObject_IsOnSnow(const MapObject *object, u32 behavior) {
  return (TileBehavior_IsBridgeOverSnow(behavior) && !MapObject_IsStatusOnElevatedBridge(object)) ||
         TileBehavior_IsSnow(behavior);
}
BOOL MapObject_IsOnShallowSnow(const MapObject *object, u32 behavior) {
  return (TileBehavior_IsBridgeOverSnow(behavior) && !MapObject_IsStatusOnElevatedBridge(object)) ||
         TileBehavior_IsShallowSnow(behavior);
}
// The status alone is not enough, since it lasts until Bridge next runs; the tile must be a bridge
// too.
BOOL MapObject_IsOnElevatedBridge(const MapObject *object, u32 behavior) {
  return MapObject_IsStatusOnElevatedBridge(object) && TileBehavior_IsBridge(behavior);
}
BOOL MapObject_IsOnBikeBridgeNorthSouth(const MapObject *object, u32 behavior) {
  return MapObject_IsStatusOnElevatedBridge(object) && TileBehavior_IsBikeBridgeNorthSouth(behavior);
}
BOOL MapObject_IsOnBikeBridgeEastWest(const MapObject *object, u32 behavior) {
  return MapObject_IsStatusOnElevatedBridge(object) && TileBehavior_IsBikeBridgeEastWest(behavior);
}

}  // namespace QZ_NS
