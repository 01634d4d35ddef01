// Tiles that move the player by themselves: ice slides him until something
// stops him, faster down its slopes and back when he runs out of speed
// going up; bike slopes are climbed only at speed; bike ramps throw the
// bicycle; the cycling road's bridge rolls it downhill when the pad is
// let go. Asked before the player's own step each time one may start.
#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/map_object.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/tile_behavior.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

// Decides whether the tile under the player moves him, and sets that movement.
// PlayerAvatar_TryMoveFromCurTileBehavior gets a movement number from PlayerAvatar_GetTileMovement
// and hands it to PlayerAvatar_TryMoveTileBehavior, which runs the handler; TRUE means the handler
// has given the map object an action. The handlers talk across steps through the avatar's speed,
// move state and flags for forced movement, retained speed, mud and ignored tiles.
// PlayerAvatar_ClearTileForcedMovement undoes most of that state, and runs when the player reaches
// a tile with no movement.
enum : u32 {
  TILE_MOVEMENT_NONE = 0,
  TILE_MOVEMENT_ICE = 1,
  TILE_MOVEMENT_BIKE_SLOPE = 2,
  TILE_MOVEMENT_BIKE_RAMP_EAST = 3,
  TILE_MOVEMENT_BIKE_RAMP_WEST = 4,
  TILE_MOVEMENT_CYCLING_ROAD_DOWN = 5,
  ACTION_JUMP_NEAR_WEST = 92,
  ACTION_JUMP_NEAR_EAST = 93,
  ACTION_JUMP_FAR_WEST = 94,
  ACTION_JUMP_FAR_EAST = 95,
  SLIDE_BITS = MAP_OBJ_STATUS_LOCK_DIR | MAP_OBJ_STATUS_PAUSE_ANIMATION,
  SE_BIKE_SLOPE = 1620,
  SE_BIKE_RAMP = 1622,
  ICE_LEVEL = 0,
  ICE_UP = 1,
  ICE_DOWN = 2,
  GEAR_FOURTH = 1,
};

struct TileBehaviorCheck {
  BOOL (*check)(u32 behavior);
  u32 movement;
};

}  // namespace

// Filled from the ROM: each kind's tile movement number, ended by a row
// without a predicate; the predicates are the program's.
QZ_MACHDATA static TileBehaviorCheck sTileBehaviorCheckTable[5] = {
    {TileBehavior_IsIce, TILE_MOVEMENT_ICE},
    {TileBehavior_IsBikeSlope, TILE_MOVEMENT_BIKE_SLOPE},
    {TileBehavior_IsBikeRampEastward, TILE_MOVEMENT_BIKE_RAMP_EAST},
    {TileBehavior_IsBikeRampWestward, TILE_MOVEMENT_BIKE_RAMP_WEST},
    {nullptr, TILE_MOVEMENT_NONE},
};
QZ_ASSET(QZ_GAME_CODE, "tile_movement_sTileBehaviorCheckTable", sTileBehaviorCheckTable, "ptr,u32")

