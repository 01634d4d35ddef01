// What a newcomer, a fainted battler and a new turn reset, the move locks,
// Last Resort's list and the Truant phase, in battles from the field.
#include <vector>

#include "battle_rules_fixture.h"
#include "f/battle_commands.h"
#include "f/battle_controller.h"
#include "f/battle_move_checks.h"

using namespace QZ_NS;
using ftest::BattleRulesTest;

namespace f_battle_switch_rules_test {

using BattleSwitchRules = BattleRulesTest;

constexpr u32 kConfusedSubstitute = 0x1000002u, kInfatuatedWith0 = 0x10000u, kBound = 0x2000u;
constexpr u32 kLeechSeed = 0x4u, kLockOn = 0x18u;

u64 Bits(u32 shift, u64 value) { return value << shift; }

// Battler 0 leaves holding confusion, a substitute of 20 HP, leech seed and
// a perish count; battler 1 had locked on to it, is infatuated with it and
// bound by it. An ordinary switch clears all of that; a passing switch
// keeps the newcomer's share and turns the foe's lock into two turns.
TEST_F(BattleSwitchRules, ANewcomerStartsCleanUnlessTheStateIsPassedOn) {
  struct Seen {
    u32 vol, mef, sub, perish, foeVol, foeMef, foeTarget, action, hitBy;
  } plain{}, passed{};
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (Seen *s : {&plain, &passed}) {
      Plain(ctx, 0, 10, 10, 10, 10, 10);
      Plain(ctx, 1, 10, 10, 10, 10, 10);
      BattleVren &v = ctx->battlers[0], &foe = ctx->battlers[1];
      v.volatileStatus = kConfusedSubstitute | 0x8;  // and flinched
      v.moveEffectsMask = kLeechSeed | 0x20;
      v.moveEffects.substituteHP = 20;
      v.moveEffects.bits = Bits(13, 2) | Bits(0, 5);  // perish 2, disabled 5 turns
      foe.moveEffectsMask = kLockOn;
      foe.moveEffects.bits = Bits(32, 0) | Bits(38, 0);
      foe.volatileStatus = kInfatuatedWith0 | kBound;
      ctx->battlerHitBy[0] = 1;
      ctx->controlFlags = s == &passed ? 0x100 : 0;
      BattleSystem_UpdateAfterSwitch(sys, ctx, 0);
      *s = {v.volatileStatus, v.moveEffectsMask, (u32)v.moveEffects.substituteHP, (u32)(v.moveEffects.bits >> 13) & 3,
            foe.volatileStatus, foe.moveEffectsMask, (u32)(foe.moveEffects.bits >> 32) & 3, ctx->actions[0].state,
            ctx->battlerHitBy[0]};
      EXPECT_EQ(v.moveEffects.bits & 7, 0u) << "the disable does not pass";
      EXPECT_EQ(v.moveEffects.entryTurn, (s32)ctx->turnCount + 1);
    }
    ctx->controlFlags = 0;
  });
  EXPECT_EQ(plain.vol, 0u);
  EXPECT_EQ(plain.mef, 0u);
  EXPECT_EQ(plain.sub, 0u);
  EXPECT_EQ(plain.perish, 0u);
  EXPECT_EQ(plain.foeVol, 0u) << "freed of infatuation and binding";
  EXPECT_EQ(plain.foeMef, 0u) << "its lock on the leaver is gone";
  EXPECT_EQ(passed.vol, kConfusedSubstitute);
  EXPECT_EQ(passed.mef, kLeechSeed | 0x20);
  EXPECT_EQ(passed.sub, 20u);
  EXPECT_EQ(passed.perish, 2u);
  EXPECT_EQ(passed.foeVol, 0u);
  EXPECT_EQ(passed.foeMef, 0x10u) << "two more turns on the newcomer";
  EXPECT_EQ(passed.foeTarget, 0u);
  for (const Seen *s : {&plain, &passed}) {
    EXPECT_EQ(s->action, BCS_MOVE_END);
    EXPECT_EQ(s->hitBy, 255u);
  }
}

// A passed-on Power Trick swaps the newcomer's own attack and defense.
TEST_F(BattleSwitchRules, APassedPowerTrickSwapsTheNewcomersStats) {
  u32 attack = 0, defense = 0;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Plain(ctx, 0, 30, 70, 10, 10, 10);
    ctx->battlers[0].moveEffectsMask = 0x800000;
    ctx->controlFlags = 0x100;
    BattleSystem_UpdateAfterSwitch(sys, ctx, 0);
    attack = ctx->battlers[0].attack, defense = ctx->battlers[0].defense;
    ctx->controlFlags = 0;
  });
  EXPECT_EQ(attack, 70u);
  EXPECT_EQ(defense, 30u);
}

// A faint leaves neutral stages and frees those the battler held, but a
// lock on it stays; its replacement mark is cleared.
TEST_F(BattleSwitchRules, AFaintedBattlerLetsGoOfWhatItHeld) {
  std::vector<s32> stages;
  u32 foeVol = 9, foeMef = 0, replace = 9, turn = 9;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Plain(ctx, 0, 10, 10, 10, 10, 10);
    Plain(ctx, 1, 10, 10, 10, 10, 10);
    for (s8 &s : ctx->battlers[0].statStages) s = 9;
    ctx->battlers[1].volatileStatus = kInfatuatedWith0 | kBound | 0x4000000;  // and Mean Look by 0
    ctx->battlers[1].moveEffectsMask = kLockOn;
    ctx->replaceFlags[0] = 3;
    ctx->turnInfo[0][2] = 7;
    BattleSystem_CleanupFaintedVren(sys, ctx, 0);
    for (s8 s : ctx->battlers[0].statStages) stages.push_back(s);
    foeVol = ctx->battlers[1].volatileStatus, foeMef = ctx->battlers[1].moveEffectsMask;
    replace = ctx->replaceFlags[0], turn = ctx->turnInfo[0][2];
  });
  EXPECT_EQ(stages, std::vector<s32>(8, 6));
  EXPECT_EQ(foeVol, 0u);
  EXPECT_EQ(foeMef, kLockOn);
  EXPECT_EQ(replace, 2u);
  EXPECT_EQ(turn, 0u);
}

