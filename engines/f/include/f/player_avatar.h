// The player avatar: the player's one map object (movement type 1) and
// what only the player has: his state (walking, cycling, surfing), the
// step under way, the bicycle's speed, the forced-movement flags, the
// distortion state and the pending requests; and the movement on foot that
// turns the pad into steps.
#pragma once
#include "base/qz_types.h"

#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

// Keeps what belongs to the player alone and leaves the rest to two other records: position and
// direction are reached through the avatar's map object, and the running shoes, cycling gear and
// saved state through its PlayerData. On foot, PlayerAvatar_MoveMain takes a direction and the pad
// words, and the helpers after it cover collision, the choice of action and the speed class. The
// bicycle and the tiles that move the player have their own functions, working on the same
// PlayerAvatar. Changes of state can also wait as bits in its request word.
struct FieldSystem;
struct LandDataManager;
struct MapObject;
struct MapObjectManager;
struct OverworldAnimManager;
struct PlayerData;

// Unrelated groups share this one enum, so equal numbers mean different things: 1 is a movement
// type, a cycling state, a flag and a collision bit. The compiler accepts one in place of another.
enum : u32 {
  PLAYER_MAP_OBJECT_MOVEMENT_TYPE = 1,
  PLAYER_STATE_WALKING = 0,
  PLAYER_STATE_CYCLING = 1,
  PLAYER_STATE_SURFING = 2,
  // An upper bound rather than the number of names here: states 0 to 2 are named, and 3 to 5 have
  // no name in this enum.
  PLAYER_STATE_COUNT = 6,
  // Movement flags.
  PLAYER_FLAG_FORCED_MOVEMENT = 0x01,
  PLAYER_FLAG_IGNORE_TILE_BEHAVIOR = 0x02,
  PLAYER_FLAG_BIKE_BRAKE = 0x04,
  PLAYER_FLAG_ON_CYCLING_ROAD = 0x08,
  PLAYER_FLAG_ESCAPED_FROM_DEEP_MUD = 0x10,
  PLAYER_FLAG_MOVE_THROUGH_MUD = 0x20,
  PLAYER_FLAG_STEP = 0x40,
  PLAYER_FLAG_FORCED_MOVEMENT_RETAIN_SPEED = 0x80,
  // Lowest bit of the mask 0x1F00, which covers bits 8 to 12. The flags above fill bits 0 to 7, so
  // 0xFF & 0x1F00 is 0 and the distortion state shares the word without overlap.
  PLAYER_FLAG_DISTORTION_FIRST = 0x100,
  PLAYER_FLAG_DISTORTION_ALL = 0x1F00,
  // Move states and the step's phase as field input sees it.
  PLAYER_MOVE_STATE_NONE = 0,
  PLAYER_MOVE_STATE_MOVING = 1,
  PLAYER_MOVE_STATE_TURNING = 2,
  // The step phases are exclusive values and not bits: 3 is an ended step, not 1 and 2 together.
  // Compare them for equality.
  PLAYER_STEP_IDLE = 0,
  PLAYER_STEP_BEGINS = 1,
  PLAYER_STEP_IN_MOTION = 2,
  PLAYER_STEP_ENDED = 3,
  // Requested states.
  PLAYER_REQUEST_WALKING = 0x001,
  // For the three named states the request bit is 1 shifted left by the state: walking 1 << 0 = 1,
  // cycling 1 << 1 = 2, surfing 1 << 2 = 4. A state number used as a request therefore asks for
  // something else, as surfing's 2 would request cycling.
  PLAYER_REQUEST_CYCLING = 0x002,
  PLAYER_REQUEST_SURFING = 0x004,
  PLAYER_REQUEST_IGNORE_TILE_BEHAVIOR = 0x008,
  PLAYER_REQUEST_TOUCH_WATCH_POSE = 0x040,
  // Collision flags of a step.
  PLAYER_COLLISION_BLOCKED = 0x01,
  // The collision values are separate bits, so one result can carry several causes: 0x03 is a
  // blocked step with an object in the way. Test with a mask and not with equality.
  PLAYER_COLLISION_OBJECT = 0x02,
  PLAYER_COLLISION_LEDGE = 0x04,
  PLAYER_COLLISION_WARP = 0x08,
  PLAYER_COLLISION_BIKE_RAMP = 0x10,
  PLAYER_COLLISION_WATER = 0x20,
  PLAYER_COLLISION_BIKE_BRIDGE = 0x40,
  PLAYER_COLLISION_LONG_JUMP = 0x80,
  // The persisted map features of the platform world.
  MAP_FEATURES_DISTORTION_WORLD = 9,
  // Identifiers to compare whole, unlike the bit groups above: as a mask, 9 would also match 1 and
  // 8.
  MAP_FEATURES_CLOCK_GYM = 2,
};

