// Command selection in battles started from the field: every battler's
// menus answered through the presentation side, the first turn's order of
// menus, the answers each command takes, alerts and their way back, and
// what the turn's choices record.
#include "f/battle_command_selection.h"

#include <utility>
#include <functional>
#include <vector>

#include "f/battle_controller.h"
#include "f/battler_channel.h"
#include "f/battler_tasks.h"
#include "f/bag.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "battle_fixture.h"

using namespace QZ_NS;
using ftest::Script;

namespace f_battle_command_selection_test {
std::vector<u32> gMenus, gAlerts;
std::vector<std::pair<u32, u32>> gRecorded;
}  // namespace f_battle_command_selection_test

extern "C" void __real__ZN3kov40BattleController_EmitSetCommandSelectionEPNS_12BattleSystemEPNS_13BattleContextEjj(
    BattleSystem *, BattleContext *, u32, u32);
extern "C" void __wrap__ZN3kov40BattleController_EmitSetCommandSelectionEPNS_12BattleSystemEPNS_13BattleContextEjj(
    BattleSystem *sys, BattleContext *ctx, u32 b, u32 slot) {
  f_battle_command_selection_test::gMenus.push_back(b);
  __real__ZN3kov40BattleController_EmitSetCommandSelectionEPNS_12BattleSystemEPNS_13BattleContextEjj(sys, ctx, b, slot);
}
extern "C" void __real__ZN3kov36BattleController_EmitSetAlertMessageEPNS_12BattleSystemEjNS_13BattleMessageE(
    BattleSystem *, u32, BattleMessage);
extern "C" void __wrap__ZN3kov36BattleController_EmitSetAlertMessageEPNS_12BattleSystemEjNS_13BattleMessageE(
    BattleSystem *sys, u32 b, BattleMessage message) {
  f_battle_command_selection_test::gAlerts.push_back(message.messageId);
  __real__ZN3kov36BattleController_EmitSetAlertMessageEPNS_12BattleSystemEjNS_13BattleMessageE(sys, b, message);
}
extern "C" void __real__ZN3kov19BattleSystem_RecordEPNS_12BattleSystemEjj(BattleSystem *, u32, u32);
extern "C" void __wrap__ZN3kov19BattleSystem_RecordEPNS_12BattleSystemEjj(BattleSystem *sys, u32 b, u32 value) {
  f_battle_command_selection_test::gRecorded.emplace_back(b, value);
  __real__ZN3kov19BattleSystem_RecordEPNS_12BattleSystemEjj(sys, b, value);
}

namespace f_battle_command_selection_test {

constexpr u32 kFight = 1, kBag = 2, kParty = 3, kRun = 4, kBack = 255;

class CommandSelection : public ftest::BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    WriteScripts(1, {{0, Script().Op("End")}});
    Clear();
  }
  void TearDown() override {
    Clear();
    BattleScriptTest::TearDown();
  }
  static void Clear() {
    for (u32 &n : ftest::gMenuAnswerCount) n = 0;
    gMenus.clear(), gAlerts.clear(), gRecorded.clear();
  }
  // The answers the battler's menus give, in order, before their own.
  static void Answer(u32 b, std::initializer_list<u32> answers) {
    for (u32 a : answers) {
      if (ftest::gMenuAnswerCount[b] >= ftest::kMenuAnswers) {
        ADD_FAILURE() << "more answers than the queue holds";
        return;
      }
      ftest::gMenuAnswers[b][ftest::gMenuAnswerCount[b]++] = a;
    }
  }
  // A move reply no menu gives, sent for the battler whose move menu waits
  // as a link's other machine would send it, the menu then ended as its
  // answer would end it; false while no move menu waits.
  static bool ReplyInsteadOfTheMoveMenu(BattleSystem *sys, u32 reply) {
    SysTaskManager *man = gSystem.mainTaskMgr;
    for (SysTask *t = man->sentinel.next; t && t != &man->sentinel; t = t->next) {
      if (t->callback != Task_PlayerShowMoveSelectMenu) continue;
      auto *r = (MoveSelectRequest *)t->param;
      if (r->state != 1) return false;
      BattleController_EmitSelectedMove(sys, r->battler, reply);
      BattleController_EmitClearCommand(sys, r->battler, r->commandId);
      Heap_Free(r);
      SysTask_Done(t);
      return true;
    }
    return false;
  }
  static bool ToTurnOrder(BattleSystem *sys, BattleContext *ctx, const std::function<void()> &each = nullptr) {
    return RunUntil(sys, ctx, BCS_CALC_TURN_ORDER, each);
  }
  // A later turn's selection from its start, nothing chosen yet.
  static void NextTurn(BattleContext *ctx) {
    ctx->controlState = BCS_INIT_COMMAND_SELECTION;
    ctx->turnCount = 1;
    for (BattleAction &a : ctx->actions) a = BattleAction{};
    Clear();
  }
  // The battle runs to its first selection; the case's look follows.
  void In(bool doubles, const Look &look) {
    InRunningBattle(doubles, [&](BattleSystem *sys, BattleContext *ctx) {
      ctx->controlState = BCS_INIT_BATTLE_VRENS;
      for (u32 i = 0; i < 40 && ctx->controlState != BCS_INIT_COMMAND_SELECTION; i++) {
        BattleContext_Main(sys, ctx);
        Deliver(sys);
      }
      ASSERT_EQ(ctx->controlState, BCS_INIT_COMMAND_SELECTION);
      look(sys, ctx);
      for (u32 &n : ftest::gMenuAnswerCount) n = 0;
    });
  }
};

