// Text drawn into a model's texture and the electric scoreboard's glow: the
// line lands in row order over the named texture only, names that are not
// there (or an unusable palette) touch nothing, and the board queues its
// colour sets every 8 frames.
#include <cstring>
#include <vector>

#include "g3d_resfix.h"
#include "gx/gx_hw.h"
#include "gx/gx_queue.h"
#include "m1_g3d_test.h"
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "m1/bitmap.h"
#include "m1/el_scoreboard.h"
#include "m1/font.h"
#include "m1/g3d_sys.h"
#include "m1/g3d_text_draw.h"
#include "m1/strbuf.h"

using namespace QZ_NS;

namespace m1_g3d_text_draw_test {

// Places a small texture file at known VRAM addresses and compares the bytes inside and just
// outside the spots where text and palette should land. The fixture fills both areas with a marker
// byte first, so a stray write shows. The drawing calls are checked in VRAM itself, while the
// scoreboard's glow is read from the transfer task list it fills.
constexpr u32 kTexAddr = 0x1000, kPlttAddr = 0x200;
// Offsets in the file count 8-byte units, so 0x10 puts the texture at 0x1000 + 0x80 = 0x1080. At 4
// bits a texel it takes 1,024 bytes.
constexpr u32 kTexAt = kTexAddr + 0x10 * 8, kTexBytes = 128 * 16 / 2;
// The same 8-byte units: 0x200 + 0x20 = 0x220.
constexpr u32 kPlttAt = kPlttAddr + 4 * 8;
constexpr u32 kPlttBank = 0x90000;  // bank F in the LCDC view
constexpr u8 kUntouched = 0xEE;

class TextTexture : public m1test::KitG3dArchiveTest {
 protected:
  void SetUp() override {
    KitG3dArchiveTest::SetUp();
    UseKitArchive(romfix::ArchivePath(m1kit::kFontArchive).c_str());
    KitArchivePaths();
    QJL_TextRndInit(0);
    QJL_TextRndInitColorIndexLUT();
    std::memset(s_HW_LCDC_VRAM + kTexAddr, kUntouched, 0x2000);
    std::memset(s_HW_LCDC_VRAM + kPlttBank + kPlttAddr, kUntouched, 0x100);
    // "board" is 128 x 16 (codes 4 and 1) at 0x10; palette "glow" at 4,
    // "dim" marked unusable.
    g3dfix::TexData d;
    d.images.assign(0x800, 0);
    d.palettes.assign(64, 0);
    d.paletteNames = {{"glow", 4, 0}, {"dim", 6, 1}};
    // Size codes mean 8 << code: 4 gives a width of 128 and 1 a height of 16. The same codes come
    // back as widthIndex and heightIndex.
    res_ = m1test::ResOf(g3dfix::Btx0({{"board", 0x10 | 4u << 20 | 1u << 23, 0}}, d), 0);
    G3dTextureBlock *tex = QJL_G3DResGetTexData(res_);
    ASSERT_NE(tex, nullptr);
    // The keys are written by hand in place of an upload, so the addresses are fixed. The palette
    // key covers 64 bytes, exactly enough for 32 bytes at offset 32.
    tex->texKey = QVS_GfdMakeTexKey(kTexAddr, 0x800, FALSE);
    tex->plttKey = QVS_GfdMakePlttKey(kPlttAddr, 64);
    text_ = QJL_StrBufCreate(16, 0);
    const u16 codes[] = {'A', 'B', 'C', 'D', CHAR_EOM};
    QJL_StrBufLoadString(text_, codes);
    for (u32 i = 0; i < 16; i++) palette_[i] = (u16)(0x0841 * (i + 1));
  }
  void TearDown() override {
    // The scoreboard test registers a task array on its own stack; the manager must let go of it
    // before the next test.
    QVS_GfdInitVramTransferManager(nullptr, 0);
    KitG3dArchiveTest::TearDown();
  }
  static u8 Tex(u32 at) { return s_HW_LCDC_VRAM[at]; }
  static const u8 *Pltt(u32 at) { return s_HW_LCDC_VRAM + kPlttBank + at; }
  QJL_G3DRes *res_ = nullptr;
  QJL_StrBuf *text_ = nullptr;
  u16 palette_[16];
};

TEST_F(TextTexture, TheLineLandsInRowOrderOverTheNamedTextureAndPalette) {
  const u16 colour = 0x0102;
  G3DTextDrawPlacement out{};
  const u32 blocks = QJL_HeapGetAllocationCount(0);
  ASSERT_TRUE(G3DTextDraw_CreateResource(res_, "board", palette_, "glow", text_, 3, 2, colour, 0, &out));
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks) << "bitmaps and font freed";
  EXPECT_EQ(out.widthIndex, 4);
  EXPECT_EQ(out.heightIndex, 1);
  // Only the sum of base and offset is checked; how an address is split between them is left open.
  EXPECT_EQ(out.texBase * 8 + out.texOffset, kTexAt);
  EXPECT_EQ(out.plttBase * 8 + out.plttOffset, kPlttAt);

