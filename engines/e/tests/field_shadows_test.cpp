// Shadows and keyed models on the running field of map A: an object whose
// sprite casts a shadow gets one from the step checks, drawn under its
// feet and hidden with it; the shadows' look fades with the time of day;
// an object of a keyed-model sprite is drawn as its 3D model; the walking
// companion's reflection.
#include <vector>

#include "g3d/g3d_mdl.h"
#include "g3d/g3d_res.h"

#include "continued_field.h"
#include "e/field_effect_manager.h"
#include "e/field_reflections.h"
#include "e/field_system.h"
#include "e/main.h"
#include "e/map_object.h"
#include "e/qjx_rtc.h"

using namespace QZ_NS;

namespace e_field_shadows_test {

// Gives the tests the running field's effect manager and its shadow renderer. Effects are found by
// the map object they belong to, and the tests step the main loop and then read the effect's work
// directly.
class Shadows : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    m_ = fs_->fieldEffects;
    r_ = static_cast<ShadowRenderer *>(ov01_021F1450(m_, SHADOW_RENDERER_KIND));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // pointers unchecked.
    ASSERT_TRUE(m_ && r_);
  }
  // Places an object without movement of its own at (5, 5), so a change in its effect comes from
  // what the test does to it.
  MapObject *Made(u32 sprite) {
    MapObject *o = MapObject_Create(fs_->mapObjectManager, 5, 5, DIR_SOUTH, sprite, MOVEMENT_TYPE_EMPTY, ekit::kMapA);
    EXPECT_NE(o, nullptr);
    return o;
  }
  // The live effect whose work names `o` at `offset`.
  template <typename W>
  FieldAnimManager *EffectOf(const MapObject *o, MapObject *W::*field) {
    // Free slots are passed over, and a null result means that no live effect names the object.
    for (u32 i = 0; i < m_->effects->capacity; i++) {
      FieldAnimManager *e = &m_->effects->slots[i];
      if (FieldAnimManager_IsInUse(e) && static_cast<W *>(FieldAnimManager_GetContext(e))->*field == o) return e;
    }
    return nullptr;
  }
  FieldEffectManager *m_ = nullptr;
  ShadowRenderer *r_ = nullptr;
};

