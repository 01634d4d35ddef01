// Bitmaps in tile order, the system font's printer and the debug print
// surface: pixels read back by coordinate, VRAM and palette bytes.
#include <cstring>
#include <string>

#include "testsupport/capture.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "m2_test.h"
#include "m2_text.h"
#include "romfix/romfix.h"
#include "m2/bitmap.h"
#include "m2/text_print.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

using m2test::Pixel;

class Bitmap : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
  }
  // A source whose pixel (x, y) is (x + y) % 16, column 0 colour 0.
  static QJL_Bitmap *Ramp(u32 bpt) {
    QJL_Bitmap *b = QJL_BitmapCreate(2, 2, bpt, 0);
    for (u32 y = 0; y < 16; y++) QJL_BitmapFillArea(b, 0, (s16)y, 16, 1, 0);
    for (u32 y = 0; y < 16; y++)
      for (u32 x = 1; x < 16; x++) QJL_BitmapFillArea(b, (s16)x, (s16)y, 1, 1, (u8)((x + y) % 16));
    return b;
  }
};

TEST_F(Bitmap, CopiesClipAndKeepTheKeysColour) {
  for (u32 bpt : {32u, 64u}) {
    QJL_Bitmap *src = Ramp(bpt), *dst = QJL_BitmapCreate(2, 2, bpt, 0);
    QJL_BitmapFill(dst, 9);
    QJL_BitmapCopyArea(src, dst, 0, 0, -3, 0, 10, 1, COLOUR_KEY_NONE);
    for (u32 x = 0; x < 7; x++) EXPECT_EQ(Pixel(dst, x, 0), (x + 3) % 16) << bpt;
    EXPECT_EQ(Pixel(dst, 7, 0), 9u);
    QJL_BitmapCopyArea(src, dst, 0, 1, 0, 1, 4, 1, 0);  // key 0: column 0 stays
    EXPECT_EQ(Pixel(dst, 0, 1), 9u);
    EXPECT_EQ(Pixel(dst, 1, 1), 2u);
    QJL_BitmapCopyArea(src, dst, 0, 2, 0, 2, 4, 1, COLOUR_KEY_NONE);
    EXPECT_EQ(Pixel(dst, 0, 2), 0u);
    QJL_BitmapCopyArea(src, dst, 0, 0, 16, 0, 4, 4, COLOUR_KEY_NONE);  // wholly outside
    QJL_BitmapCopyArea(src, dst, 0, 0, 14, 14, 8, 8, COLOUR_KEY_NONE);  // cut at the edges
    EXPECT_EQ(Pixel(dst, 15, 15), 2u);
  }
  QJL_Bitmap *a = QJL_BitmapCreate(1, 1, 32, 0), *b = QJL_BitmapCreate(1, 1, 64, 0);
  QJL_BitmapFill(a, 5);
  QJL_BitmapCopyArea(a, b, 0, 0, 0, 0, 8, 8, COLOUR_KEY_NONE);  // depths differ: nothing
  EXPECT_EQ(Pixel(b, 3, 3), 0u);
  QJL_BitmapFill(a, 0x13);
  EXPECT_EQ(a->pixels[17], 0x33);
}

TEST_F(Bitmap, VRAMCopiesWriteSixteenBitUnits) {
  alignas(4) u8 vram[128];
  std::memset(vram, 0x77, sizeof vram);
  QJL_Bitmap *dst = QJL_BitmapWrapVRAM(vram, 1, 1, 64, 0), *src = Ramp(64);
  QJL_BitmapCopyArea(src, dst, 1, 0, 5, 0, 3, 1, COLOUR_KEY_NONE);
  EXPECT_EQ(Pixel(dst, 4, 0), 0x77u);  // the odd column's neighbour keeps its byte
  EXPECT_EQ(Pixel(dst, 5, 0), 1u);
  EXPECT_EQ(Pixel(dst, 7, 0), 3u);
  QJL_Bitmap *four = QJL_BitmapWrapVRAM(vram, 1, 1, 32, 0);
  QJL_BitmapFillArea(four, 3, 3, 2, 1, 0xA);
  EXPECT_EQ(Pixel(four, 2, 3), 7u);
  EXPECT_EQ(Pixel(four, 3, 3), 0xAu);
  EXPECT_EQ(Pixel(four, 4, 3), 0xAu);
  EXPECT_EQ(Pixel(four, 5, 3), 7u);
  QJL_BitmapFree(four);
  QJL_BitmapFree(dst);
}

TEST_F(Bitmap, RebasedCopiesAndTheLinearLayout) {
  QJL_Bitmap *src = Ramp(32), *dst = QJL_BitmapCreate(2, 2, 64, 0);
  QJL_BitmapFill(dst, 0x55);
  QJL_BitmapCopyAreaRebased(src, dst, 0, 3, 0, 0, 2, 1, COLOUR_KEY_NONE, 0x20);
  EXPECT_EQ(Pixel(dst, 0, 0), 0u);      // colour 0 stays 0
  EXPECT_EQ(Pixel(dst, 1, 0), 0x24u);   // colour 4
  QJL_BitmapCopyAreaRebased(src, dst, 0, 3, 0, 1, 2, 1, 0, 0x20);
  EXPECT_EQ(Pixel(dst, 0, 1), 0x55u);   // a key leaves colour 0 untouched
  QJL_Bitmap *two = QJL_BitmapCreate(2, 1, 32, 0);
  for (u32 i = 0; i < 64; i++) two->pixels[i] = (u8)i;
  QJL_Bitmap *lin = QJL_BitmapMakeLinear(two, TRUE, 0);
  const u8 first[8] = {0, 1, 2, 3, 32, 33, 34, 35};
  EXPECT_EQ(std::memcmp(lin->pixels, first, 8), 0);
  EXPECT_EQ(QJL_BitmapMakeLinear(two, FALSE, 0), nullptr);
  EXPECT_EQ(std::memcmp(two->pixels, first, 8), 0);
}

