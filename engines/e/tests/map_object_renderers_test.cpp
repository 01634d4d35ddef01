// The map objects' draw callbacks on the running field of map A: people as
// billboards at their draw position, the walking sequence following the
// player east, push and pop, a pending object left still, and the step
// tables of kinds 0, 4, 8 and 13 and the invisible set on objects the map
// object code creates.
#include "continued_field.h"
#include "e/main.h"
#include "e/map_object_gfx.h"
#include "e/map_object_renderers.h"
#include "e/system.h"

using namespace QZ_NS;

namespace e_map_object_renderers_test {

// Drives the draw callbacks of map objects on a running field and compares the billboards they
// leave behind with worked values. The fixture looks up the player and the person. A case then
// usually sets an animation status and a facing, calls the update callback by hand, and reads the
// sequence and frame back from the billboard. Frames are fixed point with 4096 to a whole frame,
// so 2048 is half a frame. Cases work on the live field, so they delete the objects they make, and
// a billboard pointer must be fetched again after a suspend.
constexpr FX_fx32 kFrame = 4096;

// The player and the person belong to the running map and are only borrowed. An object from Made
// is the case's own to delete.
class RenderersOnMapA : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    manager_ = fs_->mapObjectManager;
    player_ = MapObjectManager_GetFirstActiveObjectByID(manager_, MAP_OBJECT_ID_PLAYER);
    person_ = MapObjectManager_GetFirstActiveObjectByID(manager_, ekit::kMapAPersonId);
    // A fatal failure here keeps the case body from running, so the bodies use both pointers
    // without testing them.
    ASSERT_TRUE(player_ && person_);
  }
  // An object of the sprite made by the map object code, facing `d`.
  MapObject *Made(u32 sprite, s32 d) {
    MapObject *o = MapObject_Create(manager_, 3, 3, d, sprite, MOVEMENT_TYPE_EMPTY, ekit::kMapA);
    EXPECT_NE(o, nullptr);
    return o;
  }
  // One draw at status s facing d.
  static void DrawAt(MapObject *o, u32 s, s32 d) {
    // Writing the status and facing directly bypasses the movement code, and no main loop pass
    // runs, so one call is exactly one animation step.
    o->animCode = s;
    o->facing = d;
    o->draw.update(o);
  }
  MapObjectManager *manager_ = nullptr;
  MapObject *player_ = nullptr, *person_ = nullptr;
};

TEST_F(RenderersOnMapA, PeopleAreBillboardsAtTheirDrawPosition) {
  for (MapObject *o : {player_, person_}) {
    Billboard *b = ov01_021F72DC(o);
    ASSERT_NE(b, nullptr) << o->id;
    VEC_Vec at;
    ov01_021F93AC(o, &at);
    const VEC_Vec *pos = &b->position;
    EXPECT_EQ(pos->x, at.x);
    EXPECT_EQ(pos->y, at.y);
    // 0x6000 is 6 * 4096.
    EXPECT_EQ(pos->z, at.z + 0x6000) << "6.0 further on z";
    EXPECT_EQ(sub_02023EB8(b), 1u) << "shown";
    EXPECT_EQ(o->facingVec.z, 2048) << "kind 0's draw offset";
    EXPECT_FALSE(ov01_021FA2D4(o));
  }
  auto *list = static_cast<BillboardList *>(ov01_021FA1D0(manager_));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->used, 3u) << "the player, the person and the lead's walking companion";
  MapObject *companion = MapObjectManager_GetFirstActiveObjectByID(manager_, MAP_OBJECT_ID_COMPANION);
  ASSERT_NE(companion, nullptr);
  ASSERT_NE(ov01_021F72DC(companion), nullptr);
  // The manager's own lookup must give the same billboard as the lookup through the object.
  EXPECT_EQ(ov01_021F72DC(companion), ov01_021F771C(manager_));
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(RenderersOnMapA, WalkingEastShowsTheEastSequenceAndStopsOnAWalkStep) {
  const s32 x = player_->x;
  Billboard *b = ov01_021F72DC(player_);
  ASSERT_NE(b, nullptr);
  bool sawAdvance = false;
  FX_fx32 last = sub_02023F30(b);
  // The bound of 60 passes ends the loop even if the player is blocked; the assertion after it
  // then reports the missing tiles.
  for (int i = 0; i < 60 && player_->x < x + 2; i++) {
    etest::Press(PAD_KEY_RIGHT);
    MainLoopPass();
    // Comparing with the previous pass, not the first, still notices movement when the animation
    // wraps back to its starting frame.
    if (sub_02023F30(b) != last) sawAdvance = true;
    last = sub_02023F30(b);
  }
  ASSERT_GE(player_->x, x + 2) << "the player walked two tiles east";
  EXPECT_EQ(sub_02023EF4(b), ov01_021FA44C(3)) << "the walking sequence of direction 3";
  EXPECT_TRUE(sawAdvance);
  etest::Press(0);
  int passes = 0;
  for (; passes < 40 && MapObject_GetAnimCode(player_) != 0; passes++) MainLoopPass();
  ASSERT_LT(passes, 40) << "the player stopped";
  EXPECT_EQ(sub_02023F70(b) / kFrame % 8, 0) << "standing snaps to a walk step";
  // The division above drops fractions: 8 * 4096 + 77 would still count as frame 8, so the
  // remainder is checked separately.
  EXPECT_EQ(sub_02023F70(b) % kFrame, 0);
}

