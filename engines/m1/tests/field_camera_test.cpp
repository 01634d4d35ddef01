// The field camera over the kit's defaults and boundary sets: the records'
// coordinates and binds, the transform types, the boundaries' shapes and
// the follow delay; the camera areas that set it by the player's place.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fx/fx_trig.h"
#include "m1_camera_test.h"
#include "m1_test.h"
#include "m1/field_camera.h"
#include "m1/field_camera_anim.h"
#include "m1/field_camera_task.h"
#include "m1/entrance_camera.h"
#include "m1/field_scene_area.h"
#include "m1/fieldmap.h"
#include "m1/fieldmap_ctrl.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_sys.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_field_camera_test {

// Positions, distances and radii are fixed point with 12 fraction bits, so 4096 is one world unit
// and 8 * U reads as 8 units.
constexpr FX_fx32 U = 4096;
constexpr HeapID HEAP = 0;

// A test holds at most one camera at a time in camera_, and TearDown frees it before the base
// fixture goes down, since the camera was made over that fixture's g3d_. A test that frees the
// camera itself has to null camera_, or it would be freed twice.
class FieldCameraTest : public m1test::CameraKitTest {
 protected:
  void TearDown() override {
    if (camera_) FieldCamera_Free(camera_);
    CameraKitTest::TearDown();
  }
  // This overwrites camera_ without freeing what was there, so a second camera in one test needs
  // the first freed. The camera gets the address of player_, so tests move the player by writing
  // player_ and see the effect after FieldCamera_CalcTransform.
  FieldCamera *Make(s32 index) {
    camera_ = FieldCamera_Create(index, FIELD_CAMERA_TARGET_REL, g3d_, &player_, HEAP);
    return camera_;
  }
  // The look-at belongs to the 3D camera and holds what the last transform gave it. It can differ
  // from the field camera's own target, for example by the target offset or by a height that
  // trails.
  VEC_Vec LookTarget() const { return g3d_->lookAt.target; }
  VEC_Vec LookPos() const { return g3d_->lookAt.position; }

  FieldCamera *camera_ = nullptr;
  VEC_Vec player_ = {16 * U, 0, 32 * U};
};

TEST_F(FieldCameraTest, TheDefaultsRecordSetsTheCoordinatesAndWhetherTheTargetFollows) {
  struct Case {
    s32 index;
    const romfix::CameraDefaults &record;
  };
  // Index 7 has no record of its own: the load says so on stderr and the camera takes the values
  // of record 0, so the case compares with kCameraFollow again.
  for (const Case &c : {Case{0, m1kit::kCameraFollow}, Case{1, m1kit::kCameraFixed}, Case{7, m1kit::kCameraFollow}}) {
    testing::internal::CaptureStderr();
    FieldCamera *cam = Make(c.index);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("past member 0") != std::string::npos, c.index == 7) << err;
    EXPECT_EQ(cam->zoom, (FX_fx32)(c.record.distance * U)) << c.index;
    EXPECT_EQ(cam->pitch, c.record.pitch);
    EXPECT_EQ(cam->yaw, c.record.yaw);
    EXPECT_EQ(cam->fov, c.record.fov);
    const VEC_Vec v = {c.record.x, c.record.y, c.record.z};
    // A record's x, y and z have two meanings. With bind set they are an offset from the bound
    // player; without it they are the target's own position.
    if (c.record.bind) {
      EXPECT_EQ(FieldCamera_GetBind(cam), &player_);
      EXPECT_EQ(cam->target.x, player_.x);
      EXPECT_EQ(cam->targetOffset.y, v.y);
      EXPECT_TRUE(FieldCamera_SupportsDelay(cam)) << "a bound camera trails the player's height";
    } else {
      EXPECT_EQ(FieldCamera_GetBind(cam), nullptr);
      EXPECT_EQ(cam->defaultBind, nullptr);
      EXPECT_EQ(cam->delay, nullptr);
      // The move is not undone. The next case still holds because its camera is made afterwards
      // and reads player_ as it then stands.
      player_.x += 40 * U;
      FieldCamera_CalcTransform(cam);
      EXPECT_EQ(LookTarget().x, v.x) << "the fixed target stays while the player moves";
      EXPECT_EQ(LookTarget().z, v.z);
      // A following record now has nothing to follow: the target stays put.
      FieldCamera_SetDefaultsIndex(cam, 0);
      // Switching records binds through defaultBind, which is null here, so the following record
      // only hands over its offset.
      EXPECT_EQ(FieldCamera_GetBind(cam), nullptr);
      EXPECT_EQ(cam->target.x, v.x);
      EXPECT_EQ(cam->targetOffset.y, m1kit::kCameraFollow.y);
      FieldCamera_CalcTransform(cam);
    }
    // The next pass makes another camera, so this one goes now, and the null keeps TearDown from
    // freeing it a second time.
    FieldCamera_Free(cam);
    camera_ = nullptr;
  }
}