  // The same line rendered into a 16 x 2-character tiled bitmap.
  QJL_Font *font = QJL_FontCreate(m1kit::kFontArchive, 0, FONT_CACHED, FALSE, 0);
  QJL_Bitmap *tiled = QJL_BitmapCreate(16, 2, 32, 0);
  QJL_TextRendererDrawToBitmapEx(tiled, 3, 2, text_, font, colour);
  u32 inked = 0;
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < 128; x++) {
      // A character is 32 bytes and 16 of them make a row, while the texture has plain rows of 64
      // bytes. Texel (9, 10) is in character 17, at 17 * 32 + 2 * 4 = 552 here, and at 10 * 64 + 4
      // = 644 in the texture.
      const u8 t = tiled->pixels[((y / 8) * 16 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
      const u8 l = Tex(kTexAt + y * 64 + x / 2);
      // Two texels share a byte, the even column in the low four bits.
      ASSERT_EQ(x & 1 ? l >> 4 : l & 15, x & 1 ? t >> 4 : t & 15) << x << "," << y;
      // Guards against two blank images comparing equal. Counting low halves alone is enough for
      // that.
      inked += (l & 15) != 0;
    }
  EXPECT_GT(inked, 0u);
  EXPECT_EQ(Tex(kTexAt - 1), kUntouched);
  EXPECT_EQ(Tex(kTexAt + kTexBytes), kUntouched) << "1024 bytes loaded";
  EXPECT_EQ(std::memcmp(Pltt(kPlttAt), palette_, 32), 0);
  EXPECT_EQ(*Pltt(kPlttAt + 32), kUntouched);
  QJL_BitmapFree(tiled);
  QJL_FontFree(font);
}

TEST_F(TextTexture, MissingNamesOrAnUnusablePaletteDrawNothing) {
  const struct {
    const char *texture, *palette;
  } cases[] = {{"nameless", "glow"}, {"board", "cold"}, {"board", "dim"}, {"", "glow"}, {"board", nullptr}};
  for (const auto &c : cases) {
    G3DTextDrawPlacement out{};
    // A marker that no drawn texture would give, to show that a failed call writes nothing.
    out.widthIndex = 99;
    EXPECT_FALSE(G3DTextDraw_CreateResource(res_, c.texture, palette_, c.palette, text_, 0, 0, 0x0102, 0, &out))
        << c.texture << "/" << (c.palette ? c.palette : "none");
    EXPECT_EQ(out.widthIndex, 99) << "the out record is left alone";
  }
  EXPECT_EQ(Tex(kTexAt), kUntouched);
  EXPECT_EQ(*Pltt(kPlttAt), kUntouched);
}

TEST_F(TextTexture, ScoreboardGlowsThroughItsFourSetsEveryEightFrames) {
  GfdVramTransferTask tasks[4] = {};
  QVS_GfdInitVramTransferManager(tasks, 4);
  ElScoreboard *b = ElScoreboard_Create(res_, "board", "glow", text_, 0, 0, 0);
  ASSERT_NE(b->paletteVram, -1);
  EXPECT_EQ(b->widthIndex, 4);
  EXPECT_NE(Tex(kTexAt - 1 + kTexBytes), kUntouched) << "the text is drawn";
  u32 setAt[33] = {};
  for (u32 count = 1; count <= 32; count++) {
    // Emptied before each update, so that entry 0 is this frame's transfer and not an older one.
    std::memset(tasks, 0, sizeof tasks);
    QVS_GfdClearVramTransferManagerTask();
    ElScoreboard_Update(b);
    ASSERT_EQ(tasks[0].type, QVS_GFD_DST_3D_TEX_PLTT);
    ASSERT_EQ(tasks[0].dstAddr, kPlttAt);
    ASSERT_EQ(tasks[0].szByte, 8u);
    // Turns the source pointer into a set number: the difference counts 16-bit colours, four to a
    // set, which is the 8 bytes transferred.
    setAt[count] = (u32)((const u16 *)tasks[0].pSrc - &el_scoreboard_sColourSets[0][0]) / 4;
  }
  // The set is count / 8 % 4: 7 gives 0, 8 gives 1, 31 gives 3, and 32 wraps to 0.
  for (u32 count : {1u, 7u}) EXPECT_EQ(setAt[count], 0u) << count;
  for (u32 count : {8u, 15u}) EXPECT_EQ(setAt[count], 1u) << count;
  for (u32 count : {24u, 31u}) EXPECT_EQ(setAt[count], 3u) << count;
  EXPECT_EQ(setAt[32], 0u);
  ElScoreboard_Free(b);

  // A board whose texture is not there only counts its frames.
  std::memset(tasks, 0, sizeof tasks);
  QVS_GfdClearVramTransferManagerTask();
  b = ElScoreboard_Create(res_, "nameless", "glow", text_, 0, 0, 0);
  EXPECT_EQ(b->paletteVram, -1);
  EXPECT_EQ(b->widthIndex, 6);
  // Nine updates go past frame 8, where a working board changes sets, and still no transfer is
  // queued.
  for (int i = 0; i < 9; i++) ElScoreboard_Update(b);
  EXPECT_EQ(b->frame, 9u);
  EXPECT_EQ(tasks[0].szByte, 0u);
  ElScoreboard_Free(b);
}

TEST_F(TextTexture, TiledCharactersBecomeTextureRows) {
  QJL_Bitmap *tiled = QJL_BitmapCreate(2, 2, 32, 0), *linear = QJL_BitmapCreate(2, 2, 32, 0);
  // Each byte holds its own offset, so a value read from the result names the place it came from.
  // The 128 bytes fit in a u8 without repeats.
  for (u32 i = 0; i < 128; i++) tiled->pixels[i] = (u8)i;
  G3DTextDraw_BitmapTiledToLinear(tiled, linear);
  EXPECT_EQ(linear->pixels[4], 32) << "row 0, right character";
  EXPECT_EQ(linear->pixels[9 * 8 + 4], 3 * 32 + 1 * 4 + 0) << "row 9, lower right character's row 1";
  EXPECT_EQ(linear->pixels[8 + 3], 1 * 4 + 3) << "row 1, left character's last byte";
  QJL_BitmapFree(tiled);
  QJL_BitmapFree(linear);
}

} // namespace m1_g3d_text_draw_test
