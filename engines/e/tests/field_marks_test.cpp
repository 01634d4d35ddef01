// Marks on the running field: the emote mark's bounce, wait and shared
// resources, the warp-exit arrow in front of the player on map B's exit,
// the attached model and the gimmick marker.
#include <vector>

#include "g3d/g3d_mdl.h"

#include "continued_field.h"
#include "e/billboard.h"
#include "e/field_effect_manager.h"
#include "e/field_marks.h"
#include "e/field_system.h"
#include "e/main.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "g3_seen.h"

using namespace QZ_NS;

namespace e_field_marks_test {

// Tells whether any slot of the resource table carries this id, by a linear scan over the table's
// full capacity. Only the ids are compared, so a match anywhere counts as held.
bool SetHeld(FieldEffectManager *m, u32 id) {
  for (u32 i = 0; i < m->resources->setCapacity; i++)
    if (m->resources->slots[i].id == id) return true;
  return false;
}

class Marks : public etest::ContinuedOnMapA {
 protected:
  // The base class must continue the game first: fs_ and its managers exist only after that. Each
  // test here needs both the effect manager and map A's person, so a null one stops it at once.
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    m_ = fs_->fieldEffects;
    person_ = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, ekit::kMapAPersonId);
    ASSERT_TRUE(m_ && person_);
  }
  // The cast is unchecked, so pass only managers made by ov01_02200540; the other effects keep
  // contexts of other types.
  static EmoteMark *Mark(FieldAnimManager *e) { return static_cast<EmoteMark *>(FieldAnimManager_GetContext(e)); }
  FieldEffectManager *m_ = nullptr;
  MapObject *person_ = nullptr;
};

TEST_F(Marks, AMarkBouncesUpLandsOnItsSeventhFrameAndIsDoneOnItsThirtySeventh) {
  FieldAnimManager *e = ov01_02200540(person_, 0, 0);
  ASSERT_NE(e, nullptr);
  EmoteMark *w = Mark(e);
  EXPECT_EQ(sub_02023EB8(w->billboard), 0u) << "hidden until its first update";
  std::vector<FX_fx32> bounce;
  u32 updates = 0;
  // The cap of 60 turns a mark that never finishes into a failed count below instead of a hang.
  while (!ov01_022003F4(e) && updates < 60) {
    MainLoopPass();
    if (++updates <= 7) bounce.push_back(w->offset.y);
  }
  // In fx32, 0x1000 is one unit, so the heights are 6, 10, 12, 12, 10, 6 and 0: the step shrinks
  // from +6 by two each frame down to -6.
  EXPECT_EQ(bounce, (std::vector<FX_fx32>{0x6000, 0xA000, 0xC000, 0xC000, 0xA000, 0x6000, 0}));
  // Seven updates of bounce leave 30 of waiting at rest.
  EXPECT_EQ(updates, 37u);
  VEC_Vec drawn;
  ov01_021F93AC(person_, &drawn);
  // The bounce has ended at offset 0, so only the fixed height remains: 0x20000, two tiles of
  // 0x10000.
  EXPECT_EQ(w->billboard->position.y, drawn.y + 0x20000) << "over the head";
  EXPECT_EQ(w->billboard->position.z, drawn.z + 0x1000);
  EXPECT_EQ(sub_02023EB8(w->billboard), 1u);
  EXPECT_FALSE(QVS_G3dMdlGetMdlFogEnableFlag(sub_02023F90(w->billboard), 0)) << "no fog on the mark";
  // Hidden for good, whatever its updates do.
  FieldAnimManager *again = ov01_02200540(person_, 0, 0);
  ov01_02200400(again);
  for (int i = 0; i < 3; i++) MainLoopPass();
  EXPECT_EQ(sub_02023EB8(Mark(again)->billboard), 0u);
  FieldAnimManager_Finish(again);
  // A mark that is done stays in use, which is why w could still be read above; its owner has to
  // finish it.
  FieldAnimManager_Finish(e);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Marks, TwoMarksOfAVariantShareOneSetReleasedWithTheSecond) {
  auto *r = static_cast<EmoteRenderer *>(ov01_021F1450(m_, EMOTE_RENDERER_KIND));
  ASSERT_NE(r, nullptr);
  // Nothing is loaded ahead of time: the first mark of a variant brings its set in.
  EXPECT_FALSE(SetHeld(m_, ekit::kEmoteVariantSets[0]));
  FieldAnimManager *one = ov01_02200540(person_, 0, 0), *two = ov01_02200540(person_, 0, 0);
  FieldAnimManager *other = ov01_02200540(person_, 1, 0);
  ASSERT_TRUE(one && two && other);
  // References are counted per variant, so the mark of variant 1 leaves this count at 2.
  EXPECT_EQ(r->references[0], 2);
  EXPECT_TRUE(SetHeld(m_, ekit::kEmoteVariantSets[0]));
  EXPECT_TRUE(SetHeld(m_, ekit::kEmoteVariantSets[1]));
  FieldAnimManager_Finish(one);
  // One reference is left, so the set must stay for the second mark.
  EXPECT_TRUE(r->loaded[0]);
  FieldAnimManager_Finish(two);
  EXPECT_FALSE(r->loaded[0]);
  EXPECT_FALSE(SetHeld(m_, ekit::kEmoteVariantSets[0]));
  EXPECT_TRUE(r->loaded[1]) << "the other variant's own";
  FieldAnimManager *three = ov01_02200540(person_, 0, 0);
  ASSERT_NE(three, nullptr);
  EXPECT_TRUE(r->loaded[0]) << "loaded again";
  EXPECT_NE(Mark(three)->billboard, nullptr);
  FieldAnimManager_Finish(three);
  FieldAnimManager_Finish(other);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Marks, TheAttachedModelIsDrawnUntilItsOwnerEndsIt) {
  // The comma runs two passes and keeps only the second one's count as the baseline.
  const size_t without = (etest::ListWordsOfOnePass(), etest::ListWordsOfOnePass());
  FieldAnimManager *e = ov01_021FFF5C(person_, 1);
  ASSERT_NE(e, nullptr);
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  // The middle of the person's tile: tile 7, for example, gives 0x70000 + 0x8000 = 0x78000.
  EXPECT_EQ(at.x, person_->x * 0x10000 + 0x8000);
  EXPECT_EQ(at.z, person_->z * 0x10000 + 0x8000);
  EXPECT_GT(etest::ListWordsOfOnePass(), without);
  auto *r = static_cast<AttachedModelRenderer *>(ov01_021F1450(m_, ATTACHED_MODEL_RENDERER_KIND));
  // The 1 passed at creation picks the render object.
  EXPECT_EQ(static_cast<AttachedModel *>(FieldAnimManager_GetContext(e))->args.renderObject, &r->objects[1]);
  // person_ must not be used from here on.
  MapObject_Delete(person_);
  // This means at least the baseline, which was taken while the person still existed.
  EXPECT_GT(etest::ListWordsOfOnePass(), without - 1) << "drawn after its object has gone";
  EXPECT_TRUE(FieldAnimManager_IsInUse(e));
  // Deleting the person did not end the effect, so it is ended by hand.
  ov01_021F1640(e);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Marks, TheGimmickMarkerStandsOverItsObjectUntilItGoes) {
  FieldAnimManager *e = ov01_02200730(person_);
  ASSERT_NE(e, nullptr);
  MainLoopPass();
  auto *w = static_cast<GimmickMarker *>(FieldAnimManager_GetContext(e));
  VEC_Vec pos;
  MapObject_CopyPositionVector(person_, &pos);
  EXPECT_EQ(w->billboard->position.z, pos.z + person_->facingVec.z + 0xC000);
  MapObject_Delete(person_);
  // The marker, unlike the attached model, ends by itself within one pass of its object's
  // deletion.
  MainLoopPass();
  EXPECT_FALSE(FieldAnimManager_IsInUse(e));
  EXPECT_EQ(etest::gAsserts, 0u);
}

