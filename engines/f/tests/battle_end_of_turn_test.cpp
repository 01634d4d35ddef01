// The turn's end run by the turn controller in battles from the field: the
// events its three states start, one at a time, in order, and what each
// leaves for its script.
#include <functional>
#include <vector>

#include "battle_fixture.h"
#include "battle_rules_fixture.h"
#include "f/battle_commands.h"

using namespace QZ_NS;
using ftest::BattleRulesTest;

namespace f_battle_end_of_turn_test {

using EndOfTurn = BattleRulesTest;

struct Event {
  u32 subscript, battler;
  s32 hpChange;
  u32 message, param, number;
  bool operator==(const Event &) const = default;
};

// Two battlers at 100 of 100 HP with nothing on them, battler 0 first.
void Quiet(BattleContext *ctx) {
  for (u32 b = 0; b < 2; b++) BattleRulesTest::Plain(ctx, b, 10, 10, 10, 10, 10);
  BattleRulesTest::Calm(ctx);
  ctx->weatherTurns = 0;
  for (u32 b = 0; b < 4; b++) {
    ctx->speedOrder[b] = (u8)b;
    ctx->wishTurns[b] = ctx->futureTurns[b] = 0;
    ctx->moveFailFlags[b] = 0;
  }
  ctx->sideTimers[0] = ctx->sideTimers[1] = 0;
  ctx->absentMask = 0;
  ctx->controlFlags2 = 0;
  ctx->fieldCheckStep = ctx->fieldCheckIndex = ctx->battlerCheckStep = ctx->battlerCheckIndex = 0;
  ctx->sideCheckStep = ctx->sideCheckIndex = 0;
}

// `turns` turn ends, from the field check to the turn's end state: every
// subscript started, as the controller left its operands. `seen` runs as
// each event starts, where a case stands in for what its script would do.
std::vector<Event> TurnEnds(BattleSystem *sys, BattleContext *ctx, u32 turns,
                            const std::function<void(const Event &)> &seen = nullptr) {
  std::vector<Event> events;
  for (u32 t = 0; t < turns; t++) {
    ctx->controlState = BCS_CHECK_FIELD_CONDITIONS;
    u32 last = ctx->controlState;
    const bool reached = ftest::BattleScriptTest::RunUntil(sys, ctx, BCS_TURN_END, [&] {
      if (ctx->controlState == BCS_EXEC_SCRIPT && last != BCS_EXEC_SCRIPT) {
        events.push_back({ctx->scriptId, ctx->scriptBattler, ctx->hpChange, ctx->message.messageId, ctx->scriptParam,
                          ctx->scriptNumber});
        if (seen) seen(events.back());
      }
      last = ctx->controlState;
    });
    EXPECT_TRUE(reached) << "turn end " << t;
  }
  return events;
}

std::vector<u32> Subscripts(const std::vector<Event> &events) {
  std::vector<u32> s;
  for (const Event &e : events) s.push_back(e.subscript);
  return s;
}

// A permanent sandstorm shows its message every turn; a five-turn one
// shows it four times, then ends; fog never ends.
TEST_F(EndOfTurn, WeathersShowEveryTurnAndTemporaryOnesEnd) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Quiet(ctx);
    ctx->fieldFlags = 0x8;
    std::vector<Event> e = TurnEnds(sys, ctx, 3);
    EXPECT_EQ(Subscripts(e), (std::vector<u32>{104, 104, 104}));
    for (const Event &ev : e) EXPECT_EQ(ev.message * 100 + ev.param, 805u * 100 + 21);
    EXPECT_EQ(ctx->fieldFlags, 0x8u);

    Quiet(ctx);
    ctx->fieldFlags = 0x4, ctx->weatherTurns = 5;
    e = TurnEnds(sys, ctx, 5);
    EXPECT_EQ(Subscripts(e), (std::vector<u32>{104, 104, 104, 104, 235}));
    EXPECT_EQ(e.back().param, 21u);

    Quiet(ctx);
    ctx->fieldFlags = 0x8000;
    e = TurnEnds(sys, ctx, 2);
    EXPECT_EQ(Subscripts(e), (std::vector<u32>{104, 104}));
    EXPECT_EQ(e[0].message, 813u);
    EXPECT_EQ(e[0].param, 18u);
  });
}

