// The 3D scene manager over the kit's 3D archive; dual-screen 3D, screen
// textures and the draw with the capture camera.
#include <cstring>
#include <string>

#include "base/qz_sanitize.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_glb.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m1_g3d_test.h"
#include "m1_test.h"
#include "m1/g3d_dual.h"
#include "m1/g3d_mgr.h"
#include "m1/g3d_sys.h"
#include "m1kit.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_g3d_mgr_test {

enum : HeapID { HEAP = 0 };

QJL_G3DSceneRes Arc(u16 member) {
  QJL_G3DSceneRes r{};
  r.arcId = m1kit::kG3dArchive;
  r.dataId = member;
  r.kind = G3D_SCENE_RES_ARCSYS;
  return r;
}

class G3DMgrTest : public m1test::KitG3dArchiveTest {
 protected:
  void SetUp() override {
    KitG3dArchiveTest::SetUp();
    blocks_ = QJL_HeapGetAllocationCount(HEAP);
    mgr_ = QJL_G3DMgrCreate(8, 6, HEAP);
  }
  void TearDown() override {
    QJL_G3DMgrFree(mgr_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(HEAP), blocks_) << "everything the manager made is given back";
    KitG3dArchiveTest::TearDown();
  }
  QJL_G3DMgr *mgr_ = nullptr;
  u16 blocks_ = 0;
};

