// The machines of one script run and the command access table.
#include "m2/script_supervisor.h"

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/script_env.h"

namespace QZ_NS {

// Bit n permits the command at feature level n.
QZ_MACHDATA static u8 EVCMD_PERM_TABLE[EVCMD_TABLE_SIZE];
// FieldScript_GetBaseCommandCount caps this at EVCMD_TABLE_SIZE, so a larger loaded value can't
// carry a command lookup past that size.
QZ_MACHDATA static u32 EVCMD_MAX;
QZ_ASSET(QZ_GAME_CODE, "script_supervisor_EVCMD_PERM_TABLE", EVCMD_PERM_TABLE, "u8")
QZ_ASSET(QZ_GAME_CODE, "script_supervisor_EVCMD_MAX", EVCMD_MAX, "u32")

FieldScriptSupervisor *FieldScriptSupervisor_Create(HeapID heap) {
  // AddVM takes a null slot as free and liveCount is counted from zero, so the allocation has to
  // hand back cleared memory.
  FieldScriptSupervisor *sv = (FieldScriptSupervisor *)QJL_HeapAlloc(heap, sizeof(FieldScriptSupervisor), TRUE);
  sv->heapId = heap;
  return sv;
}

void FieldScriptSupervisor_Free(FieldScriptSupervisor *sv) { QJL_HeapFree(sv); }

VM *FieldScriptSupervisor_GetVM(FieldScriptSupervisor *sv, u32 slot) {
  return slot < SCRIPT_VM_SLOTS ? sv->vms[slot] : nullptr;
}

// Takes ownership of vm whether or not a slot is free. A return of SCRIPT_VM_SLOTS means vm has
// already been freed and must not be used.
u32 FieldScriptSupervisor_AddVM(FieldScriptSupervisor *sv, VM *vm) {
  for (u32 i = 0; i < SCRIPT_VM_SLOTS; i++)
    if (sv->vms[i] == nullptr) {
      sv->vms[i] = vm;
      sv->liveCount++;
      return i;
    }
  FieldScript_FreeVM(vm);  // never run: nothing would free it later
  return SCRIPT_VM_SLOTS;
}

BOOL FieldScriptSupervisor_Update(FieldScriptSupervisor *sv) {
  for (u32 i = 0; i < SCRIPT_VM_SLOTS; i++) {
    VM *vm = sv->vms[i];
    if (vm == nullptr || VM_Run(vm)) continue;
    // The slot is emptied before the machine is freed, so GetVM can't hand out a dead pointer.
    sv->vms[i] = nullptr;
    sv->liveCount--;
    FieldScript_FreeVM(vm);
  }
  return sv->liveCount != 0;
}

void FieldScriptSupervisor_SetPostEvent(FieldScriptSupervisor *sv, FieldScriptPostFunc fn, GameEvent *post) {
  sv->postFunc = fn;
  sv->postEvent = post;
}

BOOL FieldScriptSupervisor_HasPostFunc(FieldScriptSupervisor *sv) { return sv->postFunc != nullptr; }

void FieldScriptSupervisor_CallPostFunc(FieldScriptSupervisor *sv, GameEvent *event) {
  if (sv->postFunc) sv->postFunc(event, sv->postEvent);
}

void FieldScript_FreeVM(VM *vm) {
  if (vm->env) FreeFieldScriptEnv(vm->env);
  if (vm->scriptData) QJL_HeapFree(vm->scriptData);
  VM_Free(vm);
}

BOOL FieldScript_IsOpcodePermitted(u32 level, u16 command) {
  if (level > 2 || command >= EVCMD_TABLE_SIZE) return FALSE;
  // The shift binds before the mask: an entry of 5 (binary 101) permits levels 0 and 2 but not 1.
  return (EVCMD_PERM_TABLE[command] >> level & 1) != 0;
}

u32 FieldScript_GetBaseCommandCount(void) { return EVCMD_MAX < EVCMD_TABLE_SIZE ? EVCMD_MAX : EVCMD_TABLE_SIZE; }

} // namespace QZ_NS
