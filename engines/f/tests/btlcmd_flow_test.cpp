// The flow, variable and battler commands in a running battle: signed and
// unsigned tests, the update operations at their edges, the variables that
// follow the battler they hang off, battler values written through to the
// party, random numbers, division, and the jumps into other scripts.
#include <climits>

#include "f/battler.h"
#include "f/voskel.h"

#include "battle_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;
using ftest::Script;

namespace f_btlcmd_flow_test {

constexpr u32 kWork = 9, kFree1 = 56, kFree2 = 63, kFree3 = 64;

class BattleFlowCommands : public ftest::BattleScriptTest {};

// Each script sets its words, tests once and marks 1 when the test jumped.
TEST_F(BattleFlowCommands, TestsJumpWhenTheyHoldSignedOrUnsigned) {
  struct Case {
    const char *what;
    u32 cmp, left, right;
    bool asVars;
    bool jumps;
  } const cases[] = {
      {"-1 > 0 signed", BTLCMP_GREATER, (u32)-1, 0, false, false},
      {"-1 > 0 unsigned", BTLCMP_GREATER, (u32)-1, 0, true, true},
      {"3 <= 3", BTLCMP_LESS_EQUAL, 3, 3, false, true},
      {"all of no bits", BTLCMP_ALL_BITS, 0x10, 0, false, true},
      {"any of 0x30 in 0x10", BTLCMP_ANY_BITS, 0x10, 0x30, true, true},
      {"none of 0x30 in 0x10", BTLCMP_NO_BITS, 0x10, 0x30, false, false},
      {"unknown test", 9, 1, 2, false, true},
  };
  std::map<u32, Script> scripts;
  for (u32 i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    Script s;
    s.Op("UpdateVar", {BTLOP_SET, kWork, c.left}).Op("UpdateVar", {BTLOP_SET, kFree2, c.right});
    if (c.asVars)
      s.Op("CompareVarToVar", {c.cmp, kWork, kFree2, "yes"});
    else
      s.Op("CompareVarToValue", {c.cmp, kWork, c.right, "yes"});
    scripts[400 + i] = s.Op("UpdateVar", {BTLOP_SET, kFree1, 0})
                           .Op("End")
                           .Label("yes")
                           .Op("UpdateVar", {BTLOP_SET, kFree1, 1})
                           .Op("End");
  }
  WriteScripts(1, scripts);
  std::vector<u32> jumped;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    for (u32 i = 0; i < std::size(cases); i++) {
      RunScript(sys, ctx, 1, 400 + i);
      jumped.push_back(ctx->freeWord1);
    }
  });
  ASSERT_EQ(jumped.size(), std::size(cases));
  for (u32 i = 0; i < std::size(cases); i++) EXPECT_EQ(jumped[i], cases[i].jumps ? 1u : 0u) << cases[i].what;
}

// One update of a word holding `start`; unknown codes and a get in the
// literal form change nothing and are reported.
TEST_F(BattleFlowCommands, UpdatesAtTheirEdges) {
  struct Case {
    u32 op, start, operand, expect, asserts;
  } const cases[] = {
      {BTLOP_SUB_TO_ZERO, 3, 5, 0, 0},
      {BTLOP_SUB_TO_ZERO, 7, 5, 2, 0},
      {BTLOP_SHIFT_RIGHT, (u32)-2, 1, 0x7FFFFFFF, 0},
      {BTLOP_SHIFT_LEFT, 1, 33, 2, 0},
      {BTLOP_SET_FLAG_INDEX, 0, 5, 32, 0},
      {BTLOP_DIV, 7, 0, 7, 0},
      {BTLOP_DIV, (u32)INT_MIN, (u32)-1, (u32)INT_MIN, 0},
      {BTLOP_DIV, (u32)-7, 2, (u32)-3, 0},
      {BTLOP_CLEAR_BITS, 0xFF, 0x0F, 0xF0, 0},
      {BTLOP_MUL, 0x10000, 0x10000, 0, 0},
      {BTLOP_GET, 4, 1, 4, 1},
      {21, 4, 1, 4, 1},
  };
  std::map<u32, Script> scripts;
  for (u32 i = 0; i < std::size(cases); i++)
    scripts[400 + i] = Script()
                           .Op("UpdateVar", {BTLOP_SET, kWork, cases[i].start})
                           .Op("UpdateVar", {cases[i].op, kWork, cases[i].operand})
                           .Op("End");
  WriteScripts(1, scripts);
  std::vector<std::pair<u32, u32>> seen;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    for (u32 i = 0; i < std::size(cases); i++) {
      gAsserts = 0;
      RunScript(sys, ctx, 1, 400 + i);
      seen.push_back({ctx->calcWork, gAsserts});
    }
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (u32 i = 0; i < std::size(cases); i++) {
    EXPECT_EQ(seen[i].first, cases[i].expect) << i;
    EXPECT_EQ(seen[i].second, cases[i].asserts) << i;
  }
}

