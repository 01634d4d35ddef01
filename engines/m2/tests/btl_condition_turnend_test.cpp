// Conditions at the turn's end and when they end: leech seed's damage and
// drain (an empty seeder's place, a nearly fainted creature), bind's share
// and effect by move, the roots' and the ring's heals, encore ending on an
// empty move, perish song's count and faint, drowsiness against a status,
// the held-item checks; the add, cure and damage messages; the checks
// around events; the baton-pass list; a full work stack.
#include "flow_rig.h"

#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_condition_turnend.h"
#include "m2/btl_event_id.h"
#include "m2/btl_handler_work.h"

namespace condition_turnend_test {

using namespace flowrig;

// LEAD and FOE are creature ids, which V turns into creatures and which messages carry as
// arguments. MSG is the command number that Said looks for.
enum : u32 { LEAD = 0, FOE = 12, MSG = 91 };

class ConditionTurnEnd : public FlowRig {
 protected:
  // Several tests call Start again halfway to get a fresh battle, with full HP and no commands
  // left from the case before.
  void SetUp() override {
    FlowRig::SetUp();
    Start({{1, 40}}, {{3, 40}});
  }
  u32 HP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVS_HP); }
  u32 MaxHP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVS_MAX_HP); }
  // A place on the field, not a creature id: leech seed stores the place, so whoever stands there
  // gets the HP.
  u32 Pos(u32 id) { return GetBattlePos(&F()->posTable, (u8)id); }
  // Writes the condition straight into the creature, so no add message gets among the commands a
  // test looks at.
  void Put(u32 id, u32 condition, u32 value) { SetMoveCondition(V(id), condition, value); }
  // Runs the turn-end effect of a condition that goes on (FALSE), with the value stored in the
  // creature, so Put has to come first.
  void Active(u32 id, u32 condition) {
    Condition_EndTurnEffect(V(id), condition, GetConditionContinuationParam(V(id), condition), FALSE, F());
  }
  // Runs the effect of a condition that has just ended (TRUE). The value is handed in and not read
  // from the creature, so no Put is needed.
  void Cured(u32 id, u32 condition, u32 value) { Condition_EndTurnEffect(V(id), condition, value, TRUE, F()); }
  bool Said(u32 message, std::vector<u32> args) { return Holds(Cmds(), {M(MSG, message, std::move(args))}); }
};

TEST_F(ConditionTurnEnd, LeechSeedDrainsAtMostWhatIsLeftAndNothingFromAnEmptyPlace) {
  // The lead's HP is brought down to 10 so that it has room for what it drains; at full HP the
  // gain could not be seen.
  SetParty(V(LEAD), 160, 10);
  const u32 lead = HP(LEAD);
  Put(FOE, COND_LEECH_SEED, MakeConditionParamPermanent(Pos(LEAD)));
  SetParty(V(FOE), 160, 3);
  // Makes sure the cap is what gets tested. With a maximum of 100 the eighth would be 12, but only
  // 3 HP are left, so 3 are lost and 3 gained.
  ASSERT_GT(MaxHP(FOE) / 8, 3u);
  Active(FOE, COND_LEECH_SEED);
  EXPECT_TRUE(IsFainted(V(FOE)));
  EXPECT_EQ(HP(LEAD), lead + 3) << "the seeder takes what the seeded creature lost";
  EXPECT_TRUE(Said(610, {FOE}));

  // The seeder's place stands empty: nobody loses or gains.
  Start({{1, 40}}, {{3, 40}});
  // The place has to be read before the lead is removed from the table; afterwards the value still
  // names a place where nobody stands.
  Put(FOE, COND_LEECH_SEED, MakeConditionParamPermanent(Pos(LEAD)));
  BtlPosVosk_RemoveVren(&F()->posTable, LEAD);
  const u32 foe = HP(FOE);
  Active(FOE, COND_LEECH_SEED);
  EXPECT_EQ(HP(FOE), foe);
  EXPECT_TRUE(Cmds().empty());
}

