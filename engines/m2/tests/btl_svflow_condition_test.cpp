// Conditions reaching a battle creature: each refusal rule with its code and
// message, the silent refusal of the damage path, the application's display
// with its gauge code and effect, the frozen form change, and the added-
// condition roll's chance.
#include <functional>

#include "flow_rig.h"

namespace svflow_condition_test {

using namespace flowrig;

enum : u32 { LEAD = 0, FOE = 12, GRASS_FOE = 13 };

class Conditions : public FlowRig {
 protected:
  // Species 1 is a fighting type, 3 a poison type, 700 poison and grass.
  void SetUp() override {
    FlowRig::SetUp();
    Start({{1, 20}, {1, 20}}, {{3, 20}, {700, 20}});
  }
};

TEST_F(Conditions, EachRefusalRuleGivesItsCodeAndMessage) {
  // A prepared condition holds the permanent value 1, which is in force.
  struct Case {
    const char *what;
    u32 target, condition;
    std::function<void(BattleVren *)> prepare;
    u32 weather, mode, code;
    std::vector<Cmd> shown;
  } cases[] = {
      {"asleep again", LEAD, 2, [](BattleVren *v) { SetMoveCondition(v, 2, 1); }, 0, 0, 1, {M(91, 315, {LEAD})}},
      {"confused again", LEAD, 6, [](BattleVren *v) { SetMoveCondition(v, 6, 1); }, 0, 0, 1, {M(91, 354, {LEAD})}},
      {"heal block again", LEAD, 15, [](BattleVren *v) { SetMoveCondition(v, 15, 1); }, 0, 0, 1, {M(91, 24, {LEAD})}},
      {"attracted again", LEAD, 7, [](BattleVren *v) { SetMoveCondition(v, 7, 1); }, 0, 0, 1, {M(90, 71)}},
      {"the quiet condition again", LEAD, 20, [](BattleVren *v) { SetMoveCondition(v, 20, 1); }, 0, 0, 1, {}},
      {"sleep on a poisoned one", LEAD, 2, [](BattleVren *v) { SetMoveCondition(v, 5, 1); }, 0, 0, 3, {M(90, 71)}},
      {"freeze under sun", LEAD, 3, nullptr, 1, 0, 3, {M(90, 71)}},
      {"poison on a poison type", FOE, 5, nullptr, 0, 0, 2, {M(91, 210, {FOE})}},
      {"seeding on a grass type", GRASS_FOE, 18, nullptr, 0, 0, 2, {M(91, 210, {GRASS_FOE})}},
      {"drowsiness on a burned one", LEAD, 14, [](BattleVren *v) { SetMoveCondition(v, 4, 1); }, 0, 0, 3, {M(90, 71)}},
      {"suppressing ability 121", LEAD, 16, [](BattleVren *v) { ChangeAbility(v, 121); }, 0, 0, 3, {M(90, 71)}},
      {"a major status over another in mode 1", LEAD, 2, [](BattleVren *v) { SetMoveCondition(v, 5, 1); }, 0, 1, 0,
       {}},
      {"asleep again in mode 2", LEAD, 2, [](BattleVren *v) { SetMoveCondition(v, 2, 1); }, 0, 2, 0, {}},
      {"freeze on a clear day", LEAD, 3, nullptr, 0, 0, 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Start({{1, 20}, {1, 20}}, {{3, 20}, {700, 20}});
    BattleVren *t = V(c.target);
    if (c.prepare) c.prepare(t);
    FieldStatusSetWeather(c.weather, 5);
    EXPECT_EQ(AddConditionCheckFailOverwrite(F(), t, c.condition, 0, c.mode), c.code);
    EXPECT_TRUE(Cmds().empty()) << "the check itself shows nothing";
    const BOOL refused = ServerControl_AddConditionCheckFail(F(), t, V(FOE), c.condition, 0, c.mode, TRUE);
    EXPECT_EQ(refused, c.code != 0);
    EXPECT_EQ(Cmds(), c.shown);
    EXPECT_EQ((F()->flowFlags & FLOWF_FAIL_SHOWN) != 0, !c.shown.empty()) << "the failure-shown flag";
  }
}

TEST_F(Conditions, ADamagingMoveIsRefusedSilentlyAndAStatusMoveWithTheMessage) {
  EXPECT_FALSE(ServerControl_MoveConditionCore(F(), V(LEAD), V(FOE), 40, 5, 0, FALSE));
  EXPECT_TRUE(Cmds().empty());
  EXPECT_FALSE(F()->flowFlags & FLOWF_FAIL_SHOWN);
  EXPECT_FALSE(ServerControl_MoveConditionCore(F(), V(LEAD), V(FOE), 40, 5, 0, TRUE));
  EXPECT_EQ(Cmds(), std::vector<Cmd>{M(91, 210, {FOE})});
  EXPECT_FALSE(CheckCondition(V(FOE), 5));
}

TEST_F(Conditions, AnAddedConditionIsShownWithItsGaugeCodeEffectAndMessage) {
  const u32 param = 2 | 3 << 3;
  EXPECT_TRUE(ServerControl_MoveConditionCore(F(), V(FOE), V(LEAD), 40, 2, param, TRUE));
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(15, {LEAD, 2, param}), C(53, {LEAD, 2}), C(77, {0, 598}),
                                      M(91, 306, {LEAD})}));
  EXPECT_EQ(GetBattleVrenStatus(V(LEAD)), 2u);

  // A new major status replaces the old one; the worsening poison shows code 6.
  Clear();
  const u32 worsening = 121;  // the permanent value capped at 15: bad poison
  ServerControl_AddCondition(F(), V(LEAD), V(FOE), 5, worsening, FALSE, TRUE, nullptr);
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(15, {LEAD, 5, worsening}), C(53, {LEAD, 6}), C(77, {0, 599})}));
  EXPECT_EQ(GetBattleVrenStatus(V(LEAD)), 5u);
  EXPECT_FALSE(CheckCondition(V(LEAD), 2));

  // A move condition has no gauge code; confusion its own effect.
  Clear();
  ServerControl_AddCondition(F(), V(FOE), V(LEAD), 6, 0, FALSE, TRUE, nullptr);
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(15, {FOE, 6, 0}), C(77, {1, 603})}));
}

