// The player's command menu in a battle from the field while it waits: Start
// switching the health boxes' HP display, and a battle ended under a
// waiting menu leaving no task behind.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "f/battle_command_selection.h"
#include "f/battle_message.h"
#include "f/battle_subscreen.h"
#include "f/battler_tasks.h"
#include "f/healthbox.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"

#include "battle_fixture.h"

using namespace QZ_NS;

namespace f_wild_encounter_road_test {
extern std::function<void(const QZ_NS::BattleMessage &)> gPrintWatch;
}  // namespace f_wild_encounter_road_test

namespace f_battler_player_tasks_test {
std::function<void(Healthbox *)> gToggleWatch;
std::function<void(u32, u32)> gTargetWatch;
// Sees the player's replies: 'c'ommand, 'm'ove or 't'arget, battler, value.
std::function<void(char, u32, u32)> gReplyWatch;
}  // namespace f_battler_player_tasks_test

extern "C" void __real__ZN3kov36BattleController_EmitSelectedCommandEPNS_12BattleSystemEjj(BattleSystem *, u32, u32);
extern "C" void __wrap__ZN3kov36BattleController_EmitSelectedCommandEPNS_12BattleSystemEjj(BattleSystem *sys, u32 b,
                                                                                          u32 value) {
  if (f_battler_player_tasks_test::gReplyWatch) f_battler_player_tasks_test::gReplyWatch('c', b, value);
  __real__ZN3kov36BattleController_EmitSelectedCommandEPNS_12BattleSystemEjj(sys, b, value);
}

extern "C" void __real__ZN3kov33BattleController_EmitSelectedMoveEPNS_12BattleSystemEjj(BattleSystem *, u32, u32);
extern "C" void __wrap__ZN3kov33BattleController_EmitSelectedMoveEPNS_12BattleSystemEjj(BattleSystem *sys, u32 b,
                                                                                       u32 value) {
  if (f_battler_player_tasks_test::gReplyWatch) f_battler_player_tasks_test::gReplyWatch('m', b, value);
  __real__ZN3kov33BattleController_EmitSelectedMoveEPNS_12BattleSystemEjj(sys, b, value);
}

extern "C" void __real__ZN3kov35BattleController_EmitSelectedTargetEPNS_12BattleSystemEjj(BattleSystem *, u32, u32);
extern "C" void __wrap__ZN3kov35BattleController_EmitSelectedTargetEPNS_12BattleSystemEjj(BattleSystem *sys, u32 b,
                                                                                         u32 value) {
  if (f_battler_player_tasks_test::gTargetWatch) f_battler_player_tasks_test::gTargetWatch(b, value);
  if (f_battler_player_tasks_test::gReplyWatch) f_battler_player_tasks_test::gReplyWatch('t', b, value);
  __real__ZN3kov35BattleController_EmitSelectedTargetEPNS_12BattleSystemEjj(sys, b, value);
}

extern "C" void __real__ZN3kov29Healthbox_ToggleHPDisplayModeEPNS_9HealthboxE(Healthbox *);
extern "C" void __wrap__ZN3kov29Healthbox_ToggleHPDisplayModeEPNS_9HealthboxE(Healthbox *box) {
  if (f_battler_player_tasks_test::gToggleWatch) f_battler_player_tasks_test::gToggleWatch(box);
  __real__ZN3kov29Healthbox_ToggleHPDisplayModeEPNS_9HealthboxE(box);
}

namespace f_battler_player_tasks_test {

class PlayerMenuTask : public ftest::BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    UseKitFile(PathOf(fkit::kKitBattleGraphicsArchive).c_str());
    WriteScripts(1, {{0, ftest::Script().Op("End")}});
  }
  void TearDown() override {
    ftest::BattleMenuPlayer::Hold(false);
    gSystem.pressedKeys = 0;
    BattleScriptTest::TearDown();
  }
  // The player's tasks of a kind in the task list and the first's request.
  static u32 Tasks(SysTaskFunc kind, void **request = nullptr) {
    u32 n = 0;
    SysTaskManager *man = gSystem.mainTaskMgr;
    for (SysTask *t = man->sentinel.next; t && t != &man->sentinel; t = t->next)
      if (t->callback == kind && n++ == 0 && request) *request = t->param;
    return n;
  }
  static u32 PlayerTasks() {
    return Tasks(Task_PlayerSetCommandSelection) + Tasks(Task_PlayerShowMoveSelectMenu) +
           Tasks(Task_PlayerShowTargetSelectMenu) + Tasks(Task_PlayerShowYesNoMenu);
  }
  // The battle runs with the menus held until the player's command menu
  // waits for its answer; its request.
  static CommandSelectionRequest *ToTheCommandMenu(BattleSystem *sys, BattleContext *ctx) {
    ftest::BattleMenuPlayer::Hold(true);
    ctx->controlState = BCS_INIT_BATTLE_VRENS;
    for (u32 i = 0; i < 200; i++) {
      BattleContext_Main(sys, ctx);
      Deliver(sys);
      void *r = nullptr;
      if (Tasks(Task_PlayerSetCommandSelection, &r) && ((CommandSelectionRequest *)r)->state == 5)
        return (CommandSelectionRequest *)r;
    }
    return nullptr;
  }
};

