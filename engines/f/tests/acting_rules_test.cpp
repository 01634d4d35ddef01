// The acting stage's scoring as the leader works it: the judges' shares
// after a turn, the voltage and its bonus, claims on the next order and its
// ties, effects applied again for later performers, the carried effect, and
// the effects' own rules, on the kit's moves (move 400 + e has effect e and
// category e % 5).
#include "f/acting_competition.h"

#include <algorithm>
#include <memory>

#include "f/contest.h"
#include "f/contest_effect.h"
#include "f/math_util.h"
#include "fkit.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace ftest {
extern u32 gAsserts;
}

namespace f_acting_rules_test {

u16 MoveOf(u32 effect) { return (u16)(fkit::kKitActingMoves + effect); }
s32 Appeal(u32 effect) { return sub_02095734(effect); }

class ActingRules : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    ftest::gAsserts = 0;
    contest_ = std::make_unique<Contest>();
    work_ = std::make_unique<ActingCompetition>();
    work_->contest = contest_.get();
    for (u8 c = 0; c < 4; c++) work_->progress.order[c] = c;
  }
  ActingProgress &P() { return work_->progress; }
  ActingResult &R() { return work_->performance.result; }
  ActingContestantResult &E(u32 c) { return R().contestants[c]; }
  // The turn's choices: each contestant's effect (its move) and judge.
  void Choose(const u32 (&effects)[4], const u8 (&judges)[4]) {
    for (u32 c = 0; c < 4; c++) P().moves[c] = MoveOf(effects[c]), P().judges[c] = judges[c];
    ActingCompetition_PrepareTurn(work_.get());
  }
  // One performance's scoring, as the stage's states run it.
  void Perform(u32 position) {
    const u32 actor = P().order[position];
    ActingCompetition_PreparePerform(work_.get(), &R(), actor);
    ActingCompetition_BeginAppeal(work_.get(), &R());
    ActingCompetition_StepBaseAppeal(work_.get(), &R(), actor);
    ActingCompetition_StepEffects(work_.get(), &R(), actor, position);
    ActingCompetition_StepCarry(work_.get(), &R(), actor);
    ActingCompetition_StepVoltage(work_.get(), &R(), actor);
    ActingCompetition_EndAppeal(work_.get(), &R());
  }
  void PerformAll() {
    for (u32 p = 0; p < 4; p++) Perform(p);
  }
  // The turn's end: the shares, then the turn's points and the next order.
  void EndTurn() {
    for (u32 c = 0; c < 4; c++) ActingCompetition_AddJudgeShareBonus(work_.get(), &R(), c);
    ActingCompetition_SaveTurnPoints(&R());
    ActingCompetition_AddTurnPoints(work_.get(), &R());
    ActingProgress_ComputeNextOrder(&P());
  }
  std::unique_ptr<Contest> contest_;
  std::unique_ptr<ActingCompetition> work_;
};

