// The kit's font: glyph indexes through its three maps, advances from the
// width table, cells expanded into 4-bit tiles, texts measured; a damaged
// font reads as nothing.
#include <cstring>
#include <vector>

#include "testsupport/capture.h"
#include "m2_test.h"
#include "m2_text.h"
#include "romfix/romfix.h"
#include "m2/font.h"
#include "m2/strbuf.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {


class Font : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::KitTextArchives();
    QJL_TextRndInitColorIndexLUT();
  }
  QJL_StrBuf *Text(std::vector<u16> chars) {
    QJL_StrBuf *b = QJL_StrBufCreate((u32)chars.size() + 2, 0);
    for (u16 c : chars) QJL_StrBufAppend(b, c);
    return b;
  }
};

TEST_F(Font, MapsAndAdvances) {
  for (u32 mode : {FONT_STREAMED, FONT_CACHED}) {
    QJL_Font *f = QJL_FontCreate(23, 0, mode, FALSE, 0);
    EXPECT_EQ(f->replacementGlyph, 32);
    struct Case {
      u16 code;
      u32 glyph;
      u8 advance;
    } cases[] = {{'A', 34, 7}, {0x5000, 0, 5}, {0x150, 32, 5}, {0x110, 96, 5}, {0x3001, 99, 9},
                 {0x22, 3, 9}, {0x26, 7, 10},  {0x2E, 15, 8},  {0x2C, 13, 6}};
    for (const Case &c : cases) {
      EXPECT_EQ(QJL_FontGetGlyphIndex(f, c.code), c.glyph) << c.code;
      EXPECT_EQ(QJL_FontGetCharWidth(f, c.code), c.advance) << c.code;
    }
    EXPECT_EQ(QJL_FontGetCharHeight(f), 16);
    QJL_FontFree(f);
  }
  QJL_Font *fixed = QJL_FontCreate(23, 0, FONT_STREAMED, TRUE, 0);
  EXPECT_EQ(QJL_FontGetCharWidth(fixed, 0x26), 8);
  QJL_FontFree(fixed);
}

TEST_F(Font, GlyphsExpandInTheCurrentColours) {
  QJL_TextRndUpdateColorIndexLUT(3, 5, 0xA);
  EXPECT_TRUE(QJL_TextRndCheckColorIndexChange(1, 2, 0));
  EXPECT_FALSE(QJL_TextRndCheckColorIndexChange(3, 5, 0xA));
  for (u32 mode : {FONT_STREAMED, FONT_CACHED}) {
    QJL_Font *f = QJL_FontCreate(23, 0, mode, FALSE, 0);
    u8 pixels[64];
    QJL_GlyphInfo info;
    QJL_FontGetGlyph(f, 'H', pixels, &info);
    EXPECT_EQ(info.left, 1);
    EXPECT_EQ(info.width, 6);
    EXPECT_EQ(info.advance, 6);
    EXPECT_EQ(info.height, 16);
    // The cell as two 4-bit tiles, the upper first: letter 3, shadow 5,
    // blank 0; the same for '!', and for a code past the maps (glyph 0,
    // blank).
    const u8 colour[3] = {0, 3, 5};
    for (u16 c : {(u16)'H', (u16)'!', (u16)0x5000}) {
      if (c != 'H') QJL_FontGetGlyph(f, c, pixels, &info);
      u32 inked = 0;
      for (u32 y = 0; y < 16; y++)
        for (u32 x = 0; x < 8; x++) {
          const u8 v = pixels[(y / 8) * 32 + (y % 8) * 4 + x / 2];
          const u32 g = c == 0x5000 ? 0 : m2test::Glyph(c, x, y);
          EXPECT_EQ(x & 1 ? v >> 4 : v & 0xF, colour[g]) << c << " " << x << "," << y;
          inked += g == 1;
        }
      EXPECT_EQ(inked > 0, c != 0x5000) << c;
    }
    QJL_FontFree(f);
  }
}

