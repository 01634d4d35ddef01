// Building field-script machines for a script id, the command access
// check, and synchronous runs.
#pragma once
#include "base/qz_types.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/script_work.h"
#include "m2/vm.h"

namespace QZ_NS {

enum : u32 {
  SCRIPT_HEAP = 4,
  SCRIPT_FILE_ARC = 56,
  SCRIPT_STACK = 256,
  SCRIPT_REGISTERS = 64,
  SCRIPT_SYNC_RUN_LIMIT = 1000000,  // machine calls in one synchronous run
};

// The base command table, one slot a command (empty slots null).
extern VMCmdFunc EVCMD_TABLE[755];

// A machine for the script, its file read from archive 56; an entry outside
// the file leaves it stopped.
VM *FieldScript_CreateVM(HeapID heap, ScriptWork *work, u32 zone, u32 scriptId, u32 level);
int FieldScript_OpcodeGuard(VM *vm, FieldScriptEnv *env, void *gameSystem, u16 command);
[[noreturn]] void FieldScript_ThrowOpcodeAccessError(u32 scriptId, u16 command, u32 level);
// Runs the script to its end within this call; a machine still running
// after SCRIPT_SYNC_RUN_LIMIT calls is stopped with one line.
void FieldScript_Run(GameSystem *gameSystem, ScriptWork *work, u32 scriptId, u32 level);
u32 FieldScript_GetZoneIDFromGSys(GameSystem *gameSystem);
// The loaded zone's set-up scripts of a kind, each at the level in a fresh
// work, in list order; whether any ran.
BOOL FieldScript_CallZoneInitCore(GameSystem *gameSystem, u16 kind, u32 level);
// Clears the zone's own event state, then runs its init scripts.
BOOL FieldScript_CallOnZoneInit(GameSystem *gameSystem);
BOOL FieldScript_CallOnZoneNewLoad(GameSystem *gameSystem);
BOOL FieldScript_CallOnZoneReload(GameSystem *gameSystem);
void FieldScript_CallPlayerInitSetup(GameSystem *gameSystem);
void FieldScript_CallPlayerPostHOFSetup(GameSystem *gameSystem);

} // namespace QZ_NS
