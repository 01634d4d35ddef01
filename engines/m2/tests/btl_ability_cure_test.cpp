// The condition immunity and self-cure abilities: each guard refusing its
// condition at the condition check and saying so once per refusal; the cure
// on entry, on gaining the ability and after any creature's action, run
// through the cure command; Insomnia and Leaf Guard against drowsiness;
// Oblivious against move 445.
#include "btl_effect_log.h"
#include "flow_rig.h"

#include "m2/btl_ability_event.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_field.h"

namespace btl_ability_cure_test {

using namespace flowrig;
using effectlog::Popped;

// The ability names here are table rows, not ability numbers. Give adds 300 to get the number, so
// row 23 becomes ability 323.
enum : u32 {
  LEAD = 0,
  FOE = 12,
  LEAF_GUARD = 23, OBLIVIOUS = 31, LIMBER = 77, INSOMNIA = 78, INSOMNIA_2 = 79, OWN_TEMPO = 80, MAGMA_ARMOR = 81,
  WATER_VEIL = 82, IMMUNITY = 83,
};

using Records = std::vector<std::pair<u32, s32>>;

// Fixture that sends single events to the lead's ability and reduces the logged commands to a
// short list that can be compared whole.
class CureAbilities : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  void Begin() {
    Start({{1, 40}}, {{3, 40}});
    Popped().clear();
  }
  // Sets the ability and then registers its handlers, without running any entry or ability change
  // event. A test can therefore put a condition in place before the first chance to cure it.
  BattleEventItem *Give(u32 id, u32 row) {
    ChangeAbility(V(id), 300 + row);
    return AbilityEvent_AddItem(V(id));
  }
  // The condition check at the lead: whether it was refused.
  s32 Check(u32 condition) {
    // The fail flag goes in as 0 and is read back once the handlers have run, so 1 means that a
    // handler refused the condition.
    return effectlog::Raise(F(), EVENT_MOVE_CONDITION_CHECK_FAIL,
                            {{VAR_ATTACKER_ID, FOE}, {VAR_DEFENDER_ID, LEAD}, {VAR_CONDITION_ID, (s32)condition}, {VAR_FAIL_FLAG, 0}},
                            {}, {VAR_FAIL_FLAG})[0];
  }
  // Raises the event that follows a refused condition. The guards decide in Check but hand back
  // their message here, so the two are called in that order.
  void Failed(u32 condition) {
    effectlog::Raise(F(), EVENT_ADD_CONDITION_FAILED,
                     {{VAR_DEFENDER_ID, LEAD}, {VAR_ATTACKER_ID, FOE}, {VAR_CONDITION_ID, (s32)condition}}, {}, {});
  }
  // Turns each record into its type and one detail: the message number, the cured condition's
  // code, or 0 for other types. Comparing the whole list also checks the order and that nothing
  // extra was handed back.
  static Records Handed() {
    Records out;
    for (const std::vector<u8> &r : Popped()) {
      const u32 type = BtlHandlerWork_Type(reinterpret_cast<const BtlHandlerWorkHeader *>(r.data()));
      s32 detail = 0;
      if (type == EFFCMD_MESSAGE) detail = reinterpret_cast<const BtlEffMessage *>(r.data())->message.id;
      if (type == EFFCMD_CURE_CONDITION) detail = (s32)reinterpret_cast<const BtlEffCureCondition *>(r.data())->code;
      out.push_back({type, detail});
    }
    return out;
  }
};

// The full sequence for a spoken refusal: the message must lie between showing the pop-up and
// removing it.
Records Said(s32 message) {
  return {{EFFCMD_ABILITY_POPUP_ADD, 0}, {EFFCMD_MESSAGE, message}, {EFFCMD_ABILITY_POPUP_REMOVE, 0}};
}
Records Cured(u32 condition) {
  return {{EFFCMD_ABILITY_POPUP_ADD, 0}, {EFFCMD_CURE_CONDITION, (s32)condition}, {EFFCMD_ABILITY_POPUP_REMOVE, 0}};
}