// The bases of the player's movement actions, turned toward a direction
// by PlayerAvatar_ActionTowards, and their speed classes.
enum : u32 {
  PLAYER_ACTION_FACE = 0,
  PLAYER_ACTION_WALK_SLOWER = 4,
  PLAYER_ACTION_WALK_SLOW = 8,
  // Neighbouring walk bases lie four apart, which leaves one number per direction: 12 to 15 here,
  // with the next base at 16. A new base must not fall inside such a group.
  PLAYER_ACTION_WALK_NORMAL = 12,
  PLAYER_ACTION_WALK_FAST = 16,
  PLAYER_ACTION_WALK_FASTER = 20,
  PLAYER_ACTION_BUMP = 28,
  PLAYER_ACTION_TURN = 40,
  PLAYER_ACTION_LEDGE_JUMP = 56,
  PLAYER_ACTION_WALK_SLIGHTLY_FAST = 76,
  PLAYER_ACTION_WALK_SLIGHTLY_FASTER = 80,
  PLAYER_ACTION_RUN = 88,
  // This base is not a multiple of four, so clearing the low two bits of an action does not always
  // recover its base: 117 would become 116.
  PLAYER_ACTION_LONG_JUMP = 117,
  PLAYER_SPEED_FACE = 1,
  PLAYER_SPEED_VERY_SLOW = 2,
  PLAYER_SPEED_SLOW = 3,
  // The speed classes overlap the action numbers: 4 is the normal class here and the base of the
  // slower walk above. Both travel as u32, so swapped arguments compile without complaint.
  PLAYER_SPEED_NORMAL = 4,
  PLAYER_SPEED_FAST = 5,
  PLAYER_SPEED_FASTER = 6,
};

// There is no position or cycling gear among the fields. The functions for those need the map
// object or the player data pointer, so mapObject has to be set before a position is asked for.
struct PlayerAvatar {
  u32 flags;
  // Several requests can be pending at once: 0x001 and 0x004 make 0x005, and since they are
  // carried out in ascending order, walking comes before surfing.
  u32 requestedStates;
  u32 movementAction;
  u32 movementActionSpeed;
  u32 moveState;
  // Separate from moveState although both are small u32 values. Each has its own getter and
  // setter, and the type does not catch a mix-up.
  u32 playerMoveState;
  s32 avatarState;
  u32 gender;
  s32 speed;
  s32 faceLeftOrRight;
  s32 faceUpOrDown;
  MapObject *mapObject;
  OverworldAnimManager *surfMount;
  PlayerData *playerData;
};

// ---------------------------------------------------------------- creation

PlayerAvatar *PlayerAvatar_New(MapObjectManager *mapObjMan, s32 x, s32 z, s32 dir, s32 avatarState, u32 gender,
                               BOOL linkLook, PlayerData *playerData);
// Unlike PlayerAvatar_New, this is given no coordinates, direction or state; among its arguments
// only the manager and the player data can supply them.
PlayerAvatar *PlayerAvatar_NewLoad(MapObjectManager *mapObjMan, PlayerData *playerData, u32 gender);
void PlayerAvatar_InitMapFeatures(PlayerAvatar *avatar, u32 persistedMapFeatureId);
void PlayerAvatar_Delete(PlayerAvatar *avatar);
void PlayerAvatar_Free(PlayerAvatar *avatar);
MapObject *MapObjectMan_GetPlayerMapObject(const MapObjectManager *mapObjMan);
MapObject *MapObjectMan_GetPlayerMapObjectCheckNull(const MapObjectManager *mapObjMan);
PlayerAvatar *FieldSystem_GetPlayerAvatar(const FieldSystem *fieldSystem);

// ---------------------------------------------------------------- accessors