// The side-flag word follows the attacker as each command runs; an id past
// the table reads 0 and keeps nothing; the result and the battle type are
// the battle's own words; get copies the first variable into the second.
TEST_F(BattleFlowCommands, VariablesAreResolvedWhenEachCommandRuns) {
  WriteScripts(1, {{400, Script()
                             .Op("UpdateVar", {BTLOP_SET, 15, 0})
                             .Op("UpdateVar", {BTLOP_SET, 11, 0x11})
                             .Op("UpdateVar", {BTLOP_SET, 15, 1})
                             .Op("UpdateVar", {BTLOP_SET, 11, 0x22})
                             .Op("UpdateVar", {BTLOP_SET, 70, 5})
                             .Op("UpdateVarFromVar", {BTLOP_ADD, kFree1, 70})
                             .Op("UpdateVar", {BTLOP_SET, 33, BR_WIN})
                             .Op("UpdateVarFromVar", {BTLOP_GET, 0, kFree2})
                             .Op("UpdateVarFromVar", {BTLOP_GET, 59, kFree3})
                             .Op("UpdateVar", {BTLOP_SET, 15, 200})
                             .Op("UpdateVar", {BTLOP_SET, 45, 9})
                             .Op("End")}});
  u32 side0 = 0, side1 = 0, free1 = 1, result = 0, type = 0, order = 1, type0 = 0;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    ctx->freeWord1 = 3;
    RunScript(sys, ctx, 1, 400);
    side0 = ctx->sideFlags[0], side1 = ctx->sideFlags[1], free1 = ctx->freeWord1;
    result = sys->resultMask, type = ctx->freeWord2, type0 = sys->battleType, order = ctx->freeWord3;
    sys->resultMask = 0;
  });
  EXPECT_EQ(side0, 0x11u);
  EXPECT_EQ(side1, 0x22u);
  EXPECT_EQ(free1, 3u) << "the unknown id read 0";
  EXPECT_EQ(result, BR_WIN);
  EXPECT_EQ(type, type0);
  EXPECT_EQ(order, 0u) << "a wild battle's party in its own order";
}

// Battler values: a get stores the value and writes nothing back; an
// update goes through to the party creature; a selector naming no battler
// (the fainted one, none yet) does nothing.
TEST_F(BattleFlowCommands, BattlerValuesReachThePartyCreature) {
  WriteScripts(1, {{400, Script()
                             .Op("UpdateVrenDataFromVar", {BTLOP_GET, BTLSEL_ATTACKER, BVP_CUR_HP, kFree1})
                             .Op("UpdateVrenData", {BTLOP_SUB, BTLSEL_ATTACKER, BVP_CUR_HP, 3})
                             .Op("Wait")
                             .Op("UpdateVrenData", {BTLOP_SET, BTLSEL_FAINTED, BVP_CUR_HP, 1})
                             .Op("CompareVrenDataToValue", {BTLCMP_EQUAL, BTLSEL_FAINTED, BVP_CUR_HP, 0, "bad"})
                             .Op("CompareVrenDataToVar", {BTLCMP_GREATER, BTLSEL_ATTACKER, BVP_CUR_HP, kFree1, "bad"})
                             .Op("End")
                             .Label("bad")
                             .Op("UpdateVar", {BTLOP_SET, kFree2, 1})
                             .Op("End")}});
  u32 hp = 0, got = 0, battlerHP = 0, partyHP = 0, bad = 1, asserts = 0;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    ctx->attacker = 0, ctx->faintedBattler = BATTLE_NO_BATTLER;
    hp = (u32)ctx->battlers[0].curHP;
    RunScript(sys, ctx, 1, 400);
    got = ctx->freeWord1, bad = ctx->freeWord2, asserts = gAsserts;
    battlerHP = (u32)ctx->battlers[0].curHP;
    partyHP = Voskel_GetValue(BattleSystem_GetPartyVoskel(sys, 0, ctx->partySlot[0]), VOSKEL_VALUE_CURRENT_HP, nullptr);
  });
  ASSERT_GT(hp, 3u);
  EXPECT_EQ(got, hp);
  EXPECT_EQ(battlerHP, hp - 3);
  EXPECT_EQ(partyHP, hp - 3) << "through the presentation side";
  EXPECT_EQ(bad, 0u);
  EXPECT_EQ(asserts, 2u) << "each look-up of the fainted battler";
}

