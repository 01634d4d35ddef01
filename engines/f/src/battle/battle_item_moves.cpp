// Pluck, Fling, Natural Gift and the repeat-count item.
#include "f/battle_move_hit.h"

#include "f/battle_context.h"
#include "f/battle_move_checks.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/item.h"
#include "f/move_table.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {

// The berry effect codes Pluck and Fling share, then Fling's own.
enum : u32 {
  // The ranges are inclusive, and a code's distance from its range's first code indexes the tables
  // below or gives the flavor or stat.
  kCodeCureFirst = 1, kCodeCureLast = 5, kCodeRestorePP = 6, kCodeRestoreHP = 7, kCodeCureConfusion = 8,
  kCodeCureAll = 9, kCodeRestoreShare = 10, kCodeFlavorFirst = 11, kCodeFlavorLast = 15, kCodeStatFirst = 16,
  kCodeStatLast = 20, kCodeCritical = 21, kCodeRandomStat = 22, kCodeAccuracy = 23, kCodeRestoreStages = 24,
  kCodeCureInfatuation = 25, kCodeInflictFirst = 26, kCodeInflictLast = 30,
};
// Runs parallel to kCureMasks: code 3 has index 2, so it tests mask 0xF88 and gives subscript 201.
// Reordering one table means reordering the other.
constexpr u32 kSubCures[5] = {199, 200, 201, 202, 203};
constexpr u32 kSubInflicts[5] = {14, 31, 22, 47, 25};
constexpr u32 kCureMasks[5] = {0x40, 0x7, 0xF88, 0x10, 0x20};
constexpr u32 kSubRestoreHP = 198, kSubRestorePP = 204, kSubCureConfusion = 205, kSubCureBoth = 206,
              kSubDisliked = 207, kSubStatUp = 208, kSubCriticalUp = 209, kSubRandomStat = 210,
              kSubRestoreStages = 211, kSubCureInfatuation = 212, kSubAccuracyUp = 265;

constexpr u32 kVolConfusion = 0x7, kVolInfatuation = 0xF0000, kVolFocusEnergy = 0x100000;
constexpr u32 kVolLocked = 0xC00 | 0x70 | 0x1000;  // rampage, uproar, move lock
constexpr u32 kNoEffect = 0x801FDA49u, kControlNoCount = 0x200, kGainedItemEffect = 0x2, kSubstituteHit = 0x8;
constexpr u32 kKlutz = 103, kHoldMetronome = 105, kKindInflicted = 2, kMetronomeMax = 10;
constexpr u64 kEmbargoTurns = 7ull << 51;
constexpr u32 kMetronomeShift = 55;
// Four bits, 55 to 58, which hold 0 to 15; the count stops at kMetronomeMax, 10.
constexpr u64 kMetronomeBits = 0xFull << kMetronomeShift;

bool Embargoed(BattleContext *ctx, u32 b) { return ctx->battlers[b].moveEffects.bits & kEmbargoTurns; }
// Takes the item straight from the battler's record and ignores Embargo, so a caller that cares
// must test Embargoed itself.
s32 RawItemData(BattleContext *ctx, u32 b, u32 field) {
  return BattleSystem_GetItemData(ctx, ctx->battlers[b].heldItem, field);
}

u32 MetronomeCount(const BattleVren &v) { return (u32)((v.moveEffects.bits & kMetronomeBits) >> kMetronomeShift); }
// The mask on count keeps a value above 15 from spilling into the neighbouring bits of the same
// word.
void SetMetronomeCount(BattleVren &v, u32 count) {
  v.moveEffects.bits = (v.moveEffects.bits & ~kMetronomeBits) | ((u64)(count & 0xF) << kMetronomeShift);
}