// The first turn: the foe chooses before the player's menu opens; the
// player's fight goes through the move menu to its slot, the foe's at the
// single foe; the masks kept at the start, and both choices recorded.
TEST_F(CommandSelection, TheFirstTurnAsksTheFoeFirstAndRecordsBothChoices) {
  std::vector<u32> playerStates;
  bool reached = false, foeFirst = false;
  BattleAction player{}, foe{};
  u32 slot = 9, move = 0, wanted = 1, flags = 0, kept = 0;
  runFromWild_ = false;  // the choices are recorded to the battle's end
  In(false, [&](BattleSystem *sys, BattleContext *ctx) {
    BattleVren &v = ctx->battlers[0];
    v.moves[1] = v.moves[0], v.pp[1] = 5;
    wanted = v.moves[1];
    v.moveEffectsMask = 0x40;
    for (u32 i = 1; i < 4; i++) ctx->battlers[1].moves[i] = 0;  // a wild foe picks among its usable moves
    Answer(0, {kFight, 2});
    reached = ToTurnOrder(sys, ctx, [&] {
      const u32 s = ctx->selectState[0];
      if (playerStates.empty() || playerStates.back() != s) {
        playerStates.push_back(s);
        if (s == SELECT_WAIT_COMMAND) foeFirst = ctx->selectState[1] == SELECT_DONE;
      }
    });
    player = ctx->actions[0], foe = ctx->actions[1];
    slot = ctx->chosenSlot[0], move = ctx->chosenMove[0], flags = ctx->selectFlags[0];
    kept = v.moveEffectsPrev;
  });
  ASSERT_TRUE(reached);
  EXPECT_EQ(playerStates, (std::vector<u32>{0, 2, 1, 3, 4, 5, 13, 14}));
  EXPECT_TRUE(foeFirst) << "the player's menu waits for the foe's choice";
  EXPECT_EQ(gMenus, (std::vector<u32>{1, 0}));
  EXPECT_EQ(player.state, BCS_FIGHT_COMMAND);
  EXPECT_EQ(player.input, kFight);
  EXPECT_EQ(player.choice, 2u);
  EXPECT_EQ(player.target, 1u) << "a single battle's foe, with no target menu";
  EXPECT_EQ(slot, 1u);
  EXPECT_EQ(move, wanted);
  EXPECT_EQ(flags, SELECT_FLAG_COMMAND | SELECT_FLAG_MOVE);
  EXPECT_EQ(kept, 0x40u);
  EXPECT_EQ(foe.state, BCS_FIGHT_COMMAND);
  EXPECT_EQ(foe.choice, 1u) << "the foe's first move with PP";
  EXPECT_EQ(gRecorded, (std::vector<std::pair<u32, u32>>{{0, 1}, {0, 2}, {1, 1}, {1, 1}}));
}

