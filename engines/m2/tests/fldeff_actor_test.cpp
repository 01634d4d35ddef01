// The actor-following effects on the kit's field, whose map load loads
// their kinds from the kit's effect archive: grass the player walks into
// comes and goes with him, a shadow follows and hides with its actor, a
// footmark fades, dust and a ripple end with their animations, splashes
// share one model step a frame, and a reflection's width breathes except
// for type 2.
#include <vector>

#include "kit_field_fixture.h"

#include "m2/billboard_actor.h"
#include "m2/field_actor.h"
#include "m2/field_effects.h"
#include "m2/field_g3d_obj.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/fldeff_actor.h"

using namespace QZ_NS;

namespace fldeff_actor_test {

// Drives the actor-following effects through the field's own frames or by updating single tasks,
// and reads the results from their work data and billboard actors. SetUp opens the map and fetches
// the effect system and the player's actor, which the tests then share. Tests that need exact
// frame counts call FieldEffects_UpdateObject on one task, so nothing else advances it; the others
// run Frame or the system-wide Update and Draw, where the order of the calls decides what is
// visible.
class ActorEffects : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
    effects_ = Field_GetFieldEffects(field_);
    ASSERT_NE(effects_, nullptr);
    player_ = FieldPlayer_GetActor(Field_GetPlayer(field_));
    ASSERT_NE(player_, nullptr);
  }
  // A task carries no kind number that is used here, so its kind is told by the init function in
  // its vtable. Slots not in use are skipped, since a finished task may leave its old vtable
  // behind.
  std::vector<FldEffTask *> Objects(const FldEffTaskVTable &vtable) {
    std::vector<FldEffTask *> out;
    for (u32 i = 0; i < effects_->store->count; i++)
      if (effects_->store->slots[i].inUse && effects_->store->slots[i].vtable.init == vtable.init)
        out.push_back(&effects_->store->slots[i]);
    return out;
  }
  // Adds up the inUse flags, so the sum is a count as long as a used slot holds 1.
  u32 InUse() const {
    u32 n = 0;
    for (u32 i = 0; i < effects_->store->count; i++) n += effects_->store->slots[i].inUse;
    return n;
  }
  FieldEffects *effects_ = nullptr;
  FieldActor *player_ = nullptr;
};

TEST_F(ActorEffects, TheKindsLoadTheirTexturesAndModelsAndGiveThemBack) {
  for (u32 kind : {FLDEFF_KIND_SHADOW, FLDEFF_KIND_DUST, FLDEFF_KIND_GRASS, FLDEFF_KIND_FOOTMARK, FLDEFF_KIND_REFLECT,
                   FLDEFF_KIND_RIPPLE, FLDEFF_KIND_SPLASH}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(FieldEffects_IsLoaded(effects_, kind));
    ASSERT_NE(FieldEffects_GetHandleData(effects_, kind), nullptr);
    // The count is taken while the kind is loaded. Freeing has to lower it and loading has to
    // bring it back to the same number, so a block leaked or allocated twice on either way shows
    // up.
    const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
    FieldEffects_FreeEffect(effects_, kind);
    EXPECT_LT(QJL_HeapGetAllocationCount(kFieldHeap), before);
    FieldEffects_Load(effects_, &kind, 1);
    EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before) << "loaded again, the same blocks";
  }
  // Every billboard kind found its textures in the archive.
  const GrassRes *grass = (const GrassRes *)FieldEffects_GetHandleData(effects_, FLDEFF_KIND_GRASS);
  for (u16 m : grass->materials) EXPECT_NE(m, BB_NONE);
  const FootmarkRes *foot = (const FootmarkRes *)FieldEffects_GetHandleData(effects_, FLDEFF_KIND_FOOTMARK);
  for (u16 m : foot->materials) EXPECT_NE(m, BB_NONE);
  EXPECT_NE(((const ShadowRes *)FieldEffects_GetHandleData(effects_, FLDEFF_KIND_SHADOW))->material, BB_NONE);
  EXPECT_NE(((const RippleRes *)FieldEffects_GetHandleData(effects_, FLDEFF_KIND_RIPPLE))->material, BB_NONE);
}

TEST_F(ActorEffects, GrassThePlayerWalksIntoRustlesAndGoesWhenHeLeaves) {
  ASSERT_TRUE(Objects(GRASS_TASK_VTABLE).empty());
  // West onto the kit's grass tile (3, 4).
  for (int i = 0; i < 40 && GetGPosX(player_) != 3; i++) ASSERT_FALSE(Frame(KEY_LEFT));
  ASSERT_EQ(GetGPosX(player_), 3);
  std::vector<FldEffTask *> grass = Objects(GRASS_TASK_VTABLE);
  ASSERT_EQ(grass.size(), 1u) << "the real system made the grass object";
  FldEffTask *g = grass[0];
  VEC_Vec at;
  FieldEffects_GetObjectPos(g, &at);
  EXPECT_EQ(at.x, 3 * kTile + kTile / 2) << "on the grass tile's centre";
  // The z is 2.0 less than the tile's centre, with 0x1000 standing for 1.0.
  EXPECT_EQ(at.z, 4 * kTile + kTile / 2 - 2 * 0x1000);
  for (int i = 0; i < 20; i++) ASSERT_FALSE(Frame(0));
  EXPECT_TRUE(g->inUse) << "it stays while the player stands in it";
  // Back east: the grass goes once he is off its tile.
  for (int i = 0; i < 40 && g->inUse; i++) ASSERT_FALSE(Frame(KEY_RIGHT));
  EXPECT_FALSE(g->inUse);
  EXPECT_NE(GetGPosX(player_), 3);
}

