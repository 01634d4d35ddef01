// Touches cast onto the ground through the field camera: the centre lands
// on the camera's target, the screen's edges by their share of the view's
// vertical angle, and a ray along the ground gives no point.
#include "f/camera.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/touch_ground_projection.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace f_touch_ground_projection_test {

class TouchGround : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    ASSERT_TRUE(Heap_Create(0, HEAP_FIELD_MAP, 0x4000));
    camera_ = Camera_Alloc(HEAP_FIELD_MAP);
  }
  void TearDown() override {
    Camera_Delete(camera_);
    SystemTest::TearDown();
  }
  // The camera 300.0 from the target at the tilt, with a view of 0x05C1.
  TouchGroundProjection *Look(u16 tilt) {
    const CameraAngle angle = {tilt, 0, 0, 0};
    Camera_InitWithTarget(&target_, 300 * FX32_ONE, &angle, kFov, 0, FALSE, camera_);
    return ov5_021EB0C8(camera_);
  }
  static constexpr u16 kFov = 0x05C1;
  static constexpr FX_fx32 FX32_ONE = 4096;
  VEC_Vec target_ = {100 * FX32_ONE, 0, 200 * FX32_ONE};
  Camera *camera_ = nullptr;
};

TEST_F(TouchGround, TheCentreLandsOnTheTargetAndTheTopAndBottomByTheVerticalAngle) {
  TouchGroundProjection *p = Look(0xD602);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->verticalAngle, kFov);
  VEC_Vec out = {1, 2, 3};
  ASSERT_EQ(ov5_GetPositionFromTouchCoordinates(&out, 128, 96, p), &out);
  EXPECT_NEAR(out.x, target_.x, FX32_ONE);
  EXPECT_NEAR(out.z, target_.z, FX32_ONE);
  EXPECT_EQ(out.y, 0);
  // The camera stands at +z looking down towards -z: the top of the screen
  // (the full angle up) lands beyond the target, y 191 (95/96 of it down)
  // before it, and y 190 a little nearer the target than 191.
  VEC_Vec top, bottom, above;
  ov5_GetPositionFromTouchCoordinates(&top, 128, 0, p);
  ov5_GetPositionFromTouchCoordinates(&bottom, 128, 191, p);
  ov5_GetPositionFromTouchCoordinates(&above, 128, 190, p);
  EXPECT_LT(top.z, target_.z);
  EXPECT_GT(bottom.z, target_.z);
  EXPECT_GT(bottom.z, above.z);
  EXPECT_GT(above.z, target_.z);
  EXPECT_NEAR(top.x, target_.x, FX32_ONE);
  ov5_021EB184(&p);
  EXPECT_EQ(p, nullptr);
  ov5_021EB184(&p);  // an empty place: nothing
}

TEST_F(TouchGround, ARayAlongTheGroundGivesNoPointAndTheLastStays) {
  TouchGroundProjection *p = Look(0);
  ASSERT_NE(p, nullptr);
  VEC_Vec out = {1, 2, 3};
  EXPECT_EQ(ov5_GetPositionFromTouchCoordinates(&out, 128, 96, p), nullptr);
  EXPECT_EQ(out.x, 1);
  EXPECT_EQ(out.y, 2);
  EXPECT_EQ(out.z, 3);
  ov5_021EB184(&p);
}

} // namespace f_touch_ground_projection_test