TEST_F(ActingRules, JudgesShareThirtyTwentyTenOrNothingAfterTheTurn) {
  struct Case {
    u8 judges[4];
    s16 share[4];
  } cases[] = {
      {{0, 1, 2, 0}, {20, 30, 30, 20}},
      {{1, 1, 1, 2}, {10, 10, 10, 30}},
      {{2, 2, 2, 2}, {0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    Choose({0, 0, 0, 0}, c.judges);
    for (u32 n = 0; n < 4; n++) {
      ActingCompetition_AddJudgeShareBonus(work_.get(), &R(), n);
      EXPECT_EQ(E(n).points, c.share[n]) << n;
    }
  }
  EXPECT_EQ(ftest::gAsserts, 0u);
}

TEST_F(ActingRules, AJudgeAtFiftyGivesFiftyOrEightyWithTheHeadJudgeAndStartsAgainAtZero) {
  // Category 0 judges: a move of category 0 raises by 20, one of category
  // 4 lowers by 10.
  contest_->category = 0;
  contest_->mainJudgeSlot = 1;
  struct Case {
    u8 judge;
    s8 before;
    u32 effect;
    u16 flags;
    s8 stored;
    s32 bonus;
    u8 row, second;
  } cases[] = {
      {1, 40, 0, 0, 0, 80, fkit::KitActingGoodRow(0), 26},   // the head judge
      {2, 30, 5, 0, 0, 50, fkit::KitActingGoodRow(0), 26},
      {0, 20, 10, 0, 40, 0, fkit::KitActingGoodRow(0), 25},  // effect 10: category 0
      {0, 10, 0, ACTING_FLAG_NO_VOLTAGE_RISE, 10, 0, 0, 0},
      {0, 10, 4, 0, 0, 0, fkit::KitActingBadRow(4), 0},      // category 4 lowers
      {0, 0, 4, 0, 0, 0, 0, 0},                              // not below 0
      {0, 10, 4, ACTING_FLAG_NO_VOLTAGE_FALL, 10, 0, 0, 0},
  };
  for (const Case &c : cases) {
    Choose({c.effect, 3, 3, 3}, {c.judge, 2, 2, 2});
    P().voltage[0] = P().voltage[1] = P().voltage[2] = 0;
    P().voltage[c.judge] = c.before;
    ActingCompetition_BeginAppeal(work_.get(), &R());
    ActingCompetition_StepBaseAppeal(work_.get(), &R(), 0);
    E(0).flags |= c.flags;
    ActingCompetition_StepVoltage(work_.get(), &R(), 0);
    ActingCompetition_EndAppeal(work_.get(), &R());
    EXPECT_EQ(P().voltage[c.judge], c.stored) << +c.before << " effect " << c.effect;
    EXPECT_EQ(E(0).voltageBonus, c.bonus) << +c.before;
    EXPECT_EQ(E(0).points, Appeal(c.effect) + c.bonus) << +c.before;
    EXPECT_EQ(work_->performance.summaryB.value, c.bonus / 10) << +c.before;
    EXPECT_EQ(work_->performance.messageRow, c.row) << +c.before << " effect " << c.effect;
    EXPECT_EQ(work_->performance.secondMessageRow, c.second) << +c.before;
  }
}

TEST_F(ActingRules, TwoFirstClaimsPutTheLaterClaimantFirstAndTiesTheLaterPerformer) {
  // Contestants 1 and 3 claim the first place (effect 1); 0 and 2 score
  // alike, so the later of them goes first after the claimants.
  Choose({0, 1, 0, 1}, {0, 1, 0, 1});
  PerformAll();
  EXPECT_EQ(E(3).shownEffect, 0) << "the display belongs to the step just reset";
  EXPECT_EQ(E(3).flags >> 4 & 0xF, 1u | 0u << 2);
  EXPECT_EQ(E(1).flags >> 4 & 0xF, 1u | 1u << 2);
  EXPECT_EQ(E(3).summary.other, 1) << "the claim it took over";
  EndTurn();
  EXPECT_EQ(P().totals[0], P().totals[2]);
  const u8 expected[4] = {3, 1, 2, 0};
  EXPECT_TRUE(std::equal(P().order, P().order + 4, expected))
      << +P().order[0] << +P().order[1] << +P().order[2] << +P().order[3];
  // Without claims the order is by last-turn points, ties later-first.
  Choose({0, 0, 0, 0}, {0, 1, 2, 0});
  PerformAll();
  EndTurn();
  const u8 reversed[4] = {0, 2, 1, 3};
  EXPECT_TRUE(std::equal(P().order, P().order + 4, reversed))
      << +P().order[0] << +P().order[1] << +P().order[2] << +P().order[3];
}

TEST_F(ActingRules, ATimingTwoEffectIsAppliedAgainForEachLaterPerformer) {
  // Contestant 0 (first) holds effect 21: the points of each performer's
  // position, for itself and each one after it.
  Choose({21, 0, 0, 0}, {0, 1, 2, 0});
  s32 expected = Appeal(21);
  for (u32 p = 0; p < 4; p++) {
    Perform(p);
    expected += fkit::kKitActingPositionBonus[p];
    EXPECT_EQ(E(0).points, expected) << p;
    EXPECT_EQ(E(0).variant, p);
  }
  // A carried effect doubles the next turn's points once.
  Choose({11, 0, 0, 0}, {0, 1, 2, 0});
  PerformAll();
  EXPECT_TRUE(ActingCompetition_ApplyTiming4Effect(work_.get(), &R(), 0, 0));
  EXPECT_FALSE(ActingCompetition_ApplyTiming5Effect(work_.get(), &R(), 0, 0));
  EndTurn();
  Choose({0, 0, 0, 0}, {0, 1, 2, 0});
  EXPECT_EQ(R().carry[0] >> 16 & 0xFF, 11u);
  const u32 position = (u32)(std::find(P().order, P().order + 4, 0) - P().order);
  P().voltage[0] = P().voltage[1] = P().voltage[2] = 0;
  Perform(position);
  EXPECT_EQ(E(0).points, 2 * Appeal(0));
  EXPECT_EQ(E(0).summary.value, Appeal(0) / 10);
}

TEST_F(ActingRules, EachEffectAddsItsPointsOnlyWhereItsRuleHolds) {
  // Each case: contestant 0's effect, its position, the others' judges
  // (contestant 0 takes judge 0) and the bonus the effect gives.
  struct Case {
    u32 effect, position;
    u8 others[3];
    s32 bonus;
  } cases[] = {
      {3, 0, {0, 0, 1}, 40},  {6, 1, {1, 2, 1}, 30}, {6, 1, {0, 2, 1}, 0},   {9, 2, {0, 0, 0}, 150},
      {9, 2, {0, 0, 1}, 0},   {15, 3, {1, 2, 1}, Appeal(15)},  {15, 2, {1, 2, 1}, 0},
      {17, 0, {1, 1, 1}, 20}, {17, 1, {1, 1, 1}, 0}, {18, 3, {1, 1, 1}, 20}, {18, 0, {1, 1, 1}, 0},
  };
  for (const Case &c : cases) {
    Choose({c.effect, 0, 0, 0}, {0, c.others[0], c.others[1], c.others[2]});
    P().voltage[0] = P().voltage[1] = P().voltage[2] = 0;
    // Contestant 0 performs at the case's position; the others before it.
    u8 order[4] = {1, 2, 3, 0};
    order[c.position] = 0;
    for (u32 p = 0, n = 1; p < 4; p++)
      if (p != c.position) order[p] = (u8)n++;
    std::copy(order, order + 4, P().order);
    for (u32 p = 0; p <= c.position; p++) Perform(p);
    EXPECT_EQ(E(0).points, Appeal(c.effect) + c.bonus) << "effect " << c.effect << " at " << c.position;
  }
  // Random order: every contestant claims kind 3 with ranks 0-3 once.
  Choose({14, 0, 0, 0}, {0, 1, 2, 0});
  LCRNG_SetSeed(1234);
  Perform(0);
  u32 ranks = 0;
  for (u32 c = 0; c < 4; c++) {
    EXPECT_EQ(E(c).flags >> 4 & 3, 3u);
    ranks |= 1u << (E(c).flags >> 6 & 3);
  }
  EXPECT_EQ(ranks, 0xFu);
  // Lowering: every positive voltage loses 10, never below 0.
  Choose({10, 0, 0, 0}, {0, 1, 2, 0});
  P().voltage[0] = 30, P().voltage[1] = 5, P().voltage[2] = 0;
  ActingCompetition_BeginAppeal(work_.get(), &R());
  ActingCompetition_StepBaseAppeal(work_.get(), &R(), 0);
  ActingCompetition_StepEffects(work_.get(), &R(), 0, 0);
  EXPECT_EQ(R().voltage[0], 20);
  EXPECT_EQ(R().voltage[1], 0);
  EXPECT_EQ(R().voltage[2], 0);
  EXPECT_TRUE(E(0).flags & ACTING_FLAG_LOWERED_VOLTAGE);
  EXPECT_EQ(ftest::gAsserts, 0u);
}

TEST_F(ActingRules, ALastTurnsMoveMayBeChosenAgainOnlyWhenItWasCarriedAsRepeatable) {
  P().lastTurnMoves[2] = MoveOf(3);
  EXPECT_FALSE(ActingCompetition_IsMoveSelectable(&P(), 2, 0));
  EXPECT_FALSE(ActingCompetition_IsMoveSelectable(&P(), 2, MoveOf(3)));
  EXPECT_TRUE(ActingCompetition_IsMoveSelectable(&P(), 2, MoveOf(4)));
  EXPECT_TRUE(ActingCompetition_IsMoveSelectable(&P(), 1, MoveOf(3)));
  P().lastResult.carry[2] = 0x00050000u | MoveOf(3);
  EXPECT_TRUE(ActingCompetition_IsMoveSelectable(&P(), 2, MoveOf(3)));
  // The message rows by category; a category past 4 reads row 0.
  EXPECT_EQ(Contest_GetActingCompetitionMessageIntroAnnouncement(3), fkit::KitActingIntroRow(3));
  EXPECT_EQ(Contest_GetActingCompetitionMessageGoodMoveType(7), fkit::KitActingGoodRow(0));
  EXPECT_EQ(ActingEffect_GetTiming(21), 2u);
  EXPECT_TRUE(ActingEffect_HasNoPreview(11));
}

}  // namespace f_acting_rules_test
