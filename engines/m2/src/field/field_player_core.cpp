// The half of the field player that the grid and rail movers share: the
// link between actor 255 and the saved player state, the one move
// direction from the held keys, the move observe status the step checks
// read, and the sequences that change the player's form.
#include "m2/field_player.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include <cstdio>

#include "m2/billboard_actor.h"
#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/key.h"
#include "m2/field_snd.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/player_save.h"
#include "m2/rail_actor_anim.h"
#include "m2/services.h"

namespace QZ_NS {

enum : u32 {
  // The billboard index of an actor that has no billboard yet; BillboardExists compares against
  // it.
  BILLBOARD_NONE = 0xFFFF,
  ANIME_CMD_PAUSED = 0x3FFF,
  // Columns of PLAYER_SPRITE_MAP, not rows of PLAYER_EXSTATE_CHANGE_VTABLES. The two differ:
  // diving is slot 3 but row 8.
  SLOT_CYCLING = 1,
  SLOT_SURF = 2,
  SLOT_DIVE = 3,
  FORM_CHANGE_TRIES = 1000,
};

// The plain looks, one for each sex. Changes between two other looks pass through one of these.
static BOOL IsBaseCode(u32 code) { return code == PLAYER_OBJCODE_BASE_M || code == PLAYER_OBJCODE_BASE_F; }

// (w >> 4) / 4096, the division truncating toward zero.
static s32 WorldToGrid(FX_fx32 w) { return (w >> 4) / 4096; }

// ---------------------------------------------------------------- creation

FieldPlayerCore *FieldPlayerCore_Create(PlayerState *state, Field *field, const VEC_Vec *pos, u32 sex, HeapID heap) {
  FieldPlayerCore *core = (FieldPlayerCore *)QJL_HeapAlloc(heap, sizeof(FieldPlayerCore), TRUE);
  core->playerState = state;
  core->field = field;
  core->gameSystem = Field_GetGameSystem(field);
  // No previous keys, so the first diagonal press is treated as new.
  core->lastKeyDirH = core->lastKeyDirV = PLAYER_NO_KEY_DIR;
  core->sex = sex;
  FldActSys *sys = Field_GetActorSystem(field);
  const u16 stored = FieldPlayerState_GetObjCode(state);
  // The actor can outlive the core across a map change, so look for an existing one before making
  // another.
  FieldActor *a = sys ? FindPlayerFieldActor(sys) : nullptr;
  if (a) {
    // Kept over the map change: only moved.
    core->actor = a;
    // Grid and world position are stored separately and have to be set together. A world x of
    // 0x58000 gives grid x 5: the shift leaves 0x5800, and the division drops the remaining half.
    SetActorGPosX(a, WorldToGrid(pos->x));
    SetActorGPosY(a, WorldToGrid(pos->y));
    SetActorGPosZ(a, WorldToGrid(pos->z));
    SetActorWPosValue(a, pos);
    // With a stored code the kept actor goes on wearing what it has. Without one the look must
    // follow the saved state, which may have changed since the actor was made.
    if (stored == PLAYER_STORED_OBJCODE_NONE) FieldPlayerCore_InitModel(core);
  } else if (sys) {
    ZoneNPC e{};
    e.id = FLDACT_PLAYER_ID;
    // A stored code, set by FieldPlayerCore_ForceObjCode, takes precedence over the look that
    // belongs to the state.
    e.objCode = stored != PLAYER_STORED_OBJCODE_NONE
                    ? stored
                    : FieldPlayer_GetObjCodeByExState(sex, FieldPlayerState_GetExState(state));
    e.areaWidth = e.areaHeight = 0xFFFF;
    // x and z go in as grid cells cut to 16 bits, while the height stays a fixed-point world
    // value.
    ZoneNPC_SetGridPos(&e, (u16)WorldToGrid(pos->x), (u16)WorldToGrid(pos->z), pos->y);
    a = CreateNewActorByEntityNoWKOBJCODE(sys, &e, state->zoneId);
    core->actor = a;
  }
  // On failure the core is still returned, with a null actor. FieldPlayer_SyncState tests for
  // that; most accessors here hand the pointer straight on.
  if (a) SetActorFlag32(a, 1);
  else std::fprintf(stderr, "qzport: the player's actor could not be made in zone %u\n", (unsigned)state->zoneId);
  return core;
}

// The actor is not removed with the core. It belongs to the actor system, which is how the next
// FieldPlayerCore_Create can find it again.
void FieldPlayerCore_Free(FieldPlayerCore *core) { QJL_HeapFree(core); }

// ---------------------------------------------------------------- accessors

Field *FieldPlayerCore_GetField(FieldPlayerCore *core) { return core->field; }
FieldActor *FieldPlayerCore_GetActor(FieldPlayerCore *core) { return core->actor; }
GameSystem *FieldPlayerCore_GetGameSystem(FieldPlayerCore *core) { return core->gameSystem; }
PlayerState *FieldPlayerCore_GetPlayerState(FieldPlayerCore *core) { return core->playerState; }
u32 FieldPlayerCore_GetSex(FieldPlayerCore *core) { return core->sex; }
void FieldPlayerCore_SetMoveStatus(FieldPlayerCore *core, u32 status) { core->moveStatus = status; }
u32 FieldPlayerCore_GetMoveStatus(FieldPlayerCore *core) { return core->moveStatus; }
void FieldPlayerCore_ForceMoveObserveStatus(FieldPlayerCore *core, u32 status) { core->moveObserveStatus = status; }
u32 FieldPlayerCore_GetMoveObserveStatus(FieldPlayerCore *core) { return core->moveObserveStatus; }
u32 FieldPlayerCore_GetExState(FieldPlayerCore *core) { return FieldPlayerState_GetExState(core->playerState); }
void FieldPlayerCore_SetExState(FieldPlayerCore *core, u32 state) { core->playerState->exState = state; }
void FieldPlayerCore_SetRideEffect(FieldPlayerCore *core, FldEffTask *effect) { core->rideEffect = effect; }
FldEffTask *FieldPlayerCore_GetTerrainEffectTCB(FieldPlayerCore *core) { return core->rideEffect; }
u32 FieldPlayerCore_GetFaceDir(FieldPlayerCore *core) { return (u32)GetActorFaceDir(core->actor); }
void FieldPlayerCore_SetDirection(FieldPlayerCore *core, u32 dir) { CheckSetActorFaceDir(core->actor, (s32)dir); }
void FieldPlayerCore_GetWPos(FieldPlayerCore *core, VEC_Vec *out) { CopyActorWPos(core->actor, out); }
BOOL FieldPlayerCore_IsAcmdFinished(FieldPlayerCore *core) { return IsAllActorAcmdFinished(core->actor); }

void FieldPlayerCore_SetWPos(FieldPlayerCore *core, const VEC_Vec *pos) {
  FieldActor *a = core->actor;
  // The old cell has to be saved before the new one is written, or it would be lost. Going from
  // grid x 5 to world x 0x78000 leaves 5 as the initial position and 7 as the current one.
  SetActorInitialGPosX(a, GetGPosX(a));
  SetActorInitialGPosY(a, FldAct_GetGPosY(a));
  SetActorInitialGPosZ(a, GetGPosZ(a));
  SetActorGPosX(a, WorldToGrid(pos->x));
  SetActorGPosY(a, WorldToGrid(pos->y));
  SetActorGPosZ(a, WorldToGrid(pos->z));
  SetActorWPosValue(a, pos);
}

// ---------------------------------------------------------------- appearance

void FieldPlayerCore_ChangeObjCode(FieldPlayerCore *core, u32 code) {
  FieldActor *a = core->actor;
  FldActSys *sys = GetActorMModelSystem(a);
  // Through the plain look, so two special forms never need their
  // billboard resources at once.
  if (!IsBaseCode(code) && !IsBaseCode(FldAct_GetObjCode(a))) {
    FldAct_UpdateBlInfoForNewObjCode(a, FieldPlayer_GetObjCodeByExState(core->sex, PLAYER_EX_WALK));
    FldActSys_ForceFullSync(sys);
  }
  FldAct_SwapObjCode(a, code);
  // Synchronises at once, so the new look does not wait for a later update; the form steps rely on
  // this to finish in few calls.
  FldActSys_ForceFullSync(sys);
}

// Skips the change when the look is right already, which spares a needless swap and full sync,
// then records the state the look was chosen for.
static void InitModelCore(FieldPlayerCore *core, u32 exState) {
  const u32 code = FieldPlayer_GetObjCodeByExState(core->sex, exState);
  if (code != FldAct_GetObjCode(core->actor)) FieldPlayerCore_ChangeObjCode(core, code);
  FieldPlayerCore_SetExState(core, exState);
}

void FieldPlayerCore_InitModel(FieldPlayerCore *core) { InitModelCore(core, FieldPlayerCore_GetExState(core)); }

// The code is stored as well as worn, so an actor made on a later map gets the same look. The
// saved exState does not change.
void FieldPlayerCore_ForceObjCode(FieldPlayerCore *core, u32 code) {
  FieldPlayerCore_ChangeObjCode(core, code);
  FieldPlayerState_SetObjCode(core->playerState, (u16)code);
}

// Forgets the stored code but leaves the current look alone. The look follows the state again at
// the next FieldPlayerCore_InitModel or form change.
void FieldPlayerCore_ClearObjCode(FieldPlayerCore *core) {
  FieldPlayerState_SetObjCode(core->playerState, PLAYER_STORED_OBJCODE_NONE);
}

static u32 SlotCode(FieldPlayerCore *core, u32 slot) { return FieldPlayer_GetObjCodeByForme(core->sex, slot); }

static void ChangeToSlotWhenDifferent(FieldPlayerCore *core, u32 slot) {
  const u32 code = SlotCode(core, slot);
  if (code != FldAct_GetObjCode(core->actor)) FieldPlayerCore_ChangeObjCode(core, code);
}

void FieldPlayerCore_SetFormSlotModel(FieldPlayerCore *core, u32 slot) {
  ChangeToSlotWhenDifferent(core, slot);
  // Restarts the count, so FieldPlayerCore_WaitModelReady waits for the new look and is not
  // satisfied by an earlier one.
  core->modelWait = 0;
}

static BOOL BillboardExists(FieldActor *a) { return FldAct_GetBillboardActorIdx(a, 0) != BILLBOARD_NONE; }

// Returns TRUE one call later than the billboard appears: the first call that finds it counts
// modelWait to 1 and still says FALSE, the second says TRUE. Calls made without a billboard do not
// count.
BOOL FieldPlayerCore_WaitModelReady(FieldPlayerCore *core) {
  if (!BillboardExists(core->actor)) return FALSE;
  if (core->modelWait >= 1) return TRUE;
  core->modelWait++;
  return FALSE;
}

// Works back from the look the actor wears, ignoring the saved state. The result is a slot index,
// or PLAYER_FORM_NONE for a look outside the table.
u32 FieldPlayerCore_DeriveExState(FieldPlayerCore *core) {
  return FieldPlayer_GetExStateByObjCode(FldAct_GetObjCode(core->actor));
}

BOOL FieldPlayerCore_CheckFormModel(FieldPlayerCore *core) {
  return FieldPlayerCore_DeriveExState(core) != PLAYER_FORM_NONE;
}

BOOL FieldPlayerCore_CheckAnimePaused(FieldPlayerCore *core) {
  FieldActor *a = core->actor;
  // Two ways to be paused: the actor's command reports it and the entry hook flag is 1, or else
  // the last command of the billboard animation is the pause command. Without a billboard the
  // second way cannot apply.
  if (FieldAcmdTCB_CheckAnimePaused(a) && FldBillboardActor_GetEntryHookFlag(a) == 1) return TRUE;
  FldBillboardActorSys *m = FldAct_GetFieldBillboardActor(a);
  BillboardActorSys *bb = m ? FieldBillboardActor_GetBillboardActorSys(m) : nullptr;
  if (!bb || !BillboardExists(a)) return FALSE;
  u16 cmd;
  return BillboardActorSys_GetActorLastCmd(bb, (u16)FldAct_GetBillboardActorIdx(a, 0), &cmd) &&
         cmd == ANIME_CMD_PAUSED;
}

// ---------------------------------------------------------------- keys

u32 GetMoveDirHByKey(u32 keys) {
  // Left wins when both are held, as up does in the vertical counterpart.
  if (keys & KEY_LEFT) return DIR_LEFT;
  if (keys & KEY_RIGHT) return DIR_RIGHT;
  return PLAYER_NO_KEY_DIR;
}

u32 GetMoveDirVByKey(u32 keys) {
  if (keys & KEY_UP) return DIR_UP;
  if (keys & KEY_DOWN) return DIR_DOWN;
  return PLAYER_NO_KEY_DIR;
}

// Reduces held keys to one direction. With a diagonal, the newly pressed axis wins: walking left
// and adding up gives up, since v differs from lastKeyDirV; walking up and adding left gives left,
// since v is unchanged.
static u32 GetMoveDirByKey_(FieldPlayerCore *core, u32 keys) {
  const u32 h = GetMoveDirHByKey(keys), v = GetMoveDirVByKey(keys);
  if (h == PLAYER_NO_KEY_DIR) return v;
  if (v == PLAYER_NO_KEY_DIR) return h;
  const u32 m = (u32)GetActorMotionDir(core->actor);
  if (m == PLAYER_NO_KEY_DIR) return v;
  // The same two keys as before: carry on along the axis already in motion, or the player would
  // zigzag between the two on successive steps.
  if (h == core->lastKeyDirH && v == core->lastKeyDirV) {
    if (m == v) return v;
    if (m == h) return h;
  }
  return v != core->lastKeyDirV ? v : h;
}

u32 FieldPlayerCore_GetMoveDirByKey(FieldPlayerCore *core, u32 heldKeys) { return GetMoveDirByKey_(core, heldKeys); }

// Remembers the keys for the next comparison. It has to run after the direction for this step was
// taken; earlier, a newly pressed key would already look old.
void FieldPlayerCore_CalcSeparateKeyDirs(FieldPlayerCore *core, u32 heldKeys) {
  core->lastKeyDirH = (u16)GetMoveDirHByKey(heldKeys);
  core->lastKeyDirV = (u16)GetMoveDirVByKey(heldKeys);
}

// ---------------------------------------------------------------- move observe status

static void UpdateActionStatusObserver_game(FieldPlayerCore *core) {
  FieldActor *a = core->actor;
  const u32 p = core->moveObserveStatus, s = core->moveStatus;
  // Cases not handled below end as NONE, for example an actor busy with a command while the move
  // status is neither moving nor turning.
  core->moveObserveStatus = PLAYER_OBSERVE_NONE;
  if (IsAllActorAcmdFinished(a)) {
    // The end is reported for a single update: STARTED or RUNNING becomes ENDED, and ENDED becomes
    // NONE. If no step had been observed, there is nothing to end.
    if (FldAct_CheckAcmdEnd(a) && (s == PLAYER_MOVE_MOVING || s == PLAYER_MOVE_TURNING) && p != PLAYER_OBSERVE_NONE)
      core->moveObserveStatus = p == PLAYER_OBSERVE_ENDED ? PLAYER_OBSERVE_NONE : PLAYER_OBSERVE_ENDED;
  } else if (s == PLAYER_MOVE_MOVING) {
    // The first update of a step gives STARTED, later ones RUNNING. After ENDED or NONE a new step
    // begins with STARTED again, so consecutive steps stay distinguishable.
    core->moveObserveStatus =
        p == PLAYER_OBSERVE_STARTED || p == PLAYER_OBSERVE_RUNNING ? PLAYER_OBSERVE_RUNNING : PLAYER_OBSERVE_STARTED;
  } else if (s == PLAYER_MOVE_TURNING) {
    // A turn has no STARTED phase, so checks that wait for the start of a step do not react to it.
    core->moveObserveStatus = PLAYER_OBSERVE_RUNNING;
  }
}

// The general update runs first and may be overridden. For a step already over, with a previous
// status of NONE, it would leave NONE.
void FieldPlayerCore_UpdateActionStatusObserver(FieldPlayerCore *core) {
  UpdateActionStatusObserver_game(core);
  // A one-frame step starts and ends within one frame: without this the
  // step checks would never see it end at the host's fast walking speeds.
  if (PortAcmd_TakeStep1F(core->actor) && core->moveStatus == PLAYER_MOVE_MOVING &&
      IsAllActorAcmdFinished(core->actor))
    core->moveObserveStatus = PLAYER_OBSERVE_ENDED;
}

// ---------------------------------------------------------------- special sequences

static void ReqSyncBGM(FieldPlayerCore *core) {
  GameData *gd = GSYS_GetGameData(core->gameSystem);
  // Callers write the new exState before this, so that the sound system sees the form being
  // entered.
  FieldSnd_SetBGMOnPlayerExStateChange(GameData_GetFieldSoundSystem(gd), gd, Field_GetPlayerStateZoneID(core->field));
}

// seqDone is what ends a sequence. The FALSE is the step's return value and tells RunFormSteps to
// stop looping for this call.
static BOOL Done(FieldPlayerCore *core) {
  core->seqDone = 1;
  return FALSE;
}

static BOOL CheckDrawProcReady(FieldPlayerCore *core) { return BillboardExists(core->actor); }

static void StartRideEffect(FieldPlayerCore *core) {
  // Going from surfing to diving keeps the effect that is already running instead of starting a
  // second one.
  if (core->rideEffect) return;
  FieldActor *a = core->actor;
  VEC_Vec pos;
  CopyActorWPos(a, &pos);
  core->rideEffect = FldeffSurfVoskel_Start(Field_GetFieldEffects(core->field), (u32)GetActorFaceDir(a), &pos, a, 1);
}

// The first step of a slot change to target code t.
static BOOL ChangeToFormSlot(FieldPlayerCore *core, u32 t) {
  const u32 now = FldAct_GetObjCode(core->actor);
  if (now == t) return Done(core);
  // From the plain look the target can be set directly, and the second step is not needed.
  if (IsBaseCode(now)) {
    FieldPlayerCore_ChangeObjCode(core, t);
    return Done(core);
  }
  // From another special look the change takes two calls: this one puts on the plain look and
  // moves seqStep to 1, the next goes through FinishFormSlotChange.
  FieldPlayerCore_ChangeObjCode(core, SlotCode(core, 0));
  core->seqStep++;
  return FALSE;
}

// The second step: once the plain look is drawn, the target look.
static BOOL FinishFormSlotChange(FieldPlayerCore *core, u32 t) {
  // seqStep is not advanced, so the same step is tried again on the next call until the billboard
  // exists.
  if (!CheckDrawProcReady(core)) return FALSE;
  FieldPlayerCore_ChangeObjCode(core, t);
  return Done(core);
}

static BOOL ExStateChangeFunc_NONE(FieldPlayerCore *core) {
  ChangeToSlotWhenDifferent(core, 0);
  FieldPlayerCore_SetExState(core, PLAYER_EX_WALK);
  ReqSyncBGM(core);
  if (core->rideEffect) {
    FieldEffects_DeleteObject(core->rideEffect);
    // Must be cleared along with the deletion: StartRideEffect takes a non-null pointer for a
    // running effect and would start none.
    core->rideEffect = nullptr;
  }
  const VEC_Vec zero = {0, 0, 0};
  // A draw offset from the former form would otherwise shift the walking player.
  FldAct_SetOuterDrawOffset(core->actor, &zero);
  return Done(core);
}

// State and music change in the first step, before the look is complete, so for one or more calls
// the player may count as cycling in the plain look.
static BOOL ExStateChangeFunc_CYCLING(FieldPlayerCore *core) {
  FieldPlayerCore_SetExState(core, PLAYER_EX_CYCLE);
  ReqSyncBGM(core);
  return ChangeToFormSlot(core, SlotCode(core, SLOT_CYCLING));
}
static BOOL FormStepCycleDone(FieldPlayerCore *core) { return FinishFormSlotChange(core, SlotCode(core, SLOT_CYCLING)); }

// A single step: the pass through the plain look, where needed, happens inside
// FieldPlayerCore_ChangeObjCode.
static BOOL ExStateChangeFunc_SURF(FieldPlayerCore *core) {
  ChangeToSlotWhenDifferent(core, SLOT_SURF);
  if (FieldPlayerCore_GetExState(core) != PLAYER_EX_SURF) FieldPlayerCore_SetExState(core, PLAYER_EX_SURF);
  ReqSyncBGM(core);
  StartRideEffect(core);
  return Done(core);
}

static BOOL ExStateChangeFunc_DIVE(FieldPlayerCore *core) {
  ChangeToSlotWhenDifferent(core, SLOT_DIVE);
  if (FieldPlayerCore_GetExState(core) != PLAYER_EX_DIVE) FieldPlayerCore_SetExState(core, PLAYER_EX_DIVE);
  // Has to come before the wake is switched off below, since that call uses rideEffect. Unlike
  // surfing, this step requests no music change.
  StartRideEffect(core);
  FldeffBubble_Start(core->actor, Field_GetFieldEffects(core->field));
  FldeffSurfVoskel_SetWakeEnabled(core->rideEffect, FALSE);
  return Done(core);
}

// The look that belongs to the saved state. The slot steps for poses leave exState alone, and that
// is what lets this row bring back the form worn before.
static u32 RestoreTarget(FieldPlayerCore *core) {
  return FieldPlayer_GetObjCodeByExState(core->sex, FieldPlayerCore_GetExState(core));
}
static BOOL FormStepRestoreModel(FieldPlayerCore *core) { return ChangeToFormSlot(core, RestoreTarget(core)); }
static BOOL FormStepRestoreModelDone(FieldPlayerCore *core) { return FinishFormSlotChange(core, RestoreTarget(core)); }

// The slot is a template argument, so each instance is a plain function that fits the step table.
template <u32 Slot>
static BOOL FormStepSlot(FieldPlayerCore *core) {
  return ChangeToFormSlot(core, SlotCode(core, Slot));
}
template <u32 Slot>
static BOOL FormStepSlotDone(FieldPlayerCore *core) {
  return FinishFormSlotChange(core, SlotCode(core, Slot));
}

// Fishing from the water: the pose looks at whoever stands below.
static void Slot8CheckBelow(FieldPlayerCore *core) {
  // Waits until the look is in place. If the change goes through the plain look, the first step
  // leaves seqDone at 0 and the check happens after the second.
  if (core->seqDone != 1 || FieldPlayerCore_GetExState(core) != PLAYER_EX_SURF) return;
  FieldActor *a = core->actor;
  // z + 1 is the neighbouring tile one row below; whether someone stands there selects state 1 or
  // 0.
  FieldActor *below = GetFirstActorOnGPos(GetActorMModelSystem(a), GetGPosX(a), GetGPosZ(a) + 1, FALSE);
  RailActorAnim_SetState(a, below ? 1 : 0);
}
static BOOL FormStepSlot8(FieldPlayerCore *core) {
  const BOOL r = ChangeToFormSlot(core, SlotCode(core, 8));
  Slot8CheckBelow(core);
  return r;
}
static BOOL FormStepSlot8Done(FieldPlayerCore *core) {
  const BOOL r = FinishFormSlotChange(core, SlotCode(core, 8));
  Slot8CheckBelow(core);
  return r;
}

// The row is the bit number in specialSeqMask, the column is seqStep, and a null entry marks a
// change done in one step. Rows are not slots: row 7 uses slot 9 and row 9 uses slot 8. Reordering
// rows changes what the mask bits mean.
QZ_MACHDATA PlayerSeqStep PLAYER_EXSTATE_CHANGE_VTABLES[PLAYER_EXSTATE_ROWS][2] = {
    {ExStateChangeFunc_NONE, nullptr},
    {ExStateChangeFunc_CYCLING, FormStepCycleDone},
    {ExStateChangeFunc_SURF, nullptr},
    {FormStepRestoreModel, FormStepRestoreModelDone},
    {FormStepSlot<4>, FormStepSlotDone<4>},
    {FormStepSlot<5>, FormStepSlotDone<5>},
    {FormStepSlot<6>, FormStepSlotDone<6>},
    {FormStepSlot<9>, FormStepSlotDone<9>},
    {ExStateChangeFunc_DIVE, nullptr},
    {FormStepSlot8, FormStepSlot8Done},
};

// Only records the request; the steps run later. Clearing the progress fields drops a sequence
// still under way, and without it a finished one would make the new request look done.
void FieldPlayerCore_SetSpecialSeq(FieldPlayerCore *core, u32 mask) {
  core->specialSeqMask = mask;
  core->modelWait = 0;
  core->seqStep = 0;
  core->seqDone = 0;
}

// The lowest bit wins and the others are ignored: mask 0x14 has bits 2 and 4 and gives row 2. An
// empty mask gives PLAYER_EXSTATE_ROWS, which is not a valid row.
static u32 GetLowestFormSlot(u32 mask) {
  for (u32 i = 0; i < PLAYER_EXSTATE_ROWS; i++)
    if (mask & (1u << i)) return i;
  return PLAYER_EXSTATE_ROWS;
}

static s16 RunFormSteps(FieldPlayerCore *core, u32 row) {
  while (core->seqDone == 0) {
    PlayerSeqStep step = core->seqStep < 2 ? PLAYER_EXSTATE_CHANGE_VTABLES[row][core->seqStep] : nullptr;
    // A row without its next step has nothing more to do.
    if (!step) {
      core->seqDone = 1;
      break;
    }
    // FALSE ends this call, not the sequence; progress is kept in seqStep and seqDone. The steps
    // in the table all return FALSE, so a call runs at most one of them.
    if (!step(core)) break;
  }
  return core->seqDone;
}

// TRUE with nothing requested, so a waiting caller is not held up. After the end seqDone stays 1,
// and further calls return TRUE without running a step.
BOOL FieldPlayerCore_StepFormChange(FieldPlayerCore *core) {
  const u32 row = GetLowestFormSlot(core->specialSeqMask);
  if (row == PLAYER_EXSTATE_ROWS) return TRUE;
  return RunFormSteps(core, row) == 1;
}

s32 FieldPlayerCore_FinishFormChange(FieldPlayerCore *core) {
  const u32 row = GetLowestFormSlot(core->specialSeqMask);
  // With an empty mask the row count comes back instead of seqDone.
  if (row == PLAYER_EXSTATE_ROWS) return (s32)row;
  // The looks were synchronised as they changed, so a row ends in a call
  // or two; one whose billboard never appears is given up on.
  for (u32 tries = 0; RunFormSteps(core, row) != 1; tries++) {
    if (tries == FORM_CHANGE_TRIES) {
      std::fprintf(stderr, "qzport: the player's form change %u found no billboard; it ends here\n", (unsigned)row);
      // Ends the loop: the next RunFormSteps sees seqDone at 1 and returns it without running a
      // step. The target look has not been put on in that case.
      core->seqDone = 1;
    }
  }
  return core->seqDone;
}

} // namespace QZ_NS