// The parameter is the binding move, which the message names, and the flag doubles the share.
// Division rounds down: a maximum of 100 would lose 6 at a sixteenth and 12 at an eighth.
TEST_F(ConditionTurnEnd, BindTakesASixteenthOrAnEighthWithItsFlagAndTheMovesMessage) {
  struct Case {
    u32 move;
    BOOL flag;
    u32 divisor;
  } cases[] = {{20, FALSE, 16}, {463, TRUE, 8}, {999, FALSE, 16}};
  for (const Case &c : cases) {
    Start({{1, 40}}, {{3, 40}});
    u32 value = MakeConditionParamPermanent(c.move);
    SetConditionFlag(&value, c.flag);
    Put(FOE, COND_BIND, value);
    const u32 hp = HP(FOE);
    Active(FOE, COND_BIND);
    EXPECT_EQ(hp - HP(FOE), MaxHP(FOE) / c.divisor) << c.move;
    EXPECT_TRUE(Said(372, {FOE, c.move})) << c.move;
  }
}

TEST_F(ConditionTurnEnd, RootsAndTheRingHealASixteenthOnlyBelowFullHP) {
  for (u32 condition : {(u32)COND_INGRAIN, (u32)COND_AQUA_RING}) {
    Start({{1, 40}}, {{3, 40}});
    Put(LEAD, condition, MakeConditionPermanent());
    // At full HP the effect must stay silent too, since a message without a gain would be wrong.
    Active(LEAD, condition);
    EXPECT_TRUE(Cmds().empty()) << condition << " at full HP";
    // From 1 HP the whole sixteenth fits, so the gain is not cut by the maximum: with a maximum of
    // 100 it would end at 7.
    SetParty(V(LEAD), 160, 1);
    Active(LEAD, condition);
    EXPECT_EQ(HP(LEAD), 1 + MaxHP(LEAD) / 16) << condition;
    EXPECT_TRUE(Said(condition == COND_INGRAIN ? 739 : 604, {LEAD})) << condition;
  }
}

TEST_F(ConditionTurnEnd, EncoreEndsOnceTheEncoredMoveHasNoPP) {
  const u16 move = MoveGetID(V(LEAD), 0);
  ASSERT_NE(move, 0);
  // The parameter holds the move in slot 0, the slot whose PP is spent below, and three turns are
  // still to go.
  Put(LEAD, COND_ENCORE, AddTurnCondition(3, move));
  Active(LEAD, COND_ENCORE);
  EXPECT_TRUE(CheckCondition(V(LEAD), COND_ENCORE)) << "PP left";
  u8 pp = 0, maxPP = 0;
  // Reads the PP left and spends exactly that much, so the move is empty whatever PP it started
  // with.
  BattleVren_GetMoveInfo(V(LEAD), 0, &pp, &maxPP);
  Move_DecrementPP(V(LEAD), 0, pp);
  Active(LEAD, COND_ENCORE);
  EXPECT_FALSE(CheckCondition(V(LEAD), COND_ENCORE)) << "its turns had not run out";
}

TEST_F(ConditionTurnEnd, PerishSongCountsDownAndFaintsWhenItEnds) {
  Put(LEAD, COND_PERISH_SONG, SetConditionTurns(3));
  Active(LEAD, COND_PERISH_SONG);
  // The message gives the turns still left: the 3 set above less those already counted.
  EXPECT_TRUE(Said(860, {LEAD, 3 - BattleVren_GetConditionTurnCount(V(LEAD), COND_PERISH_SONG)}));
  // Without this, the count's message from above would stay among the commands looked at next.
  Clear();
  Cured(LEAD, COND_PERISH_SONG, SetConditionTurns(3));
  EXPECT_TRUE(Said(860, {LEAD, 0}));
  EXPECT_TRUE(IsFainted(V(LEAD)));
}

