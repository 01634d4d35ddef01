// Move target selection: each battle style's rule by target kind, the
// targets handlers decide or draw to themselves, Curse's position, and the
// retargeting away from a chosen foe that has fainted.
#include <set>
#include <vector>

#include "btl_turn_fixture.h"
#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"

namespace btl_move_target_test {

using namespace QZ_NS;
using turnfix::Member;
using Ids = std::vector<u32>;

// What the handlers answer: the creature the decision event names, the one
// the bait event draws the move to (31: neither rewrites), and how often
// each event was raised.
struct Answers {
  s32 decide = BTL_VREN_NONE, bait = BTL_VREN_NONE;
  u32 decided = 0, baited = 0;
};
Answers gAnswers;

void Decide(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  gAnswers.decided++;
  if (gAnswers.decide != (s32)BTL_VREN_NONE) BattleEventVar_RewriteValue(VAR_DEFENDER_ID, gAnswers.decide);
}
void Bait(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  gAnswers.baited++;
  if (gAnswers.bait != (s32)BTL_VREN_NONE) BattleEventVar_RewriteValue(VAR_DEFENDER_ID, gAnswers.bait);
}
const BattleEventHandlerRow kHandlers[] = {{EVENT_DECIDE_MOVE_TARGET, Decide}, {EVENT_BAIT_MOVE_TARGET, Bait}};

class MoveTargets : public turnfix::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    gAnswers = Answers{};
  }
  void TearDown() override {
    BattleEvent_Init();
    FlowTest::TearDown();
  }
  // A battle of the style, the decision and bait handlers listening.
  void Single() { Listen(BTL_STYLE_SINGLE, {{Member{}}, {Member{}}}); }
  void Double() { Listen(BTL_STYLE_DOUBLE, {{Member{}, Member{}}, {Member{}, Member{}}}); }
  void Triple() { Listen(BTL_STYLE_TRIPLE, {{Member{}, Member{}, Member{}}, {Member{}, Member{}, Member{}}}); }
  void Listen(u32 style, std::vector<std::vector<Member>> parties) {
    Make(BTL_KIND_TRAINER, style, parties);
    BattleEvent_Init();
    BattleEvent_AddItem(EVENT_FACTOR_FIELD, 1, 3, 0, 0, kHandlers, 2);
  }
  BattleVren *At(u32 pos) { return VoskCon_GetPosVren(&w_.serverCon, pos); }
  // Collects for the creature at `userPos`; the ids in set order.
  Ids Collect(u32 userPos, u32 kind, u32 chosen, u16 move = 1, u32 flags = 0) {
    MoveParam param{};
    param.move = move;
    param.targetKind = kind;
    param.flags = flags;
    BtlVrenSet_Clear(&set_);
    result_ = CollectMoveTargets(flow_.get(), At(userPos), (u8)chosen, &param, &set_);
    Ids ids;
    for (u32 i = 0; i < BtlVrenSet_GetCount(&set_); i++) ids.push_back(GetVrenID(BtlVrenSet_Get(&set_, i)));
    return ids;
  }
  BtlVrenSet set_{};
  u32 result_ = 0;
};

struct KindCase {
  u32 kind, chosen;
  Ids targets;
  u32 result;
};

TEST_F(MoveTargets, SingleBattleRuleIgnoresTheChosenPosition) {
  Single();
  const KindCase cases[] = {
      {0, 0, {12}, 1},     {3, 0, {12}, 1}, {4, 0, {12}, 1}, {5, 0, {12}, 1}, {9, 0, {12}, 1}, {1, 1, {0}, 1},
      {7, 1, {0}, 1},      {8, 0, {0, 12}, 2}, {2, 0, {}, 0}, {6, 1, {}, 0},  {10, 1, {}, 0}, {11, 1, {}, 0},
      {12, 1, {}, 0},      {13, 1, {}, 0},
  };
  for (const KindCase &c : cases) {
    EXPECT_EQ(Collect(0, c.kind, c.chosen), c.targets) << "kind " << c.kind;
    EXPECT_EQ(result_, c.result) << "kind " << c.kind;
    EXPECT_EQ(flow_->firstTargetPos, c.targets.size() == 1 ? (c.targets[0] == 0 ? 0u : 1u) : (u32)BTL_POS_NONE)
        << "kind " << c.kind;
  }

  // A decided creature takes kinds 0 and 1; kind 13 has nothing else.
  gAnswers.decide = 0;
  EXPECT_EQ(Collect(0, 0, 1), (Ids{0}));
  EXPECT_EQ(Collect(0, 13, 1), (Ids{0}));
  gAnswers.decide = 12;
  EXPECT_EQ(Collect(0, 7, 0), (Ids{12}));
  // A fixed target raises no decision.
  gAnswers.decided = 0;
  EXPECT_EQ(Collect(0, 0, 1, 1, 1), (Ids{12}));
  EXPECT_EQ(gAnswers.decided, 0u);
}

