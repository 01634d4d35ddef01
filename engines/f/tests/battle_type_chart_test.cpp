// The type chart in a running battle: the same-type bonus, the chart with
// its separator and exceptions, the Ground immunities, Wonder Guard and the
// reactions to the outcome; the bare lookups the AI uses.
#include <cstring>
#include <iterator>

#include "f/battle_type_chart.h"
#include "f/battler_queries.h"

#include "battle_rules_fixture.h"

using namespace QZ_NS;

namespace f_battle_type_chart_test {

using ftest::BattleRulesTest;

constexpr u32 kMove = 10;

// One row of the chart test. Before each row both battlers are reset, battler 1 becomes types 12
// and 3, and the row's move is written; only then does the row's own setup run.
struct ChartCase {
  const char *what;
  u8 type, power;
  s32 damage;
  // Runs after the defaults, so whatever it writes wins. Null leaves the default battle as it is.
  std::function<void(BattleContext *)> set;
  s32 want;
  // Compared for equality with the whole outcome mask, so a stray extra bit fails the row. In
  // these rows 0x2 marks super effective, 0x4 resisted and 0x8 a chart immunity.
  u32 status;
};

// Battler 0 hits battler 1 (Grass and Poison unless a case says otherwise)
// with move 10 of the case's type and power.
TEST_F(BattleRulesTest, TheChartScalesDamageAndMarksTheOutcome) {
  // A battler of one type carries it in both slots. The chart counts it once: type 12 against 10
  // and 10 turns 1 into a half, not a quarter.
  auto types = [](BattleContext *c, u32 b, u8 t1, u8 t2) { c->battlers[b].type1 = t1, c->battlers[b].type2 = t2; };
  // Damage alone doesn't tell a hit from a miss here. A chart immunity returns 0 with 0x8, but
  // Levitate, Magnet Rise and Wonder Guard return nonzero damage and report the block only by
  // their own bit, so a resisted hit on Wonder Guard gives 50 and 0x40004. Factors multiply: the
  // same-type row goes 100, 150, 300, and Adaptability makes it 100, 200, 400. Filter takes three
  // quarters, 50 to 100 to 75, and the item's 20 percent brings that to 90. Opposite marks cancel:
  // doubled then halved leaves status 0.
  const ChartCase cases[] = {
      {"super effective", 10, 60, 100, nullptr, 200, 0x2},
      {"same type", 10, 60, 100, [&](BattleContext *c) { types(c, 0, 10, 10); }, 300, 0x2},
      {"Adaptability", 10, 60, 100, [&](BattleContext *c) { types(c, 0, 10, 10), c->battlers[0].ability = 91; }, 400,
       0x2},
      {"weak and resisted cancel", 4, 60, 200, [&](BattleContext *c) { types(c, 1, 10, 12); }, 200, 0},
      {"double weakness", 4, 60, 100, [&](BattleContext *c) { types(c, 1, 10, 5); }, 400, 0x2},
      {"tenths other than 5 and 20 mark nothing", 11, 60, 100, nullptr, 150, 0},
      {"Ground against Flying", 4, 60, 100, [&](BattleContext *c) { types(c, 1, 2, 2); }, 0, 0x8},
      {"grounded Flying", 4, 60, 100, [&](BattleContext *c) { types(c, 1, 2, 2), Hold(c, 1, 106); }, 100, 0},
      {"Flying ignored this turn", 4, 60, 100, [&](BattleContext *c) { types(c, 1, 2, 2), c->turnInfo[1][0] = 0x40; },
       100, 0},
      {"Levitate", 4, 60, 100, [&](BattleContext *c) { c->battlers[1].ability = 26; }, 100, 0x800},
      {"grounded Levitate", 4, 60, 100, [&](BattleContext *c) { c->battlers[1].ability = 26, Hold(c, 1, 106); }, 50,
       0x4},
      {"gravity grounds Flying", 4, 60, 100, [&](BattleContext *c) { types(c, 1, 2, 2), c->fieldFlags = 0x1000; }, 100,
       0},
      {"gravity grounds Levitate", 4, 60, 100, [&](BattleContext *c) { c->battlers[1].ability = 26, c->fieldFlags = 0x1000; },
       50, 0x4},
      {"Magnet Rise", 4, 60, 100, [&](BattleContext *c) { c->battlers[1].moveEffects.bits = 3ull << 45; }, 100,
       0x100000},
      {"Magnet Rise rooted", 4, 60, 100,
       [&](BattleContext *c) { c->battlers[1].moveEffects.bits = 3ull << 45, c->battlers[1].moveEffectsMask = 0x400; },
       50, 0x4},
      {"Ghost immunity", 0, 60, 100, [&](BattleContext *c) { types(c, 1, 7, 7); }, 0, 0x8},
      {"Foresight", 0, 60, 100, [&](BattleContext *c) { types(c, 1, 7, 7), c->battlers[1].volatileStatus = 0x20000000; },
       100, 0},
      {"Scrappy", 0, 60, 100, [&](BattleContext *c) { types(c, 1, 7, 7), c->battlers[0].ability = 113; }, 100, 0},
      {"Dark immunity", 14, 60, 100, [&](BattleContext *c) { types(c, 1, 17, 17); }, 0, 0x8},
      {"Miracle Eye", 14, 60, 100, [&](BattleContext *c) { types(c, 1, 17, 17), c->battlers[1].moveEffectsMask = 0x400000; },
       100, 0},
      {"Wonder Guard blocks a neutral hit", 0, 60, 100, [&](BattleContext *c) { c->battlers[1].ability = 25; }, 100,
       0x40000},
      {"Wonder Guard blocks a resisted hit", 12, 60, 100,
       [&](BattleContext *c) { types(c, 1, 3, 3), c->battlers[1].ability = 25; }, 50, 0x40004},
      {"Wonder Guard lets a super-effective hit through", 10, 60, 100,
       [&](BattleContext *c) { c->battlers[1].ability = 25; }, 200, 0x2},
      {"Wonder Guard ignores a status move", 0, 0, 100, [&](BattleContext *c) { c->battlers[1].ability = 25; }, 100, 0},
      {"Filter", 10, 60, 50, [&](BattleContext *c) { c->battlers[1].ability = 111; }, 75, 0x2},
      {"Filter then the boosting item", 10, 60, 50,
       [&](BattleContext *c) { c->battlers[1].ability = 111, Hold(c, 0, 96, 20); }, 90, 0x2},
      {"Solid Rock", 10, 60, 50, [&](BattleContext *c) { c->battlers[1].ability = 116; }, 75, 0x2},
      {"Mold Breaker passes Filter", 10, 60, 50,
       [&](BattleContext *c) { c->battlers[1].ability = 111, c->battlers[0].ability = 104; }, 100, 0x2},
      {"Tinted Lens", 12, 60, 100, [&](BattleContext *c) { types(c, 1, 10, 10), c->battlers[0].ability = 110; }, 100,
       0x4},
      {"a resisted 1 stays 1", 12, 60, 1, [&](BattleContext *c) { types(c, 1, 10, 10); }, 1, 0x4},
      {"no type bonus or scaling", 10, 60, 100, [&](BattleContext *c) { types(c, 0, 10, 10), c->controlFlags = 0x800; },
       100, 0},
      {"no scaling keeps immunities", 0, 60, 100, [&](BattleContext *c) { types(c, 1, 7, 7), c->controlFlags = 0x800; },
       100, 0x8},
      {"ignoring effectiveness keeps the same-type bonus", 10, 60, 100,
       [&](BattleContext *c) { types(c, 0, 10, 10), c->controlFlags = 0x8000; }, 150, 0},
      {"Normalize", 10, 60, 100, [&](BattleContext *c) { types(c, 1, 7, 7), c->battlers[0].ability = 96; }, 0, 0x8},
  };
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const ChartCase &c : cases) {
      // All rows share one battle, and some set field flags, control flags or a held item. The
      // reset has to come first, or gravity from one row would ground the target of the next.
      Calm(ctx);
      Plain(ctx, 0, 100, 100, 100, 100, 100);
      Plain(ctx, 1, 100, 100, 100, 100, 100);
      // Set before the row's setup, which may replace it. Type 10 doubles against 12 and is
      // neutral to 3, which is how the first row turns 100 into 200.
      ctx->battlers[1].type1 = 12, ctx->battlers[1].type2 = 3;
      // The move takes power before type, the reverse of their order in the row.
      SetMove(ctx, kMove, c.power, c.type, 0);
      if (c.set) c.set(ctx);
      // Starts at 0 for every row so that the bits compared come from this call alone.
      u32 status = 0;
      // The type argument 0 lets the move's own type count, as the rows of type 10 and 4 show. The
      // next two arguments are attacker 0 and defender 1.
      EXPECT_EQ(BattleSystem_ApplyTypeChart(sys, ctx, kMove, 0, 0, 1, c.damage, &status), c.want) << c.what;
      EXPECT_EQ(status, c.status) << c.what;
    }
    // The type argument, Mold Breaker's announcement once an action, and
    // Struggle, which the chart leaves alone.
    Calm(ctx);
    Plain(ctx, 0, 100, 100, 100, 100, 100);
    Plain(ctx, 1, 100, 100, 100, 100, 100);
    ctx->battlers[1].type1 = 12, ctx->battlers[1].type2 = 3;
    // The move's own type is 0, neutral to this target, so the 200 expected below can only come
    // from the type argument 10.
    SetMove(ctx, kMove, 60, 0, 0);
    u32 status = 0;
    EXPECT_EQ(BattleSystem_ApplyTypeChart(sys, ctx, kMove, 10, 0, 1, 100, &status), 200) << "Fire by argument";
    // The chart raises the announcement only when Mold Breaker meets an ability it passes, here
    // Filter on the defender.
    ctx->battlers[0].ability = 104, ctx->battlers[1].ability = 111;
    status = 0;
    BattleSystem_ApplyTypeChart(sys, ctx, kMove, 10, 0, 1, 100, &status);
    EXPECT_EQ(ctx->controlFlags, 0x800000u);
    // This bit in the attacker's action info remembers the announcement, separately from the
    // control flag that asks for it.
    EXPECT_EQ(ctx->actionInfo[0][0], 0x8u);
    // Only the request is cleared. The action info bit stays set, and it is what keeps the next
    // call from raising the flag again.
    ctx->controlFlags = 0;
    BattleSystem_ApplyTypeChart(sys, ctx, kMove, 10, 0, 1, 100, &status);
    EXPECT_EQ(ctx->controlFlags, 0u) << "announced once an action";
    // Struggle is given type 10, which would double against type 12, so an unchanged 33 shows that
    // the chart was never applied.
    SetMove(ctx, MOVE_STRUGGLE, 50, 10, 0);
    // Seeded with a bit so the check catches both a cleared status and an added mark.
    status = 0x1;
    EXPECT_EQ(BattleSystem_ApplyTypeChart(sys, ctx, MOVE_STRUGGLE, 0, 0, 1, 33, &status), 33);
    EXPECT_EQ(status, 0x1u);
  });
}

