// The player on foot: each frame the held buttons pick one movement action
// for his map object (stand, turn, bump, walk, run, swim, jump a ledge,
// the long jump) from the collision flags of the tile ahead, and the
// step's phase is derived for field input. The host's speed settings
// raise walking, running and surfing through the hooks at the end.
#include <cstring>

#include "base/machine_mem.h"

#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/game_records.h"
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/port_speed.h"
#include "f/riruv_movement.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"

namespace QZ_NS {

namespace {

// The PAD values are masks for the held and pressed buttons. TILE_MOVEMENT_CYCLING_ROAD_DOWN is
// named because it is the one tile movement that PlayerAvatar_UpdatePlayerMoveState does not treat
// as forced motion.
enum : u32 {
  PAD_BUTTON_B = 0x02,
  PAD_KEY_RIGHT = 0x10,
  PAD_KEY_LEFT = 0x20,
  PAD_KEY_UP = 0x40,
  PAD_KEY_DOWN = 0x80,
  SE_BUMP = 1537,
  SE_SNOW = 1353,
  SE_PUDDLE = 1601,
  SE_SHALLOW_WATER = 1602,
  SE_MUD = 1621,
  SE_VERY_TALL_GRASS = 1619,
  GAME_RECORD_STEPS = 0,
  TILE_MOVEMENT_NONE = 0,
  TILE_MOVEMENT_CYCLING_ROAD_DOWN = 5,
};

FieldSystem *AvatarFieldSystem(const PlayerAvatar *avatar) { return MapObject_FieldSystem(avatar->mapObject); }

// A bridge tile is both deck and water. It counts as water only for an object not up on the
// elevated bridge, and the plain surfable test is not used for it.
BOOL IsWaterFor(const MapObject *object, u32 behavior) {
  if (TileBehavior_IsBridgeOverWater(behavior)) return !MapObject_IsStatusOnElevatedBridge(object);
  return TileBehavior_IsSurfable(behavior);
}

// The same rule as for water, with the snow beneath a bridge.
BOOL IsSnowFor(const MapObject *object, u32 behavior) {
  if (TileBehavior_IsBridgeOverSnow(behavior)) return !MapObject_IsStatusOnElevatedBridge(object);
  return TileBehavior_IsSnow(behavior);
}

// Directions throughout are 0 north, 1 south, 2 west and 3 east, with -1 for none. A ledge counts
// only when its own direction is the direction of the step.
BOOL IsLedgeOf(u32 behavior, s32 dir) {
  switch (dir) {
  case 0: return TileBehavior_IsJumpNorth(behavior);
  case 1: return TileBehavior_IsJumpSouth(behavior);
  case 2: return TileBehavior_IsJumpWest(behavior);
  case 3: return TileBehavior_IsJumpEast(behavior);
  default: return FALSE;
  }
}

BOOL IsLongJumpOf(u32 behavior, s32 dir) {
  switch (dir) {
  case 0: return TileBehavior_IsJumpNorthTwice(behavior);
  case 1: return TileBehavior_IsJumpSouthTwice(behavior);
  case 2: return TileBehavior_IsJumpWestTwice(behavior);
  case 3: return TileBehavior_IsJumpEastTwice(behavior);
  default: return FALSE;
  }
}

// PlayerAvatar_CheckCollision asks this of the tile underfoot, not the one ahead: such a warp is
// taken by pushing against its blocked side.
BOOL IsWarpEntranceOf(u32 behavior, s32 dir) {
  switch (dir) {
  case 0: return TileBehavior_IsWarpEntranceNorth(behavior);
  case 1: return TileBehavior_IsWarpEntranceSouth(behavior);
  case 2: return TileBehavior_IsWarpEntranceWest(behavior);
  case 3: return TileBehavior_IsWarpEntranceEast(behavior);
  default: return FALSE;
  }
}

// Terrain, height and object bits of the step onto (x, z).
enum : u32 { HIT_TERRAIN = 1, HIT_HEIGHT = 2, HIT_OBJECT = 4 };
// Gathers what stands in the way of (x, z) as separate bits, so that the caller can treat another
// object differently from terrain and height.
u32 PlayerAvatar_CheckMapObjCollision(PlayerAvatar *avatar, MapObject *object, s32 dir, s32 x, s32 z) {
  u32 hits = 0;
  FieldSystem *fs = MapObject_FieldSystem(object);
  // Filled in by the terrain check; it stays 0 when the step has no height difference that
  // matters.
  s8 vertical = 0;
  VEC_Vec pos;
  MapObject_GetPosPtr(object, &pos);
  if (TerrainCollisionManager_WillPlayerCollide(fs, &pos, x, z, &vertical) || MapObject_IsTileBlocked(object, x, z, dir))
    hits |= HIT_TERRAIN;
  if (vertical != 0) hits |= HIT_HEIGHT;
  if (MapObject_IsObjectAt(object, x, MapObject_GetY(object), z)) hits |= HIT_OBJECT;
  (void)avatar;
  return hits;
}

// The action is kept in the avatar as well as given to the object, because PlayerAvatar_IsRunning
// and the walking sounds read the avatar's copy.
void PlayerAvatar_SetMovement(PlayerAvatar *avatar, MapObject *object, u32 action, u32 speedClass) {
  PlayerAvatar_SetMovementActionAndSpeed(avatar, action, speedClass);
  LocalMapObj_SetAnimationCode(object, action);
}

// From a standstill, a key that differs from the way he looks gives a turn first and a step later.
// Facing 1 with 3 held gives TURNING, and once he faces 3 the next call gives MOVING. If he was
// already moving, a new direction moves at once.
u32 PlayerAvatar_UpdateMoveState(PlayerAvatar *avatar, s32 dir) {
  u32 state = PLAYER_MOVE_STATE_NONE;
  if (dir != -1) {
    const u32 distortion = PlayerAvatar_MapDistortionState(avatar);
    // On walls and ceiling, states 3 to 5, the moving direction stands for the way he looks.
    const s32 ahead = distortion >= 3 ? PlayerAvatar_GetMovingDir(avatar) : PlayerAvatar_GetFacingDir(avatar);
    state = dir == ahead || avatar->moveState == PLAYER_MOVE_STATE_MOVING ? PLAYER_MOVE_STATE_MOVING
                                                                          : PLAYER_MOVE_STATE_TURNING;
  }
  avatar->moveState = state;
  return state;
}

void PlayerAvatar_SetMovement_NormalOverworld(PlayerAvatar *avatar, MapObject *object, s32 dir, u16 held) {
  const u32 flags = PlayerAvatar_CheckCollision(avatar, object, dir);
  if (avatar->avatarState == (s32)PLAYER_STATE_SURFING) {
    // On the water only a clear tile or water and nothing else lets him on; water together with an
    // object, for example, is still a bump.
    if (flags != 0 && flags != PLAYER_COLLISION_WATER) {
      PlayerAvatar_Bump(avatar, object, dir, flags);
      return;
    }
    u32 speedClass = PLAYER_SPEED_FAST;
    // The hook may raise the action and its speed class together, so the class is passed by
    // pointer and read only afterwards.
    const u32 action = PortSpeed4_SurfAction(PlayerAvatar_ActionTowards(PLAYER_ACTION_WALK_FAST, dir), &speedClass);
    PlayerAvatar_SetMapObjMovement(avatar, action, speedClass);
    PlayerAvatar_IncrementStepsRecord(avatar);
    PlayerAvatar_StartStep(avatar);
    return;
  }
  // Ledges and long jumps are tested before the general flag test below, which would turn them
  // into bumps. Neither jump counts in the steps record or starts a step here.
  if (flags & PLAYER_COLLISION_LEDGE) {
    PlayerAvatar_SetMapObjMovement(avatar, PlayerAvatar_ActionTowards(PLAYER_ACTION_LEDGE_JUMP, dir),
                                   PLAYER_SPEED_SLOW);
    return;
  }
  if (flags & PLAYER_COLLISION_LONG_JUMP) {
    PlayerAvatar_SetMapObjMovement(avatar, PlayerAvatar_ActionTowards(PLAYER_ACTION_LONG_JUMP, dir),
                                   PLAYER_SPEED_VERY_SLOW);
    return;
  }
  // Whatever flag remains stops him, including water, since he is not surfing at this point.
  if (flags) {
    PlayerAvatar_Bump(avatar, object, dir, flags);
    return;
  }
  u32 base = PLAYER_ACTION_WALK_NORMAL, speedClass = PLAYER_SPEED_NORMAL;
  // Running needs both the shoes in the save and the button; either one alone gives the normal
  // walk.
  if (PlayerData_HasRunningShoes(avatar->playerData) && PlayerAvatar_IsRunButtonHeld(avatar, held)) {
    base = PLAYER_ACTION_RUN;
    speedClass = PortSpeed4_RunActionSpeed(PLAYER_SPEED_FAST);
  }
  // The snow underfoot can replace the chosen action, so even a run becomes a walk there.
  u32 action = MapObject_GetDeepSnowMovementAction(object, MapObject_GetCurrTileBehavior(object),
                                                   PlayerAvatar_ActionTowards(base, dir));
  // Comes after the snow rule because it raises only the normal walk: the slower snow walks and
  // the run pass through unchanged.
  action = PortSpeed4_WalkAction(action, &speedClass);
  PlayerAvatar_SetMapObjMovement(avatar, action, speedClass);
  PlayerAvatar_IncrementStepsRecord(avatar);
  PlayerAvatar_StartStep(avatar);
}

// Carries out one accepted input on foot or on the water: stand, turn in place, or move by the
// rules of the surface. PlayerAvatar_MoveMain has already updated the move state when walking;
// doing so again gives the same result while the facing is unchanged.
void PlayerAvatar_SetMovement_Normal(PlayerAvatar *avatar, MapObject *object, s32 dir, u16 pressed, u16 held) {
  switch (PlayerAvatar_UpdateMoveState(avatar, dir)) {
  case PLAYER_MOVE_STATE_NONE:
    PlayerAvatar_SetMapObjMovement(
        avatar, PlayerAvatar_ActionTowards(PLAYER_ACTION_FACE, MapObject_GetFacingDir(object)), PLAYER_SPEED_FACE);
    return;
  case PLAYER_MOVE_STATE_TURNING:
    // Walls and ceilings show the turn of their own table's direction.
    PlayerAvatar_SetMapObjMovement(avatar, PlayerAvatar_ActionTowards(PLAYER_ACTION_TURN, PlayerAvatar_DistortionTurnDir(avatar, dir)),
                                   PLAYER_SPEED_FACE);
    // The object is turned now, so a key still held at the next accepted input matches the facing
    // and starts a step.
    MapObject_Turn(object, dir);
    return;
  default: break;
  }
  // States 0 and 1 both take the ordinary overworld path; states 2 to 5 each have their own
  // collision and action rules.
  switch (PlayerAvatar_MapDistortionState(avatar)) {
  case 2: PlayerAvatar_SetMovement_DistortionFloor(avatar, object, dir, pressed, held); return;
  case 3: PlayerAvatar_SetMovement_DistortionWestWall(avatar, object, dir, pressed, held); return;
  case 4: PlayerAvatar_SetMovement_DistortionEastWall(avatar, object, dir, pressed, held); return;
  case 5: PlayerAvatar_SetMovement_DistortionCeiling(avatar, object, dir, pressed, held); return;
  default: PlayerAvatar_SetMovement_NormalOverworld(avatar, object, dir, held); return;
  }
}

// Plays the sounds of the ground for the action just chosen, so it must run after that action has
// been stored. More than one sound can play, as the tests are independent.
void PlayerAvatar_PlayWalkSE(PlayerAvatar *avatar) {
  if (avatar->moveState != PLAYER_MOVE_STATE_MOVING) return;
  MapObject *object = avatar->mapObject;
  const u32 under = MapObject_GetCurrTileBehavior(object);
  const s32 actionDir = MovementAction_GetDirFromAction(avatar->movementAction);
  // An action without a direction has no tile ahead, so the one underfoot is used for both.
  const u32 ahead = actionDir >= 0 && actionDir <= 3 ? MapObject_GetTileBehaviorFromDir(object, actionDir) : under;
  if (IsSnowFor(object, under) || TileBehavior_IsSnowWithShadows(under)) Sound_PlayEffect(SE_SNOW);
  if (TileBehavior_IsPuddle(under)) Sound_PlayEffect(SE_PUDDLE);
  if (TileBehavior_IsShallowWater(under)) Sound_PlayEffect(SE_SHALLOW_WATER);
  if (TileBehavior_IsMud(under) && !TileBehavior_IsDeepMud(under)) Sound_PlayEffect(SE_MUD);
  // Very tall grass is heard on entering and on leaving it, but not when he only bumps on the
  // spot.
  if (!MovementAction_IsWalkOnSpotSlow(avatar->movementAction) &&
      (TileBehavior_IsVeryTallGrass(under) || TileBehavior_IsVeryTallGrass(ahead)))
    Sound_PlayEffect(SE_VERY_TALL_GRASS);
}

}  // namespace

// Gives code outside this file the long jump test, which is private above.
BOOL PlayerAvatar_IsLongJumpOf(u32 behavior, s32 dir) { return IsLongJumpOf(behavior, dir); }

// A direction past 3 gets the face action.
u32 PlayerAvatar_ActionTowards(u32 base, s32 dir) {
  // A negative direction, such as the -1 for no key, is caught here too, so callers should settle
  // the standing case first.
  if (dir < 0 || dir > 3) {
    ErrorHandling_AssertFail();
    return PLAYER_ACTION_FACE;
  }
  return MovementAction_TurnActionTowardsDir(dir, base);
}

void PlayerAvatar_Bump(PlayerAvatar *avatar, MapObject *object, s32 dir, u32 flags) {
  // Pushing against a warp is how it is entered, so that push is silent.
  if (!(flags & PLAYER_COLLISION_WARP)) Sound_PlayEffect(SE_BUMP);
  PlayerAvatar_SetMapObjMovement(avatar, PlayerAvatar_ActionTowards(PLAYER_ACTION_BUMP, dir), PLAYER_SPEED_FACE);
  // A bump can come while he is moving in another direction, with no turn before it, so the facing
  // is set here.
  MapObject_Turn(object, dir);
}

// With left and right held together, left wins.
s32 Movement_FaceLeftRightFromInput(u16 buttons) {
  if (buttons & PAD_KEY_LEFT) return 2;
  if (buttons & PAD_KEY_RIGHT) return 3;
  return -1;
}

// With up and down held together, up wins.
s32 Movement_FaceUpDownFromInput(u16 buttons) {
  if (buttons & PAD_KEY_UP) return 0;
  if (buttons & PAD_KEY_DOWN) return 1;
  return -1;
}

// Reduces the held keys to one direction. The pressed argument is not used: a key counts as new
// when it differs from the direction saved at the last accepted input.
s32 PlayerAvatar_CalcFaceDirection(PlayerAvatar *avatar, u16 pressed, u16 held) {
  (void)pressed;
  const s32 h = Movement_FaceLeftRightFromInput(held), v = Movement_FaceUpDownFromInput(held);
  if (h == -1) return v;
  if (v == -1) return h;
  const s32 moving = PlayerAvatar_GetMovingDir(avatar);
  // With no moving direction to keep, the vertical key is taken.
  if (moving == -1) return v;
  // Both held: keep the step's way, else the newly pressed one wins.
  if (h == avatar->faceLeftOrRight && v == avatar->faceUpOrDown) return moving;
  // If up was saved and right is added, v is unchanged and the result is 3. If right was saved and
  // up is added, the vertical key is the new one and the result is 0.
  if (v == avatar->faceUpOrDown) return h;
  return v;
}

// Handles one frame of player input. A dir of -1 means work it out from the held keys; any other
// value is used as given, though the keys are still what gets saved as the last input.
void PlayerAvatar_MoveMain(PlayerAvatar *avatar, LandDataManager *landDataMan, s32 dir, u16 pressed, u16 held,
                           BOOL watchTapped) {
  (void)landDataMan;
  if (dir == -1) dir = PlayerAvatar_CalcFaceDirection(avatar, pressed, held);
  PlayerAvatar_TryCyclingGearChange(avatar, pressed);
  // While the current action cannot be interrupted, nothing past this point runs, so the saved
  // input and the step flag keep their values from when the action began. The gear change above is
  // tried on each call all the same.
  if (!PlayerAvatar_CheckStartMove(avatar, dir)) return;
  // Saved only after the direction has been worked out, since that comparison needs the earlier
  // input.
  PlayerAvatar_SetFaceDirection(avatar, Movement_FaceLeftRightFromInput(held), Movement_FaceUpDownFromInput(held));
  // Lowered before an action is picked, so that the test further down sees only a step begun by
  // this call.
  PlayerAvatar_EndStep(avatar);
  PlayerAvatar_RequestChangeState(avatar);
  // A tile that moves the player by itself takes over here, and the buttons choose no action in
  // this frame.
  if (PlayerAvatar_TryMoveFromCurTileBehavior(avatar, dir)) {
    ov5_021E0EEC(avatar);
    return;
  }
  MapObject *object = avatar->mapObject;
  if (avatar->avatarState == (s32)PLAYER_STATE_WALKING) {
    const u32 state = PlayerAvatar_UpdateMoveState(avatar, dir);
    // The touch watch pose is possible only when walking with no direction given; a direction
    // takes precedence over the tap.
    if (state != PLAYER_MOVE_STATE_NONE)
      ov5_021E0EEC(avatar);
    else if (watchTapped == TRUE)
      PlayerAvatar_StartTouchWatchPose(avatar);
  }
  switch (avatar->avatarState) {
  case PLAYER_STATE_WALKING:
  // Walking and surfing share this path and part again in
  // PlayerAvatar_SetMovement_NormalOverworld.
  case PLAYER_STATE_SURFING: PlayerAvatar_SetMovement_Normal(avatar, object, dir, pressed, held); break;
  case PLAYER_STATE_CYCLING: PlayerAvatar_SetMovement_Bike(avatar, object, landDataMan, dir, pressed); break;
  default: ErrorHandling_AssertFail(); break;
  }
  // Both tests are needed, as a bump also has the MOVING state but starts no step. Only a real
  // step takes him off his starting tile, and from then on tile behavior counts again.
  if (PlayerAvatar_CheckStep(avatar) && avatar->moveState == PLAYER_MOVE_STATE_MOVING) {
    PlayerAvatar_SetIgnoreTileBehavior(avatar, 0);
    if (PlayerAvatar_CheckEscapedFromDeepMud(avatar)) {
      PlayerAvatar_SetEscapedFromDeepMud(avatar, 0);
      // Runs once after an escape, because the flag is cleared just before; from here he can sink
      // into terrain again.
      MapObject_SetFlagDoNotSinkIntoTerrain(object, FALSE);
    }
  }
  // Must follow the choice of action, since the sounds depend on the stored action and its
  // direction.
  PlayerAvatar_PlayWalkSE(avatar);
}

// Tells whether a new action may replace the current one. A finished animation always allows it;
// otherwise only a bump can be cut short, and only by a direction that is free.
BOOL PlayerAvatar_CheckStartMove(PlayerAvatar *avatar, s32 dir) {
  if (PlayerAvatar_IsMapObjectAnimationSet(avatar)) return TRUE;
  if (dir == -1) return FALSE;
  if (!MovementAction_IsWalkOnSpotSlow((u32)MapObject_GetMovementAction(avatar->mapObject))) return FALSE;
  u32 flags;
  if (PlayerAvatar_DistortionGravityChanged(avatar)) {
    // A floor step onto a neighbouring platform is tried on that platform,
    // then the one underfoot is made current again.
    BOOL switched = FALSE;
    flags = PlayerAvatar_CheckDistortionFloorCollision(avatar, avatar->mapObject, dir, &switched);
    if (switched) {
      const MapObject *object = avatar->mapObject;
      VizuRidid_FindAndPrepareNewCurrentFloatingPlatform(MapObject_FieldSystem(object), MapObject_GetX(object),
                                                         MapObject_GetY(object) / 2, MapObject_GetZ(object));
    }
  } else {
    // Checked in advance so that holding a key against a wall lets the bump play out, while a free
    // direction breaks it off at once.
    flags = PlayerAvatar_CheckCollision(avatar, avatar->mapObject, dir);
  }
  // Ledges count as not free here, so a jump waits until the bump is over.
  return flags == 0 || (flags == PLAYER_COLLISION_WATER && avatar->avatarState == (s32)PLAYER_STATE_SURFING);
}

// Collects everything about the step ahead into one set of flags and changes nothing on the avatar
// or object. Zero means a free tile; several flags can be set together, so callers must test them
// in a fixed order.
u32 PlayerAvatar_CheckCollision(PlayerAvatar *avatar, MapObject *object, s32 dir) {
  if (dir < 0 || dir > 3) {
    ErrorHandling_AssertFail();
    return PLAYER_COLLISION_BLOCKED;
  }
  FieldSystem *fs = MapObject_FieldSystem(object);
  const s32 x = MapObject_GetX(object) + MapObject_GetDxFromDir(dir);
  const s32 z = MapObject_GetZ(object) + MapObject_GetDzFromDir(dir);
  const u32 ahead = TerrainCollisionManager_GetTileBehavior(fs, x, z);
  const u32 under = MapObject_GetCurrTileBehavior(object);
  u32 flags = 0;
  const u32 hits = PlayerAvatar_CheckMapObjCollision(avatar, object, dir, x, z);
  // Terrain or height blocks the way, and only then can the warp flag be added. A blocked door
  // ahead gives BLOCKED and WARP, which PlayerAvatar_Bump turns into a silent push.
  if (hits & (HIT_TERRAIN | HIT_HEIGHT)) {
    flags |= PLAYER_COLLISION_BLOCKED;
    if (IsWarpEntranceOf(under, dir) || TileBehavior_IsDoor(ahead)) flags |= PLAYER_COLLISION_WARP;
  }
  // Another object has its own flag and does not set BLOCKED, so testing BLOCKED alone would miss
  // it.
  if (hits & HIT_OBJECT) flags |= PLAYER_COLLISION_OBJECT;
  // A jump over the gym clock is reported as a ledge, so it gets the same jump action.
  if (DynamicMapFeatures_WillPlayerJumpSoparonGymClock(fs, x, z, 0, dir) || IsLedgeOf(ahead, dir))
    flags |= PLAYER_COLLISION_LEDGE;
  // In the distortion world a long jump tile can be blocked; the flag is then left out and the
  // other flags decide.
  if (IsLongJumpOf(ahead, dir) &&
      !(PersistedMapFeatures_IsCurrentDynamicMap(fs, MAP_FEATURES_DISTORTION_WORLD) && VizuRidid_IsBlockedByDroumaft(fs, x, z, dir)))
    flags |= PLAYER_COLLISION_LONG_JUMP;
  // A ramp counts only in its own direction: 3 for the eastward one and 2 for the westward one.
  if ((dir == 3 && TileBehavior_IsBikeRampEastward(ahead)) || (dir == 2 && TileBehavior_IsBikeRampWestward(ahead)))
    flags |= PLAYER_COLLISION_BIKE_RAMP;
  if (IsWaterFor(object, ahead)) flags |= PLAYER_COLLISION_WATER;
  const BOOL cycling = avatar->avatarState == (s32)PLAYER_STATE_CYCLING;
  const BOOL northSouth = TileBehavior_IsBikeBridgeNorthSouth(ahead), eastWest = TileBehavior_IsBikeBridgeEastWest(ahead);
  // On the raised bridge a walker is refused altogether and a cyclist may go only along it. A
  // north-south tile refuses directions 2 and 3, an east-west tile 0 and 1. Below the bridge these
  // tiles do not block through this rule.
  if ((northSouth || eastWest) && MapObject_IsStatusOnElevatedBridge(object) &&
      (!cycling || (northSouth && (dir == 2 || dir == 3)) || (eastWest && (dir == 0 || dir == 1))))
    flags |= PLAYER_COLLISION_BIKE_BRIDGE | PLAYER_COLLISION_BLOCKED;
  // Ground a bicycle cannot enter, though a walker can enter most of it. Water ahead of a cyclist
  // therefore gives both WATER and BLOCKED.
  if (cycling && (IsWaterFor(object, ahead) || IsSnowFor(object, ahead) || TileBehavior_IsVeryTallGrass(ahead) ||
                  TileBehavior_IsMud(ahead) || TileBehavior_IsMudWithGrass(ahead)))
    flags |= PLAYER_COLLISION_BLOCKED;
  return flags;
}

// Works out the phase of the step for field input from the last phase, the move state and whether
// the animation has finished. It must see the last phase before overwriting it.
void PlayerAvatar_UpdatePlayerMoveState(PlayerAvatar *avatar) {
  const u32 previous = avatar->playerMoveState;
  // Asked on each update, before the early return below, so that it is also called while a tile is
  // moving the player.
  const BOOL oneFrameStep = PortSpeed4_TakeStep1F();
  avatar->playerMoveState = PLAYER_STEP_IDLE;
  const u32 tileMovement = PlayerAvatar_GetTileMovement(avatar, -1);
  // While a tile carries him he counts as in motion whatever the keys say; the downhill pull of
  // the cycling road is left out, so steps there keep their normal phases.
  if (tileMovement != TILE_MOVEMENT_NONE && tileMovement != TILE_MOVEMENT_CYCLING_ROAD_DOWN) {
    avatar->playerMoveState = PLAYER_STEP_IN_MOTION;
    return;
  }
  // No step was under way at the last update: nothing had begun, or the previous step had ended.
  const BOOL standing = previous == PLAYER_STEP_IDLE || previous == PLAYER_STEP_ENDED;
  u32 next = PLAYER_STEP_IDLE;
  if (!PlayerAvatar_IsMapObjectAnimationSet(avatar)) {
    // A normal step goes from IDLE to BEGINS, then IN_MOTION on later updates, and ENDED when the
    // animation finishes. A following step starts again from ENDED with BEGINS. A bump stays IDLE,
    // as he does not leave the tile.
    if (avatar->moveState == PLAYER_MOVE_STATE_MOVING)
      next = MovementAction_IsWalkOnSpotSlow((u32)MapObject_GetMovementAction(avatar->mapObject)) ? PLAYER_STEP_IDLE
             : standing                                                                      ? PLAYER_STEP_BEGINS
                                                                                             : PLAYER_STEP_IN_MOTION;
    else if (avatar->moveState == PLAYER_MOVE_STATE_TURNING)
      next = PLAYER_STEP_IN_MOTION;
  } else if (avatar->moveState == PLAYER_MOVE_STATE_MOVING) {
    // A step that began and finished within one frame was never seen in motion, so its end is
    // reported from a standing phase; otherwise field input would miss the arrival on the tile.
    next = standing ? (oneFrameStep ? PLAYER_STEP_ENDED : PLAYER_STEP_IDLE) : PLAYER_STEP_ENDED;
  } else if (avatar->moveState == PLAYER_MOVE_STATE_TURNING) {
    // A turn has no BEGINS, but once it has been seen in motion it does report ENDED.
    next = standing ? PLAYER_STEP_IDLE : PLAYER_STEP_ENDED;
  }
  avatar->playerMoveState = next;
}

// Tells whether he can be stopped without breaking off a step between tiles. Standing and turning
// always qualify; moving does only when the phase is idle or ended, the animation has finished, or
// he is merely bumping.
BOOL PlayerAvatar_CheckForceStopMovement(PlayerAvatar *avatar) {
  if (avatar->moveState == PLAYER_MOVE_STATE_NONE || avatar->moveState == PLAYER_MOVE_STATE_TURNING) return TRUE;
  if (avatar->moveState != PLAYER_MOVE_STATE_MOVING) return FALSE;
  return avatar->playerMoveState == PLAYER_STEP_IDLE || avatar->playerMoveState == PLAYER_STEP_ENDED ||
         PlayerAvatar_IsMapObjectAnimationSet(avatar) ||
         MovementAction_IsWalkOnSpotSlow((u32)MapObject_GetMovementAction(avatar->mapObject));
}

// Stops him where he is, facing dir, by clearing both the avatar's states and the object's
// animation. Speed is left alone, unlike in PlayerAvatar_ClearMoveState.
void PlayerAvatar_ForceStopMovement(PlayerAvatar *avatar, s32 dir) {
  MapObject *object = avatar->mapObject;
  avatar->moveState = PLAYER_MOVE_STATE_NONE;
  avatar->playerMoveState = PLAYER_STEP_IDLE;
  MapObject_TryFace(object, dir);
  MapObject_SetDrawAnimCode(object, 0);
  // Making the previous tile equal to the current one removes the trace of the last step, so
  // nothing reads it as a move still in progress.
  MapObject_SetXPrev(object, MapObject_GetX(object));
  MapObject_SetYPrev(object, MapObject_GetY(object));
  MapObject_SetZPrev(object, MapObject_GetZ(object));
  // The old animation is cleared before the standing action is set, since clearing afterwards
  // would remove the new one.
  LocalMapObj_ClearAnimation(object);
  PlayerAvatar_SetMapObjMovement(avatar, PlayerAvatar_ActionTowards(PLAYER_ACTION_FACE, dir), PLAYER_SPEED_FACE);
}

// Resets the avatar's record and speed only; the map object and its animation are not touched.
void PlayerAvatar_ClearMoveState(PlayerAvatar *avatar) {
  avatar->moveState = PLAYER_MOVE_STATE_NONE;
  avatar->playerMoveState = PLAYER_STEP_IDLE;
  PlayerAvatar_ClearSpeed(avatar);
}

// Chooses the move state by form and also stores it in the avatar, so it is not a plain query.
u32 PlayerAvatar_GetMoveStateFromPlayerAvatarState(PlayerAvatar *avatar, s32 dir) {
  switch (avatar->avatarState) {
  case PLAYER_STATE_WALKING:
  case PLAYER_STATE_SURFING: return PlayerAvatar_UpdateMoveState(avatar, dir);
  case PLAYER_STATE_CYCLING: {
    // Fourth gear's rule whatever the gear: at speed 2 or more a stop or a
    // turn is a brake, which moves.
    const BOOL slow = avatar->speed < 2;
    u32 state;
    // With no direction, speed 1 gives NONE and speed 3 gives MOVING. For a new direction when not
    // already moving, speed 1 gives TURNING and speed 3 MOVING.
    if (dir == -1)
      state = slow ? PLAYER_MOVE_STATE_NONE : PLAYER_MOVE_STATE_MOVING;
    else if (dir == PlayerAvatar_GetFacingDir(avatar) || avatar->moveState == PLAYER_MOVE_STATE_MOVING)
      state = PLAYER_MOVE_STATE_MOVING;
    else
      state = slow ? PLAYER_MOVE_STATE_TURNING : PLAYER_MOVE_STATE_MOVING;
    avatar->moveState = state;
    return state;
  }
  default: ErrorHandling_AssertFail(); return PLAYER_MOVE_STATE_NONE;
  }
}

// Returns the action the input would give without applying it to the map object. It still updates
// the move state and may play the bump sound, so call it once for each decision. The collision
// flags come from the caller.
u32 PlayerAvatar_GetMovementActionAnimCode(PlayerAvatar *avatar, u16 pressed, u16 held, u32 walkKind, BOOL runAllowed,
                                           u32 flags) {
  const s32 dir = PlayerAvatar_CalcFaceDirection(avatar, pressed, held);
  const u32 state = PlayerAvatar_GetMoveStateFromPlayerAvatarState(avatar, dir);
  avatar->moveState = state;
  if (state == PLAYER_MOVE_STATE_NONE)
    return PlayerAvatar_ActionTowards(PLAYER_ACTION_FACE, PlayerAvatar_GetFacingDir(avatar));
  if (state == PLAYER_MOVE_STATE_TURNING) return PlayerAvatar_ActionTowards(PLAYER_ACTION_TURN, dir);
  // The same order as in PlayerAvatar_SetMovement_NormalOverworld: the jumps come before the bump,
  // which takes any other flag.
  if (flags & PLAYER_COLLISION_LEDGE) return PlayerAvatar_ActionTowards(PLAYER_ACTION_LEDGE_JUMP, dir);
  if (flags & PLAYER_COLLISION_LONG_JUMP) return PlayerAvatar_ActionTowards(PLAYER_ACTION_LONG_JUMP, dir);
  if (flags) {
    if (!(flags & PLAYER_COLLISION_WARP)) Sound_PlayEffect(SE_BUMP);
    return PlayerAvatar_ActionTowards(PLAYER_ACTION_BUMP, dir);
  }
  // The shoes are not looked at here; runAllowed is the caller's word for it and must be exactly
  // TRUE.
  if (runAllowed == TRUE && PlayerAvatar_IsRunButtonHeld(avatar, held))
    return PlayerAvatar_ActionTowards(PLAYER_ACTION_RUN, dir);
  u32 base;
  // Kinds 1 to 5 go from slow to faster, and any other value, 0 included, gives the slowest walk.
  switch (walkKind) {
    case 1:
      base = PLAYER_ACTION_WALK_SLOW;
      break;
    case 2:
      base = PLAYER_ACTION_WALK_NORMAL;
      break;
    case 3:
      base = PLAYER_ACTION_WALK_SLIGHTLY_FAST;
      break;
    case 4:
      base = PLAYER_ACTION_WALK_FAST;
      break;
    case 5:
      base = PLAYER_ACTION_WALK_FASTER;
      break;
    default:
      base = PLAYER_ACTION_WALK_SLOWER;
      break;
  }
  return PlayerAvatar_ActionTowards(base, dir);
}

void PlayerAvatar_SetMapObjMovement(PlayerAvatar *avatar, u32 action, u32 speedClass) {
  PlayerAvatar_SetMovement(avatar, avatar->mapObject, action, speedClass);
}

// Tests the button only. Whether he owns the shoes is a separate question, put by the callers.
BOOL PlayerAvatar_IsRunButtonHeld(const PlayerAvatar *avatar, u16 held) {
  (void)avatar;
  return (held & PAD_BUTTON_B) != 0;
}

// The run actions are four in a row, one for each direction. A raised running speed changes only
// the speed class, so this test still holds then.
BOOL PlayerAvatar_IsRunning(const PlayerAvatar *avatar) {
  return avatar->movementAction >= PLAYER_ACTION_RUN && avatar->movementAction < PLAYER_ACTION_RUN + 4;
}

BOOL PlayerAvatar_IsMapObjectAnimationSet(const PlayerAvatar *avatar) {
  return LocalMapObj_IsAnimationSet(avatar->mapObject);
}

// True when he is ready for a new action or only bumping, which means he is not on his way between
// two tiles.
BOOL PlayerAvatar_IsAnimationSetOrWalkOnSpotSlow(const PlayerAvatar *avatar) {
  return PlayerAvatar_IsMapObjectAnimationSet(avatar) ||
         MovementAction_IsWalkOnSpotSlow((u32)MapObject_GetMovementAction(avatar->mapObject));
}

// Covers the four bump actions, one for each direction; in this code walking slowly on the spot is
// the bump.
BOOL MovementAction_IsWalkOnSpotSlow(u32 action) {
  return action >= PLAYER_ACTION_BUMP && action < PLAYER_ACTION_BUMP + 4;
}

u32 PlayerAvatar_GetTileBehaviorFromDir(PlayerAvatar *avatar, s32 dir) {
  return MapObject_GetTileBehaviorFromDir(avatar->mapObject, dir);
}

// Gives the coordinates of the next tile in a direction without checking that it can be entered.
void PlayerAvatar_MoveCoordsInDirection(const PlayerAvatar *avatar, s32 dir, s32 *outX, s32 *outZ) {
  *outX = PlayerAvatar_GetXPos(avatar) + MapObject_GetDxFromDir(dir);
  *outZ = PlayerAvatar_GetZPos(avatar) + MapObject_GetDzFromDir(dir);
}

void PlayerAvatar_GetFacingTileCoords(const PlayerAvatar *avatar, s32 *outX, s32 *outZ) {
  PlayerAvatar_MoveCoordsInDirection(avatar, PlayerAvatar_GetFacingDir(avatar), outX, outZ);
}

// Does nothing when there is no field system or save, but the avatar must have its map object, as
// the field system is reached through it.
void PlayerAvatar_IncrementStepsRecord(PlayerAvatar *avatar) {
  FieldSystem *fs = AvatarFieldSystem(avatar);
  if (fs && fs->saveData) GameRecords_IncrementRecordValue(SaveData_GetGameRecords(fs->saveData), GAME_RECORD_STEPS);
}

// ---------------------------------------------------------------- the host's speed settings

u32 PortSpeed4_WalkAction(u32 action, u32 *inOutClass) {
  // Only the four normal walk actions are raised. They lie in a row by direction, so the offset
  // from the first is the direction: the action for east, WALK_NORMAL + 3, becomes WALK_FAST + 3
  // at setting 1 and WALK_FASTER + 3 at setting 2.
  if (action < PLAYER_ACTION_WALK_NORMAL || action >= PLAYER_ACTION_WALK_NORMAL + 4) return action;
  const s32 dir = (s32)(action - PLAYER_ACTION_WALK_NORMAL);
  switch (PortSpeed4_WalkSteps()) {
    case 1:
      *inOutClass = PLAYER_SPEED_FAST;
      return PLAYER_ACTION_WALK_FAST + (u32)dir;
    case 2:
      *inOutClass = PLAYER_SPEED_FASTER;
      return PLAYER_ACTION_WALK_FASTER + (u32)dir;
    default:
      return action;
  }
}

// Running keeps its action at every setting and only its speed class goes up.
u32 PortSpeed4_RunActionSpeed(u32 speedClass) { return PortSpeed4_RunSteps() != 0 ? PLAYER_SPEED_FASTER : speedClass; }

u32 PortSpeed4_SurfAction(u32 action, u32 *inOutClass) {
  // Setting 1 is the only one that raises surfing; with any other, both the action and the class
  // stay as passed in.
  if (PortSpeed4_SurfSteps() != 1) return action;
  const s32 dir = MovementAction_GetDirFromAction(action);
  *inOutClass = PLAYER_SPEED_FASTER;
  return PlayerAvatar_ActionTowards(PLAYER_ACTION_WALK_FASTER, dir);
}

// Replaces any action that has a direction, runs included, with a walk suited to the snow, from
// the deepest down. An action without a direction is returned unchanged.
u32 MapObject_GetDeepSnowMovementAction(MapObject *mapObject, u32 behavior, u32 action) {
  (void)mapObject;
  const s32 dir = MovementAction_GetDirFromAction(action);
  if (dir < 0 || dir > 3) return action;
  if (TileBehavior_IsDeepestSnow(behavior)) return PlayerAvatar_ActionTowards(PLAYER_ACTION_WALK_SLOWER, dir);
  if (TileBehavior_IsDeeperSnow(behavior)) return PlayerAvatar_ActionTowards(PLAYER_ACTION_WALK_SLOW, dir);
  // Here a normal walk is not slowed at all; the effect is that a run drops to a walk.
  if (TileBehavior_IsDeepSnow(behavior)) return PlayerAvatar_ActionTowards(PLAYER_ACTION_WALK_NORMAL, dir);
  return action;
}

// Has the same parameters as the deep snow rule but leaves the action as it is on every tile.
u32 MapObject_DummyReturnMovementAction(MapObject *mapObject, u32 behavior, u32 action) {
  (void)mapObject;
  (void)behavior;
  return action;
}

}  // namespace QZ_NS
