// The player's command menu in a battle from the field while it waits: Start
// switching the health boxes' HP display, and a battle ended under a
// waiting menu leaving no task behind; the lower screen's panel slides.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "hw/sim_frame.h"

#include "f/battle_command_selection.h"
#include "f/battle_controller.h"
#include "f/battle_message.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/battler_tasks.h"
#include "f/bg_config.h"
#include "f/hblank_system.h"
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
  // The battle runs with the menus held until `reached` (at most `cap`
  // steps): whether it was.
  static bool RunHeldUntil(BattleSystem *sys, BattleContext *ctx, const std::function<bool()> &reached,
                           u32 cap = 200) {
    ftest::BattleMenuPlayer::Hold(true);
    ctx->controlState = BCS_INIT_BATTLE_VRENS;
    for (u32 i = 0; i < cap; i++) {
      BattleContext_Main(sys, ctx);
      Deliver(sys);
      if (reached()) return true;
    }
    return false;
  }
  // The battle runs with the menus held until the player's command menu
  // waits for its answer; its request.
  static CommandSelectionRequest *ToTheCommandMenu(BattleSystem *sys, BattleContext *ctx) {
    void *r = nullptr;
    const bool waits = RunHeldUntil(sys, ctx, [&] {
      return Tasks(Task_PlayerSetCommandSelection, &r) && ((CommandSelectionRequest *)r)->state == 5;
    });
    return waits ? (CommandSelectionRequest *)r : nullptr;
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
      for (u32 &n : ftest::gMenuAnswerCount) n = 0;
      for (u32 a : c.answers) ftest::gMenuAnswers[0][ftest::gMenuAnswerCount[0]++] = a;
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

// The lower screen's panel movements: the first command menu sliding in
// (its upper part sideways, its bottom strip up, split at line 144 by the
// horizontal blank) for four frames with input held off, then the windows
// off and command selection free; the other side's slide; the channel's
// slide of layer 6 behind its window.
class PanelSlide : public PlayerMenuTask {
 protected:
  void TearDown() override {
    SIM_VCountPin(-1);
    PlayerMenuTask::TearDown();
  }
  // What one frame leaves on the lower screen: the layer offsets the
  // horizontal blank gives the upper part (in the vertical blank) and the
  // bottom strip (at line 144), the windows and whether input waits.
  struct Seen {
    s32 upperX, upperY, bottomX, bottomY;
    u32 windows;
    u32 w0x1, w0x2, w1y2;
    u8 sliding;
    bool operator==(const Seen &) const = default;
  };
  // An offset as a layer's 9-bit register holds it.
  static s32 R(s32 offset) { return offset & 0x1FF; }
  static void Line(int line) {
    SIM_VCountPin(line);
    if (gSystem.hBlankCallback) gSystem.hBlankCallback(gSystem.hBlankCallbackData);
  }
  // A frame: the battle's step and tasks, the vertical blank's tasks, then
  // a line of the vertical blank and line 144 of the next frame.
  static Seen Frame(BattleSystem *sys, BattleContext *ctx) {
    BattleContext_Main(sys, ctx);
    Deliver(sys);
    SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
    Seen s{};
    Line(200);
    const u32 upper = GXi_Reg32(GX_REG_SUB + GX_REG_BG0OFS), upper1 = GXi_Reg32(GX_REG_SUB + GX_REG_BG0OFS + 4);
    s.upperX = R((s32)upper), s.upperY = R((s32)(upper >> 16));
    EXPECT_EQ(upper, upper1) << "layers 4 and 5 alike";
    Line(144);
    const u32 bottom = GXi_Reg32(GX_REG_SUB + GX_REG_BG0OFS);
    s.bottomX = R((s32)bottom), s.bottomY = R((s32)(bottom >> 16));
    s.windows = GXS_GetVisibleWnd();
    const u16 h0 = GXi_Reg16(GX_REG_SUB + GX_REG_WIN0H), v1 = GXi_Reg16(GX_REG_SUB + GX_REG_WIN0V + 2);
    s.w0x1 = h0 >> 8, s.w0x2 = h0 & 0xFF, s.w1y2 = v1 & 0xFF;
    s.sliding = sys->touchScreen ? sys->touchScreen->slideInActive : 0xFF;
    return s;
  }
  // The battle run with the menus held until the first command menu
  // starts to slide in.
  static BattleSubscreen *ToTheSlide(BattleSystem *sys, BattleContext *ctx) {
    const auto sliding = [&] { return sys->touchScreen && sys->touchScreen->slideInActive; };
    return RunHeldUntil(sys, ctx, sliding, 300) ? sys->touchScreen : nullptr;
  }
};

// The slide moves for exactly four frames: the upper part's offset 446,
// 382, 318 as its window's edge comes in from the right, the bottom
// strip's -30, -20, -10 as its window grows; then the split and windows
// go, input is taken and command selection may begin.
TEST_F(PanelSlide, TheFirstMenuSlidesInForFourFramesSplitAtLine144) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    BattleSubscreen *s = ToTheSlide(sys, ctx);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(gSystem.hBlankCallback, nullptr);
    EXPECT_EQ(sys->commandSelectionFlags, 0u);
    // Sprites are kept out of both windows and outside them while it moves
    // (bit 5: the colour effect on).
    EXPECT_EQ(G2S_GetWndOutsidePlane(), 0x2Fu);
    EXPECT_EQ(G2S_GetWnd0InsidePlane(), 0x2Cu);
    EXPECT_EQ(G2S_GetWnd1InsidePlane(), 0x2Cu);
    std::vector<Seen> seen;
    for (u32 f = 0; f < 6; f++) seen.push_back(Frame(sys, ctx));
    const std::vector<Seen> want = {
        {446, 0, 0, R(-30), 3, 64, 0, 174, 1},  {382, 0, 0, R(-20), 3, 128, 0, 164, 1},
        {318, 0, 0, R(-10), 3, 192, 0, 154, 1}, {0, 0, 0, 0, 3, 255, 0, 145, 1},
    };
    ASSERT_GE(seen.size(), want.size());
    for (u32 f = 0; f < want.size(); f++) EXPECT_EQ(seen[f], want[f]) << "frame " << f;
    EXPECT_EQ(seen[4].sliding, 0u) << "input is taken once the movement is over";
    EXPECT_EQ(seen[4].windows, 0u);
    EXPECT_EQ(gSystem.hBlankCallback, nullptr);
    EXPECT_EQ(sys->commandSelectionFlags, 1u);
    EXPECT_EQ(s->slideInTask, nullptr);
    BgConfig *bg = BattleSystem_GetBgConfig(sys);
    for (u8 layer : {4, 5}) EXPECT_EQ(Bg_GetXOffset(bg, layer), 0) << (int)layer;
  });
}

