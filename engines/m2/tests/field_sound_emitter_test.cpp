// The field sound emitter on the kit's field: its curve moves the target
// and the sound unit, turns the target by the keys as 16-bit angles (a key
// below zero by one remainder), a frame set moves without turning, a
// second curve replaces the first, and angle constants that would divide
// by zero or never end the turn leave the rotation alone.
#include <cstring>
#include <filesystem>
#include <vector>

#include "fx/fx_mtx.h"
#include "host/asset.h"
#include "kit_field_fixture.h"
#include "romfix/romfix.h"

#include "m2/field_sound_emitter.h"
#include "m2/g3d_curve.h"
#include "m2/g3d_sys.h"
#include "m2/game_system.h"
#include "m2/iss.h"
#include "m2/main.h"
#include "m2/math.h"

using namespace QZ_NS;

namespace field_sound_emitter_test {

// The archive index the tests bind curves from; SetUp writes a made archive at this index's path,
// so the numbers checked below come from that data.
constexpr ARCID kCurves = 148;

class FieldSoundEmitterTest : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    // Member 3: two frames, at (1, 2, 3) turned -90 degrees about y, then
    // at (4, 5, 6) turned 30 degrees about x and -1000 about z; member 5:
    // one frame at (7, 8, 9), no rotation.
    std::vector<romfix::Bytes> m(6);
    // Each frame lists its rotation in degrees before its translation, six numbers a frame. Member
    // 5 has its rotation flag off and so gives three. The vector has six entries so that indices 3
    // and 5 exist; the others stay empty.
    m[3] = romfix::G3dCurve(2, false, true, true, {0, -90, 0, 1, 2, 3, 30, 0, -1000, 4, 5, 6});
    m[5] = romfix::G3dCurve(1, false, false, true, {7, 8, 9});
    const char *path = VARC_PATH_LIST[kCurves];
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc(m)));
    Open(0, 4, 4);
    sound_ = ISS_Get3DSoundSys(GameSystem_GetISS(&sys_));
    ASSERT_NE(sound_, nullptr);
    std::memset(&target_, 0, sizeof target_);
    // Zeroing leaves an all-zero matrix, so the rotation is set to identity, the known start that
    // the tests compare against when no turn should happen.
    MTX_Identity33(&target_.rotate);
  }
  // Builds the expected rotation from 16-bit angles, where 65536 is a full turn: -90 degrees is
  // 270, and 270 * 65536 / 360 = 49152 = 0xC000.
  static MTX_Mtx33 Turn(u16 x, u16 y, u16 z) {
    MTX_Mtx33 m;
    MAT3_RotationEulerZYX(x, y, z, &m);
    return m;
  }
  // Compares bytes with no tolerance, so the emitter's angles must come to the very same matrix
  // values as Turn's.
  bool Turned(const MTX_Mtx33 &want) const { return std::memcmp(&target_.rotate, &want, sizeof want) == 0; }
  ISS3DSoundSys *sound_ = nullptr;
  QJL_G3DObjStatus target_;
};

TEST_F(FieldSoundEmitterTest, WithoutACurveNothingMoves) {
  FieldSoundEmitter *e = FieldSoundEmitter_Create(field_, &target_);
  const QJL_G3DObjStatus before = target_;
  EXPECT_FALSE(FieldSoundEmitter_StepTransRot(e, 4096));
  FieldSoundEmitter_SetAnimFrame(e, 4096);
  EXPECT_EQ(FieldSoundEmitter_GetAnimFrame(e), 0);
  EXPECT_EQ(std::memcmp(&target_, &before, sizeof before), 0);
  FieldSoundEmitter_Free(e);
}

