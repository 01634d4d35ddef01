// The system font and its printer: character codes, the pen's moves, the
// glyph rows in the two colours, a font file bounded by its length; the
// debug text screen through the verbose assertion handlers; the V-blank
// DMA channel update.
#include <cstring>
#include <string>
#include <vector>

#include "gx/gx_hw.h"
#include "os/os_reset.h"
#include "romfix/romfix.h"
#include "testsupport/capture.h"
#include "m1_test.h"
#include "m1/assert.h"
#include "m1/debug_print.h"
#include "m1/services.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_debug_print_test {

class DebugPrint : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
  }
  static u32 Px(const QJL_Bitmap *b, u32 x, u32 y) {
    const u8 v = b->pixels[(x / 8) * 32 + (y / 8) * 32 * (b->width / 8) + (y % 8) * 4 + (x % 8) / 2];
    return (x & 1) ? v >> 4 : v & 0xF;
  }
};

TEST_F(DebugPrint, CharactersMapToTheirCodes) {
  struct Case { u8 ch; u16 code; } ascii[] = {{'A', 192}, {'z', 243}, {'0', 182}, {'!', 244}, {'/', 258},
                                               {'\n', 1}, {':', 259}, {0x7F, 257}};
  for (const Case &c : ascii) EXPECT_EQ(QJL_TextPrintASCIIToIndex(c.ch), c.code) << (int)c.ch;
  struct Sjis { u16 in, code; } sjis[] = {{0x8260, 192}, {0x824F, 172}, {0x829F, 4}, {0x8340, 87}, {0x8281, 218},
                                          {0x8140, 2},   {0x815B, 81},  {0x8189, 204}, {0x818A, 197}, {0x8200, 257}};
  for (const Sjis &c : sjis) EXPECT_EQ(QJL_TextPrintSJISToIndex(c.in), c.code) << std::hex << c.in;
  u16 codes[8];
  QJL_TextPrintStringToIndices("A\x82\x60" "0", codes, 8);
  EXPECT_EQ(std::vector<u16>(codes, codes + 4), (std::vector<u16>{192, 192, 182, PRINT_END}));
  std::string many(300, 'a');
  std::vector<u16> cut(PRINT_MAX_CODES);
  QJL_TextPrintStringToIndices(many.c_str(), cut.data(), PRINT_MAX_CODES);
  EXPECT_EQ(cut[254], 218);
  EXPECT_EQ(cut[255], PRINT_END);
}

TEST_F(DebugPrint, GlyphRowsTakeTheTwoColours) {
  EXPECT_EQ(QJL_SystemFontUnpackBits(0x81), 0xF000000Fu);
  QJL_TextPrintInit(nullptr);
  QJL_TextPrintInit("no/such/font");  // the first font stays
  ASSERT_EQ(debug_print_sFont->builtIn, 1u);
  EXPECT_EQ(QJL_SystemFontGetHeight(), 8u);
  EXPECT_EQ(QJL_SystemFontGetTabSize(), 7u);
  QJL_TextPrintWork w;
  QJL_SystemFontGetGlyph(0x81, &w);  // its last row is the glyph number
  u32 row;
  std::memcpy(&row, w.glyph + 28, 4);
  EXPECT_EQ(row, 0x1FFFFFF1u);
  EXPECT_EQ(w.width, 6);
}

TEST_F(DebugPrint, ThePenMovesByGlyphTabHalfTabAndLine) {
  QJL_TextPrintInit(nullptr);
  QJL_Bitmap *target = QJL_BitmapCreate(8, 4, 32, 0);
  QJL_TextPrintParam p = {target, 2, 1, 1, 2, 0x05, 0};
  const u16 codes[] = {PRINT_FIRST_GLYPH + 1, PRINT_HALF_TAB, PRINT_TAB, PRINT_LINE_BREAK, PRINT_FIRST_GLYPH,
                       PRINT_END};
  QJL_TextPrintDrawIndices(codes, &p);
  EXPECT_EQ(p.x, 2 + 8 + 1);  // glyph 0 is 8 wide, then the letter gap
  EXPECT_EQ(p.y, 1 + 8 + 2);
  EXPECT_EQ(Px(target, 2, 1), 5u);  // glyph 1's bar in the letter colour
  EXPECT_EQ(Px(target, 8, 2), 0u);  // its background under key 0
  EXPECT_EQ(Px(target, 9, 1), 0u);  // the 6-pixel glyph stops at x 8
  QJL_TextPrintParam q = {target, 0, 0, 0, 0, 0x05, 0};
  QJL_TextPrintDrawString(std::string(300, 'a').c_str(), &q);
  EXPECT_EQ(q.x, 255 * 6);  // 255 characters, nothing wraps
  QJL_BitmapFree(target);
}

