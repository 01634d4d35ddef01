// The battle's lower screen in a battle from the field: its menu screens
// on layers 4-7, a touch and the keypad answering the action menu with the
// button's press, and a playback's stop button.
#include <gtest/gtest.h>

#include <vector>

#include "f/battle_command_selection.h"
#include "f/battle_link_recording.h"
#include "f/battle_shared_rules.h"
#include "f/battle_subscreen.h"
#include "f/bg_config.h"
#include "f/palette.h"
#include "f/sys_task.h"
#include "host/asset.h"
#include "f/system.h"

#include "battle_fixture.h"

using namespace QZ_NS;

namespace {

class BattleLowerScreen : public ftest::BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    UseKitFile(PathOf(fkit::kKitBattleGraphicsArchive).c_str());
  }
  void TearDown() override {
    gSystem.touchPressed = 0, gSystem.pressedKeys = 0;
    BattleScriptTest::TearDown();
  }
  static u16 *Layer(BattleSystem *sys, u32 layer) {
    return (u16 *)Bg_GetTilemapBuffer((BgConfig *)BattleSystem_GetBgConfig(sys), (u8)layer);
  }
  // The tile entry of layer 4 at a pixel of the lower screen.
  static u16 At(BattleSystem *sys, u32 layer, u32 x, u32 y) { return Layer(sys, layer)[(y / 8) * 32 + x / 8]; }
  static void Tasks(u32 frames) {
    for (u32 i = 0; i < frames; i++) SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  }
  static void ShowAction(BattleSubscreen *s, int forceRedraw) {
    const u8 record[SUBSCREEN_MENU_DATA] = {0, 0, 0, 0, 20, 0, 20, 0, 0, 0};  // the screen copies a whole record
    BattleSubscreen_SetupBackground(nullptr, nullptr, s, BATTLE_MENU_ACTION, forceRedraw, record);
  }
};

// Between menus only the frame's screen shows; a menu loads the screens
// that change (a screen already on its layer stays as it is unless forced)
// and always restores the palette.
TEST_F(BattleLowerScreen, AMenuLoadsTheScreensThatChangeAndRestoresThePalette) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    BattleSubscreen *s = sys->touchScreen;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->currentMenu, BATTLE_MENU_NONE);
    EXPECT_EQ(At(sys, 6, 0, 0), 1) << "the frame's screen";
    EXPECT_EQ(At(sys, 4, 128, 60), SUBSCREEN_BLANK_TILE) << "no panel between menus";
    ShowAction(s, 0);
    EXPECT_EQ(At(sys, 4, 128, 60), 2) << "Fight";
    EXPECT_EQ(At(sys, 4, 40, 170), 3) << "the bag";
    EXPECT_EQ(At(sys, 4, 216, 170), 4) << "the party";
    EXPECT_EQ(At(sys, 4, 128, 184), 5) << "Run";
    u16 *unfaded = PaletteData_GetUnfadedBuffer((PaletteData *)BattleSystem_GetPaletteData(sys), PLTTBUF_SUB_BG);
    const u16 saved = unfaded[1];
    unfaded[1] = 0x1234;
    Layer(sys, 6)[0] = 0x55;
    Layer(sys, 4)[0] = 0x66;
    ShowAction(s, 0);
    EXPECT_EQ(Layer(sys, 6)[0], 0x55) << "the same screen is not loaded again";
    EXPECT_EQ(Layer(sys, 4)[0], 0x66);
    EXPECT_EQ(unfaded[1], saved) << "the palette is restored";
    ShowAction(s, 1);
    EXPECT_EQ(Layer(sys, 6)[0], 1) << "forced";
    BattleSubscreen_SetupBackground(nullptr, nullptr, s, BATTLE_MENU_NONE, 0, nullptr);
  });
}

