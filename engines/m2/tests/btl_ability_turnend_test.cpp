// Turn-end, switch-out and held-item abilities: the cures and their rolls,
// Poison Heal, Bad Dreams' one pop-up, Harvest by the weather, Pickup taking
// only this turn's items, Natural Cure's silent cure, Regenerator's third,
// Truant's alternation, Sticky Hold's two refusals, and Poison Heal in a real
// turn's end.
#include "ability_battle_rig.h"
#include "btl_effect_log.h"
#include "flow_rig.h"

#include "m2/btl_ability_event.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_field.h"

namespace btl_ability_turnend_test {

using namespace flowrig;
using effectlog::Of;
using effectlog::Popped;
using effectlog::Raise;

// The ability names are table rows that Give turns into ability ids. Most tests put the ability on
// the foe, so the lead is free to be the sleeper, the attacker or the one whose item is used up.
enum : u32 {
  LEAD = 0,
  FOE = 12,
  ROW_POISON_HEAL = 33, ROW_SHED_SKIN = 42, ROW_NATURAL_CURE = 67, ROW_TRUANT = 96, ROW_STICKY_HOLD = 107,
  ROW_BAD_DREAMS = 110, ROW_PICKUP = 111, ROW_HARVEST = 132, ROW_REGENERATOR = 137,
};

class TurnEndAbilities : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  void Begin() {
    Start({{1, 40}}, {{3, 40}});
    Popped().clear();
  }
  BattleEventItem *Give(u32 id, u32 row) {
    ChangeAbility(V(id), abilityrig::RowAbility(row));
    return AbilityEvent_AddItem(V(id));
  }
  // For events whose effect shows in the log or on the creature; Read is the one to use when the
  // answer comes back in a variable.
  void Event(u32 event, std::initializer_list<std::pair<u32, s32>> values = {}) { Raise(F(), event, values, {}, {}); }
  s32 Read(u32 event, std::initializer_list<std::pair<u32, s32>> values, u32 var) {
    return Raise(F(), event, values, {}, {var})[0];
  }
  u32 HP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_HP); }
  u32 MaxHP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_MAX_HP); }
  void Poison(u32 id) { SetMoveCondition(V(id), COND_POISON, MakeConditionPermanent()); }
  // A seed whose next roll under 100 is below the chance (or not).
  void SeedRoll(u32 chance, bool succeed) {
    for (u64 s = 1;; s++) {
      Seed(s);
      // Draws looks ahead without using up the roll, so the handler that runs next gets the very
      // number tested here.
      if ((Draws({100})[0] < chance) == succeed) return;
    }
  }
  // The first berry the item data names is taken, so the test is not tied to one id. It returns 0
  // when there is none, and the caller has to check for that.
  static u16 Berry() {
    for (u16 i = 1; i < 639; i++)
      if (QVL_ItemIsBerry(i)) return i;
    return 0;
  }
  // This counts records by the type in their header, which suits the pop-up commands where nothing
  // but their number matters.
  static u32 Count(u32 type) {
    u32 n = 0;
    for (const auto &r : Popped())
      if (BtlHandlerWork_Type(reinterpret_cast<const BtlHandlerWorkHeader *>(r.data())) == type) n++;
    return n;
  }
  std::vector<BtlEffMessage> Messages() { return Of<BtlEffMessage>(EFFCMD_MESSAGE); }
};