MapObject *PlayerAvatar_GetMapObject(PlayerAvatar *avatar);
// For callers that hold only a const avatar, as PlayerAvatar_GetMapObject takes a mutable one.
const MapObject *PlayerAvatar_GetConstMapObject(const PlayerAvatar *avatar);
void PlayerAvatar_SetMapObject(PlayerAvatar *avatar, MapObject *mapObject);
s32 PlayerAvatar_GetPlayerState(const PlayerAvatar *avatar);
void PlayerAvatar_SetPlayerState(PlayerAvatar *avatar, s32 state);
u32 PlayerAvatar_GetMoveState(const PlayerAvatar *avatar);
void PlayerAvatar_SetMoveState(PlayerAvatar *avatar, u32 state);
u32 PlayerAvatar_GetPlayerMoveState(PlayerAvatar *avatar);
void PlayerAvatar_SetPlayerMoveState(PlayerAvatar *avatar, u32 state);
u32 PlayerAvatar_GetRequestStateFlag(const PlayerAvatar *avatar);
void PlayerAvatar_SetRequestStateFlag(PlayerAvatar *avatar, u32 flags);
void PlayerAvatar_TurnOnRequestStateBit(PlayerAvatar *avatar, u32 bits);
u32 PlayerAvatar_GetGender(const PlayerAvatar *avatar);
void PlayerAvatar_SetGender(PlayerAvatar *avatar, u32 gender);
s32 PlayerAvatar_GetSpeed(const PlayerAvatar *avatar);
void PlayerAvatar_SetSpeed(PlayerAvatar *avatar, s32 speed);
void PlayerAvatar_ClearSpeed(PlayerAvatar *avatar);
s32 PlayerAvatar_AddMoveSpeed(PlayerAvatar *avatar, s32 add, s32 max);
s32 PlayerAvatar_GetFaceLeftOrRight(const PlayerAvatar *avatar);
void PlayerAvatar_SetFaceLeftOrRight(PlayerAvatar *avatar, s32 dir);
s32 PlayerAvatar_GetFaceUpOrDown(const PlayerAvatar *avatar);
void PlayerAvatar_SetFaceUpOrDown(PlayerAvatar *avatar, s32 dir);
// Left or right comes first, then up or down. Both are s32, so a swapped pair compiles.
void PlayerAvatar_SetFaceDirection(PlayerAvatar *avatar, s32 leftRight, s32 upDown);
OverworldAnimManager *PlayerAvatar_GetSurfMountAnimManager(const PlayerAvatar *avatar);
void PlayerAvatar_SetSurfMountAnimManager(PlayerAvatar *avatar, OverworldAnimManager *manager);
PlayerData *PlayerAvatar_PlayerData(const PlayerAvatar *avatar);
u32 PlayerAvatar_GetMovementAction(const PlayerAvatar *avatar);
void PlayerAvatar_SetMovementAction(PlayerAvatar *avatar, u32 action);
u32 PlayerAvatar_GetMovementActionSpeed(const PlayerAvatar *avatar);
void PlayerAvatar_SetMovementActionSpeed(PlayerAvatar *avatar, u32 speedClass);
void PlayerAvatar_SetMovementActionAndSpeed(PlayerAvatar *avatar, u32 action, u32 speedClass);

// Flags: a value of 1 sets, anything else clears.
void PlayerAvatar_SetForceMovement(PlayerAvatar *avatar, u32 value);
BOOL PlayerAvatar_CheckForcedMovement(const PlayerAvatar *avatar);
// Pass exactly 1 to set. A masked test such as flags & 0x02 yields 2, which by the rule above
// clears the flag.
void PlayerAvatar_SetIgnoreTileBehavior(PlayerAvatar *avatar, u32 value);
BOOL PlayerAvatar_CheckIgnoreTileBehavior(const PlayerAvatar *avatar);
void PlayerAvatar_SetBikeBrake(PlayerAvatar *avatar, u32 value);
BOOL PlayerAvatar_CheckBikeBrake(const PlayerAvatar *avatar);
void PlayerAvatar_SetOnCyclingRoad(PlayerAvatar *avatar, u32 value);
BOOL PlayerAvatar_IsOnCyclingRoad(const PlayerAvatar *avatar);
void PlayerAvatar_SetEscapedFromDeepMud(PlayerAvatar *avatar, u32 value);
BOOL PlayerAvatar_CheckEscapedFromDeepMud(const PlayerAvatar *avatar);
void PlayerAvatar_SetMoveThroughMudFlag(PlayerAvatar *avatar, u32 value);
BOOL PlayerAvatar_CheckMoveThroughMudFlag(const PlayerAvatar *avatar);
void PlayerAvatar_StartStep(PlayerAvatar *avatar);
void PlayerAvatar_EndStep(PlayerAvatar *avatar);
BOOL PlayerAvatar_CheckStep(const PlayerAvatar *avatar);
void PlayerAvatar_SetForceMovementRetainSpeed(PlayerAvatar *avatar, u32 value);
// Returns u32 where the neighbouring checks return BOOL, so test the result against zero and not
// against TRUE.
u32 PlayerAvatar_CheckForcedMovementRetainSpeed(const PlayerAvatar *avatar);

