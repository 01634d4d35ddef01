// Stat-stage, stat-value and weight moves: stages copied and swapped, raw
// stats swapped and shared, the weight cut, the stockpile counting only the
// stages it really gained and giving them back, the user's own stat moves,
// Rage's build-up and Clear Smog; the stockpile and its release through
// real turns.
#include <gtest/gtest.h>

#include "move_stat_rig.h"

#include "m2/btl_calc.h"
#include "m2/btl_field.h"

namespace btl_move_stat_test {

using namespace movestat;

// Exercises move handlers one at a time, mostly without a turn running: Use attaches a row's
// handlers to a creature, OnUser, OnTarget, Reaction or Raise then fires the event they answer,
// and the test reads the creature's state or the logged effect commands. Reading the log does not
// empty it, so a later count still includes earlier commands. Stages run from 0 to 12, with 6 as
// neutral. Fresh comes before each table case so that changed stages or stats do not carry over.
// The last fixture plays whole turns to show the stockpile working inside the real flow.
enum : u32 {
  ROW_PSYCH_UP = 121, ROW_HEART_SWAP = 122, ROW_POWER_SWAP = 123, ROW_GUARD_SWAP = 124,
  ROW_STOCKPILE = 160, ROW_SPIT_UP = 161, ROW_SWALLOW = 162, ROW_POWER_TRICK = 186,
  ROW_FOCUS_ENERGY = 190, ROW_RAGE = 191, ROW_ANCIENT_POWER = 192, ROW_GROWTH = 202, ROW_CLEAR_SMOG = 208,
  ROW_SHELL_SMASH = 210, ROW_POWER_SPLIT = 216, ROW_GUARD_SPLIT = 217, ROW_GROSTYFAVEM = 218,
  MOVE_STOCKPILE = 460, MOVE_SPIT_UP = 461, MOVE_SPLASH = 335, PHYSICAL = 280,
  MSG_STOCKPILE_GONE = 724, MSG_CLEAR_SMOG = 195,
};

class MoveStat : public StatRig {};

TEST_F(MoveStat, StagesAreCopiedOrSwappedWithTheTarget) {
  // L is the user's starting row and T the target's, indexed attack, defense, special attack,
  // special defense, speed and two more. The expected rows are built from them: Power Swap trades
  // indexes 0 and 2, Guard Swap 1 and 3, and the rest stay put.
  const std::vector<s32> L = {8, 7, 5, 4, 9, 6, 3}, T = {2, 10, 11, 1, 6, 12, 0};
  struct Case {
    u32 row;
    std::vector<s32> user, target;
  } cases[] = {
      {ROW_PSYCH_UP, T, T},
      {ROW_HEART_SWAP, T, L},
      {ROW_POWER_SWAP, {T[0], L[1], T[2], L[3], L[4], L[5], L[6]}, {L[0], T[1], L[2], T[3], T[4], T[5], T[6]}},
      {ROW_GUARD_SWAP, {L[0], T[1], L[2], T[3], L[4], L[5], L[6]}, {T[0], L[1], T[2], L[3], T[4], T[5], T[6]}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row);
    Fresh();
    // These literals must stay equal to L and T, since the expected rows are built from those two.
    SetStages(LEAD, {8, 7, 5, 4, 9, 6, 3});
    SetStages(FOE, {2, 10, 11, 1, 6, 12, 0});
    Use(LEAD, c.row);
    OnTarget(LEAD, FOE);
    EXPECT_EQ(Stages(LEAD), c.user);
    EXPECT_EQ(Stages(FOE), c.target);
  }
}

TEST_F(MoveStat, PowerTrickTwiceRestoresAttackAndDefense) {
  V(LEAD)->attack = 30;
  V(LEAD)->defense = 70;
  Use(LEAD, ROW_POWER_TRICK);
  OnUser(LEAD);
  EXPECT_EQ(RawBattleVrenStat(V(LEAD), BVAL_ATTACK), 70u);
  EXPECT_EQ(RawBattleVrenStat(V(LEAD), BVAL_DEFENSE), 30u);
  EXPECT_TRUE(GetAdditionalConditionFlag(V(LEAD), CONDFLAG_ATK_DEF_SWAPPED));
  // The second use swaps the swapped pair again, so 70/30 goes back to 30/70.
  OnUser(LEAD);
  EXPECT_EQ(RawBattleVrenStat(V(LEAD), BVAL_ATTACK), 30u);
  EXPECT_EQ(RawBattleVrenStat(V(LEAD), BVAL_DEFENSE), 70u);
}

TEST_F(MoveStat, SplitsGiveBothTheMeanOfTheirPair) {
  struct Case {
    u32 row, first, second, untouched;
  } cases[] = {
      {ROW_POWER_SPLIT, BVAL_ATTACK, BVAL_SP_ATTACK, BVAL_DEFENSE},
      {ROW_GUARD_SPLIT, BVAL_DEFENSE, BVAL_SP_DEFENSE, BVAL_ATTACK},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row);
    Fresh();
    // Every stat starts at a value that differs between the two creatures, so the untouched one
    // shows at once if a split wrote to it.
    for (u32 s : {BVAL_ATTACK, BVAL_DEFENSE, BVAL_SP_ATTACK, BVAL_SP_DEFENSE}) {
      SetBaseStatus(V(LEAD), s, 33);
      SetBaseStatus(V(FOE), s, 44);
    }
    // The sums are odd to pin the rounding: 101 + 50 = 151 gives 75 and 40 + 61 = 101 gives 50,
    // the half dropped both times.
    SetBaseStatus(V(LEAD), c.first, 101);
    SetBaseStatus(V(FOE), c.first, 50);
    SetBaseStatus(V(LEAD), c.second, 40);
    SetBaseStatus(V(FOE), c.second, 61);
    Use(LEAD, c.row);
    OnTarget(LEAD, FOE);
    for (u32 id : {LEAD, FOE}) {
      EXPECT_EQ(RawBattleVrenStat(V(id), c.first), 75u) << id;
      EXPECT_EQ(RawBattleVrenStat(V(id), c.second), 50u) << id;
    }
    EXPECT_EQ(RawBattleVrenStat(V(LEAD), c.untouched), 33u);
    EXPECT_EQ(RawBattleVrenStat(V(FOE), c.untouched), 44u);
  }
}

