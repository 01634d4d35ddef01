// The creature index list's touch screen in the running index: the wheel
// that scrolls the list by the stylus and coasts on, the jump buttons that
// restart the list on its first or last entry once a touch, and the buttons
// that raise the list's flags as their keys do.
#include <vector>

#include <gtest/gtest.h>

#include "f/bg_config.h"
#include "f/sprite.h"
#include "f/system.h"
#include "f/voskzuv_list.h"
#include "f/voskzuv_list_sub.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "gx/gx_hw.h"

#include "voskzuv_app_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_voskzuv_list_touch_test {

class VoskzuvListTouch : public ftest::VoskzuvAppTest {
 protected:
  void SetUp() override {
    VoskzuvAppTest::SetUp();
    Seen(4);  // the last row; rows 2 and 3 are blank
    Release();
  }
  void TearDown() override {
    Release();
    VoskzuvAppTest::TearDown();
  }
  void Seen(u32 species) { index_->seen[(species - 1) / 8] |= (u8)(1 << ((species - 1) % 8)); }
  static void Release() {
    gSystem.heldKeys = gSystem.pressedKeys = 0;
    gSystem.touchHeld = gSystem.touchPressed = 0;
  }
  // The list running with its touch screen come in.
  VoskzuvApp *Running() {
    VoskzuvApp *app = NewApp();
    if (!app || Frames(app, kListUp + 1)) return nullptr;
    return app->updater[1]->state == VOSKZUV_UPDATER_RUNNING ? app : nullptr;
  }
  static VoskzuvListMainData *List(VoskzuvApp *app) { return (VoskzuvListMainData *)app->upperScreens[0].data; }
  static VoskzuvListSubData *Buttons(VoskzuvApp *app) { return (VoskzuvListSubData *)app->touchScreens[0].data; }
  static VoskzuvListWheel *Wheel(VoskzuvApp *app) { return (VoskzuvListWheel *)app->updater[1]->dataMan.work; }
  static VoskzuvListSubDisplay *Picture(VoskzuvApp *app) {
    return (VoskzuvListSubDisplay *)app->updater[1]->graphicsMan.work;
  }
  static s32 Shown(VoskzuvApp *app) { return VoskzuvSort_CurrentDisplayIndex(VoskzuvMain_GetSortData(app)); }
  // The stylus drawn along the wheel's left side from row `y`, `step`
  // pixels a frame (down: towards later entries) for `frames` frames.
  static void Drag(VoskzuvApp *app, s32 y, s32 step, u32 frames) {
    Touch(app, 170, (u32)y, true);
    for (u32 f = 0; f < frames; f++) Touch(app, 170, (u32)(y += step), false);
  }
  // Frames until the list's upper page has restarted, and its first frame
  // (which reads no input).
  static void Settle(VoskzuvApp *app) {
    for (u32 f = 0; f < 40 && (VoskzuvSwitcher_IsSwitching(app->switcher[1]) || app->updater[0]->state != 2); f++)
      Frames(app, 1);
    Frames(app, 1);
  }
  // Frames until the wheel has come to rest.
  static void Rest(VoskzuvApp *app) {
    for (u32 f = 0; f < 400 && (Wheel(app)->speed != 0 || List(app)->scrollCounter != 0); f++) Frames(app, 1);
  }
  // The index ended from whatever page runs (true when it ended itself).
  bool End(VoskzuvApp *app) {
    Release();
    if (Frames(app, kListLeft + kListUp)) return true;
    VoskzuvSwitcher_SetTransitions(app->switcher[0], &app->upperScreens[0].transitions[2], 1);
    app->request[0] = 4;
    EXPECT_TRUE(Frames(app, kListLeft + kEntryLeft));
    return false;
  }
  void Leave(VoskzuvApp *app) {
    Release();
    gSystem.pressedKeys = PAD_BUTTON_B;
    Frames(app, 1);
    gSystem.pressedKeys = 0;
    EXPECT_TRUE(Frames(app, kListLeft + 8));
  }
};

