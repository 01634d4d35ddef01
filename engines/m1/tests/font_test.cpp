// Fonts and the text renderer: the kit's font drawn in both load modes into
// 4- and 8-bit bitmaps, its maps and widths, the measuring, the layout and
// colour codes, and font files whose numbers point outside.
#include <string>
#include <vector>

#include "testsupport/capture.h"
#include "m1_test.h"
#include "m1kit.h"
#include "romfix/fontfix.h"
#include "m1/font.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_font_test {

constexpr ARCID F = m1kit::kFontArchive;

// The kit font's advance of glyph g (romfix/fontfix.h).
u32 Advance(u32 g) { return g % 4 < 3 ? 5 + g % 4 : g % 8 == 3 ? 9 : g % 16 == 7 ? 10 : 8; }

class Fonts : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    QJL_TextRndInit(0);
    QJL_TextRndInitColorIndexLUT();
  }
  static void KitFont() {
    UseKitArchive(romfix::ArchivePath(F).c_str());
    KitArchivePaths();
  }
  // A font file of the case's own as member 0 of the font archive.
  static void OwnFont(const romfix::Bytes &file) {
    std::filesystem::create_directories(std::filesystem::path(romfix::ArchivePath(F)).parent_path());
    ASSERT_TRUE(romfix::WriteFile(romfix::ArchivePath(F), romfix::Varc({file})));
    KitArchivePaths();
  }
  static QJL_StrBuf *Text(const std::vector<u16> &codes) {
    QJL_StrBuf *b = QJL_StrBufCreate(64, 0);
    std::vector<u16> c = codes;
    c.push_back(CHAR_EOM);
    QJL_StrBufLoadString(b, c.data());
    return b;
  }
  static std::vector<u16> Codes(const char *s) { return std::vector<u16>(s, s + std::char_traits<char>::length(s)); }
  static u8 Pixel4(const QJL_Bitmap *b, u32 x, u32 y) {
    const u8 v = b->pixels[((y / 8) * (b->width / 8) + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x % 2 ? v >> 4 : v & 15;
  }
  static u8 Pixel8(const QJL_Bitmap *b, u32 x, u32 y) {
    return b->pixels[((y / 8) * (b->width / 8) + x / 8) * 64 + (y % 8) * 8 + x % 8];
  }
};

TEST_F(Fonts, TheKitsLettersDrawAtTheirAdvanceInEitherModeAndDepth) {
  KitFont();
  const u32 blocks = QJL_HeapGetAllocationCount(0);
  for (u32 mode : {FONT_STREAMED, FONT_CACHED})
    for (u32 depth : {32u, 64u}) {
      QJL_Font *font = QJL_FontCreate(F, 2, mode, 0, 0);
      QJL_Bitmap *b = QJL_BitmapCreate(8, 4, depth, 0);
      QJL_StrBuf *s = Text(Codes("Hi!"));
      QJL_TextRendererDrawToBitmap(b, 3, 8, s, font);
      std::vector<u8> expect(64 * 32, 0);
      u32 pen = 3;
      for (char c : std::string("Hi!")) {
        const u32 g = romfix::LetterFontGlyphOf((u8)c);
        for (u32 y = 0; y < 16; y++)
          for (u32 x = 0; x < 6; x++)
            // Background 3 is colour 0: transparent, as letter pixels never are.
            if (const u8 px = romfix::LetterFontGlyphPixel(g, x, y); px == 1 || px == 2)
              expect[(8 + y) * 64 + pen + g % 2 + x] = px;
        pen += Advance(g);
      }
      for (u32 y = 0; y < 32; y++)
        for (u32 x = 0; x < 64; x++)
          ASSERT_EQ(depth == 32 ? Pixel4(b, x, y) : Pixel8(b, x, y), expect[y * 64 + x])
              << "mode " << mode << " depth " << depth << " at " << x << "," << y;
      EXPECT_EQ(QJL_TextRndGetShared()->x, (s16)pen);
      QJL_StrBufFree(s);
      QJL_BitmapFree(b);
      QJL_FontFree(font);
    }
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);
}

