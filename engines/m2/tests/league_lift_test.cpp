// The league lift over the kit's walk zone: the player rides the lift's
// height frame by frame on both curves, lands on the lift's cell centre and
// ends standing on the map.
#include <filesystem>
#include <vector>

#include "kit_field_fixture.h"
#include "romfix/romfix.h"

#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_exp_obj.h"
#include "m2/field_player.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/league_lift.h"
#include "m2/main.h"

using namespace QZ_NS;

namespace {

constexpr FX_fx32 kUnit = 4096;
// Heights in whole units, frame by frame.
const std::vector<float> kUp = {0, 2, 5, 9};
const std::vector<float> kDown = {12, 6, 3, 1, 0.5f};

romfix::Bytes Heights(const std::vector<float> &ys) {
  std::vector<float> v;
  for (float y : ys) v.insert(v.end(), {0.0f, y, 0.0f});
  return romfix::G3dCurve((uint32_t)ys.size(), false, false, true, v);
}

class LeagueLift : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    std::vector<romfix::Bytes> curves(LEAGUE_LIFT_ARRIVAL_CURVE + 1, Heights({0}));
    curves[LEAGUE_LIFT_DEPARTURE_CURVE] = Heights(kUp);
    curves[LEAGUE_LIFT_ARRIVAL_CURVE] = Heights(kDown);
    std::filesystem::create_directories(std::filesystem::path(VARC_PATH_LIST[ARC_LEAGUE_LIFT_CURVES]).parent_path());
    ASSERT_TRUE(romfix::WriteFile(VARC_PATH_LIST[ARC_LEAGUE_LIFT_CURVES], romfix::Varc(curves)));
    Open(0, 4, 4);
    actor_ = FieldPlayer_GetActor(Field_GetPlayer(field_));
    ASSERT_NE(actor_, nullptr);
    // The lift: actor 0 of the gimmick's scene slot, kept out of the draw.
    lift_.hidden = 1;
    lift_.transform.trans = {37 * kUnit, 0, 70 * kUnit};
    FieldExpObjSlot &slot = Field_GetExpObjSystem(field_)->slots[0];
    saved_ = slot;
    slot.used = 1;
    slot.actors = &lift_;
    slot.actorCount = 1;
  }
  void TearDown() override {
    if (field_) Field_GetExpObjSystem(field_)->slots[0] = saved_;
    KitFieldTest::TearDown();
  }
  BOOL Step(GameEvent *ev) { return StepEvent(ev, &chained_); }
  FX_fx32 PlayerY() { return GetActorPosY(actor_); }
  FieldActor *actor_ = nullptr;
  FieldExpObjActorState lift_{};
  FieldExpObjSlot saved_{};
  int chained_ = 0;
};

TEST_F(LeagueLift, TheDepartureCarriesThePlayerOnTheLiftsHeightThenLeavesTheZone) {
  GameEvent *ev = EventLeagueLiftWarp_Create(&sys_, field_);
  Step(ev);  // the camera holds still for its 20 frames
  EXPECT_FALSE(FieldTaskManager_IsIdle(Field_GetTaskManager(field_)));
  int frames = 0;
  for (; frames < 100 && ev->seq == 1; frames++) {
    ASSERT_FALSE(Frame(0));
    Step(ev);
  }
  ASSERT_EQ(ev->seq, 2) << frames;
  Step(ev);  // the curve loads
  for (size_t f = 0; f < kUp.size(); f++) {
    ASSERT_EQ(ev->seq, 3) << f;
    Step(ev);
    EXPECT_EQ(lift_.transform.trans.y, (FX_fx32)(kUp[f] * kUnit)) << f;
    EXPECT_EQ(PlayerY(), lift_.transform.trans.y) << f;
  }
  EXPECT_EQ(ev->seq, 4);
  Step(ev);
  Step(ev);
  EXPECT_EQ(chained_, 2);  // the exit transition, then the map change
  EXPECT_EQ(ev->seq, 6);
  GameEvent_Free(ev);
}

TEST_F(LeagueLift, TheArrivalLandsThePlayerOnTheLiftsCellAndEndsOnTheMap) {
  GameEvent *ev = EventLeagueLiftArrival_Create(&sys_, field_);
  Step(ev);
  // Cell centres of the lift's x and of its z 32 units on.
  VEC_Vec pos;
  CopyActorWPos(actor_, &pos);
  EXPECT_EQ(pos.x, 40 * kUnit);
  EXPECT_EQ(pos.z, 104 * kUnit);
  EXPECT_EQ(pos.y, 12 * kUnit);
  Step(ev);
  Step(ev);  // models play and the entrance transition runs
  EXPECT_EQ(chained_, 1);
  for (size_t f = 1; f < kDown.size(); f++) {
    Step(ev);
    EXPECT_EQ(lift_.transform.trans.y, (FX_fx32)(kDown[f] * kUnit)) << f;
    EXPECT_EQ(PlayerY(), lift_.transform.trans.y) << f;
  }
  Step(ev);  // the end: the landing shake
  EXPECT_EQ(chained_, 2);
  EXPECT_EQ(PlayerY(), (FX_fx32)(kDown.back() * kUnit));
  int steps = 0;
  while (!Step(ev) && ++steps < 10) {}
  FX_fx32 ground = -1;
  CopyActorWPos(actor_, &pos);
  ASSERT_TRUE(GetHeightFromMap(actor_, &pos, &ground));
  EXPECT_EQ(PlayerY(), ground);
  EXPECT_NE(ground, (FX_fx32)(kDown.back() * kUnit));
  GameEvent_Free(ev);
}

} // namespace