TEST_F(Shadows, TheStepChecksGiveAShadowThatFollowsItsObjectAndHidesWithIt) {
  MapObject *o = Made(ekit::kObjectPlainSprite);
  for (int i = 0; i < 3; i++) MainLoopPass();
  FieldAnimManager *e = EffectOf(o, &Shadow::object);
  ASSERT_NE(e, nullptr) << "its sprite casts a shadow";
  EXPECT_TRUE(o->flags & MAP_OBJ_SHADOW) << "one shadow only";
  auto *w = static_cast<Shadow *>(FieldAnimManager_GetContext(e));
  EXPECT_FALSE(w->hidden);
  VEC_Vec at, pos;
  FieldAnimManager_GetPosition(e, &at);
  MapObject_CopyPositionVector(o, &pos);
  EXPECT_EQ(at.x, pos.x);
  EXPECT_EQ(at.z, pos.z);
  // The size of the draw list stands in for what is on screen: the same scene without the shadow
  // has to come out shorter.
  const size_t shown = etest::ListWordsOfOnePass();
  o->flags |= MAP_OBJ_HIDDEN;
  MainLoopPass();
  EXPECT_TRUE(w->hidden);
  EXPECT_LT(etest::ListWordsOfOnePass(), shown) << "kept but not drawn";
  // Hiding only stops the drawing. The effect keeps its slot until its object is deleted, and the
  // pass after that releases it.
  EXPECT_TRUE(FieldAnimManager_IsInUse(e));
  o->flags &= ~MAP_OBJ_HIDDEN;
  MapObject_Delete(o);
  MainLoopPass();
  EXPECT_FALSE(FieldAnimManager_IsInUse(e)) << "its object is gone";
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Shadows, ANewTimeOfDayFadesTheShadowsLook) {
  // In these checks a fadeState of 1 is a settled look and 2 is a fade under way.
  EXPECT_EQ(r_->fadeState, 1u) << "the first frame took the look at once";
  QJX_RTC_SetAndFreezeTime(12, 0);
  // Waits until the noon look has settled, since a fade still running would spoil the step counts
  // below.
  for (int i = 0; i < 100 && (r_->fadeState != 1 || r_->timeOfDay != 1); i++) MainLoopPass();
  ASSERT_EQ(r_->alpha, ekit::kShadowAlphas[1]);
  QJX_RTC_SetAndFreezeTime(21, 0);
  // This pass only notices the new time and starts the fade. The first step comes with the next
  // pass, so alphas[0] is one step from the start.
  MainLoopPass();
  EXPECT_EQ(r_->fadeState, 2u);
  std::vector<FX_fx32> alphas, scales;
  for (int i = 0; i < 100 && r_->fadeState == 2; i++) {
    MainLoopPass();
    alphas.push_back(r_->alpha);
    scales.push_back(r_->scale.x);
  }
  EXPECT_EQ(r_->fadeState, 1u);
  EXPECT_EQ(r_->timeOfDay, 3u);
  // 8 steps of alpha at 512 a frame; the scale's 0x200 at 16 is done sooner.
  ASSERT_EQ(alphas.size(), (size_t)((ekit::kShadowAlphas[1] - ekit::kShadowAlphas[3]) / 512));
  // The values have 12 fraction bits, so 8 whole alpha levels are 8 * 4096 / 512 = 64 passes,
  // while the scale needs 0x200 / 16 = 32.
  EXPECT_EQ(alphas[0], ekit::kShadowAlphas[1] - 512);
  EXPECT_EQ(scales[0], ekit::KitShadowScale(1) + 16);
  // The scale arrives first and then has to stay at its goal, not run past it, while the alpha
  // goes on.
  EXPECT_EQ(scales.back(), ekit::KitShadowScale(3));
  // The material takes whole alpha levels, so the 12 fraction bits are shifted off.
  EXPECT_EQ(QVS_G3dMdlGetMdlAlpha(r_->models[0].model, 0), ekit::kShadowAlphas[3] >> 12) << "model 0's materials";
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Shadows, AKeyedModelSpriteIsDrawnAsItsModelOverTheObject) {
  auto *keyed = static_cast<KeyedModelRenderer *>(ov01_021F1450(m_, KEYED_MODEL_RENDERER_KIND));
  ASSERT_NE(keyed, nullptr);
  KeyedModelSlot *slot = ov01_021FD290(m_, ekit::kObjectKeyedModelSprite, 0);
  ASSERT_NE(slot, nullptr);
  EXPECT_NE(slot->model.model, nullptr) << "loaded with the field map";
  // The comma operator runs two passes and keeps the second one's count, so the first can settle
  // the scene.
  const size_t without = (etest::ListWordsOfOnePass(), etest::ListWordsOfOnePass());
  MapObject *o = Made(ekit::kObjectKeyedModelSprite);
  MainLoopPass();
  FieldAnimManager *e = EffectOf(o, &KeyedModel::mapObject);
  ASSERT_NE(e, nullptr);
  auto *w = static_cast<KeyedModel *>(FieldAnimManager_GetContext(e));
  // The effect points at the slot's object instead of holding a copy, so the model loaded for the
  // key is the one drawn.
  EXPECT_EQ(w->object, &slot->object);
  VEC_Vec at, pos;
  MainLoopPass();
  FieldAnimManager_GetPosition(e, &at);
  MapObject_CopyPositionVector(o, &pos);
  EXPECT_EQ(at.y, pos.y + MapObject_GetFacingVector(o)->y + ekit::kKeyedModelOffset[1]) << "the row's offset";
  EXPECT_GT(etest::ListWordsOfOnePass(), without);
  MapObject_Delete(o);
  MainLoopPass();
  EXPECT_FALSE(FieldAnimManager_IsInUse(e));
  // Eleven more keys fill the slots; the thirteenth is refused.
  for (u32 key = 1; key < KEYED_MODEL_SLOTS; key++) EXPECT_NE(ov01_021FD290(m_, 5000 + key, 0), nullptr);
  // With keys 5001 to 5011 and the sprite's own, all 12 slots are taken without an assert. The two
  // calls below, a load and a lookup of key 6000, then each return null and raise one, which makes
  // 2.
  EXPECT_EQ(etest::gAsserts, 0u);
  EXPECT_EQ(ov01_021FD290(m_, 6000, 0), nullptr);
  EXPECT_EQ(ov01_021FD2CC(m_, 6000), nullptr);
  EXPECT_EQ(etest::gAsserts, 2u);
}

