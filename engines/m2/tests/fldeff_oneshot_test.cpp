// The one-shot and marker effects on the kit's field: the emotion bubble's
// rise and hold, a staying bubble over a vanished actor, rock smash loading
// its kind, cut ahead of the actor, hiding covers that share a model but
// keep their own frames, the sparkle slots, and the leaf pile's leaves.
#include <algorithm>
#include <vector>

#include "kit_field_fixture.h"
#include "m2_test.h"

#include "m2/field_actor.h"
#include "m2/field_effects.h"
#include "m2/field_g3d_obj.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/fldeff_oneshot.h"
#include "m2/leaf_pile.h"

using namespace QZ_NS;

namespace fldeff_oneshot_test {

// Opens the kit's field and keeps its effect system and the player's actor for the tests. Most
// tests step a single task with FieldEffects_UpdateObject instead of running whole field frames,
// so one call is one step of that task and the frame counts below are exact.
class OneShot : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
    effects_ = Field_GetFieldEffects(field_);
    player_ = FieldPlayer_GetActor(Field_GetPlayer(field_));
    // The sound list is global, so it is emptied once the field is open. The bubble tests depend
    // on this when they expect exactly one sound, or none.
    m2test::gSounds.clear();
  }
  // Does nothing to a kind that is already in. A failed ASSERT here returns from this helper only;
  // the calling test is marked as failed but runs on.
  void Load(u32 kind) {
    if (!FieldEffects_IsLoaded(effects_, kind)) FieldEffects_Load(effects_, &kind, 1);
    ASSERT_NE(FieldEffects_GetHandleData(effects_, kind), nullptr);
  }
  bool Played(u16 se) const {
    return std::find(m2test::gSounds.begin(), m2test::gSounds.end(), se) != m2test::gSounds.end();
  }
  FieldEffects *effects_ = nullptr;
  FieldActor *player_ = nullptr;
};

TEST_F(OneShot, ABubbleRisesSevenFramesHoldsThirtyAndTheSelfEndingOneGoes) {
  FldEffTask *stay = FldeffEmotionBubble_SetActor(effects_, player_, 0, TRUE);
  FldEffTask *held = FldeffEmotionBubble_StartHeld(effects_, player_, 3, 1);
  ASSERT_NE(stay, nullptr);
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(Played(1656));
  EXPECT_EQ(m2test::gSounds.size(), 1u) << "type 3 has no sound";
  const EmotionBubbleWork *w = (const EmotionBubbleWork *)stay->work;
  // The first offset is read before any update, so six updates complete the seven values: up to
  // 12.0, held there for two frames, then back down to 0.
  std::vector<FX_fx32> rise = {w->offset};  // its init ran the first step
  for (int i = 0; i < 6; i++) {
    FieldEffects_UpdateObject(stay);
    rise.push_back(w->offset);
  }
  EXPECT_EQ(rise, (std::vector<FX_fx32>{6 << 12, 10 << 12, 12 << 12, 12 << 12, 10 << 12, 6 << 12, 0}));
  EXPECT_EQ(w->phase, 1u);
  // The hold is 30 updates long: after 29 the bubble is still unfinished, and the next one
  // finishes it.
  for (int i = 0; i < 29; i++) FieldEffects_UpdateObject(stay);
  EXPECT_FALSE(FldeffEmotionBubble_IsFinished(stay));
  FieldEffects_UpdateObject(stay);
  EXPECT_TRUE(FldeffEmotionBubble_IsFinished(stay));
  FieldEffects_UpdateObject(stay);
  EXPECT_TRUE(stay->inUse) << "the staying bubble waits for its owner";

  // The same timing seen from outside: 6 updates of rise plus 30 of hold make 36, and the 37th
  // removes the task.
  for (int i = 0; i < 36; i++) FieldEffects_UpdateObject(held);
  EXPECT_TRUE(held->inUse);
  FieldEffects_UpdateObject(held);
  EXPECT_FALSE(held->inUse) << "the self-ending bubble goes once finished";
  // Null counts as finished, so a caller waiting on a bubble it never got does not wait forever.
  EXPECT_TRUE(FldeffEmotionBubble_IsFinished(nullptr));
}

TEST_F(OneShot, AStayingBubbleOverAVanishedActorIsFinishedWhereItWas) {
  FldEffTask *b = FldeffEmotionBubble_SetActor(effects_, player_, 1, FALSE);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(m2test::gSounds.empty());
  FieldEffects_UpdateObject(b);
  VEC_Vec before, after;
  FieldEffects_GetObjectPos(b, &before);
  // A changed zone id is enough for the bubble to stop recognising its actor. It is put back right
  // after the one update, so that the rest of the test and the teardown see the real actor.
  player_->zoneId++;  // the actor's slot now holds another
  FieldEffects_UpdateObject(b);
  player_->zoneId--;
  EXPECT_TRUE(FldeffEmotionBubble_IsFinished(b));
  FieldEffects_GetObjectPos(b, &after);
  EXPECT_EQ(after.y, before.y);
  FieldEffects_DeleteObject(b);
}

