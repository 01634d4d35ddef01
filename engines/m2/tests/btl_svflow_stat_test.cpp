// Stat stage changes: a move raising five stats with one at its top, the
// limits' messages only when asked, a substitute that stops a foe's change
// but not the creature's own, the stages really moved, the chance roll and
// the serials.
#include "flow_rig.h"

namespace svflow_stat_test {

using namespace flowrig;

enum : u32 { LEAD = 0, FOE = 12, MOVE = 40 };

class StatStages : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Start({{1, 20}}, {{3, 20}});
  }
  // The move's stat-change entries: (stat, volume) pairs.
  void Entries(std::vector<std::pair<u8, s8>> entries) {
    u8 *r = MoveRecord(MOVE);
    for (u32 i = 0; i < 3; i++) {
      r[21 + i] = i < entries.size() ? entries[i].first : 0;
      r[24 + i] = i < entries.size() ? (u8)entries[i].second : 0;
    }
  }
  BOOL Apply(u32 attacker, u32 target, BOOL showFailure) {
    MoveParam param{};
    param.move = MOVE;
    return ServerControl_ApplyMoveStatChanges(F(), &param, V(attacker), V(target), showFailure);
  }
};

TEST_F(StatStages, RaisingFiveStatsWithAttackAtItsTopRaisesTheOtherFour) {
  Entries({{10, 1}});
  for (BOOL show : {FALSE, TRUE}) {
    SCOPED_TRACE(show ? "failures shown" : "failures silent");
    Start({{1, 20}}, {{3, 20}});
    BattleVren_RaiseStatStage(V(LEAD), 1, 6);
    EXPECT_TRUE(Apply(LEAD, LEAD, show));
    std::vector<Cmd> want;
    if (show) want.push_back(M(91, 153, {LEAD, 1}));
    for (u32 s = 2; s <= 5; s++) {
      want.push_back(C(9, {LEAD, s, 1}));
      want.push_back(C(55, {LEAD, s, 1}));
      want.push_back(M(91, 27, {LEAD, s, 1}));
    }
    EXPECT_EQ(Cmds(), want);
    EXPECT_EQ((F()->flowFlags & FLOWF_FAIL_SHOWN) != 0, show);
    for (u32 s = 1; s <= 5; s++) EXPECT_EQ(GetBattleVrenStat(V(LEAD), s), s == 1 ? 12 : 7);
  }
}

TEST_F(StatStages, TheStagesReallyMovedAreReportedAndALoweringIsAlwaysAnnounced) {
  Entries({{2, -3}, {3, 2}});
  BattleVren_LowerStatStage(V(FOE), 2, 5);  // defense at 1: only one stage left
  BattleVren_RaiseStatStage(V(FOE), 3, 5);  // special attack at 11
  EXPECT_TRUE(Apply(LEAD, FOE, FALSE));
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(10, {FOE, 2, 1}), C(56, {FOE, 2, 1}), M(91, 90, {FOE, 2, 1}),
                                      C(9, {FOE, 3, 1}), C(55, {FOE, 3, 1}), M(91, 27, {FOE, 3, 1})}));
  EXPECT_EQ(GetBattleVrenStat(V(FOE), 2), 0);
  EXPECT_EQ(GetBattleVrenStat(V(FOE), 3), 12);
  // Both at their limits now: nothing changes, and the result says so.
  Clear();
  EXPECT_FALSE(Apply(LEAD, FOE, TRUE));
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{M(91, 174, {FOE, 2}), M(91, 153, {FOE, 3})}));
}

TEST_F(StatStages, ASubstituteStopsAFoesChangeButNotTheCreaturesOwn) {
  Entries({{1, -1}});
  BattleVren_SetSubstituteHP(V(FOE), 10);
  EXPECT_FALSE(Apply(LEAD, FOE, FALSE));
  EXPECT_TRUE(Cmds().empty()) << "silent as a damaging move's chance effect";
  EXPECT_FALSE(Apply(LEAD, FOE, TRUE));
  EXPECT_EQ(Cmds(), std::vector<Cmd>{M(91, 210, {FOE})});
  EXPECT_EQ(GetBattleVrenStat(V(FOE), 1), 6);

  Clear();
  Entries({{1, 2}});
  BattleVren_SetSubstituteHP(V(LEAD), 10);
  EXPECT_TRUE(Apply(LEAD, LEAD, TRUE));
  EXPECT_EQ(GetBattleVrenStat(V(LEAD), 1), 8);
}

TEST_F(StatStages, TheChanceRollAndTheSerials) {
  u8 *r = MoveRecord(MOVE);
  MoveParam param{};
  param.move = MOVE;
  for (u32 chance : {0u, 40u, 100u}) {
    r[27] = (u8)chance;
    for (u64 seed = 1; seed <= 12; seed++) {
      Seed(seed);
      const bool hits = Draws({100})[0] < chance;
      EXPECT_EQ(ServerEvent_RollStatDropEffectChance(F(), &param, V(LEAD), V(FOE)), hits)
          << "chance " << chance << " seed " << seed;
    }
  }
  const u32 a = ServerControl_NextSerial(F()), b = ServerControl_NextSerial(F());
  EXPECT_NE(a, b);
  F()->serialNo = 0xFFFFFFFFu;
  EXPECT_EQ(ServerControl_NextSerial(F()), 1u) << "0 is never handed out";
}

} // namespace svflow_stat_test