// Start while the command menu waits switches every battler's health box
// between its HP display modes, once a new press; the menu keeps waiting.
TEST_F(PlayerMenuTask, StartSwitchesTheHealthBoxesHPDisplayWhileTheMenuWaits) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    CommandSelectionRequest *r = ToTheCommandMenu(sys, ctx);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(sys->touchScreen->currentMenu, BATTLE_MENU_ACTION_SLIDE) << "the first menu slides in";
    std::vector<Healthbox *> switched;
    gToggleWatch = [&](Healthbox *box) { switched.push_back(box); };
    gSystem.pressedKeys = PAD_BUTTON_START;
    Deliver(sys);
    gSystem.pressedKeys = PAD_BUTTON_B;
    Deliver(sys);
    gSystem.pressedKeys = 0;
    Deliver(sys);
    gToggleWatch = nullptr;
    EXPECT_EQ(switched, (std::vector<Healthbox *>{BattlerData_GetHealthBox(sys->battlers[0]),
                                                   BattlerData_GetHealthBox(sys->battlers[1])}));
    EXPECT_EQ(r->state, 5) << "still waiting";
  });
}

// The target menu asked of the player in a single battle: its four
// buttons stand over the battler types 2-5, which no battler has there, so
// a touch on any answers nothing and the menu keeps waiting; Back answers.
TEST_F(PlayerMenuTask, ATargetButtonOverNoBattlerAnswersNothing) {
  std::vector<std::pair<u32, u32>> replies;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    ftest::BattleMenuPlayer::Hold(true);
    gTargetWatch = [&](u32 b, u32 v) { replies.push_back({b, v}); };
    BattleCommand_EmitShowTargetSelectMenu(sys, ctx, 0, 0);
    void *r = nullptr;
    for (u32 i = 0; i < 10 && !(Tasks(Task_PlayerShowTargetSelectMenu, &r) && ((TargetSelectRequest *)r)->state == 1);
         i++)
      Deliver(sys);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(((TargetSelectRequest *)r)->state, 1);
    const BattleMenuConfig *row = BattleSubscreen_MenuConfig(BATTLE_MENU_TARGETS);
    auto touch = [&](s32 result) {
      for (u32 i = 0; i < row->buttons; i++) {
        if (row->buttonResults[i] != result) continue;
        const u8 *rect = row->touchRects + 4 * i;
        gSystem.touchX = (rect[2] + rect[3]) / 2, gSystem.touchY = (rect[0] + rect[1]) / 2;
        gSystem.touchPressed = gSystem.touchHeld = 1;
        Deliver(sys);
        gSystem.touchPressed = gSystem.touchHeld = 0;
        return;
      }
      ADD_FAILURE() << "no button answers " << result;
    };
    for (s32 none : {1, 2, 3, 4}) {
      touch(none);
      EXPECT_EQ(((TargetSelectRequest *)r)->state, 1) << "button " << none;
    }
    touch(255);
    for (u32 i = 0; i < 10 && Tasks(Task_PlayerShowTargetSelectMenu); i++) Deliver(sys);
    gTargetWatch = nullptr;
  });
  EXPECT_EQ(replies, (std::vector<std::pair<u32, u32>>{{0, 255}}));
}

