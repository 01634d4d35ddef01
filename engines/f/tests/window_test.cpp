// Windows: tile numbers put into the map and clipped at its edges, the
// copies to VRAM and their refused asks, glyphs with clipping and row
// doubling, scrolling, blits, fills and the records' life.
#include "system_fixture.h"

#include <cstring>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_vram.h"

#include "f/bg_config.h"
#include "f/heap.h"
#include "f/window.h"

using namespace QZ_NS;

namespace f_window_test {

class Windows : public ftest::SystemTest {
 protected:
  static constexpr u32 kHeap = 0;
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    GX_SetBankForBG(GX_VRAM_A);
    const GraphicsModes modes = {1, 1, 1, 0};
    SetAllGraphicsModes(&modes);
    config_ = BgConfig_New(kHeap);
    Window_Init(&w_);
  }
  void TearDown() override {
    if (w_.pixels) Window_Remove(&w_);
    SystemTest::TearDown();
  }
  void Layer(u8 layer, u32 bufferSize, u8 screenSize, u8 kind = 0, u8 colorMode = 0) {
    BgTemplate t = {};
    t.bufferSize = bufferSize, t.screenSize = screenSize, t.colorMode = colorMode, t.screenBase = 31;
    Bg_InitFromTemplate(config_, layer, &t, kind);
  }
  const u16 *Map(u8 layer) const { return (const u16 *)Bg_GetTilemapBuffer(config_, layer); }
  // The 4-bit pixel (x, y) of the window.
  u8 Pixel(u32 x, u32 y) const {
    const u8 b = ((const u8 *)w_.pixels)[(y / 8) * 32 * w_.width + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return (x & 1) ? b >> 4 : b & 0xF;
  }
  BgConfig *config_ = nullptr;
  Window w_;
};

TEST_F(Windows, PutNumbersTilesAndStaysInsideTheTilemap) {
  Layer(0, 0x800, 1);
  Window_Add(config_, &w_, 0, 0, 0, 30, 4, 1, 10);
  ASSERT_TRUE(Window_IsInUse(&w_));
  Window_PutToTilemap(&w_);
  EXPECT_EQ(Map(0)[0], 0x100A);
  EXPECT_EQ(Map(0)[3 * 32 + 29], 0x1081);
  Window_ClearTilemap(&w_);
  EXPECT_EQ(Map(0)[0], 0);
  Window_PutRectToTilemap(&w_, 1, 4);
  EXPECT_EQ(Map(0)[0], 0x100A);
  EXPECT_EQ(Map(0)[32], 0x100B);
  EXPECT_EQ(Map(0)[96], 0x100D);
  EXPECT_EQ(Window_GetWidth(&w_), 30);
  Window_Remove(&w_);

  // Windows at the map's right and bottom edges: what falls past the
  // buffer is dropped.
  struct Case {
    u8 screenSize, kind;
    u32 buffer;
    u8 x, y, width, height;
    int written;
  } cases[] = {
      {1, 0, 0x800, 30, 0, 4, 2, 4},    // 256 wide: columns 32-33 are off the map
      {1, 0, 0x800, 0, 30, 2, 4, 4},    // rows 32-33 likewise
      {3, 0, 0x1000, 62, 0, 4, 1, 2},   // 512 wide: 64-65 would wrap to columns 0-1
      {1, 0, 0x100, 0, 3, 32, 2, 32},   // a buffer smaller than its map
      {0, 1, 0x100, 14, 15, 4, 2, 2},   // affine 128: 16 per row, column 16 and row 16 gone
      {0, 0, 0x800, 3, 1, 4, 2, 8},     // text 256 (size 0): 32 per row, cleared where it was put
  };
  for (const Case &c : cases) {
    Bg_FreeTilemapBuffer(config_, 2);
    Layer(2, c.buffer, c.screenSize, c.kind);
    Window win;
    Window_Init(&win);
    Window_Add(config_, &win, 2, c.x, c.y, c.width, c.height, 0, 1);
    ASSERT_TRUE(Window_IsInUse(&win));
    Window_PutToTilemap(&win);
    const u8 *buf = (const u8 *)Bg_GetTilemapBuffer(config_, 2);
    int written = 0;
    for (u32 i = 0; i < c.buffer; i += c.kind ? 1 : 2) written += buf[i] != 0;
    EXPECT_EQ(written, c.written) << (int)c.screenSize << " " << (int)c.x << "," << (int)c.y;
    Window_ClearTilemap(&win);
    for (u32 i = 0; i < c.buffer; i++) ASSERT_EQ(buf[i], 0);
    Window_Remove(&win);
  }
}

TEST_F(Windows, CopyToVramLoadsPixelsAndTheMapAndRefusesBadLayers) {
  Layer(0, 0x800, 1);
  Window_Add(config_, &w_, 0, 2, 1, 2, 1, 3, 5);
  Window_FillTilemap(&w_, 7);
  Window_CopyToVRAM(&w_);
  const u8 *chars = (const u8 *)Bg_GetCharPtr(0);
  const u16 *scr = (const u16 *)G2_GetBG0ScrPtr();
  EXPECT_EQ(chars[5 * 32 - 1], 0);
  EXPECT_EQ(chars[5 * 32], 0x77);
  EXPECT_EQ(chars[7 * 32 - 1], 0x77);
  EXPECT_EQ(scr[32 + 2], 0x3005);
  EXPECT_EQ(scr[32 + 3], 0x3006);

  // Scheduled: pixels at once, the map at the vertical blank.
  Window_FillTilemap(&w_, 1);
  Window_SetXPos(&w_, 10);
  Window_ScheduleCopyToVRAM(&w_);
  EXPECT_EQ(chars[5 * 32], 0x11);
  EXPECT_EQ(scr[32 + 10], 0);
  Bg_RunScheduledUpdates(config_);
  EXPECT_EQ(scr[32 + 10], 0x3005);

  // A layer past 7 or a kind past the tables copies nothing.
  Window_FillTilemap(&w_, 2);
  w_.bgLayer = 9;
  Window_CopyToVRAM(&w_);
  Window_ScheduleCopyToVRAM(&w_);
  w_.bgLayer = 0;
  config_->layers[0].kind = 3;
  Window_CopyToVRAM(&w_);
  config_->layers[0].kind = 0;
  EXPECT_EQ(chars[5 * 32], 0x11);
}

TEST_F(Windows, GlyphsClipDoubleRowsAndTakeThePaletteOnEightBitWindows) {
  Layer(0, 0x800, 1);
  Window_Add(config_, &w_, 0, 0, 0, 2, 2, 0, 0);
  // A cell whose every pixel has colour 1 in the top-left tile, 2 top-right,
  // 3 bottom-left, 4 bottom-right.
  u8 cell[128];
  for (int t = 0; t < 4; t++) std::memset(cell + 32 * t, (t + 1) * 0x11, 32);
  Window_FillTilemap(&w_, 0);
  Window_CopyGlyph(&w_, cell, 10, 12, 0, 0, 0);
  EXPECT_EQ(Pixel(7, 0), 1);
  EXPECT_EQ(Pixel(9, 7), 2);
  EXPECT_EQ(Pixel(10, 0), 0);
  EXPECT_EQ(Pixel(0, 11), 3);
  EXPECT_EQ(Pixel(9, 11), 4);
  EXPECT_EQ(Pixel(0, 12), 0);

  Window_FillTilemap(&w_, 0);
  Window_CopyGlyph(&w_, cell, 10, 12, 13, 0, 0);  // three columns, left tiles only
  EXPECT_EQ(Pixel(13, 0), 1);
  EXPECT_EQ(Pixel(15, 11), 3);
  EXPECT_EQ(Pixel(12, 0), 0);

  Window_FillTilemap(&w_, 0);
  cell[4] = 0x00, cell[5] = 0x00, cell[6] = 0x00, cell[7] = 0x00;  // row 1 of the top-left tile empty
  Window_CopyGlyph(&w_, cell, 10, 12, 0, 0, 0x0001);
  EXPECT_EQ(Pixel(0, 0), 1);
  EXPECT_EQ(Pixel(0, 1), 1);
  EXPECT_EQ(Pixel(0, 2), 0);  // source row 1
  EXPECT_EQ(Pixel(0, 3), 1);
  EXPECT_EQ(Pixel(0, 8), 1);  // row 7 of the top band
  EXPECT_EQ(Pixel(0, 9), 3);  // the bottom band starts at y + 9
  EXPECT_EQ(Pixel(9, 1), 2);

  // Doubling every row near the bottom: rows past the window are dropped.
  Window_CopyGlyph(&w_, cell, 16, 16, 0, 12, 0xFFFF);
  EXPECT_EQ(Pixel(0, 13), 1);
  EXPECT_EQ(Pixel(9, 15), 2);
  Window_Remove(&w_);

  Layer(1, 0x800, 1, 0, 1);
  Window_Add(config_, &w_, 1, 0, 0, 2, 2, 2, 0);
  ASSERT_TRUE(w_.is8bpp);
  Window_FillTilemap(&w_, 0);
  u8 mixed[128] = {};
  mixed[0] = 0x10;  // pixel 0 colour 0, pixel 1 colour 1
  Window_CopyGlyph(&w_, mixed, 8, 8, 0, 0, 0);
  EXPECT_EQ(((u8 *)w_.pixels)[0], 0);
  EXPECT_EQ(((u8 *)w_.pixels)[1], 33);
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  Window_CopyGlyph(&w_, mixed, 8, 8, 20, 0, 0);  // off the window
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free);
  Window_Remove(&w_);
  EXPECT_TRUE(w_.is8bpp);
  EXPECT_FALSE(Window_IsInUse(&w_));
  EXPECT_EQ(w_.bgLayer, WINDOW_NO_LAYER);
}