TEST_F(VoskzuvListTouch, TheWheelScrollsByTheStylusCoastsOnAndComesToRest) {
  Seen(132);  // a long list of blank rows to scroll over
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  const VoskzuvListWheel *w = Wheel(app);
  EXPECT_EQ(w->gain, LIST_WHEEL_REST_GAIN);
  EXPECT_EQ(Shown(app), 0);
  Drag(app, 60, 12, 6);
  EXPECT_LT(w->speed, -64) << "down the left side turns towards later entries";
  EXPECT_GT(w->gain, LIST_WHEEL_REST_GAIN) << "a fast turn speeds the picture up";
  EXPECT_LE(w->gain, LIST_WHEEL_MAX_GAIN);
  const s32 held = Shown(app);
  EXPECT_GT(held, 0);
  EXPECT_EQ(List(app)->moveState, VOSKZUV_LIST_IDLE) << "the wheel leaves the keys' state alone";
  EXPECT_NE(Picture(app)->angle, 0);
  // Lifted, it coasts down two a frame and keeps stepping a while.
  Lift(app);
  const s32 coasting = w->speed;
  Frames(app, 1);
  EXPECT_EQ(w->speed, coasting + 2);
  Rest(app);
  EXPECT_GT(Shown(app), held) << "the list stepped on after the lift";
  EXPECT_EQ(w->speed, 0);
  EXPECT_EQ(List(app)->scrollCounter, 0) << "the last step is finished";
  EXPECT_EQ(List(app)->scrollDir, VOSKZUV_SCROLL_NONE);
  for (u32 f = 0; f < 30; f++) Frames(app, 1);
  EXPECT_EQ(w->gain, LIST_WHEEL_REST_GAIN) << "the gain falls back to rest";
  // Up the left side turns back.
  const s32 before = Shown(app);
  Drag(app, 150, -12, 4);
  EXPECT_GT(w->speed, 0);
  EXPECT_LT(Shown(app), before);
  Lift(app);
  Rest(app);
  EXPECT_EQ(gAsserts, 0u);
  Leave(app);
}

TEST_F(VoskzuvListTouch, ASlowStylusMovesNothingAndTheLastEntryStopsTheWheelAtOnce) {
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  const VoskzuvListWheel *w = Wheel(app);
  // One pixel a frame lies in the dead zone.
  Drag(app, 60, 1, 10);
  EXPECT_EQ(w->speed, 0);
  EXPECT_EQ(Shown(app), 0);
  EXPECT_EQ(List(app)->scrollCounter, 0);
  Lift(app);
  // On the last entry a turn towards later entries stops at once.
  Touch(app, 124, 146, true);
  Touch(app, 124, 146, false);  // the jump button
  Lift(app), Settle(app);
  const s32 last = VoskzuvSort_NumDisplayed(VoskzuvMain_GetSortData(app)) - 1;
  ASSERT_EQ(Shown(app), last);
  Drag(app, 60, 12, 3);
  EXPECT_EQ(w->speed, 0);
  EXPECT_EQ(List(app)->scrollCounter, 0);
  EXPECT_EQ(Shown(app), last);
  Lift(app);
  EXPECT_EQ(gAsserts, 0u);
  Leave(app);
}

TEST_F(VoskzuvListTouch, AJumpButtonJumpsOnceATouchAndRestartsTheListWithoutAFade) {
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  const VoskzuvSortData *sort = VoskzuvMain_GetSortData(app);
  const s32 last = sort->statusLength - 1;
  Touch(app, 124, 146, true);
  EXPECT_EQ(VoskzuvSort_CurrentStatusIndex(sort), 0) << "not on the landing";
  Touch(app, 124, 146, false);
  EXPECT_EQ(VoskzuvSort_CurrentStatusIndex(sort), last);
  EXPECT_EQ(List(app)->moveState, VOSKZUV_LIST_LEAVING);
  EXPECT_EQ(List(app)->skipFade, 1);
  EXPECT_TRUE(VoskzuvSwitcher_IsSwitching(app->switcher[1])) << "the list's upper page restarts";
  // Held on, and once the list is back, it jumps no more.
  for (u32 f = 0; f < 40 && (VoskzuvSwitcher_IsSwitching(app->switcher[1]) || app->updater[0]->state != 2); f++)
    Touch(app, 124, 146, false);
  EXPECT_EQ(app->updater[1]->state, VOSKZUV_UPDATER_RUNNING) << "the touch screen kept running";
  Touch(app, 124, 146, false);
  EXPECT_EQ(List(app)->moveState, VOSKZUV_LIST_IDLE);
  EXPECT_FALSE(VoskzuvSwitcher_IsSwitching(app->switcher[1]));
  Lift(app);
  // A new touch on the first-entry button goes back to the start.
  Touch(app, 124, 64, true);
  Touch(app, 124, 64, false);
  EXPECT_EQ(VoskzuvSort_CurrentStatusIndex(sort), 0);
  Lift(app);
  Settle(app);
  EXPECT_EQ(Shown(app), 0);
  EXPECT_EQ(gAsserts, 0u);
  Leave(app);
}

