// Prop animations: loop counts forward and reversed, paused and endless
// ones; the area's looping animations loaded and attached by the model's
// list (deferred ones neither); a bicycle slope's ripple attached once and
// detached when it ends; one-shot groups switched under their tag and
// unloaded with every block back.
#include "f/map_prop_animation.h"

#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"
#include "g3d_resfix.h"

#include "fieldmap_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_map_prop_animation_test {

using romfix::Bytes;
using romfix::FPropAnimationList;

// Animation files of 4 (member 0), 6 (1) and 3 frames (2, 3).
constexpr u16 kFrames[4] = {4, 6, 3, 3};
// Model lists: 0 none, 1 two looping, 2 deferred loading (one-shots), 3 a
// slope (deferred attachment), 4 looping but attached on request.
enum : u32 { kNone, kLooping, kDeferred, kSlope, kLateAttach, kLists };

class PropAnimations : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    std::vector<Bytes> files;
    for (u16 n : kFrames) files.push_back(g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, n}}));  // "BMA0"
    WriteArchive(MAP_PROP_ANIMATION_ARCHIVE, files);
    WriteArchive(MAP_PROP_ANIMATION_LIST_ARCHIVE,
                 {FPropAnimationList(false, 0, false, {0}), FPropAnimationList(true, 0, false, {0, 1}),
                  FPropAnimationList(true, 1, false, {2, 3}), FPropAnimationList(true, 2, true, {2, 3}),
                  FPropAnimationList(true, 2, false, {1})});
    model_ = g3dfix::Bmd0({g3dfix::Model("box", {"root"}, {g3dfix::Material("mat")})});
    manager_ = MapPropAnimationManager_New();
    ASSERT_NE(manager_, nullptr);
    QVS_G3dRenderObjInit(&objA_, Model());
    QVS_G3dRenderObjInit(&objB_, Model());
  }
  void TearDown() override {
    MapPropAnimationManager_UnloadAllAnimations(manager_);
    MapPropAnimationManager_Free(manager_);
    EXPECT_TRUE(HeapBack());
    FieldMapModuleTest::TearDown();
  }
  G3dModel *Model() { return QVS_G3dGetMdlByIdx(QVS_G3dGetMdlSet((const G3dRes *)model_.data()), 0); }
  u32 Loaded() const {
    u32 n = 0;
    for (const MapPropAnimation &a : manager_->animations) n += a.state == 1;
    return n;
  }
  Bytes model_;
  MapPropAnimationManager *manager_ = nullptr;
  QVS_G3dRenderObj objA_{}, objB_{};
};

