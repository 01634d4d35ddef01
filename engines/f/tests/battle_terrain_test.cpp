// The ground patches under the two sides: their graphics by terrain, the
// palette by terrain and time of day with its copy for the background, a
// kind past the table, and a record left clear when destroyed.
#include "f/battle_terrain.h"

#include "battle_display_fixture.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_battle_terrain_test {

class TerrainCase : public ftest::BattleDisplayTest {
 protected:
  void TearDown() override {
    for (Terrain &t : sides_)
      if (t.battleSys) Terrain_Destroy(&t);
    BattleDisplayTest::TearDown();
  }
  u16 BgColour(u32 colour) const {
    return PaletteData_GetUnfadedBuffer(ftest::gBattleDisplay.palettes, PLTTBUF_MAIN_BG)[colour];
  }
  Terrain sides_[2] = {};
};

TEST_F(TerrainCase, EachSideShowsItsPatchInTheTimeOfDaysPaletteCopiedForTheBackground) {
  sys_->background = 3, sys_->timeOfDay = 3;  // time offset 2
  const u32 member = fkit::TerrainPaletteMember(5, 2);
  Terrain_Init(&sides_[0], sys_, 0, 5);
  ASSERT_NE(sides_[0].sprite, nullptr);
  EXPECT_EQ(BgColour(112), fkit::TerrainPaletteColour(member));
  const s32 slot = SpriteManager_FindPlttResourceOffset(ftest::gBattleDisplay.manager, 20009, 1);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(PaletteData_GetUnfadedBuffer(ftest::gBattleDisplay.palettes, PLTTBUF_MAIN_OBJ)[slot * 16],
            fkit::TerrainPaletteColour(member));
  // The second side's sprite palette is the first's; its background copy
  // is made again.
  PaletteData_GetUnfadedBuffer(ftest::gBattleDisplay.palettes, PLTTBUF_MAIN_BG)[112] = 0;
  Terrain_Init(&sides_[1], sys_, 1, 5);
  ASSERT_NE(sides_[1].sprite, nullptr);
  EXPECT_EQ(BgColour(112), fkit::TerrainPaletteColour(member));
  s16 x, y;
  for (u32 side = 0; side < 2; side++) {
    Position(sides_[side].sprite, &x, &y);
    EXPECT_EQ(x, fkit::kTerrainX[side]);
    EXPECT_EQ(y, fkit::kTerrainY[side]);
  }
  EXPECT_EQ(ftest::gAsserts, 0u);
  Terrain_SetVisibility(&sides_[1], FALSE);
  EXPECT_FALSE(ManagedSprite_GetDrawFlag(sides_[1].sprite));
  Terrain_SetVisibility(&sides_[1], TRUE);
  EXPECT_TRUE(ManagedSprite_GetDrawFlag(sides_[1].sprite));
}

TEST_F(TerrainCase, AKindPastTheTableIsKindZeroAndADestroyedRecordIsClear) {
  sys_->background = 9, sys_->timeOfDay = 3;  // a background past 5: offset 0
  Terrain_Init(&sides_[0], sys_, 0, 24);
  EXPECT_EQ(ftest::gAsserts, 1u);
  EXPECT_EQ(sides_[0].terrain, 0);
  EXPECT_EQ(BgColour(112), fkit::TerrainPaletteColour(fkit::TerrainPaletteMember(0, 0)));
  Terrain_Destroy(&sides_[0]);
  const Terrain clear = {};
  EXPECT_EQ(std::memcmp(&sides_[0], &clear, sizeof clear), 0);
  EXPECT_FALSE(SpriteManager_UnloadCharObjById(ftest::gBattleDisplay.manager, 20013)) << "unloaded already";
  // Nothing to hide or delete without a sprite.
  Terrain_SetVisibility(&sides_[0], FALSE);
  Terrain_DeleteSprite(&sides_[0]);
}

}  // namespace f_battle_terrain_test
