// The system fonts: the glyph colour table, the shared glyph buffer, the
// attributes and measures through the font ids, refused ids, the text
// palettes, and the pre-coloured digits in windows and tile buffers.
#include <cstring>
#include <vector>

#include "gx/gx_vram.h"

#include "f/char_code.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/string.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_font_test {

// Each case starts with the kit's font archives in place and the font system started but no font
// loaded. Those that go through font ids or draw in a window call Screen() first, which loads
// fonts 0-3 and sets up the layer and window_; the colour table and palette cases need neither.
class FontsTest : public ftest::FontFixture {};

TEST_F(FontsTest, TheColourTableExpandsTwoBitRows) {
  // The second argument colours field value 3 and the third value 2, so fields 0, 1, 2, 3 become
  // 0, 1, 2, 15.
  Text_GenerateFontHalfRowLookupTable(1, 15, 2);
  // Row 0: high byte 0x1B (fields 0, 1, 2, 3), low byte 0xE4 (3, 2, 1, 0).
  u8 tile[16] = {0xE4, 0x1B}, out[32];
  Text_DecompressGlyph(tile, out);
  // The row's second byte holds its left half, top bits first, while the output keeps the left
  // pixel in the low nibble: 0x1B gives 0, 1, 2, 15, read back as 0xF210.
  EXPECT_EQ(out[0] | out[1] << 8, 0xF210) << "pixel 0 transparent, then foreground, shadow, background";
  EXPECT_EQ(out[2] | out[3] << 8, 0x012F);
  EXPECT_EQ(out[4], 0);
}

TEST_F(FontsTest, FontsGiveGlyphsAttributesAndMeasures) {
  Screen();
  Text_GenerateFontHalfRowLookupTable(1, 15, 2);
  TextGlyph *g = Font_TryLoadGlyph(1, 'A');
  // Codes run one above glyph indices, hence the 'A' - 1.
  EXPECT_EQ(g->width, fkit::KitGlyphWidth(1, 'A' - 1));
  EXPECT_EQ(Font_TryLoadGlyph(1, fkit::kKitGlyphs + 5)->width, fkit::KitGlyphWidth(1, FONT_REPLACEMENT_GLYPH));
  EXPECT_EQ(Font_TryLoadGlyph(3, 'A')->width, 8) << "fixed width";
  EXPECT_EQ(Font_GetAttribute(1, FONTATTR_LETTER_SPACING), fkit::kKitFonts[1].letterSpacing);
  EXPECT_EQ(Font_GetAttribute(0, FONTATTR_MAX_LETTER_WIDTH), 12);
  EXPECT_EQ(Font_GetAttribute(0, FONTATTR_BG_COLOR), fkit::kKitBg);
  EXPECT_EQ(Font_GetAttribute(0, 8), 0);
  String *s = Of(Codes("AB"));
  // Spacing counts between letters but not after the last, so two letters carry it once and the
  // measure without spacing below is w - 1.
  const u32 w = fkit::KitGlyphWidth(1, 'A' - 1) + 1 + fkit::KitGlyphWidth(1, 'B' - 1);
  EXPECT_EQ(Font_CalcStringWidth(1, s, 1), w);
  EXPECT_EQ(Font_CalcCharArrayWidth(1, String_GetData(s), 1), w);
  EXPECT_EQ(Font_CalcMaxLineWidth(1, s, 1), w);
  EXPECT_EQ(Font_CalcStringWidthWithCursorControl(1, s), w - 1);
  // Half of the 7 spare pixels is 3.5, hence 3.
  EXPECT_EQ(Font_CalcCenterAlignment(1, s, 1, w + 7), 3u) << "rounded down";
  EXPECT_EQ(Font_CalcCenterAlignment(1, s, 1, w - 1), 0u) << "wider than the field";
  String *scratch = String_Init(16, kHeap);
  EXPECT_TRUE(Font_AreAllCharsValid(1, s, scratch));
  // Code 0 has no glyph, so appending it makes the whole string invalid.
  String_AppendChar(s, 0);
  EXPECT_FALSE(Font_AreAllCharsValid(1, s, scratch));
  // Font 2 dropped again, and ids past 3, call the hook and do nothing.
  Font_Free(2);
  // Reset after font 2 is freed, so the count covers just the six refused calls that follow.
  ftest::gAsserts = 0;
  EXPECT_EQ(Font_CalcStringWidth(2, s, 0), 0u);
  EXPECT_EQ(Font_TryLoadGlyph(2, 'A')->width, 0);
  EXPECT_EQ(Font_CalcStringWidth(4, s, 0), 0u);
  Font_Free(4);
  Font_UseImmediateGlyphAccess(2, kHeap);
  EXPECT_EQ(Font_GetAttribute(4, 0), 0);
  EXPECT_EQ(ftest::gAsserts, 6u);
  // Either access gives the same glyph.
  TextGlyph lazy = *Font_TryLoadGlyph(0, 'Z');
  Font_UseImmediateGlyphAccess(0, kHeap);
  // The first glyph was copied by value because loads share one buffer; a kept pointer would
  // compare that buffer with itself.
  EXPECT_EQ(0, std::memcmp(&lazy, Font_TryLoadGlyph(0, 'Z'), sizeof(lazy)));
  Font_UseLazyGlyphAccess(0);
  String_Free(scratch);
  String_Free(s);
}

