// Text sprites: the cut of window bitmaps into the kit's sprite shapes, the
// character bytes they need, their tiles in object VRAM, the cell sprites
// that follow an anchor, and a redraw in place.
#include "system_fixture.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"

#include "fkit.h"
#include "f/font_oam.h"
#include "f/sprite_resource.h"

using namespace QZ_NS;

namespace f_font_oam_test {

class TextSprites : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    UseKitFile("data/sprite/default_anim.bin");
    UseKitFile("a/0/3/5");  // the cell banks
    GX_SetBankForOBJ(GX_VRAM_B);
    GX_SetOBJVRamModeChar(0x100010);  // 1D, 64-byte blocks
  }
  // A window of w x h tiles whose tile n is filled with n + 1 + seed.
  Window MakeWindow(u8 w, u8 h, u8 seed = 0) {
    pixels_.assign((size_t)w * h * 32, 0);
    for (size_t i = 0; i < pixels_.size(); i++) pixels_[i] = (u8)(i / 32 + 1 + seed);
    Window win{};
    win.width = w;
    win.height = h;
    win.pixels = pixels_.data();
    return win;
  }
  static std::vector<std::array<u32, 4>> Cells(const FontOAMLayout *layout) {
    std::vector<std::array<u32, 4>> out;
    for (const FontOAMLayoutNode *n = layout->head->next; n != layout->head; n = n->next) {
      const auto &s = fkit::kFontOAMShapeRows[n->shape];
      out.push_back({n->x, n->y, s[0], s[1]});
    }
    return out;
  }
  std::vector<u8> pixels_;
};

TEST_F(TextSprites, EverySizeIsCoveredOnceAndAlwaysCutTheSameWay) {
  Window eight = MakeWindow(8, 2);
  FontOAMLayout *a = FontOAMLayout_New(&eight, 0);
  ASSERT_NE(a, nullptr);
  const std::vector<std::array<u32, 4>> two = {{0, 0, 4, 2}, {4, 0, 4, 2}};
  EXPECT_EQ(Cells(a), two);
  FontOAMLayout *b = FontOAMLayout_New(&eight, 0);
  EXPECT_EQ(Cells(b), Cells(a));
  FontOAMLayout_Free(a);
  FontOAMLayout_Free(b);
  // Widths and heights of every kind, the 7 x 8 one with two areas waiting
  // beside the cells: each tile belongs to exactly one cell.
  for (u8 w = 1; w <= 12; w++)
    for (u8 h = 1; h <= 9; h++) {
      Window win = MakeWindow(w, h);
      FontOAMLayout *l = FontOAMLayout_New(&win, 0);
      ASSERT_NE(l, nullptr) << +w << "x" << +h;
      std::vector<int> covered((size_t)w * h, 0);
      for (const auto &c : Cells(l))
        for (u32 y = c[1]; y < c[1] + c[3]; y++)
          for (u32 x = c[0]; x < c[0] + c[2]; x++) {
            ASSERT_TRUE(x < w && y < h) << +w << "x" << +h;
            covered[y * w + x]++;
          }
      for (int n : covered) ASSERT_EQ(n, 1) << +w << "x" << +h;
      EXPECT_GE(FontOAMLayout_CalcCharSize(l, 1), (u32)l->count * 2 * 32);
      FontOAMLayout_Free(l);
    }
}

TEST_F(TextSprites, CharacterBytesRoundSmallCellsUpToABlock) {
  Window win = MakeWindow(3, 1);  // cells 2 x 1 and 1 x 1
  EXPECT_EQ(FontOAM_CalcCharSize(&win, 1, 0), 2u * 2 * 32);
  GX_SetOBJVRamModeChar(0x10);
  EXPECT_EQ(FontOAM_CalcCharSize(&win, 1, 0), 3u * 32);
}

