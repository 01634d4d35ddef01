// The player's core: the actor he walks as, the form he shows and the rows
// of steps that change it one frame at a time, the key direction of the
// frame, and the move and observe status the field's events read.
#include "m1/field_player_core.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/actor_terrain_effect.h"
#include "m1/billboard_sys.h"
#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"
#include "m1/field_billboard_actor.h"
#include "m1/fieldmap.h"
#include "m1/field_snd.h"
#include "m1/game_data.h"
#include "m1/game_system.h"

namespace QZ_NS {

// Indexed by sex, then by form slot. Each entry pairs a sprite code with the ex state it stands
// for, and the contents come from the asset named below. Slot numbers index this table, while row
// numbers index the step table that follows, and the two differ in places.
QZ_MACHDATA PlayerSprite PLAYER_SPRITE_MAP[PLAYER_SEXES][PLAYER_FORM_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "field_player_PLAYER_SPRITE_MAP", PLAYER_SPRITE_MAP, "u16*2")

QZ_MACHDATA PlayerExStateChangeRow PLAYER_EXSTATE_CHANGE_VTABLES[PLAYER_EXSTATE_CHANGE_ROWS] = {
    {{FieldPlayerCore_ExStateChangeFunc_NONE, nullptr}},
    {{FieldPlayerCore_ExStateChangeFunc_CYCLING, FieldPlayerCore_FormStepCycleDone}},
    {{FieldPlayerCore_ExStateChangeFunc_SURF, nullptr}},
    {{FieldPlayerCore_FormStepRestoreModel, FieldPlayerCore_FormStepRestoreModelDone}},
    {{FieldPlayerCore_FormStepSlot4, FieldPlayerCore_FormStepSlot4Done}},
    {{FieldPlayerCore_FormStepSlot5, FieldPlayerCore_FormStepSlot5Done}},
    {{FieldPlayerCore_FormStepSlot6, FieldPlayerCore_FormStepSlot6Done}},
    {{FieldPlayerCore_FormStepSlot9, FieldPlayerCore_FormStepSlot9Done}},
    {{FieldPlayerCore_ExStateChangeFunc_DIVE, nullptr}},
    {{FieldPlayerCore_FormStepSlot8, FieldPlayerCore_FormStepSlot8Done}},
};

namespace {

// The two base codes are the ones a sprite change may start from or go to directly. A change
// between two other codes takes a detour, as FieldPlayerCore_ChangeObjCode does.
enum : u32 { SURF_EFFECT_FOLLOW_BOBBING = 1, BASE_OBJCODE_A = 1, BASE_OBJCODE_B = 4, LAST_ANIM_CMD_END = 0x3FFF };

// World position to tile: the shift divides by 16 units a tile and the division drops the 12
// fraction bits. 0x28000, or 40.0, gives 0x2800 and then tile 2. The division rounds toward zero,
// so -8.0 gives tile 0 and not -1.
FX_fx32 GridOf(FX_fx32 w) { return (w >> 4) / 4096; }

BOOL IsBaseCode(u16 code) { return code == BASE_OBJCODE_A || code == BASE_OBJCODE_B; }

u16 SlotCode(FieldPlayerCore *core, u32 slot) { return FieldPlayer_GetObjCodeByForme(core->sex, slot); }

// Skips the change when the sprite is already right, which spares the full sync that
// FieldPlayerCore_ChangeObjCode forces.
void ChangeIfDifferent(FieldPlayerCore *core, u16 code) {
  if (FldAct_GetObjCode(core->actor) != code) FieldPlayerCore_ChangeObjCode(core, code);
}

// An index of FLDBB_NONE means that the actor has no billboard at the moment, so the waiting steps
// have to try again.
BOOL BillboardExists(FldActor *actor) { return FldAct_GetBlActIdx(actor, 0) != FLDBB_NONE; }

// At most one ride effect is held at a time. Going from surfing to diving therefore keeps the
// object already running, and a new one starts only after the on-foot step has deleted and cleared
// the old.
void StartRideEffect(FieldPlayerCore *core) {
  if (core->rideEffect) return;
  FldActor *a = core->actor;
  core->rideEffect = FldeffSurfVoskel_Start(Field_GetFieldEffects(core->field), (u32)GetActorFaceDir(a),
                                            GetMModelWPosPtr(a), a, SURF_EFFECT_FOLLOW_BOBBING);
}

// The slot rows: the first step changes to the slot's code (through the
// on-foot code when both are special), the second waits for the billboard.
BOOL SlotStep(FieldPlayerCore *core, u32 slot) {
  // TRUE means that the code is in place and the done flag is set. Otherwise only the on-foot code
  // has been put on, and moving the index lets the next call run the second step.
  if (FieldPlayerCore_ChangeToFormSlot(core, slot) != TRUE) core->stepIndex++;
  return FALSE;
}

BOOL SlotDone(FieldPlayerCore *core, u32 slot) {
  // The result is dropped on purpose: completion is read from the done flag. While the billboard
  // is missing the index stays put, so the same step is tried again on the next call.
  FieldPlayerCore_FinishFormSlotChange(core, slot);
  return FALSE;
}

}  // namespace

// The mask keeps the sex within two values, and a slot beyond the table falls back to slot 0.
u16 FieldPlayer_GetObjCodeByForme(u32 sex, u32 slot) {
  return PLAYER_SPRITE_MAP[sex & 1][slot < PLAYER_FORM_SLOTS ? slot : 0].objCode;
}

// Searches by the state stored in each entry and not by slot, and the first match wins. A state
// that no entry has gives base code A for either sex.
u16 FieldPlayer_GetObjCodeByExState(u32 sex, u32 exState) {
  for (const PlayerSprite &s : PLAYER_SPRITE_MAP[sex & 1])
    if (s.exState == exState) return s.objCode;
  return BASE_OBJCODE_A;
}

// The answer is the slot index, not the ex state stored in the entry. Both sexes are searched, so
// the code alone is enough.
u32 FieldPlayer_GetExStateByObjCode(u16 code) {
  for (const auto &sex : PLAYER_SPRITE_MAP)
    for (u32 slot = 0; slot < PLAYER_FORM_SLOTS; slot++)
      if (sex[slot].objCode == code) return slot;
  return PLAYER_FORM_NONE;
}

FieldPlayerCore *FieldPlayerCore_Create(PlayerState *state, Field *field, const VEC_Vec *pos, u32 sex, HeapID heap) {
  auto *core = (FieldPlayerCore *)QJL_HeapAllocate(heap, sizeof(FieldPlayerCore), TRUE, __FILE_NAME__, __LINE__);
  core->playerState = state;
  core->field = field;
  core->gsys = Field_GetGameSystem(field);
  // With no previous direction, the first key held counts as newly pressed in
  // FieldPlayerCore_ResolveKeyDir.
  core->prevDirH = GRID_DIR_NONE;
  core->prevDirV = GRID_DIR_NONE;
  core->sex = sex;
  FldActSys *sys = Field_GetActorSystem(field);
  // The actor system may already hold the player's actor. It is then moved to the new position; a
  // second one under the same id is not made.
  FldActor *actor = FindFieldActor(sys, FLDACT_PLAYER_ID);
  const u16 forced = FieldPlayerState_GetObjCode(state);
  if (actor) {
    // Has to be set before FieldPlayerCore_InitModel, which reads the sprite code through
    // core->actor.
    core->actor = actor;
    SetActorGPosX(actor, GridOf(pos->x));
    SetActorGPosY(actor, GridOf(pos->y));
    SetActorGPosZ(actor, GridOf(pos->z));
    SetActorWPosValue(actor, pos);
    // With a forced code set, the actor found keeps the sprite it has; otherwise the sprite is
    // matched to the stored ex state.
    if (forced == PLAYER_NO_FORCED_OBJCODE) FieldPlayerCore_InitModel(core);
  } else {
    ZoneNPC header{};
    header.uniqueId = FLDACT_PLAYER_ID;
    // A forced code takes precedence over the one that belongs to the ex state.
    header.objCode =
        forced != PLAYER_NO_FORCED_OBJCODE ? forced : FieldPlayer_GetObjCodeByExState(sex, FieldPlayerState_GetExState(state));
    header.walkWidth = 0xFFFF;
    header.walkHeight = 0xFFFF;
    header.posKind = ZONE_NPC_GRID;
    // x and z go in as tiles, but the height below stays in fx32.
    header.gx = (u16)GridOf(pos->x);
    header.gz = (u16)GridOf(pos->z);
    header.y = pos->y;
    core->actor = CreateNewActorByEntityNoWKOBJCODE(sys, &header, PlayerState_GetZoneID(state));
  }
  if (core->actor) SetActorFlag32(core->actor, TRUE);
  return core;
}

// Releases the core's own block only. The actor, the player state and the ride effect are not
// released here.
void FieldPlayerCore_Free(FieldPlayerCore *core) { QJL_HeapFree(core); }

FldActor *FieldPlayerCore_GetActor(FieldPlayerCore *core) { return core->actor; }
Field *FieldPlayerCore_GetField(FieldPlayerCore *core) { return core->field; }
GSYS *FieldPlayerCore_GetGameSystem(FieldPlayerCore *core) { return core->gsys; }
PlayerState *FieldPlayerCore_GetPlayerState(FieldPlayerCore *core) { return core->playerState; }
u32 FieldPlayerCore_GetSex(FieldPlayerCore *core) { return core->sex; }
void FieldPlayerCore_GetWPos(FieldPlayerCore *core, VEC_Vec *out) { CopyActorWPos(core->actor, out); }

void FieldPlayerCore_SetWPos(FieldPlayerCore *core, const VEC_Vec *pos) {
  FldActor *a = core->actor;
  // The current tile is saved into the initial fields before the new one is written; in the other
  // order the tile being left would be lost. Tile and world position are then set together so that
  // they agree.
  SetActorInitialGPosX(a, GetGPosX(a));
  SetActorInitialGPosY(a, FldAct_GetGPosY(a));
  SetActorInitialGPosZ(a, GetGPosZ(a));
  SetActorGPosX(a, GridOf(pos->x));
  SetActorGPosY(a, GridOf(pos->y));
  SetActorGPosZ(a, GridOf(pos->z));
  SetActorWPosValue(a, pos);
}

s32 FieldPlayerCore_GetFaceDir(FieldPlayerCore *core) { return GetActorFaceDir(core->actor); }
void FieldPlayerCore_SetDirection(FieldPlayerCore *core, s32 dir) { CheckSetActorFaceDir(core->actor, dir); }
u32 FieldPlayerCore_GetExState(FieldPlayerCore *core) { return FieldPlayerState_GetExState(core->playerState); }
void FieldPlayerCore_SetExState(FieldPlayerCore *core, u32 exState) { SetPlayerSpecialState(core->playerState, exState); }
void FieldPlayerCore_SetMoveStatus(FieldPlayerCore *core, u32 status) { core->moveStatus = status; }
u32 FieldPlayerCore_GetMoveStatus(FieldPlayerCore *core) { return core->moveStatus; }
// Also sets what the next observer update takes as the previous status, and so whether that update
// reports a start or an end.
void FieldPlayerCore_ForceMoveObserveStatus(FieldPlayerCore *core, u32 status) { core->observeStatus = status; }
u32 FieldPlayerCore_GetMoveObserveStatus(FieldPlayerCore *core) { return core->observeStatus; }
void FieldPlayerCore_SetRideEffect(FieldPlayerCore *core, FieldTerrainEffectTCB *task) { core->rideEffect = task; }
FieldTerrainEffectTCB *FieldPlayerCore_GetTerrainEffectTCB(FieldPlayerCore *core) { return core->rideEffect; }
BOOL FieldPlayerCore_IsAcmdFinished(FieldPlayerCore *core) { return IsAllActorAcmdFinished(core->actor); }

// A change between two special codes passes through the sex's on-foot code,
// so that the billboard's material is rebuilt from a known base.
void FieldPlayerCore_ChangeObjCode(FieldPlayerCore *core, u16 code) {
  FldActor *a = core->actor;
  FldActSys *sys = GetActorMModelSystem(a);
  // The detour is needed only if neither the code on show nor the new one is a base code. From
  // surfing to cycling it is taken; from on foot to cycling it is not.
  if (!IsBaseCode(code) && !IsBaseCode(FldAct_GetObjCode(a))) {
    FldAct_UpdateBlInfoForNewObjCode(a, FieldPlayer_GetObjCodeByExState(core->sex, PLAYER_EXSTATE_NONE));
    // Syncing here applies the on-foot code before the second change replaces it. Without it the
    // two changes would run together and the detour would have no effect.
    FldActSys_ForceFullSync(sys);
  }
  FldAct_ChangeBlActObjCode(a, code);
  FldActSys_ForceFullSync(sys);
}

void FieldPlayerCore_ForceObjCode(FieldPlayerCore *core, u16 code) {
  FieldPlayerCore_ChangeObjCode(core, code);
  FieldPlayerState_SetObjCode(core->playerState, code);
}

void FieldPlayerCore_ClearObjCode(FieldPlayerCore *core) {
  FieldPlayerState_SetObjCode(core->playerState, PLAYER_NO_FORCED_OBJCODE);
}

void FieldPlayerCore_InitModel(FieldPlayerCore *core) { FieldPlayerCore_InitModelCore(core, FieldPlayerCore_GetExState(core)); }

// Sets sprite and state directly, without the form rows, so no music is requested and no ride
// effect is started or removed.
void FieldPlayerCore_InitModelCore(FieldPlayerCore *core, u32 exState) {
  ChangeIfDifferent(core, FieldPlayer_GetObjCodeByExState(core->sex, exState));
  FieldPlayerCore_SetExState(core, exState);
}

void FieldPlayerCore_SetFormSlotModel(FieldPlayerCore *core, u32 slot) {
  ChangeIfDifferent(core, SlotCode(core, slot));
  // The new sprite has to be waited for afresh, so FieldPlayerCore_WaitModelReady starts counting
  // again.
  core->readyCounter = 0;
}

BOOL FieldPlayerCore_IsBaseFormeObjCode(FieldPlayerCore *core) { return IsBaseCode(FldAct_GetObjCode(core->actor)); }
BOOL FieldPlayerCore_CheckFormModel(FieldPlayerCore *core) { return FieldPlayerCore_DeriveExState(core) != PLAYER_FORM_NONE; }
// Works back from the sprite on show, not from the player state, so during a pose the two can
// differ. PLAYER_FORM_NONE means that the sprite is in neither sex's table.
u32 FieldPlayerCore_DeriveExState(FieldPlayerCore *core) { return FieldPlayer_GetExStateByObjCode(FldAct_GetObjCode(core->actor)); }
BOOL FieldPlayerCore_CheckDrawProcReady(FieldPlayerCore *core) { return BillboardExists(core->actor); }

// The first call that finds the billboard raises the counter from 0 to 1 and still answers FALSE;
// the next answers TRUE. The counter then stays at 1 until a new sequence or slot model resets it.
BOOL FieldPlayerCore_WaitModelReady(FieldPlayerCore *core) {
  if (!BillboardExists(core->actor)) return FALSE;
  if (core->readyCounter == 1) return TRUE;
  core->readyCounter++;
  return FALSE;
}

BOOL FieldPlayerCore_CheckAnimePaused(FieldPlayerCore *core) {
  FldActor *a = core->actor;
  // There are two ways to count as paused: the actor's command has paused the animation while the
  // billboard mode is 1, or, failing that, the last animation command read from the billboard is
  // the end marker.
  if (FieldAcmdTCB_CheckAnimePaused(a) && FldActSys_GetBlActMode(a) == 1) return TRUE;
  const u16 index = FldAct_GetBlActIdx(a, 0);
  auto *bb = (FldBillboardActor *)FldAct_GetFieldBlAct(a);
  u16 last = 0;
  return index != FLDBB_NONE && bb && BlActSys_GetActorLastCmd(bb->billboards, index, &last) &&
         last == LAST_ANIM_CMD_END;
}

// A new request wipes all progress, including the done flag. A sequence still under way is dropped
// where it stands, not finished first.
void FieldPlayerCore_SetSpecialSeq(FieldPlayerCore *core, u32 bits) {
  core->specialSeq = bits;
  core->readyCounter = 0;
  core->stepIndex = 0;
  core->done = 0;
}

// Only one row runs per request. Bits 0x06 give row 1, and the bit for row 2 is not visited
// afterwards, because the mask is never reduced as rows finish.
u32 FieldPlayerCore_GetLowestFormSlot(u32 bits) {
  for (u32 slot = 0; slot < PLAYER_EXSTATE_CHANGE_ROWS; slot++)
    if (bits & (1u << slot)) return slot;
  return PLAYER_FORM_NONE;
}

// Every step answers 0, so one step runs a call.
s16 FieldPlayerCore_RunFormSteps(FieldPlayerCore *core, u32 row) {
  // A finished sequence does not run its steps again; FieldPlayerCore_SetSpecialSeq has to clear
  // the flag first.
  if (core->done) return core->done;
  const PlayerExStateChangeRow &r = PLAYER_EXSTATE_CHANGE_VTABLES[row];
  // The null test covers the rows with a single step, which have nothing at index 1. A two-step
  // row takes at least two calls when the first step had to detour: one puts on the on-foot code,
  // a later one the wanted code.
  while (core->stepIndex >= 0 && core->stepIndex < 2 && r.steps[core->stepIndex] &&
         r.steps[core->stepIndex](core) == TRUE) {
  }
  return core->done;
}

BOOL FieldPlayerCore_StepFormChange(FieldPlayerCore *core) {
  const u32 slot = FieldPlayerCore_GetLowestFormSlot(core->specialSeq);
  // With no row requested there is nothing to wait for, so a caller polling until TRUE is let go
  // at once.
  if (slot >= PLAYER_FORM_NONE) return TRUE;
  return FieldPlayerCore_RunFormSteps(core, slot) == 1;
}

u32 FieldPlayerCore_FinishFormChange(FieldPlayerCore *core) {
  const u32 slot = FieldPlayerCore_GetLowestFormSlot(core->specialSeq);
  // A slot outside the table is handed back as it is, before it can be used as a row index.
  if (slot > 9) return slot;
  // A row whose steps ran out without finishing would never end.
  for (int guard = 0; guard < 16 && !core->done; guard++) FieldPlayerCore_RunFormSteps(core, slot);
  // 1 means finished. 0 means that the tries ran out, as when the billboard does not appear during
  // this call.
  return (u32)core->done;
}

BOOL FieldPlayerCore_CheckSpecialObjCode(FieldPlayerCore *core, u16 code) {
  const u16 now = FldAct_GetObjCode(core->actor);
  // Surfing to cycling ends here: the on-foot code goes on and FALSE asks for a second step. On
  // foot to cycling passes this test, changes directly and is done in the same call, as is a code
  // that is already showing.
  if (code != now && !IsBaseCode(now)) {
    FieldPlayerCore_ChangeObjCode(core, SlotCode(core, 0));
    return FALSE;
  }
  if (code != now) FieldPlayerCore_ChangeObjCode(core, code);
  // Set here so that a caller that gets TRUE need not move to its waiting step.
  core->done = 1;
  return TRUE;
}

BOOL FieldPlayerCore_ChangeToFormSlot(FieldPlayerCore *core, u32 slot) {
  return FieldPlayerCore_CheckSpecialObjCode(core, SlotCode(core, slot));
}

BOOL FieldPlayerCore_FinishFormSlotChange(FieldPlayerCore *core, u32 slot) {
  // Waits for the billboard of the on-foot code put on by the first step. Until it exists, nothing
  // changes and the done flag stays clear.
  if (!FieldPlayerCore_CheckDrawProcReady(core)) return FALSE;
  FieldPlayerCore_ChangeObjCode(core, SlotCode(core, slot));
  core->done = 1;
  return TRUE;
}

BOOL FieldPlayerCore_ExStateChangeFunc_NONE(FieldPlayerCore *core) {
  ChangeIfDifferent(core, SlotCode(core, 0));
  // The state is written before the music request, so that the request is made with the new state
  // in place. The cycling and surf steps keep the same order.
  FieldPlayerCore_SetExState(core, PLAYER_EXSTATE_NONE);
  FieldPlayerCore_ReqSyncBGM(core);
  if (core->rideEffect) {
    FieldEffects_DeleteObject(core->rideEffect);
    // Clearing the pointer is what lets StartRideEffect make a new effect the next time.
    core->rideEffect = nullptr;
  }
  const VEC_Vec none = {0, 0, 0};
  // Puts the actor's outer draw offset back to zero, so that no shift from an earlier form remains
  // on foot.
  FldAct_SetOuterDrawOffset(core->actor, &none);
  core->done = 1;
  return FALSE;
}

BOOL FieldPlayerCore_ExStateChangeFunc_CYCLING(FieldPlayerCore *core) {
  // State and music switch at once, even if the sprite needs a second step. Both are requested a
  // single time, since this step either finishes the row or moves the index on.
  FieldPlayerCore_SetExState(core, PLAYER_EXSTATE_CYCLING);
  FieldPlayerCore_ReqSyncBGM(core);
  // The state value doubles as the slot number here, and FieldPlayerCore_FormStepCycleDone uses
  // slot 1, so the two must stay equal.
  if (FieldPlayerCore_ChangeToFormSlot(core, PLAYER_EXSTATE_CYCLING) != TRUE) core->stepIndex++;
  return FALSE;
}

BOOL FieldPlayerCore_FormStepCycleDone(FieldPlayerCore *core) { return SlotDone(core, 1); }

BOOL FieldPlayerCore_ExStateChangeFunc_SURF(FieldPlayerCore *core) {
  // No waiting step follows, so the row ends in this call. If a detour through the on-foot code is
  // needed, FieldPlayerCore_ChangeObjCode makes it within the same call.
  ChangeIfDifferent(core, SlotCode(core, 2));
  if (FieldPlayerCore_GetExState(core) != PLAYER_EXSTATE_SURF) FieldPlayerCore_SetExState(core, PLAYER_EXSTATE_SURF);
  FieldPlayerCore_ReqSyncBGM(core);
  StartRideEffect(core);
  core->done = 1;
  return FALSE;
}

BOOL FieldPlayerCore_FormStepRestoreModel(FieldPlayerCore *core) {
  // The code comes from the ex state and not from a slot. The pose rows leave that state alone, so
  // after a pose shown while surfing this brings back the surfing sprite.
  const u16 code = FieldPlayer_GetObjCodeByExState(core->sex, FieldPlayerCore_GetExState(core));
  if (FieldPlayerCore_CheckSpecialObjCode(core, code) != TRUE) core->stepIndex++;
  return FALSE;
}

BOOL FieldPlayerCore_FormStepRestoreModelDone(FieldPlayerCore *core) {
  if (FieldPlayerCore_CheckDrawProcReady(core)) {
    ChangeIfDifferent(core, FieldPlayer_GetObjCodeByExState(core->sex, FieldPlayerCore_GetExState(core)));
    core->done = 1;
  }
  return FALSE;
}

// Slots 4, 5, 6, 8 and 9 change only the sprite. They touch neither ex state nor music, which is
// what allows the restore row to undo them.
BOOL FieldPlayerCore_FormStepSlot4(FieldPlayerCore *core) { return SlotStep(core, 4); }
BOOL FieldPlayerCore_FormStepSlot4Done(FieldPlayerCore *core) { return SlotDone(core, 4); }
BOOL FieldPlayerCore_FormStepSlot5(FieldPlayerCore *core) { return SlotStep(core, 5); }
BOOL FieldPlayerCore_FormStepSlot5Done(FieldPlayerCore *core) { return SlotDone(core, 5); }
BOOL FieldPlayerCore_FormStepSlot6(FieldPlayerCore *core) { return SlotStep(core, 6); }
BOOL FieldPlayerCore_FormStepSlot6Done(FieldPlayerCore *core) { return SlotDone(core, 6); }
// Slot 9 sits in row 7, so it is requested with bit 7 and not bit 9.
BOOL FieldPlayerCore_FormStepSlot9(FieldPlayerCore *core) { return SlotStep(core, 9); }
BOOL FieldPlayerCore_FormStepSlot9Done(FieldPlayerCore *core) { return SlotDone(core, 9); }

BOOL FieldPlayerCore_ExStateChangeFunc_DIVE(FieldPlayerCore *core) {
  // Diving is row 8 of the steps but slot 3 of the sprite table. Unlike surfing, it makes no music
  // request.
  ChangeIfDifferent(core, SlotCode(core, 3));
  if (FieldPlayerCore_GetExState(core) != PLAYER_EXSTATE_DIVE) FieldPlayerCore_SetExState(core, PLAYER_EXSTATE_DIVE);
  StartRideEffect(core);
  FldeffBubble_Start(core->actor, Field_GetFieldEffects(core->field));
  // The effect may be one carried over from surfing, so the wake is switched off here whether the
  // effect is new or not.
  if (core->rideEffect) FldeffSurfVoskel_SetWakeEnabled(core->rideEffect, FALSE);
  core->done = 1;
  return FALSE;
}

// Slot 8 sits in row 9, so it is requested with bit 9; bit 8 would start the dive instead.
BOOL FieldPlayerCore_FormStepSlot8(FieldPlayerCore *core) { return SlotStep(core, 8); }

// Surfing, the pose says whether someone stands on the tile below.
BOOL FieldPlayerCore_FormStepSlot8Done(FieldPlayerCore *core) {
  SlotDone(core, 8);
  // The pose is chosen only after the sprite is in place. While the billboard is still missing,
  // the done flag is 0 and the whole step runs again on the next call.
  if (core->done == 1 && FieldPlayerCore_GetExState(core) == PLAYER_EXSTATE_SURF) {
    FldActor *a = core->actor;
    // Direction 1 is down, the same number that GetMoveDirVByKey gives for the down key.
    const s32 x = GetGPosX(a) + GetDirectionVectorCompX(1), z = GetGPosZ(a) + GetDirectionVectorCompZ(1);
    FldAct_SetBlActSubPose(a, GetFirstActorOnGPos(GetActorMModelSystem(a), x, z, TRUE) ? 1 : 0);
  }
  return FALSE;
}

// Left wins if both keys are held. The four directions are numbered 0 up, 1 down, 2 left and 3
// right.
u32 GetMoveDirHByKey(u32 keys) {
  if (keys & PAD_KEY_LEFT) return 2;
  if (keys & PAD_KEY_RIGHT) return 3;
  return GRID_DIR_NONE;
}

// Up wins if both keys are held.
u32 GetMoveDirVByKey(u32 keys) {
  if (keys & PAD_KEY_UP) return 0;
  if (keys & PAD_KEY_DOWN) return 1;
  return GRID_DIR_NONE;
}

u32 FieldPlayerCore_GetMoveDirByKey(FieldPlayerCore *core, u32 keysHeld) {
  return FieldPlayerCore_ResolveKeyDir(core, keysHeld);
}

// Of two keys held together the newer wins; a diagonal held since before
// keeps the axis the player is moving on.
u32 FieldPlayerCore_ResolveKeyDir(FieldPlayerCore *core, u32 keysHeld) {
  const u32 h = GetMoveDirHByKey(keysHeld), v = GetMoveDirVByKey(keysHeld);
  if (h == GRID_DIR_NONE) return v;
  if (v == GRID_DIR_NONE) return h;
  const s32 m = GetActorMotionDir(core->actor);
  // A player who is not moving has no axis to keep, so a diagonal resolves to the vertical key.
  if (m == (s32)GRID_DIR_NONE) return v;
  // The same pair as last time: moving right with up and right held, m is 3 and v is 0, so the
  // answer stays 3.
  if (h == core->prevDirH && v == core->prevDirV) return m == (s32)v ? v : h;
  // At least one key has changed. With right held before and up now added, v is 0 against a stored
  // none, so up wins. If only the horizontal key is new, h wins; if both are new, v does.
  return v != core->prevDirV ? v : h;
}

void FieldPlayerCore_CalcSeparateKeyDirs(FieldPlayerCore *core, u32 keysHeld) {
  FieldPlayerCore_StoreSeparateKeyDirs(core, keysHeld);
}

// To be called after the frame's direction has been resolved. Stored earlier, the current keys
// would match themselves and no key would ever look new.
void FieldPlayerCore_StoreSeparateKeyDirs(FieldPlayerCore *core, u32 keysHeld) {
  core->prevDirH = (u16)GetMoveDirHByKey(keysHeld);
  core->prevDirV = (u16)GetMoveDirVByKey(keysHeld);
}

void FieldPlayerCore_ReqSyncBGM(FieldPlayerCore *core) {
  GameData *gd = GSYS_GetGameData(core->gsys);
  FieldSnd_SetBGMOnPlayerExStateChange((FieldSnd *)GameData_GetFieldSoundSystem(gd), gd,
                                       PlayerState_GetZoneID(core->playerState));
}

void FieldPlayerCore_UpdateActionStatusObserver_game(FieldPlayerCore *core) {
  // The previous status has to be read before it is reset below, because it tells a start from a
  // continued move and decides whether an end is due.
  const u32 prev = core->observeStatus, ms = core->moveStatus;
  const BOOL quiet = prev == PLAYER_OBSERVE_NONE || prev == PLAYER_OBSERVE_ENDED;
  core->observeStatus = PLAYER_OBSERVE_NONE;
  if (!IsAllActorAcmdFinished(core->actor)) {
    // A walk that takes three updates and then ends gives started, moving, moving, ended, and then
    // none. A turn reports moving from its first update and has no started status.
    if (ms == PLAYER_MOVE_WALKING) core->observeStatus = quiet ? PLAYER_OBSERVE_STARTED : PLAYER_OBSERVE_MOVING;
    else if (ms == PLAYER_MOVE_TURNING) core->observeStatus = PLAYER_OBSERVE_MOVING;
  } else if (FldAct_CheckAcmdEnd(core->actor)) {
    // An end needs a move seen before it. Since ended itself counts as quiet, it is reported for
    // one update and not repeated on the next.
    if ((ms == PLAYER_MOVE_WALKING || ms == PLAYER_MOVE_TURNING) && !quiet) core->observeStatus = PLAYER_OBSERVE_ENDED;
  }
}

// A step that starts and ends in one frame still reports its end.
void FieldPlayerCore_UpdateActionStatusObserver(FieldPlayerCore *core) {
  FieldPlayerCore_UpdateActionStatusObserver_game(core);
  // A step of one frame was never seen running, so the update above finds a quiet previous status
  // and answers none; this puts the end in its place. The take call stands first so that it is
  // made on each update, whatever the other two tests would say.
  if (PortAcmd_TakeStep1F(core->actor) && core->moveStatus == PLAYER_MOVE_WALKING && IsAllActorAcmdFinished(core->actor))
    core->observeStatus = PLAYER_OBSERVE_ENDED;
}

}  // namespace QZ_NS
