// The creature index's search in the running index, opened from the list
// by X: its touch screen sets the order, name, types and form, the search
// closes the shutter for five frames and shows the searching sprite for 33,
// a result opens the list on its first entry with no blank rows, an empty
// one reopens the settings as they were, and leaving keeps the list.
#include <vector>

#include <gtest/gtest.h>

#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/sprite.h"
#include "f/system.h"
#include "f/voskzuv_list.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_search.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"
#include "gx/gx_g2.h"

#include "voskzuv_app_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_voskzuv_search_test {

// Touch-screen spots of the buttons and options.
struct Spot {
  u32 x, y;
};
constexpr Spot kLeave = {210, 16}, kStart = {210, 176};
constexpr Spot Method(u32 method) { return {220, 48 + 32 * method}; }
// Options of the two-column lists (sort order from row 1).
constexpr Spot Option(u32 option, bool sortList = false) {
  return {40 + 80 * (option % 2), (sortList ? 48 : 16) + 32 * (option / 2)};
}
constexpr Spot kTypeArrow = {24, 176};

class VoskzuvSearch : public ftest::VoskzuvAppTest {
 protected:
  void SetUp() override {
    VoskzuvAppTest::SetUp();
    // Seen: 1, 4, 17, 18 (1, 4 and 18 caught). Type 1 lists 1, 4 and 17,
    // type 2 lists 1, 17 and 18.
    for (u32 s : {4u, 17u, 18u}) Mark(index_->seen, s);
    for (u32 s : {1u, 4u, 18u}) Mark(index_->caught, s);
    Release();
  }
  void TearDown() override {
    Release();
    VoskzuvAppTest::TearDown();
  }
  static void Mark(u8 *bits, u32 species) { bits[(species - 1) / 8] |= (u8)(1 << ((species - 1) % 8)); }
  static void Release() {
    gSystem.heldKeys = gSystem.pressedKeys = 0;
    gSystem.touchHeld = gSystem.touchPressed = 0;
  }
  static bool OnSearch(VoskzuvApp *app) {
    return Idle(app) && app->updater[0]->dataFuncs[1] == app->upperScreens[1].dataFuncs[1] &&
           app->updater[1]->dataFuncs[1] == app->touchScreens[1].dataFuncs[1] &&
           app->updater[0]->state == VOSKZUV_UPDATER_RUNNING && app->updater[1]->state == VOSKZUV_UPDATER_RUNNING;
  }
  static bool Idle(const VoskzuvApp *app) {
    for (const VoskzuvSwitcher *s : app->switcher)
      if (VoskzuvSwitcher_IsSwitching(s)) return false;
    return true;
  }
  static bool OnList(VoskzuvApp *app) {
    return Idle(app) && app->updater[0]->dataFuncs[1] == app->upperScreens[0].dataFuncs[1] &&
           app->updater[0]->state == VOSKZUV_UPDATER_RUNNING && app->updater[1]->state == VOSKZUV_UPDATER_RUNNING;
  }
  static bool Until(VoskzuvApp *app, bool (*done)(VoskzuvApp *), u32 limit = 80) {
    for (u32 f = 0; f < limit; f++) {
      if (done(app)) return true;
      Frames(app, 1);
    }
    return done(app);
  }
  // The list, then X into the search with both its screens running.
  VoskzuvApp *InSearch() {
    VoskzuvApp *app = NewApp();
    if (!app || Frames(app, kListUp + 1)) return nullptr;
    Key(app, PAD_BUTTON_X);
    if (!Until(app, OnSearch)) return nullptr;
    Frames(app, 1);
    return app;
  }
  static void Key(VoskzuvApp *app, u32 key) {
    gSystem.pressedKeys = key;
    Frames(app, 1);
    gSystem.pressedKeys = 0;
  }
  // A tap: the landing, one held frame (which acts) and the lift.
  static void Tap(VoskzuvApp *app, Spot s) {
    Touch(app, s.x, s.y, true);
    Touch(app, s.x, s.y, false);
    Lift(app);
  }
  static VoskzuvScreen *Search(VoskzuvApp *app) { return &app->upperScreens[1]; }
  static VoskzuvSearchSettings *Settings(VoskzuvApp *app) { return (VoskzuvSearchSettings *)Search(app)->data; }
  static SearchSubControls *Controls(VoskzuvApp *app) { return (SearchSubControls *)app->updater[1]->dataMan.work; }
  // The displays' records while the search's pages hold the slots.
  static SearchSubDisplay *Lower(VoskzuvApp *app) {
    if (app->updater[1]->graphicsFuncs[1] != app->touchScreens[1].graphicsFuncs[1]) return nullptr;
    return (SearchSubDisplay *)app->updater[1]->graphicsMan.work;
  }
  static VoskzuvSearchDisplay *Upper(VoskzuvApp *app) {
    if (app->updater[0]->graphicsFuncs[1] != app->upperScreens[1].graphicsFuncs[1]) return nullptr;
    return (VoskzuvSearchDisplay *)app->updater[0]->graphicsMan.work;
  }
  // A method's option list shown, its fades done.
  static void Choose(VoskzuvApp *app, u32 method) {
    Tap(app, Method(method));
    Frames(app, 16);
  }
  static std::vector<s32> Results(VoskzuvApp *app) {
    const VoskzuvSortData *sort = VoskzuvMain_GetSortData(app);
    std::vector<s32> v;
    for (s32 i = 0; i < VoskzuvSort_NumDisplayed(sort); i++) {
      const VoskzuvStatus *e = VoskzuvSort_StatusIndexToCaughtStatus(sort, VoskzuvSort_DisplayIndexToStatusIndex(sort, i));
      v.push_back(e ? e->species : -1);  // -1: a blank row
    }
    return v;
  }
  // Out of the search without searching, and the index ended.
  static void LeaveAndEnd(VoskzuvApp *app) {
    Tap(app, kLeave);
    EXPECT_TRUE(Until(app, OnList));
    EndFromList(app);
  }
  // The index ended from the list (from the full list after a result).
  static void EndFromList(VoskzuvApp *app) {
    Release();
    Frames(app, 2);
    if (VoskzuvMain_GetSortData(app)->filtered) {
      Key(app, PAD_BUTTON_B);
      Frames(app, 2);
      EXPECT_TRUE(Until(app, OnList));
      Frames(app, 2);
    }
    Key(app, PAD_BUTTON_B);
    EXPECT_TRUE(Frames(app, kListLeft + 4));
  }
};

