// The small places' zone plug-ins: the cruise ship's record and clock, the
// transfer park's download play and records, the undersea ruins' effect and
// step counter.
#include "base/machine_mem.h"
#include "m2/field_events.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/player_save.h"
#include "m2/pleasure_boat.h"
#include "m2/scr_plugin.h"
#include "m2/scrcmd_plugin_places.h"
#include "m2/event_work.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/trainer_card.h"
#include "m2/vm.h"

namespace QZ_NS {

// Zone commands grouped into three tables, one for each place. The ship's commands share one
// record whose pointer sits in a slot of the game data: Create fills the slot, Free is given the
// slot's address, and the other ship commands find the record through Boat and do without it when
// there is none. The remaining two groups start an application or a field process, or copy a
// number from the save into a script variable.
enum : u32 {
  BOAT_TRAINER_DEFEATED = 8,
  VIDAROZ_RESULT = 0,
  VIDAROZ_HIGH_SCORE = 1,
  MB_PARENT_OVERLAY = 181,
  MB_PARENT_PARAM_HEAP = 4,
  UNDERWATER_EFFECT_OVERLAY = 126,
};

namespace {

// The game data gives the address of a slot, and this returns what the slot holds, so callers get
// null while no record has been made.
PleasureBoat *Boat(FieldScriptEnv *env) {
  return (PleasureBoat *)*GameData_GetPleasureBoatPtr(FieldScriptEnv_GetGameData(env));
}

// The download-play parent's parameter: a mode byte, then the game data.
struct MbParentParam {
  u8 mode;
  GameData *gameData;
};
// One byte, 7 bytes of padding and an 8-byte pointer make 16, so this holds only where pointers
// take 8 bytes.
static_assert(sizeof(MbParentParam) == 16, "the download-play parameter");

void FreeMbParentParam(void *param) { QJL_HeapFree(param); }

}  // namespace

// ---------------------------------------------------------------- the ship

u32 Scrcmd_PleasureBoat_Create(VM *vm, FieldScriptEnv *env) {
  const u16 flag = ScriptReadAny(vm, env);
  GameData *gd = FieldScriptEnv_GetGameData(env);
  void **slot = GameData_GetPleasureBoatPtr(gd);
  // A record already in the slot is kept, so running the command again does not replace it. The
  // flag is looked up only when a record is made, and its value at that moment is what the record
  // is given.
  if (!*slot) *slot = PleasureBoat_Create((u16)EventWork_FlagGet(GameData_GetEventWork(gd), flag));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_PleasureBoat_Free(VM *, FieldScriptEnv *env) {
  PleasureBoat_Free(GameData_GetPleasureBoatPtr(FieldScriptEnv_GetGameData(env)));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_PleasureBoat_GetInfo(VM *vm, FieldScriptEnv *env) {
  const u16 kind = VM_Read16(vm);
  u16 *var = ScriptReadVar(vm, env);
  PleasureBoat *boat = Boat(env);
  // Without a ship record there is nothing to tell.
  if (var) *var = boat ? (u16)PleasureBoat_GetInfo(boat, kind) : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_PleasureBoat_AdvanceClock(VM *vm, FieldScriptEnv *env) {
  const u16 amount = VM_Read16(vm);
  const u16 flag = VM_Read16(vm);
  if (PleasureBoat *boat = Boat(env)) PleasureBoat_AdvanceClock(boat, amount, flag);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_PleasureBoat_SetTrainerInfo(VM *vm, FieldScriptEnv *env) {
  const u16 trainer = ScriptReadAny(vm, env);
  const u16 kind = VM_Read16(vm);
  // This operand is not used, but it has to be read so that the next read starts at the value.
  VM_Read16(vm);
  const u16 value = ScriptReadAny(vm, env);
  PleasureBoat *boat = Boat(env);
  // Only kind 8 has an effect here. The value must be exactly 1 to mark the trainer as defeated;
  // anything else, such as 2, passes false.
  if (boat && kind == BOAT_TRAINER_DEFEATED) PleasureBoat_SetTrainerDefeated(boat, trainer, value == 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_PleasureBoat_StopClock(VM *, FieldScriptEnv *env) {
  if (PleasureBoat *boat = Boat(env)) PleasureBoat_StopClock(boat);
  return SCRCMD_CONTINUE;
}

QZ_MACHDATA VMCmdFunc PLEASURE_BOAT_SCRIPT_COMMANDS[6] = {
    Scrcmd_PleasureBoat_Create,       Scrcmd_PleasureBoat_Free,           Scrcmd_PleasureBoat_GetInfo,
    Scrcmd_PleasureBoat_AdvanceClock, Scrcmd_PleasureBoat_SetTrainerInfo, Scrcmd_PleasureBoat_StopClock,
};

// ---------------------------------------------------------------- the transfer park

u32 Scrcmd_VidAroz_CallMbParent(VM *, FieldScriptEnv *env) {
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  auto *param = (MbParentParam *)QJL_HeapAlloc(MB_PARENT_PARAM_HEAP, sizeof(MbParentParam), TRUE);
  param->mode = 0;
  param->gameData = GSYS_GetGameData(system);
  // The parameter goes when the application has ended, not left on heap 4.
  GameEvent *event = EventFieldSubprocessCall_CreateWithCallback(system, GSYS_GetField(system), MB_PARENT_OVERLAY,
                                                                 &MB_PARENT_PROC_FUNCTIONS, param,
                                                                 FreeMbParentParam, param);
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

u32 Scrcmd_VidAroz_GetInfo(VM *vm, FieldScriptEnv *env) {
  const u8 kind = VM_Read8(vm);
  u16 *var = ScriptReadVar(vm, env);
  TrainerGameInfo *info = getTrainerGameInfoAddress(GameData_GetSaveControl(FieldScriptEnv_GetGameData(env)));
  // The operands have been read by now, so leaving here keeps the script position right.
  if (!var) return SCRCMD_CONTINUE;
  // Only the low byte of the result is told: 0x0102 would give 2. A kind other than 0 or 1 leaves
  // the variable as it was.
  if (kind == VIDAROZ_RESULT) *var = (u16)(TrainerGameInfo_GetVidArozResult(info) & 0xFF);
  else if (kind == VIDAROZ_HIGH_SCORE) *var = (u16)TrainerGameInfo_GetVidArozHighScore(info);
  return SCRCMD_CONTINUE;
}

QZ_MACHDATA VMCmdFunc VID_AROZ_SCRIPT_COMMANDS[2] = {
    Scrcmd_VidAroz_CallMbParent,
    Scrcmd_VidAroz_GetInfo,
};

// ---------------------------------------------------------------- the undersea ruins

u32 Scrcmd_ZaredivRuins_StartUnderwaterEffect(VM *, FieldScriptEnv *env) {
  FieldAsyncProcManager *manager = Field_GetAsyncProcMgr(GSYS_GetField(FieldScriptEnv_GetGameSystem(env)));
  // Without a manager the effect is not started and the script goes on.
  if (manager) FieldAsyncProcManager_AddProc(UNDERWATER_EFFECT_OVERLAY, manager, &UNDERWATER_EFFECT_PROC);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_ZaredivRuins_GetStepCounter(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  PlayerSave *ps = SaveControl_GetPlayerSave(GameData_GetSaveControl(FieldScriptEnv_GetGameData(env)));
  if (var) *var = PlayerSave_GetZaredivRuinsStepCounter(ps);
  return SCRCMD_CONTINUE;
}

QZ_MACHDATA VMCmdFunc ZAREDIV_RUINS_SCRIPT_COMMANDS[2] = {
    Scrcmd_ZaredivRuins_StartUnderwaterEffect,
    Scrcmd_ZaredivRuins_GetStepCounter,
};

}  // namespace QZ_NS
