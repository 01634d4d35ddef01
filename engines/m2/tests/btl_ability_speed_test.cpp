// The speed, order, accuracy, critical-hit and weight abilities: each list's
// handlers through the events they answer, with what they change; Quick Feet
// and Stall through the flow's own speed and order reads; Unburden through a
// held item's change; Slow Start's announcement, halving and turn count.
#include "btl_effect_log.h"
#include "flow_rig.h"

#include "m2/btl_ability_event.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_field.h"
#include "m2/btl_svflow_services.h"

namespace btl_ability_speed_test {

using namespace flowrig;
using effectlog::Of;
using effectlog::Popped;

// LEAD and ALLY are the two creatures Begin puts on the first side and FOE is the single one on
// the other. The ability names are table rows, not ability ids, so they have to go through Give
// before the battle code can use them.
enum : u32 {
  LEAD = 0,
  ALLY = 1,  // the lead's bench member: its side, not in front
  FOE = 12,
  MOVE = 280,
  // The kit's ability of a table row is 300 + the row.
  SWIFT_SWIM = 40, CHLOROPHYLL = 41, TANGLED_FEET = 43, QUICK_FEET = 44, BATTLE_ARMOR = 46, BATTLE_ARMOR_2 = 47,
  SUPER_LUCK = 48, COMPOUND_EYES = 52, SAND_VEIL = 62, SNOW_CLOAK = 63, UNAWARE = 72, SLOW_START = 99, STALL = 102,
  UNBURDEN = 112, HEAVY_METAL = 122, LIGHT_METAL = 123, SAND_RUSH = 139, WONDER_SKIN = 140, PRANKSTER = 151,
  VICTORY_STAR = 155,
  RAIN = BTL_WEATHER_RAIN, SUN = BTL_WEATHER_SUN, HAIL = BTL_WEATHER_HAIL, SAND = BTL_WEATHER_SANDSTORM,
};

// The fixture gives the tests one running battle with no ability handler added by the fixture
// itself; a test adds what it needs through Give. SlowStart builds on it and adds an action list
// and ratio reads.
class SpeedAbilities : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  // Loops call this again before each case, so that an ability, condition or item of the previous
  // case cannot colour the next. The log is cleared last because whatever the start itself writes
  // is not under test.
  void Begin() {
    Start({{1, 40}, {1, 40}}, {{3, 40}});
    Popped().clear();
  }
  // The ability has to be changed first: AbilityEvent_AddItem is handed just the creature, so the
  // row can reach it only through that creature. No entry or ability-change event is raised here,
  // which lets a test look at a handler that is installed but not yet announced. Row 44, for
  // example, becomes ability 344.
  BattleEventItem *Give(u32 id, u32 row) {
    ChangeAbility(V(id), 300 + row);
    return AbilityEvent_AddItem(V(id));
  }
  // This does not empty the log, so a count covers everything since the last clear. Tests that
  // count in stages clear it themselves.
  static std::vector<BtlEffMessage> Messages() { return Of<BtlEffMessage>(EFFCMD_MESSAGE); }
};

// One handler's answer: the lead holds the row's ability; the event is
// raised with the variables given (the ratio at 1.0 with the flow's limits)
// and one variable read back.
struct Case {
  const char *what;
  u32 row, event;
  // These are set in the order given, inside a variable frame that lasts for the one case.
  std::vector<std::pair<u32, s32>> vars;
  // The weather goes on the field itself; 0 stands for none. The second value names the variable
  // compared with the expected one after the event.
  u32 weather, read;
  s32 want;
  // This goes into the move's record, while accuracy() puts its category into an event variable.
  // The Prankster cases give no such variable, so for them this field tells a status move (0) from
  // a damaging one (1).
  u32 category = 1;  // of the move the case names
  u32 condition = 0;  // on the lead
};