TEST_F(VoskzuvSearch, EverySettingAtZeroListsEverySeenSpeciesWithoutBlanksAfterTheSequence) {
  VoskzuvApp *app = InSearch();
  ASSERT_NE(app, nullptr);
  const VoskzuvSearchSettings *s = Settings(app);
  EXPECT_EQ(s->screenState, SEARCH_SCREEN_SELECTING);
  // Held on the search button for the whole sequence: one search.
  Touch(app, kStart.x, kStart.y, true);
  std::vector<std::pair<u32, s32>> seen;
  u32 loadingShown = 0, framesWithLoading = 0;
  for (u32 f = 0; f < 120 && !OnList(app); f++) {
    Touch(app, kStart.x, kStart.y, false);
    if (s->screenState != SEARCH_SCREEN_SELECTING &&
        (seen.empty() || seen.back() != std::make_pair(s->screenState, s->screenTimer)))
      seen.push_back({s->screenState, s->screenTimer});
    if (const VoskzuvSearchDisplay *u = Upper(app); u && u->loadingSprite && Sprite_GetDrawFlag(u->loadingSprite)) {
      framesWithLoading++;
      loadingShown = s->screenState == SEARCH_SCREEN_SEARCHING ? loadingShown + 1 : loadingShown;
    }
  }
  std::vector<std::pair<u32, s32>> expected;
  for (s32 t = 4; t >= 0; t--) expected.push_back({SEARCH_SCREEN_CLOSING, t});
  for (s32 t = 32; t >= -1; t--) expected.push_back({SEARCH_SCREEN_SEARCHING, t});
  EXPECT_EQ(seen, expected) << "five closing frames, 33 searching, and the search in the next";
  EXPECT_EQ(framesWithLoading, 32u) << "shown from timer 32, hidden again at 0";
  EXPECT_EQ(loadingShown, framesWithLoading);
  ASSERT_TRUE(OnList(app));
  const VoskzuvSortData *sort = VoskzuvMain_GetSortData(app);
  EXPECT_EQ(sort->filtered, 1);
  EXPECT_EQ(Results(app), (std::vector<s32>{1, 4, 17, 18})) << "index order, no blank rows";
  EXPECT_EQ(VoskzuvSort_CurrentDisplayIndex(sort), 0);
  EXPECT_EQ(Settings(app)->requestKind, SEARCH_RUN);
  EXPECT_EQ(gAsserts, 0u);
  Release();
  EndFromList(app);
}