TEST_F(FieldCameraTest, TheFollowingCameraLooksAtThePlayerFromItsPitchAndDistance) {
  FieldCamera *cam = Make(0);
  // The dummy set leaves no boundary records, so the look-at below comes from pitch, yaw and
  // distance alone.
  FieldCameraBoundary_LoadDummy(cam);
  FieldCamera_CalcTransform(cam);
  // Pitch 45 degrees, yaw 0: the eye 128 / sqrt 2 above and behind in z.
  const FX_fx32 leg = 128 * 2896;
  EXPECT_EQ(LookTarget().x, player_.x);
  EXPECT_EQ(LookTarget().y, 8 * U);
  // 2896 is 4096 / sqrt 2 rounded down, which makes leg 90.5 units. The tolerance of 256 is a
  // sixteenth of a unit.
  EXPECT_NEAR(LookPos().y, leg, 256);
  EXPECT_NEAR(LookPos().z, player_.z + leg, 256);
  EXPECT_EQ(LookPos().x, player_.x);
  EXPECT_EQ(cam->viewYaw, 0);
  // The eye is 90.5 units up and the target 8, so the view drops 82.5 over 90.5 units: about 42.4
  // degrees, or 0x1E1E, between the two bounds.
  EXPECT_GT(cam->viewPitch, 0x1C00) << "a little under 45 degrees: the look-at target is 8 units up";
  EXPECT_LT(cam->viewPitch, 0x2000);
  // Straight up still leaves a horizontal part.
  FieldCamera_CoordsSetPitch(cam, 0x4000);
  // 0x4000 is a quarter turn. At 128 units the two bounds below put the eye roughly 3.6 to 10
  // degrees off the vertical. With no horizontal part, the view would run along a vertical up
  // vector and a look-at matrix could not find its side axis.
  FieldCamera_CalcTransform(cam);
  VEC_Vec eye;
  FieldCamera_GetEye(cam, &eye);
  EXPECT_GT(eye.z - player_.z, 8 * U);
  EXPECT_GT(eye.y, 126 * U);
}

TEST_F(FieldCameraTest, TransformTypesConvertWithoutLosingTheView) {
  FieldCamera *cam = Make(0);
  FieldCamera_CalcTransform(cam);
  const u16 pitch = cam->pitch, yaw = cam->yaw;
  // Changing to the type in use runs nothing: pitch and yaw stay.
  FieldCamera_ChangeTransformType(cam, FIELD_CAMERA_TARGET_REL);
  EXPECT_EQ(cam->pitch, pitch);
  FieldCamera_ChangeTransformType(cam, FIELD_CAMERA_CAMERA_REL);
  // The angles are now taken from the other end of the line between eye and target, so yaw turns
  // by half a circle. The cast wraps it into 16 bits: a yaw of 0 becomes 0x8000.
  EXPECT_EQ(cam->yaw, (u16)(yaw - 0x8000));
  EXPECT_EQ(FieldCamera_GetBind(cam), nullptr) << "the eye leads now";
  FieldCamera_ChangeTransformType(cam, FIELD_CAMERA_TARGET_REL);
  // The comparison is exact, so a round trip through the other type may not cost even one step of
  // an angle.
  EXPECT_EQ(cam->pitch, pitch);
  EXPECT_EQ(cam->yaw, yaw);
  // Fixed, with boundaries off: the final positions are the set ones.
  FieldCamera_ResetBind(cam);
  FieldCamera_ChangeTransformType(cam, FIELD_CAMERA_FIXED_ALL);
  // The fixed type works from two positions, so the distance has no part in it and the change
  // leaves it at 0.
  EXPECT_EQ(cam->zoom, 0);
  // A bound target is taken from the player at each transform and would replace the one set by
  // hand below, so the bind has to go first.
  FieldCamera_ClearBind(cam);
  FieldCamera_SetUseBoundaryEnable(cam, FALSE);
  const VEC_Vec eye = {-600 * U, 5 * U, 900 * U}, target = {700 * U, 0, -700 * U};
  FieldCamera_CoordsSetEye(cam, &eye);
  FieldCamera_CoordsSetTarget(cam, &target);
  FieldCamera_CalcTransform(cam);
  VEC_Vec e, t;
  FieldCamera_GetEye(cam, &e);
  FieldCamera_GetTarget(cam, &t);
  EXPECT_EQ(e.x, eye.x);
  EXPECT_EQ(t.z, target.z);
}

TEST_F(FieldCameraTest, DerivedAnglesComeBackFromTheDirectionTheyMake) {
  // The yaws cover all four quadrants and come close to the wrap at 0xFFF0; the pitch 0xF000 is
  // below the horizontal, 22.5 degrees down.
  const std::pair<u16, u16> cases[] = {{0x0123, 0x0800}, {0x3F00, 0x2000}, {0x6000, 0x1000}, {0x9ABC, 0x3000},
                                       {0xC100, 0xF000}, {0xFFF0, 0x0100}};
  for (auto [yaw, pitch] : cases) {
    const VEC_Vec origin = {};
    VEC_Vec p;
    FieldCameraApply_TransRot(&origin, &p, yaw, pitch, 100 * U);
    u16 dp, dy;
    FX_fx32 dist;
    FieldCamera_CoordsDerive(&p, &dp, &dy, &dist);
    // The cast to s16 measures the difference the short way round: a derived 0x0003 against 0xFFF0
    // counts as 19, not as almost a full turn. 40 steps are about 0.22 degrees, which leaves room
    // for table lookups.
    EXPECT_NEAR((s16)(dy - yaw), 0, 40) << std::hex << yaw;
    EXPECT_NEAR((s16)(dp - pitch), 0, 40) << std::hex << pitch;
    EXPECT_NEAR(dist, 100 * U, 64);
  }
  // A direction straight up or nothing at all does not fault.
  const VEC_Vec up = {0, U, 0}, none = {};
  u16 dp, dy;
  FX_fx32 dist;
  FieldCamera_CoordsDerive(&up, &dp, &dy, &dist);
  // A zero-length direction has no angles, so only its distance is checked; for the straight-up
  // one it is enough that the call returns.
  FieldCamera_CoordsDerive(&none, &dp, &dy, &dist);
  EXPECT_EQ(dist, 0);
}