// Each ability has cases where it should act and mostly also one where a single thing is off: the
// wrong weather, the wrong side, or a missing status. The second kind expects the starting value
// back, which shows that the handler checks its owner and its condition.
TEST_F(SpeedAbilities, EachHandlerChangesItsVariableOnlyForItsOwnerAndCondition) {
  // The weight cases use these two lists as well, since that event also names its creature through
  // VAR_VREN_ID.
  const std::vector<std::pair<u32, s32>> leadSpeed = {{VAR_VREN_ID, LEAD}};
  const std::vector<std::pair<u32, s32>> foeSpeed = {{VAR_VREN_ID, FOE}};
  // Here the foe attacks the ability's owner, and in byLead the owner attacks. Running one ability
  // with both lists shows which side of a move it answers for.
  const std::vector<std::pair<u32, s32>> atLead = {{VAR_ATTACKER_ID, FOE}, {VAR_DEFENDER_ID, LEAD}};
  const std::vector<std::pair<u32, s32>> byLead = {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}};
  // The first list is taken by value, so adding to it leaves the shared base lists as they were
  // for the next case.
  auto with = [](std::vector<std::pair<u32, s32>> v, std::vector<std::pair<u32, s32>> more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  // The fail flag starts at 0, so reading 1 afterwards means that a handler refused the damage.
  // The weather is passed as a variable too and matches the field's weather in the cases below. A
  // damage of 0 checks that nothing is refused when there is nothing to stop.
  const auto weatherHit = [&](u32 weather, s32 damage) {
    return with(leadSpeed, {{VAR_WEATHER, (s32)weather}, {VAR_DAMAGE, damage}, {VAR_FAIL_FLAG, 0}});
  };
  // Category 0 is a status move and 1 a damaging one. Wonder Skin is read back through the
  // accuracy itself, the other accuracy abilities through the ratio, which leaves the accuracy
  // variable alone.
  const auto accuracy = [&](const std::vector<std::pair<u32, s32>> &who, s32 category, s32 acc) {
    return with(who, {{VAR_MOVE_ID, MOVE}, {VAR_MOVE_CATEGORY, category}, {VAR_MOVE_ACCURACY, acc}});
  };
  // Ratios count 4096 as 1.0: 8192 doubles, 6144 is one and a half, 2048 halves, 3277 is 0.8
  // (3276.8 rounded), 5325 is 1.3 and 4506 is 1.1. Two cases start above a byte on purpose:
  // critical stage 0x102 plus one is 0x103 and has to read 3, and priority 0x107 plus one is 0x108
  // and has to read 8, so the handlers work on the low byte. For Unaware, 6 is the level stage
  // that the opponent's 8 or 9 is put back to.
  const Case cases[] = {
      {"swift swim in rain", SWIFT_SWIM, EVENT_CALCULATE_SPEED, leadSpeed, RAIN, VAR_RATIO, 8192},
      {"swift swim in sun", SWIFT_SWIM, EVENT_CALCULATE_SPEED, leadSpeed, SUN, VAR_RATIO, 4096},
      {"swift swim, the foe's speed", SWIFT_SWIM, EVENT_CALCULATE_SPEED, foeSpeed, RAIN, VAR_RATIO, 4096},
      {"chlorophyll in sun", CHLOROPHYLL, EVENT_CALCULATE_SPEED, leadSpeed, SUN, VAR_RATIO, 8192},
      {"chlorophyll in rain", CHLOROPHYLL, EVENT_CALCULATE_SPEED, leadSpeed, RAIN, VAR_RATIO, 4096},
      {"sand rush in sandstorm", SAND_RUSH, EVENT_CALCULATE_SPEED, leadSpeed, SAND, VAR_RATIO, 8192},
      {"sand rush in hail", SAND_RUSH, EVENT_CALCULATE_SPEED, leadSpeed, HAIL, VAR_RATIO, 4096},
      {"quick feet without a status", QUICK_FEET, EVENT_CALCULATE_SPEED, leadSpeed, 0, VAR_RATIO, 4096},
      {"quick feet, poisoned", QUICK_FEET, EVENT_CALCULATE_SPEED, leadSpeed, 0, VAR_RATIO, 6144, 1, COND_POISON},
      {"sand rush keeps sandstorm off", SAND_RUSH, EVENT_CHECK_WEATHER_DAMAGE, weatherHit(SAND, 5), SAND, VAR_FAIL_FLAG, 1},
      {"sand veil keeps sandstorm off", SAND_VEIL, EVENT_CHECK_WEATHER_DAMAGE, weatherHit(SAND, 5), SAND, VAR_FAIL_FLAG, 1},
      {"sand veil, hail's damage", SAND_VEIL, EVENT_CHECK_WEATHER_DAMAGE, weatherHit(HAIL, 5), HAIL, VAR_FAIL_FLAG, 0},
      {"sand veil, no damage to stop", SAND_VEIL, EVENT_CHECK_WEATHER_DAMAGE, weatherHit(SAND, 0), SAND, VAR_FAIL_FLAG, 0},
      {"snow cloak keeps hail off", SNOW_CLOAK, EVENT_CHECK_WEATHER_DAMAGE, weatherHit(HAIL, 5), HAIL, VAR_FAIL_FLAG, 1},
      {"snow cloak, sandstorm's damage", SNOW_CLOAK, EVENT_CHECK_WEATHER_DAMAGE, weatherHit(SAND, 5), SAND, VAR_FAIL_FLAG, 0},
      {"sand veil evades in sandstorm", SAND_VEIL, EVENT_GET_MOVE_ACCURACY, accuracy(atLead, 1, 100), SAND, VAR_RATIO, 3277},
      {"sand veil in sun", SAND_VEIL, EVENT_GET_MOVE_ACCURACY, accuracy(atLead, 1, 100), SUN, VAR_RATIO, 4096},
      {"sand veil as the attacker", SAND_VEIL, EVENT_GET_MOVE_ACCURACY, accuracy(byLead, 1, 100), SAND, VAR_RATIO, 4096},
      {"snow cloak evades in hail", SNOW_CLOAK, EVENT_GET_MOVE_ACCURACY, accuracy(atLead, 1, 100), HAIL, VAR_RATIO, 3277},
      {"compound eyes attacking", COMPOUND_EYES, EVENT_GET_MOVE_ACCURACY, accuracy(byLead, 1, 100), 0, VAR_RATIO, 5325},
      {"compound eyes defending", COMPOUND_EYES, EVENT_GET_MOVE_ACCURACY, accuracy(atLead, 1, 100), 0, VAR_RATIO, 4096},
      {"tangled feet, confused", TANGLED_FEET, EVENT_GET_MOVE_ACCURACY, accuracy(atLead, 1, 100), 0, VAR_RATIO, 2048, 1, COND_CONFUSION},
      {"tangled feet, clear-headed", TANGLED_FEET, EVENT_GET_MOVE_ACCURACY, accuracy(atLead, 1, 100), 0, VAR_RATIO, 4096},
      {"victory star, its own move", VICTORY_STAR, EVENT_GET_MOVE_ACCURACY, accuracy(byLead, 1, 100), 0, VAR_RATIO, 4506},
      {"victory star, an ally's move", VICTORY_STAR, EVENT_GET_MOVE_ACCURACY,
       accuracy({{VAR_ATTACKER_ID, ALLY}, {VAR_DEFENDER_ID, FOE}}, 1, 100), 0, VAR_RATIO, 4506},
      {"victory star, the foe's move", VICTORY_STAR, EVENT_GET_MOVE_ACCURACY, accuracy(atLead, 1, 100), 0, VAR_RATIO, 4096},
      {"wonder skin, a sure status move", WONDER_SKIN, EVENT_GET_MOVE_ACCURACY, accuracy(atLead, 0, 100), 0, VAR_MOVE_ACCURACY, 50},
      {"wonder skin, accuracy 51", WONDER_SKIN, EVENT_GET_MOVE_ACCURACY, accuracy(atLead, 0, 51), 0, VAR_MOVE_ACCURACY, 50},
      {"wonder skin, accuracy 50", WONDER_SKIN, EVENT_GET_MOVE_ACCURACY, accuracy(atLead, 0, 50), 0, VAR_MOVE_ACCURACY, 50},
      {"wonder skin, accuracy 40", WONDER_SKIN, EVENT_GET_MOVE_ACCURACY, accuracy(atLead, 0, 40), 0, VAR_MOVE_ACCURACY, 40},
      {"wonder skin, a damaging move", WONDER_SKIN, EVENT_GET_MOVE_ACCURACY, accuracy(atLead, 1, 100), 0, VAR_MOVE_ACCURACY, 100},
      {"wonder skin, its own move", WONDER_SKIN, EVENT_GET_MOVE_ACCURACY, accuracy(byLead, 0, 100), 0, VAR_MOVE_ACCURACY, 100},
      {"unaware attacking: evasion", UNAWARE, EVENT_CHECK_HIT,
       with(byLead, {{VAR_ACCURACY_STAGE, 8}, {VAR_EVASION_STAGE, 9}}), 0, VAR_EVASION_STAGE, 6},
      {"unaware attacking: accuracy kept", UNAWARE, EVENT_CHECK_HIT,
       with(byLead, {{VAR_ACCURACY_STAGE, 8}, {VAR_EVASION_STAGE, 9}}), 0, VAR_ACCURACY_STAGE, 8},
      {"unaware defending: accuracy", UNAWARE, EVENT_CHECK_HIT,
       with(atLead, {{VAR_ACCURACY_STAGE, 8}, {VAR_EVASION_STAGE, 9}}), 0, VAR_ACCURACY_STAGE, 6},
      {"unaware defending: evasion kept", UNAWARE, EVENT_CHECK_HIT,
       with(atLead, {{VAR_ACCURACY_STAGE, 8}, {VAR_EVASION_STAGE, 9}}), 0, VAR_EVASION_STAGE, 9},
      {"unaware defending: attack stages", UNAWARE, EVENT_ATTACKER_POWER_PREV, with(atLead, {{VAR_GENERAL_FLAG, 0}}), 0, VAR_GENERAL_FLAG, 1},
      {"unaware attacking: own attack stages", UNAWARE, EVENT_ATTACKER_POWER_PREV, with(byLead, {{VAR_GENERAL_FLAG, 0}}), 0, VAR_GENERAL_FLAG, 0},
      {"unaware attacking: defense stages", UNAWARE, EVENT_DEFENDER_GUARD_PREV, with(byLead, {{VAR_GENERAL_FLAG, 0}}), 0, VAR_GENERAL_FLAG, 1},
      {"unaware defending: own defense stages", UNAWARE, EVENT_DEFENDER_GUARD_PREV, with(atLead, {{VAR_GENERAL_FLAG, 0}}), 0, VAR_GENERAL_FLAG, 0},
      {"super luck attacking", SUPER_LUCK, EVENT_CHECK_CRITICAL, with(byLead, {{VAR_CRIT_STAGE, 0x102}}), 0, VAR_CRIT_STAGE, 3},
      {"super luck defending", SUPER_LUCK, EVENT_CHECK_CRITICAL, with(atLead, {{VAR_CRIT_STAGE, 1}}), 0, VAR_CRIT_STAGE, 1},
      {"battle armor defending", BATTLE_ARMOR, EVENT_CHECK_CRITICAL, with(atLead, {{VAR_FAIL_FLAG, 0}}), 0, VAR_FAIL_FLAG, 1},
      {"battle armor's second row", BATTLE_ARMOR_2, EVENT_CHECK_CRITICAL, with(atLead, {{VAR_FAIL_FLAG, 0}}), 0, VAR_FAIL_FLAG, 1},
      {"battle armor attacking", BATTLE_ARMOR, EVENT_CHECK_CRITICAL, with(byLead, {{VAR_FAIL_FLAG, 0}}), 0, VAR_FAIL_FLAG, 0},
      {"heavy metal", HEAVY_METAL, EVENT_GET_WEIGHT_RATIO, leadSpeed, 0, VAR_RATIO, 8192},
      {"heavy metal, the foe's weight", HEAVY_METAL, EVENT_GET_WEIGHT_RATIO, foeSpeed, 0, VAR_RATIO, 4096},
      {"light metal", LIGHT_METAL, EVENT_GET_WEIGHT_RATIO, leadSpeed, 0, VAR_RATIO, 2048},
      {"prankster, a status move", PRANKSTER, EVENT_GET_MOVE_PRIORITY,
       {{VAR_ATTACKER_ID, LEAD}, {VAR_MOVE_ID, MOVE}, {VAR_MOVE_PRIORITY, 0x107}}, 0, VAR_MOVE_PRIORITY, 8, 0},
      {"prankster, a damaging move", PRANKSTER, EVENT_GET_MOVE_PRIORITY,
       {{VAR_ATTACKER_ID, LEAD}, {VAR_MOVE_ID, MOVE}, {VAR_MOVE_PRIORITY, 7}}, 0, VAR_MOVE_PRIORITY, 7, 1},
      {"prankster, the foe's move", PRANKSTER, EVENT_GET_MOVE_PRIORITY,
       {{VAR_ATTACKER_ID, FOE}, {VAR_MOVE_ID, MOVE}, {VAR_MOVE_PRIORITY, 7}}, 0, VAR_MOVE_PRIORITY, 7, 0},
      {"stall", STALL, EVENT_CHECK_SPECIAL_PRIORITY, {{VAR_VREN_ID, LEAD}, {VAR_SPECIAL_PRIORITY, 1}}, 0, VAR_SPECIAL_PRIORITY, 0},
      {"stall, the foe's order", STALL, EVENT_CHECK_SPECIAL_PRIORITY, {{VAR_VREN_ID, FOE}, {VAR_SPECIAL_PRIORITY, 1}}, 0, VAR_SPECIAL_PRIORITY, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    // Byte 2 of the record holds the move's category. It is written for each case, including those
    // that do not look at it, so no case depends on what an earlier one left there.
    MoveRecord(MOVE)[2] = (u8)c.category;
    // The call is made for weather 0 too, so a case that wants no weather states it rather than
    // relying on the restart.
    FieldStatusSetWeather(c.weather, 5);
    if (c.condition) SetMoveCondition(V(LEAD), c.condition, MakeConditionPermanent());
    // A null here would mean that the row has no handlers. Without this check the cases that
    // expect an unchanged value would pass for the wrong reason.
    ASSERT_NE(Give(LEAD, c.row), nullptr);
    // The frame keeps the case's variables apart from any others; the Pop below must match it, and
    // the result has to be read before that Pop.
    BattleEventVar_Push();
    for (auto [id, v] : c.vars) BattleEventVar_SetValue(id, v);
    // The ratio starts at 1.0 and is held between 410, about 0.1, and 0x20000, which is 32.0. It
    // is set for each case, also for events that do not use it, so one loop can serve them all.
    BattleEventVar_SetMulValue(VAR_RATIO, 4096, 410, 0x20000);
    BattleEvent_CallHandlers(F(), c.event);
    EXPECT_EQ(BattleEventVar_GetValue(c.read), c.want);
    BattleEventVar_Pop();
    // The whole log is checked, not just its messages: these handlers answer through variables
    // alone and should queue no command of any kind.
    EXPECT_TRUE(Popped().empty()) << "nothing said";
  }
}

// The three speeds are read from one battle in a fixed order: healthy, then paralysed, then
// paralysed with the ability. The ability has to come last, or the middle reading would not show
// the slowing that it takes away.
TEST_F(SpeedAbilities, QuickFeetLeavesOffTheParalysisQuarterInTheFlowsSpeed) {
  const u32 base = BtlServerFlow_CalcSpeed(F(), V(LEAD), FALSE);
  // Speeds are whole numbers, so a tiny base could round in a way that hides the slowing. Above 3
  // a quarter is still at least 1 and clearly below the base.
  ASSERT_GT(base, 3u);
  SetMoveCondition(V(LEAD), COND_PARALYSIS, MakeConditionPermanent());
  const u32 quarter = BtlServerFlow_CalcSpeed(F(), V(LEAD), FALSE);
  EXPECT_LT(quarter, base) << "paralysis slows without the ability";
  Give(LEAD, QUICK_FEET);
  // The expected value is worked from the healthy speed. With a base of 40 it is 60; had the
  // quarter stayed in, it would be about 15.
  EXPECT_EQ(BtlServerFlow_CalcSpeed(F(), V(LEAD), FALSE), fixed_round(base, 6144));
}

// Stall's rewrite comes after any of the default priority, however slow its
// rival: the first rewrite of the order holds.
TEST_F(SpeedAbilities, StallActsLastUnlessAnEarlierHandlerRewroteTheOrder) {
  Give(LEAD, STALL);
  EXPECT_EQ(ServerEvent_CheckSpecialPriority(F(), V(LEAD)), 0u);
  static const BattleEventHandlerRow first[] = {
      {EVENT_CHECK_SPECIAL_PRIORITY, [](BattleEventItem *, BtlServerFlow *, u8, s32 *) {
         BattleEventVar_RewriteValue(VAR_SPECIAL_PRIORITY, 2);
       }}};
  // It is added after Stall and runs before it all the same, because the handler priority decides
  // and not the order of adding. 999 is just an id outside the rows used here.
  ASSERT_NE(BattleEvent_AddItem(EVENT_FACTOR_ABILITY, 999, ABILITY_HANDLER_PRI_DEFAULT, 0, FOE, first, 1), nullptr);
  // Stall would have written 0. Reading 2 shows that the foe's handler came first and that the
  // second rewrite was turned away.
  EXPECT_EQ(ServerEvent_CheckSpecialPriority(F(), V(LEAD)), 2u);
}

// One handler serves both rounds; only the variables are set up afresh. The first round shows the
// cut to 50, the second the same cut refused.
TEST_F(SpeedAbilities, WonderSkinLeavesAnAccuracyAnotherHandlerRewrote) {
  Give(LEAD, WONDER_SKIN);
  for (bool taken : {false, true}) {
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, FOE);
    BattleEventVar_SetValue(VAR_DEFENDER_ID, LEAD);
    BattleEventVar_SetValue(VAR_MOVE_CATEGORY, 0);
    // The variable takes a single rewrite after this. Setting it as a plain value would let a
    // later handler overwrite an earlier one, and the test would lose its point.
    BattleEventVar_SetRewriteOnceValue(VAR_MOVE_ACCURACY, 100);
    // 90 is chosen above 50, so Wonder Skin would want to cut it. Had it been 40, the result would
    // be the same with or without the rule.
    if (taken) BattleEventVar_RewriteValue(VAR_MOVE_ACCURACY, 90);
    BattleEvent_CallHandlers(F(), EVENT_GET_MOVE_ACCURACY);
    EXPECT_EQ(BattleEventVar_GetValue(VAR_MOVE_ACCURACY), taken ? 90 : 50);
    BattleEventVar_Pop();
  }
}