TEST_F(MoveStat, GrostyfavemTakesAHundredKilogramsDownToAtLeastATenth) {
  // Each pair is the weight before and after, in tenths of a kilogram, so the cut is 1000. 1001
  // lands exactly on the floor of 1, 1002 just above it, and 2 would go below zero without the
  // floor.
  const u16 cases[][2] = {{1001, 1}, {1002, 2}, {2500, 1500}, {2, 1}, {1, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c[0]);
    Fresh();
    SetWeight(V(LEAD), c[0]);
    Use(LEAD, ROW_GROSTYFAVEM);
    OnUser(LEAD);
    EXPECT_EQ(GetBattleVrenWeight(V(LEAD)), c[1]);
    // A weight already at 1 has nothing to lose, so no weight command is pushed for it.
    EXPECT_EQ(Popped<BtlEffSetWeight>(EFFCMD_SET_WEIGHT).size(), c[0] < 2 ? 0u : 1u);
  }
}

TEST_F(MoveStat, StockpileCountsOnlyTheStagesItGainedAndStopsAtThree) {
  // Defense starts one stage under the top, so only the first of three uses can raise it, while
  // special defense has room for all three.
  SetStages(LEAD, {6, 11, 6, 6});
  Use(LEAD, ROW_STOCKPILE);
  for (u32 n = 1; n <= 3; n++) {
    // The fail check is asked before each use, with 0, 1 and 2 stored, and must let all of them
    // through.
    EXPECT_EQ(FailCause(LEAD), 0) << n;
    OnUser(LEAD);
    EXPECT_EQ(Counter(LEAD, COUNTER_STOCK_COUNT), n);
  }
  EXPECT_EQ(Stage(LEAD, STAT_DEFENSE), 12);
  EXPECT_EQ(Counter(LEAD, COUNTER_STOCK_DEFENSE), 1u) << "the stage at +6 was not gained";
  EXPECT_EQ(Stage(LEAD, STAT_SP_DEFENSE), 9);
  EXPECT_EQ(Counter(LEAD, COUNTER_STOCK_SP_DEFENSE), 3u);
  EXPECT_EQ(FailCause(LEAD), (s32)FAIL_PLAIN) << "a fourth fails";

  // The release gives back what was gained, and only that.
  Use(LEAD, ROW_SPIT_UP);
  // Three stored uses make 3 x 100 = 300, replacing the power of 1 passed in.
  EXPECT_EQ(Raise(EVENT_MOVE_BASE_POWER, {{VAR_ATTACKER_ID, LEAD}, {VAR_MOVE_POWER, 1}}, {VAR_MOVE_POWER})[0], 300);
  // The stages and counters go back when the move ends, not when its power is worked out. Defense
  // returns 1 stage (12 to 11) and special defense 3 (9 to 6), so defense ends where it began
  // rather than at 9.
  Raise(EVENT_MOVE_EXECUTE_END, {{VAR_VREN_ID, LEAD}});
  EXPECT_EQ(Stage(LEAD, STAT_DEFENSE), 11);
  EXPECT_EQ(Stage(LEAD, STAT_SP_DEFENSE), 6);
  for (u32 c : {COUNTER_STOCK_COUNT, COUNTER_STOCK_DEFENSE, COUNTER_STOCK_SP_DEFENSE}) EXPECT_EQ(Counter(LEAD, c), 0u) << c;
  auto said = Popped<BtlEffMessage>(EFFCMD_MESSAGE);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back().message.id, (s16)MSG_STOCKPILE_GONE);
  EXPECT_EQ(FailCause(LEAD), (s32)FAIL_PLAIN) << "nothing stored any more";
}

