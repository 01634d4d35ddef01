// The player avatar: the player's map object and what only the player has
// (walking, cycling or surfing, the pending state and sprite changes, the
// step bookkeeping, the bike's speed, the surf mount, the saved record);
// and the per-frame movement control that turns the held keys into one
// movement command for it.
#pragma once
#include "base/qz_types.h"

#include "e/field_system.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

// Signed, like the state field and the parameters that carry it. The same number is also kept in
// the saved record, so renumbering would change what existing records mean.
enum : s32 {
  PLAYER_STATE_WALKING = 0,
  PLAYER_STATE_CYCLING = 1,
  PLAYER_STATE_SURFING = 2,
  PLAYER_STATE_FOURTH = 3,
};

// Avatar flag bits.
enum : u32 {
  PLAYER_FORCED_MOVEMENT = 1u << 0,
  PLAYER_FORCED_HOLD = 1u << 1,
  PLAYER_BIKE_AT_SPEED = 1u << 2,
  PLAYER_BIKE_LOCK = 1u << 3,
  // Bit 4 has no name, so the values go from 0x08 to 0x20. The numbered accessors further down
  // follow bit positions: flag 5 is this one.
  PLAYER_SCRIPTED_SLIDE = 1u << 5,
  PLAYER_STEPPED = 1u << 6,
  PLAYER_KEEP_BIKE_SPEED = 1u << 7,
};

// Step phases other code reads.
enum : u32 {
  // The phases run in this order around a step. Zero is also the value sub_0205CF44 puts back.
  PLAYER_MOVE_IDLE = 0,
  PLAYER_MOVE_STEP_BEGAN = 1,
  PLAYER_MOVE_MOVING = 2,
  PLAYER_MOVE_STEP_ENDED = 3,
};

// The step check's bits.
enum : u8 {
  // These are separate bits and can come together: 0x03 is blocked and object at once. Test them
  // with a mask, since a comparison with one value misses the combinations.
  PLAYER_STEP_BLOCKED = 0x01,
  PLAYER_STEP_OBJECT = 0x02,
  PLAYER_STEP_LEDGE = 0x04,
  PLAYER_STEP_QUIET = 0x08,
  PLAYER_STEP_WATER = 0x20,
};

// The avatar holds only pointers to its map object, surf mount and saved record, so copying the
// struct makes a second avatar that shares all three.
struct PlayerAvatar {
  u32 flags;
  // Changes that are asked for but not yet made. They collect here as bits until
  // Field_PlayerAvatar_ApplyTransitionFlags carries them out.
  u32 transitionFlags;
  u32 lastCommand;
  u32 footstepAlternate;
  // This and playerMoveState are two separate states with their own setters. Code that abandons a
  // step has to reset both, which sub_0205CF44 does in one call.
  u32 moveState;
  u32 playerMoveState;
  // The live state. The saved record has its own copy, reached through separate setters, so the
  // two can differ.
  s32 state;
  u32 gender;
  s32 bikeSpeed;
  // The two held fields keep a direction for each axis, not a flag, so a horizontal and a vertical
  // key held together can be told apart from the previous frame's pair.
  s32 heldHorizontal;
  s32 heldVertical;
  MapObject *mapObject;
  void *surfMount;
  PlayerSaveData *saveData;
};

// ---------------------------------------------------------------- the avatar

PlayerAvatar *PlayerAvatar_CreateWithParams(MapObjectManager *manager, s32 x, s32 z, s32 direction, s32 state,
                                            u32 gender, u32 spriteMode, PlayerSaveData *saveData);
// Takes no coordinates, direction or sprite, because the avatar is joined to a map object that is
// already active.
PlayerAvatar *PlayerAvatar_CreateWithActiveMapObject(MapObjectManager *manager, PlayerSaveData *saveData, u32 gender);
// Receives nothing to fill the avatar with: state, gender and saved record come through
// PlayerAvatar_Setup, and a map object through one of the calls that supply it.
PlayerAvatar *PlayerAvatar_Create(void);
void PlayerAvatar_Setup(PlayerAvatar *avatar, s32 state, u32 gender, PlayerSaveData *saveData);
void PlayerAvatar_CreateMapObjectWithParams(PlayerAvatar *avatar, MapObjectManager *manager, u32 sprite, s32 direction,
                                            s32 x, s32 z);
