// Texture set-up: keys from the default VRAM managers, the loads into
// texture memory, and materials bound by name.
#include <gtest/gtest.h>

#include "g3d_drawfix.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_tex.h"
#include "gx/gx_vram.h"

namespace {

using namespace g3dfix;

u8 *Lcdc(u32 bank) { return s_HW_LCDC_VRAM + sSimVramLcdcOffset[bank]; }

bool g_failPltt;
std::vector<u32> g_freed;
GfdTexKey AllocTex(u32 size, BOOL is4x4, u32) { return QVS_GfdMakeTexKey(is4x4 ? 0x40000 : 0x1000, size, is4x4); }
s32 FreeTex(GfdTexKey key) {
  g_freed.push_back(key);
  return 0;
}
GfdPlttKey AllocPltt(u32 size, BOOL, u32) { return g_failPltt ? 0 : QVS_GfdMakePlttKey(0x200, size); }

class G3dTex : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    GX_SetBankForTex(GX_VRAM_A | GX_VRAM_B | GX_VRAM_C | GX_VRAM_D);
    GX_SetBankForTexPltt(GX_VRAM_F);
    QVS_GfdDefaultFuncAllocTexVram = AllocTex;
    QVS_GfdDefaultFuncFreeTexVram = FreeTex;
    QVS_GfdDefaultFuncAllocPlttVram = AllocPltt;
    g_failPltt = false;
    g_freed.clear();
  }
  // A model whose materials 0 and 1 use "wood" (8x8, material 1 made for
  // 4x8) and palette "warm"; "rock" is a compressed 8x8 texture.
  Bytes File(bool palettes = true, bool missing = false) {
    Model m("m", {"root"});
    Material a("a"), b("b");
    a.origWidth = b.origWidth = 8;
    a.origHeight = b.origHeight = 8;
    b.origWidth = 4;
    a.texImageParam = b.texImageParam = 0x40000000;
    m.materials = {a, b};
    m.texBinds = {{missing ? "gone" : "wood", {0, 1}}, {"rock", {1}}};
    m.plttBinds = {{"warm", {0, 1}}};
    TexData d;
    d.images = Pattern(64, 1);
    d.texels4x4 = Pattern(32, 50);
    d.index4x4 = Pattern(16, 90);
    if (palettes) {
      d.palettes = Pattern(32, 120);
      d.paletteNames = {{"warm", 2, 0}};
    }
    return Bmd0({m}, {{"wood", 0x1C000004, 8 | 8 << 11}, {"rock", 0x14000000, 8 | 8 << 11}}, d);
  }
  G3dMaterialData *Mat(Bytes &f, u32 i) { return QVS_G3dGetMatDataByIdx(QVS_G3dGetMat(FirstModel(f)), i); }
};

