// The player in the field: its core (actor 255, the saved player state,
// key directions, move status and the form-change sequences) and the
// field player that owns the core and the grid or rail mover and answers
// every question about the player from whichever the map uses.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

// Declares the player as three layers: a core with the state that holds on every kind of map, a
// grid mover and a rail mover that both work on that core, and FieldPlayer, which holds pointers
// to them and is what the rest of the field calls. Keys enter through the two movement updates,
// the mover leaves a move status in the core, and the observer turns that into a phase of the
// move. Form changes run beside this as a requested bit mask that is stepped and then finished.
// The core must be created before the movers.
struct Field;
struct FieldActor;
struct FieldPlayerGrid;
struct FieldPlayerRail;
struct FldEffTask;
struct GameEvent;
struct GameSystem;
struct PlayerState;
struct RailLocation;
struct RailUnit;

enum : u32 {
  PLAYER_FORM_SLOTS = 10,
  // Equal to PLAYER_FORM_SLOTS and so one past the last valid slot, 9. It must be tested for
  // before a slot is used to index a row of PLAYER_SPRITE_MAP.
  PLAYER_FORM_NONE = 10,       // an object code none of the player's
  PLAYER_SEXES = 2,
  PLAYER_OBJCODE_BASE_M = 231, // the two plain walking looks
  PLAYER_OBJCODE_BASE_F = 240,
  // The same code as PLAYER_OBJCODE_BASE_M, so the fallback look does not depend on the player's
  // sex.
  PLAYER_OBJCODE_FALLBACK = 231,
  PLAYER_NO_KEY_DIR = 9,
  PLAYER_STORED_OBJCODE_NONE = 0xFFFF,
  PLAYER_EXSTATE_ROWS = 10,
  RUNNING_SHOES_FLAG = 2403,
  // Fixed point with 12 fraction bits: 0x14000 is 81920, and 81920 / 4096 = 20.
  SURF_HEIGHT_LIMIT = 0x14000,  // 20 units
};

// Special movement states.
enum : u32 { PLAYER_EX_WALK = 0, PLAYER_EX_CYCLE = 1, PLAYER_EX_SURF = 2, PLAYER_EX_DIVE = 3 };

// Move status (set by the movers) and move observe status.
enum : u32 { PLAYER_MOVE_STAND = 0, PLAYER_MOVE_MOVING = 1, PLAYER_MOVE_TURNING = 2 };
// A separate scale from the move status. The value 1 is MOVING there but STARTED here, and 2 is
// TURNING there but RUNNING here, so the two must not be compared or assigned across.
enum : u32 {
  PLAYER_OBSERVE_NONE = 0,
  PLAYER_OBSERVE_STARTED = 1,
  PLAYER_OBSERVE_RUNNING = 2,
  PLAYER_OBSERVE_ENDED = 3,
};

// Special sequence request bits.
enum : u32 {
  // Bit 0 stands for no sequence, so the request for nothing has the value 1 and not 0.
  PLAYER_SEQ_NONE = 1u << 0,
  PLAYER_SEQ_CYCLING = 1u << 1,
  PLAYER_SEQ_SURF = 1u << 2,
  PLAYER_SEQ_RESTORE_MODEL = 1u << 3,
  PLAYER_SEQ_SLOT4 = 1u << 4,
  PLAYER_SEQ_SLOT5 = 1u << 5,
  PLAYER_SEQ_SLOT6 = 1u << 6,
  // From here the slot number in a name differs from its bit: SLOT9 is bit 7 and SLOT8 is bit 9.
  // The sequence table goes by bit, so the number in the name must not be used as a row.
  PLAYER_SEQ_SLOT9 = 1u << 7,
  // As an example, 1u << 8 is 256 and picks row 8 of PLAYER_EXSTATE_CHANGE_VTABLES. Bits 0 to 9
  // fill its ten rows, so a further bit would need a further row and a larger PLAYER_EXSTATE_ROWS.
  PLAYER_SEQ_DIVE = 1u << 8,
  PLAYER_SEQ_SLOT8 = 1u << 9,
};

// One form slot of the player appearance table: {object code, ex state}.
struct PlayerSpriteEntry {
  u16 objCode;
  // One of the PLAYER_EX_ values, stored in 16 bits. With the object code beside it, a slot links
  // a look to a way of moving.
  u16 exState;
};
// The ROM's appearance table: a row of ten form slots per sex.
extern PlayerSpriteEntry PLAYER_SPRITE_MAP[PLAYER_SEXES][PLAYER_FORM_SLOTS];

