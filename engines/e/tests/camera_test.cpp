// The camera: the eye placed from the polar description and back, the
// projection of each type, the push's follow step with and without the
// delayed-follow ring, and which history the camera makes and frees.
#include <vector>

#include "g3d/g3d_glb.h"

#include "e_test.h"
#include "e/camera.h"
#include "e/heap.h"

using namespace QZ_NS;

namespace etest {
// Counts assertions that fail in the code under test, so a test can check a refused call by the
// count. SetUp clears it once the camera exists.
extern u32 gAsserts;
}

namespace e_camera_test {

// 1.0 in fixed point with 12 fraction bits; coordinates and distances below are multiples of it.
constexpr FX_fx32 kOne = 0x1000;

bool Same(const VEC_Vec &a, const VEC_Vec &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
::testing::AssertionResult Near(const VEC_Vec &a, const VEC_Vec &b) {
  // Allows 8 raw units, about 0.002, on each axis, for positions that come out of sines and
  // fixed-point products and may miss the round value slightly. Same is kept for results that must
  // be exact.
  auto close = [](FX_fx32 p, FX_fx32 q) { return p - q <= 8 && q - p <= 8; };
  if (close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << ","
                                       << b.z << ")";
}

// Gives each test its own camera on heap 0 and checks afterwards that the heap has as much free
// space as before.
class Cameras : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    QVS_G3dGlbInit();
    // Measured before Camera_New, so the camera's own block counts as left over if TearDown fails
    // to return it.
    free_ = HeapExp_FndGetTotalFreeSize(0);
    camera_ = Camera_New(0);
    ASSERT_NE(camera_, nullptr);
    etest::gAsserts = 0;
  }
  void TearDown() override {
    // The active pointer goes first, so that nothing can push a freed camera. The history goes
    // before the camera because it is reached through it; most tests have none, so the delete must
    // also accept a camera without a ring.
    Camera_UnsetStaticPtr();
    Camera_History_Delete(camera_);
    Camera_Delete(camera_);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), free_) << "blocks left in heap 0";
    HeapTest::TearDown();
  }
  // A following camera 10.0 behind the point, active.
  void Follow(const VEC_Vec *point) {
    const CameraAngle flat = {0, 0, 0};
    // TRUE makes the camera keep the address of the point, not only its value: later pushes read
    // it again, so the caller's variable must live until the last push.
    Camera_Init_FromTargetDistanceAndAngle(point, 10 * kOne, &flat, 0x1000, CAMERA_PERSPECTIVE, TRUE, camera_);
    Camera_SetStaticPtr(camera_);
  }
  Camera *camera_ = nullptr;
  u32 free_ = 0;
};

