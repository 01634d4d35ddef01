// Texture, texture-palette and clear-image loads.
#include <cstring>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_tex.h"
#include "testsupport/machine_fixture.h"
#include "gx/gx_vram.h"

// Its own scope: the cases of a test program compile in batches.
namespace gx_tex_test {
namespace {

class GxTex : public MachineMemoryTest {};

u8 *Lcdc(u32 bank) { return s_HW_LCDC_VRAM + sSimVramLcdcOffset[bank]; }
enum { A, B, C, D, E, F, G };

bool Holds(const u8 *at, const std::vector<u8> &src, size_t from, size_t n) {
  return std::memcmp(at, src.data() + from, n) == 0;
}

// Loads land where the texture address space puts them, also across sets
// that are not contiguous in the LCDC window.
TEST_F(GxTex, TextureLoadsFollowTheSet) {
  const std::vector<u8> src = Pattern(0x10000, 7);
  for (s32 channel : {-1, 1, 4}) {
    SCOPED_TRACE(channel);
    SetUp();
    GXi_DmaId = channel;
    GX_SetBankForTex(GX_VRAM_A | GX_VRAM_C);
    GX_BeginLoadTex();
    EXPECT_EQ(s_ioreg9[0x240], 0x80);  // the banks sit in LCDC mode meanwhile
    GX_LoadTex(src.data(), 0x18000, 0x10000);
    GX_EndLoadTex();
    EXPECT_EQ(s_ioreg9[0x240], 0x83);
    EXPECT_EQ(s_ioreg9[0x242], 0x8B);
    EXPECT_EQ(GXi_SimVramBankHome(A), Lcdc(A));
    EXPECT_TRUE(Holds(Lcdc(A) + 0x18000, src, 0, 0x8000));
    EXPECT_TRUE(Holds(Lcdc(C), src, 0x8000, 0x8000));
    EXPECT_TRUE(AllZero(Lcdc(A), 0x18000));
    EXPECT_TRUE(AllZero(Lcdc(B), 0x20000));
    EXPECT_TRUE(AllZero(Lcdc(C) + 0x8000, 0x18000));
  }

  SetUp();
  GX_SetBankForTex(GX_VRAM_A | GX_VRAM_B | GX_VRAM_D);
  GX_BeginLoadTex();
  GX_LoadTex(src.data(), 0x40000, 0x100);  // 256 KB: the start of D
  GX_LoadTex(src.data(), 0x3FF00, 0x80);   // below the split: B
  GX_LoadTex(src.data(), 0x20, 0x10);
  GX_EndLoadTex();
  EXPECT_TRUE(Holds(Lcdc(D), src, 0, 0x100));
  EXPECT_TRUE(Holds(Lcdc(B) + 0x1FF00, src, 0, 0x80));
  EXPECT_TRUE(Holds(Lcdc(A) + 0x20, src, 0, 0x10));
  EXPECT_TRUE(AllZero(Lcdc(C), 0x20000));

  // The explicit-set form, without begin and end.
  SetUp();
  GX_LoadTexEx(GX_VRAM_B | GX_VRAM_D, src.data(), 0x1FFF0, 0x20);
  EXPECT_TRUE(Holds(Lcdc(B) + 0x1FFF0, src, 0, 0x10));
  EXPECT_TRUE(Holds(Lcdc(D), src, 0x10, 0x10));
}

TEST_F(GxTex, TexturePaletteLoads) {
  const std::vector<u8> src = Pattern(0x800, 2);
  struct Case {
    GX_Bank set;
    u8 *start;
  };
  const Case cases[] = {{GX_VRAM_E, Lcdc(E)},
                        {GX_VRAM_F, Lcdc(F)},
                        {GX_VRAM_F | GX_VRAM_G, Lcdc(F)},
                        {GX_VRAM_G, Lcdc(G)},
                        {GX_VRAM_E | GX_VRAM_F | GX_VRAM_G, Lcdc(E)}};
  for (const Case &c : cases) {
    SetUp();
    GX_SetBankForTexPltt(c.set);
    GX_BeginLoadTexPltt();
    GX_LoadTexPltt(src.data(), 0x300, 0x800);
    GX_EndLoadTexPltt();
    EXPECT_TRUE(Holds(c.start + 0x300, src, 0, 0x800)) << c.set;
    EXPECT_EQ(GX_GetBankForTexPltt(), c.set);
  }
  // E+G has no start, and no palette set none: nothing is written.
  SetUp();
  GX_LoadTexPlttEx(GX_VRAM_E | GX_VRAM_G, src.data(), 0, 0x800);
  GX_LoadTexPlttEx(0, src.data(), 0, 0x800);
  GX_LoadTexEx(0, src.data(), 0, 0x800);
  GX_SetBankForTexPltt(GX_VRAM_E | GX_VRAM_G);
  GX_BeginLoadTexPltt();
  GX_LoadTexPltt(src.data(), 0, 0x800);
  GX_EndLoadTexPltt();
  EXPECT_TRUE(AllZero(s_HW_LCDC_VRAM, GX_LCDC_VRAM_SIZE));
}

// Bank D alone starts 64 KB before the end of the textures' LCDC slots; a
// load past the LCDC window is cut at its end.
TEST_F(GxTex, LoadsStopAtTheLcdcWindowEnd) {
  const std::vector<u8> src = Pattern(0x8000, 5);
  MachineWatch watch;
  GX_LoadTexEx(GX_VRAM_D, src.data(), 0x40000, 0x8000);
  EXPECT_TRUE(Holds(s_HW_LCDC_VRAM + 0xA0000, src, 0, 0x4000));
  GX_LoadTexEx(GX_VRAM_D, src.data(), 0x44000, 0x8000);
  GX_LoadTexEx(GX_VRAM_D, src.data(), 0xFFFFF000, 0x8000);
  EXPECT_EQ(watch.FirstChangeOutside({{s_HW_LCDC_VRAM + 0xA0000, 0x4000}}), nullptr);
}

TEST_F(GxTex, ClearImage) {
  const std::vector<u8> color = Pattern(0x100, 1), depth = Pattern(0x100, 2);
  struct Case {
    GX_Bank set;
    u8 *color;  // null: the colour image is dropped
    u8 *depth;
  };
  const Case cases[] = {
      {GX_VRAM_A | GX_VRAM_B, Lcdc(A), Lcdc(B)}, {GX_VRAM_C | GX_VRAM_D, Lcdc(C), Lcdc(D)},
      {GX_VRAM_B, Lcdc(A), Lcdc(B)},             {GX_VRAM_D, Lcdc(C), Lcdc(D)},
      {GX_VRAM_C, Lcdc(B), Lcdc(C)},             {GX_VRAM_A, nullptr, Lcdc(A)},
  };
  for (const Case &c : cases) {
    SetUp();
    SCOPED_TRACE(c.set);
    GX_SetBankForClearImage(c.set);
    u8 cnt[4];
    std::memcpy(cnt, s_ioreg9 + 0x240, 4);
    GX_BeginLoadClearImage();
    GX_LoadClearImageColor(color.data(), 0x100);
    GX_LoadClearImageDepth(depth.data(), 0x100);
    GX_EndLoadClearImage();
    EXPECT_EQ(std::memcmp(cnt, s_ioreg9 + 0x240, 4), 0);
    EXPECT_TRUE(Holds(c.depth, depth, 0, 0x100));
    if (c.color) {
      EXPECT_TRUE(Holds(c.color, color, 0, 0x100));
    }
    u32 written = 0;
    for (u32 i = 0; i < GX_LCDC_VRAM_SIZE; i++) written += s_HW_LCDC_VRAM[i] != 0;
    EXPECT_LE(written, c.color ? 0x200u : 0x100u);
  }
  // Without a clear-image set neither image has a destination.
  SetUp();
  GX_BeginLoadClearImage();
  GX_LoadClearImageColor(color.data(), 0x100);
  GX_LoadClearImageDepth(depth.data(), 0x100);
  GX_EndLoadClearImage();
  EXPECT_TRUE(AllZero(s_HW_LCDC_VRAM, GX_LCDC_VRAM_SIZE));
}

TEST_F(GxTex, AddressTablesAreBuiltIn) {
  GXi_TexAddr before[16];
  u8 *plttBefore[8];
  std::memcpy(before, sTexStartAddrTable, sizeof before);
  std::memcpy(plttBefore, sTexPlttStartAddrTable, sizeof plttBefore);
  EXPECT_EQ(sTexStartAddrTable[GX_VRAM_A | GX_VRAM_B | GX_VRAM_D].second, Lcdc(D));
  EXPECT_EQ(sTexStartAddrTable[GX_VRAM_A | GX_VRAM_B | GX_VRAM_D].firstSize, 0x40);
  EXPECT_EQ(sTexStartAddrTable[GX_VRAM_B | GX_VRAM_C].start, Lcdc(B));
  EXPECT_EQ(sTexStartAddrTable[GX_VRAM_B | GX_VRAM_C].second, nullptr);
  EXPECT_EQ(sTexPlttStartAddrTable[(GX_VRAM_F | GX_VRAM_G) >> 4], Lcdc(F));
  WIN_Init_sTexStartAddrTable();
  WIN_Init_sTexPlttStartAddrTable();
  EXPECT_EQ(std::memcmp(before, sTexStartAddrTable, sizeof before), 0);
  EXPECT_EQ(std::memcmp(plttBefore, sTexPlttStartAddrTable, sizeof plttBefore), 0);
}

}  // namespace
}  // namespace gx_tex_test