TEST_F(RenderersOnMapA, PushAndPopGiveBackSequenceFrameAndDrawFlag) {
  Billboard *b = ov01_021F72DC(person_);
  ASSERT_NE(b, nullptr);
  // Sequence 3, frame 5 plus 77/4096 and a cleared draw flag are distinctive values, so a
  // billboard merely made afresh would not match them.
  sub_02023EE0(b, 3);
  sub_02023F1C(b, 5 * kFrame + 77);
  sub_02023EA4(b, 0);
  person_->draw.suspend(person_);
  EXPECT_EQ(ov01_021F72DC(person_), nullptr);
  EXPECT_TRUE(person_->flags & MAP_OBJ_DRAW_SUSPENDED);
  person_->draw.resume(person_);
  Billboard *again = ov01_021F72DC(person_);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(sub_02023EF4(again), 3u);
  EXPECT_EQ(sub_02023F30(again), 5 * kFrame + 77);
  EXPECT_EQ(sub_02023EB8(again), 0u);
  EXPECT_FALSE(person_->flags & MAP_OBJ_DRAW_SUSPENDED);
}

TEST_F(RenderersOnMapA, APendingObjectNeitherAnimatesNorMovesAndItsPopDoesNothing) {
  Billboard *b = ov01_021F72DC(person_);
  ASSERT_NE(b, nullptr);
  // Copied by value, because a draw may write the position inside the billboard itself.
  const VEC_Vec before = b->position;
  const FX_fx32 frame = sub_02023F30(b);
  ov01_021FA2B8(person_, TRUE);
  // 0x10000 is one tile. The move and the new status give the next draw something to show if it
  // wrongly ran.
  person_->position.x += 0x10000;
  DrawAt(person_, 3, 3);
  EXPECT_EQ(b->position.x, before.x);
  EXPECT_EQ(sub_02023F30(b), frame);
  person_->draw.suspend(person_);
  person_->draw.resume(person_);
  EXPECT_EQ(ov01_021F72DC(person_), nullptr) << "no billboard while pending";
  ov01_021FA2B8(person_, FALSE);
  // With pending cleared, the same resume call makes the billboard, already at the position moved
  // to in the meantime.
  person_->draw.resume(person_);
  ASSERT_NE(ov01_021F72DC(person_), nullptr);
  EXPECT_EQ(ov01_021F72DC(person_)->position.x, before.x + 0x10000);
  person_->position.x -= 0x10000;
}

