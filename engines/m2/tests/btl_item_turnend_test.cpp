// End-of-turn, duration and other items: the leftovers through the use
// request and never at full HP, the sludge by the holder's type, the orbs
// held and thrown and silent when the status cannot take, the clay and the
// rocks only for what their holder starts (the clay within the turn rules),
// the claw and the band on a bind's value, the herb except on move 507,
// the smoke ball's escape and the coin for the player's side only; the
// leftovers through a real turn.
#include "ability_battle_rig.h"
#include "item_battle_rig.h"

#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_main.h"
#include "m2/btl_server_display.h"
#include "m2/btl_side_effect.h"

namespace btl_item_turnend_test {

using namespace itemrig;

// Three kinds of number share this list: item table rows such as LEFTOVERS, message numbers such
// as MSG_HEALED, and parameter, type and move numbers from P_HP on. Only the rows go through
// RowItem.
enum : u32 {
  BLACK_SLUDGE = 70, GRIP_CLAW = 101, LIGHT_CLAY = 103, POWER_HERB = 104, LEFTOVERS = 105, TOXIC_ORB = 106,
  FLAME_ORB = 107, HEAT_ROCK = 114, DAMP_ROCK = 115, SMOKE_BALL = 140, AMULET_COIN = 141, BINDING_BAND = 150,
  MSG_HEALED = 914, MSG_ITEM_DAMAGE = 1038, MSG_BADLY_POISONED = 240, MSG_BURNED = 258, MSG_POWER_HERB = 1022,
  MSG_SMOKE_BALL = 1004, SC_USE_ITEM_DISPLAY = 0,
  P_HP = 160, P_MAX_HP = 161, TYPE_POISON = 3, MOVE_NO_HERB = 507, CHARGING = 280,
};

class TurnEndItems : public ItemRig {
 protected:
  u32 HP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_HP); }
  // Both values go in through the party data. With a maximum of 100 the fractions round visibly: a
  // sixteenth is 6 and an eighth is 12.
  void Health(u32 id, u32 max, u32 hp) {
    SetParty(V(id), P_MAX_HP, max);
    SetParty(V(id), P_HP, hp);
  }
  // The value a condition of the lead's move is given, after the items.
  u32 BindValue(u32 condition, u32 value) {
    // Raises the event with the lead as attacker and the foe as defender, asks for
    // VAR_CONDITION_VALUE back and returns it. It is the only variable asked for, so it is entry
    // 0; with no item changing it, the value comes back as given.
    return (u32)effectlog::Raise(F(), EVENT_MOVE_CONDITION_CONTINUE,
                                 {{VAR_ATTACKER_ID, (s32)LEAD}, {VAR_DEFENDER_ID, (s32)FOE},
                                  {VAR_CONDITION_ID, (s32)condition}, {VAR_CONDITION_VALUE, (s32)value}},
                                 {}, {VAR_CONDITION_VALUE})[0];
  }
};

// A sixteenth of 100 is 6.25, rounded down to 6: 94 becomes 100 and 50 becomes 56. At 100 nothing
// is healed, so neither a message nor a use display may appear.
TEST_F(TurnEndItems, TheLeftoversHealASixteenthThroughTheUseNeverAtFullHP) {
  struct Case {
    const char *what;
    u32 hp, after;
  } cases[] = {{"15/16 of 100", 94, 100}, {"half", 50, 56}, {"full", 100, 100}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, LEFTOVERS);
    Health(LEAD, 100, c.hp);
    Clear();
    Raise(EVENT_TURN_CHECK, LEAD);
    EXPECT_EQ(HP(LEAD), c.after);
    EXPECT_EQ(Said(MSG_HEALED), c.hp < 100 ? 1u : 0u);
    EXPECT_TRUE(Popped<BtlEffUseHeldItem>(EFFCMD_USE_HELD_ITEM).size() == (c.hp < 100 ? 1u : 0u))
        << "a full holder asks for no use, so no display";
    EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), RowItem(LEFTOVERS)) << "kept (parameter 16 clear)";
  }
}

