// Text sprites: a window's tiles laid out in bands of the ROM's cell sizes,
// layouts the sizes can't cover refused with one line, each cell's tiles in
// sprite VRAM and a sprite per cell at its offset, moved with its anchor,
// and the tiles copied again from a reprinted window.
#include <string>
#include <vector>

#include "host/asset.h"

#include "gfx_fixture.h"
#include "sprite_fixture.h"
#include "e/font_oam.h"
#include "e/sprite_list.h"
#include "e/window.h"

using namespace QZ_NS;

namespace e_font_oam_test {

// Fixed answers for the renderer's two callbacks: no attribute is turned away and every matrix
// gets 0.
BOOL Keep(const GXOamAttr *, u16, BOOL) { return TRUE; }
u16 NoAffine(const MTX_Mtx22 *) { return 0; }

// Gives each case a sprite list and a font system on kHeap. TearDown compares the heap's free
// space, so a layout that a case forgets to free makes it fail.
class TextSprites : public etest::SpriteResources {
 protected:
  void SetUp() override {
    SpriteResources::SetUp();
    etest::CopyKitFile(ekit::ArchivePath(ekit::kCellBankArchive));
    CopyDefaultAnim();
    etest::InitMainRenderer(&renderer_, &surface_, Keep, NoAffine);
    const SpriteListTemplate t = {16, &renderer_, kHeap};
    list_ = SpriteList_Create(&t);
    QVS_G2dInitImagePaletteProxy(&palette_);
    // Measured after the sprite list is made and before the font system, so TearDown must delete
    // the system, compare, and only then delete the list.
    free_ = HeapExp_FndGetTotalFreeSize(kHeap);
    system_ = FontSystem_NewInit(2, kHeap);
    ASSERT_NE(system_, nullptr);
  }
  void TearDown() override {
    sub_020135AC(system_);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free_);
    SpriteList_Delete(list_);
    SpriteResources::TearDown();
  }
  // A window of w x h tiles whose byte i is i * 7 + seed.
  QZ_NS::Window MakeWindow(u8 w, u8 h, u8 seed = 1) {
    // The window points into pixels_, which the next call refills and may move. Only the newest
    // window can be read: going from 4 x 2 to 12 x 2 tiles grows the buffer from 256 to 768 bytes.
    pixels_.resize((size_t)w * h * 32);
    for (size_t i = 0; i < pixels_.size(); i++) pixels_[i] = (u8)(i * 7 + seed);
    QZ_NS::Window win = {};
    win.width = w, win.height = h, win.pixelBuffer = pixels_.data();
    return win;
  }
  // The cells of a layout as (column, row, size).
  static std::vector<std::vector<int>> Cells(const FontOAMLayout *layout) {
    std::vector<std::vector<int>> out;
    // The list is a ring with head as its end mark, not a cell, so the walk stops on coming back
    // to it and an empty layout gives no cells.
    for (const FontOAMCellNode *n = layout->head.next; n != &layout->head; n = n->next)
      out.push_back({n->x, n->y, n->size});
    return out;
  }
  FontOAMParams Params(const QZ_NS::Window *win, Sprite *anchor = nullptr) {
    // The text sits at 20, 30, added to the anchor's position if there is one.
    return {system_, win, list_, &palette_, anchor, 0x400, 20, 30, 1, 2, 1, kHeap};
  }
  G2dRenderer renderer_;
  G2dRenderSurface surface_;
  SpriteList *list_ = nullptr;
  G2dPaletteProxy palette_;
  FontSystem *system_ = nullptr;
  std::vector<u8> pixels_;
  u32 free_ = 0;
};