TEST_F(ConditionTurnEnd, DrowsinessEndingPutsToSleepOnlyWithoutAMajorStatus) {
  Cured(LEAD, COND_YAWN, SetConditionTurns(1));
  EXPECT_TRUE(CheckCondition(V(LEAD), COND_SLEEP));
  // The sleep that follows gets a drawn count, within the 2 to 4 turns that a sleep status has.
  const u32 turns = Condition_GetTurns(GetConditionContinuationParam(V(LEAD), COND_SLEEP));
  EXPECT_GE(turns, 2u);
  EXPECT_LE(turns, 4u);

  // The burn is in place before the drowsiness ends; it must both block the sleep and remain.
  Put(FOE, COND_BURN, MakeConditionPermanent());
  Cured(FOE, COND_YAWN, SetConditionTurns(1));
  EXPECT_FALSE(CheckCondition(V(FOE), COND_SLEEP));
  EXPECT_TRUE(CheckCondition(V(FOE), COND_BURN));
}

TEST_F(ConditionTurnEnd, AFullWorkStackPushesNothingAndChangesNothing) {
  Put(FOE, COND_BIND, MakeConditionParamPermanent(20));
  // The stack's fill count is bits 10-18 of the word. 496 stands for full, and ORing it in gives
  // exactly 496 only while the field is still 0.
  F()->handlerState.word |= 496u << 10;
  const u32 hp = HP(FOE);
  Active(FOE, COND_BIND);
  EXPECT_EQ(HP(FOE), hp);
  EXPECT_TRUE(Cmds().empty());
  // The count is unchanged, so the effect neither pushed an entry nor popped one it had not
  // pushed.
  EXPECT_EQ(F()->handlerState.word >> 10 & 0x1FF, 496u);
}

// The message's kind packs two fields: 2 in the low byte when a message is set, and the number of
// arguments in bits 8-14. Disable names creature and move, so it has 2 | 2 << 8 = 0x202. Poison
// shows that the value matters too: the bad form has its own message.
TEST_F(ConditionTurnEnd, AddAndDamageMessagesNameTheCreatureAndTheDisabledMove) {
  struct Case {
    u32 condition, value, message;
    std::vector<u32> args;
  } cases[] = {
      {COND_SLEEP, SetConditionTurns(2), 306, {FOE}},
      {COND_POISON, MakeConditionPermanent(), 234, {FOE}},
      {COND_POISON, MakeConditionBadlyPoisoned(), 237, {FOE}},
      {COND_DISABLE, AddTurnCondition(4, 33), 592, {FOE, 33}},
      {COND_INGRAIN, MakeConditionPermanent(), 736, {FOE}},
  };
  for (const Case &c : cases) {
    BtlHandlerString m{};
    Condition_SetAddMessage(c.condition, c.value, V(FOE), &m);
    EXPECT_EQ((u32)m.id, c.message) << c.condition;
    EXPECT_EQ(m.kind & 0xFF, 2u) << c.condition;
    ASSERT_EQ((m.kind >> 8) & 0x7F, c.args.size()) << c.condition;
    for (u32 i = 0; i < c.args.size(); i++) EXPECT_EQ(m.args[i], c.args[i]) << c.condition;
  }
  BtlHandlerString m{};
  // Sleep fills the message first so that there is something to clear; bind has no add message and
  // sets the kind back to 0.
  Condition_SetAddMessage(COND_SLEEP, 0, V(FOE), &m);
  Condition_SetAddMessage(COND_BIND, MakeConditionParamPermanent(20), V(FOE), &m);
  EXPECT_EQ(m.kind & 0xFF, 0u) << "a condition with no add message clears it";

  for (auto [condition, message] : {std::pair<u32, u32>{COND_BURN, 261}, {COND_POISON, 243}, {COND_NIGHTMARE, 324}, {COND_CURSE, 1071}}) {
    BtlHandlerString d{};
    Condition_SetDamageMessage(&d, V(LEAD), condition);
    EXPECT_EQ((u32)d.id, message);
    EXPECT_EQ(d.args[0], LEAD);
  }
  BtlHandlerString kept{};
  // Damage messages differ from add messages here: a condition without one must not touch what the
  // caller has already set up, so 77 stays.
  BattleHandler_StrSetup(&kept, 1, 77);
  Condition_SetDamageMessage(&kept, V(LEAD), COND_BIND);
  EXPECT_EQ(kept.id, 77) << "other conditions leave the message alone";
}

