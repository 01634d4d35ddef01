// Sprite switches on the running field of map A: a drawn person keeps his
// old look on a billboard of his own until the new sprite's graphics are in,
// a pending one switches plainly, a second switch keeps the first old look,
// a sprite without graphics is refused, and the field map's end finishes
// what is still switching.
#include "continued_field.h"
#include "e/field_effect_manager.h"
#include "e/field_reflections.h"
#include "e/field_system.h"
#include "e/main.h"
#include "e/map_object_gfx.h"
#include "e/map_object_renderers.h"

using namespace QZ_NS;

namespace e_sprite_switch_test {

// Two sprite ids the tests switch the person to. Both switches are accepted and stay pending while
// loads are held, unlike id 4000 in the refusal test.
constexpr u32 kBike = 21, kOther = 97;

// Each test starts with a person whose graphics are in. used_ is the billboard count at that
// moment, his own included, so the tests can tell a replaced billboard (same count) from a missing
// one (one fewer).
class SpriteSwitch : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    sys_ = FldObjSys_Of(fs_->mapObjectManager);
    person_ = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, ekit::kMapAPersonId);
    ASSERT_TRUE(sys_ && person_);
    // The person must already own a billboard here. Without one there is no old look to keep, and
    // a switch would make no temporary billboard.
    ASSERT_NE(ov01_021F72DC(person_), nullptr);
    used_ = Used();
  }
  u32 Used() const { return sys_->billboards->used; }
  // Texture loads held back (none a frame) or let through.
  void HoldLoads(bool hold) { sys_->queue->loadsPerFrame = hold ? 0 : 10; }
  FldObjSys *sys_ = nullptr;
  MapObject *person_ = nullptr;
  u32 used_ = 0;
};

TEST_F(SpriteSwitch, TheOldLookStaysOnItsOwnBillboardUntilTheNewGraphicsAreIn) {
  Billboard *old = ov01_021F72DC(person_);
  // Sequence 2 and frame 9 (fixed point, 4096 to the unit, so 36864) mark the old look. Reading
  // both back from the temporary billboard shows that it took over the running animation.
  sub_02023EE0(old, 2);
  sub_02023F1C(old, 9 * 4096);
  // The limit drops to 0 before the switch is asked for, so the passes that follow find the
  // texture queued and cannot load it.
  HoldLoads(true);
  ov01_021FA930(person_, kBike);
  // The id changes at once, while the graphics are still pending. From here on spriteId does not
  // tell which look is on the screen.
  EXPECT_EQ(person_->spriteId, kBike);
  EXPECT_TRUE(ov01_021FA2D4(person_)) << "the new texture is queued";
  EXPECT_EQ(Used(), used_) << "the old billboard gone, a temporary one in its place";
  Billboard *temporary = nullptr;
  // The list is a ring closed by its head, so the walk ends on coming back to it. The last
  // billboard that is not the player's is taken, which relies on the person's temporary one being
  // the last such entry.
  for (Billboard *b = sys_->billboards->head.next; b != &sys_->billboards->head; b = b->next)
    if (b != ov01_021F72DC(MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, MAP_OBJECT_ID_PLAYER)))
      temporary = b;
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(sub_02023EF4(temporary), 2u);
  EXPECT_EQ(sub_02023F30(temporary), 9 * 4096) << "the old sequence and frame";
  EXPECT_EQ(sub_02023EB8(temporary), 1u);
  for (int i = 0; i < 3; i++) MainLoopPass();
  EXPECT_EQ(Used(), used_) << "still waiting";
  HoldLoads(false);
  // One pass with loads let through must both load the texture and give the person his new
  // billboard. The count is compared only after a further pass, because the temporary billboard
  // may outlive the first.
  MainLoopPass();
  EXPECT_FALSE(ov01_021FA2D4(person_));
  ASSERT_NE(ov01_021F72DC(person_), nullptr);
  MainLoopPass();
  EXPECT_EQ(Used(), used_) << "the temporary one gone";
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(SpriteSwitch, AReflectedObjectsOldLookKeepsAWobblingReflectionUntilTheSwitchEnds) {
  FieldEffectManager *effects = fs_->fieldEffects;
  ASSERT_NE(effects, nullptr);
  FieldAnimManagerList *list = effects->effects;
  BillboardList *mirrors = effects->resources->billboards;
  // Effects may already be running on the map, so the reflection is recognised by the count going
  // to live + 1 and later back to live.
  const u32 live = list->count;
  Billboard *old = ov01_021F72DC(person_);
  sub_02023EE0(old, 2);
  sub_02023F1C(old, 9 * 4096);
  // The flag has to be set before the switch, which is when the old look gets its temporary
  // billboard and, with this flag, a reflection of it.
  person_->flags |= MAP_OBJ_REFLECTION;  // what the step checks set on water
  HoldLoads(true);
  ov01_021FA930(person_, kBike);
  ASSERT_EQ(list->count, live + 1);
  FieldAnimManager *reflection = nullptr;
  // Slots in use need not lie together, so the whole capacity is scanned. The last one in use is
  // taken for the reflection.
  for (u32 i = 0; i < list->capacity; i++)
    if (FieldAnimManager_IsInUse(&list->slots[i])) reflection = &list->slots[i];
  ASSERT_NE(reflection, nullptr);
  auto *w = static_cast<BillboardReflection *>(FieldAnimManager_GetContext(reflection));
  EXPECT_EQ(w->kind, (u32)REFLECTION_WATER) << "the tile south neither a floor nor a puddle";
  ASSERT_NE(w->billboard, nullptr);
  EXPECT_EQ(mirrors->used, 1u);
  EXPECT_EQ(sub_02023EF4(w->billboard), 2u);
  EXPECT_EQ(sub_02023F30(w->billboard), 9 * 4096) << "the old look's sequence and frame";
  EXPECT_EQ(w->billboard->model, sub_02023F90(w->billboard));
  VEC_Vec at;
  FieldAnimManager_GetPosition(reflection, &at);
  EXPECT_EQ(at.z, w->args.source->position.z - 7 * 4096) << "seven units toward the camera";
  EXPECT_EQ(at.x, w->args.source->position.x);
  // Its init ran its first update: 1 + 1/64, then 1/64 more each frame up
  // to 1.125, where it turns.
  EXPECT_EQ(w->scale.x, 4096 + 64);
  // Seven passes add 7 * 64 to 4160, which gives 4608, or 1.125. The eighth pass turns round and
  // leaves 4544.
  for (int i = 0; i < 7; i++) MainLoopPass();
  EXPECT_EQ(w->scale.x, 4608);
  MainLoopPass();
  EXPECT_EQ(w->scale.x, 4608 - 64);
  EXPECT_EQ(w->billboard->position.z, at.z) << "drawn where the effect is";
  // The billboard runs one step behind the context: w->scale is already 4544, while the billboard
  // still shows the 4608 of the pass before.
  EXPECT_EQ(sub_02023E94(w->billboard)->x, 4608) << "with the scale its last update left";
  HoldLoads(false);
  for (int i = 0; i < 3; i++) MainLoopPass();
  EXPECT_FALSE(ov01_021FA2D4(person_));
  EXPECT_EQ(list->count, live) << "the switch's end ends its reflection";
  EXPECT_EQ(mirrors->used, 0u);
  EXPECT_EQ(etest::gAsserts, 0u);
}