TEST_F(MoveStat, SwallowHealsByTheStockpile) {
  Use(LEAD, ROW_SWALLOW);
  EXPECT_EQ(FailCause(LEAD), (s32)FAIL_PLAIN) << "nothing stored";
  // The ratio doubles with each stored use.
  const s32 ratios[] = {1024, 2048, 4096};
  for (u32 n = 1; n <= 3; n++) {
    // Setting the count by hand leaves the two gained-stage counters at zero, which is why the
    // release below has no stat change to push.
    COUNTER_Set(V(LEAD), COUNTER_STOCK_COUNT, n);
    EXPECT_EQ(FailCause(LEAD), 0);
    EXPECT_EQ(Raise(EVENT_CALC_MOVE_HEAL_AMOUNT, {{VAR_VREN_ID, LEAD}, {VAR_RATIO, 0}}, {VAR_RATIO})[0], ratios[n - 1]) << n;
  }
  Raise(EVENT_MOVE_EXECUTE_END, {{VAR_VREN_ID, LEAD}});
  EXPECT_EQ(Counter(LEAD, COUNTER_STOCK_COUNT), 0u);
  EXPECT_TRUE(Popped<BtlEffStatChange>(EFFCMD_STAT_CHANGE).empty()) << "no stage had been gained";
}

TEST_F(MoveStat, ShellSmashDropsItsGuardThenRaisesItsPower) {
  Use(LEAD, ROW_SHELL_SMASH);
  OnUser(LEAD);
  auto changes = Popped<BtlEffStatChange>(EFFCMD_STAT_CHANGE);
  // A fatal check, because the loop below indexes five records.
  ASSERT_EQ(changes.size(), 5u);
  // The order of the records matters as well as their amounts: both drops come before the three
  // raises.
  const u32 stats[] = {STAT_DEFENSE, STAT_SP_DEFENSE, STAT_ATTACK, STAT_SP_ATTACK, STAT_SPEED};
  const s8 by[] = {-1, -1, 2, 2, 2};
  for (u32 i = 0; i < 5; i++) {
    EXPECT_EQ(changes[i].stat, stats[i]);
    EXPECT_EQ(changes[i].stages, by[i]);
    EXPECT_EQ(changes[i].reportFailure, 1);
  }
  EXPECT_EQ(Stages(LEAD), (std::vector<s32>{8, 5, 8, 5, 8, 6, 6}));
}