// A touch on Fight answers 1 and presses the button's tiles (step 2, then
// step 1) before the screen is ready again; a touch outside every button
// falls through to the keys. The first key only brings the cursor up; the
// keys then move it and A answers, remembered for the battler and making
// the next menu's cursor show at once.
TEST_F(BattleLowerScreen, ATouchOrTheKeysAnswerTheActionMenu) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    BattleSubscreen *s = sys->touchScreen;
    ASSERT_NE(s, nullptr);
    ShowAction(s, 0);
    gSystem.touchPressed = 1, gSystem.touchX = 128, gSystem.touchY = 60;
    EXPECT_EQ(BattleSystem_MenuInput(s), 1);
    gSystem.touchPressed = 0;
    EXPECT_FALSE(BattleSubscreen_IsReady(s));
    Tasks(1);
    EXPECT_EQ(At(sys, 4, 128, 60), 2 + 64) << "pressed";
    Tasks(1);
    EXPECT_EQ(At(sys, 4, 128, 60), 2 + 32) << "half way back";
    Tasks(1);
    EXPECT_TRUE(BattleSubscreen_IsReady(s));
    EXPECT_EQ(s->suppressActivationSFX, 0) << "a touch";

    ShowAction(s, 0);
    gSystem.touchPressed = 1, gSystem.touchX = 84, gSystem.touchY = 150;  // between the buttons
    gSystem.pressedKeys = PAD_KEY_DOWN;
    EXPECT_EQ(BattleSystem_MenuInput(s), -1);
    EXPECT_EQ(s->cursorActive, 1) << "the key brought the cursor up";
    EXPECT_EQ(s->cursorRow, 0) << "and did not move it";
    gSystem.touchPressed = 0;
    gSystem.pressedKeys = PAD_KEY_LEFT;
    EXPECT_EQ(BattleSystem_MenuInput(s), -1);
    EXPECT_EQ(s->cursorRow, 1) << "Left on the wide top button jumps to the bag";
    EXPECT_EQ(s->cursorCol, 0);
    gSystem.pressedKeys = PAD_KEY_RIGHT;
    EXPECT_EQ(BattleSystem_MenuInput(s), -1);
    gSystem.pressedKeys = PAD_KEY_UP;
    EXPECT_EQ(BattleSystem_MenuInput(s), -1);
    EXPECT_EQ(s->cursorRow, 1) << "Up on Run does nothing";
    gSystem.pressedKeys = PAD_BUTTON_B;
    EXPECT_EQ(BattleSystem_MenuInput(s), -1) << "B cancels nothing here";
    gSystem.pressedKeys = PAD_BUTTON_A;
    EXPECT_EQ(BattleSystem_MenuInput(s), 4) << "Run";
    gSystem.pressedKeys = 0;
    EXPECT_EQ(s->cursorActive, 0);
    EXPECT_EQ(s->suppressActivationSFX, 1);
    const u8 *saved = BattlerData_GetSavedCursorPosition(sys->battlers[0]);
    EXPECT_EQ(saved[0], 1) << "Run's column";
    EXPECT_EQ(saved[1], 1) << "Run's row";
    Tasks(3);
    ShowAction(s, 0);
    EXPECT_EQ(BattleSystem_MenuInput(s), -1);
    EXPECT_EQ(s->cursorActive, 1) << "after a keypad answer the cursor shows at once";
    EXPECT_EQ(s->cursorRow, 1);
    EXPECT_EQ(s->cursorCol, 1) << "on the remembered button";
    BattleSubscreen_SetupBackground(nullptr, nullptr, s, BATTLE_MENU_NONE, 0, nullptr);
  });
}

