// Fuzz entry of the script reader and machine: the input is a script file
// (entry offsets, then byte code), its entry given by the first byte's low
// bits, run for up to 64 frames over commands that read every operand kind, jump,
// call, return, push, pop and wait, with a plug-in table beside them; with
// bit 3 of the first byte set, over the base table's machine control
// commands instead (those that need the field's events or keys left out).
#include <cstdint>
#include <vector>

#include "m2_fuzz.h"
#include "m2/script_env.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/vm.h"

using namespace QZ_NS;

namespace {

u32 Nop(VM *, FieldScriptEnv *) { return 0; }
u32 Halt(VM *vm, FieldScriptEnv *) {
  VM_Halt(vm);
  return 1;
}
u32 Reads(VM *vm, FieldScriptEnv *) {
  VM_Read8(vm);
  VM_Read16(vm);
  VM_Read32(vm);
  return 0;
}
u32 Jump(VM *vm, FieldScriptEnv *) {
  s32 off = (s32)VM_Read32(vm);
  if (vm->pc) VM_Jump(vm, vm->pc + off);
  return 0;
}
u32 Call(VM *vm, FieldScriptEnv *) {
  s32 off = (s32)VM_Read32(vm);
  if (vm->pc) VM_Call(vm, vm->pc + off);
  return 0;
}
u32 Ret(VM *vm, FieldScriptEnv *) {
  VM_Return(vm);
  return 0;
}
u32 Push(VM *vm, FieldScriptEnv *) {
  VM_StackPush(vm, VM_Read32(vm));
  return 0;
}
u32 Pop(VM *vm, FieldScriptEnv *) {
  VM_SetRegister(vm, VM_Read8(vm), (u32)VM_StackPop(vm));
  return 0;
}
int Done(VM *vm, FieldScriptEnv *) { return VM_GetRegister(vm, 0) & 1; }
u32 Wait(VM *vm, FieldScriptEnv *) {
  VM_SetNativeCallback(vm, Done);
  return 1;
}
u32 Yield(VM *, FieldScriptEnv *) { return 1; }

VMCmdFunc gBase[12] = {Nop, Halt, Reads, Jump, Call, Ret, Push, Pop, Wait, Yield, nullptr, Nop};
VMCmdFunc gPlugin[4] = {Reads, nullptr, Jump, Yield};

// Commands 0-50 of the base table but the actors' pause, its end, the
// sub-events' finish and the key waits.
enum : u32 { CONTROL_COMMANDS = 51 };
VMCmdFunc gControl[CONTROL_COMMANDS];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  std::vector<u8> script(data, data + size);
  const bool control = size && (data[0] & 8);
  for (u32 i = 0; i < CONTROL_COMMANDS; i++) gControl[i] = i >= 46 ? nullptr : EVCMD_TABLE[i];
  VMInitParam init{256, 64, gBase, 12, gPlugin, 4, 1000};
  if (control) init = {256, 64, gControl, CONTROL_COMMANDS, nullptr, 0, 1000};
  VM *vm = VM_Create(0, &init);
  ScriptWork *work = control ? ScriptWork_Create(0, nullptr, nullptr, 1, 0) : nullptr;
  if (work) {
    FieldScriptEnvInit env{0, 1, 0, 0, work};
    VM_ChangeEnv(vm, CreateFieldScriptEnv(&env, 0));
  }
  FieldScript_LoadEntry(vm, script.data(), (u32)script.size(), size ? data[0] & 7 : 0, 1);
  for (int f = 0; f < 64 && VM_Run(vm); f++) {
  }
  if (vm->env) FreeFieldScriptEnv(vm->env);
  if (work) ScriptWork_Free(work);
  VM_Free(vm);
  return 0;
}
