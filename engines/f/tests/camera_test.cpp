// The 3D camera: positions placed around the target by distance and angle,
// the projections, following a target through the delayed ring, and the
// view left alone without an active camera.
#include <cstring>
#include <vector>

#include "g3d/g3d_glb.h"

#include "f/camera.h"
#include "f/heap.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace f_camera_test {

class CameraTest : public ftest::SystemTest {
 protected:
  static constexpr u32 kHeap = 0;
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    QVS_G3dInit();
    camera_ = Camera_Alloc(kHeap);
    ASSERT_NE(camera_, nullptr);
  }
  void TearDown() override {
    Camera_ClearActive();
    Camera_DeleteHistory(camera_);
    Camera_Delete(camera_);
    SystemTest::TearDown();
  }
  // The camera's rise in each of `updates` updates while the target rises
  // by 4096 in the listed ones (counted from 1) and moves 4096 along x in
  // every update.
  std::vector<s32> Rises(u32 updates, const std::vector<u32> &risesAt) {
    Camera_SetAsActive(camera_);
    std::vector<s32> out;
    for (u32 u = 1; u <= updates; u++) {
      for (u32 r : risesAt)
        if (r == u) target_.y += 4096;
      target_.x += 4096;
      const VEC_Vec before = Camera_GetPosition(camera_);
      Camera_ComputeViewMatrix();
      const VEC_Vec after = Camera_GetPosition(camera_);
      EXPECT_EQ(after.x - before.x, 4096) << u;  // x is never delayed
      out.push_back(after.y - before.y);
    }
    return out;
  }
  Camera *camera_ = nullptr;
  VEC_Vec target_ = {0, 0, 0};
};

// Deleting the active camera leaves none active: the next view keeps the
// matrix the last live camera made.
TEST_F(CameraTest, ADeletedActiveCameraIsNoLongerUsed) {
  static const VEC_Vec near = {0, 0, 4096};
  Camera_InitWithTargetAndPosition(&target_, &near, 0x2000, 0, FALSE, camera_);
  Camera_SetAsActive(camera_);
  Camera_ComputeViewMatrix();
  MTX_Mtx43 before;
  std::memcpy(&before, QVS_G3dGlbGetCameraMtx(), sizeof before);
  Camera *other = Camera_Alloc(kHeap);
  ASSERT_NE(other, nullptr);
  static const VEC_Vec far = {4096 * 8, 4096 * 3, -4096 * 5};
  Camera_InitWithTargetAndPosition(&target_, &far, 0x2000, 0, FALSE, other);
  Camera_SetAsActive(other);
  Camera_Delete(other);
  Camera_ComputeViewMatrix();
  EXPECT_EQ(std::memcmp(&before, QVS_G3dGlbGetCameraMtx(), sizeof before), 0);
}

TEST_F(CameraTest, PositionsAroundTheTarget) {
  const VEC_Vec target = {4096, 2 * 4096, 3 * 4096};
  const struct {
    CameraAngle angle;
    FX_fx32 distance;
    VEC_Vec offset;
  } cases[] = {
      {{0, 0, 0, 0}, 4096, {0, 0, 4096}},
      {{0x4000, 0, 0, 0}, 8 * 4096, {0, -8 * 4096, 0}},  // straight under it
      {{0, 0x4000, 0, 0}, 4096, {4096, 0, 0}},
  };
  for (const auto &c : cases) {
    Camera_InitWithTarget(&target, c.distance, &c.angle, 0x2000, 0, FALSE, camera_);
    const VEC_Vec p = Camera_GetPosition(camera_);
    EXPECT_EQ(p.x - target.x, c.offset.x) << c.angle.x << " " << c.angle.y;
    EXPECT_EQ(p.y - target.y, c.offset.y) << c.angle.x << " " << c.angle.y;
    EXPECT_EQ(p.z - target.z, c.offset.z) << c.angle.x << " " << c.angle.y;
  }
  // From the position the target is placed the other way.
  const CameraAngle flat = {0, 0, 0, 0};
  Camera_InitWithPosition(&target, 4096, &flat, 0x2000, 0, camera_);
  EXPECT_EQ(Camera_GetTarget(camera_).z, target.z - 4096);

  const VEC_Vec moved = {0, 0, 0};
  const VEC_Vec pos = Camera_GetPosition(camera_);
  Camera_SetTarget(&moved, camera_);
  EXPECT_EQ(Camera_GetPosition(camera_).z, pos.z);
  Camera_SetTargetAndUpdatePosition(&moved, camera_);
  EXPECT_EQ(Camera_GetPosition(camera_).z, 4096);

  // Target and position give back the distance and the turn.
  const VEC_Vec eye = {8 * 4096, 0, 0};
  Camera_InitWithTargetAndPosition(&moved, &eye, 0x2000, 0, FALSE, camera_);
  EXPECT_EQ(Camera_GetDistance(camera_), 8 * 4096);
  EXPECT_EQ(Camera_GetAngle(camera_).y, 0x4000);
}

