// Combination moves: pledge partners and Round through real double-battle
// turns (who waits, who acts next, what the combined move leaves behind);
// each pair's type, power, bonus, animation and side; the fusion moves'
// doubling after the partner move succeeded this turn; Round's power.
#include <gtest/gtest.h>

#include "move_combo_rig.h"

#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_move_combo.h"
#include "m2/btl_side_effect.h"
#include "m2/btl_svflow_services.h"

namespace btl_move_combo_test {

using namespace movecombo;

// Two levels of test share the rules here. The fixtures built on ComboBattle play a whole double
// or triple turn, then read back who used which move, what was said, the foes' HP and the effects
// left on a side. ComboRules instead raises single battle events with the lead's handlers in place
// and reads the event variables and the logged effect commands. Its cases share one command log,
// so each has to start from a cleared one before its commands are counted.
enum : u32 {
  ROW_ROUND = 241, ROW_PLEDGE = 253, ROW_FUSION_FLARE = 256, ROW_FUSION_BOLT = 257,
  WATER = 290, FIRE = 291, GRASS = 292,  // the kit's pledges
  STATUS_MOVE = 282,
  MSG_WAITS = 1146, MSG_COMBINED = 187,
};

class PledgeBattle : public ComboBattle {};

// The speeds are 50, 40, 30 and 10, so without a combination the partner acts last. In the
// combined case the lead's place yields only the waiting message and the partner jumps ahead of
// both foes, which leaves three uses instead of four.
TEST_F(PledgeBattle, APledgeWaitsForItsPartnersOtherPledgeWhichThenActsCombined) {
  struct Case {
    const char *what;
    u16 partnerMove;
    bool combined;
  } cases[] = {
      {"water then fire: a rainbow on the users' side", FIRE, true},
      {"the same pledge twice: neither waits", WATER, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The foes get 400 HP so that FOE is still standing after the pledge: the check on the second
    // use below needs it to act.
    Make(BTL_STYLE_DOUBLE, {{{WATER}, 20, 64, 50}, {{c.partnerMove}, 20, 64, 10}},
         {{{STATUS_MOVE}, 20, 400, 40}, {{STATUS_MOVE}, 20, 400, 30}});
    Turn({{LEAD, WATER, 1}, {PARTNER, c.partnerMove, 1}, {FOE, STATUS_MOVE, 0}, {FOE_PARTNER, STATUS_MOVE, 0}});
    EXPECT_EQ(Said(MSG_WAITS), c.combined);
    EXPECT_EQ(Said(MSG_COMBINED), c.combined);
    const std::vector<std::pair<u32, u16>> used = Used();
    if (c.combined) {
      EXPECT_TRUE(flowrig::Holds(Cmds(), {flowrig::M(91, MSG_WAITS, {LEAD, PARTNER})}));
      // The waiting pledge is not used; its partner comes right after it.
      ASSERT_EQ(used.size(), 3u);
      EXPECT_EQ(used[0], std::make_pair((u32)PARTNER, c.partnerMove));
      EXPECT_EQ(used[1].first, (u32)FOE);
    } else {
      ASSERT_EQ(used.size(), 4u);
      EXPECT_EQ(used[0], std::make_pair((u32)LEAD, (u16)WATER));
      EXPECT_EQ(used[3], std::make_pair((u32)PARTNER, c.partnerMove)) << "in its own place, the slowest";
    }
    EXPECT_LT(Hp(FOE), 400u);
    // Side 0 is the users' own side. The flag is read from the flow itself, so it shows the effect
    // in force and not just announced.
    EXPECT_EQ(BtlServerFlow_IsSideEffectSet(flow_, 0, SIDE_RAINBOW), c.combined);
  }
}

// The partner slots run against the speeds on purpose: THIRD has 20 and PARTNER 10, so a search by
// slot would pick PARTNER and its fire pledge, while a search by turn order picks THIRD and its
// grass pledge.
TEST_F(PledgeBattle, OfTwoPossiblePartnersTheOneEarlierInTheOrderIsChosen) {
  enum : u32 { THIRD = 2, FOE_THIRD = 14 };
  Make(BTL_STYLE_TRIPLE, {{{WATER}, 20, 64, 50}, {{FIRE}, 20, 64, 10}, {{GRASS}, 20, 64, 20}},
       {{{STATUS_MOVE}, 20, 400, 40}, {{STATUS_MOVE}, 20, 400, 30}, {{STATUS_MOVE}, 20, 400, 5}});
  Turn({{LEAD, WATER, 3}, {PARTNER, FIRE, 3}, {THIRD, GRASS, 3}, {FOE, STATUS_MOVE, 0}, {FOE_PARTNER, STATUS_MOVE, 0},
        {FOE_THIRD, STATUS_MOVE, 0}});
  EXPECT_TRUE(flowrig::Holds(Cmds(), {flowrig::M(91, MSG_WAITS, {LEAD, THIRD})}));
  const std::vector<std::pair<u32, u16>> used = Used();
  ASSERT_FALSE(used.empty());
  EXPECT_EQ(used[0], std::make_pair((u32)THIRD, (u16)GRASS));
  EXPECT_TRUE(BtlServerFlow_IsSideEffectSet(flow_, 1, SIDE_SWAMP)) << "grass with water: a swamp on the foes' side";
  // A waiting pledge is spent on one partner. Were the water pledge still open when PARTNER acts
  // last, fire would join it and raise the rainbow as well.
  EXPECT_FALSE(BtlServerFlow_IsSideEffectSet(flow_, 0, SIDE_RAINBOW)) << "the fire pledge went alone";
}

class RoundBattle : public ComboBattle {};

TEST_F(RoundBattle, TheFirstRoundOfTheTurnPullsTheOtherRoundForward) {
  const u16 round = RowMove(ROW_ROUND);
  Make(BTL_STYLE_DOUBLE, {{{round}, 20, 64, 50}, {{round}, 20, 64, 10}},
       {{{STATUS_MOVE}, 20, 64, 40}, {{STATUS_MOVE}, 20, 64, 30}});
  // The lead aims at position 1 and the partner at position 3, so each foe losing HP shows that
  // both Rounds struck. By speed (50, 40, 30, 10) the partner would have been fourth.
  Turn({{LEAD, round, 1}, {PARTNER, round, 3}, {FOE, STATUS_MOVE, 0}, {FOE_PARTNER, STATUS_MOVE, 0}});
  const std::vector<std::pair<u32, u16>> used = Used();
  ASSERT_EQ(used.size(), 4u);
  EXPECT_EQ(used[0], std::make_pair((u32)LEAD, round));
  EXPECT_EQ(used[1], std::make_pair((u32)PARTNER, round)) << "the slowest acts second";
  EXPECT_LT(Hp(FOE), 64u);
  EXPECT_LT(Hp(FOE_PARTNER), 64u);
}

class ComboRules : public moverules::MoveRig {
 protected:
  // Starts a new battle and empties the command log, so that checks for exactly one message or
  // side effect count this case alone.
  void Fresh() {
    Start({{1, 40}}, {{3, 40}});
    effectlog::Popped().clear();
  }
  // The pledge in use by the lead; `waiting` the move of the creature
  // waiting for it (0: none waits).
  u16 Pledge(u16 move, u16 waiting) {
    // Puts the move's handlers on the lead. Without them the events raised later would reach no
    // pledge code and each value would come back as it went in.
    EXPECT_TRUE(MoveEvent_AddItem(V(LEAD), move, 0));
    if (waiting) BattleVren_SetComboMove(V(LEAD), PARTNER, waiting);
    return move;
  }
  // Returns the move's type after the handlers have seen it; an unchanged `type` means no
  // combination. The result has to be read before the pop, which drops the frame holding it.
  s32 Type(u16 move, s32 type) {
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, LEAD);
    BattleEventVar_SetValue(VAR_MOVE_ID, move);
    BattleEventVar_SetRewriteOnceValue(VAR_MOVE_TYPE, type);
    BattleEvent_CallHandlers(F(), EVENT_REWRITE_MOVE_TYPE);
    const s32 out = BattleEventVar_GetValue(VAR_MOVE_TYPE);
    BattleEventVar_Pop();
    return out;
  }
  // The override starts at 0, so 0 back means that no handler chose another animation. This event
  // names the user in VAR_VREN_ID, not in VAR_ATTACKER_ID as the type event does.
  s32 Animation() {
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_VREN_ID, LEAD);
    BattleEventVar_SetRewriteOnceValue(VAR_MOVE_EFFECT_OVERRIDE, 0);
    BattleEvent_CallHandlers(F(), EVENT_MOVE_EXECUTE_START);
    const s32 out = BattleEventVar_GetValue(VAR_MOVE_EFFECT_OVERRIDE);
    BattleEventVar_Pop();
    return out;
  }
  s32 BasePower(u32 user, s32 power) {
    return Raise(EVENT_MOVE_BASE_POWER, {{VAR_ATTACKER_ID, (s32)user}, {VAR_MOVE_POWER, power}}, {VAR_MOVE_POWER})[0];
  }
};

