// The player's movement control: once a frame the held keys become one
// movement command for the player's object (stand, turn, walk, run, ride,
// surf, jump a ledge, bump, slide on ice, roll down a bike road), with its
// step sounds, footsteps and step counts, and the step phase other code
// reads.
#include <cstdio>

#include "base/machine_mem.h"

#include "e/game_stats.h"
#include "e/gymmick.h"
#include "e/ice_push.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/player_transitions.h"
#include "e/port_speed.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/walking_companion.h"
#include "e/sound_effects.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "os/os_reset.h"

namespace QZ_NS {

// The footstep of each footstep-sound index: sound id, play mode.
QZ_MACHDATA u16 sFootstepSounds[16][2];
VAZ_ROM_TABLE("player_movement_sFootstepSounds", sFootstepSounds, "u16")
// The handler of the ice row of the forced-movement tiles.
QZ_MACHDATA u32 sIceForcedMovementHandler;
VAZ_ROM_TABLE("player_movement_sIceForcedMovementHandler", sIceForcedMovementHandler, "u32")

namespace {
// Command rows, by their direction-0 command.
enum : u32 {
  // A row spans four commands, one for each direction. The range checks depend on this: bump is 28
  // to 31 and run is 88 to 91.
  ROW_FACE = 0,
  ROW_WALK_SLOWEST = 4,
  ROW_WALK_1 = 8,
  ROW_WALK_2 = 12,
  ROW_WALK_4 = 16,
  ROW_WALK_8 = 20,
  ROW_BUMP = 28,
  ROW_TURN = 40,
  ROW_JUMP = 56,
  ROW_TABLE_6 = 76,
  ROW_TABLE_3 = 80,
  ROW_RUN = 88,
};
constexpr u16 KEY_RUN = 0x02, KEY_RIGHT = 0x10, KEY_LEFT = 0x20, KEY_UP = 0x40, KEY_DOWN = 0x80;
constexpr u16 SE_BUMP = 1536, SE_PUDDLE = 1600, SE_SHALLOW_WATER = 1601, SE_MUD = 1620, SE_VERY_TALL_GRASS = 1618,
              SE_TALL_GRASS = 2167, FOOTSTEP_EVERY_STEP = 2166;
constexpr u32 STAT_STEPS = 0, STAT_CYCLING_STEPS = 1;
constexpr u32 FOOTSTEPS = 16, FOOTSTEP_RUN_ENTRY = 1;
constexpr s32 NONE = -1;
// The bike and the ice share bikeSpeed, and both stop raising it at 3.
constexpr s32 BIKE_TOP_SPEED = 3;
constexpr FX_fx32 SLOPE_LOOK_AHEAD = 0x4000;

// These are also the values stored in moveState, on foot and on the bike alike.
enum : u32 { WALK_STAND = 0, WALK_STEP = 1, WALK_TURN = 2 };
// Kinds of bike move, returned but not stored: PlayerAvatar_GetMoveKindForDirection turns them
// into the three values above, with both riding and coasting kept as WALK_STEP.
enum : u32 { BIKE_STOP = 0, BIKE_RIDE = 1, BIKE_TURN = 2, BIKE_COAST = 3 };
enum : u32 { FORCED_NONE = 0, FORCED_ICE = 1, FORCED_BIKE_ROAD = 2, FORCED_HANDLERS = 3 };

MapObject *Obj(PlayerAvatar *a) { return a->mapObject; }
FieldSystem *Fs(PlayerAvatar *a) { return MapObjectManager_GetFieldSystem(a->mapObject->manager); }
u32 Cmd(s32 direction, u32 row) { return MovementCmd_ForDirection(direction, row); }
u8 BehaviorAt(PlayerAvatar *a, s32 x, s32 z) { return GetMetatileBehavior(Fs(a), x, z); }
u8 CurrentBehavior(PlayerAvatar *a) { return BehaviorAt(a, Obj(a)->x, Obj(a)->z); }

// Left wins when left and right are both held, and up wins over down in the same way.
s32 HorizontalOf(u16 held) { return held & KEY_LEFT ? (s32)DIR_WEST : held & KEY_RIGHT ? (s32)DIR_EAST : NONE; }
s32 VerticalOf(u16 held) { return held & KEY_UP ? (s32)DIR_NORTH : held & KEY_DOWN ? (s32)DIR_SOUTH : NONE; }

BOOL IsLedgeFor(s32 direction, u8 b) {
  switch (direction) {
    case DIR_NORTH:
      return MetatileBehavior_IsJumpNorth(b);
    case DIR_SOUTH:
      return MetatileBehavior_IsJumpSouth(b);
    case DIR_WEST:
      return MetatileBehavior_IsJumpWest(b);
    case DIR_EAST:
      return MetatileBehavior_IsJumpEast(b);
    default:
      return FALSE;
  }
}

// Leaving the current tile through a warp entrance: each direction accepts
// its own entrances and those after it in the order north, south, west, east.
BOOL LeavesThroughWarpEntrance(s32 direction, u8 current) {
  BOOL (*const entrances[4])
  (u8) = {MetatileBehavior_IsWarpEntranceNorth, MetatileBehavior_IsWarpEntranceSouth,
          MetatileBehavior_IsWarpEntranceWest, MetatileBehavior_IsWarpEntranceEast};
  // Keeps a direction of -1 from indexing the array. For west, which is 2, the loop tests the west
  // and east entrances; for north it tests all four.
  if (direction < 0 || direction > 3) return FALSE;
  for (s32 i = direction; i < 4; i++)
    if (entrances[i](current)) return TRUE;
  return FALSE;
}

// The mark lasts until the next frame that movement control acts on. It tells the end of the same
// frame that a real step began.
void CountStepAndMark(PlayerAvatar *a) {
  PlayerAvatar_CountStep(a);
  PlayerAvatar_SetFlag6(a);
}

// Must follow the command's issue, since callers pass lastCommand. The companion receives the
// player's previous tile along with the command, not the current one.
void TellCompanion(PlayerAvatar *a, u32 command) {
  FieldSystem *fs = Fs(a);
  if (!FollowVren_IsActive(fs)) return;
  s32 x, z;
  PortSpeed4_PreviousCoords(a, &x, &z);
  ov01_02205990(command, x, z, &fs->walkingCompanion);
}

// ---------------------------------------------------------------- forced movement

void EndForcedMovement(PlayerAvatar *a) {
  // This runs on each frame without forced movement, so it has to do nothing unless a slide was in
  // progress. Otherwise it would strip facing locks set for other reasons and reset the bike's
  // speed.
  if (!PlayerAvatar_CheckForcedMovement(a)) return;
  Obj(a)->flags &= ~(MAP_OBJ_FACING_LOCKED | MAP_OBJ_ANIM_PAUSED);
  // The keep-speed flag must be read before it is cleared below. It holds for one slide only.
  if (!PlayerAvatar_CheckFlag7(a)) PlayerAvatar_ClearUnk24ClearFlag2(a);
  PlayerAvatar_SetForcedMovement(a, FALSE);
  PlayerAvatar_SetFlag7(a, FALSE);
  PlayerAvatar_SetFlag5(a, FALSE);
}

// The ROM's handler of the ice row; one past the handlers is a broken table.
u32 IceHandler() {
  // The value comes from a ROM table and is used as a kind, so only 0 to 2 can be accepted. A
  // table that names 0 makes ice act as plain ground.
  if (sIceForcedMovementHandler >= FORCED_HANDLERS) {
    std::fprintf(stderr, "qzport: vaz: the forced-movement tile table names handler %u, past the last (2)\n",
                 sIceForcedMovementHandler);
    OS_Terminate();
  }
  return sIceForcedMovementHandler;
}

u32 ForcedMovementKind(PlayerAvatar *a, s32 direction) {
  MapObject *o = Obj(a);
  const u8 b = CurrentBehavior(a);
  // The roll needs all of these at once, including no direction held, so holding a key gives back
  // ordinary bike control. It is tested before the hold flag, which therefore stops ice but not
  // the road.
  if (direction == NONE && a->state == PLAYER_STATE_CYCLING && PlayerAvatar_CheckBikeStateLocked(a) &&
      MetatileBehavior_IsBridge(b) && (o->flags & MAP_OBJ_ON_BRIDGE))
    return FORCED_BIKE_ROAD;
  if (PlayerAvatar_CheckFlag1(a)) return FORCED_NONE;
  if (MetatileBehavior_IsIce(b)) return IceHandler();
  return FORCED_NONE;
}

void Issue(PlayerAvatar *a, s32 direction, u32 row) { PlayerAvatar_IssueMovementCommand(a, Cmd(direction, row)); }

// TRUE means the frame is used up. FALSE hands it back to MoveControl, which goes on with the
// player's own input.
BOOL SlideOnIce(PlayerAvatar *a) {
  MapObject *o = Obj(a);
  // The slide follows the object's next facing and ignores the keys.
  const s32 d = o->nextFacing;
  PlayerAvatar_SetForcedMovement(a, TRUE);
  VEC_Vec ahead = o->position;
  AddVectorInDirection(d, &ahead, SLOPE_LOOK_AHEAD);
  s32 slope = 0;
  // Slope is 1 for rising ground, 2 for falling ground, and 0 for level ground or when no height
  // is found. The look-ahead point is a copy, so the object doesn't move.
  if (FieldSystem_GetHeightAt(Fs(a), &ahead) && ahead.y != o->position.y) slope = ahead.y < o->position.y ? 2 : 1;
  // Any flag stops the slide, a ledge or water included. The hold is set so that the next frame
  // doesn't start the same slide again and the player can choose a direction.
  if (PlayerAvatar_CheckStep(a, d) != 0) {
    PlayerAvatar_SetFlag1(a, TRUE);
    a->moveState = WALK_STAND;
    // An object in the way that slides on the ice: the push task takes over.
    if (FieldSystem_TryPushIceObject(Fs(a))) return TRUE;
    EndForcedMovement(a);
    return FALSE;
  }
  s32 speed = a->bikeSpeed;
  bool climbs = true;
  // A rise costs one speed and a fall adds one, up to 3. Entering a rise at speed 0 gives -1, so
  // the climb fails; at speed 1 it goes on with 0. The change stays in a local until the climb is
  // known to succeed.
  if (slope == 1) {
    if (--speed < 0) climbs = false;
  } else if (slope == 2 && speed < BIKE_TOP_SPEED) {
    speed++;
  }
  if (climbs) {
    a->bikeSpeed = speed;
    // These bits fix the facing and animation for the glide. EndForcedMovement removes them, but
    // only if the forced flag is set too.
    o->flags |= MAP_OBJ_FACING_LOCKED | MAP_OBJ_ANIM_PAUSED;
    // Speed 0 uses row 16, speed 1 row 80, and speed 2 or more row 20.
    Issue(a, d, speed == 1 ? ROW_TABLE_3 : speed >= 2 ? ROW_WALK_8 : ROW_WALK_4);
    TellCompanion(a, a->lastCommand);
  } else {
    // The old slide is ended first because that clears the object flags and the forced flag, both
    // of which are set again below for the step back. In the other order they would be lost.
    EndForcedMovement(a);
    const s32 back = GetOppositeDirection(d);
    if (PlayerAvatar_CheckStep(a, back) != 0) return FALSE;
    o->flags |= MAP_OBJ_FACING_LOCKED | MAP_OBJ_ANIM_PAUSED;
    Issue(a, back, ROW_WALK_1);
    // The hold prevents a new climb straight after the step back, while the forced flag lets a
    // later EndForcedMovement release the facing lock.
    PlayerAvatar_SetFlag1(a, TRUE);
    PlayerAvatar_SetForcedMovement(a, TRUE);
    // Forgetting the held keys makes the next choice of direction treat them as newly pressed.
    a->heldHorizontal = a->heldVertical = NONE;
  }
  a->moveState = WALK_STEP;
  return TRUE;
}

// Returns TRUE even when the way south is blocked, so ordinary bike control never runs in a frame
// the road has taken.
BOOL RollDownBikeRoad(PlayerAvatar *a) {
  if (PlayerAvatar_CheckStep(a, DIR_SOUTH) != 0) {
    PlayerAvatar_IssueMovementCommand(a, Cmd(DIR_SOUTH, ROW_FACE));
    PlayerAvatar_ClearUnk24ClearFlag2(a);
    a->moveState = WALK_STAND;
  } else {
    Issue(a, DIR_SOUTH, ROW_WALK_8);
    a->moveState = WALK_STEP;
    // Full speed is stored so that the bike coasts on when the road ends: the next frame without a
    // key sees speed 3 and slows it to 2.
    a->bikeSpeed = BIKE_TOP_SPEED;
  }
  return TRUE;
}

BOOL RunForcedMovement(PlayerAvatar *a, u32 kind) {
  switch (kind) {
    case FORCED_ICE:
      return SlideOnIce(a);
    case FORCED_BIKE_ROAD:
      return RollDownBikeRoad(a);
    default:
      EndForcedMovement(a);
      return FALSE;
  }
}

// ---------------------------------------------------------------- on foot

void Bump(PlayerAvatar *a, s32 direction, u8 flags) {
  // Doors and warp entrances raise the quiet flag, and no bump sound is played there.
  if (!(flags & PLAYER_STEP_QUIET)) PlaySE(SE_BUMP);
  MapObject_SetNextFacingDirection(Obj(a), direction);
  Issue(a, direction, ROW_BUMP);
}

void WalkingStep(PlayerAvatar *a, s32 d, u16 held) {
  FieldSystem *fs = Fs(a);
  // The port's speed code is told about the follower before it is asked for a walk or surf row.
  PortSpeed4_SetFollower(FollowVren_IsActive(fs));
  const u8 flags = PlayerAvatar_CheckStep(a, d);
  bool bumped = false;
  if (a->state == PLAYER_STATE_SURFING) {
    // For a surfer, water alone means a free tile. Water together with any other flag, such as an
    // object, still gives a bump.
    if (flags != 0 && flags != PLAYER_STEP_WATER) {
      Bump(a, d, flags);
      bumped = true;
    } else {
      Issue(a, d, PortSpeed4_SurfCode(ROW_WALK_4));
      CountStepAndMark(a);
    }
  } else if (flags & PLAYER_STEP_LEDGE) {
    // The ledge is tested before the general case, so a ledge tile that also reports blocked is
    // jumped and not bumped.
    Issue(a, d, ROW_JUMP);
  } else if (flags != 0) {
    if (!(flags & PLAYER_STEP_QUIET) && FieldSystem_IsSaveGymmickTypeEqualTo(fs, GYMMICK_KRIROME)) {
      // The gimmick is given the tile the player ran into. The bump command follows as usual, but
      // without the bump sound of Bump.
      KriromeGymmick_CheckCollision(fs, Obj(a)->x + GetDeltaXByFacingDirection(d),
                                    Obj(a)->z + GetDeltaYByFacingDirection(d));
      MapObject_SetNextFacingDirection(Obj(a), d);
      Issue(a, d, ROW_BUMP);
    } else {
      Bump(a, d, flags);
    }
    bumped = true;
  } else {
    // Running needs the run key or the shoes lock, and in either case the shoes themselves.
    // Without them the port's walk row is used.
    const bool runs = (held & KEY_RUN) || PlayerAvatar_CheckRunningShoesLock(a);
    Issue(a, d, runs && PlayerSaveData_CheckRunningShoes(a->saveData) ? (u32)ROW_RUN : PortSpeed4_WalkCode(ROW_WALK_2));
    CountStepAndMark(a);
  }
  // After a bump the player hasn't left the tile, so the companion must not be sent after them.
  if (!bumped) TellCompanion(a, a->lastCommand);
}

void MoveOnFoot(PlayerAvatar *a, s32 d, u16 held) {
  MapObject *o = Obj(a);
  // This call also updates moveState, which the end of the frame reads to decide on step sounds,
  // so it has to come before the command is chosen.
  switch (PlayerAvatar_GetMoveKindForDirection(a, d)) {
    case WALK_STAND:
      PlayerAvatar_IssueMovementCommand(a, Cmd(o->facing, ROW_FACE));
      break;
    case WALK_TURN:
      Issue(a, d, ROW_TURN);
      MapObject_SetNextFacingDirection(o, d);
      // Makes the first step after a turn audible: StepSounds either toggles 1 to 0 or resets it,
      // and only 1 is silent.
      a->footstepAlternate = 1;
      break;
    default:
      WalkingStep(a, d, held);
      break;
  }
}

// ---------------------------------------------------------------- on the bike

void Accelerate(PlayerAvatar *a) {
  if (a->bikeSpeed < BIKE_TOP_SPEED) a->bikeSpeed++;
  // The at-speed flag comes on at speed 2, so the first step from rest doesn't set it.
  if (a->bikeSpeed > 1) PlayerAvatar_SetFlag2(a, TRUE);
}
// Returns whether the bike was moving before this slowdown. Speed 1 drops to 0, clears the
// at-speed flag and still returns true.
bool Decelerate(PlayerAvatar *a) {
  const bool moving = a->bikeSpeed >= 1;
  if (a->bikeSpeed > 0 && --a->bikeSpeed == 0) PlayerAvatar_SetFlag2(a, FALSE);
  return moving;
}
u32 RowOfSpeed(s32 speed) {
  switch (speed) {
    case 0:
      return ROW_TABLE_6;
    case 1:
      return ROW_WALK_4;
    case 2:
      return ROW_TABLE_3;
    default:
      return ROW_WALK_8;
  }
}
// Unlike a bump on foot, this also takes all speed away, so the next ride starts from speed 0.
void BikeBump(PlayerAvatar *a, s32 d, u8 flags) {
  if (!(flags & PLAYER_STEP_QUIET)) PlaySE(SE_BUMP);
  MapObject_SetNextFacingDirection(Obj(a), d);
  PlayerAvatar_ClearUnk24ClearFlag2(a);
  Issue(a, d, ROW_BUMP);
}

void MoveOnBike(PlayerAvatar *a, s32 d) {
  MapObject *o = Obj(a);
  switch (PlayerAvatar_GetMoveKindForDirection(a, d)) {
    case BIKE_STOP:
      PlayerAvatar_IssueMovementCommand(a, Cmd(o->facing, ROW_FACE));
      PlayerAvatar_ClearUnk24ClearFlag2(a);
      break;
    case BIKE_RIDE: {
      const u8 flags = PlayerAvatar_CheckStep(a, d);
      if (flags & PLAYER_STEP_LEDGE) {
        Issue(a, d, ROW_JUMP);
      } else if (flags != 0) {
        BikeBump(a, d, flags);
        break;
      } else {
        // The row is picked before Accelerate raises the speed. Four steps from rest thus use
        // speeds 0, 1, 2 and 3, which are rows 76, 16, 80 and 20. A bump leaves the case early,
        // with no gain in speed and no counted step.
        Issue(a, d, RowOfSpeed(a->bikeSpeed));
      }
      Accelerate(a);
      CountStepAndMark(a);
      break;
    }
    case BIKE_TURN:
      PlayerAvatar_ClearUnk24ClearFlag2(a);
      Issue(a, d, ROW_TURN);
      MapObject_SetNextFacingDirection(o, d);
      break;
    default: {
      // Coasting slows down before it picks the row. With no key held, speed 3 gives a step at 2,
      // then one at 1, and then the bike counts as slow and stops.
      bool moving = Decelerate(a);
      // The bike keeps its own heading here, even if another direction is held. It can turn only
      // once the speed is below 2.
      const s32 ahead = o->nextFacing;
      const u8 flags = PlayerAvatar_CheckStep(a, ahead);
      if (flags & PLAYER_STEP_LEDGE) {
        Issue(a, ahead, ROW_JUMP);
      } else if (flags != 0) {
        BikeBump(a, ahead, flags);
        moving = false;
      } else {
        Issue(a, ahead, RowOfSpeed(a->bikeSpeed));
      }
      if (!moving) PlayerAvatar_SetFlag2(a, FALSE);
      break;
    }
  }
}

// ---------------------------------------------------------------- sounds

void PlayFootstep(PlayerAvatar *a, u32 index) {
  // Indexes can come from terrain data or straight from a tile behavior, so the table's 16 rows
  // are checked before reading.
  if (index >= FOOTSTEPS) {
    QJX_AssertFail();
    return;
  }
  const u16 sound = sFootstepSounds[index][0];
  if (sFootstepSounds[index][1] == 1)
    sub_02006088(sound);
  else
    PlaySE(sound);
  sub_02005BA8(sound);
}

void StepSounds(PlayerAvatar *a) {
  MapObject *o = Obj(a);
  const u32 command = a->lastCommand;
  // The direction comes from the command just issued, not from the keys, so coasting and slides
  // are heard along their true path. Without a direction the tile ahead is taken to be the current
  // one.
  const s32 d = MovementCmd_GetDirection(command);
  const u8 c = CurrentBehavior(a);
  const bool hasDirection = d >= 0 && d <= 3;
  const s32 ax = hasDirection ? o->x + GetDeltaXByFacingDirection(d) : o->x;
  const s32 az = hasDirection ? o->z + GetDeltaYByFacingDirection(d) : o->z;
  const u8 ahead = hasDirection ? BehaviorAt(a, ax, az) : c;
  if (MetatileBehavior_IsPuddle(c)) PlaySE(SE_PUDDLE);
  if (MetatileBehavior_IsShallowWater(c)) PlaySE(SE_SHALLOW_WATER);
  if (MetatileBehavior_IsMud(c)) PlaySE(SE_MUD);
  // A bump doesn't enter the tile ahead, so it rustles no grass.
  if (!MovementCommand_IsBump(command)) {
    if (MetatileBehavior_IsVeryTallGrass(c) || MetatileBehavior_IsVeryTallGrass(ahead)) PlaySE(SE_VERY_TALL_GRASS);
    if (MetatileBehavior_IsTallGrass(c) || MetatileBehavior_IsTallGrass(ahead)) PlaySE(SE_TALL_GRASS);
  }
  // These surfaces have made their own sound above, so no footstep is added. Mud is not among them
  // and can have both.
  if (MetatileBehavior_IsVeryTallGrass(c) || MetatileBehavior_IsPuddle(c) || MetatileBehavior_IsShallowWater(c) ||
      MetatileBehavior_IsTallGrass(c))
    return;
  u32 index = hasDirection ? TerrainCollisionManager_GetFootstepSoundIndex(Fs(a), ax, az) : (u32)(c & 0xFF);
  // Most surfaces sound on alternate steps: a toggle from 0 to 1 is silent and the next, back to
  // 0, is heard. An every-step sound resets the field to 0 each time. The bound is tested first,
  // so the table is not read past its end.
  if (index < FOOTSTEPS && sFootstepSounds[index][0] != FOOTSTEP_EVERY_STEP && a->playerMoveState != PLAYER_MOVE_IDLE)
    PlayerAvatar_ToggleUnkC(a);
  else
    PlayerAvatar_ResetUnkC(a);
  if (a->footstepAlternate == 1) return;
  // Riding and surfing make no footsteps, yet the alternation above has already been updated for
  // them.
  if (a->state == PLAYER_STATE_CYCLING || a->state == PLAYER_STATE_SURFING) return;
  // Index 0 has a separate running sound in row 1. Other surfaces sound the same at a run.
  if (index == 0 && PlayerAvatar_IsRunning(a)) index = FOOTSTEP_RUN_ENTRY;
  PlayFootstep(a, index);
}
}  // namespace

// ---------------------------------------------------------------- the frame

void PlayerAvatar_MoveControl(PlayerAvatar *a, void *, s32 direction, u16 pressed, u16 held, u8 idlePose) {
  if (!a || !a->mapObject) return;
  if (direction == NONE) direction = PlayerAvatar_GetDirectionFromKeys(a, pressed, held);
  // While a step is under way nothing below runs, so the remembered keys, pending transitions and
  // step mark all stay as they were.
  if (!PlayerAvatar_CanInterruptMovement(a, direction)) return;
  // This must follow the choice of direction, which compares the present keys with the ones
  // remembered earlier. Stored first, each key would look old.
  PlayerAvatar_SetUnk28Unk2C(a, HorizontalOf(held), VerticalOf(held));
  PlayerAvatar_ClearFlag6(a);
  // Transitions are applied before the state is read below, so a change of state already governs
  // this frame's move.
  Field_PlayerAvatar_ApplyTransitionFlags(a);
  if (RunForcedMovement(a, ForcedMovementKind(a, direction))) {
    ov01_021F2F24(a);
    return;
  }
  if (a->state == PLAYER_STATE_WALKING) {
    // The kind is worked out here without PlayerAvatar_GetMoveKindForDirection, because that call
    // overwrites moveState, and MoveOnFoot still needs the old value for its own call.
    const u32 kind = direction == NONE                                            ? WALK_STAND
                     : (direction == Obj(a)->facing || a->moveState == WALK_STEP) ? WALK_STEP
                                                                                  : WALK_TURN;
    if (kind != WALK_STAND)
      ov01_021F2F24(a);
    else if (idlePose == 1)
      ov01_021F2EDC(a);
  }
  if (a->state == PLAYER_STATE_CYCLING)
    MoveOnBike(a, direction);
  else
    MoveOnFoot(a, direction, held);
  // A counted step releases the hold, so ice can take over from the next command on. A bump leaves
  // moveState at WALK_STEP but sets no step mark, so the hold stays.
  if (PlayerAvatar_CheckFlag6(a) && a->moveState == WALK_STEP) PlayerAvatar_SetFlag1(a, FALSE);
  if (a->moveState == WALK_STEP) StepSounds(a);
}

// Derives the step phase from the last phase and the object's command. It issues no command
// itself.
void PlayerAvatar_UpdateMovement(PlayerAvatar *a) {
  if (!a || !a->mapObject) return;
  // The old phase is kept before it is reset to idle below, since the next phase depends on it.
  // Paths that assign nothing end as idle.
  const u32 m = a->moveState, p = a->playerMoveState;
  const BOOL oneFrame = PortSpeed4_TakeStep1F();
  a->playerMoveState = PLAYER_MOVE_IDLE;
  const u32 kind = ForcedMovementKind(a, NONE);
  // Ice reports steady movement, with no step begun or ended. The bike road goes on to the normal
  // phases.
  if (kind != FORCED_NONE && kind != FORCED_BIKE_ROAD) {
    a->playerMoveState = PLAYER_MOVE_MOVING;
    return;
  }
  // When the object comes to rest, a step reports ended for one frame and then idle. The port's
  // one-frame step is the exception: it reports ended again, even straight from idle.
  if (PlayerAvatar_IsReadyForMovement(a)) {
    if (m == WALK_STEP && p != PLAYER_MOVE_IDLE)
      a->playerMoveState = p == PLAYER_MOVE_STEP_ENDED && !oneFrame ? PLAYER_MOVE_IDLE : PLAYER_MOVE_STEP_ENDED;
    else if (m == WALK_STEP)
      a->playerMoveState = oneFrame ? PLAYER_MOVE_STEP_ENDED : PLAYER_MOVE_IDLE;
    else if (m == WALK_TURN && p != PLAYER_MOVE_IDLE)
      a->playerMoveState = p == PLAYER_MOVE_STEP_ENDED ? PLAYER_MOVE_IDLE : PLAYER_MOVE_STEP_ENDED;
    return;
  }
  // A step reports began once, on leaving idle or ended, and moving from then on. Bumps share
  // WALK_STEP but are kept out, so they don't look like real steps.
  if (m == WALK_STEP && !MovementCommand_IsBump(Obj(a)->movementCommand))
    a->playerMoveState =
        p == PLAYER_MOVE_IDLE || p == PLAYER_MOVE_STEP_ENDED ? PLAYER_MOVE_STEP_BEGAN : PLAYER_MOVE_MOVING;
  else if (m == WALK_TURN)
    a->playerMoveState = PLAYER_MOVE_MOVING;
}

// Resets the avatar's own records only. A command the object still holds is left to run, while
// PlayerAvatar_StopAndFace replaces it.
void PlayerAvatar_StopMovement(PlayerAvatar *a) {
  a->moveState = WALK_STAND;
  a->playerMoveState = PLAYER_MOVE_IDLE;
  PlayerAvatar_ClearUnk24ClearFlag2(a);
}

// Standing and turning count as between steps, and so does a bump, through
// PlayerAvatar_CanTakeNewStep.
BOOL PlayerAvatar_IsBetweenSteps(PlayerAvatar *a) {
  if (a->moveState == WALK_STAND || a->moveState == WALK_TURN) return TRUE;
  if (a->playerMoveState == PLAYER_MOVE_IDLE || a->playerMoveState == PLAYER_MOVE_STEP_ENDED) return TRUE;
  return PlayerAvatar_CanTakeNewStep(a);
}

void PlayerAvatar_StopAndFace(PlayerAvatar *a, s32 direction) {
  MapObject *o = Obj(a);
  a->moveState = WALK_STAND;
  a->playerMoveState = PLAYER_MOVE_IDLE;
  MapObject_SetFacingDirection(o, direction);
  MapObject_SetAnimCode(o, 0);
  // The old command is cleared before the facing command is given, so the object doesn't carry on
  // with it. lastCommand isn't updated on this path.
  MapObject_ClearHeldMovement(o);
  MapObject_SetHeldMovement(o, Cmd(direction, ROW_FACE));
}

BOOL PlayerAvatar_CanInterruptMovement(PlayerAvatar *a, s32 direction) {
  if (PlayerAvatar_IsReadyForMovement(a)) return TRUE;
  // Only a bump can be cut short, and only by a direction that leads to a free tile. Walking into
  // a wall thus plays its full bump unless the player steers away.
  if (direction == NONE || !MovementCommand_IsBump(Obj(a)->movementCommand)) return FALSE;
  const u8 flags = PlayerAvatar_CheckStep(a, direction);
  return flags == 0 || (flags == PLAYER_STEP_WATER && a->state == PLAYER_STATE_SURFING);
}
BOOL PlayerAvatar_CanInterruptMovementThunk(PlayerAvatar *a, s32 direction) {
  return PlayerAvatar_CanInterruptMovement(a, direction);
}

// On a diagonal the newly pressed key wins. With up held, adding right gives east; while both stay
// held, the next facing is kept, so the player doesn't zigzag between the two.
s32 PlayerAvatar_GetDirectionFromKeys(PlayerAvatar *a, u16, u16 held) {
  const s32 h = HorizontalOf(held), v = VerticalOf(held);
  if (h == NONE) return v;
  if (v == NONE) return h;
  const s32 next = Obj(a)->nextFacing;
  if (next == NONE) return v;
  if (h == a->heldHorizontal && v == a->heldVertical) return next;
  if (v == a->heldVertical) return h;
  return v;
}

void sub_0205CF44(PlayerAvatar *a) {
  a->playerMoveState = PLAYER_MOVE_IDLE;
  a->moveState = 0;
}

u8 sub_0205DD94(PlayerAvatar *a, u16 held) {
  const s32 direction = PlayerAvatar_GetDirectionFromKeys(a, 0, held);
  // The result is unsigned, so 255 takes the place of -1 for no direction.
  return direction == NONE ? (u8)255 : (u8)direction;
}

// Asking has a side effect: moveState is overwritten with the answer. A second call in one frame
// can differ, since a stored WALK_STEP makes any direction count as ahead.
u32 PlayerAvatar_GetMoveKindForDirection(PlayerAvatar *a, s32 direction) {
  // A player already walking changes direction without a separate turn; one who stands must turn
  // first.
  const bool ahead = direction == Obj(a)->facing || a->moveState == WALK_STEP;
  u32 kind;
  if (a->state == PLAYER_STATE_CYCLING) {
    const bool slow = a->bikeSpeed < 2;
    // Below speed 2 the bike stops or turns at once. From speed 2 on, both letting go and steering
    // aside lead to coasting.
    kind = direction == NONE ? (slow ? BIKE_STOP : BIKE_COAST) : ahead ? BIKE_RIDE : slow ? BIKE_TURN : BIKE_COAST;
    a->moveState = kind == BIKE_RIDE || kind == BIKE_COAST ? WALK_STEP : kind == BIKE_TURN ? WALK_TURN : WALK_STAND;
    return kind;
  }
  kind = direction == NONE ? WALK_STAND : ahead ? WALK_STEP : WALK_TURN;
  a->moveState = kind;
  return kind;
}

// Builds the command without issuing it, though it still updates moveState and may play the bump
// sound. The caller supplies the step flags, so no collision test is made here.
u32 PlayerAvatar_BuildMovementCommand(PlayerAvatar *a, u16 pressed, u16 held, u32 stepKind, BOOL runAllowed, u8 flags) {
  const s32 d = PlayerAvatar_GetDirectionFromKeys(a, pressed, held);
  const u32 kind = PlayerAvatar_GetMoveKindForDirection(a, d);
  if (kind == WALK_STAND) return Cmd(Obj(a)->facing, ROW_FACE);
  if (kind == WALK_TURN) return Cmd(d, ROW_TURN);
  if (flags & PLAYER_STEP_LEDGE) return Cmd(d, ROW_JUMP);
  if (flags != 0) {
    if (!(flags & PLAYER_STEP_QUIET)) PlaySE(SE_BUMP);
    return Cmd(d, ROW_BUMP);
  }
  if (runAllowed == 1 && (held & KEY_RUN)) return Cmd(d, ROW_RUN);
  static const u32 kRows[6] = {ROW_WALK_SLOWEST, ROW_WALK_1, ROW_WALK_2, ROW_TABLE_6, ROW_WALK_4, ROW_WALK_8};
  // Step kinds 1 to 5 pick their row from the table: kind 3 gives 76. Kind 0 and anything above 5
  // use the slowest walk.
  return Cmd(d, stepKind >= 1 && stepKind <= 5 ? kRows[stepKind] : ROW_WALK_SLOWEST);
}

BOOL PlayerAvatar_IsReadyForMovement(PlayerAvatar *a) { return MapObject_IsMovementPaused(Obj(a)); }
BOOL PlayerAvatar_CanTakeNewStep(PlayerAvatar *a) {
  return PlayerAvatar_IsReadyForMovement(a) || MovementCommand_IsBump(Obj(a)->movementCommand);
}
// Keeps lastCommand in step with the object's held command. Step sounds, the running test and the
// companion read lastCommand, so player commands should pass through here.
void PlayerAvatar_IssueMovementCommand(PlayerAvatar *a, u32 command) {
  a->lastCommand = command;
  MapObject_SetHeldMovement(Obj(a), command);
}

u8 PlayerAvatar_GetTileBehaviorInDirection(PlayerAvatar *a, s32 direction) {
  s32 x, z;
  PlayerAvatar_GetCoordsInDirection(a, direction, &x, &z);
  return BehaviorAt(a, x, z);
}
void PlayerAvatar_GetCoordsInDirection(PlayerAvatar *a, s32 direction, s32 *x, s32 *z) {
  *x = Obj(a)->x + GetDeltaXByFacingDirection(direction);
  *z = Obj(a)->z + GetDeltaYByFacingDirection(direction);
}
void PlayerAvatar_GetCoordsInFront(PlayerAvatar *a, s32 *x, s32 *z) {
  PlayerAvatar_GetCoordsInDirection(a, Obj(a)->facing, x, z);
}

// A step on the bike counts in both statistics.
void PlayerAvatar_CountStep(PlayerAvatar *a) {
  GameStats *stats = Save_GameStats_Get(Fs(a)->saveData);
  GameStats_Inc(stats, STAT_STEPS);
  if (a->state == PLAYER_STATE_CYCLING) GameStats_Inc(stats, STAT_CYCLING_STEPS);
}

BOOL MovementCommand_IsBump(u32 command) { return command >= ROW_BUMP && command < ROW_BUMP + 4; }
BOOL PlayerAvatar_IsRunning(PlayerAvatar *a) { return a->lastCommand >= ROW_RUN && a->lastCommand < ROW_RUN + 4; }

// Zero means a free tile, and several flags can be set together. Callers decide what each flag
// means for their state, which is why water and ledges are reported separately and not folded into
// blocked.
u8 PlayerAvatar_CheckStep(PlayerAvatar *a, s32 direction) {
  MapObject *o = Obj(a);
  FieldSystem *fs = Fs(a);
  s32 x, z;
  PlayerAvatar_GetCoordsInDirection(a, direction, &x, &z);
  const u8 target = BehaviorAt(a, x, z), current = CurrentBehavior(a);
  u8 flags = 0;
  s8 step = 0;
  bool blocked = TerrainCollisionManager_WillMapObjectCollide(fs, &o->position, x, z, &step) ||
                 MapObject_IsBlockedByTileEdge(o, x, z, direction);
  const bool water = MapObject_IsBlockedByWater(o, target);
  // Quiet is decided before the bike's own limits are added below, so a bike stopped only by snow
  // or mud still makes the bump sound.
  if (blocked && (MetatileBehavior_IsDoor(target) || LeavesThroughWarpEntrance(direction, current)))
    flags |= PLAYER_STEP_QUIET;
  // On a bike, water, snow, very tall grass and mud act as walls. On foot the last three leave the
  // tile free.
  if (a->state == PLAYER_STATE_CYCLING && (water || MetatileBehavior_IsSnow(target) ||
                                           MetatileBehavior_IsVeryTallGrass(target) || MetatileBehavior_IsMud(target)))
    blocked = true;
  if (blocked) flags |= PLAYER_STEP_BLOCKED;
  if (MapObject_IsBlockedByObject(o, x, o->y, z)) flags |= PLAYER_STEP_OBJECT;
  if (IsLedgeFor(direction, target)) flags |= PLAYER_STEP_LEDGE;
  if (water) flags |= PLAYER_STEP_WATER;
  return flags;
}

// One port walk step selects row 16 and two select row 20. Any other count leaves the caller's
// row, which WalkingStep passes as 12.
s32 PortSpeed4_WalkCode(s32 row) {
  switch (PortSpeed4_WalkSteps()) {
    case 1:
      return ROW_WALK_4;
    case 2:
      return ROW_WALK_8;
    default:
      return row;
  }
}
// Surfing has a single faster setting: one step turns row 16 into row 20, and other counts keep
// the row given.
s32 PortSpeed4_SurfCode(s32 row) { return PortSpeed4_SurfSteps() == 1 ? (s32)ROW_WALK_8 : row; }

}  // namespace QZ_NS