void PlayerAvatar_InitMapFeatures(PlayerAvatar *avatar);
void PlayerAvatar_DeleteFromMap(PlayerAvatar *avatar);
void PlayerAvatar_FreeToHeap(PlayerAvatar *avatar);
MapObject *MapObjectManager_GetFirstActiveObjectWithMovement1(MapObjectManager *manager);

u32 PlayerAvatar_GetSpriteByStateAndGender(u32 kind, u32 gender);
// The result is a set of bits in the form transitionFlags holds, ready to be passed to
// Field_PlayerAvatar_OrrTransitionFlags.
u32 PlayerAvatar_GetTransitionBits(u32 kind);

PlayerAvatar *FieldSystem_GetPlayerAvatar(FieldSystem *fs);
MapObject *PlayerAvatar_GetMapObjectConst(const PlayerAvatar *avatar);
void PlayerAvatar_SetMapObject(PlayerAvatar *avatar, MapObject *object);
s32 PlayerAvatar_GetState(const PlayerAvatar *avatar);
void PlayerAvatar_SetState(PlayerAvatar *avatar, s32 state);
// Writes the state into the saved record the avatar points to, so the avatar needs that record set
// first. PlayerSaveData_SetState does the same for a caller who holds only the record.
void PlayerAvatar_SetPlayerSaveDataState(PlayerAvatar *avatar, s32 state);
void PlayerSaveData_SetState(PlayerSaveData *saveData, s32 state);
s32 PlayerSaveData_GetState(const PlayerSaveData *saveData);
u32 PlayerAvatar_GetFacingDirection(PlayerAvatar *avatar);
void PlayerAvatar_SetFacingDirection(PlayerAvatar *avatar, s32 direction);
s32 PlayerAvatar_GetNextFacingDirection(PlayerAvatar *avatar);
s32 PlayerAvatar_GetXCoord(PlayerAvatar *avatar);
s32 PlayerAvatar_GetZCoord(PlayerAvatar *avatar);
s32 PlayerAvatar_GetPreviousXCoord(PlayerAvatar *avatar);
s32 PlayerAvatar_GetPreviousZCoord(PlayerAvatar *avatar);
void PortSpeed4_PreviousCoords(PlayerAvatar *avatar, s32 *x, s32 *z);
// Gives out a pointer, so the values seen through it may change as the player moves.
// PlayerAvatar_CopyPositionVector is the one to use for a position that must stay fixed.
VEC_Vec *PlayerAvatar_GetPositionVector(PlayerAvatar *avatar);
void PlayerAvatar_CopyPositionVector(PlayerAvatar *avatar, VEC_Vec *out);
u32 PlayerAvatar_GetMoveState(const PlayerAvatar *avatar);
void PlayerAvatar_SetMoveState(PlayerAvatar *avatar, u32 state);
u32 PlayerAvatar_GetPlayerMoveState(PlayerAvatar *avatar);
void PlayerAvatar_SetPlayerMoveState(PlayerAvatar *avatar, u32 state);
u32 PlayerAvatar_GetTransitionFlags(const PlayerAvatar *avatar);
// Replaces the whole word and drops requests still waiting. With 0x1 pending, setting 0x4 here
// leaves 0x4, while adding the bit leaves 0x5.
void PlayerAvatar_SetTransitionFlags(PlayerAvatar *avatar, u32 flags);
void PlayerAvatar_SetTransitionFlagsBits(PlayerAvatar *avatar, u32 bits);
u32 PlayerAvatar_GetGender(const PlayerAvatar *avatar);
void PlayerAvatar_SetGender(PlayerAvatar *avatar, u32 gender);
s32 PlayerAvatar_GetUnk24(const PlayerAvatar *avatar);
// Sets bikeSpeed. The number in the name is not an offset in this struct: eight 4-byte fields come
// before bikeSpeed, which puts it at 0x20.
void PlayerAvatar_SetUnk24(PlayerAvatar *avatar, s32 speed);
// Takes down the speed and PLAYER_BIKE_AT_SPEED together, since the flag describes the speed and
// would be stale without it.
void PlayerAvatar_ClearUnk24ClearFlag2(PlayerAvatar *avatar);
// The caller passes the ceiling each time, as no top speed is declared here.
s32 PlayerAvatar_Unk24AddWithCeiling(PlayerAvatar *avatar, s32 add, s32 ceiling);
s32 PlayerAvatar_GetUnk28(const PlayerAvatar *avatar);
s32 PlayerAvatar_GetUnk2C(const PlayerAvatar *avatar);
void PlayerAvatar_SetUnk28(PlayerAvatar *avatar, s32 direction);
void PlayerAvatar_SetUnk2C(PlayerAvatar *avatar, s32 direction);
// Sets heldHorizontal, then heldVertical. These sit at 0x24 and 0x28, so reading the 28 in the
// name as an offset would lead to the vertical field.
void PlayerAvatar_SetUnk28Unk2C(PlayerAvatar *avatar, s32 horizontal, s32 vertical);
void *PlayerAvatar_GetUnk34(const PlayerAvatar *avatar);
void PlayerAvatar_SetUnk34(PlayerAvatar *avatar, void *mount);
u32 PlayerAvatar_GetUnk8(const PlayerAvatar *avatar);
// Records the command in lastCommand. Starting a command on the map object is the work of
// PlayerAvatar_IssueMovementCommand.
void PlayerAvatar_SetUnk8(PlayerAvatar *avatar, u32 command);
u32 PlayerAvatar_GetUnkC(const PlayerAvatar *avatar);
void PlayerAvatar_ToggleUnkC(PlayerAvatar *avatar);
void PlayerAvatar_ResetUnkC(PlayerAvatar *avatar);
PlayerSaveData *PlayerAvatar_GetPlayerSaveData(const PlayerAvatar *avatar);
void PlayerAvatar_SetPlayerSaveData(PlayerAvatar *avatar, PlayerSaveData *saveData);
void PlayerAvatar_SetFlagsBits(PlayerAvatar *avatar, u32 bits);
void PlayerAvatar_ClearFlagsBits(PlayerAvatar *avatar, u32 bits);
// The result is the masked bits, not a BOOL: asking for PLAYER_STEPPED can give 0x40, so compare
// it with 0.
u32 PlayerAvatar_GetFlagsBitsMask(const PlayerAvatar *avatar, u32 mask);
BOOL PlayerAvatar_CheckRunningShoesLock(const PlayerAvatar *avatar);
void PlayerAvatar_SetRunningShoesLock(PlayerAvatar *avatar, BOOL lock);
void PlayerSaveData_Init(PlayerSaveData *saveData);
BOOL PlayerSaveData_CheckRunningShoes(const PlayerSaveData *saveData);
void PlayerSaveData_SetRunningShoesFlag(PlayerSaveData *saveData, u32 flag);

