// The commands that steer the script itself: the end, timed waits, the
// data registers, comparisons, jumps, calls and branches, and the second
// context (common and parallel scripts). Script files are outside input:
// condition codes past the table never branch, registers past the four
// read 0 and keep nothing, absolute addresses are never followed.
#include <cstdio>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"

namespace QZ_NS {

// Script commands that move the read position, wait, and keep the script's small state: its data
// registers and its last comparison result. A comparison stores 0, 1 or 2 in the context, and a
// later conditional jump or call looks that number up in the condition table, so the comparison
// has to run before the branch. A wait hands ScriptContext_Pause a check function and leaves what
// the check needs in data[0] or in the script manager. A second script lives in slot 1 of the
// shared manager, and a flag there tells the paused caller when to go on.
enum : u32 { CONDITIONS = 6, COMPARISON_RESULTS = 3 };

// Row = condition code, column = comparison result; 1 takes the branch.
QZ_MACHDATA static u8 sConditionTable[CONDITIONS][COMPARISON_RESULTS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_flow_sConditionTable", sConditionTable, "u8")

// The free sizes of heaps 11, 4 and 32 the heap check recorded.
QZ_MACHBSS static u32 sRecordedFree[3];

namespace {

// The answer is a column of sConditionTable: 0 for less, 1 for equal, 2 for greater. Both sides
// are unsigned, so 0xFFFF against 1 gives 2.
u8 Compare(u16 a, u16 b) { return a < b ? 0 : a == b ? 1 : 2; }

// The register number is a raw byte from the script and can be anything up to 255, so it is
// checked before it indexes data.
u32 Register(const ScriptContext *context, u8 reg) {
  return reg < SCRIPT_CONTEXT_REGISTERS ? context->data[reg] : 0;
}

// An unknown register drops the value, but the callers have read the operand by then, so the
// script stays in step.
void SetRegister(ScriptContext *context, u8 reg, u32 value) {
  if (reg < SCRIPT_CONTEXT_REGISTERS) context->data[reg] = value;
}

// The handheld's absolute addresses mean nothing here: a read gives 0, a
// write keeps nothing.
u8 NoAddress(ScriptContext *context, u32 address) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: absolute address 0x%08X not followed\n", context->scriptId,
               address);
  // Commands 006 and 00D to 010 use this 0 as the byte they would have read; 007, 008 and 00A
  // ignore it.
  return 0;
}

// Both indexes are checked before the table is touched: condition 6 or a comparison result of 3
// gives FALSE without a lookup.
BOOL Branches(const ScriptContext *context, u8 condition) {
  return condition < CONDITIONS && context->comparisonResult < COMPARISON_RESULTS &&
         sConditionTable[condition][context->comparisonResult] == 1;
}

// The target of the off operand next in the script.
const u8 *ReadTarget(ScriptContext *context) {
  // The word is taken as signed so that a script can jump backwards: 0xFFFFFFF0 becomes -16. It is
  // read before the offset is applied, so the read position already lies past the operand.
  const s32 offset = (s32)ScriptContext_ReadWord(context);
  return ScriptContext_Offset(context, offset);
}

// The check ScrCmd_WaitTime pauses on. It finds the counter again from the variable id in data[0]
// at each call; a counter of 3 goes 2, 1, 0 and ends the wait on the third call.
BOOL ScriptContext_DecrementTimer(ScriptContext *context) {
  u16 *counter = FieldSystem_GetVarPointer(context->fieldSystem, (u16)context->data[0]);
  // Without storage nothing could count down, so the wait ends instead of holding the script for
  // good.
  if (!counter) return TRUE;
  return --*counter == 0;
}

// Polls the flag that ScrCmd_CallCommonScript sets and ScrCmd_ReturnCommonScript clears. A missing
// flag counts as finished, so the caller can't hang on it.
BOOL ScriptContext_WaitSubContext(ScriptContext *context) {
  const u8 *active = (const u8 *)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_COMMON_SCRIPT_ACTIVE);
  return !active || *active == 0;
}

