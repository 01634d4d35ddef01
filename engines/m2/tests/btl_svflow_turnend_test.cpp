// The turn-end phases: a sandstorm's last turn and its damage with the
// spared types, a weather faint's second effect, the condition phase that
// stops when the battle is decided, the link battles' support heal, and a
// field effect's end.
#include "flow_rig.h"

#include "m2/app_params.h"

namespace svflow_turnend_test {

using namespace flowrig;

// Runs single turn-end phases on a small battle and compares the queued commands, then runs two
// calls of the whole turn end to check that it can pause and resume. Start sets up the parties, F
// and V reach the flow and its creatures, and C and M build the expected commands and messages.
// Weather and field effects are set through calls without a flow, and each phase counts them down
// as it runs.
enum : u32 { LEAD = 0, FOE = 12, SAND = 4 };

class TurnEnd : public FlowRig {
 protected:
  // Species 701 is a ground type; 1 and 3 are not.
  void SetUp() override {
    FlowRig::SetUp();
    Start({{1, 20}}, {{3, 20}});
  }
  // Fills one of the flow's own sets with the creatures sorted by speed and returns it. The set
  // belongs to the flow and has to be filled again after a new Start.
  BtlVrenSet *Order() {
    BtlVrenSet *set = F()->targetSets[1];
    StoreBattleVrensSpeedOrder(F(), set);
    return set;
  }
  u32 MaxHP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVS_MAX_HP); }
};

TEST_F(TurnEnd, TheSandstormsLastTurnIsAnnouncedAndHurtsNobody) {
  // With one turn left, the phase counts the weather down to zero before any damage is dealt.
  FieldStatusSetWeather(SAND, 1);
  const u32 hp = (u32)GetBattleVrenStat(V(LEAD), BVS_HP);
  EXPECT_FALSE(ServerControl_TurnCheckWeather(F(), Order()));
  EXPECT_EQ(Cmds(), std::vector<Cmd>{C(64, {SAND})});
  EXPECT_EQ(GetFieldWeather(), 0u);
  EXPECT_EQ((u32)GetBattleVrenStat(V(LEAD), BVS_HP), hp);
}

TEST_F(TurnEnd, ASandstormHurtsEveryCreatureButTheSparedTypes) {
  for (u32 foe : {3u, 701u}) {
    SCOPED_TRACE(testing::Message() << "foe species " << foe);
    Start({{1, 20}}, {{foe, 20}});
    FieldStatusSetWeather(SAND, 3);
    BtlVrenSet *order = Order();
    std::vector<Cmd> want;
    // The expected commands are built by walking the same speed order as the phase, so the test
    // doesn't depend on which creature is faster.
    for (u32 i = 0; i < BtlVrenSet_GetCount(order); i++) {
      const u32 id = GetVrenID(BtlVrenSet_Get(order, i));
      if (id == FOE && foe == 701) continue;
      want.insert(want.end(), {M(91, 396, {id}), C(77, {id == FOE ? 1u : 0u, 656}), C(1, {id, MaxHP(id) / 16}),
                               C(65, {id})});
    }
    want.push_back(C(76, {597}));
    EXPECT_FALSE(ServerControl_TurnCheckWeather(F(), order));
    EXPECT_EQ(Cmds(), want);
    EXPECT_EQ(FieldStatusGetWeatherTurns(), 2u);
  }
}

TEST_F(TurnEnd, AWeatherFaintShowsTheEffectOnceForItAndOnceAfterTheLoop) {
  FieldStatusSetWeather(SAND, 3);
  // The foe is left with 1 HP, so the sandstorm's sixteenth makes it faint.
  SetParty(V(FOE), 160, 1);
  ServerControl_TurnCheckWeather(F(), Order());
  const std::vector<Cmd> seen = Cmds();
  // The first 76 comes before the fatal HP command and the second follows the loop, where a turn
  // without faints has only the latter.
  EXPECT_TRUE(Holds(seen, {M(91, 396, {FOE}), C(77, {1, 656}), C(76, {597}), C(1, {FOE, MaxHP(FOE) / 16}), C(76, {597})}));
  EXPECT_TRUE(IsFainted(V(FOE)));
  EXPECT_EQ(BtlFaintRec_GetCount(&F()->faintRec, 0), 1u);
}

TEST_F(TurnEnd, TheConditionPhaseStopsWhenTheBattleIsDecidedAndStillReportsItsSteps) {
  // The kit's list starts with burn, then poison: the burned foe faints at the first step.
  SetMoveCondition(V(FOE), 4, 1);
  SetParty(V(FOE), 160, 1);
  SetMoveCondition(V(LEAD), 5, 1);
  const u32 hp = (u32)GetBattleVrenStat(V(LEAD), BVS_HP);
  BtlVrenSet *order = Order();
  // The report packs six ids and 31 fills the unused places. With two creatures on the field, four
  // entries stay at 31.
  u8 ids[6] = {31, 31, 31, 31, 31, 31};
  for (u32 i = 0; i < BtlVrenSet_GetCount(order); i++) ids[i] = GetVrenID(BtlVrenSet_Get(order, i));
  ServerControl_TurnCheckConditions(F(), order);
  EXPECT_TRUE(IsFainted(V(FOE)));
  EXPECT_EQ((u32)GetBattleVrenStat(V(LEAD), BVS_HP), hp) << "poison's step never came";
  // In command 21 the 2 is the number of creatures and the 1 is the number of steps run before the
  // battle was decided.
  EXPECT_TRUE(Holds(Cmds(), {C(77, {1, 600}), C(1, {FOE, MaxHP(FOE) / 8}), M(91, 261, {FOE}),
                             C(21, {2, 1, BtlCalc_PackVrenIDs(ids)})}));

  // Undecided, both steps run and each creature takes its eighth.
  Start({{1, 20}}, {{3, 20}});
  SetMoveCondition(V(FOE), 4, 1);
  SetMoveCondition(V(LEAD), 5, 1);
  ServerControl_TurnCheckConditions(F(), Order());
  EXPECT_TRUE(Holds(Cmds(), {C(77, {1, 600}), C(1, {FOE, MaxHP(FOE) / 8}), M(91, 261, {FOE}),
                             C(77, {0, 599}), C(1, {LEAD, MaxHP(LEAD) / 8}), M(91, 243, {LEAD})}));
  EXPECT_EQ(Cmds().back().cmd, 21u);
  EXPECT_EQ(Cmds().back().args[1], 35u) << "a step for each of the list's 35 conditions";
}

