// The gimmicks' 3D objects over a scene of the kit's 3D writers: slots and
// indexes past their counts, animations binding, stepping and ending; and
// the gimmick hooks by the zone's gimmick id.
#include <vector>

#include "game_system_fixture.h"
#include "g3d/g3d_res.h"
#include "g3d_vram_fix.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_vram.h"
#include "m2/field_exp_obj.h"
#include "m2/fieldmap.h"
#include "m2/g3d_sys.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/ovl.h"

using namespace QZ_NS;
using romfix::Bytes;

namespace {

// 1.0 in fixed point with 12 fraction bits; frames, frame steps and scales below are all in this
// unit.
constexpr FX_fx32 ONE = 1 << 12;

QJL_G3DSceneRes Res(u16 member) {
  QJL_G3DSceneRes r{};
  r.dataId = member;
  r.kind = G3D_SCENE_RES_ARCSYS;
  return r;
}

// One scene in slot 1, with slot 0 left empty on purpose. Its two actors use the two models of the
// same resource; actor 0 has one animation and actor 1 has none.
class FieldExpObjTest : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::StartG3DWithTexVram(7);
    // 0: two textured models, 1: a 10-frame animation.
    g3dfix::TexData d;
    d.images.assign(64, 0x11);
    d.palettes.assign(32, 0x22);
    d.paletteNames = {{"warm", 0, 0}};
    OneArchive({g3dfix::Bmd0({g3dfix::Model("a", {"root"}), g3dfix::Model("b", {"root"})},
                             {{"wood", 0x1C000004, 8 | 8 << 11}}, d),
                g3dfix::AnimFile(G3D_SIG_BMA0, {{"lift", 'M', 0, 10}})});
    set_ = FieldExpObj_Create(7, 60, 96);
    ASSERT_NE(set_, nullptr);
    res_[0] = Res(0);
    res_[1] = Res(1);
    // Resource 0, model 0, with the one animation in anms_. The next line picks model 1 of the
    // same resource and gives it no animations.
    actors_[0] = {0, 0, 0, anms_, 1};
    actors_[1] = {0, 1, 0, nullptr, 0};
    // The scene only points at the resource and actor arrays. They are fields of the fixture, so
    // they stay alive as long as the set that was given them.
    scene_ = {res_, 2, actors_, 2};
    FieldExpObj_AddScene(set_, &scene_, 1);
  }
  // The set goes first, while the 3D system its objects were made under is still running.
  void TearDown() override {
    FieldExpObj_Free(set_);
    QJL_G3DSysFree();
    M2Test::TearDown();
  }
  FieldExpObj *set_ = nullptr;
  QJL_G3DSceneRes res_[2];
  // Animation 0 of resource 1, the file with the 10 frames.
  QJL_G3DSceneAnm anms_[1] = {{1, 0}};
  QJL_G3DSceneActor actors_[2];
  QJL_G3DScene scene_;
};

