// Text drawn into 3D textures: the line lands row by row over the named
// texture, the palette over the named palette, names that are not there
// touch nothing, sizes no row has fall back to the last row, and a line
// longer than the texture is cut at its edge.
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "m2_text.h"
#include "g3d_resfix.h"
#include "m2/bitmap.h"
#include "m2/font.h"
#include "m2/g3d_object.h"
#include "m2/g3d_text_draw.h"
#include "m2/msgdata.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

constexpr u32 kTexKeyBase = 0x200;  // texture memory 0x1000
constexpr u32 kPlttKeyBase = 0x40;  // palette memory 0x200
constexpr u32 kTexAt = 0x1000 + 0x10 * 8, kTexBytes = 32 * 16 / 2;
constexpr u32 kPlttAt = 0x200 + 4 * 8;
constexpr u8 kUntouched = 0xEE;

// Texture "plate" is 32 x 16 (codes 2 and 1) at 0x10 (8-byte units);
// "wide" has a width code no row has; palette "warm" at 4, "locked" marked
// unusable.
g3dfix::Bytes PlateFile() {
  g3dfix::TexData d;
  d.images.assign(0x400, 0);
  d.palettes.assign(64, 0);
  d.paletteNames = {{"warm", 4, 0}, {"locked", 6, 1}};
  return g3dfix::Btx0({{"plate", 0x10 | 2u << 20 | 1u << 23, 0}, {"wide", 0x40 | 7u << 20 | 0u << 23, 0}}, d);
}

class G3DTextDraw : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::KitTextRenderer();
    GX_SetBankForTex(GX_VRAM_A);
    GX_SetBankForTexPltt(GX_VRAM_F);
    std::memset(s_HW_LCDC_VRAM, kUntouched, 0x3000);
    std::memset(s_HW_LCDC_VRAM + 0x90000, kUntouched, 0x400);  // palette memory in bank F
    file_ = PlateFile();
    res_ = (QJL_G3DRes *)QJL_HeapAlloc(0, QJL_G3DResGetAllocSize(), TRUE);
    QJL_G3DResSetup(res_, file_.data());
    G3dTextureBlock *tex = QJL_G3DResGetTexData(res_);
    ASSERT_NE(tex, nullptr);
    tex->texKey = kTexKeyBase;
    tex->plttKey = kPlttKeyBase;
    msg_ = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 0, 0);
    hello_ = QJL_MsgDataLoadStrbufNew(msg_, 0);
    for (u32 i = 0; i < 16; i++) palette_[i] = (u16)(0x1111 * (i + 1));
  }
  void TearDown() override {
    QJL_StrBufFree(hello_);
    QJL_MsgDataFree(msg_);
    QJL_HeapFree(res_);
    M2Test::TearDown();
  }
  static u8 *Vram(u32 at) { return s_HW_LCDC_VRAM + at; }
  static u8 *Pltt(u32 at) { return s_HW_LCDC_VRAM + 0x90000 + at; }
  g3dfix::Bytes file_;
  QJL_G3DRes *res_ = nullptr;
  QJL_MsgData *msg_ = nullptr;
  QJL_StrBuf *hello_ = nullptr;
  u16 palette_[16];
};

TEST_F(G3DTextDraw, TheLineLandsInRowOrderOverTheNamedTextureWithItsPalette) {
  const u16 colour = QJL_TextRndPackColour(1, 2, 0);
  G3DTextDrawPlacement out{};
  ASSERT_TRUE(G3DTextDraw_CreateResource(res_, "plate", palette_, "warm", hello_, 2, 3, colour, 0, &out));
  EXPECT_EQ(out.widthIdx, 2);
  EXPECT_EQ(out.heightIdx, 1);
  EXPECT_EQ(out.texBase, kTexKeyBase);
  EXPECT_EQ(out.texOffset, 0x80u);
  EXPECT_EQ(out.plttBase, kPlttKeyBase);
  EXPECT_EQ(out.plttOffset, 32u);

  // The same line rendered into a tiled bitmap, read pixel by pixel.
  QJL_Font *font = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
  QJL_Bitmap *tiled = QJL_BitmapCreate(4, 2, 32, 0);
  std::memset(tiled->pixels, 0, 4 * 2 * 32);
  QJL_TextRendererDrawToBitmapEx(tiled, 2, 3, hello_, font, colour);
  u32 inked = 0;
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < 32; x++) {
      const u8 b = *Vram(kTexAt + y * 16 + x / 2);
      const u32 linear = x & 1 ? b >> 4 : b & 0xF;
      ASSERT_EQ(linear, m2test::Pixel(tiled, x, y)) << x << "," << y;
      inked += linear != 0;
    }
  EXPECT_GT(inked, 0u);
  EXPECT_EQ(*Vram(kTexAt - 1), kUntouched);
  EXPECT_EQ(*Vram(kTexAt + kTexBytes), kUntouched);
  EXPECT_EQ(std::memcmp(Pltt(kPlttAt), palette_, 32), 0);
  EXPECT_EQ(*Pltt(kPlttAt + 32), kUntouched);
  QJL_BitmapFree(tiled);
  QJL_FontFree(font);
}