TEST_F(TurnEnd, TheSupportHealPicksOnlyAMemberBelowFullHP) {
  Start({{1, 20}, {1, 20}, {1, 20}}, {{3, 20}});
  CommPlayerSupport *support = CommPlayerSupport_Create(0);
  setup_->commPlayerSupport = support;
  support->kind = 1;
  SetParty(V(1), 160, 3);
  const u32 max = MaxHP(1);
  ServerControl_CommPlayerSupportHeal(F());
  // The heal adds half the maximum HP to what is left, here 3, and does not fill the member up.
  EXPECT_EQ((u32)GetBattleVrenStat(V(1), BVS_HP), 3 + max / 2);
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(2, {1, max / 2}), M(90, 83, {4, 1})})) << "off the field: no gauge";
  EXPECT_EQ(CommPlayerSupport_GetType(support), 3u);
  // Used: never again.
  Clear();
  // The member is hurt again so that the silence below comes from the spent support and not from a
  // lack of need.
  SetParty(V(1), 160, 3);
  ServerControl_CommPlayerSupportHeal(F());
  EXPECT_TRUE(Cmds().empty());
  // The setup's pointer is cleared before the test frees the object it created, so that nothing
  // keeps a pointer to freed memory.
  setup_->commPlayerSupport = nullptr;
  CommPlayerSupport_Free(support);
}

TEST_F(TurnEnd, AFieldEffectsEndIsAnnounced) {
  // The turns start at bit 3, so this effect has one turn and the next has two. The first call
  // ends kind 7 and leaves kind 3 with one turn for the second call.
  ASSERT_TRUE(FieldStatusAddEffect(7, 2 | 1 << 3));
  ASSERT_TRUE(FieldStatusAddEffect(3, 2 | 2 << 3));
  ServerControl_TurnCheckFieldEffects(F());
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{M(90, 181), C(36, {7}), C(47, {0})}));
  Clear();
  ServerControl_TurnCheckFieldEffects(F());
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(36, {3}), C(47, {0})})) << "kind 3 ends silently";
}

// Through the flow's own turn end: experience handed out in the weather
// phase pauses it, and the next call goes on with the phase after.
TEST_F(TurnEnd, AWeatherFaintsExperiencePausesTheTurnEndWhichResumesAtTheNextPhase) {
  // A second foe in reserve keeps the battle undecided when the first one faints, so the turn end
  // has phases left to resume.
  Start({{1, 20}}, {{3, 20}, {3, 20}});
  BtlServerFlow *flow = BtlServerFlow_Create(nullptr, &work_, &con_, &queue_, 0, 0);
  BtlPosVosk_SetVren(&flow->posTable, 0, LEAD, &con_);
  BtlPosVosk_SetVren(&flow->posTable, 1, FOE, &con_);
  FieldStatusSetWeather(SAND, 3);
  SetParty(V(FOE), 160, 1);
  // A trainer's: 64 x 20 / 5 x 1.5 = 384, level 20 against 20 adds one.
  const u32 gained = 385;
  // TRUE means the turn end has paused, and turnEndStep keeps the place to go on from. The caller
  // must call again until it returns FALSE, which also sets the step back to 0.
  EXPECT_TRUE(ServerControl_TurnCheck(flow));
  EXPECT_EQ(flow->turnEndStep, 2);
  std::vector<Cmd> seen = Cmds();
  EXPECT_EQ(seen.front(), C(86));
  EXPECT_TRUE(Holds(seen, {M(91, 396, {FOE}), C(76, {597}), M(90, 42, {LEAD, gained}), C(62, {LEAD, 1, 0, 0, 0, 0, 0}),
                           C(69, {LEAD, gained})}));
  EXPECT_EQ(seen.back(), C(69, {LEAD, gained})) << "the turn end stops after the experience";

  Clear();
  EXPECT_FALSE(ServerControl_TurnCheck(flow));
  seen = Cmds();
  for (const Cmd &c : seen) EXPECT_NE(c.cmd, 86u) << "the weather phase doesn't run again";
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().cmd, 21u) << "the condition phase comes first";
  EXPECT_TRUE(Holds(seen, {C(47, {0}), C(46, {LEAD})}));
  EXPECT_EQ(flow->turnCount, 1u);
  EXPECT_EQ(flow->turnEndStep, 0);
  // The weather went from 3 to 2 over both calls. Running its phase twice would have left 1.
  EXPECT_EQ(FieldStatusGetWeatherTurns(), 2u);
  BtlServerFlow_Delete(flow);
}

} // namespace svflow_turnend_test