TEST_F(G3dTex, DefaultSetupLoadsAndBindsByName) {
  Bytes f = File();
  ASSERT_EQ(QVS_G3dResDefaultSetup(f.data()), 1);
  const G3dTextureBlock *tex = QVS_G3dGetTex((const G3dRes *)f.data());
  EXPECT_EQ(std::memcmp(Lcdc(0) + 0x1000, Pattern(64, 1).data(), 64), 0);
  EXPECT_EQ(std::memcmp(Lcdc(2), Pattern(32, 50).data(), 32), 0);
  // Compressed texels in slot 2 put their index data in slot 1's second half.
  EXPECT_EQ(std::memcmp(Lcdc(1) + 0x10000, Pattern(16, 90).data(), 16), 0);
  EXPECT_EQ(std::memcmp(Lcdc(5) + 0x200, Pattern(32, 120).data(), 32), 0);
  EXPECT_EQ(tex->texFlag & 1, 1);
  // Material 0: "wood" at 0x1000 OR'ed in once, same width: magnification 1.
  EXPECT_EQ(Mat(f, 0)->texImageParam, 0x40000000u | (0x200 + 0x1C000004u));
  EXPECT_EQ(Mat(f, 0)->magW, 4096);
  // Material 1 gets "wood" and then "rock" (compressed key at 0x40000): both OR'ed.
  EXPECT_EQ(Mat(f, 1)->texImageParam, 0x40000000u | (0x200 + 0x1C000004u) | (0x8000 + 0x14000000u));
  EXPECT_EQ(Mat(f, 1)->magW, 8192);
  EXPECT_EQ(Mat(f, 1)->magH, 4096);
  // Palette "warm" at offset 2 of a 16-colour key at 0x200: (0x200 >> 4) + 1.
  EXPECT_EQ(Mat(f, 0)->texPlttBase, 0x21);

  // A second bind skips the bound entries.
  EXPECT_EQ(QVS_G3dBindMdlTex(FirstModel(f), tex), 1);
  EXPECT_EQ(Mat(f, 0)->texImageParam, 0x40000000u | (0x200 + 0x1C000004u));
  EXPECT_EQ(QVS_G3dForceBindMdlTex(FirstModel(f), tex, 0, 0), 0);

  QVS_G3dReleaseMdlTex(FirstModel(f));
  QVS_G3dReleaseMdlPltt(FirstModel(f));
  EXPECT_EQ(Mat(f, 0)->texImageParam, 0x40000000u & 0xC00F0000u);
  EXPECT_EQ(Mat(f, 0)->texPlttBase, 0x21);  // palette bases stay
  EXPECT_EQ(QVS_G3dForceBindMdlTex(FirstModel(f), tex, 0, 0), 1);
  EXPECT_EQ(QVS_G3dForceBindMdlPltt(FirstModel(f), tex, 0, 1), 0);  // no such palette
}

TEST_F(G3dTex, AFailedPaletteAllocationFreesBothTextureKeys) {
  Bytes f = File();
  g_failPltt = true;
  std::memset(Lcdc(0) + 0x1000, 0, 64);
  EXPECT_EQ(QVS_G3dResDefaultSetup(f.data()), 0);
  ASSERT_EQ(g_freed.size(), 2u);
  EXPECT_TRUE(QVS_GfdGetTexKey4x4Flag(g_freed[0]));  // compressed first
  EXPECT_FALSE(QVS_GfdGetTexKey4x4Flag(g_freed[1]));
  EXPECT_EQ(Lcdc(0)[0x1000], 0);
  EXPECT_EQ(Mat(f, 0)->texImageParam, 0x40000000u);
}

TEST_F(G3dTex, MissingNamesAndPalettes) {
  Bytes f = File(false, true);
  G3dTextureBlock *tex = QVS_G3dGetTex((const G3dRes *)f.data());
  ASSERT_EQ(QVS_G3dResDefaultSetup(f.data()), 1);  // no palette key asked for
  EXPECT_EQ(tex->plttKey, 0u);
  EXPECT_EQ(std::memcmp(Lcdc(0) + 0x1000, Pattern(64, 1).data(), 64), 0);
  EXPECT_EQ(Mat(f, 0)->texImageParam, 0x40000000u);  // "gone" is not in the block
  EXPECT_EQ(QVS_G3dBindMdlTex(FirstModel(f), tex), 0);
  EXPECT_EQ(QVS_G3dBindMdlPltt(FirstModel(f), tex), 0);  // no palette dictionary
}

TEST_F(G3dTex, SetupBySignature) {
  Bytes btx = Btx0({{"wood", 0x1C000004, 8 | 8 << 11}}, [] {
    TexData d;
    d.images = Pattern(64, 3);
    return d;
  }());
  EXPECT_EQ(QVS_G3dResDefaultSetup(btx.data()), 1);
  EXPECT_EQ(std::memcmp(Lcdc(0) + 0x1000, Pattern(64, 3).data(), 64), 0);
  for (u32 sig : {G3D_SIG_BCA0, G3D_SIG_BMA0, G3D_SIG_BTA0, G3D_SIG_BTP0, G3D_SIG_BVA0}) {
    Bytes a = AnimFile(sig, {{"x"}});
    EXPECT_EQ(QVS_G3dResDefaultSetup(a.data()), 1);
  }
  Bytes other = AnimFile(G3dSignature('B', 'X', 'Y', '0'), {{"x"}});
  EXPECT_EQ(QVS_G3dResDefaultSetup(other.data()), 0);
}

}  // namespace
