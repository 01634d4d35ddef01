// Font managers: glyphs of every shape in both access modes against the
// kit's pixels, the replacement glyph, the measures with spacing, format
// arguments and cursor controls, mode switches, and members that can't be
// used refused with one line and nothing read past them.
#include <cstring>
#include <string>
#include <vector>

#include "romfix/ffontfix.h"
#include "testsupport/capture.h"

#include "f/font_manager.h"
#include "f/heap.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_font_manager_test {

constexpr u32 kOwnArchive = 20;

class FontManagerTest : public ftest::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    Text_GenerateFontHalfRowLookupTable(1, 15, 2);
  }
  // A font of glyphs with the given widths, 1 x 2 tiles, every pixel 1.
  static romfix::Bytes Widths(const std::vector<u8> &widths, bool table = true) {
    romfix::FFontSpec s;
    s.widthTable = table;
    for (u8 w : widths) s.glyphs.push_back(std::vector<u8>(8 * 16, 1)), s.widths.push_back(w);
    return romfix::FFont(s);
  }
};

TEST_F(FontManagerTest, GlyphsOfEveryShapeMatchTheKitInBothModes) {
  for (u32 font = 0; font < 4; font++) {
    const fkit::KitFontShape &s = fkit::kKitFonts[font];
    for (u32 mode : {GLYPH_ACCESS_LAZY, GLYPH_ACCESS_IMMEDIATE}) {
      FontManager *m = FontManager_New(14, font, mode, s.fixedWidth, kHeap);
      ASSERT_NE(m, nullptr) << font;
      EXPECT_EQ(m->glyphShape, (s.widthTiles - 1u) * 2 + (s.heightTiles - 1u));
      EXPECT_EQ(m->glyphSize, 16u * s.widthTiles * s.heightTiles);
      for (u16 code : {(u16)1, (u16)'A', (u16)fkit::kKitGlyphs}) {
        TextGlyph g;
        std::memset(&g, 0xEE, sizeof(g));
        FontManager_TryLoadGlyph(m, code, &g);
        EXPECT_EQ(g.width, fkit::KitGlyphWidth(font, code - 1u)) << font << " " << code;
        EXPECT_EQ(g.height, s.height);
        const u8 colours[4] = {0, 1, 2, 15};
        bool same = true;
        for (u32 y = 0; y < 16; y++)
          for (u32 x = 0; x < 16; x++) {
            const u32 tile = (y / 8) * 2 + x / 8;
            const u8 b = g.gfx[tile * 32 + (y % 8) * 4 + (x % 8) / 2], p = (x & 1) ? b >> 4 : b & 0xF;
            const bool used = x < 8u * s.widthTiles && y < 8u * s.heightTiles;
            const u8 want = used ? colours[fkit::KitGlyphPixel(font, code - 1u, x, y)] : 0xE;
            same &= p == want;
          }
        EXPECT_TRUE(same) << "font " << font << " mode " << mode << " code " << code;
      }
      FontManager_Delete(m);
    }
  }
}