TEST_F(FieldExpObjTest, SlotsAndIndexesPastTheirCountsAnswerNone) {
  ASSERT_TRUE(set_->slots[1].used);
  EXPECT_EQ(set_->slots[1].actorCount, 2);
  EXPECT_NE(FieldExpObj_GetActor(set_, 1, 0), nullptr);
  EXPECT_NE(FieldExpObj_GetActor(set_, 1, 1), FieldExpObj_GetActor(set_, 1, 0));
  // A new actor starts with the identity transform: scale and rotation diagonal at 1.0, no
  // translation.
  const QJL_G3DObjStatus *t = FieldExpObj_GetActorMatrixPtr(set_, 1, 1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->scale.x, ONE);
  EXPECT_EQ(t->rotate.m[2][2], ONE);
  EXPECT_EQ(t->trans.y, 0);
  // None of these slots holds a scene. Every getter must answer null, and freeing them must not
  // disturb slot 1, which is checked again further down.
  for (u32 slot : {0u, 4u, 7u}) {
    EXPECT_EQ(FieldExpObj_GetActor(set_, slot, 0), nullptr) << slot;
    EXPECT_EQ(FieldExpObj_GetActorMatrixPtr(set_, slot, 0), nullptr) << slot;
    EXPECT_EQ(FieldExpObj_GetAnmInfo(set_, slot, 0, 0), nullptr) << slot;
    FieldExpObj_FreeScene(set_, slot);  // nothing
  }
  // Actor and animation indexes past the scene's are checked.
  EXPECT_EQ(FieldExpObj_GetActor(set_, 1, 2), nullptr);
  EXPECT_EQ(FieldExpObj_GetActorMatrixPtr(set_, 1, 2), nullptr);
  // Hiding an actor past the count changes nothing, and asking about it answers FALSE.
  FieldExpObj_SetActorHidden(set_, 1, 2, TRUE);
  EXPECT_FALSE(FieldExpObj_IsActorHidden(set_, 1, 2));
  EXPECT_EQ(FieldExpObj_GetAnmInfo(set_, 1, 1, 0), nullptr) << "actor 1 has no animation";
  // Actor 0 has a single animation, so index 1 is the first one past its end.
  EXPECT_EQ(FieldExpObj_SetAnm(set_, 1, 0, 1, TRUE), nullptr);
  FieldExpObj_SetActorHidden(set_, 1, 1, TRUE);
  EXPECT_TRUE(FieldExpObj_IsActorHidden(set_, 1, 1));
  EXPECT_TRUE(set_->slots[1].used);
  FieldExpObj_FreeScene(set_, 1);
  EXPECT_FALSE(set_->slots[1].used);
  EXPECT_EQ(FieldExpObj_GetActor(set_, 1, 0), nullptr);
}

// Follows one animation through its states: unbound, bound, paused, run to its end without
// looping, set back, and unbound again. The frame is kept from one stage to the next, so the order
// of the steps matters.
TEST_F(FieldExpObjTest, AnimationsStepOnlyWhenBoundAndPlayingAndANonLoopedOneEnds) {
  FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(set_, 1, 0, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->looped, 1);
  EXPECT_EQ(a->frameStep, ONE);
  // Frames count from 0, so a 10-frame animation ends on frame 9.
  EXPECT_EQ(FieldExpObjAnm_GetLastFrame(a), 9 * ONE);
  FieldExpObj_StepAllAnimations(set_);
  EXPECT_EQ(FieldExpObj_GetAnmFrame(set_, 1, 0, 0), 0) << "unbound: kept";
  EXPECT_EQ(FieldExpObj_SetAnm(set_, 1, 0, 0, TRUE), a);
  // Binding twice returns the same animation and must not disturb the state the first call set up.
  EXPECT_EQ(FieldExpObj_SetAnm(set_, 1, 0, 0, TRUE), a) << "the same state again";
  EXPECT_EQ(a->bound, 1);
  // The step is set for the whole scene and reaches each animation in it; one update now moves the
  // frame by 2.
  FieldExpObj_SetSceneFrameStep(set_, 1, 2 * ONE);
  EXPECT_EQ(a->frameStep, 2 * ONE);
  FieldExpObj_StepAllAnimations(set_);
  EXPECT_EQ(FieldExpObj_GetAnmFrame(set_, 1, 0, 0), 2 * ONE);
  FieldExpObjAnm_SetPaused(a, TRUE);
  FieldExpObj_StepAllAnimations(set_);
  EXPECT_EQ(FieldExpObj_GetAnmFrame(set_, 1, 0, 0), 2 * ONE) << "paused: kept";
  FieldExpObjAnm_SetPaused(a, FALSE);

  FieldExpObjAnm_SetLooped(a, FALSE);
  // From frame 2 in steps of 2 it passes 4, 6 and 8 and reaches its end on the fourth update; the
  // other six must leave it there.
  for (int i = 0; i < 10; i++) FieldExpObj_StepAllAnimations(set_);
  EXPECT_TRUE(FieldExpObjAnm_IsPlaybackFinished(a));
  const FX_fx32 end = FieldExpObj_GetAnmFrame(set_, 1, 0, 0);
  FieldExpObj_StepAllAnimations(set_);
  EXPECT_EQ(FieldExpObj_GetAnmFrame(set_, 1, 0, 0), end) << "stays at its end";
  EXPECT_TRUE(FieldExpObjAnm_IsPlaybackFinished(a));
  // Setting the frame alone is not what is checked: one more update has to run before the finished
  // state is read.
  FieldExpObj_SetAnmFrame(set_, 1, 0, 0, 0);
  FieldExpObj_StepAllAnimations(set_);
  EXPECT_FALSE(FieldExpObjAnm_IsPlaybackFinished(a)) << "set back, it plays again";

  EXPECT_EQ(FieldExpObj_SetAnm(set_, 1, 0, 0, FALSE), a);
  EXPECT_EQ(a->bound, 0);
}