TEST_F(CureAbilities, EachGuardRefusesOnlyItsConditionAndSaysSoOncePerRefusal) {
  struct Case {
    const char *what;
    u32 row, condition;
    bool refused;
    // Most guards share message 210, so only Own Tempo's case gives its own number.
    s32 message = 210;
  } cases[] = {
      {"limber, paralysis", LIMBER, COND_PARALYSIS, true},     {"limber, burn", LIMBER, COND_BURN, false},
      {"insomnia, sleep", INSOMNIA, COND_SLEEP, true},         {"insomnia, drowsiness", INSOMNIA, COND_YAWN, true},
      {"insomnia's second row", INSOMNIA_2, COND_SLEEP, true}, {"insomnia, poison", INSOMNIA, COND_POISON, false},
      {"magma armor, freeze", MAGMA_ARMOR, COND_FREEZE, true}, {"magma armor, drowsiness", MAGMA_ARMOR, COND_YAWN, false},
      {"water veil, burn", WATER_VEIL, COND_BURN, true},       {"immunity, poison", IMMUNITY, COND_POISON, true},
      {"immunity, paralysis", IMMUNITY, COND_PARALYSIS, false}, {"own tempo, confusion", OWN_TEMPO, COND_CONFUSION, true, 357},
      {"oblivious, attraction", OBLIVIOUS, COND_ATTRACT, true},  {"oblivious, confusion", OBLIVIOUS, COND_CONFUSION, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ASSERT_NE(Give(LEAD, c.row), nullptr);
    // The failure event is raised twice after one check, yet only one message may appear. The
    // second round shows that a new refusal is announced again, so the guard must not fall silent
    // for good after its first message.
    for (int refusal = 0; refusal < 2; refusal++) {
      Popped().clear();
      EXPECT_EQ(Check(c.condition), c.refused ? 1 : 0);
      Failed(c.condition);
      Failed(c.condition);
      EXPECT_EQ(Handed(), c.refused ? Said(c.message) : Records{}) << "refusal " << refusal;
    }
    // Another creature's condition is its own affair.
    EXPECT_EQ(effectlog::Raise(F(), EVENT_MOVE_CONDITION_CHECK_FAIL,
                               {{VAR_DEFENDER_ID, FOE}, {VAR_CONDITION_ID, (s32)c.condition}, {VAR_FAIL_FLAG, 0}}, {},
                               {VAR_FAIL_FLAG})[0],
              0);
  }
}

TEST_F(CureAbilities, ACreatureWithItsConditionIsCuredOnEntryOnGainingTheAbilityAndAfterAnyAction) {
  struct Case {
    const char *what;
    u32 row, condition;
    bool onGaining = true;  // Own Tempo cures on entry only
  } cases[] = {
      {"limber", LIMBER, COND_PARALYSIS},  {"insomnia", INSOMNIA, COND_SLEEP},   {"magma armor", MAGMA_ARMOR, COND_FREEZE},
      {"water veil", WATER_VEIL, COND_BURN}, {"immunity", IMMUNITY, COND_POISON}, {"own tempo", OWN_TEMPO, COND_CONFUSION, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Route 0 is the creature's entry, route 1 gaining the ability and route 2 the end of an
    // action.
    for (int route = 0; route < 3; route++) {
      Begin();
      Give(LEAD, c.row);
      // Writes the condition directly instead of going through the condition check, where this
      // same ability would refuse it.
      SetMoveCondition(V(LEAD), c.condition, MakeConditionPermanent());
      if (route == 0) {
        // The foe's entry comes first and must leave the lead uncured, so the cure that follows
        // can only come from the lead's own entry.
        ServerEvent_MemberIn(F(), V(FOE));
        EXPECT_TRUE(Handed().empty()) << "another's entry";
        ServerEvent_MemberIn(F(), V(LEAD));
      }
      if (route == 1) ServerEvent_ChangeAbilityAfter(F(), LEAD);
      if (route == 2) effectlog::Raise(F(), EVENT_ACTION_END, {{VAR_VREN_ID, FOE}}, {}, {});  // the foe's action
      // Only Own Tempo on route 1 expects no cure. Then the list must be empty and the condition
      // must still be there.
      const bool cures = route != 1 || c.onGaining;
      EXPECT_EQ(Handed(), cures ? Cured(c.condition) : Records{}) << "route " << route;
      EXPECT_EQ(CheckCondition(V(LEAD), c.condition), !cures) << "route " << route << ": the cure ran";
    }
  }
  // Nothing to cure: nothing shown.
  Begin();
  Give(LEAD, IMMUNITY);
  ServerEvent_MemberIn(F(), V(LEAD));
  effectlog::Raise(F(), EVENT_ACTION_END, {{VAR_VREN_ID, LEAD}}, {}, {});
  EXPECT_TRUE(Handed().empty());
}

TEST_F(CureAbilities, LeafGuardRefusesStatusesAndDrowsinessInSunOnly) {
  Give(LEAD, LEAF_GUARD);
  auto sleepPrevented = [&] {
    return effectlog::Raise(F(), EVENT_CHECK_SLEEP_PREVENTED, {{VAR_VREN_ID, LEAD}, {VAR_FAIL_FLAG, 0}}, {}, {VAR_FAIL_FLAG})[0];
  };
  // Without sun neither check is refused, which shows that the later refusals come from the
  // weather.
  EXPECT_EQ(Check(COND_BURN), 0);
  EXPECT_EQ(sleepPrevented(), 0);
  FieldStatusSetWeather(BTL_WEATHER_SUN, 5);
  // Condition 0 is refused along with the named ones, while confusion just below is let through.
  for (u32 c : std::initializer_list<u32>{COND_PARALYSIS, COND_SLEEP, COND_POISON, COND_YAWN, 0}) EXPECT_EQ(Check(c), 1) << c;
  EXPECT_EQ(Check(COND_CONFUSION), 0);
  EXPECT_EQ(sleepPrevented(), 1);
  Popped().clear();
  // The check has to be refused before the failure event, since the message belongs to a refusal
  // that has taken place.
  Check(COND_BURN);
  Failed(COND_BURN);
  EXPECT_EQ(Handed(), Said(210));
  // A status already there stays.
  SetMoveCondition(V(LEAD), COND_BURN, MakeConditionPermanent());
  // The sun is still up, and entry and the end of an action are moments at which the curing
  // abilities act. Leaf Guard must leave the burn alone at both.
  ServerEvent_MemberIn(F(), V(LEAD));
  effectlog::Raise(F(), EVENT_ACTION_END, {{VAR_VREN_ID, LEAD}}, {}, {});
  EXPECT_TRUE(CheckCondition(V(LEAD), COND_BURN));
}

TEST_F(CureAbilities, InsomniaKeepsDrowsinessFromEndingInSleepAndObliviousStopsMove445) {
  Give(LEAD, INSOMNIA);
  EXPECT_EQ(effectlog::Raise(F(), EVENT_CHECK_SLEEP_PREVENTED, {{VAR_VREN_ID, LEAD}, {VAR_FAIL_FLAG, 0}}, {}, {VAR_FAIL_FLAG})[0], 1);
  // A new battle removes Insomnia's handlers, so the answers below come from Oblivious alone.
  Begin();
  Give(LEAD, OBLIVIOUS);
  auto noEffect = [&](s32 move) {
    return effectlog::Raise(F(), EVENT_NO_EFFECT_CHECK_2,
                            {{VAR_ATTACKER_ID, FOE}, {VAR_DEFENDER_ID, LEAD}, {VAR_MOVE_ID, move}, {VAR_NO_EFFECT_FLAG, 0}}, {},
                            {VAR_NO_EFFECT_FLAG})[0];
  };
  // Move 444 is the control: the neighbouring number must pass without a refusal or a message.
  EXPECT_EQ(noEffect(444), 0);
  EXPECT_TRUE(Handed().empty());
  EXPECT_EQ(noEffect(445), 1);
  // The message comes from the check itself here, with no separate failure event as the condition
  // guards need.
  EXPECT_EQ(Handed(), Said(210));
}

} // namespace btl_ability_cure_test
