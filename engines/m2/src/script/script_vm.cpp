// Field-script machines built for a script id, the access check and
// synchronous runs.
#include "m2/script_vm.h"

#include <cstdio>

#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "m2/arc.h"
#include "m2/event_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/scr_plugin.h"
#include "m2/script_env.h"
#include "m2/script_supervisor.h"
#include "m2/services.h"

namespace QZ_NS {

// Builds a machine for a script id, guards its base commands by feature level and runs scripts to
// their end within a single call. FieldScript_CreateVM joins environment, command tables and
// script file; FieldScript_Run drives the result until it stops, then frees it. The zone set-up
// calls walk the zone's list of init records and run the matching scripts one after another, each
// with a work of its own. A base command that the level doesn't permit halts the whole game, not
// just the script.
u32 FieldScript_GetZoneIDFromGSys(GameSystem *gameSystem) {
  GameData *gd = gameSystem ? GSYS_GetGameData(gameSystem) : nullptr;
  return gd ? PlayerState_GetZoneID(GameData_GetPlayerState(gd)) : 0;
}

VM *FieldScript_CreateVM(HeapID heap, ScriptWork *work, u32 zone, u32 scriptId, u32 level) {
  BOOL reduced = FieldScript_IsVMFeatureSetReduced(level);
  FieldScriptEnvInit init{(u16)zone, (u16)scriptId, level, (u32)reduced, work};
  FieldScriptEnv *env = CreateFieldScriptEnv(&init, heap);
  GameData *gd = work && work->gameSystem ? GSYS_GetGameData(work->gameSystem) : nullptr;
  VMInitParam p{SCRIPT_STACK,
                SCRIPT_REGISTERS,
                EVCMD_TABLE,
                FieldScript_GetBaseCommandCount(),
                gd ? GetCurrentScrPluginTable(gd) : nullptr,
                gd ? GetCurrentScrPluginCmdCount(gd) : 0,
                SCR_PLUGIN_CMD_BASE};
  VM *vm = VM_Create(heap, &p);
  VM_ChangeEnv(vm, env);
  ScriptFileRef ref = FieldScript_ResolveSCRID(zone, scriptId);
  u32 size = 0;
  void *data = QJL_ArcSysReadHeapNewLZGetLen(SCRIPT_FILE_ARC, ref.scriptFile, FALSE, heap, &size);
  if (!reduced) SetFieldScriptEnvMsgData(env, ref.msgArc, ref.msgFile);
  // Loading resets the machine, verifier included, so the guard goes in afterwards. When the entry
  // is bad the machine is already halted but is still returned: its first VM_Run gives FALSE.
  if (FieldScript_LoadEntry(vm, data, data ? size : 0, ref.index, scriptId))
    VM_SetCallbackVerifier(vm, FieldScript_OpcodeGuard, work ? work->gameSystem : nullptr);
  return vm;
}

void FieldScript_ThrowOpcodeAccessError(u32 scriptId, u16 command, u32 level) {
  std::fprintf(stderr, "qzport: script %u: command %u is not permitted at level %u; the game stops\n", scriptId,
               command, level);
  std::fflush(stderr);
  if (QJL_NetIsInitialized()) {
    QJL_NetExit(nullptr);
    while (!QJL_NetIsNotInitialized()) QJL_NetMainWhileWaiting();
  }
  // Doesn't return, and FieldScript_OpcodeGuard relies on that. Exit requests are still served
  // between the vertical blanks it waits for.
  for (;;) {
    Machine_ProcessExitRequest();
    PORT_WaitIrq(1, OS_IE_V_BLANK);
  }
}

int FieldScript_OpcodeGuard(VM *vm, FieldScriptEnv *env, void *, u16 command) {
  u32 level = env ? env->level : 0;
  if (!FieldScript_IsOpcodePermitted(level, command))
    FieldScript_ThrowOpcodeAccessError(env ? env->scriptId : 0, command, level);
  return 1;
}

void FieldScript_Run(GameSystem *gameSystem, ScriptWork *work, u32 scriptId, u32 level) {
  ScriptWork *own = work ? nullptr : ScriptWork_Create(SCRIPT_HEAP, gameSystem, nullptr, (u16)scriptId, level);
  VM *vm = FieldScript_CreateVM(SCRIPT_HEAP, work ? work : own, FieldScript_GetZoneIDFromGSys(gameSystem), scriptId,
                                level);
  u32 calls = 0;
  // No frame passes between the calls, so a script waiting for something that needs the game loop
  // spins here until SCRIPT_SYNC_RUN_LIMIT.
  while (VM_Run(vm)) {
    if (++calls == SCRIPT_SYNC_RUN_LIMIT) {
      std::fprintf(stderr, "qzport: script %u never ended in its synchronous run; stopped\n", scriptId);
      break;
    }
  }
  // The machine goes before the work, because its environment was built with a pointer to that
  // work.
  FieldScript_FreeVM(vm);
  if (own) ScriptWork_Free(own);
}

enum : u32 { PLAYER_INIT_SCRIPT = 9600, PLAYER_POST_HOF_SCRIPT = 9601 };

BOOL FieldScript_CallZoneInitCore(GameSystem *gameSystem, u16 kind, u32 level) {
  EventData *ed = GameData_GetEventData(GSYS_GetGameData(gameSystem));
  const u8 *at = ed ? GetZoneInitScrPointer(ed) : nullptr;
  if (at == nullptr) return FALSE;
  const u8 *end = ed->file + ENTITY_FILE_MAX;  // the list lies in the zone's event data
  BOOL ran = FALSE;
  // FieldScript_GetInitSCRID moves at past the record it returns, so the loop resumes behind it
  // and ends on SCRIPT_ID_NONE.
  for (u16 id; (id = FieldScript_GetInitSCRID(&at, end, kind)) != SCRIPT_ID_NONE;) {
    FieldScript_Run(gameSystem, nullptr, id, level);
    ran = TRUE;
  }
  return ran;
}

BOOL FieldScript_CallOnZoneInit(GameSystem *gameSystem) {
  // The reset comes first, so the init scripts start from cleared flags and works and what they
  // set survives.
  FieldScript_ResetMapLocalEvents(GSYS_GetGameData(gameSystem));
  return FieldScript_CallZoneInitCore(gameSystem, ZONE_INIT_SCR_INIT, 2);
}
BOOL FieldScript_CallOnZoneNewLoad(GameSystem *gameSystem) {
  return FieldScript_CallZoneInitCore(gameSystem, ZONE_INIT_SCR_NEW_LOAD, 1);
}
BOOL FieldScript_CallOnZoneReload(GameSystem *gameSystem) {
  return FieldScript_CallZoneInitCore(gameSystem, ZONE_INIT_SCR_RELOAD, 1);
}
void FieldScript_CallPlayerInitSetup(GameSystem *gameSystem) {
  FieldScript_Run(gameSystem, nullptr, PLAYER_INIT_SCRIPT, 2);
}
void FieldScript_CallPlayerPostHOFSetup(GameSystem *gameSystem) {
  FieldScript_Run(gameSystem, nullptr, PLAYER_POST_HOF_SCRIPT, 2);
}

} // namespace QZ_NS