TEST_F(FieldSoundEmitterTest, EachStepMovesTheTargetAndItsSoundAndTurnsIt) {
  // The unit must start disabled, since CreateAndSet keeps the range and volume of one that is
  // already enabled.
  ASSERT_FALSE(ISS3DSoundSys_IsUnitEnabled(sound_, 8));
  // Positions and ranges are fixed point with 12 fraction bits: 12 << 12 is 12.0.
  FieldSoundEmitter *e = FieldSoundEmitter_CreateAndSet(field_, &target_, 8, 12 << 12, 90);
  EXPECT_TRUE(ISS3DSoundSys_IsUnitEnabled(sound_, 8));
  EXPECT_EQ(sound_->units[8].range, 12 << 12);
  EXPECT_EQ(sound_->units[8].maxVolume, 90);
  FieldSoundEmitter *again = FieldSoundEmitter_CreateAndSet(field_, &target_, 8, 1 << 12, 10);
  EXPECT_EQ(sound_->units[8].range, 12 << 12) << "an enabled unit keeps its set-up";
  FieldSoundEmitter_Free(again);

  FieldSoundEmitter_BindMotionCurve(e, kCurves, 3, 10);
  // A step of 0 stays on frame 0 but still applies its keys, which takes the target from the
  // origin to (1, 2, 3).
  EXPECT_FALSE(FieldSoundEmitter_StepTransRot(e, 0));
  EXPECT_EQ(target_.trans.x, 1 << 12);
  EXPECT_EQ(target_.trans.z, 3 << 12);
  EXPECT_EQ(sound_->units[8].pos.y, 2 << 12);
  EXPECT_TRUE(Turned(Turn(0, 0xC000, 0))) << "-90 degrees is three quarters of a turn";

  // 4096 is one whole frame, so this lands on the second key, (4, 5, 6).
  EXPECT_FALSE(FieldSoundEmitter_StepTransRot(e, 4096));
  EXPECT_EQ(FieldSoundEmitter_GetAnimFrame(e), 4096);
  EXPECT_EQ(sound_->units[8].pos.x, 4 << 12);
  // 30 degrees; -1000 degrees is 80 past two turns back: 80/360 of 65536.
  EXPECT_TRUE(Turned(Turn(30 * 65536 / 360, 0, 80 * 65536 / 360)));
  // From 4096 another 4096 makes 8192, the length of two frames; the frame returns to 0, and only
  // this step returns true.
  EXPECT_TRUE(FieldSoundEmitter_StepTransRot(e, 4096)) << "the curve wraps at its end";
  EXPECT_EQ(FieldSoundEmitter_GetAnimFrame(e), 0);
  EXPECT_EQ(target_.trans.x, 1 << 12);
  FieldSoundEmitter_Free(e);
  EXPECT_TRUE(ISS3DSoundSys_IsUnitEnabled(sound_, 8)) << "the unit stays enabled";
}

TEST_F(FieldSoundEmitterTest, SettingAFrameMovesButLeavesTheRotation) {
  FieldSoundEmitter *e = FieldSoundEmitter_CreateAndSet(field_, &target_, 9, 4 << 12, 50);
  FieldSoundEmitter_BindMotionCurve(e, kCurves, 3, 10);
  // Frame 1 also has rotation keys, so an identity matrix afterwards shows they were not applied.
  FieldSoundEmitter_SetAnimFrame(e, 4096);
  EXPECT_EQ(target_.trans.y, 5 << 12);
  EXPECT_EQ(sound_->units[9].pos.z, 6 << 12);
  MTX_Mtx33 identity;
  MTX_Identity33(&identity);
  EXPECT_TRUE(Turned(identity));
  FieldSoundEmitter_Free(e);
}

TEST_F(FieldSoundEmitterTest, ASecondCurveReplacesTheFirst) {
  FieldSoundEmitter *e = FieldSoundEmitter_Create(field_, &target_);
  FieldSoundEmitter_BindMotionCurve(e, kCurves, 3, 10);
  // Counted with one curve bound, so an equal count after the second bind means one was released
  // for the one taken.
  const u16 withOne = QJL_HeapGetAllocationCount(kFieldHeap);
  FieldSoundEmitter_BindMotionCurve(e, kCurves, 3, 10);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), withOne) << "the first curve is freed";
  FieldSoundEmitter_BindMotionCurve(e, kCurves, 5, 10);
  FieldSoundEmitter_StepTransRot(e, 0);
  // Member 3 would give 1 here; 7 can only come from member 5.
  EXPECT_EQ(target_.trans.x, 7 << 12);
  FieldSoundEmitter_Free(e);
}

// The angle constants, as the ROM fills them.
void SetAngles(float keyScale, float turn, float steps) {
  const float values[3] = {keyScale, turn, steps};
  u32 size = 0;
  void *table = PORT_AssetTestFind(QZ_GAME_CODE, "field_sound_emitter_FIELD_SOUND_EMITTER_ANGLES", &size);
  ASSERT_NE(table, nullptr);
  // Checked before the copy, which overwrites the table in place and must not run past it.
  ASSERT_EQ(size, sizeof values);
  std::memcpy(table, values, sizeof values);
}

TEST_F(FieldSoundEmitterTest, AnglesThatCannotEndTheTurnLeaveTheRotationButStillMove) {
  // Frame 0's y key is -90: a turn of 0 never raises it, and -360 takes it further below zero. A
  // key scale of 0 cannot be a divisor.
  struct Case {
    float keyScale, turn;
  } cases[] = {{0.0f, 360.0f}, {4096.0f, 0.0f}, {4096.0f, -360.0f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.keyScale << " " << c.turn);
    SetAngles(c.keyScale, c.turn, 65536.0f);
    // The target is shared by the cases, so each starts again from identity.
    MTX_Identity33(&target_.rotate);
    FieldSoundEmitter *e = FieldSoundEmitter_Create(field_, &target_);
    FieldSoundEmitter_BindMotionCurve(e, kCurves, 3, 10);
    FieldSoundEmitter_StepTransRot(e, 0);
    MTX_Mtx33 identity;
    MTX_Identity33(&identity);
    EXPECT_TRUE(Turned(identity));
    EXPECT_EQ(target_.trans.x, 1 << 12);
    FieldSoundEmitter_Free(e);
  }
}

} // namespace field_sound_emitter_test