// Battler 0's health box bobs from its command menu until no menu of its
// choice follows: Fight leaves it bobbing, a move stops it in a single
// battle but not in a double one (the target menu follows, whose choice
// stops it), and going back from the move menu keeps it. Each reply is
// seen with the box as it then was.
TEST_F(PlayerMenuTask, TheHealthBoxBobsUntilNoMenuOfTheChoiceFollows) {
  struct Reply {
    char kind;
    u32 value;
    bool bobbing;
    bool operator==(const Reply &) const = default;
  };
  struct Case {
    bool doubles;
    std::vector<u32> answers;
    std::vector<Reply> replies;
  };
  const Case cases[] = {
      {false, {1, 1}, {{'c', 1, true}, {'m', 1, false}}},
      {false, {1, 255, 1, 1}, {{'c', 1, true}, {'m', 255, true}, {'c', 1, true}, {'m', 1, false}}},
      {true, {1, 1, 4}, {{'c', 1, true}, {'m', 1, true}, {'t', 4, false}}},
  };
  for (const Case &c : cases) {
    std::vector<Reply> replies;
    InRunningBattle(c.doubles, [&](BattleSystem *sys, BattleContext *ctx) {
      Healthbox *box = BattlerData_GetHealthBox(sys->battlers[0]);
      for (u32 &n : gLeastBattleAnswerCount) n = 0;
      for (u32 a : c.answers) gLeastBattleAnswers[0][gLeastBattleAnswerCount[0]++] = a;
      gReplyWatch = [&](char kind, u32 b, u32 value) {
        if (b == 0) replies.push_back({kind, value, box->bobTask != nullptr});
      };
      ctx->controlState = BCS_INIT_BATTLE_VRENS;
      EXPECT_TRUE(RunUntil(sys, ctx, BCS_CALC_TURN_ORDER));
      gReplyWatch = nullptr;
    });
    EXPECT_EQ(replies.size(), c.replies.size()) << (c.doubles ? "double" : "single");
    for (size_t i = 0; i < replies.size() && i < c.replies.size(); i++) {
      EXPECT_EQ(replies[i].kind, c.replies[i].kind) << i;
      EXPECT_EQ(replies[i].value, c.replies[i].value) << i;
      EXPECT_EQ(replies[i].bobbing, c.replies[i].bobbing) << i;
    }
  }
}

// A yes/no request shows its menu at once, printing nothing, when it has
// no prompt, and once its prompt has printed otherwise; No touched there
// is the reply.
TEST_F(PlayerMenuTask, AYesNoMenuWaitsOnlyForAPromptItHas) {
  struct Seen {
    std::vector<u16> printed;
    u32 framesToMenu = 0;
    bool printing = true;  // the prompt's printer when the menu came
    std::vector<u32> replies;
  };
  Seen seen[2];
  for (u32 prompt : {0u, 868u}) {
    Seen &v = seen[prompt ? 1 : 0];
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
      ftest::BattleMenuPlayer::Hold(true);
      f_wild_encounter_road_test::gPrintWatch = [&](const BattleMessage &m) { v.printed.push_back(m.messageId); };
      gReplyWatch = [&](char kind, u32 b, u32 value) {
        if (kind == 'c' && b == 0) v.replies.push_back(value);
      };
      BattleController_EmitShowYesNoMenu(sys, ctx, 0, prompt, 0, 0, 0);
      void *r = nullptr;
      for (; v.framesToMenu < 200 && !(Tasks(Task_PlayerShowYesNoMenu, &r) && ((YesNoMenuRequest *)r)->state == 2);
           v.framesToMenu++)
        Deliver(sys);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(sys->touchScreen->currentMenu, BATTLE_MENU_YES_NO);
      v.printing = Text_IsPrinterActive(((YesNoMenuRequest *)r)->printer);
      f_wild_encounter_road_test::gPrintWatch = nullptr;
      ftest::BattleMenuPlayer::Hold(false);
      for (u32 i = 0; i < 200 && Tasks(Task_PlayerShowYesNoMenu); i++) Deliver(sys);
      gReplyWatch = nullptr;
    });
  }
  EXPECT_TRUE(seen[0].printed.empty());
  EXPECT_LE(seen[0].framesToMenu, 3u);
  EXPECT_EQ(seen[1].printed, (std::vector<u16>{868}));
  EXPECT_FALSE(seen[1].printing);
  for (const Seen &v : seen) EXPECT_EQ(v.replies, (std::vector<u32>{255}));
}

// A battle that ends while the command menu waits ends the menu's task
// with it: nothing is left to run on the battle's freed memory.
TEST_F(PlayerMenuTask, ABattleEndedUnderAWaitingMenuLeavesNoTask) {
  bool waited = false;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    waited = ToTheCommandMenu(sys, ctx) != nullptr;
    EXPECT_EQ(PlayerTasks(), 1u);
  });
  ASSERT_TRUE(waited);
  EXPECT_EQ(PlayerTasks(), 0u);
  for (u32 i = 0; i < 3; i++) Frame();
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

}  // namespace f_battler_player_tasks_test
