// The field camera: the defaults it starts from, the transform types and
// their changes, the zone boundaries, the height that follows late, and the
// angles it derives from a direction.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "m2_test.h"
#include "fx/fx_trig.h"
#include "m2/arc.h"
#include "m2/field_camera.h"
#include "m2/field_camera_anim.h"
#include "m2/g3d_camera.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace field_camera_test {
namespace {

constexpr HeapID kHeap = 7;
constexpr FX_fx32 kUnit = 4096;

romfix::Bytes Le(const std::initializer_list<u32> &words) {
  romfix::Bytes b;
  for (u32 w : words)
    for (int i = 0; i < 4; i++) b.push_back((u8)(w >> (8 * i)));
  return b;
}

// A defaults record: zoom in units, pitch, yaw, follow flag and its vector.
romfix::Bytes Defaults(u32 zoom, u16 pitch, u16 yaw, u32 follow, VEC_Vec v) {
  romfix::Bytes r(44, 0);
  std::memcpy(&r[0], &zoom, 4);
  std::memcpy(&r[4], &pitch, 2);
  std::memcpy(&r[8], &yaw, 2);
  r[17] = 2;  // leaves the depth mode alone
  const u16 fov = 0x1000;
  std::memcpy(&r[18], &fov, 2);
  const FX_fx32 zNear = kUnit, zFar = 0x400 * kUnit;
  std::memcpy(&r[20], &zNear, 4);
  std::memcpy(&r[24], &zFar, 4);
  std::memcpy(&r[28], &follow, 4);
  std::memcpy(&r[32], &v, 12);
  return r;
}

class FieldCameraTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    // Record 0 follows with a lift of 8 units; record 1 looks at a fixed point.
    romfix::Bytes defaults = Defaults(100, 0x1000, 0, 1, {0, 8 * kUnit, 0});
    romfix::Bytes fixed = Defaults(50, 0, 0x4000, 0, {5 * kUnit, 0, 7 * kUnit});
    defaults.insert(defaults.end(), fixed.begin(), fixed.end());
    // Boundary file 0 keeps the target in x 0-100, z 0-50 and the eye out of
    // a box; file 1 holds more records than it claims room for.
    romfix::Bytes bounds0 = Le({2, 1, 0, 0, 100, 0, 50, 3, 1, 10, 20, 10, 20});
    romfix::Bytes bounds1 = Le({9, 1, 0, 0, 1, 0, 1, 5, 5});
    std::filesystem::create_directories("cam");
    ASSERT_TRUE(romfix::WriteFile("cam/59", romfix::Varc({defaults})));
    ASSERT_TRUE(romfix::WriteFile("cam/109", romfix::Varc({bounds0, bounds1})));
    static const char *paths[FIELD_CAMERA_ARC_BOUNDARIES + 1];
    for (const char *&p : paths) p = "cam/none";
    paths[FIELD_CAMERA_ARC_DEFAULTS] = "cam/59";
    paths[FIELD_CAMERA_ARC_BOUNDARIES] = "cam/109";
    QJL_ArcSysInit(paths, FIELD_CAMERA_ARC_BOUNDARIES + 1);
    const VEC_Vec zero{0, 0, 0}, up{0, kUnit, 0}, ahead{0, 0, kUnit};
    g3d_ = QJL_G3DCameraCreate(0, 2896, 2896, 5461, 0, kUnit, 0x100000, 0, &zero, &up, &ahead, kHeap);
  }
  void TearDown() override {
    QJL_G3DCameraFree(g3d_);
    M2Test::TearDown();
  }
  static FieldCameraBoundary Bound(u32 kind, std::initializer_list<u32> area) {
    FieldCameraBoundary b{kind, 0, {}};
    romfix::Bytes bytes = Le(area);
    std::memcpy(b.area, bytes.data(), bytes.size() < 16 ? bytes.size() : 16);
    return b;
  }
  QJL_G3DCamera *g3d_ = nullptr;
  VEC_Vec player_{32 * kUnit, 0, 16 * kUnit};
};

