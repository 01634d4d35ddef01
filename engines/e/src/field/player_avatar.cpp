// The player avatar: its record beside the player's map object, its small
// saved record, creation on map entry (fresh, or on the object the save
// restored) and deletion on map exit, the sprite by state and gender, and
// its accessors.
#include "e/player_avatar.h"

#include <cstring>

#include "e/heap.h"
#include "e/movement_command.h"
#include "e/port_speed.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// New player objects are created with this movement value, and the object restored from a save is
// found by it again, so the two uses must agree.
constexpr u32 PLAYER_MOVEMENT = 1, PLAYER_MAP_ID = 1;
constexpr u32 OBJECT_FLAGS_SET = MAP_OBJ_KEEP | MAP_OBJ_DRAW_NO_HEIGHT;
constexpr u32 OBJECT_FLAGS_CLEARED = MAP_OBJ_FACING_LOCKED | MAP_OBJ_ANIM_PAUSED;
// SPRITE_KINDS bounds both tables below. NO_COMMAND fills lastCommand until a first command is
// issued, and lies outside the bump and run ranges that movement code tests.
constexpr u32 SPRITE_KINDS = 15, NO_COMMAND = 255;
constexpr s32 NO_DIRECTION = -1;

// Male and female sprite of each sprite kind.
constexpr u16 kSprites[SPRITE_KINDS][2] = {{0, 97},    {21, 98},   {178, 179}, {258, 259}, {176, 177},
                                           {180, 181}, {407, 408}, {188, 189}, {196, 197}, {198, 199},
                                           {200, 201}, {248, 249}, {260, 261}, {423, 424}, {297, 298}};
// The transition bit of each sprite kind (kind 4 has none).
constexpr u16 kTransitionBits[SPRITE_KINDS] = {0x1,  0x2,  0x4,   0x400, 0,     0x10,   0x1000, 0x20,
                                               0x40, 0x80, 0x100, 0x200, 0x800, 0x2000, 0x4000};

void Flag(PlayerAvatar *a, u32 bit, BOOL on) {
  if (on)
    a->flags |= bit;
  else
    a->flags &= ~bit;
}
// Gives exactly 0 or 1, whichever bit is asked for.
BOOL Has(const PlayerAvatar *a, u32 bit) { return (a->flags & bit) != 0; }

// Modes 0 and 1 use a fixed pair of sprites whatever the state is. Mode 2 looks the sprite up by
// state, and an unknown mode does the same after its assert.
u32 SpriteForMode(u32 mode, s32 state, u32 gender) {
  switch (mode) {
    case 0:
      return gender == 0 ? 295 : 296;
    case 1:
      return gender == 0 ? 238 : 239;
    case 2:
      break;
    default:
      QJX_AssertFail();
      break;
  }
  return PlayerAvatar_GetSpriteByStateAndGender((u32)state, gender);
}

void DressAsPlayer(MapObject *o) {
  // Used for fresh and restored objects alike, so both start with the same flags whatever the save
  // held for these bits.
  o->flags = (o->flags | OBJECT_FLAGS_SET | MAP_OBJ_SECOND_HEIGHTS) & ~OBJECT_FLAGS_CLEARED;
}
}  // namespace

// The caller owns the returned avatar and ends it with PlayerAvatar_DeleteFromMap. Null means that
// the avatar or its map object could not be made, and nothing is left allocated for the avatar.
PlayerAvatar *PlayerAvatar_CreateWithParams(MapObjectManager *manager, s32 x, s32 z, s32 direction, s32 state,
                                            u32 gender, u32 spriteMode, PlayerSaveData *saveData) {
  PlayerAvatar *a = PlayerAvatar_Create();
  if (!a) return nullptr;
  PlayerAvatar_Setup(a, state, gender, saveData);
  PlayerAvatar_CreateMapObjectWithParams(a, manager, SpriteForMode(spriteMode, state, gender), direction, x, z);
  // PlayerAvatar_CreateMapObjectWithParams returns nothing. Its failure shows only as a mapObject
  // still null from the zeroed record, so the avatar is freed here.
  if (!a->mapObject) {
    PlayerAvatar_FreeToHeap(a);
    return nullptr;
  }
  return a;
}

