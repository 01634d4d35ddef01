// The script machine: a context runs the byte code of one script of its
// bank, a command a time through the command table, until a handler ends
// the frame. Banks are ROM data: every read, jump and call stays inside the
// loaded bank, and a script that never yields is stopped.
#include <cstdio>

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/msg_data.h"
#include "e/rom_table.h"
#include "e/script.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

namespace {
enum : u32 {
  SCRIPT_ARCHIVE = 12,
  MESSAGE_ARCHIVE = 27,
  BANK_MAPPING_ROWS = 30,
  COMMON_SCRIPT_BANK = 140,
  COMMON_MESSAGE_BANK = 184,
  MSG_LOAD_ON_DEMAND = 1,
};

// Sends script numbers from firstScript on to a shared pair of banks; the number less firstScript
// is the entry within the script bank.
struct ScriptBankMapping {
  u16 firstScript, scriptBank, messageBank;
};

// Prints the reason and no more: callers stop the script themselves.
void Refused(const ScriptContext *context, const char *why) {
  std::fprintf(stderr, "qzport: vaz: script %u (bank %u): %s; the script ends\n", context->scriptNumber,
               context->bankId, why);
}

// The bank offset of a place, or -1 outside the bank.
s64 BankOffset(const ScriptContext *context, const u8 *at) {
  if (!context->scriptBank || !at) return -1;
  const s64 offset = at - context->scriptBank;
  // The end is outside: in a bank of 100 bytes offset 99 is good and 100 gives -1.
  return offset >= 0 && offset < (s64)context->scriptBankSize ? offset : -1;
}

// One unit of this call's budget: FALSE, and the context stopped, once
// it is spent.
bool Spend(ScriptContext *context) {
  // RunScriptCommand refills the budget on entry, so the limit holds for one call and not for the
  // script's whole life.
  if (context->budget == 0) {
    Refused(context, "1000000 commands or waits in one call without a yield");
    StopScript(context);
    return false;
  }
  context->budget--;
  return true;
}
} // namespace

QZ_MACHDATA static ScriptBankMapping sScriptBankMapping[BANK_MAPPING_ROWS];
VAZ_ROM_TABLE("script_sScriptBankMapping", sScriptBankMapping, "u16")

ScriptContext *CreateScriptContext(FieldSystem *fs, u16 scriptNumber) {
  auto *context = static_cast<ScriptContext *>(Heap_Alloc(HEAP_FIELD, sizeof(ScriptContext)));
  if (!context) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: no memory for script %u's context; it does not start\n", scriptNumber);
    return nullptr;
  }
  // The fresh memory is cleared before the set-up, which would otherwise have its bank and script
  // number wiped.
  InitScriptContext(context, gScriptCmdTable, sNumScriptCmds);
  SetUpScriptContextForMap(fs, context, scriptNumber);
  return context;
}

// Leaves the context stopped with no code; it runs once SetupBytecodeScript gives it some.
void InitScriptContext(ScriptContext *context, ScrCmdFunc *table, u32 count) {
  context->runState = SCRIPT_STOPPED;
  context->codePtr = nullptr;
  context->stackDepth = 0;
  context->id = 0;
  // Left unset by the handheld; here a first conditional sees "less".
  context->comparisonResult = CMP_LESS;
  context->nativeCallback = nullptr;
  for (u32 &w : context->data) w = 0;
  for (const u8 *&s : context->stack) s = nullptr;
  context->taskManager = nullptr;
  context->cmdTable = table;
  // A count past the table reads as the table's size.
  context->cmdCount = count > SCRIPT_COMMANDS ? SCRIPT_COMMANDS : count;
  context->msgData = nullptr;
  context->scriptBank = nullptr;
  context->scriptBankSize = 0;
  context->fieldSystem = nullptr;
  context->scriptNumber = 0;
  context->bankId = 0;
  context->overrun = 0;
  context->budget = SCRIPT_RUN_BUDGET;
}

void SetUpScriptContextForMap(FieldSystem *fs, ScriptContext *context, u16 scriptNumber) {
  context->fieldSystem = fs;
  // Set before the load, whose failure message prints it.
  context->scriptNumber = scriptNumber;
  const u16 index = LoadScriptsAndMessagesByMapId(fs, context, scriptNumber);
  if (context->scriptBank) {
    // The state becomes running before the entry is looked up, because a bad entry stops the
    // context again; the other way round would revive it. If no bank was loaded the context stays
    // stopped.
    SetupBytecodeScript(context, context->scriptBank);
    ScriptRunByIndex(context, index);
  }
  context->taskManager = fs->task;
}

// The context owns its messages and its bank. It goes last, since both pointers are read from it.
void DestroyScriptContext(ScriptContext *context) {
  if (context->msgData) DestroyMsgData(context->msgData);
  if (context->scriptBank) Heap_Free(context->scriptBank);
  Heap_Free(context);
}

