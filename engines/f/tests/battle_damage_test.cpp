// The damage formula in a running battle, worked by hand: battler 0
// (level 50, attack 100, special attack 120) hits battler 1 (defense 80,
// special defense 70) with move 10; the plain physical hit is
// 100 x 60 x 22 / 80 / 50 + 2 = 35. Then the spread and the critical hit
// from the battle's generator.
#include <cstring>

#include "f/battle_damage.h"
#include "f/battle_type_chart.h"

#include "battle_rules_fixture.h"

using namespace QZ_NS;

namespace f_battle_damage_test {

using ftest::BattleRulesTest;

// Each test runs inside a live battle through InBattle and rebuilds its state by hand before
// calling the battle's own damage functions, so the expected numbers rest on the stats laid out
// here. The damage tests set the battlers first, then the move, then the one change under test,
// and compare the result exactly. The generator test instead keeps a second generator state in
// step with the battle's and works out each result from the same draw. The damage, the spread and
// the critical multiplier are checked as separate results.
constexpr u32 kMove = 10;

// One row is one change against the plain hit. The move class is 0 for physical, 1 for special and
// 2 for status. The expected value is what the formula returns before any critical multiplier: a
// plain hit with critical 2 still gives 35, because that argument only decides which stages and
// screens count.
struct DamageCase {
  const char *what;
  u8 power, type, moveClass;
  // May be null. It runs after the stats and the move are set, so whatever it writes wins over
  // them.
  std::function<void(BattleContext *)> set;
  u32 side, field;
  // 0 means the move's own power is used; a nonzero value takes its place, as in the row with move
  // power 0 and argument 60.
  u16 powerArg;
  // A type argument of 0 leaves the move's type in force. Only its low 6 bits name a type: 74 is
  // 64 + 10, so it counts as type 10.
  u8 typeArg, critical;
  s32 want;
};

// After the battler index, Plain takes attack, defense, special attack and special defense in that
// order. A row's own changes must come after this call or they would be overwritten.
void Lay(BattleContext *ctx) {
  BattleRulesTest::Plain(ctx, 0, 100, 100, 120, 100, 100);
  BattleRulesTest::Plain(ctx, 1, 100, 80, 100, 70, 100);
}

TEST_F(BattleRulesTest, DamageWorkedByHand) {
  // Stat 1 is attack and 2 is defense. Stage 6 is neutral, 4 halves and 8 doubles. Stages end at
  // 12, which is why doubling stage 10 gives four times the attack: 400 x 60 x 22 / 80 / 50 + 2 =
  // 134.
  auto stage = [](BattleContext *c, u32 b, u32 stat, s8 s) { c->battlers[b].statStages[stat] = s; };
  // Every division drops its remainder and the 2 is added last, so modifiers work on 33 and not on
  // 35. A burn gives 33 / 2 = 16, then 18, where halving the finished 35 would give 17; a half
  // more gives 49, then 51.
  const DamageCase cases[] = {
      {"physical", 60, 10, 0, nullptr, 0, 0, 0, 0, 1, 35},
      // 120 x 60 x 22 / 70 = 2262, / 50 = 45
      {"special", 60, 10, 1, nullptr, 0, 0, 0, 0, 1, 47},
      {"status: a base of 0 returns 2", 60, 10, 2, nullptr, 0, 0, 0, 0, 1, 2},
      {"a base that rounds to 0 returns 2", 1, 10, 0, [](BattleContext *c) { c->battlers[1].defense = 60000; }, 0, 0,
       0, 0, 1, 2},
      {"the power argument", 0, 10, 0, nullptr, 0, 0, 60, 0, 1, 35},
      // attack 50 (stage 4), defense 160 (stage 8): 66000 / 160 = 412, / 50 = 8
      {"stages", 60, 10, 0, [&](BattleContext *c) { stage(c, 0, 1, 4), stage(c, 1, 2, 8); }, 0, 0, 0, 0, 1, 10},
      {"a critical hit drops the stages that hurt it", 60, 10, 0,
       [&](BattleContext *c) { stage(c, 0, 1, 4), stage(c, 1, 2, 8); }, 0, 0, 0, 0, 2, 35},
      // attack 200, defense 40: 264000 / 40 = 6600, / 50 = 132
      {"a critical hit keeps the stages that help it", 60, 10, 0,
       [&](BattleContext *c) { stage(c, 0, 1, 8), stage(c, 1, 2, 4); }, 0, 0, 0, 0, 3, 134},
      // defense 1 at stage 0 is 0: 132000 / 1 / 50 = 2640
      {"a staged defense of 0 divides as 1", 60, 10, 0,
       [&](BattleContext *c) { c->battlers[1].defense = 1, stage(c, 1, 2, 0); }, 0, 0, 0, 0, 1, 2642},
      {"burned", 60, 10, 0, [](BattleContext *c) { c->battlers[0].status = 0x10; }, 0, 0, 0, 0, 1, 18},
      // attack 150: 198000 / 80 = 2475, / 50 = 49
      {"burned with Guts", 60, 10, 0, [](BattleContext *c) { c->battlers[0].status = 0x10, c->battlers[0].ability = 62; },
       0, 0, 0, 0, 1, 51},
      {"Guts without a status", 60, 10, 0, [](BattleContext *c) { c->battlers[0].ability = 62; }, 0, 0, 0, 0, 1, 35},
      {"Reflect", 60, 10, 0, nullptr, 0x1, 0, 0, 0, 1, 18},
      {"Reflect against a critical hit", 60, 10, 0, nullptr, 0x1, 0, 0, 0, 2, 35},
      {"Reflect against a special move", 60, 10, 1, nullptr, 0x1, 0, 0, 0, 1, 47},
      {"Light Screen", 60, 10, 1, nullptr, 0x2, 0, 0, 0, 1, 24},
      {"Technician at 60", 60, 10, 0, [](BattleContext *c) { c->battlers[0].ability = 101; }, 0, 0, 0, 0, 1, 51},
      // 100 x 61 x 22 / 80 = 1677, / 50 = 33
      {"Technician above 60", 61, 10, 0, [](BattleContext *c) { c->battlers[0].ability = 101; }, 0, 0, 0, 0, 1, 35},
      {"Helping Hand", 60, 10, 0, [](BattleContext *c) { c->turnInfo[0][0] = 0x8; }, 0, 0, 0, 0, 1, 51},
      {"rain on Fire", 60, 10, 0, nullptr, 0, 0x1, 0, 0, 1, 18},
      {"sun on Fire", 60, 10, 0, nullptr, 0, 0x10, 0, 0, 1, 51},
      {"rain under Cloud Nine", 60, 10, 0, [](BattleContext *c) { c->battlers[1].ability = 13; }, 0, 0x1, 0, 0, 1, 35},
      {"the type argument's low 6 bits", 60, 0, 0, nullptr, 0, 0x1, 0, 74, 1, 18},
      {"Normalize over the type argument", 60, 0, 0, [](BattleContext *c) { c->battlers[0].ability = 96; }, 0, 0x1, 0,
       74, 1, 35},
      {"Thick Fat", 60, 10, 0, [](BattleContext *c) { c->battlers[1].ability = 47; }, 0, 0, 0, 0, 1, 18},
      {"Thick Fat under Mold Breaker", 60, 10, 0,
       [](BattleContext *c) { c->battlers[1].ability = 47, c->battlers[0].ability = 104; }, 0, 0, 0, 0, 1, 35},
      {"Choice Band", 60, 10, 0, [](BattleContext *c) { Hold(c, 0, 55); }, 0, 0, 0, 0, 1, 51},
      // power 60 x 120 / 100 = 72: 158400 / 80 = 1980, / 50 = 39; the
      // second matching pair is never reached
      {"type boost", 60, 12, 0, [](BattleContext *c) { Hold(c, 0, fkit::kKitTypeBoostHoldEffect, 20); }, 0, 0, 0, 0, 1,
       41},
      {"a type boost past the searched pairs", 60, 11, 0, [](BattleContext *c) { Hold(c, 0, fkit::kKitLateBoostHoldEffect, 20); },
       0, 0, 0, 0, 1, 35},
      {"Simple doubles the attack stage, clamped", 60, 10, 0,
       [&](BattleContext *c) { c->battlers[0].ability = 86, stage(c, 0, 1, 10); }, 0, 0, 0, 0, 1, 134},
      {"Unaware ignores the attacker's stages", 60, 10, 0,
       [&](BattleContext *c) { c->battlers[1].ability = 109, stage(c, 0, 1, 12); }, 0, 0, 0, 0, 1, 35},
      {"Solar Beam in fog", 60, 10, 0, nullptr, 0, 0x8000, 0, 0, 1, 35},
      {"Flash Fire", 60, 10, 0, [](BattleContext *c) { c->battlers[0].moveEffects.bits = 1ull << 31; }, 0, 0, 0, 0, 1,
       51},
      {"Rivalry, same gender", 60, 10, 0,
       [](BattleContext *c) { c->battlers[0].ability = 79, c->battlers[0].genders = c->battlers[1].genders = 1; }, 0, 0,
       0, 0, 1, 43},
      {"Rivalry, genderless", 60, 10, 0,
       [](BattleContext *c) { c->battlers[0].ability = 79, c->battlers[0].genders = 2, c->battlers[1].genders = 1; },
       0, 0, 0, 0, 1, 35},
      {"Iron Fist on a move that is no punch", 60, 10, 0, [](BattleContext *c) { c->battlers[0].ability = 89; }, 0, 0, 0, 0, 1,
       35},
      {"pinch ability at a third of HP", 60, 10, 0,
       [](BattleContext *c) { c->battlers[0].ability = 66, c->battlers[0].curHP = 33; }, 0, 0, 0, 0, 1, 51},
      {"pinch ability above a third", 60, 10, 0,
       [](BattleContext *c) { c->battlers[0].ability = 66, c->battlers[0].curHP = 34; }, 0, 0, 0, 0, 1, 35},
  };
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const DamageCase &c : cases) {
      // State is rebuilt for each row, so an ability, item or stage set by one row can't leak into
      // the next.
      Calm(ctx);
      Lay(ctx);
      SetMove(ctx, kMove, c.power, c.type, c.moveClass);
      // The check is needed because calling an empty std::function throws.
      if (c.set) c.set(ctx);
      EXPECT_EQ(BattleSystem_CalcMoveDamage(sys, ctx, kMove, c.side, c.field, c.powerArg, c.typeArg, 0, 1, c.critical),
                c.want)
          << c.what;
    }
    // Solar Beam (76) in fog: 33 / 2; Iron Fist on a listed move: power 72.
    Calm(ctx);
    // The last row left battler 0 with an ability and reduced HP. From here to the end of the test
    // the stats are laid only once, and each check just replaces the ability.
    Lay(ctx);
    // The table's fog row uses kMove and stays at 35, so the pair shows that the halving depends
    // on the move number.
    SetMove(ctx, 76, 60, 10, 0);
    EXPECT_EQ(BattleSystem_CalcMoveDamage(sys, ctx, 76, 0, 0x8000, 0, 0, 0, 1, 1), 18);
    ctx->battlers[0].ability = 89;
    SetMove(ctx, 7, 60, 10, 0);
    EXPECT_EQ(BattleSystem_CalcMoveDamage(sys, ctx, 7, 0, 0, 0, 0, 0, 1, 1), 41);
    // Technician leaves Struggle alone; a critical multiplier of 0 is
    // reported and the hit goes on.
    ctx->battlers[0].ability = 101;
    SetMove(ctx, MOVE_STRUGGLE, 60, 10, 0);
    EXPECT_EQ(BattleSystem_CalcMoveDamage(sys, ctx, MOVE_STRUGGLE, 0, 0, 0, 0, 0, 1, 1), 35);
    // The count is kept so that the one report provoked on purpose can be measured and then taken
    // back out.
    const u32 asserts = ftest::gAsserts;
    // kMove still has the power 60 and type 10 of the last table row, and ability 101 is still
    // set, hence 51 and not 35.
    EXPECT_EQ(BattleSystem_CalcMoveDamage(sys, ctx, kMove, 0, 0, 0, 0, 0, 1, 0), 51);
    EXPECT_EQ(ftest::gAsserts, asserts + 1);
    ftest::gAsserts = asserts;
  });
}

