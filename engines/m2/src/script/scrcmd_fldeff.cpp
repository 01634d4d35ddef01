// Commands that start short field presentations (numbered field effects,
// the field-move cut-in, the flying character, the league lift, the pass
// power flash, the leaf pile) and their data-only neighbours: the game
// beacon, the used-up pass powers and the count of other trainers' ids;
// and the scripted camera-shake event.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/battle_box.h"
#include "m2/box_save.h"
#include "m2/field_camera_task.h"
#include "m2/field_move.h"
#include "m2/field_script.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_fldeff.h"
#include "m2/league_lift.h"
#include "m2/leaf_pile.h"
#include "m2/services.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Presentation commands read their operands, build a game event and pass it to the script work,
// then return SCRCMD_WAIT. The beacon and pass power commands only touch data and let the script
// continue at once. Two events also have their step functions here: the id count spreads its
// search over several frames, and the camera shake adds a field task and waits for it to leave the
// task manager. Both keep all their progress in the event's own work memory and the step number.
enum : u32 {
  FIELD_EFFECT_ROWS = 31,
  PASS_POWER_HEAP = 0x8015,
  COUNT_BOXES = 24,
  COUNT_BOX_SLOTS = 30,
  COUNT_BOXES_A_FRAME = 2,
  COUNT_BATTLE_BOX_SLOTS = 6,
  PARAM_OT_ID = 7,
  PARAM_IS_EGG = 76,
  PARAM_SPECIES_EXISTS = 169,
};

// Script value and field-effect number (low 8 bits), searched from the first.
struct FieldEffectScriptEntry {
  u16 scriptValue;
  u16 effect;
};
// No row is written in the code: the contents are bound by the asset entry below, which describes
// each row as two u16 values.
QZ_MACHDATA static FieldEffectScriptEntry FIELD_EFFECT_SCRIPT_ENTRIES[FIELD_EFFECT_ROWS];
// 31 rows of two u16 values make 31 * 4 = 124 bytes; a change to the row count or the struct must
// agree with the asset's layout.
static_assert(sizeof(FIELD_EFFECT_SCRIPT_ENTRIES) == 124, "the field effect script table");
QZ_ASSET(QZ_GAME_CODE, "scrcmd_fldeff_FIELD_EFFECT_SCRIPT_ENTRIES", FIELD_EFFECT_SCRIPT_ENTRIES, "u16*2")