// Starts a script in context 1; FALSE (with a line) when the slot is taken
// or no manager runs.
BOOL StartSecondContext(ScriptContext *context, u16 scriptId) {
  ScriptManager *manager = FieldSystem_GetScriptManager(context->fieldSystem);
  if (!manager) return FALSE;
  // The slot holds one pointer; writing over it would lose the context that is still running.
  if (manager->contexts[1]) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: script %u asked for while a second one runs; refused\n",
                 context->scriptId, scriptId);
    return FALSE;
  }
  // The context is made before the manager is changed, so a failure here leaves the slot and the
  // count as they were.
  ScriptContext *second = ScriptContext_CreateAndStart(context->fieldSystem, scriptId);
  if (!second) return FALSE;
  manager->contexts[1] = second;
  // The count has to rise together with the filled slot.
  manager->numActiveContexts++;
  return TRUE;
}

}  // namespace

BOOL ScrCmd_Noop(ScriptContext *) { return FALSE; }

BOOL ScrCmd_Dummy(ScriptContext *) { return FALSE; }

BOOL ScrCmd_End(ScriptContext *context) {
  ScriptContext_Stop(context);
  return FALSE;
}

BOOL ScrCmd_WaitTime(ScriptContext *context) {
  const u16 frames = ScriptContext_ReadHalfWord(context);
  const u16 id = ScriptContext_ReadHalfWord(context);
  u16 *counter = FieldSystem_GetVarPointer(context->fieldSystem, id);
  // Both operands are read by now, so the script goes on at its next command.
  if (!counter) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: wait counter 0x%04X has no storage; no wait\n",
                 context->scriptId, id);
    return FALSE;
  }
  *counter = frames;
  // The check function gets nothing but the context, so the id has to be in data[0] before the
  // pause. This overwrites whatever the script kept in register 0.
  context->data[0] = id;
  ScriptContext_Pause(context, ScriptContext_DecrementTimer);
  return TRUE;
}

BOOL ScrCmd_Unused_004(ScriptContext *context) {
  // Read in a statement of its own: C++ does not fix the order in which the arguments of one call
  // are evaluated, and the register number comes first in the script.
  const u8 reg = ScriptContext_ReadByte(context);
  SetRegister(context, reg, ScriptContext_ReadByte(context));
  return FALSE;
}

// Unlike command 004, which loads one byte, this fills all 32 bits of the register.
BOOL ScrCmd_Unused_005(ScriptContext *context) {
  const u8 reg = ScriptContext_ReadByte(context);
  SetRegister(context, reg, ScriptContext_ReadWord(context));
  return FALSE;
}

// The four address bytes are consumed as usual, and the register ends up as 0.
BOOL ScrCmd_Unused_006(ScriptContext *context) {
  const u8 reg = ScriptContext_ReadByte(context);
  SetRegister(context, reg, NoAddress(context, ScriptContext_ReadWord(context)));
  return FALSE;
}

BOOL ScrCmd_Unused_007(ScriptContext *context) {
  NoAddress(context, ScriptContext_ReadWord(context));
  // The value is dropped, but its byte must be consumed or the next command would be read from the
  // wrong place.
  ScriptContext_ReadByte(context);
  return FALSE;
}

BOOL ScrCmd_Unused_008(ScriptContext *context) {
  NoAddress(context, ScriptContext_ReadWord(context));
  ScriptContext_ReadByte(context);
  return FALSE;
}

// Copies the whole 32-bit register. The destination comes first in the script, then the source; an
// unknown source copies 0.
BOOL ScrCmd_Unused_009(ScriptContext *context) {
  const u8 dst = ScriptContext_ReadByte(context);
  SetRegister(context, dst, Register(context, ScriptContext_ReadByte(context)));
  return FALSE;
}

BOOL ScrCmd_Unused_00A(ScriptContext *context) {
  NoAddress(context, ScriptContext_ReadWord(context));
  NoAddress(context, ScriptContext_ReadWord(context));
  return FALSE;
}

// The casts keep the low byte of each register, so 0x101 and 0x001 compare as equal.
BOOL ScrCmd_Unused_00B(ScriptContext *context) {
  const u8 a = ScriptContext_ReadByte(context);
  const u8 b = ScriptContext_ReadByte(context);
  context->comparisonResult = Compare((u8)Register(context, a), (u8)Register(context, b));
  return FALSE;
}