TEST_F(VoskzuvListTouch, ButtonsRaiseTheListsFlagsAndKeysShowTheirButtonPressed) {
  // What the list does with the flag a frame later: the mask of the page
  // switch it asks for, 0 none.
  struct Case {
    s32 x, y;
    bool filtered;
    s32 VoskzuvListMainData::*flag;
    u32 mask;
  };
  const Case touches[] = {
      {48, 40, false, &VoskzuvListMainData::searchFlag, 1},
      {48, 88, false, &VoskzuvListMainData::switchFlag, 0},  // no national index yet
      {48, 152, false, &VoskzuvListMainData::entryFlag, 2},
      {148, 8, false, &VoskzuvListMainData::exitFlag, 4},
      {48, 40, true, &VoskzuvListMainData::searchFlag, 0},  // a search result: no new search
      {148, 8, true, &VoskzuvListMainData::clearSearchFlag, 16},
  };
  for (const Case &c : touches) {
    VoskzuvApp *app = Running();
    ASSERT_NE(app, nullptr);
    if (c.filtered) {
      ASSERT_TRUE(SearchEverything(app)) << c.x << "," << c.y;
    }
    ASSERT_EQ(VoskzuvMain_GetSortData(app)->filtered, c.filtered);
    Touch(app, c.x, c.y, true);
    EXPECT_EQ(List(app)->*c.flag, 0) << c.x << "," << c.y << ": not on the landing";
    Touch(app, c.x, c.y, false);
    EXPECT_EQ(List(app)->*c.flag, 1) << c.x << "," << c.y;
    Release();
    Frames(app, 1);
    if (c.mask) {
      ASSERT_TRUE(VoskzuvSwitcher_IsSwitching(app->switcher[0])) << c.x << "," << c.y;
      EXPECT_EQ(app->switcher[0]->current->mask, c.mask) << c.x << "," << c.y;
    } else {
      EXPECT_FALSE(VoskzuvSwitcher_IsSwitching(app->switcher[0])) << c.x << "," << c.y;
    }
    EXPECT_EQ(End(app), c.mask == 4) << c.x << "," << c.y << ": only back ends the index";
  }
  // A, X and Select show their buttons pressed while their flag is pending.
  const std::pair<u32, u32> keys[] = {
      {PAD_BUTTON_SELECT, LIST_SUB_SWITCH}, {PAD_BUTTON_X, LIST_SUB_SEARCH}, {PAD_BUTTON_A, LIST_SUB_ENTRY}};
  for (const auto &[key, button] : keys) {
    VoskzuvApp *app = Running();
    ASSERT_NE(app, nullptr);
    gSystem.pressedKeys = key;
    Frames(app, 1);
    gSystem.pressedKeys = 0;
    for (u32 b = 0; b < LIST_SUB_BUTTONS; b++)
      EXPECT_EQ(Buttons(app)->buttonState[b], b == button ? 2 : 4) << key << " " << b;
    if (key == PAD_BUTTON_SELECT) {
      Frames(app, 1);
      EXPECT_EQ(Buttons(app)->buttonState[button], 4) << "once the flag is gone";
    }
    End(app);
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(VoskzuvListTouch, TheSwitchButtonShowsWithTheNationalIndexWhoseListColoursTheFrame) {
  for (const bool national : {false, true}) {
    if (national) {
      Voskzuv_ObtainNationalZuv(index_);
      VoskzuvMemory_SetBootMode(memory_, VOSKZUV_BOOT_NATIONAL);
    }
    VoskzuvApp *app = Running();
    ASSERT_NE(app, nullptr);
    const VoskzuvListSubDisplay *v = Picture(app);
    for (u32 i = 0; i < LIST_SUB_SPRITES; i++) {
      ASSERT_NE(v->buttons[i], nullptr) << i;
      EXPECT_EQ(Sprite_GetDrawFlag(v->buttons[i]), i != LIST_SUB_SWITCH || national) << national << " " << i;
    }
    // Line 3 of the touch screen's background: the national list's colour.
    u16 colour;
    std::memcpy(&colour, s_HW_DB_BG_PLTT + 3 * 32, 2);
    EXPECT_EQ(colour, national ? 0x4C00 : 0x3030) << national;
    // The button switches to the other list.
    Touch(app, 48, 88, true);
    Touch(app, 48, 88, false);
    Release();
    Frames(app, 1);
    EXPECT_EQ(VoskzuvSwitcher_IsSwitching(app->switcher[0]), national) << national;
    EXPECT_EQ(VoskzuvSort_IsNationalZuv(VoskzuvMain_GetSortData(app)), 0) << national << ": the regional list";
    End(app);
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(VoskzuvListTouch, WhileKeysScrollTheWheelIgnoresTheStylusAndTurnsAStepsAngle) {
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  gSystem.heldKeys = PAD_KEY_DOWN;
  Frames(app, 1);
  gSystem.heldKeys = 0;
  ASSERT_EQ(List(app)->moveState, VOSKZUV_LIST_SCROLLING);
  Drag(app, 60, 12, 3);
  EXPECT_EQ(Wheel(app)->speed, 0) << "the stylus is ignored";
  Lift(app);
  for (u32 f = 0; f < 40 && List(app)->moveState != VOSKZUV_LIST_IDLE; f++) Frames(app, 1);
  Frames(app, 1);
  EXPECT_EQ(Shown(app), 1) << "one key step";
  // A step towards later entries turns the picture back 4551/65536 of a turn.
  EXPECT_EQ(Picture(app)->angle, (u16)(65536 - 4551));
  EXPECT_EQ(Picture(app)->baseAngle, Picture(app)->angle);
  EXPECT_EQ(Bg_GetRotation(VoskzuvMain_GetGraphicData(app)->bgConfig, 7), (65536 - 4551) / 182);
  EXPECT_EQ(gAsserts, 0u);
  Leave(app);
}

}  // namespace f_voskzuv_list_touch_test