static GameSystem *GS(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static Field *FieldOf(FieldScriptEnv *env) {
  GameSystem *gs = GS(env);
  return gs ? GSYS_GetField(gs) : nullptr;
}
// Null without a field; the effect creators are then given that null.
static Fld3DCi *CutIn(FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  return field ? Field_Get3DCi(field) : nullptr;
}
// Keeps the low 16 bits and ignores a missing variable.
static void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

// An effect that could not be made (no room on its heap) starts nothing:
// the script still waits the frame and goes on.
static u32 CallEvent(FieldScriptEnv *env, GameEvent *event) {
  if (event) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

// The effect number is cut to 8 bits, so 0x0105 would start effect 5.
static u32 StartEffect(FieldScriptEnv *env, u32 effect) {
  return CallEvent(env, EventFieldEffect_Create(GS(env), CutIn(env), (u8)effect));
}

u32 Scrcmd_FldWipe3dobj_PlayFieldEffect(VM *vm, FieldScriptEnv *env) {
  return StartEffect(env, ScriptReadAny(vm, env));
}

u32 Scrcmd_FldWipe3dobj_PlayHMCutInEffect(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  return CallEvent(env, EventFieldEffect_CreateVoskSprite(GS(env), CutIn(env), slot));
}

u32 Scrcmd_FldWipe3dobj_PlayVaetheFlyEffect(VM *vm, FieldScriptEnv *env) {
  const u16 value = ScriptReadAny(vm, env);
  return CallEvent(env, EventFieldEffect_CreateVaetheFly(GS(env), CutIn(env), value));
}

// Translates the script's value through the table, whereas Scrcmd_FldWipe3dobj_PlayFieldEffect
// takes the effect number directly. A value with no row starts nothing but still returns
// SCRCMD_WAIT, as a failed creation does.
u32 Scrcmd_FldWipe3dobj_FieldEffect(VM *vm, FieldScriptEnv *env) {
  const u16 value = ScriptReadAny(vm, env);
  for (const FieldEffectScriptEntry &row : FIELD_EFFECT_SCRIPT_ENTRIES)
    if (row.scriptValue == value) return StartEffect(env, row.effect & 0xFF);
  return SCRCMD_WAIT;
}

u32 Scrcmd_FldeffCut_CallLeagueLiftWarp(VM *, FieldScriptEnv *env) {
  return CallEvent(env, EventLeagueLiftWarp_Create(GS(env), FieldOf(env)));
}

u32 Scrcmd_FldeffCut_CallPassPowerFlash(VM *, FieldScriptEnv *env) {
  return CallEvent(env, EventPassPowerFlash_Create(GS(env)));
}

u32 Scrcmd_FldeffLeaves_CallLeafPileStuck(VM *, FieldScriptEnv *env) {
  return CallEvent(env, EventLeafPileStuck_Create(nullptr, GS(env)));
}

// ---- data only

u32 Scrcmd_FldeffCut_BroadcastGameBeacon(VM *vm, FieldScriptEnv *env) {
  // All three operands are read for every kind, also where the broadcast uses none of them, so the
  // command has one fixed length. Kind 2 ignores a and b, kind 0 uses only a, and kind 10 uses
  // both.
  const u16 kind = ScriptReadAny(vm, env);
  const u16 a = ScriptReadAny(vm, env);
  const u16 b = ScriptReadAny(vm, env);
  switch (kind) {
  case 0: GameBeacon_BroadcastFoundItem(a); break;
  case 1: GameBeacon_BroadcastFieldMove(a); break;
  case 2: GameBeacon_BroadcastUnionRoomReception(); break;
  case 3: GameBeacon_BroadcastBattleInstituteChallenge(); break;
  case 4: GameBeacon_BroadcastBattleInstituteRank(a); break;
  case 5: GameBeacon_BroadcastVoskTransfer(); break;
  case 6: GameBeacon_BroadcastBattleSubwayChallenge(); break;
  case 7: GameBeacon_BroadcastBattleSubwayWinStreak(a); break;
  case 8: GameBeacon_BroadcastBattleSubwayTrophy(); break;
  case 9: GameBeacon_BroadcastTournamentChallenge(a); break;
  case 10: GameBeacon_BroadcastTournamentWin(a, b); break;
  case 11: GameBeacon_BroadcastTournamentLoss(a, b); break;
  // The zone for both area beacons comes from the script environment; b is read but not used.
  case 12: GameBeacon_BroadcastAreaChallenge(a, GetScriptEnvZoneID(env)); break;
  case 13: GameBeacon_BroadcastAreaCleared(a, GetScriptEnvZoneID(env)); break;
  case 14: GameBeacon_BroadcastVoskstarShooting(a); break;
  default: break;
  }
  return SCRCMD_CONTINUE;
}

// Takes one used-up power per call and tells the script whether to call again. With two used up,
// the first call stores its id and 1, the second the other id and 0.
u32 Scrcmd_FldeffCut_PassPowerPopDepletedID(VM *vm, FieldScriptEnv *env) {
  u16 *id = ScriptReadVar(vm, env);
  u16 *more = ScriptReadVar(vm, env);
  const u32 depleted = PassPower_GetDepletedID();
  // Stored before the test, so the script sees PASSPOWER_NONE itself when nothing is used up.
  Store(id, depleted);
  if (depleted == PASSPOWER_NONE) {
    Store(more, 0);
    return SCRCMD_CONTINUE;
  }
  // This data is needed only for the deactivation and is freed right after it.
  PassPowerData *data = PassPowerData_Create(PASS_POWER_HEAP);
  PassPower_Deactivate(depleted, data);
  PassPowerData_Free(data);
  // Asked again after the deactivation; an earlier question would still find the power just
  // handled.
  Store(more, PassPower_GetDepletedID() != PASSPOWER_NONE ? 1 : 0);
  return SCRCMD_CONTINUE;
}

// ---- the count of other trainers' ids

static void AddId(CountTrainersWork *w, u32 id) {
  // The player's own id never counts, and a full list takes no more, which keeps the write below
  // inside ids.
  if (id == w->playerId || w->count >= COUNT_TRAINERS_IDS) return;
  // A linear search keeps the list free of duplicates: ids 5, 9, 5 leave a count of 2.
  for (u32 i = 0; i < w->count; i++)
    if (w->ids[i] == id) return;
  w->ids[w->count++] = id;
}

// The boxes skip eggs; the battle box counts every creature it holds.
static void AddBoxed(CountTrainersWork *w, BoxVsk *c, BOOL skipEggs) {
  // Missing and empty slots are dropped before any other parameter is read.
  if (!c || !QVL_VskGetParam(c, PARAM_SPECIES_EXISTS, nullptr)) return;
  if (skipEggs && QVL_VskGetParam(c, PARAM_IS_EGG, nullptr)) return;
  AddId(w, QVL_VskGetParam(c, PARAM_OT_ID, nullptr));
}

// Party first, then two boxes a frame, then the battle box; the step that
// finds the fiftieth id ends the count.
BOOL CountTrainersEvent_Callback(GameEvent *event, int *seq, void *data) {
  // One call does one step. In full that is 1 for the party, 24 / 2 = 12 for the boxes and 1 for
  // the battle box, so at most 14 calls. boxesDone carries the position between calls, as the step
  // number stays 1 after the party.
  CountTrainersWork *w = (CountTrainersWork *)data;
  GameData *gd = GSYS_GetGameData(GameEvent_GetGameSystem(event));
  BOOL last = FALSE;
  if (*seq == 0) {
    VoskParty *party = GameData_GetParty(gd);
    const u32 n = VoskParty_GetVskCount(party);
    for (u32 i = 0; i < n; i++) {
      PartyVsk *c = VoskParty_GetVsk(party, i);
      // Empty slots and eggs are passed over, as in the boxes.
      if (!VoskParty_GetParam(c, PARAM_SPECIES_EXISTS, nullptr) || VoskParty_GetParam(c, PARAM_IS_EGG, nullptr)) continue;
      AddId(w, VoskParty_GetParam(c, PARAM_OT_ID, nullptr));
    }
    *seq = 1;
  } else if (w->boxesDone < COUNT_BOXES) {
    BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(gd);
    // A full list is noticed only between boxes; the rest of the current box is still walked, with
    // AddId refusing each id.
    for (u32 n = 0; n < COUNT_BOXES_A_FRAME && w->boxesDone < COUNT_BOXES && w->count < COUNT_TRAINERS_IDS; n++) {
      for (u32 s = 0; s < COUNT_BOX_SLOTS; s++) AddBoxed(w, BoxSaveAccessor_GetVsk(boxes, w->boxesDone, s), TRUE);
      w->boxesDone++;
    }
  } else {
    BattleBoxSave *box = getBattleBox(GameData_GetSaveControl(gd));
    for (u32 s = 0; s < COUNT_BATTLE_BOX_SLOTS; s++) AddBoxed(w, getBoxSlotAddress(box, 0, s), FALSE);
    last = TRUE;
  }
  // Checked after every step, so a list filled by the party or the boxes ends the event without
  // visiting the battle box.
  if (!last && w->count < COUNT_TRAINERS_IDS) return FALSE;
  // The script's variable is written only here and keeps its old value while the count runs.
  Store(w->result, w->count);
  return TRUE;
}

u32 Scrcmd_Enceff_StartCountOtherOtIdsTask(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  GameEvent *event = GameEvent_Create(GS(env), nullptr, CountTrainersEvent_Callback, sizeof(CountTrainersWork));
  CountTrainersWork *w = (CountTrainersWork *)GameEvent_GetData(event);
  // The count relies on zeroed work: count and boxesDone must start at 0. The player's id and the
  // result pointer are filled in afterwards.
  std::memset(w, 0, sizeof *w);
  w->playerId = getIDAsUInt(GetGameDataPlayerInfo(GD(env)));
  // The variable's address is held across frames, so it must stay valid until the event ends.
  w->result = result;
  return CallEvent(env, event);
}

// ---- the scripted camera shake

BOOL EventEvCameraShake_Callback(GameEvent *event, int *seq, void *data) {
  CameraShakeEventWork *w = (CameraShakeEventWork *)data;
  Field *field = GSYS_GetField(GameEvent_GetGameSystem(event));
  FieldTaskManager *tasks = field ? Field_GetTaskManager(field) : nullptr;
  if (*seq == 0) {
    // With no field or no task manager there is nothing to shake, and the event ends at once.
    if (!tasks) return TRUE;
    w->task = FieldCameraShakeTask_Create(field, &w->param);
    // The callback is noted before the task is handed over. Later steps look for this callback and
    // do not touch the task pointer, which may no longer be valid once the task has ended.
    w->callback = FieldTask_GetCallback(w->task);
    FieldTaskManager_AddTask(tasks, w->task, nullptr);
    *seq = 1;
    return FALSE;
  }
  // Also ends when the field has gone away in the meantime, so the event cannot wait for a task
  // that has no manager.
  return !tasks || !FieldTaskManager_CheckCallbackRegistered(tasks, w->callback);
}

// Only builds the event; starting it is up to the caller. The caller's param is changed too: delay
// and mode are 0 in it afterwards.
GameEvent *EventEvCameraShake_Create(GameSystem *gameSystem, FieldCameraShakeParam *param) {
  // A scripted shake starts at once and moves target and eye.
  param->delay = 0;
  param->mode = 0;
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, EventEvCameraShake_Callback, sizeof(CameraShakeEventWork));
  CameraShakeEventWork *w = (CameraShakeEventWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  // The event keeps its own copy, so the caller's param need not outlive this call.
  w->param = *param;
  return event;
}

} // namespace QZ_NS