// The hooks are plain function pointers with no room for a test object, so they note their calls
// in this global. One letter per call also shows the order.
struct Calls {
  std::vector<char> seen;
} gCalls;
void GimmickSetup(Field *) { gCalls.seen.push_back('s'); }
void End(Field *) { gCalls.seen.push_back('e'); }
void Update(Field *) { gCalls.seen.push_back('u'); }

// Puts recording hooks into entry 5 of the engine's gimmick table. Only the three function
// pointers change, so the entry's overlay is still loaded and released for real.
class GimmickHooks : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    standInField_.gameSystem = &sys_;
    gCalls = {};
    saved_ = GIMMICK_OVERLAY_INFO[5];
    GIMMICK_OVERLAY_INFO[5].setup = GimmickSetup;
    GIMMICK_OVERLAY_INFO[5].end = End;
    GIMMICK_OVERLAY_INFO[5].update = Update;
  }
  void TearDown() override {
    // The table is global, so the entry is put back whole for later tests.
    GIMMICK_OVERLAY_INFO[5] = saved_;
    GameSystemTest::TearDown();
  }
  void SetGimmick(s32 id) { GimmickState_SetID(GameData_GetGimmickState(GSYS_GetGameData(&sys_)), id); }
  // Looks through the slots of the memory region the overlay belongs to. A slot counts only if it
  // is marked loaded and carries this id.
  static bool Loaded(s32 id) {
    QJL_OvlSlot *l = QJL_OvlGetList(QJL_OvlGetMemoryRegion(id));
    for (u32 i = 0; i < QJL_OvlGetListCount(QJL_OvlGetMemoryRegion(id)); i++)
      if (l[i].loaded && l[i].id == id) return true;
    return false;
  }
  GimmickOverlayInfo saved_{};
};

TEST_F(GimmickHooks, TheZonesGimmickRunsWithItsOverlayAndNoneRunsForMinusOneOrPastTheTable) {
  SetGimmick(5);
  EXPECT_TRUE(Field_CheckGimmickID(&standInField_, 5));
  Field_InitGimmick(&standInField_);
  EXPECT_TRUE(Loaded(290)) << "loaded from setup to end";
  Field_UpdateGimmick(&standInField_);
  Field_TerminateGimmick(&standInField_);
  EXPECT_FALSE(Loaded(290));
  EXPECT_EQ(gCalls.seen, (std::vector<char>{'s', 'u', 'e'}));

  // -1 means no gimmick; 59 and 1000 lie past the table. For these the calls must neither load the
  // overlay nor reach a hook.
  for (s32 id : {-1, 59, 1000}) {
    gCalls = {};
    SetGimmick(id);
    GIMMICK_OVERLAY_INFO[5].setup = GimmickSetup;
    Field_InitGimmick(&standInField_);
    Field_UpdateGimmick(&standInField_);
    EXPECT_FALSE(Loaded(290)) << id;
    Field_TerminateGimmick(&standInField_);
    EXPECT_TRUE(gCalls.seen.empty()) << id;
  }
  // The check is a plain comparison with the stored id, so -1 matches itself although it names no
  // gimmick.
  SetGimmick(-1);
  EXPECT_TRUE(Field_CheckGimmickID(&standInField_, -1));
  EXPECT_FALSE(Field_CheckGimmickID(&standInField_, 5));
}

}  // namespace
