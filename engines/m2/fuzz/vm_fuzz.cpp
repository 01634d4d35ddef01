// Fuzz entry of the script reader and machine: the input is a script file
// (entry offsets, then byte code), its entry given by the first byte's low
// bits, run for up to 64 frames over commands that read every operand kind, jump,
// call, return, push, pop and wait, with a plug-in table beside them.
#include <cstdint>
#include <vector>

#include "m2_fuzz.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  std::vector<u8> script(data, data + size);
  VMInitParam init{256, 64, gBase, 12, gPlugin, 4, 1000};
  VM *vm = VM_Create(0, &init);
  FieldScript_LoadEntry(vm, script.data(), (u32)script.size(), size ? data[0] & 7 : 0, 1);
  for (int f = 0; f < 64 && VM_Run(vm); f++) {
  }
  VM_Free(vm);
  return 0;
}
