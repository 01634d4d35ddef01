// Move-calling moves through the real flow: what each calls and where, the
// empty choices that leave the use to fail, and the announcements.
#include <gtest/gtest.h>

#include <cstddef>

#include "move_rules_rig.h"

#include "m2/btl_action.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_move_call.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"

namespace btl_move_call_test {

using namespace moverules;

// The ROW_ values are handler rows, not move ids; RowMove turns a row into the move bound to it.
// POS_NONE is what Ask sends when no target was chosen.
enum : u32 {
  ROW_METRONOME = 150, ROW_NATURE_POWER = 151, ROW_ASSIST = 152, ROW_MIRROR_MOVE = 153, ROW_ME_FIRST = 154,
  ROW_COPYCAT = 155, ROW_SLEEP_TALK = 156,
  POS_NONE = 6, FOE_POS = 1,
  KIT_MIRRORABLE = 6, KIT_TWO_TURN = 33,  // the kit's move m carries flag m % 32: 6 flag 6, 33 flag 1
  KIT_PHYSICAL = 280, KIT_STATUS = 282,
};

class MoveCall : public MoveRig {
 protected:
  // The event variables as they stand after the handlers ran. A refusal shows either as a move
  // still 0 or as fail set to 1, so each test checks the one its move uses.
  struct Called {
    s32 move, pos, fail;
  };
  // Raises the event on the lead with the move and the fail flag at 0 and the target at POS_NONE,
  // so any other value in the result was written by a handler.
  Called Ask(s32 chosenPos = POS_NONE) {
    auto v = Raise(EVENT_GET_CALLED_MOVE,
                   {{VAR_VREN_ID, LEAD}, {VAR_ORG_TARGET_POS, chosenPos}, {VAR_MOVE_ID, 0}, {VAR_TARGET_POS, POS_NONE},
                    {VAR_FAIL_FLAG, 0}},
                   {VAR_MOVE_ID, VAR_TARGET_POS, VAR_FAIL_FLAG});
    return {v[0], v[1], v[2]};
  }
};

// The expected move is worked out with the same seed: the test lists the allowed moves in
// ascending order and indexes that list with one draw over its size. This holds only while the
// handler picks the same way, and while Draws leaves the sequence where Ask will read it from.
TEST_F(MoveCall, MetronomeDrawsAmongTheMovesNotExcluded) {
  Use(LEAD, ROW_METRONOME);
  u32 count = 0;
  const u16 *excluded = GetMetronomeExcludedMoves(&count);
  std::vector<u16> allowed;
  for (u32 m = 1; m <= 559; m++)
    if (std::find(excluded, excluded + count, m) == excluded + count) allowed.push_back((u16)m);
  ASSERT_LT(allowed.size(), 559u) << "the kit excludes some";
  for (u64 seed : {1u, 7u, 99u}) {
    Seed(seed);
    const u16 want = allowed[Draws({(u32)allowed.size()})[0]];
    const Called c = Ask();
    EXPECT_EQ(c.move, want) << seed;
    EXPECT_EQ(c.pos, (s32)BtlServerFlow_GetMoveTargetPos(F(), LEAD, want));
  }
  // The announcement names the called move.
  const s32 at = (s32)((u8 *)&F()->handlerString - (u8 *)F());
  // The flag goes in as 0 and must come back as 1, the handler's sign that it wrote the message.
  EXPECT_EQ(Raise(EVENT_SET_MOVE_MESSAGE, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_ID, 45}, {VAR_WORK_ADDRESS, at}, {VAR_GENERAL_FLAG, 0}},
                  {VAR_GENERAL_FLAG})[0],
            1);
  EXPECT_EQ(F()->handlerString.id, 120);
  EXPECT_EQ(F()->handlerString.args[0], 45u);
}

TEST_F(MoveCall, NaturePowerFollowsTheTerrain) {
  Use(LEAD, ROW_NATURE_POWER);
  // Pairs of ground value and expected move. Several grounds share a move, such as 0 and 5 both
  // giving 402. The row stays attached throughout, so the handler must read the ground anew at
  // each Ask.
  const u32 cases[][2] = {{0, 402}, {5, 402}, {1, 89}, {17, 89}, {6, 56}, {12, 56}, {7, 59},
                          {9, 426}, {10, 157}, {19, 157}, {13, 58}, {4, 161}, {18, 161}};
  for (const auto &c : cases) {
    setup_->fieldStatus.ground = (u8)c[0];
    EXPECT_EQ(Ask().move, (s32)c[1]) << "terrain " << c[0];
  }
}