void PlayerAvatar_SetForcedMovement(PlayerAvatar *avatar, BOOL on);
BOOL PlayerAvatar_CheckForcedMovement(const PlayerAvatar *avatar);
void PlayerAvatar_SetFlag1(PlayerAvatar *avatar, BOOL on);
BOOL PlayerAvatar_CheckFlag1(const PlayerAvatar *avatar);
void PlayerAvatar_SetFlag2(PlayerAvatar *avatar, BOOL on);
BOOL PlayerAvatar_CheckFlag2(const PlayerAvatar *avatar);
void PlayerAvatar_SetBikeStateLock(PlayerAvatar *avatar, BOOL on);
BOOL PlayerAvatar_CheckBikeStateLocked(const PlayerAvatar *avatar);
void PlayerAvatar_SetFlag5(PlayerAvatar *avatar, BOOL on);
// Takes no on/off argument, unlike its neighbours, so the stepped flag needs
// PlayerAvatar_ClearFlag6 to come down.
void PlayerAvatar_SetFlag6(PlayerAvatar *avatar);
void PlayerAvatar_ClearFlag6(PlayerAvatar *avatar);
BOOL PlayerAvatar_CheckFlag6(const PlayerAvatar *avatar);
void PlayerAvatar_SetFlag7(PlayerAvatar *avatar, BOOL on);
u32 PlayerAvatar_CheckFlag7(const PlayerAvatar *avatar);