TEST_F(FieldCameraTest, AFollowingCameraLooksAtThePlayerFromItsDefaults) {
  FieldCamera *c = FieldCamera_Create(0, FIELD_CAMERA_TARGET_REL, g3d_, &player_, kHeap);
  EXPECT_EQ(FieldCamera_GetBind(c), &player_);
  EXPECT_EQ(FieldCamera_GetRefBind(c), &player_);
  EXPECT_EQ(FieldCamera_CoordsGetZoom(c), 100 * kUnit);
  EXPECT_TRUE(FieldCamera_SupportsDelay(c));
  EXPECT_TRUE(FieldCamera_IsDelayActive(c));
  FieldCamera_CalcTransform(c, 0);
  VEC_Vec target, eye;
  FieldCamera_GetTarget(c, &target);
  FieldCamera_GetEye(c, &eye);
  EXPECT_EQ(target.x, player_.x);
  EXPECT_EQ(target.z, player_.z);
  // Pitch 0x1000 lifts the eye by the zoom's sine; yaw 0 puts it behind on +z.
  EXPECT_NEAR(eye.y, FX_Mul(100 * kUnit, FX_SinIdx(0x1000)), 64);
  EXPECT_NEAR(eye.z - target.z, FX_Mul(100 * kUnit, FX_CosIdx(0x1000)), 64);
  EXPECT_EQ(eye.x, target.x);
  EXPECT_NEAR(*FieldCamera_GetViewYawPtr(c), 0, 2);
  // Seen from the eye the look-at point sits 8 units over the target.
  EXPECT_GT(*FieldCamera_GetViewPitchPtr(c), 0);
  EXPECT_LT(*FieldCamera_GetViewPitchPtr(c), 0x1000);
  FieldCamera_Free(c);
  // A record without the follow flag fixes the target and makes no delay.
  c = FieldCamera_Create(1, FIELD_CAMERA_TARGET_REL, g3d_, &player_, kHeap);
  EXPECT_EQ(FieldCamera_GetBind(c), nullptr);
  EXPECT_FALSE(FieldCamera_SupportsDelay(c));
  EXPECT_FALSE(FieldCamera_IsDelayActive(c));
  FieldCamera_CalcTransform(c, 0);
  FieldCamera_GetTarget(c, &target);
  EXPECT_EQ(target.x, 5 * kUnit);
  EXPECT_EQ(target.z, 7 * kUnit);
  FieldCamera_Free(c);
}

TEST_F(FieldCameraTest, TypeChangesKeepTheViewAndAChangeToItselfDoesNothing) {
  FieldCamera *c = FieldCamera_Create(0, FIELD_CAMERA_TARGET_REL, g3d_, &player_, kHeap);
  FieldCamera_SetUseBoundaryEnable(c, FALSE);
  FieldCamera_CoordsSetYaw(c, 0x2345);
  FieldCamera_CalcTransform(c, 0);
  VEC_Vec target, eye;
  FieldCamera_GetTarget(c, &target);
  FieldCamera_GetEye(c, &eye);
  const VEC_Vec eyePin = eye;
  c->eyeBind = &eyePin;
  FieldCamera_ChangeTransformType(c, FIELD_CAMERA_TARGET_REL);
  EXPECT_EQ(c->eyeBind, &eyePin) << "the type's set-up did not run";
  c->eyeBind = nullptr;
  FieldCamera_ChangeTransformType(c, FIELD_CAMERA_CAMERA_REL);
  EXPECT_EQ(FieldCamera_GetTransformType(c), FIELD_CAMERA_CAMERA_REL);
  EXPECT_EQ(FieldCamera_CoordsGetYaw(c), (u16)(0x2345 - 0x8000));
  EXPECT_EQ(FieldCamera_GetBind(c), nullptr) << "the camera-relative set-up clears the bind";
  FieldCamera_CalcTransform(c, 0);
  VEC_Vec target2, eye2;
  FieldCamera_GetTarget(c, &target2);
  FieldCamera_GetEye(c, &eye2);
  EXPECT_EQ(eye2.x, eye.x);
  EXPECT_EQ(eye2.z, eye.z);
  EXPECT_NEAR(target2.x, target.x, 4);
  EXPECT_NEAR(target2.y, target.y, 4);
  EXPECT_NEAR(target2.z, target.z, 4);
  // Fixed: the eye and target stay where they are; its set-up zeroes the angles.
  FieldCamera_ChangeTransformType(c, FIELD_CAMERA_FIXED_ALL);
  EXPECT_EQ(FieldCamera_CoordsGetZoom(c), 0);
  FieldCamera_CalcTransform(c, 0);
  FieldCamera_GetEye(c, &eye);
  EXPECT_EQ(eye.x, eye2.x);
  FieldCamera_Free(c);
}