TEST_F(MoveTargets, DoubleBattleRuleByKind) {
  Double();  // ids 0 (position 0) and 1 (2) against 12 (1) and 13 (3)
  const KindCase cases[] = {
      {0, 3, {13}, 1},  {3, 1, {12}, 1}, {1, 2, {1}, 1},  {1, 0, {0}, 1},        {2, 3, {1}, 1}, {4, 1, {1, 12, 13}, 3},
      {5, 1, {12, 13}, 2}, {7, 3, {0}, 1}, {6, 1, {}, 0}, {8, 1, {0, 1, 12, 13}, 4}, {10, 1, {}, 0}, {13, 1, {}, 0},
  };
  for (const KindCase &c : cases) {
    EXPECT_EQ(Collect(0, c.kind, c.chosen), c.targets) << "kind " << c.kind;
    EXPECT_EQ(result_, c.result) << "kind " << c.kind;
  }
  // A random foe: each of the two, over seeds.
  std::set<Ids> drawn;
  for (u64 seed = 1; seed <= 16; seed++) {
    Double();
    MATH_InitRand32(&seed_, seed);
    Reseed();
    drawn.insert(Collect(0, 9, 6));
  }
  EXPECT_EQ(drawn, (std::set<Ids>{{12}, {13}}));

  // A bait draws a redirectable move, never a chosen ally's or a kind-1 one.
  gAnswers.bait = 13;
  EXPECT_EQ(Collect(0, 0, 1), (Ids{13}));
  EXPECT_EQ(Collect(0, 1, 2), (Ids{1}));
  gAnswers.decide = 12;
  EXPECT_EQ(Collect(0, 13, 6), (Ids{13})) << "the decided creature is redirectable too";
  EXPECT_EQ(Collect(0, 7, 6), (Ids{12})) << "kind 7 takes the decided creature unredirected";
}

TEST_F(MoveTargets, TripleBattleReachesByAdjacency) {
  Triple();  // ids 0, 1, 2 at positions 0, 2, 4; ids 12, 13, 14 at 1, 3, 5
  // From a side position: the foe centre and the foe across, then the own centre.
  EXPECT_EQ(Collect(0, 4, 6), (Ids{13, 14, 1}));
  EXPECT_EQ(result_, 3u);
  EXPECT_EQ(Collect(0, 5, 6), (Ids{13, 14}));
  EXPECT_EQ(Collect(2, 5, 6), (Ids{12, 13, 14})) << "the centre reaches every foe";
  EXPECT_EQ(Collect(2, 4, 6), (Ids{12, 13, 14, 0, 2}));
  EXPECT_EQ(Collect(0, 8, 6), (Ids{0, 1, 2, 12, 13, 14}));
  EXPECT_EQ(result_, 6u);
  EXPECT_EQ(Collect(0, 2, 4), (Ids{2})) << "kind 2 takes the chosen position";
  std::set<Ids> drawn;
  for (u64 seed = 1; seed <= 24; seed++) {
    Triple();
    MATH_InitRand32(&seed_, seed);
    Reseed();
    drawn.insert(Collect(0, 9, 6));
  }
  EXPECT_EQ(drawn, (std::set<Ids>{{13}, {14}})) << "a random foe is an adjacent one";
}

TEST_F(MoveTargets, AFaintedChosenFoeGivesWayToALivingOne) {
  Double();
  SetHP(At(1), 0);
  EXPECT_EQ(Collect(0, 0, 1), (Ids{13}));
  EXPECT_EQ(result_, 1u);
  EXPECT_EQ(flow_->firstTargetPos, 1u) << "the single target's position is the one chosen";
  SetHP(At(3), 0);
  EXPECT_EQ(Collect(0, 0, 1), Ids{});
  EXPECT_EQ(result_, 0u);
  // Never away from an ally.
  SetHP(At(2), 0);
  EXPECT_EQ(Collect(0, 1, 2), (Ids{1}));
  EXPECT_EQ(result_, 0u);

  // Rotation has one front position: no retargeting.
  Make(BTL_KIND_TRAINER, BTL_STYLE_ROTATION, {{Member{}}, {Member{}}});
  SetHP(At(1), 0);
  EXPECT_EQ(Collect(0, 0, 1), (Ids{12}));
  EXPECT_EQ(result_, 0u);
}

TEST_F(MoveTargets, TripleRetargetingAtEqualDistanceTakesTheFoeWithLessHP) {
  // From the centre, the fainted foe centre (3) has living foes at 1 and 5,
  // both two positions away.
  for (u32 weaker : {1u, 5u}) {
    Triple();
    SetHP(At(3), 0);
    SetHP(At(weaker), 10);
    EXPECT_EQ(Collect(2, 0, 3), (Ids{GetVrenID(At(weaker))})) << "weaker at " << weaker;
  }
  // Unequal distance: the nearer one, whatever its HP.
  Triple();
  SetHP(At(1), 0);
  SetHP(At(5), 10);
  EXPECT_EQ(Collect(2, 0, 1), (Ids{13}));
}

TEST_F(MoveTargets, CurseAimsByItsKind) {
  Double();
  EXPECT_EQ(Collect(0, 7, 3, 174), (Ids{0}));
  // Kind 0 aimed at no position: another move takes nobody, Curse its
  // automatic target (its user's own position, for a user no ghost).
  EXPECT_EQ(Collect(0, 0, 6, 1), Ids{});
  EXPECT_EQ(Collect(0, 0, 6, 174), (Ids{0}));
  EXPECT_EQ(Collect(0, 0, 3, 174), (Ids{13})) << "a foe's position stays";
}

TEST(MoveTargetRecords, EffectivenessRecordAndActionMove) {
  u32 table[BTL_VRENS];
  EffectivenessTable_Init(table);
  EffectivenessTable_Set(table, 5, 2);
  EffectivenessTable_Set(table, 24, 2);
  for (u32 id = 0; id < BTL_VRENS; id++) EXPECT_EQ(EffectivenessTable_Get(table, (u8)id), id == 5 ? 2u : 6u);
  EXPECT_EQ(EffectivenessTable_GetValue(table, 31), 6u);
  EXPECT_EQ(BattleAction_GetMove(turnfix::Fight(559, 3)), 559u);
  EXPECT_EQ(BattleAction_GetMove(turnfix::Switch(1, 559)), 0u);
}

} // namespace btl_move_target_test