namespace {

void Set(PlayerAvatar *avatar, u32 base, s32 dir, u32 speedClass) {
  PlayerAvatar_SetMapObjMovement(avatar, PlayerAvatar_ActionTowards(base, dir), speedClass);
}

// Each caller also sets forced movement. Without it PlayerAvatar_ClearTileForcedMovement would
// return early and leave the direction locked and the animation paused.
void Slide(PlayerAvatar *avatar) { MapObject_SetStatusFlagOn(avatar->mapObject, SLIDE_BITS); }

void StopBike(PlayerAvatar *avatar) {
  PlayerAvatar_SetSpeed(avatar, 0);
  PlayerAvatar_SetBikeBrake(avatar, 0);
}

void Moving(PlayerAvatar *avatar) { avatar->moveState = PLAYER_MOVE_STATE_MOVING; }

// This is how a slide ends on ordinary ground: the leftover forced state is dropped, and FALSE
// says that the tile moved nobody.
BOOL None(PlayerAvatar *avatar) {
  PlayerAvatar_ClearTileForcedMovement(avatar);
  return FALSE;
}

// Back one tile the way he came, slowly, and no slide on that tile again
// until his own next step.
BOOL SlideBack(PlayerAvatar *avatar, s32 d) {
  const s32 back = Direction_GetOpposite(d);
  // With the way back blocked too, nothing has been set yet and the player stays where he is.
  if (PlayerAvatar_CheckCollision(avatar, avatar->mapObject, back) != 0) return FALSE;
  Slide(avatar);
  Set(avatar, PLAYER_ACTION_WALK_SLOW, back, PLAYER_SPEED_SLOW);
  // PlayerAvatar_GetTileMovement answers none while this is set, so the ice he is pushed onto does
  // not catch him again.
  PlayerAvatar_SetIgnoreTileBehavior(avatar, 1);
  PlayerAvatar_SetForceMovement(avatar, 1);
  PlayerAvatar_SetFaceDirection(avatar, -1, -1);
  Moving(avatar);
  return TRUE;
}

// Blocked on level or falling ice, he stops. Blocked on a rise, or out of speed on one, he slides
// back. Otherwise he slides on at a speed adjusted for the slope.
BOOL Ice(PlayerAvatar *avatar) {
  const s32 d = MapObject_GetMovingDir(avatar->mapObject);
  const u32 change = PlayerAvatar_CheckIceHeightChange(avatar, d);
  const u32 flags = PlayerAvatar_CheckCollision(avatar, avatar->mapObject, d);
  // Set before the collision test because the clearing below does nothing unless movement is
  // forced.
  PlayerAvatar_SetForceMovement(avatar, 1);
  if (flags != 0) {
    PlayerAvatar_ClearTileForcedMovement(avatar);
    if (change != ICE_UP) {
      PlayerAvatar_SetIgnoreTileBehavior(avatar, 1);
      avatar->moveState = PLAYER_MOVE_STATE_NONE;
      return FALSE;
    }
  } else if (PlayerAvatar_UpdateIceSpeedFromHeightChange(avatar, change)) {
    Slide(avatar);
    PlayerAvatar_SetIceMovement(avatar, d);
    Moving(avatar);
    return TRUE;
  } else {
    PlayerAvatar_ClearTileForcedMovement(avatar);
  }
  return SlideBack(avatar, d);
}

// Sliding back down a slope: every further slope tile slides him on.
BOOL SlideDownSlope(PlayerAvatar *avatar) {
  Slide(avatar);
  Set(avatar, PLAYER_ACTION_WALK_SLOW, 1, PLAYER_SPEED_SLOW);
  PlayerAvatar_SetForceMovement(avatar, 1);
  Moving(avatar);
  PlayerAvatar_SetMoveThroughMudFlag(avatar, 1);
  PlayerAvatar_SetFaceDirection(avatar, -1, -1);
  return TRUE;
}

// Direction 0 climbs and 1 descends. Climbing on takes a bicycle, a speed above 2 and the pad
// still held towards 0; speed 2 slides back down. Movement in the other directions is not handled
// and returns FALSE.
BOOL BikeSlope(PlayerAvatar *avatar, s32 dir) {
  Sound_PlayEffect(SE_BIKE_SLOPE);
  const s32 d = MapObject_GetMovingDir(avatar->mapObject);
  if (d == 0) {
    if (avatar->avatarState == (s32)PLAYER_STATE_CYCLING && avatar->speed > 2 && dir == 0) {
      Set(avatar, PLAYER_ACTION_WALK_FASTER, 0, PLAYER_SPEED_FASTER);
      Moving(avatar);
      return TRUE;
    }
    if (PlayerAvatar_CheckCollision(avatar, avatar->mapObject, 1) != 0) return FALSE;
    // The speed is dropped before the slide, so the failed climb's momentum does not last into the
    // descent.
    StopBike(avatar);
    return SlideDownSlope(avatar);
  }
  if (d != 1) return FALSE;
  // The flag separates a slide after a failed climb, which stays slow, from a descent begun from
  // above, which runs fast.
  if (PlayerAvatar_CheckMoveThroughMudFlag(avatar)) return SlideDownSlope(avatar);
  Set(avatar, PLAYER_ACTION_WALK_FASTER, 1, PLAYER_SPEED_FASTER);
  Moving(avatar);
  if (PlayerAvatar_GetCyclingGear(avatar) == GEAR_FOURTH) avatar->speed = 3;
  PlayerAvatar_SetFaceDirection(avatar, -1, -1);
  return TRUE;
}

// The ramp's own way decides, not the pad.
BOOL BikeRamp(PlayerAvatar *avatar, BOOL east) {
  if (PlayerAvatar_GetCyclingGear(avatar) == GEAR_FOURTH) {
    Sound_PlayEffect(SE_BIKE_RAMP);
    PlayerAvatar_SetMapObjMovement(avatar, east ? ACTION_JUMP_FAR_EAST : ACTION_JUMP_FAR_WEST, PLAYER_SPEED_VERY_SLOW);
  } else {
    PlayerAvatar_SetMapObjMovement(avatar, east ? ACTION_JUMP_NEAR_EAST : ACTION_JUMP_NEAR_WEST,
                                   east ? PLAYER_SPEED_SLOW : PLAYER_SPEED_VERY_SLOW);
  }
  PlayerAvatar_SetForceMovement(avatar, 1);
  // Makes PlayerAvatar_ClearTileForcedMovement skip StopBike, so the bicycle lands with the speed
  // it had at the ramp.
  PlayerAvatar_SetForceMovementRetainSpeed(avatar, 1);
  return TRUE;
}

BOOL CyclingRoadDown(PlayerAvatar *avatar) {
  // A blocked way still returns TRUE: he is turned to face direction 1, and the bicycle is
  // stopped.
  if (PlayerAvatar_CheckCollision(avatar, avatar->mapObject, 1) != 0) {
    Set(avatar, PLAYER_ACTION_FACE, 1, PLAYER_SPEED_FACE);
    avatar->moveState = PLAYER_MOVE_STATE_NONE;
    StopBike(avatar);
  } else {
    Set(avatar, PLAYER_ACTION_WALK_FASTER, 1, PLAYER_SPEED_FASTER);
    Moving(avatar);
    avatar->speed = 3;
  }
  return TRUE;
}

}  // namespace