TEST_F(FieldCameraTest, BoundariesMovePointsAsTheirKindsSay) {
  const u32 w = 16;  // whole units
  struct Case {
    FieldCameraBoundary b;
    VEC_Vec in, out;
  } cases[] = {
      {Bound(CAMBOUND_RECT, {0, w, 0, w}), {-kUnit, 3, 20 * kUnit}, {0, 3, w * kUnit}},
      {Bound(CAMBOUND_REPEL_RECT, {0, w, 0, w}), {0, 0, 8 * kUnit}, {0, 0, 8 * kUnit}},  // on the edge: kept
      {Bound(CAMBOUND_REPEL_RECT, {0, w, 0, w}), {8 * kUnit, 0, 8 * kUnit}, {0, 0, 8 * kUnit}},  // a tie: left
      {Bound(CAMBOUND_REPEL_RECT, {0, w, 0, w}), {8 * kUnit, 0, 15 * kUnit}, {8 * kUnit, 0, w * kUnit}},
      {Bound(CAMBOUND_NONE, {0, w, 0, w}), {-kUnit, 0, 0}, {-kUnit, 0, 0}},
      {Bound(7, {0, w, 0, w}), {-kUnit, 0, 0}, {-kUnit, 0, 0}},
      // Equal angle limits restrict only the radius.
      {Bound(CAMBOUND_CIRCLE, {0, 0, (u32)(10 * kUnit), 0}), {0, 0, 20 * kUnit}, {0, 0, 10 * kUnit}},
      {Bound(CAMBOUND_CIRCLE, {0, 0, (u32)(10 * kUnit), 0}), {0, 0, 9 * kUnit}, {0, 0, 9 * kUnit}},
      // 10.25 units count as 11 against a radius of 10.5.
      {Bound(CAMBOUND_CIRCLE, {0, 0, (u32)(10 * kUnit + kUnit / 2), 0}), {0, 0, 10 * kUnit + kUnit / 4},
       {0, 0, 10 * kUnit + kUnit / 2}},
  };
  for (const Case &c : cases) {
    VEC_Vec p = c.in;
    FieldCameraBoundary_Apply(&c.b, &p);
    EXPECT_EQ(p.x, c.out.x) << c.b.kind << " " << c.in.x << "," << c.in.z;
    EXPECT_EQ(p.y, c.out.y);
    EXPECT_EQ(p.z, c.out.z) << c.b.kind << " " << c.in.x << "," << c.in.z;
  }
  // A range of angles: 0x3000-0x5000 around the centre; a point at 0 goes to 0x3000.
  FieldCameraBoundary arc = Bound(CAMBOUND_CIRCLE, {0, 0, (u32)(100 * kUnit), 0x50003000});
  VEC_Vec p{0, 0, 10 * kUnit};
  FieldCameraBoundary_Apply(&arc, &p);
  EXPECT_NEAR(p.x, FX_Mul(FX_SinIdx(0x3000), 10 * kUnit), 8);
  EXPECT_NEAR(p.z, FX_Mul(FX_CosIdx(0x3000), 10 * kUnit), 8);
  // Clamped to the radius, a point keeps its own side of the centre.
  FieldCameraBoundary round = Bound(CAMBOUND_CIRCLE, {0, 0, (u32)(10 * kUnit), 0});
  for (FX_fx32 x : {20 * kUnit, -20 * kUnit}) {
    VEC_Vec q{x, 0, 0};
    FieldCameraBoundary_Apply(&round, &q);
    EXPECT_NEAR(q.x, x / 2, 64) << x;  // the table arccosine is coarse
    EXPECT_NEAR(q.z, 0, 64) << x;
  }
}