// Holds what stays true whichever mover is in use. Both movers are given a pointer to it on
// creation, so it has to exist before them and outlive them.
struct FieldPlayerCore {
  GameSystem *gameSystem;
  Field *field;
  PlayerState *playerState;
  // Takes PLAYER_OBSERVE_ values, while moveStatus below takes PLAYER_MOVE_ values.
  u32 moveObserveStatus;
  u32 moveStatus;
  u32 sex;
  FieldActor *actor;
  // The two axes are remembered separately, so a diagonal hold does not lose one of them.
  u16 lastKeyDirH;
  u16 lastKeyDirV;
  // Bits of the PLAYER_SEQ_ enum, not a row number: a surf request is stored as 4, which means row
  // 2.
  u32 specialSeqMask;
  FldEffTask *rideEffect;
  s16 modelWait;
  s16 seqStep;
  s16 seqDone;
};

// A step gets the core and nothing else, so progress that must last from one call to the next has
// to live there, as modelWait, seqStep and seqDone do.
typedef BOOL (*PlayerSeqStep)(FieldPlayerCore *core);
// The ten sequence rows of two steps each, by request bit.
extern PlayerSeqStep PLAYER_EXSTATE_CHANGE_VTABLES[PLAYER_EXSTATE_ROWS][2];

// The grid mover's record (the grid controller's own logic lives with it).
struct FieldPlayerGrid {
  u32 moveState;
  u32 lastCommand;
  u32 flags;
  // Borrowed from the field player, which owns it and shares it with the rail mover.
  FieldPlayerCore *core;
  Field *field;
  s16 balanceFrames;
  u8 balanceResync;
  u16 lastStepSound;
  u16 stepSoundCounter;
  u32 verticalMoveOnly;
};

struct FieldPlayer {
  Field *field;
  FieldPlayerCore *core;
  FieldPlayerGrid *grid;
  FieldPlayerRail *rail;
};

// ---- the core
FieldPlayerCore *FieldPlayerCore_Create(PlayerState *state, Field *field, const VEC_Vec *pos, u32 sex, HeapID heap);
void FieldPlayerCore_Free(FieldPlayerCore *core);
Field *FieldPlayerCore_GetField(FieldPlayerCore *core);
FieldActor *FieldPlayerCore_GetActor(FieldPlayerCore *core);
GameSystem *FieldPlayerCore_GetGameSystem(FieldPlayerCore *core);
PlayerState *FieldPlayerCore_GetPlayerState(FieldPlayerCore *core);
u32 FieldPlayerCore_GetSex(FieldPlayerCore *core);
void FieldPlayerCore_SetMoveStatus(FieldPlayerCore *core, u32 status);
u32 FieldPlayerCore_GetMoveStatus(FieldPlayerCore *core);
void FieldPlayerCore_ForceMoveObserveStatus(FieldPlayerCore *core, u32 status);
u32 FieldPlayerCore_GetMoveObserveStatus(FieldPlayerCore *core);
u32 FieldPlayerCore_GetExState(FieldPlayerCore *core);
void FieldPlayerCore_SetExState(FieldPlayerCore *core, u32 state);
void FieldPlayerCore_SetRideEffect(FieldPlayerCore *core, FldEffTask *effect);
// The core has a single FldEffTask pointer, rideEffect, so this is the counterpart of
// SetRideEffect in spite of its name.
FldEffTask *FieldPlayerCore_GetTerrainEffectTCB(FieldPlayerCore *core);
u32 FieldPlayerCore_GetFaceDir(FieldPlayerCore *core);
void FieldPlayerCore_SetDirection(FieldPlayerCore *core, u32 dir);
void FieldPlayerCore_GetWPos(FieldPlayerCore *core, VEC_Vec *out);
void FieldPlayerCore_SetWPos(FieldPlayerCore *core, const VEC_Vec *pos);
BOOL FieldPlayerCore_IsAcmdFinished(FieldPlayerCore *core);
void FieldPlayerCore_InitModel(FieldPlayerCore *core);
void FieldPlayerCore_ChangeObjCode(FieldPlayerCore *core, u32 code);
void FieldPlayerCore_ForceObjCode(FieldPlayerCore *core, u32 code);
void FieldPlayerCore_ClearObjCode(FieldPlayerCore *core);
void FieldPlayerCore_SetFormSlotModel(FieldPlayerCore *core, u32 slot);
// Answers with a BOOL, so a caller can ask again on a later frame while the model is not ready.
BOOL FieldPlayerCore_WaitModelReady(FieldPlayerCore *core);
u32 FieldPlayerCore_DeriveExState(FieldPlayerCore *core);
BOOL FieldPlayerCore_CheckFormModel(FieldPlayerCore *core);
BOOL FieldPlayerCore_CheckAnimePaused(FieldPlayerCore *core);
// Sees the key bits alone and looks at one axis. FieldPlayerCore_GetMoveDirByKey also takes the
// core, whose lastKeyDirH and lastKeyDirV give it the history needed to choose between two axes
// held at once.
u32 GetMoveDirHByKey(u32 keys);
u32 GetMoveDirVByKey(u32 keys);
u32 FieldPlayerCore_GetMoveDirByKey(FieldPlayerCore *core, u32 heldKeys);
void FieldPlayerCore_CalcSeparateKeyDirs(FieldPlayerCore *core, u32 heldKeys);
// Works from the move status that the movers set. Run before the mover's update, it would see the
// status of the previous frame.
void FieldPlayerCore_UpdateActionStatusObserver(FieldPlayerCore *core);
// Takes a PLAYER_SEQ_ mask and records a request. The change itself is carried on by
// StepFormChange and closed by FinishFormChange, so the new form is not to be expected when this
// returns.
void FieldPlayerCore_SetSpecialSeq(FieldPlayerCore *core, u32 mask);
BOOL FieldPlayerCore_StepFormChange(FieldPlayerCore *core);
s32 FieldPlayerCore_FinishFormChange(FieldPlayerCore *core);

