// The effect scripts' camera commands on a started view: presets by style
// and by who attacks whom, moves over ticks with waits and brakes, shakes,
// the saved camera, and how each command leaves the sprites drawn.
#include <vector>

#include "fx/fx.h"
#include "fx/fx_vec.h"

#include "m2/btlv_camera.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_effvm.h"
#include "m2/btlv_mcss.h"
#include "m2/g3d_camera.h"
#include "m2/mcss.h"

#include "btlv_effvm_rig.h"
#include "effect_script_builder.h"

namespace btlv_effvm_camera_test {

using m2kit::EffectScript;
using QZ_NS::BtlvCamera;

// The kit's preset places.
constexpr VEC_Vec kSinglePos[2] = {{16384, 12288, 61440}, {-20480, 16384, -8192}};
constexpr VEC_Vec kSingleTarget[2] = {{8192, 4096, -16384}, {-4096, 4096, 12288}};
constexpr VEC_Vec kTriplePos0 = {8192, 12288, 53248}, kTripleTarget0 = {0, 4096, -8192};
constexpr VEC_Vec kTriple3Pos = {-8192, 20480, 40960}, kTriple3Target = {-4096, 6144, -4096};
constexpr VEC_Vec kWidePos = {54886, 54886, 141722}, kWideTarget = {0, 8192, 0};
constexpr VEC_Vec kDefaultPos = {27443, 27443, 70861}, kDefaultTarget = {0, 10650, 0};
// Where a case puts the camera before its script runs.
constexpr VEC_Vec kMarkPos = {4096, 8192, 12288}, kMarkTarget = {-4096, 0, 4096};

bool Same(const VEC_Vec &a, const VEC_Vec &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

class EffvmCamera : public m2test::EffvmViewCase {
 protected:
  static BtlvCamera *Camera() { return QZ_NS::BtlvEffect_GetCamera(); }
  static void Mark() { QZ_NS::BtlvCamera_SetPosTarget(Camera(), &kMarkPos, &kMarkTarget); }
  // Where the camera is drawn from and looks at, shake included.
  static void Seen(VEC_Vec *pos, VEC_Vec *target) { QZ_NS::BtlvCamera_GetPosTarget(Camera(), pos, target); }
};

// Presets at once (mode 0) in a single battle from 0 at 1: where each puts
// the camera, whether it marks the side view, and how the sprites are left
// (each case starts with every sprite flat).
TEST_F(EffvmCamera, PresetsResolveByStyleAndPositionsInASingleBattle) {
  const struct {
    s32 preset;
    VEC_Vec pos, target;
    bool sideView, flat;
  } cases[] = {
      {0, kSinglePos[0], kSingleTarget[0], false, false},
      {1, kSinglePos[1], kSingleTarget[1], false, false},
      {2, kTriplePos0, kTripleTarget0, false, false},       // not double, not rotation
      {9, kSinglePos[0], kSingleTarget[0], false, false},   // the attacker's place
      {11, kSinglePos[1], kSingleTarget[1], false, false},  // kind 0: the defender
      {13, kDefaultPos, kDefaultTarget, true, true},        // nothing saved: preset 8
      {14, kMarkPos, kMarkTarget, true, true},              // no wide view in a single battle
      {17, kDefaultPos, kDefaultTarget, true, true},
      {18, kTriple3Pos, kTriple3Target, false, false},
      {20, kMarkPos, kMarkTarget, false, true},  // everything flat, the camera stays
      {21, kSinglePos[0], kSingleTarget[0], false, false},
      {22, kDefaultPos, kDefaultTarget, false, false},
  };
  for (u32 i = 0; i < std::size(cases); i++)
    Effect(600 + i, {EffectScript().Cmd("CameraMovePreset", {0u, (u32)cases[i].preset, 0u, 0u, 0u}).Cmd("End")});
  Make();
  for (u32 i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(cases[i].preset);
    Mark();
    QZ_NS::BtlvMcss_SetFlatAll(Mcss());
    W()->flags &= ~QZ_NS::EFFVM_SIDE_VIEW;
    Start(600 + i);
    Run();
    EXPECT_TRUE(Same(Camera()->pos, cases[i].pos));
    EXPECT_TRUE(Same(Camera()->target, cases[i].target));
    EXPECT_EQ((W()->flags & QZ_NS::EFFVM_SIDE_VIEW) != 0, cases[i].sideView);
    EXPECT_EQ(Flat(0), cases[i].flat);
    EXPECT_EQ(Flat(1), cases[i].flat);
  }
}

// With presets switched off (variable 56) the preset neither moves the
// camera nor touches the sprites; a camera wait after a side view puts the
// sprites flat.
TEST_F(EffvmCamera, PresetsOffAndTheSideViewsWait) {
  Effect(600, {EffectScript().Cmd("SetVar", {56u, 1u}).Cmd("CameraMovePreset", {0u, 0u, 0u, 0u, 0u}).Cmd("End")});
  Effect(601, {EffectScript()
                   .Cmd("SetVar", {56u, 0u})
                   .Cmd("McssCameraMode", {1u, 0u})
                   .Cmd("CameraMovePreset", {1u, 8u, 4u, 0u, 0u})
                   .Cmd("WaitExternal")
                   .Cmd("Wait", {1u})
                   .Cmd("End")});
  Make();
  Mark();
  QZ_NS::BtlvMcss_SetFlatAll(Mcss());
  Start(600);
  Run();
  EXPECT_TRUE(Same(Camera()->pos, kMarkPos));
  EXPECT_TRUE(Flat(0));
  Start(601);
  Run();
  EXPECT_FALSE(Flat(0)) << "perspective until the camera's wait";
  EXPECT_TRUE(W()->flags & QZ_NS::EFFVM_SIDE_VIEW);
  Resume();
  Run();
  EXPECT_TRUE(Flat(0));
  EXPECT_TRUE(Flat(1));
  EXPECT_FALSE(W()->flags & QZ_NS::EFFVM_SIDE_VIEW);
  EXPECT_EQ(W()->spriteMode, 1);
  EXPECT_TRUE(Same(Camera()->pos, kDefaultPos));
}

// A move over 10 ticks lands on its goal, with a wait between ticks or a
// brake that halves the steps; the script's camera wait lasts as long. Mode
// 2 with no offsets stays where it is over its ticks; a mode past 2 only
// applies the sprite mode.
TEST_F(EffvmCamera, MovesLandOnTheirGoalsAndTheCameraWaitLastsTheMove) {
  const VEC_Vec goal = {40960, -8192, 20480}, goalTarget = {4096, 4096, 4096};
  const struct {
    u32 mode, ticks, wait, brake;
    VEC_Vec pos, target;
    int least, most;  // frames past those of a script whose camera stays
  } cases[] = {
      {3, 10, 0, 0, kMarkPos, kMarkTarget, 0, 0},  // the reference
      {1, 10, 1, 0, goal, goalTarget, 19, 21},     // two frames a tick
      {1, 10, 0, 3, goal, goalTarget, 12, 24},     // halved steps after three ticks
      {1, 10, 0, 0, goal, goalTarget, 9, 11},     {0, 10, 1, 0, goal, goalTarget, 0, 0},
      {2, 6, 0, 0, kMarkPos, kMarkTarget, 0, 6},
  };
  for (u32 i = 0; i < std::size(cases); i++) {
    const auto &c = cases[i];
    const bool offsets = c.mode == 2;
    const VEC_Vec p = offsets ? VEC_Vec{0, 0, 0} : goal, t = offsets ? VEC_Vec{0, 0, 0} : goalTarget;
    Effect(600 + i, {EffectScript()
                         .Cmd("McssCameraMode", {1u, 0u})
                         .Cmd("WaitExternal")
                         .Cmd("CameraMove", {c.mode, (u32)p.x, (u32)p.y, (u32)p.z, (u32)t.x, (u32)t.y, (u32)t.z,
                                             c.ticks, c.wait, c.brake})
                         .Cmd("Wait", {1u})
                         .Cmd("WaitExternal")
                         .Cmd("End")});
  }
  Make();
  int reference = 0;
  for (u32 i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(i);
    Mark();
    Start(600 + i);
    Run();
    QZ_NS::BtlvMcss_SetFlatAll(Mcss());
    Resume();
    const int frames = Run();
    if (i == 0) reference = frames;
    EXPECT_GE(frames - reference, cases[i].least);
    EXPECT_LE(frames - reference, cases[i].most);
    EXPECT_FALSE(QZ_NS::BtlvCamera_IsMoving(Camera()));
    EXPECT_TRUE(Same(Camera()->pos, cases[i].pos));
    EXPECT_TRUE(Same(Camera()->target, cases[i].target));
    EXPECT_FALSE(Flat(0)) << "the sprite mode applied";
    Resume();
    Run();
  }
}

// A turn at once keeps the distance to the target; a turning move ends on
// the turned place.
TEST_F(EffvmCamera, RotationsTurnAroundTheTarget) {
  Effect(600, {EffectScript().Cmd("CameraRotate", {0u, 0u, 0x4000u, 0u, 0u, 0u}).Cmd("End")});
  Effect(601, {EffectScript().Cmd("CameraRotate", {1u, 0u, 0x4000u, 4u, 0u, 0u}).Cmd("Wait", {1u}).Cmd("End")});
  Make();
  for (u32 e : {600u, 601u}) {
    SCOPED_TRACE(e);
    QZ_NS::BtlvCamera_SetPosTarget(Camera(), &kDefaultPos, &kDefaultTarget);
    const VEC_Vec before = {kDefaultPos.x - kDefaultTarget.x, kDefaultPos.y - kDefaultTarget.y,
                            kDefaultPos.z - kDefaultTarget.z};
    Start(e);
    Run();
    VEC_Vec pos, target;
    Seen(&pos, &target);
    EXPECT_TRUE(Same(target, kDefaultTarget));
    EXPECT_FALSE(Same(pos, kDefaultPos)) << "turned";
    const VEC_Vec after = {pos.x - target.x, pos.y - target.y, pos.z - target.z};
    EXPECT_NEAR(VEC_Mag(&after), VEC_Mag(&before), 64);
  }
}

// A shake swings the drawn camera and ends where it began, along x for
// direction 1 and y otherwise; a count of 0 takes the divider's rule and
// still ends.
TEST_F(EffvmCamera, ShakesSwingAndEndWhereTheyBegan) {
  const struct { u32 direction, count, cycles; } cases[] = {{1, 4, 2}, {0, 3, 1}, {1, 0, 1}};
  for (u32 i = 0; i < std::size(cases); i++)
    Effect(600 + i, {EffectScript()
                         .Cmd("CameraShake", {cases[i].direction, 0x2000u, 0u, cases[i].count, 0u, cases[i].cycles})
                         .Cmd("Wait", {1u})
                         .Cmd("End")});
  Make();
  for (u32 i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(i);
    Mark();
    Start(600 + i);
    bool swungX = false, swungY = false;
    int n = 0;
    while (Frame() && n++ < m2test::kBattleFrames) {
      VEC_Vec pos, target;
      Seen(&pos, &target);
      swungX |= pos.x != kMarkPos.x;
      swungY |= pos.y != kMarkPos.y;
    }
    EXPECT_LT(n, m2test::kBattleFrames);
    if (cases[i].count != 0) {
      EXPECT_EQ(swungX, cases[i].direction == 1);
      EXPECT_EQ(swungY, cases[i].direction != 1);
    }
    VEC_Vec pos, target;
    Seen(&pos, &target);
    EXPECT_TRUE(Same(pos, kMarkPos));
    EXPECT_TRUE(Same(target, kMarkTarget));
  }
}

// The saved camera comes back with preset 13, also in a later script.
TEST_F(EffvmCamera, TheSavedCameraComesBackInLaterScripts) {
  const VEC_Vec a = {8192, 8192, 8192}, b = {-8192, 4096, 0};
  Effect(600, {EffectScript()
                   .Cmd("CameraMove", {0u, (u32)a.x, (u32)a.y, (u32)a.z, 0u, 0u, 0u, 0u, 0u, 0u})
                   .Cmd("CameraSave")
                   .Cmd("CameraMove", {0u, (u32)b.x, (u32)b.y, (u32)b.z, 0u, 0u, 0u, 0u, 0u, 0u})
                   .Cmd("End")});
  Effect(601, {EffectScript().Cmd("CameraMovePreset", {1u, 13u, 3u, 0u, 0u}).Cmd("Wait", {1u}).Cmd("End")});
  Make();
  Start(600);
  Run();
  EXPECT_TRUE(Same(Camera()->pos, b));
  EXPECT_EQ(QZ_NS::BtlvEffvm_GetVariable(W(), 54), 1);
  Start(601);
  Run();
  EXPECT_TRUE(Same(Camera()->pos, a));
  EXPECT_TRUE(Same(Camera()->target, VEC_Vec{0, 0, 0}));
  EXPECT_FALSE(W()->flags & QZ_NS::EFFVM_SIDE_VIEW) << "13 with a saved camera is no side view";
}

// The attacker-only form flattens or restores the attacker alone; the
// other form sets the sprite mode for all.
TEST_F(EffvmCamera, TheSpriteCameraModeActsOnTheAttackerOrOnAll) {
  Effect(600, {EffectScript().Cmd("McssCameraMode", {1u, 0u}).Cmd("McssCameraMode", {0u, 1u}).Cmd("End")});
  Effect(601, {EffectScript().Cmd("McssCameraMode", {0u, 0u}).Cmd("McssCameraMode", {1u, 1u}).Cmd("End")});
  Make();
  Start(600, 1, 0);
  Run();
  EXPECT_TRUE(Flat(1));
  EXPECT_FALSE(Flat(0));
  EXPECT_EQ(W()->spriteMode, 1);
  Start(601, 1, 0);
  Run();
  EXPECT_FALSE(Flat(1));
  EXPECT_TRUE(Flat(0));
  EXPECT_EQ(W()->spriteMode, 0);
}

// In a double battle the wide preset from a side view scales the sprites
// to the wide view; the next preset that resolves to the default camera
// scales them back.
TEST_F(EffvmCamera, TheWideViewScalesTheSpritesAndTheDefaultScalesThemBack) {
  Effect(600, {EffectScript()
                   .Cmd("CameraMovePreset", {1u, 14u, 4u, 0u, 0u})
                   .Cmd("Wait", {0u})
                   .Cmd("WaitExternal")
                   .Cmd("CameraMovePreset", {1u, 17u, 4u, 0u, 0u})
                   .Cmd("Wait", {0u})
                   .Cmd("End")});
  Make();
  QZ_NS::BtlvEffect_GetInstance()->setup.battleStyle = 1;
  Start(600);
  Run();
  EXPECT_TRUE(Same(Camera()->pos, kWidePos));
  EXPECT_TRUE(Same(Camera()->target, kWideTarget));
  EXPECT_EQ(QZ_NS::BtlvEffvm_GetVariable(W(), 53), 1);
  VEC_Vec scale;
  for (u32 pos : {0u, 1u}) {
    SCOPED_TRACE(pos);
    const FX_fx32 s = FX_Mul(QZ_NS::BtlvMcss_GetDefaultScale(Mcss(), pos, TRUE), pos ? 0xB9A : 0xA66);
    QZ_NS::MCSS_GetScale(Sprite(pos), &scale);
    EXPECT_EQ(scale.x, s);
    EXPECT_EQ(scale.y, s);
  }
  EXPECT_EQ(Mcss()->sideScale[0], 0xA66);
  Resume();
  Run();
  EXPECT_TRUE(Same(Camera()->pos, kDefaultPos));
  EXPECT_EQ(QZ_NS::BtlvEffvm_GetVariable(W(), 53), 0);
  EXPECT_EQ(Mcss()->sideScale[1], 4096);
  QZ_NS::MCSS_GetScale(Sprite(1), &scale);
  EXPECT_EQ(scale.x, QZ_NS::BtlvMcss_GetDefaultScale(Mcss(), 1, TRUE));
}

} // namespace btlv_effvm_camera_test