TEST_F(ActorEffects, TheRestFrameShowsTheFrameAfterTheRustleEnds) {
  FldEffTask *g = GrassTask_Start(effects_, player_, 1, 0);
  ASSERT_NE(g, nullptr);
  const GrassWork *w = (const GrassWork *)g->work;
  BillboardActorSys *bb = Field_GetWildEffectBillboardActor(field_);
  ASSERT_EQ(w->state, 0u) << "rustling";
  u16 cmd = 0;
  // The task is updated before the billboards, so when the loop ends the animation has just
  // reported its last command and the task has not yet seen it. The updates below can then be
  // checked one by one.
  for (int i = 0; i < 40 && !BillboardActorSys_GetActorLastCmd(bb, w->bbIndex, &cmd); i++) {
    FieldEffects_UpdateObject(g);
    BillboardActorSys_UpdateActors(bb);
  }
  ASSERT_TRUE(BillboardActorSys_GetActorLastCmd(bb, w->bbIndex, &cmd));
  const u16 atEnd = BillboardActorSys_GetActorStep(bb, w->bbIndex);
  // This update notices the end and moves to state 1 but leaves the step alone; the one after it
  // sets the rest step, 3.
  FieldEffects_UpdateObject(g);
  EXPECT_EQ(w->state, 1u);
  EXPECT_EQ(BillboardActorSys_GetActorStep(bb, w->bbIndex), atEnd) << "not in the frame the rustle ends";
  FieldEffects_UpdateObject(g);
  EXPECT_EQ(BillboardActorSys_GetActorStep(bb, w->bbIndex), 3) << "the kit's rest step for kind 0";
  FieldEffects_UpdateObject(g);
  FieldEffects_UpdateObject(g);
  EXPECT_TRUE(g->inUse) << "kept while the player stands on it";

  // Rustle 0 starts at rest.
  FldEffTask *still = GrassTask_Start(effects_, player_, 0, 0);
  ASSERT_NE(still, nullptr);
  // No update has run on this second task, so the rest step must have been set by the start call.
  EXPECT_EQ(BillboardActorSys_GetActorStep(bb, ((const GrassWork *)still->work)->bbIndex), 3);
}

TEST_F(ActorEffects, AGrassKindPastTheTableMakesNothing) {
  const u32 before = InUse();
  // Kinds 0 to 7 are accepted. Kind 8 is refused with a null result, and the unchanged count shows
  // that no slot stayed taken.
  EXPECT_EQ(GrassTask_Start(effects_, player_, 1, 8), nullptr);
  EXPECT_EQ(InUse(), before);
  EXPECT_NE(GrassTask_Start(effects_, player_, 1, 7), nullptr);
}

TEST_F(ActorEffects, AShadowFollowsItsActorHidesWithItAndEndsWithoutShadows) {
  // Switched on before the start, because a shadow ends at an update that finds shadows disabled,
  // as the last lines of this test show.
  FldActSys_SetShadowsEnabled(player_->system, TRUE);
  FldEffTask *s = FldeffShadow_Start(player_, effects_);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->inUse);
  BillboardActorSys *bb = Field_GetEffectBillboardActor(field_);
  BillboardActorScene *scene = BillboardActorSys_GetScene(bb);
  const ShadowWork *w = (const ShadowWork *)s->work;
  ASSERT_NE(w->bbIndex, BB_NONE);
  // A reference, not a copy, so the later checks see what the draws have written.
  const BillboardActor &shown = scene->actors[BillboardActorSys_GetSceneActor(bb, w->bbIndex)];
  // Drawn 1.0 above the player, wherever he is.
  VEC_Vec wpos = {0x12000, 0x3000, 0x45000};
  SetActorWPosValue(player_, &wpos);
  FieldEffects_Draw(effects_);
  VEC_Vec off;
  CopyActorPosOffset(player_, &off);
  EXPECT_EQ(shown.position.x, wpos.x + off.x);
  // With the y of 0x3000 set above, this is 0x4000 plus the actor's own offset.
  EXPECT_EQ(shown.position.y, wpos.y + off.y + 0x1000);
  EXPECT_EQ(shown.position.z, wpos.z + off.z);
  EXPECT_TRUE(shown.flags & BB_FLAG_DRAWN);
  SetActorHidden(player_, TRUE);
  // Both calls are made before the flag is checked: the update lets the task react to its hidden
  // actor, and the draw brings the billboard up to date.
  FieldEffects_Update(effects_);
  FieldEffects_Draw(effects_);
  EXPECT_FALSE(shown.flags & BB_FLAG_DRAWN) << "hidden with its actor";
  FldActSys_SetShadowsEnabled(player_->system, FALSE);
  FieldEffects_Update(effects_);
  EXPECT_FALSE(s->inUse);
}