TEST_F(OneShot, RockSmashLoadsItsKindAndEndsWithItsLongestAnimation) {
  // The kind is freed first so that the start has to load it itself.
  FieldEffects_FreeEffect(effects_, FLDEFF_KIND_ROCK_SMASH);
  ASSERT_FALSE(FieldEffects_IsLoaded(effects_, FLDEFF_KIND_ROCK_SMASH));
  FldeffRockSmash_Start(player_, effects_);
  ASSERT_TRUE(FieldEffects_IsLoaded(effects_, FLDEFF_KIND_ROCK_SMASH));
  const RockSmashRes *res = (const RockSmashRes *)FieldEffects_GetHandleData(effects_, FLDEFF_KIND_ROCK_SMASH);
  EXPECT_NE(res->vblank, nullptr) << "its texture goes up in the next V-blank";
  FldEffTask *rocks = nullptr;
  // The task is looked up by its init function among the slots in use; if several matched, the
  // last would be taken.
  for (u32 i = 0; i < effects_->store->count; i++)
    if (effects_->store->slots[i].inUse && effects_->store->slots[i].vtable.init == ROCK_SMASH_TASK_VTABLE.init)
      rocks = &effects_->store->slots[i];
  ASSERT_NE(rocks, nullptr);
  VEC_Vec at, wpos;
  FieldEffects_GetObjectPos(rocks, &at);
  CopyActorWPos(player_, &wpos);
  EXPECT_EQ(at.y, wpos.y + 0x1000);
  EXPECT_EQ(at.z, wpos.z + 12 * 0x1000);
  // The kit's four animations run 3, 5, 2 and 4 frames.
  for (int i = 0; i < 4; i++) FieldEffects_UpdateObject(rocks);
  // Four updates outlast the animations of 3, 2 and 4 frames, but the one of 5 keeps the task
  // alive until the fifth.
  EXPECT_TRUE(rocks->inUse);
  FieldEffects_UpdateObject(rocks);
  EXPECT_FALSE(rocks->inUse);
  FieldEffects_FreeEffect(effects_, FLDEFF_KIND_ROCK_SMASH);  // its V-blank task goes with it
}

TEST_F(OneShot, CutShowsOneTileAheadOfTheActor) {
  Load(FLDEFF_KIND_CUT);
  struct Case {
    u32 dir;
    FX_fx32 dx, dz;
  } cases[] = {{DIR_UP, 0, -16}, {DIR_DOWN, 0, 16}, {DIR_LEFT, -16, 0}, {DIR_RIGHT, 16, 0}};
  // Offsets are in whole units and scaled by 0x1000 when compared: facing left, -16 becomes
  // -0x10000 on x, with z unchanged.
  VEC_Vec wpos;
  CopyActorWPos(player_, &wpos);
  for (const Case &c : cases) {
    SetActorFaceDir(player_, (s32)c.dir);
    FldEffTask *cut = FldeffCut_Start(player_, effects_);
    ASSERT_NE(cut, nullptr);
    VEC_Vec at;
    FieldEffects_GetObjectPos(cut, &at);
    EXPECT_EQ(at.x, wpos.x + c.dx * 0x1000) << c.dir;
    EXPECT_EQ(at.z, wpos.z + c.dz * 0x1000) << c.dir;
    // Checking inUse before each update keeps the loop from stepping a slot that has already been
    // given up.
    for (int i = 0; i < 6 && cut->inUse; i++) FieldEffects_UpdateObject(cut);
    EXPECT_FALSE(cut->inUse) << "its longest animation, six frames";
  }
}

