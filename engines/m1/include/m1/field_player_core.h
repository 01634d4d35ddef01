// The player's core: his actor, his form (the actor's object code) and the
// sequences that change it, the move and observe status, and the key
// directions of the last frame; the grid and rail controllers share it.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/field_actor.h"
#include "m1/heap.h"

namespace QZ_NS {

// Keeps what walking on the grid and riding on rails have in common, so that a change of
// controller needs no second copy of it. A form is an object code found by sex and slot, and each
// form carries the ex-state it shows. Changes are requested as bits through
// FieldPlayerCore_SetSpecialSeq and worked off as rows of two steps, with the progress kept in the
// core between frames. Move status, observe status and the last key directions sit beside it.
struct Field;
struct GSYS;
struct PlayerState;
struct FieldTerrainEffectTCB;

enum : u32 {
  PLAYER_EXSTATE_NONE = 0,
  PLAYER_EXSTATE_CYCLING = 1,
  PLAYER_EXSTATE_SURF = 2,
  PLAYER_EXSTATE_DIVE = 3,
  PLAYER_SEXES = 2,
  PLAYER_FORM_SLOTS = 10,
  // One past the last slot, 9, so it must be caught before it indexes PLAYER_SPRITE_MAP.
  PLAYER_FORM_NONE = 10,
  PLAYER_FORM_CATWALK = 7,
  PLAYER_EXSTATE_CHANGE_ROWS = 10,
  PLAYER_NO_FORCED_OBJCODE = 0xFFFF,
  // Outside the four directions: test for it before using a direction as an index into a
  // four-entry table.
  GRID_DIR_NONE = 9,
  PLAYER_MOVE_STOPPED = 0,
  PLAYER_MOVE_WALKING = 1,
  PLAYER_MOVE_TURNING = 2,
  PLAYER_OBSERVE_NONE = 0,
  PLAYER_OBSERVE_STARTED = 1,
  PLAYER_OBSERVE_MOVING = 2,
  PLAYER_OBSERVE_ENDED = 3,
  PAD_KEY_B = 0x02,
  // Each direction has a bit of its own, so diagonals show up as sums: right and up held together
  // are 0x10 + 0x40 = 0x50.
  PAD_KEY_RIGHT = 0x10,
  PAD_KEY_LEFT = 0x20,
  PAD_KEY_UP = 0x40,
  PAD_KEY_DOWN = 0x80,
};

// One form of the player: his object code and the ex-state it shows.
struct PlayerSprite {
  u16 objCode;
  u16 exState;
};
// Indexed by sex, then slot: the catwalk form of the second sex is [1][7], entry 1 * 10 + 7 = 17
// counted from the start.
extern PlayerSprite PLAYER_SPRITE_MAP[PLAYER_SEXES][PLAYER_FORM_SLOTS];

struct FieldPlayerCore {
  GSYS *gsys;
  Field *field;
  PlayerState *playerState;
  u32 observeStatus;
  u32 moveStatus;
  u32 sex;
  FldActor *actor;
  // Kept per axis, so that with two directions held the next frame can tell which axis has
  // changed.
  u16 prevDirH, prevDirV;
  // A bit set, so more than one change can be pending; FieldPlayerCore_GetLowestFormSlot picks the
  // lowest, for example 1 out of 0x06.
  u32 specialSeq;
  FieldTerrainEffectTCB *rideEffect;
  s16 readyCounter;
  // A row holds two steps, so only 0 and 1 are valid indexes into it.
  s16 stepIndex;
  s16 done;
};

typedef BOOL (*PlayerFormStep)(FieldPlayerCore *core);
// The steps run in order, the first starting the change and the second completing it; both get
// only the core, so whatever passes between them has to be stored there.
struct PlayerExStateChangeRow {
  PlayerFormStep steps[2];
};
extern PlayerExStateChangeRow PLAYER_EXSTATE_CHANGE_VTABLES[PLAYER_EXSTATE_CHANGE_ROWS];

FieldPlayerCore *FieldPlayerCore_Create(PlayerState *state, Field *field, const VEC_Vec *pos, u32 sex, HeapID heap);
void FieldPlayerCore_Free(FieldPlayerCore *core);
FldActor *FieldPlayerCore_GetActor(FieldPlayerCore *core);
Field *FieldPlayerCore_GetField(FieldPlayerCore *core);
GSYS *FieldPlayerCore_GetGameSystem(FieldPlayerCore *core);
PlayerState *FieldPlayerCore_GetPlayerState(FieldPlayerCore *core);
u32 FieldPlayerCore_GetSex(FieldPlayerCore *core);
void FieldPlayerCore_GetWPos(FieldPlayerCore *core, VEC_Vec *out);
void FieldPlayerCore_SetWPos(FieldPlayerCore *core, const VEC_Vec *pos);
s32 FieldPlayerCore_GetFaceDir(FieldPlayerCore *core);
void FieldPlayerCore_SetDirection(FieldPlayerCore *core, s32 dir);
u32 FieldPlayerCore_GetExState(FieldPlayerCore *core);
void FieldPlayerCore_SetExState(FieldPlayerCore *core, u32 exState);
void FieldPlayerCore_SetMoveStatus(FieldPlayerCore *core, u32 status);
u32 FieldPlayerCore_GetMoveStatus(FieldPlayerCore *core);
void FieldPlayerCore_ForceMoveObserveStatus(FieldPlayerCore *core, u32 status);
u32 FieldPlayerCore_GetMoveObserveStatus(FieldPlayerCore *core);
void FieldPlayerCore_SetRideEffect(FieldPlayerCore *core, FieldTerrainEffectTCB *task);
FieldTerrainEffectTCB *FieldPlayerCore_GetTerrainEffectTCB(FieldPlayerCore *core);
BOOL FieldPlayerCore_IsAcmdFinished(FieldPlayerCore *core);
// Forms.
void FieldPlayerCore_ChangeObjCode(FieldPlayerCore *core, u16 code);
void FieldPlayerCore_ForceObjCode(FieldPlayerCore *core, u16 code);
void FieldPlayerCore_ClearObjCode(FieldPlayerCore *core);
void FieldPlayerCore_InitModel(FieldPlayerCore *core);
// Takes the ex-state from the caller, while FieldPlayerCore_InitModel has only the core to go by.
void FieldPlayerCore_InitModelCore(FieldPlayerCore *core, u32 exState);
void FieldPlayerCore_SetFormSlotModel(FieldPlayerCore *core, u32 slot);
BOOL FieldPlayerCore_IsBaseFormeObjCode(FieldPlayerCore *core);
BOOL FieldPlayerCore_CheckFormModel(FieldPlayerCore *core);
u32 FieldPlayerCore_DeriveExState(FieldPlayerCore *core);
BOOL FieldPlayerCore_CheckDrawProcReady(FieldPlayerCore *core);
BOOL FieldPlayerCore_WaitModelReady(FieldPlayerCore *core);
BOOL FieldPlayerCore_CheckAnimePaused(FieldPlayerCore *core);
// Form changes: one step a frame, or run to the end.
void FieldPlayerCore_SetSpecialSeq(FieldPlayerCore *core, u32 bits);
u32 FieldPlayerCore_GetLowestFormSlot(u32 bits);
s16 FieldPlayerCore_RunFormSteps(FieldPlayerCore *core, u32 row);
BOOL FieldPlayerCore_StepFormChange(FieldPlayerCore *core);
u32 FieldPlayerCore_FinishFormChange(FieldPlayerCore *core);
BOOL FieldPlayerCore_CheckSpecialObjCode(FieldPlayerCore *core, u16 code);
// The slot is a parameter here because the step functions in the table take none; the FormStepSlot
// functions come in pairs, one to start and one to finish.
BOOL FieldPlayerCore_ChangeToFormSlot(FieldPlayerCore *core, u32 slot);
BOOL FieldPlayerCore_FinishFormSlotChange(FieldPlayerCore *core, u32 slot);
BOOL FieldPlayerCore_ExStateChangeFunc_NONE(FieldPlayerCore *core);
BOOL FieldPlayerCore_ExStateChangeFunc_CYCLING(FieldPlayerCore *core);
BOOL FieldPlayerCore_FormStepCycleDone(FieldPlayerCore *core);
BOOL FieldPlayerCore_ExStateChangeFunc_SURF(FieldPlayerCore *core);
BOOL FieldPlayerCore_FormStepRestoreModel(FieldPlayerCore *core);
BOOL FieldPlayerCore_FormStepRestoreModelDone(FieldPlayerCore *core);
BOOL FieldPlayerCore_FormStepSlot4(FieldPlayerCore *core);
BOOL FieldPlayerCore_FormStepSlot4Done(FieldPlayerCore *core);
BOOL FieldPlayerCore_FormStepSlot5(FieldPlayerCore *core);
BOOL FieldPlayerCore_FormStepSlot5Done(FieldPlayerCore *core);
BOOL FieldPlayerCore_FormStepSlot6(FieldPlayerCore *core);
BOOL FieldPlayerCore_FormStepSlot6Done(FieldPlayerCore *core);
BOOL FieldPlayerCore_FormStepSlot9(FieldPlayerCore *core);
BOOL FieldPlayerCore_FormStepSlot9Done(FieldPlayerCore *core);
BOOL FieldPlayerCore_ExStateChangeFunc_DIVE(FieldPlayerCore *core);
BOOL FieldPlayerCore_FormStepSlot8(FieldPlayerCore *core);
BOOL FieldPlayerCore_FormStepSlot8Done(FieldPlayerCore *core);
// Keys.
u32 FieldPlayerCore_GetMoveDirByKey(FieldPlayerCore *core, u32 keysHeld);
u32 FieldPlayerCore_ResolveKeyDir(FieldPlayerCore *core, u32 keysHeld);
void FieldPlayerCore_CalcSeparateKeyDirs(FieldPlayerCore *core, u32 keysHeld);
void FieldPlayerCore_StoreSeparateKeyDirs(FieldPlayerCore *core, u32 keysHeld);
// Looks at the keys alone, without the core, so it can't take the previous frame into account;
// FieldPlayerCore_ResolveKeyDir can.
u32 GetMoveDirHByKey(u32 keys);
u32 GetMoveDirVByKey(u32 keys);
void FieldPlayerCore_ReqSyncBGM(FieldPlayerCore *core);
void FieldPlayerCore_UpdateActionStatusObserver_game(FieldPlayerCore *core);
void FieldPlayerCore_UpdateActionStatusObserver(FieldPlayerCore *core);

// The form tables by sex and slot.
u16 FieldPlayer_GetObjCodeByForme(u32 sex, u32 slot);
// There are ten slots but four named ex-states, so several slots share one; going from ex-state to
// code can't bring back a particular slot.
u16 FieldPlayer_GetObjCodeByExState(u32 sex, u32 exState);
// Takes no sex, so a code used by both sexes must show the same ex-state in both rows.
u32 FieldPlayer_GetExStateByObjCode(u16 code);

}  // namespace QZ_NS