TEST_F(TurnEndAbilities, ShedSkinRollsOnlyForAStatusAndCuresItOnASuccess) {
  struct Case {
    const char *what;
    // The healthy case is given a winning roll, so the missing status is the one thing that can
    // stop the cure.
    bool poisoned, roll, cures;
  } cases[] = {
      {"poisoned, the roll succeeds", true, true, true},
      {"poisoned, the roll fails", true, false, false},
      {"healthy", false, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ASSERT_NE(Give(FOE, ROW_SHED_SKIN), nullptr);
    if (c.poisoned) Poison(FOE);
    // The seed comes after all the setup, so a roll used there cannot move the one that was
    // picked. A roll below 33 is a success.
    SeedRoll(33, c.roll);
    const std::vector<u32> next = Draws({100});
    // The lead's turn check must not set off the foe's ability. If it did, it would cure early or
    // use up the chosen roll.
    Event(EVENT_TURN_CHECK, {{VAR_VREN_ID, LEAD}});
    Event(EVENT_TURN_CHECK, {{VAR_VREN_ID, FOE}});
    auto cure = Of<BtlEffCureCondition>(EFFCMD_CURE_CONDITION);
    ASSERT_EQ(cure.size(), c.cures ? 1u : 0u);
    if (!c.poisoned) {
      // An equal preview before and after means that the generator did not move.
      EXPECT_EQ(Draws({100}), next) << "a healthy creature makes no roll";
    }
    if (!c.cures) continue;
    EXPECT_EQ(cure[0].code, 36u);
    EXPECT_EQ(cure[0].ids[0], FOE);
    EXPECT_EQ(cure[0].header.bits & (EFFCMD_FLAG_POPUP | EFFCMD_FLAG_USER_ALIVE), EFFCMD_FLAG_POPUP | EFFCMD_FLAG_USER_ALIVE);
    EXPECT_EQ(GetBattleVrenStatus(V(FOE)), (u32)STATUS_NONE);
  }
}

TEST_F(TurnEndAbilities, PoisonHealTurnsPoisonDamageIntoAnEighthHealed) {
  ASSERT_NE(Give(FOE, ROW_POISON_HEAL), nullptr);
  // The foe is hurt first so that there is room to heal; at full hit points the gain could not be
  // seen. The exact check below needs an eighth to be no more than these 20.
  HPSub(V(FOE), 20);
  const u32 before = HP(FOE);
  // Burn damage has to pass through as it came in, which shows that the handler looks at the
  // condition and not just at its owner.
  EXPECT_EQ(Read(EVENT_CONDITION_DAMAGE, {{VAR_VREN_ID, FOE}, {VAR_CONDITION_ID, COND_BURN}, {VAR_DAMAGE, 5}}, VAR_DAMAGE), 5);
  EXPECT_TRUE(Popped().empty());
  // The damage becomes 0 and the healing comes as a command of its own. Its size follows from the
  // maximum and not from the 9 passed in: a maximum of 100 gives 12.
  EXPECT_EQ(Read(EVENT_CONDITION_DAMAGE, {{VAR_VREN_ID, FOE}, {VAR_CONDITION_ID, COND_POISON}, {VAR_DAMAGE, 9}}, VAR_DAMAGE), 0);
  auto heal = Of<BtlEffRecoverHP>(EFFCMD_RECOVER_HP);
  ASSERT_EQ(heal.size(), 1u);
  EXPECT_EQ(heal[0].amount, MaxHP(FOE) / 8);
  EXPECT_EQ(HP(FOE), before + MaxHP(FOE) / 8);
}

// The events are raised in stages: nobody asleep, then a sleeper but the wrong creature named,
// then the owner named. Only the last may do anything.
TEST_F(TurnEndAbilities, BadDreamsHurtsASleepingOpponentInsideOnePopUp) {
  ASSERT_NE(Give(FOE, ROW_BAD_DREAMS), nullptr);
  Event(EVENT_TURN_CHECK, {{VAR_VREN_ID, FOE}});
  EXPECT_TRUE(Popped().empty()) << "nobody asleep: no pop-up either";
  SetMoveCondition(V(LEAD), COND_SLEEP, BtlCalc_MakeStatusCondition(COND_SLEEP));
  const u32 before = HP(LEAD);
  Event(EVENT_TURN_CHECK, {{VAR_VREN_ID, 31}});
  EXPECT_TRUE(Popped().empty()) << "the raise about nobody";
  Event(EVENT_TURN_CHECK, {{VAR_VREN_ID, FOE}});
  auto d = Of<BtlEffDamage>(EFFCMD_DAMAGE);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].target, LEAD);
  EXPECT_EQ(d[0].amount, MaxHP(LEAD) / 8);
  EXPECT_EQ(d[0].message.id, 484);
  // The damage carries no pop-up bit because the pop-up is added and removed by separate commands
  // around it. With a bit on each hit, several sleepers would bring up several.
  EXPECT_FALSE(d[0].header.bits & EFFCMD_FLAG_POPUP);
  EXPECT_EQ(Count(EFFCMD_ABILITY_POPUP_ADD), 1u);
  EXPECT_EQ(Count(EFFCMD_ABILITY_POPUP_REMOVE), 1u);
  EXPECT_EQ(HP(LEAD), before - MaxHP(LEAD) / 8);
}

