// Windows: set-up on a layer (refused outside it), their tilemap entries in
// each mode and the copies to VRAM; and drawing into their pixels: fills,
// bitmap copies clipped to their source, glyphs with doubled rows, scrolls.
#include <cstring>
#include <vector>

#include "gx/gx_g2.h"
#include "gx/gx_vram.h"

#include "gfx_fixture.h"
#include "e/bg_config.h"
#include "e/heap.h"
#include "e/qjx_gfx.h"
#include "e/window.h"

using namespace QZ_NS;

namespace e_window_test {

class Windows : public etest::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    Layer(0, 0x800, 1, 0, BG_MODE_TEXT);
  }
  // Fields not set here stay 0. Layers 0 to 3 start at different character and screen blocks, so
  // pixels written for one do not begin on another's.
  void Layer(u8 bgId, u32 bufferSize, u8 screenSize, u8 colorMode, u8 mode) {
    BgTemplate t = {};
    t.bufferSize = bufferSize, t.screenSize = screenSize, t.colorMode = colorMode, t.screenBase = (u8)(20 + (bgId & 3));
    t.charBase = (u8)(bgId & 3);
    InitBgFromTemplate(bg_, bgId, &t, mode);
  }
  // The index counts 16-bit entries, not bytes: row * 32 + column within the first 32 x 32 block,
  // and 1024 more for the block after it.
  u16 Entry(u8 bgId, u32 index) const {
    u16 v;
    std::memcpy(&v, (const u8 *)GetBgTilemapBuffer(bg_, bgId) + 2 * index, 2);
    return v;
  }
  // Pixel (x, y) of a 16-colour window.
  static u8 Pixel4(const Window &w, u32 x, u32 y) {
    const u8 *p = (const u8 *)w.pixelBuffer;
    const u8 b = p[((y / 8) * w.width + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x & 1 ? b >> 4 : b & 0xF;
  }
};

TEST_F(Windows, AWindowTakesATileOfTheLayersSizePerCell) {
  Window w;
  InitWindow(&w);
  AddWindowParameterized(bg_, &w, 1, 0, 0, 2, 2, 0, 0);  // layer 1 has no buffer
  EXPECT_FALSE(WindowIsInUse(&w));
  Layer(1, 0x800, 1, 1, BG_MODE_TEXT);
  Layer(2, 0x400, 1, 0, BG_MODE_AFFINE);
  // The affine layer is the odd case: its window keeps colour bit 0, yet each cell takes 64 bytes,
  // so the bit alone does not give the size of the pixel buffer.
  const struct {
    u8 bgId;
    u32 colorMode, tileBytes;
  } cases[] = {{0, 0, 32}, {1, 1, 64}, {2, 0, 64}};
  for (const auto &c : cases) {
    const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
    Window v;
    InitWindow(&v);
    AddWindowParameterized(bg_, &v, c.bgId, 1, 1, 3, 2, 4, 0x8010);
    ASSERT_TRUE(WindowIsInUse(&v));
    EXPECT_EQ(v.colorMode, c.colorMode);
    // The base tile drops the top bit of the 0x8010 passed in.
    EXPECT_EQ(GetWindowBaseTile(&v), 0x10);
    // Six cells need 192 or 384 bytes; the allowance of less than 64 more covers the heap's own
    // cost for the block.
    EXPECT_GE(before - HeapExp_FndGetTotalFreeSize(kHeap), 6 * c.tileBytes);
    EXPECT_LT(before - HeapExp_FndGetTotalFreeSize(kHeap), 6 * c.tileBytes + 64);
    RemoveWindow(&v);
    EXPECT_EQ(v.colorMode, c.colorMode) << "removing keeps the colour bit";
    EXPECT_FALSE(WindowIsInUse(&v));
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
  }
  // An off-layer text buffer is a drawing surface, not a window in use.
  AddTextWindowTopLeftCorner(bg_, &w, 2, 1, 5, 3);
  EXPECT_FALSE(WindowIsInUse(&w));
  // Two tiles by one at 32 bytes each make 64 bytes, so this is the last one, with fill colour 3
  // in both nibbles.
  EXPECT_EQ(((u8 *)w.pixelBuffer)[63], 0x33);
  RemoveWindow(&w);
  Window *array = AllocWindows(kHeap, 3);
  AddWindowParameterized(bg_, &array[1], 0, 0, 0, 1, 1, 0, 0);
  EXPECT_EQ(array[0].bgId, WINDOW_NO_LAYER);
  // Only the middle window was added, so the delete has to cope with entries that hold no pixels.
  WindowArray_Delete(array, 3);
}

TEST_F(Windows, AWindowOutsideItsLayersTilemapIsRefused) {
  // The first two pass an edge by one cell, 30 + 3 and 31 + 2 against 32; the third names a layer
  // that was never set up.
  const WindowTemplate bad[] = {{0, 30, 0, 3, 1, 0, 1}, {0, 0, 31, 1, 2, 0, 1}, {9, 0, 0, 1, 1, 0, 1}};
  for (const WindowTemplate &t : bad) {
    Window w;
    InitWindow(&w);
    // Capturing anew for each template ties the message to this one refusal.
    testing::internal::CaptureStderr();
    AddWindow(bg_, &w, &t);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
    EXPECT_FALSE(WindowIsInUse(&w));
    EXPECT_EQ(w.bgId, WINDOW_NO_LAYER);
  }
}

TEST_F(Windows, TextEntriesCountTheCellsRowByRow) {
  Window w;
  InitWindow(&w);
  const WindowTemplate t = {0, 1, 1, 3, 2, 15, 10};
  AddWindow(bg_, &w, &t);
  PutWindowTilemap(&w);
  const u32 index[] = {33, 34, 35, 65, 66, 67};
  for (u32 k = 0; k < 6; k++) EXPECT_EQ(Entry(0, index[k]), 0xF00A + k);
  ClearWindowTilemap(&w);
  for (u32 k = 0; k < 6; k++) EXPECT_EQ(Entry(0, index[k]), 0);
  // Moved past the right edge: the cells off the screen are left out, the
  // next row's first cells untouched.
  SetWindowX(&w, 30);
  PutWindowTilemap(&w);
  EXPECT_EQ(Entry(0, 32 + 30), 0xF00A);
  EXPECT_EQ(Entry(0, 32 + 31), 0xF00B);
  EXPECT_EQ(Entry(0, 64), 0) << "no wrap into the next row";
  ClearWindowTilemap(&w);
  EXPECT_EQ(Entry(0, 32 + 30), 0);
  SetWindowX(&w, 1);
  // 64 x 64 and mode 2: the right-hand block past column 32.
  Layer(1, 0x2000, 4, 0, BG_MODE_TEXT);
  Layer(2, 0x2000, 4, 0, BG_MODE_256X16);
  for (u8 bgId : {1, 2}) {
    Window v;
    InitWindow(&v);
    // Column 31 is the last of the first block, entry 95. Column 32 is column 0 of the second
    // block, which starts 1024 entries on, so it is entry 1024 + 64.
    AddWindowParameterized(bg_, &v, bgId, 31, 2, 2, 1, 1, 0);
    PutWindowTilemap(&v);
    EXPECT_EQ(Entry(bgId, 2 * 32 + 31), 0x1000);
    EXPECT_EQ(Entry(bgId, 1024 + 2 * 32), 0x1001);
    RemoveWindow(&v);
  }
  // Affine: 8-bit entries with the ROM's row length.
  Layer(3, 0x400, 1, 0, BG_MODE_AFFINE);
  Window a;
  InitWindow(&a);
  // Four tiles from 0x1FE run to 0x201, but an entry keeps only the low 8 bits, so the count
  // passes from 0xFF to 0x00 between the rows.
  AddWindowParameterized(bg_, &a, 3, 2, 1, 2, 2, 0, 0x1FE);
  PutWindowTilemap(&a);
  const u8 *map = (const u8 *)GetBgTilemapBuffer(bg_, 3);
  EXPECT_EQ(map[34], 0xFE);
  EXPECT_EQ(map[35], 0xFF);
  EXPECT_EQ(map[66], 0x00);
  EXPECT_EQ(map[67], 0x01);
  RemoveWindow(&a);
  RemoveWindow(&w);
}

TEST_F(Windows, CopiesBringPixelsAtOnceAndTheTilemapNowOrAtTheVerticalBlank) {
  Window w;
  InitWindow(&w);
  AddWindowParameterized(bg_, &w, 0, 2, 0, 2, 1, 3, 4);
  FillWindowPixelBuffer(&w, 5);
  const u8 *chars = (const u8 *)BgGetCharPtr(0);
  const u8 *screen = (const u8 *)G2_GetBG0ScrPtr();
  ScheduleWindowCopyToVram(&w);
  // Tiles 4 and 5 are bytes 128 to 191; the byte after them belongs to tile 6 and must stay
  // untouched.
  EXPECT_EQ(chars[4 * 32], 0x55);
  EXPECT_EQ(chars[6 * 32 - 1], 0x55);
  EXPECT_EQ(chars[6 * 32], 0);
  EXPECT_EQ(screen[4], 0) << "the tilemap waits";
  DoScheduledBgGpuUpdates(bg_);
  EXPECT_EQ(screen[4] | screen[5] << 8, 0x3004);
  ClearWindowTilemapAndCopyToVram(&w);
  EXPECT_EQ(screen[4], 0);
  FillWindowPixelBuffer(&w, 6);
  // The tilemap was cleared just before, so this copy has to put the window's entries again as
  // well as send them, without waiting for the scheduled update.
  CopyWindowToVram(&w);
  EXPECT_EQ(chars[4 * 32], 0x66);
  EXPECT_EQ(screen[6] | screen[7] << 8, 0x3005);
  // A window that fails the copy's checks copies nothing.
  Window off;
  InitWindow(&off);
  CopyWindowToVram(&off);
  RemoveWindow(&w);
}

TEST_F(Windows, FillsAndBitmapCopiesStayInsideTheirPictures) {
  Window w;
  InitWindow(&w);
  AddWindowParameterized(bg_, &w, 0, 0, 0, 8, 2, 0, 0);
  FillWindowPixelBuffer(&w, 0);
  // The rectangle would reach x = 70 in a window 64 pixels wide; it is cut to columns 60 to 63, on
  // rows 3 and 4.
  FillWindowPixelRect(&w, 7, 60, 3, 10, 2);
  EXPECT_EQ(Pixel4(w, 59, 3), 0);
  EXPECT_EQ(Pixel4(w, 60, 3), 7);
  EXPECT_EQ(Pixel4(w, 63, 4), 7);
  EXPECT_EQ(Pixel4(w, 60, 5), 0);
  // A 16 x 8 source: colour 0 transparent, or copied with key 0xFFFF.
  std::vector<u8> src(64, 0);
  src[0] = 0x20;  // pixel (1, 0) colour 2, (0, 0) colour 0
  src[32] = 0x03; // pixel (8, 0) colour 3
  FillWindowPixelBuffer(&w, 1);
  BlitBitmapRectToWindow(&w, src.data(), 0, 0, 16, 8, 4, 0, 16, 8);
  EXPECT_EQ(Pixel4(w, 4, 0), 1);
  EXPECT_EQ(Pixel4(w, 5, 0), 2);
  EXPECT_EQ(Pixel4(w, 12, 0), 3);
  // No 4-bit colour can equal 0xFFFF, so colour 0 is copied like the others and overwrites the 1
  // at (4, 0).
  BlitBitmapRect(&w, src.data(), 0, 0, 16, 8, 4, 0, 16, 8, 0xFFFF);
  EXPECT_EQ(Pixel4(w, 4, 0), 0);
  // A source rectangle past the source is cut at its edge.
  FillWindowPixelBuffer(&w, 1);
  // From (8, 4) the 16 x 8 source has only 8 x 4 pixels left, whatever the 40 x 40 asked for, so
  // (7, 3) is the last one written.
  BlitBitmapRect(&w, src.data(), 8, 4, 16, 8, 0, 0, 40, 40, 0xFFFF);
  EXPECT_EQ(Pixel4(w, 7, 3), 0);
  EXPECT_EQ(Pixel4(w, 8, 0), 1) << "nothing read past the source's width";
  EXPECT_EQ(Pixel4(w, 0, 4), 1) << "nor past its height";
  RemoveWindow(&w);
}

TEST_F(Windows, GlyphsAreCutAtTheWindowAndRowsDoubleByTheMask) {
  u8 glyph[128];
  std::memset(glyph, 0x11, sizeof glyph);  // every pixel colour 1
  Window w;
  InitWindow(&w);
  AddWindowParameterized(bg_, &w, 0, 0, 0, 1, 1, 0, 0);
  FillWindowPixelBuffer(&w, 0);
  CopyGlyphToWindow(&w, glyph, 8, 8, 4, 0, 0);
  EXPECT_EQ(Pixel4(w, 3, 0), 0);
  EXPECT_EQ(Pixel4(w, 4, 0), 1);
  EXPECT_EQ(Pixel4(w, 7, 7), 1);
  RemoveWindow(&w);

  // Gives the last row a 16-row glyph reaches. Each set mask bit adds a row: 0xFFFC has 14, so 30
  // rows are drawn and the last is 29. The window's 32 rows leave room for all of them.
  const auto LastRow = [&](u16 mask) {
    Window t;
    InitWindow(&t);
    AddWindowParameterized(bg_, &t, 0, 0, 0, 2, 4, 0, 0);
    FillWindowPixelBuffer(&t, 0);
    CopyGlyphToWindow(&t, glyph, 16, 16, 0, 0, mask);
    int last = -1;
    for (u32 y = 0; y < 32; y++)
      if (Pixel4(t, 15, y)) last = (int)y;
    RemoveWindow(&t);
    return last;
  };
  EXPECT_EQ(LastRow(0), 15);
  EXPECT_EQ(LastRow(0xFFFC), 29);
  // Colour 0 never overwrites; 256 colours take the window's palette row.
  Layer(1, 0x800, 1, 1, BG_MODE_TEXT);
  Window e;
  InitWindow(&e);
  AddWindowParameterized(bg_, &e, 1, 0, 0, 1, 1, 2, 0);
  FillWindowPixelBuffer(&e, 9);
  u8 one[128] = {};
  // The left pixel is colour 0 and the next colour 3. In palette row 2 the latter becomes 2 * 16 +
  // 3 = 0x23, while the former leaves the fill's 9.
  one[0] = 0x30;
  CopyGlyphToWindow(&e, one, 8, 8, 0, 0, 0);
  EXPECT_EQ(((u8 *)e.pixelBuffer)[0], 9);
  EXPECT_EQ(((u8 *)e.pixelBuffer)[1], 0x23);
  RemoveWindow(&e);
  u8 *c = Convert4bppTo8bpp(one, 1, 2, kHeap);
  EXPECT_EQ(c[0], 0x00);
  EXPECT_EQ(c[1], 0x23);
  Heap_Free(c);
}

TEST_F(Windows, ScrollsMoveRowsAcrossTileBordersAndFillTheRest) {
  Window w;
  InitWindow(&w);
  AddWindowParameterized(bg_, &w, 0, 0, 0, 1, 2, 0, 0);
  // Each row gets a colour from 1 to 15, so a moved row shows where it came from; row 15 starts
  // again at 1.
  for (u32 y = 0; y < 16; y++) FillWindowPixelRect(&w, (u8)(y % 15 + 1), 0, (u16)y, 8, 1);
  // Row 7 now takes row 11, which lies in the tile below, and the last four rows take the fill
  // byte, colour 1 in both nibbles.
  ScrollWindow(&w, WINDOW_SCROLL_UP, 4, 0x11);
  for (u32 y = 0; y < 12; y++) EXPECT_EQ(Pixel4(w, 3, y), (y + 4) % 15 + 1) << y;
  for (u32 y = 12; y < 16; y++) EXPECT_EQ(Pixel4(w, 3, y), 1) << y;
  // A scroll by the full height leaves no old row, only the fill.
  ScrollWindow(&w, WINDOW_SCROLL_DOWN, 16, 0x22);
  for (u32 y = 0; y < 16; y++) EXPECT_EQ(Pixel4(w, 0, y), 2) << y;
  ScrollWindow(&w, 2, 4, 0x33);
  EXPECT_EQ(Pixel4(w, 0, 0), 2) << "an unknown direction does nothing";
  RemoveWindow(&w);
}

} // namespace e_window_test