TEST_F(Cameras, TheEyeSitsWhereDistanceAndAnglesPutIt) {
  const VEC_Vec target = {kOne, 2 * kOne, 3 * kOne};
  // The first angle is the pitch: 0xC000 is -0x4000 in 16 bits, a quarter turn down from zero.
  const CameraAngle flat = {0, 0, 0}, above = {0xC000, 0, 0};
  Camera_Init_FromTargetDistanceAndAngle(&target, 10 * kOne, &flat, 0x1000, CAMERA_PERSPECTIVE, FALSE, camera_);
  // Flat angles add the whole distance to Z: 3 + 10 = 13.
  EXPECT_TRUE(Same(Camera_GetLookAtCamPos(camera_), {kOne, 2 * kOne, 13 * kOne})) << "on the +Z side";
  // 0x1555 is 4/3 in fixed point; the clipping planes below are 150.0 and 900.0.
  EXPECT_EQ(camera_->aspect, 0x1555);
  EXPECT_EQ(Camera_GetPerspectiveClippingPlaneNear(camera_), 0x96000);
  EXPECT_EQ(Camera_GetPerspectiveClippingPlaneFar(camera_), 0x384000);
  EXPECT_TRUE(Same(camera_->camUp, {0, kOne, 0}));
  // With FALSE the target's value is used but no pointer is kept, so there is nothing to follow.
  EXPECT_EQ(Camera_GetCurrentTarget(camera_), nullptr);
  Camera_SetAnglePos(&above, camera_);
  EXPECT_TRUE(Near(Camera_GetLookAtCamPos(camera_), {kOne, 12 * kOne, 3 * kOne})) << "a quarter turn below zero: above";
  // The target from the eye, and the polar description from both ends.
  const VEC_Vec eye = {0, 0, 10 * kOne};
  Camera_Init_FromPosDistanceAndAngle(&eye, 10 * kOne, &flat, 0x1000, CAMERA_PERSPECTIVE, camera_);
  EXPECT_TRUE(Same(Camera_GetLookAtCamTarget(camera_), {0, 0, 0}));
  const VEC_Vec origin = {0, 0, 0};
  Camera_Init_FromTargetAndPos(&origin, &eye, 0x1000, CAMERA_PERSPECTIVE, FALSE, camera_);
  EXPECT_EQ(Camera_GetDistance(camera_), 10 * kOne);
  EXPECT_EQ(Camera_GetAngle(camera_).y, 0u);
  EXPECT_EQ(Camera_GetAngle(camera_).z, 0u);
  // A position set directly is discarded by the next polar step.
  const VEC_Vec elsewhere = {5 * kOne, 5 * kOne, 5 * kOne};
  Camera_SetLookAtCamPos(&elsewhere, camera_);
  Camera_SetDistance(4 * kOne, camera_);
  // Worked out from the stored target, angles and new distance 4.0; the eye at (5, 5, 5) leaves no
  // trace.
  EXPECT_TRUE(Near(Camera_GetLookAtCamPos(camera_), {0, 0, 4 * kOne}));
  Camera_AdjustDistance(kOne, camera_);
  EXPECT_TRUE(Near(Camera_GetLookAtCamPos(camera_), {0, 0, 5 * kOne}));
  // Angles wrap by 16 bits; the target follows the eye the other way.
  const CameraAngle quarter = {0, 0x4000, 0xFFFF};
  Camera_AdjustAngleTarget(&quarter, camera_);
  // The eye stays at (0, 0, 5). A yaw of 0x4000 puts the eye on the target's +X side, so the
  // target lies 5.0 towards -X at the same Z.
  EXPECT_TRUE(Near(Camera_GetLookAtCamTarget(camera_), {-5 * kOne, 0, 5 * kOne}));
  EXPECT_EQ(Camera_GetAngle(camera_).z, 0xFFFFu);
  Camera_SetPerspectiveAngle(0xFF80, camera_);
  Camera_AdjustPerspectiveAngle(0x100, camera_);
  // 0xFF80 + 0x100 is 0x10080, of which the low 16 bits remain.
  EXPECT_EQ(Camera_GetPerspectiveAngle(camera_), 0x0080u);
}

TEST_F(Cameras, TheProjectionIsThePerspectiveOrTheBoxOfTheDistance) {
  const VEC_Vec target = {0, 0, 0};
  const CameraAngle flat = {0, 0, 0};
  // Set to the other value first, so the 0 read after the init proves that the init wrote it.
  gG3dDepthBufferingMode = 1;
  Camera_Init_FromTargetDistanceAndAngle(&target, 10 * kOne, &flat, 0x1000, CAMERA_PERSPECTIVE, FALSE, camera_);
  EXPECT_EQ(gG3dDepthBufferingMode, 0u);
  QVS_G3dGlbPerspective(camera_->fovySin, camera_->fovyCos, 0x1555, 0x96000, 0x384000);
  // Copied by value, because the getter points into the 3D state and the next call overwrites it.
  const MTX_Mtx44 perspective = *QVS_G3dGlbGetProjectionMtx();
  // An unrelated box replaces the projection, so the comparison passes only if the camera really
  // loads its own again.
  QVS_G3dGlbOrtho(kOne, -kOne, -kOne, kOne, kOne, 2 * kOne);
  Camera_ApplyPerspectiveType(CAMERA_PERSPECTIVE, camera_);
  EXPECT_EQ(std::vector<FX_fx32>(perspective.a, perspective.a + 16),
            std::vector<FX_fx32>(QVS_G3dGlbGetProjectionMtx()->a, QVS_G3dGlbGetProjectionMtx()->a + 16));
  // Type 5: the box, of the tangent times the distance, stored as type 1.
  Camera_ApplyPerspectiveType(5, camera_);
  EXPECT_EQ(camera_->perspectiveType, CAMERA_ORTHO);
  const MTX_Mtx44 box = *QVS_G3dGlbGetProjectionMtx();
  // Half height is tangent times distance, half width 4/3 of that. The division comes before the
  // multiplication on purpose: the matrices are compared bit for bit, and another order could
  // round differently.
  const FX_fx32 h = FX_MulFunc(FX_Div(camera_->fovySin, camera_->fovyCos), 10 * kOne), w = FX_MulFunc(h, 0x1555);
  QVS_G3dGlbOrtho(h, -h, -w, w, 0x96000, 0x384000);
  EXPECT_EQ(std::vector<FX_fx32>(box.a, box.a + 16),
            std::vector<FX_fx32>(QVS_G3dGlbGetProjectionMtx()->a, QVS_G3dGlbGetProjectionMtx()->a + 16));
}

