// Who acts first, in a running battle: battler 0 (speed 100) against
// battler 1 (speed 80) unless a case says otherwise; and the field's speed
// order in a double battle.
#include "f/battle_speed_order.h"
#include "f/battle_type_chart.h"

#include "battle_rules_fixture.h"

using namespace QZ_NS;

namespace f_battle_speed_order_test {

using ftest::BattleRulesTest;

// One row of the table. set changes the battle after both battlers get their plain values, and a
// null set leaves 100 against 80. want is the comparison's result: 0 puts battler 0 first, 1
// battler 1. speed0 and speed1 are the values it must leave in speedValue.
struct SpeedCase {
  const char *what;
  std::function<void(BattleContext *)> set;
  BOOL ignorePriority;
  u8 want;
  u32 speed0, speed1;
};

// Battler b fights with move `move` of this priority from its first slot.
void Fights(BattleContext *ctx, u32 b, u32 move, s8 priority) {
  // The priority is stored under the move's number, not the battler's, so two battlers needing
  // different priorities must be given different moves, as the cases do with 20 and 21.
  BattleRulesTest::SetMove(ctx, move, 40, 0, 0, 0, 0, priority);
  ctx->battlers[b].moves[0] = (u16)move;
  ctx->chosenSlot[b] = 0;
  ctx->actions[b].input = 1;
}

TEST_F(BattleRulesTest, SpeedComparison) {
  auto speeds = [](BattleContext *c, u16 s0, u16 s1) { c->battlers[0].speed = s0, c->battlers[1].speed = s1; };
  // The speeds are worked from 100 and 80. Paralysis quarters 100 to 25. Stage 6 is neutral, so 9
  // is +3, which Simple doubles to +6 for 400, while 2 is -4, doubled and held at -6 for 25. The
  // choice item makes 80 into 120, and the doubling effects make it 160.
  const SpeedCase cases[] = {
      {"faster first", nullptr, FALSE, 0, 100, 80},
      {"paralysed", [](BattleContext *c) { c->battlers[0].status = 0x40; }, FALSE, 1, 25, 80},
      {"Quick Feet", [](BattleContext *c) { c->battlers[0].status = 0x40, c->battlers[0].ability = 95; }, FALSE, 0, 150,
       80},
      {"Simple at +3 counts +6", [](BattleContext *c) { c->battlers[0].ability = 86, c->battlers[0].statStages[3] = 9; },
       FALSE, 0, 400, 80},
      {"Simple at -4 counts -6", [](BattleContext *c) { c->battlers[0].ability = 86, c->battlers[0].statStages[3] = 2; },
       FALSE, 1, 25, 80},
      {"higher priority first", [](BattleContext *c) { Fights(c, 1, 20, 1), Fights(c, 0, 21, 0); }, FALSE, 1, 100, 80},
      {"priorities ignored", [](BattleContext *c) { Fights(c, 1, 20, 1), Fights(c, 0, 21, 0); }, TRUE, 0, 100, 80},
      {"a fainted battler last", [](BattleContext *c) { Fights(c, 0, 20, 3), c->battlers[0].curHP = 0; }, FALSE, 1, 0,
       0},
      {"Trick Room", [&](BattleContext *c) { speeds(c, 50, 120), c->fieldFlags = 0x10000; }, FALSE, 0, 50, 120},
      {"both move last: slower first", [&](BattleContext *c) { speeds(c, 50, 120), Hold(c, 0, 107), Hold(c, 1, 107); },
       FALSE, 0, 50, 120},
      {"one moves last", [](BattleContext *c) { Hold(c, 0, 107); }, FALSE, 1, 100, 80},
      {"Stall", [](BattleContext *c) { c->battlers[0].ability = 100; }, FALSE, 1, 100, 80},
      {"the claw fires", [](BattleContext *c) { Hold(c, 1, 52, 100); }, FALSE, 1, 100, 80},
      {"the claw against a higher priority", [](BattleContext *c) { Hold(c, 1, 52, 100), Fights(c, 0, 21, 1); }, FALSE,
       0, 100, 80},
      {"the berry at a quarter", [](BattleContext *c) { Hold(c, 1, 45, 4), c->battlers[1].curHP = 25; }, FALSE, 1, 100,
       80},
      {"the berry above a quarter", [](BattleContext *c) { Hold(c, 1, 45, 4), c->battlers[1].curHP = 26; }, FALSE, 0,
       100, 80},
      {"Gluttony halves the berry's divisor", [](BattleContext *c) {
         // Gluttony turns the divisor 4 into 2, so the berry works at 100 / 2 = 50 HP, where 26
         // was already too much without it.
         Hold(c, 1, 45, 4), c->battlers[1].curHP = 50, c->battlers[1].ability = 82;
       }, FALSE, 1, 100, 80},
      {"a speed-halving item", [](BattleContext *c) { Hold(c, 0, 110); }, FALSE, 1, 50, 80},
      {"the choice item", [](BattleContext *c) { Hold(c, 1, 115); }, FALSE, 1, 100, 120},
      {"speed powder", [](BattleContext *c) { Hold(c, 1, 102), c->battlers[1].species = 132; }, FALSE, 1, 100, 160},
      {"Tailwind", [](BattleContext *c) { c->sideFlags[1] = 0x100; }, FALSE, 1, 100, 160},
      {"Swift Swim in rain", [](BattleContext *c) { c->battlers[1].ability = 33, c->fieldFlags = 0x1; }, FALSE, 1, 100,
       160},
      {"Swift Swim under Cloud Nine", [](BattleContext *c) {
         // Ability 13 sits on the other battler and still cancels the rain, so battler 1 stays at
         // 80 and goes second.
         c->battlers[1].ability = 33, c->fieldFlags = 0x1, c->battlers[0].ability = 13;
       }, FALSE, 0, 100, 80},
      {"Unburden once the item is gone", [](BattleContext *c) {
         // The bit lies above the low 32, so the shifted one has to be 64 bits wide.
         c->battlers[1].ability = 84, c->battlers[1].moveEffects.bits = 1ull << 54;
       }, FALSE, 1, 100, 160},
      {"Slow Start", [](BattleContext *c) { c->battlers[0].ability = 112, c->battlers[0].moveEffects.slowStartTurn = 1; },
       FALSE, 1, 50, 80},
  };
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    // All cases run in one battle, so both battlers and the field are set up again first;
    // otherwise one case's weather, side flags or items would reach the next.
    for (const SpeedCase &c : cases) {
      Calm(ctx);
      Plain(ctx, 0, 100, 100, 100, 100, 100);
      Plain(ctx, 1, 100, 100, 100, 100, 80);
      // Cleared so that a speed left by the previous case cannot pass for this one's; the fainted
      // case expects 0 for both.
      ctx->speedValue[0] = ctx->speedValue[1] = 0;
      // Calling an empty std::function throws, and the first case has none.
      if (c.set) c.set(ctx);
      EXPECT_EQ(BattleSystem_CompareBattlerSpeed(sys, ctx, 0, 1, c.ignorePriority), c.want) << c.what;
      EXPECT_EQ(ctx->speedValue[0], c.speed0) << c.what;
      EXPECT_EQ(ctx->speedValue[1], c.speed1) << c.what;
    }
    // The claw and the berry are marked only when priorities count.
    for (BOOL ignore : {TRUE, FALSE}) {
      Calm(ctx);
      Plain(ctx, 0, 100, 100, 100, 100, 100);
      Plain(ctx, 1, 100, 100, 100, 100, 80);
      // With 100 the claw is certain to fire, so battler 1 goes first in both passes despite its
      // lower speed, and only the mark differs.
      Hold(ctx, 1, 52, 100);
      EXPECT_EQ(BattleSystem_CompareBattlerSpeed(sys, ctx, 0, 1, ignore), 1u);
      EXPECT_EQ(BattleVren_Get(ctx, 1, 86, nullptr), ignore ? 0u : 1u) << "the claw";
      // A divisor of 1 puts the berry's threshold at full HP, so it works without any damage. It
      // also replaces the claw, leaving the berry as the only reason for battler 1 to win.
      Hold(ctx, 1, 45, 1);
      EXPECT_EQ(BattleSystem_CompareBattlerSpeed(sys, ctx, 0, 1, ignore), 1u);
      EXPECT_EQ(BattleVren_Get(ctx, 1, 85, nullptr), ignore ? 0u : 1u) << "the berry";
    }
    // Equal in every respect: one coin each, 1 giving battler 1.
    static BattleSystem copy;
    for (int i = 0; i < 16; i++) {
      Calm(ctx);
      Plain(ctx, 0, 100, 100, 100, 100, 90);
      Plain(ctx, 1, 100, 100, 100, 100, 90);
      // The state is copied before the comparison draws from it, so the same draw can be
      // predicted: an odd one must give 2, an even one 0. The tie's 2 is distinct from the 1 of a
      // battler that wins outright.
      copy.randState = sys->randState;
      const u8 want = (BattleSystem_RandNext(&copy) & 1) ? 2 : 0;
      EXPECT_EQ(BattleSystem_CompareBattlerSpeed(sys, ctx, 0, 1, FALSE), want);
      // The states match only if the comparison drew as many numbers as the prediction, which is
      // one.
      EXPECT_EQ(sys->randState, copy.randState) << "one coin";
    }
  });
}