TEST_F(MoveStat, StatMoveAmountsFollowSunshineAndTheirUser) {
  // Raises the stat-change event and returns the stat and the amount as the handlers left them, in
  // that order.
  const auto value = [&](u32 attacker, u32 defender, s32 stat, s32 amount) {
    return Raise(EVENT_GET_MOVE_STAT_CHANGE_VALUE,
                 {{VAR_ATTACKER_ID, (s32)attacker}, {VAR_DEFENDER_ID, (s32)defender}, {VAR_STAT_ID, stat}, {VAR_AMOUNT, amount}},
                 {VAR_STAT_ID, VAR_AMOUNT});
  };
  Use(LEAD, ROW_GROWTH);
  EXPECT_EQ(value(LEAD, LEAD, STAT_ATTACK, 1), (std::vector<s32>{STAT_ATTACK, 1})) << "no sunshine";
  FieldStatusSetWeather(BTL_WEATHER_SUN, 5);
  EXPECT_EQ(value(LEAD, LEAD, STAT_ATTACK, 1), (std::vector<s32>{STAT_ATTACK, 2}));
  EXPECT_EQ(value(LEAD, LEAD, STAT_SP_ATTACK, 1), (std::vector<s32>{STAT_SP_ATTACK, 2}));
  // Changing the weather without attaching the move again shows that the handler reads the weather
  // at each event.
  FieldStatusSetWeather(BTL_WEATHER_RAIN, 5);
  EXPECT_EQ(value(LEAD, LEAD, STAT_ATTACK, 1), (std::vector<s32>{STAT_ATTACK, 1}));

  Fresh();
  Use(LEAD, ROW_ANCIENT_POWER);
  // The handler rewrites the stat id to 10 when attacker and defender are both its user. A change
  // aimed at the foe, or one from the foe's own move, keeps the stat it came with.
  EXPECT_EQ(value(LEAD, LEAD, STAT_ATTACK, 1)[0], 10) << "on its user: all five stats";
  EXPECT_EQ(value(LEAD, FOE, STAT_ATTACK, -1)[0], (s32)STAT_ATTACK);
  EXPECT_EQ(value(FOE, FOE, STAT_ATTACK, 1)[0], (s32)STAT_ATTACK) << "another's move";
}

TEST_F(MoveStat, FocusEnergyActsOnce) {
  Use(LEAD, ROW_FOCUS_ENERGY);
  OnUser(LEAD);
  EXPECT_TRUE(GetAdditionalConditionFlag(V(LEAD), CONDFLAG_CRIT_UP));
  EXPECT_EQ(PoppedTypes(), (std::vector<u32>{EFFCMD_SET_CONTINUE_FLAG, EFFCMD_MESSAGE}));
  OnUser(LEAD);
  // The log still holds the two commands of the first use, so a count of 2 means the second use
  // added none.
  EXPECT_EQ(PoppedCount(), 2u) << "already focused";
}

// Starts each test with Rage attached to the lead and already begun, the state from which its
// handlers outlast the move.
class Rage : public StatRig {
 protected:
  void SetUp() override {
    StatRig::SetUp();
    rage_ = Use(LEAD, ROW_RAGE);
    // The start event names Rage's own move id; the same event with another id is what detaches it
    // later.
    Raise(EVENT_MOVE_EXECUTE_START, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_ID, (s32)rage_}});
  }
  bool Attached() { return BattleEvent_SeekItem(EVENT_FACTOR_MOVE, LEAD) != nullptr; }
  u16 rage_ = 0;
};