TEST_F(MoveCall, AssistTakesAnotherMembersMoveAndFailsWithNone) {
  Use(LEAD, ROW_ASSIST);
  EXPECT_EQ(Ask().move, 0) << "no other member";
  Start({{1, 40}, {2, 40}, {3, 40}}, {{3, 40}});
  Use(LEAD, ROW_ASSIST);
  u32 size = 0;
  // The list is edited in place through the returned pointer. The size is in bytes, so room for
  // two entries means at least 4.
  auto *list = (u16 *)PORT_AssetTestFind(QZ_GAME_CODE, "btl_rule_lists_sAssistExcludedMoves", &size);
  ASSERT_NE(list, nullptr);
  ASSERT_GE(size, 2 * sizeof(u16));
  list[0] = KIT_PHYSICAL;
  list[1] = KIT_STATUS;
  Knows(1, {KIT_PHYSICAL});
  Knows(2, {KIT_STATUS});
  // Member 2 faints before its usable move is added. With 45 then the single move not excluded,
  // the result is the same whatever is drawn, and it must come from the fainted member.
  HPZero(V(2));
  EXPECT_EQ(Ask().move, 0) << "only excluded moves";
  Knows(2, {KIT_STATUS, 45});
  const Called c = Ask();
  EXPECT_EQ(c.move, 45) << "a fainted member's move counts";
  EXPECT_EQ(c.pos, (s32)BtlServerFlow_GetMoveTargetPos(F(), LEAD, 45));
}

TEST_F(MoveCall, MirrorMoveCopiesTheOpposingLastMoveIfMirrorable) {
  Use(LEAD, ROW_MIRROR_MOVE);
  EXPECT_EQ(Ask().fail, 1) << "the foe has not moved";
  // 7 % 32 is 7, so this move lacks flag 6, while move 6 carries it.
  V(FOE)->prevMove = 7;
  EXPECT_EQ(Ask().fail, 1) << "not mirrorable";
  V(FOE)->prevMove = KIT_MIRRORABLE;
  const Called c = Ask();
  EXPECT_EQ(c.move, (s32)KIT_MIRRORABLE);
  EXPECT_EQ(c.pos, (s32)FOE_POS) << "no chosen target: the opposing position";
  // prevMove is still mirrorable here, so the refusal can only come from the empty position.
  HPZero(V(FOE));
  EXPECT_EQ(Ask(FOE_POS).fail, 1) << "nobody stands there";
}

TEST_F(MoveCall, MeFirstCallsOnlyAPendingDamagingMove) {
  Use(LEAD, ROW_ME_FIRST);
  EXPECT_EQ(Ask().fail, 1) << "no pending action";
  // The queue entry is filled by hand, and it counts as pending once actionCount is 1. Since e is
  // a reference, the later SetFightParam call changes the queued action itself.
  BtlFlowActionEntry &e = F()->actionOrder[0];
  e.creature = V(FOE);
  BattleAction_SetFightParam(&e.action, KIT_STATUS, 0);
  F()->actionCount = 1;
  EXPECT_EQ(Ask().fail, 1) << "a status move";
  BattleAction_SetFightParam(&e.action, KIT_PHYSICAL, 0);
  EXPECT_EQ(Ask().move, (s32)KIT_PHYSICAL);
  SetMoveCondition(V(FOE), COND_SKY_DROP, 1);
  EXPECT_EQ(Ask().fail, 1) << "held by Sky Drop";
  SetMoveCondition(V(FOE), COND_SKY_DROP, 0);
  // Succeeding again after Sky Drop is cleared shows that the next refusal comes from the turn
  // flag alone.
  ASSERT_EQ(Ask().move, (s32)KIT_PHYSICAL);
  BattleVren_SetTurnFlag(V(FOE), TURNFLAG_MOVE_PROC_DONE);
  EXPECT_EQ(Ask().fail, 1) << "the target already acted";
  // 6144 is 1.5 times 4096. The ratio is given even though the call itself would now be refused.
  EXPECT_EQ(effectlog::Raise(F(), EVENT_MOVE_POWER, {{VAR_ATTACKER_ID, LEAD}}, {VAR_POWER_RATIO}, {VAR_POWER_RATIO})[0],
            6144);
}

