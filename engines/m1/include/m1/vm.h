// The script machine: 16-bit command numbers read from a script and handed
// to the handlers of a command table, with jumps, calls, a small stack, 32-bit
// registers and waits on a native function; and the edition id.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct VM;
// 1 yields until the next run; any other value goes on with the next command.
typedef u32 (*VMCmdFunc)(VM *vm, void *env);
// 1 once the wait is over.
typedef BOOL (*VMNativeFunc)(VM *vm, void *env);
// 0 refuses the command.
typedef BOOL (*VMVerifyFunc)(VM *vm, void *env, void *work, u32 cmd);

enum : u8 { VM_STATUS_STOPPED = 0, VM_STATUS_RUNNING = 1, VM_STATUS_NATIVE = 2 };
// A script that never yields stops after this many commands in one run.
enum : u32 { VM_RUNAWAY_LIMIT = 1000000 };

struct VMInitParam {
  u16 stackCapacity;  // entries of 8 bytes
  u16 registerCount;
  u8 unused4[4];
  VMCmdFunc *table;
  u32 count;  // command numbers from here up are invalid
  u8 unused20[4];
};
static_assert(sizeof(VMInitParam) == 24);

struct VM {
  u16 stackCapacity;
  u16 registerCount;
  VMCmdFunc *table;
  u32 count;
  u8 depth;
  u8 status;
  u8 cleared;
  u8 overrun;  // a read, jump or call left the script
  VMNativeFunc native;
  const u8 *pc;
  u64 *stack;
  u32 *registers;
  void *env;
  VMVerifyFunc verifier;
  void *verifierWork;
  const u8 *scriptStart;  // the loaded script's bounds, none when not given
  u32 scriptSize;
};

VM *VM_Create(HeapID heap, const VMInitParam *init);
void VM_Free(VM *vm);
void VM_Reset(VM *vm);
void VM_ChangeEnv(VM *vm, void *env);
void *VM_GetEnv(VM *vm);
void VM_LoadScript(VM *vm, const u8 *script);
// The script's bytes: reads, jumps and calls outside them stop the machine.
void VM_SetScriptBounds(VM *vm, const void *script, u32 size);
void VM_Halt(VM *vm);
void VM_SetNativeCallback(VM *vm, VMNativeFunc fn);
void VM_SetCallbackVerifier(VM *vm, VMVerifyFunc fn, void *work);
// 1 while the script still runs, 0 once the machine stopped.
BOOL VM_Run(VM *vm);
u8 VM_Read8(VM *vm);
u16 VM_Read16(VM *vm);
u32 VM_Read32(VM *vm);
void VM_Jump(VM *vm, const u8 *address);
void VM_Call(VM *vm, const u8 *address);
void VM_Return(VM *vm);
void VM_StackPush(VM *vm, u64 value);
u64 VM_StackPop(VM *vm);
u32 getGameVersion(void);

} // namespace QZ_NS
