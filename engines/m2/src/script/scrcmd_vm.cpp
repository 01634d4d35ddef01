// The commands that control the machine itself: jumps and calls, the value
// stack, registers, comparisons, event flags and work values, sub-scripts,
// and waits for frames and keys; and the operand reads by kind.
#include "m2/scrcmd.h"

#include <cstdio>

#include "host/asset.h"
#include "host/divzero.h"
#include "base/machine_mem.h"
#include "m2/event_work.h"
#include "m2/field_events.h"
#include "m2/field_script.h"
#include "m2/field_snd.h"
#include "m2/field_snd_event.h"
#include "m2/field_status.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vm.h"

namespace QZ_NS {

// The commands take their operands from the script stream in stored order, work on the VM's stack,
// registers and compare result or on the game's flags and work values, and hand back 0 or 1. In
// this file 1 goes with a halt, a wait or a started event, and 0 with commands that are done at
// once. A wait is set up by giving the VM a native callback that answers nonzero once it is over.
// Comparisons leave their result in vm->cmpResult, or push 1 or 0, and the conditional jump and
// call use it later. Operands have to be read even where the value is dropped, since reading is
// what moves vm->pc to the next command.
enum : u32 {
  CMP_CONDITIONS = 10,
  COND_POP = 0xFF,
  KEYS_AB = 0x0003,
  KEYS_AB_DPAD = 0x00F3,
  SYNC_CALL_DEPTH_MAX = 16,
};

// Three entries a condition code, by compare result (less, equal, greater).
QZ_MACHDATA static u8 VM_CMP_LUT[CMP_CONDITIONS * 3];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_vm_VM_CMP_LUT", VM_CMP_LUT, "u8")

// How deep synchronous sub-script calls are nested right now.
QZ_MACHBSS static u32 sSyncCallDepth;

// The stored 16-bit operand goes through the script work's resolver, so the value a command gets
// can differ from the number in the script. Commands that need the number as stored call VM_Read16
// themselves.
u16 ScriptReadAny(VM *vm, FieldScriptEnv *env) {
  return ScriptWork_ResolveHybridValue(FieldScriptEnv_GetScriptWork(env), VM_Read16(vm));
}

// The result may be held across further operand reads, as the arithmetic commands do. Those
// commands go through ValueOf and Store, which accept a null address.
u16 *ScriptReadVar(VM *vm, FieldScriptEnv *env) {
  u16 id = VM_Read16(vm);
  return ScriptWork_GetWkAddr(FieldScriptEnv_GetScriptWork(env), FieldScriptEnv_GetGameData(env), id);
}

static u16 ValueOf(const u16 *var) { return var ? *var : 0; }

// Results are cut to 16 bits here, so work values wrap: 65535 + 1 is stored as 0, and 3 - 5 as
// 65534. A null address drops the write.
static void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

// A rel operand's target, counted from the byte after it.
static const u8 *ReadTarget(VM *vm) {
  // This read moves vm->pc past the four offset bytes, so it must be finished before pc is used as
  // the base below. The offset is signed; a negative one reaches back, as a loop needs.
  s32 offset = (s32)VM_Read32(vm);
  return (const u8 *)((uintptr_t)vm->pc + (intptr_t)offset);
}

// Codes past the table's ten are never taken.
static bool Taken(const VM *vm, u32 condition) {
  // Both range tests come before the lookup and keep the index within the 30 entries. Condition 4
  // after an equal compare (1) reads entry 4 * 3 + 1 = 13, and the branch is taken if that entry
  // is 1.
  return condition < CMP_CONDITIONS && vm->cmpResult < 3 && VM_CMP_LUT[condition * 3 + vm->cmpResult] == 1;
}

// The u32 type makes the stack comparisons and the division unsigned.
static u32 Pop(VM *vm) { return (u32)VM_StackPop(vm); }

// Null without game data. The callers then read a flag as 0 and skip a set or reset, after their
// operands have been consumed.
static EventWork *Flags(FieldScriptEnv *env) {
  GameData *gd = FieldScriptEnv_GetGameData(env);
  return gd ? GameData_GetEventWork(gd) : nullptr;
}

u32 Scrcmd_Vm_VMNop(VM *, FieldScriptEnv *) { return 0; }
u32 Scrcmd_Vm_VMNop2(VM *, FieldScriptEnv *) { return 0; }

u32 Scrcmd_Vm_VMHalt(VM *vm, FieldScriptEnv *) {
  VM_Halt(vm);
  return 1;
}

static int swapToScrcmdEnvirDecPauseCtr(VM *, FieldScriptEnv *env) { return FieldScriptEnv_UpdateWaitCounter(env); }

// The count is the stored number, not a resolved one. It is set before the callback is installed,
// because the callback works on that counter.
u32 Scrcmd_Vm_VMSleep(VM *vm, FieldScriptEnv *env) {
  FieldScriptEnv_SetWaitCounter(env, VM_Read16(vm));
  VM_SetNativeCallback(vm, swapToScrcmdEnvirDecPauseCtr);
  return 1;
}

// Reading the target first leaves vm->pc on the command after this one by the time VM_Call runs.
u32 Scrcmd_Vm_VMCall(VM *vm, FieldScriptEnv *) {
  const u8 *target = ReadTarget(vm);
  VM_Call(vm, target);
  return 0;
}

u32 Scrcmd_Vm_VMReturn(VM *vm, FieldScriptEnv *) {
  VM_Return(vm);
  return 0;
}

// The value is dropped, but without the read the VM would take the operand's two bytes for the
// next command.
u32 Scrcmd_Vm_DebugPrint(VM *vm, FieldScriptEnv *env) {
  ScriptReadAny(vm, env);
  return 0;
}

u32 Scrcmd_Vm_DebugStack(VM *vm, FieldScriptEnv *env) {
  Pop(vm);
  ScriptReadAny(vm, env);
  return 0;
}

u32 Scrcmd_Vm_VMStackPushConst(VM *vm, FieldScriptEnv *) {
  VM_StackPush(vm, VM_Read16(vm));
  return 0;
}

u32 Scrcmd_Vm_VMStackPush(VM *vm, FieldScriptEnv *env) {
  VM_StackPush(vm, ScriptReadAny(vm, env));
  return 0;
}

// The value is popped even when the variable has no address, so the stack depth stays the same in
// both cases.
u32 Scrcmd_Vm_VMStackPop(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  Store(var, Pop(vm));
  return 0;
}

u32 Scrcmd_Vm_VMStackDiscard(VM *vm, FieldScriptEnv *) {
  Pop(vm);
  return 0;
}

u32 Scrcmd_Vm_VMStackAdd(VM *vm, FieldScriptEnv *) {
  u32 a = Pop(vm), b = Pop(vm);
  VM_StackPush(vm, b + a);
  return 0;
}

// The top of the stack is the right-hand side: pushing 7, then 3, gives 7 - 3 = 4.
u32 Scrcmd_Vm_VMStackSub(VM *vm, FieldScriptEnv *) {
  u32 a = Pop(vm), b = Pop(vm);
  VM_StackPush(vm, b - a);
  return 0;
}

u32 Scrcmd_Vm_VMStackMul(VM *vm, FieldScriptEnv *) {
  u32 a = Pop(vm), b = Pop(vm);
  VM_StackPush(vm, b * a);
  return 0;
}

// The division returns 64 bits with the quotient in the low half, which the cast keeps: pushing
// 17, then 5, gives 3.
u32 Scrcmd_Vm_VMStackDiv(VM *vm, FieldScriptEnv *) {
  u32 a = Pop(vm), b = Pop(vm);
  VM_StackPush(vm, (u32)_u32_div_f(b, a));
  return 0;
}

u32 Scrcmd_Vm_VMStackPushFlag(VM *vm, FieldScriptEnv *env) {
  u16 flag = ScriptReadAny(vm, env);
  EventWork *ev = Flags(env);
  VM_StackPush(vm, ev && EventWork_FlagGet(ev, flag) ? 1 : 0);
  return 0;
}

// The value pushed first is the left-hand side: with 3, then 5, code 0 asks 3 < 5 and pushes 1.
// Codes 6 and 7 are a logical or and and that count exactly 1 as true, so a 2 is false to them.
// Unknown codes push 0.
u32 Scrcmd_Vm_VMStackCmp(VM *vm, FieldScriptEnv *) {
  u32 a = Pop(vm), b = Pop(vm);
  bool r;
  switch (VM_Read16(vm)) {
  case 0: r = b < a; break;
  case 1: r = b == a; break;
  case 2: r = b > a; break;
  case 3: r = b <= a; break;
  case 4: r = b >= a; break;
  case 5: r = b != a; break;
  case 6: r = b == 1 || a == 1; break;
  case 7: r = b == 1 && a == 1; break;
  default: r = false; break;
  }
  VM_StackPush(vm, r ? 1 : 0);
  return 0;
}

// The variable comes before the value in the script. Separate statements fix that order, which
// function arguments in C++ would not.
u32 Scrcmd_Vm_WorkAnd(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  u16 value = ScriptReadAny(vm, env);
  Store(var, ValueOf(var) & value);
  return 0;
}

u32 Scrcmd_Vm_WorkOr(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  u16 value = ScriptReadAny(vm, env);
  Store(var, ValueOf(var) | value);
  return 0;
}

u32 Scrcmd_Vm_VMRegSet8(VM *vm, FieldScriptEnv *) {
  u8 reg = VM_Read8(vm);
  VM_SetRegister(vm, reg, VM_Read8(vm));
  return 0;
}

u32 Scrcmd_Vm_VMRegSet32(VM *vm, FieldScriptEnv *) {
  u8 reg = VM_Read8(vm);
  VM_SetRegister(vm, reg, VM_Read32(vm));
  return 0;
}

u32 Scrcmd_Vm_VMRegMov(VM *vm, FieldScriptEnv *) {
  u8 dst = VM_Read8(vm);
  VM_SetRegister(vm, dst, VM_GetRegister(vm, VM_Read8(vm)));
  return 0;
}

// Just the low bytes take part, so registers holding 0x101 and 0x001 compare as equal.
u32 Scrcmd_Vm_VMRegCmp8(VM *vm, FieldScriptEnv *) {
  u8 a = VM_Read8(vm), b = VM_Read8(vm);
  vm->cmpResult = VMCmp(VM_GetRegister(vm, a) & 0xFF, VM_GetRegister(vm, b) & 0xFF);
  return 0;
}

u32 Scrcmd_Vm_VMRegCmpConst8(VM *vm, FieldScriptEnv *) {
  u8 reg = VM_Read8(vm), value = VM_Read8(vm);
  vm->cmpResult = VMCmp(VM_GetRegister(vm, reg) & 0xFF, value);
  return 0;
}

// Compares with the stored number; use WorkCmpWork when the second side is a variable too.
u32 Scrcmd_Vm_WorkCmpConst(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  u16 literal = VM_Read16(vm);
  vm->cmpResult = VMCmp(ValueOf(var), literal);
  return 0;
}

u32 Scrcmd_Vm_WorkCmpWork(VM *vm, FieldScriptEnv *env) {
  u16 *first = ScriptReadVar(vm, env);
  u16 *second = ScriptReadVar(vm, env);
  vm->cmpResult = VMCmp(ValueOf(first), ValueOf(second));
  return 0;
}

// The new VM's slot is not recorded, so the caller has no wait on it, unlike RTCallGlobal.
u32 Scrcmd_Vm_RTCallGlobalAsync(VM *vm, FieldScriptEnv *env) {
  u16 id = VM_Read16(vm);
  ScriptWork_AddVM(FieldScriptEnv_GetScriptWork(env), FieldScriptEnv_GetZoneID(env), id);
  return 1;
}

// Over once the sub-script's slot is empty (slot 3, a call with the slots
// taken, never holds one); the caller's saved locals come back then.
static int ScriptNative_WaitFinishSubScript(VM *, FieldScriptEnv *env) {
  // While the slot is filled, 0 keeps the wait going. The restore belongs to the same check that
  // ends the wait, so it runs once for the save made by RTCallGlobal.
  if (FieldScript_VMExists(FieldScriptEnv_GetScriptWork(env), FieldScriptEnv_GetVMIndex(env))) return 0;
  FieldScriptEnv_Restore(env);
  return 1;
}

// At a reduced feature level the sub-script runs to its end inside this command; otherwise it gets
// a VM slot and the caller waits through a native callback. Both ways put a save before and a
// restore after the sub-script.
u32 Scrcmd_Vm_RTCallGlobal(VM *vm, FieldScriptEnv *env) {
  u16 id = VM_Read16(vm);
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  if (FieldScriptEnv_IsReducedFeatureLevel(env)) {
    // Nested synchronous calls without end would exhaust the stack: past
    // the limit the call runs nothing, as one with the slots taken.
    if (sSyncCallDepth >= SYNC_CALL_DEPTH_MAX) {
      // The first call sees depth 0 and the sixteenth sees 15, so the seventeenth nested one is
      // refused. It returns before the save, so there is nothing to restore.
      std::fprintf(stderr, "qzport: script %u: sub-script %u nested past %u synchronous calls; not run\n",
                   env->scriptId, id, (u32)SYNC_CALL_DEPTH_MAX);
      return 0;
    }
    FieldScriptEnv_Save(env);
    // The count goes up and down right around the run, so it equals the number of runs still open
    // and falls back to 0 when the outermost ends.
    sSyncCallDepth++;
    FieldScript_Run(FieldScriptEnv_GetGameSystem(env), work, id, FieldScriptEnv_GetFeatureLevel(env));
    sSyncCallDepth--;
    FieldScriptEnv_Restore(env);
    return 0;
  }
  // The slot has to be in the environment before the callback is first asked, since the callback
  // looks it up there.
  SetScrEnvVMIndex(env, (u8)ScriptWork_AddVM(work, FieldScriptEnv_GetZoneID(env), id));
  FieldScriptEnv_Save(env);
  VM_SetNativeCallback(vm, ScriptNative_WaitFinishSubScript);
  return 1;
}

u32 Scrcmd_Vm_RTEndGlobal(VM *vm, FieldScriptEnv *) {
  VM_Halt(vm);
  return 1;
}

u32 Scrcmd_Vm_VMJump(VM *vm, FieldScriptEnv *) {
  const u8 *target = ReadTarget(vm);
  VM_Jump(vm, target);
  return 0;
}

u32 Scrcmd_Vm_VMJumpIf(VM *vm, FieldScriptEnv *) {
  u8 condition = VM_Read8(vm);
  // The target is read before the test, so vm->pc is past the operand when the jump is not taken.
  const u8 *target = ReadTarget(vm);
  // Code 0xFF jumps when the popped value is not 1, so after VMStackCmp a true result runs on into
  // the next command and a false one skips it. With other codes the stack is left alone.
  bool jump = condition == COND_POP ? Pop(vm) != 1 : Taken(vm, condition);
  if (jump) VM_Jump(vm, target);
  return 0;
}

u32 Scrcmd_Vm_VMCallIf(VM *vm, FieldScriptEnv *) {
  u8 condition = VM_Read8(vm);
  const u8 *target = ReadTarget(vm);
  // There is no stack form here: 0xFF lies past the table, so Taken refuses it and nothing is
  // popped.
  if (Taken(vm, condition)) VM_Call(vm, target);
  return 0;
}

u32 Scrcmd_Vm_RTReserveScript(VM *vm, FieldScriptEnv *env) {
  u16 id = VM_Read16(vm);
  if (GameData *gd = FieldScriptEnv_GetGameData(env)) FieldStatus_ReserveScript(GameData_GetFieldStatus(gd), id);
  return 0;
}

u32 Scrcmd_Vm_FieldGetContinueFlag(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  GameData *gd = FieldScriptEnv_GetGameData(env);
  Store(var, gd ? FieldStatus_CheckContinueFlag(GameData_GetFieldStatus(gd)) : 0);
  return 0;
}

u32 Scrcmd_Vm_FlagSet(VM *vm, FieldScriptEnv *env) {
  u16 flag = ScriptReadAny(vm, env);
  if (EventWork *ev = Flags(env)) EventWork_FlagSet(ev, flag);
  return 0;
}

u32 Scrcmd_Vm_FlagReset(VM *vm, FieldScriptEnv *env) {
  u16 flag = ScriptReadAny(vm, env);
  if (EventWork *ev = Flags(env)) EventWork_FlagReset(ev, flag);
  return 0;
}

// The flag comes before the answer's variable, the reverse of the work commands' order.
u32 Scrcmd_Vm_FlagGet(VM *vm, FieldScriptEnv *env) {
  u16 flag = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  EventWork *ev = Flags(env);
  Store(var, ev && EventWork_FlagGet(ev, flag) ? 1 : 0);
  return 0;
}

u32 Scrcmd_Vm_WorkAdd(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  u16 value = ScriptReadAny(vm, env);
  Store(var, ValueOf(var) + value);
  return 0;
}

u32 Scrcmd_Vm_WorkSub(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  u16 value = ScriptReadAny(vm, env);
  Store(var, ValueOf(var) - value);
  return 0;
}

// Stores the number as it stands in the script, while WorkSet resolves its second operand first.
u32 Scrcmd_Vm_WorkSetConst(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  Store(var, VM_Read16(vm));
  return 0;
}

u32 Scrcmd_Vm_WorkGet(VM *vm, FieldScriptEnv *env) {
  u16 *dst = ScriptReadVar(vm, env);
  u16 *src = ScriptReadVar(vm, env);
  Store(dst, ValueOf(src));
  return 0;
}

u32 Scrcmd_Vm_WorkSet(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  Store(var, ScriptReadAny(vm, env));
  return 0;
}

// The cast matters: two u16 values would be promoted to signed int, and 65535 * 65535 overflows
// that. As u32 it is 0xFFFE0001, stored as 1.
u32 Scrcmd_Vm_WorkMul(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  u16 value = ScriptReadAny(vm, env);
  Store(var, (u32)ValueOf(var) * value);
  return 0;
}

u32 Scrcmd_Vm_WorkDiv(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  u16 value = ScriptReadAny(vm, env);
  Store(var, (u32)_u32_div_f(ValueOf(var), value));
  return 0;
}

// The remainder sits in the upper 32 bits of the division's result: 17 by 5 gives 2.
u32 Scrcmd_Vm_WorkMod(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  u16 value = ScriptReadAny(vm, env);
  Store(var, (u32)(_u32_div_f(ValueOf(var), value) >> 32));
  return 0;
}

u32 Scrcmd_Vm_ActorsPauseAll(VM *vm, FieldScriptEnv *env) { return PauseEventMModels(vm, env); }

u32 Scrcmd_Vm_ActorsUnpauseAll(VM *, FieldScriptEnv *env) {
  EnableAllActorsMovementScr(env);
  GameData *gd = FieldScriptEnv_GetGameData(env);
  FieldSnd *sound = gd ? GameData_GetFieldSoundSystem(gd) : nullptr;
  // With no music stacked there is nothing to undo, and the script goes on at once; otherwise an
  // event is called and 1 returned.
  if (sound == nullptr || FieldSnd_BGMGetStackIndex(sound) == 0) return 0;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), EventBGMPopAll_Create(FieldScriptEnv_GetGameSystem(env), 0));
  return 1;
}

u32 Scrcmd_Vm_FinishAllEvents(VM *, FieldScriptEnv *env) {
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), EventFinishScriptSubEvents_Create(env));
  return 1;
}

static int testAB(VM *, FieldScriptEnv *) { return (GCTX_HIDGetPressedKeys() & KEYS_AB) != 0; }

u32 Scrcmd_Vm_ABKeyWait(VM *vm, FieldScriptEnv *) {
  VM_SetNativeCallback(vm, testAB);
  return 1;
}

// The mask holds the two bits of KEYS_AB plus 0x00F0, so this wait also ends on keys that testAB
// ignores.
static int ScriptNative_LastKeyWait(VM *, FieldScriptEnv *) { return (GCTX_HIDGetPressedKeys() & KEYS_AB_DPAD) != 0; }

u32 Scrcmd_Vm_LastKeyWait(VM *vm, FieldScriptEnv *) {
  VM_SetNativeCallback(vm, ScriptNative_LastKeyWait);
  return 1;
}

u32 Scrcmd_Proc_FieldOpen(VM *, FieldScriptEnv *env) {
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), EventFieldOpen_CreateHeadless(FieldScriptEnv_GetGameSystem(env)));
  return 1;
}

} // namespace QZ_NS
