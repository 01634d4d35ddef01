// The acting stage's computer contestants on the kit's three rules: the
// tie-breakers choose when no rule holds, the player's judge is avoided by
// the rank's chance without a link only, rules add by level and by judge
// marks, and a contestant left without a usable move takes his first.
#include "f/acting_competition.h"

#include <memory>

#include "f/contest.h"
#include "f/math_util.h"
#include "f/voskel.h"
#include "fkit.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace ftest {
extern u32 gAsserts;
}

namespace f_acting_cpu_test {

u16 MoveOf(u32 effect) { return (u16)(fkit::kKitActingMoves + effect); }

class ActingCpu : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    contest_ = std::make_unique<Contest>();
    work_ = std::make_unique<ActingCompetition>();
    work_->contest = contest_.get();
    contest_->playerCount = 1;
    contest_->rank = 1;  // no avoiding
    for (u8 c = 0; c < 4; c++) {
      Make(&contest_->voskel[c], fkit::kSpeciesMixed, 10);
      work_->progress.order[c] = c;
      contest_->computerLevels[c] = c;
    }
  }
  void Moves(u32 c, const u16 (&moves)[4]) {
    for (u32 s = 0; s < 4; s++) Set(&contest_->voskel[c], VOSKEL_VALUE_MOVE1 + s, moves[s]);
  }
  // The seven tie-breakers (four moves, three judges) and the draw after.
  struct Draws {
    u16 moves[4], judges[3], after;
  };
  static Draws Peek(u32 seed) {
    LCRNG_SetSeed(seed);
    Draws d;
    for (u16 &t : d.moves) t = Contest_GetRNGNext();
    for (u16 &t : d.judges) t = Contest_GetRNGNext();
    d.after = Contest_GetRNGNext();
    LCRNG_SetSeed(seed);
    return d;
  }
  template <size_t N>
  static u32 Highest(const u16 (&t)[N], u32 skip = N) {
    u32 best = skip == 0 ? 1 : 0;
    for (u32 i = 0; i < N; i++)
      if (i != skip && t[i] > t[best]) best = i;
    return best;
  }
  std::unique_ptr<Contest> contest_;
  std::unique_ptr<ActingCompetition> work_;
};

TEST_F(ActingCpu, WithoutARuleTheTieBreakersChooseAndThePlayersJudgeIsAvoidedAloneOnly) {
  // Contestant 2 performs third: no rule is for that place.
  Moves(2, {MoveOf(1), MoveOf(2), MoveOf(3), MoveOf(4)});
  work_->progress.judges[0] = 1;
  for (u32 seed : {1u, 77u, 0xBEEFu}) {
    const Draws d = Peek(seed);
    ActingCpuCandidates list;
    ActingCpu_ListMoves(work_.get(), &list, 2);
    EXPECT_EQ(list.level, 2);
    u16 move;
    u8 judge;
    ActingCpu_Choose(work_.get(), &list, 2, &move, &judge);
    EXPECT_EQ(move, MoveOf(1 + Highest(d.moves))) << seed;
    EXPECT_EQ(judge, Highest(d.judges)) << seed;
    // Rank 0 avoids the player's judge (1) unless its draw's low byte is 255.
    contest_->rank = 0;
    LCRNG_SetSeed(seed);
    ActingCpu_ListMoves(work_.get(), &list, 2);
    ActingCpu_Choose(work_.get(), &list, 2, &move, &judge);
    EXPECT_EQ(judge, (d.after & 0xFF) == 255 ? Highest(d.judges) : Highest(d.judges, 1)) << seed;
    // Linked, never.
    contest_->isLink = 1;
    LCRNG_SetSeed(seed);
    ActingCpu_ListMoves(work_.get(), &list, 2);
    ActingCpu_Choose(work_.get(), &list, 2, &move, &judge);
    EXPECT_EQ(judge, Highest(d.judges)) << seed;
    EXPECT_EQ(Contest_GetRNGNext(), d.after) << "seven draws, no eighth for the avoiding";
    contest_->isLink = 0, contest_->rank = 1;
  }
}