TEST_F(Windows, ScrollMovesRowsAndFillsTheFreedOnes) {
  Layer(0, 0x800, 1);
  Window_Add(config_, &w_, 0, 0, 0, 1, 2, 0, 0);
  u8 *p = (u8 *)w_.pixels;
  auto rows = [&] {
    for (int i = 0; i < 64; i++) p[i] = (u8)(i / 4);  // row n of the window holds n
  };
  rows();
  Window_Scroll(&w_, WINDOW_SCROLL_UP, 4, 0xEE);
  EXPECT_EQ(p[0], 4);
  EXPECT_EQ(p[3 * 4], 7);
  EXPECT_EQ(p[4 * 4], 8);  // from the tile below
  EXPECT_EQ(p[11 * 4], 15);
  EXPECT_EQ(p[12 * 4], 0xEE);
  rows();
  Window_Scroll(&w_, WINDOW_SCROLL_DOWN, 4, 0xDD);
  EXPECT_EQ(p[3 * 4], 0xDD);
  EXPECT_EQ(p[4 * 4], 0);
  EXPECT_EQ(p[15 * 4], 11);
  rows();
  Window_Scroll(&w_, WINDOW_SCROLL_UP, 16, 0xCC);
  for (int i = 0; i < 64; i++) ASSERT_EQ(p[i], 0xCC);
  rows();
  Window_Scroll(&w_, 2, 4, 0xCC);
  EXPECT_EQ(p[0], 0);
}

