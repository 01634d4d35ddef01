// Conditions on the target through real turns: Taunt and Encore count one
// turn more on a target that has already acted; Encore fails on a target
// with no move yet, an excluded move or one out of PP; Spite takes at most 4
// PP and never more than are left; Gravity in force fails. Tri Attack picks
// each of its three conditions at 20 %.
#include <set>

#include "move_status_rig.h"

#include "m2/btl_condition.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_move_event.h"

namespace btl_move_condition_test {

using namespace movestatusrig;

// Begin sets up one creature on each side, with speeds that decide who acts first, and Turn plays
// a full turn with the two moves given. The tests then read the effect commands the turn logged,
// by kind. The log keeps growing from turn to turn, so a test that looks at its second turn clears
// it in between. Tri Attack is the exception: its pick is random, so its event is raised many
// times on fresh variable frames instead.
enum : u32 { LEAD = 0, FOE = 12 };

class TargetConditions : public MoveStatusBattle {
 protected:
  std::vector<BtlEffAddCondition> Added() { return Popped<BtlEffAddCondition>(EFFCMD_ADD_CONDITION); }
};

TEST_F(TargetConditions, TauntCountsATurnMoreOnATargetThatHasActed) {
  for (bool foeFirst : {false, true}) {
    SCOPED_TRACE(foeFirst ? "the target has acted" : "the target has not acted");
    // Swapping the speeds 10 and 30 is all that changes who acts first.
    Begin({{MOVE_TAUNT}, 64, foeFirst ? 10u : 30u}, {{MOVE_STATUS}, 64, foeFirst ? 30u : 10u});
    Turn(MOVE_TAUNT, MOVE_STATUS);
    const auto adds = Added();
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].condition, (u32)COND_TAUNT);
    EXPECT_EQ(adds[0].target, FOE);
    // The count goes from 3 to 4 when the foe moved first, because Taunt can't touch the move it
    // has already made this turn.
    EXPECT_EQ(adds[0].value, BtlCalc_MakeTurnCondition(foeFirst ? 4 : 3));
    EXPECT_TRUE(CheckCondition(V(FOE), COND_TAUNT));
  }
}

TEST_F(TargetConditions, TormentLastsAndIsNotGivenTwice) {
  Begin({{MOVE_TORMENT}, 64, 30}, {{MOVE_SPLASH}});
  Turn(MOVE_TORMENT, MOVE_SPLASH);
  auto adds = Added();
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].condition, (u32)COND_TORMENT);
  // Torment has no turn count: it is added as permanent, and for that reason the second use finds
  // it still there and adds nothing.
  EXPECT_EQ(adds[0].value, MakeConditionPermanent());
  EXPECT_TRUE(CheckCondition(V(FOE), COND_TORMENT));
  effectlog::Popped().clear();
  Turn(MOVE_TORMENT, MOVE_SPLASH);
  EXPECT_TRUE(Added().empty());
}