TEST_F(PropAnimations, LoopCountsStopOnTheLastFrameOfTheirLastPass) {
  // Animation 2 of the deferred list has 3 frames: the last is 2 x 4096.
  const struct {
    s32 loops, reversed, paused;
    u32 steps;
    FX_fx32 frame;
    bool playing;
  } cases[] = {
      {1, 0, 0, 2, 2 * 4096, false},  // frames 1 and 2, then stops
      {1, 0, 0, 9, 2 * 4096, false},  // and rests there
      {3, 0, 0, 7, 4096, true},       // two wraps, one frame short
      {3, 0, 0, 8, 2 * 4096, false},  // the third pass's last frame
      {1, 1, 0, 2, 0, false},         // reversed: from 2 down to 0
      {-1, 0, 0, 40, 4096, true},     // forever
      {1, 0, 1, 5, 0, true},          // paused: neither moves nor counts
  };
  for (const auto &c : cases) {
    MapPropAnimation *a = MapPropAnimationManager_LoadPropAnimationForOneShot(kDeferred, 0, c.loops, 0, c.reversed,
                                                                              c.paused, 1, Model(), nullptr, manager_);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->animation->frame, c.reversed ? 2 * 4096 : 0);
    for (u32 i = 0; i < c.steps; i++) MapPropAnimationManager_AdvanceAnimations(manager_);
    EXPECT_EQ(a->animation->frame, c.frame) << c.loops << " " << c.steps;
    EXPECT_EQ(a->playing != 0, c.playing) << c.loops << " " << c.steps;
    if (c.loops == 3 && !c.playing) {
      // Started again without its count put back, it stops after one pass.
      MapPropAnimation_StartLoop(a);
      for (u32 i = 0; i < 3; i++) MapPropAnimationManager_AdvanceAnimations(manager_);
      EXPECT_FALSE(a->playing);
      EXPECT_TRUE(MapPropAnimation_IsOnLastFrame(a));
    }
    MapPropAnimationManager_UnloadAnimation(a, manager_);
  }
  EXPECT_EQ(Loaded(), 0u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(PropAnimations, TheAreasAnimationsLoadAndAttachByTheModelsList) {
  EXPECT_EQ(MapPropAnimationManager_GetAnimeListVARCFileCount(manager_), (u32)kLists);
  EXPECT_EQ(MapPropAnimationManager_GetPropAnimationCount(manager_, kLooping), 2);
  EXPECT_EQ(MapPropAnimationManager_GetPropAnimationCount(manager_, kNone), 0);
  EXPECT_EQ(MapPropAnimationManager_GetPropAnimationCount(manager_, kLists), 0);  // past the lists
  for (u32 model : {(u32)kNone, (u32)kLooping, (u32)kDeferred, (u32)kLateAttach})
    MapPropAnimationManager_LoadPropAnimations(model, Model(), nullptr, manager_);
  EXPECT_EQ(Loaded(), 3u);  // the deferred list loads nothing
  EXPECT_TRUE(MapPropAnimationManager_AddAllAnimationsToRenderObj(kLooping, &objA_, manager_));
  EXPECT_NE(objA_.anmMat, nullptr);
  EXPECT_FALSE(MapPropAnimationManager_AddAllAnimationsToRenderObj(kDeferred, &objB_, manager_));
  EXPECT_FALSE(MapPropAnimationManager_AddAllAnimationsToRenderObj(kLateAttach, &objB_, manager_));
  EXPECT_FALSE(MapPropAnimationManager_AddAllAnimationsToRenderObj(kLists + 3, &objB_, manager_));
  EXPECT_EQ(objB_.anmMat, nullptr);
  // The late one comes on request, when the flag asked for is its own.
  EXPECT_FALSE(MapPropAnimationManager_AddAnimationToRenderObj(kLateAttach, 0, 0, &objB_, manager_));
  EXPECT_TRUE(MapPropAnimationManager_AddAnimationToRenderObj(kLateAttach, 0, 1, &objB_, manager_));
  EXPECT_NE(objB_.anmMat, nullptr);
  MapPropAnimation *a = MapPropAnimationManager_GetAnimation(kLooping, 1, manager_);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->animationID, 1);
  EXPECT_EQ(a->loopCount, -1);
  EXPECT_EQ(gAsserts, 0u);
}

// The length of a render object's chain of material animations (at most 100).
u32 ChainLength(const QVS_G3dRenderObj &obj) {
  u32 n = 0;
  for (const QVS_G3dAnmObj *p = obj.anmMat; p && n < 100; p = p->next) n++;
  return n;
}

TEST_F(PropAnimations, PropsOfOneModelShareItsAnimationsWithoutClosingTheChain) {
  MapPropAnimationManager_LoadPropAnimations(kLooping, Model(), nullptr, manager_);
  EXPECT_TRUE(MapPropAnimationManager_AddAllAnimationsToRenderObj(kLooping, &objA_, manager_));
  EXPECT_TRUE(MapPropAnimationManager_AddAllAnimationsToRenderObj(kLooping, &objB_, manager_));
  EXPECT_EQ(ChainLength(objA_), 2u);
  EXPECT_EQ(ChainLength(objB_), 2u);
  // Placed again (a reloaded map), nothing is linked twice.
  MapPropAnimationManager_AddAllAnimationsToRenderObj(kLooping, &objA_, manager_);
  EXPECT_EQ(ChainLength(objA_), 2u);
}