TEST_F(CameraTest, OrthographicProjectionStaysThroughAFieldOfViewChange) {
  const VEC_Vec target = {0, 0, 0};
  const CameraAngle a = {0, 0, 0, 0};
  gBufferMode = 1;
  Camera_InitWithTarget(&target, 16 * 4096, &a, 0x2000, 0, FALSE, camera_);
  EXPECT_EQ(gBufferMode, 0);
  EXPECT_EQ(camera_->projection, 0);
  Camera_ComputeProjectionMatrix(1, camera_);
  EXPECT_EQ(camera_->projection, 1);
  // 45 degrees: the half height is the distance.
  EXPECT_EQ(QVS_G3dGlbGetProjectionMtx()->m[1][1], FX_Div(2 * 4096, 2 * 16 * 4096));
  Camera_SetFOV(0x1000, camera_);
  EXPECT_EQ(camera_->projection, 1);
  EXPECT_EQ(Camera_GetFOV(camera_), 0x1000);
}

TEST_F(CameraTest, TheDelayedRingRepeatsEarlyMovesAndDelaysLaterOnes) {
  const CameraAngle a = {0, 0, 0, 0};
  Camera_InitWithTarget(&target_, 4096, &a, 0x2000, 0, TRUE, camera_);
  Camera_InitHistory(7, 6, 2, kHeap, camera_);
  ASSERT_NE(camera_->history, nullptr);
  std::vector<s32> want(16, 0);
  want[2 - 1] = want[8 - 1] = 4096;  // a rise in the second update comes again in the eighth
  want[1 - 1] = 4096;                // the first update's rise once
  want[16 - 1] = 4096;               // the tenth's only in the sixteenth
  EXPECT_EQ(Rises(16, {1, 2, 10}), want);
}

TEST_F(CameraTest, RingsOnlyForAFollowingCameraAndASecondRingFreesTheFirst) {
  const VEC_Vec target = {0, 0, 0};
  const CameraAngle a = {0, 0, 0, 0};
  Camera_InitWithTarget(&target, 4096, &a, 0x2000, 0, FALSE, camera_);
  Camera_InitHistory(7, 6, 2, kHeap, camera_);
  EXPECT_EQ(camera_->history, nullptr);
  Camera_TrackTarget(&target, camera_);
  const u32 free0 = HeapExp_FndGetTotalFreeSize(kHeap);
  Camera_InitHistory(7, 6, 2, kHeap, camera_);
  const u32 free1 = HeapExp_FndGetTotalFreeSize(kHeap);
  Camera_InitHistory(7, 6, 2, kHeap, camera_);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free1);
  Camera_DeleteHistory(camera_);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free0);
  // Without an active camera the view is left alone.
  const MTX_Mtx43 before = *QVS_G3dGlbGetCameraMtx();
  Camera_ClearActive();
  Camera_ComputeViewMatrix();
  Camera_ComputeViewMatrixWithRoll();
  EXPECT_EQ(std::memcmp(&before, QVS_G3dGlbGetCameraMtx(), sizeof before), 0);
}

}  // namespace f_camera_test
