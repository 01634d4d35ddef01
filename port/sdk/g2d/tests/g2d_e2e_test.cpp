// From resource files to the simulated OAM, palette and OBJ VRAM: unpack,
// load through proxies, animate, render onto the main 2D surface through an
// OAM manager, apply; then the frame's video state through the capture into
// the video core, drawn and written as a picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "g2d/g2d_render.h"
#include "g2d_fixture.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "vcore/vcore.h"
#include "video/soft/tests/vcore_frame_testing.h"
#include "testsupport/machine_fixture.h"
#include "testsupport/temp_folder.h"

using namespace g2dfix;

namespace {

G2dOamManager gOam;
BOOL EnterObj(const GXOamAttr *o, u16 affine, BOOL) { return QVS_G2dEntryOamManagerOamWithAffineIdx(&gOam, o, affine); }
u16 EnterAffine(const MTX_Mtx22 *m) { return QVS_G2dEntryOamManagerAffine(&gOam, m); }

class G2dEndToEnd : public MachineMemoryTest {
 protected:
  void TearDown() override { WIN_G2dResetUnpacked(); }
};

TEST_F(G2dEndToEnd, FilesToOamPaletteAndObjVram) {
  std::vector<u8> pixels = Pattern(4 * 32, 5);  // four 16-colour characters
  std::vector<u8> colours = Pattern(64, 11);  // two 16-colour palettes
  // Cell 0: one 16x16 object at (-8,-8), name 0, palette 0; cell 1: the same
  // with palette 1.
  File image = Build({Char(2, 2, 3, 0x100010, pixels)});
  File pltt = Build({Pltt(3, 0, colours)});
  File cells = Build({Cebk({{0, {{0x00F8, 0x41F8, 0x0000}}}, {0, {{0x00F8, 0x41F8, 0x1000}}}})});
  File anims = Build({Abnk({{0, 2, 0, {{Idx(0), 2}, {Idx(1), 2}}}})});
  G2dCharacterData *chr;
  G2dPaletteData *pal;
  G2dCellDataBank *bank;
  G2dAnimBank *anim;
  ASSERT_TRUE(QVS_G2dGetUnpackedCharacterData(image.data(), &chr));
  ASSERT_TRUE(QVS_G2dGetUnpackedPaletteData(pltt.data(), &pal));
  ASSERT_TRUE(QVS_G2dGetUnpackedCellBank(cells.data(), &bank));
  ASSERT_TRUE(QVS_G2dGetUnpackedAnimBank(anims.data(), &anim));

  // Engine A on the upper screen showing objects, bank B as its OBJ VRAM,
  // a grey backdrop.
  GX_SetPower(0x20E);
  GXi_PowerLCD(TRUE);
  GX_SetDispSelect(1);
  GX_SetBankForOBJ(GX_VRAM_B);
  GX_SetGraphicsMode(1, 0, 0);
  GX_DispOn();
  GX_SetVisiblePlane(0x10);
  const u16 backdrop = 0x4210;
  std::memcpy(s_HW_BG_PLTT, &backdrop, 2);

  G2dImageProxy ip;
  G2dPaletteProxy pp;
  QVS_G2dInitImageProxy(&ip);
  QVS_G2dInitImagePaletteProxy(&pp);
  QVS_G2dLoadImage1DMapping(chr, 0x4000, G2D_VRAM_TYPE_2DMAIN, &ip);
  QVS_G2dLoadPalette(pal, 0, G2D_VRAM_TYPE_2DMAIN, &pp);

  G2dCellAnimation ca;
  QVS_G2dInitCellAnimation(&ca, QVS_G2dGetAnimSequenceByIdx(anim, 0), bank);
  QVS_G2dInitOamManagerModule();
  ASSERT_TRUE(QVS_G2dGetNewOamManagerInstance(&gOam, 0, 8, 0, 2, G2D_OAMTYPE_MAIN));
  G2dRenderer r;
  G2dRenderSurface s;
  QVS_G2dInitRenderer(&r);
  QVS_G2dInitRenderSurface(&s);
  s.type = G2D_SURFACETYPE_MAIN2D;
  s.viewRect.sizeView = {256 * 4096, 192 * 4096};
  s.pFuncOamRegister = EnterObj;
  s.pFuncOamAffineRegister = EnterAffine;
  QVS_G2dAddRendererTargetSurface(&r, &s);
  QVS_G2dSetRendererImageProxy(&r, &ip, &pp);

  for (int frame = 0; frame < 3; frame++) {
    QVS_G2dTickCellAnimation(&ca, 4096);
    QVS_G2dBeginRendering(&r);
    QVS_G2dPushMtx();
    QVS_G2dTranslate(128 * 4096, 96 * 4096, 0);
    QVS_G2dDrawCellAnimation(&ca);
    QVS_G2dPopMtx();
    QVS_G2dEndRendering();
    QVS_G2dApplyOamManagerToHW(&gOam);
    QVS_G2dResetOamManagerBuffer(&gOam);
  }

  // After three ticks the animation shows cell 1: palette 1, centred.
  const u16 *oam = (const u16 *)s_HW_OAM;
  EXPECT_EQ(oam[0], 96 - 8);
  EXPECT_EQ(oam[1], 0x4000 | (128 - 8));
  EXPECT_EQ(oam[2], 0x1000 | (0x4000 >> 6));  // palette 1, name past the image's base
  EXPECT_EQ(oam[4], 192);  // the next slot hidden
  EXPECT_EQ(std::memcmp(s_HW_OBJ_PLTT, colours.data(), colours.size()), 0);
  EXPECT_EQ(std::memcmp(s_HW_OBJ_VRAM + 0x4000, pixels.data(), pixels.size()), 0);
  EXPECT_EQ(GX_GetOBJVRamModeChar(), 0x100010u);

  // The same state as the frame capture hands it to a renderer.
  const std::vector<u8> rgba = vcoretest::CapturedFrameRgba();
  ASSERT_EQ(rgba.size(), VC_PIXELS * 8u);
  ASSERT_EQ(vcore_write_png((PictureFolder("g2d") + "/e2e_cell.png").c_str(), rgba.data(), 256, 384), 0);

  // The upper screen: the backdrop, and the 16x16 object at (120, 88) made of
  // the four characters in 1D order, low nibble first; index 0 is clear and
  // the colours come from palette 1.
  auto rgb8 = [](u16 c) {
    auto up = [](u32 c5) { return (u32)(c5 << 3 | c5 >> 3); };  // 5 bits widened through 6
    return up(c & 31) | up((c >> 5) & 31) << 8 | up((c >> 10) & 31) << 16;
  };
  auto want = [&](int x, int y) {
    const int px = x - 120, py = y - 88;
    if (px < 0 || px >= 16 || py < 0 || py >= 16) return rgb8(backdrop);
    const u8 b = pixels[((py / 8) * 2 + px / 8) * 32 + (py % 8) * 4 + (px % 8) / 2];
    const u32 index = px & 1 ? b >> 4 : b & 15;
    if (!index) return rgb8(backdrop);
    return rgb8((u16)((colours[32 + index * 2] | colours[33 + index * 2] << 8) & 0x7FFF));
  };
  int wrong = 0;
  for (int y = 0; y < 192; y++)
    for (int x = 0; x < 256; x++) {
      const u8 *p = &rgba[(y * 256 + x) * 4];
      const u32 got = p[0] | p[1] << 8 | p[2] << 16;
      if (got != want(x, y) && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got;
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