TEST_F(OneShot, CoversShareTheirModelButPlayTheirOwnEnding) {
  Load(FLDEFF_KIND_HIDE);
  // Two covers of the same type over the same actor; only the first is asked to end, so any frame
  // shared through the model would show in the second.
  FldEffTask *ending = HideTask_Start(effects_, player_, 1);
  FldEffTask *staying = HideTask_Start(effects_, player_, 1);
  ASSERT_NE(ending, nullptr);
  ASSERT_NE(staying, nullptr);
  FieldG3DObjSystem_SetupResources(Field_GetG3DObjSys(field_));
  FieldEffects_Update(effects_);
  VEC_Vec at, wpos;
  FieldEffects_GetObjectPos(ending, &at);
  CopyActorWPos(player_, &wpos);
  EXPECT_EQ(at.x, wpos.x);
  HideTask_RequestEnd(ending);
  EXPECT_TRUE(Played(1602)) << "the type's sound";
  int draws = 0;
  // Only draws run here, so it is the draw that advances the ending. The limit of 10 keeps a cover
  // that never finishes from hanging the test.
  while (!HideTask_IsFinished(ending) && draws < 10) {
    FieldEffects_Draw(effects_);
    draws++;
  }
  EXPECT_EQ(draws, 4) << "the kit's four-frame ending";
  EXPECT_FALSE(HideTask_IsFinished(staying));
  EXPECT_EQ(((const HideCoverWork *)staying->work)->frame, 0) << "its own frame, not the shared model's";
  EXPECT_TRUE(HideTask_IsFinished(nullptr));
  HideTask_RequestEnd(nullptr);
  FieldEffects_DeleteObject(ending);
  FieldEffects_DeleteObject(staying);
}

TEST_F(OneShot, SparkleSlotsPast7AndNullSparklesChangeNothing) {
  ASSERT_FALSE(FieldEffects_IsLoaded(effects_, FLDEFF_KIND_FES_SPARKLE));
  // Unlike rock smash, the sparkle does not load its kind: without it the start returns null.
  EXPECT_EQ(FldeffFesSparkle_Start(effects_), nullptr);
  Load(FLDEFF_KIND_FES_SPARKLE);
  FldEffTask *s = FldeffFesSparkle_Start(effects_);
  ASSERT_NE(s, nullptr);
  const VEC_Vec at = {1, 2, 3};
  // Slots run from 0 to 7, so 8 is the first one past the end. Reading back all nine shows that
  // the call did not spill into a valid slot.
  FldeffFesSparkle_Show(s, 8, 5, &at);
  for (u32 slot = 0; slot < 9; slot++) EXPECT_FALSE(FldeffFesSparkle_IsShown(s, slot));
  FldeffFesSparkle_Show(s, 2, 5, &at);
  FldeffFesSparkle_Show(s, 7, 9, &at);
  EXPECT_TRUE(FldeffFesSparkle_IsShown(s, 2));
  EXPECT_EQ(FldeffFesSparkle_GetValue(s, 7), 9u);
  EXPECT_EQ(FldeffFesSparkle_GetValue(s, 8), 0u);
  FldeffFesSparkle_Hide(s, 2);
  EXPECT_FALSE(FldeffFesSparkle_IsShown(s, 2));
  // Slot 2 is already hidden, so slot 7 is the one that proves this clears what is left.
  FldeffFesSparkle_HideAll(s);
  EXPECT_FALSE(FldeffFesSparkle_IsShown(s, 7));
  EXPECT_FALSE(FldeffFesSparkle_IsShown(nullptr, 0));
  EXPECT_EQ(FldeffFesSparkle_GetValue(nullptr, 0), 0u);
  FieldEffects_DeleteObject(s);
}

TEST_F(OneShot, TheLeavesFallAtThePlayerAndTidyUpAfterThemselves) {
  FieldG3DObjSystem *objs = Field_GetG3DObjSys(field_);
  QJL_TCBMgr *tasks = Field_GetTCBMgr(field_);
  // Counts every object that is not free, whoever owns it, so comparing before and after reveals
  // one left behind.
  auto live = [objs] {
    u32 n = 0;
    for (u32 i = 0; i < objs->objCount; i++) n += (objs->objects[i].flags & G3D_OBJ_STATE_MASK) != G3D_OBJ_FREE;
    return n;
  };
  const u32 tasksBefore = tasks->used, objectsBefore = live();
  LeafPileStuckWork work{};
  work.field = field_;
  work.player = Field_GetPlayer(field_);
  ASSERT_NE(LeavesEffect_Start(&work), nullptr);
  EXPECT_TRUE(Played(2174));
  EXPECT_EQ(tasks->used, tasksBefore + 1);
  EXPECT_EQ(live(), objectsBefore + 1);
  int frames = 0;
  // The leaves run as a task of the field's own manager, so whole frames are needed here. The loop
  // ends when the task count is back to its starting value, or after 20 frames.
  for (; frames < 20 && tasks->used != tasksBefore; frames++) {
    FieldG3DObjSystem_SetupResources(objs);
    ASSERT_FALSE(Frame(0));
  }
  EXPECT_EQ(tasks->used, tasksBefore) << "the task removed itself";
  EXPECT_EQ(live(), objectsBefore) << "with its object";
  // The lower bound catches a task that removes itself before the fall has played.
  EXPECT_GE(frames, 3) << "once the kit's four-frame fall is over";
}

} // namespace fldeff_oneshot_test
