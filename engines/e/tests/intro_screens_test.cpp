// The battle intros' backgrounds, sprites and scanline tables on the kit's
// continued field: the intro archive's screen on the field's layers (one
// mirrored), a sprite from a resource set under one id, and the line
// table's odd bands negated.
#include <gtest/gtest.h>

#include <vector>

#include "e/bg_config.h"
#include "e/encounter_intro.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/scanline_effect.h"
#include "e/sprite_list.h"
#include "e/varc.h"
#include "continued_field.h"

using namespace QZ_NS;

namespace e_intro_screens_test {

class IntroScreens : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    if (HasFatalFailure()) return;
    etest::CopyKitArchives({ekit::kIntroArchive});
    archive_ = VARC_New(ENCOUNTER_INTRO_ARCHIVE, ENCOUNTER_INTRO_HEAP);
    ASSERT_NE(archive_, nullptr);
  }
  void TearDown() override {
    if (archive_) VARC_Delete(archive_);
    ContinuedOnMapA::TearDown();
  }
  u16 Entry(u32 layer, u32 x, u32 y) {
    return static_cast<const u16 *>(GetBgTilemapBuffer(fs_->bgConfig, (u8)layer))[y * 32 + x];
  }
  VARC *archive_ = nullptr;
};

// The screen's 32 x 24 tiles in palette slot 3 on one layer; on the other
// the first 16 columns mirrored, their flip bits toggled, the rest as loaded.
TEST_F(IntroScreens, TheScreenFillsItsRectangleInTheSlotAndTheMirrorTurnsSixteenColumns) {
  const u32 layer = 2, mirrored = 3;
  BgConfig *bg = fs_->bgConfig;
  ASSERT_NE(GetBgTilemapBuffer(bg, layer), nullptr);
  ASSERT_NE(GetBgTilemapBuffer(bg, mirrored), nullptr);
  FillBgTilemapRect(bg, layer, 0x0155, 0, 0, 32, 32, TILEMAP_FILL_VALUE);
  ov01_021F0500(archive_, ekit::kIntroScreen, ekit::kIntroChars, ekit::kIntroPalette, 3, 1, bg, layer, mirrored);
  const auto loaded = [](u32 x, u32 y) { return (u16)((ekit::KitIntroEntry(y * 32 + x) & 0x0FFF) | 3 << 12); };
  for (u32 y : {0u, 11u, 23u})
    for (u32 x : {0u, 5u, 15u, 16u, 31u}) {
      EXPECT_EQ(Entry(layer, x, y), loaded(x, y)) << x << "," << y;
      const u16 want = x < 16 ? (u16)(loaded(15 - x, y) ^ 0x400) : loaded(x, y);
      EXPECT_EQ(Entry(mirrored, x, y), want) << x << "," << y;
    }
  EXPECT_EQ(Entry(layer, 4, 24), 0x0155) << "below the screen's 24 rows";
  const u8 *pltt = s_HW_BG_PLTT + 3 * 32;
  EXPECT_EQ((u16)(pltt[2] | pltt[3] << 8), ekit::KitColour(1)) << "the palette in slot 3";
}

// A set of four resources under one id makes a sprite at the position
// asked; released, the id can be loaded again.
TEST_F(IntroScreens, AResourceSetMakesASpriteAndItsReleaseFreesTheId) {
  IntroSprites sprites;
  IntroSpriteResources set;
  ov01_021F05C4(&sprites, 4, 2);
  ASSERT_NE(sprites.list, nullptr);
  ov01_021F0614(archive_, &sprites, &set, ekit::kIntroPalette, 1, ekit::kIntroChars, ekit::kIntroCells,
                ekit::kIntroAnims, 7);
  for (QJX2DGfxResObj *obj : set.objs) EXPECT_NE(obj, nullptr);
  VEC_Vec at;
  ov01_021F074C(&at, 40 << 12, 50 << 12, 0);
  Sprite *sprite = ov01_021F0718(&sprites, &set, at.x, at.y, at.z, 1);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(Sprite_GetMatrixPtr(sprite)->x, 40 << 12);
  EXPECT_EQ(Sprite_GetMatrixPtr(sprite)->y, 50 << 12);
  MainLoopPass();
  Sprite_Delete(sprite);
  ov01_021F06EC(&sprites, &set);
  for (QJX2DGfxResObj *obj : set.objs) EXPECT_EQ(obj, nullptr);
  ov01_021F0614(archive_, &sprites, &set, ekit::kIntroPalette, 1, ekit::kIntroChars, ekit::kIntroCells,
                ekit::kIntroAnims, 7);
  EXPECT_NE(set.objs[0], nullptr) << "id 7 free again";
  ov01_021F06EC(&sprites, &set);
  ov01_021F05F4(&sprites);
  EXPECT_EQ(sprites.list, nullptr);
}

// Odd bands of lines take the negated low half, even bands keep it; the
// high halves go. A band of 0 is one band.
TEST_F(IntroScreens, TheLineTablesOddBandsAreNegatedAndTheHighHalvesCleared) {
  IntroScanlines lines;
  ov01_021F12B4(&lines, ENCOUNTER_INTRO_HEAP);
  ASSERT_NE(lines.effect, nullptr);
  ASSERT_NE(lines.vblankTask, nullptr);
  static u32 reg;
  ov01_021F12E8(&lines, 0, 191, 0, 0, 0, &reg, 0, 1024);
  for (const s32 band : {8, 0}) {
    u32 *t = sub_02014BF8(lines.effect);
    for (u32 i = 0; i < SCANLINE_LINES; i++) t[i] = 0xABCD0000u | (i + 3);
    ov01_021F1310(&lines, band);
    for (u32 i : {0u, 7u, 8u, 15u, 16u, 191u}) {
      const bool odd = band && (i / 8) % 2;
      EXPECT_EQ(t[i], odd ? (u32)(u16)-(s16)(i + 3) : i + 3) << band << " " << i;
    }
  }
  ov01_021F12D0(&lines);
  EXPECT_EQ(lines.effect, nullptr);
  EXPECT_EQ(lines.vblankTask, nullptr);
}

} // namespace e_intro_screens_test
