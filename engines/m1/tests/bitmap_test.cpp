// Bitmaps in the tiled layout: clipped copies with and without a colour
// key, into plain and video memory, the rebased copy, fills, the plain-row
// conversion and a bitmap from the kit's character file.
#include <cstring>
#include <string>
#include <vector>

#include "os/os_reset.h"
#include "romfix/kitfix.h"
#include "testsupport/capture.h"
#include "m1_test.h"
#include "m1kit.h"
#include "m1/bitmap.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_bitmap_test {

class Bitmap : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
  }
  // Pixel (x, y) by the layout's formula.
  static u32 Px(const QJL_Bitmap *b, u32 x, u32 y) {
    const u32 tiles = b->width / 8;
    if (b->bytesPerTile == 64) return b->pixels[(x / 8) * 64 + (y / 8) * 64 * tiles + (y % 8) * 8 + x % 8];
    const u8 v = b->pixels[(x / 8) * 32 + (y / 8) * 32 * tiles + (y % 8) * 4 + (x % 8) / 2];
    return (x & 1) ? v >> 4 : v & 0xF;
  }
  // A source whose pixel (x, y) is (x + 16 y) masked to the format.
  static QJL_Bitmap *Ramp(u32 w, u32 h, u32 bpt) {
    QJL_Bitmap *b = QJL_BitmapCreate(w, h, bpt, 0);
    for (u32 y = 0; y < h * 8; y++)
      for (u32 x = 0; x < w * 8; x++) QJL_BitmapFillArea(b, (s16)x, (s16)y, 1, 1, (u8)((x + 16 * y) & (bpt == 32 ? 15 : 255)));
    return b;
  }
};

TEST_F(Bitmap, CopiesClipAtTheDestinationsAndTheSourcesEdges) {
  for (u32 bpt : {32u, 64u}) {
    QJL_Bitmap *src = Ramp(1, 1, bpt);
    QJL_Bitmap *dst = QJL_BitmapCreate(4, 4, bpt, 0);
    const u32 mask = bpt == 32 ? 15 : 255;
    QJL_BitmapCopyArea(src, dst, 0, 0, -3, 5, 8, 8, BITMAP_NO_KEY);
    for (u32 y = 0; y < 32; y++)
      for (u32 x = 0; x < 32; x++) {
        const bool in = x <= 4 && y >= 5 && y < 13;
        ASSERT_EQ(Px(dst, x, y), in ? ((x + 3) + 16 * (y - 5)) & mask : 0u) << bpt << " " << x << "," << y;
      }
    // A source rectangle past the source's right edge reads nothing beyond it.
    QJL_BitmapFill(dst, 0);
    QJL_BitmapCopyArea(src, dst, 4, 0, 0, 0, 8, 8, BITMAP_NO_KEY);
    EXPECT_EQ(Px(dst, 3, 0), 7u);
    EXPECT_EQ(Px(dst, 4, 0), 0u);
    // Different formats copy nothing.
    QJL_Bitmap *other = QJL_BitmapCreate(1, 1, bpt == 32 ? 64 : 32, 0);
    QJL_BitmapCopyArea(other, dst, 0, 0, 20, 20, 8, 8, BITMAP_NO_KEY);
    QJL_BitmapCopyArea(src, dst, 0, 0, 32, 0, 8, 8, BITMAP_NO_KEY);  // wholly outside
    QJL_BitmapFree(other);
    EXPECT_EQ(Px(dst, 20, 20), 0u);
    QJL_BitmapFree(src);
    QJL_BitmapFree(dst);
  }
  // A source wider than the destination, to a negative x: clipped at both edges.
  QJL_Bitmap *wide = Ramp(4, 1, 64);
  QJL_Bitmap *small = QJL_BitmapCreate(1, 1, 64, 0);
  QJL_BitmapCopyArea(wide, small, 0, 0, -2, 0, 32, 8, BITMAP_NO_KEY);
  EXPECT_EQ(Px(small, 0, 0), 2u);
  EXPECT_EQ(Px(small, 7, 7), 9u + 16 * 7);
  QJL_BitmapFree(wide);
  QJL_BitmapFree(small);
}

TEST_F(Bitmap, FourBitCopiesKeepTheOtherNibbleAndTheKeyedPixels) {
  QJL_Bitmap *src = Ramp(1, 1, 32);  // row 0: 0, 1, ..., 7
  std::vector<u8> vram(32 * 4, 0xAA);
  for (QJL_Bitmap *dst : {QJL_BitmapCreate(2, 2, 32, 0), QJL_BitmapWrapVRAM(vram.data(), 2, 2, 32, 0)}) {
    QJL_BitmapFill(dst, 0xA);
    QJL_BitmapCopyArea(src, dst, 0, 0, 1, 0, 8, 1, 0);
    EXPECT_EQ(Px(dst, 0, 0), 0xAu);  // low nibble of byte 0 kept
    EXPECT_EQ(Px(dst, 1, 0), 0xAu);  // source 0 under key 0: kept
    for (u32 x = 2; x <= 8; x++) EXPECT_EQ(Px(dst, x, 0), x - 1) << x;
    EXPECT_EQ(Px(dst, 9, 0), 0xAu);
    EXPECT_EQ(Px(dst, 1, 1), 0xAu);
    QJL_BitmapFree(dst);
  }
  QJL_BitmapFree(src);
}