TEST_F(Fonts, MapsAndWidthsFindEachGlyph) {
  KitFont();
  QJL_Font *font = QJL_FontCreate(F, 0, FONT_STREAMED, 0, 0);
  QJL_Font *fixed = QJL_FontCreate(F, 0, FONT_CACHED, 1, 0);
  const u16 question = (u16)romfix::LetterFontGlyphOf('?');
  struct Row {
    u16 code, glyph;
  } rows[] = {
      {0x20, 1},  {'A', 34},  {0x7E, 95},       {0x110, 96}, {0x120, 97},  // direct, scan
      {0x150, question},      {0x3000, 98},     {0x3001, 99},              // absent from a scan block: "?"
      {0x7F, 0},  {0x5000, 0},                                             // in no block: glyph 0
  };
  for (const Row &r : rows) {
    EXPECT_EQ(QJL_FontGetCharIndex(font, r.code), r.glyph) << std::hex << r.code;
    EXPECT_EQ(QJL_FontGetCharWidth(font, r.code), Advance(r.glyph)) << std::hex << r.code;
    EXPECT_EQ(QJL_FontGetCharWidth(fixed, r.code), 8u) << std::hex << r.code;
  }
  EXPECT_EQ(QJL_FontGetCharHeight(font), 16u);
  u8 pixels[128];
  QJL_GlyphMetrics m;
  QJL_FontGetGlyph(font, 0x20 + 6, pixels, &m);  // glyph 7: class 3, in the overflow bucket
  EXPECT_EQ(m.left, 1u);
  EXPECT_EQ(m.width, 6u);
  EXPECT_EQ(m.advance, 10u);
  EXPECT_EQ(m.height, 16u);
  QJL_FontFree(fixed);
  QJL_FontFree(font);
}

TEST_F(Fonts, MeasuringSkipsCodesAndCountsLines) {
  KitFont();
  QJL_Font *font = QJL_FontCreate(F, 0, FONT_STREAMED, 0, 0);
  const u32 wA = Advance(34), wB = Advance(35), wC = Advance(36);
  // "AB", a layout code, a break, "C", a break, "ABC".
  std::vector<u16> codes = {'A', CHAR_CMD, 0xBD04, 1, 7, 'B', CHAR_CR, 'C', CHAR_CR, 'A', 'B', 'C'};
  QJL_StrBuf *s = Text(codes);
  const u16 *next = nullptr;
  EXPECT_EQ(QJL_FontGetLineWidth(s->chars, font, 1, &next), wA + wB + 2);
  EXPECT_EQ(next, s->chars + 7);
  EXPECT_EQ(QJL_FontGetBlockWidth(s, font, 0), wA + wB + wC);
  u32 widths[4] = {};
  EXPECT_EQ(QJL_FontGetLineWidths(s, font, 0, widths, 4), 3u);
  EXPECT_EQ(widths[1], wC);
  EXPECT_EQ(QJL_FontGetLineWidths(s, font, 0, widths, 2), 2u);
  EXPECT_EQ(QJL_FontGetLineCount(s), 3u);
  EXPECT_EQ(QJL_FontGetBlockHeight(s, font), 48u);
  QJL_StrBuf *line = QJL_StrBufCreate(64, 0);
  EXPECT_TRUE(QJL_FontCopyLine(s, line, 0));
  EXPECT_EQ(std::vector<u16>(line->chars, line->chars + 7),
            (std::vector<u16>{'A', CHAR_CMD, 0xBD04, 1, 7, 'B', CHAR_EOM}));
  EXPECT_TRUE(QJL_FontCopyLine(s, line, 2));
  EXPECT_FALSE(QJL_FontCopyLine(s, line, 3));
  EXPECT_EQ(line->chars[0], CHAR_EOM);
  QJL_StrBuf *ends = Text({'A', CHAR_CR});
  EXPECT_FALSE(QJL_FontCopyLine(ends, line, 1));  // the empty line after a final break
  EXPECT_EQ(QJL_FontGetLineCount(ends), 2u);
  QJL_StrBufFree(ends);
  QJL_StrBufFree(line);
  QJL_StrBufFree(s);
  QJL_FontFree(font);
}

