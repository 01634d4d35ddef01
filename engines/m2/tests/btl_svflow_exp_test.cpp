// Fainting and experience: an ally's faint gives nothing, a foe's gives the
// player's front creature its experience and effort, three levels at once,
// level 100 with effort only, the forced faint and the highest foe level.
#include "flow_rig.h"

#include "m2/record.h"

namespace svflow_exp_test {

using namespace flowrig;

enum : u32 { LEAD = 0, SECOND = 1, FOE = 12, P_EXP = 8, P_LEVEL = 158, P_HP_EFFORT = 13, RECORD_EXP = 27 };

class Experience : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Start({{1, 20}, {1, 100}}, {{3, 30}}, BTL_KIND_WILD);
  }
  u32 ExpRecord() { return RecordGet((RecordBlock *)GameData_GetRecords(gd_), RECORD_EXP); }
};

TEST_F(Experience, AnAllysFaintGivesNothing) {
  EXPECT_FALSE(ServerControl_GainExpFromFainted(F(), V(SECOND)));
  EXPECT_TRUE(Cmds().empty());
}

TEST_F(Experience, AFoesFaintGivesTheFrontCreatureItsExperienceAndEffort) {
  const u32 exp = GetParty(V(LEAD), P_EXP), effort = GetParty(V(LEAD), P_HP_EFFORT);
  const u32 records = ExpRecord();
  // The kit's species 3: base experience 64, one hit-point effort point.
  const u32 gained = 64 * 30 / 7;
  EXPECT_TRUE(ServerControl_GainExpFromFainted(F(), V(FOE)));
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{M(90, 42, {LEAD, gained}), C(62, {LEAD, 1, 0, 0, 0, 0, 0}),
                                      C(69, {LEAD, gained})}));
  EXPECT_EQ(GetParty(V(LEAD), P_EXP), exp + gained);
  EXPECT_EQ(GetParty(V(LEAD), P_HP_EFFORT), effort + 1);
  EXPECT_EQ(ExpRecord(), records + gained);
}

TEST_F(Experience, ThreeLevelsComeAtOnceAndLevel100GetsEffortOnly) {
  BattleParty *party = GetPartyData(&con_, 0);
  const u32 exp = GetParty(V(LEAD), P_EXP);
  // The kit's growth table 0 is the cube of the level.
  const u32 toThree = 23 * 23 * 23 - exp;
  BtlExpEntry entries[6]{};
  entries[0] = {toThree + 5, 1, {0, 2, 0, 0, 0, 0}};
  entries[1] = {500, 0, {1, 0, 0, 0, 0, 0}};
  EXPECT_TRUE(ServerControl_GiveExp(F(), party, entries));
  EXPECT_EQ(GetParty(V(LEAD), P_LEVEL), 23u);
  EXPECT_EQ(GetParty(V(LEAD), P_EXP), exp + toThree + 5);
  EXPECT_EQ(GetParty(V(SECOND), P_LEVEL), 100u);
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{M(90, 43, {LEAD, toThree + 5}), C(62, {LEAD, 0, 2, 0, 0, 0, 0}),
                                      C(69, {LEAD, toThree + 5})}))
      << "the boosted message, and nothing for the creature at level 100";

  // Nobody to hand anything to.
  Clear();
  BtlExpEntry none[6]{};
  none[1] = {500, 0, {}};
  EXPECT_FALSE(ServerControl_GiveExp(F(), party, none));
  EXPECT_TRUE(Cmds().empty());
}

TEST_F(Experience, AForcedFaintZeroesHPAndRunsTheFaintCheck) {
  EXPECT_TRUE(ServerControl_FaintVoskel(F(), V(FOE)));
  EXPECT_TRUE(IsFainted(V(FOE)));
  const std::vector<Cmd> seen = Cmds();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], C(3, {FOE}));
  EXPECT_EQ(seen[1], C(67, {FOE, 0}));
  EXPECT_FALSE(ServerControl_FaintVoskel(F(), V(FOE))) << "a faint is processed once";
}

TEST_F(Experience, TheHighestFoeLevelCountsOnlyFoesOnTheField) {
  EXPECT_EQ(GetEnemyMaxLevel(F()), 30u);
  BtlPosVosk_RemoveVren(&F()->posTable, FOE);
  EXPECT_EQ(GetEnemyMaxLevel(F()), 1u) << "no foe on the field; the player's level-100 member doesn't count";
}

} // namespace svflow_exp_test