TEST_F(FontManagerTest, CodesPastTheFontTakeTheReplacementGlyph) {
  FontManager *m = FontManager_New(14, 1, GLYPH_ACCESS_LAZY, FALSE, kHeap);
  ASSERT_NE(m, nullptr);
  TextGlyph past, replacement;
  std::memset(&past, 0, sizeof(past));
  std::memset(&replacement, 0, sizeof(replacement));
  FontManager_TryLoadGlyph(m, fkit::kKitGlyphs + 1, &past);
  FontManager_TryLoadGlyph(m, FONT_REPLACEMENT_GLYPH + 1, &replacement);
  EXPECT_EQ(0, std::memcmp(&past, &replacement, sizeof(past)));
  EXPECT_EQ(past.width, fkit::KitGlyphWidth(1, FONT_REPLACEMENT_GLYPH));
  // Code 0 draws nothing and has no width.
  TextGlyph zero;
  std::memset(&zero, 0x77, sizeof(zero));
  FontManager_TryLoadGlyph(m, 0, &zero);
  EXPECT_EQ(zero.width, 0);
  EXPECT_EQ(zero.gfx[0], 0);
  const u16 zeroCodes[] = {0, 0xFFFF};
  EXPECT_EQ(FontManager_CalcStringWidth(m, zeroCodes, 0), 0u);
  FontManager_Delete(m);

  // A font too short for the replacement gives blank glyphs of width 0 for
  // the codes it lacks, and a fixed-width one its width.
  WriteArchive(kOwnArchive, {Widths({5, 6, 3}), Widths({5, 6, 3}, false)});
  m = FontManager_New(kOwnArchive, 0, GLYPH_ACCESS_IMMEDIATE, FALSE, kHeap);
  ASSERT_NE(m, nullptr);
  TextGlyph g;
  FontManager_TryLoadGlyph(m, 3, &g);
  EXPECT_EQ(g.width, 3);
  FontManager_TryLoadGlyph(m, 4, &g);
  EXPECT_EQ(g.width, 0);
  EXPECT_EQ(g.gfx[0], 0);
  FontManager_Delete(m);
  m = FontManager_New(kOwnArchive, 1, GLYPH_ACCESS_LAZY, TRUE, kHeap);
  ASSERT_NE(m, nullptr);
  FontManager_TryLoadGlyph(m, 900, &g);
  EXPECT_EQ(g.width, 8) << "the header's maximum width";
  FontManager_Delete(m);
}

TEST_F(FontManagerTest, MeasuresCountSpacingFormatArgumentsAndCursorControls) {
  WriteArchive(kOwnArchive, {Widths({5, 6, 3, 7})});
  FontManager *m = FontManager_New(kOwnArchive, 0, GLYPH_ACCESS_LAZY, FALSE, kHeap);
  ASSERT_NE(m, nullptr);
  struct Case {
    std::vector<u16> codes;
    u32 spacing, width, widest;
  };
  const Case cases[] = {
      {{1, 2}, 1, 12, 12},
      {{1, 2, 0xE000, 3}, 1, 17, 12},  // the break measures 0 (past the font) plus spacing
      {{}, 1, 0, 0},                              // nothing: 0, not minus the spacing
      {{3, 0xFFFE, 0x0100, 1, 0, 4}, 0, 10, 10},  // the argument adds nothing
      {{3, 0xFFFE, 0x0100, 1, 0}, 2, 3, 3},       // an argument at the end stops the sum
      {{1, 0xE000, 0xE000, 4}, 0, 12, 7},         // an empty line between
  };
  for (const Case &c : cases) {
    std::vector<u16> codes = c.codes;
    codes.push_back(0xFFFF);
    EXPECT_EQ(FontManager_CalcStringWidth(m, codes.data(), c.spacing), c.width) << codes.size();
    EXPECT_EQ(FontManager_CalcMaxLineWidth(m, codes.data(), c.spacing), c.widest) << codes.size();
  }
  // Cursor controls set the running width to their parameter minus 12.
  const u16 cursor[] = {1, 2, 0xFFFE, 0x0203, 1, 40, 3, 0xFFFE, 0x0100, 1, 0, 4, 0xFFFF};
  EXPECT_EQ(FontManager_CalcStringWidthWithCursorControl(m, cursor), 40u - 12 + 3 + 7);
  // Valid: every glyph inside the font; code 0, a break and codes past it aren't.
  const u16 valid[] = {1, 4, 0xFFFE, 0x0100, 1, 0, 2, 0xFFFF}, zero[] = {0, 0xFFFF}, brk[] = {1, 0xE000, 0xFFFF},
            past[] = {5, 0xFFFF};
  EXPECT_TRUE(FontManager_AreAllCharsValid(m, valid));
  for (const u16 *codes : {zero, brk, past}) EXPECT_FALSE(FontManager_AreAllCharsValid(m, codes));
  // A control code cut short by the end code is not read past.
  const u16 cut[] = {1, 0xFFFE, 0x0203, 9, 0xFFFF, 1, 1, 1};
  EXPECT_EQ(FontManager_CalcStringWidth(m, cut, 0), 5u);
  FontManager_Delete(m);
}