TEST_F(Rage, BuildsOnEachRealHitUntilAnotherMoveStarts) {
  // The ordinary removal at the end of a move must leave the handlers in place, or no later hit
  // could build attack.
  MoveEvent_RemoveItem(V(LEAD), rage_);
  ASSERT_TRUE(Attached()) << "it outlives its use";
  // The arguments after the event are the attacker, the creature hit and whether a substitute took
  // the hit.
  Reaction(EVENT_DAMAGE_REACTION_1, FOE, LEAD, 0);
  EXPECT_EQ(Stage(LEAD, STAT_ATTACK), 7);
  Reaction(EVENT_DAMAGE_REACTION_1, FOE, LEAD, 1);
  EXPECT_EQ(Stage(LEAD, STAT_ATTACK), 7) << "a substitute took the hit";
  Reaction(EVENT_DAMAGE_REACTION_1, LEAD, FOE, 0);
  EXPECT_EQ(Stage(LEAD, STAT_ATTACK), 7) << "another was hit";
  Raise(EVENT_MOVE_EXECUTE_START, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_ID, PHYSICAL}});
  EXPECT_FALSE(Attached());
  Reaction(EVENT_DAMAGE_REACTION_1, FOE, LEAD, 0);
  EXPECT_EQ(Stage(LEAD, STAT_ATTACK), 7);
}

TEST_F(Rage, EndsWhenItFailsAndNeverBuildsAFaintedUser) {
  // The user is at zero HP when the hit is reported, so its attack must stay at 6.
  HPZero(V(LEAD));
  Reaction(EVENT_DAMAGE_REACTION_1, FOE, LEAD, 0);
  EXPECT_EQ(Stage(LEAD, STAT_ATTACK), 6);
  Raise(EVENT_MOVE_EXECUTE_FAIL, {{VAR_VREN_ID, LEAD}});
  EXPECT_FALSE(Attached());
}

TEST_F(MoveStat, ClearSmogResetsOnlyATargetItHitItself) {
  SetStages(FOE, {10, 2, 6, 6, 12});
  Use(LEAD, ROW_CLEAR_SMOG);
  // The substitute hit comes first, while the stages are still uneven; after a reset it could not
  // show that nothing happened.
  Reaction(EVENT_DAMAGE_REACTION_1, LEAD, FOE, 1);
  EXPECT_EQ(Stage(FOE, STAT_ATTACK), 10) << "behind a substitute";
  Reaction(EVENT_DAMAGE_REACTION_1, LEAD, FOE, 0);
  EXPECT_EQ(Stages(FOE), (std::vector<s32>(7, 6)));
  auto said = Popped<BtlEffMessage>(EFFCMD_MESSAGE);
  // One message for two reactions: the hit on the substitute said nothing.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].message.id, (s16)MSG_CLEAR_SMOG);
}

class MoveStatBattle : public StatBattle {};

// Two turns of stockpiling, then the release: the hit lands, the stages go
// back and the stockpile is gone.
TEST_F(MoveStatBattle, StockpileThenSpitUpThroughTurns) {
  Begin({{MOVE_STOCKPILE, MOVE_SPIT_UP}}, {{MOVE_SPLASH}});
  // Using the release before any stockpiling covers the failing case in a real turn, and the foe's
  // HP stays at 64.
  Turn(MOVE_SPIT_UP, MOVE_SPLASH);
  EXPECT_EQ(HP(FOE_ID), 64u) << "nothing stored: it fails";
  for (u32 n = 1; n <= 2; n++) Turn(MOVE_STOCKPILE, MOVE_SPLASH);
  EXPECT_EQ(Counter(LEAD_ID, COUNTER_STOCK_COUNT), 2u);
  // Two uses raise each defense from 6 to 8, and the release below takes both back to 6.
  EXPECT_EQ(Stage(LEAD_ID, STAT_DEFENSE), 8);
  EXPECT_EQ(Stage(LEAD_ID, STAT_SP_DEFENSE), 8);
  Turn(MOVE_SPIT_UP, MOVE_SPLASH);
  EXPECT_LT(HP(FOE_ID), 64u);
  EXPECT_EQ(Counter(LEAD_ID, COUNTER_STOCK_COUNT), 0u);
  EXPECT_EQ(Stage(LEAD_ID, STAT_DEFENSE), 6);
  EXPECT_EQ(Stage(LEAD_ID, STAT_SP_DEFENSE), 6);
  EXPECT_EQ(Said(MSG_STOCKPILE_GONE), 1u);
}

} // namespace btl_move_stat_test
