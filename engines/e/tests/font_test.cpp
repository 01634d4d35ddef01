// The fonts over the kit's archive 16: glyphs unpacked from memory or the
// archive, the substitute glyph, widths and measures, the reference counts,
// the colour table, and members whose header doesn't fit them.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e_test.h"
#include "romfix/ffontfix.h"
#include "romfix/romfix.h"
#include "testsupport/capture.h"
#include "e/font.h"
#include "ekit.h"

using namespace QZ_NS;

namespace e_font_test {

class Fonts : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    const std::string path = ekit::ArchivePath(ekit::kFontArchive);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(etest::Kit("/game/KXFE/") + path, path);
    FontWork_Init();
    GenerateFontHalfRowLookupTable(1, 3, 2);
  }
};

// The 4-bit pixel (x, y) of an unpacked 16x16 cell.
u8 PixelAt(const Glyph &g, u32 x, u32 y) {
  const u32 tile = (y / 8) * 2 + x / 8, at = tile * 32 + (y % 8) * 4 + (x % 8) / 2;
  return x % 2 ? g.pixels[at] >> 4 : g.pixels[at] & 0xF;
}

TEST_F(Fonts, GlyphsUnpackTheSameFromTheArchiveAndFromMemory) {
  const u8 colour[4] = {0, 1, 2, 3};  // value 1 foreground, 2 shadow, 3 background
  for (u32 font : {0u, 1u, 3u}) {
    FontID_Alloc(font, 0);
    const ekit::KitFont &k = ekit::kFonts[font];
    for (u32 mode = 0; mode < 2; mode++) {
      if (mode) FontID_SetAccessDirect(font, 0);
      for (u16 code : {(u16)1, (u16)200, (u16)430}) {
        const Glyph g = *FontID_TryLoadGlyph(font, code);
        EXPECT_EQ(g.height, k.height) << font;
        for (u32 y = 0; y < 8u * k.cellHeight; y++)
          for (u32 x = 0; x < 8u * k.cellWidth; x++)
            ASSERT_EQ(PixelAt(g, x, y), colour[ekit::KitGlyphPixel(font, code - 1u, x, y)])
                << font << " mode " << mode << " code " << code << " at " << x << "," << y;
      }
    }
    FontID_SetAccessLazy(font);
    FontID_Release(font);
  }
}

TEST_F(Fonts, ACodePastTheCountDrawsTheSubstituteOrBlankInASmallFont) {
  FontID_Alloc(0, 0);
  FontID_Alloc(1, 0);
  FontID_Alloc(2, 0);
  EXPECT_EQ(FontID_GetGlyphWidth(0, 430), ekit::KitGlyphWidth(0, 429));  // the last glyph
  EXPECT_EQ(FontID_GetGlyphWidth(0, 431), ekit::KitGlyphWidth(0, 427));  // the substitute
  EXPECT_EQ(FontID_GetGlyphWidth(0, 5000), ekit::KitGlyphWidth(0, 427));
  for (u16 code : {(u16)1, (u16)430, (u16)999}) EXPECT_EQ(FontID_GetGlyphWidth(1, code), 12u) << code;  // fixed width
  // Ten glyphs: no substitute, so a code past them draws blank, width 0.
  EXPECT_EQ(FontID_GetGlyphWidth(2, 10), ekit::KitGlyphWidth(2, 9));
  EXPECT_EQ(FontID_GetGlyphWidth(2, 11), 0u);
  const Glyph g = *FontID_TryLoadGlyph(2, 11);
  EXPECT_EQ(g.width, 0);
  EXPECT_EQ(std::vector<u8>(g.pixels, g.pixels + 128), std::vector<u8>(128, 0));
}

TEST_F(Fonts, MeasuresSkipControlsAndTakeTheWidestLine) {
  FontID_Alloc(1, 0);  // 12 pixels a glyph
  const u16 one[] = {5, 6, 7, CHAR_END};
  EXPECT_EQ(FontID_FlatArray_GetWidth(1, one, 1), 3u * 12 + 2);
  const u16 lines[] = {1, 2, 3, CHAR_LINE_BREAK, 1, 2, 3, 4, 5, CHAR_END};
  const u16 five[] = {1, 2, 3, 4, 5, CHAR_END};
  EXPECT_EQ(FontID_FlatArray_GetWidthFirstLine(1, lines, 0), 36u);
  const u16 control[] = {1, CHAR_CONTROL, 0x0100, 2, 7, 7, 2, CHAR_END};
  EXPECT_EQ(FontID_FlatArray_GetWidth(1, control, 0), 24u);
  // A control whose count runs past the end stops at the end.
  const u16 cut[] = {1, CHAR_CONTROL, 0x0100, 40, CHAR_END, 9, 9, 9};
  EXPECT_EQ(FontID_FlatArray_GetWidth(1, cut, 0), 12u);
  const u16 empty[] = {CHAR_END};
  EXPECT_EQ(FontID_FlatArray_GetWidth(1, empty, 3), 0u);
  FontData *font = FontData_New(ekit::kFontArchive, 1, FONT_LOAD_LAZY, 1, 0);
  EXPECT_EQ(GetStringWidthMultiline(font, lines, 1), GetStringWidth(font, five, 1));
  EXPECT_TRUE(StringAllCharsValid(font, five));
  const u16 past[] = {1, 431, CHAR_END};
  EXPECT_FALSE(StringAllCharsValid(font, past));
  FontData_Delete(font);
}

