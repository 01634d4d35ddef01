// From a model file to the geometry engine's answers: materials faded in
// the file, the global state flushed through staging, and the results read
// back from the real handler.
#include <gtest/gtest.h>

#include <filesystem>

#include "g3d/g3d_glb.h"
#include "g3d/g3d_mdl.h"
#include "g3d/g3d_staging.h"
#include "g3d_record.h"
#include "g3d_resfix.h"
#include "gx/g3x.h"
#include "testsupport/machine_fixture.h"
#include "testsupport/temp_folder.h"
#include "g3d_drawfix.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_tex.h"
#include "gx/gx_vram.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "vcore/vcore.h"
#include "video/soft/tests/vcore_frame_testing.h"
#include "host/host_services.h"

namespace {

class G3dEndToEnd : public MachineMemoryTest {
protected:
  void TearDown() override { PORT_QvsReset(); }
};

TEST_F(G3dEndToEnd, AModelFadesAndTheStateReachesTheGeometry) {
  std::vector<g3dfix::Material> mats;
  for (int i = 0; i < 20; i++) mats.push_back({"body" + std::to_string(i)});
  g3dfix::Bytes file = g3dfix::Bmd0({{"hero", {"root", "head"}, mats}}, {{"skin", 0x1C000000, 0x00400040}});
  const G3dRes *res = (const G3dRes *)file.data();
  ASSERT_EQ(res->signature, G3D_SIG_BMD0);
  const G3dModelSet *set = QVS_G3dGetMdlSet(res);
  const G3dResName hero = g3dfix::Name("hero");
  const u32 *at = (const u32 *)QVS_G3dGetResDataByName(&set->dict, &hero);
  ASSERT_NE(at, nullptr);
  G3dModel *mdl = (G3dModel *)((u8 *)set + *at);
  ASSERT_NE(QVS_G3dGetTex(res), nullptr);

  const G3dResName body13 = g3dfix::Name("body13");
  const int i13 = QVS_G3dGetResDictIdxByName(&QVS_G3dGetMat(mdl)->dict, &body13);
  ASSERT_EQ(i13, 13);
  QVS_G3dMdlSetMdlAlphaAll(mdl, 16);
  QVS_G3dMdlSetMdlAlpha(mdl, (u32)i13, 4);
  for (u32 i = 0; i < 20; i++) EXPECT_EQ(QVS_G3dMdlGetMdlAlpha(mdl, i), i == 13 ? 4 : 16) << i;

  QVS_G3dInit();
  MTX_Mtx44 p;
  MTX_Identity44_(&p);
  p.m[0][0] = 8192;
  QVS_G3dGlbSetProjectionMtx(&p);
  const VEC_Vec t{4096, 0, 0};
  QVS_G3dGlbSetBaseTrans(&t);
  G3dSeenClear();
  QVS_G3dGlbFlushP();
  EXPECT_TRUE(G3dSeenMessages().empty());  // staged until something reads

  MTX_Mtx44 clip;
  ASSERT_EQ(G3X_GetClipMtx(&clip), 0);
  ASSERT_EQ(G3dSeenMessages().size(), 1u);
  EXPECT_EQ(G3dSeenMessages()[0].words.size(), 63u);
  EXPECT_EQ(clip.m[0][0], 8192);
  EXPECT_EQ(clip.m[3][0], 8192);
  EXPECT_EQ(clip.m[3][3], 4096);

  const u32 xyz[2] = {0x0800u | (0x1000u << 16), 0};  // (0.5, 1, 0)
  QVS_G3dGeBufferOP_N(0x71, xyz, 2);
  VEC_Vec r;
  FX_fx32 w;
  ASSERT_EQ(G3X_GetPositionTestResult(&r, &w), 0);
  EXPECT_EQ(r.x, 2 * (2048 + 4096));
  EXPECT_EQ(r.y, 4096);
  EXPECT_EQ(r.z, 0);
  EXPECT_EQ(w, 4096);
}

}  // namespace

