// The placeholder apps reached through the running field, each overlay
// given to app id 3 in the overlay table as a ROM of its own would: the
// caption's number on layer 6 (12, 26, and the fourth's own app id drawn
// through a layer set-up of its own), nothing else, and the exit at once.
#include "f/vosktch_unused_app.h"

#include "f/bg_config.h"
#include "f/vosktch_graphics.h"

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

}  // namespace f_unused_apps_test