TEST_F(TextSprites, AWindowIsLaidOutInBandsOfTheFirstFittingSizes) {
  struct Case {
    u8 w, h;
    std::vector<std::vector<int>> cells;
  };
  // The third number of a cell is its index in the size table. 3 x 3 takes a 2 x 2 cell (8), a 1 x
  // 2 to its right (10), a 2 x 1 below (9) and a 1 x 1 in the corner (11).
  const Case cases[] = {
      {4, 4, {{0, 0, 3}}},                                 // one table size: one sprite
      {12, 2, {{0, 0, 4}, {4, 0, 4}, {8, 0, 4}}},          // a text line of 4 x 2 cells
      {3, 3, {{0, 0, 8}, {2, 0, 10}, {0, 2, 9}, {2, 2, 11}}},
      {9, 8, {{0, 0, 0}, {8, 0, 7}, {8, 4, 7}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    QZ_NS::Window win = MakeWindow(c.w, c.h);
    FontOAMLayout *layout = sub_02013910(&win, kHeap);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(Cells(layout), c.cells);
    EXPECT_EQ(layout->count, (s32)c.cells.size());
    sub_02013938(layout);
  }
}

TEST_F(TextSprites, ALayoutTheSizesCantCoverIsRefusedWithOneLine) {
  struct Case {
    u8 w, h;
    bool no1x1;
    const char *line;
  };
  const Case cases[] = {
      {11, 8, false, "a second rectangle waits"},  // 2 x 4 cells beside a waiting column
      {3, 3, true, "no cell size fits"},
      {0, 2, false, "no width or height"},
  };
  u32 size = 0;
  // The table is patched in place. It holds a width and a height byte per size, so the 1 x 1
  // entry, index 11, is bytes 22 and 23.
  u8 *sizes = (u8 *)PORT_AssetTestFind("KXFE", "font_oam_sFontOAMCellSizes", &size);
  ASSERT_EQ(size, 24u);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    // Written on every pass, so the case after the patched one has its 1 x 1 cell again. Without
    // it the corner tile of 3 x 3 can't be covered.
    sizes[22] = sizes[23] = c.no1x1 ? 0 : 1;
    QZ_NS::Window win = MakeWindow(c.w, c.h);
    testing::internal::CaptureStderr();
    EXPECT_EQ(sub_02013910(&win, kHeap), nullptr);
    // The same window goes through both ways in, the layout alone and the whole text, and both
    // must give null.
    const FontOAMParams p = Params(&win);
    EXPECT_EQ(sub_020135D8(&p), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2);  // one a try
    // A null cells pointer marks a free slot, so a refused text must not keep one.
    EXPECT_EQ(system_->slots[0].cells, nullptr);
  }
  // The loop has only EXPECTs, which don't leave the test, so the table is put back even after a
  // failure.
  sizes[22] = sizes[23] = 1;
}

TEST_F(TextSprites, EachCellsTilesGoToVramAndItsSpriteSitsAtItsOffset) {
  QZ_NS::Window win = MakeWindow(12, 2);
  const FontOAMParams p = Params(&win);
  FontOAM *f = sub_020135D8(&p);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->count, 3);
  // Three cells of 4 x 2 tiles at 32 bytes a tile make 768 bytes.
  const u32 bytes = sub_02013688(&win, 1, kHeap);
  EXPECT_EQ(bytes, 3u * 8 * 32);
  const u8 *vram = (const u8 *)s_HW_OBJ_VRAM + p.charOffset;
  // A cell's tiles lie together in VRAM, while the window stores whole rows of 12 tiles. Row 1 of
  // cell 1 is at 256 + 128 = 384 in VRAM and at (12 + 4) * 32 = 512 in the window.
  for (u32 cell = 0; cell < 3; cell++)
    for (u32 row = 0; row < 2; row++)
      for (u32 b = 0; b < 4 * 32; b++)
        ASSERT_EQ(vram[cell * 256 + row * 128 + b], pixels_[(row * 12 + cell * 4) * 32 + b]) << cell << "," << row;
  for (s32 i = 0; i < 3; i++) {
    // Positions have 12 fraction bits, and a cell 4 tiles wide is 32 pixels, so the sprites stand
    // at 20, 52 and 84.
    EXPECT_EQ(f->cells[i].sprite->matrix.x >> 12, 20 + 32 * i);
    EXPECT_EQ(f->cells[i].sprite->matrix.y >> 12, 30);
    EXPECT_EQ(f->cells[i].sprite->drawPriority, 2);
  }
  sub_020136B4(f, 5, 6);
  EXPECT_EQ(f->cells[2].sprite->matrix.x >> 12, 5 + 64);
  sub_02013728(f);  // no anchor: nothing moves
  EXPECT_EQ(f->cells[2].sprite->matrix.x >> 12, 5 + 64);
  TextOBJ_SetSpritesDrawFlag(f, FALSE);
  EXPECT_EQ(f->cells[1].sprite->drawFlag, 0);
  FontOAM_Delete(f);
  EXPECT_EQ(system_->slots[0].cells, nullptr);
}

TEST_F(TextSprites, TheCellsFollowTheirAnchorAndTakeAReprintedWindow) {
  QZ_NS::Window first = MakeWindow(4, 2);
  const FontOAMParams ap = Params(&first);
  FontOAM *anchorText = sub_020135D8(&ap);  // its first sprite serves as the anchor
  Sprite *anchor = anchorText->cells[0].sprite;
  QZ_NS::Window win = MakeWindow(12, 2, 9);
  FontOAMLayout *layout = sub_02013910(&win, kHeap);
  FontOAMParams p = Params(&win, anchor);
  // The anchor's text has its own 256 bytes of tiles at 0x400, so this one goes clear of them.
  p.charOffset = 0x800;
  FontOAM *f = TextOBJ_Create(&p, layout);
  ASSERT_NE(f, nullptr);
  // The anchor's x of 20, the text's own 20 and one cell of 32 pixels make 72.
  EXPECT_EQ(f->cells[1].sprite->matrix.x >> 12, 20 + 20 + 32);
  const VEC_Vec moved = {100 << 12, 50 << 12, 0};
  Sprite_SetMatrix(anchor, &moved);
  sub_02013728(f);
  EXPECT_EQ(f->cells[1].sprite->matrix.x >> 12, 100 + 20 + 32);
  EXPECT_EQ(f->cells[1].sprite->matrix.y >> 12, 50 + 30);
  QZ_NS::Window again = MakeWindow(12, 2, 77);
  // The layout is needed again to cut up the new window, so it has to live until the last copy.
  TextOBJ_CopyFromBGWindow(f, layout, &again, kHeap);
  const u8 *vram = (const u8 *)s_HW_OBJ_VRAM + 0x800;
  // Seed 77 makes both bytes checked here 77, where the earlier window's seed left 9.
  EXPECT_EQ(vram[0], pixels_[0]);
  EXPECT_EQ(vram[256 + 128], pixels_[(12 + 4) * 32]);
  TextOBJ_Destroy(f);
  // TextOBJ_Create was handed this layout, and freeing it stays with the caller.
  sub_02013938(layout);
  // Deleted last, because its first sprite is the anchor of the other text.
  FontOAM_Delete(anchorText);
}

} // namespace e_font_oam_test
