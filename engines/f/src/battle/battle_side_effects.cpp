// Move side effects, experience participation and the trainer's messages.
#include "f/battle_side_effects.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_move_checks.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler_queries.h"
#include "f/party.h"
#include "f/services.h"
#include "f/trainer_data.h"
#include "f/voskel.h"
#include "host/asset.h"

namespace QZ_NS {

// The subscript of each side effect.
QZ_MACHDATA static u32 sSideEffectSubscripts[BATTLE_SIDE_EFFECTS];
QZ_ASSET(QZ_GAME_CODE, "battle_side_effects_sSideEffectSubscripts", sSideEffectSubscripts, "u32")

namespace {

// An effect word packs its number in the low 23 bits and its conditions and target in the bits
// above. 0x40000005 is effect 5 on the attacker.
constexpr u32 kEffectNumber = 0x7FFFFF;
constexpr u32 kPrimaryDespiteImmunity = 0x800000, kNoRollLanded = 0x1000000, kNoRollTargetAlive = 0x2000000;
constexpr u32 kRollSetsFlag = 0x4000000, kOnBattler0Reach = 0x10000000, kOnBattler0Landed = 0x20000000;
constexpr u32 kOnAttacker = 0x40000000, kOnDefender = 0x80000000u;
// The bits of kImmune and of kMissedOrOutOfReach all lie inside kNotLanded, so a move stopped by
// either one also fails Landed. That is why the primary trigger can treat them as exceptions after
// Landed has said no.
constexpr u32 kNotLanded = 0x801FDA49u, kImmune = 0x40008, kMissedOrOutOfReach = 0x10001;
constexpr u32 kChanceFlag = 0x400000;
constexpr u32 kKindPrimary = 1, kKindSecondary = 2, kKindAbility = 3;
constexpr u32 kAbilitySereneGrace = 32;
constexpr u32 kFirstHitSaid = 0x20;
constexpr u8 kSaidHalfHP = 0x2, kSaidLast = 0x1, kSaidLastHalfHP = 0x4;
constexpr u32 kAIPartnerTypeA = 0x4A, kAIPartnerTypeB = 0x4B;

bool Landed(BattleContext *ctx) { return !(ctx->moveStatus & kNotLanded); }
// Reads effectTarget, so the answer is about the current effect only once MapSideEffectToSubscript
// has run. The mask keeps the index within four battlers.
bool TargetAlive(BattleContext *ctx) { return ctx->battlers[ctx->effectTarget & 3].curHP != 0; }
bool SubstituteHit(BattleContext *ctx) { return Battler_SubstituteWasHit(ctx, ctx->effectTarget & 3); }

// The roll passes when a number from 0 to 99 is below the chance. A chance of 30 doubled by the
// ability passes on 0 to 59, and a doubled 50 passes on each draw.
bool Roll(BattleSystem *sys, BattleContext *ctx) {
  u32 chance = BattleContext_MoveRecord(ctx, ctx->moveCurrent)->effectChance;
  if (Battler_Ability(ctx, ctx->attacker & 3) == kAbilitySereneGrace) chance *= 2;
  // A move with no chance should not get here with an effect that rolls. If the assert returns,
  // the comparison below is false for each draw.
  if (!chance) ErrorHandling_AssertFail();
  return BattleSystem_RandNext(sys) % 100 < chance;
}

// The enemy party's creatures with HP.
u32 EnemiesAlive(BattleSystem *sys) {
  u32 n = 0;
  // The enemy party is read through battler 1.
  for (u32 i = 0; i < BattleSystem_GetPartyCount(sys, 1); i++)
    if (Voskel_GetValue(BattleSystem_GetPartyVoskel(sys, 1, i), VOSKEL_VALUE_CURRENT_HP, nullptr)) n++;
  return n;
}

}  // namespace

// Splits the word into the context's effect fields, which the triggers' tests and the subscript
// lookup then use. The attacker bit wins over the defender bit, and that over battler 0. With none
// of them set, effectTarget keeps its earlier value.
u32 MapSideEffectToSubscript(BattleContext *ctx, u32 kind, u32 word) {
  ctx->effectKind = kind;
  ctx->effectId = word & kEffectNumber;
  ctx->effectFlags = word & ~kEffectNumber;
  if (word & kOnAttacker)
    ctx->effectTarget = ctx->attacker;
  else if (word & kOnDefender)
    ctx->effectTarget = ctx->defender;
  else if (word & (kOnBattler0Landed | kOnBattler0Reach))
    ctx->effectTarget = 0;
  if (ctx->effectId >= BATTLE_SIDE_EFFECTS) {
    // A word a script wrote wrongly: no effect runs.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle side effect %u past the table; none runs\n", ctx->effectId);
    ErrorHandling_AssertFail();
    return 0;
  }
  return sSideEffectSubscripts[ctx->effectId];
}

// Clears the pending word once it is mapped, so the next trigger call does not find the same
// effect again.
void SetupSideEffect(BattleContext *ctx, u32 *subscript, u32 kind) {
  *subscript = MapSideEffectToSubscript(ctx, kind, ctx->secondaryEffect);
  ctx->secondaryEffect = 0;
}

// Returns whether the subscript written to *subscript should run. A pending word is used up even
// when the answer is FALSE, and *subscript is then already written.
BOOL BattleSystem_TriggerPrimaryEffect(BattleSystem *, BattleContext *ctx, u32 *subscript) {
  const u32 w = ctx->primaryEffect;
  if (!w) return FALSE;
  *subscript = MapSideEffectToSubscript(ctx, kKindPrimary, w);
  ctx->primaryEffect = 0;
  // This kind is decided by the hit alone, before the HP test, so it can run though its target has
  // fainted.
  if (w & kOnBattler0Landed) return Landed(ctx);
  if (!TargetAlive(ctx)) return FALSE;
  // A move that did not land can still pass: with its own flag set, on immunity in one case and on
  // a miss or a target out of reach in the other.
  if (Landed(ctx)) return TRUE;
  return ((w & kPrimaryDespiteImmunity) && (ctx->moveStatus & kImmune)) ||
         ((w & kOnBattler0Reach) && (ctx->moveStatus & kMissedOrOutOfReach));
}

// Tests the condition flags in a fixed order and the first match decides, so a word with several
// flags follows the earliest branch. In each branch that sets up the effect, the target tests come
// after the set-up because that is what chooses effectTarget.
BOOL BattleSystem_TriggerSecondaryEffect(BattleSystem *sys, BattleContext *ctx, u32 *subscript) {
  const u32 w = ctx->secondaryEffect;
  if (!w) {
    // An ability's effect waits until no secondary word is pending, and then needs just a target
    // with HP.
    if (!ctx->abilityEffect) return FALSE;
    *subscript = MapSideEffectToSubscript(ctx, kKindAbility, ctx->abilityEffect);
    ctx->abilityEffect = 0;
    return TargetAlive(ctx);
  }
  if (w & kOnBattler0Landed) {
    SetupSideEffect(ctx, subscript, kKindSecondary);
    return Landed(ctx);
  }
  // No roll and no HP test: a substitute that took the hit or a move that failed stops it.
  if (w & kNoRollLanded) {
    SetupSideEffect(ctx, subscript, kKindSecondary);
    return !SubstituteHit(ctx) && Landed(ctx);
  }
  if (w & kNoRollTargetAlive) {
    SetupSideEffect(ctx, subscript, kKindSecondary);
    return TargetAlive(ctx) && !SubstituteHit(ctx) && Landed(ctx);
  }
  if (w & kOnBattler0Reach) {
    SetupSideEffect(ctx, subscript, kKindSecondary);
    return TargetAlive(ctx);
  }
  // Returns TRUE whatever the roll gave, leaving the result in controlFlags. A target without HP
  // takes the flag away again, even after a lucky roll.
  if (w & kRollSetsFlag) {
    if (Roll(sys, ctx)) ctx->controlFlags |= kChanceFlag;
    SetupSideEffect(ctx, subscript, kKindSecondary);
    if (!TargetAlive(ctx)) ctx->controlFlags &= ~kChanceFlag;
    return TRUE;
  }
  // A failed roll leaves before the set-up, so neither *subscript nor the pending word is touched.
  if (!Roll(sys, ctx)) return FALSE;
  SetupSideEffect(ctx, subscript, kKindSecondary);
  return TargetAlive(ctx) && !SubstituteHit(ctx) && Landed(ctx);
}

// Marks the party slots now facing this enemy as sharing its experience. Battlers 0 and 2 are the
// player's side, and enemies 1 and 3 use entries 0 and 1 of expParticipants.
void BattleSystem_FlagBattlerExpGain(BattleSystem *sys, BattleContext *ctx, u32 enemy) {
  enemy &= 3;
  const u32 type = BattleSystem_GetBattleType(sys);
  const bool partnerAI = type == kAIPartnerTypeA || type == kAIPartnerTypeB;
  for (u32 i = 0; i <= 2; i += 2) {
    // In these two battle types battler 2 earns no share.
    if (i == 2 && partnerAI) break;
    if ((ctx->absentMask & (1u << i)) || (ctx->absentMask & (1u << enemy)) || !ctx->battlers[enemy].curHP) continue;
    // A bit is set per party slot, not per battler: slot 4 adds 0x10. Bits gather over calls until
    // BattleSystem_ClearSideExpGain empties the entry.
    if (ctx->partySlot[i] < BATTLE_NO_SLOT) ctx->expParticipants[(enemy >> 1) & 1] |= 1u << ctx->partySlot[i];
  }
}

void BattleSystem_ClearSideExpGain(BattleContext *ctx, u32 enemy) { ctx->expParticipants[(enemy >> 1) & 1] = 0; }

// Picks at most one message per call, puts its number in scriptNumber and returns TRUE. The flags
// it sets keep that message from being picked again while they stand.
BOOL BattleSystem_CheckTrainerMessage(BattleSystem *sys, BattleContext *ctx) {
  const u32 type = BattleSystem_GetBattleType(sys);
  if (!(type & BT_TRAINER) || (type & (BT_LINK | BT_FACILITY | BT_DOUBLE))) return FALSE;
  const u32 trainer = Battler_GetTrainerID(sys, 1);
  BattleVren &v = ctx->battlers[1];
  // Asked last in each condition, so the trainer's data is consulted only when the battle's state
  // already fits.
  const auto has = [trainer](u32 kind) { return Trainer_HasMessageType(trainer, kind, HEAP_BATTLE); };
  // Integer division rounds down: of 101 HP, 50 counts as half and 51 does not.
  const bool halfHP = (u32)v.curHP <= v.maxHP / 2;
  u32 kind = 0;
  if (v.timesHit == 1 && !(ctx->controlFlags2 & kFirstHitSaid) && has(13)) {
    ctx->controlFlags2 |= kFirstHitSaid;
    kind = 13;
  } else if (!(v.trainerMessageFlags & kSaidHalfHP) && halfHP && has(14)) {
    // This flag also blocks message 15, which tests both bits.
    v.trainerMessageFlags |= kSaidHalfHP;
    kind = 14;
  } else if (!(v.trainerMessageFlags & (kSaidLast | kSaidHalfHP)) && EnemiesAlive(sys) == 1 && has(15)) {
    // Sets both bits, so the half-HP message 14 cannot follow this one; message 16 has a bit of
    // its own and still can.
    v.trainerMessageFlags |= kSaidLast | kSaidHalfHP;
    kind = 15;
  } else if (!(v.trainerMessageFlags & kSaidLastHalfHP) && EnemiesAlive(sys) == 1 && halfHP && has(16)) {
    v.trainerMessageFlags |= kSaidLastHalfHP;
    kind = 16;
  }
  if (!kind) return FALSE;
  ctx->scriptNumber = kind;
  return TRUE;
}

}  // namespace QZ_NS