TEST_F(Fonts, StringFormsMeasureCentreAndCheckTheUnpackedText) {
  FontID_Alloc(1, 0);  // 12 pixels a glyph
  String *text = String_New(16, 0), *scratch = String_New(16, 0);
  for (u16 c : {(u16)1, (u16)2, (u16)CHAR_LINE_BREAK, (u16)3, (u16)4, (u16)5}) String_AddChar(text, c);
  EXPECT_EQ(FontID_String_GetWidth(1, text, 1), 6u * 12 + 5);  // the break measured as a code of the font
  EXPECT_EQ(FontID_String_GetWidthMultiline(1, text, 1), 3u * 12 + 2);
  String_SetEmpty(text);
  for (u16 c : {(u16)1, (u16)2}) String_AddChar(text, c);
  const struct {
    u32 box, x;
  } kBoxes[] = {{100, 38}, {25, 0}, {24, 0}, {23, 0}, {27, 1}};
  for (const auto &b : kBoxes) EXPECT_EQ(FontID_String_GetCenterAlignmentX(1, text, 0, b.box), b.x) << b.box;
  EXPECT_TRUE(FontID_String_AllCharsValid(1, text, scratch));
  // A packed name of the codes 431 (past the 430 glyphs) and 2, checked unpacked.
  String_SetEmpty(text);
  for (u16 c : {(u16)CHAR_TRAINER_NAME, (u16)(431 | (2 & 0x3F) << 9), (u16)(2 >> 6 | 0x1FF << 3)}) String_AddChar(text, c);
  EXPECT_FALSE(FontID_String_AllCharsValid(1, text, scratch));
  EXPECT_EQ(String_GetLength(scratch), 2);
  String_Delete(text);
  String_Delete(scratch);
}

TEST_F(Fonts, AFontStaysWhileAnyHolderHoldsIt) {
  FontID_Alloc(3, 0);
  FontID_Alloc(3, 0);
  FontID_Release(3);
  EXPECT_TRUE(FontID_IsLoaded(3));
  FontID_Release(3);
  EXPECT_FALSE(FontID_IsLoaded(3));
  CaptureStderr();
  FontID_Release(3);
  FontID_Alloc(6, 0);
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: font 3: released but not held\nqzport: vaz: font 6: no such font id\n");
  EXPECT_EQ(GetFontAttribute(2, 2), ekit::kFontInfos[2][2]);
  EXPECT_EQ(GetFontAttribute(2, 8), 0);
}

TEST_F(Fonts, TheHalfRowTableMapsTwoBitValuesToColoursMaskedToFourBits) {
  const u8 tile[16] = {0x1B, 0x1B};  // row 0: both halves 0x1B
  u8 out[32];
  DecompressGlyphTile(tile, out);
  EXPECT_EQ(out[0] | out[1] << 8, 0x3210);  // pixels 0, 1, 2, 3 from the left
  GenerateFontHalfRowLookupTable(0x11, 0x13, 0x12);  // only the low four bits count
  DecompressGlyphTile(tile, out);
  EXPECT_EQ(out[0] | out[1] << 8, 0x3210);
}

// Members whose header doesn't fit them give a font of blank glyphs.
TEST_F(Fonts, AMemberWhoseHeaderDoesntFitDrawsBlank) {
  romfix::FFontSpec spec;
  spec.glyphs.assign(4, std::vector<uint8_t>(8 * 16, 1));
  spec.widths.assign(4, 8);
  romfix::Bytes good = romfix::FFont(spec), bigCell = good, manyGlyphs = good, noWidths = good;
  bigCell[14] = 3;
  manyGlyphs[9] = 0x10;  // 4096 + 4 glyphs
  noWidths[4] = noWidths[5] = noWidths[6] = noWidths[7] = 0;
  const std::string path = ekit::ArchivePath(20);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const romfix::Bytes arc = romfix::Varc({good, bigCell, manyGlyphs, noWidths});
  std::ofstream(path, std::ios::binary).write((const char *)arc.data(), (std::streamsize)arc.size());
  for (u32 member = 0; member < 4; member++) {
    CaptureStderr();
    FontData *f = FontData_New(20, member, FONT_LOAD_DIRECT, 0, 0);
    const std::string err = CapturedStderr();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->valid != 0, member == 0) << member;
    EXPECT_EQ(err.empty(), member == 0) << member << err;
    Glyph g;
    TryLoadGlyph(f, 1, &g);
    EXPECT_EQ(g.width, member == 0 ? 8 : 0) << member;
    FontData_Delete(f);
  }
}

} // namespace e_font_test