// Fire and water are tried in both orders, because the result depends on the pair and not on which
// of the two waited. The type goes in as 1, which none of the pairs gives, so a handler that did
// nothing would show.
TEST_F(ComboRules, EachPairGivesItsTypePowerBonusAnimationAndSide) {
  struct Case {
    const char *what;
    u16 move, waiting;
    s32 type, animation;
    u32 side, effect, message;
  } cases[] = {
      {"fire after water", FIRE, WATER, 10, 518, 0, SIDE_RAINBOW, 164},
      {"water after fire", WATER, FIRE, 10, 518, 0, SIDE_RAINBOW, 164},
      {"grass after fire", GRASS, FIRE, 9, 519, 1, SIDE_SEA_OF_FIRE, 168},
      {"water after grass", WATER, GRASS, 11, 520, 1, SIDE_SWAMP, 172},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const u16 move = Pledge(c.move, c.waiting);
    EXPECT_EQ(Type(move, 1), c.type);
    // The combined move has three times its power: 50 becomes 150.
    EXPECT_EQ(BasePower(LEAD, 50), 150);
    EXPECT_EQ(Raise(EVENT_SAME_TYPE_CHECK, {{VAR_VREN_ID, LEAD}, {VAR_GENERAL_FLAG, 0}}, {VAR_GENERAL_FLAG})[0], 1);
    EXPECT_EQ(Animation(), c.animation);
    Raise(EVENT_AFTER_MOVE_RECORDED, {{VAR_ATTACKER_ID, LEAD}});
    // The target list must be filled in here, with a count of 1 and the foe's id. The commands are
    // read only after both events, so the checks don't depend on which of the two issued them.
    Raise(EVENT_DAMAGE_PROCESS_END_HIT_REAL, {{VAR_ATTACKER_ID, LEAD}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, FOE}});
    const auto said = Popped<BtlEffMessage>(EFFCMD_MESSAGE);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].message.id, MSG_COMBINED);
    const auto sides = Popped<BtlEffAddSideEffect>(EFFCMD_ADD_SIDE_EFFECT);
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_EQ(sides[0].effect, c.effect);
    EXPECT_EQ(sides[0].side, c.side);
    EXPECT_EQ(sides[0].message.id, (s16)c.message);
    EXPECT_EQ(Condition_GetTurns(sides[0].value), 4u);
    EXPECT_TRUE(BtlServerFlow_IsSideEffectSet(F(), c.side, c.effect));
    const auto views = Popped<BtlEffEffectAtPos>(EFFCMD_EFFECT_AT_POS);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].from, c.side == 0 ? 0 : 1) << "at the position of the side's creature";
  }
}