TEST_F(DebugPrint, AFileFontIsBoundedAndTakesTheBuiltInColours) {
  // Glyphs at 16, widths at 24: one glyph; glyph 40 lies past the file.
  std::vector<u8> font = {16, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 5};
  ASSERT_TRUE(romfix::WriteFile("font.bin", font));
  QJL_TextPrintInit("font.bin");
  EXPECT_EQ(debug_print_sFont->builtIn, 0u);
  QJL_TextPrintWork w;
  QJL_SystemFontGetGlyph(0, &w);
  EXPECT_EQ(w.width, 5);
  EXPECT_EQ(w.glyph[0], 0x11);  // letters 1
  EXPECT_EQ(w.glyph[4], 0xF1);  // row 1: one letter pixel, then background 15
  EXPECT_EQ(w.glyph[7], 0xFF);
  QJL_SystemFontGetGlyph(40, &w);
  EXPECT_EQ(w.width, 0);
  EXPECT_EQ(w.glyph[0], 0xFF);  // blank: all background
}

TEST_F(DebugPrint, AMissingFontFileStopsWithItsName) {
  CaptureStderr();
  EXPECT_STOPS(QJL_SystemFontInit("no/such/font"));
  EXPECT_NE(CapturedStderr().find("no/such/font"), std::string::npos);
}

TEST_F(DebugPrint, TheDebugScreenPrintsEachMessageOnItsLineAndStops) {
  QJL_DebugPrintCreateSurface();
  QJL_DebugPrintOutputMessage("AB");
  EXPECT_EQ(QJL_DebugPrintGetParam()->y, 9);  // the line break after it
  QJL_DebugPrintOutputMessage("C\nD");
  EXPECT_EQ(QJL_DebugPrintGetParam()->y, 18);  // none added
  EXPECT_STOPS(QJL_DebugPrintCommit());
  // BG0: 16 colours, screen base 0, characters at 64 KB; white and dark blue.
  EXPECT_EQ(GXi_Reg16(GX_REG_BG0CNT), 4u << 2);
  const u16 *pltt = (const u16 *)s_HW_BG_PLTT;
  EXPECT_EQ(pltt[1], 0x7FFF);
  EXPECT_EQ(pltt[2], 0x60E1);
  QJL_TextPrintParam *p = QJL_DebugPrintGetParam();
  ASSERT_NE(p->target, nullptr);
  const u16 *map = (const u16 *)s_HW_BG_VRAM;
  EXPECT_EQ(map[0], 0);
  EXPECT_EQ(map[33], 33);
  EXPECT_EQ(map[255], 255);
  EXPECT_EQ(0, std::memcmp(s_HW_BG_VRAM + 0x10000, p->target->pixels, 8192));
}

TEST_F(DebugPrint, TheDmaUpdateWritesRequestedChannels) {
  DMAVBlank_Update();  // no table: nothing
  DMAVBlankChannel channels[4] = {};
  debug_print_sDmaChannels = channels;
  channels[1].control = 1ull << 32 | 1ull << 1 | 1ull << 5 | 16ull << 11;
  channels[2].control = 1ull << 32;  // no words: not started
  channels[3].control = 1ull << 34 | 3ull << 7 | 8ull << 11;
  DMAVBlank_Update();
  EXPECT_EQ(GXi_Reg32(0xB8 + 12), 1u << 30 | 1u << 26 | 16u);
  EXPECT_EQ(channels[1].control & (3ull << 32), 1ull << 33);
  EXPECT_EQ(channels[2].control, 0u);
  EXPECT_EQ(GXi_Reg32(0xB8 + 36), 3u << 23 | 8u);
  EXPECT_EQ(channels[3].control >> 34, 0u);
  debug_print_sDmaChannels = nullptr;
}

} // namespace m1_debug_print_test
