// The field scripts' byte-code machine: a program counter into a loaded
// script, a call stack, registers and a comparison result; command numbers
// go to the base table or to the zone plug-in's table.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct VM;
struct FieldScriptEnv;

// 0 goes on with the next command in this frame, 1 stops for this frame.
typedef u32 (*VMCmdFunc)(VM *vm, FieldScriptEnv *env);
// A native wait: 1 once the wait is over.
typedef int (*VMNativeFunc)(VM *vm, FieldScriptEnv *env);
// Asked before every base-table command; 0 ends the script.
typedef int (*VMVerifyFunc)(VM *vm, FieldScriptEnv *env, void *work, u16 command);
// A command of a machine whose environment is its owner's work record (the
// battle's machines) rather than a field script's.
typedef u32 (*VMWorkCmdFunc)(VM *vm, void *work);

enum : u8 { VM_STATE_STOPPED = 0, VM_STATE_RUNNING = 1, VM_STATE_NATIVE = 2 };
enum : u8 { VM_CMP_LESS = 0, VM_CMP_EQUAL = 1, VM_CMP_GREATER = 2 };

// What a machine is built with, copied whole.
struct VMInitParam {
  u16 stackCapacity;
  u16 registerCount;
  const VMCmdFunc *baseTable;
  u32 baseCount;
  const VMCmdFunc *pluginTable;
  u32 pluginCount;
  u32 pluginBase;
};

struct VM : VMInitParam {
  u8 stackTop;
  u8 state;
  u8 cmpResult;
  u8 overrun;  // an operand was read past the script's end: stop after this command
  VMNativeFunc nativeCallback;
  const u8 *pc;
  u64 *stack;
  u32 *registers;
  FieldScriptEnv *env;
  VMVerifyFunc verifier;
  void *verifierWork;
  // The loaded script file (its owner's) and its length; reads and jumps
  // stay inside it while it is set.
  void *scriptData;
  u32 scriptSize;
  // Set on a machine made for a work record: its commands and that record,
  // in place of the tables and environment above.
  const VMWorkCmdFunc *workTable;
  u32 workCount;
  void *work;
};

// What a machine on a work record is made with: the return-stack depth and
// register count (from outside data), then its command table. The count
// used is the table's own length, whatever the record says.
struct VMWorkInitParam {
  u16 stackCapacity;
  u16 registerCount;
  const VMWorkCmdFunc *table;
  u32 count;
};

// More commands or polls than any script of the game runs in one frame.
enum : u32 { VM_RUNAWAY_LIMIT = 1000000 };
// The least return-stack depth of a machine on a work record: its scripts
// call up to 16 deep.
enum : u16 { VM_WORK_MIN_STACK = 17 };

VM *VM_Create(HeapID heap, const VMInitParam *init);
void VM_Free(VM *vm);
void VM_Reset(VM *vm);
void VM_ChangeEnv(VM *vm, FieldScriptEnv *env);
// A machine whose commands are `table` (its `tableLength` entries) and receive
// `work`; a depth below VM_WORK_MIN_STACK is raised to it.
VM *VM_CreateForWork(HeapID heap, const VMWorkInitParam *init, u32 tableLength, void *work);
void *VM_GetWork(VM *vm);
// Bounds reads and jumps to the script block of `size` bytes at `data`.
void VM_SetScriptBounds(VM *vm, const void *data, u32 size);
void VM_LoadScript(VM *vm, const u8 *data);
void VM_Halt(VM *vm);
BOOL VM_Run(VM *vm);
u8 VM_Read8(VM *vm);
u16 VM_Read16(VM *vm);
u32 VM_Read32(VM *vm);
FieldScriptEnv *VM_GetEnv(VM *vm);
void VM_SetCallbackVerifier(VM *vm, VMVerifyFunc fn, void *work);
void VM_StackPush(VM *vm, u64 value);
u64 VM_StackPop(VM *vm);
void VM_Jump(VM *vm, const u8 *target);
void VM_Call(VM *vm, const u8 *target);
void VM_Return(VM *vm);
void VM_SetNativeCallback(VM *vm, VMNativeFunc fn);
u8 VMCmp(u32 a, u32 b);
// Registers past the machine's count read 0 and ignore writes.
u32 VM_GetRegister(const VM *vm, u32 index);
void VM_SetRegister(VM *vm, u32 index, u32 value);

} // namespace QZ_NS
