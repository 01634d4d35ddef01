// The passing vehicles in the kit's zone 607 through the real field: each
// lane's pass of 79 frames at 16 units a frame, the waits between passes,
// and the passing sound started once a pass for a player beside the road.
#include "gym_zone_fixture.h"

#include "m2/field_exp_obj.h"
#include "m2/field_player.h"
#include "m2/passing_vehicles.h"
#include "m2/services.h"

namespace passing_vehicles_test {

using namespace QZ_NS;

constexpr u32 kZone = 607;

class PassingVehicles : public m2test::GymZone {
 protected:
  PassingVehiclesWork *Work(Field *f) { return (PassingVehiclesWork *)Field_GetGimmickWorkBlock(f, 1); }
  const QJL_G3DObjStatus *Model(Field *f, u32 m) { return FieldExpObj_GetActorMatrixPtr(Set(f), 0, m); }
};

TEST_F(PassingVehicles, EachLanePassesIn79FramesAndWaitsItsOwnWay) {
  Field *field = EnterZone(kZone);
  PassingVehiclesWork *w = Work(field);
  ASSERT_NE(w, nullptr);
  // The field's opening has run a frame or two already.
  const u32 c0 = w->lanes[0].counter;
  ASSERT_LT(c0, 10u);
  EXPECT_EQ(w->lanes[1].counter, c0) << "both lanes start on the first frame";
  const FX_fx32 run = (FX_fx32)c0 * 0x10000;
  EXPECT_EQ(Model(field, 0)->trans.x, 0x1770000 + run);
  EXPECT_EQ(Model(field, 1)->trans.x, 0x1710000 + run);
  EXPECT_EQ(Model(field, 2)->trans.x, 0x1C60000 - run);
  EXPECT_EQ(Model(field, 3)->trans.x, 0x1CC0000 - run);
  for (u32 k = 1; k < 3; k++) {
    EXPECT_EQ(Model(field, 4 * k)->trans.x, 0x1770000) << "the other kinds wait at the start";
    EXPECT_EQ(Model(field, 4 * k + 2)->trans.z, 0x20B0000);
  }
  EXPECT_EQ(Model(field, 1)->rotate.m[0][2], -Model(field, 2)->rotate.m[0][2]) << "the lanes face opposite ways";
  EXPECT_NE(Model(field, 1)->rotate.m[0][2], 0);
  Frames((int)(78 - c0));
  EXPECT_EQ(w->lanes[0].counter, 78u);
  EXPECT_EQ(w->lanes[1].counter, 78u);
  Frames(1);
  EXPECT_EQ(w->lanes[0].counter, 0u) << "reset on the 79th frame";
  EXPECT_EQ(w->lanes[1].counter, 0u);
  EXPECT_GE(w->lanes[0].wait, 30u);
  EXPECT_LT(w->lanes[0].wait, 60u);
  EXPECT_LT(w->lanes[1].wait, 30u);
  EXPECT_LT(w->lanes[0].kind, 3u);
  // Over many passes lane A never waits less than 30 frames.
  for (int f = 0; f < 600; f++) {
    const u32 before = w->lanes[0].counter;
    Frames(1);
    if (before != 0 && w->lanes[0].counter == 0) {
      EXPECT_GE(w->lanes[0].wait, 30u);
    }
  }
  Leave(field);
}

// A player beside lane A hears its vehicle once a pass.
TEST_F(PassingVehicles, ThePassingSoundStartsOnceAPass) {
  FieldSnd *sound = GameData_GetFieldSoundSystem(GSYS_GetGameData(&sys_));
  PassingVehicleLane lane{};
  const VEC_Vec player{0x1800000, 0, 0x2100000};
  struct Case {
    FX_fx32 x, z;
    bool plays;
  } cases[] = {{0x1800000, 0x2100000, true},          {0x1800000 - 0x40000, 0x2100000, true},
               {0x1800000 - 0x41000, 0x2100000, false}, {0x1801000, 0x2100000, false},
               {0x1800000, 0x2141000, false},           {0x1800000, 0x2010000, false}};
  for (const Case &c : cases) {
    lane = {};
    const VEC_Vec at{player.x, 0, c.z};
    PassingVehicles_PlayPassSound(sound, &at, &lane, c.x, 1917);
    EXPECT_EQ(lane.soundPlayed != 0, c.plays) << c.x << " " << c.z;
  }
  lane = {};
  lane.soundPlayed = 1;
  PassingVehicles_PlayPassSound(sound, &player, &lane, player.x, 1917);
  EXPECT_EQ(lane.soundPlayed, 1u);
}

}  // namespace passing_vehicles_test
