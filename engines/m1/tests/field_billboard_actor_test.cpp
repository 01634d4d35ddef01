// The field actors' billboards: a code that is not loaded yet reaches its
// actors a frame after its texture arrives, a code nobody wears any more gives
// its material back, and bad appearances load nothing; the area's colour
// preset lights them.
#include <utility>

#include "gx/gx_vram.h"
#include "os/os_tick.h"
#include "m1_map_test.h"
#include "m1/billboard_sys.h"
#include "m1/field_billboard_actor.h"
#include "m1/field_acmd.h"
#include "m1/field_g3d.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"

using namespace QZ_NS;

namespace m1_field_billboard_actor_test {

// Checks how field actors get, share and give back their billboards, with texture transfers going
// to an empty function. A new code is first read, then uploaded, and each actor picks up its
// billboard in its own update callback; tests drive these steps one at a time or through
// FldActSys_ForceFullSync. Loaded codes are counted as scene materials, which several actors may
// share. The fixture keeps the billboard system and an allocation count for checking what the exit
// frees.
void Transfer(u32, u32, const void *, u32) {}

class FieldBillboardTest : public m1test::ActorGridTest {
 protected:
  void SetUp() override {
    ActorGridTest::SetUp();
    GX_SetBankForTex(GX_VRAM_A);
    GX_SetBankForTexPltt(GX_VRAM_F);
    QJL_G3DSysCreate(0, 1, 0, 1, 4096, 0, nullptr);
    billboards_ = BlActSys_Create(4, 8, Transfer, 0);
    // Taken after the billboard system exists but before the actors' part is set up, so a later
    // comparison measures that part alone.
    allocs_ = QJL_HeapGetAllocationCount(0);
    FldActSys_InitBillboardActor(sys_, billboards_, 4);
    // The fixture sets up only the billboard part of the draw, so the system has to be told by
    // hand that its draw is ready.
    FldActSys_SetDrawInited(sys_, TRUE);
  }
  void TearDown() override {
    // A test may already have run the exit, which leaves this pointer null. The actors' part must
    // go before the billboard system it uses.
    if (sys_->billboardActor) FldBillboardActor_Exit(sys_);
    BlActSys_Free(billboards_);
    QJL_G3DSysFree();
    ActorGridTest::TearDown();
  }
  // A person wearing code, its draw created as the field creates it.
  FldActor *Wear(u32 slot, u16 code, s32 x, s32 z) {
    FldActor *a = Stand(slot, x, z, (u16)(slot + 1));
    a->objCode = code;
    // The code and its model information must be in the record before FldAct_CreateDraw, which
    // works from them.
    LoadInfoForNewActorModelID(sys_, code, a);
    IncrementMMSysActorCount(sys_);
    FldAct_CreateDraw(a);
    return a;
  }
  // Counts the scene's materials that hold a resource. Actors of one code share a material, so
  // this is the number of loaded codes, not of billboards.
  u32 Materials() {
    u32 n = 0;
    BlActScene *scene = BlActSys_GetScene(billboards_);
    for (u32 i = 0; i < scene->setup.materialMax; i++) n += scene->materials[i].resource != nullptr;
    return n;
  }
  // Goes from the actor's billboard index to the scene's own actor index and reads the position
  // there. The actor must already have a billboard, since FLDBB_NONE is not checked.
  VEC_Vec Shown(FldActor *a) {
    const u16 index = FldBillboardActor_GetIndex(a);
    return BlActSys_GetScene(billboards_)->actors[BlActSys_GetSceneActor(billboards_, index)].position;
  }
  BlActSys *billboards_ = nullptr;
  u16 allocs_ = 0;
};

TEST_F(FieldBillboardTest, ANewCodeIsReadThenUploadedThenWornByEveryActorOfIt) {
  FldActor *a = Wear(0, 11, 3, 5);
  FldActor *b = Wear(1, 11, 4, 5);
  EXPECT_EQ(FldBillboardActor_GetIndex(a), FLDBB_NONE) << "nothing loaded at creation";
  EXPECT_TRUE(FldActSys_IsAsyncLoadPending(sys_));
  // This step only reads the code's data. The upload is a step of its own, which is why the update
  // callback in between still finds nothing to wear.
  FldActSys_UpdateResourceLoader(sys_);
  EXPECT_TRUE(FldActSys_IsAsyncLoadPending(sys_)) << "read, not uploaded";
  FldAct_InvokeUpdateCallback(a);
  EXPECT_EQ(FldBillboardActor_GetIndex(a), FLDBB_NONE);
  FldActSys_FinishAsyncMatLoad(sys_);
  EXPECT_FALSE(FldActSys_IsAsyncLoadPending(sys_)) << "both actors asked for one read";
  EXPECT_EQ(Materials(), 1u);
  // Moved before the update, so the billboard has to take the actor's present position and not the
  // one it was created at.
  a->wpos.x += 3 * 4096;
  // Hidden before it has a billboard: the actor still gets one, but it must come up invisible.
  SetActorHidden(b, TRUE);
  FldAct_InvokeUpdateCallback(a);
  FldAct_InvokeUpdateCallback(b);
  ASSERT_NE(FldBillboardActor_GetIndex(a), FLDBB_NONE);
  ASSERT_NE(FldBillboardActor_GetIndex(b), FLDBB_NONE);
  VEC_Vec at;
  CopyActorPosAllAdd(a, &at);
  const VEC_Vec shown = Shown(a);
  EXPECT_EQ(shown.x, at.x);
  EXPECT_EQ(shown.y, at.y) << "model offset y 2 tiles up";
  EXPECT_EQ(shown.z, at.z);
  EXPECT_TRUE(BlActSys_IsActorVisible(billboards_, FldBillboardActor_GetIndex(a)));
  EXPECT_FALSE(BlActSys_IsActorVisible(billboards_, FldBillboardActor_GetIndex(b))) << "a hidden actor is not drawn";
}

TEST_F(FieldBillboardTest, TheLastWearerGivesBackALoadedCodeButNotAPreloadedOne) {
  LoadMModelSystemInfoCache(sys_, 1);  // preloads codes 11 and 40
  FldActSys_LoadCachedBillboardActor(sys_);
  EXPECT_EQ(Materials(), 2u);
  FldActor *a = Wear(0, 11, 3, 5);
  EXPECT_NE(FldBillboardActor_GetIndex(a), FLDBB_NONE) << "a preloaded code is worn at once";
  FldActor *c = Wear(1, 223, 4, 5);
  FldActor *d = Wear(2, 223, 5, 5);
  // Reads and uploads in one go, so the next update callbacks can already give both actors their
  // billboards.
  FldActSys_ForceFullSync(sys_);
  FldAct_InvokeUpdateCallback(c);
  FldAct_InvokeUpdateCallback(d);
  EXPECT_EQ(Materials(), 3u);
  // The suspended actor stays counted as a wearer, so deleting the other one does not release code
  // 223.
  FldAct_InvokeSuspendCallback(c);
  DeleteActor(d);
  EXPECT_EQ(Materials(), 3u) << "a suspended actor still wears its code";
  // The material was never given back, so the actor gets its billboard again without another load.
  FldAct_InvokeWakeUpCallback(c, 0);
  EXPECT_NE(FldBillboardActor_GetIndex(c), FLDBB_NONE);
  DeleteActor(c);
  DeleteActor(a);
  EXPECT_EQ(Materials(), 2u) << "223 given back, 11 kept for the zone";
  FldBillboardActor_Exit(sys_);
  EXPECT_EQ(Materials(), 0u);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), allocs_) << "the exit frees what the set-up made";
}

