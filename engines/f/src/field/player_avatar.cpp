// The player avatar's record: creation over a new or a loaded map object,
// its flags and accessors, the sprite of each form, the distortion state,
// and the three values the save keeps of the player.
#include "f/player_avatar.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/object_marker.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/port_speed.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

// The two LINK_LOOK values are graphics ids that PlayerAvatar_New uses in place of the sprite
// table.
enum : u32 { LINK_LOOK_MALE = 252, LINK_LOOK_FEMALE = 253, PLAYER_MAP_HEADER = 1, PLAYER_LOCAL_ID = 255 };

// Maps a form to its two graphics ids. Form numbers have gaps, 2 being followed by 16, so the
// table is searched by form and not indexed.
struct SpriteForm {
  u16 form, male, female;
};

}  // namespace

// Every form the player can be drawn in, with its graphics ids.
static const SpriteForm sPlayerSprites[] = {
    {0, 0, 97},     {1, 21, 98},    {2, 178, 179},  {16, 176, 177}, {17, 180, 181}, {18, 186, 187},
    {19, 188, 189}, {20, 196, 197}, {21, 198, 199}, {22, 200, 201}, {23, 256, 257}, {24, 212, 263},
    {25, 258, 259}, {26, 268, 269}, {27, 270, 271}, {28, 210, 211}, {29, 272, 273}, {30, 274, 275},
};

// Only a value of exactly 1 sets the bit; 0, 2 or anything else clears it. With flags 5 and bit 2,
// value 1 gives 7 and value 2 leaves 5.
static u32 SetBit(u32 flags, u32 bit, u32 value) { return value == 1 ? flags | bit : flags & ~bit; }

// Sets the starting values shared by a new and a loaded avatar. It does not touch mapObject, which
// the callers attach afterwards.
static void PlayerAvatar_Init(PlayerAvatar *avatar, s32 state, u32 gender, PlayerData *playerData) {
  // Must come before PlayerAvatar_SetPlayerState, which writes the form through this pointer into
  // the save's record.
  avatar->playerData = playerData;
  avatar->moveState = PLAYER_MOVE_STATE_NONE;
  avatar->playerMoveState = PLAYER_STEP_IDLE;
  PlayerAvatar_SetPlayerState(avatar, state);
  avatar->gender = gender;
  avatar->requestedStates = 0;
  PlayerAvatar_ClearSpeed(avatar);
  // -1 means no direction on that axis, the same value the input helpers return when no key is
  // held.
  avatar->faceLeftOrRight = avatar->faceUpOrDown = -1;
  PlayerAvatar_SetMovementActionAndSpeed(avatar, MOVEMENT_ACTION_NONE, 0);
  // The tile the player starts on is ignored until he really leaves it: PlayerAvatar_MoveMain
  // clears this flag and the deep mud flag below on the first moving step.
  PlayerAvatar_SetIgnoreTileBehavior(avatar, 1);
  PlayerAvatar_SetEscapedFromDeepMud(avatar, 1);
}

static PlayerAvatar *PlayerAvatar_Alloc(void) {
  PlayerAvatar *avatar = (PlayerAvatar *)Heap_Alloc(HEAP_FIELD, sizeof(PlayerAvatar));
  if (!avatar) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // The zeroing matters, since PlayerAvatar_Init changes flags only bit by bit and never assigns
  // mapObject or surfMount.
  std::memset(avatar, 0, sizeof *avatar);
  return avatar;
}

// The bits a player's object always carries, new or loaded.
static void PlayerAvatar_MarkObject(MapObject *object) {
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_PERSISTENT | MAP_OBJ_STATUS_DRAW_WITHOUT_HEIGHT);
  // A loaded object may still carry the lock and pause bits from when it was saved, so they are
  // cleared as well as the others set.
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_LOCK_DIR | MAP_OBJ_STATUS_PAUSE_ANIMATION);
  MapObject_SetDynamicHeightCalculationEnabled(object, TRUE);
}