TEST_F(G3DMgrTest, ScenesGoAfterTheSlotBeforeAndReuseTheLowest) {
  const QJL_G3DSceneRes res3[] = {Arc(m1kit::kG3dModel), Arc(m1kit::kG3dTexture), Arc(m1kit::kG3dAnim)};
  const QJL_G3DSceneAnm anms[] = {{2, 0}, {QJL_G3D_SCENE_NO_ANM, 0}};
  const QJL_G3DSceneActor actors2[] = {{0, 0, 1, anms, 2}, {0, 1, 1, nullptr, 0}};
  const QJL_G3DScene a = {res3, 3, actors2, 2};
  const QJL_G3DSceneRes res2[] = {Arc(m1kit::kG3dModelTex), Arc(m1kit::kG3dAnim)};
  const QJL_G3DSceneActor actors1[] = {{0, 0, 0, nullptr, 0}};
  const QJL_G3DScene b = {res2, 2, actors1, 1};

  EXPECT_EQ(QJL_G3DMgrNewScene(mgr_, &a), 0);
  EXPECT_EQ(QJL_G3DMgrGetSceneFirstActorIdx(mgr_, 0), 0);
  ASSERT_EQ(QJL_G3DMgrNewScene(mgr_, &b), 1);
  EXPECT_EQ(QJL_G3DMgrGetSceneFirstActorIdx(mgr_, 1), 2);
  EXPECT_EQ(QJL_G3DSceneGetNodeActorCount(mgr_, 1), 1);
  EXPECT_EQ(mgr_->scenes[1].firstRes, 3);
  EXPECT_EQ(QJL_G3DMgrGetResource(mgr_, 3)->kind, QJL_G3D_RES_KIND_MDL_TEX);
  // The texture file is uploaded once for both actors that use it.
  EXPECT_EQ(m1test::Keys().texTaken.size(), 2u);  // the texture file, then scene 1's own model
  QJL_G3DActor *first = QJL_G3DMgrGetActor(mgr_, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(QJL_G3DActorGetAnm(first, 0), nullptr);
  EXPECT_EQ(QJL_G3DActorGetAnm(first, 1), nullptr);  // resource index 255
  EXPECT_FALSE(QJL_G3DActorBindAnm(first, 1));
  // Both actors name model set 0: in the normal load the second one gets
  // a private copy.
  EXPECT_EQ(mgr_->actorCopies[1], 1);
  EXPECT_NE(QJL_G3DMgrGetActor(mgr_, 1)->mdl->mdlRes, QJL_G3DMgrGetResource(mgr_, 0));

  // Slot 0 freed while slot 1 is loaded: the next scene goes there, at 0.
  QJL_G3DMgrDeleteScene(mgr_, 0);
  EXPECT_EQ(mgr_->scenes[0].firstRes, QJL_G3D_SCENE_NONE);
  EXPECT_EQ(QJL_G3DMgrNewScene(mgr_, &a), 0);
  EXPECT_EQ(mgr_->scenes[0].firstRes, 0);
  EXPECT_EQ(QJL_G3DMgrGetSceneFirstActorIdx(mgr_, 0), 0);
  QJL_G3DMgrDeleteScene(mgr_, 0);
  QJL_G3DMgrDeleteScene(mgr_, 1);
  QJL_G3DMgrDeleteScene(mgr_, 1);  // a free slot: nothing
  EXPECT_EQ(m1test::Keys().texFreed.size(), m1test::Keys().texTaken.size());
}

TEST_F(G3DMgrTest, PrivateCopiesAgainstSharedResourcesAndTheFlagsOfAnEarlierScene) {
  // Two actors on the model set with its own textures.
  const QJL_G3DSceneRes res[] = {Arc(m1kit::kG3dModelTex)};
  const QJL_G3DSceneActor actors[] = {{0, 0, 0, nullptr, 0}, {0, 0, 0, nullptr, 0}};
  const QJL_G3DScene s = {res, 1, actors, 2};
  ASSERT_EQ(QJL_G3DMgrNewScene(mgr_, &s), 0);
  QJL_G3DActor *a0 = QJL_G3DMgrGetActor(mgr_, 0), *a1 = QJL_G3DMgrGetActor(mgr_, 1);
  EXPECT_EQ(a0->mdl->mdlRes, QJL_G3DMgrGetResource(mgr_, 0));
  EXPECT_NE(a1->mdl->mdlRes, a0->mdl->mdlRes);
  EXPECT_EQ(mgr_->actorCopies[0], 0);
  EXPECT_EQ(mgr_->actorCopies[1], 1);
  EXPECT_EQ(m1test::Keys().texTaken.size(), 2u);  // the copy's textures are uploaded on their own
  QJL_G3DMgrDeleteScene(mgr_, 0);
  EXPECT_EQ(m1test::Keys().texFreed.size(), 2u);  // each once
  EXPECT_EQ(m1test::Keys().plttFreed.size(), 2u);

  // The fast load shares: one resource, one upload, and no flags left by
  // the scene before in the same actor entries.
  m1test::UseRecordedVram();
  ASSERT_EQ(QJL_G3DMgrNewSceneFast(mgr_, &s), 0);
  EXPECT_EQ(mgr_->actorCopies[1], 0);
  EXPECT_EQ(QJL_G3DMgrGetActor(mgr_, 0)->mdl->mdlRes, QJL_G3DMgrGetActor(mgr_, 1)->mdl->mdlRes);
  EXPECT_EQ(m1test::Keys().texTaken.size(), 1u);
  QJL_G3DMgrDeleteScene(mgr_, 0);
  EXPECT_EQ(m1test::Keys().texFreed.size(), 1u);

  // From an open archive: the descriptions' archive and type are not read.
  QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(m1kit::kG3dArchive, HEAP);
  QJL_G3DSceneRes odd = Arc(m1kit::kG3dModelTex);
  odd.arcId = 77;
  odd.kind = 9;
  const QJL_G3DScene t = {&odd, 1, actors, 2};
  ASSERT_EQ(QJL_G3DMgrNewSceneFastEx(mgr_, &t, tool), 0);
  EXPECT_NE(QJL_G3DMgrGetActor(mgr_, 1), nullptr);
  QJL_G3DMgrDeleteScene(mgr_, 0);
  QJL_ArcToolFree(tool);
}

TEST_F(G3DMgrTest, EntriesPastTheManagersCountsAreRefused) {
  const QJL_G3DSceneRes res[] = {Arc(1), Arc(1), Arc(1), Arc(1), Arc(1)};
  const QJL_G3DSceneActor actors[] = {{0, 0, 0, nullptr, 0}};
  const QJL_G3DScene five = {res, 5, actors, 1};
  const QJL_G3DScene one = {res, 1, actors, 1};
  ASSERT_EQ(QJL_G3DMgrNewScene(mgr_, &five), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(QJL_G3DMgrNewScene(mgr_, &five), QJL_G3D_SCENE_NONE);  // 10 of 8 resource entries
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not placed"), std::string::npos);
  ASSERT_EQ(QJL_G3DMgrNewScene(mgr_, &one), 1);
  ASSERT_EQ(QJL_G3DMgrNewScene(mgr_, &one), 2);
  // Slot 0 freed: a larger scene there would run into slot 1's entries.
  QJL_G3DMgrDeleteScene(mgr_, 0);
  const QJL_G3DSceneActor two[] = {{0, 0, 0, nullptr, 0}, {0, 0, 0, nullptr, 0}};
  const QJL_G3DScene wide = {res, 1, two, 2};
  testing::internal::CaptureStderr();
  EXPECT_EQ(QJL_G3DMgrNewScene(mgr_, &wide), QJL_G3D_SCENE_NONE);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(QJL_G3DMgrNewScene(mgr_, &five), 0);
  for (u16 i = 0; i < 3; i++) QJL_G3DMgrDeleteScene(mgr_, i);
  // 64 scenes fill every slot; the 65th is refused.
  QJL_G3DMgr *big = QJL_G3DMgrCreate(65, 0, HEAP);
  const QJL_G3DScene noActors = {res, 0, nullptr, 0};
  for (int i = 0; i < 64; i++) ASSERT_EQ(QJL_G3DMgrNewScene(big, &noActors), i);
  EXPECT_EQ(QJL_G3DMgrNewScene(big, &noActors), QJL_G3D_SCENE_NONE);
  QJL_G3DMgrFree(big);
}

// ---------------------------------------------------------------- dual screens, screen textures

class G3DDual : public G3DMgrTest {};

TEST_F(G3DDual, ScreensAlternateWhenAFrameIsDone) {
  QJL_G3DDual3DInit(HEAP);
  EXPECT_EQ(QJL_G3DDual3DGetRenderDisp(), 1u);
  // The twelve sprites at entries 116-127, character names x / 8 + y * 4.
  std::vector<u32> names;
  for (u32 i = 0; i < 12; i++) {
    GXOamAttr e;
    std::memcpy(&e, s_HW_DB_OAM + 928 + i * 8, 8);
    names.push_back(e.attr2 & 0x3FF);
    EXPECT_EQ(e.attr2 >> 12, 15u);  // alpha
  }
  EXPECT_EQ(names, (std::vector<u32>{0, 8, 16, 24, 256, 264, 272, 280, 512, 520, 528, 536}));
  const u32 dispCnt = GXi_Reg32(GX_REG_DISPCNT);
  QJL_G3DDual3DExecVBlank();  // no frame done: nothing changes
  EXPECT_EQ(QJL_G3DDual3DGetRenderDisp(), 1u);
  EXPECT_EQ(GXi_Reg32(GX_REG_DISPCNT), dispCnt);
  QJL_G3DDual3DRaiseNeedRenderFlag();
  QJL_G3DDual3DExecVBlank();  // the bottom screen's set-up
  EXPECT_EQ(QJL_G3DDual3DGetRenderDisp(), 0u);
  EXPECT_EQ(GX_GetBankForSubOBJ(), GX_VRAM_D);
  EXPECT_EQ(GX_GetBankForLCDC(), GX_VRAM_C);
  EXPECT_EQ((GXi_Reg32(GX_REG_SUB + GX_REG_DISPCNT) >> 8) & 0x1F, 0x10u);
  QJL_G3DDual3DExecVBlank();
  EXPECT_EQ(QJL_G3DDual3DGetRenderDisp(), 0u);
  QJL_G3DDual3DRaiseNeedRenderFlag();
  QJL_G3DDual3DExecVBlank();  // the top screen's
  EXPECT_EQ(QJL_G3DDual3DGetRenderDisp(), 1u);
  EXPECT_EQ(GX_GetBankForSubBG(), GX_VRAM_C);
  EXPECT_EQ(GX_GetBankForLCDC(), GX_VRAM_D);
  EXPECT_EQ((GXi_Reg32(GX_REG_SUB + GX_REG_DISPCNT) >> 8) & 0x1F, 0x04u);
  QJL_G3DDual3DFree();
}

TEST_F(G3DDual, ScreenTexturesSitAtTheirBank) {
  QJL_G3DRes *r = QJL_G3DScreenTexCreate(HEAP, 3);
  EXPECT_EQ(r->kind, QJL_G3D_RES_KIND_TEX);
  const u32 key = QJL_G3DResGetTexData(r)->texKey;
  EXPECT_EQ(key & 0xFFFF, 0x60000u / 8);
  EXPECT_EQ(key >> 16, 0x18000u / 16);  // the header's texel size
  QJL_G3DResFree(r);
  r = QJL_G3DScreenTexCreate(HEAP, 7);  // past the four banks: address 0
  EXPECT_EQ(QJL_G3DResGetTexData(r)->texKey & 0xFFFF, 0u);
  QJL_G3DResFree(r);

  GX_SetBankForTex(GX_VRAM_A | GX_VRAM_B);
  GXi_SimVramBankHome(0)[0] = 0xA5;
  GXi_SimVramBankHome(1)[0] = 0x5A;
  QJL_G3DScreenTexCapture(0, 0);
  EXPECT_EQ(GX_GetBankForTex(), (u32)(GX_VRAM_A | GX_VRAM_B));
  EXPECT_EQ(GXi_SimVramBankHome(1)[0], 0x5A);  // nothing copied
  QJL_G3DScreenTexCapture(0, 1);
  EXPECT_EQ(GXi_SimVramBankHome(1)[0], GXi_SimVramBankHome(0)[0]);
  EXPECT_EQ(GX_GetBankForTex(), (u32)(GX_VRAM_A | GX_VRAM_B));
}

TEST_F(G3DDual, TheHeadlessDrawUsesItsOwnCamera) {
  QJL_G3DRes *m = m1test::ResOf(m1kit::KitG3dMember(m1kit::kG3dModel), HEAP);
  QJL_G3DMdl *mdl = QJL_G3DMdlCreate(m, 0, nullptr);
  QJL_G3DActor *actor = QJL_G3DActorCreate(mdl, nullptr, 0);
  QJL_G3DAnmMdlDrawHeadless(actor);
  // The camera looks from the unit's eye at the origin.
  const MTX_Mtx43 *c = QVS_G3dGlbGetCameraMtx();
  VEC_Vec eye = {0, 0x8000, 0x40000}, inCamera;
  MTX_MultVec43(&eye, c, &inCamera);
  EXPECT_NEAR(inCamera.x, 0, 2);
  EXPECT_NEAR(inCamera.y, 0, 2);
  EXPECT_NEAR(inCamera.z, 0, 2);
  QJL_G3DActorFree(actor);
  QJL_G3DMdlFree(mdl);
  QJL_G3DResFree(m);
}

} // namespace m1_g3d_mgr_test