// Each command's answers in a later turn of a wild battle: the action it
// sets, and what the recording keeps; going back and a slot past the four
// ask again.
TEST_F(CommandSelection, EachCommandTakesItsAnswers) {
  struct Case {
    std::vector<u32> answers;
    u32 state, input, choice;
    std::vector<u32> recorded;
    u32 otherMachinesMove = 0;  // the first move reply, as a link's other machine sends it
  };
  const Case cases[] = {
      {{kRun}, BCS_FLEE_COMMAND, kRun, 0, {4, 1}},
      {{kBag, 0x00020004}, BCS_ITEM_COMMAND, kBag, 0x00020004, {2, 0x00020004, 0}},
      {{kParty, 2}, BCS_SWITCH_COMMAND, kParty, 1, {3, 2}},
      {{kFight, kBack, kRun}, BCS_FLEE_COMMAND, kRun, 0, {4, 1}},
      {{kFight, 1}, BCS_FIGHT_COMMAND, kFight, 1, {1, 1}, 9},
      {{kFight}, BCS_FLEE_COMMAND, kFight, 0, {4, 1}, 5},
  };
  std::vector<BattleAction> got;
  std::vector<std::vector<u32>> recorded;
  std::vector<u32> switchSlots;
  In(false, [&](BattleSystem *sys, BattleContext *ctx) {
    // A second creature for the party screen to send in, a ball (item 4)
    // for the bag screen to hand back.
    Party *party = BattleSystem_GetParty(sys, 0);
    Party_AddVoskel(party, Party_GetVoskelBySlotIndex(party, 0));
    Bag_TryAddItem(BattleSystem_GetBag(sys), 4, 1, HEAP_BATTLE);
    for (const Case &c : cases) {
      NextTurn(ctx);
      for (u32 a : c.answers) Answer(0, {a});
      u32 sent = c.otherMachinesMove;
      ASSERT_TRUE(ToTurnOrder(sys, ctx, [&] {
        if (sent && ReplyInsteadOfTheMoveMenu(sys, sent)) sent = 0;
      }));
      got.push_back(ctx->actions[0]);
      switchSlots.push_back(ctx->switchSlot[0]);
      std::vector<u32> mine;
      for (const auto &[b, v] : gRecorded)
        if (b == 0) mine.push_back(v);
      recorded.push_back(mine);
    }
  });
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); i++) {
    EXPECT_EQ(got[i].state, cases[i].state) << "case " << i;
    EXPECT_EQ(got[i].input, cases[i].input) << "case " << i;
    EXPECT_EQ(got[i].choice, cases[i].choice) << "case " << i;
    EXPECT_EQ(recorded[i], cases[i].recorded) << "case " << i;
  }
  EXPECT_EQ(switchSlots[2], 1u);
}

// No usable move: no move menu, alert 608, and the fight goes on with the
// fallback move; an encored battler fights with its encore unasked; a
// battler locked into its move chooses nothing.
TEST_F(CommandSelection, NoMovesEncoreAndLockedMovesSkipTheMoveMenu) {
  struct Seen {
    BattleAction action;
    u32 turnFlags, slot, move, selectFlags;
    std::vector<u32> alerts, menus;
  } none{}, encore{}, locked{};
  In(false, [&](BattleSystem *sys, BattleContext *ctx) {
    BattleVren &v = ctx->battlers[0];
    const BattleVren kept = v;
    const auto take = [&](Seen *s) {
      s->action = ctx->actions[0];
      s->turnFlags = ctx->turnInfo[0][0], s->slot = ctx->chosenSlot[0], s->move = ctx->chosenMove[0];
      s->selectFlags = ctx->selectFlags[0];
      s->alerts = gAlerts, s->menus = gMenus;
      ctx->turnInfo[0][0] = 0;
      v = kept;
    };
    NextTurn(ctx);
    for (u16 &m : v.moves) m = 0;
    Answer(0, {kFight});
    ASSERT_TRUE(ToTurnOrder(sys, ctx));
    take(&none);
    NextTurn(ctx);
    v.moveEffects.encoredMove = 33, v.moveEffects.encoredSlot = 2;
    Answer(0, {kFight, 4});
    ASSERT_TRUE(ToTurnOrder(sys, ctx));
    take(&encore);
    NextTurn(ctx);
    v.volatileStatus = 0x1000;  // locked into its move
    ASSERT_TRUE(ToTurnOrder(sys, ctx));
    take(&locked);
  });
  EXPECT_EQ(none.alerts, (std::vector<u32>{608}));
  EXPECT_EQ(none.action.state, BCS_FIGHT_COMMAND);
  EXPECT_EQ(none.turnFlags & 0x1, 0x1u) << "it must use the fallback move";
  EXPECT_EQ(none.selectFlags, SELECT_FLAG_COMMAND);
  EXPECT_TRUE(encore.alerts.empty());
  EXPECT_EQ(encore.action.state, BCS_FIGHT_COMMAND);
  EXPECT_EQ(encore.action.choice, 0u);
  EXPECT_EQ(encore.slot, 2u);
  EXPECT_EQ(encore.move, 33u);
  EXPECT_EQ(encore.selectFlags, SELECT_FLAG_COMMAND) << "no move was picked from the menu";
  EXPECT_EQ(locked.action.state, BCS_FIGHT_COMMAND);
  EXPECT_EQ(locked.turnFlags & 0x2, 0x2u);
  EXPECT_EQ(locked.menus, (std::vector<u32>{1})) << "only the foe is asked";
}