TEST_F(FieldCameraTest, BoundaryFilesLoadOnceUntilTheEmptySet) {
  FieldCamera *c = FieldCamera_Create(0, FIELD_CAMERA_TARGET_REL, g3d_, &player_, kHeap);
  EXPECT_EQ(c->boundaryId, FIELD_CAMERA_NO_BOUNDARY);
  FieldCameraBoundary_ChangeID(c, 0, kHeap);
  ASSERT_EQ(c->boundaryCount, 2);
  player_ = {200 * kUnit, 0, 15 * kUnit};
  FieldCamera_CalcTransform(c, 0);
  VEC_Vec target;
  FieldCamera_GetTarget(c, &target);
  EXPECT_EQ(target.x, 100 * kUnit) << "the target kept in its rectangle";
  // The same id again reads nothing: the records changed here stay.
  c->boundaryCount = 0;
  FieldCameraBoundary_ChangeID(c, 0, kHeap);
  EXPECT_EQ(c->boundaryCount, 0);
  FieldCameraBoundary_LoadDummy(c);
  FieldCameraBoundary_ChangeID(c, 0, kHeap);
  EXPECT_EQ(c->boundaryCount, 2) << "after the empty set the file is read again";
  // A count past the file keeps the whole records it has.
  FieldCameraBoundary_ChangeID(c, 1, kHeap);
  EXPECT_EQ(c->boundaryCount, 1);
  FieldCamera_Free(c);
}

TEST_F(FieldCameraTest, TheHeightFollowsSixFramesLateAndTheRestAtOnce) {
  FieldCamera *c = FieldCamera_Create(0, FIELD_CAMERA_TARGET_REL, g3d_, &player_, kHeap);
  const VEC_Vec start = player_;
  for (int f = 0; f < 20; f++) {
    player_.y = start.y + f * kUnit;
    player_.x = start.x + f * kUnit;
    FieldCamera_CalcTransform(c, 0);
    VEC_Vec look;
    QJL_G3DCameraGetLookatTarget(g3d_, &look);
    const int seen = f < 7 ? 0 : f - 6;
    EXPECT_EQ(look.y, start.y + seen * kUnit + 8 * kUnit) << "frame " << f;
    EXPECT_EQ(look.x, player_.x) << "frame " << f;
  }
  // Finishing plays the stored heights out, then the delay switches itself off.
  FieldCamera_FinishDelay(c);
  int frames = 0;
  while (FieldCamera_IsDelayActive(c) && frames < 20) {
    FieldCamera_CalcTransform(c, 0);
    frames++;
  }
  EXPECT_FALSE(FieldCamera_IsDelayActive(c));
  EXPECT_LE(frames, 7);
  FieldCamera_CalcTransform(c, 0);
  VEC_Vec look;
  QJL_G3DCameraGetLookatTarget(g3d_, &look);
  EXPECT_EQ(look.y, player_.y + 8 * kUnit) << "without the delay the height is current";
  // Finishing a delay that stored nothing switches it off at once.
  FieldCamera_EnableDelay(c);
  FieldCamera_FinishDelay(c);
  EXPECT_FALSE(FieldCamera_IsDelayActive(c));
  FieldCamera_Free(c);
}