// The player continued on map B's exit tile, facing out.
class ArrowOnMapB : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapB, -1, ekit::kMapBWarpX, ekit::kMapBExitZ, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}));
    fs_ = sFieldSysPtr;
    // Only asserts raised after the game has continued count against the test.
    etest::gAsserts = 0;
    FieldAnimManagerList *list = fs_->fieldEffects->effects;
    // The first slot in use is taken to be the arrow, so an effect made earlier in the list would
    // be picked up instead.
    for (u32 i = 0; i < list->capacity && !arrow_; i++)
      if (FieldAnimManager_IsInUse(&list->slots[i])) arrow_ = &list->slots[i];
    ASSERT_NE(arrow_, nullptr) << "made with the field map";
    w_ = static_cast<WarpExitArrow *>(FieldAnimManager_GetContext(arrow_));
    player_ = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, MAP_OBJECT_ID_PLAYER);
  }
  FieldSystem *fs_ = nullptr;
  FieldAnimManager *arrow_ = nullptr;
  WarpExitArrow *w_ = nullptr;
  MapObject *player_ = nullptr;
};

TEST_F(ArrowOnMapB, TheArrowPointsOutOfTheExitAndBlinksBetweenItsTwoPlaces) {
  MainLoopPass();
  EXPECT_EQ(w_->state, 0u);
  EXPECT_EQ(w_->direction, (s32)DIR_SOUTH);
  VEC_Vec at;
  FieldAnimManager_GetPosition(arrow_, &at);
  EXPECT_EQ(at.x, ekit::kMapBWarpX * 0x10000 + 0x8000);
  // South is towards greater z, hence the + 1.
  EXPECT_EQ(at.z, (ekit::kMapBExitZ + 1) * 0x10000 + 0x8000) << "the tile in front";
  // The phase turns every sixteen frames.
  std::vector<int> flips;
  u32 phase = w_->phase;
  // With a turn every 16 frames, 40 passes hold at least two, wherever in its phase the arrow
  // starts.
  for (int i = 0; i < 40; i++) {
    MainLoopPass();
    if (w_->phase != phase) flips.push_back(i), phase = w_->phase;
  }
  ASSERT_GE(flips.size(), 2u);
  // The distance between two turns is measured because the first may come early: turns at passes 5
  // and 21, say, give 16.
  EXPECT_EQ(flips[1] - flips[0], 16);
  const size_t shown = etest::ListWordsOfOnePass();
  // Turning away hides it (its update sees it, the next draw leaves it out);
  // turning back starts it again in phase 0.
  player_->facing = DIR_EAST;
  MainLoopPass();
  EXPECT_EQ(w_->state, 1u);
  EXPECT_LT(etest::ListWordsOfOnePass(), shown);
  player_->facing = DIR_SOUTH;
  MainLoopPass();
  EXPECT_EQ(w_->state, 0u);
  EXPECT_EQ(w_->phase, 0u);
  // The pass that shows the arrow again also counts its first frame, so this reads 1 and not 0.
  EXPECT_EQ(w_->frames, 1u);
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_field_marks_test