// Reflect on both sides running out: side 0 first, each its own event; a
// wish falls due with half the maximum HP, but not for a fainted battler.
TEST_F(EndOfTurn, SideConditionsEndSideBySideAndWishesHeal) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Quiet(ctx);
    for (u32 side = 0; side < 2; side++) ctx->sideFlags[side] = 0x1, ctx->sideTimers[side] = 1ull << 2;
    ctx->wishTurns[0] = 1, ctx->wishSlot[0] = 2;
    std::vector<Event> e = TurnEnds(sys, ctx, 1);
    ASSERT_EQ(Subscripts(e), (std::vector<u32>{50, 50, 136}));
    EXPECT_EQ(BattleSystem_GetBattlerSide(sys, e[0].battler), 0);
    EXPECT_EQ(BattleSystem_GetBattlerSide(sys, e[1].battler), 1);
    EXPECT_EQ(ctx->sideFlags[0] | ctx->sideFlags[1], 0u);
    EXPECT_EQ(e[2].hpChange, 50);
    EXPECT_EQ(e[2].message, 533u);
    EXPECT_EQ(ctx->message.args[0], 0 | 2 << 8);

    Quiet(ctx);
    ctx->wishTurns[1] = 1;
    ctx->battlers[1].curHP = 0;
    EXPECT_TRUE(Subscripts(TurnEnds(sys, ctx, 1)).empty()) << "a fainted battler's wish is dropped";
    EXPECT_EQ(ctx->wishTurns[1], 0);
  });
}

// The toxic counter stops at 15, so the loss does too; poison takes an
// eighth; both go through the poison subscript.
TEST_F(EndOfTurn, ToxicGrowsUntilFifteen) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Quiet(ctx);
    ctx->battlers[0].status = 0x80 | 13 << 8;
    ctx->battlers[1].status = 0x8;
    std::vector<Event> e = TurnEnds(sys, ctx, 3);
    std::vector<s32> losses;
    for (const Event &ev : e) losses.push_back(ev.battler == 0 ? ev.hpChange : 1000 + ev.hpChange);
    EXPECT_EQ(Subscripts(e), std::vector<u32>(6, 23));
    EXPECT_EQ(losses, (std::vector<s32>{-6 * 14, 1000 - 12, -6 * 15, 1000 - 12, -6 * 15, 1000 - 12}));
    EXPECT_EQ(ctx->battlers[0].status, 0x80u | 15 << 8);
  });
}

// An uproar first wakes every sleeper, one a call, then ages; a rampage
// cut short by a failed move ends without confusion, one that runs out
// confuses; an Encore on a move out of PP ends at once.
TEST_F(EndOfTurn, UproarWakesSleepersFirstAndRampagesAndEncoresEnd) {
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    Quiet(ctx);
    for (u32 b = 2; b < 4; b++) BattleRulesTest::Plain(ctx, b, 10, 10, 10, 10, 10);
    ctx->battlers[0].volatileStatus = 0x20;  // two uproar turns
    ctx->fieldFlags = 0x100;
    ctx->battlers[1].status = 3, ctx->battlers[3].status = 2;
    std::vector<Event> e = TurnEnds(sys, ctx, 1, [&](const Event &ev) {
      if (ev.subscript == 19) ctx->battlers[ev.battler].status = 0;  // the script wakes it
    });
    ASSERT_EQ(Subscripts(e), (std::vector<u32>{19, 19, 240}));
    EXPECT_EQ(e[0].battler, 1u);
    EXPECT_EQ(e[1].battler, 3u);
    EXPECT_EQ(ctx->battlers[0].volatileStatus, 0x10u);
    e = TurnEnds(sys, ctx, 1);
    EXPECT_EQ(Subscripts(e), (std::vector<u32>{241}));
    EXPECT_EQ(ctx->fieldFlags & 0x100, 0u);

    Quiet(ctx);
    ctx->battlers[0].volatileStatus = 0x400;
    ctx->moveFailFlags[0] = 0x1;
    ctx->battlers[1].volatileStatus = 0x400;
    e = TurnEnds(sys, ctx, 1);
    EXPECT_EQ(Subscripts(e), (std::vector<u32>{51}));
    EXPECT_EQ(ctx->effectTarget, 1u) << "only the rampage that ran out confuses";
    EXPECT_EQ(ctx->battlers[0].volatileStatus & 0xC00, 0u);

    Quiet(ctx);
    BattleVren &v = ctx->battlers[0];
    v.moves[0] = 10, v.pp[0] = 0;
    v.moveEffects.encoredMove = 10, v.moveEffects.bits = 3ull << 3;
    e = TurnEnds(sys, ctx, 1);
    EXPECT_EQ(Subscripts(e), (std::vector<u32>{74}));
    EXPECT_EQ(v.moveEffects.encoredMove, 0);
  });
}