TEST_F(FieldCameraTest, BoundaryShapesMoveWhatTheyMust) {
  using B = FieldCameraBoundary;
  // A rectangle lists its lowest and highest x, then its lowest and highest z, in whole units,
  // whereas the circles below give their radius in fixed point. The point (0, 600) is therefore
  // clamped to (8, 512).
  const B rect = {CAMBOUND_RESTRICT_RECT, 0, 8, 512, -512, 512};
  const B circle = {CAMBOUND_RESTRICT_CIRCLE, 0, 0, 0, 9 * U + 2048, 0};
  // The last word packs two angles, 0x4000 in the high half and 0xC000 in the low one, and the
  // half circle around +z between them is allowed. The point (1, -20) is 20.02 units out, rounded
  // up to 21. It lies on the +x side, so it lands on the 0x4000 end at (21, 0).
  const B arc = {CAMBOUND_RESTRICT_CIRCLE, 0, 0, 0, 100 * U, (s32)(0x4000u << 16 | 0xC000u)};
  // This square runs from -4 to 4 in x and from -4 to 6 in z. From (0, 1) both x sides are 4 away
  // and both z sides 5, so the tie goes to x = -4, the side tested first.
  const B repeal = {CAMBOUND_REPEAL_RECT, 0, -4, 4, -4, 6};
  struct Case {
    const B &b;
    VEC_Vec in, out;
    BOOL moved;
  };
  const Case cases[] = {
      {rect, {0, 7, 600 * U}, {8 * U, 7, 512 * U}, TRUE},
      {rect, {8 * U, 0, 0}, {8 * U, 0, 0}, FALSE},
      // 9.2 rounds up to 10, past 9.5: moved out to 9.5.
      {circle, {0, 3, (FX_fx32)(9.2 * U)}, {0, 3, 9 * U + 2048}, TRUE},
      {circle, {0, 0, 9 * U}, {0, 0, 9 * U}, FALSE},
      // The arc from 0xC000 to 0x4000 forbids the angles between: +z stays; a
      // point near -z goes to the nearer end, keeping its rounded-up distance.
      {arc, {0, 0, 10 * U}, {0, 0, 10 * U}, FALSE},
      {arc, {U, 0, -20 * U}, {21 * U, 0, 0}, TRUE},
      // On the edge nothing moves; inside, the nearest side wins, a tie the earlier.
      {repeal, {-4 * U, 0, 0}, {-4 * U, 0, 0}, FALSE},
      {repeal, {3 * U, 0, 0}, {4 * U, 0, 0}, TRUE},
      {repeal, {0, 0, 5 * U}, {0, 0, 6 * U}, TRUE},
      {repeal, {0, 0, U}, {-4 * U, 0, U}, TRUE},
  };
  for (const Case &c : cases) {
    VEC_Vec out;
    const BOOL moved = c.b.kind == CAMBOUND_RESTRICT_RECT ? FieldCameraBoundary_RestrictRect(&c.b, &c.in, &out)
                       : c.b.kind == CAMBOUND_REPEAL_RECT  ? FieldCameraBoundary_RepealRect(&c.b, &c.in, &out)
                                                           : FieldCameraBoundary_RestrictCircle(&c.b, &c.in, &out);
    EXPECT_EQ(moved, c.moved) << c.b.kind << " " << c.in.x << "," << c.in.z;
    EXPECT_NEAR(out.x, c.out.x, 8) << c.b.kind << " " << c.in.x << "," << c.in.z;
    // Height is compared exactly, because the shapes work on x and z only and hand y through
    // untouched.
    EXPECT_EQ(out.y, c.out.y);
    EXPECT_NEAR(out.z, c.out.z, 8) << c.b.kind << " " << c.in.x << "," << c.in.z;
  }
}