// ---- the field player
FieldPlayer *FieldPlayer_Create(PlayerState *state, Field *field, const VEC_Vec *pos, u32 sex, HeapID heap);
// Kept apart from FieldPlayer_Create because a map moves the player either by grid or by rail. The
// core made there is what the new mover works on.
void FieldPlayer_InitGrid(FieldPlayer *player, HeapID heap);
void FieldPlayer_CreateNogrid(FieldPlayer *player, HeapID heap);
void FieldPlayer_Free(FieldPlayer *player);
void FieldPlayer_SyncState(FieldPlayer *player);
// The caller passes the shoes state in, and FieldPlayer_CheckRunningShoesFlag is the query for it.
// The rail update has no such argument.
void FieldPlayer_UpdateGridMovement(FieldPlayer *player, u32 pressedKeys, u32 heldKeys, BOOL runningShoes);
void FieldPlayer_UpdateRailMovement(FieldPlayer *player, u32 pressedKeys, u32 heldKeys);
void FieldPlayer_UpdateActionStatusObserver(FieldPlayer *player);
BOOL FieldPlayer_CheckMoveBusy(FieldPlayer *player);
void FieldPlayer_ForceBrake(FieldPlayer *player);
GameEvent *FieldPlayer_CheckObjContactEvent(FieldPlayer *player, u32 pressedKeys, u32 heldKeys, u32 flags);
void FieldPlayer_InterruptCatwalkBalance(FieldPlayer *player, BOOL keepCount);
void FieldPlayer_StopGridForcedMove(FieldPlayer *player);
void FieldPlayer_SetGridHopLanded(FieldPlayer *player);
u32 FieldPlayer_GetVerticalMoveOnlyFlag(FieldPlayer *player);
BOOL FieldPlayer_IsGridHopping(FieldPlayer *player);
void FieldPlayer_FinishGridHop(FieldPlayer *player);
// Places the player by RailLocation, where the grid side uses tile or world coordinates. It
// belongs after FieldPlayer_CreateNogrid, which makes the rail mover.
void FieldPlayer_AttachNogridActor(FieldPlayer *player, const RailLocation *loc);
void FieldPlayer_ResetNogrid(FieldPlayer *player);
BOOL FieldPlayer_IsNogridForcedMove(FieldPlayer *player);
RailUnit *FieldPlayer_GetNogridRailWork(FieldPlayer *player);
void FieldPlayer_SetRailPos(FieldPlayer *player, const RailLocation *loc);
void FieldPlayer_GetNogridNextRailLocation(FieldPlayer *player, RailLocation *out);
void FieldPlayer_GetNogridLocationByDir(FieldPlayer *player, u32 dir, RailLocation *out);
void FieldPlayer_GetRailWorldPos(FieldPlayer *player, VEC_Vec *out);
FieldPlayerGrid *FieldPlayer_GetGrid(FieldPlayer *player);

