// The turn controller's own states in a battle started from the field: a
// whole turn's walk, the action walk and its re-sort, a final result
// cutting in, the item, run and safari commands, the turn order, and the
// states nothing leads to.
#include <cstring>
#include <vector>

#include "battle_fixture.h"
#include "f/bag.h"
#include "f/battle_controller.h"

using namespace QZ_NS;
using ftest::gAsserts;
using ftest::Script;

namespace f_battle_controller_test {

class BattleController : public ftest::BattleScriptTest {
 protected:
  // A wild battle whose first step is the case's; the battle then ends.
  void InWild(Look look) {
    InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
      look(sys, ctx);
      ctx->resultHandled = 1, ctx->controlState = BCS_END_FIGHT;
    });
  }
  // The states the controller passes through from `from` until it reaches
  // `until` again (or 40 steps).
  static std::vector<u32> Walk(BattleSystem *sys, BattleContext *ctx, u32 from, u32 until) {
    std::vector<u32> seen{from};
    ctx->controlState = from;
    for (u32 i = 0; i < 40; i++) {
      BattleContext_Main(sys, ctx);
      seen.push_back(ctx->controlState);
      if (ctx->controlState == until) break;
    }
    return seen;
  }
};

// With both battlers absent, a turn goes through selection (each marked
// done on the second pass, its action ended), order, the action walk
// (each done action ends again), the end-of-turn checks and the turn's
// end, and the next turn starts at state 2.
TEST_F(BattleController, ATurnWalksEveryStateAndStartsTheNextOne) {
  WriteScripts(1, {{0, Script().Op("End")}});
  std::vector<u32> start, turn;
  u32 turns = 0, index = 9, asserts = 9;
  InWild([&](BattleSystem *sys, BattleContext *ctx) {
    start = Walk(sys, ctx, BCS_INIT_BATTLE_VRENS, BCS_INIT_COMMAND_SELECTION);
    gAsserts = 0;  // the battlers' records read data the kit lacks
    ctx->absentMask = 0x3;
    ctx->turnCount = 0;
    turn = Walk(sys, ctx, BCS_INIT_COMMAND_SELECTION, BCS_TRAINER_MESSAGE);
    turns = ctx->turnCount, index = ctx->actionIndex, asserts = gAsserts;
    ctx->absentMask = 0;
  });
  EXPECT_EQ(start, (std::vector<u32>{0, 1, 21, 2, 3, 4}));
  EXPECT_EQ(turn, (std::vector<u32>{4, 5, 5, 6, 7, 8, 39, 8, 39, 8, 9, 10, 11, 12, 2}));
  EXPECT_EQ(turns, 1u);
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(asserts, 0u);
}

// State 8 sends the action at the walk's position to its state; the end of
// an action marks it done and moves on, or, when the action changed the
// order, starts the walk again from the first action.
TEST_F(BattleController, TheActionWalkFollowsTheOrderAndRestartsAfterAReorder) {
  struct Seen {
    u32 next, index, doneState;
  } plain{}, reordered{};
  InWild([&](BattleSystem *sys, BattleContext *ctx) {
    for (Seen *s : {&plain, &reordered}) {
      ctx->actionOrder[0] = 1, ctx->actionOrder[1] = 0;
      ctx->actions[1].state = BCS_SAFARI_FLEE_COMMAND;
      ctx->actions[0].state = BCS_SWITCH_COMMAND;
      ctx->actionIndex = 1;
      ctx->controlState = BCS_BRANCH_ACTIONS;
      BattleContext_Main(sys, ctx);
      s->next = ctx->controlState;
      ctx->attacker = 0;
      ctx->actionInfo[0][0] = s == &reordered ? 0x10 : 0;
      ctx->controlState = BCS_MOVE_END;
      BattleContext_Main(sys, ctx);
      s->index = ctx->actionIndex, s->doneState = ctx->actions[0].state;
      EXPECT_EQ(ctx->controlState, BCS_BRANCH_ACTIONS);
      EXPECT_EQ(ctx->actionInfo[0][0], 0u) << "cleared with the action";
    }
  });
  EXPECT_EQ(plain.next, BCS_SWITCH_COMMAND) << "position 1 of the order is battler 0";
  EXPECT_EQ(plain.index, 2u);
  EXPECT_EQ(plain.doneState, BCS_MOVE_END);
  EXPECT_EQ(reordered.index, 0u);
  EXPECT_EQ(reordered.doneState, BCS_MOVE_END);
}