// The steps build on one another in a single battle: hold an item, lose it, gain another, lose
// that. Each speed is compared with the one read at the start.
TEST_F(SpeedAbilities, UnburdenDoublesSpeedOnceItsItemIsGoneWhileItHoldsNone) {
  const u32 base = BtlServerFlow_CalcSpeed(F(), V(LEAD), FALSE);
  // The item is placed directly and before the ability is given, so the handler does not take it
  // for a change.
  SetItem(V(LEAD), 1);
  Give(LEAD, UNBURDEN);
  EXPECT_EQ(BtlServerFlow_CalcSpeed(F(), V(LEAD), FALSE), base);
  // The flow's own item change is used here because the handler has to hear of the loss; item 0
  // means none.
  ServerControl_ChangeHeldItem(F(), V(LEAD), 0, TRUE);
  EXPECT_EQ(BtlServerFlow_CalcSpeed(F(), V(LEAD), FALSE), base * 2);
  // The bonus depends on two things, an item having been lost and none being held now. Taking item
  // 2 breaks just the second, which is why the next loss can double the speed again.
  ServerControl_ChangeHeldItem(F(), V(LEAD), 2, FALSE);
  EXPECT_EQ(BtlServerFlow_CalcSpeed(F(), V(LEAD), FALSE), base) << "a new item pauses it";
  ServerControl_ChangeHeldItem(F(), V(LEAD), 0, TRUE);
  EXPECT_EQ(BtlServerFlow_CalcSpeed(F(), V(LEAD), FALSE), base * 2) << "and losing that one brings it back";

  // Without an item to lose, taking "none" sets nothing.
  Begin();
  // The speed is read again because the battle was restarted and the comparison should not lean on
  // the earlier one.
  const u32 again = BtlServerFlow_CalcSpeed(F(), V(LEAD), FALSE);
  Give(LEAD, UNBURDEN);
  ServerControl_ChangeHeldItem(F(), V(LEAD), 0, TRUE);
  EXPECT_EQ(BtlServerFlow_CalcSpeed(F(), V(LEAD), FALSE), again);
}