// The AI's bare effectiveness: Levitate unless Mold Breaker, gravity or the
// grounding item; the separator only for Scrappy; Wonder Guard; charging
// moves only in their executing turn.
TEST_F(BattleRulesTest, BareEffectivenessForTheAI) {
  struct Case {
    const char *what;
    u8 type;
    // The abilities, hold effect and types are handed over as arguments, not read from the
    // battlers; only the field and control flags go through the context. Ability 1 fills the
    // places where a row needs none of the tested abilities.
    u32 aAbility, dAbility, dHold, t1, t2, field, control;
    // Effect 39 is a charging move: Wonder Guard marks it only when control flag 0x200 says this
    // is the executing turn.
    u16 effect;
    // Blocks by Levitate and Wonder Guard come back as the plain immunity bit 0x8 here, unlike the
    // separate bits 0x800 and 0x40000 of the damage path.
    u32 want;
  } const cases[] = {
      {"Levitate", 4, 1, 26, 0, 12, 3, 0, 0, 0, 0x8},
      {"Mold Breaker", 4, 104, 26, 0, 12, 3, 0, 0, 0, 0x4},
      {"gravity", 4, 1, 26, 0, 12, 3, 0x1000, 0, 0, 0x4},
      {"grounding item", 4, 1, 26, 106, 2, 12, 0, 0, 0, 0x4},
      {"gravity against Flying", 4, 1, 1, 0, 2, 2, 0x1000, 0, 0, 0},
      {"Ghost immunity", 0, 1, 1, 0, 7, 7, 0, 0, 0, 0x8},
      {"Scrappy", 0, 113, 1, 0, 7, 7, 0, 0, 0, 0},
      {"weak and resisted", 4, 1, 1, 0, 10, 12, 0, 0, 0, 0},
      {"Wonder Guard, neutral", 0, 1, 25, 0, 12, 3, 0, 0, 0, 0x8},
      {"Wonder Guard, super effective", 10, 1, 25, 0, 12, 3, 0, 0, 0, 0x2},
      {"Wonder Guard, charging turn", 0, 1, 25, 0, 12, 3, 0, 0, 39, 0},
      {"Wonder Guard, executing turn", 0, 1, 25, 0, 12, 3, 0, 0x200, 39, 0x8},
      {"Wonder Guard under Mold Breaker", 0, 104, 25, 0, 12, 3, 0, 0, 0, 0},
  };
  InBattle(false, [&](BattleSystem *, BattleContext *ctx) {
    for (const Case &c : cases) {
      Calm(ctx);
      // Must follow the reset, which would otherwise be free to wipe the row's flags.
      ctx->fieldFlags = c.field, ctx->controlFlags = c.control;
      SetMove(ctx, kMove, 60, c.type, 0, c.effect);
      u32 status = 0;
      BattleSystem_CalcEffectiveness(ctx, kMove, 0, c.aAbility, c.dAbility, c.dHold, c.t1, c.t2, &status);
      EXPECT_EQ(status, c.want) << c.what;
    }
    u32 status = 0;
    // Ability 25 would mark a neutral damaging move 0x8, as the rows above show; Struggle gets no
    // mark at all.
    BattleSystem_CalcEffectiveness(ctx, MOVE_STRUGGLE, 0, 1, 25, 0, 7, 7, &status);
    EXPECT_EQ(status, 0u) << "Struggle";
  });
}