TEST_F(RenderersOnMapA, KindZeroStepsThroughItsStatusSixListAndReadsStatusZeroPastItsSteps) {
  MapObject *o = Made(3, 3);
  Billboard *b = ov01_021F72DC(o);
  ASSERT_NE(b, nullptr);
  // List A64 is 4096, 8192, 2048 then its 0: it wraps to the first.
  const FX_fx32 expect[] = {1 * kFrame, 3 * kFrame, 3 * kFrame + 2048, 4 * kFrame + 2048, 6 * kFrame + 2048};
  // From frame 0 the steps add 1, 2 and 0.5 frames, then 1 and 2 again: 1, 3, 3.5, 4.5, 6.5.
  for (FX_fx32 f : expect) {
    DrawAt(o, 6, 3);
    EXPECT_EQ(sub_02023F70(b), f);
  }
  // The facing stays 3 here, so only the status changes. The snap goes down, from 6.5 to 0 and not
  // up to 8.
  DrawAt(o, 12, 3);
  EXPECT_EQ(sub_02023F70(b), 0) << "status 12 is read as 0: frame 6.5 snapped to a walk step";
  DrawAt(o, 12, 0);
  EXPECT_EQ(sub_02023EF4(b), ov01_021FA44C(0)) << "and turns";
  MapObject_Delete(o);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(RenderersOnMapA, KindFourStatusesFiveToEight) {
  MapObject *o = Made(ekit::kObjectKind4Sprite, 3);
  Billboard *b = ov01_021F72DC(o);
  ASSERT_NE(b, nullptr);
  const struct {
    u32 status;
    std::vector<FX_fx32> advances;
  } cases[] = {
      {5, {1024, 1024, 1024}},
      {7, {1024, 1024, 1024}},
      {6, {1024, 2048, 3072, 1024}},
  };
  for (const auto &c : cases) {
    // A draw at status 1 separates the cases, so each list is checked from its first entry. Status
    // 6 needs a fourth draw to show its three steps wrapping to 1024.
    DrawAt(o, 1, 3);
    for (FX_fx32 step : c.advances) {
      const FX_fx32 before = sub_02023F30(b);
      DrawAt(o, c.status, 3);
      EXPECT_EQ(sub_02023F30(b) - before, step) << "status " << c.status;
    }
  }
  // Repeated draws must not add up: accumulating would give 2048, 4096, 6144, but the frame is
  // 2048 after each.
  for (int i = 0; i < 3; i++) {
    DrawAt(o, 8, 2);
    EXPECT_EQ(sub_02023EF4(b), ov01_021FA464(2));
    EXPECT_EQ(sub_02023F70(b), 2048) << "the start of Q[d], then 2048";
  }
  MapObject_Delete(o);
}

TEST_F(RenderersOnMapA, KindEightBackwardTakesEveryOtherEntryOfE) {
  MapObject *o = Made(ekit::kObjectKind8Sprite, 0);
  Billboard *b = ov01_021F72DC(o);
  ASSERT_NE(b, nullptr);
  const u32 e[] = {5, 9, 6, 10, 7, 11, 8, 12};  // the kit's E
  for (u32 status : {0u, 3u}) {
    for (s32 d = 0; d < 4; d++) {
      DrawAt(o, 1, d);  // another status first, so the step starts over
      DrawAt(o, status, d);
      // The entries go in pairs by direction, so directions 0 to 3 expect 5, 6, 7 and 8.
      EXPECT_EQ(sub_02023EF4(b), e[2 * d]) << "status " << status << " direction " << d;
      EXPECT_EQ(sub_02023F70(b), 14 * kFrame) << "from frame 15, one back";
    }
  }
  DrawAt(o, 0, 2);
  EXPECT_EQ(o->facingVec.x, 4096) << "direction 2 before frame 40";
  EXPECT_EQ(o->facingVec.z, 2048);
  MapObject_Delete(o);
}

TEST_F(RenderersOnMapA, KindThirteenKeepsStatusesPastItsStepsAndTheInvisibleSetHides) {
  MapObject *o = Made(ekit::kObjectKind13Sprite, 1);
  Billboard *b = ov01_021F72DC(o);
  // Two null pointers would also compare equal, so the null check below is needed as well.
  EXPECT_EQ(b, reinterpret_cast<MapObjectSimpleBillboardWork *>(o->drawData)->billboard) << "its own layout";
  ASSERT_NE(b, nullptr);
  DrawAt(o, 1, 1);
  EXPECT_EQ(sub_02023EF4(b), 1u);
  const FX_fx32 frame = sub_02023F30(b);
  DrawAt(o, 5, 1);
  EXPECT_EQ(sub_02023EF4(b), 1u) << "status 5 stands";
  EXPECT_EQ(sub_02023F30(b), frame);
  MapObject_Delete(o);

  MapObject *camera = Made(MAP_OBJECT_SPRITE_CAMERA, 0);
  EXPECT_TRUE(camera->flags & MAP_OBJ_HIDDEN);
  auto *list = static_cast<BillboardList *>(ov01_021FA1D0(manager_));
  // Counted after the camera object is made, so the comparison isolates what its update call does.
  const u32 used = list->used;
  camera->draw.update(camera);
  EXPECT_EQ(list->used, used) << "never drawn";
  MapObject_Delete(camera);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(RenderersOnMapA, TheCompanionTurningStartsItsWalkAgainWithoutTheBounce) {
  MapObject *c = MapObjectManager_GetFirstActiveObjectByID(manager_, MAP_OBJECT_ID_COMPANION);
  ASSERT_NE(c, nullptr);
  auto *w = reinterpret_cast<FollowVrenBillboardWork *>(c->drawData);
  ASSERT_NE(w->billboard, nullptr);
  // Settles the companion on direction 1, so the later draw at direction 2 counts as a turn.
  DrawAt(c, 0, 1);
  // The bounce and the frame are disturbed first, so that the turn has something to reset.
  w->bounce = 1;
  sub_02023F40(w->billboard, 2 * kFrame);
  // Frozen, so the walk's own bounce test doesn't run after the turn.
  c->flags |= MAP_OBJ_ANIM_PAUSED;
  DrawAt(c, 0, 2);
  c->flags &= ~MAP_OBJ_ANIM_PAUSED;
  EXPECT_EQ(sub_02023EF4(w->billboard), ov01_021FA44C(2));
  EXPECT_EQ(sub_02023F70(w->billboard), 0) << "from the start";
  EXPECT_EQ(w->bounce, 0u);
  EXPECT_EQ(w->lastDir, 2u);
  EXPECT_EQ(c->facingVec.x, 8192) << "facing left, shifted right of the player";
}

TEST_F(RenderersOnMapA, TheCompanionsFixedOffsetsAndHeight) {
  MapObject *c = MapObjectManager_GetFirstActiveObjectByID(manager_, MAP_OBJECT_ID_COMPANION);
  ASSERT_NE(c, nullptr);
  c->facing = 2;
  EXPECT_TRUE(ov01_021F8F88(c));
  ov01_021F8F08(c, TRUE);
  EXPECT_FALSE(ov01_021F8F88(c));
  VEC_Vec v;
  ov01_021F8FA0(c, &v);
  EXPECT_EQ(v.x, 6 * kFrame) << "left: x + 6";
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.z, 0);
  // The 3 and the 2 from these two calls combine to the height of 5 checked below, which is 5 *
  // 4096 in fixed point.
  ov01_021F8F68(c, 3);
  ov01_021F8F74(c, 2);
  c->flags |= MAP_OBJ_ANIM_PAUSED;
  DrawAt(c, 0, 2);
  c->flags &= ~MAP_OBJ_ANIM_PAUSED;
  EXPECT_EQ(c->facingVec.y, 5 * kFrame) << "the height, in whole units";
  ov01_021F8F08(c, FALSE);
  EXPECT_TRUE(ov01_021F8F88(c));
  ov01_021F8FA0(c, &v);
  EXPECT_EQ(v.x, 0);
}

// Pushed and popped, the companion takes the lead's look from the party
// again: its sprite, its tile's centre, and south when the look is new.
TEST_F(RenderersOnMapA, TheCompanionsPopTakesTheLeadsLookAgain) {
  MapObject *c = MapObjectManager_GetFirstActiveObjectByID(manager_, MAP_OBJECT_ID_COMPANION);
  ASSERT_NE(c, nullptr);
  const u32 sprite = c->spriteId;
  const u32 species = fs_->walkingCompanion.species;
  ASSERT_NE(species, 0u);
  c->draw.suspend(c);
  EXPECT_EQ(ov01_021F72DC(c), nullptr);
  // Nudges the companion off its tile's centre. The resume must recompute it from the tile: tile 5
  // gives 5 * 65536 + 32768 = 360448.
  c->position.x += 0x1234;
  c->facing = DIR_WEST;
  // Clearing the remembered species makes the party's lead look new to the resume, which then
  // turns the companion south and stores the species again.
  fs_->walkingCompanion.species = 0;
  c->draw.resume(c);
  EXPECT_EQ(c->spriteId, sprite);
  EXPECT_NE(ov01_021F72DC(c), nullptr);
  EXPECT_FALSE(c->flags & MAP_OBJ_DRAW_SUSPENDED);
  EXPECT_EQ(c->position.x, c->x * 65536 + 32768);
  EXPECT_EQ(c->facing, (s32)DIR_SOUTH) << "a new look";
  EXPECT_EQ(fs_->walkingCompanion.species, species) << "remembered";
  // The species is left alone this time, so the second resume finds a match and keeps west.
  c->draw.suspend(c);
  c->facing = DIR_WEST;
  c->draw.resume(c);
  EXPECT_EQ(c->facing, (s32)DIR_WEST) << "the same look keeps its facing";
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_map_object_renderers_test