TEST_F(FontManagerTest, SwitchingModesLoadsAndFreesOnlyOnAChange) {
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  FontManager *m = FontManager_New(14, 0, GLYPH_ACCESS_LAZY, FALSE, kHeap);
  ASSERT_NE(m, nullptr);
  const u32 lazy = HeapExp_FndGetTotalFreeSize(kHeap);
  FontManager_SwitchGlyphAccessMode(m, GLYPH_ACCESS_LAZY, kHeap);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), lazy);
  FontManager_SwitchGlyphAccessMode(m, GLYPH_ACCESS_IMMEDIATE, kHeap);
  ASSERT_NE(m->glyphs, nullptr);
  const u32 immediate = HeapExp_FndGetTotalFreeSize(kHeap);
  EXPECT_GE(lazy - immediate, fkit::kKitGlyphs * 64u);
  const u8 *glyphs = m->glyphs;
  FontManager_SwitchGlyphAccessMode(m, GLYPH_ACCESS_IMMEDIATE, kHeap);
  EXPECT_EQ(m->glyphs, glyphs) << "not reloaded";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), immediate);
  FontManager_SwitchGlyphAccessMode(m, GLYPH_ACCESS_LAZY, kHeap);
  EXPECT_EQ(m->glyphs, nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), lazy);
  FontManager_Delete(m);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
}

TEST_F(FontManagerTest, MembersThatCantBeUsedAreRefusedWithOneLine) {
  auto header = [](u32 glyphAt, u32 widthAt, u32 count, u8 wt, u8 ht) {
    romfix::Bytes b;
    for (u32 v : {glyphAt, widthAt, count})
      for (int i = 0; i < 4; i++) b.push_back((u8)(v >> (8 * i)));
    for (u8 v : {(u8)8, (u8)16, wt, ht}) b.push_back(v);
    b.resize(16 + 64, 0);
    return b;
  };
  struct Case {
    const char *name;
    romfix::Bytes member;
    const char *line;
  };
  const Case cases[] = {
      {"short", romfix::Bytes(15, 0), "too short for a font header"},
      {"three tiles wide", header(16, 16, 1, 3, 1), "neither 1 nor 2 tiles"},
      {"no tiles", header(16, 16, 1, 0, 1), "neither 1 nor 2 tiles"},
      {"more glyphs than bytes", header(16, 64, 5, 1, 2), "more glyphs than it holds"},
      {"a count that wraps", header(16, 64, 0x10000000, 2, 2), "more glyphs than it holds"},
      {"widths past the end", header(16, 79, 2, 1, 1), "width table past its end"},
  };
  std::vector<romfix::Bytes> members;
  for (const Case &c : cases) members.push_back(c.member);
  WriteArchive(kOwnArchive, members);
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  for (u32 i = 0; i < std::size(cases); i++) {
    for (u32 mode : {GLYPH_ACCESS_LAZY, GLYPH_ACCESS_IMMEDIATE}) {
      CaptureStderr();
      EXPECT_EQ(FontManager_New(kOwnArchive, i, mode, FALSE, kHeap), nullptr) << cases[i].name;
      const std::string err = CapturedStderr();
      EXPECT_NE(err.find("font member " + std::to_string(i) + " of archive 20 "), std::string::npos) << err;
      EXPECT_NE(err.find(cases[i].line), std::string::npos) << cases[i].name << ": " << err;
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before) << cases[i].name;
    }
  }
  // A proportional font without a width table is reported, as is a missing
  // archive (no members: too short).
  ftest::gAsserts = 0;
  WriteArchive(kOwnArchive, {header(16, 0, 2, 1, 1)});
  FontManager *m = FontManager_New(kOwnArchive, 0, GLYPH_ACCESS_LAZY, FALSE, kHeap);
  EXPECT_EQ(ftest::gAsserts, 1u);
  FontManager_Delete(m);
  CaptureStderr();
  EXPECT_EQ(FontManager_New(190, 0, GLYPH_ACCESS_LAZY, FALSE, kHeap), nullptr);
  CapturedStderr();
}

} // namespace f_font_manager_test