TEST_F(FieldCameraTest, AnglesDerivedFromADirectionComeBackClose) {
  struct Case {
    u16 yaw, pitch;
    s32 within;
  } cases[] = {{0, 0x1000, 96}, {0x2345, 0x0800, 96}, {0x6000, 0x1800, 96}, {0x9000, 0xF000, 96},
               {0xE123, 0x2000, 96},
               // Directions the table arctangent alone misses by 36 or more
               // in one angle: only the refinement comes within 16.
               {0x2345, 0x0800, 16}, {0xE123, 0x2000, 16}, {0x1111, 0x0123, 16}, {0xB000, 0x0400, 16},
               {0xC321, 0xF555, 16}};
  for (const Case &k : cases) {
    const VEC_Vec d = {FX_Mul(FX_SinIdx(k.yaw), FX_CosIdx(k.pitch)) * 64, FX_SinIdx(k.pitch) * 64,
                       FX_Mul(FX_CosIdx(k.yaw), FX_CosIdx(k.pitch)) * 64};
    u16 pitch, yaw;
    FX_fx32 length;
    FieldCamera_CoordsDerive(&d, &pitch, &yaw, &length);
    EXPECT_LE(std::abs((s16)(u16)(yaw - k.yaw)), k.within) << k.yaw;
    EXPECT_LE(std::abs((s16)(u16)(pitch - k.pitch)), k.within) << k.pitch;
    EXPECT_NEAR(length, 64 * kUnit, 256);
  }
  // Straight up still keeps a little of the yaw's direction.
  FieldCamera *c = FieldCamera_Create(1, FIELD_CAMERA_TARGET_REL, g3d_, nullptr, kHeap);
  FieldCamera_CoordsSetPitch(c, 0x4000);
  FieldCamera_CoordsSetZoom(c, 100 * kUnit);
  FieldCamera_CalcTransform(c, 0);
  VEC_Vec eye, target;
  FieldCamera_GetEye(c, &eye);
  FieldCamera_GetTarget(c, &target);
  EXPECT_GT(eye.x - target.x, 10 * kUnit) << "yaw 0x4000 leans toward +x";
  FieldCamera_Free(c);
}

TEST(FieldCameraLerp, AnglesTakeTheShortWayAndScalarsTruncateTowardZero) {
  struct Angle {
    u16 start, end, frames, t, expect;
  } angles[] = {
      {0xF000, 0x1000, 4, 1, 0xF800}, {0xF000, 0x1000, 4, 2, 0x0000},  // through 0, not 0x8000
      {0x1000, 0xF000, 4, 1, 0x0800}, {0, 0x8000, 2, 1, 0x4000},      // half a turn goes positive
      {0x1234, 0x4321, 0, 0, 0x4321}, {0x1234, 0x4321, 3, 3, 0x4321},
  };
  for (const Angle &a : angles)
    EXPECT_EQ(FieldCameraCalc_LerpAngle(a.start, a.end, a.frames, a.t), a.expect) << a.start << ">" << a.end;
  EXPECT_EQ(FieldCameraCalc_LerpScalar(0, -10, 3, 1), -3);
  EXPECT_EQ(FieldCameraCalc_LerpScalar(5, -10, 0, 0), -10);
  EXPECT_EQ(FieldCameraCalc_LerpScalar(0, 7, 3, 3), 7);
  const VEC_Vec a{0, 10, -10}, b{30, 10, 20};
  VEC_Vec out;
  FieldCameraCalc_LerpVector(&a, &b, 3, 1, &out);
  EXPECT_EQ(out.x, 10);
  EXPECT_EQ(out.y, 10);
  EXPECT_EQ(out.z, 0);
  FieldCameraCalc_LerpVector(&a, &b, 0, 0, &out);
  EXPECT_EQ(out.x, 30);
}

TEST_F(FieldCameraTest, AnEventAnimationMovesOnlyItsComponentsAndEndsExactly) {
  FieldCamera *c = FieldCamera_Create(0, FIELD_CAMERA_TARGET_REL, g3d_, &player_, kHeap);
  FieldCamera_CalcTransform(c, 0);
  const u16 yaw0 = FieldCamera_CoordsGetYaw(c), pitch0 = FieldCamera_CoordsGetPitch(c);
  FieldCameraEventAnim anim{};
  anim.end.yaw = (u16)(yaw0 + 0x400);
  anim.end.zoom = 40 * kUnit;
  anim.end.pitch = 0x2000;  // not enabled
  anim.enables[CAMERA_ANM_YAW] = anim.enables[CAMERA_ANM_ZOOM] = 1;
  FieldCameraAnm_SetAnimation(c, &anim, 4);
  EXPECT_TRUE(FieldCamera_IsAnimating(c));
  FieldCamera_CalcTransform(c, 0);  // the first frame already shows step 1
  EXPECT_EQ(FieldCamera_CoordsGetYaw(c), (u16)(yaw0 + 0x100));
  EXPECT_EQ(FieldCamera_CoordsGetZoom(c), 85 * kUnit);
  for (int i = 0; i < 3; i++) FieldCamera_CalcTransform(c, 0);
  EXPECT_EQ(FieldCamera_CoordsGetYaw(c), anim.end.yaw);
  EXPECT_EQ(FieldCamera_CoordsGetZoom(c), 40 * kUnit);
  EXPECT_EQ(FieldCamera_CoordsGetPitch(c), pitch0);
  EXPECT_FALSE(FieldCamera_IsAnimating(c));
  EXPECT_EQ(c->animator, nullptr);
  // Over 0 frames the next frame shows the end and stops.
  anim.end.zoom = 10 * kUnit;
  FieldCameraAnm_SetAnimation(c, &anim, 0);
  FieldCamera_CalcTransform(c, 0);
  EXPECT_EQ(FieldCamera_CoordsGetZoom(c), 10 * kUnit);
  EXPECT_FALSE(FieldCamera_IsAnimating(c));
  FieldCamera_Free(c);
}

