// The battle intros' backgrounds, sprites and scanline tables on the kit's
// continued field: the intro archive's screen on the field's layers (one
// mirrored), a sprite from a resource set under one id, and the line
// table's odd bands negated.
#include <gtest/gtest.h>

#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"

#include "e/bg_config.h"
#include "e/encounter_intro.h"
#include "e/field_map.h"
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

// The picture is captured at once, shown as a bitmap only once asked; the
// particles run until their emitters end; the end gives the field its
// layers and its 3D drawing back.
TEST_F(IntroScreens, TheCaptureShowsWhenAskedItsParticlesRunOutAndTheEndGivesTheFieldBack) {
  const u32 drawBits = 4 | 1;
  ASSERT_EQ(fs_->mapUpdateFlags & drawBits, drawBits);
  ov01_021F0DDC(fs_);
  const u32 capture = GXi_Reg32(GX_REG_DISPCAPCNT);
  EXPECT_EQ(capture & 0x1F, 4u) << "the picture's weight";
  EXPECT_EQ((capture >> 8) & 0x1F, 12u) << "the bank's weight";
  EXPECT_EQ((capture >> 16) & 3, 2u) << "into bank C";
  for (int i = 0; i < 3; i++) MainLoopPass();
  EXPECT_FALSE(ov01_021F0E90()) << "not shown before it is asked for";
  EXPECT_EQ(fs_->mapUpdateFlags & drawBits, drawBits);
  ov01_021F0E74();
  int passes = 0;
  for (; passes < 10 && !ov01_021F0E90(); passes++) MainLoopPass();
  ASSERT_TRUE(ov01_021F0E90());
  EXPECT_LE(passes, 2);
  EXPECT_EQ(fs_->mapUpdateFlags & drawBits, 0u) << "no 3D map or texture animation under the bitmap";
  EXPECT_EQ(GXi_Reg16(GX_REG_BG0CNT) & 3, 0) << "background 0 in front";
  EXPECT_EQ(GXi_Reg16(GX_REG_BG0CNT + 6) & 3, 3) << "the bitmap behind";
  EXPECT_EQ(GetBgTilemapBuffer(fs_->bgConfig, 1), nullptr) << "the field's layers torn down";
  ov01_021F0F08(archive_, ekit::kIntroParticles);
  ov01_021F0FB8(2);
  EXPECT_FALSE(ov01_021F1044());
  int frames = 0;
  for (; frames < 600 && !ov01_021F1008(); frames++) {
    ov01_021F0EAC();
    MainLoopPass();
  }
  EXPECT_LT(frames, 600) << "the emitters never ended";
  EXPECT_GT(frames, 8) << "not before the longer emitter has emitted";
  EXPECT_TRUE(ov01_021F1044());
  ov01_021F1060();
  ov01_021F0EC0();
  EXPECT_EQ(fs_->mapUpdateFlags & drawBits, drawBits);
  EXPECT_NE(GetBgTilemapBuffer(fs_->bgConfig, 1), nullptr) << "the field's layers rebuilt";
  etest::gAsserts = 0;
  EXPECT_FALSE(ov01_021F0E90());
  EXPECT_EQ(etest::gAsserts, 1u) << "a capture operation with none is a failed check";
}

// A capture started while one runs can't show the intro's picture: the
// intro ends in its end state, the caller's flag set and its windows off.
TEST_F(IntroScreens, ACaptureThatCantStartEndsTheRunningIntro) {
  BOOL done = FALSE;
  ov01_021EFC94(0, fs_, &done);
  ASSERT_FALSE(done);
  ov01_021F0DDC(fs_);
  IntroWindowPiece *piece = ov01_021EFFEC(ENCOUNTER_INTRO_HEAP);
  ASSERT_NE(piece, nullptr);
  GX_SetVisibleWnd(1);
  etest::gAsserts = 0;
  ov01_021F0DDC(fs_);
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_TRUE(done) << "at once";
  EXPECT_EQ(GX_GetVisibleWnd(), 0u);
  const u32 free = HeapExp_FndGetTotalFreeSize(ENCOUNTER_INTRO_HEAP);
  MainLoopPass();
  EXPECT_GT(HeapExp_FndGetTotalFreeSize(ENCOUNTER_INTRO_HEAP), free) << "the intro's work and window given back";
  ov01_021F0EC0();
}

} // namespace e_intro_screens_test