BOOL PlayerAvatar_IsOnCyclingRoadBridge(PlayerAvatar *avatar, u32 behavior, s32 dir) {
  return dir == -1 && avatar->avatarState == (s32)PLAYER_STATE_CYCLING && PlayerAvatar_IsOnCyclingRoad(avatar) &&
         MapObject_IsStatusOnElevatedBridge(avatar->mapObject) && TileBehavior_IsBridge(behavior);
}

u32 PlayerAvatar_GetTileMovement(PlayerAvatar *avatar, s32 dir) {
  const u32 behavior = MapObject_GetCurrTileBehavior(avatar->mapObject);
  // Asked before the ignore flag, so the downhill roll goes on even while tile behaviours are
  // ignored.
  if (PlayerAvatar_IsOnCyclingRoadBridge(avatar, behavior, dir)) return TILE_MOVEMENT_CYCLING_ROAD_DOWN;
  if (PlayerAvatar_CheckIgnoreTileBehavior(avatar)) return TILE_MOVEMENT_NONE;
  // The first matching row wins, and the loop relies on the last row's null predicate to end.
  for (const TileBehaviorCheck *row = sTileBehaviorCheckTable; row->check; row++)
    if (row->check(behavior)) return row->movement;
  return TILE_MOVEMENT_NONE;
}

