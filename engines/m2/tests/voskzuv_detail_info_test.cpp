// The detail's info page, opened by the field's menu on the index's detail
// over the kit's saved index (species 4 read in languages 1 and 3, buttons
// 0 and 2): the entry in the game's language, R, L and A walking the shown
// language buttons, touches, the press that freezes input and glow, a
// species above 493, stepping to a creature with or without the picked
// language, and leaving for a page or for the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_info.h"
#include "m2/voskzuv_info.h"
#include "m2_test.h"
#include "voskzuv_fixture.h"

namespace voskzuv_detail_info_test {

using namespace QZ_NS;

// The kit's buttons: button i at (24 + 40i, 140); the General bar at y 168.
constexpr int kButtonY = 140, kBarY = 170, kNextX = 124, kCheckX = 180, kMapX = 40, kReturnX = 208;
constexpr int ButtonX(int i) { return 24 + 40 * i; }
constexpr u16 kPickSound = 1354;

bool Played(u16 sound) {
  return std::find(m2test::gSounds.begin(), m2test::gSounds.end(), sound) != m2test::gSounds.end();
}

class InfoPage : public m2test::VoskzuvFieldCall {
 protected:
  // The detail straight on its info page at `species`.
  VoskzuvDetailInfoWork *OpenOn(u32 species) {
    VoskZuv_SetLastSpecies(Save(), species);
    Call(2);
    return UntilInfoInput();
  }
  static bool Shown(const VoskzuvDetailInfoWork *w, u32 i) {
    return w->buttons[i].actor && ClActor_IsVisible(w->buttons[i].actor);
  }
};

// Species 4 comes up in the game's language with buttons 0 and 2 only; the
// first key picks the lowest, then R and A go on and L goes back, wrapping,
// each with the pick sound; a key during the press and the glow wait.
TEST_F(InfoPage, KeysWalkTheShownLanguagesAndAPressHoldsThem) {
  VoskzuvDetailInfoWork *w = OpenOn(4);
  ASSERT_NE(w, nullptr) << "the info page never took input";
  EXPECT_EQ(w->mainDisplay->species, 4u);
  EXPECT_EQ(w->mainDisplay->nationalNumbering, 1u) << "index mode 1 numbers nationally";
  EXPECT_TRUE(w->mainDisplay->caught);
  EXPECT_EQ(w->mainDisplay->screen, 0u);
  EXPECT_EQ(w->langDisplay->screen, 1u);
  EXPECT_TRUE(w->langDisplay->hidden);
  for (u32 i = 0; i < VOSKZUV_DETAIL_INFO_BUTTONS; i++) EXPECT_EQ(Shown(w, i), i == 0 || i == 2) << i;
  EXPECT_FALSE(VoskzuvDetailTouchbar_GetCheck(Detail()->touchbar)) << "shortcut 20 is not registered";

  struct Step {
    u32 key, picked;
  } steps[] = {{KEY_L, 0}, {KEY_R, 2}, {KEY_R, 0}, {KEY_L, 2}, {KEY_A, 0}, {KEY_A, 2}};
  std::vector<std::vector<u8>> sizes;
  for (const Step &s : steps) {
    SCOPED_TRACE(testing::Message() << "key " << s.key << " picks " << s.picked);
    m2test::gSounds.clear();
    Frame(s.key);
    EXPECT_EQ(w->pickedButton, s.picked);
    EXPECT_EQ(w->pressedButton, s.picked);
    EXPECT_TRUE(Played(kPickSound));
    EXPECT_FALSE(GCTX_HIDIsUsingTouch());
    EXPECT_FALSE(Detail()->touchbar->active) << "the bar waits for the press";
    // While the press runs another key picks nothing and the glow stands.
    const u32 angle = w->glowAngle;
    Frame(KEY_R);
    EXPECT_EQ(w->pickedButton, s.picked);
    EXPECT_EQ(w->glowAngle, angle);
    ASSERT_EQ(UntilInfoInput(), w);
    EXPECT_TRUE(Detail()->touchbar->active);
    EXPECT_FALSE(w->langDisplay->hidden);
    for (int n = 0; n < 8; n++) Frame();
    sizes.push_back(m2test::Pixels(w->langDisplay->windows[2]));
  }
  // Buttons 0 and 2 show languages 1 and 3: their height and weight lines
  // stand at their own places.
  EXPECT_NE(sizes[0], sizes[1]);
  EXPECT_EQ(sizes[0], sizes[2]);
  ASSERT_TRUE(CloseAll());
}

// A touch picks a shown button in touch mode; touching the picked button or
// a hidden one does nothing; the bar's check box registers shortcut 20, and
// while a bar button is down the language buttons wait.
TEST_F(InfoPage, TouchesPickOnlyAnotherShownButton) {
  VoskzuvDetailInfoWork *w = OpenOn(4);
  ASSERT_NE(w, nullptr);
  const u32 base = ClActor_GetPalette(w->buttons[2].actor);
  m2test::gSounds.clear();
  Frame(0, ButtonX(2), kButtonY);
  EXPECT_EQ(w->pickedButton, 2u);
  EXPECT_EQ(w->pressedButton, 2u);
  EXPECT_TRUE(Played(kPickSound));
  EXPECT_TRUE(GCTX_HIDIsUsingTouch());
  Frame();
  ASSERT_EQ(UntilInfoInput(), w);
  Frame();
  EXPECT_EQ(ClActor_GetPalette(w->buttons[2].actor), base + 2) << "the picked button glows";

  for (int x : {ButtonX(2), ButtonX(1)}) {
    SCOPED_TRACE(x);
    m2test::gSounds.clear();
    Touch(x, kButtonY);
    EXPECT_EQ(w->pickedButton, 2u);
    EXPECT_EQ(w->pressedButton, (u32)VOSKZUV_DETAIL_INFO_NONE);
    EXPECT_FALSE(Played(kPickSound));
  }

  EXPECT_FALSE(GameData_IsShortcutRegistered(gd_, 20));
  // The bar reports the touch to the page in the frame after it.
  Touch(kCheckX, kBarY);
  EXPECT_FALSE(w->inputEnabled) << "a bar button is down";
  Frame(KEY_L);
  EXPECT_EQ(w->pickedButton, 2u) << "the language buttons wait";
  for (int n = 0; n < m2test::kBattleFrames && !w->inputEnabled; n++) Frame();
  EXPECT_TRUE(w->inputEnabled);
  EXPECT_TRUE(GameData_IsShortcutRegistered(gd_, 20));
  ASSERT_TRUE(CloseAll());
}

// Above 493 no language is kept: no button shows and the keys do nothing.
TEST_F(InfoPage, SpeciesAbove493ShowNoLanguages) {
  m2test::Seen(Save(), 494);
  VoskzuvDetailInfoWork *w = OpenOn(494);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->mainDisplay->species, 494u);
  for (u32 i = 0; i < VOSKZUV_DETAIL_INFO_BUTTONS; i++) EXPECT_FALSE(Shown(w, i)) << i;
  m2test::gSounds.clear();
  for (u32 key : {KEY_R, KEY_L, KEY_A}) {
    Press(key);
    EXPECT_EQ(w->pickedButton, (u32)VOSKZUV_DETAIL_INFO_NONE);
  }
  EXPECT_TRUE(w->langDisplay->hidden);
  EXPECT_FALSE(Played(kPickSound));
  ASSERT_TRUE(CloseAll());
}