void PlayerAvatar_SetDistortionState(PlayerAvatar *avatar, u32 state);
u32 PlayerAvatar_MapDistortionState(const PlayerAvatar *avatar);
BOOL PlayerAvatar_DistortionStateOnFloor(const PlayerAvatar *avatar);
BOOL PlayerAvatar_DistortionGravityChanged(const PlayerAvatar *avatar);
s32 PlayerAvatar_GetDistortionDir(const PlayerAvatar *avatar);

// Position, through the map object.
s32 PlayerAvatar_GetXPos(const PlayerAvatar *avatar);
s32 PlayerAvatar_GetZPos(const PlayerAvatar *avatar);
s32 PlayerAvatar_GetFacingDir(const PlayerAvatar *avatar);
s32 PlayerAvatar_GetMovingDir(const PlayerAvatar *avatar);
void PlayerAvatar_TryFace(PlayerAvatar *avatar, s32 dir);
// Fills the caller's vector, despite the name; PlayerAvatar_GetPos is the one that returns a
// pointer.
void PlayerAvatar_GetPosPtr(const PlayerAvatar *avatar, VEC_Vec *out);
const VEC_Vec *PlayerAvatar_GetPos(const PlayerAvatar *avatar);
s32 PlayerAvatar_XPosPrev(const PlayerAvatar *avatar);
s32 PlayerAvatar_ZPosPrev(const PlayerAvatar *avatar);
void PlayerAvatar_SetPosDirFromVec(PlayerAvatar *avatar, const VEC_Vec *pos, s32 dir);
// Takes plain integers, while the vector form above takes fixed-point components; one cannot stand
// in for the other without conversion.
void PlayerAvatar_SetPosDirFromCoords(PlayerAvatar *avatar, s32 x, s32 z, s32 dir);
// An FX_fx32 has 12 fraction bits, so 1.0 is 4096. A plain integer 1 compiles too but means
// 1/4096.
void Player_SetYPos(PlayerAvatar *avatar, FX_fx32 y);
void PlayerAvatar_SetVisible(PlayerAvatar *avatar, u32 visible);
void PlayerAvatar_SetHeightCalculationEnabled(PlayerAvatar *avatar, u32 enabled);
void PlayerAvatar_SetHeightCalculationEnabledAndUpdate(PlayerAvatar *avatar, u32 enabled);

// The save's three values; a null record is third gear, no shoes, walking.
void PlayerData_Init(PlayerData *data);
u32 PlayerData_GetAvatarState(const PlayerData *data);
void PlayerData_SetAvatarState(PlayerData *data, u32 state);
BOOL PlayerData_HasRunningShoes(const PlayerData *data);
void PlayerData_SetRunningShoes(PlayerData *data, u32 value);
u32 PlayerData_GetCyclingGear(const PlayerData *data);
void PlayerData_SetCyclingGear(PlayerData *data, u32 gear);
u32 PlayerAvatar_GetCyclingGear(const PlayerAvatar *avatar);
void PlayerAvatar_SetCyclingGear(PlayerAvatar *avatar, u32 gear);

u32 Player_GetSpriteFromStateAndGender(u32 form, u32 gender);
u32 Player_ConvertStateToTransition(u32 form);

// ---------------------------------------------------------------- movement on foot

void PlayerAvatar_MoveMain(PlayerAvatar *avatar, LandDataManager *landDataMan, s32 dir, u16 pressed, u16 held,
                           BOOL watchTapped);
void PlayerAvatar_UpdatePlayerMoveState(PlayerAvatar *avatar);
BOOL PlayerAvatar_CheckStartMove(PlayerAvatar *avatar, s32 dir);
u32 PlayerAvatar_CheckCollision(PlayerAvatar *avatar, MapObject *mapObject, s32 dir);
// The pad words come as pressed, then held, here as in PlayerAvatar_MoveMain and
// PlayerAvatar_GetMovementActionAnimCode. Both are u16, so keep that order.
s32 PlayerAvatar_CalcFaceDirection(PlayerAvatar *avatar, u16 pressed, u16 held);
BOOL PlayerAvatar_CheckForceStopMovement(PlayerAvatar *avatar);
void PlayerAvatar_ForceStopMovement(PlayerAvatar *avatar, s32 dir);
void PlayerAvatar_ClearMoveState(PlayerAvatar *avatar);
u32 PlayerAvatar_GetMovementActionAnimCode(PlayerAvatar *avatar, u16 pressed, u16 held, u32 walkKind, BOOL runAllowed,
                                           u32 flags);
