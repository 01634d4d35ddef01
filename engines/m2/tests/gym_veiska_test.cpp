// The switch gym through the real field and its zone's scripts: switches
// flipped and their objects played, the states across a reload, and the
// movement toggle's conditions.
#include "gym_zone_fixture.h"

#include "m2/gym_veiska.h"

namespace gym_veiska_test {

using namespace QZ_NS;

constexpr u32 kZone = 312;
enum : u16 { kFlip0 = 1, kPlay0 = 2, kFlip3 = 3, kPlay3 = 4, kToggle0 = 5 };

class SwitchGym : public m2test::GymZone {
 protected:
  GymVeiskaSave *Save() { return (GymVeiskaSave *)UserWords(VEISKA_GIMMICK); }
  // The bound animation of an actor at rest, and that it stands paused at 0.
  int RestingState(Field *field, u32 actor) {
    FieldExpObjAnm *a0 = FieldExpObj_GetAnmInfo(Set(field), VEISKA_SLOT, actor, 0);
    FieldExpObjAnm *a1 = FieldExpObj_GetAnmInfo(Set(field), VEISKA_SLOT, actor, 1);
    if (!a0 || !a1 || a0->bound == a1->bound) return -1;
    const u32 s = a1->bound ? 1 : 0;
    FieldExpObjAnm *a = s ? a1 : a0;
    if (!a->paused || FieldExpObj_GetAnmFrame(Set(field), VEISKA_SLOT, actor, s) != 0) return -1;
    return (int)s;
  }
};

TEST_F(SwitchGym, AFlipTwiceReturnsTheSwitchAndTheObjectEventKeepsTheState) {
  Field *field = EnterZone(kZone);
  ASSERT_TRUE(Field_CheckGimmickID(field, VEISKA_GIMMICK));
  EXPECT_EQ(RestingState(field, 0), 0);
  EXPECT_EQ(RestingState(field, 3), 0);
  // The object's event reads the state first, then the switch flips.
  EXPECT_GE(Script(kPlay0), 3) << "the 4-frame animation plays";
  EXPECT_EQ(RestingState(field, 3), 1);
  EXPECT_EQ(Save()->state[0], 0u) << "the object event writes no state";
  EXPECT_GE(Script(kFlip0), 3);
  EXPECT_EQ(Save()->state[0], 1u);
  EXPECT_EQ(RestingState(field, 0), 1);
  // Flipped back before its object: the object event run afterwards
  // plays the new state's animation and still ends.
  EXPECT_GE(Script(kFlip0), 3);
  EXPECT_EQ(Save()->state[0], 0u) << "a second flip returns it";
  EXPECT_EQ(RestingState(field, 0), 0);
  EXPECT_EQ(RestingState(field, 3), 1);
  EXPECT_GE(Script(kPlay0), 3);
  EXPECT_EQ(RestingState(field, 3), 1);
  // A reload shows every switch and object at its switch's state; any
  // value but 0 counts as 1.
  Save()->state[1] = 5;
  field = Reload(field);
  EXPECT_EQ(RestingState(field, 0), 0);
  EXPECT_EQ(RestingState(field, 3), 0) << "the object follows the switch again";
  EXPECT_EQ(RestingState(field, 1), 1);
  EXPECT_EQ(RestingState(field, 4), 1);
  // Switch 3 makes no event.
  EXPECT_GE(Script(kFlip3), 0);
  EXPECT_GE(Script(kPlay3), 0);
  EXPECT_EQ(Save()->state[0], 0u);
  EXPECT_EQ(Save()->state[1], 5u);
  EXPECT_EQ(Save()->state[2], 0u);
}

TEST_F(SwitchGym, TheMovementToggleNeedsTheHybridControllerAndItsSwitch) {
  Field *field = EnterZone(kZone);
  ASSERT_TRUE(Field_CheckGimmickID(field, VEISKA_GIMMICK));
  ASSERT_NE(Field_GetControllerTypeID(field), (u32)VEISKA_HYBRID_CONTROLLER) << "the kit's zone walks on the grid";
  const VEC_Vec before = PlayerPos(field);
  Save()->state[0] = 0;  // place 0 asks switch 0 in state 0
  EXPECT_GE(Script(kToggle0), 0);
  const VEC_Vec after = PlayerPos(field);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.z, before.z);
}

}  // namespace gym_veiska_test