// How the eaten or flung item's code acts on `t`: the subscript (0 for
// none). Pluck heals only below full HP and into hpChange; Fling heals
// whatever the HP into its work word. Where the item can have no effect on
// the one who gains it, nothing of it is applied at once either.
struct Use {
  // A blocked use still picks a subscript and fills the work words; only the direct PP and stage
  // writes are held back here, and the callers zero the subscript.
  bool fling, blocked;
  u32 thrower;
};
// Only chooses a status cure's subscript and leaves the status bits set. PP and lowered stages are
// the two things changed directly; the rest is left in work words for the chosen subscript.
u32 Apply(BattleSystem *sys, BattleContext *ctx, u32 t, u32 code, s32 param, const Use &use) {
  BattleVren &v = ctx->battlers[t];
  const bool full = v.curHP == (s32)v.maxHP;
  s32 *heal = use.fling ? (s32 *)&ctx->flingWork[0] : &ctx->hpChange;
  if (code >= kCodeCureFirst && code <= kCodeCureLast)
    return v.status & kCureMasks[code - kCodeCureFirst] ? kSubCures[code - kCodeCureFirst] : 0;
  if (code >= kCodeFlavorFirst && code <= kCodeFlavorLast) {
    if (full && !use.fling) return 0;
    const u32 flavor = code - kCodeFlavorFirst;
    *heal = BattleSystem_Divide((s32)v.maxHP, param);
    ctx->scriptNumber = flavor;
    return Voskel_GetFlavorAffinityOf(v.personality, flavor) == -1 ? kSubDisliked : kSubRestoreHP;
  }
  if (code >= kCodeStatFirst && code <= kCodeStatLast) {
    // Stage slot 0 is not among these stats: codes 16 to 20 give slots 1 to 5.
    const u32 stat = code - (kCodeStatFirst - 1);
    if (v.statStages[stat] >= (s8)BATTLER_STAGE_MAX) return 0;
    ctx->scriptNumber = stat;
    return kSubStatUp;
  }
  if (use.fling && code >= kCodeInflictFirst && code <= kCodeInflictLast) {
    // A nonzero effectKind also tells BattleSystem_FlingItem that the item harmed its target, so
    // the gain flag stays off.
    ctx->effectTarget = use.thrower, ctx->effectKind = kKindInflicted;
    return kSubInflicts[code - kCodeInflictFirst];
  }
  switch (code) {
    case kCodeRestorePP: {
      u32 pick = 0, gap = 0;
      for (u32 slot = 0; slot < 4; slot++) {
        if (!v.moves[slot]) continue;
        const u32 max = MoveTable_CalcMaxPP(v.moves[slot], v.ppUps[slot]);
        // Finds the move missing the most PP; the strict comparison keeps the earlier slot on a
        // tie. Missing 5, 12, 12 and 0 picks slot 1. Testing max against pp first keeps the
        // unsigned subtraction from wrapping.
        if (max > v.pp[slot] && max - v.pp[slot] > gap) gap = max - v.pp[slot], pick = slot;
      }
      if (use.fling && gap == 0) return 0;
      if (!use.blocked) {
        BattleVren_AddVal(&v, BVP_PP1 + pick, param);
        BattleVren_CopyToParty(sys, ctx, t);
      }
      ctx->scriptMove = v.moves[pick];
      return kSubRestorePP;
    }
    case kCodeRestoreHP:
    case kCodeRestoreShare:
      if (full && !use.fling) return 0;
      *heal = code == kCodeRestoreHP ? param : BattleSystem_Divide(param * (s32)v.maxHP, 100);
      return kSubRestoreHP;
    case kCodeCureConfusion: return v.volatileStatus & kVolConfusion ? kSubCureConfusion : 0;
    case kCodeCureAll: {
      const bool confused = v.volatileStatus & kVolConfusion;
      // Confusion lies outside the status word, so having both needs the combined subscript; a
      // single one would leave the other uncured.
      if (confused) return v.status & 0xFF ? kSubCureBoth : kSubCureConfusion;
      for (u32 i = 5; i-- > 0;)
        if (v.status & kCureMasks[i]) return kSubCures[i];
      return 0;
    }
    case kCodeCritical: return v.volatileStatus & kVolFocusEnergy ? 0 : kSubCriticalUp;
    case kCodeRandomStat: {
      bool room = false;
      // The draw below repeats until it hits a stat with room, so it would never end if all five
      // were at the maximum.
      for (u32 i = 1; i <= 5; i++) room |= v.statStages[i] < (s8)BATTLER_STAGE_MAX;
      if (!room) return 0;
      u32 stat;
      do stat = BattleSystem_RandNext(sys) % 5 + 1;
      while (v.statStages[stat] >= (s8)BATTLER_STAGE_MAX);
      ctx->scriptNumber = stat;
      return kSubRandomStat;
    }
    case kCodeAccuracy: return kSubAccuracyUp;
    default: break;
  }
  // Codes past this point work for Fling alone; Pluck gets no subscript from them.
  if (!use.fling) return 0;
  if (code == kCodeRestoreStages) {
    bool lowered = false;
    // When blocked, a lowered stage is still noticed but written back unchanged.
    for (s8 &s : v.statStages)
      if (s < (s8)BATTLER_STAGE_NEUTRAL) lowered = true, s = use.blocked ? s : (s8)BATTLER_STAGE_NEUTRAL;
    return lowered ? kSubRestoreStages : 0;
  }
  if (code == kCodeCureInfatuation && (v.volatileStatus & kVolInfatuation)) {
    ctx->scriptNumber = 6;
    return kSubCureInfatuation;
  }
  return 0;
}

