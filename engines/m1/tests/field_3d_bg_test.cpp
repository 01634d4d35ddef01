// The background billboards over the kit's 3D archive: the quad's corners
// lie on the view's edges at its depth, the texture window scrolls and
// scales, and a hidden or textureless billboard draws nothing.
#include "fx/fx.h"
#include "g3d/g3d_glb.h"
#include "m1_g3d_test.h"
#include "m1/field_3d_bg.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_field_3d_bg_test {

constexpr FX_fx32 kOne = 4096;

class BackgroundBillboard : public m1test::KitG3dArchiveTest {
 protected:
  void SetUp() override {
    KitG3dArchiveTest::SetUp();
    blocks_ = QJL_HeapGetAllocationCount(0);
    arc_ = QJL_ArcSysCreateFileHandle(m1kit::kG3dArchive, 0);
    const Field3DBGSetup setup = {256, 192, 100 * kOne, 7, {}};
    bb_ = Field3DBG_CreateBillboard(&setup, 0);
  }
  void TearDown() override {
    Field3DBG_DeleteBillboard(bb_);
    QJL_ArcToolFree(arc_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks_) << "the billboard and its texture are freed";
    KitG3dArchiveTest::TearDown();
  }
  void Load() {
    const Field3DBGTexSetup tex = {(u16)m1kit::kG3dTexture, 5, 5, 1, 0, 3, 0, 20, {}};
    Field3DBG_LoadBillboardTexture(bb_, arc_, &tex, 0);
  }
  QJL_ArcTool *arc_ = nullptr;
  Field3DBG *bb_ = nullptr;
  u16 blocks_ = 0;
};

TEST_F(BackgroundBillboard, ItsCornersLieOnTheViewsEdgesAtItsDepthAndItsTextureScrollsAndScales) {
  EXPECT_EQ(bb_->visible, 1);
  Load();
  ASSERT_TRUE(Field3DBG_IsTextureLoaded(&bb_->texture));
  EXPECT_EQ(bb_->texture.uploadPending, 1) << "until the V-blank";
  Field3DBG_UploadBillboardTexture(bb_);
  EXPECT_EQ(bb_->texture.uploadPending, 0);
  EXPECT_EQ(bb_->alpha, 20);
  Field3DBG_SetBillboardTexOffsetX(bb_, 8);
  Field3DBG_SetBillboardScaleX(bb_, 0x2000);
  // A 4:3 view: m00 = 0.75, m11 = 1.0.
  MTX_Mtx44 projection{};
  projection.m[0][0] = 3072;
  projection.m[1][1] = kOne;
  projection.m[2][3] = -kOne;
  QVS_G3dGlb.prjMtx = projection;
  Field3DBG_DrawBillboard(bb_);
  const Field3DBGQuad &q = bb_->quad;
  EXPECT_EQ(q.x, 0x4000) << "the widest extent becomes 4.0";
  // Scaled back, each corner projects onto the edge: m00 x = depth = w.
  const s64 across = (s64)q.x * q.drawScale / kOne * 3072 / kOne, up = (s64)q.y * q.drawScale / kOne;
  EXPECT_NEAR((double)across, 100.0 * kOne, 64);
  EXPECT_NEAR((double)up, 100.0 * kOne, 64);
  EXPECT_NEAR((double)q.z * q.drawScale / kOne, 100.0 * kOne, 64);
  EXPECT_EQ(q.uL, 8 * kOne) << "scrolled by 8 texels";
  EXPECT_EQ(q.uR, (8 + 256) * kOne);
  EXPECT_EQ(q.vB - q.vT, 192 * kOne);
  EXPECT_EQ(q.texMtx.m[0][0], 0x2000) << "twice across the view";
  EXPECT_EQ(q.texMtx.m[1][1], kOne);
}

TEST_F(BackgroundBillboard, AHiddenOrTexturelessBillboardDrawsNothing) {
  QVS_G3dGlb.prjMtx.m[0][0] = QVS_G3dGlb.prjMtx.m[1][1] = kOne;
  Field3DBG_DrawBillboard(bb_);
  EXPECT_EQ(bb_->quad.drawScale, 0) << "no texture";
  Load();
  Field3DBG_SetBillboardVisible(bb_, 0);
  Field3DBG_DrawBillboard(bb_);
  EXPECT_EQ(bb_->quad.drawScale, 0) << "hidden";
  // A member that is not a texture file loads nothing.
  const Field3DBGTexSetup anim = {(u16)m1kit::kG3dAnim, 5, 5, 1, 0, 3, 0, 31, {}};
  Field3DBG_LoadBillboardTexture(bb_, arc_, &anim, 0);
  EXPECT_FALSE(Field3DBG_IsTextureLoaded(&bb_->texture));
  Field3DBG_DrawBillboard(nullptr);
}

}  // namespace m1_field_3d_bg_test
