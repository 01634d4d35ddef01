// The field script machine: one context runs one script file, a command a
// time through the command table, until a handler ends its turn. Script
// files are outside input: every read, jump and call stays inside the
// loaded file, and a script that never yields is stopped.
#include <cstdio>

#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

BOOL Inside(const ScriptContext *context, const u8 *position) {
  return context->scripts && position >= context->scripts && position < context->scripts + context->scriptsSize;
}

void Ended(ScriptContext *context, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u (file %u): %s; the script ends\n", context->scriptId,
               context->fileId, why);
  ScriptContext_Stop(context);
}

// One unit of the run's budget; FALSE (and the context stopped) once it is
// spent.
BOOL Spend(ScriptContext *context) {
  if (context->budget == 0) {
    Ended(context, "1000000 commands or waits in one run without an end");
    return FALSE;
  }
  context->budget--;
  return TRUE;
}

}  // namespace

void ScriptContext_Init(ScriptContext *context, const ScrCmdFunc *table, u32 count) {
  context->state = SCRIPT_CONTEXT_STOPPED;
  context->stackDepth = 0;
  context->waitCallback = nullptr;
  context->scriptPtr = nullptr;
  context->commands = table;
  // A count past the table reads as the table's size.
  context->commandCount = count > SCRIPT_COMMANDS ? SCRIPT_COMMANDS : count;
  for (u32 i = 0; i < SCRIPT_CONTEXT_REGISTERS; i++) context->data[i] = 0;
  for (u32 i = 0; i < SCRIPT_CONTEXT_STACK; i++) context->stack[i] = nullptr;
  context->task = nullptr;
  context->overrun = 0;
  context->keepBudget = 0;
  context->budget = SCRIPT_RUN_BUDGET;
}

BOOL ScriptContext_Start(ScriptContext *context, const u8 *position) {
  context->scriptPtr = position;
  context->state = SCRIPT_CONTEXT_RUNNING;
  return TRUE;
}

void ScriptContext_Pause(ScriptContext *context, ScriptContextWaitFunc callback) {
  context->state = SCRIPT_CONTEXT_WAITING;
  context->waitCallback = callback;
}

void ScriptContext_Stop(ScriptContext *context) {
  context->state = SCRIPT_CONTEXT_STOPPED;
  context->scriptPtr = nullptr;
}

void ScriptContext_SetTask(ScriptContext *context, FieldTask *task) { context->task = task; }

BOOL ScriptContext_Run(ScriptContext *context) {
  if (!context->keepBudget) context->budget = SCRIPT_RUN_BUDGET;
  switch (context->state) {
  case SCRIPT_CONTEXT_STOPPED: return FALSE;
  case SCRIPT_CONTEXT_WAITING:
    if (context->waitCallback) {
      if (!Spend(context)) return FALSE;
      if (context->waitCallback(context) == TRUE) context->state = SCRIPT_CONTEXT_RUNNING;
      return context->state != SCRIPT_CONTEXT_STOPPED;
    }
    context->state = SCRIPT_CONTEXT_RUNNING;
    break;
  case SCRIPT_CONTEXT_RUNNING: break;
  default: return TRUE;
  }
  for (;;) {
    if (context->scriptPtr == nullptr) {
      context->state = SCRIPT_CONTEXT_STOPPED;
      return FALSE;
    }
    if (!Spend(context)) return FALSE;
    context->overrun = 0;
    const u16 command = ScriptContext_ReadHalfWord(context);
    if (context->overrun) {
      Ended(context, "the script runs past the file's end");
      return FALSE;
    }
    if (command >= context->commandCount || context->commands[command] == nullptr) {
      ErrorHandling_AssertFail();
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u (file %u): command %u past the table's %u\n",
                   context->scriptId, context->fileId, command, context->commandCount);
      context->state = SCRIPT_CONTEXT_STOPPED;
      return FALSE;
    }
    const BOOL result = context->commands[command](context);
    if (context->overrun) {
      Ended(context, "a command's operands run past the file's end");
      return FALSE;
    }
    if (result == TRUE) return TRUE;
  }
}

u8 ScriptContext_ReadByte(ScriptContext *context) {
  if (!Inside(context, context->scriptPtr)) {
    context->overrun = 1;
    return 0;
  }
  return *context->scriptPtr++;
}

u16 ScriptContext_ReadHalfWord(ScriptContext *context) {
  const u16 lo = ScriptContext_ReadByte(context);
  return (u16)(lo | ScriptContext_ReadByte(context) << 8);
}

u32 ScriptContext_ReadWord(ScriptContext *context) {
  u32 value = 0;
  for (u32 i = 0; i < 4; i++) value |= (u32)ScriptContext_ReadByte(context) << (8 * i);
  return value;
}

const u8 *ScriptContext_Offset(ScriptContext *context, s32 offset) {
  // Computed as a number: a target outside the file is never formed as a
  // pointer past it.
  if (!context->scripts || !context->scriptPtr) return nullptr;
  const s64 at = (s64)(context->scriptPtr - context->scripts) + offset;
  if (at < 0 || at >= (s64)context->scriptsSize) return nullptr;
  return context->scripts + at;
}

void ScriptContext_Jump(ScriptContext *context, const u8 *position) {
  if (!Inside(context, position)) {
    Ended(context, "a jump or call leaves the file");
    return;
  }
  context->scriptPtr = position;
}

void ScriptContext_Call(ScriptContext *context, const u8 *position) {
  // At most 19 positions are held; a deeper call becomes a jump.
  if (context->stackDepth + 1u < SCRIPT_CONTEXT_STACK) context->stack[context->stackDepth++] = context->scriptPtr;
  ScriptContext_Jump(context, position);
}

void ScriptContext_Return(ScriptContext *context) {
  if (context->stackDepth == 0) {
    context->scriptPtr = nullptr;
    return;
  }
  context->scriptPtr = context->stack[--context->stackDepth];
}

u16 ScriptContext_GetVar(ScriptContext *context) {
  return FieldSystem_TryGetVar(context->fieldSystem, ScriptContext_ReadHalfWord(context));
}

// The word a result lands in when its variable has no storage: read as 0,
// written to no one.
QZ_MACHBSS static u16 sScratchVar;

u16 *ScriptContext_GetVarPointer(ScriptContext *context) {
  const u16 id = ScriptContext_ReadHalfWord(context);
  u16 *var = FieldSystem_GetVarPointer(context->fieldSystem, id);
  if (var) return var;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: variable 0x%04X has no storage; reads 0, keeps nothing\n",
               context->scriptId, id);
  sScratchVar = 0;
  return &sScratchVar;
}

Voskel *ScriptContext_GetPartyMember(ScriptContext *context, u16 slot) {
  Party *party = SaveData_GetParty(context->fieldSystem->saveData);
  if (slot < Party_GetCurrentCount(party)) return Party_GetVoskelBySlotIndex(party, slot);
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: party slot %u past the party; nothing done\n", context->scriptId,
               (unsigned)slot);
  return nullptr;
}

}  // namespace QZ_NS
