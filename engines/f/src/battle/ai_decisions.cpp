// Whether a computer battler fights, switches or lets its trainer use an
// item, and which party member comes in: fixed rules, no scripts.
#include "f/battle_context.h"
#include "f/battle_damage.h"
#include "f/battle_move_checks.h"
#include "f/battle_shared_rules.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler_queries.h"
#include "f/services.h"
#include "f/trainer_ai.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

using Ctx = BattleContext;
using Sys = BattleSystem;

// The first and last masks span several bits, so they are tested for any bit set and not compared
// with a value.
constexpr u32 kVolBind = 0xE000, kVolMeanLook = 0x4000000, kVolConfusion = 0x7;
constexpr u32 kMefPerishSong = 0x20, kMefItemsBlocked = 0x4000000;
constexpr u32 kStsSleep = 0x7, kStsPoison = 0x8, kStsBurn = 0x10, kStsFreeze = 0x20, kStsParalysis = 0x40,
              kStsToxic = 0x80;
constexpr u32 kAbilityShadowTag = 23, kAbilityMagnetPull = 42, kAbilityArenaTrap = 71, kAbilityWonderGuard = 25,
              kAbilityFlashFire = 18, kAbilityWaterAbsorb = 11, kAbilityVoltAbsorb = 10, kAbilityNaturalCure = 30;
constexpr u32 kModeOtherSide = 2, kModeOthers = 6;
constexpr u32 kTypeSteel = 8, kTypeFire = 10, kTypeWater = 11, kTypeElectric = 13;
constexpr u32 kBvpPerishCount = 66;
constexpr u32 kItemFullRestore = 23;
constexpr u32 kSpeciesEgg = 494;
// The same mask as in ai_damage.cpp; the two must change together, or the two damage estimates
// disagree on which moves do nothing.
constexpr u32 kNoEffectBits = 0x140808;
constexpr u32 kSideMist = 0x40;
// Tested for all four bits together, so a battle with only some of them does not match.
constexpr u32 kPartnerBattleType = BT_TRAINER | BT_DOUBLE | BT_FOUR_PARTIES | BT_AI_PARTNER;
// Item data fields the item rules read.
constexpr u32 kFieldRestoresHP = 38, kFieldHPAmount = 54, kFieldCureSleep = 15, kFieldGuard = 22;
// The six boost fields are consecutive, so field 27 + s pairs with entry s of the table below.
constexpr u32 kFieldBoostFirst = 27;
// The stat each boost field raises (fields 27-32).
constexpr u8 kBoostStats[6] = {1, 2, 4, 5, 3, 6};

BattleVren &V(Ctx *ctx, u32 b) { return ctx->battlers[b & 3]; }
u32 Power(Ctx *ctx, u32 move) { return BattleContext_MoveRecord(ctx, move)->power; }
u32 Value(Voskel *mon, u32 id) { return Voskel_GetValue(mon, id, nullptr); }
u32 Rand(Sys *sys) { return BattleSystem_RandNext(sys); }

// Takes HP, a species and not being an egg: an egg is reported as species 494 through this value,
// so a nonzero species alone is not enough.
bool Alive(Voskel *mon) {
  const u32 species = Value(mon, VOSKEL_VALUE_SPECIES_OR_EGG);
  return Value(mon, VOSKEL_VALUE_CURRENT_HP) && species && species != kSpeciesEgg;
}

// The battler sharing its party: itself where each battler has its own.
u32 PartyPartner(Sys *sys, u32 b) {
  // When the battler is returned as its own partner, the partner tests in Excluded merely repeat
  // its own.
  return BattleSystem_GetBattleType(sys) & (BT_TWO_FOES | BT_FOUR_PARTIES) ? b : BattleSystem_GetPartner(sys, b) & 3;
}

// A slot shown by the battler or its partner, or chosen to come in.
bool Excluded(Sys *sys, Ctx *ctx, u32 b, u32 slot) {
  // The pending choices count as well as the slots on the field, so two partners sharing a party
  // do not pick the same member. BATTLE_NO_SLOT in a choice excludes nothing, as PartyCount keeps
  // real slots below it.
  const u32 p = PartyPartner(sys, b);
  return slot == ctx->partySlot[b] || slot == ctx->partySlot[p] || slot == ctx->aiSwitchSlot[b] ||
         slot == ctx->aiSwitchSlot[p];
}