class SlowStart : public SpeedAbilities {
 protected:
  // This turn's action list: the lead's word, or none.
  void Acted(s32 action) {
    F()->actionCount = 0;
    if (action < 0) return;
    F()->actionOrder[0] = BtlFlowActionEntry{V(LEAD), (u32)action, 0, 0, 1, 0};
    F()->actionCount = 1;
  }
  // This raises the turn-end event for the lead and nothing else. The action list stays as it is,
  // so calling it several times counts the same action once per call.
  void TurnEnd() { effectlog::Raise(F(), EVENT_TURN_CHECK, {{VAR_VREN_ID, LEAD}}, {}, {}); }
  // An untouched ratio comes back as 4096, so a halving reads 2048.
  s32 SpeedRatio() { return effectlog::Raise(F(), EVENT_CALCULATE_SPEED, {{VAR_VREN_ID, LEAD}}, {VAR_RATIO}, {VAR_RATIO})[0]; }
  // The category is passed through the move's record, since the event carries the move's id but no
  // category. Here 1 is physical and 2 special.
  s32 AttackRatio(u32 category) {
    MoveRecord(MOVE)[2] = (u8)category;
    return effectlog::Raise(F(), EVENT_ATTACKER_POWER, {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_MOVE_ID, MOVE}},
                            {VAR_RATIO}, {VAR_RATIO})[0];
  }
};