// A final result cuts in before the state runs, once; a result that holds
// the state does not, nor one after the result was handled.
TEST_F(BattleController, AFinalResultCutsInBeforeTheStateRuns) {
  struct Case {
    u8 result, handled;
    u32 after;
  };
  const Case cases[] = {
      {BR_CAUGHT, 0, BCS_EXEC_SCRIPT},
      {BR_ESCAPED, 0, BCS_END_FIGHT},
      {BR_WIN | BR_HOLD_RESULT_STATE, 0, BCS_CHECK_SIDE_CONDITIONS},
      {BR_CAUGHT, 1, BCS_CHECK_SIDE_CONDITIONS},
      {BR_RUNNING, 0, BCS_CHECK_SIDE_CONDITIONS},
  };
  std::vector<u32> after;
  int ended = -1;
  InWild([&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      sys->resultMask = c.result;
      ctx->resultHandled = c.handled;
      ctx->controlState = BCS_CHECK_VREN_CONDITIONS;
      BattleContext_Main(sys, ctx);
      after.push_back(ctx->controlState);
    }
    sys->resultMask = BR_ESCAPED, ctx->resultHandled = 0, ctx->controlState = BCS_MOVE_END;
    BattleContext_Main(sys, ctx);
    ended = BattleContext_Main(sys, ctx);
    ctx->resultHandled = 0;
  });
  for (size_t i = 0; i < after.size(); i++) EXPECT_EQ(after[i], cases[i].after) << "case " << i;
  EXPECT_EQ(ended, 1) << "the end's wait reports the battle finished";
}

// The scripts of the commands: an enemy's item by the kind its AI chose,
// the player's by its bag page (a battle item leaves the bag in a wild
// battle); running away by who runs and whether a wild foe is held.
TEST_F(BattleController, CommandsRunTheirScriptsAndComeBackWhereTheTableSays) {
  struct Item {
    u8 kind, detail;
    u32 subscript, number;
  };
  const Item enemy[] = {{0, 0, 289, 99}, {1, 0, 267, 99}, {2, 0x03, 268, 6}, {2, 0x04, 268, 2},
                        {3, 5, 269, 5},  {4, 0, 270, 99}, {7, 0, 0, 99}};
  struct Player {
    u32 page;
    u16 item;
    u32 subscript;
  };
  const Player player[] = {{0, 63, 222}, {1, 20, 223}, {3, 64, 222}, {2, 30, 11}, {5, 30, 0}};
  std::vector<u32> enemyScript, enemyNumber, playerScript;
  u32 enemyItem = 0, resume = 0, quantityLeft = 9, lastMove = 0, lastItem = 0, lastPage = 0;
  struct Run {
    u32 battler, volatileStatus, script, resume;
  } runs[] = {{0, 0, 3, 43}, {1, 0x2000, 286, 39}, {1, 0, 230, 43}};
  InWild([&](BattleSystem *sys, BattleContext *ctx) {
    ctx->actionOrder[0] = 1, ctx->actionOrder[1] = 0;
    for (const Item &c : enemy) {
      ctx->actionIndex = 0, ctx->scriptNumber = 99;
      ctx->ai.itemUseKind[0] = c.kind, ctx->ai.itemUseDetail[0] = c.detail, ctx->ai.itemToUse[0] = 17;
      ctx->controlState = BCS_ITEM_COMMAND;
      BattleContext_Main(sys, ctx);
      enemyScript.push_back(ctx->scriptId), enemyNumber.push_back(ctx->scriptNumber);
      enemyItem = ctx->scriptItem, resume = ctx->resumeState;
      lastMove = ctx->moveStatus;
    }
    BagCursor cursor{}, *kept = sys->bagCursor;
    sys->bagCursor = &cursor;
    Bag *bag = BattleSystem_GetBag(sys);
    Bag_TryAddItem(bag, 30, 2, HEAP_BATTLE);
    for (const Player &c : player) {
      ctx->actionIndex = 1;
      ctx->actions[0].choice = c.item | c.page << 16;
      ctx->controlState = BCS_ITEM_COMMAND;
      BattleContext_Main(sys, ctx);
      playerScript.push_back(ctx->scriptId);
    }
    quantityLeft = Bag_GetItemQuantity(bag, 30, HEAP_BATTLE);
    lastItem = BagCursor_GetLastUsedBattleItem(&cursor), lastPage = BagCursor_GetLastUsedBattleItemCategory(&cursor);
    sys->bagCursor = kept;
    for (Run &r : runs) {
      ctx->actionIndex = r.battler ? 0 : 1;
      ctx->battlers[r.battler].volatileStatus = r.volatileStatus;
      ctx->controlState = BCS_FLEE_COMMAND;
      BattleContext_Main(sys, ctx);
      r.script = ctx->scriptId, r.resume = ctx->resumeState;
      ctx->battlers[r.battler].volatileStatus = 0;
    }
  });
  for (size_t i = 0; i < std::size(enemy); i++) {
    EXPECT_EQ(enemyScript[i], enemy[i].subscript) << "enemy case " << i;
    EXPECT_EQ(enemyNumber[i], enemy[i].number) << "enemy case " << i;
  }
  EXPECT_EQ(enemyItem, 17u);
  EXPECT_EQ(resume, BCS_MOVE_END);
  EXPECT_NE(lastMove & 0x80000000u, 0u);
  for (size_t i = 0; i < std::size(player); i++) EXPECT_EQ(playerScript[i], player[i].subscript) << "player case " << i;
  EXPECT_EQ(quantityLeft, 1u) << "one taken by the battle-items page";
  EXPECT_EQ(lastItem, 30u);
  EXPECT_EQ(lastPage, 2u);
  EXPECT_EQ(runs[0].script, 3u);
  EXPECT_EQ(runs[0].resume, BCS_END_FIGHT);
  EXPECT_EQ(runs[1].script, 286u) << "held: it can't flee";
  EXPECT_EQ(runs[1].resume, BCS_MOVE_END);
  EXPECT_EQ(runs[2].script, 230u);
  EXPECT_EQ(runs[2].resume, BCS_END_FIGHT);
}