// Both runs must leave everything as it was: type 1, power 50, animation 0 and an empty command
// log. In the second run a partner does wait, but with the same pledge, and that pair has no
// effect.
TEST_F(ComboRules, APledgeWithoutAWaitingPartnerOrWithItsOwnMoveStaysPlain) {
  for (u16 waiting : {(u16)0, (u16)WATER}) {
    SCOPED_TRACE(waiting);
    Fresh();
    const u16 move = Pledge(WATER, waiting);
    EXPECT_EQ(Type(move, 1), 1);
    EXPECT_EQ(BasePower(LEAD, 50), 50);
    EXPECT_EQ(Animation(), 0);
    Raise(EVENT_AFTER_MOVE_RECORDED, {{VAR_ATTACKER_ID, LEAD}});
    Raise(EVENT_DAMAGE_PROCESS_END_HIT_REAL, {{VAR_ATTACKER_ID, LEAD}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, FOE}});
    EXPECT_EQ(PoppedCount(), 0u);
  }
  // The lookup gives the same effect in either order, and 0 for a pledge paired with itself.
  EXPECT_EQ(GetPledgeComboEffect(FIRE, GRASS), 2u);
  EXPECT_EQ(GetPledgeComboEffect(GRASS, FIRE), 2u);
  EXPECT_EQ(GetPledgeComboEffect(GRASS, GRASS), 0u);
}