static MapObject *PlayerAvatar_AddMapObject(MapObjectManager *man, s32 x, s32 z, s32 dir, u32 graphicsID) {
  MapObject *object = MapObjectMan_AddMapObject(man, x, z, dir, graphicsID, PLAYER_MAP_OBJECT_MOVEMENT_TYPE,
                                                PLAYER_MAP_HEADER);
  if (!object) ErrorHandling_AssertFail();
  return object;
}

// Creates the avatar and a fresh map object for it. It returns null only when the avatar cannot be
// allocated; if the object cannot be added, the avatar comes back with mapObject null.
PlayerAvatar *PlayerAvatar_New(MapObjectManager *mapObjMan, s32 x, s32 z, s32 dir, s32 avatarState, u32 gender,
                               BOOL linkLook, PlayerData *playerData) {
  PlayerAvatar *avatar = PlayerAvatar_Alloc();
  if (!avatar) return nullptr;
  PlayerAvatar_Init(avatar, avatarState, gender, playerData);
  // With linkLook the form plays no part in the graphics; only gender chooses between 252 and 253.
  // Otherwise the sprite table decides from both.
  const u32 graphicsID = linkLook ? (gender == 0 ? LINK_LOOK_MALE : LINK_LOOK_FEMALE)
                                  : Player_GetSpriteFromStateAndGender((u32)avatarState, gender);
  MapObject *object = PlayerAvatar_AddMapObject(mapObjMan, x, z, dir, graphicsID);
  if (!object) return avatar;
  // The local id must not be used for another object on the map if lookups by id are to find the
  // player.
  MapObject_SetLocalID(object, PLAYER_LOCAL_ID);
  MapObject_SetTrainerType(object, 0);
  MapObject_SetFlag(object, 0);
  MapObject_SetScript(object, 0);
  for (u32 i = 0; i < 3; i++) MapObject_SetDataAt(object, 0, i);
  MapObject_SetMovementRangeX(object, -1);
  MapObject_SetMovementRangeZ(object, -1);
  PlayerAvatar_MarkObject(object);
  avatar->mapObject = object;
  return avatar;
}

// Rebuilds the avatar around the player's object already in the manager. The form comes from the
// save's record, and the object's position and direction are left as they are.
PlayerAvatar *PlayerAvatar_NewLoad(MapObjectManager *mapObjMan, PlayerData *playerData, u32 gender) {
  PlayerAvatar *avatar = PlayerAvatar_Alloc();
  if (!avatar) return nullptr;
  const s32 state = (s32)PlayerData_GetAvatarState(playerData);
  PlayerAvatar_Init(avatar, state, gender, playerData);
  MapObject *object = MapObjectMan_GetPlayerMapObject(mapObjMan);
  if (!object) {
    ErrorHandling_AssertFail();
    return avatar;
  }
  // The graphics are set again from form and gender, so whatever the loaded object showed is
  // replaced.
  MapObject_SetGraphicsID(object, Player_GetSpriteFromStateAndGender((u32)state, gender));
  PlayerAvatar_MarkObject(object);
  avatar->mapObject = object;
  return avatar;
}

// Finishes setup once the avatar has its object; without one it asserts in
// PlayerAvatar_GetMapObject and leaves.
void PlayerAvatar_InitMapFeatures(PlayerAvatar *avatar, u32 persistedMapFeatureId) {
  MapObject *object = PlayerAvatar_GetMapObject(avatar);
  if (!object) return;
  ov5_021F6218(avatar);
  // A player who is already surfing needs the mount created here, since no surf start will happen
  // on this map. The distortion world is excepted, and surfMount is then left unchanged.
  if (avatar->avatarState == (s32)PLAYER_STATE_SURFING && persistedMapFeatureId != MAP_FEATURES_DISTORTION_WORLD)
    avatar->surfMount = SurfMountRenderer_HandleSurfBegin(object, MapObject_GetX(object), MapObject_GetZ(object),
                                                          MapObject_GetFacingDir(object), 1);
}