// The test follows the handler's four work words from entry to rotation. Word 0 marks that the
// announcement was made, and word 1 counts turns, as the next test shows.
TEST_F(SlowStart, EntryAnnouncesWithItsPopUpAndHalvesSpeedAndPhysicalAttack) {
  BattleEventItem *item = Give(LEAD, SLOW_START);
  EXPECT_EQ(SpeedRatio(), 4096) << "nothing before the announcement";
  ServerEvent_MemberIn(F(), V(FOE));
  EXPECT_TRUE(Messages().empty()) << "another creature's entry";
  ServerEvent_MemberIn(F(), V(LEAD));
  auto said = Messages();
  ASSERT_EQ(said.size(), 1u);
  // The start is announced with the ability's pop-up; the message that ends the halving comes
  // without one.
  EXPECT_TRUE(said[0].header.bits & EFFCMD_FLAG_POPUP);
  EXPECT_EQ(said[0].message.id, 496);
  EXPECT_EQ(said[0].message.args[0], LEAD);
  // After the entry words 0 and 3 hold 1, while words 1 and 2 are still 0.
  for (u32 w = 0; w < 4; w++) EXPECT_EQ(item->work[w], (s32)(w == 0 || w == 3)) << "word " << w;
  EXPECT_EQ(SpeedRatio(), 2048);
  EXPECT_EQ(AttackRatio(1), 2048);
  EXPECT_EQ(AttackRatio(2), 4096) << "a special move";

  // Gaining the ability announces it the same way.
  Popped().clear();
  // Word 0 is already 1 here and the message still comes, so entry and gaining the ability speak
  // regardless of the mark. The rotation below is where the mark keeps it quiet.
  ServerEvent_ChangeAbilityAfter(F(), LEAD);
  EXPECT_EQ(Messages().size(), 1u);
  // A rotation wakes it without a second word; one never announced speaks.
  Popped().clear();
  ServerEvent_RotationIn(F());
  EXPECT_TRUE(Messages().empty());
  // Clearing the mark by hand stands for a creature that was never announced, without having to
  // build a second battle.
  item->work[0] = 0;
  ServerEvent_RotationIn(F());
  EXPECT_EQ(Messages().size(), 1u);
}