namespace {

using namespace g3dfix;

// The capture keeps the frame's 3D words only for a renderer: the host
// services say there is one before the capture first looks.
const bool sRendererInstalled = [] {
  HostServices s = PORT_HostServices();
  s.HasFrameRenderer = [] { return 1; };
  PORT_InstallHostServices(s);
  return true;
}();

class G3dModelEndToEnd : public DrawTest {};

// A two-node model with one textured material, a triangle drawn at the root
// and again at a billboard node one unit along x, set up from a texture
// file with one 8x8 image.
TEST_F(G3dModelEndToEnd, SetupThenDrawGivesTheExpectedWords) {
  GX_SetBankForTex(GX_VRAM_A);
  GX_SetBankForTexPltt(GX_VRAM_F);
  QVS_GfdInitFrmTexVramManager(1, TRUE);
  QVS_GfdInitFrmPlttVramManager(0x2000, TRUE);
  TexData d;
  d.images = Pattern(32, 5);  // 8x8 at 4 bits
  Bytes btx = Btx0({{"wood", 0x0C900000, 8 | 8 << 11}}, d);
  ASSERT_EQ(QVS_G3dResDefaultSetup(btx.data()), 1);
  const G3dTextureBlock *tex = QVS_G3dGetTex((const G3dRes *)btx.data());

  Model m("hero", {"root", "arm"});
  Material skin("skin");
  skin.polyAttr = 0x001F00C0;
  skin.origWidth = skin.origHeight = 8;
  m.materials = {skin};
  m.texBinds = {{"wood", {0}}};
  const std::vector<u32> tri{0x23232340, 0, 0x00000000, 0, 0x00001000, 0, 0x10000000, 0, 0x00000041};
  m.shapes = {{"tri", tri}};
  m.nodeData = {{0x7}, {0x6, 4096, 0, 0}};  // the arm: translation (1, 0, 0)
  m.sbc = {2, 0, 1, 6, 0, 0, 0, 4, 0, 5, 0, 2, 1, 1, 6, 1, 0, 0, 7, 1, 5, 0, 1};
  Bytes file = Bmd0({m});
  G3dModel *mdl = FirstModel(file);
  ASSERT_EQ(QVS_G3dBindMdlTex(mdl, tex), 1);

  G3_MtxMode(0);
  G3_Identity();
  G3_MtxMode(2);
  G3_Identity();
  QVS_G3dRenderObj obj;
  QVS_G3dRenderObjInit(&obj, mdl);
  G3dSeenClear();
  QVS_G3dDraw(&obj);
  const std::vector<u32> got = ListWords();

  const u32 image = 0x0C900000u + (QVS_GfdGetTexKeyAddr(tex->texKey) >> 3);
  std::vector<u32> want{0x00293130, 0x4210C210, 0x4210C210, 0x001F00C0, 0x2B2A, image, 0};
  want.insert(want.end(), tri.begin(), tri.end());
  for (u32 w : {0x1Cu, 4096u, 0u, 0u, 0x00151110u, 0u, 0u, 0x1B171012u, 1u, 2u, 4096u, 0u, 0u, 0u, 4096u, 0u, 0u,
                0u, 4096u, 4096u, 0u, 0u, 4096u, 4096u, 4096u})
    want.push_back(w);
  want.insert(want.end(), tri.begin(), tri.end());
  EXPECT_EQ(got, want);

  MTX_Mtx44 clip;
  ASSERT_EQ(G3X_GetClipMtx(&clip), 0);
  EXPECT_EQ(clip.m[3][0], 4096);
  EXPECT_EQ(clip.m[0][0], 4096);

  // The frame as the software video core draws it: engine A on the upper
  // screen shows BG0 as 3D over a grey backdrop; the texture's palette goes
  // where the material's palette base (0) points. Every vertex has texture
  // coordinate 0, so the whole triangle is texel (0, 0): index 5, the low
  // nibble of the pattern's first byte.
  GX_SetPower(0x20E);
  GXi_PowerLCD(TRUE);
  GX_SetDispSelect(1);
  GX_SetGraphicsMode(1, 0, 1);
  GX_DispOn();
  GX_SetVisiblePlane(0x01);
  const u16 backdrop = 0x4210;
  std::memcpy(s_HW_BG_PLTT, &backdrop, 2);
  u16 pltt[16] = {};
  pltt[5] = 31 | 10 << 5;  // red 31, green 10, blue 0
  GX_BeginLoadTexPltt();
  GX_LoadTexPltt(pltt, 0, sizeof pltt);
  GX_EndLoadTexPltt();
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_SwapBuffers(0, 0);

  const std::vector<u8> rgba = vcoretest::CapturedFrameRgba();
  ASSERT_EQ(rgba.size(), VC_PIXELS * 8u);
  ASSERT_EQ(vcore_write_png((PictureFolder("g3d") + "/e2e_model.png").c_str(), rgba.data(), 256, 384), 0);

  // The root's triangle (0,0)-(1,0)-(0,1) under identity matrices covers
  // (128,96)-(256,96)-(128,0); the billboard's copy one unit along x lies
  // wholly right of the screen. Inside, the texel modulates the material's
  // diffuse colour (16, 16, 16), each 6-bit channel ((v + 1)(t + 1) - 1) >> 6
  // with v = 33: red 63 -> 33, green 21 -> 11, blue 0 -> 0.
  auto at = [&](int x, int y) {
    const u8 *p = &rgba[(y * 256 + x) * 4];
    return (u32)(p[0] | p[1] << 8 | p[2] << 16);
  };
  auto up6 = [](u32 v6) { return v6 << 2 | v6 >> 4; };
  const u32 shaded = up6(33) | up6(11) << 8 | up6(0) << 16;
  auto up5 = [](u32 c5) { return (u32)(c5 << 3 | c5 >> 3); };
  const u32 grey = up5(16) | up5(16) << 8 | up5(16) << 16;
  struct Spot {
    int x, y;
    u32 want;
  } spots[] = {{140, 90, shaded}, {129, 5, shaded}, {240, 94, shaded}, {170, 60, shaded},
               {100, 50, grey},   {140, 120, grey}, {220, 20, grey},   {250, 150, grey}};
  for (const Spot &s : spots) EXPECT_EQ(at(s.x, s.y), s.want) << std::hex << s.x << "," << s.y;
}

}  // namespace