// The walking companion's reflection: lower than another object's, its
// large kinds on their own model, still on a reflective floor, and shown
// while it hops.
TEST_F(Shadows, TheCompanionsReflectionHangsLowerAndShowsWhileItHops) {
  MapObject *c = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, MAP_OBJECT_ID_COMPANION);
  ASSERT_NE(c, nullptr);
  c->flags |= MAP_OBJ_REFLECTION;
  // Cleared so that a reflection missing further down is due to the hop and not to this flag.
  c->flags &= ~MAP_OBJ_HIDDEN;
  const struct {
    u32 kind;
    u32 modelKey;
    bool swings;
  } cases[] = {{REFLECTION_WATER, REFLECTION_MODEL_KEY, true},
               {REFLECTION_LARGE_PUDDLE + 1, REFLECTION_LARGE_MODEL_KEY, true},
               {REFLECTION_LARGE_FLOOR, REFLECTION_LARGE_MODEL_KEY, false}};
  for (const auto &cs : cases) {
    // Both reflections belong to the same object and kind, so any difference between them comes
    // from the function that made them.
    FieldAnimManager *plain = ov01_021FDA74(c, cs.kind);
    FieldAnimManager *own = ov01_021FDF88(c, cs.kind);
    ASSERT_TRUE(plain && own);
    auto *w = static_cast<MapObjectReflection *>(FieldAnimManager_GetContext(own));
    ASSERT_TRUE(w->created) << cs.kind;
    const void *model = ov01_021F18F0(m_, cs.modelKey);
    EXPECT_EQ(w->billboard->modelSet, QVS_G3dGetMdlSet(static_cast<const G3dRes *>(model))) << cs.kind;
    // With 12 fraction bits 0x2000 is 2.0, a height that the facing vector adds to the object.
    c->facingVec.y = 0x2000;  // a hop
    for (int i = 0; i < 2; i++) MainLoopPass();
    // 0x1000 is a scale of 1.0. After two passes a swinging reflection has moved away from it,
    // while one on the floor still has it.
    EXPECT_EQ(w->scale.x != 0x1000, cs.swings) << cs.kind;
    VEC_Vec a, b;
    FieldAnimManager_GetPosition(plain, &a);
    FieldAnimManager_GetPosition(own, &b);
    EXPECT_EQ(a.y - b.y, 1300) << "1300/4096 lower";
    EXPECT_EQ(w->billboard->position.y, b.y - 0x1000) << "drawn 1.0 lower still";
    EXPECT_EQ(sub_02023EB8(w->billboard), 1u) << "shown while it hops";
    auto *p = static_cast<MapObjectReflection *>(FieldAnimManager_GetContext(plain));
    EXPECT_EQ(sub_02023EB8(p->billboard), 0u) << "another object's is not";
    // The object is put back on the ground and both effects are released, so the next kind starts
    // without anything from this one.
    c->facingVec.y = 0;
    ov01_021F1640(plain);
    ov01_021F1640(own);
  }
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_field_shadows_test