// Takes over the object that already exists, so its position and facing are not set here. Only the
// sprite and the flags are renewed, the sprite from the saved state.
PlayerAvatar *PlayerAvatar_CreateWithActiveMapObject(MapObjectManager *manager, PlayerSaveData *saveData, u32 gender) {
  MapObject *o = MapObjectManager_GetFirstActiveObjectWithMovement1(manager);
  if (!o) {
    QJX_AssertFail();
    return nullptr;
  }
  PlayerAvatar *a = PlayerAvatar_Create();
  if (!a) return nullptr;
  // The state is read before PlayerAvatar_Setup, which needs it and writes the same value back. A
  // null record counts as state 0.
  const s32 state = PlayerSaveData_GetState(saveData);
  PlayerAvatar_Setup(a, state, gender, saveData);
  MapObject_ChangeSpriteID(o, PlayerAvatar_GetSpriteByStateAndGender((u32)state, gender));
  DressAsPlayer(o);
  a->mapObject = o;
  return a;
}

PlayerAvatar *PlayerAvatar_Create(void) {
  auto *a = static_cast<PlayerAvatar *>(Heap_Alloc(HEAP_FIELD, sizeof(PlayerAvatar)));
  if (!a) {
    QJX_AssertFail();
    return nullptr;
  }
  // Zeroing matters to the callers: it leaves mapObject and surfMount null and the footstep
  // alternation at 0, none of which PlayerAvatar_Setup assigns.
  std::memset(a, 0, sizeof *a);
  return a;
}

void PlayerAvatar_Setup(PlayerAvatar *a, s32 state, u32 gender, PlayerSaveData *saveData) {
  // The record pointer must be set before PlayerAvatar_SetState, which writes the state through
  // it. With the pointer still null that write would be dropped silently.
  a->saveData = saveData;
  a->moveState = 0;
  a->playerMoveState = PLAYER_MOVE_IDLE;
  PlayerAvatar_SetState(a, state);
  a->gender = gender;
  a->transitionFlags = 0;
  PlayerAvatar_ClearUnk24ClearFlag2(a);
  // Direction 0 is north, so a zeroed field would read as a held key. -1 stands for no key.
  a->heldHorizontal = a->heldVertical = NO_DIRECTION;
  a->lastCommand = NO_COMMAND;
  // With this flag on, ice doesn't start a slide. A player who enters a map on an ice tile
  // therefore stands still until the first counted step clears it.
  Flag(a, PLAYER_FORCED_HOLD, TRUE);
}

void PlayerAvatar_CreateMapObjectWithParams(PlayerAvatar *a, MapObjectManager *manager, u32 sprite, s32 direction,
                                            s32 x, s32 z) {
  MapObject *o = MapObject_Create(manager, x, z, direction, sprite, PLAYER_MOVEMENT, PLAYER_MAP_ID);
  if (!o) {
    QJX_AssertFail();
    return;
  }
  // The object gets the reserved player id in place of the one it was created with. Its event,
  // script and parameter fields are zeroed so that it carries no event data.
  o->id = MAP_OBJECT_ID_PLAYER;
  o->type = o->eventFlag = o->scriptId = 0;
  for (s32 &p : o->params) p = 0;
  o->xRange = o->zRange = -1;
  DressAsPlayer(o);
  // The link is made last, so a failed creation leaves mapObject as it was, which
  // PlayerAvatar_CreateWithParams checks.
  a->mapObject = o;
}

// Needs the map object in place. A player who enters the map surfing gets a mount made at the
// object's tile and facing, and the avatar keeps the pointer.
void PlayerAvatar_InitMapFeatures(PlayerAvatar *a) {
  MapObject *o = a->mapObject;
  if (!o) {
    QJX_AssertFail();
    return;
  }
  ov01_022008B4(a);
  if (a->state == PLAYER_STATE_SURFING)
    a->surfMount = ov01_021FE7DC(o, o->x, o->z, (s32)PlayerAvatar_GetFacingDirection(a), 1);
}

void PlayerAvatar_DeleteFromMap(PlayerAvatar *a) {
  // The object has to go first, since its pointer is read from the avatar that the next call
  // frees.
  if (a->mapObject) MapObject_Remove(a->mapObject);
  PlayerAvatar_FreeToHeap(a);
}
void PlayerAvatar_FreeToHeap(PlayerAvatar *a) { Heap_Free(a); }

MapObject *MapObjectManager_GetFirstActiveObjectWithMovement1(MapObjectManager *manager) {
  return MapObjectManager_GetFirstActiveObjectWithMovement(manager, PLAYER_MOVEMENT);
}

// Any gender other than 0 picks the second column: kind 2 with gender 1 gives 179. A kind of 15 or
// more asserts and gives sprite 0.
u32 PlayerAvatar_GetSpriteByStateAndGender(u32 kind, u32 gender) {
  if (kind >= SPRITE_KINDS) {
    QJX_AssertFail();
    return 0;
  }
  return kSprites[kind][gender == 0 ? 0 : 1];
}