TEST_F(VoskzuvSearch, SettingsFromTheTouchScreenNarrowTheResult) {
  struct Case {
    const char *what;
    std::vector<std::pair<u32, Spot>> choices;  // method, option
    std::vector<s32> species;
  };
  const Case cases[] = {
      {"type 1: caught only", {{SEARCH_METHOD_TYPE, Option(0)}}, {1, 4}},
      {"type 2", {{SEARCH_METHOD_TYPE, Option(1)}}, {1, 18}},
      {"types 1 and 2 in both lists", {{SEARCH_METHOD_TYPE, Option(0)}, {SEARCH_METHOD_TYPE, Option(1)}}, {1}},
      // Order 1 (every seen species) steps by 101 through the numbers.
      {"order 1", {{SEARCH_METHOD_ORDER, Option(1, true)}}, {1, 17, 4, 18}},
      {"order 2 caught only", {{SEARCH_METHOD_ORDER, Option(2, true)}}, {1, 4, 18}},
      // Name group g lists the numbers that leave g - 1 over nine.
      {"name group 2", {{SEARCH_METHOD_NAME, Option(1)}}, {1}},
      {"name group 5", {{SEARCH_METHOD_NAME, Option(4)}}, {4}},
      {"order 1 then type 2", {{SEARCH_METHOD_ORDER, Option(1, true)}, {SEARCH_METHOD_TYPE, Option(1)}}, {1, 18}},
  };
  for (const Case &c : cases) {
    VoskzuvApp *app = InSearch();
    ASSERT_NE(app, nullptr) << c.what;
    u32 method = ~0u;
    for (const auto &[m, option] : c.choices) {
      if (m != method) Choose(app, method = m);
      Tap(app, option);
    }
    Tap(app, kStart);
    ASSERT_TRUE(Until(app, OnList)) << c.what;
    EXPECT_EQ(Results(app), c.species) << c.what;
    EXPECT_EQ(gAsserts, 0u) << c.what;
    EndFromList(app);
  }
}

TEST_F(VoskzuvSearch, AnEmptyResultReopensTheSettingsAndTheNextSearchStartsAgain) {
  // Nothing caught: no species passes a type.
  std::memset(index_->caught, 0, sizeof index_->caught);
  VoskzuvApp *app = InSearch();
  ASSERT_NE(app, nullptr);
  const std::vector<s32> before = Results(app);
  Choose(app, SEARCH_METHOD_TYPE);
  Tap(app, Option(0));
  ASSERT_EQ(Settings(app)->filterType[0], 1u);
  Tap(app, kStart);
  const VoskzuvSearchSettings *s = Settings(app);
  ASSERT_TRUE(Until(app, [](VoskzuvApp *a) { return Settings(a)->screenState == SEARCH_SCREEN_REOPENING; }));
  EXPECT_EQ(s->emptyResult, 1u);
  EXPECT_EQ(s->searchRequested, 0u);
  u32 reopening = 0;
  while (s->screenState == SEARCH_SCREEN_REOPENING && reopening < 20) reopening++, Frames(app, 1);
  EXPECT_EQ(reopening, 5u);
  EXPECT_EQ(s->emptyResult, 1u) << "until the next idle step";
  Frames(app, 1);
  EXPECT_EQ(s->emptyResult, 0u);
  // The message stays 64 frames; the settings and the list are as they were.
  const VoskzuvSearchDisplay *u = Upper(app);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->emptyCountdown, 62);
  Frames(app, 62);
  EXPECT_EQ(u->emptyCountdown, 0);
  Frames(app, 1);
  EXPECT_EQ(u->emptyCountdown, -1) << "the description again";
  EXPECT_EQ(s->filterType[0], 1u);
  EXPECT_FALSE(OnList(app));
  EXPECT_EQ(VoskzuvMain_GetSortData(app)->filtered, 0);
  EXPECT_EQ(Results(app), before);
  // Clearing the type finds everything seen.
  Tap(app, Option(9));
  EXPECT_EQ(s->filterType[0], 0u);
  Tap(app, kStart);
  ASSERT_TRUE(Until(app, [](VoskzuvApp *a) { return Settings(a)->screenState == SEARCH_SCREEN_CLOSING; }));
  ASSERT_TRUE(Until(app, OnList));
  EXPECT_EQ(Results(app), (std::vector<s32>{1, 4, 17, 18}));
  EXPECT_EQ(gAsserts, 0u);
  EndFromList(app);
}