// The ROM's menu tables bound what they give: a rectangle list that does
// not end after the menu's buttons answers nothing (it is never read past),
// and a keypad cell naming a button past the menu's is no button.
TEST_F(BattleLowerScreen, MenuTablesThatRunPastTheirButtonsAnswerNothing) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    BattleSubscreen *s = sys->touchScreen;
    ASSERT_NE(s, nullptr);
    auto *rects = (u8 *)PORT_AssetTestFind(QZ_GAME_CODE, "battle_subscreen_input_sActionMenuTouchRects", nullptr);
    auto *layout = (u8 *)PORT_AssetTestFind(QZ_GAME_CODE, "battle_subscreen_input_sBattleMenuButtonLayout", nullptr);
    ASSERT_TRUE(rects && layout);
    ShowAction(s, 0);
    rects[16] = 0;  // the end marker gone
    gSystem.touchPressed = 1, gSystem.touchX = 128, gSystem.touchY = 60;
    EXPECT_EQ(BattleSystem_MenuInput(s), -1);
    EXPECT_TRUE(BattleSubscreen_IsReady(s)) << "no press";
    rects[16] = 0xFF;
    gSystem.touchPressed = 0;
    const u8 kept = layout[0];
    layout[0] = layout[1] = layout[2] = 9;
    gSystem.pressedKeys = PAD_BUTTON_A;
    EXPECT_EQ(BattleSystem_MenuInput(s), -1) << "the cursor comes up";
    EXPECT_EQ(BattleSystem_MenuInput(s), -1) << "on a cell of no button";
    EXPECT_TRUE(BattleSubscreen_IsReady(s));
    layout[0] = layout[1] = layout[2] = kept;
    gSystem.pressedKeys = 0;
    BattleSubscreen_SetupBackground(nullptr, nullptr, s, BATTLE_MENU_NONE, 0, nullptr);
  });
}

// The highlight pulse: colour 1 blends towards the highlight by 0, 2 ...
// 16 sixteenths, then swings between 15 and 1 in steps of 2, each end
// held two frames; the faded colour is the blend of the unfaded one.
TEST_F(BattleLowerScreen, TheHighlightPulseSwingsAndHoldsItsEnds) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    BattleSubscreen *s = sys->touchScreen;
    ASSERT_NE(s, nullptr);
    auto *pd = (PaletteData *)BattleSystem_GetPaletteData(sys);
    s->pulseLevel = 0, s->pulseDirection = 0;
    std::vector<int> strengths;
    for (int i = 0; i < 26; i++) {
      strengths.push_back(s->pulseLevel / 256);
      Tasks(1);
      u16 want = 0;
      BlendPalette(PaletteData_GetUnfadedBuffer(pd, PLTTBUF_SUB_BG) + 1, &want, 1, (u8)strengths.back(), 0x7E37);
      EXPECT_EQ(PaletteData_GetFadedBuffer(pd, PLTTBUF_SUB_BG)[1], want) << "frame " << i;
    }
    EXPECT_EQ(strengths, (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 15, 13, 11, 9, 7, 5, 3, 1, 1, 3, 5, 7, 9,
                                           11, 13, 15, 15}));
  });
}

