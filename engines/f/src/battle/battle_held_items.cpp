// Held-item triggers.
#include "f/battle_move_hit.h"

#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/move_table.h"
#include "f/voskel_traits.h"
#include "host/divzero.h"

namespace QZ_NS {

namespace {

// The First and Last pairs bound ranges that CureOrPinch turns into numbers by subtraction, so
// their values must stay contiguous: 14 to 18 become flavors 0 to 4, and 36 to 40 become stats 1
// to 5.
enum : u32 {
  kHoldRestoreHP = 1, kHoldCureParalysis = 5, kHoldCureSleep = 6, kHoldCurePoison = 7, kHoldCureBurn = 8,
  kHoldCureFreeze = 9, kHoldRestorePP = 10, kHoldCureConfusion = 11, kHoldCureAll = 12, kHoldRestoreShare = 13,
  kHoldFlavorFirst = 14, kHoldFlavorLast = 18, kHoldPinchStatFirst = 36, kHoldPinchStatLast = 40,
  kHoldPinchCritical = 41, kHoldPinchRandom = 42, kHoldHealOnSuperEffective = 43, kHoldPinchAccuracy = 44,
  kHoldHurtPhysical = 46, kHoldHurtSpecial = 47, kHoldRestoreStages = 49, kHoldCureInfatuation = 54,
  kHoldLeftovers = 69, kHoldShellBell = 88, kHoldLifeOrb = 98, kHoldToxicOrb = 100, kHoldFlameOrb = 101,
  kHoldSludge = 109, kHoldStickyBarb = 116,
};
constexpr u32
  kSubToxic = 47, kSubBurn = 25, kSubRestoreHP = 198, kSubCureParalysis = 199, kSubCureSleep = 200,
  kSubCurePoison = 201, kSubCureBurn = 202, kSubCureFreeze = 203, kSubRestorePP = 204, kSubCureConfusion = 205,
  kSubCureStatusAndConfusion = 206, kSubDislikedFlavor = 207, kSubStatUp = 208, kSubCriticalUp = 209,
  kSubRandomStatUp = 210, kSubRestoreStages = 211, kSubCureInfatuation = 212, kSubLeftovers = 213,
  kSubLifeOrb = 214, kSubItemHurts = 215, kSubStickyBarbPasses = 216, kSubAccuracyUp = 265,
  kSubHurtAttacker = 266;

constexpr u32 kKlutz = 103, kGluttony = 82, kMagicGuard = 98;
constexpr u32 kTypePoison = 3;
constexpr u32 kStsSleep = 0x7, kStsPoison = 0xF88, kStsBurn = 0x10, kStsFreeze = 0x20, kStsParalysis = 0x40;
constexpr u32 kVolConfusion = 0x7, kVolInfatuation = 0xF0000, kVolFocusEnergy = 0x100000;
constexpr u32 kSuperEffective = 0x2, kPivotHits = 0x2000, kPivotLeaving = 0x10;
constexpr u32 kSubstituteHit = 0x8, kMoveContact = 0x1, kClassStatus = 2, kMoveKnockOff = 282;
constexpr u32 kKnockedOffShift = 23;
// A three-bit counter in bits 51 to 53; the item is blocked while it is not zero.
constexpr u64 kEmbargoTurns = 7ull << 51;
// Stages are stored with an offset: 6 means unchanged, below 6 lowered, and 12 is the ceiling.
constexpr s8 kStageMax = 12, kStageNeutral = 6;
constexpr u32 kKindItem = 5;

// The holder's item acts: its subscript runs, back to the current state.
BOOL Start(BattleContext *ctx, u32 holder, u32 subscript) {
  ctx->scriptBattler = holder;
  ctx->scriptItem = Battler_HeldItem(ctx, holder);
  BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, subscript);
  // The current state must be saved before the next line replaces it, or the script would have no
  // way back. The constant TRUE lets a trigger return this call directly.
  ctx->resumeState = ctx->controlState;
  ctx->controlState = BCS_EXEC_SCRIPT;
  return TRUE;
}

bool Alive(BattleContext *ctx, u32 b) { return ctx->battlers[b].curHP != 0; }
// The half is rounded down: with 101 max HP the limit is 50, so 50 HP qualifies and 51 does not.
bool HalfHP(const BattleVren &v) { return (s32)(v.maxHP / 2) >= v.curHP; }
// A divisor of 0 (a parameter of 1 under Gluttony) divides as the
// handheld does: the quotient is the dividend.
bool Pinch(BattleContext *ctx, u32 b, s32 divisor) {
  // Halving the divisor raises the limit. At 100 max HP and a parameter of 4 the item acts at 25
  // HP or less, but with Gluttony at 50 or less.
  if (Battler_Ability(ctx, b) == kGluttony) divisor /= 2;
  const BattleVren &v = ctx->battlers[b];
  return (s32)(u32)_s32_div_f((s32)v.maxHP, divisor) >= v.curHP;
}
bool MagicGuard(BattleContext *ctx, u32 b) { return Battler_Ability(ctx, b) == kMagicGuard; }
bool Contact(BattleContext *ctx) { return BattleContext_MoveRecord(ctx, ctx->moveCurrent)->flags & kMoveContact; }
// Entry 1 is what the physical retaliation item tests and entry 3 what the special one tests;
// either counts as damage here.
bool TookDamage(BattleContext *ctx, u32 b) { return ctx->actionInfo[b][1] || ctx->actionInfo[b][3]; }
bool KnockedOff(BattleSystem *sys, BattleContext *ctx, u32 b) {
  const u32 side = BattleSystem_GetBattlerSide(sys, b) & 1;
  // One bit per party slot starts at bit 23 of the side's word, so slot 2 is bit 25. The mark
  // follows the creature, not the battler position.
  return ((ctx->sideTimers[side] >> kKnockedOffShift) >> ctx->partySlot[b]) & 1;
}
// The attacker may take the defender's Sticky Barb.
bool BarbPasses(BattleSystem *sys, BattleContext *ctx, u32 a, u32 d) {
  // The raw heldItem is read, so an attacker whose item is merely suppressed still has its hands
  // full.
  return Alive(ctx, a) && ctx->battlers[a].heldItem == 0 && !KnockedOff(sys, ctx, a) && TookDamage(ctx, d) &&
         Contact(ctx);
}

// The berries and herbs that act when their holder is in trouble: the
// subscript, or 0 when the item does nothing now.
u32 CureOrPinch(BattleSystem *sys, BattleContext *ctx, u32 b) {
  // This is more than a test: it fills hpChange, scriptNumber or scriptMove for the subscript, and
  // some cases change the battler at once. Call it only when the item is really meant to act.
  BattleVren &v = ctx->battlers[b];
  if (v.curHP == 0) return 0;
  const u32 hold = (u32)Battler_HeldItemEffect(ctx, b);
  const s32 param = Battler_HeldItemPower(ctx, b, 0);
  const u32 status = v.status, vol = v.volatileStatus;
  switch (hold) {
    case kHoldRestoreHP:
      if (!HalfHP(v)) return 0;
      ctx->hpChange = param;
      return kSubRestoreHP;
    case kHoldCureParalysis: return status & kStsParalysis ? kSubCureParalysis : 0;
    case kHoldCureSleep: return status & kStsSleep ? kSubCureSleep : 0;
    case kHoldCurePoison: return status & kStsPoison ? kSubCurePoison : 0;
    case kHoldCureBurn: return status & kStsBurn ? kSubCureBurn : 0;
    case kHoldCureFreeze: return status & kStsFreeze ? kSubCureFreeze : 0;
    case kHoldRestorePP:
      for (u32 slot = 0; slot < 4; slot++) {
        // Picks the first known move with no PP left; empty move slots are passed over.
        if (!v.moves[slot] || v.pp[slot]) continue;
        // The PP is added here, before the subscript runs, and copied to the party so that both
        // records agree. The slot is added to BVP_PP1, so the four PP ids must be consecutive.
        BattleVren_AddVal(&v, BVP_PP1 + slot, param);
        BattleVren_CopyToParty(sys, ctx, b);
        ctx->scriptMove = v.moves[slot];
        return kSubRestorePP;
      }
      return 0;
    case kHoldCureConfusion: return vol & kVolConfusion ? kSubCureConfusion : 0;
    case kHoldCureAll: {
      const bool confused = vol & kVolConfusion, ailing = status & 0xFF;
      // The combined cure has to be tested first, because either single cure would leave the other
      // trouble in place.
      if (confused && ailing) return kSubCureStatusAndConfusion;
      if (confused) return kSubCureConfusion;
      if (status & kStsFreeze) return kSubCureFreeze;
      if (status & kStsBurn) return kSubCureBurn;
      if (status & kStsPoison) return kSubCurePoison;
      if (status & kStsSleep) return kSubCureSleep;
      if (status & kStsParalysis) return kSubCureParalysis;
      return 0;
    }
    case kHoldRestoreShare:
      if (!HalfHP(v)) return 0;
      // The parameter is a percentage here: 25 with 200 max HP restores 50.
      ctx->hpChange = BattleSystem_Divide(param * (s32)v.maxHP, 100);
      return kSubRestoreHP;
    case kHoldCureInfatuation:
      if (!(vol & kVolInfatuation)) return 0;
      ctx->scriptNumber = 6;
      return kSubCureInfatuation;
    case kHoldRestoreStages: {
      bool lowered = false;
      // Only lowered stages go back to neutral: a 4 becomes 6 while an 8 stays. The change is made
      // here, ahead of the subscript.
      for (s8 &s : v.statStages)
        if (s < kStageNeutral) s = kStageNeutral, lowered = true;
      return lowered ? kSubRestoreStages : 0;
    }
    // A holder that already has the focus effect keeps the item, since a second boost would add no
    // new flag.
    case kHoldPinchCritical: return Pinch(ctx, b, param) && !(vol & kVolFocusEnergy) ? kSubCriticalUp : 0;
    case kHoldPinchAccuracy: return Pinch(ctx, b, param) ? kSubAccuracyUp : 0;
    case kHoldPinchRandom: {
      if (!Pinch(ctx, b, param)) return 0;
      bool room = false;
      // At least one of stats 1 to 5 must be below the ceiling; without this check the draw below
      // would never end.
      for (u32 i = 1; i <= 5; i++) room |= v.statStages[i] < kStageMax;
      if (!room) return 0;
      u32 stat;
      // Draws a stat from 1 to 5 and draws again while the chosen one is already at its maximum.
      do stat = BattleSystem_RandNext(sys) % 5 + 1;
      while (v.statStages[stat] == kStageMax);
      ctx->scriptNumber = stat;
      return kSubRandomStatUp;
    }
    default: break;
  }
  if (hold >= kHoldFlavorFirst && hold <= kHoldFlavorLast) {
    if (!HalfHP(v)) return 0;
    const u32 flavor = hold - kHoldFlavorFirst;
    // The parameter is a divisor here, not a percentage: 160 max HP with 8 gives 20.
    ctx->hpChange = BattleSystem_Divide((s32)v.maxHP, param);
    ctx->scriptNumber = flavor;
    // The holder's personality decides whether it dislikes the flavor. The HP amount is set either
    // way; only the subscript differs.
    return Voskel_GetFlavorAffinityOf(v.personality, flavor) == -1 ? kSubDislikedFlavor : kSubRestoreHP;
  }
  if (hold >= kHoldPinchStatFirst && hold <= kHoldPinchStatLast) {
    // Subtracting 35 makes the number start at 1, so effect 38 means stat 3.
    const u32 stat = hold - (kHoldPinchStatFirst - 1);
    // A stage already at 12 can't rise, so the item isn't used up on it.
    if (!Pinch(ctx, b, param) || v.statStages[stat] > kStageMax - 1) return 0;
    ctx->scriptNumber = stat;
    return kSubStatUp;
  }
  return 0;
}

}  // namespace