// The object goes first, because the only pointer used to reach it is inside the avatar being
// freed.
void PlayerAvatar_Delete(PlayerAvatar *avatar) {
  if (avatar->mapObject) MapObject_Delete(avatar->mapObject);
  PlayerAvatar_Free(avatar);
}

// Frees the record alone. The map object stays with its manager, unlike in PlayerAvatar_Delete.
void PlayerAvatar_Free(PlayerAvatar *avatar) { Heap_Free(avatar); }

// Goes through the active objects and returns the first one with the player's movement type. It
// returns null when there is none, so the movement type is what marks the player and no other
// object should use it.
MapObject *MapObjectMan_GetPlayerMapObject(const MapObjectManager *mapObjMan) {
  MapObject *object = nullptr;
  s32 index = 0;
  while (MapObjectMan_FindObjectWithStatus(mapObjMan, &object, &index, MAP_OBJ_STATUS_ACTIVE))
    if (MapObject_GetMovementType(object) == PLAYER_MAP_OBJECT_MOVEMENT_TYPE) return object;
  return nullptr;
}

// Asserts when there is no player object but still returns null, so the caller has to cope with
// that.
MapObject *MapObjectMan_GetPlayerMapObjectCheckNull(const MapObjectManager *mapObjMan) {
  MapObject *object = MapObjectMan_GetPlayerMapObject(mapObjMan);
  if (!object) ErrorHandling_AssertFail();
  return object;
}

PlayerAvatar *FieldSystem_GetPlayerAvatar(const FieldSystem *fieldSystem) { return fieldSystem->playerAvatar; }

// ---------------------------------------------------------------- accessors