// A perish count of 3 shows 3, then 2, 1 and 0, which takes the battler's
// whole HP through the script; an absent battler is passed over.
TEST_F(EndOfTurn, PerishCountsDownToTheWholeHP) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Quiet(ctx);
    ctx->battlers[0].moveEffectsMask = 0x20;
    ctx->battlers[0].moveEffects.bits = 3ull << 13;
    ctx->battlers[1].moveEffectsMask = 0x20;
    ctx->absentMask = 0x2;
    std::vector<Event> e = TurnEnds(sys, ctx, 4);
    ASSERT_EQ(Subscripts(e), std::vector<u32>(4, 102));
    std::vector<u32> counts;
    for (const Event &ev : e) counts.push_back(ev.number);
    EXPECT_EQ(counts, (std::vector<u32>{3, 2, 1, 0}));
    EXPECT_EQ(e.back().hpChange, -100);
    EXPECT_EQ(ctx->battlers[0].moveEffectsMask & 0x20, 0u);
    EXPECT_EQ(ctx->battlers[1].moveEffectsMask, 0x20u) << "the absent battler untouched";
  });
}

}  // namespace f_battle_end_of_turn_test

namespace f_battle_end_of_turn_test {

// The weather's end-of-turn effect on one battler, as its command leaves
// it for the script: the HP change, the message number and the param.
TEST_F(EndOfTurn, EachWeathersEffectOnOneBattler) {
  struct Case {
    const char *what;
    u32 field, type, ability, mask, status;
    s32 hp;
    s32 change;
    u32 move, param, number;
  };
  const Case cases[] = {
      {"sandstorm", 0x8, 16, 1, 0, 0, 100, -6, 201, 0, 0},
      {"sandstorm on rock", 0x8, 5, 1, 0, 0, 100, 0, 0, 0, 0},
      {"sandstorm, sand veil", 0x4, 16, 8, 0, 0, 100, 0, 0, 0, 0},
      {"sandstorm, underground", 0x8, 16, 1, 0x80, 0, 100, 0, 0, 0, 0},
      {"sun, solar power", 0x20, 16, 94, 0, 0, 100, -12, 0, 2, 0},
      {"hail, ice body hurt", 0x80, 16, 115, 0, 0, 50, 6, 0, 0, 0},
      {"hail on ice", 0x40, 15, 1, 0, 0, 100, 0, 0, 0, 0},
      {"hail", 0x40, 16, 1, 0, 0, 100, -6, 258, 0, 0},
      {"rain, dry skin hurt", 0x1, 16, 87, 0, 0, 50, 12, 0, 0, 0},
      {"rain, hydration poisoned", 0x2, 16, 93, 0, 0x8, 100, 0, 0, 1, 1},
      {"no weather", 0, 16, 87, 0, 0, 50, 0, 0, 0, 0},
  };
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      Quiet(ctx);
      BattleVren &v = ctx->battlers[0];
      v.type1 = v.type2 = (u8)c.type, v.ability = (u8)c.ability, v.moveEffectsMask = c.mask, v.status = c.status;
      v.curHP = c.hp;
      ctx->fieldFlags = c.field;
      ctx->scriptMove = 0, ctx->scriptNumber = 0, ctx->scriptBattler = 0, ctx->scriptParam = 77;
      ctx->scriptBuffer[0] = 109, ctx->scriptBuffer[1] = BTLSEL_SCRIPT_BATTLER, ctx->scriptCursor = 0;
      BtlCmd_EndOfTurnWeatherEffect(sys, ctx);
      EXPECT_EQ(ctx->scriptCursor, 2u);
      EXPECT_EQ(ctx->hpChange, c.change);
      EXPECT_EQ(ctx->scriptMove, c.move);
      EXPECT_EQ(ctx->scriptParam, c.param);
      EXPECT_EQ(ctx->scriptNumber, c.number);
    }
  });
}

}  // namespace f_battle_end_of_turn_test
