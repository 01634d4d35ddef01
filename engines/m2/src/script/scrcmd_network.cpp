// The background link's pause, resume and disconnect for undisturbed
// scenes, the hub screen's switch, the tournament stadium's people from
// its trainer table, the tower visitors' trainer classes and a draw of
// six distinct values.
#include "m2/scrcmd_network.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m2/arc.h"
#include "m2/event_data.h"
#include "m2/event_game_clear.h"
#include "m2/event_work.h"
#include "m2/extra_blocks.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/respawn.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/vm.h"

namespace QZ_NS {

namespace {

// Script commands that take down, pause and restart the background link, look up trainer classes,
// set up stadium people and draw random numbers. Operands come from the script in a fixed order,
// and answers go through a variable pointer that may be null. GameCommPause, GameCommResume and
// GameCommPause_Finish share the pause flag in the game system. The stadium commands share one
// table held by the script work: StadiumLoadTrainerTable has to run first, since without a table
// the set-up and flag commands do nothing.
enum : u32 {
  SUB_EVENT_COMM_PAUSE = 11,
  DISCONNECT_WAIT_HEAP = 4,
  STADIUM_ARC = 206,
  STADIUM_HEAP = 0x8004,
  DRAW_POOL = 52,
  DRAW_BASE = 80,
  DRAW_COUNT = 6,
};

GameSystem *Sys(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
GameData *Data(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
ScriptWork *Work(FieldScriptEnv *env) { return FieldScriptEnv_GetScriptWork(env); }

// The link is up in these boot states and must be asked to leave.
BOOL CommIsUp(GameCommSys *comm) {
  // No communication system counts as a link that is down, so GameCommPause then sends no exit
  // request.
  if (comm == nullptr) return FALSE;
  const u32 state = GameCommSys_BootCheck(comm);
  return state == 1 || state == 2 || state == 5;
}

const StadiumTrainer *Trainers(FieldScriptEnv *env) {
  return (const StadiumTrainer *)ScriptWork_GetStadiumTrainers(Work(env));
}

// The entry with both keys, entry 0 for keys no entry carries; none before the load.
const StadiumTrainer *TrainerByKeys(FieldScriptEnv *env, u16 firstKey, u16 secondKey) {
  const StadiumTrainer *table = Trainers(env);
  return table ? &table[FindStadiumTrainerIndex(table, firstKey, secondKey)] : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the link

int ScriptNative_WaitGameCommDisconnect(VM *, FieldScriptEnv *env) {
  // Polled until the link has gone: 0 keeps the script waiting, 1 lets it go on. With no
  // communication system there is nothing to wait for, so the first poll already finishes. The
  // user heap block freed here is the one GameCommDisconnect allocated.
  GameCommSys *comm = GSYS_GetGameCommSystem(Sys(env));
  if (comm && !Field_CheckCommExit(comm)) return 0;
  ScriptWork_FreeUserHeap(Work(env));
  return 1;
}

u32 Scrcmd_Network_GameCommDisconnect(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  if (result) *result = 0;
  auto *wait = (u16 **)QJL_HeapAlloc(DISCONNECT_WAIT_HEAP, 8, TRUE);
  *wait = result;
  *ScriptWork_GetUserHeapPtr(Work(env)) = wait;
  VM_SetNativeCallback(vm, ScriptNative_WaitGameCommDisconnect);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Network_GameCommCheckVQHyWiFi(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  if (result) *result = isWirelessEnabled() ? 1 : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Network_GameCommTryBoot(VM *, FieldScriptEnv *env) {
  GSYS_TryBootGameComm(Sys(env));
  return SCRCMD_WAIT;
}

u32 Scrcmd_Network_GameCommPause(VM *, FieldScriptEnv *env) {
  GameCommSys *comm = GSYS_GetGameCommSystem(Sys(env));
  if (CommIsUp(comm)) GameCommSys_ExitReq(comm);
  // Set even when the link was already down, because GameCommPause_Finish restarts the link only
  // if it finds this flag.
  GSYS_SetGameCommPaused(Sys(env), TRUE);
  FieldScriptSubEvent_Register(SUB_EVENT_COMM_PAUSE);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Network_GameCommResume(VM *, FieldScriptEnv *env) {
  GSYS_SetGameCommPaused(Sys(env), FALSE);
  GSYS_TryBootGameComm(Sys(env));
  FieldScriptSubEvent_Unregister(SUB_EVENT_COMM_PAUSE);
  return SCRCMD_WAIT;
}

// Clean-up for the sub-event that GameCommPause registers. If GameCommResume has already run, the
// flag is clear and the link is not started a second time; the sub-event is unregistered in either
// case.
BOOL GameCommPause_Finish(void *data, u32 *) {
  GameSystem *system = ((FieldScriptSubEventFinishWork *)data)->gameSystem;
  if (system && GSYS_IsGameCommPaused(system)) {
    GSYS_SetGameCommPaused(system, FALSE);
    GSYS_TryBootGameComm(system);
  }
  FieldScriptSubEvent_Unregister(SUB_EVENT_COMM_PAUSE);
  return TRUE;
}

u32 Scrcmd_Network_FieldSubscreenIsEnabled(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  if (result) *result = GSYS_IsHaloxOn(Sys(env)) ? 1 : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Network_FieldSubscreenDisable(VM *, FieldScriptEnv *env) {
  GSYS_SetHaloxOn(Sys(env), FALSE);
  GameData_SetHaloxPowerRequest(Data(env), 0);
  return SCRCMD_CONTINUE;
}

BOOL IsReturnLocationNonLeagueVoskCen(GameData *gd) {
  return GetReturnLocationIdx(gd) != GetLeagueVoskCenReturnLocationIdx();
}

// ---------------------------------------------------------------- the tower

u32 Scrcmd_Oskarth_RuderEdazuGetTrainerClass(VM *vm, FieldScriptEnv *env) {
  // The visitor number is a literal in the script, while the result is a variable reference;
  // swapping the two reads would misread the operands.
  const u16 visitor = VM_Read16(vm);
  u16 *result = ScriptReadVar(vm, env);
  const u8 *state = (const u8 *)GameData_GetOskarthSave(Data(env));
  if (result) *result = (u16)RuderEdazuState_GetTrainerClass(state, visitor);
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- the stadium

u32 FindStadiumTrainerIndex(const StadiumTrainer *table, u16 firstKey, u16 secondKey) {
  for (u32 i = 0; i < STADIUM_TRAINER_COUNT; i++)
    if (table[i].firstKey == firstKey && table[i].secondKey == secondKey) return i;
  // Entry 0 can also be a real match, so a caller cannot tell an unknown pair of keys from the
  // keys of entry 0. With duplicate keys the lowest index wins.
  return 0;
}

// A short member leaves the missing entries zeroed rather than read past it.
u32 Scrcmd_Stadium_StadiumLoadTrainerTable(VM *, FieldScriptEnv *env) {
  u32 length = 0;
  void *packed = QJL_ArcSysReadHeapNewLZGetLen(STADIUM_ARC, 0, TRUE, STADIUM_HEAP, &length);
  const u32 size = STADIUM_TRAINER_COUNT * sizeof(StadiumTrainer);
  auto *table = (StadiumTrainer *)QJL_HeapAlloc(STADIUM_HEAP, size, TRUE);
  std::memset(table, 0, size);
  if (packed) {
    // Copies the smaller of the two sizes: a member 10 bytes too short leaves the table's last 10
    // bytes zero, and a longer one is cut at the table's end.
    std::memcpy(table, packed, length < size ? length : size);
    QJL_HeapFree(packed);
  }
  ScriptWork_SetStadiumTrainers(Work(env), table);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Stadium_StadiumFreeTrainerTable(VM *, FieldScriptEnv *env) {
  if (void *table = ScriptWork_GetStadiumTrainers(Work(env))) QJL_HeapFree(table);
  // Clearing the pointer makes later stadium commands see no table instead of freed memory, and a
  // repeated free then does nothing.
  ScriptWork_SetStadiumTrainers(Work(env), nullptr);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Stadium_StadiumSetupActorsDouble(VM *vm, FieldScriptEnv *env) {
  // The script gives the two keys first and last, with the two people between them. All four are
  // read before the table is checked, so the script position is right even when nothing is set up.
  const u16 firstKey = ScriptReadAny(vm, env);
  const u16 first = ScriptReadAny(vm, env);
  const u16 second = ScriptReadAny(vm, env);
  const u16 secondKey = ScriptReadAny(vm, env);
  const StadiumTrainer *t = TrainerByKeys(env, firstKey, secondKey);
  if (t == nullptr) return SCRCMD_CONTINUE;
  EventData *ed = GameData_GetEventData(Data(env));
  SetZoneNPCSCRID(ed, first, (u16)GetNormalSCRIDFromTrainerID(t->trainer));
  // One table entry serves both people: the first gets the trainer's normal script and the second
  // the script of the pair's other member.
  SetZoneNPCSCRID(ed, second, (u16)GetPairMember2SCRIDFromTrainerID(t->trainer));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Stadium_StadiumSetupActorSingle(VM *vm, FieldScriptEnv *env) {
  const u16 firstKey = ScriptReadAny(vm, env);
  const u16 person = ScriptReadAny(vm, env);
  const u16 secondKey = ScriptReadAny(vm, env);
  const StadiumTrainer *t = TrainerByKeys(env, firstKey, secondKey);
  if (t) SetZoneNPCSCRID(GameData_GetEventData(Data(env)), person, (u16)GetNormalSCRIDFromTrainerID(t->trainer));
  return SCRCMD_CONTINUE;
}

// An entry number past the table is read as entry 0, as unknown keys are.
u32 Scrcmd_Stadium_StadiumSetupActorsTriple(VM *vm, FieldScriptEnv *env) {
  u16 persons[3], entries[3];
  for (u16 &p : persons) p = ScriptReadAny(vm, env);
  for (u16 &e : entries) e = ScriptReadAny(vm, env);
  const StadiumTrainer *table = Trainers(env);
  if (table == nullptr) return SCRCMD_CONTINUE;
  EventData *ed = GameData_GetEventData(Data(env));
  auto entry = [&](u32 i) -> const StadiumTrainer & {
    return table[entries[i] < STADIUM_TRAINER_COUNT ? entries[i] : 0];
  };
  for (u32 i = 0; i < 3; i++) SetZoneNPCMdlID(ed, persons[i], entry(i).model);
  for (u32 i = 0; i < 3; i++) SetZoneNPCSCRID(ed, persons[i], (u16)GetNormalSCRIDFromTrainerID(entry(i).trainer));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Stadium_StadiumResetTrainerFlags(VM *, FieldScriptEnv *env) {
  const StadiumTrainer *table = Trainers(env);
  if (table == nullptr) return SCRCMD_CONTINUE;
  EventWork *work = GameData_GetEventWork(Data(env));
  for (u32 i = 0; i < STADIUM_TRAINER_COUNT; i++) clearTrainerBattleFlag(work, table[i].trainer);
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- the draw

u32 Scrcmd_Stadium_GetRandomDistinctSix(VM *vm, FieldScriptEnv *env) {
  u16 *results[DRAW_COUNT];
  for (u16 *&r : results) r = ScriptReadVar(vm, env);
  bool chosen[DRAW_POOL] = {};
  u32 pool = DRAW_POOL;
  for (u16 *result : results) {
    // The draw is a position among the values not yet taken, so its range shrinks each time: 52,
    // then 51, down to 47 for the sixth.
    s32 r = (s32)QJL_RandomLC(pool);
    u32 value = 0;
    // Walks the unchosen values until r of them have been passed. With 0 and 2 already chosen and
    // r = 1, value 1 is passed, 2 is skipped and 3 is taken, which is stored as 83.
    for (u32 v = 0; v < DRAW_POOL; v++) {
      if (chosen[v]) continue;
      if (r-- == 0) {
        value = v;
        break;
      }
    }
    chosen[value] = true;
    pool--;
    // Results lie between 80 and 131. A null variable still uses up its value, so the other
    // results stay distinct.
    if (result) *result = (u16)(value + DRAW_BASE);
  }
  return SCRCMD_CONTINUE;
}

}  // namespace QZ_NS
