// The placeholder apps reached through the running field, each overlay
// given to app id 3 in the overlay table as a ROM of its own would: the
// caption's number on layer 6 (12, 26, and the fourth's own app id drawn
// through a layer set-up of its own), nothing else, and the exit at once.
#include "f/vosktch_unused_app.h"

#include "f/bg_config.h"
#include "f/vosktch_graphics.h"

#include <vector>

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_unused_apps_test {

constexpr u32 kApp = 3;

class UnusedAppsInField : public ftest::VosktchSystemInField {
 protected:
  VosktchUnusedApp *App() const { return (VosktchUnusedApp *)system_->appData; }
  // The caption's glyph in column `column` of row 11: its top-left tile.
  u32 Glyph(u32 column) const {
    const auto *map = (const u16 *)Bg_GetTilemapBuffer(App()->graphics->bgConfig, VOSKTCH_UNUSED_APP_LAYER);
    return map ? map[32 * 11 + column] & 0x3FF : 9999;
  }
  static u32 GlyphTile(u32 glyph) { return (glyph / 4) * 16 + (glyph % 4) * 2; }
};

TEST_F(UnusedAppsInField, EachShowsItsNumberAndLeavesAtOnce) {
  struct Case {
    u32 app, shown;
    bool ownConfig;
  } cases[] = {{1, 12, false}, {3, 26, false}, {4, kApp, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.app);
    GiveOverlayTo(kApp, fkit::kKitUnusedAppOverlayFirst + c.app);
    SwitchTo(kApp);
    ASSERT_NE(App(), nullptr) << "the app's overlay registered it";
    ASSERT_EQ(App()->state, VOSKTCH_UNUSED_APP_STATE_UPDATE);
    EXPECT_EQ(App()->graphics->bgConfig != VosktchGraphics_GetBgConfig(), c.ownConfig);
    EXPECT_EQ(Glyph(9), GlyphTile(1));
    EXPECT_EQ(Glyph(15), GlyphTile(c.shown / 10 + 4));
    EXPECT_EQ(Glyph(17), GlyphTile(c.shown % 10 + 4));
    EXPECT_EQ(Glyph(0), 0u) << "tile 0 elsewhere";
    Press(110, 100);
    EXPECT_EQ(App()->state, VOSKTCH_UNUSED_APP_STATE_UPDATE) << "a touch does nothing";
    // Round the apps and back to the next case's.
    PressLower();
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
    EXPECT_NE(system_->appID, (s32)kApp);
    if (givenRow_) givenRow_[1] = keptOverlay_, givenRow_ = nullptr;
  }
}

// The second: a held button shows its pressed tiles with one click, a
// release or a slide off raises it, and a second button pressed while one
// is held changes nothing.
TEST_F(UnusedAppsInField, TheSecondsButtonsLookPressedWhileHeld) {
  GiveOverlayTo(kApp, fkit::kKitUnusedAppOverlayFirst + 2);
  SwitchTo(kApp);
  auto *app = (VosktchUnusedApp2 *)system_->appData;
  ASSERT_NE(app, nullptr);
  const auto top = [&](u32 b) {
    const auto *map = (const u16 *)Bg_GetTilemapBuffer(app->graphics->bgConfig, VOSKTCH_UNUSED_APP_LAYER);
    const u8 *box = fkit::kKitUnusedAppButtons[b];
    return (u32)(map[32 * (box[0] / 8) + box[2] / 8] & 0x3FF);
  };
  const auto centre = [](u32 b, u16 *x, u16 *y) {
    const u8 *box = fkit::kKitUnusedAppButtons[b];
    *x = (u16)((box[2] + box[3]) / 2), *y = (u16)((box[0] + box[1]) / 2);
  };
  for (u32 b = 0; b < 6; b++) EXPECT_EQ(top(b), 72 + 72 * b) << b;
  u16 x, y;
  centre(4, &x, &y);
  f_storage_box_test::gEffects.clear();
  Touch(x, y);
  Frames(3);
  EXPECT_EQ(top(4), 72 + 72 * 4 + 36u) << "pressed";
  EXPECT_EQ(f_storage_box_test::gEffects, std::vector<u16>{1635});
  Lift();
  Frames(3);
  EXPECT_EQ(top(4), 72 + 72 * 4u) << "raised";
  // Held and slid off: raised too.
  Touch(x, y);
  Frames(3);
  centre(1, &x, &y);
  Touch(x, y);
  Frames(3);
  EXPECT_EQ(top(4), 72 + 72 * 4u) << "slid off";
  EXPECT_EQ(top(1), 72 + 72u) << "a press that slid on is no press";
  Lift();
  Frames(2);
  EXPECT_EQ(f_storage_box_test::gEffects, (std::vector<u16>{1635, 1635}));
}

}  // namespace f_unused_apps_test
