// A 3D texture on a cell actor: its texels as characters in the actor's
// slot on the chosen screens, its colours in sprite palette memory or in a
// palette fade's buffers, and texture files that lie.
#include <cstring>
#include <vector>

#include "g3d_resfix.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "m2/cl_act.h"
#include "m2/palette_fade.h"
#include "m2/vsbtx_to_clwk.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace vsbtx_to_clwk_test {
namespace {

constexpr HeapID kHeap = 7;
enum Member : u32 { TEXTURE, PLTT, CELLS, ANIMS, SHORT_TEXTURE };

// A 32 x 16 texture 8 bytes into the image data; byte b of texel row y
// holds y * 16 + b, so a character's bytes tell where they came from.
// Colour i of the palette is 0x300 + i.
g3dfix::Bytes Texture(bool cut = false) {
  g3dfix::TexData d;
  d.images.assign(8, 0xEE);
  for (u32 i = 0; i < 256; i++) d.images.push_back((u8)i);
  for (u32 i = 0; i < 16; i++) {
    d.palettes.push_back((u8)i);
    d.palettes.push_back(3);
  }
  d.paletteNames = {{"p", 0, 0}};
  g3dfix::Bytes f = g3dfix::Btx0({{"t", 1, 0}}, d);
  if (cut) {
    // The texture claims more image data than the file holds.
    const u32 block = romfix::Get32(f, 16);
    romfix::Put32(f, block + 20, (u32)f.size() - block - 64);
  }
  return f;
}

class VsbtxToClwk : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    using namespace romfix;
    std::vector<u16> colours(16, 0x1111);
    OneArchive({Texture(), G2dFile({G2dPltt(3, colours)}), G2dFile({G2dCebk({{0, {{{0x00, 0x8000, 0x0000}}}}})}),
                G2dFile({G2dAbnk({{1, 0, {{0, 1}}}})}), Texture(true)});
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks_);
    ClActSysSetup s = {0, 0, 0, 192, 0, 16, 0, 16, 4, 4, 4, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks_, kHeap);
    arc_ = QJL_ArcSysCreateFileHandle(0, kHeap);
    chars_ = ClActSys_AllocChars(0x400, CLACT_VRAM_BOTH, kHeap);
    ASSERT_GE(chars_, 0);
    ASSERT_EQ(ClActSys_LoadPltt(arc_, PLTT, CLACT_VRAM_BOTH, 0x60, kHeap), 0);
    ASSERT_EQ(ClActSys_LoadCellAnims(arc_, CELLS, ANIMS, kHeap), 0);
    unit_ = ClActUnit_Create(1, 0, kHeap);
    ClActorSetup a = {0, 0, 0, 0, 0};
    actor_ = ClActor_Create(unit_, (u16)chars_, 0, 0, &a, 0, kHeap);
    std::memset(s_HW_OBJ_VRAM, 0, 0x800);
    std::memset(s_HW_DB_OBJ_VRAM, 0, 0x800);
    std::memset(s_HW_OBJ_PLTT, 0, GX_PLTT_SIZE);
    std::memset(s_HW_DB_OBJ_PLTT, 0, GX_PLTT_SIZE);
  }
  void TearDown() override {
    ClActUnit_Delete(unit_);
    ClActSys_Delete();
    QJL_ArcToolFree(arc_);
    M2Test::TearDown();
  }
  const u8 *Chars(bool sub) const {
    return (sub ? s_HW_DB_OBJ_VRAM : s_HW_OBJ_VRAM) + ClActSys_GetCharVramAddr((u32)chars_, sub);
  }
  static u16 Colour(const u8 *pltt, u32 i) { return (u16)(pltt[2 * i] | pltt[2 * i + 1] << 8); }
  QJL_BGSysVRAMBanks banks_ = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  QJL_ArcTool *arc_ = nullptr;
  s32 chars_ = -1;
  ClActUnit *unit_ = nullptr;
  ClActor *actor_ = nullptr;
};

