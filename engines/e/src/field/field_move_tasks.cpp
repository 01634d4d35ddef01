// The player's moves over the field's special tiles: whether he may surf
// onto the tile ahead, which rocks climb which way, and the spinning slide
// over slide tiles, a field task of its own that ends on a stop tile or at
// a wall.
#include "e/field_move_tasks.h"

#include <cstring>

#include "e/field_map.h"
#include "e/field_step_checks.h"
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

enum : u32 {
  BEHAVIOR_NO_SURF_FROM = 0x22,
  BEHAVIOR_BRIDGE_FIRST = 0x70,
  BEHAVIOR_BRIDGE_LAST = 0x73,
  SE_SLIDE = 1623,
  SLIDE_WALK = 12,
  SLIDE_TIMER = 7,
  SLIDING_BITS = MAP_OBJ_ANIM_PAUSED,
  SLIDE_END_BITS = MAP_OBJ_FACING_LOCKED | MAP_OBJ_ANIM_PAUSED,
  NO_SLIDE = 0xFF,
};

// The slide a tile starts, or none.
u32 SlideOf(u8 behavior) {
  if (MetatileBehavior_IsSlideEast(behavior)) return DIR_EAST;
  if (MetatileBehavior_IsSlideWest(behavior)) return DIR_WEST;
  if (MetatileBehavior_IsSlideNorth(behavior)) return DIR_NORTH;
  if (MetatileBehavior_IsSlideSouth(behavior)) return DIR_SOUTH;
  return NO_SLIDE;
}

// A quarter of the spin: four make a full turn.
s32 Turn(s32 facing) {
  switch (facing) {
  case DIR_NORTH: return DIR_WEST;
  case DIR_WEST: return DIR_SOUTH;
  case DIR_SOUTH: return DIR_EAST;
  default: return DIR_NORTH;
  }
}

struct Slide {
  u32 step;
  s32 direction;
  s32 timer;
};

MapObject *PlayerObject(FieldSystem *fs) { return PlayerAvatar_GetMapObject(fs->playerAvatar); }

void Face(MapObject *o, Slide *s) { MapObject_SetFacingDirection(o, s->direction); }

BOOL EndSlide(MapObject *o, Slide *s) {
  MapObject_ClearFlagsBits(o, SLIDE_END_BITS);
  Face(o, s);
  Heap_Free(s);
  StopSE(SE_SLIDE, 0);
  return TRUE;
}

BOOL SlideTask(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *s = static_cast<Slide *>(TaskManager_GetEnvironment(task));
  MapObject *o = PlayerObject(fs);
  const u8 behavior = GetMetatileBehavior(fs, MapObject_GetXCoord(o), MapObject_GetZCoord(o));
  switch (s->step) {
  case 0:
    MapObject_SetFlagsBits(o, SLIDING_BITS);
    s->step = 1;
    return FALSE;
  case 1:
    if (!MapObject_AreBitsSetForMovementScriptInit(o)) return FALSE;
    MapObject_SetHeldMovement(o, MovementCmd_ForDirection(s->direction, SLIDE_WALK));
    Face(o, s);
    s->timer = SLIDE_TIMER;
    s->step = 2;
    return FALSE;
  default: break;
  }
  if (s->timer == 6 || s->timer == 4 || s->timer == 2) {
    s->direction = Turn(s->direction);
    Face(o, s);
  }
  if (--s->timer > 0) return FALSE;
  if (const u32 slide = SlideOf(behavior); slide != NO_SLIDE) {
    s->direction = (s32)slide;
    ZheirasnavGymmick_HandleTileAction(fs, behavior);
  } else if (MetatileBehavior_StopSliding(behavior)) {
    s->direction = Turn(s->direction);
    return EndSlide(o, s);
  } else {
    s->direction = Turn(s->direction);
  }
  // The held step has ended by now or ends this frame: it is cleared before
  // the next is given.
  MapObject_ClearHeldMovementIfActive(o);
  if (PlayerAvatar_CheckStep(fs->playerAvatar, s->direction) & PLAYER_STEP_BLOCKED) return EndSlide(o, s);
  s->step = 1;
  return FALSE;
}

} // namespace

BOOL Field_PlayerCanSurfOnTile(PlayerAvatar *avatar, u8 standing, u8 ahead) {
  if (!MetatileBehavior_IsSurfableWater(ahead) || standing == BEHAVIOR_NO_SURF_FROM) return FALSE;
  const bool bridge = standing >= BEHAVIOR_BRIDGE_FIRST && standing <= BEHAVIOR_BRIDGE_LAST;
  return !(bridge && MapObject_TestFlagsBits(PlayerAvatar_GetMapObject(avatar), MAP_OBJ_ON_BRIDGE));
}

BOOL MetatileBehavior_IsRockClimbInDirection(u8 behavior, s32 facing) {
  if (facing == DIR_NORTH || facing == DIR_SOUTH) return MetatileBehavior_IsRockClimbNorthSouth(behavior);
  if (facing == DIR_WEST || facing == DIR_EAST) return MetatileBehavior_IsRockClimbEastWest(behavior);
  return FALSE;
}

BOOL ov01_021F3114(FieldSystem *fs, PlayerAvatar *avatar) {
  MapObject *o = PlayerAvatar_GetMapObject(avatar);
  const u32 slide = SlideOf(GetMetatileBehavior(fs, MapObject_GetXCoord(o), MapObject_GetZCoord(o)));
  if (slide == NO_SLIDE) return FALSE;
  auto *s = static_cast<Slide *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(Slide)));
  if (!s) {
    QJX_AssertFail();
    return FALSE;
  }
  *s = {0, (s32)slide, 0};
  PlaySE(SE_SLIDE);
  FieldSystem_CreateTask(fs, SlideTask, s);
  return TRUE;
}

} // namespace QZ_NS