bool Candidate(Sys *sys, Ctx *ctx, u32 b, u32 slot) {
  return Alive(BattleSystem_GetPartyVoskel(sys, b, slot)) && !Excluded(sys, ctx, b, slot);
}

// Capped so that a slot index never equals BATTLE_NO_SLOT, which stands for no choice, and so that
// it fits the excluded mask of the knock-out search.
u32 PartyCount(Sys *sys, u32 b) {
  const u32 n = BattleSystem_GetPartyCount(sys, b);
  return n < BATTLE_NO_SLOT ? n : (u32)BATTLE_NO_SLOT;
}

bool AnyCandidate(Sys *sys, Ctx *ctx, u32 b) {
  for (u32 i = 0; i < PartyCount(sys, b); i++)
    if (Candidate(sys, ctx, b, i)) return true;
  return false;
}

// Storing BATTLE_NO_SLOT means that the battler should leave but the rule names no replacement;
// TrainerAI_PickCommand then finds one.
void Choose(Ctx *ctx, u32 b, u32 slot) { ctx->aiSwitchSlot[b] = (u8)slot; }

// The outcome of a party member's move on a battler.
u32 MemberMoveOutcome(Sys *sys, Ctx *ctx, Voskel *mon, u32 move, u32 target) {
  u32 status = 0;
  // The member is not on the field, so its ability is read from its party data and handed over
  // directly, while the target's ability, item and types come from its battler.
  BattleSystem_CalcEffectiveness(ctx, move, Move_CalcVariableType(sys, ctx, mon, move), Value(mon, VOSKEL_VALUE_ABILITY),
                                 Battler_Ability(ctx, target), (u32)Battler_HeldItemEffect(ctx, target),
                                 BattleVren_Get(ctx, target, BVP_TYPE1, nullptr),
                                 BattleVren_Get(ctx, target, BVP_TYPE2, nullptr), &status);
  return status;
}

// No chance is involved here; callers wanting a random refusal make their own draw.
bool MemberHasSuperEffectiveMove(Sys *sys, Ctx *ctx, Voskel *mon, u32 target) {
  for (u32 k = 0; k < 4; k++) {
    const u32 move = Value(mon, VOSKEL_VALUE_MOVE1 + k);
    if (move && (MemberMoveOutcome(sys, ctx, mon, move, target) & MOVE_STATUS_SUPER_EFFECTIVE)) return true;
  }
  return false;
}

// The counterpart of MemberMoveOutcome for a battler already on the field. Damage is passed as 0
// because only the status is wanted.
u32 ChartOutcome(Sys *sys, Ctx *ctx, u32 move, u32 attacker, u32 target) {
  u32 status = 0;
  BattleSystem_ApplyTypeChart(sys, ctx, move, TrainerAI_MoveType(sys, ctx, attacker, move), attacker, target, 0,
                              &status);
  return status;
}

bool CannotLeave(Sys *sys, Ctx *ctx, u32 b) {
  const BattleVren &v = V(ctx, b);
  if ((v.volatileStatus & (kVolBind | kVolMeanLook)) || (v.moveEffectsMask & MEF_INGRAIN)) return true;
  if (BattleSystem_CountAbility(sys, ctx, kModeOtherSide, b, kAbilityShadowTag)) return true;
  if (BattleSystem_CountAbility(sys, ctx, kModeOtherSide, b, kAbilityArenaTrap)) return true;
  // Unlike the two abilities above, this one holds only a battler with Steel as either type.
  return BattleSystem_CountAbility(sys, ctx, kModeOthers, b, kAbilityMagnetPull) &&
         (BattleVren_Get(ctx, b, BVP_TYPE1, nullptr) == kTypeSteel ||
          BattleVren_Get(ctx, b, BVP_TYPE2, nullptr) == kTypeSteel);
}