class TextPrint : public Bitmap {};

TEST_F(TextPrint, CodesOfASCIIAndShiftJIS) {
  struct Case {
    const char *text;
    std::vector<u16> codes;
  } cases[] = {{"aZ0!/", {218, 217, 182, 244, 258}},
               {"\x82\xa0\x83\x40\x82\x60\x82\x4f\x81\x40\x81\x89\x81\x8a", {5, 87, 192, 172, 2, 204, 197}},
               {"x\ny ?\x7f", {241, 1, 242, 3, 264, 257}},
               {"\x88\x9f", {257}}};
  for (const Case &c : cases) {
    u16 codes[16];
    QJL_TextPrintStringToIndices(c.text, codes, 16);
    std::vector<u16> got;
    for (u16 *p = codes; *p != PRINT_END; p++) got.push_back(*p);
    EXPECT_EQ(got, c.codes) << c.text;
  }
  u16 small[3];
  QJL_TextPrintStringToIndices("abcdef", small, 3);
  EXPECT_EQ(small[2], PRINT_END);
}

TEST_F(TextPrint, GlyphsAreDrawnAtTheirAdvanceWithColourZeroLeftOut) {
  QJL_TextPrintInit(nullptr);
  QJL_TextPrintInit("no/such/font");  // a second call changes nothing
  EXPECT_EQ(QJL_SystemFontGetHeight(), 8u);
  QJL_Bitmap *target = QJL_BitmapCreate(4, 3, 32, 0);
  QJL_BitmapFill(target, 7);
  QJL_TextPrintParam p = {target, 1, 0, 1, 2, 0x03};  // letter 3, background 0
  QJL_TextPrintDrawString("AB\nA", &p);
  // A (glyph 188): a bar over the top row of 6 pixels, 0x84 below it.
  for (u32 x = 1; x < 7; x++) EXPECT_EQ(Pixel(target, x, 0), 3u) << x;
  EXPECT_EQ(Pixel(target, 1, 3), 3u);
  EXPECT_EQ(Pixel(target, 2, 3), 7u);  // background 0 leaves the target
  EXPECT_EQ(Pixel(target, 8, 0), 3u);  // B at 1 + 6 + 1
  EXPECT_EQ(Pixel(target, 7, 0), 7u);
  // Row 7 of glyph 188 is 0xBC; the second line starts 8 + 2 lower.
  EXPECT_EQ(Pixel(target, 1, 17), 3u);
  EXPECT_EQ(Pixel(target, 2, 17), 7u);
  EXPECT_EQ(p.x, 8);
  EXPECT_EQ(p.y, 10);
  std::string many(300, 'a');
  QJL_TextPrintParam q = {target, 0, 0, 0, 0, 0x21};
  QJL_TextPrintDrawString(many.c_str(), &q);
  EXPECT_EQ(q.x, 255 * 6);  // the first 255 characters
}

TEST_F(TextPrint, AFontFileIsReadWholeAndBounded) {
  std::vector<u8> font = {16, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 5};
  ASSERT_TRUE(romfix::WriteFile("font.bin", font));
  QJL_TextPrintInit("font.bin");
  QJL_TextPrintWork w;
  QJL_SystemFontSetColorIndices(1, 0);
  QJL_SystemFontGetGlyph(0, &w);
  EXPECT_EQ(w.width, 5);
  EXPECT_EQ(w.glyph[0], 0x11);
  QJL_SystemFontGetGlyph(40, &w);  // past the file: an empty glyph
  EXPECT_EQ(w.width, 0);
  EXPECT_EQ(w.glyph[0], 0);
}

TEST_F(TextPrint, AMissingFontFileStopsWithItsName) {
  CaptureStderr();
  EXPECT_STOPS(QJL_SystemFontInit("no/such/font"));
  EXPECT_NE(CapturedStderr().find("no/such/font"), std::string::npos);
}

TEST_F(TextPrint, TheDebugSurfacePrintsEachMessageOnItsLine) {
  QJL_DebugPrintCreateSurface();
  EXPECT_EQ(GX_GetDispCnt() >> 8 & 0x1F, 1u);
  u16 colours[2];
  std::memcpy(colours, s_HW_BG_PLTT + 2, 4);
  EXPECT_EQ(colours[0], 0x7FFF);
  EXPECT_EQ(colours[1], 0x60E1);
  QJL_DebugPrintOutputMessage("ab");
  QJL_DebugPrintOutputMessage("c");
  QJL_TextPrintParam *p = QJL_DebugPrintGetParam();
  EXPECT_EQ(p->y, 18);  // two lines of 8 + 1
  // A line break goes back to the x its string started at: after "ab".
  EXPECT_EQ(Pixel(p->target, 13, 9), 2u);
  EXPECT_EQ(Pixel(p->target, 14, 9), 1u);  // c's top row on the second line
  EXPECT_EQ(Pixel(p->target, 20, 9), 2u);
  EXPECT_STOPS(QJL_DebugPrintCommit());
  u16 entry;
  std::memcpy(&entry, s_HW_BG_VRAM + 2 * 33, 2);
  EXPECT_EQ(entry, 33);
  EXPECT_EQ(std::memcmp(s_HW_BG_VRAM + 4 * 16384, p->target->pixels, 8192), 0);
}

} // namespace