TEST_F(TurnEndAbilities, HarvestRestoresAConsumedBerryAlwaysInSunAndOnHalfTheRollsOtherwise) {
  const u16 berry = Berry();
  ASSERT_NE(berry, 0) << "the kit has a berry";
  struct Case {
    const char *what;
    u32 weather;
    bool roll;
    // Both items use 0 for none: nothing used up, or an empty hand.
    u16 consumed, held;
    bool restores;
  } cases[] = {
      {"sun", 1, false, berry, 0, true},
      {"no sun, the roll succeeds", 0, true, berry, 0, true},
      {"no sun, the roll fails", 0, false, berry, 0, false},
      {"holding an item", 1, true, berry, 440, false},
      {"nothing consumed", 1, true, 0, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ASSERT_NE(Give(FOE, ROW_HARVEST), nullptr);
    FieldStatusSetWeather(c.weather, 255);
    if (c.consumed) ConsumeItem(V(FOE), c.consumed);
    // This comes after the berry is used up, so that the foe ends up holding exactly what the case
    // says.
    SetItem(V(FOE), c.held);
    SeedRoll(50, c.roll);
    Event(EVENT_TURN_CHECK_END, {{VAR_VREN_ID, FOE}});
    auto set = Of<BtlEffSetItem>(EFFCMD_SET_ITEM);
    ASSERT_EQ(set.size(), c.restores ? 1u : 0u);
    if (!c.restores) continue;
    EXPECT_EQ(set[0].item, berry);
    EXPECT_EQ(set[0].target, FOE);
    // The used-up mark has to be cleared along with the restoring, or the same berry could be
    // brought back again on a later turn.
    EXPECT_EQ(set[0].clearTargetConsumed, 1);
    EXPECT_EQ(set[0].message.id, 475);
    EXPECT_EQ(GetBattleVrenHeldItem(V(FOE)), berry);
    EXPECT_EQ(GetConsumedItem(V(FOE)), 0);
  }
}

TEST_F(TurnEndAbilities, PickupTakesAnItemAnotherCreatureUsedUpThisTurn) {
  for (bool thisTurn : {true, false}) {
    SCOPED_TRACE(thisTurn ? "this turn" : "an earlier turn");
    Begin();
    ASSERT_NE(Give(FOE, ROW_PICKUP), nullptr);
    ConsumeItem(V(LEAD), 440);
    // Using up an item does not count as this turn's by itself in the setup here, so the flag is
    // set by hand. It is the one difference between the two rounds.
    if (thisTurn) BattleVren_SetTurnFlag(V(LEAD), TURNFLAG_ITEM_CONSUMED);
    Event(EVENT_TURN_CHECK_END, {{VAR_VREN_ID, FOE}});
    auto set = Of<BtlEffSetItem>(EFFCMD_SET_ITEM);
    ASSERT_EQ(set.size(), thisTurn ? 1u : 0u);
    if (!thisTurn) continue;
    EXPECT_EQ(set[0].item, 440);
    EXPECT_EQ(set[0].target, FOE);
    // The command names two creatures, the one that receives and the one whose item it was. The
    // used-up mark is cleared on the second, so the item exists once afterwards.
    EXPECT_EQ(set[0].other, LEAD);
    EXPECT_EQ(set[0].clearOtherConsumed, 1);
    EXPECT_EQ(set[0].message.id, 490);
    EXPECT_EQ(GetBattleVrenHeldItem(V(FOE)), 440);
    EXPECT_EQ(GetConsumedItem(V(LEAD)), 0);
  }
}

TEST_F(TurnEndAbilities, NaturalCureCuresSilentlyAndRegeneratorHealsAThirdOnLeaving) {
  ASSERT_NE(Give(FOE, ROW_NATURAL_CURE), nullptr);
  Poison(FOE);
  // Poisoning may have written commands of its own; dropping them leaves the list with what the
  // switch-out adds.
  Clear();
  Event(EVENT_SWITCH_OUT_CONFIRM, {{VAR_VREN_ID, FOE}});
  auto cure = Of<BtlEffCureCondition>(EFFCMD_CURE_CONDITION);
  ASSERT_EQ(cure.size(), 1u);
  EXPECT_FALSE(cure[0].header.bits & EFFCMD_FLAG_POPUP);
  EXPECT_EQ(cure[0].ownMessage, 1);
  EXPECT_EQ(GetBattleVrenStatus(V(FOE)), (u32)STATUS_NONE);
  // The cure is checked in two places: the handler's command says that it handles the message
  // itself, and the commands sent out must contain none of the message kinds.
  for (const Cmd &c : Cmds()) EXPECT_FALSE(c.cmd >= 90 && c.cmd <= 92) << "a message: " << c;

  struct Case {
    const char *what;
    u32 hurt;
    bool fainted;
    // The gain is a third of the maximum but no more than what is missing. With a maximum of 120 a
    // creature at 1 gains 40, while one that lacks a single point gains 1.
    s32 healed;  // -1: a third
  } cases[] = {{"one below full", 1, false, 1}, {"at 1 HP", 999, false, -1}, {"full", 0, false, 0}, {"fainted", 0, true, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ASSERT_NE(Give(FOE, ROW_REGENERATOR), nullptr);
    HPSub(V(FOE), c.hurt == 999 ? MaxHP(FOE) - 1 : c.hurt);  // 999: down to 1 HP
    if (c.fainted) HPZero(V(FOE));
    const u32 before = HP(FOE);
    Event(EVENT_SWITCH_OUT_CONFIRM, {{VAR_VREN_ID, FOE}});
    const s32 want = c.healed < 0 ? (s32)(MaxHP(FOE) / 3) : c.healed;
    auto hp = Of<BtlEffChangeHP>(EFFCMD_CHANGE_HP);
    // No command at all is expected when there is nothing to gain, rather than one with an amount
    // of 0. A fainted creature is left alone, though it lacks the most.
    ASSERT_EQ(hp.size(), want ? 1u : 0u);
    EXPECT_EQ((s32)HP(FOE) - (s32)before, want);
    if (want) {
      EXPECT_EQ(hp[0].noGaugeUpdate, 1);
      EXPECT_EQ(hp[0].noItemReaction, 0);
    }
  }
}

TEST_F(TurnEndAbilities, TruantLoafsOnEveryOtherMoveAndAfterGainingItMidTurn) {
  BattleEventItem *item = Give(FOE, ROW_TRUANT);
  ASSERT_NE(item, nullptr);
  // One attempt is two events: the check, where the cause is set, and the failure, where the
  // message is spoken. Both are raised even when the move goes through, so the handler has to stay
  // quiet by itself then.
  auto move = [&] {
    Popped().clear();
    const s32 cause = Read(EVENT_CHECK_MOVE_FAIL, {{VAR_VREN_ID, FOE}, {VAR_MOVE_ID, 32}, {VAR_FAIL_CAUSE, 0}}, VAR_FAIL_CAUSE);
    Event(EVENT_MOVE_EXECUTE_FAIL, {{VAR_VREN_ID, FOE}});
    return cause;
  };
  EXPECT_EQ(move(), 0);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(move(), 19);
  auto m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message.id, 445);
  EXPECT_EQ(move(), 0);
  // A skipped action clears the loaf to come.
  Event(EVENT_ACTION_END, {{VAR_VREN_ID, FOE}, {VAR_ACTION, 7}});
  // The attempt before this one went through, so this one would have loafed with 19 had the
  // skipped action not come between.
  EXPECT_EQ(move(), 0);
  // Gained after the owner had started acting: the next move loafs.
  Begin();
  // The flag must be set before the change event is raised, since the handler decides at that
  // moment whether the next move loafs.
  BattleVren_SetTurnFlag(V(FOE), TURNFLAG_ACTION_STARTED);
  ASSERT_NE(Give(FOE, ROW_TRUANT), nullptr);
  Event(EVENT_CHANGE_ABILITY_AFTER, {{VAR_VREN_ID, FOE}});
  EXPECT_EQ(move(), 19);
}

TEST_F(TurnEndAbilities, StickyHoldRefusesTheSwapMovesAndTheItemsTakingAway) {
  ASSERT_NE(Give(FOE, ROW_STICKY_HOLD), nullptr);
  // The second number serves both as the expected flag and as the number of messages. Move 32 is
  // the control that must pass without a word.
  for (auto [move, refused] : {std::pair<s32, s32>{271, 1}, {415, 1}, {32, 0}}) {
    SCOPED_TRACE(move);
    Popped().clear();
    EXPECT_EQ(Read(EVENT_NO_EFFECT_CHECK_2,
                   {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_MOVE_ID, move}, {VAR_NO_EFFECT_FLAG, 0}},
                   VAR_NO_EFFECT_FLAG),
              refused);
    auto m = Messages();
    ASSERT_EQ(m.size(), (size_t)refused);
    if (refused) {
      EXPECT_EQ(m[0].message.id, 210);
    }
  }
  // Item 0 means that the item is taken away, which is refused; being given item 440 instead is
  // allowed.
  for (auto [item, refused] : {std::pair<s32, s32>{0, 1}, {440, 0}}) {
    SCOPED_TRACE(item);
    Popped().clear();
    EXPECT_EQ(Read(EVENT_CHECK_ITEM_SET, {{VAR_VREN_ID, FOE}, {VAR_ITEM_ID, item}, {VAR_FAIL_FLAG, 0}}, VAR_FAIL_FLAG), refused);
    // The failure is raised in both rounds, and the message comes just where the check before it
    // refused.
    Event(EVENT_ITEM_SET_FAILED, {{VAR_VREN_ID, FOE}});
    auto m = Messages();
    ASSERT_EQ(m.size(), (size_t)refused);
    if (refused) {
      EXPECT_EQ(m[0].message.id, 493);
    }
  }
}