TEST_F(FieldCameraTest, BoundarySetsLoadOnceAndNeverPastFourRecords) {
  FieldCamera *cam = Make(0);
  struct Case {
    u16 id;
    u8 count;
    bool said;
  };
  // Set 2 is cut to the four records a camera has room for, and that is reported. The order of the
  // cases matters, since the last one leaves id 3 on the camera for the step after the loop.
  for (const Case &c : {Case{0, 1, false}, Case{1, 2, false}, Case{2, 4, true}, Case{3, 1, true}}) {
    testing::internal::CaptureStderr();
    FieldCameraBoundary_ChangeID(cam, c.id, HEAP);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(cam->boundaryCount, c.count) << c.id;
    EXPECT_EQ(!err.empty(), c.said) << err;
  }
  // The same id again, even after the dummy cleared the records, loads nothing.
  FieldCameraBoundary_LoadDummy(cam);
  // Only the id decides whether to load, so the count stays 0. To get a set back after the dummy,
  // a caller has to pass through a different id.
  FieldCameraBoundary_ChangeID(cam, 3, HEAP);
  EXPECT_EQ(cam->boundaryCount, 0);
  EXPECT_EQ(cam->boundaryId, 3);
  // Set 1 on the camera: the eye kept within 9.5 units of the origin.
  FieldCameraBoundary_ChangeID(cam, 1, HEAP);
  // With the player at the origin the eye starts about 90.5 units out along z, far beyond the
  // circle, and the target lies inside the square, so both boundaries of the set have something to
  // move.
  player_ = {};
  FieldCamera_CalcTransform(cam);
  VEC_Vec eye;
  FieldCamera_GetEye(cam, &eye);
  const VEC_Vec flat = {eye.x, 0, eye.z};
  EXPECT_NEAR(VEC_Mag(&flat), 9 * U + 2048, 16);
  EXPECT_GT(eye.y, 80 * U) << "the height is the boundary's to keep";
  VEC_Vec target;
  FieldCamera_GetTarget(cam, &target);
  EXPECT_EQ(target.x, -4 * U) << "pushed out of the square by its nearest side";
  // cam->eye keeps the position from before the boundary, while FieldCamera_GetEye returns the
  // moved one. The two differ whenever a boundary acts.
  EXPECT_GT(cam->eye.z, 80 * U) << "the eye before the boundary";
}

TEST_F(FieldCameraTest, TheDelayHoldsThenTrailsSixFramesOnTheVerticalAxisOnly) {
  FieldCamera *cam = Make(0);
  FieldCameraBoundary_LoadDummy(cam);
  std::vector<FX_fx32> y, z;
  // The player climbs and walks one unit a frame, so a height read back, less the offset of 8,
  // names the frame it was recorded in.
  for (int f = 0; f < 12; f++) {
    player_.y = f * U;
    player_.z = f * U;
    FieldCamera_CalcTransform(cam);
    y.push_back(LookTarget().y - 8 * U);
    z.push_back(LookTarget().z);
  }
  for (int f = 0; f < 7; f++) EXPECT_EQ(y[f], 0) << "the first recorded frame, frame " << f;
  // Frame 7 shows the height of frame 1, frame 11 that of frame 5. Before frame 6 no sample is six
  // frames old, so the first one stands in.
  for (int f = 7; f < 12; f++) EXPECT_EQ(y[f], (f - 6) * U) << f;
  for (int f = 0; f < 12; f++) EXPECT_EQ(z[f], f * U) << "z is live";
  // Finishing plays the history out, then passes the input through.
  FieldCamera_FinishDelay(cam);
  int frames = 0;
  // The limit of 20 ends the loop, and so fails the count below, if the delay were to stay active.
  while (FieldCamera_IsDelayActive(cam) && frames < 20) {
    FieldCamera_CalcTransform(cam);
    frames++;
  }
  // Frame 11 showed height 5, so the heights 6 to 11 are still waiting, one for each transform.
  EXPECT_EQ(frames, 6);
  FieldCamera_CalcTransform(cam);
  EXPECT_EQ(LookTarget().y, player_.y + 8 * U);
  // Finishing right after enabling switches it off at once.
  FieldCamera_EnableDelay(cam);
  EXPECT_TRUE(FieldCamera_IsDelayActive(cam));
  // No transform has run since the delay was enabled, so there is no history to play out.
  FieldCamera_FinishDelay(cam);
  EXPECT_FALSE(FieldCamera_IsDelayActive(cam));
}

TEST_F(FieldCameraTest, InterpolatorsTakeTheShortWayAndLandOnTheEnd) {
  struct Angle {
    u16 start, end, frames, n, want;
  };
  // From 0xF000 to 0x1000 the short way is 0x2000 steps up through zero, so halfway is 0x0000.
  // Exactly half a circle apart, the angle goes upward, 0 to 0x4000. With 0 frames the end comes
  // back without a division.
  for (const Angle &a : {Angle{0xF000, 0x1000, 2, 1, 0x0000}, Angle{0x1000, 0xF000, 2, 1, 0x0000},
                         Angle{0, 0x8000, 2, 1, 0x4000}, Angle{10, 20, 0, 0, 20}, Angle{0x100, 0x200, 4, 4, 0x200}})
    EXPECT_EQ(FieldCameraCalc_LerpAngle(a.start, a.end, a.frames, a.n), a.want) << std::hex << a.start << "-" << a.end;
  struct Scalar {
    s32 start, end;
    u16 frames, n;
    s32 want;
  };
  // Division truncates toward zero: -10 / 3 gives -3, and 20 / 3 gives 6. At n equal to frames the
  // result is the end itself, so rounding on the way leaves no remainder.
  for (const Scalar &c : {Scalar{0, -10, 3, 1, -3}, Scalar{0, 10, 3, 2, 6}, Scalar{5, 9, 0, 0, 9}, Scalar{5, 9, 7, 7, 9}})
    EXPECT_EQ(FieldCameraCalc_LerpScalar(c.start, c.end, c.frames, c.n), c.want) << c.start << "-" << c.end;
}