// Bait always raises the catch stage and raises the flee stage only with a
// nonzero draw; a rock lowers the flee stage and, with a nonzero draw, the
// catch stage; both stop at 0 and 12. A ball is one ball less.
TEST_F(BattleController, SafariThrowsMoveTheStagesWithinTheirBounds) {
  bool ok = true;
  u32 balls = 0, ballScript = 0;
  InWild([&](BattleSystem *sys, BattleContext *ctx) {
    for (u32 i = 0; i < 60; i++) {
      const u8 catchBefore = (u8)(i % 13), fleeBefore = (u8)((i * 5) % 13);
      ctx->safariCatchStage = catchBefore, ctx->safariFleeStage = fleeBefore;
      ctx->controlState = i & 1 ? BCS_SAFARI_ROCK_COMMAND : BCS_SAFARI_BAIT_COMMAND;
      BattleContext_Main(sys, ctx);
      const bool hit = ctx->scriptParam != 0;
      u32 catchWant, fleeWant;
      if (i & 1) {
        fleeWant = fleeBefore ? fleeBefore - 1u : 0u;
        catchWant = hit && catchBefore ? catchBefore - 1u : catchBefore;
      } else {
        catchWant = catchBefore < 12 ? catchBefore + 1u : 12u;
        fleeWant = hit && fleeBefore < 12 ? fleeBefore + 1u : fleeBefore;
      }
      ok = ok && ctx->scriptParam < 10 && ctx->safariCatchStage == catchWant && ctx->safariFleeStage == fleeWant &&
           ctx->resumeState == BCS_MOVE_END;
    }
    BattleSystem_SetNumSafariBalls(sys, 30);
    ctx->controlState = BCS_SAFARI_BALL_COMMAND;
    BattleContext_Main(sys, ctx);
    balls = BattleSystem_GetNumSafariBalls(sys), ballScript = ctx->scriptId;
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(balls, 29u);
  EXPECT_EQ(ballScript, 275u);
}

// The turn order in a double battle (speeds 10, 40, 30, 20): one runner
// first (in a link battle the lowest, else battler 2 before battler 0),
// else item users and switchers in index order before the fighters, and
// within the same answer by speed; a safari battle goes in index order.
TEST_F(BattleController, TheTurnOrderPutsRunnersThenItemsAndSwitchesFirstThenSpeed) {
  struct Case {
    u32 inputs[4];
    u32 type;
    std::vector<u32> order;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, 0, {1, 2, 3, 0}},
      {{1, 3, 2, 1}, 0, {1, 2, 3, 0}},  // a switch by 1 before an item of the faster 2
      {{2, 1, 2, 1}, 0, {2, 0, 1, 3}},  // item users by speed among themselves
      {{4, 1, 4, 1}, 0, {2, 0, 1, 3}},
      {{4, 1, 1, 1}, 0, {0, 1, 2, 3}},
      {{1, 4, 1, 4}, BT_LINK, {1, 0, 2, 3}},
      {{1, 1, 1, 1}, BT_SAFARI, {0, 1, 2, 3}},
  };
  std::vector<std::vector<u32>> orders;
  u32 next = 0;
  InDoubleBattle([&](BattleSystem *sys, BattleContext *ctx) {
    const u32 speeds[4] = {10, 40, 30, 20};
    const u32 type = sys->battleType;
    for (u32 b = 0; b < 4; b++) {
      ctx->battlers[b].speed = (u16)speeds[b], ctx->battlers[b].curHP = 10;
      ctx->battlers[b].ability = 0, ctx->battlers[b].heldItem = 0;
    }
    for (const Case &c : cases) {
      sys->battleType = type | c.type;
      for (u32 b = 0; b < 4; b++) ctx->actions[b].input = c.inputs[b];
      ctx->controlState = BCS_CALC_TURN_ORDER;
      BattleContext_Main(sys, ctx);
      orders.push_back(std::vector<u32>(ctx->actionOrder, ctx->actionOrder + 4));
      next = ctx->controlState;
    }
    sys->battleType = type;
    ctx->resultHandled = 1, ctx->controlState = BCS_END_FIGHT;
  });
  for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(orders[i], cases[i].order) << "case " << i;
  EXPECT_EQ(next, BCS_CHECK_PRE_MOVE_ACTIONS);
}

// Before the first action a focus move charges unless its user sleeps, in
// action order; rage ends except for a battler raging again, other
// volatile bits stay; the turn's randoms are drawn anew.
TEST_F(BattleController, ThePreMoveStepChargesFocusMovesAndEndsRage) {
  struct Seen {
    u32 state, script, battler, resume;
  } first{}, second{}, asleep{};
  u32 vol0 = 0, vol1 = 0;
  bool redrawn = false;
  InWild([&](BattleSystem *sys, BattleContext *ctx) {
    const auto step = [&](Seen *s) {
      BattleContext_Main(sys, ctx);
      *s = {ctx->controlState, ctx->scriptId, ctx->scriptBattler, ctx->resumeState};
    };
    for (u32 b = 0; b < 2; b++) {
      ctx->battlers[b].moves[0] = 264, ctx->battlers[b].moves[1] = 99;
      ctx->battlers[b].volatileStatus = 0x800000 | 0x8;
      ctx->battlers[b].status = 0;
      ctx->actions[b].input = 1;
    }
    ctx->actions[0].choice = 1, ctx->actions[1].choice = 2;  // 0 focus, 1 rage
    ctx->actionOrder[0] = 1, ctx->actionOrder[1] = 0;
    ctx->preMoveStep = 0, ctx->preMoveIndex = 0, ctx->scriptBattler = 9;
    u16 randoms[BATTLERS_MAX];
    std::memcpy(randoms, ctx->turnRandom, sizeof randoms);
    ctx->controlState = BCS_CHECK_PRE_MOVE_ACTIONS;
    step(&first);
    ctx->controlState = ctx->resumeState;
    step(&second);
    vol0 = ctx->battlers[0].volatileStatus, vol1 = ctx->battlers[1].volatileStatus;
    redrawn = std::memcmp(randoms, ctx->turnRandom, sizeof randoms) != 0;
    ctx->battlers[0].status = 0x2, ctx->scriptBattler = 9;
    ctx->controlState = BCS_CHECK_PRE_MOVE_ACTIONS;
    step(&asleep);
    ctx->battlers[0].status = 0;
  });
  EXPECT_EQ(first.state, BCS_EXEC_SCRIPT);
  EXPECT_EQ(first.script, 232u);
  EXPECT_EQ(first.battler, 0u);
  EXPECT_EQ(first.resume, BCS_CHECK_PRE_MOVE_ACTIONS);
  EXPECT_EQ(second.state, BCS_BRANCH_ACTIONS) << "no second charge";
  EXPECT_EQ(vol0, 0x8u) << "battler 0 picked a focus move: rage ends";
  EXPECT_EQ(vol1, 0x800008u) << "battler 1 rages again";
  EXPECT_TRUE(redrawn);
  EXPECT_EQ(asleep.state, BCS_BRANCH_ACTIONS);
  EXPECT_EQ(asleep.battler, 9u);
}

// The script state runs the loaded script and goes back to the state named;
// the states nothing leads to end the battle with one report.
TEST_F(BattleController, ScriptsReturnAndUnreachableStatesEndTheBattle) {
  WriteScripts(1, {{400, Script().Op("End")}});
  u32 back = 0, cursor = 9;
  std::vector<u32> leftover, asserts;
  InWild([&](BattleSystem *sys, BattleContext *ctx) {
    ctx->controlState = BCS_CHECK_FIELD_CONDITIONS;
    PrepareSubroutineSequence(ctx, 400);
    BattleContext_Main(sys, ctx);
    back = ctx->controlState, cursor = ctx->scriptCursor;
    for (u32 s : {(u32)BCS_LEFTOVER_29, (u32)BCS_LEFTOVER_32, (u32)BCS_LEFTOVER_37, (u32)BCS_COUNT}) {
      gAsserts = 0;
      ctx->controlState = s;
      BattleContext_Main(sys, ctx);
      leftover.push_back(ctx->controlState), asserts.push_back(gAsserts);
    }
    gAsserts = 0;
  });
  EXPECT_EQ(back, BCS_CHECK_FIELD_CONDITIONS);
  EXPECT_EQ(cursor, 0u);
  EXPECT_EQ(leftover, (std::vector<u32>(4, BCS_END_FIGHT)));
  EXPECT_EQ(asserts, (std::vector<u32>(4, 1u)));
}

}  // namespace f_battle_controller_test