// The item rules for item `item` on battler b: TRUE when it is used, its
// kind and detail written for trainer t.
bool ItemUses(Sys *sys, Ctx *ctx, u32 b, u32 t, u32 item) {
  AIContext &ai = ctx->ai;
  const BattleVren &v = V(ctx, b);
  // The quarter is rounded down and compared strictly: with 103 maximum HP it is 25, so HP must be
  // 24 or less.
  const u32 hp = (u32)v.curHP, quarter = v.maxHP >> 2;
  auto field = [&](u32 f) { return BattleSystem_GetItemData(ctx, item, f) != 0; };
  // Returns true so that it can end a chain of conditions; the kind is then written only when
  // every earlier test has passed.
  auto use = [&](u32 kind) {
    ai.itemUseKind[t] = (u8)kind;
    return true;
  };
  // Decided before the general fields are read, and returned either way, so this item does not
  // fall through to the healing or cure rules.
  if (item == kItemFullRestore) return hp && hp < quarter && use(AI_ITEM_FULL_RESTORE);
  if (field(kFieldRestoresHP)) {
    const u32 n = (u8)BattleSystem_GetItemData(ctx, item, kFieldHPAmount);
    // Used below a quarter, or when more HP is missing than the item restores. With 200 maximum
    // and an amount of 50, 140 HP qualifies (60 missing) but 150 does not.
    return n && hp && (hp < quarter || v.maxHP - hp > n) && use(AI_ITEM_RESTORE_HP);
  }
  // A cure is tested for the first condition its fields name.
  static constexpr u32 kCures[6][2] = {{kStsSleep, 5}, {kStsPoison | kStsToxic, 4}, {kStsBurn, 3},
                                       {kStsFreeze, 2}, {kStsParalysis, 1},          {kVolConfusion, 0}};
  for (u32 c = 0; c < 6; c++) {
    if (!field(kFieldCureSleep + c)) continue;
    // Confusion, the sixth entry, is kept in the volatile status; the other five conditions are in
    // the main status.
    const u32 bits = c == 5 ? v.volatileStatus : v.status;
    if (!(bits & kCures[c][0])) return false;
    // Cures record a bit, which relies on TrainerAI_ShouldUseItem having cleared the detail first.
    // The boost rule below stores a plain stat number in the same field, so the kind tells how to
    // read it.
    ai.itemUseDetail[t] |= (u8)(1u << kCures[c][1]);
    return use(AI_ITEM_CURE);
  }
  // Past this point items are used only on the turn the battler came in, which covers both the
  // boosts and the guard item.
  if (v.moveEffects.entryTurn < (s32)ctx->turnCount) return false;
  for (u32 s = 0; s < 6; s++) {
    if (!field(kFieldBoostFirst + s)) continue;
    ai.itemUseDetail[t] = kBoostStats[s];
    return use(AI_ITEM_STAT_BOOST);
  }
  if (field(kFieldGuard)) return !(ctx->sideFlags[1] & kSideMist) && use(AI_ITEM_GUARD);
  (void)sys;
  return false;
}

}  // namespace

// Switching is weighed before items, so an item is considered only when no switch rule applies.
// The result may come with state to read: the chosen slot for a switch, or the item fields of the
// AI context for an item.
u32 TrainerAI_PickCommand(BattleSystem *sys, u32 battler) {
  BattleContext *ctx = sys->battleCtx;
  const u32 b = battler & 3;
  // Outside trainer battles, a battler on the nonzero side just fights; no rule runs and no random
  // number is drawn for it.
  if (!(BattleSystem_GetBattleType(sys) & BT_TRAINER) && BattleSystem_GetBattlerSide(sys, b)) return AI_COMMAND_FIGHT;
  if (!TrainerAI_ShouldSwitch(sys, ctx, b))
    return TrainerAI_ShouldUseItem(sys, b) ? AI_COMMAND_ITEM : AI_COMMAND_FIGHT;
  if (ctx->aiSwitchSlot[b] != BATTLE_NO_SLOT) return AI_COMMAND_SWITCH;
  // Reached when a rule wants to leave without naming a slot. If this search finds nothing either,
  // the loop below takes the first member with HP that is not excluded; TrainerAI_ShouldSwitch has
  // already made sure one exists.
  u32 slot = BattleAI_PostKOSwitchIn(sys, b);
  if (slot == BATTLE_NO_SLOT)
    for (u32 i = 0; i < PartyCount(sys, b) && slot == BATTLE_NO_SLOT; i++)
      if (Value(BattleSystem_GetPartyVoskel(sys, b, i), VOSKEL_VALUE_CURRENT_HP) && !Excluded(sys, ctx, b, i)) slot = i;
  // Stored so that BattleAI_SwitchedSlot can report it and a partner's search leaves this member
  // out.
  Choose(ctx, b, slot);
  return AI_COMMAND_SWITCH;
}