// The turn's set-up clears flinches, an old recharge, Follow Me, and
// unlocks a sleeping battler from its repeating move.
TEST_F(BattleSwitchRules, TheNextTurnStartsWithTheTurnsMarksCleared) {
  u32 sleeper = 9, recharger = 9, rampage = 9, followMe = 9, fail = 9;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Plain(ctx, 0, 10, 10, 10, 10, 10);
    Plain(ctx, 1, 10, 10, 10, 10, 10);
    ctx->turnCount = 5;
    ctx->battlers[0].status = 2;
    ctx->battlers[0].volatileStatus = 0x1000 | 0x300 | 0xC00 | 0x8;
    ctx->battlers[0].moveEffectsMask = 0x40;
    ctx->battlers[0].moveEffects.bits = Bits(15, 3);
    ctx->battlers[1].volatileStatus = 0x400000;
    ctx->battlers[1].moveEffects.rechargeTurn = 3;
    ctx->sideTimers[1] = 1ull << 20 | 1;
    ctx->moveFailFlags[1] = 4;
    BattleSystem_SetupNextTurn(sys, ctx);
    sleeper = ctx->battlers[0].volatileStatus | ctx->battlers[0].moveEffectsMask |
              (u32)(ctx->battlers[0].moveEffects.bits >> 15);
    recharger = ctx->battlers[1].volatileStatus;
    followMe = (u32)ctx->sideTimers[1], fail = ctx->moveFailFlags[1];
    // Turn 4 is too soon for a recharge of turn 3 to end.
    ctx->battlers[1].volatileStatus = 0x400000, ctx->turnCount = 4;
    BattleSystem_SetupNextTurn(sys, ctx);
    rampage = ctx->battlers[1].volatileStatus;
  });
  EXPECT_EQ(sleeper, 0u);
  EXPECT_EQ(recharger, 0u);
  EXPECT_EQ(rampage, 0x400000u);
  EXPECT_EQ(followMe, 1u);
  EXPECT_EQ(fail, 0u);
}

// Last Resort's list takes each move once, four at most, never itself; the
// lock takes the current move; the loop reset clears the outcome.
TEST_F(BattleSwitchRules, LastResortsListLocksAndTheLoopReset) {
  std::vector<u32> list;
  u32 count = 0, locked = 0, lockBit = 0, status = 9, crit = 9, flags = 9;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Plain(ctx, 0, 10, 10, 10, 10, 10);
    ctx->attacker = 0;
    for (u32 m : {33u, 387u, 33u, 45u, 52u, 10u, 98u}) {
      ctx->moveChosen = m;
      BattleSystem_UpdateLastResort(sys, ctx);
    }
    for (u16 m : ctx->battlers[0].moveEffects.lastResortMoves) list.push_back(m);
    count = (u32)(ctx->battlers[0].moveEffects.bits >> 42) & 7;
    ctx->moveCurrent = 45;
    Battler_LockMoveChoice(sys, ctx, 0);
    locked = ctx->lockedMove[0], lockBit = ctx->battlers[0].volatileStatus & 0x1000;
    ctx->moveStatus = 0x801, ctx->critMultiplier = 2, ctx->controlFlags = 0x100001;
    BattleSystem_SetupLoop(sys, ctx);
    status = ctx->moveStatus, crit = ctx->critMultiplier, flags = ctx->controlFlags;
  });
  EXPECT_EQ(list, (std::vector<u32>{33, 45, 52, 10}));
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(locked, 45u);
  EXPECT_EQ(lockBit, 0x1000u);
  EXPECT_EQ((std::vector<u32>{status, crit, flags}), (std::vector<u32>{0, 1, 1})) << "the loop's reset";
}

// Truant: a battler there from the start acts on even turns; one that came
// in on turn t acts on t + 1, t + 3 and loafs on t + 2; other abilities
// never loaf.
TEST_F(BattleSwitchRules, TruantLoafsEveryOtherTurnFromItsEntry) {
  std::vector<int> start, entered, other;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Plain(ctx, 0, 10, 10, 10, 10, 10);
    Plain(ctx, 1, 10, 10, 10, 10, 10);
    ctx->battlers[0].ability = 54;
    for (u32 t = 0; t < 4; t++) {
      ctx->turnCount = t;
      start.push_back(Battler_CheckTruant(ctx, 0));
      other.push_back(Battler_CheckTruant(ctx, 1));
    }
    ctx->turnCount = 3;
    BattleSystem_UpdateAfterSwitch(sys, ctx, 0);
    for (u32 t = 4; t < 7; t++) {
      ctx->turnCount = t;
      entered.push_back(Battler_CheckTruant(ctx, 0));
    }
  });
  EXPECT_EQ(start, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(other, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(entered, (std::vector<int>{0, 1, 0}));
}

}  // namespace f_battle_switch_rules_test