u32 PlayerAvatar_GetTransitionBits(u32 kind) {
  // A zero entry is treated like a kind past the table: it asserts and falls back to the bit of
  // kind 0. The bits don't follow the order of the kinds, since kind 3 has 0x400 and kind 5 has
  // 0x10, so they can't be had by shifting.
  if (kind >= SPRITE_KINDS || kTransitionBits[kind] == 0) {
    QJX_AssertFail();
    return 0x1;
  }
  return kTransitionBits[kind];
}

// ---------------------------------------------------------------- accessors

PlayerAvatar *FieldSystem_GetPlayerAvatar(FieldSystem *fs) { return fs->playerAvatar; }
// Accepts a null avatar, unlike the const variant below.
MapObject *PlayerAvatar_GetMapObject(PlayerAvatar *a) { return a ? a->mapObject : nullptr; }
MapObject *PlayerAvatar_GetMapObjectConst(const PlayerAvatar *a) { return a->mapObject; }
void PlayerAvatar_SetMapObject(PlayerAvatar *a, MapObject *o) { a->mapObject = o; }

s32 PlayerAvatar_GetState(const PlayerAvatar *a) {
  if (!a) {
    QJX_AssertFail();
    return PLAYER_STATE_WALKING;
  }
  return a->state;
}
// Valid states run from 0 to PLAYER_STATE_FOURTH. The state is copied to the saved record on each
// change, which is how PlayerAvatar_CreateWithActiveMapObject can restore it later. Assigning the
// field directly would leave the record behind.
void PlayerAvatar_SetState(PlayerAvatar *a, s32 state) {
  if (state < 0 || state > PLAYER_STATE_FOURTH) QJX_AssertFail();
  a->state = state;
  PlayerAvatar_SetPlayerSaveDataState(a, state);
}
void PlayerAvatar_SetPlayerSaveDataState(PlayerAvatar *a, s32 state) { PlayerSaveData_SetState(a->saveData, state); }
// A null record is accepted and ignored, so an avatar can work without one.
void PlayerSaveData_SetState(PlayerSaveData *d, s32 state) {
  if (d) d->state = (u32)state;
}
s32 PlayerSaveData_GetState(const PlayerSaveData *d) { return d ? (s32)d->state : 0; }

u32 PlayerAvatar_GetFacingDirection(PlayerAvatar *a) { return (u32)a->mapObject->facing; }
void PlayerAvatar_SetFacingDirection(PlayerAvatar *a, s32 direction) {
  MapObject_SetFacingDirection(a->mapObject, direction);
}
s32 PlayerAvatar_GetNextFacingDirection(PlayerAvatar *a) { return a->mapObject->nextFacing; }
s32 PlayerAvatar_GetXCoord(PlayerAvatar *a) { return a->mapObject->x; }
s32 PlayerAvatar_GetZCoord(PlayerAvatar *a) { return a->mapObject->z; }
// The helper yields both coordinates together, and the unwanted one is dropped here and in the z
// variant.
s32 PlayerAvatar_GetPreviousXCoord(PlayerAvatar *a) {
  s32 x, z;
  PortSpeed4_PreviousCoords(a, &x, &z);
  return x;
}
s32 PlayerAvatar_GetPreviousZCoord(PlayerAvatar *a) {
  s32 x, z;
  PortSpeed4_PreviousCoords(a, &x, &z);
  return z;
}
void PortSpeed4_PreviousCoords(PlayerAvatar *a, s32 *x, s32 *z) {
  MapObject *o = a->mapObject;
  // The previous tile is copied into locals and passed by address with the current tile, so that
  // the port's speed code can adjust the answer without these lines writing to the object.
  int px = o->prevX, pz = o->prevZ;
  PortSpeed4_Step1FPrev(o, o->x, o->z, &px, &pz);
  *x = px, *z = pz;
}
// Points into the live map object, so a write through it moves the player. The pointer is good
// only as long as the object is. PlayerAvatar_CopyPositionVector gives an independent copy.
VEC_Vec *PlayerAvatar_GetPositionVector(PlayerAvatar *a) { return &a->mapObject->position; }
void PlayerAvatar_CopyPositionVector(PlayerAvatar *a, VEC_Vec *out) { *out = a->mapObject->position; }