void FieldPlayer_SetSpecialSeq(FieldPlayer *player, u32 mask);
BOOL FieldPlayer_StepFormChange(FieldPlayer *player);
s32 FieldPlayer_FinishFormChange(FieldPlayer *player);
void FieldPlayer_ChangeToNormalForm(FieldPlayer *player);
void FieldPlayer_SetRideEffect(FieldPlayer *player, FldEffTask *effect);
FldEffTask *FieldPlayer_GetRideEffect(FieldPlayer *player);
u32 FieldPlayer_GetMoveDirByKey(FieldPlayer *player, u32 heldKeys);
void FieldPlayer_GetWPos(FieldPlayer *player, VEC_Vec *out);
void FieldPlayer_SetWPos(FieldPlayer *player, const VEC_Vec *pos);
u32 FieldPlayer_GetFaceDir(FieldPlayer *player);
void FieldPlayer_SetDirection(FieldPlayer *player, u32 dir);
Field *FieldPlayer_GetField(FieldPlayer *player);
FieldActor *FieldPlayer_GetActor(FieldPlayer *player);
GameSystem *FieldPlayer_GetGameSystem(FieldPlayer *player);
u32 FieldPlayer_GetSex(FieldPlayer *player);
u32 FieldPlayer_GetMoveStatus(FieldPlayer *player);
u32 FieldPlayer_GetMoveObserveStatus(FieldPlayer *player);
u32 FieldPlayer_GetExState(FieldPlayer *player);
// Not surfing or diving.
BOOL FieldPlayer_CheckNotWaterForm(FieldPlayer *player);
void FieldPlayer_SetSpecialState(FieldPlayer *player, u32 state);
void FieldPlayer_ForceObjCode(FieldPlayer *player, u32 code);
void FieldPlayer_ClearObjCode(FieldPlayer *player);
BOOL FieldPlayer_CheckFormModel(FieldPlayer *player);
u32 FieldPlayer_DeriveExState(FieldPlayer *player);
BOOL FieldPlayer_CheckAnimePaused(FieldPlayer *player);
BOOL FieldPlayer_WaitModelReady(FieldPlayer *player);

// The sex picks the row, 0 or 1, and the slot the column, 0 to 9. PLAYER_FORM_NONE, 10, lies
// outside the row.
u16 FieldPlayer_GetObjCodeByForme(u32 sex, u32 slot);
u16 FieldPlayer_GetObjCodeByExState(u32 sex, u32 exState);
// Needs no sex, since the object code already tells the rows apart: the plain looks, for example,
// are 231 and 240.
u32 FieldPlayer_GetExStateByObjCode(u32 objCode);

void FieldPlayer_GetGPos(FieldPlayer *player, s32 *x, s32 *y, s32 *z);
// Gives the tile next to the player in a chosen direction; FieldPlayer_GetGPosInFront answers the
// same for the direction faced.
void GetPlayerGPosPlusDir(FieldPlayer *player, u32 dir, s32 *x, s32 *y, s32 *z);
void FieldPlayer_GetGPosInFront(FieldPlayer *player, s32 *x, s32 *y, s32 *z);
void FieldPlayer_GetWPosInDir(FieldPlayer *player, u32 dir, VEC_Vec *out);
void FieldPlayer_GetMoveOffsetInDir(FieldPlayer *player, u32 dir, VEC_Vec *out);
// Besides the tile type it gives a height through the pointer, in fixed point where 4096 is one
// unit.
u32 FieldPlayer_GetTileTypeInDirEx(FieldPlayer *player, u32 dir, FX_fx32 *height);
u32 FieldPlayer_GetTileTypeInDir(FieldPlayer *player, u32 dir);
u32 FieldPlayer_GetTileTypeUnder(FieldPlayer *player);
FieldActor *FieldPlayer_GetActorInFront(FieldPlayer *player);
// The range lets an actor on the tile ahead but at another level be told apart. It is fixed point,
// so 20 units are passed as 0x14000.
FieldActor *FieldPlayer_GetActorInFrontEx(FieldPlayer *player, FX_fx32 heightRange);
BOOL CheckSurfHeightAllow(FieldPlayer *player, u32 dir);
BOOL CheckCanInteractWaterfall(FieldPlayer *player, u32 tileUnder, u32 tileAhead);
BOOL FieldPlayer_CheckRunningShoesFlag(FieldPlayer *player);