BOOL SetupBytecodeScript(ScriptContext *context, const u8 *code) {
  context->codePtr = code;
  context->runState = SCRIPT_RUNNING;
  return TRUE;
}

// The code pointer stays where it is, so the script later resumes right after the command that
// began the wait.
void SetupNativeScript(ScriptContext *context, ScrNativeFunc callback) {
  context->runState = SCRIPT_WAITING;
  context->nativeCallback = callback;
}

void StopScript(ScriptContext *context) {
  context->runState = SCRIPT_STOPPED;
  context->codePtr = nullptr;
}

// Returns FALSE once the script has ended and TRUE while it has more to do, so the caller keeps
// calling until FALSE.
BOOL RunScriptCommand(ScriptContext *context) {
  context->budget = SCRIPT_RUN_BUDGET;
  switch (context->runState) {
  case SCRIPT_STOPPED: return FALSE;
  case SCRIPT_WAITING:
    if (context->nativeCallback) {
      if (!Spend(context)) return FALSE;
      // The callback is polled once per call. When it reports TRUE the state changes, but the next
      // command waits for the next call.
      if (context->nativeCallback(context) == TRUE) context->runState = SCRIPT_RUNNING;
      // A wait may stop its script (a refused operand).
      return context->runState != SCRIPT_STOPPED;
    }
    // Waiting without a callback lasts just until the next call, which goes straight on with the
    // code.
    context->runState = SCRIPT_RUNNING;
    break;
  case SCRIPT_RUNNING: break;
  default: return TRUE;
  }
  for (;;) {
    // A return with an empty stack leaves a null code pointer, and so ends the script here without
    // a message.
    if (!context->codePtr) {
      context->runState = SCRIPT_STOPPED;
      return FALSE;
    }
    if (!Spend(context)) return FALSE;
    // Cleared for each command, so the two tests below tell a cut-off opcode from cut-off
    // operands.
    context->overrun = 0;
    const u16 opcode = ScriptReadHalfword(context);
    if (context->overrun) {
      Refused(context, "the code runs past the bank's end");
      StopScript(context);
      return FALSE;
    }
    if (opcode >= context->cmdCount || !context->cmdTable[opcode]) {
      QJX_AssertFail();
      std::fprintf(stderr, "qzport: vaz: script %u (bank %u): command %u has no handler (count %u); the script ends\n",
                   context->scriptNumber, context->bankId, opcode, context->cmdCount);
      StopScript(context);
      return FALSE;
    }
    const BOOL yield = context->cmdTable[opcode](context);
    // The handler has already run, with 0 in place of the bytes it could not read; the script ends
    // before another command.
    if (context->overrun) {
      Refused(context, "a command's operands run past the bank's end");
      StopScript(context);
      return FALSE;
    }
    // A handler that stopped the script and returned FALSE comes round to the null code pointer
    // above instead.
    if (yield == TRUE) return context->runState != SCRIPT_STOPPED;
  }
}

// Outside the bank the pointer does not move, so further reads fail in the same way and the mark
// stays for RunScriptCommand to find.
u8 ScriptReadByte(ScriptContext *context) {
  if (BankOffset(context, context->codePtr) < 0) {
    context->overrun = 1;
    return 0;
  }
  return *context->codePtr++;
}

u16 ScriptReadHalfword(ScriptContext *context) {
  // The low byte is read in its own statement to fix the order: the bytes 34 12 in hex give
  // 0x1234.
  const u16 lo = ScriptReadByte(context);
  return (u16)(lo | ScriptReadByte(context) << 8);
}

u32 ScriptReadWord(ScriptContext *context) {
  u32 value = 0;
  for (u32 i = 0; i < 4; i++) value |= (u32)ScriptReadByte(context) << (8 * i);
  return value;
}

const u8 *ScriptOffsetTarget(ScriptContext *context, s32 offset) {
  // Worked out as a number: a place outside the bank is never formed.
  if (!context->scriptBank || !context->codePtr) return nullptr;
  // Counts from the current code pointer, so handlers read the offset operand first. From 22 an
  // offset of -22 reaches the bank's start, and -23 gives null.
  const s64 at = (context->codePtr - context->scriptBank) + (s64)offset;
  return at >= 0 && at < (s64)context->scriptBankSize ? context->scriptBank + at : nullptr;
}

// Returns 1 and stores nothing when full. The test leaves the last slot free, so the stack holds
// up to SCRIPT_STACK - 1 places.
u8 ScriptPush(ScriptContext *context, const u8 *pointer) {
  if (context->stackDepth + 1 >= (s32)SCRIPT_STACK) return 1;
  context->stack[context->stackDepth++] = pointer;
  return 0;
}