TEST_F(VoskzuvSearch, LeavingRunsNoSortAndFadesBothScreensOutOverSixSteps) {
  for (const bool byKey : {false, true}) {
    VoskzuvApp *app = InSearch();
    ASSERT_NE(app, nullptr);
    const std::vector<s32> before = Results(app);
    Choose(app, SEARCH_METHOD_ORDER);
    Tap(app, Option(3, true));
    ASSERT_EQ(Settings(app)->sortOrder, 3u);
    if (byKey) {
      // B acts once the keys are in use (a second key press after X).
      Key(app, PAD_BUTTON_Y);
      Key(app, PAD_BUTTON_B);
      Frames(app, 1);
    } else {
      Tap(app, kLeave);
    }
    EXPECT_EQ(Settings(app)->screenState, SEARCH_SCREEN_LEAVING) << byKey;
    EXPECT_EQ(Settings(app)->requestKind, SEARCH_LEAVE);
    u32 fading = 0;
    for (u32 f = 0; f < 80 && !OnList(app); f++) {
      Frames(app, 1);
      fading += !BrightnessController_IsTransitionComplete(BRIGHTNESS_MAIN_SCREEN);
    }
    ASSERT_TRUE(OnList(app)) << byKey;
    EXPECT_GE(fading, 6u) << byKey;
    EXPECT_EQ(VoskzuvMain_GetSortData(app)->filtered, 0) << byKey;
    EXPECT_EQ(Results(app), before) << byKey;
    EXPECT_EQ(gAsserts, 0u);
    EndFromList(app);
  }
}

TEST_F(VoskzuvSearch, TypesFillTheSlotsInTurnOncePerTouchAndAnyClearsTheFirstSetOne) {
  VoskzuvApp *app = InSearch();
  ASSERT_NE(app, nullptr);
  Choose(app, SEARCH_METHOD_TYPE);
  const VoskzuvSearchSettings *s = Settings(app);
  auto slots = [&] { return std::make_pair(s->filterType[0], s->filterType[1]); };
  // Held for many frames: the type goes in once.
  Touch(app, Option(0).x, Option(0).y, true);
  for (u32 f = 0; f < 5; f++) Touch(app, Option(0).x, Option(0).y, false);
  Lift(app);
  EXPECT_EQ(slots(), std::make_pair(1u, 0u));
  Tap(app, Option(0));
  EXPECT_EQ(slots(), std::make_pair(1u, 0u)) << "a type already in a slot changes nothing";
  Tap(app, Option(1));
  EXPECT_EQ(slots(), std::make_pair(1u, 2u));
  Tap(app, Option(2));
  EXPECT_EQ(slots(), std::make_pair(3u, 2u)) << "a third replaces the first chosen";
  // The second page: the arrow fades the list out and in, the arrow itself
  // stays opaque.
  Tap(app, kTypeArrow);
  Frames(app, 12);
  ASSERT_EQ(Controls(app)->builtPage, 1);
  const SearchSubDisplay *v = Lower(app);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->shownPage, 1);
  ASSERT_NE(v->optionSprites[9], nullptr);
  EXPECT_EQ(v->optionSprites[10], nullptr) << "ten options on the second page";
  // The options blend with the background as they fade; the arrow and the
  // main buttons don't.
  EXPECT_EQ(v->optionSprites[0]->oamMode, (u32)GX_OAM_MODE_XLU);
  EXPECT_EQ(v->optionSprites[9]->oamMode, (u32)GX_OAM_MODE_NORMAL);
  EXPECT_EQ(v->mainSprites[1]->oamMode, (u32)GX_OAM_MODE_NORMAL);
  Tap(app, Option(0));  // type 10 into the second slot
  EXPECT_EQ(slots(), std::make_pair(3u, 10u));
  EXPECT_EQ(Controls(app)->optionStates[0], 1) << "the chosen option shows chosen untouched";
  // Any: first the first slot, then the second, one a touch.
  const Spot any = {128, 144};
  Tap(app, any);
  EXPECT_EQ(slots(), std::make_pair(0u, 10u));
  Tap(app, any);
  EXPECT_EQ(slots(), std::make_pair(0u, 0u));
  Tap(app, Option(1));
  EXPECT_EQ(slots(), std::make_pair(11u, 0u)) << "after any, the first slot is next";
  // The page stays when the method changes and comes back.
  Choose(app, SEARCH_METHOD_FORM);
  EXPECT_NE(Lower(app)->silhouettes[0], nullptr);
  Choose(app, SEARCH_METHOD_TYPE);
  EXPECT_EQ(Controls(app)->builtPage, 1);
  EXPECT_EQ(Lower(app)->silhouettes[0], nullptr) << "the silhouettes go with the form list";
  EXPECT_EQ(gAsserts, 0u);
  LeaveAndEnd(app);
}