u32 PlayerAvatar_GetMoveState(const PlayerAvatar *a) { return a->moveState; }
void PlayerAvatar_SetMoveState(PlayerAvatar *a, u32 state) { a->moveState = state; }
u32 PlayerAvatar_GetPlayerMoveState(PlayerAvatar *a) { return a->playerMoveState; }
void PlayerAvatar_SetPlayerMoveState(PlayerAvatar *a, u32 state) { a->playerMoveState = state; }
u32 PlayerAvatar_GetTransitionFlags(const PlayerAvatar *a) { return a->transitionFlags; }
void PlayerAvatar_SetTransitionFlags(PlayerAvatar *a, u32 flags) { a->transitionFlags = flags; }
// Adds to the pending bits, while PlayerAvatar_SetTransitionFlags replaces them all.
void PlayerAvatar_SetTransitionFlagsBits(PlayerAvatar *a, u32 bits) { a->transitionFlags |= bits; }
u32 PlayerAvatar_GetGender(const PlayerAvatar *a) { return a->gender; }
void PlayerAvatar_SetGender(PlayerAvatar *a, u32 gender) { a->gender = gender; }

s32 PlayerAvatar_GetUnk24(const PlayerAvatar *a) { return a->bikeSpeed; }
void PlayerAvatar_SetUnk24(PlayerAvatar *a, s32 speed) { a->bikeSpeed = speed; }
// Speed and the at-speed flag are dropped together, so that the flag can't outlast the speed it
// stands for.
void PlayerAvatar_ClearUnk24ClearFlag2(PlayerAvatar *a) {
  a->bikeSpeed = 0;
  Flag(a, PLAYER_BIKE_AT_SPEED, FALSE);
}
// Only the upper end is limited: speed 2 plus 2 with a ceiling of 3 gives 3, while a negative
// amount is not stopped at zero. The at-speed flag is left alone.
s32 PlayerAvatar_Unk24AddWithCeiling(PlayerAvatar *a, s32 add, s32 ceiling) {
  a->bikeSpeed += add;
  if (a->bikeSpeed > ceiling) a->bikeSpeed = ceiling;
  return a->bikeSpeed;
}
s32 PlayerAvatar_GetUnk28(const PlayerAvatar *a) { return a->heldHorizontal; }
s32 PlayerAvatar_GetUnk2C(const PlayerAvatar *a) { return a->heldVertical; }
void PlayerAvatar_SetUnk28(PlayerAvatar *a, s32 direction) { a->heldHorizontal = direction; }
void PlayerAvatar_SetUnk2C(PlayerAvatar *a, s32 direction) { a->heldVertical = direction; }
// Movement control stores the held keys here on each frame it acts, so that the next choice of
// direction can tell which key is new.
void PlayerAvatar_SetUnk28Unk2C(PlayerAvatar *a, s32 horizontal, s32 vertical) {
  a->heldHorizontal = horizontal;
  a->heldVertical = vertical;
}
void *PlayerAvatar_GetUnk34(const PlayerAvatar *a) { return a->surfMount; }
void PlayerAvatar_SetUnk34(PlayerAvatar *a, void *mount) { a->surfMount = mount; }
u32 PlayerAvatar_GetUnk8(const PlayerAvatar *a) { return a->lastCommand; }
void PlayerAvatar_SetUnk8(PlayerAvatar *a, u32 command) { a->lastCommand = command; }
u32 PlayerAvatar_GetUnkC(const PlayerAvatar *a) { return a->footstepAlternate; }
// Swaps 0 and 1, and relies on the field holding one of these two.
void PlayerAvatar_ToggleUnkC(PlayerAvatar *a) { a->footstepAlternate = 1 - a->footstepAlternate; }
void PlayerAvatar_ResetUnkC(PlayerAvatar *a) { a->footstepAlternate = 0; }
PlayerSaveData *PlayerAvatar_GetPlayerSaveData(const PlayerAvatar *a) { return a->saveData; }
void PlayerAvatar_SetPlayerSaveData(PlayerAvatar *a, PlayerSaveData *d) { a->saveData = d; }
void PlayerAvatar_SetFlagsBits(PlayerAvatar *a, u32 bits) { a->flags |= bits; }
void PlayerAvatar_ClearFlagsBits(PlayerAvatar *a, u32 bits) { a->flags &= ~bits; }
u32 PlayerAvatar_GetFlagsBitsMask(const PlayerAvatar *a, u32 mask) { return a->flags & mask; }