TEST_F(Conditions, FreezingTheFormOfSpecies492ReturnsItToForm0BeforeTheEvents) {
  Start({{1, 20}}, {{492, 20}});
  SetParty(V(FOE), 111, 1);
  ASSERT_EQ(GetBattleVrenStat(V(FOE), BVS_FORM), 1);
  ServerControl_AddCondition(F(), V(FOE), V(LEAD), 3, 0, TRUE, TRUE, nullptr);
  EXPECT_EQ(GetBattleVrenStat(V(FOE), BVS_FORM), 0);
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(15, {FOE, 3, 0}), C(53, {FOE, 3}), C(77, {1, 601}), M(91, 288, {FOE}),
                                      C(79, {FOE, 0}), M(91, 222, {FOE})}));
  // Other forms, and other conditions, keep the form.
  Clear();
  SetParty(V(FOE), 111, 1);
  CureCondition(V(FOE));
  ServerControl_AddCondition(F(), V(FOE), V(LEAD), 4, 0, FALSE, TRUE, nullptr);
  EXPECT_EQ(GetBattleVrenStat(V(FOE), BVS_FORM), 1);
}

TEST_F(Conditions, TheAddedConditionRollFollowsTheMovesChance) {
  u8 *r = MoveRecord(40);
  r[8] = 4;  // burn
  for (u32 chance : {0u, 30u, 100u}) {
    r[10] = (u8)chance;
    for (u64 seed = 1; seed <= 20; seed++) {
      SCOPED_TRACE(testing::Message() << "chance " << chance << " seed " << seed);
      Seed(seed);
      const bool hits = Draws({100})[0] < chance;
      u32 param = 77;
      EXPECT_EQ(ServerEvent_CheckMoveAddCondition(F(), 40, V(LEAD), V(FOE), &param), hits ? 4u : 0u);
      EXPECT_EQ(param != 77, hits) << "the parameter comes with the condition only";
    }
  }
  // The handlers' own condition adds nothing when no handler picks one.
  r[8] = 0xFF;
  r[9] = 0xFF;
  r[10] = 100;
  u32 param = 0;
  EXPECT_EQ(ServerEvent_CheckMoveAddCondition(F(), 40, V(LEAD), V(FOE), &param), 0u);
  EXPECT_FALSE(ServerControl_MoveConditionCore(F(), V(LEAD), V(FOE), 40, 0xFFFF, 0, TRUE));
  EXPECT_TRUE(Cmds().empty());
}

} // namespace svflow_condition_test
