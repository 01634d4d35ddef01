// Joint scale inheritance by scaling rule and the texture matrices by mode,
// against hand-computed tables.
#include <gtest/gtest.h>

#include "g3d_drawfix.h"

namespace {

using namespace g3dfix;

class G3dSrt : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    std::memset(&rs_, 0, sizeof rs_);
    // Bit 0 marks node 0 as having scale one, which makes it the neutral root the joint tests hang
    // their nodes under.
    rs_.isScaleCacheOne[0] = 1;
    QVS_G3dRS = &rs_;
  }
  void TearDown() override {
    // The global pointer is cleared first, so the base class does not tear down with it still set.
    QVS_G3dRS = nullptr;
    DrawTest::TearDown();
  }
  G3dRenderState rs_;
};

// s = 2, t = 0.5, sine 0.5, cosine 1, u = 0.25, v = 0.5, W = 16, H = 32:
// rho = 2, sigma = 0.5.
G3dMaterialResult TexInput(u32 flags) {
  // Values are fixed point with 4096 as 1.0. The low three flag bits switch off scale, rotation
  // and translation in turn, so 7 leaves an identity transform.
  G3dMaterialResult r{};
  r.flag = flags | G3D_MATRES_TEXMTX_SET;
  r.scaleS = 8192;
  r.scaleT = 2048;
  r.rotSin = 2048;
  r.rotCos = 4096;
  r.transS = 1024;
  r.transT = 2048;
  r.origWidth = 16;
  r.origHeight = 32;
  r.magW = r.magH = 4096;
  return r;
}