TEST_F(VoskzuvSearch, KeysWalkTheGridAndActOnlyOnAFreshAPress) {
  VoskzuvApp *app = InSearch();
  ASSERT_NE(app, nullptr);
  const VoskzuvSearchSettings *s = Settings(app);
  Key(app, PAD_BUTTON_Y);  // the keys come into use; the cursor is on the order button
  EXPECT_EQ(VoskzuvPanel_GetCurrentButton(Controls(app)->panel), 1);
  Key(app, PAD_KEY_LEFT);  // option 1 of the order list
  EXPECT_EQ(VoskzuvPanel_GetCurrentButton(Controls(app)->panel), 9);
  gSystem.heldKeys = PAD_BUTTON_A;
  Frames(app, 1);
  EXPECT_EQ(s->sortOrder, 1u);
  // Still held, the cursor moves down: nothing acts until A comes again.
  Key(app, PAD_KEY_DOWN);
  Frames(app, 2);
  EXPECT_EQ(VoskzuvPanel_GetCurrentButton(Controls(app)->panel), 11);
  EXPECT_EQ(s->sortOrder, 1u);
  gSystem.heldKeys = 0;
  Frames(app, 1);
  gSystem.heldKeys = PAD_BUTTON_A;
  Frames(app, 1);
  EXPECT_EQ(s->sortOrder, 3u);
  gSystem.heldKeys = 0;
  // Down stops at the grid's last option row; the main column's search
  // button starts a search held once.
  for (u32 i = 0; i < 3; i++) Key(app, PAD_KEY_DOWN);
  EXPECT_EQ(VoskzuvPanel_GetCurrentButton(Controls(app)->panel), 13);
  Key(app, PAD_KEY_RIGHT);
  for (u32 i = 0; i < 3; i++) Key(app, PAD_KEY_DOWN);
  EXPECT_EQ(VoskzuvPanel_GetCurrentButton(Controls(app)->panel), (s32)SEARCH_SUB_START);
  gSystem.heldKeys = PAD_BUTTON_A;
  Frames(app, 1);
  gSystem.heldKeys = 0;
  EXPECT_EQ(s->searchRequested, 1u);
  EXPECT_EQ(s->requestKind, SEARCH_RUN);
  ASSERT_TRUE(Until(app, OnList));
  EXPECT_EQ(Results(app), (std::vector<s32>{1, 18, 4})) << "order 3 keeps the caught";
  EXPECT_EQ(gAsserts, 0u);
  EndFromList(app);
}

TEST_F(VoskzuvSearch, KeysAfterATouchStartOnTheTouchedOptionAndAHeldArrowActsOnTheNewPage) {
  VoskzuvApp *app = InSearch();
  ASSERT_NE(app, nullptr);
  const VoskzuvSearchSettings *s = Settings(app);
  VoskzuvGraphicData *g = VoskzuvMain_GetGraphicData(app);
  Choose(app, SEARCH_METHOD_TYPE);
  Tap(app, Option(2));  // type 3
  EXPECT_FALSE(VoskzuvGraphics_GetDrawCursor(&g->cursor)) << "no cursor while the stylus is in use";
  // The first key shows the cursor on the touched option and does nothing else.
  Key(app, PAD_KEY_DOWN);
  EXPECT_TRUE(VoskzuvGraphics_GetDrawCursor(&g->cursor));
  EXPECT_EQ(VoskzuvPanel_GetCurrentButton(Controls(app)->panel), 8);
  for (u32 i = 0; i < 4; i++) Key(app, PAD_KEY_DOWN);
  ASSERT_EQ(VoskzuvPanel_GetCurrentButton(Controls(app)->panel), 16) << "the page arrow";
  // A held on the arrow: the page turns once, and the first cell of the
  // new page (type 10) acts as soon as it is shown.
  gSystem.heldKeys = PAD_BUTTON_A;
  Frames(app, 24);
  gSystem.heldKeys = 0;
  Frames(app, 1);
  EXPECT_EQ(Controls(app)->builtPage, 1);
  EXPECT_EQ(Controls(app)->requestedPage, 1);
  EXPECT_EQ(s->filterType[0], 3u);
  EXPECT_EQ(s->filterType[1], 10u);
  EXPECT_EQ(gAsserts, 0u);
  LeaveAndEnd(app);
}

