// Field sound emitters on the continued field with the kit's actor curves
// (archive 203): the target and its 3D sound unit carried along, turned by
// the curve's degrees, a frame set without turning; a unit already on
// keeps its range, and an emitter without a curve moves nothing.
#include <cstring>

#include "m1_field_run.h"
#include "m1kit.h"
#include "m1/field_sound_emitter.h"
#include "m1/fieldmap.h"
#include "m1/g3d_sys.h"
#include "m1/game_system.h"
#include "m1/iss.h"
#include "m1/math.h"

namespace m1_field_sound_emitter_test {

using namespace QZ_NS;

class SoundEmitterRun : public m1test::FieldRunTest {};

TEST_F(SoundEmitterRun, TheTargetAndItsSoundFollowTheCurve) {
  constexpr u32 kUnit = 5;
  constexpr FX_fx32 kOne = 4096;  // a unit, and a frame of a curve
  constexpr FX_fx32 kRange = 0x80000, kOtherRange = 0x10000;
  ASSERT_TRUE(ContinueIntoTheField(
      [&](GSYS *gsys) {
        auto *field = (Field *)GSYS_GetField(gsys);
        ISS3DSoundSys *sound = ISS_Get3DSoundSys(GameSystem_GetISS(gsys));
        ASSERT_NE(sound, nullptr);
        QJL_G3DObjStatus target{};
        target.trans = {7, 8, 9};
        MTX_Identity33(&target.rotate);
        FieldSoundEmitter *e = FieldSoundEmitter_CreateAndSet(field, &target, kUnit, kRange, 100);
        FieldSoundEmitter *again = FieldSoundEmitter_CreateAndSet(field, &target, kUnit, kOtherRange, 50);
        EXPECT_EQ(sound->units[kUnit].range, kRange) << "an enabled unit keeps its range";
        FieldSoundEmitter_Free(again);

        EXPECT_FALSE(FieldSoundEmitter_StepTransRot(e, kOne));
        EXPECT_EQ(target.trans.x, 7) << "no curve moves nothing";
        EXPECT_EQ(FieldSoundEmitter_GetAnimFrame(e), 0);

        // Curve 0: 16 units east a frame, turned 90 degrees about Y.
        FieldSoundEmitter_BindMotionCurve(e, m1kit::kActorCurveArchive, 0, m1kit::kActorCurveEastFrames);
        FieldSoundEmitter_StepTransRot(e, kOne);
        EXPECT_EQ(FieldSoundEmitter_GetAnimFrame(e), kOne);
        EXPECT_EQ(target.trans.x, 16 * kOne);
        EXPECT_EQ(sound->units[kUnit].pos.x, 16 * kOne) << "the sound goes along";
        MTX_Mtx33 quarter;
        MAT3_RotationEulerZYX(0, 0x4000, 0, &quarter);
        EXPECT_EQ(std::memcmp(&target.rotate, &quarter, sizeof quarter), 0);

        // Curve 1 set to its frame 2: 32 units south, still turned as before.
        FieldSoundEmitter_BindMotionCurve(e, m1kit::kActorCurveArchive, 1, m1kit::kActorCurveAslantFrames);
        FieldSoundEmitter_SetAnimFrame(e, 2 * kOne);
        EXPECT_EQ(target.trans.z, 32 * kOne);
        EXPECT_EQ(sound->units[kUnit].pos.z, 32 * kOne);
        EXPECT_EQ(std::memcmp(&target.rotate, &quarter, sizeof quarter), 0) << "a set frame does not turn";
        FieldSoundEmitter_Free(e);

        // Without sound: only the target moves.
        QJL_G3DObjStatus other{};
        FieldSoundEmitter *quiet = FieldSoundEmitter_Create(field, &other);
        FieldSoundEmitter_BindMotionCurve(quiet, m1kit::kActorCurveArchive, 0, m1kit::kActorCurveEastFrames);
        FieldSoundEmitter_StepTransRot(quiet, 2 * kOne);
        EXPECT_EQ(other.trans.x, 32 * kOne);
        EXPECT_EQ(sound->units[kUnit].pos.z, 32 * kOne) << "the bound unit stays";
        FieldSoundEmitter_Free(quiet);
      },
      0));
}

}  // namespace m1_field_sound_emitter_test