// ---- what the player asks of the movers, effects and rail actors
FieldPlayerGrid *FieldPlayerGrid_Create(FieldPlayerCore *core, HeapID heap);
void FieldPlayerGrid_Free(FieldPlayerGrid *grid);
void FieldPlayerGrid_UpdateMovement(FieldPlayerGrid *grid, u32 pressedKeys, u32 heldKeys, BOOL runningShoes);
BOOL FieldPlayerGrid_IsConstMoving(FieldPlayerGrid *grid);
BOOL FieldPlayerGrid_IsCatwalkExiting(FieldPlayerGrid *grid);
BOOL FieldPlayerGrid_IsBraking(FieldPlayerGrid *grid);
void FieldPlayerGrid_ForceBrake(FieldPlayerGrid *grid);
GameEvent *FieldPlayerGrid_CheckObjContactEvent(FieldPlayerGrid *grid, u32 pressedKeys, u32 heldKeys, u32 flags);
void FieldPlayerGrid_InterruptCatwalkBalance(FieldPlayerGrid *grid, BOOL keepCount);
void FieldPlayerGrid_StopForcedMove(FieldPlayerGrid *grid);
void FieldPlayerGrid_SanitizeHeightMismatch(FieldPlayerGrid *grid);
u32 FieldPlayerGrid_GetVerticalMoveOnlyFlag(FieldPlayerGrid *grid);
// Takes no value, so the flag can be raised through this call but not lowered.
void FieldPlayerGrid_SetVerticalMoveOnlyFlag(FieldPlayerGrid *grid);
BOOL FieldPlayerGrid_StopTurnOrBlocked(FieldPlayerGrid *grid);
u32 FieldPlayerGrid_GetMoveDirContType(FieldPlayerGrid *grid, u32 dir);
FieldActor *FieldPlayerGrid_GetPlayerActor(FieldPlayerGrid *grid);
FieldPlayerCore *FieldPlayerGrid_GetPlayerCore(FieldPlayerGrid *grid);
BOOL FieldPlayerGrid_IsAcmdFinished(FieldPlayerGrid *grid);
BOOL RailActorAnim_SyncFrameGroup(FieldActor *actor, u32 frame);
BOOL GymInsect_IsRideAhead(GameSystem *gameSystem, u32 dir);

FieldPlayerRail *FieldPlayerRail_Create(FieldPlayerCore *core, HeapID heap);
void FieldPlayerRail_Delete(FieldPlayerRail *rail);
void FieldPlayerRail_UpdateMovement(FieldPlayerRail *rail, u32 pressedKeys, u32 heldKeys);
void FieldPlayerRail_AttachActor(FieldPlayerRail *rail, const RailLocation *loc);
void FieldPlayerRail_ClearRailWork(FieldPlayerRail *rail);
BOOL FieldPlayerRail_IsBlocked(FieldPlayerRail *rail);
BOOL FieldPlayerRail_IsForcedMove(FieldPlayerRail *rail);
void FieldPlayerRail_SetRailPos(FieldPlayerRail *rail, const RailLocation *loc);
// Works on the rail mover in spite of its prefix, so the pointer passed must be a FieldPlayerRail
// and not a core.
void FieldPlayerCore_GetRailPos(FieldPlayerRail *rail, RailLocation *out);
void FieldPlayerRail_GetRailLocationByDir(FieldPlayerRail *rail, u32 dir, RailLocation *out);
void FieldPlayerRail_GetWorldPos(FieldPlayerRail *rail, VEC_Vec *out);
RailUnit *FieldPlayerRail_GetRailWork(FieldPlayerRail *rail);
void FieldPlayerRail_EndBlockedWalk(FieldPlayerRail *rail);
void PortPlayerRail_SetAcmd(FieldActor *actor, u32 code, const char *name);

struct FieldEffects;
FldEffTask *FldeffSurfVoskel_Start(FieldEffects *effects, u32 facing, const VEC_Vec *pos, FieldActor *actor, u32 value);
void FldeffSurfVoskel_SetWakeEnabled(FldEffTask *effect, BOOL on);
FldEffTask *FldeffSurfVoskelSplash_StartAtPos(FieldEffects *effects, u32 type, const VEC_Vec *pos);
FldEffTask *FldeffBubble_Start(FieldActor *actor, FieldEffects *effects);
void FldAct_SwapObjCode(FieldActor *actor, u16 objCode);
u8 FldBillboardActor_GetEntryHookFlag(FieldActor *actor);
void RailActorAnim_SetState(FieldActor *actor, u8 state);

struct FldActSys;
void GetActorRailPos(FieldActor *actor, RailLocation *out);
// Unlike GetActorRailPos this returns a BOOL, which has to be checked before the location in out
// is relied on.
BOOL GetActorRailPosForDir(FieldActor *actor, u32 dir, RailLocation *out);
BOOL RailActor_GetFrontLocation(FieldActor *actor, RailLocation *out);
void RailActor_GetDrawOffsetByDir(FieldActor *actor, u32 dir, VEC_Fx16 *out);
FieldActor *FindActorByRailPos(FldActSys *sys, const RailLocation *loc, BOOL alsoNow);

} // namespace QZ_NS