TEST_F(TargetConditions, EncoreForcesTheTargetsLastMoveUnlessItHasNoneOrCannot) {
  struct Case {
    const char *what;
    u32 foeMove, foePP;
    bool firstTurn;  // Encore before the target has used anything
    bool encored;
  } cases[] = {
      {"a target that used a move", MOVE_ATTACK, 10, false, true},
      {"a target that has used nothing", MOVE_ATTACK, 10, true, false},
      {"a target whose last move is excluded", MOVE_STATUS, 10, false, false},
      {"a target whose last move is out of PP", MOVE_ATTACK, 1, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Side foe{{c.foeMove}};
    foe.pp = c.foePP;
    Begin({{MOVE_ENCORE, MOVE_STATUS}, 64, 30}, foe);
    // This turn gives the foe a last move and costs it one PP. A foe that began with 1 PP has none
    // left when Encore comes; in the first-turn case the step is skipped and there is no move to
    // repeat.
    if (!c.firstTurn) Turn(MOVE_STATUS, c.foeMove);
    effectlog::Popped().clear();
    Turn(MOVE_ENCORE, c.foeMove);
    const auto adds = Added();
    ASSERT_EQ(adds.size(), c.encored ? 1u : 0u);
    if (!c.encored) continue;
    EXPECT_EQ(adds[0].condition, (u32)COND_ENCORE);
    // One value holds both the count and the move to repeat. The count is the plain 3, since the
    // foe has not yet acted in this turn.
    EXPECT_EQ(adds[0].value, AddTurnCondition(3, c.foeMove));
    EXPECT_EQ(adds[0].message.id, 559);
  }
}

TEST_F(TargetConditions, SpiteTakesAtMostFourPPAndNoMoreThanAreLeft) {
  struct Case {
    // The target's own move costs one PP first. Of 10, 9 are left and Spite takes its full 4; of
    // 3, only 2 are left and it takes both.
    u32 pp, taken;
  } cases[] = {{10, 4}, {3, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pp << " PP before the target's move");
    Side foe{{MOVE_ATTACK}};
    foe.pp = c.pp;
    Begin({{MOVE_SPITE, MOVE_STATUS}, 64, 30}, foe);
    Turn(MOVE_STATUS, MOVE_ATTACK);
    effectlog::Popped().clear();
    Turn(MOVE_SPITE, MOVE_ATTACK);
    const auto pp = Popped<BtlEffPP>(EFFCMD_DECREMENT_PP);
    // The foe uses its move in this turn too, but the ordinary cost of a move is not logged as
    // this command, so the single entry is Spite's.
    ASSERT_EQ(pp.size(), 1u);
    EXPECT_EQ(pp[0].amount, c.taken);
    EXPECT_EQ(pp[0].target, FOE);
    EXPECT_EQ(pp[0].slot, 0u);
    EXPECT_EQ(pp[0].message.id, 641);
  }
}

TEST_F(TargetConditions, GravityInForceFails) {
  Begin({{MOVE_GRAVITY}, 64, 30}, {{MOVE_STATUS}});
  Turn(MOVE_GRAVITY, MOVE_STATUS);
  EXPECT_EQ(Popped<BtlEffAddFieldEffect>(EFFCMD_ADD_FIELD_EFFECT).size(), 1u);
  EXPECT_EQ(Said(117), 1u);
  effectlog::Popped().clear();
  // Gravity from the turn before is still in force, so this use may add neither a second field
  // effect nor message 117.
  Turn(MOVE_GRAVITY, MOVE_STATUS);
  EXPECT_TRUE(Popped<BtlEffAddFieldEffect>(EFFCMD_ADD_FIELD_EFFECT).empty());
  EXPECT_EQ(Said(117), 0u);
}

TEST_F(TargetConditions, TriAttackPicksEachOfItsConditionsAtTwentyPercent) {
  Begin({{MOVE_STATUS}, 64, 30}, {{MOVE_STATUS}});
  // The lead doesn't know Tri Attack; adding the move's handlers by hand is enough for the event
  // to reach them.
  ASSERT_TRUE(MoveEvent_AddItem(V(LEAD), MOVE_TRI_ATTACK, 0));
  std::set<s32> picked;
  // If the three picks are equally likely, 60 draws miss a given one with a chance of (2/3)^60,
  // about 3 in 100 billion. The frame is new each time because its variables take only one
  // rewrite.
  for (u32 i = 0; i < 60; i++) {
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_ATTACKER_ID, (s32)LEAD);
    BattleEventVar_SetConstValue(VAR_DEFENDER_ID, (s32)FOE);
    BattleEventVar_SetRewriteOnceValue(VAR_CONDITION_ID, 0);
    BattleEventVar_SetRewriteOnceValue(VAR_CONDITION_VALUE, 0);
    BattleEventVar_SetRewriteOnceValue(VAR_EFFECT_CHANCE, 0);
    BattleEvent_CallHandlers(flow_, EVENT_CHECK_MOVE_ADD_CONDITION);
    const s32 k = BattleEventVar_GetValue(VAR_CONDITION_ID);
    picked.insert(k);
    EXPECT_EQ(BattleEventVar_GetValue(VAR_CONDITION_VALUE), (s32)BtlCalc_MakeStatusCondition((u32)k));
    // The 20 belongs to whichever condition was picked; it is not shared out among the three.
    EXPECT_EQ(BattleEventVar_GetValue(VAR_EFFECT_CHANCE), 20);
    BattleEventVar_Pop();
  }
  // Comparing whole sets also rules out a fourth condition, or the 0 that would be left if no
  // handler answered.
  EXPECT_EQ(picked, (std::set<s32>{COND_PARALYSIS, COND_BURN, COND_FREEZE}));
}

} // namespace btl_move_condition_test