// What the step checks do for an object beside a mirror: its reflection
// flag and the effect.
TEST_F(SpriteSwitch, AMapObjectsReflectionFollowsItsLookAndEndsWithItsFlag) {
  FieldEffectManager *effects = fs_->fieldEffects;
  BillboardList *mirrors = effects->resources->billboards;
  struct {
    // The scale expected after two passes: a puddle grows by two steps of 64, and a floor stays at
    // 1.0 because it does not wobble.
    u32 kind;
    FX_fx32 secondScale;
  } cases[] = {{REFLECTION_PUDDLE, 4096 + 128}, {REFLECTION_FLOOR, 4096}};
  for (const auto &c : cases) {
    // The flag must stand as long as the reflection is wanted, since the effect ends itself once
    // the flag is gone.
    person_->flags |= MAP_OBJ_REFLECTION;
    ov01_021FDA74(person_, c.kind);
    FieldAnimManager *e = nullptr;
    for (u32 i = 0; i < effects->effects->capacity; i++)
      if (FieldAnimManager_IsInUse(&effects->effects->slots[i])) e = &effects->effects->slots[i];
    ASSERT_NE(e, nullptr);
    auto *w = static_cast<MapObjectReflection *>(FieldAnimManager_GetContext(e));
    // The person's graphics are in, so the reflection's billboard is made within the call. With
    // pending graphics, created would still be false here.
    ASSERT_TRUE(w->created);
    EXPECT_EQ(mirrors->used, 1u);
    Billboard *own = ov01_021F72DC(person_);
    // Set after the reflection was made, so equal values further down show that it follows the
    // object on each update and did not just copy it at creation. They are compared with the
    // object's current values because the passes may move the animation on.
    sub_02023EE0(own, 1);
    sub_02023F1C(own, 5 * 4096);
    for (int i = 0; i < 2; i++) MainLoopPass();
    EXPECT_EQ(w->scale.x, c.secondScale) << c.kind;
    VEC_Vec at, pos;
    FieldAnimManager_GetPosition(e, &at);
    MapObject_CopyPositionVector(person_, &pos);
    // Moved by the object's draw offset, then seven units toward the camera.
    const VEC_Vec *offset = MapObject_GetFacingVector(person_);
    EXPECT_EQ(at.x, pos.x + offset->x);
    EXPECT_EQ(at.z, pos.z + offset->z - 7 * 4096);
    EXPECT_EQ(sub_02023EF4(w->billboard), sub_02023EF4(own)) << "it animates with the object";
    EXPECT_EQ(sub_02023F30(w->billboard), sub_02023F30(own));
    EXPECT_EQ(sub_02023EB8(w->billboard), 1u);
    // Hiding turns off only the drawing. The effect stays in use, and its billboard is still there
    // to be read.
    person_->flags |= MAP_OBJ_HIDDEN;
    MainLoopPass();
    EXPECT_EQ(sub_02023EB8(w->billboard), 0u) << "not drawn while the object is hidden";
    // Cleared again so that the next case starts with a visible object, whose reflection must read
    // as drawn.
    person_->flags &= ~MAP_OBJ_HIDDEN;
    // The checks take the flag away: the effect ends and its billboard goes.
    person_->flags &= ~MAP_OBJ_REFLECTION;
    MainLoopPass();
    EXPECT_FALSE(FieldAnimManager_IsInUse(e));
    EXPECT_EQ(mirrors->used, 0u);
  }
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(SpriteSwitch, AReflectionWaitsForItsObjectsGraphics) {
  HoldLoads(true);
  ov01_021FA930(person_, kBike);
  ASSERT_TRUE(ov01_021FA2D4(person_));
  person_->flags |= MAP_OBJ_REFLECTION;
  // The effect and its context exist even though no billboard can be made yet, so a caller gets a
  // manager back and must look at created before using the billboard.
  FieldAnimManager *e = ov01_021FDA74(person_, REFLECTION_WATER);
  ASSERT_NE(e, nullptr);
  auto *w = static_cast<MapObjectReflection *>(FieldAnimManager_GetContext(e));
  EXPECT_FALSE(w->created) << "its graphics are pending";
  MainLoopPass();
  EXPECT_FALSE(w->created);
  HoldLoads(false);
  // The effect tries again on later passes. The loop stops at the first success and gives up after
  // three.
  for (int i = 0; i < 3 && !w->created; i++) MainLoopPass();
  EXPECT_TRUE(w->created);
  EXPECT_TRUE(FieldAnimManager_IsInUse(e));
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(SpriteSwitch, APendingObjectSwitchesPlainlyAndASecondSwitchKeepsTheFirstOldLook) {
  HoldLoads(true);
  ov01_021FA930(person_, kBike);
  ASSERT_TRUE(ov01_021FA2D4(person_));
  const u32 during = Used();
  // The first switch already took the person's own billboard away, so this one finds no look to
  // keep and only changes the id and queues the graphics.
  ov01_021FA930(person_, kOther);
  EXPECT_EQ(person_->spriteId, kOther);
  EXPECT_EQ(Used(), during) << "no second temporary billboard";
  MainLoopPass();
  EXPECT_EQ(Used(), during) << "the first stays while graphics are pending";
  HoldLoads(false);
  for (int i = 0; i < 3; i++) MainLoopPass();
  EXPECT_FALSE(ov01_021FA2D4(person_));
  EXPECT_EQ(Used(), used_);
  // The sprite in between was still queued: it loads, and the next freeing
  // pass lets it go.
  EXPECT_EQ(ov01_021F9EC4(sys_, kBike), 1u);
  ov01_021F9FB0(fs_->mapObjectManager, sys_);
  EXPECT_EQ(ov01_021F9EC4(sys_, kBike), 2u);
}

TEST_F(SpriteSwitch, ASpriteWithoutGraphicsIsRefused) {
  Billboard *before = ov01_021F72DC(person_);
  ov01_021FA930(person_, 4000);
  EXPECT_EQ(person_->spriteId, 3u);
  // The same pointer means that the refusal comes before the old billboard is touched. Refusing
  // later would leave the person with nothing to show.
  EXPECT_EQ(ov01_021F72DC(person_), before);
}

TEST_F(SpriteSwitch, TheFieldMapsEndFinishesWhatIsStillSwitching) {
  HoldLoads(true);
  ov01_021FA930(person_, kBike);
  ASSERT_TRUE(ov01_021FA2D4(person_));
  // Called while the texture is still held back, so the tasks cannot end by themselves first.
  ModelMapObjectTask_EndAll();
  EXPECT_EQ(Used(), used_ - 1) << "the temporary billboard removed, the new one not yet made";
  // The map closes with the person still lacking a billboard, and this must raise no assert.
  // Closing takes several passes, so the loop allows up to ten.
  FieldSystem_ClearFieldMapRunning(fs_);
  for (int i = 0; i < 10 && FieldSystem_FieldMapAppExists(fs_); i++) MainLoopPass();
  EXPECT_FALSE(FieldSystem_FieldMapAppExists(fs_));
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_sprite_switch_test