TEST_F(FieldBillboardTest, BadAppearancesLoadNothingAndLeaveNothingPending) {
  struct Case {
    const char *what;
    u8 sizeClass;
    u16 resource;
  } cases[] = {{"size class past the table", FLDBB_SIZE_CLASSES, 0}, {"member past the archive", 0, 7}};
  for (const Case &c : cases) {
    FldActor *a = Wear(0, 11, 3, 5);
    a->mdlInfo.bytes[FLDBB_MDL_SIZE_CLASS] = c.sizeClass;
    a->mdlInfo.bytes[NPC_MDL_RSC_GROUP] = (u8)c.resource;
    // The loader reads the code's own record; this person stands in the
    // actor system, so the lookup finds its changed one.
    for (int frame = 0; frame < 3; frame++) {
      // Three rounds are more than a good code needs, so a refused load that stayed pending or was
      // tried again would show in the checks after the loop.
      FldActSys_UpdateResourceLoader(sys_);
      FldActSys_FinishAsyncMatLoad(sys_);
      FldAct_InvokeUpdateCallback(a);
    }
    EXPECT_FALSE(FldActSys_IsAsyncLoadPending(sys_)) << c.what;
    EXPECT_EQ(FldBillboardActor_GetIndex(a), FLDBB_NONE) << c.what;
    EXPECT_EQ(Materials(), 0u) << c.what;
    // Empties slot 0 for the next case, which puts its person in the same place.
    DeleteActor(a);
  }
}