TEST_F(G3DTextDraw, NamesThatAreNotThereOrAnUnusablePaletteTouchNothing) {
  const u32 before = QJL_HeapGetFreeSize(0);
  struct Case {
    const char *texture, *palette;
  } cases[] = {{"nameless", "warm"}, {"plate", "cold"}, {"plate", "locked"}, {"", "warm"}, {"plate", nullptr}};
  for (const Case &c : cases) {
    EXPECT_FALSE(G3DTextDraw_CreateResource(res_, c.texture, palette_, c.palette, hello_, 0, 0, 0x0102, 0, nullptr))
        << c.texture << "/" << (c.palette ? c.palette : "none");
  }
  EXPECT_EQ(*Vram(kTexAt), kUntouched);
  EXPECT_EQ(*Pltt(kPlttAt), kUntouched);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), before);
}

TEST_F(G3DTextDraw, ASizeNoRowHasUsesTheLastRowAndALongLineStopsAtTheEdge) {
  G3DTextDrawPlacement out{};
  // No palette: only the texture is loaded.
  ASSERT_TRUE(G3DTextDraw_CreateResource(res_, "wide", nullptr, "warm", hello_, 500, 0, 0x0102, 0, &out));
  EXPECT_EQ(out.widthIdx, G3D_TEXT_DRAW_DEFAULT_DIM);  // 512 wide
  EXPECT_EQ(out.heightIdx, 0);                         // 8 high
  EXPECT_EQ(*Vram(0x1000 + 0x200 + 512 * 8 / 2), kUntouched);  // nothing past its 2 KB
  EXPECT_EQ(*Pltt(kPlttAt), kUntouched);

  // A long line from the right part of the plate: cut at the texture's edge.
  QJL_StrBuf *longLine = QJL_StrBufCreate(64, 0);
  for (int i = 0; i < 8; i++) QJL_StrBufConcat(longLine, hello_);
  ASSERT_TRUE(G3DTextDraw_CreateResource(res_, "plate", nullptr, "warm", longLine, 20, 8, 0x0102, 0, nullptr));
  EXPECT_EQ(*Vram(kTexAt + kTexBytes), kUntouched);
  QJL_StrBufFree(longLine);
}

TEST_F(G3DTextDraw, TiledCharactersBecomeTextureRows) {
  QJL_Bitmap *tiled = QJL_BitmapCreate(2, 2, 32, 0), *linear = QJL_BitmapCreate(2, 2, 32, 0);
  for (u32 i = 0; i < 128; i++) tiled->pixels[i] = (u8)i;
  G3DTextDraw_BitmapTiledToLinear(tiled, linear);
  // Row 9, pixels 8-9: the lower right character's row 1.
  EXPECT_EQ(linear->pixels[9 * 8 + 4], 3 * 32 + 1 * 4);
  // Row 0, pixels 8-9: the upper right character's first byte.
  EXPECT_EQ(linear->pixels[4], 32);
  EXPECT_EQ(linear->pixels[127], 127);
  G3DTextDraw_PrepareBitmap(tiled);
  EXPECT_EQ(tiled->pixels[100], 0);
  QJL_BitmapFree(tiled);
  QJL_BitmapFree(linear);
  EXPECT_EQ(G3DTextDraw_GetTexDimCount(), 7u);
}

} // namespace