// True when the count must stay as it is: the battler is locked into its move, or the control
// flags say this use doesn't count.
bool CountHeld(BattleSystem *, BattleContext *ctx, u32 a) {
  return ((ctx->battlers[a].volatileStatus & kVolLocked) || (ctx->controlFlags & kControlNoCount));
}

}  // namespace

// Asks Battler_HeldItem for the item, unlike the Pluck and Fling lookups, which read the record
// directly.
s32 Battler_NaturalGiftPower(BattleContext *ctx, u32 battler) {
  return BattleSystem_GetItemData(ctx, Battler_HeldItem(ctx, battler), ITEM_PARAM_NATURAL_GIFT_POWER);
}
s32 Battler_NaturalGiftType(BattleContext *ctx, u32 battler) {
  return BattleSystem_GetItemData(ctx, Battler_HeldItem(ctx, battler), ITEM_PARAM_NATURAL_GIFT_TYPE);
}
s32 Battler_ItemPluckEffect(BattleContext *ctx, u32 battler) {
  return RawItemData(ctx, battler, ITEM_PARAM_PLUCK_EFFECT);
}
s32 Battler_ItemFlingEffect(BattleContext *ctx, u32 battler) {
  // Under Embargo both Fling values read as 0, and the zero power makes BattleSystem_FlingItem
  // fail.
  return Embargoed(ctx, battler) ? 0 : RawItemData(ctx, battler, ITEM_PARAM_FLING_EFFECT);
}
s32 Battler_ItemFlingPower(BattleContext *ctx, u32 battler) {
  return Embargoed(ctx, battler) ? 0 : RawItemData(ctx, battler, ITEM_PARAM_FLING_POWER);
}

// Here battler is the one losing the berry and the attacker is the one eating it. FALSE comes back
// before anything has been written.
BOOL BattleSystem_PluckBerry(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  battler &= 3;
  const u32 a = ctx->attacker & 3;
  const u32 code = (u32)Battler_ItemPluckEffect(ctx, battler);
  const s32 param = Battler_HeldItemPower(ctx, battler, 1);
  if (ctx->actionInfo[battler][5] & kSubstituteHit) return FALSE;
  const bool blocked = Battler_Ability(ctx, a) == kKlutz || (ctx->battlers[a].moveEffectsMask & MEF_ITEMS_BLOCKED);
  // A berry whose code is outside 1 to 23 still gets eaten, with subscript 0; any other item with
  // such a code can't be taken.
  if ((code < kCodeCureFirst || code > kCodeAccuracy) && !Item_IsBerry(ctx->battlers[battler].heldItem)) return FALSE;
  const u32 subscript = Apply(sys, ctx, a, code, param, {false, blocked, a});
  // A blocked eater still uses up the berry and gets the gain flag, but no subscript runs.
  ctx->scriptParam = blocked ? 0 : subscript;
  ctx->scriptItem = ctx->battlers[battler].heldItem;
  ctx->actionInfo[a][5] |= kGainedItemEffect;
  return TRUE;
}

