// The script commands for flow, variables and battler data: tests and
// jumps, updates of variables and battler values, calls and jumps into
// other scripts, random numbers and the ability test. A selector that names
// no battler makes the command read its operands and do nothing.
#include <cstring>

#include "f/battle_commands.h"
#include "f/battle_type_chart.h"
#include "f/battle_context.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/services.h"

#include "host/divzero.h"

namespace QZ_NS {

namespace {

constexpr u32 kNoTargetResume = 38, kNoTargetSubscript = 281;
constexpr u32 kControlAttackMessageShown = 0x1, kControlMoveAnimPlayed = 0x4000;

// For operands used as numbers or selectors. Jumps and literal divisors are read with
// BattleScript_Read itself, because they can be negative.
u32 Read(BattleContext *ctx) { return (u32)BattleScript_Read(ctx); }

// The selected battler, or BATTLE_NO_BATTLER when it names none.
u32 Battler(BattleSystem *sys, BattleContext *ctx, u32 selector) {
  // Folding every bad index into one value lets callers make a single check before they index by
  // battler.
  const u32 b = BattleScript_Battler(sys, ctx, selector);
  return BattleScript_IsBattler(sys, b) ? b : BATTLE_NO_BATTLER;
}

// The names and the name string need a buffer a script can't give.
bool ScalarParam(BattleContext *ctx, u32 param) {
  // The indirect parameter stands for the one in scriptParam, so the test has to look through it
  // or a name could get in that way.
  const u32 p = param == BVP_INDIRECT ? ctx->scriptParam : param;
  return p != BVP_NICKNAME && p != BVP_NICKNAME_STRING && p != BVP_OT_NAME;
}

// The null buffer is why callers ask ScalarParam first.
u32 Get(BattleContext *ctx, u32 battler, u32 param) { return BattleVren_Get(ctx, battler, param, nullptr); }

// A new ability is also given to the battle AI's record, and the copy comes last so that the party
// gets the updated battler.
void SetAndCopy(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 param, u32 value) {
  const u32 p = param == BVP_INDIRECT ? ctx->scriptParam : param;
  if (p == BVP_ABILITY) BattleAI_SetAbility(ctx, battler, value);
  BattleVren_Set(ctx, battler, param, &value);
  BattleVren_CopyToParty(sys, ctx, battler);
}

// The jump counts from where the script stands, so every operand must have been read before this
// is called.
void JumpIf(BattleContext *ctx, BOOL holds, s32 jump) {
  if (holds) BattleScript_Iter(ctx, jump);
}

// The battle's quotient toward zero, at least 1 in size; a divisor of 0
// gives the handheld's quotient, the dividend.
s32 Divide(s32 a, s32 d) { return d == 0 ? (s32)(u32)_s32_div_f(a, d) : BattleSystem_Divide(a, d); }

// The four tests: a variable or a battler's value on the left, a literal
// (signed) or a variable (unsigned) on the right.
void Test(BattleSystem *sys, BattleContext *ctx, bool ofBattler, bool toVar) {
  // All operands are read before the early return, so a bad battler leaves the script at the next
  // command without a jump, whatever the comparison was.
  BattleScript_Iter(ctx, 1);
  const u32 cmp = Read(ctx);
  const u32 b = ofBattler ? Battler(sys, ctx, Read(ctx)) : 0;
  const u32 leftId = Read(ctx), right = Read(ctx);
  const s32 jump = BattleScript_Read(ctx);
  if (ofBattler && (b == BATTLE_NO_BATTLER || !ScalarParam(ctx, leftId))) return;
  const u32 left = ofBattler ? Get(ctx, b, leftId) : *BattleScript_VarAddress(sys, ctx, leftId);
  const u32 r = toVar ? *BattleScript_VarAddress(sys, ctx, right) : right;
  // The last flag picks a signed comparison for literals. Against a literal of -1 a value of 0 is
  // the larger; against a variable holding 0xFFFFFFFF it is the smaller.
  JumpIf(ctx, BattleScript_Compare(cmp, left, r, !toVar), jump);
}

}  // namespace

u32 BtlCmd_CompareVarToValue(BattleSystem *sys, BattleContext *ctx) {
  Test(sys, ctx, false, false);
  return 0;
}

u32 BtlCmd_CompareVrenDataToValue(BattleSystem *sys, BattleContext *ctx) {
  Test(sys, ctx, true, false);
  return 0;
}

u32 BtlCmd_GoToSubscript(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 member = Read(ctx);
  BattleScript_Jump(ctx, BATTLE_SCRIPT_SUBSCRIPTS, member);
  return 0;
}

u32 BtlCmd_GoToEffectScript(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // A move number past the table uses entry 0, so the lookup stays inside it.
  const u32 move = ctx->moveCurrent < MOVE_TABLE_MOVES ? ctx->moveCurrent : 0;
  BattleScript_Jump(ctx, BATTLE_SCRIPT_EFFECTS, ctx->ai.moveTable[move].effect);
  return 0;
}

// The script moves on to the move in scriptMove, which becomes the current one. The message and
// animation flags are cleared first, so that neither counts as done for the new move. An operand
// of 0 asks for a fresh target.
u32 BtlCmd_GoToMoveScript(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 keepTarget = Read(ctx);
  ctx->controlFlags &= ~(kControlAttackMessageShown | kControlMoveAnimPlayed);
  ctx->moveCurrent = ctx->scriptMove;
  if (keepTarget == 0 && BattleScript_IsBattler(sys, ctx->attacker)) {
    // The order matters: a target is picked, the redirecting abilities may then change it, and
    // only the final defender is stored as the action's target.
    ctx->defender = BattleSystem_Defender(sys, ctx, ctx->attacker, ctx->moveCurrent, TRUE, 0);
    BattleSystem_CheckRedirectionAbilities(sys, ctx, ctx->attacker, ctx->scriptMove);
    ctx->actions[ctx->attacker].target = ctx->defender;
  }
  // Without a target the move's own script isn't entered; the no-target subscript runs and the
  // resume state is set for it.
  if (ctx->defender == BATTLE_NO_BATTLER) {
    ctx->resumeState = kNoTargetResume;
    BattleScript_Jump(ctx, BATTLE_SCRIPT_SUBSCRIPTS, kNoTargetSubscript);
  } else {
    BattleScript_Jump(ctx, BATTLE_SCRIPT_MOVES, ctx->moveCurrent);
  }
  return 0;
}

u32 BtlCmd_UpdateVar(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 op = Read(ctx), id = Read(ctx), value = Read(ctx);
  // A literal can't receive a value, so the get operation asserts and leaves the variable alone.
  if (op == BTLOP_GET) {
    ErrorHandling_AssertFail();
    return 0;
  }
  BattleScript_Update(op, BattleScript_VarAddress(sys, ctx, id), value);
  return 0;
}

u32 BtlCmd_UpdateVrenData(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 op = Read(ctx), b = Battler(sys, ctx, Read(ctx)), param = Read(ctx), value = Read(ctx);
  if (b == BATTLE_NO_BATTLER || !ScalarParam(ctx, param)) return 0;
  u32 v = Get(ctx, b, param);
  // On the get operation v keeps the value just read, so the write below puts the same value back.
  if (op == BTLOP_GET)
    ErrorHandling_AssertFail();
  else
    BattleScript_Update(op, &v, value);
  SetAndCopy(sys, ctx, b, param, v);
  return 0;
}

u32 BtlCmd_ClearVolatileStatus(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = Battler(sys, ctx, Read(ctx)), mask = Read(ctx);
  // The bits are only collected in volatileClear, and several calls add up; volatileStatus itself
  // doesn't change here.
  if (b != BATTLE_NO_BATTLER) ctx->volatileClear[b] |= mask;
  return 0;
}

// Mode 0 jumps when the battler has the ability, any other mode when it hasn't. abilityBattler is
// written only together with a jump, so after a fall-through it still holds its earlier value.
u32 BtlCmd_CheckAbility(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 mode = Read(ctx), selector = Read(ctx), ability = Read(ctx);
  const s32 jump = BattleScript_Read(ctx);
  if (selector == BTLSEL_ALL) {
    // The "absent from everyone" form never jumps.
    if (mode != 0) return 0;
    // The lowest index with the ability wins. The loop ends at the first index that is no battler.
    for (u32 b = 0; BattleScript_IsBattler(sys, b); b++)
      if (Battler_Ability(ctx, b) == ability) {
        ctx->abilityBattler = b;
        BattleScript_Iter(ctx, jump);
        return 0;
      }
    return 0;
  }
  const u32 b = Battler(sys, ctx, selector);
  if (b == BATTLE_NO_BATTLER) return 0;
  if ((Battler_Ability(ctx, b) == ability) == (mode == 0)) {
    ctx->abilityBattler = b;
    BattleScript_Iter(ctx, jump);
  }
  return 0;
}

// The range is inclusive: a range of 99 and a base of 1 give 1 to 100. A draw of 250 leaves 250 %
// 100 = 50, so calcWork becomes 51.
u32 BtlCmd_Random(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 range = Read(ctx), base = Read(ctx);
  const u32 r = BattleSystem_RandNext(sys) & 0xFFFF;
  // A range of 0xFFFFFFFF has no modulus: the remainder of a division by 0 is 0.
  ctx->calcWork = base + (u32)(_u32_div_f(r, range + 1) >> 32);
  return 0;
}

u32 BtlCmd_UpdateVarFromVar(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 op = Read(ctx), first = Read(ctx), second = Read(ctx);
  // The get operation runs the other way from the rest: it copies the first variable into the
  // second, while the others change the first by the second.
  if (op == BTLOP_GET) {
    const u32 value = *BattleScript_VarAddress(sys, ctx, first);
    *BattleScript_VarAddress(sys, ctx, second) = value;
    return 0;
  }
  const u32 operand = *BattleScript_VarAddress(sys, ctx, second);
  BattleScript_Update(op, BattleScript_VarAddress(sys, ctx, first), operand);
  return 0;
}

u32 BtlCmd_UpdateVrenDataFromVar(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 op = Read(ctx), b = Battler(sys, ctx, Read(ctx)), param = Read(ctx), id = Read(ctx);
  if (b == BATTLE_NO_BATTLER || !ScalarParam(ctx, param)) return 0;
  u32 *var = BattleScript_VarAddress(sys, ctx, id);
  u32 v = Get(ctx, b, param);
  // Here the battler's value goes to the variable and the battler isn't written. The other
  // operations take the variable as operand and store through SetAndCopy.
  if (op == BTLOP_GET) {
    *var = v;
    return 0;
  }
  BattleScript_Update(op, &v, *var);
  SetAndCopy(sys, ctx, b, param, v);
  return 0;
}

u32 BtlCmd_GoTo(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const s32 jump = BattleScript_Read(ctx);
  // The jump counts from after its own operand, so 0 simply goes on with the next command.
  BattleScript_Iter(ctx, jump);
  return 0;
}

u32 BtlCmd_Call(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // The operand is read before the call, so the script resumes past it when the subscript returns.
  const u32 member = Read(ctx);
  BattleScript_Call(ctx, BATTLE_SCRIPT_SUBSCRIPTS, member);
  return 0;
}

u32 BtlCmd_CallFromVar(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 member = *BattleScript_VarAddress(sys, ctx, Read(ctx));
  BattleScript_Call(ctx, BATTLE_SCRIPT_SUBSCRIPTS, member);
  return 0;
}

u32 BtlCmd_CompareVarToVar(BattleSystem *sys, BattleContext *ctx) {
  Test(sys, ctx, false, true);
  return 0;
}

u32 BtlCmd_CompareVrenDataToVar(BattleSystem *sys, BattleContext *ctx) {
  Test(sys, ctx, true, true);
  return 0;
}

u32 BtlCmd_DivideVarByValue(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 id = Read(ctx);
  // The divisor is signed. Dividing 100 by 8 gives 12, 3 by 8 gives 1 instead of 0, and 100 by 0
  // gives 100.
  const s32 d = BattleScript_Read(ctx);
  u32 *var = BattleScript_VarAddress(sys, ctx, id);
  *var = (u32)Divide((s32)*var, d);
  return 0;
}

u32 BtlCmd_DivideVarByVar(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 first = Read(ctx), second = Read(ctx);
  // The divisor is copied out before the first variable is looked up, so dividing a variable by
  // itself works too.
  const s32 d = (s32)*BattleScript_VarAddress(sys, ctx, second);
  u32 *var = BattleScript_VarAddress(sys, ctx, first);
  *var = (u32)Divide((s32)*var, d);
  return 0;
}

}  // namespace QZ_NS
