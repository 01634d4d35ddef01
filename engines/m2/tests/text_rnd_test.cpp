// The text renderer: a message of the kit's message file printed with the
// kit's font into a window on a background layer, and the layout and
// colour commands.
#include <cstring>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "m2_text.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/msgdata.h"
#include "m2/text_rnd.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

using m2test::Pixel;

class TextRnd : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::KitTextRenderer();
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
  }
  QJL_StrBuf *Text(std::vector<u16> chars) {
    QJL_StrBuf *b = QJL_StrBufCreate((u32)chars.size() + 2, 0);
    for (u16 c : chars) QJL_StrBufAppend(b, c);
    return b;
  }
  // Glyph `c` of the kit's font from x `at` (its left offset added): its
  // letter, shadow and blank pixels in the colours given, over `columns`
  // (the next glyph may cover the rest of its 6).
  static void ExpectGlyph(const QJL_Bitmap *b, u16 c, u32 at, u32 top, const u32 colours[3], u32 columns = 6) {
    for (u32 y = 0; y < 16; y++)
      for (u32 x = 0; x < columns; x++)
        EXPECT_EQ(Pixel(b, at + x, top + y), colours[m2test::Glyph(c, x, y)]) << c << " " << x << "," << y;
  }
  QJL_Font *font_ = nullptr;
};

TEST_F(TextRnd, AMessageReachesTheWindowsCharactersInItsColours) {
  m2test::TextLayerZero();
  u16 palette[16] = {0, 0, 0, 0x7FFF, 0x001F, 0x03E0};
  QJL_BGSysUploadStdPalette(0, palette, sizeof palette, 2 * 32);
  BmpWin *w = BmpWin_CreateDynamic(0, 1, 1, 8, 2, 2, 0);
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 0, 0);
  QJL_StrBuf *msg = QJL_MsgDataLoadStrbufNew(m, 0);  // "Hello"
  QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w), 0, 0, msg, font_, QJL_TextRndPackColour(3, 4, 5));
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
  QJL_BGSysQueueScrLoad(0);
  QJL_BGSysUpdate();
  QJL_Bitmap vram = {s_HW_BG_VRAM + 16384 + 32 * BmpWin_GetCharPos(w), 64, 16, 32, BITMAP_BORROWED};
  // H from x 1 (its left offset) in the letter and shadow colours, blank
  // left clear; e follows at H's advance of 6 (its left offset 0).
  const u32 drawn[3] = {0, 3, 4};
  for (u32 y = 0; y < 16; y++) EXPECT_EQ(Pixel(&vram, 0, y), 0u) << y;
  ExpectGlyph(&vram, 'H', 1, 0, drawn, 5);
  ExpectGlyph(&vram, 'e', 6, 0, drawn);
  u16 entry;
  std::memcpy(&entry, s_HW_BG_VRAM + 31 * 2048 + 2 * (32 + 1), 2);
  EXPECT_EQ(entry, 0x2000 | BmpWin_GetCharPos(w));
  u16 colours[6];
  std::memcpy(colours, s_HW_BG_PLTT + 64, sizeof colours);
  EXPECT_EQ(colours[3], 0x7FFF);
  EXPECT_EQ(colours[5], 0x03E0);
  u8 l, s, b;
  QJL_TextRndGetGlobalColors(&l, &s, &b);
  EXPECT_EQ(l + s + b, 3);  // the colours in force before are back
  QJL_MsgDataFree(m);
  BmpWin_Free(w);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

TEST_F(TextRnd, LayoutAndColourCommands) {
  QJL_Bitmap *bmp = QJL_BitmapCreate(8, 4, 32, 0);
  QJL_TextRnd *r = QJL_TextRndGetShared();
  // A break goes back to the start x, 16 rows down.
  QJL_TextRendererDrawToBitmap(bmp, 10, 0, Text({'H', CHAR_CR, 'H'}), font_);
  EXPECT_EQ(r->x, 16);
  EXPECT_EQ(r->y, 16);
  EXPECT_EQ(Pixel(bmp, 11 + m2test::kHInkX, 16 + m2test::kHInkY), 1u);
  // Centring: (64 - 4 - 12) / 2 from x 4; wider than the space: at start x.
  QJL_TextRndBind(r, bmp, font_, 4, 0);
  QJL_TextRndDrawAll(r, Text({CHAR_CMD, CMD_LAYOUT << 8 | 2, 0, 'H', 'H'})->chars);
  EXPECT_EQ(r->x, 4 + 24 + 12);
  std::vector<u16> wide = {CHAR_CMD, CMD_LAYOUT << 8 | 2, 0};
  for (u32 i = 0; i < 12; i++) wide.push_back('H');
  QJL_TextRndBind(r, bmp, font_, 4, 0);
  QJL_TextRndDrawString(r, Text(wide)->chars, TRUE);
  EXPECT_EQ(r->x, 4 + 6);
  // Right-aligned with a margin of 2, then moves by 5 and to 20.
  QJL_TextRndBind(r, bmp, font_, 0, 0);
  QJL_TextRndDrawAll(r, Text({CHAR_CMD, CMD_LAYOUT << 8 | 3, 1, 2, 'H'})->chars);
  EXPECT_EQ(r->x, 64 - 6 - 1 - 2 + 6);
  QJL_TextRndBind(r, bmp, font_, 0, 0);
  QJL_TextRndDrawAll(r, Text({CHAR_CMD, CMD_LAYOUT << 8 | 4, 1, 5, CHAR_CMD, CMD_LAYOUT << 8 | 5, 1, 20})->chars);
  EXPECT_EQ(r->x, 20);
  // Colour pair 1: letter 3, shadow 4; it stays in force after the text.
  QJL_BitmapFill(bmp, 0);
  QJL_TextRendererDrawToBitmap(bmp, 0, 0, Text({CHAR_CMD, CMD_COLOUR << 8, 1, 1, 'H'}), font_);
  const u32 pair1[3] = {0, 3, 4};
  ExpectGlyph(bmp, 'H', 1, 0, pair1);
  u8 l, s, b;
  QJL_TextRndGetGlobalColors(&l, &s, &b);
  EXPECT_EQ(l, 3);
  // A stream command stops a step unless skipped.
  QJL_StrBuf *stream = Text({CHAR_CMD, CMD_STREAM << 8, 0, 'H'});
  EXPECT_EQ(QJL_TextRndDrawString(r, stream->chars, FALSE), stream->chars);
  EXPECT_EQ(QJL_TextRndDrawString(r, stream->chars, TRUE), stream->chars + 4);
}

TEST_F(TextRnd, EightBitBitmapsTakeTheSameValues) {
  QJL_Bitmap *bmp = QJL_BitmapCreate(2, 2, 64, 0);
  std::memset(bmp->pixels, 0x77, 256);
  QJL_TextRendererDrawToBitmapEx(bmp, 0, 0, Text({'H'}), font_, QJL_TextRndPackColour(9, 10, 0));
  const u32 colours[3] = {0x77, 9, 10};  // colour 0 left out
  ExpectGlyph(bmp, 'H', 1, 0, colours);
}

} // namespace