TEST_F(TextSprites, CellsCarryTheirTilesAndFollowTheAnchor) {
  FontOAMManager *manager = FontOAMManager_New(2, 0);
  ASSERT_NE(manager, nullptr);
  for (G2dCellDataBank *bank : manager->cellBanks) ASSERT_NE(bank, nullptr);
  SpriteRenderer renderer{};
  SpriteList *list = SpriteList_InitRendering(16, &renderer, 0);
  G2dPaletteProxy palette{};
  QVS_G2dInitImagePaletteProxy(&palette);
  palette.fmt = 3;
  QVS_G2dSetImagePaletteLocation(&palette, G2D_VRAM_TYPE_2DMAIN, 0);
  Window win = MakeWindow(6, 2);  // cells 4 x 2 at 0 and 2 x 2 at 4
  std::memset(s_HW_OBJ_VRAM, 0, 0x2000);
  FontOAMTemplate t{manager, &win, list, &palette, nullptr, 0x400, 16, 24, 1, 3, 1, 0};
  FontOAM *text = FontOAM_New(&t);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->count, 2);
  // The first cell's tiles row by row from 0x400, then the second cell's.
  EXPECT_EQ(s_HW_OBJ_VRAM[0x400], 1);           // tile (0, 0)
  EXPECT_EQ(s_HW_OBJ_VRAM[0x400 + 4 * 32], 7);  // tile (0, 1)
  EXPECT_EQ(s_HW_OBJ_VRAM[0x400 + 8 * 32], 5);  // tile (4, 0)
  EXPECT_EQ(s_HW_OBJ_VRAM[0x400 + 10 * 32], 11);
  EXPECT_EQ(Sprite_GetPosition(text->cells[1].sprite)->x, (16 + 32) * 4096);
  EXPECT_EQ(Sprite_GetPosition(text->cells[1].sprite)->y, 24 * 4096);
  EXPECT_EQ(Sprite_GetPriority(text->cells[0].sprite), 3u);

  // An anchor: the cells keep their distance from it as it moves.
  FontOAM_SetAnchorSprite(text, text->cells[0].sprite);
  FontOAM *other = FontOAM_New(&t);
  ASSERT_NE(other, nullptr);
  Sprite *anchor = text->cells[0].sprite;
  FontOAM_SetAnchorSprite(other, anchor);
  const VEC_Vec moved = {100 * 4096, 50 * 4096, 0};
  Sprite_SetPosition(anchor, &moved);
  FontOAM_UpdatePosition(other);
  EXPECT_EQ(Sprite_GetPosition(other->cells[1].sprite)->x, (100 + 16 + 32) * 4096);
  EXPECT_EQ(Sprite_GetPosition(other->cells[1].sprite)->y, (50 + 24) * 4096);
  // Both slots are taken: a third asks for a slot there isn't.
  EXPECT_EQ(FontOAM_New(&t), nullptr);
  FontOAM_Delete(other);

  // New text of the same size lands in the same VRAM without new sprites.
  const s32 used = list->used;
  FontOAMLayout *layout = FontOAMLayout_New(&win, 0);
  Window redrawn = MakeWindow(6, 2, 100);
  FontOAM_Redraw(text, layout, &redrawn, 0);
  EXPECT_EQ(s_HW_OBJ_VRAM[0x400], 101);
  EXPECT_EQ(s_HW_OBJ_VRAM[0x400 + 8 * 32], 105);
  EXPECT_EQ(list->used, used);
  FontOAMLayout_Free(layout);
  FontOAM_Delete(text);
  EXPECT_EQ(list->used, 0);
  SpriteList_Delete(list);
  FontOAMManager_Free(manager);
}

TEST_F(TextSprites, ARectangleOutsideTheBitmapCopiesNothing) {
  Window win = MakeWindow(4, 2);
  std::vector<u8> dest(4 * 32, 0xEE);
  FontOAM_CopyWindowTiles(&win, 2, 2, 3, 0, dest.data());
  FontOAM_CopyWindowTiles(&win, 1, 3, 0, 0, dest.data());
  for (u8 b : dest) ASSERT_EQ(b, 0xEE);
  FontOAM_CopyWindowTiles(&win, 2, 1, 2, 1, dest.data());
  EXPECT_EQ(dest[0], 7);
  EXPECT_EQ(dest[32], 8);
}

}  // namespace f_font_oam_test