TEST_F(ComboRules, AFusionMoveDoublesOnlyAfterItsPartnerSucceededThisTurn) {
  struct Case {
    const char *what;
    u32 row;
    u16 earlier;
    bool succeeded;
    u32 turn;
    s32 ratio;
  } cases[] = {
      {"flare after bolt", ROW_FUSION_FLARE, 559, true, 3, 8192},
      {"bolt after flare", ROW_FUSION_BOLT, 558, true, 3, 8192},
      {"after the partner failed", ROW_FUSION_FLARE, 559, false, 3, 4096},
      {"after the partner last turn", ROW_FUSION_FLARE, 559, true, 2, 4096},
      {"after itself", ROW_FUSION_FLARE, 558, true, 3, 4096},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    F()->turnCount = 3;
    // The earlier move is recorded as the foe's, so a success by the other side counts for the
    // doubling too. With turnCount at 3, a record of turn 2 is last turn's.
    BtlMoveRec_Add(&F()->moveRec, c.earlier, c.turn, FOE);
    // Marks the newest record, so it has to come after the add; without it the record stands as a
    // failed move.
    if (c.succeeded) BtlMoveRec_MarkLastSucceeded(&F()->moveRec);
    Use(LEAD, c.row);
    // Cleared first so that a 1 afterwards can only come from the handler. A ratio of 4096 leaves
    // the power as it is and 8192 doubles it.
    F()->moveEffectState->effectIndex = 0;
    EXPECT_EQ(effectlog::Raise(F(), EVENT_MOVE_POWER, {{VAR_ATTACKER_ID, LEAD}}, {VAR_POWER_RATIO}, {VAR_POWER_RATIO})[0],
              c.ratio);
    EXPECT_EQ(F()->moveEffectState->effectIndex, c.ratio == 8192 ? 1 : 0) << "the combined animation";
  }
}

TEST_F(ComboRules, OnlyTheFirstRoundCallsTheOthersAndEveryLaterOneIsDoubled) {
  const u16 round = Use(LEAD, ROW_ROUND);
  F()->turnCount = 1;
  // The user's own use is already on record when the event is raised, so the first Round of a turn
  // is the one that finds a single record of it.
  BtlMoveRec_Add(&F()->moveRec, round, 1, LEAD);
  Raise(EVENT_MOVE_EXECUTE_START, {{VAR_VREN_ID, LEAD}});
  const auto calls = Popped<BtlEffInterruptMove>(EFFCMD_INTERRUPT_MOVE);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].move, round);
  EXPECT_EQ(BasePower(LEAD, 60), 60) << "the first of the turn";
  // Now turn 1 holds two Rounds, the second one the foe's: the count goes by move and turn and not
  // by side.
  BtlMoveRec_Add(&F()->moveRec, round, 1, FOE);
  // The interrupt command of the first raise is still in the log and would spoil the count of zero
  // below.
  effectlog::Popped().clear();
  Raise(EVENT_MOVE_EXECUTE_START, {{VAR_VREN_ID, LEAD}});
  EXPECT_EQ(PoppedCount(), 0u) << "a later Round calls no one";
  EXPECT_EQ(BasePower(LEAD, 60), 120);
  F()->turnCount = 2;
  // Three Rounds are on record by now, but only one of them in turn 2, so the power goes back from
  // 120 to 60.
  BtlMoveRec_Add(&F()->moveRec, round, 2, LEAD);
  EXPECT_EQ(BasePower(LEAD, 60), 60) << "a new turn";
}

} // namespace btl_move_combo_test