TEST_F(Fonts, LayoutAndColourCodesMoveThePenAndSetTheColours) {
  KitFont();
  QJL_Font *font = QJL_FontCreate(F, 0, FONT_STREAMED, 0, 0);
  QJL_Bitmap *b = QJL_BitmapCreate(4, 6, 32, 0);  // 32 pixels wide
  QJL_TextRnd r;
  const auto run = [&](std::vector<u16> codes, s32 x, s32 y) {
    QJL_StrBuf *s = Text(codes);
    QJL_TextRndBind(&r, font, b, x, y);
    const u16 *p = s->chars;
    while (*p != CHAR_EOM) p = QJL_TextRndDrawString(&r, p, TRUE);
    QJL_StrBufFree(s);
  };
  const u32 wA = Advance(34);
  // The end alone draws nothing; two breaks put the next character 32 down at the origin x.
  run({}, 4, 2);
  EXPECT_EQ(r.x, 4);
  run({'A', CHAR_CR, CHAR_CR, 'A'}, 4, 2);
  EXPECT_EQ(r.x, (s16)(4 + wA));
  EXPECT_EQ(r.y, 34);
  // A right-align with margin 0 on a line as wide as the bitmap: pen -1.
  {
    QJL_StrBuf *s = Text({CHAR_CMD, 0xBD03, 1, 0, 'A', 'A', ' ', ' ', ' '});  // 7 + 7 + 3 x 6 pixels
    QJL_TextRndBind(&r, font, b, 0, 0);
    QJL_TextRndDrawString(&r, s->chars, TRUE);  // the code, then the first 'A' at -1
    EXPECT_EQ(r.x, (s16)(-1 + wA));
    QJL_StrBufFree(s);
  }
  // A centre on a line at least as wide as the room: the origin x.
  QJL_StrBuf *centre = Text({CHAR_CMD, 0xBD02, 0, 'A', 'A', 'A', 'A', 'A'});
  QJL_TextRndBind(&r, font, b, 10, 0);
  QJL_TextRndDrawString(&r, centre->chars, TRUE);
  EXPECT_EQ(r.x, (s16)(10 + wA));
  QJL_StrBufFree(centre);
  QJL_StrBuf *narrow = Text({CHAR_CMD, 0xBD02, 0, 'A'});
  QJL_TextRndBind(&r, font, b, 10, 0);
  QJL_TextRndDrawString(&r, narrow->chars, TRUE);
  EXPECT_EQ(r.x, (s16)(10 + (22 - wA) / 2 + wA));
  QJL_StrBufFree(narrow);
  // Moves: by dx (signed) and to x; a stream code is passed over or stops.
  run({CHAR_CMD, 0xBD05, 1, 20, CHAR_CMD, 0xBD04, 1, 0xFFFD}, 0, 0);
  EXPECT_EQ(r.x, 17);
  QJL_StrBuf *stream = Text({CHAR_CMD, 0xBE00, 0, 'A'});
  QJL_TextRndBind(&r, font, b, 0, 0);
  EXPECT_EQ(QJL_TextRndDrawString(&r, stream->chars, FALSE), stream->chars);
  EXPECT_EQ(QJL_TextRndDrawString(&r, stream->chars, TRUE), stream->chars + 4);
  QJL_StrBufFree(stream);
  // Colours: layout 0 sets them; colour 1 gives 3, 4; 255 restores the record's
  // colour without changing it; layout 1 goes back to the base colour.
  u8 l, s, g;
  run({CHAR_CMD, 0xBD00, 3, 5, 6, 7}, 0, 0);
  QJL_TextRndGetGlobalColors(&l, &s, &g);
  EXPECT_EQ(l * 100 + s * 10 + g, 567);
  EXPECT_EQ(r.colour, QJL_TextRndPackColour(5, 6, 7));
  QJL_TextRndResetColorIndexLUT();
  run({CHAR_CMD, 0xFF00, 1, 1}, 0, 0);
  QJL_TextRndGetGlobalColors(&l, &s, &g);
  EXPECT_EQ(l * 100 + s * 10 + g, 340);
  EXPECT_EQ(r.colour, QJL_TextRndPackColour(3, 4, 0));
  QJL_TextRndResetColorIndexLUT();
  QJL_TextRndSetDefaultColor(&r, QJL_TextRndPackColour(9, 8, 7));
  QJL_StrBuf *restore = Text({CHAR_CMD, 0xFF00, 1, 255});
  QJL_TextRndDrawString(&r, restore->chars, TRUE);
  QJL_TextRndGetGlobalColors(&l, &s, &g);
  EXPECT_EQ(l * 100 + s * 10 + g, 987);
  EXPECT_EQ(r.colour, QJL_TextRndPackColour(9, 8, 7));
  QJL_StrBufFree(restore);
  run({CHAR_CMD, 0xBD00, 3, 5, 6, 7, CHAR_CMD, 0xBD01, 0}, 0, 0);
  EXPECT_FALSE(QJL_TextRndCheckColorIndexChange(9, 8, 7)) << "the base colour is the one at bind time";
  // A whole string in the record's colour puts the colours back after.
  QJL_TextRndResetColorIndexLUT();
  QJL_StrBuf *a = Text({'A'});
  QJL_BitmapFill(b, 0);
  QJL_TextRendererDrawToBitmapEx(b, 0, 0, a, font, QJL_TextRndPackColour(12, 13, 14));
  EXPECT_FALSE(QJL_TextRndCheckColorIndexChange(1, 2, 0));
  bool letter = false;
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < 8; x++) {
      const u8 px = x < 6 ? romfix::LetterFontGlyphPixel(34, x, y) : 0;  // 'A': left offset 0, width 6
      EXPECT_EQ(Pixel4(b, x, y), px == 1 ? 12 : px == 2 ? 13 : 0) << x << "," << y;
      letter |= px == 1;
    }
  EXPECT_TRUE(letter);
  QJL_StrBufFree(a);
  QJL_BitmapFree(b);
  QJL_FontFree(font);
}