TEST_F(PropAnimations, ASlopesRippleIsAttachedOnceAndDetachedWhenItEnds) {
  MapPropAnimationManager_LoadPropAnimations(kSlope, Model(), nullptr, manager_);
  MapPropAnimation *ripple = &manager_->animations[0];
  ASSERT_EQ(ripple->state, 1);
  EXPECT_TRUE(ripple->paused);
  EXPECT_EQ(ripple->loopCount, 1);
  EXPECT_FALSE(MapPropAnimationManager_AddAllAnimationsToRenderObj(kSlope, &objA_, manager_));  // deferred
  EXPECT_TRUE(MapPropAnimationManager_AddAnimationToRenderObj(kSlope, 0, 1, &objA_, manager_));
  EXPECT_EQ(objA_.anmMat, ripple->animation);
  EXPECT_TRUE(manager_->bicycleSlopes[0].inUse);
  // Stepping on it again while it plays records and attaches nothing more.
  EXPECT_TRUE(MapPropAnimationManager_AddAnimationToRenderObj(kSlope, 0, 1, &objA_, manager_));
  EXPECT_FALSE(manager_->bicycleSlopes[1].inUse);
  EXPECT_EQ(objA_.anmMat->next, nullptr);
  MapPropAnimation_GoToFirstFrame(ripple);
  MapPropAnimation_SetAnimationPaused(ripple, 0);
  MapPropAnimation_StartLoop(ripple);
  for (u32 i = 0; i < 2; i++) MapPropAnimationManager_AdvanceAnimations(manager_);
  EXPECT_FALSE(ripple->playing);
  EXPECT_EQ(objA_.anmMat, nullptr);
  EXPECT_FALSE(manager_->bicycleSlopes[0].inUse);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(PropAnimations, OneShotGroupsSwitchUnderTheirTag) {
  MapPropOneShotAnimationManager *oneShots = MapPropOneShotAnimationManager_New();
  ASSERT_NE(oneShots, nullptr);
  MapPropOneShotAnimation *entry = MapPropOneShotAnimationManager_LoadPropAnimations(
      manager_, oneShots, 1, kDeferred, &objA_, Model(), nullptr, 2, 1, 0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(Loaded(), 2u);
  EXPECT_EQ(objA_.anmMat, nullptr);  // nothing attached before a play
  MapPropOneShotAnimationManager_SetAnimationRenderObj(oneShots, 1, 1, &objB_);
  MapPropAnimation *first = MapPropOneShotAnimationManager_PlayAnimation(oneShots, 1, 0);
  EXPECT_EQ(objA_.anmMat, first->animation);
  EXPECT_EQ(objB_.anmMat, first->animation);
  EXPECT_FALSE(first->paused);
  for (u32 i = 0; i < 2; i++) MapPropAnimationManager_AdvanceAnimations(manager_);
  EXPECT_TRUE(MapPropOneShotAnimationManager_IsAnimationLoopFinished(oneShots, 1));
  MapPropAnimation *second = MapPropOneShotAnimationManager_PlayAnimation(oneShots, 1, 1);
  EXPECT_EQ(objA_.anmMat, second->animation);
  EXPECT_EQ(objA_.anmMat->next, nullptr);
  // The finished one played again is attached but shows no motion.
  MapPropOneShotAnimationManager_PlayAnimation(oneShots, 1, 0);
  MapPropAnimationManager_AdvanceAnimations(manager_);
  EXPECT_EQ(first->animation->frame, 2 * 4096);
  EXPECT_EQ(MapPropOneShotAnimationManager_GetAnimationMapPropModelID(oneShots, 1), (s32)kDeferred);
  EXPECT_EQ(gAsserts, 0u);
  // Tag 0 and an unknown tag are refused.
  EXPECT_EQ(MapPropOneShotAnimationManager_PlayAnimation(oneShots, 0, 0), nullptr);
  EXPECT_EQ(MapPropOneShotAnimationManager_GetCurrentAnimation(oneShots, 9), nullptr);
  EXPECT_EQ(gAsserts, 2u);
  MapPropOneShotAnimationManager_UnloadAnimation(manager_, oneShots, 1);
  EXPECT_EQ(objA_.anmMat, nullptr);
  EXPECT_EQ(Loaded(), 0u);
  EXPECT_EQ(oneShots->entries[0].tag, 0);
  MapPropOneShotAnimationManager_Free(&oneShots);
}

TEST_F(PropAnimations, ListsLongShortOrMissingAndFilesThatArentAnimations) {
  // A list member of 64 bytes is read in its first 20; one of 2 bytes is
  // the rest zero (four ids of 0); model 1's ids now name a file that is no
  // animation and one past the archive.
  Bytes longList = FPropAnimationList(true, 0, false, {1});
  longList.resize(64, 0x7F);
  MapPropAnimationManager_Free(manager_);
  WriteArchive(MAP_PROP_ANIMATION_LIST_ARCHIVE,
               {longList, FPropAnimationList(true, 0, false, {1, 9}), Bytes{1, 1}});
  WriteArchive(MAP_PROP_ANIMATION_ARCHIVE, {g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, 3}}), Bytes(40, 0x55)});
  manager_ = MapPropAnimationManager_New();
  EXPECT_EQ(MapPropAnimationManager_GetPropAnimationCount(manager_, 0), 1);
  EXPECT_EQ(MapPropAnimationManager_GetPropAnimationCount(manager_, 2), 4);
  MapPropAnimationManager_LoadPropAnimations(1, Model(), nullptr, manager_);
  EXPECT_EQ(Loaded(), 0u);
  EXPECT_GE(gAsserts, 1u);
}

} // namespace f_map_prop_animation_test