TEST_F(Bitmap, EightBitCopiesIntoVideoMemoryWriteWholeUnits) {
  QJL_Bitmap *src = Ramp(1, 1, 64);
  std::vector<u8> vram(64, 0xEE);
  QJL_Bitmap *dst = QJL_BitmapWrapVRAM(vram.data(), 1, 1, 64, 0);
  QJL_BitmapCopyArea(src, dst, 2, 0, 3, 0, 1, 1, BITMAP_NO_KEY);
  // Byte 3 is the high byte of its unit: the source byte before rides along.
  EXPECT_EQ(vram[2], 1);
  EXPECT_EQ(vram[3], 2);
  EXPECT_EQ(vram[4], 0xEE);
  QJL_BitmapFree(dst);
  EXPECT_EQ(vram[3], 2);  // a wrapped bitmap's memory outlives it
  QJL_BitmapFree(src);
}

TEST_F(Bitmap, RebasedCopyFillsAndPlainRows) {
  QJL_Bitmap *src = Ramp(1, 1, 32);
  QJL_Bitmap *dst = QJL_BitmapCreate(1, 1, 64, 0);
  QJL_BitmapFill(dst, 0x99);
  QJL_BitmapCopyAreaRebased(src, dst, 0, 0, 0, 0, 8, 8, BITMAP_NO_KEY, 0x30);
  EXPECT_EQ(Px(dst, 0, 0), 0u);  // 0 stays 0
  EXPECT_EQ(Px(dst, 1, 0), 0x31u);
  QJL_BitmapFill(dst, 0x99);
  QJL_BitmapCopyAreaRebased(src, dst, 0, 0, 0, 0, 8, 8, 5, 0x30);
  EXPECT_EQ(Px(dst, 0, 0), 0x99u);  // any key skips 0, not the key's value
  EXPECT_EQ(Px(dst, 5, 0), 0x35u);
  QJL_BitmapFree(dst);

  QJL_Bitmap *four = QJL_BitmapCreate(2, 1, 32, 0);
  QJL_BitmapFill(four, 0x1F);
  for (u32 i = 0; i < 64; i++) ASSERT_EQ(four->pixels[i], 0xFF);
  QJL_BitmapFill(four, 0);
  QJL_BitmapFillArea(four, -4, -4, 8, 8, 3);
  for (u32 y = 0; y < 8; y++)
    for (u32 x = 0; x < 16; x++) ASSERT_EQ(Px(four, x, y), x < 4 && y < 4 ? 3u : 0u) << x << "," << y;
  // The second tile's first row lands at bytes 4-7 of the plain rows.
  QJL_BitmapFill(four, 0);
  QJL_BitmapFillArea(four, 8, 0, 8, 1, 7);
  QJL_Bitmap *linear = QJL_BitmapMakeLinear(four, TRUE, 0);
  EXPECT_EQ(std::vector<u8>(linear->pixels, linear->pixels + 8), (std::vector<u8>{0, 0, 0, 0, 0x77, 0x77, 0x77, 0x77}));
  EXPECT_EQ(four->pixels[32], 0x77);  // the input unchanged
  QJL_BitmapFree(linear);
  EXPECT_EQ(QJL_BitmapMakeLinear(four, FALSE, 0), nullptr);
  EXPECT_EQ(four->pixels[4], 0x77);
  QJL_BitmapFree(four);
  QJL_BitmapFree(src);
}

TEST_F(Bitmap, LoadsTheKitsCharacterFileAndStopsOnOneWithout) {
  UseKitArchive(romfix::ArchivePath(m1kit::kBgArchive).c_str());
  KitArchivePaths();
  QJL_Bitmap *b = QJL_G2DIOLoadBitmap(m1kit::kBgArchive, m1kit::kG2dChars, FALSE, 0);
  EXPECT_EQ(b->width, 320);
  EXPECT_EQ(b->height, 32);
  EXPECT_EQ(b->bytesPerTile, 32);
  EXPECT_EQ(b->kind, BITMAP_OWNED);
  const romfix::Bytes file = m1kit::KitG2dMember(m1kit::kG2dChars);
  EXPECT_EQ(0, std::memcmp(b->pixels, file.data() + 16 + 8 + 28, m1kit::kG2dCharBytes));
  QJL_BitmapFree(b);
  CaptureStderr();
  EXPECT_STOPS(QJL_G2DIOLoadBitmap(m1kit::kBgArchive, m1kit::kG2dTwoPalettes, FALSE, 0));
  EXPECT_NE(CapturedStderr().find("archive 4, member 4"), std::string::npos);
}

} // namespace m1_bitmap_test
