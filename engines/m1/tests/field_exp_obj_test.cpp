// The gimmicks' extra scenes over the kit's 3D archive: a scene's
// animations wait for a bind, a clamped one ends and a looped one goes on,
// hidden actors still animate, and slot numbers past the four are refused.
#include "m1_g3d_test.h"
#include "m1_test.h"
#include "m1/field_exp_obj.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_field_exp_obj_test {

// 1.0 in fixed point with 12 fraction bits. Scales, matrix entries and animation frames all use
// it, so the last frame of the 10-frame animation reads as 9 * 4096 = 36864.
constexpr FX_fx32 kOne = 4096;

class ExpObj : public m1test::KitG3dArchiveTest {
 protected:
  void SetUp() override {
    KitG3dArchiveTest::SetUp();
    for (u16 i = 0; i < 2; i++) res_[i] = {{m1kit::kG3dArchive}, (u16)(i ? m1kit::kG3dAnim : m1kit::kG3dModelTex), 0,
                                           G3D_SCENE_RES_ARCSYS};
    // Counted after the base set-up and before the create, so the comparison in TearDown covers
    // just what obj_ and its scenes allocate.
    blocks_ = QJL_HeapGetAllocationCount(0);
    obj_ = FieldExpObj_Create(FIELD_EXPOBJ_RESOURCES, FIELD_EXPOBJ_ACTORS, 0);
  }
  void TearDown() override {
    // The first test leaves slot 1 loaded, so this free has to release a scene still in use as
    // well, and it must come before the count is compared.
    FieldExpObj_Free(obj_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks_) << "every scene and record is given back";
    KitG3dArchiveTest::TearDown();
  }
  // One actor with two animations of the kit's 10-frame animation, in `slot`.
  void Load(u32 slot) {
    const QJL_G3DScene scene = {res_, 2, actor_, 1};
    LoadFieldExpandObjData(obj_, &scene, slot);
  }
  QJL_G3DSceneRes res_[2] = {};
  // Both entries name the same animation, which lets one test run it looped and clamped side by
  // side from the same start.
  const QJL_G3DSceneAnm anms_[2] = {{1, 0}, {1, 0}};
  const QJL_G3DSceneActor actor_[1] = {{0, 0, 0, anms_, 2}};
  FieldExpObj *obj_ = nullptr;
  u16 blocks_ = 0;
};

TEST_F(ExpObj, AnimationsWaitForABindThenAClampedOneEndsAndALoopedOneGoesOn) {
  Load(1);
  ASSERT_NE(FieldExpObj_GetActor(obj_, 1, 0), nullptr);
  const QJL_G3DObjStatus *pose = FieldExpObj_GetActorMatrixPtr(obj_, 1, 0);
  ASSERT_NE(pose, nullptr);
  EXPECT_EQ(pose->scale.x, kOne);
  EXPECT_EQ(pose->rotate.m[1][1], kOne);
  FieldExpObjAnm *looped = FieldExpObj_GetAnmInfo(obj_, 1, 0, 0), *clamped = FieldExpObj_GetAnmInfo(obj_, 1, 0, 1);
  ASSERT_TRUE(looped && clamped);
  EXPECT_EQ(FieldExpObj_GetAnmInfo(obj_, 1, 0, 2), nullptr);
  EXPECT_EQ(FieldExpObjAnm_GetLastFrame(looped), (m1kit::kG3dAnimFrames - 1) * kOne);

  FieldExpObj_StepAllAnimations(obj_);
  EXPECT_EQ(FieldExpObj_GetAnmFrame(obj_, 1, 0, 0), 0) << "unbound: left alone";
  FieldExpObj_SetAnm(obj_, 1, 0, 0, TRUE);
  FieldExpObj_SetAnm(obj_, 1, 0, 1, TRUE);
  FieldExpObjAnm_SetLooped(clamped, FALSE);
  // Hidden: not drawn, still animated.
  FieldExpObj_SetActorHidden(obj_, 1, 0, TRUE);
  FieldExpObj_Draw(obj_);
  // Nine steps take both animations from frame 0 to frame 9, the last. The clamped one is not
  // finished on arrival: the tenth step, below, marks its end and wraps the looped one to 0.
  for (u32 step = 1; step < m1kit::kG3dAnimFrames; step++) FieldExpObj_StepAllAnimations(obj_);
  EXPECT_FALSE(FieldExpObjAnm_IsPlaybackFinished(clamped));
  EXPECT_EQ(FieldExpObj_GetAnmFrame(obj_, 1, 0, 1), (m1kit::kG3dAnimFrames - 1) * kOne);
  FieldExpObj_StepAllAnimations(obj_);
  EXPECT_TRUE(FieldExpObjAnm_IsPlaybackFinished(clamped)) << "stops at its last frame";
  EXPECT_EQ(FieldExpObj_GetAnmFrame(obj_, 1, 0, 1), (m1kit::kG3dAnimFrames - 1) * kOne);
  EXPECT_FALSE(FieldExpObjAnm_IsPlaybackFinished(looped)) << "the looped one wrapped and goes on";
  EXPECT_EQ(FieldExpObj_GetAnmFrame(obj_, 1, 0, 0), 0);

  // The looped animation stands at 0 after its wrap, so a step that ignored the pause would show
  // up as 4096.
  FieldExpObjAnm_SetPaused(looped, TRUE);
  FieldExpObj_StepAllAnimations(obj_);
  EXPECT_EQ(FieldExpObj_GetAnmFrame(obj_, 1, 0, 0), 0) << "paused";
  FieldExpObj_SetAnm(obj_, 1, 0, 0, FALSE);
  EXPECT_EQ(looped->bound, 0);
}

TEST_F(ExpObj, FreeSlotsAndSlotNumbersPastTheFourAreRefused) {
  Load(0);
  // Slot 1 is in range but free, 4 is the first number past the end and 99 is far past it. Freeing
  // them must leave slot 0 alone, which the inUse check below confirms.
  for (u32 slot : {1u, 4u, 99u}) {
    EXPECT_EQ(FieldExpObj_GetActor(obj_, slot, 0), nullptr) << slot;
    EXPECT_EQ(FieldExpObj_GetActorMatrixPtr(obj_, slot, 0), nullptr) << slot;
    EXPECT_EQ(FieldExpObj_GetAnmInfo(obj_, slot, 0, 0), nullptr) << slot;
    FieldExpObj_FreeScene(obj_, slot);
  }
  EXPECT_EQ(FieldExpObj_GetActor(obj_, 0, 1), nullptr) << "past the scene's actors";
  EXPECT_EQ(obj_->slots[0].inUse, 1) << "slot 0 kept";
  // A second scene over a slot in use would lose the first one's records.
  Load(0);
  EXPECT_EQ(QJL_G3DSceneGetNodeActorCount(obj_->mgr, 1), QJL_G3D_SCENE_NONE) << "no second scene made";
  FieldExpObj_FreeScene(obj_, 0);
  EXPECT_EQ(obj_->slots[0].inUse, 0);
}

}  // namespace m1_field_exp_obj_test
