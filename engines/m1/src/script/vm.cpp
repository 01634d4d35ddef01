// The script machine: reads command numbers and runs their handlers until one
// yields, the script ends, or a command is out of range, refused or reads
// past the script.
#include "m1/vm.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/edition.h"

namespace QZ_NS {

QZ_MACHDATA char vm_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "vm_sFileName", vm_sFileName, "u8")

enum : u32 { VM_HEADER_SIZE = 96 };
static_assert(sizeof(VM) <= VM_HEADER_SIZE);

VM *VM_Create(HeapID heap, const VMInitParam *init) {
  const u32 regBytes = ((u32)init->registerCount * 4 + 7) & ~7u;  // keeps the stack's cells aligned
  const u32 size = VM_HEADER_SIZE + regBytes + (u32)init->stackCapacity * 8;
  auto *vm = (VM *)QJL_HeapAllocate(heap, size, TRUE, vm_sFileName, __LINE__);
  vm->stackCapacity = init->stackCapacity;
  vm->registerCount = init->registerCount;
  vm->table = init->table;
  vm->count = init->count;
  vm->registers = (u32 *)((u8 *)vm + VM_HEADER_SIZE);
  vm->stack = (u64 *)((u8 *)vm->registers + regBytes);
  return vm;
}

void VM_Free(VM *vm) { QJL_HeapFree(vm); }

void VM_Reset(VM *vm) {
  vm->pc = nullptr;
  vm->status = VM_STATUS_STOPPED;
  vm->cleared = 0;
  vm->overrun = 0;
  vm->native = nullptr;
  vm->depth = 0;
  std::memset(vm->stack, 0, (size_t)vm->stackCapacity * 8);
  std::memset(vm->registers, 0, (size_t)vm->registerCount * 4);
  vm->verifier = nullptr;
  vm->verifierWork = nullptr;
}

void VM_ChangeEnv(VM *vm, void *env) {
  VM_Reset(vm);
  vm->env = env;
}

void *VM_GetEnv(VM *vm) { return vm->env; }

void VM_LoadScript(VM *vm, const u8 *script) {
  VM_Reset(vm);
  vm->pc = script;
  vm->status = VM_STATUS_RUNNING;
}

void VM_SetScriptBounds(VM *vm, const void *script, u32 size) {
  vm->scriptStart = (const u8 *)script;
  vm->scriptSize = script ? size : 0;
}

void VM_Halt(VM *vm) {
  vm->status = VM_STATUS_STOPPED;
  vm->pc = nullptr;
}

void VM_SetNativeCallback(VM *vm, VMNativeFunc fn) {
  vm->status = VM_STATUS_NATIVE;
  vm->native = fn;
}

void VM_SetCallbackVerifier(VM *vm, VMVerifyFunc fn, void *work) {
  vm->verifier = fn;
  vm->verifierWork = work;
}

// Whether n bytes at p lie inside the script (always, while no bounds are set).
static bool Inside(const VM *vm, const u8 *p, u32 n) {
  if (!vm->scriptStart) return true;
  const uintptr_t begin = (uintptr_t)vm->scriptStart, at = (uintptr_t)p;
  return at >= begin && at - begin <= vm->scriptSize && vm->scriptSize - (at - begin) >= n;
}

// Operands are read byte by byte, lowest first: scripts have no alignment.
static u32 ReadLE(VM *vm, u32 n) {
  if (!vm->pc || !Inside(vm, vm->pc, n)) {
    vm->overrun = 1;
    return 0;
  }
  u32 v = 0;
  for (u32 i = 0; i < n; i++) v |= (u32)vm->pc[i] << (8 * i);
  vm->pc += n;
  return v;
}

u8 VM_Read8(VM *vm) { return (u8)ReadLE(vm, 1); }
u16 VM_Read16(VM *vm) { return (u16)ReadLE(vm, 2); }
u32 VM_Read32(VM *vm) { return ReadLE(vm, 4); }

// A place outside the script stops the machine before its next command.
void VM_Jump(VM *vm, const u8 *address) {
  if (address && !Inside(vm, address, 0)) {
    vm->overrun = 1;
    address = nullptr;
  }
  vm->pc = address;
}

void VM_Call(VM *vm, const u8 *address) {
  VM_StackPush(vm, (u64)(uintptr_t)vm->pc);
  VM_Jump(vm, address);
}

void VM_Return(VM *vm) { VM_Jump(vm, (const u8 *)(uintptr_t)VM_StackPop(vm)); }

// At most capacity - 1 values are held; a push past them is dropped.
void VM_StackPush(VM *vm, u64 value) {
  if ((u32)vm->depth + 1 >= vm->stackCapacity) return;
  vm->stack[vm->depth++] = value;
}

u64 VM_StackPop(VM *vm) {
  if (vm->depth == 0) return 0;
  return vm->stack[--vm->depth];
}

static BOOL Stop(VM *vm) {
  VM_Halt(vm);
  return FALSE;
}

BOOL VM_Run(VM *vm) {
  switch (vm->status) {
    case VM_STATUS_STOPPED:
      return FALSE;
    case VM_STATUS_RUNNING:
      break;
    case VM_STATUS_NATIVE:
      if (vm->native) {
        if (vm->native(vm, vm->env) == 1) {
          vm->native = nullptr;
          vm->status = VM_STATUS_RUNNING;
        }
        return TRUE;
      }
      vm->status = VM_STATUS_RUNNING;
      break;
    default:
      vm->status = VM_STATUS_STOPPED;
      return TRUE;
  }
  for (u32 ran = 0; vm->pc; ran++) {
    if (ran == VM_RUNAWAY_LIMIT) {
      std::fprintf(stderr, "qzport: a script ran %u commands in one run without yielding; stopped\n", ran);
      return Stop(vm);
    }
    const u16 cmd = VM_Read16(vm);
    if (vm->overrun || cmd >= vm->count) return Stop(vm);
    if (vm->verifier && vm->verifier(vm, vm->env, vm->verifierWork, cmd) == 0) return Stop(vm);
    VMCmdFunc fn = vm->table[cmd];
    if (!fn) return Stop(vm);  // an empty slot is never called
    const u32 r = fn(vm, vm->env);
    if (vm->overrun) return Stop(vm);  // the command read or went outside the script
    if (r == 1) return TRUE;
  }
  vm->status = VM_STATUS_STOPPED;
  return FALSE;
}

u32 getGameVersion(void) { return kEditionId; }

} // namespace QZ_NS