// The turns that do not count are run first and must leave the count at 0; only then does the
// counted run begin. Mixing them would hide which action moved the count.
TEST_F(SlowStart, OnlyTurnsItActedInCountAndTheFifthEndsTheHalving) {
  BattleEventItem *item = Give(LEAD, SLOW_START);
  ServerEvent_MemberIn(F(), V(LEAD));
  // The entry message is dropped so that the counts below see nothing but the message that ends
  // the effect.
  Popped().clear();
  Acted(-1);
  TurnEnd();  // came in mid-turn: no entry
  Acted((s32)(BTL_ACTION_SWITCH | 1u << 4));
  TurnEnd();  // a switch does not count
  Acted((s32)(BTL_ACTION_ROTATION | 1u << 4));
  TurnEnd();  // a rotation entry is no action
  EXPECT_EQ(item->work[1], 0);
  Acted((s32)(BTL_ACTION_FIGHT | 1u << 7));
  // The fight action stays in the list, so four turn ends count four acted turns and stop one
  // short of the end.
  for (int turn = 1; turn <= 4; turn++) TurnEnd();
  EXPECT_EQ(item->work[1], 4);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(SpeedRatio(), 2048);
  // The fifth count ends the effect: the ratio goes from 2048 back to 4096 at this call and not a
  // turn later.
  TurnEnd();
  auto said = Messages();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_FALSE(said[0].header.bits & EFFCMD_FLAG_POPUP);
  EXPECT_EQ(said[0].message.id, 499);
  EXPECT_EQ(said[0].message.args[0], LEAD);
  EXPECT_EQ(SpeedRatio(), 4096);
  EXPECT_EQ(AttackRatio(1), 4096);
  // The log was not cleared, so a total of 1 still means the earlier message alone, and the count
  // stays at 5 instead of going to 6.
  TurnEnd();
  EXPECT_EQ(Messages().size(), 1u) << "finished: no more counting";
  EXPECT_EQ(item->work[1], 5);
}

} // namespace btl_ability_speed_test
