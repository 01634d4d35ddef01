// The weather's background quad: its geometry against the projection, its
// texture swapped and freed, and what a draw sends to the 3D engine.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "fx/fx.h"
#include "g3d/g3d_glb.h"
#include "g3d_resfix.h"
#include "g3d_vram_fix.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "romfix/romfix.h"
#include "m2/arc.h"
#include "m2/field_3d_bg.h"
#include "m2/g3d_sys.h"

using namespace QZ_NS;
using romfix::Bytes;

namespace {

// 1.0 in FX_fx32, which keeps 12 fraction bits: 8 * ONE is 0x8000.
constexpr FX_fx32 ONE = 1 << 12;

// Each case gets one billboard 32 by 16 texels at depth 8.0 with polygon id 5, and an archive in
// memory whose members 0 and 1 are valid texture files. No texture is loaded yet, so a case that
// needs one calls Load first.
class Field3DBG : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::StartG3DWithTexVram(7);
    // Two one-texture files: clouds, then haze.
    std::vector<Bytes> members;
    for (u8 fill : {0x11, 0x22}) {
      g3dfix::TexData d;
      d.images.assign(64, fill);
      members.push_back(g3dfix::Btx0({{"sky", 0x1C000004, 8 | 8 << 11}}, d));
    }
    arcBytes_ = romfix::Varc(members);
    arc_ = QJL_ArcSysCreateMemoryHandle(arcBytes_.data(), (u32)arcBytes_.size(), 1);
    const Field3DBGParams params{32, 16, 8 * ONE, 5};
    bb_ = Field3DBG_CreateBillboard(&params, 1);
  }
  void TearDown() override {
    // The billboard goes first, while the archive and the 3D system it was used with still exist.
    Field3DBG_DeleteBillboard(bb_);
    QJL_ArcToolFree(arc_);
    QJL_G3DSysFree();
    M2Test::TearDown();
  }
  void Load(u16 member) {
    // The last value, 20, is the alpha that the load and draw cases look for.
    const Field3DBGTexParams tex{member, 3, 2, 1, 0, 3, 0, 20};
    Field3DBG_LoadBillboardTexture(bb_, arc_, &tex, 1);
  }
  static std::vector<m2test::G3Seen> Sent(u32 type) {
    std::vector<m2test::G3Seen> out;
    for (const auto &m : m2test::G3SeenMessages())
      if (m.type == type) out.push_back(m);
    return out;
  }
  Bytes arcBytes_;
  QJL_ArcTool *arc_ = nullptr;
  Field3DBGBillboard *bb_ = nullptr;
};

TEST_F(Field3DBG, TheQuadCoversTheViewAtItsDepthWithSmallVertices) {
  struct Case {
    FX_fx32 p00, p11, depth;
    FX_fx32 scale, hw, hh, d;
  } cases[] = {
      {ONE, ONE, 8 * ONE, 2 * ONE, 4 * ONE, 4 * ONE, 4 * ONE},       // the halves lead
      {4 * ONE, 8 * ONE, 16 * ONE, 4 * ONE, ONE, ONE / 2, 4 * ONE},          // the depth leads
  };
  for (const Case &c : cases) {
    bb_->depth = c.depth;
    MTX_Mtx44 proj{};
    proj.m[0][0] = c.p00;
    proj.m[1][1] = c.p11;
    Field3DBG_CalcQuadGeometry(bb_, &proj);
    EXPECT_EQ(bb_->quad.vertexScale, c.scale);
    EXPECT_EQ(bb_->quad.halfWidth, c.hw);
    EXPECT_EQ(bb_->quad.halfHeight, c.hh);
    EXPECT_EQ(bb_->quad.depth, c.d);
    EXPECT_EQ(FX_Mul(bb_->quad.halfWidth, c.scale), FX_Div(c.depth, c.p00)) << "fills the view";
  }
}

TEST_F(Field3DBG, OffsetsScrollAndScaleReachOnlyTheTextureCoordinates) {
  Load(0);
  MTX_Mtx44 proj{};
  proj.m[0][0] = proj.m[1][1] = ONE;
  Field3DBG_SetBillboardTexOffsetX(bb_, 3);
  Field3DBG_SetBillboardTexOffsetY(bb_, -2);
  // The scale is set after Load because a load puts it back to 1.0.
  Field3DBG_SetBillboardScaleX(bb_, 2 * ONE);
  Field3DBG_CalcQuadGeometry(bb_, &proj);
  EXPECT_EQ(bb_->quad.s0, 3 * ONE);
  // The offset plus the billboard's size in texels: 3 + 32 = 35 across, and below -2 + 16 = 14
  // down.
  EXPECT_EQ(bb_->quad.s1, 35 * ONE);
  EXPECT_EQ(bb_->quad.t0, -2 * ONE);
  EXPECT_EQ(bb_->quad.t1, 14 * ONE);
  EXPECT_EQ(bb_->quad.texMtx.m[0][0], 2 * ONE) << "the texture is scaled";
  EXPECT_EQ(bb_->quad.texMtx.m[1][1], ONE);
  EXPECT_EQ(bb_->quad.halfWidth, 4 * ONE) << "the rectangle is not";
}