// The move menu greys every slot from the first empty one (tiles and
// palette) and keeps the others; the target menu clears the slots its
// layout does not offer and joins a group's targets with lines.
TEST_F(BattleLowerScreen, EmptyMovesAndUnofferedTargetsAreGreyedAndGroupsJoined) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    BattleSubscreen *s = sys->touchScreen;
    ASSERT_NE(s, nullptr);
    auto *pd = (PaletteData *)BattleSystem_GetPaletteData(sys);
    const u16 *colours = PaletteData_GetUnfadedBuffer(pd, PLTTBUF_SUB_BG);
    u8 moves[SUBSCREEN_MENU_DATA] = {};
    moves[0] = 33, moves[2] = 10;  // two moves, two empty slots
    moves[8] = moves[9] = 5, moves[12] = moves[13] = 35;
    BattleSubscreen_SetupBackground(nullptr, nullptr, s, BATTLE_MENU_MOVES, 0, moves);
    EXPECT_EQ(At(sys, 4, 64, 48), 6) << "slot 0 kept";
    EXPECT_EQ(At(sys, 4, 192, 48), 7) << "slot 1 kept";
    EXPECT_EQ(At(sys, 4, 64, 112), 8 + 128) << "slot 2 greyed";
    EXPECT_EQ(At(sys, 4, 192, 112), 9 + 128) << "slot 3 greyed";
    EXPECT_EQ(colours[10 * 16 + 3], s->savedBgPalette[14 * 16 + 3]);
    EXPECT_EQ(colours[11 * 16 + 3], s->savedBgPalette[14 * 16 + 3]);
    EXPECT_NE(colours[9 * 16 + 3], s->savedBgPalette[14 * 16 + 3]);
    gSystem.touchPressed = 1, gSystem.touchX = 64, gSystem.touchY = 112;
    EXPECT_EQ(BattleSystem_MenuInput(s), -1) << "an empty slot is refused";
    EXPECT_TRUE(BattleSubscreen_IsReady(s));
    gSystem.touchPressed = 0;

    u8 targets[SUBSCREEN_MENU_DATA] = {};
    targets[32] = 0, targets[33] = 3;  // all four slots, one group
    BattleSubscreen_SetupBackground(nullptr, nullptr, s, BATTLE_MENU_TARGETS, 0, targets);
    EXPECT_EQ(Layer(sys, 5)[14 * 32 + 15], 676) << "slot 0 to slot 2";
    EXPECT_EQ(Layer(sys, 5)[10 * 32 + 5], 676) << "slot 0 to slot 3";
    EXPECT_EQ(Layer(sys, 5)[10 * 32 + 25], 676) << "slot 1 to slot 2";
    EXPECT_EQ(Layer(sys, 5)[5 * 32 + 16], 676) << "slot 1 to slot 3";
    targets[33] = 4;  // slot 0 alone
    BattleSubscreen_SetupBackground(nullptr, nullptr, s, BATTLE_MENU_TARGETS, 1, targets);
    EXPECT_EQ(At(sys, 4, 32, 112), 11) << "slot 0 offered";
    EXPECT_EQ(At(sys, 4, 192, 48), 12 + 128) << "slot 1 cleared";
    EXPECT_EQ(At(sys, 5, 192, 48) & 0x3FF, SUBSCREEN_BLANK_TILE) << "its name gone";
    EXPECT_EQ(Layer(sys, 5)[14 * 32 + 15], SUBSCREEN_BLANK_TILE) << "a single target draws no lines";
    BattleSubscreen_SetupBackground(nullptr, nullptr, s, BATTLE_MENU_NONE, 0, nullptr);
  });
}

// A played-back battle shows the stop button once its creatures are out;
// the button takes only a touch, and the playback stops nine frames after
// it.
TEST_F(BattleLowerScreen, APlaybacksStopButtonStopsItAfterTheTouch) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    sys->battleStatusMask |= BST_PLAYBACK;
    ctx->controlState = BCS_SHOW_BATTLE_VREN;
    for (u32 i = 0; i < 40 && ctx->controlState == BCS_SHOW_BATTLE_VREN; i++) {
      BattleContext_Main(sys, ctx);
      Deliver(sys);
    }
    ASSERT_NE(sys->stopRecordingTask, nullptr);
    Tasks(2);
    EXPECT_EQ(sys->touchScreen->currentMenu, BATTLE_MENU_STOP);
    gSystem.pressedKeys = PAD_BUTTON_A;
    Tasks(3);
    EXPECT_TRUE(BattleSubscreen_IsReady(sys->touchScreen)) << "the keys press nothing";
    gSystem.pressedKeys = 0;
    gSystem.touchPressed = 1, gSystem.touchX = 128, gSystem.touchY = 170;
    Tasks(1);
    gSystem.touchPressed = 0;
    Tasks(8);
    EXPECT_FALSE(BattleSystem_GetRecordingStopped(sys)) << "eight frames on";
    Tasks(1);
    EXPECT_TRUE(BattleSystem_GetRecordingStopped(sys));
    sys->battleStatusMask &= ~BST_PLAYBACK;
  });
}

}  // namespace