MapObject *PlayerAvatar_GetMapObject(PlayerAvatar *avatar) {
  // Both a null avatar and a missing object assert and give null. The const version below makes no
  // check and needs a valid avatar.
  if (!avatar || !avatar->mapObject) {
    ErrorHandling_AssertFail();
    return avatar ? avatar->mapObject : nullptr;
  }
  return avatar->mapObject;
}
const MapObject *PlayerAvatar_GetConstMapObject(const PlayerAvatar *avatar) { return avatar->mapObject; }
void PlayerAvatar_SetMapObject(PlayerAvatar *avatar, MapObject *mapObject) { avatar->mapObject = mapObject; }
s32 PlayerAvatar_GetPlayerState(const PlayerAvatar *avatar) { return avatar->avatarState; }
void PlayerAvatar_SetPlayerState(PlayerAvatar *avatar, s32 state) {
  if (state < 0 || state >= (s32)PLAYER_STATE_COUNT) ErrorHandling_AssertFail();
  avatar->avatarState = state;
  // Each change of form is copied to the save's record, which is where PlayerAvatar_NewLoad takes
  // the form from.
  PlayerData_SetAvatarState(avatar->playerData, (u32)state);
}
u32 PlayerAvatar_GetMoveState(const PlayerAvatar *avatar) { return avatar->moveState; }
void PlayerAvatar_SetMoveState(PlayerAvatar *avatar, u32 state) { avatar->moveState = state; }
u32 PlayerAvatar_GetPlayerMoveState(PlayerAvatar *avatar) { return avatar->playerMoveState; }
void PlayerAvatar_SetPlayerMoveState(PlayerAvatar *avatar, u32 state) { avatar->playerMoveState = state; }
u32 PlayerAvatar_GetRequestStateFlag(const PlayerAvatar *avatar) { return avatar->requestedStates; }
void PlayerAvatar_SetRequestStateFlag(PlayerAvatar *avatar, u32 flags) { avatar->requestedStates = flags; }
// Adds to the requests already pending, whereas PlayerAvatar_SetRequestStateFlag replaces the
// whole set.
void PlayerAvatar_TurnOnRequestStateBit(PlayerAvatar *avatar, u32 bits) { avatar->requestedStates |= bits; }
u32 PlayerAvatar_GetGender(const PlayerAvatar *avatar) { return avatar->gender; }
void PlayerAvatar_SetGender(PlayerAvatar *avatar, u32 gender) { avatar->gender = gender; }
s32 PlayerAvatar_GetSpeed(const PlayerAvatar *avatar) { return avatar->speed; }
void PlayerAvatar_SetSpeed(PlayerAvatar *avatar, s32 speed) { avatar->speed = speed; }
// Drops the bike brake along with the speed, so a braking state cannot outlast the speed it
// belonged to.
void PlayerAvatar_ClearSpeed(PlayerAvatar *avatar) {
  avatar->speed = 0;
  PlayerAvatar_SetBikeBrake(avatar, 0);
}
// Only the upper end is limited. Speed 2 plus 3 with a max of 4 gives 4, and a speed already above
// max is brought down even when add is 0; a negative add can go below zero.
s32 PlayerAvatar_AddMoveSpeed(PlayerAvatar *avatar, s32 add, s32 max) {
  avatar->speed += add;
  if (avatar->speed > max) avatar->speed = max;
  return avatar->speed;
}
s32 PlayerAvatar_GetFaceLeftOrRight(const PlayerAvatar *avatar) { return avatar->faceLeftOrRight; }
void PlayerAvatar_SetFaceLeftOrRight(PlayerAvatar *avatar, s32 dir) { avatar->faceLeftOrRight = dir; }
s32 PlayerAvatar_GetFaceUpOrDown(const PlayerAvatar *avatar) { return avatar->faceUpOrDown; }
void PlayerAvatar_SetFaceUpOrDown(PlayerAvatar *avatar, s32 dir) { avatar->faceUpOrDown = dir; }
// Remembers the last accepted input on both axes. PlayerAvatar_CalcFaceDirection compares the next
// input with it to tell which key is new.
void PlayerAvatar_SetFaceDirection(PlayerAvatar *avatar, s32 leftRight, s32 upDown) {
  avatar->faceLeftOrRight = leftRight;
  avatar->faceUpOrDown = upDown;
}
OverworldAnimManager *PlayerAvatar_GetSurfMountAnimManager(const PlayerAvatar *avatar) { return avatar->surfMount; }
void PlayerAvatar_SetSurfMountAnimManager(PlayerAvatar *avatar, OverworldAnimManager *manager) {
  avatar->surfMount = manager;
}
PlayerData *PlayerAvatar_PlayerData(const PlayerAvatar *avatar) { return avatar->playerData; }
u32 PlayerAvatar_GetMovementAction(const PlayerAvatar *avatar) { return avatar->movementAction; }
void PlayerAvatar_SetMovementAction(PlayerAvatar *avatar, u32 action) { avatar->movementAction = action; }
u32 PlayerAvatar_GetMovementActionSpeed(const PlayerAvatar *avatar) { return avatar->movementActionSpeed; }
void PlayerAvatar_SetMovementActionSpeed(PlayerAvatar *avatar, u32 speedClass) {
  avatar->movementActionSpeed = speedClass;
}
void PlayerAvatar_SetMovementActionAndSpeed(PlayerAvatar *avatar, u32 action, u32 speedClass) {
  avatar->movementAction = action;
  avatar->movementActionSpeed = speedClass;
}