TEST_F(Cameras, ThePushSendsTheActiveViewAndFollowsThePoint) {
  // No active camera: the 3D state keeps its view.
  const VEC_Vec up = {0, kOne, 0}, a = {kOne, 0, 0}, b = {0, 0, 0};
  // SetUp makes a camera but never makes it active, so this hand-made view must survive the push.
  QVS_G3dGlbLookAt(&a, &up, &b);
  const MTX_Mtx43 before = *QVS_G3dGlbGetCameraMtx();
  Camera_PushLookAtToQVSGlb();
  EXPECT_EQ(std::vector<FX_fx32>(before.a, before.a + 12),
            std::vector<FX_fx32>(QVS_G3dGlbGetCameraMtx()->a, QVS_G3dGlbGetCameraMtx()->a + 12));
  // Not following: never moved, still sent.
  VEC_Vec point = {0, 0, 0};
  const CameraAngle flat = {0, 0, 0};
  Camera_Init_FromTargetDistanceAndAngle(&point, 10 * kOne, &flat, 0x1000, CAMERA_PERSPECTIVE, FALSE, camera_);
  Camera_SetStaticPtr(camera_);
  point = {kOne, kOne, kOne};
  Camera_PushLookAtToQVSGlb();
  // The point has moved to (1, 1, 1), yet the view sent still aims at the origin.
  EXPECT_TRUE(Same(*QVS_G3dGlbGetCameraTarget(), {0, 0, 0}));
  // Following: the point's movement moves both ends, on the enabled axes.
  point = {0, 0, 0};
  Follow(&point);
  Camera_PushLookAtToQVSGlb();
  point = {kOne, 2 * kOne, 3 * kOne};
  Camera_PushLookAtToQVSGlb();
  EXPECT_TRUE(Same(Camera_GetLookAtCamTarget(camera_), point));
  // Eye and target both move by (1, 2, 3), from (0, 0, 10) to (1, 2, 13), which is why the
  // distance stays 10.0.
  EXPECT_TRUE(Same(Camera_GetLookAtCamPos(camera_), {kOne, 2 * kOne, 13 * kOne}));
  EXPECT_TRUE(Same(*QVS_G3dGlbGetCameraTarget(), point)) << "the view sent";
  EXPECT_EQ(Camera_GetDistance(camera_), 10 * kOne);
  camera_->followY = 0;
  point = {2 * kOne, 5 * kOne, 3 * kOne};
  Camera_PushLookAtToQVSGlb();
  // X follows from 1 to 2, while the point's rise from 2 to 5 is dropped.
  EXPECT_TRUE(Same(Camera_GetLookAtCamTarget(camera_), {2 * kOne, 2 * kOne, 3 * kOne}));
  point.y = 6 * kOne;
  camera_->followY = 1;
  Camera_PushLookAtToQVSGlb();
  // Y rises only from 2 to 3, the point's last step from 5 to 6. The 3.0 missed while the axis was
  // off is not caught up.
  EXPECT_EQ(Camera_GetLookAtCamTarget(camera_).y, 3 * kOne) << "the last push remembered the whole point";
}

// Push k moves the point by k on every axis; what each push applies.
std::vector<VEC_Vec> Applied(Camera *camera, VEC_Vec *point, int pushes) {
  std::vector<VEC_Vec> out;
  for (int k = 1; k <= pushes; k++) {
    const VEC_Vec was = Camera_GetLookAtCamTarget(camera);
    point->x += k, point->y += k, point->z += k;
    Camera_PushLookAtToQVSGlb();
    const VEC_Vec now = Camera_GetLookAtCamTarget(camera);
    out.push_back({now.x - was.x, now.y - was.y, now.z - was.z});
  }
  return out;
}

