// Ground-contact effects on the running field of map A: the grass the
// player walks into rustles and ends when he leaves it; settled grass, the
// grass behind a turning object, ripples, splashes, landing dust, the
// removal puff and the rock-climb mount's shared model.
#include <algorithm>
#include <vector>

#include "continued_field.h"
#include "e/billboard.h"
#include "e/field_effect_manager.h"
#include "e/field_ground_effects.h"
#include "e/field_system.h"
#include "e/main.h"
#include "e/map_object.h"
#include "e/system.h"
#include "g3_seen.h"

using namespace QZ_NS;

namespace e_field_ground_effects_test {

// Each test begins on the continued game's map A, starts effects by walking or by calling their
// start functions directly, then steps the game with MainLoopPass and reads the effect's work. The
// three pointers belong to the game, so the fixture frees nothing.
class GroundEffects : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    m_ = fs_->fieldEffects;
    player_ = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, MAP_OBJECT_ID_PLAYER);
    person_ = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, ekit::kMapAPersonId);
    // A fatal failure here keeps the test body from running on a null pointer.
    ASSERT_TRUE(m_ && player_ && person_);
  }
  // The live effects of a billboard kind.
  std::vector<FieldAnimManager *> Of(u32 kind) {
    // A kind is known by its renderer: an effect belongs to it when its arguments hold this same
    // pointer.
    void *r = ov01_021F1450(m_, kind);
    std::vector<FieldAnimManager *> out;
    for (u32 i = 0; i < m_->effects->capacity; i++) {
      FieldAnimManager *e = &m_->effects->slots[i];
      // The slot's use is tested first, so the context of a free slot is not read.
      if (FieldAnimManager_IsInUse(e) && static_cast<GroundEffect *>(FieldAnimManager_GetContext(e))->args.renderer == r)
        out.push_back(e);
    }
    return out;
  }
  static GroundEffect *Work(FieldAnimManager *e) { return static_cast<GroundEffect *>(FieldAnimManager_GetContext(e)); }
  // Returns the passes run until the effect's slot is free: 0 if it already was, `cap` if it never
  // ended. A cap must therefore lie above the count a test expects, as 40 does for 12.
  static u32 UpdatesUntilGone(FieldAnimManager *e, u32 cap) {
    u32 n = 0;
    for (; n < cap && FieldAnimManager_IsInUse(e); n++) MainLoopPass();
    return n;
  }
  FieldEffectManager *m_ = nullptr;
  MapObject *player_ = nullptr, *person_ = nullptr;
};

TEST_F(GroundEffects, TheGrassThePlayerWalksIntoRustlesAndEndsWhenHeLeaves) {
  FieldAnimManager *grass = nullptr;
  for (int i = 0; i < 400 && !grass; i++) {
    etest::Press(PAD_KEY_RIGHT);
    MainLoopPass();
    if (!Of(GRASS_RENDERER_KIND).empty()) grass = Of(GRASS_RENDERER_KIND).front();
  }
  // Without the release the player would walk on and the grass would end before its rustle is
  // checked.
  etest::Press(0);
  ASSERT_NE(grass, nullptr) << "stepping into the grass starts its effect";
  GroundEffect *w = Work(grass);
  EXPECT_EQ(w->args.x, ekit::kGrassX);
  VEC_Vec at;
  FieldAnimManager_GetPosition(grass, &at);
  // A tile is 0x10000 wide, so adding 0x8000 gives its middle. In z the grass sits 0x2000 beyond
  // the tile's far edge, not at the middle.
  EXPECT_EQ(at.x, ekit::kGrassX * 0x10000 + 0x8000);
  EXPECT_EQ(at.z, ekit::kFeatureRowZ * 0x10000 + 0x12000);
  EXPECT_EQ(sub_02023EB8(w->billboard), 1u);
  // It rustles to frame 12 and then stands while the player stays.
  for (int i = 0; i < 20 && w->state != 2; i++) MainLoopPass();
  EXPECT_EQ(w->state, 2u);
  // Frames are counted in fixed point, 4096 to a frame, so frame 12 reads as 49152.
  EXPECT_EQ(sub_02023F30(w->billboard), 12 * 4096);
  for (int i = 0; i < 10; i++) MainLoopPass();
  EXPECT_TRUE(FieldAnimManager_IsInUse(grass)) << "the player still stands in it";
  for (int i = 0; i < 60 && player_->x == ekit::kGrassX; i++) {
    etest::Press(PAD_KEY_RIGHT);
    MainLoopPass();
  }
  etest::Press(0);
  // One more pass gives the grass an update that sees the player's new tile.
  MainLoopPass();
  EXPECT_FALSE(FieldAnimManager_IsInUse(grass));
}

