// Weather, field effects, ability swaps and held items: which weather may
// replace which, the announcement, a field effect and its dependants, the
// swap that fails before any command and the one that works, an item use
// that no handler takes, and an item removed for good.
#include "flow_rig.h"

namespace svflow_field_test {

using namespace flowrig;

// Creature ids, passed to V() and compared with command arguments; the first foe's id is 12, not
// 1.
enum : u32 { LEAD = 0, FOE = 12 };

class FieldChanges : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Start({{1, 20}}, {{3, 20}});
  }
};

TEST_F(FieldChanges, OnlyANewWeatherOrALastingOneOverALimitedOneMayStart) {
  // A count of 255 turns marks lasting weather. The same weather is accepted only when it turns a
  // limited one into a lasting one: 2 with 5 turns gives way to 2 with 255, but not the reverse.
  struct Case {
    const char *what;
    u32 weather, turns, asked, askedTurns;
    BOOL allowed;
  } cases[] = {
      {"rain over limited rain", 2, 5, 2, 5, FALSE},
      {"lasting rain over limited rain", 2, 5, 2, 255, TRUE},
      {"lasting rain over lasting rain", 2, 255, 2, 255, FALSE},
      {"limited rain over lasting rain", 2, 255, 2, 5, FALSE},
      {"sun over rain", 2, 255, 1, 5, TRUE},
      {"sun on a clear field", 0, 0, 1, 5, TRUE},
      {"weather past the last", 0, 0, 5, 5, FALSE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Written straight into the field status, so each row starts from its own weather whatever the
    // row before left.
    FieldStatusSetWeather(c.weather, c.turns);
    EXPECT_EQ(ServerControl_ChangeWeatherCheck(F(), c.asked, c.askedTurns), c.allowed);
  }
  ServerControl_ChangeWeatherCore(F(), 4, 5);
  EXPECT_EQ(GetFieldWeather(), 4u);
  EXPECT_EQ(FieldStatusGetWeatherTurns(), 5u);
  // The queue is not cleared after the loop, so a single command here also shows that the checks
  // above queue nothing.
  EXPECT_EQ(Cmds(), std::vector<Cmd>{C(63, {4, 5})});
}

TEST_F(FieldChanges, AFieldEffectStartsOnceAndThenTakesMoreDependants) {
  const u32 bound = MakeConditionDependVosk(FOE);
  EXPECT_TRUE(ServerControl_FieldEffectCore(F(), 2, bound, TRUE));
  // Effect 2 is already running, so the TRUE makes this call add LEAD as a further dependant; with
  // FALSE, as in the next call, a running effect is refused.
  EXPECT_TRUE(ServerControl_FieldEffectCore(F(), 2, MakeConditionDependVosk(LEAD), TRUE));
  EXPECT_FALSE(ServerControl_FieldEffectCore(F(), 2, bound, FALSE));
  EXPECT_FALSE(ServerControl_FieldEffectCore(F(), 2, 1, TRUE)) << "a parameter bound to nobody";
  // The start carries the whole packed parameter, while the addition carries just the creature's
  // id. The two refused calls queue nothing.
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(33, {2, bound}), C(34, {2, LEAD})}));
}

TEST_F(FieldChanges, EqualAbilitiesFailBeforeAnyCommandAndOthersAreExchanged) {
  ChangeAbility(V(LEAD), 20);
  ChangeAbility(V(FOE), 20);
  BtlVrenSet targets{};
  BtlVrenSet_Add(&targets, V(FOE));
  ServerControl_SkillSwap(F(), V(LEAD), &targets);
  EXPECT_EQ(Cmds(), std::vector<Cmd>{M(90, 71)});
  // Bit 0 is still clear after a failed swap; the successful swap at the end sets it.
  EXPECT_EQ(F()->moveEffectState->flags & 1, 0);

  Clear();
  ChangeAbility(V(FOE), 121);
  ServerControl_SkillSwap(F(), V(LEAD), &targets);
  EXPECT_EQ(Cmds(), std::vector<Cmd>{M(90, 71)}) << "an ability that can't be swapped";

  Clear();
  ChangeAbility(V(FOE), 127);
  ServerControl_SkillSwap(F(), V(LEAD), &targets);
  // Command 74 gives the abilities as they are after the exchange: LEAD held 20 and now has 127,
  // FOE the other way round.
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(74, {LEAD, FOE, 127, 20}), M(91, 508, {LEAD}), C(88, {LEAD}), C(88, {FOE})}));
  EXPECT_EQ(GetBattleVrenStat(V(LEAD), BVS_BASE_ABILITY), 127);
  EXPECT_EQ(GetBattleVrenStat(V(FOE), BVS_BASE_ABILITY), 20);
  EXPECT_EQ(F()->moveEffectState->flags & 1, 1) << "the move took effect";
}

TEST_F(FieldChanges, AnItemNoHandlerTakesIsKeptAndItsSlotStaysEmpty) {
  SetParty(V(LEAD), 6, 150);
  EXPECT_FALSE(ServerControl_UseHeldItem(F(), V(LEAD)));
  EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), 150);
  EXPECT_EQ(Cmds(), std::vector<Cmd>{C(0)}) << "the reserved animation slot";
  Clear();
  // Only the position table changes; the creature still holds item 150, so its absence from the
  // field is what stops the use before a slot is reserved.
  BtlPosVosk_RemoveVren(&F()->posTable, LEAD);
  EXPECT_FALSE(ServerControl_UseHeldItem(F(), V(LEAD)));
  EXPECT_TRUE(Cmds().empty()) << "a creature off the field uses nothing";
}

TEST_F(FieldChanges, AnItemUsedUpIsRemovedForGood) {
  SetParty(V(LEAD), 6, 150);
  ServerControl_ChangeHeldItem(F(), V(LEAD), 0, TRUE);
  // With item 0 and TRUE, the item is cleared, the old item 150 is recorded as consumed, and turn
  // flag 8 is set.
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(30, {LEAD, 0}), C(23, {LEAD, 150}), C(27, {LEAD, 8})}));
  EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), 0);
  EXPECT_EQ(GetConsumedItem(V(LEAD)), 150);
  EXPECT_TRUE(GetAdditionalConditionFlag(V(LEAD), 15)) << "it lost its item";
  EXPECT_TRUE(GetTurnFlag(V(LEAD), 8));

  // A new item given is not a loss and nothing is consumed.
  Clear();
  ServerControl_ChangeHeldItem(F(), V(FOE), 151, FALSE);
  // FALSE leaves out the consumption record, and a nonzero new item leaves the loss flags alone,
  // so one command remains.
  EXPECT_EQ(Cmds(), std::vector<Cmd>{C(30, {FOE, 151})});
  EXPECT_FALSE(GetAdditionalConditionFlag(V(FOE), 15));
  EXPECT_EQ(GetBattleVrenHeldItem(V(FOE)), 151);
  EXPECT_EQ(ServerEvent_GetWeightRatio(F(), V(FOE)), 4096u);
}

} // namespace svflow_field_test