// Gives the item that may act, not the one carried: Klutz or a running Embargo makes it 0 while
// heldItem keeps its value.
u16 Battler_HeldItem(BattleContext *ctx, u32 battler) {
  const BattleVren &v = ctx->battlers[battler];
  if (Battler_Ability(ctx, battler) == kKlutz || (v.moveEffects.bits & kEmbargoTurns)) return 0;
  return v.heldItem;
}

// Makes the same choice as TriggerHeldItem but only reports the subscript, leaving the
// controller's state alone; the caller has to run it. On FALSE, *subscript is not written.
BOOL BattleSystem_TriggerHeldItemOnStatus(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 *subscript) {
  battler &= 3;
  const u32 s = CureOrPinch(sys, ctx, battler);
  if (!s) return FALSE;
  ctx->scriptItem = Battler_HeldItem(ctx, battler);
  *subscript = s;
  return TRUE;
}

// Loads the chosen subscript itself and afterwards returns to the current state.
BOOL BattleSystem_TriggerHeldItem(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  battler &= 3;
  const u32 s = CureOrPinch(sys, ctx, battler);
  return s ? Start(ctx, battler, s) : FALSE;
}

BOOL BattleSystem_TriggerLeftovers(BattleSystem *, BattleContext *ctx, u32 battler) {
  battler &= 3;
  const BattleVren &v = ctx->battlers[battler];
  if (v.curHP == 0) return FALSE;
  const u32 hold = (u32)Battler_HeldItemEffect(ctx, battler);
  const bool poison = Battler_VrenType(ctx, battler, BVP_TYPE1) == kTypePoison ||
                      Battler_VrenType(ctx, battler, BVP_TYPE2) == kTypePoison;
  u32 s = 0;
  if (hold == kHoldLeftovers || (hold == kHoldSludge && poison)) {
    // At full HP nothing starts. Otherwise a sixteenth comes back: 160 max HP gives 10.
    if (v.curHP < (s32)v.maxHP) ctx->hpChange = BattleSystem_Divide((s32)v.maxHP, 16), s = kSubLeftovers;
  } else if (hold == kHoldSludge && !MagicGuard(ctx, battler)) {
    // Reached with sludge only when the holder has no Poison type; a Poison holder at full HP
    // takes the branch above and is not hurt. The amount is negative for a loss: 160 max HP gives
    // -20.
    ctx->hpChange = BattleSystem_Divide(-(s32)v.maxHP, 8), s = kSubItemHurts;
  }
  return s ? Start(ctx, battler, s) : FALSE;
}

