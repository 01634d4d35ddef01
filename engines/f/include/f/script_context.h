// One running field script: its position in the loaded file, call stack,
// comparison result, wait callback, data registers and command table, and
// what it runs against (its task, its message bank, the field system).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct MessageLoader;
struct ScriptContext;

using ScriptFunction = BOOL (*)(ScriptContext *ctx);
using ScriptCommand = BOOL (*)(ScriptContext *ctx);

enum : u32 { SCRIPT_STACK_DEPTH = 20, SCRIPT_DATA_REGISTERS = 4 };

struct ScriptContext {
  u8 stackDepth;
  u8 state;  // 0 stopped, 1 running, 2 waiting
  u8 comparisonResult;
  ScriptFunction shouldResume;
  const u8 *scriptPtr;
  const u8 *stack[SCRIPT_STACK_DEPTH];
  const ScriptCommand *commands;
  u32 commandCount;
  u32 data[SCRIPT_DATA_REGISTERS];
  FieldTask *task;
  MessageLoader *loader;
  u8 *scripts;
  FieldSystem *fieldSystem;
};

}  // namespace QZ_NS