TEST_F(ConditionTurnEnd, CureMessagesComeFromTheTableAndNameTheItemWhereItHasOne) {
  struct Row {
    u32 condition;
    s16 message, item;
  };
  u32 size = 0;
  auto *rows = (Row *)PORT_AssetTestFind("KXCO", "btl_condition_turnend_sConditionCureMessages", &size);
  // Seventeen rows of 8 bytes match Row's layout, one u32 and two s16. If the table changed shape,
  // the cast above would misread it.
  ASSERT_EQ(size, 17u * 8);
  // The test writes its own message numbers into the table, so the results show that the lookup
  // reads these rows. An item message of -1 means there is none.
  rows[0] = {COND_BIND, 500, 501};
  rows[1] = {COND_LEECH_SEED, 510, -1};
  // An item goes second in the arguments, before the move, even when the plain message is used.
  // Bind takes the move from the value's parameter, 20; leech seed names 73 although the same
  // parameter is passed.
  struct Case {
    u32 condition;
    u16 item;
    u32 message;
    std::vector<u32> args;
  } cases[] = {
      {COND_BIND, 0, 500, {LEAD, 20}},
      {COND_BIND, 44, 501, {LEAD, 44, 20}},
      {COND_LEECH_SEED, 0, 510, {LEAD, 73}},
      {COND_LEECH_SEED, 44, 510, {LEAD, 44, 73}}, // no item message: the plain one
  };
  for (const Case &c : cases) {
    BtlHandlerString m{};
    ASSERT_TRUE(Condition_SetCureMessage(c.condition, MakeConditionParamPermanent(20), V(LEAD), c.item, &m));
    EXPECT_EQ((u32)m.id, c.message) << c.condition << " item " << c.item;
    ASSERT_EQ((m.kind >> 8) & 0x7F, c.args.size()) << c.condition;
    for (u32 i = 0; i < c.args.size(); i++) EXPECT_EQ(m.args[i], c.args[i]) << c.condition << " arg " << i;
  }
  BtlHandlerString m{};
  EXPECT_FALSE(Condition_SetCureMessage(COND_ROOST, 0, V(LEAD), 0, &m));
}

