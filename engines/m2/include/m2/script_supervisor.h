// The machines of one script run (up to three, run side by side), the post
// event that may replace the run's event, and the command access check.
#pragma once
#include "base/qz_types.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/services.h"
#include "m2/vm.h"

namespace QZ_NS {

enum : u32 { SCRIPT_VM_SLOTS = 3, EVCMD_TABLE_SIZE = 755 };

// Called with the script's event and the post event when the run ends.
typedef void (*FieldScriptPostFunc)(GameEvent *event, GameEvent *post);

struct FieldScriptSupervisor {
  u16 heapId;
  u8 liveCount;
  VM *vms[SCRIPT_VM_SLOTS];
  FieldScriptPostFunc postFunc;
  GameEvent *postEvent;
};

FieldScriptSupervisor *FieldScriptSupervisor_Create(HeapID heap);
void FieldScriptSupervisor_Free(FieldScriptSupervisor *sv);
VM *FieldScriptSupervisor_GetVM(FieldScriptSupervisor *sv, u32 slot);
// The first free slot holds the machine; 3 when all are taken (the machine
// is then released at once).
u32 FieldScriptSupervisor_AddVM(FieldScriptSupervisor *sv, VM *vm);
// Runs each machine once in slot order, freeing those that stop; whether
// any remain.
BOOL FieldScriptSupervisor_Update(FieldScriptSupervisor *sv);
void FieldScriptSupervisor_SetPostEvent(FieldScriptSupervisor *sv, FieldScriptPostFunc fn, GameEvent *post);
BOOL FieldScriptSupervisor_HasPostFunc(FieldScriptSupervisor *sv);
void FieldScriptSupervisor_CallPostFunc(FieldScriptSupervisor *sv, GameEvent *event);

// Frees the machine's environment, its script data and the machine.
void FieldScript_FreeVM(VM *vm);

// Whether the base command may run at the feature level.
BOOL FieldScript_IsOpcodePermitted(u32 level, u16 command);
// The base table's command count from the ROM, never past the table.
u32 FieldScript_GetBaseCommandCount(void);

} // namespace QZ_NS