BOOL ScrCmd_Unused_00C(ScriptContext *context) {
  const u8 reg = ScriptContext_ReadByte(context);
  context->comparisonResult = Compare((u8)Register(context, reg), ScriptContext_ReadByte(context));
  return FALSE;
}

BOOL ScrCmd_Unused_00D(ScriptContext *context) {
  const u8 reg = ScriptContext_ReadByte(context);
  // The right side is 0 here, so the result is 1 when the register's low byte is 0 and otherwise
  // 2.
  context->comparisonResult = Compare((u8)Register(context, reg), NoAddress(context, ScriptContext_ReadWord(context)));
  return FALSE;
}

BOOL ScrCmd_Unused_00E(ScriptContext *context) {
  // The address stands before the register number in the script, so it is read first. With 0 on
  // the left, the result is 1 or 0.
  const u8 at = NoAddress(context, ScriptContext_ReadWord(context));
  context->comparisonResult = Compare(at, (u8)Register(context, ScriptContext_ReadByte(context)));
  return FALSE;
}

BOOL ScrCmd_Unused_00F(ScriptContext *context) {
  const u8 at = NoAddress(context, ScriptContext_ReadWord(context));
  context->comparisonResult = Compare(at, ScriptContext_ReadByte(context));
  return FALSE;
}

BOOL ScrCmd_Unused_010(ScriptContext *context) {
  const u8 a = NoAddress(context, ScriptContext_ReadWord(context));
  // Both sides are 0, so the result is 1, equal.
  context->comparisonResult = Compare(a, NoAddress(context, ScriptContext_ReadWord(context)));
  return FALSE;
}

BOOL ScrCmd_CompareVarToValue(ScriptContext *context) {
  // The value is copied out before the next operand is read, which keeps the operands in script
  // order. All 16 bits count here, unlike in the register comparisons.
  const u16 a = *ScriptContext_GetVarPointer(context);
  context->comparisonResult = Compare(a, ScriptContext_ReadHalfWord(context));
  return FALSE;
}

BOOL ScrCmd_CompareVarToVar(ScriptContext *context) {
  const u16 a = *ScriptContext_GetVarPointer(context);
  context->comparisonResult = Compare(a, *ScriptContext_GetVarPointer(context));
  return FALSE;
}

// Starts the second script beside this one: it neither sets the common-script flag nor pauses, and
// it returns TRUE whether or not the start worked.
BOOL ScrCmd_Unused_013(ScriptContext *context) {
  StartSecondContext(context, ScriptContext_ReadHalfWord(context));
  return TRUE;
}

BOOL ScrCmd_CallCommonScript(ScriptContext *context) {
  const u16 scriptId = ScriptContext_ReadHalfWord(context);
  if (!StartSecondContext(context, scriptId)) return TRUE;  // refused: no wait
  *(u8 *)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_COMMON_SCRIPT_ACTIVE) = 1;
  // The flag has to be 1 before the first check runs, or ScriptContext_WaitSubContext would read 0
  // and let the caller go on at once.
  ScriptContext_Pause(context, ScriptContext_WaitSubContext);
  return TRUE;
}

// Run by the common script to release its caller. It clears the flag alone; the context in slot 1
// and the manager's count stay as they are.
BOOL ScrCmd_ReturnCommonScript(ScriptContext *context) {
  u8 *active = (u8 *)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_COMMON_SCRIPT_ACTIVE);
  if (active) *active = 0;
  return FALSE;
}

BOOL ScrCmd_GoTo(ScriptContext *context) {
  ScriptContext_Jump(context, ReadTarget(context));
  return FALSE;
}

BOOL ScrCmd_Unused_017(ScriptContext *context) {
  const u8 localId = ScriptContext_ReadByte(context);
  // Read whether or not the jump is taken, so that an untaken one continues after the operand.
  const u8 *target = ReadTarget(context);
  MapObject **object = (MapObject **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_TARGET_OBJECT);
  // A script without a target object never jumps here.
  if (object && *object && MapObject_GetLocalID(*object) == localId) ScriptContext_Jump(context, target);
  return FALSE;
}