TEST_F(VoskzuvSearch, TheUpperScreenHighlightsTheEditedRowAndTheShutterFollowsTheNumbering) {
  for (const bool national : {false, true}) {
    if (national) {
      Voskzuv_ObtainNationalZuv(index_);
      VoskzuvMemory_SetBootMode(memory_, VOSKZUV_BOOT_NATIONAL);
    }
    VoskzuvApp *app = InSearch();
    ASSERT_NE(app, nullptr);
    VoskzuvGraphicData *g = VoskzuvMain_GetGraphicData(app);
    const VoskzuvSearchDisplay *u = Upper(app);
    ASSERT_NE(u, nullptr);
    ASSERT_NE(u->shutter, nullptr);
    // The kit's shutter maps start at 1 (regional) and 2 (national).
    EXPECT_EQ(u->shutter[0], national ? 2 : 1);
    const u16 *back = (const u16 *)Bg_GetTilemapBuffer(g->bgConfig, 3);
    ASSERT_NE(back, nullptr);
    static constexpr u32 kRows[SEARCH_METHODS] = {6, 9, 12, 17};
    for (u32 method : {SEARCH_METHOD_TYPE, SEARCH_METHOD_NAME, SEARCH_METHOD_FORM}) {
      Choose(app, method);
      EXPECT_EQ(u->shownMethod, (s32)method);
      // The highlight members 44-47 start at 4 + method.
      EXPECT_EQ(back[kRows[method] * 32 + 6], 4 + method) << method;
    }
    // A form shows its silhouette; form 0 hides it.
    Tap(app, {28, 16});  // option 0: form 13
    EXPECT_EQ(Settings(app)->filterForm, 13u);
    ASSERT_NE(u->silhouette, nullptr);
    EXPECT_EQ(Sprite_GetDrawFlag(u->silhouette), 1);
    EXPECT_EQ(Sprite_GetActiveAnim(u->silhouette), 15u);
    Tap(app, {140, 144});  // option 14: any form
    EXPECT_EQ(Sprite_GetDrawFlag(u->silhouette), 0);
    EXPECT_EQ(gAsserts, 0u);
    LeaveAndEnd(app);
  }
}

TEST_F(VoskzuvSearch, SettingsOutOfRangeAreAssertedAndNotTaken) {
  VoskzuvApp *app = InSearch();
  ASSERT_NE(app, nullptr);
  VoskzuvScreen *search = Search(app);
  struct Case {
    void (*set)(VoskzuvScreen *, u32);
    u32 (*get)(const VoskzuvScreen *);
    u32 last;
  };
  const Case cases[] = {{VoskzuvSearch_SetFilterMethod, VoskzuvSearch_GetFilterMethod, 3},
                        {VoskzuvSearch_SetSortOrder, VoskzuvSearch_GetSortOrder, 5},
                        {VoskzuvSearch_SetFilterName, VoskzuvSearch_GetFilterName, 9},
                        {VoskzuvSearch_SetFilterForm, VoskzuvSearch_GetFilterForm, 14}};
  for (const Case &c : cases) {
    gAsserts = 0;
    c.set(search, c.last);
    EXPECT_EQ(c.get(search), c.last);
    c.set(search, c.last + 1);
    EXPECT_EQ(gAsserts, 1u) << c.last;
    EXPECT_EQ(c.get(search), c.last) << c.last;
    c.set(search, 0);
  }
  gAsserts = 0;
  VoskzuvSearch_SetFilterType(search, 17, 5);
  EXPECT_EQ(VoskzuvSearch_GetFilterType(search, 1), 17u) << "any slot but 0 is the second";
  VoskzuvSearch_SetFilterType(search, 18, 0);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(VoskzuvSearch_GetFilterType(search, 0), 0u);
  VoskzuvSearch_SetFilterType(search, 0, 1);
  gAsserts = 0;
  LeaveAndEnd(app);
}

}  // namespace f_voskzuv_search_test