TEST_F(ConditionTurnEnd, EventChecksRewriteTheirFlagsOnlyForTheirConditions) {
  // Runs one check inside its own level of event variables and returns the flag. The flag starts
  // at 0 and may be rewritten, the types are constants, and the value has to be read before Pop
  // discards the level.
  auto flag = [&](u32 var, void (*check)(BtlServerFlow *, BattleVren *), u32 moveType = 0, u32 defType = 0) {
    BattleEventVar_Push();
    BattleEventVar_SetRewriteOnceValue(var, 0);
    BattleEventVar_SetConstValue(VAR_MOVE_TYPE, (s32)moveType);
    BattleEventVar_SetConstValue(VAR_DEFENDER_TYPE, (s32)defType);
    check(F(), V(LEAD));
    const s32 v = BattleEventVar_GetValue(var);
    BattleEventVar_Pop();
    return v;
  };
  EXPECT_EQ(flag(VAR_FAIL_FLAG, Condition_CheckTrapped), 0);
  EXPECT_EQ(flag(VAR_FAIL_FLAG, Condition_CheckFloating), 0);
  Put(LEAD, COND_BIND, MakeConditionParamPermanent(20));
  EXPECT_EQ(flag(VAR_FAIL_FLAG, Condition_CheckTrapped), 1);
  Put(LEAD, COND_MAGNET_RISE, SetConditionTurns(5));
  // Floating is reported through the general flag; the fail flag is raised only by something that
  // grounds the creature, as below.
  EXPECT_EQ(flag(VAR_GENERAL_FLAG, Condition_CheckFloating), 1);
  EXPECT_EQ(flag(VAR_FAIL_FLAG, Condition_CheckFloating), 0);
  // Magnet rise is still on, so this also shows that being smacked down counts in spite of it.
  Put(LEAD, COND_SMACKED_DOWN, MakeConditionPermanent());
  EXPECT_EQ(flag(VAR_FAIL_FLAG, Condition_CheckFloating), 1);
  EXPECT_EQ(flag(VAR_IGNORE_FLAG, Condition_CheckTypeImmunity, 4), 1) << "a grounded creature meets ground moves";
  EXPECT_EQ(flag(VAR_IGNORE_FLAG, Condition_CheckTypeImmunity, 3), 0);

  // Identified for type 7: the flag picks forced neutral over ignored immunity.
  Start({{1, 40}}, {{3, 40}});
  // The parameter is the type the creature was identified for, so a defender type of 8 must change
  // nothing.
  u32 value = MakeConditionParamPermanent(7);
  Put(LEAD, COND_IDENTIFIED, value);
  EXPECT_EQ(flag(VAR_IGNORE_FLAG, Condition_CheckTypeImmunity, 0, 7), 1);
  EXPECT_EQ(flag(VAR_IGNORE_FLAG, Condition_CheckTypeImmunity, 0, 8), 0);
  SetConditionFlag(&value, TRUE);
  Put(LEAD, COND_IDENTIFIED, value);
  EXPECT_EQ(flag(VAR_FORCE_NEUTRAL, Condition_CheckTypeImmunity, 0, 7), 1);
  EXPECT_EQ(flag(VAR_IGNORE_FLAG, Condition_CheckTypeImmunity, 0, 7), 0);

  // Roots hold against a forced switch and say so, once the flag takes the rewrite.
  Put(LEAD, COND_INGRAIN, MakeConditionPermanent());
  EXPECT_EQ(flag(VAR_FAIL_FLAG, Condition_CheckIngrainForceSwitch), 1);
  EXPECT_TRUE(Said(742, {LEAD}));
  Clear();
  BattleEventVar_Push();
  // As a constant the flag refuses the rewrite. The message hangs on the rewrite succeeding, so
  // the roots stay silent here.
  BattleEventVar_SetConstValue(VAR_FAIL_FLAG, 0);
  Condition_CheckIngrainForceSwitch(F(), V(LEAD));
  BattleEventVar_Pop();
  EXPECT_TRUE(Cmds().empty()) << "a flag that refuses the rewrite says nothing";
}

TEST_F(ConditionTurnEnd, BatonPassHandsOnOnlyTheListedConditions) {
  u32 size = 0;
  auto *list = (u16 *)PORT_AssetTestFind("KXCO", "btl_condition_turnend_sBatonPassConditions", &size);
  // 28 bytes are 14 entries of two bytes, which makes index 13 the last one.
  ASSERT_EQ(size, 28u);
  EXPECT_TRUE(Condition_IsPassedByBatonPass(list[0]));
  EXPECT_TRUE(Condition_IsPassedByBatonPass(list[13]));
  EXPECT_FALSE(Condition_IsPassedByBatonPass(COND_SLEEP));
  // Sleep was refused just above; once it is written into the last entry it passes, so the search
  // reads the table itself and goes right to its end.
  list[13] = COND_SLEEP;
  EXPECT_TRUE(Condition_IsPassedByBatonPass(COND_SLEEP));
}

} // namespace condition_turnend_test