TEST_F(FieldCameraTest, TheEventCameraAnimatesAwayAndBack) {
  FieldCamera *cam = Make(0);
  FieldCamera_CalcTransform(cam);
  const u16 pitch = cam->pitch;
  const FX_fx32 zoom = cam->zoom;
  // Off, or with no frames, the return does nothing.
  const FieldCameraAnmFlags all = {1, 1, 1, 1, 1, 1};
  FieldCameraAnm_SetReturnAnimation(cam, &all, 4);
  EXPECT_FALSE(FieldCamera_IsAnimating(cam));
  // Turning the event camera on saves the present coordinates, which are the goal of a later
  // return animation.
  FieldCamera_EVCameraInit(cam);
  FieldCameraAnm_SetReturnAnimation(cam, &all, 0x10000);
  EXPECT_FALSE(FieldCamera_IsAnimating(cam)) << "the low half of the frames is 0";
  // Away over one frame: the end values at the next transform, then done.
  FieldCameraAnmRequest away{};
  // The request starts as a copy of where the camera is, so only the two values changed below
  // differ from it.
  FieldCamera_BackupCoords(cam, &away.coords);
  away.coords.pitch = 0x3000;
  away.coords.zoom = 40 * U;
  away.flags = {0, 1, 0, 1, 0, 0};
  FieldCameraAnm_SetAnimation(cam, &away, 1);
  EXPECT_TRUE(FieldCamera_IsAnimating(cam));
  FieldCamera_CalcTransform(cam);
  EXPECT_EQ(cam->pitch, 0x3000);
  EXPECT_EQ(cam->zoom, 40 * U);
  EXPECT_FALSE(FieldCamera_IsAnimating(cam));
  // A second init keeps the first saved coordinates.
  FieldCamera_EVCameraInit(cam);
  // The camera stands at pitch 0x3000 by now. Had the second init saved again, the return would
  // lead back to the event's view instead of the field's.
  EXPECT_EQ(cam->saved.pitch, pitch);
  // Back over 4 frames; ending the event camera meanwhile lets it finish.
  FieldCameraAnm_SetReturnAnimation(cam, &all, 4);
  FieldCamera_CalcTransform(cam);
  FieldCamera_CalcTransform(cam);
  // Two of four frames are done, so the distance is halfway from 40 to 128 units, at 84.
  EXPECT_EQ(cam->zoom, 40 * U + (zoom - 40 * U) / 2);
  // The event flag drops at once while the last two frames still run. FieldCamera_IsAnimating, not
  // this flag, tells when the camera is back.
  FieldCameraAnm_EVCameraEnd(cam);
  EXPECT_EQ(cam->eventCamera, 0u);
  FieldCamera_CalcTransform(cam);
  FieldCamera_CalcTransform(cam);
  EXPECT_EQ(cam->pitch, pitch);
  EXPECT_EQ(cam->zoom, zoom);
  EXPECT_FALSE(FieldCamera_IsAnimating(cam));
  // Defaults need the event camera; eye and target move on a fixed camera.
  EXPECT_FALSE(FieldCameraAnm_SetLoadDefaultsAnimation(cam, 3));
  const VEC_Vec eye = {10 * U, 20 * U, 30 * U}, target = {-10 * U, 0, 0};
  const FieldCameraAnmFlags move = {0, 0, 0, 0, 0, 1};
  FieldCameraAnm_SetEyeTargetAnimation(cam, &eye, &target, &move, 2);
  EXPECT_EQ(FieldCamera_GetTransformType(cam), FIELD_CAMERA_FIXED_ALL);
  // While bound, the target would be tied to the player instead of moving to the requested place.
  FieldCamera_ClearBind(cam);
  FieldCamera_CalcTransform(cam);
  FieldCamera_CalcTransform(cam);
  VEC_Vec e;
  FieldCamera_GetEye(cam, &e);
  // Height is the safe thing to compare after the two frames, since a boundary may shift x and z
  // but leaves y alone.
  EXPECT_EQ(e.y, 20 * U);
}

// Camera areas over a camera of the kit's record 0.
class FieldSceneAreaTest : public FieldCameraTest {
 protected:
  void SetUp() override {
    FieldCameraTest::SetUp();
    Make(0);
    area_ = FieldSceneArea_Create(HEAP, camera_, nullptr);
  }
  // The area was made over camera_, so it is freed before the base TearDown frees the camera.
  void TearDown() override {
    FreeFieldSceneArea(area_);
    FieldCameraTest::TearDown();
  }
  // The record is built as bytes and copied over the struct, so the struct's layout is put to the
  // test too. The bytes must be at least sizeof r long, as the copy checks nothing. The last three
  // arguments are calculation numbers, with 0xFFFF for none.
  static FieldCameraAreaRecord Record(const romfix::Bytes &params, u16 kind, u16 stay, u16 enter, u16 leave) {
    FieldCameraAreaRecord r;
    const romfix::Bytes b = romfix::CameraAreaRecord(params, kind, stay, enter, leave);
    std::memcpy(&r, b.data(), sizeof r);
    return r;
  }
  // The last six words are the look-at target (1, 2, 3) and the eye (4, 5, 6), which calculation 1
  // puts on the camera. It runs on entering; staying and leaving have none.
  static FieldCameraAreaRecord Circle(u32 start, u32 end, FX_fx32 inner, FX_fx32 outer) {
    romfix::Bytes p(64, 0);
    const s32 words[] = {(s32)start, (s32)end, inner, outer, 0, 0, 0, 0x2000, 50 * U, 1 * U, 2 * U, 3 * U, 4 * U, 5 * U, 6 * U};
    std::memcpy(p.data(), words, sizeof words);
    return Record(p, CAMERA_AREA_CIRCLE, 0xFFFF, 1, 0xFFFF);
  }
  // A tile's centre in world units: tile n starts at 16 n + 8.
  static VEC_Vec Tile(s32 x, s32 z) { return {(16 * x + 8) * U, 0, (16 * z + 8) * U}; }
  FieldSceneArea *area_ = nullptr;
};