// This setter and the similar ones below go through SetBit, so pass exactly 1 to turn a flag on.
void PlayerAvatar_SetForceMovement(PlayerAvatar *a, u32 v) { a->flags = SetBit(a->flags, PLAYER_FLAG_FORCED_MOVEMENT, v); }
BOOL PlayerAvatar_CheckForcedMovement(const PlayerAvatar *a) { return (a->flags & PLAYER_FLAG_FORCED_MOVEMENT) != 0; }
void PlayerAvatar_SetIgnoreTileBehavior(PlayerAvatar *a, u32 v) {
  a->flags = SetBit(a->flags, PLAYER_FLAG_IGNORE_TILE_BEHAVIOR, v);
}
BOOL PlayerAvatar_CheckIgnoreTileBehavior(const PlayerAvatar *a) {
  return (a->flags & PLAYER_FLAG_IGNORE_TILE_BEHAVIOR) != 0;
}
void PlayerAvatar_SetBikeBrake(PlayerAvatar *a, u32 v) { a->flags = SetBit(a->flags, PLAYER_FLAG_BIKE_BRAKE, v); }
BOOL PlayerAvatar_CheckBikeBrake(const PlayerAvatar *a) { return (a->flags & PLAYER_FLAG_BIKE_BRAKE) != 0; }
void PlayerAvatar_SetOnCyclingRoad(PlayerAvatar *a, u32 v) {
  a->flags = SetBit(a->flags, PLAYER_FLAG_ON_CYCLING_ROAD, v);
}
BOOL PlayerAvatar_IsOnCyclingRoad(const PlayerAvatar *a) { return (a->flags & PLAYER_FLAG_ON_CYCLING_ROAD) != 0; }
void PlayerAvatar_SetEscapedFromDeepMud(PlayerAvatar *a, u32 v) {
  a->flags = SetBit(a->flags, PLAYER_FLAG_ESCAPED_FROM_DEEP_MUD, v);
}
BOOL PlayerAvatar_CheckEscapedFromDeepMud(const PlayerAvatar *a) {
  return (a->flags & PLAYER_FLAG_ESCAPED_FROM_DEEP_MUD) != 0;
}
void PlayerAvatar_SetMoveThroughMudFlag(PlayerAvatar *a, u32 v) {
  a->flags = SetBit(a->flags, PLAYER_FLAG_MOVE_THROUGH_MUD, v);
}
BOOL PlayerAvatar_CheckMoveThroughMudFlag(const PlayerAvatar *a) {
  return (a->flags & PLAYER_FLAG_MOVE_THROUGH_MUD) != 0;
}
// Raised when a walking or surfing step is committed; PlayerAvatar_MoveMain lowers it before
// choosing an action and tests it afterwards to see whether a real step began.
void PlayerAvatar_StartStep(PlayerAvatar *a) { a->flags |= PLAYER_FLAG_STEP; }
void PlayerAvatar_EndStep(PlayerAvatar *a) { a->flags &= ~(u32)PLAYER_FLAG_STEP; }
BOOL PlayerAvatar_CheckStep(const PlayerAvatar *a) { return (a->flags & PLAYER_FLAG_STEP) != 0; }
void PlayerAvatar_SetForceMovementRetainSpeed(PlayerAvatar *a, u32 v) {
  a->flags = SetBit(a->flags, PLAYER_FLAG_FORCED_MOVEMENT_RETAIN_SPEED, v);
}
// Returns the masked bit itself and not 0 or 1, so test it for nonzero.
u32 PlayerAvatar_CheckForcedMovementRetainSpeed(const PlayerAvatar *a) {
  return a->flags & PLAYER_FLAG_FORCED_MOVEMENT_RETAIN_SPEED;
}

// The state is kept as one bit among five: state 3 sets PLAYER_FLAG_DISTORTION_FIRST shifted left
// by 2, and state 0 sets none.
void PlayerAvatar_SetDistortionState(PlayerAvatar *avatar, u32 state) {
  // All five bits are cleared before the range check, so at most one is ever set here and a state
  // past 5 ends up as state 0.
  avatar->flags &= ~(u32)PLAYER_FLAG_DISTORTION_ALL;
  if (state > 5) {
    ErrorHandling_AssertFail();
    return;
  }
  if (state) avatar->flags |= PLAYER_FLAG_DISTORTION_FIRST << (state - 1);
}
// Turns the bit back into its number. The lowest set bit wins, and 0 means none is set.
u32 PlayerAvatar_MapDistortionState(const PlayerAvatar *avatar) {
  for (u32 state = 1; state <= 5; state++)
    if (avatar->flags & (PLAYER_FLAG_DISTORTION_FIRST << (state - 1))) return state;
  return 0;
}
// States 0, 1 and 2 count as floor. State 2 also passes the gravity test below, so the two answers
// are not opposites.
BOOL PlayerAvatar_DistortionStateOnFloor(const PlayerAvatar *avatar) { return PlayerAvatar_MapDistortionState(avatar) <= 2; }
BOOL PlayerAvatar_DistortionGravityChanged(const PlayerAvatar *avatar) {
  return PlayerAvatar_MapDistortionState(avatar) >= 2;
}
// In states 3 to 5 the moving direction is used instead of the facing one, the same split as in
// PlayerAvatar_UpdateMoveState.
s32 PlayerAvatar_GetDistortionDir(const PlayerAvatar *avatar) {
  return PlayerAvatar_DistortionStateOnFloor(avatar) ? PlayerAvatar_GetFacingDir(avatar)
                                                     : PlayerAvatar_GetMovingDir(avatar);
}

