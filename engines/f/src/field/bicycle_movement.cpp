// The player on the bicycle: each frame the held direction, the gear and
// the speed pick one movement action. Third gear rides at one pace;
// fourth gear speeds up over its first steps, coasts while braking and
// takes ramps only at full speed.
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/tile_behavior.h"

namespace QZ_NS {

namespace {

// The four bike states index kMoveStateOfBikeState, so their values and the table's order belong
// together.
enum : u32 {
  PAD_BUTTON_B = 0x02,
  SE_FOURTH_GEAR = 1561,
  SE_THIRD_GEAR = 1564,
  BIKE_STOP = 0,
  BIKE_MOVING = 1,
  BIKE_TURNING = 2,
  BIKE_BRAKE = 3,
  GEAR_FOURTH = 1,
};

// Braking counts as moving because the bike still rolls. RidesOn reads this on the next frame and
// lets a new direction ride on without a separate turn.
const u32 kMoveStateOfBikeState[4] = {PLAYER_MOVE_STATE_NONE, PLAYER_MOVE_STATE_MOVING, PLAYER_MOVE_STATE_TURNING,
                                      PLAYER_MOVE_STATE_MOVING};

// The base action and the direction together make the directed action.
void Set(PlayerAvatar *avatar, u32 base, s32 dir, u32 speedClass) {
  PlayerAvatar_SetMapObjMovement(avatar, PlayerAvatar_ActionTowards(base, dir), speedClass);
}

u32 SpeedBase(const PlayerAvatar *avatar) { return PlayerAvatar_GetMovementActionFromSpeed(avatar->speed); }

// Speed and brake mark are cleared together; a mark left behind would make third gear brake from a
// standstill.
void StopBike(PlayerAvatar *avatar) {
  PlayerAvatar_SetSpeed(avatar, 0);
  PlayerAvatar_SetBikeBrake(avatar, 0);
}

void Bump(PlayerAvatar *avatar, MapObject *object, s32 dir, u32 flags) {
  PlayerAvatar_Bump(avatar, object, dir, flags);
  StopBike(avatar);
}

// A bridge refuses the step: keep facing the way of the ride, stopped.
void HoldOnBridge(PlayerAvatar *avatar, MapObject *object) {
  Set(avatar, PLAYER_ACTION_FACE, MapObject_GetMovingDir(object), PLAYER_SPEED_FACE);
  StopBike(avatar);
  PlayerAvatar_SetFaceDirection(avatar, -1, -1);
}

// Third gear's way to move: besides the action it counts the step, which Brake and Bump do not do
// here.
void Ride(PlayerAvatar *avatar, u32 base, s32 dir, u32 speedClass) {
  Set(avatar, base, dir, speedClass);
  PlayerAvatar_IncrementStepsRecord(avatar);
  PlayerAvatar_StartStep(avatar);
}

void Stop(PlayerAvatar *avatar, MapObject *object) {
  Set(avatar, PLAYER_ACTION_FACE, MapObject_GetFacingDir(object), PLAYER_SPEED_FACE);
  StopBike(avatar);
}

// A turn takes its own frame and moves no tile. The bike is stopped before the bridge test, so a
// refused turn still loses its speed.
void Turn(PlayerAvatar *avatar, MapObject *object, s32 dir) {
  StopBike(avatar);
  if (PlayerAvatar_IsOnBikeBridgeWrongDirection(avatar, object, dir)) return;
  Set(avatar, PLAYER_ACTION_TURN, dir, PLAYER_SPEED_FACE);
  MapObject_Turn(object, dir);
}

// Both gears coast alike; no step is counted.
void Brake(PlayerAvatar *avatar, MapObject *object) {
  // Slowing comes first, so the step below uses the lower speed. Letting go at speed 3 in fourth
  // gear coasts one step at 2 and one at 1; the next frame stops.
  BOOL wasMoving = PlayerAvatar_DecelerateBike(avatar);
  // The bike rolls on the way it was moving, whatever direction is held now.
  const s32 d = MapObject_GetMovingDir(object);
  const u32 flags = PlayerAvatar_CheckCollision(avatar, object, d);
  if (flags & PLAYER_COLLISION_LEDGE) {
    Set(avatar, PLAYER_ACTION_LEDGE_JUMP, d, PLAYER_SPEED_SLOW);
  } else if (flags & PLAYER_COLLISION_LONG_JUMP) {
    Set(avatar, PLAYER_ACTION_LONG_JUMP, d, PLAYER_SPEED_VERY_SLOW);
  } else if (flags & PLAYER_COLLISION_BIKE_BRIDGE) {
    Set(avatar, PLAYER_ACTION_FACE, d, PLAYER_SPEED_FACE);
    StopBike(avatar);
  } else if (flags) {
    Bump(avatar, object, d, flags);
    // A bump ends the coasting, so the brake mark is cleared below as well.
    wasMoving = FALSE;
  } else {
    Set(avatar, SpeedBase(avatar), d, PLAYER_SPEED_FAST);
  }
  if (!wasMoving) PlayerAvatar_SetBikeBrake(avatar, 0);
}

// The first matching flag decides, so a ledge comes before a jump, and a jump before a ramp. The
// action is picked before the speed rises: from a standstill the steps ride at speeds 0, 1, 2 and
// then 3.
void MoveFourthGear(PlayerAvatar *avatar, MapObject *object, s32 dir) {
  const u32 flags = PlayerAvatar_CheckCollision(avatar, object, dir);
  if (flags & PLAYER_COLLISION_LEDGE) {
    Set(avatar, PLAYER_ACTION_LEDGE_JUMP, dir, PLAYER_SPEED_SLOW);
  } else if (flags & PLAYER_COLLISION_LONG_JUMP) {
    Set(avatar, PLAYER_ACTION_LONG_JUMP, dir, PLAYER_SPEED_VERY_SLOW);
  } else if (flags & PLAYER_COLLISION_BIKE_RAMP) {
    // Below speed 3 a ramp acts like a wall and costs all speed.
    if (avatar->speed <= 2) {
      Bump(avatar, object, dir, flags);
      return;
    }
    // The ramp's own movement follows; the step is counted there.
    Set(avatar, SpeedBase(avatar), dir, PLAYER_SPEED_FAST);
    PlayerAvatar_StartStep(avatar);
    PlayerAvatar_SetForceMovement(avatar, 1);
    return;
  } else if (flags & PLAYER_COLLISION_BIKE_BRIDGE) {
    HoldOnBridge(avatar, object);
    return;
  } else if (flags) {
    // On a bridge a crosswise push just holds the bike; anywhere else the remaining collisions
    // bump.
    if (PlayerAvatar_IsOnBikeBridgeWrongDirection(avatar, object, dir))
      HoldOnBridge(avatar, object);
    else
      Bump(avatar, object, dir, flags);
    return;
  } else {
    Set(avatar, SpeedBase(avatar), dir, PLAYER_SPEED_FAST);
  }
  // Ledges, long jumps and free tiles get here. The other branches return first, so they neither
  // speed up nor count a step.
  PlayerAvatar_AccelerateBike(avatar);
  PlayerAvatar_IncrementStepsRecord(avatar);
  PlayerAvatar_StartStep(avatar);
}

void MoveThirdGear(PlayerAvatar *avatar, MapObject *object, s32 dir) {
  const u32 flags = PlayerAvatar_CheckCollision(avatar, object, dir);
  if (flags & PLAYER_COLLISION_LEDGE) {
    Ride(avatar, PLAYER_ACTION_LEDGE_JUMP, dir, PLAYER_SPEED_SLOW);
  } else if (flags & PLAYER_COLLISION_LONG_JUMP) {
    Ride(avatar, PLAYER_ACTION_LONG_JUMP, dir, PLAYER_SPEED_VERY_SLOW);
  } else if (flags & PLAYER_COLLISION_BIKE_RAMP) {
    Ride(avatar, PLAYER_ACTION_WALK_SLIGHTLY_FASTER, dir, PLAYER_SPEED_FAST);
    // Movement is forced from here on, so the ramp is ridden through without the player's input.
    PlayerAvatar_SetForceMovement(avatar, 1);
  } else if (flags & PLAYER_COLLISION_BIKE_BRIDGE) {
    HoldOnBridge(avatar, object);
  } else if (flags) {
    if (PlayerAvatar_IsOnBikeBridgeWrongDirection(avatar, object, dir))
      HoldOnBridge(avatar, object);
    else
      Bump(avatar, object, dir, flags);
  } else {
    Ride(avatar, PLAYER_ACTION_WALK_SLIGHTLY_FASTER, dir, PLAYER_SPEED_FAST);
    // The pace is fixed, but the speed is still recorded: after a change to fourth gear, the ride
    // goes on from 2 and not from a standstill.
    PlayerAvatar_SetSpeed(avatar, 2);
  }
}

// Already facing that way, or rolling at all, means no turn is needed first.
BOOL RidesOn(const PlayerAvatar *avatar, s32 dir) {
  return dir == PlayerAvatar_GetFacingDir(avatar) || avatar->moveState == PLAYER_MOVE_STATE_MOVING;
}

// Stop, turn and brake are the same in both gears; only the ride differs.
void Handle(PlayerAvatar *avatar, MapObject *object, s32 dir, u32 state,
            void (*move)(PlayerAvatar *, MapObject *, s32)) {
  switch (state) {
  case BIKE_STOP: Stop(avatar, object); break;
  case BIKE_MOVING: move(avatar, object, dir); break;
  case BIKE_TURNING: Turn(avatar, object, dir); break;
  default: Brake(avatar, object); break;
  }
}

}  // namespace

// The speed is looked up, not computed, because the action names do not follow its order. Speed 0,
// and anything outside 1 to 3, uses the slowest start action.
u32 PlayerAvatar_GetMovementActionFromSpeed(s32 speed) {
  switch (speed) {
  case 1: return PLAYER_ACTION_WALK_FAST;
  case 2: return PLAYER_ACTION_WALK_SLIGHTLY_FASTER;
  case 3: return PLAYER_ACTION_WALK_FASTER;
  default: return PLAYER_ACTION_WALK_SLIGHTLY_FAST;
  }
}

// Speed stops at 3. The brake mark is set once it reaches 2, the speed from which fourth gear
// coasts. TRUE means full speed.
BOOL PlayerAvatar_AccelerateBike(PlayerAvatar *avatar) {
  s32 speed = avatar->speed + 1;
  if (speed > 3) speed = 3;
  avatar->speed = speed;
  if (!PlayerAvatar_CheckBikeBrake(avatar) && speed > 1) PlayerAvatar_SetBikeBrake(avatar, 1);
  return speed == 3;
}

// Returns whether the bike was moving before the cut: going from 1 to 0 gives TRUE and clears the
// brake mark.
BOOL PlayerAvatar_DecelerateBike(PlayerAvatar *avatar) {
  const BOOL was = avatar->speed >= 1;
  avatar->speed = avatar->speed > 0 ? avatar->speed - 1 : 0;
  if (PlayerAvatar_CheckBikeBrake(avatar) && avatar->speed == 0) PlayerAvatar_SetBikeBrake(avatar, 0);
  return was;
}

// A north-south bridge refuses left and right, an east-west one refuses up and down. With no
// direction held nothing is refused.
BOOL PlayerAvatar_IsOnBikeBridgeWrongDirection(PlayerAvatar *avatar, MapObject *object, s32 dir) {
  (void)avatar;
  if (dir == -1) return FALSE;
  const u32 under = MapObject_GetCurrTileBehavior(object);
  if (MapObject_IsOnBikeBridgeNorthSouth(object, under) && (dir == 2 || dir == 3)) return TRUE;
  return MapObject_IsOnBikeBridgeEastWest(object, under) && (dir == 0 || dir == 1);
}

// B switches between the two gears, but not on a ramp tile, where the gear decides how the ramp is
// taken.
void PlayerAvatar_TryCyclingGearChange(PlayerAvatar *avatar, u16 pressed) {
  if (avatar->avatarState != (s32)PLAYER_STATE_CYCLING || !(pressed & PAD_BUTTON_B)) return;
  const u32 under = MapObject_GetCurrTileBehavior(avatar->mapObject);
  if (TileBehavior_IsBikeRampEastward(under) || TileBehavior_IsBikeRampWestward(under)) return;
  const u32 gear = PlayerAvatar_GetCyclingGear(avatar) == GEAR_FOURTH ? 0u : (u32)GEAR_FOURTH;
  PlayerAvatar_SetCyclingGear(avatar, gear);
  Sound_PlayEffect(gear == GEAR_FOURTH ? SE_FOURTH_GEAR : SE_THIRD_GEAR);
}

// Below speed 2 the bike can stop or turn at once; from 2 upwards letting go brakes first. RidesOn
// must read the old move state before the new one is stored.
u32 PlayerAvatar_GetBikeStateFourthGear(PlayerAvatar *avatar, s32 dir) {
  const BOOL slow = avatar->speed < 2;
  u32 state;
  if (dir == -1)
    state = slow ? BIKE_STOP : BIKE_BRAKE;
  else if (RidesOn(avatar, dir))
    state = BIKE_MOVING;
  else
    state = slow ? BIKE_TURNING : BIKE_BRAKE;
  avatar->moveState = kMoveStateOfBikeState[state];
  return state;
}

// A held direction clears the brake mark. With none held, the mark decides between coasting and
// stopping at once, so speed gained in fourth gear is still braked off after a gear change.
u32 PlayerAvatar_GetBikeStateThirdGear(PlayerAvatar *avatar, s32 dir) {
  u32 state;
  if (dir == -1) {
    state = PlayerAvatar_CheckBikeBrake(avatar) ? BIKE_BRAKE : BIKE_STOP;
  } else {
    PlayerAvatar_SetBikeBrake(avatar, 0);
    state = RidesOn(avatar, dir) ? BIKE_MOVING : BIKE_TURNING;
  }
  avatar->moveState = kMoveStateOfBikeState[state];
  return state;
}

// The state is worked out first, which also updates the avatar's move state, and then the matching
// action is set.
void PlayerAvatar_SetMovement_BikeFourthGear(PlayerAvatar *avatar, MapObject *object, s32 dir) {
  Handle(avatar, object, dir, PlayerAvatar_GetBikeStateFourthGear(avatar, dir), MoveFourthGear);
}

void PlayerAvatar_SetMovement_BikeThirdGear(PlayerAvatar *avatar, MapObject *object, s32 dir) {
  Handle(avatar, object, dir, PlayerAvatar_GetBikeStateThirdGear(avatar, dir), MoveThirdGear);
}

void PlayerAvatar_SetMovement_Bike(PlayerAvatar *avatar, MapObject *object, LandDataManager *landDataMan, s32 dir,
                                   u16 pressed) {
  (void)landDataMan;
  (void)pressed;
  // Gears other than fourth ride as third.
  if (PlayerAvatar_GetCyclingGear(avatar) == GEAR_FOURTH)
    PlayerAvatar_SetMovement_BikeFourthGear(avatar, object, dir);
  else
    PlayerAvatar_SetMovement_BikeThirdGear(avatar, object, dir);
}

}  // namespace QZ_NS
