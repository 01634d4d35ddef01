// Speed comparison and the speed order.
#include "f/battle_speed_order.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "f/battle_context.h"
#include "f/battle_damage.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/move_table.h"

namespace QZ_NS {

// Hold effects that halve their holder's speed.
QZ_MACHDATA static u8 sSpeedHalvingItemEffects[8];
QZ_ASSET(QZ_GAME_CODE, "battle_speed_order_sSpeedHalvingItemEffects", sSpeedHalvingItemEffects, "u8")

namespace {

enum : u32 {
  kAbilitySwiftSwim = 33,
  kAbilityChlorophyll = 34,
  kAbilityGluttony = 82,
  kAbilityUnburden = 84,
  kAbilityQuickFeet = 95,
  kAbilityStall = 100,
  kAbilitySlowStart = 112,
};
enum : s32 {
  kHoldMoveFirstBerry = 45,
  kHoldQuickClaw = 52,
  kHoldSpeedPowder = 102,
  kHoldMovesLast = 107,
  kHoldChoiceScarf = 115,
};
constexpr u32 kStatSpeed = 3;
constexpr u32 kStatusParalysis = 0x40;
// Masks of several bits: the effect is on while at least one of them is set.
constexpr u32 kTrickRoom = 0x70000, kTailwind = 0x300;
constexpr u32 kTurnMustStruggle = 0x1;
constexpr u32 kBvpUnburden = 82, kBvpMoveFirstBerry = 85, kBvpQuickClaw = 86;
constexpr u32 kInputFight = 1;

// What one battler brings to the comparison. The three flags are weighed before the speed itself.
struct Speed {
  u32 speed = 0;
  bool first = false, last = false, stall = false;
};

// Applies the modifiers one after another in whole numbers, so their order changes the result: 103
// halved and then raised by half gives 51 and 76, the other way round 154 and 77. With
// ignorePriority the item flags are still returned but not recorded on the battler.
Speed EffectiveSpeed(BattleSystem *sys, BattleContext *ctx, u32 battler, bool weather, bool ignorePriority) {
  const BattleVren &v = ctx->battlers[battler];
  const u32 ability = Battler_Ability(ctx, battler);
  const s32 hold = Battler_HeldItemEffect(ctx, battler);
  s32 param = Battler_HeldItemPower(ctx, battler, 0);
  Speed r;
  const int stage = CompareSpeed_ApplySimple(ctx, battler, v.statStages[kStatSpeed]);
  u32 s = BattleSystem_StagedStat(v.speed, (u32)stage);
  if (weather && ((ability == kAbilitySwiftSwim && (ctx->fieldFlags & FIELD_RAIN)) ||
                  (ability == kAbilityChlorophyll && (ctx->fieldFlags & FIELD_SUN))))
    s *= 2;
  // Taken from the item itself, not from Battler_HeldItemEffect, so the halving does not depend on
  // what that query answers.
  const s32 rawHold = BattleSystem_GetItemData(ctx, v.heldItem, ITEM_PARAM_HOLD_EFFECT);
  for (u8 halving : sSpeedHalvingItemEffects) {
    if (rawHold == halving) {
      s /= 2;
      // One match is enough: the speed is halved once at most.
      break;
    }
  }
  if (hold == kHoldChoiceScarf) s = s * 15 / 10;
  if (hold == kHoldSpeedPowder && v.species == 132) s *= 2;
  // With this ability a status raises the speed and the paralysis cut is skipped: a paralysed
  // battler at 100 gets 150 where another gets 25.
  if (ability == kAbilityQuickFeet && (v.status & 0xFF))
    s = s * 15 / 10;
  else if (v.status & kStatusParalysis)
    s /= 4;
  // Lasts while fewer than five turns have passed: starting on turn 3, it halves through turn 7.
  if (ability == kAbilitySlowStart &&
      (s32)BattleContext_Get(sys, ctx, BATTLE_CTX_TURN_COUNT, 0) - v.moveEffects.slowStartTurn < 5)
    s /= 2;
  if (ability == kAbilityUnburden && BattleVren_Get(ctx, battler, kBvpUnburden, nullptr) && v.heldItem == 0) s *= 2;
  if (ctx->sideFlags[BattleSystem_GetBattlerSide(sys, battler)] & kTailwind) s *= 2;
  // The item's parameter divides as on the handheld: by 0 the quotient is
  // the dividend and the remainder 0.
  if (hold == kHoldQuickClaw) {
    // A parameter of 20 gives 5, so a turnRandom divisible by 5 acts first. The random number is
    // stored per battler and not drawn here, so comparing the same battler again with the same
    // stored number gives the same answer.
    const u32 chance = (u32)_u32_div_f(100, (u32)param);
    if ((u32)(_u32_div_f(ctx->turnRandom[battler], chance) >> 32) == 0) {
      r.first = true;
      if (!ignorePriority) {
        const u8 one = 1;
        BattleVren_Set(ctx, battler, kBvpQuickClaw, &one);
      }
    }
  }
  if (hold == kHoldMoveFirstBerry) {
    // A smaller divisor raises the HP limit: with 100 maximum HP, 4 gives 25 and the halved 2
    // gives 50.
    if (ability == kAbilityGluttony) param /= 2;
    if ((u32)v.curHP <= (u32)_u32_div_f(v.maxHP, (u32)param)) {
      r.first = true;
      if (!ignorePriority) {
        const u8 one = 1;
        BattleVren_Set(ctx, battler, kBvpMoveFirstBerry, &one);
      }
    }
  }
  if (hold == kHoldMovesLast) r.last = true;
  r.stall = ability == kAbilityStall;
  r.speed = s;
  return r;
}

// A battler that is not using a move gets the priority in the record of move 0.
s32 Priority(BattleSystem *, BattleContext *ctx, u32 battler) {
  u32 move = 0;
  if (ctx->actions[battler].input == kInputFight) {
    move = (ctx->turnInfo[battler][0] & kTurnMustStruggle)
               ? (u32)MOVE_STRUGGLE
               : BattleVren_Get(ctx, battler, BVP_MOVE1 + (ctx->chosenSlot[battler] & 3), nullptr);
  }
  return BattleContext_MoveRecord(ctx, move)->priority;
}

// Ties have their own result for the second battler, distinct by name from being outsped, so
// callers can tell a coin toss.
u8 Coin(BattleSystem *sys) { return (BattleSystem_RandNext(sys) & 1) ? SPEED_TIE_SECOND_ACTS : SPEED_FIRST_ACTS; }

// Draws a random number on a tie only, so the generator's sequence depends on how many ties occur.
u8 Faster(BattleSystem *sys, u32 s1, u32 s2) {
  if (s1 == s2) return Coin(sys);
  return s1 > s2 ? SPEED_FIRST_ACTS : SPEED_SECOND_ACTS;
}

u8 Slower(BattleSystem *sys, u32 s1, u32 s2) {
  if (s1 == s2) return Coin(sys);
  return s1 < s2 ? SPEED_FIRST_ACTS : SPEED_SECOND_ACTS;
}

}  // namespace

// Doubles the distance from the neutral stage 6 and holds the result in range: 8 becomes 10, 4
// becomes 2, and 2 would be -2 and becomes 0.
int CompareSpeed_ApplySimple(BattleContext *ctx, u32 battler, int stage) {
  if (Battler_Ability(ctx, battler) != ABILITY_SIMPLE) return stage;
  stage = (stage - 6) * 2 + 6;
  return stage < 0 ? 0 : stage > (int)BATTLER_STAGE_MAX ? (int)BATTLER_STAGE_MAX : stage;
}

// Decides by the first difference found: fainted battlers, move priority, items that act first,
// items that act last, the stall ability, then speed. It also stores both speeds in speedValue,
// except when just one of the two has fainted and it returns early.
u8 BattleSystem_CompareBattlerSpeed(BattleSystem *sys, BattleContext *ctx, u32 battler1, u32 battler2,
                                    BOOL ignorePriority) {
  const bool down1 = ctx->battlers[battler1].curHP == 0, down2 = ctx->battlers[battler2].curHP == 0;
  if (down1 && !down2) return SPEED_SECOND_ACTS;
  if (down2 && !down1) return SPEED_FIRST_ACTS;
  const bool weather = BattleSystem_WeatherCounts(sys, ctx);
  Speed a = EffectiveSpeed(sys, ctx, battler1, weather, ignorePriority);
  Speed b = EffectiveSpeed(sys, ctx, battler2, weather, ignorePriority);
  // Gets both speeds by address before they are stored and compared, so a change made there counts
  // in both places.
  RodeReved4_CheatSpeed(sys, battler1, battler2, &a.speed, &b.speed);
  ctx->speedValue[battler1] = a.speed, ctx->speedValue[battler2] = b.speed;
  const s32 p1 = ignorePriority ? 0 : Priority(sys, ctx, battler1);
  const s32 p2 = ignorePriority ? 0 : Priority(sys, ctx, battler2);
  if (p1 != p2) return p1 > p2 ? SPEED_FIRST_ACTS : SPEED_SECOND_ACTS;
  // Two battlers with such an item are ordered by plain speed; this returns before Trick Room is
  // looked at.
  if (a.first && b.first) return Faster(sys, a.speed, b.speed);
  if (a.first != b.first) return a.first ? SPEED_FIRST_ACTS : SPEED_SECOND_ACTS;
  // Among those that act last the slower one goes first, with or without Trick Room.
  if (a.last && b.last) return Slower(sys, a.speed, b.speed);
  if (a.last != b.last) return a.last ? SPEED_SECOND_ACTS : SPEED_FIRST_ACTS;
  if (a.stall && b.stall) return Slower(sys, a.speed, b.speed);
  if (a.stall != b.stall) return a.stall ? SPEED_SECOND_ACTS : SPEED_FIRST_ACTS;
  if (ctx->fieldFlags & kTrickRoom) return Slower(sys, a.speed, b.speed);
  return Faster(sys, a.speed, b.speed);
}

// An exchange sort that puts the first to act in entry 0. It passes TRUE for ignorePriority, so
// chosen moves do not matter and no item is marked as used, though the items still shift the
// order.
void BattleSystem_SortVrenSpeedOrder(BattleSystem *sys, BattleContext *ctx) {
  const s32 n = BattleSystem_GetMaxBattlers(sys);
  for (s32 i = 0; i < n; i++) ctx->speedOrder[i] = (u8)i;
  for (s32 i = 0; i < n - 1; i++) {
    for (s32 j = i + 1; j < n; j++) {
      // A nonzero result swaps, a lost coin toss included. Each tied pair that comes up draws its
      // own number.
      if (BattleSystem_CompareBattlerSpeed(sys, ctx, ctx->speedOrder[i], ctx->speedOrder[j], TRUE)) {
        const u8 t = ctx->speedOrder[i];
        ctx->speedOrder[i] = ctx->speedOrder[j], ctx->speedOrder[j] = t;
      }
    }
  }
}

}  // namespace QZ_NS