// ---------------------------------------------------------------- position

s32 PlayerAvatar_GetXPos(const PlayerAvatar *avatar) { return MapObject_GetX(avatar->mapObject); }
// The position calls in this section go straight to mapObject without a check, so the avatar must
// already have one.
s32 PlayerAvatar_GetZPos(const PlayerAvatar *avatar) { return MapObject_GetZ(avatar->mapObject); }
s32 PlayerAvatar_GetFacingDir(const PlayerAvatar *avatar) { return MapObject_GetFacingDir(avatar->mapObject); }
s32 PlayerAvatar_GetMovingDir(const PlayerAvatar *avatar) { return MapObject_GetMovingDir(avatar->mapObject); }
void PlayerAvatar_TryFace(PlayerAvatar *avatar, s32 dir) { MapObject_TryFace(avatar->mapObject, dir); }
void PlayerAvatar_GetPosPtr(const PlayerAvatar *avatar, VEC_Vec *out) { MapObject_GetPosPtr(avatar->mapObject, out); }
const VEC_Vec *PlayerAvatar_GetPos(const PlayerAvatar *avatar) { return MapObject_GetPos(avatar->mapObject); }

// Where he came from, even when a raised walking speed ended the step
// within the frame it began.
static void PortSpeed4_PosPrev(const PlayerAvatar *avatar, int *x, int *z) {
  MapObject *object = avatar->mapObject;
  // x and z go in holding the object's own previous tile, so that tile stands unless the hook
  // writes another.
  PortSpeed4_Step1FPrev(object, MapObject_GetX(object), MapObject_GetZ(object), x, z);
}
// Both coordinates are fetched although one is returned, because the hook works on the pair.
s32 PlayerAvatar_XPosPrev(const PlayerAvatar *avatar) {
  int x = MapObject_GetXPrev(avatar->mapObject), z = MapObject_GetZPrev(avatar->mapObject);
  PortSpeed4_PosPrev(avatar, &x, &z);
  return x;
}
s32 PlayerAvatar_ZPosPrev(const PlayerAvatar *avatar) {
  int x = MapObject_GetXPrev(avatar->mapObject), z = MapObject_GetZPrev(avatar->mapObject);
  PortSpeed4_PosPrev(avatar, &x, &z);
  return z;
}
void PlayerAvatar_SetPosDirFromVec(PlayerAvatar *avatar, const VEC_Vec *pos, s32 dir) {
  MapObject_SetPosDirFromVec(avatar->mapObject, pos, dir);
  // A placement is not a step: clearing both states keeps a half-finished step from being carried
  // over to the new position.
  avatar->moveState = PLAYER_MOVE_STATE_NONE;
  avatar->playerMoveState = PLAYER_STEP_IDLE;
}
void PlayerAvatar_SetPosDirFromCoords(PlayerAvatar *avatar, s32 x, s32 z, s32 dir) {
  // Passes 0 for y, so this suits callers that know only the tile; the vector version takes the
  // full position.
  MapObject_SetPosDirFromCoords(avatar->mapObject, x, 0, z, dir);
  avatar->moveState = PLAYER_MOVE_STATE_NONE;
  avatar->playerMoveState = PLAYER_STEP_IDLE;
}
// Changes the height and keeps x and z by reading the position first. Height calculation should be
// off for the value to last, as the platform lift arranges during its ride.
void Player_SetYPos(PlayerAvatar *avatar, FX_fx32 y) {
  VEC_Vec pos;
  MapObject_GetPosPtr(avatar->mapObject, &pos);
  pos.y = y;
  MapObject_SetPos(avatar->mapObject, &pos);
}
void PlayerAvatar_SetVisible(PlayerAvatar *avatar, u32 visible) {
  // The object stores the opposite sense, hidden, so the value is turned round; only exactly 1
  // shows the player.
  MapObject_SetHidden(avatar->mapObject, visible == 1 ? FALSE : TRUE);
}
void PlayerAvatar_SetHeightCalculationEnabled(PlayerAvatar *avatar, u32 enabled) {
  MapObject_SetHeightCalculationDisabled(avatar->mapObject, enabled == 1 ? FALSE : TRUE);
}
// Turning the calculation on also recalculates at once, so the player does not keep the height he
// was given while it was off. Turning it off leaves the height alone.
void PlayerAvatar_SetHeightCalculationEnabledAndUpdate(PlayerAvatar *avatar, u32 enabled) {
  PlayerAvatar_SetHeightCalculationEnabled(avatar, enabled);
  if (enabled == 1) MapObject_RecalculateObjectHeight(avatar->mapObject);
}

