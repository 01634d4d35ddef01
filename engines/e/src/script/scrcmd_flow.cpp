// The scripts' core: ending and waiting, the four data words, comparisons,
// jumps and calls, parallel and standard scripts, flags and variables.
// Operands are ROM data: a data index past the four words reads 0 and
// writes nothing, and the handheld-address forms touch no memory here.
#include <cstdio>

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/field_task.h"
#include "e/map_object.h"
#include "e/rom_table.h"
#include "e/scrcmd.h"
#include "e/script.h"
#include "e/services.h"

namespace QZ_NS {

namespace {
enum : u32 { CONDITIONS = 6, CONDITION_RESULTS = 3 };

// Takes the value from FieldSystem_VarGet, while ReadVarById below goes through the variable's
// pointer and answers 0 for a null one. Commands choose one reader or the other, so the two are
// not to be swapped blindly.
u16 ScriptGetVar(ScriptContext *context) { return FieldSystem_VarGet(context->fieldSystem, ScriptReadHalfword(context)); }
u16 *ScriptGetVarPointer(ScriptContext *context) { return GetVarPointer(context->fieldSystem, ScriptReadHalfword(context)); }

// A variable-id operand's value: 0 when it names no variable.
u16 ReadVarById(ScriptContext *context) {
  const u16 *v = ScriptGetVarPointer(context);
  return v ? *v : 0;
}

// Callers must test for null, which stands for an index past the data words; the index byte has
// already been read by then, so the script stays in step.
u32 *DataWord(ScriptContext *context, u8 index) {
  return index < SCRIPT_DATA_WORDS ? &context->data[index] : nullptr;
}
// Only the low eight bits take part in the byte comparisons: a word holding 0x1234 compares as
// 0x34.
u8 DataLowByte(ScriptContext *context) {
  const u32 *w = DataWord(context, ScriptReadByte(context));
  return w ? (u8)*w : 0;
}
// A handheld address names nothing here: read as 0.
u8 AddressByte(ScriptContext *context) {
  // The word is still read, though its value is dropped, because the next command starts after it.
  // Leaving it unread would make the interpreter take the address for commands.
  ScriptReadWord(context);
  return 0;
}

// The operands arrive as bytes or halfwords widened to u32, so the comparison is unsigned: 0xFFFF
// is greater than 1, not less. The result serves later as the column of sConditionTable.
u8 Compare(u32 a, u32 b) { return a < b ? CMP_LESS : a == b ? CMP_EQUAL : CMP_GREATER; }

// The offset word is consumed before ScriptOffsetTarget runs, so the context already stands past
// it when the target is worked out. The cast to s32 lets an offset be negative and lead backwards.
const u8 *ReadTarget(ScriptContext *context) { return ScriptOffsetTarget(context, (s32)ScriptReadWord(context)); }

template <class T> T *Attr(ScriptContext *context, u16 id) {
  return static_cast<T *>(FieldSysGetAttrAddr(context->fieldSystem, id));
}

// Only writes a line to stderr. The caller still has to choose its return value and leave the
// script's state consistent.
void Refused(ScriptContext *context, u32 command, const char *why) {
  std::fprintf(stderr, "qzport: vaz: script %u (bank %u): command %u %s\n", context->scriptNumber, context->bankId,
               command, why);
}
} // namespace

// One row for each condition and one column for each comparison result; a cell holding 1 means the
// jump or call is taken.
QZ_MACHDATA static u8 sConditionTable[CONDITIONS][CONDITION_RESULTS];
VAZ_ROM_TABLE("scrcmd_flow_sConditionTable", sConditionTable, "u8")

namespace {
bool ConditionHolds(ScriptContext *context, u8 condition) {
  // Both indexes are checked before the table is read, so a condition byte of 6 or more simply
  // does not hold and the script carries on with the next command.
  return condition < CONDITIONS && context->comparisonResult < CONDITION_RESULTS &&
         sConditionTable[condition][context->comparisonResult] == 1;
}

// Polled until it returns TRUE. Each poll takes one from the variable and the wait ends on the
// poll that found 1: a start of 3 goes to 2, 1 and 0 and ends on the third. A start of 0 wraps to
// 65535 and counts on from there.
BOOL RunPauseTimer(ScriptContext *context) {
  u16 *v = GetVarPointer(context->fieldSystem, (u16)context->data[0]);
  // With no variable to count down the wait ends at once, as nothing would ever bring it to its
  // end.
  if (!v) return TRUE;
  const u16 before = *v;
  *v = (u16)(before - 1);
  return before == 1 ? TRUE : FALSE;
}

BOOL ScrNative_WaitStd(ScriptContext *context) {
  const u8 *mask = Attr<u8>(context, SCRIPTENV_STD_WAIT_MASK);
  // The shift binds tighter than the &, so this tests the bit numbered by the waiting context's
  // id. ScrCmd_CallStd sets that bit and ScrCmd_RestartCurrentScript flips it back; a missing mask
  // ends the wait.
  return !mask || !(*mask >> context->id & 1) ? TRUE : FALSE;
}

// Relies on the context attributes having consecutive ids from SCRIPTENV_CONTEXT_0, so the slot
// number is simply added. Callers keep the slot in range, since nothing here checks it.
ScriptContext **ContextSlot(ScriptContext *context, u32 slot) {
  return Attr<ScriptContext *>(context, (u16)(SCRIPTENV_CONTEXT_0 + slot));
}
} // namespace

BOOL ScrCmd_Nop(ScriptContext *) { return FALSE; }
BOOL ScrCmd_Dummy(ScriptContext *) { return FALSE; }

BOOL ScrCmd_End(ScriptContext *context) {
  StopScript(context);
  return FALSE;
}

BOOL ScrCmd_Wait(ScriptContext *context) {
  const u16 frames = ScriptReadHalfword(context);
  const u16 var = ScriptReadHalfword(context);
  // The count lives in a script variable, not in the context. Data word 0 carries the variable's
  // id to RunPauseTimer, so a script loses what it kept in that word when it waits.
  FieldSystem_VarSet(context->fieldSystem, var, frames);
  context->data[0] = var;
  SetupNativeScript(context, RunPauseTimer);
  return TRUE;
}

namespace {
// Operand readers, in the order the byte code holds them.
u8 Byte(ScriptContext *context) { return ScriptReadByte(context); }
u16 Half(ScriptContext *context) { return ScriptReadHalfword(context); }
u32 Word(ScriptContext *context) { return ScriptReadWord(context); }

// data[index] = the next operand; nothing written past the four words.
template <class T, T (*Value)(ScriptContext *)> BOOL LoadData(ScriptContext *context) {
  // The value operand is read even when the index names no word, so a refused load still leaves
  // the script at its next command.
  u32 *w = DataWord(context, ScriptReadByte(context));
  const u32 value = Value(context);
  if (w) *w = value;
  return FALSE;
}

// The comparison result of two operands, the first read first.
template <class A, A (*First)(ScriptContext *), class B, B (*Second)(ScriptContext *)>
BOOL CompareOperands(ScriptContext *context) {
  // The first operand goes into a local because C++ does not fix the order in which arguments are
  // evaluated. Written as one call, the two reads could swap and turn less into greater.
  const u32 a = First(context);
  context->comparisonResult = Compare(a, Second(context));
  return FALSE;
}

// Operands that name handheld memory: read, nothing touched.
template <u32 Words, u32 Bytes> BOOL SkipOperands(ScriptContext *context) {
  // Words come before bytes in the script. The <1, 1> form steps over four bytes and then one, the
  // <2, 0> form over eight.
  for (u32 i = 0; i < Words; i++) ScriptReadWord(context);
  for (u32 i = 0; i < Bytes; i++) ScriptReadByte(context);
  return FALSE;
}
} // namespace

BOOL ScrCmd_LoadByte(ScriptContext *context) { return LoadData<u8, Byte>(context); }
BOOL ScrCmd_LoadWord(ScriptContext *context) { return LoadData<u32, Word>(context); }
BOOL ScrCmd_LoadByteFromAddr(ScriptContext *context) { return LoadData<u8, AddressByte>(context); }
BOOL ScrCmd_WriteByteToAddr(ScriptContext *context) { return SkipOperands<1, 1>(context); }
BOOL ScrCmd_SetPtrByte(ScriptContext *context) { return SkipOperands<1, 1>(context); }
BOOL ScrCmd_CopyByte(ScriptContext *context) { return SkipOperands<2, 0>(context); }

BOOL ScrCmd_CopyLocal(ScriptContext *context) {
  // Destination index first, source index second. Both are read before either word is touched; a
  // source past the data words copies as 0, and a destination past them drops the copy.
  u32 *a = DataWord(context, ScriptReadByte(context));
  const u32 *b = DataWord(context, ScriptReadByte(context));
  if (a) *a = b ? *b : 0;
  return FALSE;
}

BOOL ScrCmd_CompareLocalToLocal(ScriptContext *context) {
  return CompareOperands<u8, DataLowByte, u8, DataLowByte>(context);
}
BOOL ScrCmd_CompareLocalToValue(ScriptContext *context) { return CompareOperands<u8, DataLowByte, u8, Byte>(context); }
BOOL ScrCmd_CompareLocalToAddr(ScriptContext *context) {
  return CompareOperands<u8, DataLowByte, u8, AddressByte>(context);
}
BOOL ScrCmd_CompareAddrToLocal(ScriptContext *context) {
  return CompareOperands<u8, AddressByte, u8, DataLowByte>(context);
}
BOOL ScrCmd_CompareAddrToValue(ScriptContext *context) { return CompareOperands<u8, AddressByte, u8, Byte>(context); }
BOOL ScrCmd_CompareAddrToAddr(ScriptContext *context) {
  return CompareOperands<u8, AddressByte, u8, AddressByte>(context);
}
BOOL ScrCmd_CompareVarToValue(ScriptContext *context) { return CompareOperands<u16, ReadVarById, u16, Half>(context); }
BOOL ScrCmd_CompareVarToVar(ScriptContext *context) {
  return CompareOperands<u16, ReadVarById, u16, ReadVarById>(context);
}

BOOL ScrCmd_RunScript(ScriptContext *context) {
  const u16 script = ScriptReadHalfword(context);
  // This command uses slot 1 and no other, unlike ScrCmd_CallStd, which takes the slot that the
  // active count points to.
  ScriptContext **slot = ContextSlot(context, 1);
  u8 *active = Attr<u8>(context, SCRIPTENV_ACTIVE_CONTEXTS);
  if (!slot || !active) return FALSE;
  if (*slot) {
    // Its context would be lost with nothing to end it.
    Refused(context, 19, "would start a script in a slot that still runs one; none started");
    return TRUE;
  }
  *slot = CreateScriptContext(context->fieldSystem, script);
  // Only a context that was really created is counted. The count also tells ScrCmd_CallStd which
  // slot to use next, so counting a failed start would make it skip a slot.
  if (*slot) (*active)++;
  return TRUE;
}

BOOL ScrCmd_CallStd(ScriptContext *context) {
  const u16 script = ScriptReadHalfword(context);
  u8 *active = Attr<u8>(context, SCRIPTENV_ACTIVE_CONTEXTS);
  u8 *mask = Attr<u8>(context, SCRIPTENV_STD_WAIT_MASK);
  if (!active || !mask) return FALSE;
  // The number of active contexts doubles as the index of the next slot: with one running, the new
  // script goes to slot 1. The slot is tested for being empty as well, since the count alone does
  // not prove it.
  const u8 k = *active;
  ScriptContext **slot = k < SCRIPT_ENV_CONTEXTS ? ContextSlot(context, k) : nullptr;
  if (!slot || *slot) {
    // A fourth context would land on the formatter's attribute.
    Refused(context, 20, "finds no free context slot; the standard script does not start and nobody waits");
    return FALSE;
  }
  ScriptContext *callee = CreateScriptContext(context->fieldSystem, script);
  if (!callee) return FALSE;
  // The callee's id is its slot number, which is how it finds its caller's bit. If context 0 calls
  // with one context active, the callee gets id 1, bit 0 is set in the mask, and the callee later
  // flips bit 1 - 1 = 0.
  callee->id = k;
  *slot = callee;
  (*active)++;
  *mask = (u8)(*mask | 1 << context->id);
  // Reached only after the callee exists and the caller's bit is set. A failed creation returns
  // earlier, as waiting then would leave the caller with nobody to release it.
  SetupNativeScript(context, ScrNative_WaitStd);
  return TRUE;
}

BOOL ScrCmd_RestartCurrentScript(ScriptContext *context) {
  // Releases the context one below this one by flipping its wait bit. The flip clears the bit only
  // while it is set, so it belongs once to each ScrCmd_CallStd; a second flip would set it again.
  u8 *mask = Attr<u8>(context, SCRIPTENV_STD_WAIT_MASK);
  // Context 0 called nobody's standard script: there is no bit below it.
  if (mask && context->id > 0) *mask = (u8)(*mask ^ 1 << (context->id - 1));
  return FALSE;
}

namespace {
bool TalkedIs(ScriptContext *context, u8 id) {
  // Two levels can be null: the attribute itself, and the object pointer it holds when nobody has
  // been talked to. Either one makes the test false.
  MapObject **talked = Attr<MapObject *>(context, SCRIPTENV_LAST_TALKED);
  return talked && *talked && MapObject_GetID(*talked) == id;
}
bool EventWordIs(ScriptContext *context, u8 value) {
  TaskManager *task = context->taskManager;
  // The event word pointer is checked before TaskManager_GetEventWord is asked, so a task without
  // one counts as no match.
  return task && task->eventWord && TaskManager_GetEventWord(task) == value;
}
bool StartFacingIs(ScriptContext *context, u8 direction) {
  const u32 *facing = Attr<u32>(context, SCRIPTENV_FACING);
  return facing && *facing == direction;
}

// A byte and an offset: the jump (or call) is taken when the byte passes.
template <bool (*Holds)(ScriptContext *, u8), void (*Go)(ScriptContext *, const u8 *)>
BOOL GoWhen(ScriptContext *context) {
  // Key and offset are both read before the test, so a branch that is not taken continues at the
  // command after them. Reading the offset only on success would leave it to be run as commands.
  const u8 key = ScriptReadByte(context);
  const u8 *target = ReadTarget(context);
  if (Holds(context, key)) Go(context, target);
  return FALSE;
}
} // namespace

BOOL ScrCmd_GoTo(ScriptContext *context) {
  ScriptJump(context, ReadTarget(context));
  return FALSE;
}
BOOL ScrCmd_Call(ScriptContext *context) {
  ScriptCall(context, ReadTarget(context));
  return FALSE;
}
BOOL ScrCmd_Return(ScriptContext *context) {
  ScriptReturn(context);
  return FALSE;
}
BOOL ScrCmd_ObjectGoTo(ScriptContext *context) { return GoWhen<TalkedIs, ScriptJump>(context); }
BOOL ScrCmd_BGGoTo(ScriptContext *context) { return GoWhen<EventWordIs, ScriptJump>(context); }
BOOL ScrCmd_DirectionGoTo(ScriptContext *context) { return GoWhen<StartFacingIs, ScriptJump>(context); }
BOOL ScrCmd_GoToIf(ScriptContext *context) { return GoWhen<ConditionHolds, ScriptJump>(context); }
BOOL ScrCmd_CallIf(ScriptContext *context) { return GoWhen<ConditionHolds, ScriptCall>(context); }

namespace {
// The flag a half names, or the one a variable holds.
u16 FlagOperand(ScriptContext *context) { return ScriptReadHalfword(context); }
template <void (*Act)(FieldSystem *, u16)> BOOL ActOnFlag(ScriptContext *context) {
  Act(context->fieldSystem, FlagOperand(context));
  return FALSE;
}
template <void (*Act)(FieldSystem *, u16)> BOOL ActOnFlagInVar(ScriptContext *context) {
  // Two steps lie between operand and flag: the operand names a variable, and that variable's
  // value is the flag number. An operand that names no variable changes no flag.
  if (const u16 *v = ScriptGetVarPointer(context)) Act(context->fieldSystem, *v);
  return FALSE;
}
template <void (*Act)(SaveData *, u32)> BOOL ActOnTrainer(ScriptContext *context) {
  // The trainer number goes through ScriptGetVar, so the operand is a variable lookup, not a raw
  // number as in ActOnFlag.
  Act(context->fieldSystem->saveData, ScriptGetVar(context));
  return FALSE;
}
} // namespace

BOOL ScrCmd_SetFlag(ScriptContext *context) { return ActOnFlag<FieldSystem_FlagSet>(context); }
BOOL ScrCmd_ClearFlag(ScriptContext *context) { return ActOnFlag<FieldSystem_FlagClear>(context); }
BOOL ScrCmd_SetFlagVar(ScriptContext *context) { return ActOnFlagInVar<FieldSystem_FlagSet>(context); }
BOOL ScrCmd_ClearFlagVar(ScriptContext *context) { return ActOnFlagInVar<FieldSystem_FlagClear>(context); }
BOOL ScrCmd_SetTrainerFlag(ScriptContext *context) { return ActOnTrainer<TrainerFlagSet>(context); }
BOOL ScrCmd_ClearTrainerFlag(ScriptContext *context) { return ActOnTrainer<TrainerFlagClear>(context); }

BOOL ScrCmd_CheckFlag(ScriptContext *context) {
  // The answer goes to the same field the comparisons write, so ScrCmd_GoToIf and ScrCmd_CallIf
  // can follow directly, with 0 or 1 as the table's column. A comparison placed in between would
  // overwrite it.
  context->comparisonResult = FieldSystem_FlagCheck(context->fieldSystem, FlagOperand(context)) ? 1 : 0;
  return FALSE;
}

BOOL ScrCmd_CheckFlagVar(ScriptContext *context) {
  const u16 *v = ScriptGetVarPointer(context);
  // Both operands are read before the flag is checked. If they name the same variable, its flag
  // number is used first and then replaced by the answer. A missing flag variable answers 0.
  u16 *result = ScriptGetVarPointer(context);
  const BOOL set = v ? FieldSystem_FlagCheck(context->fieldSystem, *v) : FALSE;
  if (result) *result = set ? 1 : 0;
  return FALSE;
}

BOOL ScrCmd_CheckTrainerFlag(ScriptContext *context) {
  context->comparisonResult = TrainerFlagCheck(context->fieldSystem->saveData, ScriptGetVar(context)) ? 1 : 0;
  return FALSE;
}

namespace {
// The sum is formed as an int and cut back to 16 bits, so it wraps: 65535 plus 2 gives 1. Sub
// wraps the other way, 1 minus 2 giving 65535.
u16 Add(u16 held, u16 value) { return (u16)(held + value); }
u16 Sub(u16 held, u16 value) { return (u16)(held - value); }
u16 Put(u16, u16 value) { return value; }

// The result operand, then the value: the result variable gets Op of
// both; a result that names no variable keeps nothing.
template <u16 (*Value)(ScriptContext *), u16 (*Op)(u16, u16)> BOOL StoreResult(ScriptContext *context) {
  // The value is fetched before the result is written, so both operands may name one variable:
  // ScrCmd_AddVar on a variable holding 5 with itself leaves 10. The value is read even when the
  // result names nothing.
  u16 *result = ScriptGetVarPointer(context);
  const u16 value = Value(context);
  if (result) *result = Op(*result, value);
  return FALSE;
}
} // namespace

BOOL ScrCmd_AddVar(ScriptContext *context) { return StoreResult<ScriptGetVar, Add>(context); }
BOOL ScrCmd_SubVar(ScriptContext *context) { return StoreResult<ScriptGetVar, Sub>(context); }
// Stores the halfword as it stands. ScrCmd_CopyVar treats the same operand as a variable id and
// reads 0 if there is none, and ScrCmd_SetOrCopyVar leaves the choice to FieldSystem_VarGet.
BOOL ScrCmd_SetVar(ScriptContext *context) { return StoreResult<Half, Put>(context); }
BOOL ScrCmd_CopyVar(ScriptContext *context) { return StoreResult<ReadVarById, Put>(context); }
BOOL ScrCmd_SetOrCopyVar(ScriptContext *context) { return StoreResult<ScriptGetVar, Put>(context); }

} // namespace QZ_NS