TEST_F(ActingCpu, RulesAddTheirValuesByLevelToTheMovesTheyTargetAndToMarkedJudges) {
  contest_->category = 2;
  // First place (contestant 0 here a computer of level 3): the contest
  // category's moves (effects 2 and 7) score 10 + 3.
  contest_->playerCount = 0;
  contest_->computerLevels[0] = 3;
  Moves(0, {MoveOf(2), MoveOf(7), MoveOf(1), 0});
  ActingCpuCandidates list;
  ActingCpu_ListMoves(work_.get(), &list, 0);
  u16 move;
  u8 judge;
  ActingCpu_Choose(work_.get(), &list, 0, &move, &judge);
  EXPECT_EQ(list.entries[0].total, 13);
  EXPECT_EQ(list.entries[1].total, 13);
  EXPECT_EQ(list.entries[2].total, 0);
  EXPECT_TRUE(move == MoveOf(2) || move == MoveOf(7));
  // Second place: judge 1 at 40 marks it for moves of 20+ appeal (effects
  // 10 and up in the kit).
  work_->progress.voltage[1] = 40;
  Moves(1, {MoveOf(12), MoveOf(3), 0, 0});
  ActingCpu_ListMoves(work_.get(), &list, 1);
  ActingCpu_Choose(work_.get(), &list, 1, &move, &judge);
  EXPECT_EQ(list.entries[0].total, 5);
  EXPECT_EQ(list.entries[0].judgeScores[1], 5);
  EXPECT_EQ(list.entries[0].judgeScores[0] + list.entries[0].judgeScores[2], 0);
  EXPECT_EQ(move, MoveOf(12));
  EXPECT_EQ(judge, 1);
  // Fourth place with the lowest total: the marks inverted from none give
  // every judge the value.
  Moves(3, {MoveOf(7), 0, 0, 0});
  work_->progress.totals[0] = 5;
  ActingCpu_ListMoves(work_.get(), &list, 3);
  ActingCpu_Choose(work_.get(), &list, 3, &move, &judge);
  EXPECT_EQ(list.entries[0].total, 4);
  for (u32 j = 0; j < 3; j++) EXPECT_EQ(list.entries[0].judgeScores[j], 4) << j;
  EXPECT_EQ(ftest::gAsserts, 0u);
}

TEST_F(ActingCpu, LastTurnsMoveIsLeftOutUnlessRepeatableAndWithNoneLeftTheFirstSlotServes) {
  Moves(3, {MoveOf(5), MoveOf(6), 0, 0});
  work_->progress.lastTurnMoves[3] = MoveOf(6);
  ActingCpuCandidates list;
  ActingCpu_ListMoves(work_.get(), &list, 3);
  EXPECT_EQ(list.entries[0].move, MoveOf(5));
  EXPECT_EQ(list.entries[1].move, 0);
  EXPECT_EQ(list.entries[0].effect, 5);
  EXPECT_EQ(list.entries[0].category, 0);
  Moves(3, {MoveOf(6), 0, 0, 0});
  ActingCpu_ListMoves(work_.get(), &list, 3);
  u16 move;
  u8 judge;
  ActingCpu_Choose(work_.get(), &list, 3, &move, &judge);
  EXPECT_EQ(move, MoveOf(6));
  EXPECT_LT(judge, 3);
  EXPECT_EQ(ftest::gAsserts, 0u);
  // The computers' choices, contestant by contestant, come out the same
  // from the same generator state; the player's slot is left alone.
  for (u32 c = 0; c < 4; c++) Moves(c, {MoveOf(c), MoveOf(c + 4), MoveOf(c + 8), MoveOf(c + 12)});
  work_->progress.lastTurnMoves[3] = 0;
  ActingCpuChoices a = {{0xAAAA, 0, 0, 0}, {9, 0, 0, 0}}, b = a;
  LCRNG_SetSeed(99);
  ActingCpu_ChooseAll(work_.get(), &a);
  LCRNG_SetSeed(99);
  ActingCpu_ChooseAll(work_.get(), &b);
  EXPECT_EQ(a.moves[0], 0xAAAA);
  EXPECT_EQ(a.judges[0], 9);
  for (u32 c = 1; c < 4; c++) {
    EXPECT_EQ(a.moves[c], b.moves[c]) << c;
    EXPECT_EQ(a.judges[c], b.judges[c]) << c;
    EXPECT_NE(a.moves[c], 0) << c;
  }
}

}  // namespace f_acting_cpu_test