u32 PlayerAvatar_GetMoveStateFromPlayerAvatarState(PlayerAvatar *avatar, s32 dir);
void PlayerAvatar_SetMapObjMovement(PlayerAvatar *avatar, u32 action, u32 speedClass);
u32 PlayerAvatar_ActionTowards(u32 base, s32 dir);
// Whether the tile is the long jump of that direction.
BOOL PlayerAvatar_IsLongJumpOf(u32 behavior, s32 dir);
// The bump's sound unless a warp blocks; the moving direction becomes `dir`.
void PlayerAvatar_Bump(PlayerAvatar *avatar, MapObject *mapObject, s32 dir, u32 flags);
BOOL PlayerAvatar_IsRunButtonHeld(const PlayerAvatar *avatar, u16 held);
BOOL PlayerAvatar_IsRunning(const PlayerAvatar *avatar);
BOOL PlayerAvatar_IsMapObjectAnimationSet(const PlayerAvatar *avatar);
BOOL PlayerAvatar_IsAnimationSetOrWalkOnSpotSlow(const PlayerAvatar *avatar);
BOOL MovementAction_IsWalkOnSpotSlow(u32 action);
u32 PlayerAvatar_GetTileBehaviorFromDir(PlayerAvatar *avatar, s32 dir);
void PlayerAvatar_MoveCoordsInDirection(const PlayerAvatar *avatar, s32 dir, s32 *outX, s32 *outZ);
// Has no direction argument because it uses the way the player faces;
// PlayerAvatar_MoveCoordsInDirection answers for a direction of the caller's choice.
void PlayerAvatar_GetFacingTileCoords(const PlayerAvatar *avatar, s32 *outX, s32 *outZ);
s32 Movement_FaceLeftRightFromInput(u16 buttons);
s32 Movement_FaceUpDownFromInput(u16 buttons);
void PlayerAvatar_IncrementStepsRecord(PlayerAvatar *avatar);
// The speed class is passed in and out through the pointer, so set it before the call, then use
// the returned action together with the class left there.
u32 PortSpeed4_WalkAction(u32 action, u32 *inOutClass);
u32 PortSpeed4_RunActionSpeed(u32 speedClass);
u32 PortSpeed4_SurfAction(u32 action, u32 *inOutClass);
u32 MapObject_GetDeepSnowMovementAction(MapObject *mapObject, u32 behavior, u32 action);
u32 MapObject_DummyReturnMovementAction(MapObject *mapObject, u32 behavior, u32 action);

// ---------------------------------------------------------------- the bicycle

u32 PlayerAvatar_GetMovementActionFromSpeed(s32 speed);
BOOL PlayerAvatar_AccelerateBike(PlayerAvatar *avatar);
BOOL PlayerAvatar_DecelerateBike(PlayerAvatar *avatar);
BOOL PlayerAvatar_IsOnBikeBridgeWrongDirection(PlayerAvatar *avatar, MapObject *mapObject, s32 dir);
u32 PlayerAvatar_GetBikeStateFourthGear(PlayerAvatar *avatar, s32 dir);
u32 PlayerAvatar_GetBikeStateThirdGear(PlayerAvatar *avatar, s32 dir);
void PlayerAvatar_SetMovement_BikeFourthGear(PlayerAvatar *avatar, MapObject *mapObject, s32 dir);
void PlayerAvatar_SetMovement_BikeThirdGear(PlayerAvatar *avatar, MapObject *mapObject, s32 dir);

// ---------------------------------------------------------------- tiles that move the player

BOOL PlayerAvatar_TryMoveTileBehavior(PlayerAvatar *avatar, u32 movement, s32 dir);
void PlayerAvatar_ClearTileForcedMovement(PlayerAvatar *avatar);
BOOL PlayerAvatar_IsOnCyclingRoadBridge(PlayerAvatar *avatar, u32 behavior, s32 dir);
// 0 level, 1 up, 2 down a quarter tile ahead.
u32 PlayerAvatar_CheckIceHeightChange(PlayerAvatar *avatar, s32 dir);
// `change` uses the codes of PlayerAvatar_CheckIceHeightChange, where down is 2 and not a negative
// number, so a test of the sign would take down for up.
BOOL PlayerAvatar_UpdateIceSpeedFromHeightChange(PlayerAvatar *avatar, u32 change);
void PlayerAvatar_SetIceMovement(PlayerAvatar *avatar, s32 dir);
}  // namespace QZ_NS
