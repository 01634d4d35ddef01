// What belongs to the creature in a battler's place: a newcomer starts
// clean (or takes over a passed-on state), a fainted battler lets go of
// the effects it held on others, and each turn starts with the turn's own
// marks cleared.
#include <cstring>

#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_move_checks.h"
#include "f/battle_system.h"
#include "f/battler_queries.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

constexpr u32 kPassOn = 0x100, kStolenOrReflected = 0x100000;
// A passing switch keeps only these bits of the two status words. kKeepVolatile includes
// kVolMeanLook, and kKeepEffects includes the lock-on and Power Trick bits, while the
// semi-invulnerable bits fall outside and are dropped.
constexpr u32 kKeepVolatile = 0x15100007u, kKeepEffects = 0xFA3843Fu;
constexpr u32 kVolFlinch = 0x8, kVolBide = 0x300, kVolRampage = 0xC00, kVolMoveLocked = 0x1000, kVolBind = 0xE000;
constexpr u32 kVolRecharge = 0x400000, kVolMeanLook = 0x4000000, kVolInfatuated = 0x10000;
// Lock-on is a two-bit value at bits 3 and 4, so kMefLockOnTwoTurns is the value 2 in that field.
constexpr u32 kMefLockOn = 0x18, kMefLockOnTwoTurns = 0x10, kMefPowerTrick = 0x800000, kMefSemiInvuln = 0x200400C0u;
constexpr u32 kStatusSleep = 0x7;
constexpr u32 kFieldUproarBit = 8;
constexpr u64 kFollowMe = 1ull << 20;
constexpr u32 kMoveLastResort = 387, kAbilityTruant = 54;
constexpr u32 kReplaceNow = 0x1;

// The small counters packed in the move-effect word: shift, width.
struct Packed {
  u8 shift, bits;
};
constexpr Packed kRollout{15, 3}, kFuryCutter{18, 3}, kTruant{30, 1}, kLockOnTarget{32, 2}, kBindSource{38, 2},
    kMeanLookSource{40, 2}, kLastResortCount{42, 3};

u32 Get(const BattleVren &v, Packed p) { return (u32)(v.moveEffects.bits >> p.shift) & ((1u << p.bits) - 1); }
// Masks the value as well as the old bits, so one that is too large loses its high bits instead of
// spilling into a neighbour: 9 put into a three-bit field is stored as 1.
void Put(BattleVren &v, Packed p, u32 value) {
  const u64 mask = ((1ull << p.bits) - 1) << p.shift;
  v.moveEffects.bits = (v.moveEffects.bits & ~mask) | (((u64)value << p.shift) & mask);
}

u32 Count(BattleSystem *sys) { return (u32)BattleSystem_GetMaxBattlers(sys); }

// Others let go of what `b` held on them: Mean Look, infatuation, binding.
void ReleaseHolds(BattleSystem *sys, BattleContext *ctx, u32 b, bool lockOn) {
  for (u32 i = 0; i < Count(sys); i++) {
    BattleVren &v = ctx->battlers[i];
    // A cleared source field reads as 0, which is also battler 0, so the flag has to be tested
    // before the source means anything.
    if ((v.volatileStatus & kVolMeanLook) && Get(v, kMeanLookSource) == b) v.volatileStatus &= ~kVolMeanLook;
    if (lockOn && (v.moveEffectsMask & kMefLockOn) && Get(v, kLockOnTarget) == b) {
      v.moveEffectsMask &= ~kMefLockOn;
      Put(v, kLockOnTarget, 0);
    }
  }
}

void ReleaseBinds(BattleSystem *sys, BattleContext *ctx, u32 b) {
  for (u32 i = 0; i < Count(sys); i++) {
    BattleVren &v = ctx->battlers[i];
    // Infatuation has one bit per battler that caused it, from bit 16 up: for b = 2 the mask is
    // 0x40000, and bits for other battlers stay.
    v.volatileStatus &= ~(kVolInfatuated << b);
    if ((v.volatileStatus & kVolBind) && Get(v, kBindSource) == b) v.volatileStatus &= ~kVolBind;
  }
}