TEST_F(GroundEffects, SettledGrassAndTheGrassBehindATurningObject) {
  // Checked before any pass runs: this start gives state 2 and frame 12 at once, where the
  // walked-into grass needed updates to get there.
  FieldAnimManager *settled = ov01_021FF070(person_, 0);
  ASSERT_NE(settled, nullptr);
  EXPECT_EQ(Work(settled)->state, 2u) << "no rustle";
  EXPECT_EQ(sub_02023F30(Work(settled)->billboard), 12 * 4096);
  FieldAnimManager *tall = ov01_021FF8F0(person_, 0);
  ASSERT_NE(tall, nullptr);
  EXPECT_EQ(Of(VERY_TALL_GRASS_RENDERER_KIND).size(), 1u);
  // The tile behind, kept while the object faces the same way.
  person_->facing = DIR_EAST;
  // Facing east, the tile behind is x - 1; the object is then one tile along from its grass, which
  // agrees with the dx of 1 below.
  ov01_021FF0E4(person_, 0, person_->x - 1, person_->z, 1);
  FieldAnimManager *behind = nullptr;
  // Both grasses share one renderer kind, so the new one is found as the one that isn't `settled`.
  for (FieldAnimManager *e : Of(GRASS_RENDERER_KIND))
    if (e != settled) behind = e;
  ASSERT_NE(behind, nullptr);
  EXPECT_EQ(Work(behind)->args.dx, 1);
  for (int i = 0; i < 5; i++) MainLoopPass();
  EXPECT_TRUE(FieldAnimManager_IsInUse(behind));
  person_->facing = DIR_NORTH;
  MainLoopPass();
  EXPECT_FALSE(FieldAnimManager_IsInUse(behind)) << "it turned";
  EXPECT_TRUE(FieldAnimManager_IsInUse(settled)) << "any facing";
  // A hidden object's grass stays but is not shown; a changed object ends it.
  person_->flags |= MAP_OBJ_HIDDEN;
  MainLoopPass();
  EXPECT_EQ(sub_02023EB8(Work(settled)->billboard), 0u);
  // Shown again before the sprite changes, so the changed sprite alone accounts for the end of
  // both effects.
  person_->flags &= ~MAP_OBJ_HIDDEN;
  person_->spriteId = ekit::kObjectPlainSprite;
  MainLoopPass();
  EXPECT_FALSE(FieldAnimManager_IsInUse(settled));
  EXPECT_FALSE(FieldAnimManager_IsInUse(tall));
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(GroundEffects, ARippleLoopsInShallowWaterAndAPlainOnePlaysTwelveFrames) {
  // The flag has to be set before the first update, since the looping ripple ends in the pass that
  // finds it clear.
  person_->flags |= MAP_OBJ_RIPPLE;
  FieldAnimManager *looping = ov01_021FF4FC(person_, 1);
  FieldAnimManager *once = ov01_021FF4FC(person_, 0);
  ASSERT_TRUE(looping && once);
  EXPECT_EQ(UpdatesUntilGone(once, 40), 12u);
  for (int i = 0; i < 20; i++) MainLoopPass();
  ASSERT_TRUE(FieldAnimManager_IsInUse(looping));
  // By now the looping ripple has had 12 + 20 = 32 updates, so a frame below 12 means it started
  // over.
  EXPECT_LT(sub_02023F30(Work(looping)->billboard), 12 * 4096) << "round to frame 0";
  VEC_Vec pos;
  MapObject_CopyPositionVector(person_, &pos);
  EXPECT_EQ(Work(looping)->billboard->position.z, pos.z + person_->facingVec.z + 0x8000);
  person_->flags &= ~MAP_OBJ_RIPPLE;
  MainLoopPass();
  EXPECT_FALSE(FieldAnimManager_IsInUse(looping)) << "out of the water";
}

TEST_F(GroundEffects, SplashesPlayTheirAnimationOnceAndAHiddenObjectGetsNoPuddleSplash) {
  auto words = [] { return etest::ListWordsOfOnePass(); };
  // The comma drops the first pass's count and keeps the second as the baseline.
  const size_t without = (words(), words());
  person_->prevY = 2;
  FieldAnimManager *puddle = ov01_021FECA0(person_, 3, 2, 4);
  ASSERT_NE(puddle, nullptr);
  VEC_Vec at;
  FieldAnimManager_GetPosition(puddle, &at);
  EXPECT_EQ(at.x, 3 * 0x10000 + 0x8000);
  // Height 2 gives 0x10000 - 0x8000 = 0x8000. The z below is 0x48000 + 0x10 + 0x1000 = 0x49010:
  // the tile's middle, 8 for each height step, and a further 0x1000 that the mud splash lacks.
  EXPECT_EQ(at.y, 2 * 0x8000 - 0x8000);
  EXPECT_EQ(at.z, 4 * 0x10000 + 0x8000 + 2 * 8 + 0x1000);
  EXPECT_GT(words(), without) << "its model is drawn";
  // Six frames, then the end on the update after the last.
  EXPECT_EQ(1 + UpdatesUntilGone(puddle, 20), (u32)ekit::kSplashFrames + 1);
  EXPECT_EQ(words(), without);
  person_->flags |= MAP_OBJ_HIDDEN;
  EXPECT_EQ(ov01_021FECA0(person_, 3, 2, 4), nullptr);
  FieldAnimManager *mud = ov01_021FEE04(person_, 3, 2, 4);
  ASSERT_NE(mud, nullptr);
  FieldAnimManager_GetPosition(mud, &at);
  EXPECT_EQ(at.z, 4 * 0x10000 + 0x8000 + 2 * 8);
  EXPECT_EQ(UpdatesUntilGone(mud, 20), (u32)ekit::kSplashFrames + 1);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(GroundEffects, LandingDustAndTheRemovalPuffEndAtTheirLastFrames) {
  // Each row pairs a start function with the number of updates after which its effect must be
  // gone.
  const struct {
    FieldAnimManager *(*start)(MapObject *);
    u32 updates;
  } cases[] = {{ov01_021FF74C, 9}, {ov01_022000DC, 7}};
  for (const auto &c : cases) {
    FieldAnimManager *e = c.start(person_);
    ASSERT_NE(e, nullptr);
    VEC_Vec at;
    FieldAnimManager_GetPosition(e, &at);
    EXPECT_EQ(at.x, person_->x * 0x10000 + 0x8000) << "the tile's centre";
    EXPECT_EQ(UpdatesUntilGone(e, 40), c.updates);
  }
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(GroundEffects, TwoRockClimbMountsShareOneModelFreedWithTheSecond) {
  auto *r = static_cast<RockClimbRenderer *>(ov01_021F1450(m_, ROCK_CLIMB_RENDERER_KIND));
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->loaded) << "nothing loaded before a mount";
  FieldAnimManager *one = ov01_021FEAB0(player_, 3, 4, DIR_WEST, FALSE);
  FieldAnimManager *two = ov01_021FEAB0(player_, 5, 4, DIR_EAST, FALSE);
  ASSERT_TRUE(one && two);
  EXPECT_TRUE(r->loaded);
  EXPECT_EQ(r->references, 2);
  // Kept to show that ending one mount leaves the same model in place, neither freed nor loaded
  // anew.
  const G3dModel *model = r->model.model;
  ov01_021F1640(one);
  EXPECT_TRUE(r->loaded);
  EXPECT_EQ(r->model.model, model);
  // Following, it takes the object's place and clears its sprite offset.
  const VEC_Vec lifted = {0, 0x3000, 0};
  // The offset is made nonzero first, so the 0 read afterwards shows that the following mount
  // cleared it.
  MapObject_SetSpriteOffset(player_, &lifted);
  ov01_021FEB30(two, TRUE);
  MainLoopPass();
  VEC_Vec at, pos, offset;
  FieldAnimManager_GetPosition(two, &at);
  MapObject_CopyPositionVector(player_, &pos);
  MapObject_CopySpriteOffset(player_, &offset);
  EXPECT_EQ(at.x, pos.x);
  EXPECT_EQ(offset.y, 0);
  // The last reference goes with this mount, and only then is the model unloaded.
  ov01_021F1640(two);
  EXPECT_FALSE(r->loaded);
  EXPECT_EQ(r->references, 0);
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_field_ground_effects_test