// A 12 x 16 cell reads rows of 8, 8 and 8 bits: twelve pixels, the last
// four in the right tiles.
TEST_F(Fonts, TwelveWideCellsReadThreePiecesARow) {
  romfix::FontSpec spec;
  spec.lineHeight = 16;
  spec.defaultAdvance = 12;
  spec.cellWidth = 12;
  spec.cellHeight = 16;
  romfix::FontGlyph glyph;
  glyph.width = 12;
  glyph.advance = 13;
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < 12; x++) glyph.pixels.push_back((u8)((x + y) % 3 + 1));
  spec.glyphs = {glyph};
  spec.classes = {0};
  spec.maps.push_back({0x41, 0x41, 0, {0}});
  OwnFont(romfix::Font(spec));
  QJL_TextRndUpdateColorIndexLUT(5, 6, 7);
  QJL_Font *font = QJL_FontCreate(F, 0, FONT_CACHED, 1, 0);
  u8 pixels[128] = {};
  QJL_GlyphMetrics m;
  QJL_FontGetGlyph(font, 0x41, pixels, &m);
  EXPECT_EQ(m.width, 12u);
  EXPECT_EQ(m.advance, 13u);
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < 16; x++) {
      const u8 v = pixels[((y / 8) * 2 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
      EXPECT_EQ(x % 2 ? v >> 4 : v & 15, x < 12 ? 4 + (x + y) % 3 + 1 : 0) << x << "," << y;
    }
  QJL_FontFree(font);
}

// Numbers pointing outside the member: the file is named once and what
// lies outside reads as nothing, glyph 0, the fallback or the default width.
TEST_F(Fonts, FilesWhoseNumbersPointOutsideReadInsideTheirMember) {
  const romfix::Bytes kit = romfix::LetterFont();
  const auto put32 = [](romfix::Bytes &b, u32 at, u32 v) {
    for (u32 i = 0; i < 4; i++) b[at + i] = (u8)(v >> (8 * i));
  };
  const u32 glyphAt = kit[32] | kit[33] << 8, mapAt = kit[40] | kit[41] << 8 | kit[42] << 16;
  struct Case {
    const char *name;
    romfix::Bytes file;
    u16 glyphOfA;  // glyph index of 'A'
    u8 widthOfA;
    const char *line;  // named in the warning, or "" for none
  };
  std::vector<Case> cases;
  cases.push_back({"the kit's", kit, 34, 7, ""});
  romfix::Bytes loop = kit;
  put32(loop, mapAt + 8, mapAt);  // the first block names itself next: 'A' is still found
  romfix::Bytes loopMiss = loop;
  loopMiss[mapAt] = 0x7F, loopMiss[mapAt + 2] = 0x7F;  // 'A' in no block, the chain loops
  cases.push_back({"a map chain that loops", loopMiss, 0, 5, "loop"});
  romfix::Bytes mapsPast = kit;
  put32(mapsPast, 40, (u32)kit.size() + 4);
  cases.push_back({"maps past the end", mapsPast, 0, 8, "width block"});
  romfix::Bytes bigCells = kit;
  bigCells[glyphAt] = 17;
  cases.push_back({"cells of 17 pixels", bigCells, 34, 7, "cells"});
  romfix::Bytes glyphsPast = kit;
  put32(glyphsPast, 32, (u32)kit.size());
  cases.push_back({"glyphs past the end", glyphsPast, 34, 7, "glyph block"});
  romfix::Bytes basePast = kit;
  basePast[mapAt + 12] = 0, basePast[mapAt + 13] = 0xF0;  // the direct block's base: 'A' is glyph 0xF021
  cases.push_back({"a direct base past the cells", basePast, 0xF021, 8, "past its end"});
  romfix::Bytes widthsPast = kit;
  const u32 widthAt = kit[36] | kit[37] << 8;
  put32(widthsPast, widthAt + 4, 0xFFFFFF00u);  // the class bits
  cases.push_back({"width classes past the block", widthsPast, 34, 8, ""});
  cases.push_back({"an empty member", {}, 0, 0, "header"});
  romfix::Bytes cut(kit.begin(), kit.begin() + glyphAt + 8 + 3);
  cases.push_back({"cells cut short", cut, 0, 8, "width block"});
  for (const Case &c : cases) {
    OwnFont(c.file);
    CaptureStderr();
    QJL_Font *font = QJL_FontCreate(F, 0, FONT_STREAMED, 0, 0);
    EXPECT_EQ(QJL_FontGetCharIndex(font, 'A'), c.glyphOfA) << c.name;
    EXPECT_EQ(QJL_FontGetCharWidth(font, 'A'), c.widthOfA) << c.name;
    QJL_Bitmap *b = QJL_BitmapCreate(4, 2, 32, 0);
    QJL_StrBuf *s = Text({'A', 0x5000, '?', 0x150, CHAR_CR, 'B'});
    QJL_TextRendererDrawToBitmap(b, 0, 0, s, font);
    QJL_TextRendererDrawToBitmap(b, 0, 0, s, font);
    const std::string err = CapturedStderr();
    if (*c.line) {
      EXPECT_NE(err.find("qzport: font file 0: "), std::string::npos) << c.name << ": " << err;
      EXPECT_NE(err.find(c.line), std::string::npos) << c.name << ": " << err;
      EXPECT_EQ(err.find('\n'), err.size() - 1) << c.name << ": named once: " << err;
    } else {
      EXPECT_EQ(err, "") << c.name;
    }
    QJL_StrBufFree(s);
    QJL_BitmapFree(b);
    QJL_FontFree(font);
  }
  // A control code whose parameters run past the string ends it.
  OwnFont(kit);
  QJL_Font *font = QJL_FontCreate(F, 0, FONT_STREAMED, 0, 0);
  QJL_StrBuf *s = QJL_StrBufCreate(4, 0);
  const u16 codes[] = {'A', CHAR_CMD, 0xBD04, 0x7FFF, CHAR_EOM};
  for (u32 i = 0; i < 5; i++) s->chars[i] = codes[i];
  s->chars[4] = 'B';  // no end code inside the buffer
  QJL_Bitmap *b = QJL_BitmapCreate(4, 2, 32, 0);
  QJL_TextRendererDrawToBitmap(b, 0, 0, s, font);
  EXPECT_EQ(QJL_TextRndGetShared()->x, (s16)Advance(34));
  EXPECT_EQ(QJL_FontGetLineCount(s), 1u);
  QJL_BitmapFree(b);
  QJL_StrBufFree(s);
  QJL_FontFree(font);
}

} // namespace m1_font_test