TEST_F(FieldCameraTest, ReturnAndDefaultsAnimationsNeedEventModeAndFrames) {
  FieldCamera *c = FieldCamera_Create(0, FIELD_CAMERA_CAMERA_REL, g3d_, &player_, kHeap);
  FieldCamera_SetUseBoundaryEnable(c, FALSE);
  FieldCamera_CalcTransform(c, 0);
  const u32 all[CAMERA_ANM_COMPONENTS] = {1, 1, 1, 1, 1, 1};
  FieldCameraAnm_SetReturnAnimation(c, all, 4);
  EXPECT_FALSE(FieldCamera_IsAnimating(c)) << "outside event mode";
  EXPECT_FALSE(FieldCameraAnm_SetLoadDefaultsAnimation(c, 4));
  FieldCameraAnm_EnsureInitDone(c);
  EXPECT_EQ(FieldCamera_GetTransformType(c), FIELD_CAMERA_TARGET_REL);
  const FX_fx32 zoom0 = FieldCamera_CoordsGetZoom(c);
  FieldCameraAnm_SetReturnAnimation(c, all, 0);
  EXPECT_FALSE(FieldCamera_IsAnimating(c)) << "0 frames";
  EXPECT_FALSE(FieldCameraAnm_SetLoadDefaultsAnimation(c, 0));
  // Away and back to the backup.
  FieldCameraEventAnim away{};
  away.end.zoom = zoom0 + 20 * kUnit;
  away.enables[CAMERA_ANM_ZOOM] = 1;
  FieldCameraAnm_SetAnimation(c, &away, 1);
  FieldCamera_CalcTransform(c, 0);
  EXPECT_EQ(FieldCamera_CoordsGetZoom(c), zoom0 + 20 * kUnit);
  FieldCameraAnm_SetReturnAnimation(c, all, 2);
  FieldCamera_CalcTransform(c, 0);
  FieldCamera_CalcTransform(c, 0);
  EXPECT_EQ(FieldCamera_CoordsGetZoom(c), zoom0);
  // The defaults: record 0 follows, so the target is the player and the
  // offset its lift.
  FieldCamera_CoordsSetZoom(c, 3 * kUnit);
  ASSERT_TRUE(FieldCameraAnm_SetLoadDefaultsAnimation(c, 1));
  FieldCamera_CalcTransform(c, 0);
  EXPECT_EQ(FieldCamera_CoordsGetZoom(c), 100 * kUnit);
  EXPECT_EQ(FieldCamera_CoordsGetPitch(c), 0x1000);
  VEC_Vec v;
  FieldCamera_CoordsGetTarget(c, &v);
  EXPECT_EQ(v.x, player_.x);
  FieldCamera_CoordsGetTargetOffset(c, &v);
  EXPECT_EQ(v.y, 8 * kUnit);
  // Leaving event mode converts back to the saved type.
  FieldCameraAnm_EVCameraEnd(c);
  EXPECT_EQ(FieldCamera_GetTransformType(c), FIELD_CAMERA_CAMERA_REL);
  FieldCamera_Free(c);
}

} // namespace
}  // namespace field_camera_test