const u8 *ScriptPop(ScriptContext *context) {
  if (context->stackDepth == 0) return nullptr;
  return context->stack[--context->stackDepth];
}

void ScriptJump(ScriptContext *context, const u8 *target) {
  // A null target, as ScriptOffsetTarget gives for a place outside the bank, is caught here as
  // well.
  if (BankOffset(context, target) < 0) {
    Refused(context, "a jump or call leaves the bank");
    StopScript(context);
    return;
  }
  context->codePtr = target;
}

void ScriptCall(ScriptContext *context, const u8 *target) {
  // Saves the place after whatever has been read so far, so the call's operands must be read
  // before this or the return would land on them.
  ScriptPush(context, context->codePtr);
  ScriptJump(context, target);
}

void ScriptReturn(ScriptContext *context) { context->codePtr = ScriptPop(context); }

// For index 2 the word lies at 8; holding 20, it leads to 8 + 4 + 20 = 32.
void ScriptRunByIndex(ScriptContext *context, u32 index) {
  // Entry k's offset word lies at 4k, counted from its own end.
  const u64 word = 4 * (u64)index;
  if (word + 4 > context->scriptBankSize) {
    Refused(context, "its entry's offset lies past the bank");
    StopScript(context);
    return;
  }
  const u8 *w = context->scriptBank + word;
  // The top byte is widened before its shift, as 128 or more shifted by 24 does not fit a signed
  // int.
  const u32 offset = (u32)(w[0] | w[1] << 8 | w[2] << 16 | (u32)w[3] << 24);
  const u64 at = word + 4 + offset;
  if (at >= context->scriptBankSize) {
    Refused(context, "its entry starts past the bank");
    StopScript(context);
    return;
  }
  context->codePtr = context->scriptBank + at;
}

u16 LoadScriptsAndMessagesByMapId(FieldSystem *fs, ScriptContext *context, u16 scriptNumber) {
  // The first row that fits wins, so rows must run from the highest firstScript down; a low one
  // placed early would take the scripts of those after it.
  for (const ScriptBankMapping &row : sScriptBankMapping)
    if (row.firstScript <= scriptNumber) {
      LoadScriptsAndMessagesParameterized(fs, context, row.scriptBank, row.messageBank);
      return (u16)(scriptNumber - row.firstScript);
    }
  if (scriptNumber >= 1) {
    // Numbers below the shared ranges belong to the map's own bank and count from 1: script 1 is
    // entry 0. Script 0 falls through to the common bank.
    LoadScriptsAndMessagesForCurrentMap(fs, context);
    return (u16)(scriptNumber - 1);
  }
  LoadScriptsAndMessagesParameterized(fs, context, COMMON_SCRIPT_BANK, COMMON_MESSAGE_BANK);
  return 0;
}

namespace {
void LoadBanks(ScriptContext *context, u16 scriptBank, u16 messageBank) {
  context->bankId = scriptBank;
  context->scriptBankSize = GetVarcMemberSizeByIdPair(SCRIPT_ARCHIVE, scriptBank);
  context->scriptBank =
      context->scriptBankSize ? static_cast<u8 *>(AllocAndReadWholeVarcMemberByIdPair(SCRIPT_ARCHIVE, scriptBank, HEAP_FIELD))
                              : nullptr;
  if (!context->scriptBank) {
    // Bank and size are kept in step, so the bounds tests never see a size without a bank.
    context->scriptBankSize = 0;
    std::fprintf(stderr, "qzport: vaz: script %u (bank %u): the bank could not be read; the script does not start\n",
                 context->scriptNumber, scriptBank);
  }
  // Loaded even when the script bank failed; DestroyScriptContext releases the two separately.
  context->msgData = NewMsgDataFromVarc(MSG_LOAD_ON_DEMAND, MESSAGE_ARCHIVE, messageBank, HEAP_FIELD);
}
} // namespace

void LoadScriptsAndMessagesParameterized(FieldSystem *, ScriptContext *context, u16 scriptBank, u16 messageBank) {
  LoadBanks(context, scriptBank, messageBank);
}

void LoadScriptsAndMessagesForCurrentMap(FieldSystem *fs, ScriptContext *context) {
  const u32 map = fs->location->mapId;
  LoadBanks(context, MapHeader_GetScriptsBank(map), GetCurrentMapMessageBank(map));
}

// Reads the bank of the given map without a context. The buffer comes from the field heap and
// belongs to the caller, who must free it.
u8 *LoadScriptsForCurrentMap(u32 mapId) {
  return static_cast<u8 *>(AllocAndReadWholeVarcMemberByIdPair(SCRIPT_ARCHIVE, MapHeader_GetScriptsBank(mapId), HEAP_FIELD));
}

u16 GetCurrentMapMessageBank(u32 mapId) { return MapHeader_GetMsgBank(mapId); }

} // namespace QZ_NS
