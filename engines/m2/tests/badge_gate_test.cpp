// The badge gates through the real field and the gate zone's plug-in
// commands: gates shown by their works, a check opening its gate in step
// with the open loops, and the last gate's scene to its end.
#include "gym_zone_fixture.h"

#include "m2/badge_gate.h"
#include "m2/field_camera.h"

namespace badge_gate_test {

using namespace QZ_NS;

constexpr u32 kZone = 311;
enum : u16 { kCheck2 = 1, kLastGate = 2, kCheck8 = 3, kCheckLowByte2 = 4 };

class BadgeGates : public m2test::GymZone {
 protected:
  bool Hidden(Field *field, u32 slot, u32 actor) { return FieldExpObj_IsActorHidden(Set(field), slot, actor); }
  FieldExpObjAnm *Loop(Field *field, u32 gate) {
    return FieldExpObj_GetAnmInfo(Set(field), BADGE_GATE_OPEN_SLOT, gate, 0);
  }
};

TEST_F(BadgeGates, GatesShowTheirWorksAndACheckOpensItsGateInStep) {
  Wk(0x4040) = 2;  // gate 0 open
  Wk(0x4041) = 1;  // gate 1 not yet
  Field *field = EnterZone(kZone);
  ASSERT_NE(BadgeGate_GetWork(field), nullptr);
  EXPECT_TRUE(Hidden(field, BADGE_GATE_CLOSED_SLOT, 0));
  EXPECT_FALSE(Hidden(field, BADGE_GATE_OPEN_SLOT, 0));
  EXPECT_FALSE(Loop(field, 0)->paused);
  for (u32 g = 1; g < BADGE_GATE_GATES; g++) {
    EXPECT_FALSE(Hidden(field, BADGE_GATE_CLOSED_SLOT, g)) << g;
    EXPECT_TRUE(Hidden(field, BADGE_GATE_OPEN_SLOT, g)) << g;
    EXPECT_TRUE(Loop(field, g)->paused) << g;
  }
  for (u32 c = 0; c < BADGE_GATE_CHECKS; c++) EXPECT_TRUE(Hidden(field, BADGE_GATE_CHECK_SLOT, c));
  Frames(7);
  EXPECT_GE(Script(kCheck2), 3) << "the 4-frame scan";
  EXPECT_TRUE(Hidden(field, BADGE_GATE_CLOSED_SLOT, 2));
  EXPECT_TRUE(Hidden(field, BADGE_GATE_CHECK_SLOT, 2));
  EXPECT_FALSE(Hidden(field, BADGE_GATE_OPEN_SLOT, 2));
  EXPECT_EQ(Wk(0x4042), 0) << "the check leaves the work to the script";
  Frames(3);
  EXPECT_EQ(FieldExpObj_GetAnmFrame(Set(field), BADGE_GATE_OPEN_SLOT, 2, 0),
            FieldExpObj_GetAnmFrame(Set(field), BADGE_GATE_OPEN_SLOT, 0, 0))
      << "the new loop plays in step with gate 0's";
  // Gate 8 has no check; an operand's low byte names the gate.
  Wk(0x4042) = 0;
  EXPECT_GE(Script(kCheck8), 0);
  EXPECT_FALSE(Hidden(field, BADGE_GATE_CLOSED_SLOT, 8));
  // A reload shows gate 2 closed again: its work is not 2.
  field = Reload(field);
  EXPECT_FALSE(Hidden(field, BADGE_GATE_CLOSED_SLOT, 2));
  EXPECT_GE(Script(kCheckLowByte2), 3);
  EXPECT_FALSE(Hidden(field, BADGE_GATE_OPEN_SLOT, 2));
}

TEST_F(BadgeGates, TheLastGatesSceneRunsToItsEndAndPutsTheCameraBack) {
  Field *field = EnterZone(kZone);
  ASSERT_NE(BadgeGate_GetWork(field), nullptr);
  FieldCamera *camera = Field_GetCameraSystem(field);
  ASSERT_NE(camera, nullptr);
  VEC_Vec eye0, target0;
  FieldCamera_CoordsGetEyeOffset(camera, &eye0);
  FieldCamera_CoordsGetTargetOffset(camera, &target0);
  const int frames = Script(kLastGate);
  ASSERT_GT(frames, 40) << "past the second shake's end (its period of 0 does not trap)";
  EXPECT_TRUE(Hidden(field, BADGE_GATE_CLOSED_SLOT, 8));
  EXPECT_FALSE(Hidden(field, BADGE_GATE_OPEN_SLOT, 8));
  EXPECT_FALSE(Loop(field, 8)->paused);
  EXPECT_FALSE(Set(field)->slots[BADGE_GATE_LAST_SLOT].used) << "scene 3 is freed";
  VEC_Vec eye, target;
  FieldCamera_CoordsGetEyeOffset(camera, &eye);
  FieldCamera_CoordsGetTargetOffset(camera, &target);
  EXPECT_EQ(eye.x, eye0.x);
  EXPECT_EQ(eye.y, eye0.y);
  EXPECT_EQ(target.x, target0.x);
  EXPECT_EQ(target.y, target0.y);
}

}  // namespace badge_gate_test