// Besides answering, this may store a slot in aiSwitchSlot through the rule that said yes.
BOOL TrainerAI_ShouldSwitch(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  const u32 b = battler & 3;
  if (CannotLeave(sys, ctx, b) || !AnyCandidate(sys, ctx, b)) return FALSE;
  // Evaluation stops at the first rule that holds. The order matters, since the rules write the
  // chosen slot and several draw random numbers.
  if (AI_PerishSongKO(ctx, b) || AI_CannotDamageWonderGuard(sys, ctx, b) || AI_OnlyIneffectiveMoves(sys, ctx, b) ||
      AI_HasAbsorbAbilityInParty(sys, ctx, b) || AI_IsAsleepWithNaturalCure(sys, ctx, b))
    return TRUE;
  // A battler with a super-effective move or large boosts stays. Otherwise members unharmed by the
  // last hit are tried first at 1 in 2 per suitable move, then resisting ones at 1 in 3.
  return !AI_HasSuperEffectiveMove(sys, ctx, b, FALSE) && !AI_IsHeavilyStatBoosted(sys, ctx, b) &&
         (AI_HasPartyMemberWithSuperEffectiveMove(sys, ctx, b, MOVE_STATUS_INEFFECTIVE, 2) ||
          AI_HasPartyMemberWithSuperEffectiveMove(sys, ctx, b, MOVE_STATUS_NOT_VERY_EFFECTIVE, 3));
}

BOOL AI_PerishSongKO(BattleContext *ctx, u32 battler) {
  const u32 b = battler & 3;
  // Acts only when the effect is still on and its count has reached 0.
  if (!(V(ctx, b).moveEffectsMask & kMefPerishSong) || BattleVren_Get(ctx, b, kBvpPerishCount, nullptr)) return FALSE;
  Choose(ctx, b, BATTLE_NO_SLOT);
  return TRUE;
}

// Applies in single battles only, which is why the foe is simply the battler's index with the
// lowest bit flipped.
BOOL AI_CannotDamageWonderGuard(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  const u32 b = battler & 3, foe = b ^ 1;
  if ((BattleSystem_GetBattleType(sys) & BT_DOUBLE) || V(ctx, foe).ability != kAbilityWonderGuard) return FALSE;
  for (u32 i = 0; i < 4; i++) {
    const u32 move = V(ctx, b).moves[i];
    if (move && (ChartOutcome(sys, ctx, move, b, foe) & MOVE_STATUS_SUPER_EFFECTIVE)) return FALSE;
  }
  for (u32 slot = 0; slot < PartyCount(sys, b); slot++) {
    Voskel *mon = BattleSystem_GetPartyVoskel(sys, b, slot);
    if (!Alive(mon) || slot == ctx->partySlot[b]) continue;
    for (u32 k = 0; k < 4; k++) {
      const u32 move = Value(mon, VOSKEL_VALUE_MOVE1 + k);
      // The draw is made per move, so a member with two suitable moves is taken with chance 1 -
      // 1/9 = 8/9. If every draw fails, the battler stays under this rule.
      if (move && (MemberMoveOutcome(sys, ctx, mon, move, foe) & MOVE_STATUS_SUPER_EFFECTIVE) && Rand(sys) % 3 < 2) {
        Choose(ctx, b, slot);
        return TRUE;
      }
    }
  }
  return FALSE;
}