TEST_F(FieldSceneAreaTest, TheLaterAreaWinsAndALeaveComesBeforeTheEnterWithNoStay) {
  // A: tiles 0-3 square, delay flag set (leave 4 re-enables the delay); B:
  // tiles 2-5, entered with 6, staying with 5.
  const FieldCameraAreaRecord records[] = {
      Record(m1kit::KitCameraAreaRect(0, 0, 4, 0, 4, 0x1000, 0x2000, 100 * U, 100 * U, 1), CAMERA_AREA_RECT, 2, 3, 4),
      Record(m1kit::KitCameraAreaRect(2, 2, 4, 0, 4, 0x3000, 0x3000, 60 * U, 60 * U, 0), CAMERA_AREA_RECT, 5, 6, 7)};
  BuildSceneArea(area_, records, 2, &FIELD_CAMERA_AREA_FUNCS);
  VEC_Vec p = Tile(0, 0);
  EXPECT_EQ(FieldCameraArea_Update(area_, &p), 0u);
  EXPECT_EQ(area_->lastCalc, 3) << "entered";
  EXPECT_FALSE(FieldCamera_IsDelayActive(camera_)) << "calculation 3 turned the delay off";
  EXPECT_EQ(FieldCameraArea_Update(area_, &p), 0u);
  EXPECT_EQ(area_->lastCalc, 2) << "stayed";
  p = Tile(3, 3);
  EXPECT_EQ(FieldCameraArea_Update(area_, &p), 1u) << "both hit: the later record";
  // lastCalc holds just the final calculation of an update. A's leave, number 4, ran before B's
  // enter and can only be seen by its effect, the delay being on again.
  EXPECT_EQ(area_->lastCalc, 6);
  EXPECT_TRUE(FieldCamera_IsDelayActive(camera_)) << "A's leave ran first";
  // B has the same values at its start and end, so the result does not depend on where in the area
  // the player stands.
  EXPECT_EQ(camera_->pitch, 0x3000);
  EXPECT_EQ(camera_->zoom, 60 * U);
  // Disabled it keeps its area; enabled again it stays rather than enters.
  SetFieldSceneAreaCameraAreaEnable(area_, FALSE);
  p = Tile(9, 9);
  // Tile (9, 9) lies outside B, yet a disabled update neither runs B's leave nor forgets the area.
  // That is why the next enabled update inside B counts as staying.
  EXPECT_EQ(FieldCameraArea_Update(area_, &p), 0xFFFFFFFFu);
  EXPECT_EQ(area_->current, 1);
  SetFieldSceneAreaCameraAreaEnable(area_, TRUE);
  p = Tile(4, 4);
  EXPECT_EQ(FieldCameraArea_Update(area_, &p), 1u);
  EXPECT_EQ(area_->lastCalc, 5);
  p = Tile(9, 9);
  EXPECT_EQ(FieldCameraArea_Update(area_, &p), (u32)-1);
  EXPECT_EQ(area_->lastCalc, 7) << "B's leave";
}

TEST_F(FieldSceneAreaTest, ARectangleBlendsAlongItsAxisAndRunsOnPastItsEdges) {
  struct Case {
    u16 marker;
    VEC_Vec at;
    u16 pitch;
    FX_fx32 zoom;
  };
  // Along x (marker 1) over 4 tiles from tile 2, or along z (an x size of 3)
  // over 4 tiles from tile 1: pitch 0x1000-0x3000, distance 100-200.
  const Case cases[] = {
      {1, {(2 * 16 + 8) * U, 0, (1 * 16 + 8) * U}, 0x1000, 100 * U},
      {1, {(4 * 16 + 8) * U, 0, (1 * 16 + 8) * U}, 0x2000, 150 * U},
      {1, {(6 * 16 + 8) * U, 0, (1 * 16 + 8) * U}, 0x3000, 200 * U},
      {3, {(2 * 16 + 8) * U, 0, (3 * 16 + 8) * U}, 0x2000, 150 * U},
      {3, {(2 * 16 + 8) * U, 0, (1 * 16) * U}, 0x1000 - 0x400, 100 * U - 25 * U / 2},
  };
  // The blend starts at the centre of the first tile. At x = 72, with the start at 40 and a length
  // of 64, half the way is done: pitch 0x2000, distance 150. In the last case z = 16 is 8 before
  // the start at 24, which is -1/8 of the way, so pitch falls by 0x400 and distance by 12.5.
  for (const Case &c : cases) {
    const FieldCameraAreaRecord r =
        Record(m1kit::KitCameraAreaRect(2, 1, c.marker, 2, 4, 0x1000, 0x3000, 100 * U, 200 * U, 0), CAMERA_AREA_RECT,
               2, 2, 2);
    // Calling the calculation directly skips the hit test, which allows positions before the
    // area's start.
    FieldCameraArea_CallCalcFunction(&FIELD_CAMERA_AREA_FUNCS, 2, area_, &r, &c.at);
    EXPECT_EQ(camera_->pitch, c.pitch) << c.marker << " " << c.at.x << "," << c.at.z;
    EXPECT_EQ(camera_->zoom, c.zoom) << c.marker;
  }
  // No length: nothing to blend along, and no division.
  const FieldCameraAreaRecord flat =
      Record(m1kit::KitCameraAreaRect(2, 1, 1, 2, 0, 0x1000, 0x3000, 100 * U, 200 * U, 0), CAMERA_AREA_RECT, 7, 7, 7);
  const VEC_Vec at = Tile(5, 1);
  FieldCameraArea_CallCalcFunction(&FIELD_CAMERA_AREA_FUNCS, 7, area_, &flat, &at);
  // With a length of 0 the start values are used, however far along the player is.
  EXPECT_EQ(camera_->pitch, 0x1000);
  EXPECT_EQ(camera_->fov, 3640);
}