// ---------------------------------------------------------------- the save's values

void PlayerData_Init(PlayerData *data) {
  // A new record has gear 0, no running shoes and form 0, the first form in the sprite table.
  data->cyclingGear = 0;
  data->runningShoes = 0;
  data->avatarState = 0;
}
// Null data reads as 0 here and in the other getters, and the setters drop the write, so an avatar
// without a save record still works.
u32 PlayerData_GetAvatarState(const PlayerData *data) { return data ? data->avatarState : 0; }
void PlayerData_SetAvatarState(PlayerData *data, u32 state) {
  if (data) data->avatarState = state;
}
BOOL PlayerData_HasRunningShoes(const PlayerData *data) { return data ? data->runningShoes == 1 : FALSE; }
void PlayerData_SetRunningShoes(PlayerData *data, u32 value) {
  // Anything but 1 is stored as 0, which matches the getter's test for exactly 1.
  if (data) data->runningShoes = value == 1 ? 1 : 0;
}
u32 PlayerData_GetCyclingGear(const PlayerData *data) { return data ? data->cyclingGear : 0; }
void PlayerData_SetCyclingGear(PlayerData *data, u32 gear) {
  // The gear is kept in 16 bits, so higher bits of the argument are lost.
  if (data) data->cyclingGear = (u16)gear;
}
u32 PlayerAvatar_GetCyclingGear(const PlayerAvatar *avatar) { return PlayerData_GetCyclingGear(avatar->playerData); }
void PlayerAvatar_SetCyclingGear(PlayerAvatar *avatar, u32 gear) { PlayerData_SetCyclingGear(avatar->playerData, gear); }

// Gender 0 takes the first id and any other value the second: form 2 gives 178 or 179. An unknown
// form asserts and returns 0, which is also the first id of form 0.
u32 Player_GetSpriteFromStateAndGender(u32 form, u32 gender) {
  for (const SpriteForm &s : sPlayerSprites)
    if (s.form == form) return gender == 0 ? s.male : s.female;
  ErrorHandling_AssertFail();
  return 0;
}

// Each listed form has its own single bit: form 2 gives 0x004 and form 17 gives 0x010. Not every
// drawable form is listed; 16 and 18, for example, assert and fall back to the bit of form 0.
u32 Player_ConvertStateToTransition(u32 form) {
  switch (form) {
  case 0: return 0x001;
  case 1: return 0x002;
  case 2: return 0x004;
  case 17: return 0x010;
  case 19: return 0x020;
  case 20: return 0x040;
  case 21: return 0x080;
  case 22: return 0x100;
  default: ErrorHandling_AssertFail(); return 0x001;
  }
}

}  // namespace QZ_NS