// In a double battle: Reflect takes a third off while both of the
// defender's side stand, half once one has fainted; a move at both foes
// loses a quarter only against two.
TEST_F(BattleRulesTest, DamageInADoubleBattle) {
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    // The checks below index battlers 2 and 3, so nothing after this makes sense with fewer than
    // four.
    ASSERT_EQ(BattleSystem_GetMaxBattlers(sys), 4);
    Calm(ctx);
    // All four get the same stats, so the unmodified hit from 0 to 1 stays 35 as in the single
    // battle.
    for (u32 b = 0; b < 4; b++) Plain(ctx, b, 100, 80, 120, 70, 100);
    SetMove(ctx, kMove, 60, 10, 0);
    EXPECT_EQ(BattleSystem_CalcMoveDamage(sys, ctx, kMove, 0x1, 0, 0, 0, 0, 1, 1), 24) << "33 x 2 / 3";
    // The last argument is the move's range: 4 is both foes, 8 every other battler. 99 / 4 drops
    // to 24, and the 2 makes 26.
    SetMove(ctx, kMove, 60, 10, 0, 0, 4);
    EXPECT_EQ(BattleSystem_CalcMoveDamage(sys, ctx, kMove, 0, 0, 0, 0, 0, 1, 1), 26) << "33 x 3 / 4";
    SetMove(ctx, kMove, 60, 10, 0, 0, 8);
    EXPECT_EQ(BattleSystem_CalcMoveDamage(sys, ctx, kMove, 0, 0, 0, 0, 0, 1, 1), 26) << "every other battler";
    // Battler 3 is the defender's partner and stays down for the rest of the test.
    ctx->battlers[3].curHP = 0;
    SetMove(ctx, kMove, 60, 10, 0);
    EXPECT_EQ(BattleSystem_CalcMoveDamage(sys, ctx, kMove, 0x1, 0, 0, 0, 0, 1, 1), 18) << "one defender left";
    SetMove(ctx, kMove, 60, 10, 0, 0, 4);
    EXPECT_EQ(BattleSystem_CalcMoveDamage(sys, ctx, kMove, 0, 0, 0, 0, 0, 1, 1), 35);
    SetMove(ctx, kMove, 60, 10, 0, 0, 8);
    // Battlers 1 and 2 remain, so this range still has two targets and keeps the quarter loss,
    // while range 4 has lost it.
    EXPECT_EQ(BattleSystem_CalcMoveDamage(sys, ctx, kMove, 0, 0, 0, 0, 0, 1, 1), 26) << "two others still stand";
  });
}