// An avatar without a saved record reads as unlocked, and setting the lock then does nothing.
BOOL PlayerAvatar_CheckRunningShoesLock(const PlayerAvatar *a) { return a->saveData && a->saveData->runningShoesLock; }
void PlayerAvatar_SetRunningShoesLock(PlayerAvatar *a, BOOL lock) {
  // The comparison comes before the cast, so a nonzero value whose low 16 bits are zero still
  // stores 1.
  if (a->saveData) a->saveData->runningShoesLock = (u16)(lock != 0);
}
void PlayerSaveData_Init(PlayerSaveData *d) { std::memset(d, 0, sizeof *d); }
BOOL PlayerSaveData_CheckRunningShoes(const PlayerSaveData *d) { return d && d->runningShoes == 1; }
// Stores 1 only for a flag of exactly 1, which is also the one value
// PlayerSaveData_CheckRunningShoes accepts. Unlike the check, this needs a record that isn't null.
void PlayerSaveData_SetRunningShoesFlag(PlayerSaveData *d, u32 flag) { d->runningShoes = flag == 1 ? 1 : 0; }

void PlayerAvatar_SetForcedMovement(PlayerAvatar *a, BOOL on) { Flag(a, PLAYER_FORCED_MOVEMENT, on); }
BOOL PlayerAvatar_CheckForcedMovement(const PlayerAvatar *a) { return Has(a, PLAYER_FORCED_MOVEMENT); }
// This is the hold that keeps ice from sliding the player. Movement control turns it off after a
// counted step, and SlideOnIce turns it on when a slide is stopped or turned back.
void PlayerAvatar_SetFlag1(PlayerAvatar *a, BOOL on) { Flag(a, PLAYER_FORCED_HOLD, on); }
BOOL PlayerAvatar_CheckFlag1(const PlayerAvatar *a) { return Has(a, PLAYER_FORCED_HOLD); }
void PlayerAvatar_SetFlag2(PlayerAvatar *a, BOOL on) { Flag(a, PLAYER_BIKE_AT_SPEED, on); }
BOOL PlayerAvatar_CheckFlag2(const PlayerAvatar *a) { return Has(a, PLAYER_BIKE_AT_SPEED); }
void PlayerAvatar_SetBikeStateLock(PlayerAvatar *a, BOOL on) { Flag(a, PLAYER_BIKE_LOCK, on); }
BOOL PlayerAvatar_CheckBikeStateLocked(const PlayerAvatar *a) { return Has(a, PLAYER_BIKE_LOCK); }
void PlayerAvatar_SetFlag5(PlayerAvatar *a, BOOL on) { Flag(a, PLAYER_SCRIPTED_SLIDE, on); }
void PlayerAvatar_SetFlag6(PlayerAvatar *a) { Flag(a, PLAYER_STEPPED, TRUE); }
void PlayerAvatar_ClearFlag6(PlayerAvatar *a) { Flag(a, PLAYER_STEPPED, FALSE); }
BOOL PlayerAvatar_CheckFlag6(const PlayerAvatar *a) { return Has(a, PLAYER_STEPPED); }
void PlayerAvatar_SetFlag7(PlayerAvatar *a, BOOL on) { Flag(a, PLAYER_KEEP_BIKE_SPEED, on); }
// Returns the bit itself rather than 0 or 1, so test it against zero and don't compare it with
// TRUE.
u32 PlayerAvatar_CheckFlag7(const PlayerAvatar *a) { return a->flags & PLAYER_KEEP_BIKE_SPEED; }

// ---------------------------------------------------------------- position

void PlayerAvatar_SetPositionAndDirection(PlayerAvatar *a, const VEC_Vec *position, s32 direction) {
  // Both move states are reset with the position, so that a step under way before the placement
  // isn't carried on as a phase at the new spot.
  MapObject_SetPositionFromVectorAndDirection(a->mapObject, position, direction);
  a->moveState = 0;
  a->playerMoveState = PLAYER_MOVE_IDLE;
}
void PlayerAvatar_SetMapObjectYPosition(PlayerAvatar *a, FX_fx32 y) { a->mapObject->position.y = y; }
void PlayerAvatar_ToggleAutomaticHeightUpdating(PlayerAvatar *a, BOOL on) {
  // The flag means the reverse of the argument: updating on clears the ignore bit. Only a value of
  // exactly 1 counts as on.
  if (on == 1)
    a->mapObject->flags &= ~MAP_OBJ_IGNORE_HEIGHTS;
  else
    a->mapObject->flags |= MAP_OBJ_IGNORE_HEIGHTS;
}
void PlayerAvatar_ToggleAutomaticHeightUpdatingImmediate(PlayerAvatar *a, BOOL on) {
  PlayerAvatar_ToggleAutomaticHeightUpdating(a, on);
  // Turning updating on also refreshes the height at once. Turning it off leaves the present
  // height.
  if (on == 1) MapObject_UpdateHeight(a->mapObject);
}

}  // namespace QZ_NS