// Handles the items that harm their own holder. The two orbs give a status, and only the barb is
// stopped here by Magic Guard.
BOOL BattleSystem_TriggerDetrimentalHeldItem(BattleSystem *, BattleContext *ctx, u32 battler) {
  battler &= 3;
  const BattleVren &v = ctx->battlers[battler];
  if (v.curHP == 0) return FALSE;
  u32 s = 0;
  switch ((u32)Battler_HeldItemEffect(ctx, battler)) {
    case kHoldToxicOrb: s = kSubToxic; break;
    case kHoldFlameOrb: s = kSubBurn; break;
    case kHoldStickyBarb:
      if (MagicGuard(ctx, battler)) return FALSE;
      // The item's parameter divides the holder's max HP, and the minus sign makes it damage.
      ctx->hpChange = BattleSystem_Divide(-(s32)v.maxHP, Battler_HeldItemPower(ctx, battler, 0));
      s = kSubItemHurts;
      break;
    default: return FALSE;
  }
  // The status subscripts are given a target and the item as the cause; the barb's needs only the
  // HP change set above.
  if (s != kSubItemHurts) ctx->effectTarget = battler, ctx->effectKind = kKindItem;
  return Start(ctx, battler, s);
}

// Reports the defender's reaction to a hit through *subscript and starts nothing itself. Most
// cases hurt the attacker or pass it the barb, while one heals the defender.
BOOL BattleSystem_TriggerHeldItemOnHit(BattleSystem *sys, BattleContext *ctx, u32 *subscript) {
  const u32 d = ctx->defender;
  // BATTLE_NO_BATTLER has to be ruled out before the masking, which would turn it into a real
  // index. A hit taken by a substitute sets off no item.
  if (d == BATTLE_NO_BATTLER || (ctx->actionInfo[d & 3][5] & kSubstituteHit)) return FALSE;
  const u32 a = ctx->attacker & 3;
  const s32 param = Battler_HeldItemPower(ctx, d & 3, 0);
  const bool canHurt = Alive(ctx, a) && !MagicGuard(ctx, a);
  switch ((u32)Battler_HeldItemEffect(ctx, d & 3)) {
    case kHoldHealOnSuperEffective:
      // The defender must have survived, as healing it after a faint would give HP to a fallen
      // battler.
      if (!Alive(ctx, d & 3) || !(ctx->moveStatus & kSuperEffective)) return FALSE;
      ctx->hpChange = BattleSystem_Divide((s32)ctx->battlers[d & 3].maxHP, param);
      ctx->scriptBattler = d;
      ctx->scriptItem = ctx->battlers[d & 3].heldItem;
      *subscript = kSubRestoreHP;
      return TRUE;
    case kHoldHurtPhysical:
      if (!canHurt || (ctx->controlFlags2 & kPivotLeaving) || !ctx->actionInfo[d & 3][1]) return FALSE;
      break;
    case kHoldHurtSpecial:
      if (!canHurt || !ctx->actionInfo[d & 3][3]) return FALSE;
      break;
    case kHoldStickyBarb:
      // Knock Off never passes the barb on, even to an attacker with empty hands.
      if (ctx->moveCurrent == kMoveKnockOff || (ctx->controlFlags2 & kPivotLeaving) || !BarbPasses(sys, ctx, a, d & 3))
        return FALSE;
      *subscript = kSubStickyBarbPasses;
      return TRUE;
    default: return FALSE;
  }
  // The loss is a share of the attacker's max HP, but the divisor comes from the defender's item:
  // 160 with 8 gives -20.
  ctx->hpChange = BattleSystem_Divide(-(s32)ctx->battlers[a].maxHP, param);
  *subscript = kSubHurtAttacker;
  return TRUE;
}