TEST_F(FieldSceneAreaTest, CircleArcsAndRadiiDecideAHit) {
  struct Case {
    u32 start, end;
    u16 angle;
    FX_fx32 r;
    bool hit;
  };
  // An arc runs upward from start to end, through zero when the end is smaller. The end counts on
  // the wrapping arc (0x4000 hits) but not on the plain one (0xC000 misses), and equal ends take
  // in nothing. Of the radii 5 and 20, the inner one still hits and the outer one does not.
  const Case cases[] = {
      {0xC000, 0x4000, 0xC000, 10 * U, true},  {0xC000, 0x4000, 0x0000, 10 * U, true},
      {0xC000, 0x4000, 0x4000, 10 * U, true},  {0xC000, 0x4000, 0x8000, 10 * U, false},
      {0x4000, 0xC000, 0x4000, 10 * U, true},  {0x4000, 0xC000, 0xC000, 10 * U, false},
      {0x2000, 0x2000, 0x2000, 10 * U, false}, {0x0000, 0xFFFF, 0x8000, 4 * U, false},
      {0x0000, 0xFFFF, 0x8000, 20 * U, false}, {0x0000, 0xFFFF, 0x8000, 5 * U, true},
  };
  for (const Case &c : cases) {
    const FieldCameraAreaRecord r = Circle(c.start, c.end, 5 * U, 20 * U);
    // Exact multiples of a quarter turn, so the table's angle is exact.
    const VEC_Vec p = {FX_MulFunc(FX_SinIdx(c.angle), c.r), 7, FX_MulFunc(FX_CosIdx(c.angle), c.r)};
    EXPECT_EQ(FieldCameraArea_CallCollCheckFunction(&FIELD_CAMERA_AREA_FUNCS, CAMERA_AREA_CIRCLE, area_, &r, &p) != 0,
              c.hit)
        << std::hex << c.start << "-" << c.end << " at " << c.angle << " r " << std::dec << c.r;
  }
  // The fixed look-at sets both positions on a fixed camera.
  const FieldCameraAreaRecord r = Circle(0, 0xFFFF, 0, 20 * U);
  const VEC_Vec p = {};
  FieldCameraArea_CallCalcFunction(&FIELD_CAMERA_AREA_FUNCS, 1, area_, &r, &p);
  EXPECT_EQ(FieldCamera_GetTransformType(camera_), FIELD_CAMERA_FIXED_ALL);
  VEC_Vec eye, target;
  FieldCamera_CoordsGetEye(camera_, &eye);
  FieldCamera_CoordsGetTarget(camera_, &target);
  EXPECT_EQ(target.z, 3 * U);
  EXPECT_EQ(eye.x, 4 * U);
}

TEST_F(FieldSceneAreaTest, KindsAndCalculationsPastTheTablesOrOnRailsDoNothing) {
  const FieldCameraAreaRecord r =
      Record(m1kit::KitCameraAreaRect(0, 0, 4, 0, 4, 0x1000, 0x3000, 100 * U, 200 * U, 0), CAMERA_AREA_RECT, 8, 0xFFFF,
             2);
  const VEC_Vec p = Tile(1, 1);
  EXPECT_TRUE(FieldCameraArea_CallCollCheckFunction(&FIELD_CAMERA_AREA_FUNCS, CAMERA_AREA_RECT, area_, &r, &p));
  EXPECT_FALSE(FieldCameraArea_CallCollCheckFunction(&FIELD_CAMERA_AREA_FUNCS, 2, area_, &r, &p));
  // A ROM count past the program's table reaches no further than it.
  FIELD_CAMERA_AREA_FUNCS.calcCount = 40;
  FIELD_CAMERA_AREA_FUNCS.collCount = 40;
  // The index is held against the program's own table as well as the count, so 8 is refused
  // although 40 would admit it. Otherwise a call would go through a pointer read past the table's
  // end.
  EXPECT_FALSE(IsCamCalcFuncValid(&FIELD_CAMERA_AREA_FUNCS, 8));
  EXPECT_FALSE(IsCamCollCheckFuncValid(&FIELD_CAMERA_AREA_FUNCS, 2));
  BuildSceneArea(area_, &r, 1, &FIELD_CAMERA_AREA_FUNCS);
  const u16 pitch = camera_->pitch;
  FieldCameraArea_Update(area_, &p);  // enters with none
  FieldCameraArea_Update(area_, &p);  // stays with 8
  EXPECT_EQ(camera_->pitch, pitch);
  // A refused calculation is not recorded either, so 8 does not show up here.
  EXPECT_EQ(area_->lastCalc, 0xFFFF);
  // On a rail-only map a rectangle never hits.
  Field field{};
  FieldmapCtrlFuncs rail{};
  rail.typeId = 1;
  field.ctrl = &rail;
  area_->field = &field;
  EXPECT_FALSE(FieldCameraArea_CallCollCheckFunction(&FIELD_CAMERA_AREA_FUNCS, CAMERA_AREA_RECT, area_, &r, &p));
  // field is a local of this test, and the area lives on until TearDown, so its pointer is cleared
  // before field goes out of scope.
  area_->field = nullptr;
}