TEST_F(Windows, BlitsAndFillsClipToTheDestination) {
  u8 dst[64] = {}, src[64];
  std::memset(src, 0x55, sizeof src);
  const Bitmap d = {dst, 16, 8}, s = {src, 16, 8};
  Bitmap_BlitRect4bpp(&s, &d, 0, 0, 12, 0, 8, 1, 0xFFFF);
  int written = 0;
  for (int x = 0; x < 16; x++) written += ((dst[(x / 8) * 32 + (x % 8) / 2] >> ((x & 1) * 4)) & 0xF) != 0;
  EXPECT_EQ(written, 4);
  std::memset(dst, 0, sizeof dst);
  Bitmap_BlitRect4bpp(&s, &d, 0, 0, 20, 0, 8, 1, 0xFFFF);
  for (u8 b : dst) ASSERT_EQ(b, 0);
  dst[0] = 0x09;
  Bitmap_FillRect4bpp(&d, 1, 0, 1, 1, 3);
  EXPECT_EQ(dst[0], 0x39);

  Layer(0, 0x800, 1);
  Window_Add(config_, &w_, 0, 0, 0, 2, 1, 0, 0);
  Window_FillTilemap(&w_, 6);
  const u8 zeros[64] = {};
  Window_BlitBitmapRect(&w_, zeros, 0, 0, 16, 8, 0, 0, 16, 8);
  for (int i = 0; i < 64; i++) ASSERT_EQ(((u8 *)w_.pixels)[i], 0x66);
  Window_BlitBitmapRectWithTransparency(&w_, zeros, 0, 0, 16, 8, 0, 0, 16, 8, 0xFFFF);
  EXPECT_EQ(((u8 *)w_.pixels)[63], 0);
  // A source read stops at its own buffer: an 8 x 8 source gives one tile.
  Window_FillTilemap(&w_, 6);
  Window_BlitBitmapRectWithTransparency(&w_, zeros, 0, 0, 8, 8, 0, 0, 16, 8, 0xFFFF);
  EXPECT_EQ(((u8 *)w_.pixels)[31], 0);
  EXPECT_EQ(((u8 *)w_.pixels)[32], 0x66);
  Window_FillRectWithColor(&w_, 2, 14, 7, 10, 10);
  EXPECT_EQ(Pixel(15, 7), 2);
  EXPECT_EQ(Pixel(13, 7), 6);
}