BOOL BattleSystem_FlingItem(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  const u32 a = battler & 3, d = ctx->defender;
  const u32 code = (u32)Battler_ItemFlingEffect(ctx, a);
  const s32 param = Battler_HeldItemPower(ctx, a, 2);
  const s32 power = Battler_ItemFlingPower(ctx, a);
  // These three are set before the first return so that no earlier move's values survive. The
  // effectKind test further down relies on the zero written here.
  ctx->movePower = (u32)power;
  ctx->flingWork[1] = 0;
  ctx->effectKind = 0;
  if (power == 0) return FALSE;
  // Must come before the masking with 3, which would turn the no-battler value into some real
  // battler's index.
  if (d == BATTLE_NO_BATTLER) return TRUE;
  const bool blocked = ctx->battlers[d & 3].moveEffectsMask & MEF_ITEMS_BLOCKED;
  ctx->flingWork[1] = Apply(sys, ctx, d & 3, code, param, {true, blocked, a});
  if (blocked) {
    // Apply may have chosen a subscript even though the target's items are blocked; clearing it
    // here drops the effect while the throw itself still succeeds.
    ctx->flingWork[1] = 0;
    return TRUE;
  }
  ctx->scriptItem = ctx->battlers[a].heldItem;
  // The flag is for helpful effects only: an inflicted condition has set effectKind to 2, and a
  // subscript of 0 means nothing happened.
  if (ctx->effectKind == 0 && ctx->flingWork[1]) ctx->actionInfo[a][5] |= kGainedItemEffect;
  ctx->scriptBattler = d;
  return TRUE;
}

void BattleSystem_UpdateMetronomeCount(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->attacker & 3;
  BattleVren &v = ctx->battlers[a];
  // Not holding the item wipes the count, even in the middle of a locked move.
  if (Battler_HeldItemEffect(ctx, a) != (s32)kHoldMetronome) return SetMetronomeCount(v, 0);
  if (CountHeld(sys, ctx, a)) return;
  // Using A, A, A, B gives counts 0, 1, 2, 0 if A was not the remembered move; the first use of a
  // move only records it.
  if (ctx->metronomeMove[a] == ctx->moveChosen) {
    if (MetronomeCount(v) < kMetronomeMax) SetMetronomeCount(v, MetronomeCount(v) + 1);
  } else {
    SetMetronomeCount(v, 0);
    ctx->metronomeMove[a] = (u16)ctx->moveChosen;
  }
}

// Takes back the step BattleSystem_UpdateMetronomeCount added when the move then had no effect: a
// count raised from 3 to 4 returns to 3.
void BattleSystem_VerifyMetronomeCount(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->attacker & 3;
  BattleVren &v = ctx->battlers[a];
  if (Battler_HeldItemEffect(ctx, a) != (s32)kHoldMetronome) return SetMetronomeCount(v, 0);
  const bool rollout = (ctx->actionInfo[a][0] >> 6) & 7;
  // The count has to be nonzero, because 0 minus 1 masked to four bits would be stored as 15.
  if ((ctx->moveStatus & kNoEffect) && ctx->metronomeMove[a] == ctx->moveChosen && MetronomeCount(v) && !rollout &&
      !CountHeld(sys, ctx, a))
    SetMetronomeCount(v, MetronomeCount(v) - 1);
}

}  // namespace QZ_NS