TEST_F(TurnEndItems, TheSludgeHealsThePoisonTypeAndHurtsTheRest) {
  struct Case {
    const char *what;
    bool poison;
    u32 hp, after;
    u32 msg;
  } cases[] = {
      {"poison type at half: a sixteenth", true, 50, 56, MSG_HEALED},
      {"poison type at full: nothing", true, 100, 100, 0},
      {"another type: an eighth", false, 100, 88, MSG_ITEM_DAMAGE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, BLACK_SLUDGE);
    Health(LEAD, 100, c.hp);
    ChangeVoskType(V(LEAD), c.poison ? VoskTypePair_MakeMonotype(TYPE_POISON) : VoskTypePair_MakeMonotype(0));
    Clear();
    Raise(EVENT_TURN_CHECK, LEAD);
    EXPECT_EQ(HP(LEAD), c.after);
    // The two message counts are added so that a case also fails when the wrong one appears beside
    // the right one; at full HP with the poison type the sum has to be 0.
    EXPECT_EQ(Said(MSG_HEALED) + Said(MSG_ITEM_DAMAGE), c.msg ? 1u : 0u);
    if (c.msg) {
      EXPECT_EQ(Said(c.msg), 1u);
    }
    const auto hits = Popped<BtlEffDamage>(EFFCMD_DAMAGE);
    // Asserted before hits[0] is read. A poison type must have no damage command at all, not even
    // one of zero.
    ASSERT_EQ(hits.size(), c.poison ? 0u : 1u);
    if (!c.poison) {
      EXPECT_EQ(hits[0].effect, 607);
    }
    EXPECT_TRUE(Popped<BtlEffUseHeldItem>(EFFCMD_USE_HELD_ITEM).empty()) << "no use display";
  }
}

TEST_F(TurnEndItems, TheOrbsGiveTheirStatusHeldOrThrownSilentlyFailing) {
  struct Case {
    const char *what;
    u32 row, status, msg;
    bool poisonType, alreadyPoisoned, takes;
  } cases[] = {
      {"toxic orb", TOXIC_ORB, STATUS_POISON, MSG_BADLY_POISONED, false, false, true},
      {"toxic orb, already poisoned", TOXIC_ORB, STATUS_POISON, MSG_BADLY_POISONED, false, true, false},
      {"toxic orb, a poison type", TOXIC_ORB, STATUS_POISON, MSG_BADLY_POISONED, true, false, false},
      {"flame orb", FLAME_ORB, STATUS_BURN, MSG_BURNED, false, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, c.row);
    if (c.poisonType) ChangeVoskType(V(LEAD), VoskTypePair_MakeMonotype(TYPE_POISON));
    if (c.alreadyPoisoned) SetMoveCondition(V(LEAD), COND_POISON, MakeConditionPermanent());
    Clear();
    // The orbs answer EVENT_TURN_CHECK_END, while the leftovers and the sludge above answer
    // EVENT_TURN_CHECK.
    Raise(EVENT_TURN_CHECK_END, LEAD);
    EXPECT_EQ(Said(c.msg), c.takes ? 1u : 0u);
    // The status is compared only when the orb takes: in the already poisoned case the creature
    // has STATUS_POISON anyway, so the missing message is what shows that the orb did nothing.
    if (c.takes) {
      EXPECT_EQ((u32)GetBattleVrenStatus(V(LEAD)), c.status);
    }
    if (c.takes && c.row == TOXIC_ORB) {
      // STATUS_POISON does not tell the two kinds of poison apart. The difference lies in the
      // condition's value, so it is read from the command that added it.
      EXPECT_TRUE(Condition_IsBadlyPoisoned(Popped<BtlEffAddCondition>(EFFCMD_ADD_CONDITION)[0].value));
    }
    EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), RowItem(c.row)) << "the orb stays";
  }
  Begin();
  ForceUse(LEAD, FOE, FLAME_ORB);
  const auto adds = Popped<BtlEffAddCondition>(EFFCMD_ADD_CONDITION);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].target, FOE);
  EXPECT_EQ(BtlHandlerWork_User(&adds[0].header), LEAD) << "on behalf of the thrower";
  EXPECT_EQ((u32)GetBattleVrenStatus(V(FOE)), (u32)STATUS_BURN);
}