// Tries the attacker's own item first, then the defender's. There is room for one subscript only,
// so a defender's item that acts replaces the attacker's choice.
BOOL BattleSystem_TriggerHeldItemOnPivotMove(BattleSystem *sys, BattleContext *ctx, u32 *subscript) {
  const u32 a = ctx->attacker & 3, d = ctx->defender;
  BOOL acted = FALSE;
  BattleVren &att = ctx->battlers[a];
  const bool hits = ctx->controlFlags & kPivotHits;
  const u32 own = (u32)Battler_HeldItemEffect(ctx, a);
  // Needs damage recorded for the attacker, a target other than itself, and HP that is neither
  // zero nor full.
  if (own == kHoldShellBell && hits && ctx->actionInfo[a][6] && a != d && att.curHP > 0 && att.curHP < (s32)att.maxHP) {
    // The sign is turned round, so a recorded -80 with a parameter of 8 becomes a gain of 10.
    ctx->hpChange = BattleSystem_Divide(-(s32)ctx->actionInfo[a][6], Battler_HeldItemPower(ctx, a, 0));
    ctx->scriptBattler = a;
    *subscript = kSubLeftovers, acted = TRUE;
  }
  if (own == kHoldLifeOrb && !MagicGuard(ctx, a) && hits &&
      BattleContext_MoveRecord(ctx, ctx->moveCurrent)->moveClass != kClassStatus && Alive(ctx, a)) {
    // A tenth of the attacker's max HP is lost whatever the damage was: 150 gives -15. Status
    // moves cost nothing.
    ctx->hpChange = BattleSystem_Divide(-(s32)att.maxHP, 10);
    ctx->scriptBattler = a;
    *subscript = kSubLifeOrb, acted = TRUE;
  }
  // Without a defender only the attacker's item can count, and its result must still be reported.
  if (d == BATTLE_NO_BATTLER) return acted;
  const u32 theirs = (u32)Battler_HeldItemEffect(ctx, d & 3);
  if (theirs == kHoldHurtPhysical && Alive(ctx, a) && !MagicGuard(ctx, a) && ctx->actionInfo[d & 3][1]) {
    // This overwrites the hpChange set for the attacker's own item, in step with the subscript, so
    // the two always belong together.
    ctx->hpChange = BattleSystem_Divide(-(s32)att.maxHP, Battler_HeldItemPower(ctx, d & 3, 0));
    *subscript = kSubHurtAttacker, acted = TRUE;
  }
  if (theirs == kHoldStickyBarb && BarbPasses(sys, ctx, a, d & 3)) {
    *subscript = kSubStickyBarbPasses;
    return TRUE;
  }
  return acted;
}

}  // namespace QZ_NS