// A newcomer's (or a fainted battler's) entry turn, its move memory, its
// uproar, and the mirror moves that pointed at it.
void ResetPlace(BattleSystem *sys, BattleContext *ctx, u32 b) {
  BattleVren &v = ctx->battlers[b];
  v.moveEffects.entryTurn = (s32)ctx->turnCount + 1;
  v.moveEffects.slowStartTurn = (s32)ctx->turnCount + 1;
  // Stored as the parity of the coming turn, which Battler_CheckTruant compares with the running
  // one. Entering at count 4 stores 1, so turn 5 gives 1 ^ 1 = 0 and the battler acts, while turn
  // 6 gives 1 ^ 0 = 1.
  Put(v, kTruant, (ctx->turnCount + 1) & 1);
  ctx->moveUsedLast[b] = ctx->moveHitBy[b] = ctx->moveHitByType[b] = ctx->movePrevious[b] = 0;
  ctx->mirrorMove[b] = 0;
  for (u32 i = 0; i < BATTLERS_MAX; i++) ctx->mirrorMoveBy[b][i] = 0;
  ctx->sketchMove[b] = ctx->moveTargetedBy[b] = ctx->battlerTargetedBy[b] = ctx->moveTargetedByType[b] = 0;
  ctx->metronomeMove[b] = 0;
  // 0 would name a real battler, so this record needs its own empty value.
  ctx->battlerHitBy[b] = BATTLE_NO_BATTLER;
  ctx->fieldFlags &= ~(1u << (kFieldUproarBit + b));
  const u32 side = BattleSystem_GetBattlerSide(sys, b);
  for (u32 i = 0; i < Count(sys); i++) {
    // Foes forget their mirror move altogether, while an ally keeps its own and loses just the
    // entry for this place.
    if (i != b && BattleSystem_GetBattlerSide(sys, i) != side) ctx->mirrorMove[i] = 0;
    ctx->mirrorMoveBy[i][b] = 0;
  }
}

void Forget(BattleContext *ctx, u32 b) {
  BattleAI_ClearKnownMoves(ctx, b);
  BattleAI_ClearKnownAbility(ctx, b);
  BattleAI_ClearKnownItem(ctx, b);
}

}  // namespace

void BattleSystem_UpdateAfterSwitch(BattleSystem *sys, BattleContext *ctx, u32 b) {
  if (b >= Count(sys)) return;
  BattleVren &v = ctx->battlers[b];
  // Copied first, because the memset below wipes the block and a passing switch restores part of
  // it.
  const BattleVrenMoveEffects kept = v.moveEffects;
  const bool passOn = ctx->controlFlags & kPassOn;
  ctx->actions[b].state = BCS_MOVE_END;
  if (!passOn) {
    ReleaseHolds(sys, ctx, b, true);
    v.volatileStatus = 0;
    v.moveEffectsMask = 0;
  } else {
    v.volatileStatus &= kKeepVolatile;
    v.moveEffectsMask &= kKeepEffects;
    // Battlers locked on to this place stay locked on to the newcomer, with the counter set back
    // to 2.
    for (u32 i = 0; i < Count(sys); i++) {
      BattleVren &o = ctx->battlers[i];
      if ((o.moveEffectsMask & kMefLockOn) && Get(o, kLockOnTarget) == b)
        o.moveEffectsMask = (o.moveEffectsMask & ~kMefLockOn) | kMefLockOnTwoTurns;
    }
  }
  ReleaseBinds(sys, ctx, b);
  std::memset(&v.moveEffects, 0, sizeof v.moveEffects);
  if (passOn) {
    // The counters a passing switch keeps: perish count (13-14), lock-on
    // target (32-33), Mean Look's source (40-41), and the turns of Magnet
    // Rise, Heal Block and Embargo (45-53).
    constexpr u64 kKeptBits = (3ull << 13) | (3ull << 32) | (3ull << 40) | (0x1FFull << 45);
    v.moveEffects.bits = kept.bits & kKeptBits;
    v.moveEffects.substituteHP = kept.substituteHP;
  }
  // Has to follow the memset, which would otherwise wipe the entry turns and the Truant bit
  // written here.
  ResetPlace(sys, ctx, b);
  // The flag gets this far only on a passing switch. The newcomer's own stats are then exchanged,
  // so attack 120 and defense 80 become 80 and 120.
  if (v.moveEffectsMask & kMefPowerTrick) {
    const u16 attack = v.attack;
    v.attack = v.defense;
    v.defense = attack;
  }
  Forget(ctx, b);
}