TEST_F(G3dSrt, TextureMatricesFollowTheTables) {
  struct Case {
    u32 mode, flags;
    s32 m00, m01, m10, m11, m30, m31;
  };
  // Translations are in sixteenths of a texel. In mode 0 with flags 6 only the scale acts, and m31
  // is (1 - 0.5) * 32 * 16 = 256, or 1048576 in fixed point. With flags 3 only the translation
  // acts, and m30 is -0.25 * 16 * 16 = -64, or -262144.
  const Case cases[] = {
      {0, 0, 8192, -2048, 2048, 2048, -1048576, 1835008}, {0, 1, 4096, -4096, 1024, 4096, -524288, 1572864},
      {0, 2, 8192, 0, 0, 2048, -524288, 1572864},         {0, 3, 4096, 0, 0, 4096, -262144, 1048576},
      {0, 4, 8192, -2048, 2048, 2048, -524288, 1310720},  {0, 5, 4096, -4096, 1024, 4096, -262144, 524288},
      {0, 6, 8192, 0, 0, 2048, 0, 1048576},               {0, 7, 4096, 0, 0, 4096, 0, 0},
      {2, 0, 8192, 2048, -2048, 2048, -1048576, 851968},  {2, 1, 4096, 4096, -1024, 4096, -262144, 655360},
      {2, 2, 8192, 0, 0, 2048, -1048576, 1048576},        {2, 3, 4096, 0, 0, 4096, -262144, 1048576},
      {2, 4, 8192, 2048, -2048, 2048, 524288, 393216},    {2, 5, 4096, 4096, -1024, 4096, 524288, -262144},
      {2, 6, 8192, 0, 0, 2048, -524288, 524288},          {2, 7, 4096, 0, 0, 4096, 0, 0},
      {3, 0, 8192, 2048, -2048, 2048, 0, 1441792},        {3, 1, 4096, 4096, -1024, 4096, 0, 786432},
      {3, 2, 8192, 0, 0, 2048, -524288, 1572864},         {3, 3, 4096, 0, 0, 4096, -262144, 1048576},
      {3, 4, 8192, 2048, -2048, 2048, 1048576, 1048576},  {3, 5, 4096, 4096, -1024, 4096, 524288, 0},
      {3, 6, 8192, 0, 0, 2048, 0, 1048576},               {3, 7, 4096, 0, 0, 4096, 0, 0},
  };
  for (const Case &c : cases) {
    G3dMaterialResult r = TexInput(c.flags);
    MTX_Mtx44 m;
    QVSi_G3dBuildTexMtx44(c.mode, &r, &m);
    // Only the 2x2 corner and the translation row depend on the inputs; the two diagonal elements
    // checked after the loop are the same for all cases.
    const s32 got[6] = {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
    const s32 want[6] = {c.m00, c.m01, c.m10, c.m11, c.m30, c.m31};
    for (int i = 0; i < 6; i++) EXPECT_EQ(got[i], want[i]) << "mode " << c.mode << " flags " << c.flags << " #" << i;
    EXPECT_EQ(m.m[3][3], 4096);
    EXPECT_EQ(m.m[2][2], 0);
  }
}

TEST_F(G3dSrt, MagnificationAndEqualSidesAndTheSends) {
  // Maya, flags 0, with mw = 2 and mh = 0.5: m00, m01, m30 doubled; m10, m11, m31 halved.
  G3dMaterialResult r = TexInput(0);
  r.magW = 8192;
  r.magH = 2048;
  MTX_Mtx44 m;
  QVSi_G3dBuildTexMtx44(0, &r, &m);
  EXPECT_EQ(m.m[0][0], 16384);
  EXPECT_EQ(m.m[0][1], -4096);
  EXPECT_EQ(m.m[3][0], -2097152);
  EXPECT_EQ(m.m[1][0], 1024);
  EXPECT_EQ(m.m[1][1], 1024);
  EXPECT_EQ(m.m[3][1], 917504);

  // W = H: rho = sigma = 1, the off-diagonals are the rotation terms.
  r = TexInput(1);
  // With the 16 by 32 texture this case gives 4096 and -1024, so equal sides show that the aspect
  // factors have dropped out.
  r.origHeight = 16;
  QVSi_G3dBuildTexMtx44(2, &r, &m);
  EXPECT_EQ(m.m[0][1], 2048);
  EXPECT_EQ(m.m[1][0], -2048);

  // A nominal width of 0 divides through the divider, which does not trap.
  r = TexInput(0);
  r.origWidth = 0;
  QVSi_G3dBuildTexMtx44(0, &r, &m);
  // Only an element that does not depend on the width is checked; the point is that the call
  // returns.
  EXPECT_EQ(m.m[3][3], 4096);

  // Xsi leaves the neutral values in the result for later use.
  r = TexInput(7);
  QVSi_G3dBuildTexMtx44(3, &r, &m);
  // TexInput had set 8192, 2048 and 2048 here, so these values can only come from the call.
  EXPECT_EQ(r.scaleS, 4096);
  EXPECT_EQ(r.rotSin, 0);
  EXPECT_EQ(r.transT, 0);

  // Si3d: 4x3 with scale and translation; 15 words, load form.
  r = TexInput(0);
  QVSi_G3dSendTexSRTSi3d(&r);
  std::vector<u32> w = ListWords();
  // One packed word, a mode parameter, twelve matrix words and the closing mode make 15. Both
  // translations are scaled: -0.25 * 2 * 16 * 16 and -0.5 * 0.5 * 32 * 16 are each -128, or
  // -524288 in fixed point.
  const std::vector<u32> si3d{0x00101710, 3, 8192, 0, 0, 0, 2048, 0, 0, 0, 0, (u32)-524288, (u32)-524288, 0, 2};
  EXPECT_EQ(w, si3d);
  G3dSeenClear();
  // Assigning the flag drops the load bit, so the matrix command changes from 0x17 to 0x19, the
  // multiply form. Without the scale, the s translation halves to -262144.
  r.flag = G3D_MATRES_TEXMTX_MULT | G3D_MATRES_SCALE_ONE;
  QVSi_G3dSendTexSRTSi3d(&r);
  w = ListWords();
  ASSERT_EQ(w.size(), 15u);
  EXPECT_EQ(w[0], 0x00101910u);
  EXPECT_EQ((s32)w[11], -16 * 1024 * 16);
  G3dSeenClear();
  r = TexInput(7);
  QVSi_G3dSendTexSRTMaya(&r);
  w = ListWords();
  // The 4x4 form carries sixteen matrix words instead of twelve, hence 19, and the list still ends
  // by setting mode 2.
  ASSERT_EQ(w.size(), 19u);
  EXPECT_EQ(w[0], 0x00101610u);
  EXPECT_EQ(w[1], 3u);
  EXPECT_EQ(w[18], 2u);
}

TEST_F(G3dSrt, MayaCompensationUnderAScaleOneParentIsSkipped) {
  // The bytes after the command are the node, its parent and the flags f.
  const u8 cmd[4] = {6, 1, 0, 1};  // node 1 under node 0, f bit 0
  // Three scale words of 2 are followed by their inverses of 0.5.
  const FX_fx32 data[6] = {8192, 8192, 8192, 2048, 2048, 2048};
  G3dJointResult r{};
  r.flag = G3D_JNTRES_ROT_ZERO | G3D_JNTRES_TRANS_ZERO;
  QVSi_G3dGetJointScaleMaya(&r, data, cmd, 0);
  EXPECT_EQ(r.flag & (G3D_JNTRES_SCALEEX0_ONE | G3D_JNTRES_MAYA_SSC),
            (u32)(G3D_JNTRES_SCALEEX0_ONE | G3D_JNTRES_MAYA_SSC));
  QVSi_G3dSendJointSRTMaya(&r);
  EXPECT_EQ(ListWords(), (std::vector<u32>{0x1B, 8192, 8192, 8192}));

  // Under a parent of scale 2 (f bit 1 kept its inverse) the compensation is sent.
  const u8 parent[4] = {6, 2, 0, 2};
  G3dJointResult p{};
  // The parent has to be processed before the child, whose compensation comes from the inverse
  // kept here.
  QVSi_G3dGetJointScaleMaya(&p, data, parent, 0);
  const u8 child[4] = {6, 3, 2, 1};
  G3dJointResult c{};
  c.flag = G3D_JNTRES_ROT_ZERO | G3D_JNTRES_TRANS_ZERO;
  // The 4 marks the child's own scale as one, so the list below holds the parent's inverse of 0.5
  // and not the 2 in data.
  QVSi_G3dGetJointScaleMaya(&c, data, child, 4);
  EXPECT_EQ(c.flag & G3D_JNTRES_SCALEEX0_ONE, 0u);
  EXPECT_EQ(c.scaleEx0.x, 2048);
  G3dSeenClear();
  QVSi_G3dSendJointSRTMaya(&c);
  EXPECT_EQ(ListWords(), (std::vector<u32>{0x1B, 2048, 2048, 2048}));
}

TEST_F(G3dSrt, Si3dAccumulatesScalesDownTheChain) {
  const FX_fx32 two[6] = {8192, 8192, 8192, 2048, 2048, 2048};
  // The nodes form a chain 0, 1, 2, 3 and must be handled in that order, since each one reads its
  // parent's cache entry.
  const u8 n1[4] = {6, 1, 0, 0}, n2[4] = {6, 2, 1, 0}, n3[4] = {6, 3, 2, 0};
  G3dJointResult r{};
  QVSi_G3dGetJointScaleSi3d(&r, two, n1, 0);
  EXPECT_EQ(r.flag & 0x18u, 0x18u);  // under the scale-one root: nothing to compensate
  r = {};
  QVSi_G3dGetJointScaleSi3d(&r, two, n2, 0);
  const G3dScaleData &e2 = QVS_G3dRSOnGlb.scaleCache[2];
  // Node 2 doubles a parent already at 2, so the cache holds 4 (16384) and its inverse 0.25
  // (1024).
  EXPECT_EQ(e2.s.x, 16384);
  EXPECT_EQ(e2.inv.z, 1024);
  EXPECT_EQ(r.scaleEx0.y, 8192);  // the parent's entry
  EXPECT_EQ(r.scaleEx1.y, 2048);
  r = {};
  QVSi_G3dGetJointScaleSi3d(&r, two, n3, 4);
  // Node 3 adds no scale of its own, so its entry repeats node 2's. Its cache bit still has to
  // stay clear, because the accumulated scale is 4 although its own is one.
  EXPECT_EQ(std::memcmp(&QVS_G3dRSOnGlb.scaleCache[3], &e2, sizeof e2), 0);
  EXPECT_FALSE(G3dBitTest(rs_.isScaleCacheOne, 3));
  EXPECT_TRUE(r.flag & G3D_JNTRES_SCALE_ONE);
}

}  // namespace