TEST_F(FieldBillboardTest, ThePictureFollowsFacingAndStatusAndAStopShowsOneMoreWalkingFrame) {
  FldActor *a = Wear(0, 11, 3, 5);
  FldActSys_ForceFullSync(sys_);
  struct Frame {
    const char *what;
    s32 dir, status;
    u16 anim;
  } frames[] = {
      {"standing, facing down", 1, 0, 1},
      {"walking down", 1, 1, 5},
      {"still walking", 1, 1, 5},
      {"turning left while walking", 2, 1, 6},
      {"the stop's first frame keeps the walk", 2, 0, 6},
      {"then it stands", 2, 0, 2},
      {"walking again", 2, 1, 6},
  };
  for (const Frame &f : frames) {
    // The rows depend on one another. Standing shows the direction itself and walking shows 4
    // more, so left is 2 or 6. The row where the actor stops still gives 6, and only the same
    // input repeated gives 2.
    SetActorFaceDir(a, f.dir);
    FldAct_SetAnmStatus(a, f.status);
    FldAct_InvokeUpdateCallback(a);
    ASSERT_NE(FldBillboardActor_GetIndex(a), FLDBB_NONE);
    EXPECT_EQ(BlActSys_GetActorAnim(billboards_, FldBillboardActor_GetIndex(a)), f.anim) << f.what;
  }
  // A one-frame step has ended by the draw, which still shows its walk.
  FldAct_SetAnmStatus(a, 0);
  // Updated twice, because the first update after a walk may still show the walking picture. The
  // actor is then known to stand.
  FldAct_InvokeUpdateCallback(a);
  FldAct_InvokeUpdateCallback(a);
  // The three globals name the actor, its walking status and the present vertical blank count. The
  // actor's own status is 0, yet the picture must be 3 + 4 = 7.
  gPortStep1FActor = a;
  gPortStep1FAnim = 1;
  gPortStep1FVBlank = OS_GetVBlankCount();
  SetActorFaceDir(a, 3);
  FldAct_InvokeUpdateCallback(a);
  EXPECT_EQ(BlActSys_GetActorAnim(billboards_, FldBillboardActor_GetIndex(a)), 7) << "walking right";
  // The global outlives the test and would otherwise point into a system that has been freed.
  gPortStep1FActor = nullptr;
}

