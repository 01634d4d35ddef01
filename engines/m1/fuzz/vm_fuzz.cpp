// Fuzz entry of the script machine: the input is a script run for up to 64
// runs over commands that read every operand width, jump, call, return,
// push, pop and wait, with an empty slot among them, inside its bounds.
#include <cstdint>
#include <vector>

#include "m1_fuzz.h"
#include "m1/vm.h"

using namespace QZ_NS;

namespace {

u32 Nop(VM *, void *) { return 0; }
u32 Halt(VM *vm, void *) {
  VM_Halt(vm);
  return 1;
}
u32 Reads(VM *vm, void *) {
  VM_Read8(vm);
  VM_Read16(vm);
  VM_Read32(vm);
  return 0;
}
u32 Jump(VM *vm, void *) {
  const s32 off = (s32)VM_Read32(vm);
  if (vm->pc) VM_Jump(vm, vm->pc + off);
  return 0;
}
u32 Call(VM *vm, void *) {
  const s32 off = (s32)VM_Read32(vm);
  if (vm->pc) VM_Call(vm, vm->pc + off);
  return 0;
}
u32 Ret(VM *vm, void *) {
  VM_Return(vm);
  return 0;
}
u32 Push(VM *vm, void *) {
  VM_StackPush(vm, VM_Read32(vm));
  return 0;
}
u32 Pop(VM *vm, void *) {
  const u8 r = VM_Read8(vm);
  const u64 v = VM_StackPop(vm);
  if (r < vm->registerCount) vm->registers[r] = (u32)v;
  return 0;
}
BOOL Done(VM *vm, void *) { return vm->registers[0] & 1; }
u32 Wait(VM *vm, void *) {
  VM_SetNativeCallback(vm, Done);
  return 1;
}
u32 Yield(VM *, void *) { return 1; }

VMCmdFunc gTable[12] = {Nop, Halt, Reads, Jump, Call, Ret, Push, Pop, Wait, Yield, nullptr, Nop};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  std::vector<u8> script(data, data + size);
  VMInitParam init{};
  init.stackCapacity = 16;
  init.registerCount = 8;
  init.table = gTable;
  init.count = 12;
  VM *vm = VM_Create(0, &init);
  VM_LoadScript(vm, script.data());
  VM_SetScriptBounds(vm, script.data(), (u32)script.size());
  for (int f = 0; f < 64 && VM_Run(vm); f++) {
  }
  VM_Free(vm);
  return 0;
}
