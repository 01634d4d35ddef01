// The field scripts' byte-code machine.
#include "m2/vm.h"

#include <cstdio>
#include <cstring>

namespace QZ_NS {

// Runs byte code: VM_Run fetches 16-bit command numbers and calls the handler found in a table
// until a handler yields, the script ends or a check fails. Handlers read their operands through
// the same pc, set up waits with a native callback and change the flow through VM_Jump, VM_Call
// and VM_Return. A read past the script sets overrun, which VM_Run tests after the fetch and after
// the handler, so handlers don't have to test their reads. Machine, registers and stack are one
// allocation; VM_Free leaves the environment and script data to the owner.
VM *VM_Create(HeapID heap, const VMInitParam *init) {
  u32 regBytes = ((u32)init->registerCount * 4 + 7) & ~7u;  // keeps the stack's u64 cells aligned
  u32 size = (u32)sizeof(VM) + regBytes + (u32)init->stackCapacity * 8;
  VM *vm = (VM *)QJL_HeapAlloc(heap, size, TRUE);
  static_cast<VMInitParam &>(*vm) = *init;
  vm->registers = (u32 *)(vm + 1);
  // Three registers take 12 bytes, rounded up to 16, so the stack starts 16 bytes behind them.
  vm->stack = (u64 *)((u8 *)vm->registers + regBytes);
  return vm;
}

VM *VM_CreateForWork(HeapID heap, const VMWorkInitParam *init, u32 tableLength, void *work) {
  VMInitParam p{};
  p.stackCapacity = init->stackCapacity < VM_WORK_MIN_STACK ? (u16)VM_WORK_MIN_STACK : init->stackCapacity;
  p.registerCount = init->registerCount;
  VM *vm = VM_Create(heap, &p);
  // With a work table set, VM_Run uses it alone and consults neither the base and plugin tables
  // nor the verifier.
  vm->workTable = init->table;
  vm->workCount = init->table ? tableLength : 0;
  vm->work = work;
  return vm;
}

void *VM_GetWork(VM *vm) { return vm->work; }

void VM_SetScriptBounds(VM *vm, const void *data, u32 size) {
  vm->scriptData = (void *)data;
  vm->scriptSize = data ? size : 0;
}

void VM_Free(VM *vm) { QJL_HeapFree(vm); }

// Leaves the environment, the script data and the command tables in place. The verifier is
// dropped, so it has to be set again after VM_LoadScript or VM_ChangeEnv, which both come through
// here.
void VM_Reset(VM *vm) {
  vm->pc = nullptr;
  vm->cmpResult = VM_CMP_LESS;
  vm->state = VM_STATE_STOPPED;
  vm->nativeCallback = nullptr;
  vm->stackTop = 0;
  vm->overrun = 0;
  std::memset(vm->stack, 0, (size_t)vm->stackCapacity * 8);
  std::memset(vm->registers, 0, (size_t)vm->registerCount * 4);
  vm->verifier = nullptr;
  vm->verifierWork = nullptr;
}

void VM_ChangeEnv(VM *vm, FieldScriptEnv *env) {
  VM_Reset(vm);
  vm->env = env;
}

void VM_LoadScript(VM *vm, const u8 *data) {
  VM_Reset(vm);
  vm->pc = data;
  vm->state = VM_STATE_RUNNING;
}

void VM_Halt(VM *vm) {
  vm->state = VM_STATE_STOPPED;
  vm->pc = nullptr;
}

// Whether n bytes at p lie inside the script (always, while none is set).
static bool Inside(const VM *vm, const u8 *p, u32 n) {
  if (vm->scriptData == nullptr) return true;
  const u8 *begin = (const u8 *)vm->scriptData;
  // Subtracts instead of adding n to the offset, so no sum can wrap. With 10 bytes and p at 8, n =
  // 2 fits and n = 4 doesn't; p at 10 passes for n = 0.
  return p >= begin && (u32)(p - begin) <= vm->scriptSize && vm->scriptSize - (u32)(p - begin) >= n;
}

// Operands are read byte by byte, lowest first: script data has no alignment.
static u32 ReadLE(VM *vm, u32 n) {
  if (vm->pc == nullptr || !Inside(vm, vm->pc, n)) {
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

FieldScriptEnv *VM_GetEnv(VM *vm) { return vm->env; }

void VM_SetCallbackVerifier(VM *vm, VMVerifyFunc fn, void *work) {
  vm->verifier = fn;
  vm->verifierWork = work;
}

void VM_StackPush(VM *vm, u64 value) {
  // One cell stays unused: a capacity of 8 holds 7 values.
  if ((u32)vm->stackTop + 1 >= vm->stackCapacity) return;  // full: the value is lost
  vm->stack[vm->stackTop++] = value;
}

u64 VM_StackPop(VM *vm) {
  if (vm->stackTop == 0) return 0;
  return vm->stack[--vm->stackTop];
}

// A target outside the script ends it at the next fetch.
void VM_Jump(VM *vm, const u8 *target) { vm->pc = Inside(vm, target, 0) ? target : nullptr; }

void VM_Call(VM *vm, const u8 *target) {
  // pc stands behind the operands read so far, so a handler must read the target before it calls
  // this.
  VM_StackPush(vm, (u64)(uintptr_t)vm->pc);
  VM_Jump(vm, target);
}

// An empty stack pops 0, which becomes a null pc and ends the script.
void VM_Return(VM *vm) { VM_Jump(vm, (const u8 *)(uintptr_t)VM_StackPop(vm)); }

void VM_SetNativeCallback(VM *vm, VMNativeFunc fn) {
  // The running loop doesn't look at state, so the handler must also return 1 for the wait to
  // start at once.
  vm->state = VM_STATE_NATIVE;
  vm->nativeCallback = fn;
}

u8 VMCmp(u32 a, u32 b) { return a < b ? VM_CMP_LESS : a == b ? VM_CMP_EQUAL : VM_CMP_GREATER; }

u32 VM_GetRegister(const VM *vm, u32 index) { return index < vm->registerCount ? vm->registers[index] : 0; }

void VM_SetRegister(VM *vm, u32 index, u32 value) {
  if (index < vm->registerCount) vm->registers[index] = value;
}

static BOOL Stop(VM *vm) {
  VM_Halt(vm);
  return FALSE;
}

BOOL VM_Run(VM *vm) {
  switch (vm->state) {
  case VM_STATE_STOPPED: return FALSE;
  case VM_STATE_RUNNING: break;
  case VM_STATE_NATIVE:
    if (vm->nativeCallback != nullptr) {
      if (vm->nativeCallback(vm, vm->env) == 1) {
        vm->nativeCallback = nullptr;
        vm->state = VM_STATE_RUNNING;
      }
      return TRUE;  // the frame in which a wait ends runs no command
    }
    vm->state = VM_STATE_RUNNING;
    break;
  // An unknown state answers TRUE once; the next call finds the machine stopped.
  default: vm->state = VM_STATE_STOPPED; return TRUE;
  }
  // pc turns null through VM_Halt or a jump out of the script, so both end the loop here.
  for (u32 ran = 0; vm->pc != nullptr; ran++) {
    if (ran == VM_RUNAWAY_LIMIT) {
      std::fprintf(stderr, "qzport: a script ran %u commands in one frame without yielding; stopped\n", ran);
      return Stop(vm);
    }
    u16 cmd = VM_Read16(vm);
    if (vm->overrun) return Stop(vm);
    if (vm->workTable != nullptr) {
      VMWorkCmdFunc wf = cmd < vm->workCount ? vm->workTable[cmd] : nullptr;
      if (wf == nullptr) return Stop(vm);  // an empty slot or a number past the table ends the script
      u32 r = wf(vm, vm->work);
      if (vm->overrun) return Stop(vm);
      if (r == 1) return TRUE;
      continue;
    }
    VMCmdFunc fn = nullptr;
    if (cmd < vm->baseCount) {
      fn = vm->baseTable[cmd];
      if (fn == nullptr) return Stop(vm);  // an empty slot is never called
      if (vm->verifier != nullptr && vm->verifier(vm, vm->env, vm->verifierWork, cmd) == 0) return Stop(vm);
    } else if (vm->pluginTable != nullptr && cmd >= vm->pluginBase && cmd - vm->pluginBase < vm->pluginCount) {
      fn = vm->pluginTable[cmd - vm->pluginBase];
      if (fn == nullptr) return Stop(vm);
    } else {
      return Stop(vm);
    }
    u32 r = fn(vm, vm->env);
    if (vm->overrun) return Stop(vm);  // the command read past the script's end
    // A 1 yields until the next VM_Run; other values go straight on to the next command.
    if (r == 1) return TRUE;
  }
  vm->state = VM_STATE_STOPPED;
  return FALSE;
}

} // namespace QZ_NS