// The next creature keeps the picked language when it has it; without it
// the upper display hides and the glow goes.
TEST_F(InfoPage, SteppingKeepsThePickedLanguageOnlyWhereItExists) {
  struct Case {
    const char *name;
    bool fiveHasIt;
  } cases[] = {{"species 5 read in language 1", true}, {"species 5 in none", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m2test::LoadKitIndex(gd_);
    if (c.fiveHasIt) VoskZuv_SetLanguageSeen(Save(), 5, 1);
    VoskzuvDetailInfoWork *w = OpenOn(4);
    ASSERT_NE(w, nullptr);
    const u32 base = ClActor_GetPalette(w->buttons[0].actor);
    Press(KEY_R);
    ASSERT_EQ(UntilInfoInput(), w);
    Frame();
    ASSERT_EQ(w->pickedButton, 0u);
    Touch(kNextX, kBarY);
    for (int n = 0; n < m2test::kBattleFrames && w->mainDisplay->species != 5; n++) Frame();
    ASSERT_EQ(w->mainDisplay->species, 5u);
    ASSERT_EQ(UntilInfoInput(), w);
    EXPECT_EQ(w->pickedButton, c.fiveHasIt ? 0u : (u32)VOSKZUV_DETAIL_INFO_NONE);
    EXPECT_EQ(w->langDisplay->hidden, (u32)!c.fiveHasIt);
    EXPECT_EQ(Shown(w, 0), c.fiveHasIt);
    if (c.fiveHasIt) EXPECT_EQ(w->langDisplay->species, 5u);
    else EXPECT_EQ(ClActor_GetPalette(w->buttons[0].actor), base) << "no glow left";
    ASSERT_TRUE(CloseAll());
  }
}

// Leaving for the map page keeps the touch bar on screen to the page's last
// frame, and the detail switches pages; the return waits until the bar has
// gone, and the detail ends with result 2.
TEST_F(InfoPage, LeavingForAPageKeepsTheBarLeavingTheDetailWaitsForIt) {
  struct Case {
    const char *name;
    int x;
    u32 barAtEnd, exitKind;
  } cases[] = {
      {"map page", kMapX, VOSKZUV_DETAIL_TOUCHBAR_SHOWN, VOSKZUV_DETAIL_INFO_LEAVE_PAGE},
      {"return", kReturnX, VOSKZUV_DETAIL_TOUCHBAR_HIDDEN, VOSKZUV_DETAIL_INFO_LEAVE_DETAIL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    VoskzuvDetailInfoWork *w = OpenOn(4);
    ASSERT_NE(w, nullptr);
    VoskzuvDetailWork *d = Detail();
    Touch(c.x, kBarY);
    bool ended = false;
    u32 exitKind = 0, bar = 99, head = 99, result = 0;
    for (int n = 0; n < m2test::kBattleFrames && !ended; n++) {
      exitKind = w->exitKind;
      result = ((VoskzuvDetailParam *)Index()->subParam)->result;
      Frame();
      if (d->page->funcs == &VOSKZUV_DETAIL_INFO_PROC_FUNCS && d->page->work == w && d->page->seq == 5) {
        ended = true;
        bar = VoskzuvDetailTouchbar_GetState(d->touchbar);
        head = VoskzuvDetailHeadbar_GetState(d->headbar);
      }
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(exitKind, c.exitKind);
    EXPECT_EQ(bar, c.barAtEnd);
    EXPECT_EQ(head, (u32)VOSKZUV_DETAIL_TOUCHBAR_HIDDEN);
    if (c.exitKind == VOSKZUV_DETAIL_INFO_LEAVE_PAGE) {
      // The switch frame: the map page's process takes over.
      for (int n = 0; n < 3 && Detail() && ((VoskzuvDetailParam *)Index()->subParam)->page == 1; n++) Frame();
      ASSERT_NE(Detail(), nullptr);
      EXPECT_EQ(((VoskzuvDetailParam *)Index()->subParam)->page, 2u);
      EXPECT_NE(Detail()->page->funcs, &VOSKZUV_DETAIL_INFO_PROC_FUNCS);
    } else {
      EXPECT_EQ(UntilDetailEnds(), 2u);
      EXPECT_EQ(result, 2u);
      ASSERT_TRUE(UntilList());
    }
    ASSERT_TRUE(CloseAll());
    EXPECT_FALSE(QJL_HeapStatusCheck(VOSKZUV_DETAIL_HEAP));
  }
}

}  // namespace voskzuv_detail_info_test
