// Bitmap windows on the background system: character runs from the head,
// the tail or a given number, the map in character order, the frame, the
// cleared rectangle and the pixels flushed to character memory.
#include <cstring>
#include <vector>

#include "gx/gx_g2.h"
#include "gx/gx_vram.h"
#include "m1_test.h"
#include "m1/bg_sys.h"
#include "m1/bmpwin.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_bmpwin_test {

class BmpWinTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    GX_SetBankForBG(GX_VRAM_A);
    QJL_BGSysCreate(0);
    QJL_BGSysLayerHeader text = m1test::LayerHeader(0x800, 31, 0), affine = m1test::LayerHeader(0x400, 29, 1, 1);
    QJL_BGSysCreateBG(0, &text, BGMODE_TEXT);
    QJL_BGSysCreateBG(2, &affine, BGMODE_AFFINE);
    BmpWin_InitAllocator(0);
  }
  void TearDown() override {
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M1Test::TearDown();
  }
  static u16 Entry(u32 x, u32 y) { return QJL_BGSysGet()->layers[0].buffer[y * 32 + x]; }
  static u8 AffineEntry(u32 x, u32 y) { return ((u8 *)QJL_BGSysGet()->layers[2].buffer)[y * 32 + x]; }
};

TEST_F(BmpWinTest, TheMapShowsTheCharactersInOrderWithThePalette) {
  ASSERT_TRUE(QJL_BGSysAllocCharAt(0, 0, 0x20));
  BmpWin *w = BmpWin_CreateDynamic(0, 2, 3, 10, 4, 3, FALSE);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->checkAndMode, BMPWIN_CHECK);
  EXPECT_EQ(BmpWin_GetCharPos(w), 0x20);
  EXPECT_EQ(BmpWin_GetBitmap(w)->width, 80);
  BmpWin_FlushMap(w);
  for (u32 i = 0; i < 40; i++) ASSERT_EQ(Entry(2 + i % 10, 3 + i / 10), 0x3020 + i) << i;
  EXPECT_EQ(Entry(12, 3), 0);
  EXPECT_EQ(Entry(2, 7), 0);
  // A frame of eight characters around it.
  BmpWin_MakeFrameScreen(w, 0x100, 5);
  EXPECT_EQ(Entry(1, 2), 0x5100);
  EXPECT_EQ(Entry(2, 2), 0x5101);
  EXPECT_EQ(Entry(11, 2), 0x5101);
  EXPECT_EQ(Entry(12, 2), 0x5102);
  EXPECT_EQ(Entry(1, 6), 0x5103);
  EXPECT_EQ(Entry(12, 6), 0x5104);
  EXPECT_EQ(Entry(1, 7), 0x5105);
  EXPECT_EQ(Entry(5, 7), 0x5106);
  EXPECT_EQ(Entry(12, 7), 0x5107);
  // Pixels to character memory at the first character.
  QJL_BitmapFill(BmpWin_GetBitmap(w), 6);
  BmpWin_FlushChar(w);
  const u8 *chars = (const u8 *)G2_GetBG0CharPtr();
  EXPECT_EQ(chars[0x20 * 32 - 1], 0);
  EXPECT_EQ(chars[0x20 * 32], 0x66);
  EXPECT_EQ(chars[(0x20 + 40) * 32 - 1], 0x66);
  EXPECT_EQ(chars[(0x20 + 40) * 32], 0);
  BmpWin_Free(w);
  // The characters are back: the next window gets the same run.
  BmpWin *again = BmpWin_CreateDynamic(0, 0, 0, 10, 4, 0, FALSE);
  EXPECT_EQ(BmpWin_GetCharPos(again), 0x20);
  BmpWin_Free(again);
}

TEST_F(BmpWinTest, AShorterScreenHeightCutsTheMapAndTheFrameNotTheClear) {
  BmpWin *w = BmpWin_CreateStatic(0, 0, 1, 4, 4, 1, 8);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(BmpWin_CreateStatic(0, 0, 0, 2, 2, 0, 10), nullptr);  // occupied
  BmpWin_SetHeight2(w, 2);
  BmpWin_FlushMap(w);
  EXPECT_EQ(Entry(0, 2), 0x1000 + 8 + 4);
  EXPECT_EQ(Entry(0, 3), 0);
  BmpWin_SetPosX(w, 1);
  BmpWin_MakeFrameScreen(w, 0x40, 0);
  EXPECT_EQ(Entry(0, 3), 0x45);
  EXPECT_EQ(BmpWin_GetBitmap(w)->height, 32);
  QJL_BGSysFillScr(0, 0x0777);
  BmpWin_ClearScreen(w);
  for (u32 y = 1; y < 5; y++) EXPECT_EQ(Entry(1, y), 0) << y;  // by the window's 4 rows
  EXPECT_EQ(Entry(1, 5), 0x0777);
  EXPECT_EQ(Entry(5, 1), 0x0777);
  BmpWin_Free(w);
}

TEST_F(BmpWinTest, TailRunsAndAffineMapsOfSingleBytes) {
  BmpWin *w = BmpWin_CreateDynamic(2, 1, 1, 2, 2, 7, TRUE);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->checkAndMode, BMPWIN_CHECK | BMPWIN_256);
  EXPECT_EQ(BmpWin_GetBitmap(w)->bytesPerTile, 64);
  EXPECT_EQ(BmpWin_GetCharPos(w), 0x4000 / 64 - 4);  // the end of the layer's area
  BmpWin_FlushMap(w);
  EXPECT_EQ(AffineEntry(1, 1), 0xFC);
  EXPECT_EQ(AffineEntry(2, 1), 0xFD);
  EXPECT_EQ(AffineEntry(1, 2), 0xFE);
  EXPECT_EQ(AffineEntry(2, 2), 0xFF);
  BmpWin_Free(w);
  // No room: none.
  EXPECT_EQ(BmpWin_CreateDynamic(0, 0, 0, 255, 255, 0, FALSE), nullptr);
}

} // namespace m1_bmpwin_test