TEST_F(FieldSceneAreaTest, TheAnimationControllerShieldsTheMoveAndPutsTheCameraBack) {
  Field field{};
  field.heapId = HEAP;
  field.camera = camera_;
  field.sceneArea = area_;
  // The transform has to run first, so that there is a current view for the animation's source
  // coordinates to describe.
  FieldCamera_CalcTransform(camera_);
  FieldCameraAnimation anim{};
  FieldCamera_GetAnimationCoords(camera_, &anim.source);
  anim.destination = anim.source;
  anim.destination.pitch = 0x3000;
  anim.destination.zoom = 30 * U;
  anim.unbind = 1;
  anim.boundaryOff = 1;
  // Starting from the fixed type gives the controller a type to convert and later put back. The
  // bind is then restored so that preparing finds one to take.
  FieldCamera_ChangeTransformType(camera_, FIELD_CAMERA_FIXED_ALL);
  FieldCamera_ResetBind(camera_);
  FieldCameraAnimationController *c = Field_CreateCameraAnimationController(&field);
  FieldCameraAnimationController_SetAnimation(c, &anim);
  // Finishing before preparing changes nothing.
  FieldCameraAnimationController_FinishCamera(c);
  EXPECT_EQ(FieldCamera_GetTransformType(camera_), FIELD_CAMERA_FIXED_ALL);
  // The calls go in the order set, prepare, start, finish, free. Preparing moves to the
  // target-relative type, where pitch and distance steer the view, and switches off whatever else
  // could move the camera: bind, boundaries and camera areas.
  FieldCameraAnimationController_PrepareCamera(c);
  EXPECT_EQ(FieldCamera_GetTransformType(camera_), FIELD_CAMERA_TARGET_REL);
  EXPECT_EQ(FieldCamera_GetBind(camera_), nullptr);
  EXPECT_FALSE(FieldCamera_IsUseBoundaryEnable(camera_));
  EXPECT_EQ(area_->enabled, 0u);
  // The fixed type keeps its distance at 0, so preparing has to work it out again from the eye and
  // the target.
  EXPECT_NEAR(camera_->zoom, 128 * U, 64) << "the relative camera starts from the drawn view";
  // No frames: the destination at once.
  anim.frameCount = 0;
  FieldCameraAnimationController_StartAnimation(c);
  EXPECT_EQ(camera_->pitch, 0x3000);
  EXPECT_EQ(camera_->zoom, 30 * U);
  // The player moves while the camera is unbound, so finishing must read the present place rather
  // than one saved when it prepared.
  player_.x += 5 * U;
  FieldCameraAnimationController_FinishCamera(c);
  EXPECT_EQ(FieldCamera_GetBind(camera_), &player_);
  EXPECT_EQ(camera_->target.x, player_.x) << "the target snaps to the bound position";
  EXPECT_TRUE(FieldCamera_IsUseBoundaryEnable(camera_));
  EXPECT_EQ(area_->enabled, 1u);
  EXPECT_EQ(FieldCamera_GetTransformType(camera_), FIELD_CAMERA_FIXED_ALL);
  FieldCameraAnimationController_FreeAnimation(c);
  // Unbinding a camera that follows nothing takes and gives back nothing.
  FieldCamera_ClearBind(camera_);
  c = Field_CreateCameraAnimationController(&field);
  FieldCameraAnimationController_SetAnimation(c, &anim);
  FieldCameraAnimationController_PrepareCamera(c);
  // bindTaken notes whether preparing really removed a bind. Without it, finishing would tie a
  // camera that followed nothing to the default target.
  EXPECT_EQ(c->bindTaken, 0);
  FieldCameraAnimationController_FinishCamera(c);
  EXPECT_EQ(FieldCamera_GetBind(camera_), nullptr);
  FieldCameraAnimationController_FreeAnimation(c);
  // An entrance whose phase has no move starts nothing: kind 8's camera
  // file is missing.
  EntranceCamera *e = EntranceCamera_Create(&field);
  const EntranceCameraRequest req = {8, ENTRANCE_CAMERA_ARRIVAL, 0};
  testing::internal::CaptureStderr();
  EntranceCamera_Configure(e, &req);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no camera move"), std::string::npos);
  // The entrance counts as configured even with no move to play, so the start and finish calls
  // below are allowed and leave the camera as it is.
  EXPECT_EQ(e->configured, 1);
  EXPECT_FALSE(EntranceCamera_IsActive(e));
  const u16 pitch = camera_->pitch;
  EntranceCamera_StartAnimation(e);
  EntranceCamera_FinishCamera(e);
  EXPECT_EQ(camera_->pitch, pitch);
  EXPECT_TRUE(EntranceCamera_IsInstant(e));
  EntranceCamera_Delete(e);
}

}  // namespace m1_field_camera_test