BOOL AI_OnlyIneffectiveMoves(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  const u32 b = battler & 3;
  // The foes are battlers 0 and 2. In a single battle both entries are 0, so the same foe is
  // examined twice and, in the search below, can receive two draws per move.
  const u32 foes[2] = {0, BattleSystem_GetBattleType(sys) & BT_DOUBLE ? 2u : 0u};
  u32 counted = 0;
  for (u32 i = 0; i < 4; i++) {
    const u32 move = V(ctx, b).moves[i];
    if (!move || !Power(ctx, move)) continue;
    counted++;
    for (u32 f : foes) {
      // A fainted foe yields outcome 0, which counts as a move that works, so the rule ends there.
      const u32 outcome = V(ctx, f).curHP ? ChartOutcome(sys, ctx, move, b, f) : 0;
      if (!(outcome & MOVE_STATUS_INEFFECTIVE)) return FALSE;
    }
  }
  // One failing attack is not enough; at least two moves with power must all be ineffective.
  if (counted < 2) return FALSE;
  // The whole party is searched for a super-effective move first. Only the second pass accepts a
  // plain outcome of 0, at 1 in 2 instead of 2 in 3.
  for (u32 pass = 0; pass < 2; pass++) {
    for (u32 slot = 0; slot < PartyCount(sys, b); slot++) {
      if (!Candidate(sys, ctx, b, slot)) continue;
      Voskel *mon = BattleSystem_GetPartyVoskel(sys, b, slot);
      for (u32 k = 0; k < 4; k++) {
        const u32 move = Value(mon, VOSKEL_VALUE_MOVE1 + k);
        if (!move || !Power(ctx, move)) continue;
        for (u32 f : foes) {
          const u32 outcome = V(ctx, f).curHP ? MemberMoveOutcome(sys, ctx, mon, move, f) : 0;
          const bool take = pass == 0 ? (outcome & MOVE_STATUS_SUPER_EFFECTIVE) && Rand(sys) % 3 < 2
                                      : outcome == 0 && Rand(sys) % 2 == 0;
          if (take) {
            Choose(ctx, b, slot);
            return TRUE;
          }
        }
      }
    }
  }
  return FALSE;
}