void BattleSystem_CleanupFaintedVren(BattleSystem *sys, BattleContext *ctx, u32 b) {
  if (b >= Count(sys)) return;
  BattleVren &v = ctx->battlers[b];
  for (s8 &stage : v.statStages) stage = (s8)BATTLER_STAGE_NEUTRAL;
  v.volatileStatus = 0;
  v.moveEffectsMask = 0;
  // Lock-on by others is left alone here. An ordinary switch into the place drops it in
  // BattleSystem_UpdateAfterSwitch, and a passing one renews it.
  ReleaseHolds(sys, ctx, b, false);
  ReleaseBinds(sys, ctx, b);
  std::memset(&v.moveEffects, 0, sizeof v.moveEffects);
  std::memset(ctx->turnInfo[b], 0, sizeof ctx->turnInfo[b]);
  ResetPlace(sys, ctx, b);
  ctx->replaceFlags[b] &= ~kReplaceNow;
  Forget(ctx, b);
}

void BattleSystem_SetupNextTurn(BattleSystem *sys, BattleContext *ctx) {
  for (u32 b = 0; b < BATTLERS_MAX; b++) {
    BattleVren &v = ctx->battlers[b];
    std::memset(ctx->turnInfo[b], 0, sizeof ctx->turnInfo[b]);
    ctx->moveFailFlags[b] = 0;
    v.volatileStatus &= ~kVolFlinch;
    // With rechargeTurn 3 the mark survives a turn count of 4 and goes at 5.
    if (v.moveEffects.rechargeTurn + 1 < (s32)ctx->turnCount) v.volatileStatus &= ~kVolRecharge;
    // Sleep breaks a locked move, and unlocking also ends Bide, the semi-invulnerable state and
    // the Rollout and Fury Cutter counts.
    if ((v.status & kStatusSleep) && (v.volatileStatus & kVolMoveLocked)) Battler_UnlockMoveChoice(sys, ctx, b);
    if ((v.status & kStatusSleep) && (v.volatileStatus & kVolRampage)) v.volatileStatus &= ~kVolRampage;
  }
  ctx->sideTimers[0] &= ~kFollowMe;
  ctx->sideTimers[1] &= ~kFollowMe;
}

void Battler_LockMoveChoice(BattleSystem *, BattleContext *ctx, u32 battler) {
  battler &= 3;
  ctx->battlers[battler].volatileStatus |= kVolMoveLocked;
  ctx->lockedMove[battler] = ctx->moveCurrent;
}

// lockedMove keeps its old value, so it counts only while kVolMoveLocked is set.
void Battler_UnlockMoveChoice(BattleSystem *, BattleContext *ctx, u32 battler) {
  BattleVren &v = ctx->battlers[battler & 3];
  v.volatileStatus &= ~(kVolMoveLocked | kVolBide);
  v.moveEffectsMask &= ~kMefSemiInvuln;
  Put(v, kRollout, 0);
  Put(v, kFuryCutter, 0);
}

void BattleSystem_UpdateLastResort(BattleSystem *, BattleContext *ctx) {
  BattleVren &v = ctx->battlers[ctx->attacker & 3];
  // n is both the number of distinct moves noted and the next free entry. With two noted, a third
  // new move goes to index 2 and n becomes 3; at four the list is full, and repeats change
  // nothing.
  const u32 m = ctx->moveChosen, n = Get(v, kLastResortCount);
  if (m == kMoveLastResort || n >= 4) return;
  for (u32 i = 0; i < n; i++)
    if (v.moveEffects.lastResortMoves[i] == m) return;
  v.moveEffects.lastResortMoves[n] = (u16)m;
  Put(v, kLastResortCount, n + 1);
}

void BattleSystem_SetupLoop(BattleSystem *, BattleContext *ctx) {
  ctx->moveStatus = 0;
  ctx->critMultiplier = 1;
  ctx->controlFlags &= ~kStolenOrReflected;
}

BOOL Battler_CheckTruant(BattleContext *ctx, u32 battler) {
  battler &= 3;
  if (Battler_Ability(ctx, battler) != kAbilityTruant) return FALSE;
  return (Get(ctx->battlers[battler], kTruant) ^ (ctx->turnCount & 1)) != 0;
}

}  // namespace QZ_NS