// Random numbers from the battle's generator: range 0 is the base; range 9
// from 1 is 1-10, as the generator's next draws say.
TEST_F(BattleFlowCommands, RandomNumbersComeFromTheBattlesGenerator) {
  Script s;
  for (u32 i = 0; i < 20; i++)
    s.Op("Random", {9, 1})
        .Op("UpdateVar", {BTLOP_SHIFT_LEFT, kFree1, 4})
        .Op("UpdateVarFromVar", {BTLOP_ADD, kFree1, kWork});
  WriteScripts(1, {{400, Script().Op("Random", {0, 77}).Op("End")}, {401, s.Op("End")}});
  u32 base = 0, drawn = 0, expect = 0;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    RunScript(sys, ctx, 1, 400);
    base = ctx->calcWork;
    BattleSystem copy = *sys;
    for (u32 i = 0; i < 20; i++) expect = (expect << 4) + 1 + (BattleSystem_RandNext(&copy) & 0xFFFF) % 10;
    ctx->freeWord1 = 0;
    RunScript(sys, ctx, 1, 401);
    drawn = ctx->freeWord1;
  });
  EXPECT_EQ(base, 77u);
  EXPECT_EQ(drawn, expect);
}

// The battle's division: toward zero, never 0 for a nonzero dividend; a
// divisor of 0 leaves the dividend.
TEST_F(BattleFlowCommands, DivisionRoundsAwayFromZeroOnlyToOne) {
  struct Case {
    s32 a, d, q;
  } const cases[] = {{1, 3, 1}, {-1, 3, -1}, {0, 3, 0}, {7, 2, 3}, {-7, 2, -3}, {7, 0, 7}};
  std::map<u32, Script> scripts;
  for (u32 i = 0; i < std::size(cases); i++)
    scripts[400 + i] = Script()
                           .Op("UpdateVar", {BTLOP_SET, kWork, cases[i].a})
                           .Op("UpdateVar", {BTLOP_SET, kFree1, cases[i].a})
                           .Op("UpdateVar", {BTLOP_SET, kFree2, cases[i].d})
                           .Op("DivideVarByValue", {kWork, cases[i].d})
                           .Op("DivideVarByVar", {kFree1, kFree2})
                           .Op("End");
  WriteScripts(1, scripts);
  std::vector<std::pair<s32, s32>> q;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    for (u32 i = 0; i < std::size(cases); i++) {
      RunScript(sys, ctx, 1, 400 + i);
      q.push_back({(s32)ctx->calcWork, (s32)ctx->freeWord1});
    }
  });
  ASSERT_EQ(q.size(), std::size(cases));
  for (u32 i = 0; i < std::size(cases); i++) {
    EXPECT_EQ(q[i].first, cases[i].q) << i;
    EXPECT_EQ(q[i].second, cases[i].q) << i;
  }
}

// A move script whose move finds no target: the move-buffer state comes
// next and subscript 281 runs in its place; with a target the move's own
// script runs, as do subscript jumps and calls from a variable.
TEST_F(BattleFlowCommands, ScriptJumpsReachTheirArchives) {
  WriteScripts(
      1,
      {{281, Script().Op("UpdateVar", {BTLOP_SET, kFree1, 281}).Op("End")},
       {400, Script().Op("GoToMoveScript", {0})},
       {401, Script().Op("UpdateVar", {BTLOP_SET, kFree2, 402}).Op("CallFromVar", {kFree2}).Op("GoToSubscript", {281})},
       {402, Script().Op("UpdateVar", {BTLOP_ADD, kFree3, 1}).Op("End")}});
  WriteScripts(0, {{5, Script().Op("UpdateVar", {BTLOP_SET, kFree1, 5}).Op("End")}});
  u32 noTarget = 0, resume = 0, defender = 0, withTarget = 0, target = 0, called = 0, jumped = 0;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    ctx->attacker = 0, ctx->scriptMove = 5, ctx->resumeState = 0;
    const s32 hp = ctx->battlers[1].curHP;
    ctx->battlers[1].curHP = 0;
    RunScript(sys, ctx, 1, 400);
    noTarget = ctx->freeWord1, resume = ctx->resumeState, defender = ctx->defender;
    ctx->battlers[1].curHP = hp;
    RunScript(sys, ctx, 1, 400);
    withTarget = ctx->freeWord1, target = ctx->actions[0].target;
    ctx->freeWord1 = 0, ctx->freeWord3 = 0;
    RunScript(sys, ctx, 1, 401);
    called = ctx->freeWord3, jumped = ctx->freeWord1;
  });
  EXPECT_EQ(noTarget, 281u);
  EXPECT_EQ(resume, 38u);
  EXPECT_EQ(defender, BATTLE_NO_BATTLER);
  EXPECT_EQ(withTarget, 5u);
  EXPECT_EQ(target, 1u);
  EXPECT_EQ(called, 1u);
  EXPECT_EQ(jumped, 281u);
}

}  // namespace f_btlcmd_flow_test