TEST_F(TurnEndItems, TheClayLengthensOnlyTheHoldersScreensWithinTheTurnRules) {
  struct Case {
    const char *what;
    u32 user, effect, turns, after;
  } cases[] = {
      {"reflect of 5 turns", LEAD, SIDE_REFLECT, 5, 8},
      {"light screen of 5 turns", LEAD, SIDE_LIGHT_SCREEN, 5, 8},
      {"safeguard", LEAD, SIDE_SAFEGUARD, 5, 5},
      {"already 8 turns", LEAD, SIDE_REFLECT, 8, 8},
      {"the foe's reflect", FOE, SIDE_REFLECT, 5, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, LIGHT_CLAY);
    u32 value = SetConditionTurns(c.turns);
    // The event changes the value in place. For the holder's reflect, 5 turns become 8; one that
    // already has 8 is not lengthened to 11, and the foe's keeps its 5 although the lead holds the
    // clay.
    ServerEvent_CheckSideEffectParam(F(), (u8)c.user, c.effect, c.user == LEAD ? 0 : 1, &value);
    EXPECT_EQ(value, SetConditionTurns(c.after));
  }
}

// The result is the number of extra turns, not the total. Both rocks are held at once, so each
// query also shows that the other creature's rock adds nothing.
TEST_F(TurnEndItems, TheRocksAddTheirTurnsOnlyToTheirWeatherStartedByTheHolder) {
  Hold(LEAD, HEAT_ROCK);
  Hold(FOE, DAMP_ROCK);
  EXPECT_EQ(ServerEvent_IncreaseMoveWeatherTurns(F(), BTL_WEATHER_SUN, V(LEAD)), 3u);
  EXPECT_EQ(ServerEvent_IncreaseMoveWeatherTurns(F(), BTL_WEATHER_RAIN, V(LEAD)), 0u) << "not the heat rock's weather";
  EXPECT_EQ(ServerEvent_IncreaseMoveWeatherTurns(F(), BTL_WEATHER_RAIN, V(FOE)), 3u);
  EXPECT_EQ(ServerEvent_IncreaseMoveWeatherTurns(F(), BTL_WEATHER_SUN, V(FOE)), 0u) << "the heat rock is not its own";
}

TEST_F(TurnEndItems, TheClawFixesABindsTurnsAndTheBandMarksIt) {
  // The bind's value carries a creature as well as a turn count. The claw must replace the 4 turns
  // with 8 and leave the foe in it, which comparing the whole value checks.
  const u32 bind = MakeConditionDependVoskTurns(FOE, 4);
  Hold(LEAD, GRIP_CLAW);
  EXPECT_EQ(BindValue(COND_BIND, bind), MakeConditionDependVoskTurns(FOE, 8));
  EXPECT_EQ(BindValue(COND_CONFUSION, SetConditionTurns(3)), SetConditionTurns(3)) << "only a bind";
  Begin();
  Hold(LEAD, BINDING_BAND);
  const u32 marked = BindValue(COND_BIND, bind);
  EXPECT_TRUE(GetConditionFlag(marked));
  // The flag is taken off a copy; if the copy then equals the value that went in, the band changed
  // neither the turns nor the creature.
  u32 unmarked = marked;
  SetConditionFlag(&unmarked, FALSE);
  EXPECT_EQ(unmarked, bind) << "only the flag changes";
}

