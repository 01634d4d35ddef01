// Small commands on single save records: the grove rival and the grove
// period, the key system, the step counter, and the avenue's stores, film
// studio level and lens flare.
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/ev_time.h"
#include "m2/event_game_clear.h"
#include "m2/field_events.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/key_data_save.h"
#include "m2/medal_box.h"
#include "m2/ovl.h"
#include "m2/player_save.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vm.h"
#include "m2/zuridovu_save.h"

namespace QZ_NS {

// Gives scripts access to single save records, and gives the grove warp its way out through the
// entrance table. The handlers take their operands in script order, reach the record through the
// small helpers below, and write results through Store. Two commands do more than touch a record:
// the key system command starts a sub-application with a parameter record whose ownership passes
// to the event, and the store pair swaps overlays and has to be called in matching order.
enum : u32 {
  HOLLOW_ENTRANCE_ROWS = 20,
  HOLLOW_GROVES = 15,
  HOLLOW_MOST_GROVES = 9,
  HOLLOW_GIMMICK_ID = 0,
  PERIOD_DAY = 0,
  PERIOD_NIGHT = 1,
  PERIOD_AFTERNOON = 2,
  AFTERNOON_MEDAL = 97,
  KEY_PARAM_HEAP = 4,
  KEY_PARAM_SIZE = 24,
  OVL_STORE_OUTSIDE = 59,
  OVL_STORE_INSIDE = 60,
};

// Where the player comes out of each grove: zone, grid x, height, grid z.
QZ_MACHDATA u32 HIDDEN_HOLLOW_ENTRANCES[HOLLOW_ENTRANCE_ROWS][4];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_hollow_rival_HIDDEN_HOLLOW_ENTRANCES", HIDDEN_HOLLOW_ENTRANCES, "u32*4")

u32 GetDazozaDodeveEntranceParam(u32 hollow, u32 field) {
  // Only the low byte counts as the grove number, so 0x105 reads row 5.
  const u32 row = hollow & 0xFF;
  // Grove numbers past the table read its "none".
  if (row >= HOLLOW_ENTRANCE_ROWS || field > 3) return 0;
  return HIDDEN_HOLLOW_ENTRANCES[row][field];
}

static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static SaveControl *Save(FieldScriptEnv *env) { return GameData_GetSaveControl(GD(env)); }
static HollowRivalState *Rival(FieldScriptEnv *env) { return getHollow_RivalBlk(Save(env)); }
static void *Steps(FieldScriptEnv *env) { return SaveControl_GetPlayerSave(Save(env)); }
// Commands may pass a null variable, in which case nothing is written. Only the low 16 bits of the
// value are kept.
static void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

// ---------------------------------------------------------------- grove rival

u32 Scrcmd_HollowRivalCheckFlagTotal(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  // This operand is not used, but it has to be read, or the script would go on in the middle of
  // the command's data.
  VM_Read16(vm);
  const HollowRivalState *rival = Rival(env);
  u32 set = 0;
  // The flag's value is turned into 0 or 1 first, so the sum counts groves whatever non-zero value
  // a flag has.
  for (u32 g = 0; g < HOLLOW_GROVES; g++) set += HollowRivalSave_GetHollowFlag(rival, g) ? 1 : 0;
  // The answer is 1 from ten flagged groves up: nine of the fifteen still give 0.
  Store(result, set > HOLLOW_MOST_GROVES ? 1 : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_HollowRival_HollowRivalGetCounter(VM *vm, FieldScriptEnv *env) {
  Store(ScriptReadVar(vm, env), HollowRivalSave_GetMeeting(Rival(env)));
  return SCRCMD_CONTINUE;
}

// Being met and the meeting counter change together: after this command HollowRivalGetCounter
// starts again from the cleared counter.
u32 Scrcmd_HollowRival_HollowRivalSetMet(VM *, FieldScriptEnv *env) {
  HollowRivalState *rival = Rival(env);
  HollowRivalSave_SetMet(rival, TRUE);
  HollowRivalSave_ClearMeeting(rival);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_HollowRival_HollowRivalSetSpecies(VM *vm, FieldScriptEnv *env) {
  const u16 species = ScriptReadAny(vm, env);
  HollowRivalState *rival = Rival(env);
  // The flag is separate from the number, so it is set along with it; it is raised for any
  // operand, 0 included.
  HollowRivalSave_SetHasSpecies(rival, TRUE);
  HollowRivalSave_SetSpecies(rival, species);
  return SCRCMD_CONTINUE;
}

// Sorts the hour into a period and leaves it in the grove gimmick's user data. Hours 6 to 14 are
// day, 15 and 16 afternoon, and 17 to 5 night.
u32 Scrcmd_DazozaDodeve_DazozaDodeveSetPeriod(VM *, FieldScriptEnv *env) {
  GameData *gd = GD(env);
  const u32 hour = getCurrentHour(gd);
  // Night is the starting value because its hours wrap past midnight; the two tests below only
  // have to pick out the daytime ranges.
  u32 period = PERIOD_NIGHT;
  if (hour == 15 || hour == 16) {
    // Asked for on every call made in these two hours; nothing here remembers an earlier one.
    MedalBox_GiveMedal(SaveControl_GetMedalBox(Save(env)), AFTERNOON_MEDAL);
    period = PERIOD_AFTERNOON;
  } else if (hour >= 6 && hour <= 14) {
    period = PERIOD_DAY;
  }
  *(u32 *)GimmickState_GetUserData(GameData_GetGimmickState(gd), HOLLOW_GIMMICK_ID) = period;
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- key system

u32 Scrcmd_Keysystem_GameGetMyCity(VM *vm, FieldScriptEnv *env) {
  Store(ScriptReadVar(vm, env), GameData_GetMyCity(GD(env)));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Keysystem_GameGetDifficulty(VM *vm, FieldScriptEnv *env) {
  Store(ScriptReadVar(vm, env), GetGameDifficulty(getKeyInfoSaveBlk(Save(env))));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Keysystem_KeyInfoGetChamberKey(VM *vm, FieldScriptEnv *env) {
  Store(ScriptReadVar(vm, env), KeyInfo_GetChamberKey(getKeyInfoSaveBlk(Save(env))));
  return SCRCMD_CONTINUE;
}

// Opens the key system application with the operand as its key field. The script waits, since the
// application runs as an event of its own.
u32 Scrcmd_Keysystem_CallVelmoraLinkKeyUnlock(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  // On the heap and not a local, because the application still uses the record after this command
  // has returned. KEY_PARAM_SIZE must not fall below the size of KeySystemParam.
  KeySystemParam *param = (KeySystemParam *)QJL_HeapAlloc(KEY_PARAM_HEAP, KEY_PARAM_SIZE, TRUE);
  param->zero = 0;
  param->gameData = GD(env);
  param->key = mode;
  // Without a game system the field is passed as null instead of being asked for.
  GameSystem *gs = FieldScriptEnv_GetGameSystem(env);
  // The event frees the record once, after the application has ended.
  GameEvent *event = EventFieldSubprocessTransition_CreateWithCallback(
      gs, gs ? GSYS_GetField(gs) : nullptr, OVL_KEY_SYSTEM, &VELMORA_LINK_PROC_FUNCTIONS, param, nullptr, param);
  // Ownership is settled here: once the event exists the record is the event's to free, and if it
  // could not be created nobody else would free it. Freeing it in both cases would release it
  // twice.
  if (event)
    ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  else
    QJL_HeapFree(param);
  return SCRCMD_WAIT;
}

// ---------------------------------------------------------------- step counter

u32 Scrcmd_Pedometer_PedometerStart(VM *, FieldScriptEnv *env) {
  // Start, end and get all work on the one counter in the player save, so a second start acts on
  // the same counter.
  PlayerSave_BeginStepCounter(Steps(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Pedometer_PedometerEnd(VM *, FieldScriptEnv *env) {
  PlayerSave_EndStepCounter(Steps(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Pedometer_PedometerGet(VM *vm, FieldScriptEnv *env) {
  Store(ScriptReadVar(vm, env), PlayerSave_GetStepCounter(Steps(env)));
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- avenue stores

u32 Scrcmd_DideDovuviStore_DideDovuviStoreStart(VM *, FieldScriptEnv *) {
  // Unloading comes before loading, so the outside and inside overlays are not held together. The
  // end command below does the same in reverse.
  QJL_OvlUnload(OVL_STORE_OUTSIDE);
  QJL_OvlLoad(OVL_STORE_INSIDE);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_DideDovuviStore_DideDovuviStoreEnd(VM *, FieldScriptEnv *) {
  // Expects the inside overlay to be loaded, that is, a start command to have run before.
  QJL_OvlUnload(OVL_STORE_INSIDE);
  QJL_OvlLoad(OVL_STORE_OUTSIDE);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_DideDovuviStore_ZuridovuGetLevel(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  // The points read resets a value outside 0-99 to 0.
  const u32 points = ZuridovuSave_GetLevelPoints(ZuridovuSave_Get(GD(env)));
  // The variable gets the level worked out from the points, not the points themselves.
  Store(result, ZuridovuSave_GetLevelOfPoints((s32)points));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_DideDovuviStore_LensFlareRequest(VM *, FieldScriptEnv *env) {
  // Only raises the request in the game data; no effect is drawn by this command.
  GameData_SetLensFlareRequested(GD(env), 1);
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