// The spread and the critical hit draw from the battle's generator: the
// same draws from a copy of it give the same results.
TEST_F(BattleRulesTest, SpreadAndCriticalHitsFromTheBattlesGenerator) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    // Only its generator state matters; drawing from it predicts the battle's next number without
    // using that number up.
    static BattleSystem copy;
    copy.randState = sys->randState;
    for (s32 d : {100, 1, -100, 0, 7}) {
      // The prediction draws before the real call. A damage of 0 must take nothing from the
      // generator, or the two states would part.
      const s32 r = d ? (s32)(BattleSystem_RandNext(&copy) % 16) : 0;
      s32 want = (100 - r) * d / 100;
      // A nonzero damage never shrinks to 0 and keeps its sign: with r = 3, a damage of 1 gives 97
      // / 100 = 0, which becomes 1.
      if (d && !want) want = d < 0 ? -1 : 1;
      EXPECT_EQ(BattleSystem_CalcDamageVariance(sys, ctx, d), want) << d;
    }
    // The states were matched only once, before the loop, so equality here shows that each nonzero
    // damage took exactly one draw.
    EXPECT_EQ(sys->randState, copy.randState) << "no draw for 0";
    for (int i = 0; i < 200; i++) {
      const s32 v = BattleSystem_CalcDamageVariance(sys, ctx, 100);
      EXPECT_TRUE(v >= 85 && v <= 100) << v;
    }
    struct Crit {
      const char *what;
      std::function<void(BattleContext *)> set;
      // A critical lands when the draw divides evenly by rate. hit is the multiplier then
      // expected, and 1 in the rows where something blocks criticals, so those must give 1 on
      // every draw.
      u32 stage, side, rate, hit;
    } const crits[] = {
        {"stage 0", nullptr, 0, 0, 16, 2},
        {"Focus Energy and Scope Lens", [](BattleContext *c) { c->battlers[0].volatileStatus = 0x100000, Hold(c, 0, 67); }, 0,
         0, 3, 2},
        {"never past stage 4", [](BattleContext *c) { c->battlers[0].volatileStatus = 0x100000, c->battlers[0].ability = 105; },
         9, 0, 2, 2},
        {"Sniper", [](BattleContext *c) { c->battlers[0].ability = 97; }, 4, 0, 2, 3},
        {"Shell Armor", [](BattleContext *c) { c->battlers[1].ability = 75; }, 4, 0, 2, 1},
        {"Lucky Chant", nullptr, 4, 0x1000, 2, 1},
        {"no criticals against it", [](BattleContext *c) { c->battlers[1].moveEffectsMask = 0x8000; }, 4, 0, 2, 1},
    };
    for (const Crit &c : crits) {
      Calm(ctx);
      Lay(ctx);
      if (c.set) c.set(ctx);
      for (int i = 0; i < 24; i++) {
        // Matched again before each try, so only the first draw is compared and not how many the
        // call makes.
        copy.randState = sys->randState;
        // The low 16 bits of the draw decide: at rate 3 a draw of 9 is critical and 10 is not.
        const u32 want = (BattleSystem_RandNext(&copy) & 0xFFFF) % c.rate == 0 ? c.hit : 1;
        EXPECT_EQ((u32)BattleSystem_CalcCriticalMulti(sys, ctx, 0, 1, c.stage, c.side), want) << c.what;
      }
    }
  });
}

}  // namespace f_battle_damage_test
