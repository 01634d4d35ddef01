// The push of an object on ice, as a field task: the object takes held
// movement commands one tile at a time while the pushing sound plays.
#include "e/ice_push.h"

#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/sound_effects.h"
#include "e/system.h"
#include "e/terrain_collision.h"

namespace QZ_NS {

namespace {
// Starts a push when a suitable object stands before the player, then runs it over many frames.
// FieldSystem_TryPushIceObject allocates the shared state and hands it to Task_PushIceObject,
// which waits for the player, calls PushIceObject_Step until the slide ends, waits for the objects
// to settle, and finally restores the player and frees the state. The step function issues a
// movement only when the previous one has finished.
enum : u32 {
  SE_PUSH_START = 2309,
  SE_PUSHING = 2310,
  SE_PUSH_STOP = 2311,
  CMD_PUSH_START = 71,
  CMD_PUSH_STOP = 72,
  CMD_WALK_UP = 12,
  COLLISION_OBJECT = 1u << 2,
  AHEAD_BLOCKED = 1u << 0,
  AHEAD_OBJECT = 1u << 1,
  AHEAD_NOT_ICE = 1u << 2,
  FACING_PUSHABLE = 1,
};
// LOOK and SLIDE alternate, once per tile, until LOOK finds an end; STOP is entered only when
// another object is in the way.
enum : u8 { STEP_LOOK = 0, STEP_SLIDE = 1, STEP_STOP = 2 };

// The second object stays null unless the slide ran into another one with the pushable sprite.
struct PushIceObject {
  MapObject *object;
  MapObject *second;
  u8 direction;
  u8 step;
};

MapObject *GetObjectAtPosition(MapObjectManager *manager, s32 x, s32 y, s32 z) {
  MapObject *o = nullptr;
  s32 index = 0;
  while (MapObjectManager_GetNextObjectWithFlagFromIndex(manager, &o, &index, MAP_OBJ_ACTIVE)) {
    if (o->flags & MAP_OBJ_PASSABLE) continue;
    // Heights one apart still count as the same place: for y = 4, objects at 3, 4 and 5 match.
    // Passable objects were skipped above, and the first match wins.
    const s32 dy = o->y - y;
    if (o->x == x && o->z == z && dy > -2 && dy < 2) return o;
  }
  return nullptr;
}

u32 GetTileAheadFlags(MapObject *o, s32 direction, s32 *x, s32 *z) {
  *x = o->x + GetDeltaXByFacingDirection(direction);
  *z = o->z + GetDeltaYByFacingDirection(direction);
  const u32 hit = MapObject_CheckCollisionInDirection(o, direction);
  u32 flags = 0;
  // One collision result can set both flags: a hit of 5 has bit 2 for an object and bit 0 for
  // something else, giving AHEAD_OBJECT and AHEAD_BLOCKED together.
  if (hit & ~COLLISION_OBJECT) flags |= AHEAD_BLOCKED;
  if (hit & COLLISION_OBJECT) flags |= AHEAD_OBJECT;
  if (!MetatileBehavior_IsIce(GetMetatileBehavior(MapObjectManager_GetFieldSystem(o->manager), *x, *z)))
    flags |= AHEAD_NOT_ICE;
  return flags;
}

// One tile in the push direction; none (after the check) for another.
bool PushDirectionToMovement(u8 direction, u32 *command) {
  // The sum below relies on the walk commands following the order of the directions, so direction
  // 2 gives 12 + 2 = 14.
  if (direction > DIR_EAST) {
    QJX_AssertFail();
    return false;
  }
  *command = CMD_WALK_UP + direction;
  return true;
}

// One frame of the push; true when it has ended.
bool PushIceObject_Step(PushIceObject *p) {
  MapObject *o = p->object;
  // Holds every step back until the current movement is done; without it a new command would be
  // given in mid-tile.
  if (!MapObject_IsMovementPaused(o)) return false;
  switch (p->step) {
  case STEP_LOOK: {
    s32 x, z;
    const u32 ahead = GetTileAheadFlags(o, p->direction, &x, &z);
    // Tested before the blocked and ice flags, so that hitting an object gets the stop movement
    // and sound even if the tile is blocked as well.
    if (ahead & AHEAD_OBJECT) {
      MapObject *other = GetObjectAtPosition(o->manager, x, o->y, z);
      if (!other) {
        QJX_AssertFail();
        return true;
      }
      if (MapObject_GetSpriteID(other) == ICE_PUSH_SPRITE) p->second = other;
      MapObject_SetHeldMovement(o, CMD_PUSH_STOP);
      p->step = STEP_STOP;
      return false;
    }
    // A wall or the end of the ice ends the slide at once, without the stop command or its sound.
    if (ahead & (AHEAD_BLOCKED | AHEAD_NOT_ICE)) return true;
    MapObject_SetHeldMovement(o, CMD_PUSH_START);
    p->step = STEP_SLIDE;
    return false;
  }
  case STEP_SLIDE: {
    u32 command;
    if (!PushDirectionToMovement(p->direction, &command)) return true;
    MapObject_SetHeldMovement(o, command);
    p->step = STEP_LOOK;
    return false;
  }
  // Reached from STEP_STOP one movement later, so the sound comes after the stop movement has
  // played out.
  default:
    PlaySE(SE_PUSH_STOP);
    if (p->second) MapObject_ClearHeldMovement(p->second);
    MapObject_ClearHeldMovement(o);
    return true;
  }
}

void EndPushForcedMovement(PlayerAvatar *a) {
  if (!PlayerAvatar_CheckForcedMovement(a)) return;
  MapObject_ClearFlagsBits(PlayerAvatar_GetMapObject(a), MAP_OBJ_FACING_LOCKED | MAP_OBJ_ANIM_PAUSED);
  // Flag 7 must be read here, before it is cleared below, or this branch would always be taken.
  if (!PlayerAvatar_CheckFlag7(a)) PlayerAvatar_ClearUnk24ClearFlag2(a);
  PlayerAvatar_SetForcedMovement(a, FALSE);
  PlayerAvatar_SetFlag7(a, FALSE);
  PlayerAvatar_SetFlag5(a, FALSE);
}
} // namespace

// Gives null for an empty tile, another sprite or an object facing north; other unexpected facings
// also assert.
MapObject *GetPushableObjectAhead(MapObject *player) {
  const s32 d = player->facing;
  MapObject *o = GetObjectAtPosition(player->manager, player->x + GetDeltaXByFacingDirection(d), player->y,
                                     player->z + GetDeltaYByFacingDirection(d));
  if (!o || MapObject_GetSpriteID(o) != ICE_PUSH_SPRITE) return nullptr;
  switch (o->facing) {
  case FACING_PUSHABLE: return o;
  case DIR_NORTH: return nullptr;
  default: QJX_AssertFail(); return nullptr;
  }
}

BOOL FieldSystem_TryPushIceObject(FieldSystem *fs) {
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  MapObject *o = GetPushableObjectAhead(player);
  if (!o) return FALSE;
  auto *p = static_cast<PushIceObject *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(PushIceObject)));
  if (!p) return FALSE;
  p->object = o, p->second = nullptr;
  p->direction = (u8)player->facing, p->step = STEP_LOOK;
  // From here the task owns the state and frees it in its last step; only a failed creation leaves
  // it to be freed here. The start sound waits until the task exists.
  if (!FieldSystem_CreateTask(fs, Task_PushIceObject, p)) {
    Heap_Free(p);
    return FALSE;
  }
  PlaySE(SE_PUSH_START);
  return TRUE;
}

// Returning FALSE before the increment repeats the same state on the next call; a break moves on
// to the next one. TRUE ends the task.
BOOL Task_PushIceObject(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *p = static_cast<PushIceObject *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  switch (*state) {
  case 0:
    if (!MapObject_IsMovementPaused(PlayerAvatar_GetMapObject(fs->playerAvatar))) return FALSE;
    PlaySE(SE_PUSHING);
    break;
  case 1:
    if (!PushIceObject_Step(p)) return FALSE;
    StopSE(SE_PUSHING, 0);
    break;
  case 2:
    // The slide may have ended against a second object, so both must be at rest before the player
    // is released.
    if (!MapObject_IsMovementPaused(p->object) || (p->second && !MapObject_IsMovementPaused(p->second))) return FALSE;
    break;
  default:
    EndPushForcedMovement(fs->playerAvatar);
    Heap_Free(p);
    return TRUE;
  }
  (*state)++;
  return FALSE;
}

} // namespace QZ_NS
