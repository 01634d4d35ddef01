// Gliding a camera to a view: one step per pass of the main queue, distance,
// pitch and field of view exact at the last step, the target's offset by
// increments that add up, and starts that are ignored.
#include <vector>

#include "g3d/g3d_glb.h"

#include "fade_fixture.h"
#include "e/camera.h"
#include "e/heap.h"

using namespace QZ_NS;

namespace e_camera_translation_test {

constexpr FX_fx32 kOne = 0x1000;

// Gives each test a camera 100.0 from its point and an idle wrapper to glide it; RunMain is one
// pass, so one step.
class Glides : public etest::FadeTest {
 protected:
  void SetUp() override {
    FadeTest::SetUp();
    QVS_G3dGlbInit();
    camera_ = Camera_New(kHeap);
    ASSERT_NE(camera_, nullptr);
    // The yaw starts at a quarter turn so that its reset to 0 by a glide can be seen.
    const CameraAngle start = {0, 0x4000, 0};
    Camera_Init_FromTargetDistanceAndAngle(&point_, 100 * kOne, &start, 0x1000, CAMERA_PERSPECTIVE, TRUE, camera_);
    wrapper_ = CreateCameraTranslationWrapper(kHeap, camera_);
    ASSERT_NE(wrapper_, nullptr);
  }
  void TearDown() override {
    // The wrapper goes before the camera, because a glide still under way steps that camera. It
    // may be null here, after a test that deleted it itself.
    DeleteCameraTranslationWrapper(wrapper_);
    Camera_Delete(camera_);
    FadeTest::TearDown();
  }
  // A member rather than a local, since the camera keeps its address.
  VEC_Vec point_ = {0, 0, 0};
  Camera *camera_ = nullptr;
  CameraTranslationWrapper *wrapper_ = nullptr;
};

TEST_F(Glides, DistancePitchAndViewStepEvenlyAndTheOffsetAddsUp) {
  EXPECT_TRUE(IsCameraTranslationFinished(wrapper_));
  // In order: pitch, view angle, target offset, distance. Over 4 steps the distance gains 60 / 4 =
  // 15.0 a step and the view angle 0x400 / 4 = 0x100.
  const CameraTranslationPath to = {0, 0x1400, {kOne, -5, 10 * kOne}, 160 * kOne};
  SetCameraTranslationPath(wrapper_, &to, 4);
  EXPECT_FALSE(IsCameraTranslationFinished(wrapper_));
  const CameraTranslationPath other = {0x2000, 0, {}, kOne};
  SetCameraTranslationPath(wrapper_, &other, 2);  // ignored: the first goes on
  const FX_fx32 distances[4] = {115 * kOne, 130 * kOne, 145 * kOne, 160 * kOne};
  const VEC_Vec target0 = Camera_GetLookAtCamTarget(camera_);
  for (int k = 0; k < 4; k++) {
    // Checked before each pass, so the glide may not report its end before the fourth step.
    EXPECT_FALSE(IsCameraTranslationFinished(wrapper_)) << k;
    RunMain();
    EXPECT_EQ(Camera_GetDistance(camera_), distances[k]) << "step " << k + 1;
    EXPECT_EQ(Camera_GetAngle(camera_).y, 0u) << "the yaw lost at the first step";
    EXPECT_EQ(Camera_GetPerspectiveAngle(camera_), (u16)(0x1000 + 0x100 * (k + 1)));
  }
  EXPECT_TRUE(IsCameraTranslationFinished(wrapper_));
  const VEC_Vec t = Camera_GetLookAtCamTarget(camera_);
  EXPECT_EQ(t.x - target0.x, kOne);
  // These are 5 raw units, which 4 does not divide: four equal shares cut to -1 would stop at -4.
  EXPECT_EQ(t.y - target0.y, -5) << "increments that add up, truncation and all";
  EXPECT_EQ(t.z - target0.z, 10 * kOne);
  RunMain();
  // A fifth step would have shown as 175.0.
  EXPECT_EQ(Camera_GetDistance(camera_), 160 * kOne) << "the task is gone";
}

TEST_F(Glides, PitchMovesTheNumericWayAndOneStepArrivesAtOnce) {
  const CameraAngle high = {0xF000, 0, 0};
  Camera_SetAnglePos(&high, camera_);
  // View angle and distance equal the present ones, so only the pitch changes.
  const CameraTranslationPath to = {0x1000, 0x1000, {}, 100 * kOne};
  SetCameraTranslationPath(wrapper_, &to, 2);
  RunMain();
  // Halfway between the numbers 0xF000 and 0x1000; the short way round would pass through 0.
  EXPECT_EQ(Camera_GetAngle(camera_).x, 0x8000u) << "through the middle, not across the wrap";
  RunMain();
  EXPECT_EQ(Camera_GetAngle(camera_).x, 0x1000u);
  EXPECT_TRUE(IsCameraTranslationFinished(wrapper_));
  // Zero steps (256 taken as a byte too) start nothing; one step arrives.
  const CameraTranslationPath back = {0x0800, 0x0900, {}, 50 * kOne};
  SetCameraTranslationPath(wrapper_, &back, 0);
  // The low byte of 256 is 0, so this counts as zero steps too.
  SetCameraTranslationPath(wrapper_, &back, 256);
  EXPECT_TRUE(IsCameraTranslationFinished(wrapper_));
  // Accepted at once, as the two ignored starts left the wrapper idle.
  SetCameraTranslationPath(wrapper_, &back, 1);
  RunMain();
  EXPECT_TRUE(IsCameraTranslationFinished(wrapper_));
  EXPECT_EQ(Camera_GetAngle(camera_).x, 0x0800u);
  EXPECT_EQ(Camera_GetPerspectiveAngle(camera_), 0x0900u);
  EXPECT_EQ(Camera_GetDistance(camera_), 50 * kOne);
}

TEST_F(Glides, DeletingWhileGlidingStopsTheTask) {
  const CameraTranslationPath to = {0, 0x1000, {}, 10 * kOne};
  SetCameraTranslationPath(wrapper_, &to, 8);
  RunMain();
  DeleteCameraTranslationWrapper(wrapper_);
  // Keeps TearDown from deleting the same wrapper twice.
  wrapper_ = nullptr;
  // Read mid-glide, after one of 8 steps: 100 - 11.25 = 88.75. A surviving task would take off
  // another 11.25 in the next pass.
  const FX_fx32 d = Camera_GetDistance(camera_);
  RunMain();
  EXPECT_EQ(Camera_GetDistance(camera_), d) << "no step after the wrapper is gone";
}

} // namespace e_camera_translation_test