// The end-of-turn order: fastest first, the move-last item last whatever
// the speed.
TEST_F(BattleRulesTest, SpeedOrderOfADoubleBattle) {
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    // A failed ASSERT returns from this lambda only, before the loop below touches battlers 2 and
    // 3.
    ASSERT_EQ(BattleSystem_GetMaxBattlers(sys), 4);
    Calm(ctx);
    const u16 speeds[4] = {10, 40, 30, 20};
    for (u32 b = 0; b < 4; b++) Plain(ctx, b, 100, 100, 100, 100, speeds[b]);
    BattleSystem_SortVrenSpeedOrder(sys, ctx);
    // The four entries are packed with the first to act in the top byte, so one comparison covers
    // the whole order. Speeds 40, 30, 20 and 10 belong to battlers 1, 2, 3 and 0.
    EXPECT_EQ((u32)ctx->speedOrder[0] << 24 | (u32)ctx->speedOrder[1] << 16 | (u32)ctx->speedOrder[2] << 8 |
                  ctx->speedOrder[3],
              0x01020300u);
    Hold(ctx, 1, 107);
    // Trick Room puts the slowest first, so speeds 10, 20 and 30 give battlers 0, 3 and 2,
    // followed by battler 1 with the item.
    ctx->fieldFlags = 0x10000;
    BattleSystem_SortVrenSpeedOrder(sys, ctx);
    EXPECT_EQ((u32)ctx->speedOrder[0] << 24 | (u32)ctx->speedOrder[1] << 16 | (u32)ctx->speedOrder[2] << 8 |
                  ctx->speedOrder[3],
              0x00030201u)
        << "Trick Room, the item last";
  });
}

}  // namespace f_battle_speed_order_test