// Battler type 4's panel enters from the other side: its upper part's
// offset 255 - 446 and its window's right edge moving out from the left.
TEST_F(PanelSlide, TheOtherSidesPanelEntersFromTheLeft) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    BattleSubscreen *s = ToTheSlide(sys, ctx);
    ASSERT_NE(s, nullptr);
    for (u32 f = 0; f < 6 && s->slideInTask; f++) Frame(sys, ctx);
    ASSERT_EQ(s->slideInTask, nullptr);
    BattleSubscreen_SlideInPanel(s, 4);
    std::vector<s32> upper, edge;
    for (u32 f = 0; f < 3; f++) {
      const Seen seen = Frame(sys, ctx);
      upper.push_back(seen.upperX), edge.push_back((s32)seen.w0x2);
      EXPECT_EQ(seen.w0x1, 0u);
    }
    EXPECT_EQ(upper, (std::vector<s32>{R(255 - 446), R(255 - 382), R(255 - 318)}));
    EXPECT_EQ(edge, (std::vector<s32>{191, 127, 63}));
    EXPECT_EQ(Bg_GetXOffset(BattleSystem_GetBgConfig(sys), 4), 255 - 318) << "layer 4 no further right than 0";
  });
}

// The channel's slide asked for where the panel is starts nothing; one
// to 100 pixels moves layer 6 13 pixels a frame behind window 0, lands on
// the target, then hides layer 7 and switches the windows off.
TEST_F(PanelSlide, TheChannelsSlideMovesLayer6ToItsTargetBehindItsWindow) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    BattleSubscreen *s = ToTheSlide(sys, ctx);
    ASSERT_NE(s, nullptr);
    for (u32 f = 0; f < 6 && s->slideInTask; f++) Frame(sys, ctx);
    BattleController_EmitSlideInPanel(sys, 0);
    for (u32 f = 0; f < 2; f++) Deliver(sys);
    EXPECT_EQ(s->panelSlideTask, nullptr) << "the command's slide asks for 0, where the panel is";
    BattleSubscreen_StartPanelSlide(s, 3328, 100);
    ASSERT_NE(s->panelSlideTask, nullptr);
    BgConfig *bg = BattleSystem_GetBgConfig(sys);
    std::vector<s32> offsets, lefts;
    for (u32 f = 0; f < 10 && s->panelSlideTask; f++) {
      Deliver(sys);
      offsets.push_back(Bg_GetXOffset(bg, 6));
      lefts.push_back(GXi_Reg16(GX_REG_SUB + GX_REG_WIN0H) >> 8);
    }
    EXPECT_EQ(offsets, (std::vector<s32>{13, 26, 39, 52, 65, 78, 91, 100}));
    EXPECT_EQ(lefts.front(), 255 - 13);
    EXPECT_EQ(s->panelSlidePos, 100 * 256);
    EXPECT_EQ(GXS_GetVisibleWnd(), 0u);
    const auto *map = (const u16 *)Bg_GetTilemapBuffer(bg, 7);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map[0], 767u);
    BattleSubscreen_StartPanelSlide(s, -3328, 100);
    EXPECT_EQ(s->panelSlideTask, nullptr) << "already there";
  });
}