TEST_F(Font, TextsAreMeasuredLineByLine) {
  QJL_Font *f = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
  // 'A' 7, ',' 6, a command, a break, '&' 10.
  QJL_StrBuf *t = Text({'A', ',', CHAR_CMD, 0x0100, 1, 0, CHAR_CR, '&'});
  const u16 *next;
  EXPECT_EQ(QJL_FontGetLineWidth(t->chars, f, 1, &next), 15u);
  EXPECT_EQ(*next, '&');
  EXPECT_EQ(QJL_FontGetBlockWidth(t, f, 0), 13u);
  u32 widths[4];
  EXPECT_EQ(QJL_FontGetLineWidths(t, f, 0, widths, 4), 2u);
  EXPECT_EQ(widths[1], 10u);
  EXPECT_EQ(QJL_FontGetBlockHeight(t, f), 32u);
  EXPECT_EQ(QJL_FontGetLineCount(Text({})), 1u);
  EXPECT_EQ(QJL_FontGetLineCount(Text({'a', CHAR_CR})), 2u);
  QJL_StrBuf *dst = QJL_StrBufCreate(16, 0);
  EXPECT_TRUE(QJL_FontCopyLine(t, dst, 0));
  EXPECT_EQ(dst->length, 7);  // the line, its command and the 0xFFFF as text
  EXPECT_EQ(dst->chars[6], CHAR_EOM);
  EXPECT_TRUE(QJL_FontCopyLine(t, dst, 1));
  EXPECT_EQ(dst->chars[0], '&');
  EXPECT_FALSE(QJL_FontCopyLine(t, dst, 2));
  EXPECT_EQ(dst->length, 0);
  EXPECT_FALSE(QJL_FontCopyLine(Text({'a', CHAR_CR}), dst, 1));  // the empty last line
  // The width before a placeholder on its line: '&' 10 + 1, then slot 4.
  QJL_StrBuf *ph = Text({'A', CHAR_CR, '&', CHAR_CMD, 0x0100, 1, 4});
  EXPECT_EQ(QJL_StrCmdGetStrWidthUntilWordSetIndex(ph, 4, f, 1), 11);
  EXPECT_EQ(QJL_StrCmdGetStrWidthUntilWordSetIndex(ph, 5, f, 1), 0);
  QJL_FontFree(f);
}

TEST_F(Font, ADamagedFontReadsOnlyWhatItHoldsAndIsNamedOnce) {
  std::vector<u8> good(QJL_ArcSysGetDataLength(23, 0));
  QJL_ArcSysRead(good.data(), 23, 0);
  romfix::Bytes cut(good.begin(), good.begin() + 200);  // cells and maps gone
  std::vector<u8> loop = good;
  u32 mapAt;
  std::memcpy(&mapAt, good.data() + 40, 4);
  romfix::Put32(loop, mapAt + 8, mapAt);  // the first map leads back to itself
  std::filesystem::create_directories("a/0/0");
  ASSERT_TRUE(romfix::WriteFile("a/0/0/0", romfix::Varc({cut, loop, romfix::Bytes(10, 0)})));
  CaptureStderr();
  for (u32 member : {0u, 1u, 2u, 5u}) {
    QJL_Font *f = QJL_FontCreate(0, member, FONT_STREAMED, FALSE, 0);
    u8 pixels[64];
    QJL_GlyphInfo info;
    QJL_FontGetGlyph(f, 0x5000, pixels, &info);
    QJL_FontGetGlyph(f, 'A', pixels, &info);
    // Without its maps every code is glyph 0, which the cut file still holds.
    if (member == 0) {
      EXPECT_EQ(info.advance, 5);
    } else if (member >= 2) {
      EXPECT_EQ(info.advance, 0) << member;
    }
    QJL_FontGetCharWidth(f, 0x4000);
    QJL_FontFree(f);
  }
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("font file 0: its width table lies outside it"), std::string::npos) << err;
  EXPECT_EQ(err.find("font file 0", err.find("font file 0") + 1), std::string::npos) << err;
}

} // namespace