BOOL ScrCmd_Unused_018(ScriptContext *context) {
  const u8 value = ScriptContext_ReadByte(context);
  const u8 *target = ReadTarget(context);
  // A context without a task has no value to compare and falls through to the next command.
  if (context->task && FieldTask_GetDummy1CVal(context->task) == value) ScriptContext_Jump(context, target);
  return FALSE;
}

BOOL ScrCmd_Unused_019(ScriptContext *context) {
  const u8 direction = ScriptContext_ReadByte(context);
  const u8 *target = ReadTarget(context);
  const u32 *facing = (const u32 *)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_PLAYER_DIR);
  if (facing && *facing == direction) ScriptContext_Jump(context, target);
  return FALSE;
}

BOOL ScrCmd_Call(ScriptContext *context) {
  // The operand is read before the call is made, so the position to come back to lies behind it.
  ScriptContext_Call(context, ReadTarget(context));
  return FALSE;
}

BOOL ScrCmd_Return(ScriptContext *context) {
  ScriptContext_Return(context);
  return FALSE;
}

BOOL ScrCmd_GoToIf(ScriptContext *context) {
  const u8 condition = ScriptContext_ReadByte(context);
  // Taken from the script before the condition is tested; an untaken branch must still step over
  // its four bytes.
  const u8 *target = ReadTarget(context);
  if (Branches(context, condition)) ScriptContext_Jump(context, target);
  return FALSE;
}

BOOL ScrCmd_CallIf(ScriptContext *context) {
  const u8 condition = ScriptContext_ReadByte(context);
  const u8 *target = ReadTarget(context);
  if (Branches(context, condition)) ScriptContext_Call(context, target);
  return FALSE;
}

BOOL ScrCmd_Unused_03F(ScriptContext *) { return TRUE; }

BOOL ScrCmd_Unused_09C(ScriptContext *) { return FALSE; }

BOOL ScrCmd_Unused_09D(ScriptContext *) { return FALSE; }

BOOL ScrCmd_Unused_09E(ScriptContext *) { return TRUE; }

BOOL ScrCmd_Unused_09F(ScriptContext *) { return FALSE; }

BOOL ScrCmd_Unused_0F4(ScriptContext *context) {
  // The operand has no effect, but it has to be stepped over.
  ScriptContext_ReadHalfWord(context);
  return TRUE;
}

BOOL ScrCmd_Unused_0F5(ScriptContext *context) {
  ScriptContext_ReadHalfWord(context);
  return TRUE;
}

BOOL ScrCmd_Unused_0F7(ScriptContext *) { return TRUE; }

BOOL ScrCmd_Unused_122(ScriptContext *) { return FALSE; }

BOOL ScrCmd_Dummy14F(ScriptContext *) { return FALSE; }

BOOL ScrCmd_Unused_1CE(ScriptContext *) { return FALSE; }

BOOL ScrCmd_Unused_1EF(ScriptContext *context) {
  ScriptContext_ReadHalfWord(context);
  return FALSE;
}

BOOL ScrCmd_Dummy1F9(ScriptContext *context) {
  ScriptContext_GetVar(context);
  return FALSE;
}

// A leak check in two steps. Mode 0 records the free sizes, and any other mode compares against
// them, so a script has to record first. The sizes must match exactly: more free memory than
// recorded fails as well.
BOOL ScrCmd_CheckHeapMemory(ScriptContext *context) {
  const u16 mode = ScriptContext_GetVar(context);
  // This order fixes the slots of sRecordedFree; the comparison below relies on 0 being HEAP_FIELD
  // and 2 being HEAP_FIELD_TASKS.
  const u32 heaps[3] = {HEAP_FIELD, HEAP_FIELD_MAP, HEAP_FIELD_TASKS};
  if (mode == 0) {
    for (u32 i = 0; i < 3; i++) sRecordedFree[i] = HeapExp_FndGetTotalFreeSize(heaps[i]);
    return FALSE;
  }
  // Heap 4's size is recorded but not compared.
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != sRecordedFree[0] ||
      HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS) != sRecordedFree[2])
    ErrorHandling_AssertFail();
  return FALSE;
}

}  // namespace QZ_NS