TEST_F(Field3DBG, ALoadResetsTheLookAndASecondLoadFreesTheFirst) {
  Field3DBG_SetBillboardScaleX(bb_, 3 * ONE);
  Field3DBG_SetBillboardTexOffsetX(bb_, 7);
  bb_->rotation = 0x4000;
  Load(0);
  ASSERT_TRUE(bb_->texture.loaded);
  EXPECT_TRUE(bb_->texture.vramResident);
  EXPECT_EQ(bb_->scaleX, ONE);
  EXPECT_EQ(bb_->rotation, 0);
  EXPECT_EQ(bb_->texOffsetX, 7) << "offsets are kept";
  EXPECT_EQ(bb_->alpha, 20);
  Field3DBG_ReleaseBillboardTextureVram(bb_);
  EXPECT_FALSE(bb_->texture.vramResident) << "uploaded once";
  // Read now, because the second load frees this resource, and the key is needed afterwards to
  // recognise what was freed.
  const u32 firstKey = QJL_G3DResGetTexVRAMHandle(bb_->texture.res);
  ASSERT_NE(firstKey, 0u);
  // Releasing after the upload clears vramResident but gives back no texture memory; that happens
  // at the next load or at the free.
  EXPECT_TRUE(m2test::gTexVram().freed.empty());
  Load(1);
  EXPECT_TRUE(bb_->texture.vramResident);
  EXPECT_EQ(m2test::gTexVram().freed, (std::vector<u32>{firstKey}));
  EXPECT_TRUE(bb_->texture.loaded);
  Field3DBG_ReleaseBillboardTextureVram(bb_);
  Field3DBG_FreeBillboardTexture(bb_);
  EXPECT_FALSE(bb_->texture.loaded);
  EXPECT_EQ(m2test::gTexVram().freed.size(), 2u);
  // A member that is no 3D file leaves the billboard without a texture.
  Load(9);
  EXPECT_FALSE(bb_->texture.loaded);
}

TEST_F(Field3DBG, DrawsOneQuadOnlyWhenVisibleWithATexture) {
  enum : u32 { TEXCOORD = 20, VTX = 23, POLYGON_ATTR = 28 };
  QVS_G3dGlb.prjMtx = MTX_Mtx44{};
  QVS_G3dGlb.prjMtx.m[0][0] = QVS_G3dGlb.prjMtx.m[1][1] = ONE;
  // Counting starts here. The hidden draw adds no vertices, so the four found later belong to the
  // one visible draw.
  m2test::G3SeenMessages().clear();
  Field3DBG_DrawBillboard(bb_);
  EXPECT_TRUE(m2test::G3SeenMessages().empty()) << "no texture, nothing drawn";
  Load(0);
  Field3DBG_SetBillboardVisible(bb_, 0);
  Field3DBG_DrawBillboard(bb_);
  EXPECT_TRUE(Sent(VTX).empty()) << "invisible";
  Field3DBG_SetBillboardVisible(bb_, 1);
  Field3DBG_DrawBillboard(bb_);
  const auto vtx = Sent(VTX);
  ASSERT_EQ(vtx.size(), 4u);
  // (-w, h, -d) first: 4.0 each after the vertex scale of 2.0.
  s16 v[3];
  // The three coordinates lie packed as 16-bit halves from the first word on, so they are copied
  // out as s16 to keep their signs.
  std::memcpy(v, vtx[0].words.data(), sizeof v);
  EXPECT_EQ(v[0], -4 * ONE);
  EXPECT_EQ(v[1], 4 * ONE);
  EXPECT_EQ(v[2], -4 * ONE);
  ASSERT_EQ(Sent(TEXCOORD).size(), 4u);
  const auto attr = Sent(POLYGON_ATTR);
  ASSERT_EQ(attr.size(), 1u);
  // Alpha 20 from the texture's parameters sits at bit 16 and polygon id 5 from the billboard's at
  // bit 24.
  EXPECT_EQ(attr[0].words[0], (2u << 6) | (20u << 16) | (5u << 24) | 0x8000u);
}

}  // namespace