TEST_F(FontsTest, TheTextPalettesLoadFromTheFontArchive) {
  // Offsets are in bytes and a palette is 16 two-byte colours, so 2 * 32 lands at colour index 2 *
  // 16.
  Font_LoadTextPalette(PAL_LOAD_MAIN_BG, 2 * 32, kHeap);
  Font_LoadScreenIndicatorsPalette(PAL_LOAD_MAIN_BG, 3 * 32, kHeap);
  const u16 *pltt = (const u16 *)s_HW_BG_PLTT;
  EXPECT_EQ(pltt[2 * 16], 0x100);
  EXPECT_EQ(pltt[2 * 16 + 15], 0x10F);
  EXPECT_EQ(pltt[3 * 16], 0x200);
}

TEST_F(FontsTest, DigitsAreRecolouredAndDrawnByPadding) {
  Screen();
  // The kit's digits use 0-2, but for one byte (0x35) of symbol 7.
  FontSpecialChars *chars = FontSpecialChars_Init(4, 5, 6, kHeap);
  ASSERT_NE(chars, nullptr);
  // Blocks 0-9 are the digits and the symbols follow from block 10, so symbol 7 is block 17 and 18
  // blocks are needed.
  ASSERT_GE(chars->charSize, 18u * 32);
  // Indexed by the original pixel value: 0 takes the third Init argument, 1 the first and 2 the
  // second. The first byte, pixels 0 and 1, becomes 0x46.
  const u8 map[3] = {6, 4, 5};
  EXPECT_EQ(chars->charData[0], (u8)(map[0] | map[1] << 4));
  EXPECT_EQ(chars->charData[17 * 32], 0x35) << "left as it was";
  u8 tiles[4 * 32];
  struct Case {
    u32 padding, positions;
  } cases[] = {{PADDING_ZEROES, 3}, {PADDING_SPACES, 3}, {PADDING_NONE, 1}};
  for (const Case &c : cases) {
    // The marker fill shows where drawing stops; the fourth block stays spare even for three
    // positions.
    std::memset(tiles, 0xAB, sizeof(tiles));
    FontSpecialChars_DrawBattleScreenText(chars, 7, 3, c.padding, tiles);
    for (u32 p = 0; p < c.positions; p++) {
      // For 7 in three places, zeroes give 0, 0, 7, spaces give two blocks of colour 6 and then 7,
      // and no padding gives 7 alone in the first block.
      const bool digit = p == c.positions - 1 || c.padding == PADDING_ZEROES;
      const u32 d = p == c.positions - 1 ? 7 : 0;
      if (digit)
        EXPECT_EQ(0, std::memcmp(tiles + 32 * p, chars->charData + 32 * d, 32)) << c.padding << " " << p;
      else
        EXPECT_EQ(tiles[32 * p], 0x66) << "a background block";
    }
    EXPECT_EQ(tiles[32 * c.positions], 0xAB) << "nothing past the number";
  }
  // In a window: the symbol, then the number 16 pixels on.
  FontSpecialChars_DrawPartyScreenText(chars, 0, 42, 3, PADDING_SPACES, &window_, 8, 0);
  const u8 *symbol = chars->charData + 10 * 32;
  EXPECT_EQ(Pixel(8, 0), symbol[0] & 0xF);
  // Screen() filled the window with 15, so a 6 here proves the padding is painted and not skipped.
  // With 42 in three places the space sits at x = 24 and the 4 at x = 32.
  EXPECT_EQ(Pixel(24, 0), 6) << "the padding space";
  EXPECT_EQ(Pixel(32, 0), chars->charData[4 * 32] & 0xF);
  FontSpecialChars_Free(chars);
}

} // namespace f_font_test