// A slot the battler may not use is refused with its reason's alert and
// the move menu opens again; the next answer, a usable slot, is taken.
TEST_F(CommandSelection, AnUnusableSlotIsRefusedWithItsReason) {
  struct Case {
    const char *what;
    std::function<void(BattleContext *)> set;
    u32 alert;
  };
  const Case cases[] = {
      {"disabled", [](BattleContext *c) { c->battlers[0].moveEffects.disabledMove = 10; }, 609},
      {"taunted, a move of no power",
       [](BattleContext *c) { c->battlers[0].moveEffects.bits = 1ull << 8, c->ai.moveTable[10].power = 0; }, 613},
      {"no PP left", [](BattleContext *c) { c->battlers[0].pp[0] = 0; }, 823},
  };
  std::vector<std::vector<u32>> alerts;
  std::vector<u32> choices;
  In(false, [&](BattleSystem *sys, BattleContext *ctx) {
    BattleVren &v = ctx->battlers[0];
    const BattleVren kept = v;
    const u8 power = ctx->ai.moveTable[10].power;
    for (const Case &c : cases) {
      NextTurn(ctx);
      v.moves[0] = 10, v.moves[1] = 11, v.moves[2] = v.moves[3] = 0;
      v.pp[0] = v.pp[1] = 5;
      ctx->ai.moveTable[10].power = ctx->ai.moveTable[11].power = 40;
      c.set(ctx);
      Answer(0, {kFight, 1, 2});  // the alert is read by its hold, no answer
      ASSERT_TRUE(ToTurnOrder(sys, ctx)) << c.what;
      alerts.push_back(gAlerts);
      choices.push_back(ctx->actions[0].choice);
      v = kept;
      ctx->ai.moveTable[10].power = power;
    }
  });
  ASSERT_EQ(alerts.size(), std::size(cases));
  for (size_t i = 0; i < alerts.size(); i++) {
    EXPECT_EQ(alerts[i], (std::vector<u32>{cases[i].alert})) << cases[i].what;
    EXPECT_EQ(choices[i], 2u) << cases[i].what;
  }
}

// A double battle against a trainer: each side's second battler waits for
// its first; running from a trainer is refused with alert 793; battler
// 2's bottom button goes back, reopening battler 0's menu; targets come
// from the target menu.
TEST_F(CommandSelection, DoubleBattleSecondBattlerWaitsAndGoesBackToTheFirst) {
  bool reached = false;
  BattleAction first{}, second{};
  u32 flags = 0;
  In(true, [&](BattleSystem *sys, BattleContext *ctx) {
    Answer(0, {kRun, kFight, 1, 2, kFight, 1, 4});
    Answer(2, {kBack, kFight, 1, 2});
    reached = ToTurnOrder(sys, ctx);
    first = ctx->actions[0], second = ctx->actions[2], flags = ctx->selectFlags[0];
  });
  ASSERT_TRUE(reached);
  EXPECT_EQ(gMenus, (std::vector<u32>{1, 3, 0, 0, 2, 0, 2}));
  EXPECT_EQ(gAlerts, (std::vector<u32>{793}));
  EXPECT_EQ(first.target, 3u) << "the second time round";
  EXPECT_EQ(flags, SELECT_FLAG_COMMAND | SELECT_FLAG_MOVE | SELECT_FLAG_TARGET);
  EXPECT_EQ(second.state, BCS_FIGHT_COMMAND);
  EXPECT_EQ(second.target, 1u);
}

// The target rules: a single battle aims by range (itself for its own
// ranges and for Curse used by a non-ghost, else the foe) with no menu; a
// double battle asks, except for an ally move with the ally absent.
TEST_F(CommandSelection, TargetsComeFromTheRangeOrTheMenu) {
  struct Case {
    bool doubles;
    u16 move, range;
    u8 type, absent;
    BOOL menu;
    u32 target;
  };
  const Case cases[] = {
      {false, 33, 0, 0, 0, FALSE, 1},    {false, 33, 16, 0, 0, FALSE, 0}, {false, 174, 0, 0, 0, FALSE, 0},
      {false, 174, 0, 7, 0, FALSE, 1},   {true, 33, 0, 0, 0, TRUE, 9},    {true, 33, 256, 0, 0, TRUE, 9},
      {true, 33, 256, 0, 0x4, FALSE, 9},
  };
  std::vector<std::pair<BOOL, u32>> seen;
  for (bool doubles : {false, true}) {
    In(doubles, [&](BattleSystem *sys, BattleContext *ctx) {
      BattleVren &v = ctx->battlers[0];
      const BattleVren kept = v;
      for (const Case &c : cases) {
        if (c.doubles != doubles) continue;
        v.moves[0] = c.move, v.type1 = v.type2 = c.type;
        ctx->ai.moveTable[c.move].range = c.range;
        ctx->absentMask = c.absent;
        u32 range = 0, target = 9;
        const BOOL menu =
            BattleControllerPlayer_MustSelectTarget(sys, ctx, 0, BattleSystem_GetBattleType(sys), &range, 0, &target);
        seen.emplace_back(menu, target);
      }
      v = kept;
      ctx->absentMask = 0;
    });
  }
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_EQ(seen[i].first, cases[i].menu) << "case " << i;
    EXPECT_EQ(seen[i].second, cases[i].target) << "case " << i;
  }
}

}  // namespace f_battle_command_selection_test