TEST_F(FieldBillboardTest, SpecialSequencesReadAndSetTheBillboardsPicture) {
  FldActor *balancer = Wear(0, 123, 3, 5);
  FldActor *flyer = Wear(1, 211, 4, 5);
  FldActor *other = Wear(2, 11, 5, 5);
  // Planted so that an answer of 0 proves the call wrote it.
  u16 seq = 9, frame = 9;
  EXPECT_FALSE(FldAct_ResumeBalanceAnime(balancer, 0)) << "no billboard yet";
  EXPECT_FALSE(FldAct_IsDrawAnimeReady(balancer));
  EXPECT_FALSE(FldAct_GetFlyUpAnmState(flyer, &seq, &frame));
  EXPECT_TRUE(FldAct_GetFlyUpAnmState(other, &seq, &frame));
  EXPECT_EQ(seq + frame, 0) << "another code answers 0, 0";
  FldActSys_ForceFullSync(sys_);
  for (FldActor *a : {balancer, flyer, other}) FldAct_InvokeUpdateCallback(a);
  EXPECT_TRUE(FldAct_IsDrawAnimeReady(balancer)) << "a new billboard stands at its end";
  EXPECT_TRUE(FldAct_GetFlyUpAnmState(flyer, &seq, &frame));
  seq = frame = 9;
  EXPECT_TRUE(FldAct_GetFlyReadyAnmState(flyer, &seq, &frame));
  EXPECT_EQ(seq + frame, 0) << "211 is no fly-ready code";
  const u16 index = FldBillboardActor_GetIndex(balancer);
  // The pairs fit 6 counts a step up to 24, then 4 up to 40, then 2 up to 48, after which step 12
  // holds. Counter 39 is 4 + 15 / 4 = 7, and 47 is 8 + 7 / 2 = 11.
  const std::pair<u32, u16> counters[] = {{0, 0},  {5, 0},  {6, 1},  {23, 3},  {24, 4},
                                          {39, 7}, {40, 8}, {47, 11}, {48, 12}, {200, 12}};
  for (const auto &[counter, step] : counters) {
    EXPECT_TRUE(FldAct_ResumeBalanceAnime(balancer, counter));
    EXPECT_EQ(BlActSys_GetActorStep(billboards_, index), step) << counter;
  }
  // The last counter left the billboard at step 12, so a 0 here comes from the reset.
  FldAct_ResetWalkAnime(balancer);
  EXPECT_EQ(BlActSys_GetActorStep(billboards_, index), 0);
}

TEST_F(FieldBillboardTest, ANewAppearanceRebuildsTheBillboardAndGivesBackTheOldOne) {
  FldActor *a = Wear(0, 11, 3, 5);
  FldActSys_ForceFullSync(sys_);
  FldAct_InvokeUpdateCallback(a);
  ASSERT_NE(FldBillboardActor_GetIndex(a), FLDBB_NONE);
  // The old billboard goes at once, and with its last wearer gone the material of 11 goes too. The
  // new code then takes the usual way through load and update.
  FldAct_ChangeBlActObjCode(a, 223);
  EXPECT_EQ(a->objCode, 223);
  EXPECT_EQ(FldBillboardActor_GetIndex(a), FLDBB_NONE) << "223 is not loaded yet";
  EXPECT_EQ(Materials(), 0u) << "nobody else wore 11";
  FldActSys_ForceFullSync(sys_);
  FldAct_InvokeUpdateCallback(a);
  EXPECT_NE(FldBillboardActor_GetIndex(a), FLDBB_NONE);
  EXPECT_EQ(Materials(), 1u);
}

TEST_F(FieldBillboardTest, AColourPresetThatIsShortOrMissingLeavesTheScenesColours) {
  BlActScene *scene = BlActSys_GetScene(billboards_);
  // A copy of the setup, not a reference, so it keeps the colours from before the presets are
  // applied.
  const BlActSceneSetup before = scene->setup;
  for (u32 id : {1u, 9u}) {
    FldActMatColorPreset *preset = FldActMatColorPreset_Create(0);
    FldActMatColorPreset_Load(preset, id);
    // Applied although neither preset loaded usable colours, so the apply itself must leave the
    // scene alone.
    FldActMatColorPreset_Apply(preset, scene);
    FldActMatColorPreset_Free(preset);
    EXPECT_EQ(scene->customNormalOn, 0u) << id;
    EXPECT_EQ(scene->setup.diffuse, before.diffuse) << id;
    EXPECT_EQ(scene->setup.emission, before.emission) << id;
  }
}

}  // namespace m1_field_billboard_actor_test