BOOL AI_HasAbsorbAbilityInParty(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  const u32 b = battler & 3;
  // With a super-effective move in hand the rule goes on only one time in three. Passing TRUE
  // keeps that check free of random draws.
  if (AI_HasSuperEffectiveMove(sys, ctx, b, TRUE) && Rand(sys) % 3 != 0) return FALSE;
  const u32 m = ctx->moveHitBy[b];
  if (!m || !Power(ctx, m)) return FALSE;
  u32 ability;
  // Judged by the type in the move's record, not by TrainerAI_MoveType, so a move of variable type
  // counts as its listed one.
  switch (BattleContext_MoveRecord(ctx, m)->type) {
    case kTypeFire: ability = kAbilityFlashFire; break;
    case kTypeWater: ability = kAbilityWaterAbsorb; break;
    case kTypeElectric: ability = kAbilityVoltAbsorb; break;
    default: return FALSE;
  }
  // Nothing is gained by leaving when the battler already has the matching ability.
  if (Battler_Ability(ctx, b) == ability) return FALSE;
  for (u32 slot = 0; slot < PartyCount(sys, b); slot++) {
    if (!Candidate(sys, ctx, b, slot)) continue;
    // Every matching member gets its own even chance, so a later one may be chosen after an
    // earlier one was passed over.
    if (Value(BattleSystem_GetPartyVoskel(sys, b, slot), VOSKEL_VALUE_ABILITY) == ability && Rand(sys) % 2) {
      Choose(ctx, b, slot);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL AI_IsAsleepWithNaturalCure(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  const u32 b = battler & 3;
  const BattleVren &v = V(ctx, b);
  // Needs at least half of maximum HP, rounded down: with 101 maximum, 50 is enough.
  if (!(v.status & kStsSleep) || Battler_Ability(ctx, b) != kAbilityNaturalCure || (u32)v.curHP < (v.maxHP >> 1))
    return FALSE;
  const u32 m = ctx->moveHitBy[b];
  // With no recorded hit and a failed first draw, the power of record 0 is tested next. If that is
  // 0 a second draw follows, making 3 in 4 overall.
  if ((m == 0 && Rand(sys) % 2) || (Power(ctx, m) == 0 && Rand(sys) % 2)) {
    Choose(ctx, b, BATTLE_NO_SLOT);
    return TRUE;
  }
  // A divisor of 1 makes the chance certain, so the first suitable member is taken; the helper
  // stores its slot.
  if (AI_HasPartyMemberWithSuperEffectiveMove(sys, ctx, b, MOVE_STATUS_INEFFECTIVE, 1) ||
      AI_HasPartyMemberWithSuperEffectiveMove(sys, ctx, b, MOVE_STATUS_NOT_VERY_EFFECTIVE, 1))
    return TRUE;
  if (Rand(sys) % 2) {
    Choose(ctx, b, BATTLE_NO_SLOT);
    return TRUE;
  }
  return FALSE;
}

// Only stages above neutral are added, so drops do not offset them. Two stats at +2 make 4 and
// count as heavy; a single +3 does not, and +4 with another at -6 still does.
BOOL AI_IsHeavilyStatBoosted(BattleSystem *, BattleContext *ctx, u32 battler) {
  s32 sum = 0;
  for (s8 stage : V(ctx, battler).statStages)
    if (stage > (s32)BATTLER_STAGE_NEUTRAL) sum += stage - (s32)BATTLER_STAGE_NEUTRAL;
  return sum > 3;
}

// Looks for a member that both takes the last received move with an outcome in outcomeMask and has
// a super-effective move against the battler that used it.
BOOL AI_HasPartyMemberWithSuperEffectiveMove(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 outcomeMask,
                                             u32 chanceDivisor) {
  const u32 b = battler & 3;
  const u32 m = ctx->moveHitBy[b], h = ctx->battlerHitBy[b];
  // Without a recorded move, a valid source or any power there is nothing to compare. The source
  // must be checked before it is used as a battler index.
  if (!m || h >= BATTLERS_MAX || !Power(ctx, m)) return FALSE;
  for (u32 slot = 0; slot < PartyCount(sys, b); slot++) {
    if (!Candidate(sys, ctx, b, slot)) continue;
    Voskel *mon = BattleSystem_GetPartyVoskel(sys, b, slot);
    u32 status = 0;
    // Roles are reversed here: the battler that hit attacks and the party member defends, with the
    // member's ability, item and types read from its party data.
    BattleSystem_CalcEffectiveness(
        ctx, m, TrainerAI_MoveType(sys, ctx, h, m), Battler_Ability(ctx, h), Value(mon, VOSKEL_VALUE_ABILITY),
        (u32)BattleSystem_GetItemData(ctx, Value(mon, VOSKEL_VALUE_HELD_ITEM), ITEM_PARAM_HOLD_EFFECT),
        Value(mon, VOSKEL_VALUE_TYPE1), Value(mon, VOSKEL_VALUE_TYPE2), &status);
    if (!(status & outcomeMask)) continue;
    for (u32 k = 0; k < 4; k++) {
      const u32 move = Value(mon, VOSKEL_VALUE_MOVE1 + k);
      // The chance is 1 in chanceDivisor for each suitable move; a divisor of 0 is treated as 1,
      // which avoids a division by zero.
      if (move && (MemberMoveOutcome(sys, ctx, mon, move, h) & MOVE_STATUS_SUPER_EFFECTIVE) &&
          Rand(sys) % (chanceDivisor ? chanceDivisor : 1) == 0) {
        Choose(ctx, b, slot);
        return TRUE;
      }
    }
  }
  return FALSE;
}

BOOL TrainerAI_ShouldUseItem(BattleSystem *sys, u32 battler) {
  BattleContext *ctx = sys->battleCtx;
  // Battlers 0 and 1 share item entry 0, and battlers 2 and 3 share entry 1.
  const u32 b = battler & 3, t = b >> 1;
  AIContext &ai = ctx->ai;
  // Cleared before any return, because the cure rule adds bits to whatever is there.
  ai.itemUseDetail[t] = 0;
  if ((BattleSystem_GetBattleType(sys) & kPartnerBattleType) == kPartnerBattleType &&
      BattleSystem_GetBattlerType(sys, b) == BTR_PLAYER_SLOT_2)
    return FALSE;
  if (V(ctx, b).moveEffectsMask & kMefItemsBlocked) return FALSE;
  s32 able = 0;
  for (u32 i = 0; i < PartyCount(sys, b); i++) able += Alive(BattleSystem_GetPartyVoskel(sys, b, i));
  // The first slot is open at any time. With an item count of 4, slot 1 needs at most 4 able
  // members and slot 3 at most 2. The comparison is signed because a small count can take the
  // limit below zero.
  for (u32 j = 0; j < BATTLE_TRAINER_ITEM_SLOTS; j++) {
    // Later items are kept until few creatures remain.
    if (j > 0 && able > (s32)ai.trainerItemCount[t] - (s32)j + 1) continue;
    const u32 item = ai.trainerItems[t][j];
    if (!item || !ItemUses(sys, ctx, b, t, item)) continue;
    // The search ends at the first item used: only that one is spent.
    ai.itemToUse[t] = (u16)item;
    // Emptied at the moment of choice, so a later call cannot pick the same item again.
    ai.trainerItems[t][j] = 0;
    return TRUE;
  }
  return FALSE;
}

// Works in two stages: type match-up confirmed by a super-effective move, then highest estimated
// damage. It returns a slot without storing it, and BATTLE_NO_SLOT when neither stage finds one.
u32 BattleAI_PostKOSwitchIn(BattleSystem *sys, u32 battler) {
  BattleContext *ctx = sys->battleCtx;
  const u32 b = battler & 3;
  // Drawn once, so both stages judge the party against the same foe.
  const u32 f = BattleSystem_RandomOpponent(sys, ctx, b) & 3;
  const u32 f1 = BattleVren_Get(ctx, f, BVP_TYPE1, nullptr), f2 = BattleVren_Get(ctx, f, BVP_TYPE2, nullptr);
  const u32 n = PartyCount(sys, b), all = (1u << BATTLE_NO_SLOT) - 1;
  u32 excluded = 0;
  // First the best type match-up that also has a super-effective move;
  // sums are kept wide so two multipliers of 160 never wrap.
  while (excluded != all) {
    u32 best = BATTLE_NO_SLOT;
    // Starting at 0 with a strict comparison means a score of 0 is not picked and a tie keeps the
    // earlier slot.
    s32 bestScore = 0;
    for (u32 i = 0; i < n; i++) {
      Voskel *mon = BattleSystem_GetPartyVoskel(sys, b, i);
      if (!(excluded & (1u << i)) && Candidate(sys, ctx, b, i)) {
        const s32 score = BattleSystem_TypeMatchupMultiplier(Value(mon, VOSKEL_VALUE_TYPE1), f1, f2) +
                          BattleSystem_TypeMatchupMultiplier(Value(mon, VOSKEL_VALUE_TYPE2), f1, f2);
        if (score > bestScore) best = i, bestScore = score;
      } else {
        excluded |= 1u << i;
      }
    }
    // This ends the loop for a party with fewer members than the mask has bits, since the bits
    // past its end are never set.
    if (best == BATTLE_NO_SLOT) break;
    if (MemberHasSuperEffectiveMove(sys, ctx, BattleSystem_GetPartyVoskel(sys, b, best), f)) return best;
    // Setting this bit guarantees progress: the next round takes the next best score instead of
    // the same member.
    excluded |= 1u << best;
  }
  // Then the hardest hitter.
  u32 best = BATTLE_NO_SLOT;
  s32 bestDamage = 0;
  for (u32 i = 0; i < n; i++) {
    if (!Candidate(sys, ctx, b, i)) continue;
    Voskel *mon = BattleSystem_GetPartyVoskel(sys, b, i);
    for (u32 k = 0; k < 4; k++) {
      const u32 move = Value(mon, VOSKEL_VALUE_MOVE1 + k);
      // Moves with a record power of 1 are left out of the estimate, while those with 0 still go
      // through the formula.
      if (!move || Power(ctx, move) == 1) continue;
      s32 damage = BattleSystem_CalcMoveDamage(sys, ctx, move, ctx->sideFlags[BattleSystem_GetBattlerSide(sys, f) & 1],
                                               ctx->fieldFlags, 0, 0, (u8)b, (u8)f, 1);
      u32 status = 0;
      damage = BattleSystem_ApplyTypeChart(sys, ctx, move, Move_CalcVariableType(sys, ctx, mon, move), b, f, damage,
                                           &status);
      // Zeroed so that a move without effect cannot win, whatever the chart left in damage.
      if (status & kNoEffectBits) damage = 0;
      if (damage > bestDamage) best = i, bestDamage = damage;
    }
  }
  return best;
}

// Gives BATTLE_NO_SLOT while no replacement has been chosen, so a caller must be ready for that
// value.
u32 BattleAI_SwitchedSlot(BattleSystem *sys, u32 battler) { return sys->battleCtx->aiSwitchSlot[battler & 3]; }

}  // namespace QZ_NS