// Unlike the tests above, which raise single events by hand, this one plays a whole turn, so the
// order and the damage come from the battle itself.
class TurnEndBattle : public abilityrig::AbilityBattle {};

TEST_F(TurnEndBattle, APoisonHealFoeGainsAnEighthAtTheTurnsEndInsteadOfLosingIt) {
  s32 change[2] = {};
  u32 max = 0;
  // The same battle is played twice, first without the ability and then with it. Comparing the two
  // changes leaves out anything else that the turn does to the foe alike.
  for (u32 heal = 0; heal < 2; heal++) {
    SCOPED_TRACE(heal ? "Poison Heal" : "no ability");
    Drop();
    Make(STATUS_MOVE, STATUS_MOVE);
    BattleVren *foe = V(FOE_ID);
    // The ability has to be in place before the battle starts, since no handler is added by hand
    // here.
    if (heal) ChangeAbility(foe, Ability(ROW_POISON_HEAL));
    BtlServerFlow_StartBattle(flow_);
    SetMoveCondition(foe, COND_POISON, MakeConditionPermanent());
    max = (u32)GetBattleVrenStat(foe, BVAL_MAX_HP);
    // At half its hit points the foe can lose an eighth or gain one without reaching either end,
    // which would cut the difference short.
    HPSub(foe, max / 2);
    const s32 before = GetBattleVrenStat(foe, BVAL_HP);
    Turn(STATUS_MOVE, STATUS_MOVE);
    change[heal] = GetBattleVrenStat(foe, BVAL_HP) - before;
  }
  // The two eighths are rounded down separately, as the battle does it: a maximum of 100 gives 12
  // + 12 = 24, where a quarter would give 25.
  EXPECT_EQ(change[1] - change[0], (s32)(max / 8 + max / 8)) << "the poison's eighth not taken, an eighth healed";
}

} // namespace btl_ability_turnend_test