TEST_F(TurnEndItems, TheHerbSkipsAChargeTurnOnceExceptForMove507) {
  for (u32 move : {(u32)CHARGING, (u32)MOVE_NO_HERB}) {
    SCOPED_TRACE(move);
    Begin();
    BattleVren *v = Hold(LEAD, POWER_HERB);
    // The first call answers whether the charge turn may be skipped, and the second follows only
    // on a yes. After a no, as for move 507, there is no message and the herb is still held.
    const bool skipped = ServerEvent_CheckChargeSkip(F(), v, (u16)move);
    EXPECT_EQ(skipped, move != MOVE_NO_HERB);
    if (skipped) ServerEvent_ChargeSkipFixed(F(), v);
    EXPECT_EQ(Said(MSG_POWER_HERB), skipped ? 1u : 0u);
    EXPECT_EQ(Eaten(LEAD, POWER_HERB), skipped) << "used up (parameter 16)";
  }
}

TEST_F(TurnEndItems, TheSmokeBallsEscapeAlwaysSucceedsWithItsMessage) {
  Hold(LEAD, SMOKE_BALL);
  EXPECT_TRUE(ServerEvent_CheckSureEscape(F(), V(LEAD)));
  // The foe holds nothing, so the lead's item must not make its escape sure as well.
  EXPECT_FALSE(ServerEvent_CheckSureEscape(F(), V(FOE)));
  EXPECT_TRUE(ServerEvent_EscapeMessage(F(), V(LEAD)));
  const auto msgs = Popped<BtlEffMessage>(EFFCMD_MESSAGE);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ((u32)msgs[0].message.id, (u32)MSG_SMOKE_BALL);
  EXPECT_EQ(msgs[0].message.args[0], LEAD);
  EXPECT_EQ(msgs[0].message.args[1], RowItem(SMOKE_BALL));
  EXPECT_EQ(msgs[0].message.extra, 1386) << "with its sound";
}

TEST_F(TurnEndItems, TheCoinDoublesThePrizeOnlyForThePlayersSide) {
  for (u32 id : {LEAD, FOE}) {
    SCOPED_TRACE(id == LEAD ? "the player's" : "the foe's");
    // The lead's pass runs first and sets BTLW_MONEY_DOUBLED; without a fresh start the foe's pass
    // would find the flag already set.
    Begin();
    Hold(id, AMULET_COIN);
    Raise(EVENT_MEMBER_IN, id);
    EXPECT_EQ((work_.flags & BTLW_MONEY_DOUBLED) != 0, id == LEAD);
  }
}

// ---------------------------------------------------------------- a real turn

class TurnEndTurn : public abilityrig::AbilityBattle {};

TEST_F(TurnEndTurn, TheLeftoversHealASixteenthAtTheEndOfARealTurn) {
  // The same turn without the leftovers, then with them.
  u32 hp[2] = {};
  // The first pass gives the HP after the turn without an item, the second with the leftovers.
  // Comparing the two cancels out whatever else the turn does to the lead's HP.
  for (u32 held = 0; held < 2; held++) {
    SCOPED_TRACE(held ? "the lead holds the leftovers" : "no item");
    Drop();
    Make(STATUS_MOVE, STATUS_MOVE);
    if (held) SetItem(V(LEAD_ID), RowItem(LEFTOVERS));
    // Low enough that the maximum cannot cut the healing short, which would hide its true size.
    const u32 low = 20;
    VoskParty_SetParam(GetSrcData(V(LEAD_ID)), P_HP, &low);
    // The battle creature keeps its own HP, so the value just written to the party data has to be
    // loaded into it before the battle starts.
    BattleVren_ReloadSrcData(V(LEAD_ID));
    BtlServerFlow_StartBattle(flow_);
    Turn(STATUS_MOVE, STATUS_MOVE);
    hp[held] = (u32)GetBattleVrenStat(V(LEAD_ID), BVAL_HP);
  }
  // A sixteenth of a maximum of 64 is 4.
  EXPECT_EQ(hp[1] - hp[0], 64u / 16);
}

} // namespace btl_item_turnend_test