TEST_F(ActorEffects, AFootmarkShowsSixteenFramesAndFadesOverFifteen) {
  FldEffTask *f = Footmark_SetActor(player_, effects_, 0);
  ASSERT_NE(f, nullptr);
  const s16 *alpha = &((const FootmarkWork *)f->work)->alpha;
  for (int i = 0; i < 16; i++) FieldEffects_UpdateObject(f);
  EXPECT_EQ(*alpha, 31);
  for (int i = 0; i < 15; i++) FieldEffects_UpdateObject(f);
  EXPECT_TRUE(f->inUse);
  // The fade takes 2 a frame: 31 - 15 * 2 = 1. The next update ends the task, so the footmark
  // lasts 32 updates in total.
  EXPECT_EQ(*alpha, 1);
  FieldEffects_UpdateObject(f);
  EXPECT_FALSE(f->inUse);
}

TEST_F(ActorEffects, DustAndARippleEndWithTheirAnimations) {
  FldEffTask *d = FldeffDust_Start(player_, effects_);
  ASSERT_NE(d, nullptr);
  VEC_Vec at, wpos;
  FieldEffects_GetObjectPos(d, &at);
  CopyActorWPos(player_, &wpos);
  EXPECT_EQ(at.y, wpos.y + 0x1000);
  // Dust is placed 1.0 above the player and 6.0 further along z, while the ripple below lies 8.0
  // lower and 5.0 back.
  EXPECT_EQ(at.z, wpos.z + 6 * 0x1000);
  FldEffTask *r = FldeffRipple_Start(effects_, player_, 0, 0);
  ASSERT_NE(r, nullptr);
  FieldEffects_GetObjectPos(r, &at);
  EXPECT_EQ(at.y, wpos.y - 8 * 0x1000);
  EXPECT_EQ(at.z, wpos.z - 5 * 0x1000);
  int frames = 0;
  // Runs until both tasks are gone; the limit of 40 frames lets a task that does not end fail the
  // checks below instead of looping on.
  while ((d->inUse || r->inUse) && frames < 40) {
    FieldG3DObjSystem_SetupResources(Field_GetG3DObjSys(field_));  // the V-blank's uploads
    ASSERT_FALSE(Frame(0));
    frames++;
  }
  EXPECT_FALSE(d->inUse);
  EXPECT_FALSE(r->inUse);
  EXPECT_GE(frames, 3) << "not before the animations ran";
}

TEST_F(ActorEffects, SplashesOnOneFrameStepTheSharedModelOnce) {
  // The flag has to be set before the update, since clearing it is what ends both splashes further
  // down.
  FldAct_SetSplashed(player_, TRUE);
  FldEffTask *a = FldeffSplash_AddModel(effects_, player_);
  FldEffTask *b = FldeffSplash_AddModel(effects_, player_);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const SplashRes *res = (const SplashRes *)FieldEffects_GetHandleData(effects_, FLDEFF_KIND_SPLASH);
  FieldG3DObjSystem_SetupResources(res->objs);
  FieldEffects_Update(effects_);
  // One step is 0x1000. Had both tasks stepped the shared model, the frame would be 0x2000.
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(res->objs, res->obj, 0), 0x1000);
  FldAct_SetSplashed(player_, FALSE);
  FieldEffects_Update(effects_);
  EXPECT_FALSE(a->inUse);
  EXPECT_FALSE(b->inUse);
}

TEST_F(ActorEffects, AReflectionsWidthBreathesExceptForType2) {
  FldAct_SetReflectingFlag(player_, TRUE);
  struct Case {
    u32 type;
    bool changes;
  } cases[] = {{1, true}, {2, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    FldEffTask *r = ReflectTask_SetActor(player_->system, player_, effects_, c.type);
    ASSERT_NE(r, nullptr);
    const ReflectWork *w = (const ReflectWork *)r->work;
    for (int i = 0; i < 3; i++) FieldEffects_UpdateObject(r);
    // Without the size the comparison below would mean little: for type 2, two widths that were
    // not filled in could match as well.
    ASSERT_TRUE(w->sizeRead) << "the actor's billboard size was read";
    EXPECT_EQ(w->width != w->baseWidth, c.changes);
    // Removed before the next case starts, so one reflection at a time is tested on the actor.
    FieldEffects_DeleteObject(r);
  }
  FldAct_SetReflectingFlag(player_, FALSE);
}

} // namespace fldeff_actor_test