TEST_F(Windows, SurfacesAndAddsTheHeapCannotServe) {
  Window_AddToTopLeftCorner(config_, &w_, 2, 1, 3, 1);
  ASSERT_NE(w_.pixels, nullptr);
  EXPECT_FALSE(Window_IsInUse(&w_));  // no layer
  EXPECT_EQ(((u8 *)w_.pixels)[0], 0x11);
  Window_FillTilemap(&w_, 2);
  EXPECT_EQ(((u8 *)w_.pixels)[63], 0x22);
  Window_Remove(&w_);

  // No tilemap buffer, then no room for the pixels: the record stays free.
  Layer(1, 0, 1);
  Window_Add(config_, &w_, 1, 0, 0, 4, 4, 0, 0);
  EXPECT_FALSE(Window_IsInUse(&w_));
  ASSERT_TRUE(Heap_Create(kHeap, 116, 0x300));
  BgConfig *small = BgConfig_New(116);
  ASSERT_NE(small, nullptr);
  BgTemplate t = {};
  t.bufferSize = 0x100, t.screenSize = 1;
  Bg_InitFromTemplate(small, 0, &t, 0);
  ASSERT_NE(Bg_GetTilemapBuffer(small, 0), nullptr);
  Window_Add(small, &w_, 0, 0, 0, 32, 32, 0, 0);
  EXPECT_FALSE(Window_IsInUse(&w_));
  EXPECT_EQ(w_.bgConfig, nullptr);
  Window_AddToTopLeftCorner(small, &w_, 32, 32, 0, 1);
  EXPECT_EQ(w_.pixels, nullptr);
  Window_CopyToVRAM(&w_);  // a free window
  Window *array = Window_New(116, 2);
  ASSERT_NE(array, nullptr);
  Window_Add(small, &array[1], 0, 0, 0, 1, 1, 0, 0);
  EXPECT_TRUE(Window_IsInUse(&array[1]));
  Windows_Delete(array, 2);
  Bg_FreeTilemapBuffer(small, 0);
  Heap_Free(small);
  Heap_Destroy(116);
}

} // namespace f_window_test