void PlayerAvatar_SetPositionAndDirection(PlayerAvatar *avatar, const VEC_Vec *position, s32 direction);
void PlayerAvatar_SetMapObjectYPosition(PlayerAvatar *avatar, FX_fx32 y);
void PlayerAvatar_ToggleAutomaticHeightUpdating(PlayerAvatar *avatar, BOOL on);
void PlayerAvatar_ToggleAutomaticHeightUpdatingImmediate(PlayerAvatar *avatar, BOOL on);

// ---------------------------------------------------------------- the movement control

// The ROM's footsteps by footstep-sound index (sound, play mode) and the
// handler of the ice row of the forced-movement tiles (0-2).
extern u16 sFootstepSounds[16][2];
// A number that selects one of three handlers, not a pointer to a function.
extern u32 sIceForcedMovementHandler;

// The direction is passed beside the key masks and has its own parameter, so a caller can work it
// out first, for instance with PlayerAvatar_GetDirectionFromKeys.
void PlayerAvatar_MoveControl(PlayerAvatar *avatar, void *mapLoader, s32 direction, u16 pressed, u16 held, u8 idlePose);
void PlayerAvatar_UpdateMovement(PlayerAvatar *avatar);
void PlayerAvatar_StopMovement(PlayerAvatar *avatar);
BOOL PlayerAvatar_IsBetweenSteps(PlayerAvatar *avatar);
void PlayerAvatar_StopAndFace(PlayerAvatar *avatar, s32 direction);
BOOL PlayerAvatar_CanInterruptMovement(PlayerAvatar *avatar, s32 direction);
BOOL PlayerAvatar_CanInterruptMovementThunk(PlayerAvatar *avatar, s32 direction);
// Returns a signed direction, while sub_0205DD94 returns a u8 with 255 for none. Widened to s32
// that stays 255 and does not equal -1, so check each result in its own terms.
s32 PlayerAvatar_GetDirectionFromKeys(PlayerAvatar *avatar, u16 pressed, u16 held);
// The held keys' direction as the field's input reads it: 255 for none.
u8 sub_0205DD94(PlayerAvatar *avatar, u16 held);
// Both of the player's movement states back to 0.
void sub_0205CF44(PlayerAvatar *avatar);
u32 PlayerAvatar_GetMoveKindForDirection(PlayerAvatar *avatar, s32 direction);
// Only builds the command number. Nothing moves until the result goes to
// PlayerAvatar_IssueMovementCommand, so it can still be examined with MovementCommand_IsBump in
// between.
u32 PlayerAvatar_BuildMovementCommand(PlayerAvatar *avatar, u16 pressed, u16 held, u32 stepKind, BOOL runAllowed,
                                      u8 flags);
BOOL PlayerAvatar_IsReadyForMovement(PlayerAvatar *avatar);
BOOL PlayerAvatar_CanTakeNewStep(PlayerAvatar *avatar);
void PlayerAvatar_IssueMovementCommand(PlayerAvatar *avatar, u32 command);
u8 PlayerAvatar_GetTileBehaviorInDirection(PlayerAvatar *avatar, s32 direction);
void PlayerAvatar_GetCoordsInDirection(PlayerAvatar *avatar, s32 direction, s32 *x, s32 *z);
// Uses the facing direction, which can differ from the direction of the held keys while the player
// is turning. Use PlayerAvatar_GetCoordsInDirection when the keys decide.
void PlayerAvatar_GetCoordsInFront(PlayerAvatar *avatar, s32 *x, s32 *z);
void PlayerAvatar_CountStep(PlayerAvatar *avatar);
// The step check's bits toward a direction.
u8 PlayerAvatar_CheckStep(PlayerAvatar *avatar, s32 direction);
// Needs only the command number, so it works for one about to be issued as well as for the one
// kept in lastCommand.
BOOL MovementCommand_IsBump(u32 command);
BOOL PlayerAvatar_IsRunning(PlayerAvatar *avatar);
// The host's walk and surf speed settings: the row a step takes.
s32 PortSpeed4_WalkCode(s32 row);
s32 PortSpeed4_SurfCode(s32 row);

// The field map's side: requesting and applying the pending changes.
void Field_PlayerAvatar_OrrTransitionFlags(PlayerAvatar *avatar, u32 bits);
// The second half of a change: requests are gathered first, then made here together, so a request
// has no visible effect until this runs.
void Field_PlayerAvatar_ApplyTransitionFlags(PlayerAvatar *avatar);

}  // namespace QZ_NS