void OtherHBlankUser(void *) {}

// A slide-in that finds the horizontal blank taken is refused the split
// (one assertion) and still slides and ends; the other user keeps it.
TEST_F(PanelSlide, ATakenHorizontalBlankIsRefusedNotStacked) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    BattleSubscreen *s = ToTheSlide(sys, ctx);
    ASSERT_NE(s, nullptr);
    for (u32 f = 0; f < 6 && s->slideInTask; f++) Frame(sys, ctx);
    u32 asserts = ftest::gAsserts;
    BattleSubscreen_SlideInPanel(s, 0);
    const u32 freeBlank = ftest::gAsserts - asserts;
    for (u32 f = 0; f < 8 && s->slideInTask; f++) Frame(sys, ctx);
    ASSERT_TRUE(SetHBlankCallback(OtherHBlankUser, nullptr));
    asserts = ftest::gAsserts;
    BattleSubscreen_SlideInPanel(s, 0);
    EXPECT_EQ(ftest::gAsserts - asserts, freeBlank + 1);
    EXPECT_EQ(gSystem.hBlankCallback, OtherHBlankUser);
    for (u32 f = 0; f < 8 && s->slideInTask; f++) Frame(sys, ctx);
    EXPECT_EQ(s->slideInTask, nullptr);
    EXPECT_EQ(s->slideInActive, 0u);
    EXPECT_EQ(gSystem.hBlankCallback, OtherHBlankUser) << "not taken away by the slide";
    SetHBlankCallback(nullptr, nullptr);
  });
}

// A battle ending while its menu slides in takes the split and the
// slide's tasks away with the lower screen: the field back from it gets
// the horizontal blank for its own effects.
TEST_F(PanelSlide, ABattleEndingMidSlideTakesTheSplitAway) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    ASSERT_NE(ToTheSlide(sys, ctx), nullptr);
    EXPECT_NE(gSystem.hBlankCallback, nullptr);
  });
  EXPECT_EQ(gSystem.hBlankCallback, HBlankSystem_HBlankCallback);
}

}  // namespace f_battler_player_tasks_test