// 40 scaled by the chart, the Ghost immunities always counted; entries by
// index, a random one past the chart; the division that never gives 0. The
// chart is the kit's, filled before the case.
class BattleTypeChart : public ftest::FTest {};

TEST_F(BattleTypeChart, LookupsAndTheDivision) {
  // Starting from 40, each matching type multiplies in turn: 80 against type 10, then 160 against
  // type 5. Two resistances work the same way down, 40 to 20 to 10.
  EXPECT_EQ(BattleSystem_TypeMatchupMultiplier(4, 10, 5), 160);
  EXPECT_EQ(BattleSystem_TypeMatchupMultiplier(4, 10, 2), 0);
  EXPECT_EQ(BattleSystem_TypeMatchupMultiplier(0, 10, 11), 40);
  EXPECT_EQ(BattleSystem_TypeMatchupMultiplier(0, 7, 7), 0) << "past the separator too";
  EXPECT_EQ(BattleSystem_TypeMatchupMultiplier(12, 10, 3), 10);
  EXPECT_EQ(BattleSystem_TypeMatchupMultiplier(10, 12, 12), 80) << "one type counted once";

  static BattleSystem sys, fresh;
  std::memset(&sys, 0, sizeof sys);
  // Equal seeds make the second system a twin: it shows whether a lookup drew a random number and
  // predicts which one.
  sys.randState = fresh.randState = 1234;
  u8 a = 0, d = 0, m = 0;
  EXPECT_TRUE(BattleSystem_TypeMatchup(&sys, 9, &a, &d, &m));
  // The three bytes are packed into one number, so one comparison checks attacker, defender and
  // multiplier together.
  EXPECT_EQ((u32)a << 16 | (u32)d << 8 | m, 4u << 16 | 2u << 8 | 0u);
  EXPECT_EQ(sys.randState, fresh.randState) << "no draw";
  EXPECT_FALSE(BattleSystem_TypeMatchup(&sys, 112, &a, &d, &m));
  // Index 112 is past the chart, so the lookup returned false and drew an entry instead. The twin
  // repeats that one draw, which gives the same index only because the lookup of entry 9 drew
  // nothing.
  const u32 index = BattleSystem_RandNext(&fresh) % 112;
  // The kit's table may be shorter than 112 entries. Falling back to entry 0 keeps the pointer in
  // range, and the branch below then expects zeros for an index past the table.
  const u8 *e = fkit::kKitTypeChart[index < std::size(fkit::kKitTypeChart) ? index : 0];
  if (index < std::size(fkit::kKitTypeChart))
    EXPECT_EQ((u32)a << 16 | (u32)d << 8 | m, (u32)e[0] << 16 | (u32)e[1] << 8 | e[2]) << index;
  else
    EXPECT_EQ((u32)a | d | m, 0u) << index;

  // A nonzero dividend whose quotient truncates to 0 gives 1 or -1 by its sign, while a dividend
  // of 0 stays 0. Other quotients round toward zero, -25 / 4 to -6, and a divisor of 0 returns the
  // dividend.
  struct Div {
    s32 a, b, want;
  } const divs[] = {{100, 10, 10}, {1, 10, 1}, {-1, 10, -1}, {0, 10, 0}, {-25, 4, -6}, {9, 0, 9}, {7, -1, -7}};
  for (const Div &v : divs) EXPECT_EQ(BattleSystem_Divide(v.a, v.b), v.want) << v.a << " / " << v.b;
}

}  // namespace f_battle_type_chart_test