TEST_F(VsbtxToClwk, TexelsBecomeCharactersInRowOrderWithTheActorsColours) {
  VsbtxToClwk_LoadTexture(actor_, 0, TEXTURE, 0, 4, 2, 0, CLACT_VRAM_MAIN, kHeap);
  const u8 *c = Chars(false);
  // Character 5 (row 1, column 1) holds texels 8-15 of rows 8-15.
  for (u32 k = 0; k < 8; k++)
    for (u32 b = 0; b < 4; b++) ASSERT_EQ(c[5 * 32 + k * 4 + b], (u8)((8 + k) * 16 + 4 + b)) << k << " " << b;
  EXPECT_EQ(c[0], 0u);
  EXPECT_EQ(c[4], 16u) << "the second row of character 0";
  EXPECT_EQ(Chars(true)[4], 0u) << "nothing on the sub screen";
  // Without a fade the colours go to the actor's own palette (0x60 = palette 3).
  EXPECT_EQ(Colour(s_HW_OBJ_PLTT + 0x60, 0), 0x300);
  EXPECT_EQ(Colour(s_HW_OBJ_PLTT + 0x60, 15), 0x30F);
  EXPECT_EQ(Colour(s_HW_DB_OBJ_PLTT + 0x60, 0), 0);
}

TEST_F(VsbtxToClwk, BothScreensWithAFadeAndACharacterOffset) {
  PaletteFade *fade = PaletteFade_Create(kHeap);
  PaletteFade_AllocBuffer(fade, 2, 0x200, kHeap);
  PaletteFade_AllocBuffer(fade, 3, 0x200, kHeap);
  const u32 blocks = QJL_HeapGetAllocationCount(kHeap);
  VsbtxToClwk_LoadTextureEx(actor_, 0, TEXTURE, 0, 4, 2, 0x200, CLACT_VRAM_BOTH, fade, 5, kHeap);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kHeap), blocks) << "file, buffer and archive freed";
  for (bool sub : {false, true}) {
    const u8 *c = Chars(sub);
    EXPECT_EQ(c[0x1FF], 0u);
    EXPECT_EQ(c[0x200 + 5 * 32], 8 * 16 + 4) << "16 characters into the slot";
  }
  for (u32 slot : {2u, 3u}) {
    EXPECT_EQ(PaletteFade_GetUnfadedBuffer(fade, slot)[5 * 16 + 1], 0x301);
    EXPECT_EQ(PaletteFade_GetFadedBuffer(fade, slot)[5 * 16 + 15], 0x30F);
  }
  EXPECT_EQ(Colour(s_HW_OBJ_PLTT + 0x60, 0), 0) << "a fade takes the colours instead";
  PaletteFade_FreeBuffer(fade, 2);
  PaletteFade_FreeBuffer(fade, 3);
  PaletteFade_Free(fade);
}

TEST_F(VsbtxToClwk, AFileThatLiesChangesNothing) {
  const u32 blocks = QJL_HeapGetAllocationCount(kHeap);
  VsbtxToClwk_LoadTexture(actor_, 0, TEXTURE, 1, 4, 2, 0, CLACT_VRAM_MAIN, kHeap);  // no texture 1
  VsbtxToClwk_LoadTexture(actor_, 0, TEXTURE, 0, 4, 64, 0, CLACT_VRAM_MAIN, kHeap);  // larger than the image
  VsbtxToClwk_LoadTexture(actor_, 0, SHORT_TEXTURE, 0, 4, 2, 0, CLACT_VRAM_MAIN, kHeap);
  VsbtxToClwk_LoadTexture(actor_, 0, PLTT, 0, 4, 2, 0, CLACT_VRAM_MAIN, kHeap);  // not a texture file
  EXPECT_EQ(QJL_HeapGetAllocationCount(kHeap), blocks);
  for (u32 i = 0; i < 0x400; i++) ASSERT_EQ(Chars(false)[i], 0u) << i;
  EXPECT_EQ(Colour(s_HW_OBJ_PLTT + 0x60, 1), 0);
}

} // namespace
}  // namespace vsbtx_to_clwk_test