TEST_F(Cameras, TheDelayedFollowReplaysMovementsOnItsAxes) {
  VEC_Vec point = {0, 0, 0};
  Follow(&point);
  // The field's: 7 entries, delay 6, only the vertical axis delayed.
  Camera_History_New(7, 6, 2, 0, camera_);
  ASSERT_NE(camera_->history, nullptr);
  std::vector<VEC_Vec> got = Applied(camera_, &point, 9);
  for (int k = 1; k <= 9; k++) {
    // Y is applied at once up to push 7; push 8 then applies the 2 of push 2, and push 9 the 3 of
    // push 3. X and Z stay immediate throughout.
    const FX_fx32 y = k <= 7 ? k : k - 6;
    EXPECT_TRUE(Same(got[size_t(k - 1)], {k, y, k})) << "push " << k;
  }
  // Switched off, the ring neither reads nor writes.
  Camera_SetHistoryUnk24(camera_, FALSE);
  // A copy of the struct, since comparing through the pointer would set the ring against itself.
  const CameraHistory kept = *camera_->history;
  got = Applied(camera_, &point, 1);
  EXPECT_TRUE(Same(got[0], {1, 1, 1}));
  EXPECT_EQ(camera_->history->readIndex, kept.readIndex);
  // TearDown deletes only the ring the camera holds at the end, so this one must go before a
  // second is made.
  Camera_History_Delete(camera_);

  // Delay 0 over 3 entries: at once, then nothing, then push k - 3's.
  Follow(&point);
  Camera_History_New(3, 0, 7, 0, camera_);
  got = Applied(camera_, &point, 6);
  // Push 1 gets its own movement back, pushes 2 and 3 get nothing, and push 4 gets that of push 1.
  const FX_fx32 want[6] = {1, 0, 0, 1, 2, 3};
  for (int k = 0; k < 6; k++) EXPECT_TRUE(Same(got[size_t(k)], {want[k], want[k], want[k]})) << "push " << k + 1;
}

TEST_F(Cameras, AHistoryIsMadeOnlyWhileFollowingAndLongerThanItsDelay) {
  VEC_Vec point = {0, 0, 0};
  const CameraAngle flat = {0, 0, 0};
  Camera_Init_FromTargetDistanceAndAngle(&point, kOne, &flat, 0x1000, CAMERA_PERSPECTIVE, FALSE, camera_);
  Camera_History_New(7, 6, 2, 0, camera_);
  EXPECT_EQ(camera_->history, nullptr) << "nothing followed";
  // Following nothing is a quiet refusal, unlike a count that is too small, which asserts below.
  EXPECT_EQ(etest::gAsserts, 0u);
  Camera_SetFixedTarget(&point, camera_);
  Camera_History_New(6, 6, 2, 0, camera_);
  EXPECT_EQ(camera_->history, nullptr) << "count not above delay";
  EXPECT_EQ(etest::gAsserts, 1u);
  // The smallest margin that is accepted: one entry more than the delay.
  Camera_History_New(2, 1, 2, 0, camera_);
  ASSERT_NE(camera_->history, nullptr);
  // A copy shares the point and the ring; clearing the target keeps it.
  Camera *copy = Camera_New(0);
  ASSERT_NE(copy, nullptr);
  Camera_Copy(camera_, copy);
  EXPECT_EQ(copy->history, camera_->history);
  EXPECT_EQ(Camera_GetCurrentTarget(copy), &point);
  // Deleting the copy must leave the shared ring alone, as camera_ still holds it and TearDown
  // frees it. A ring shared this way may be deleted through one camera only.
  Camera_Delete(copy);
  Camera_ClearFixedTarget(camera_);
  EXPECT_EQ(Camera_GetCurrentTarget(camera_), nullptr);
  EXPECT_NE(camera_->history, nullptr);
  // Clearing the target also switches off following on all three axes.
  EXPECT_EQ(camera_->followX + camera_->followY + camera_->followZ, 0u);
}

} // namespace e_camera_test