BOOL PlayerAvatar_TryMoveTileBehavior(PlayerAvatar *avatar, u32 movement, s32 dir) {
  switch (movement) {
  case TILE_MOVEMENT_NONE: return None(avatar);
  case TILE_MOVEMENT_ICE: return Ice(avatar);
  case TILE_MOVEMENT_BIKE_SLOPE: return BikeSlope(avatar, dir);
  case TILE_MOVEMENT_BIKE_RAMP_EAST: return BikeRamp(avatar, TRUE);
  case TILE_MOVEMENT_BIKE_RAMP_WEST: return BikeRamp(avatar, FALSE);
  case TILE_MOVEMENT_CYCLING_ROAD_DOWN: return CyclingRoadDown(avatar);
  default:
    // A number past the handlers (from the ROM's table) moves nobody.
    ErrorHandling_AssertFail();
    return None(avatar);
  }
}

BOOL PlayerAvatar_TryMoveFromCurTileBehavior(PlayerAvatar *avatar, s32 dir) {
  return PlayerAvatar_TryMoveTileBehavior(avatar, PlayerAvatar_GetTileMovement(avatar, dir), dir);
}

// Safe to call at any time, since it does nothing unless movement is forced. The retain flag must
// be read before it is reset, or the speed kept after a ramp would be lost.
void PlayerAvatar_ClearTileForcedMovement(PlayerAvatar *avatar) {
  if (!PlayerAvatar_CheckForcedMovement(avatar)) return;
  MapObject_SetStatusFlagOff(avatar->mapObject, SLIDE_BITS);
  if (!PlayerAvatar_CheckForcedMovementRetainSpeed(avatar)) StopBike(avatar);
  PlayerAvatar_SetForceMovement(avatar, 0);
  PlayerAvatar_SetForceMovementRetainSpeed(avatar, 0);
  PlayerAvatar_SetMoveThroughMudFlag(avatar, 0);
}

u32 PlayerAvatar_CheckIceHeightChange(PlayerAvatar *avatar, s32 dir) {
  MapObject *object = avatar->mapObject;
  VEC_Vec pos;
  MapObject_GetPosPtr(object, &pos);
  // The old height is saved first because the recalculation writes its result into the same
  // vector.
  const FX_fx32 y = pos.y;
  pos.x += MapObject_GetDxFromDir(dir) * 0x4000;
  pos.z += MapObject_GetDzFromDir(dir) * 0x4000;
  if (!MapObject_RecalculatePositionHeight(MapObject_FieldSystem(object), &pos) || pos.y == y) return ICE_LEVEL;
  return pos.y < y ? ICE_DOWN : ICE_UP;
}

// Fails only on a rise with no speed left. From speed 2, two rises bring it to 1 and then 0, and
// the third returns FALSE. A fall adds one up to 3, and level ice changes nothing.
BOOL PlayerAvatar_UpdateIceSpeedFromHeightChange(PlayerAvatar *avatar, u32 change) {
  if (change == ICE_UP) {
    // Needs a type in which 0 minus 1 is negative; with a 32-bit unsigned speed this test would
    // never stop him.
    if (avatar->speed - 1 < 0) return FALSE;
    avatar->speed--;
  } else if (change == ICE_DOWN) {
    avatar->speed = avatar->speed + 1 > 3 ? 3 : avatar->speed + 1;
  }
  return TRUE;
}

// Runs after the speed update, so a fall entered at speed 0 already uses the case for 1. Speed 0
// takes the default.
void PlayerAvatar_SetIceMovement(PlayerAvatar *avatar, s32 dir) {
  switch (avatar->speed) {
  case 1: Set(avatar, PLAYER_ACTION_WALK_SLIGHTLY_FASTER, dir, PLAYER_SPEED_FAST); break;
  case 2:
  case 3: Set(avatar, PLAYER_ACTION_WALK_FASTER, dir, PLAYER_SPEED_FASTER); break;
  default: Set(avatar, PLAYER_ACTION_WALK_FAST, dir, PLAYER_SPEED_FAST); break;
  }
}

}  // namespace QZ_NS