TEST_F(MoveCall, CopycatFailsAsTheBattlesFirstMove) {
  Use(LEAD, ROW_COPYCAT);
  EXPECT_EQ(Ask().move, 0);
  // Copycat reads the flow's own record of the last move, whoever used it; while that is 0, the
  // called move stays 0.
  F()->lastMoveUsed = 45;
  EXPECT_EQ(Ask().move, 45);
}

TEST_F(MoveCall, SleepTalkNeedsSleepAndAMoveItMayCall) {
  Use(LEAD, ROW_SLEEP_TALK);
  EXPECT_EQ(Raise(EVENT_CHECK_MOVE_FAIL, {{VAR_VREN_ID, LEAD}, {VAR_FAIL_CAUSE, 0}}, {VAR_FAIL_CAUSE})[0], 26)
      << "awake";
  u32 value = 0;
  BtlCalc_MakeDefaultCondition(COND_SLEEP, V(LEAD), &value);
  SetMoveCondition(V(LEAD), COND_SLEEP, value);
  // The cause goes in as 2 and comes out as 0: when asleep, the handler clears a cause that is
  // already set as well as adding none.
  EXPECT_EQ(Raise(EVENT_CHECK_MOVE_FAIL, {{VAR_VREN_ID, LEAD}, {VAR_FAIL_CAUSE, 2}}, {VAR_FAIL_CAUSE})[0], 0);
  // In this event a 1 is the handler's yes to the use, unlike in Ask, where it is a refusal.
  EXPECT_EQ(Raise(EVENT_CAN_USE_MOVE_ASLEEP, {{VAR_VREN_ID, LEAD}, {VAR_FAIL_CAUSE, 2}, {VAR_FAIL_FLAG, 0}},
                  {VAR_FAIL_FLAG})[0],
            1);
  u32 size = 0;
  auto *list = (u16 *)PORT_AssetTestFind(QZ_GAME_CODE, "btl_rule_lists_sSleepTalkExcludedMoves", &size);
  ASSERT_NE(list, nullptr);
  list[0] = RowMove(ROW_SLEEP_TALK);  // as the ROM lists it
  Knows(LEAD, {RowMove(ROW_SLEEP_TALK), KIT_TWO_TURN});
  EXPECT_EQ(Ask().fail, 1) << "only itself and a two-turn move";
  // Move 45 is the one candidate left, so no seed is needed.
  Knows(LEAD, {RowMove(ROW_SLEEP_TALK), KIT_TWO_TURN, 45});
  EXPECT_EQ(Ask().move, 45);
}

class MoveCallBattle : public MoveBattle {};

// Through turns: the faster lead's Copycat has nothing to copy in the first
// turn and plays the foe's physical move in the second.
TEST_F(MoveCallBattle, CopycatCopiesTheLastMoveOfTheTurnBefore) {
  enum : u32 { CMD_ANIMATION = 48, LEAD_POS = 0 };
  // Binds Copycat's row to the kit's status move, so a lead playing KIT_STATUS runs Copycat.
  RowHolds(ROW_COPYCAT, KIT_STATUS);
  Make(KIT_STATUS, KIT_PHYSICAL);
  BtlServerFlow_StartBattle(flow_);
  // Looks in the command log for an animation at the lead's position showing this move. The size
  // test comes first so that the argument reads stay in range.
  const auto leadPlays = [&](u32 move) {
    for (const flowrig::Cmd &c : Cmds())
      if (c.cmd == CMD_ANIMATION && c.args.size() == 4 && c.args[0] == LEAD_POS && c.args[2] == move) return true;
    return false;
  };
  Turn(KIT_STATUS, KIT_PHYSICAL);
  EXPECT_FALSE(leadPlays(KIT_PHYSICAL)) << "the battle's first move";
  // The foe's move at the end of the first turn is now the last one used. The earlier check found
  // no such animation, so a match must come from this turn.
  Turn(KIT_STATUS, KIT_PHYSICAL);
  EXPECT_TRUE(leadPlays(KIT_PHYSICAL));
}

} // namespace btl_move_call_test
