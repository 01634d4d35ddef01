// Camera curves from the kit's curve archive: a streamed window that
// follows playback, the end and loop of a curve, keys of missing channels,
// the rounding of float keys, files and buffers that are refused, and the
// camera placed from a curve.
#include <cmath>
#include <vector>

#include "m1_test.h"
#include "m1kit.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_curve.h"
#include "m1/g3d_sys.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_g3d_curve_test {

// One whole frame of playback and 1.0 in a key are both 4096, so this serves for frame steps and
// for positions.
constexpr s32 kOne = 4096;

FX_fx32 Fx(float v) { return (FX_fx32)std::lround((double)v * 4096.0); }

// Tests read curves from the kit's archive, or from one written in its place by Members. blocks_
// is heap 0's allocation count before the test, so a curve that is freed or refused must bring the
// count back to it.
class Curve : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    UseKitArchive(romfix::ArchivePath(m1kit::kCurveArchive).c_str());
    KitArchivePaths();
    // Counted last, so that blocks made by the set-up itself belong to the baseline.
    blocks_ = QJL_HeapGetAllocationCount(0);
  }
  // The kit's key of frame f, channel c as the curve reads it.
  static void ExpectKey(const VEC_Vec &v, u32 f, u32 c) {
    // Channel 0 is scale, 1 rotation and 2 translation. The kit gives float keys while the curve
    // hands out fixed point, hence the conversion.
    EXPECT_EQ(v.x, Fx(m1kit::KitCurveKey(f, c, 0))) << "frame " << f << " channel " << c;
    EXPECT_EQ(v.y, Fx(m1kit::KitCurveKey(f, c, 1))) << "frame " << f << " channel " << c;
    EXPECT_EQ(v.z, Fx(m1kit::KitCurveKey(f, c, 2))) << "frame " << f << " channel " << c;
  }
  // An archive of the given members in place of the kit's curves.
  static void Members(const std::vector<romfix::Bytes> &members) {
    // This overwrites the archive file itself, so it must come before a curve is loaded from it. A
    // member's number is its position in the vector.
    ASSERT_TRUE(romfix::WriteFile(romfix::ArchivePath(m1kit::kCurveArchive), romfix::Varc(members)));
    KitArchivePaths();
  }
  u16 blocks_ = 0;
};

TEST_F(Curve, AStreamedWindowFollowsPlaybackAndFrameSets) {
  QJL_G3DCurve *c = QJL_G3DCurveLoadFileStream(0, m1kit::kCurveArchive, m1kit::kCurveStreamed, 10);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(QJL_G3DCurveGetFrameCount(c), m1kit::kCurveFrames);
  VEC_Vec v;
  for (u32 f = 0; f < 25; f++) {
    // In steady playback the window moves only when the frame leaves it: at frame 17 it still
    // starts at 17 / 10 * 10 = 10, and at 20 it moves on.
    EXPECT_EQ(c->windowStart, (s32)(f / 10 * 10)) << f;
    ASSERT_TRUE(QJL_G3DCurveGetNowScale(c, &v));
    ExpectKey(v, f, 0);
    ASSERT_TRUE(QJL_G3DCurveGetNowRotation(c, &v));
    ExpectKey(v, f, 1);
    ASSERT_TRUE(QJL_G3DCurveGetNowTranslation(c, &v));
    ExpectKey(v, f, 2);
    EXPECT_FALSE(QJL_G3DCurveFrameStep(c, kOne));
  }
  QJL_G3DCurveFrameSet(c, 57 * kOne);
  // A jump outside the window starts a new one at the very frame asked for, 57, not at a multiple
  // of ten.
  EXPECT_EQ(c->windowStart, 57);
  // Frame 5.5 lies before the window, so it is loaded again from the whole frame, 5.
  QJL_G3DCurveFrameSet(c, 5 * kOne + kOne / 2);
  EXPECT_EQ(c->windowStart, 5);
  // The first pass reads at frame 5.5, set above. After that f goes up before the set, so the last
  // pass leaves the curve at frame 15, one past the window of 5 to 14, which makes it move.
  for (u32 f = 5; f < 15; f++, QJL_G3DCurveFrameSet(c, (s32)f * kOne)) {
    EXPECT_EQ(c->windowStart, 5) << "frames 5-14 stay in the window";
    ASSERT_TRUE(QJL_G3DCurveGetNowTranslation(c, &v));
    ExpectKey(v, f, 2);
  }
  EXPECT_EQ(c->windowStart, 15);
  // The last window runs past the curve's end: its frames still read.
  QJL_G3DCurveFrameSet(c, 95 * kOne);
  ASSERT_TRUE(QJL_G3DCurveGetNowTranslation(c, &v));
  ExpectKey(v, 95, 2);
  QJL_G3DCurveFrameSet(c, 99 * kOne);
  ASSERT_TRUE(QJL_G3DCurveGetNowScale(c, &v));
  ExpectKey(v, 99, 0);
  // Before the start the window reads from the curve's end backwards.
  QJL_G3DCurveFrameSet(c, -kOne);
  ASSERT_TRUE(QJL_G3DCurveGetNowTranslation(c, &v));
  ExpectKey(v, 99, 2);
  QJL_G3DCurveFree(c);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks_);
}

TEST_F(Curve, TheEndIsReportedOnceBeyondItAndALoopStartsAgain) {
  QJL_G3DCurve *c = QJL_G3DCurveLoadFileAll(0, m1kit::kCurveArchive, m1kit::kCurveLoop);
  ASSERT_NE(c, nullptr);
  // With 30 frames, these 30 steps go from frame 0 to 30 without reporting the end. Only the 31st
  // step returns true, and the frame stays at 30.
  for (u32 i = 0; i < m1kit::kCurveLoopFrames; i++) EXPECT_FALSE(QJL_G3DCurveFrameStep(c, kOne)) << i;
  EXPECT_EQ(QJL_G3DCurveGetNowFrame(c), (s32)m1kit::kCurveLoopFrames * kOne) << "one step past the last frame";
  EXPECT_TRUE(QJL_G3DCurveFrameStep(c, kOne));
  EXPECT_EQ(QJL_G3DCurveGetNowFrame(c), (s32)m1kit::kCurveLoopFrames * kOne);
  QJL_G3DCurveFrameSet(c, 0);
  // Looping reports one call sooner than the plain step: 29 calls reach frame 29, and the 30th
  // would reach 30, so it wraps to 0 and returns true.
  for (u32 i = 1; i < m1kit::kCurveLoopFrames; i++) EXPECT_FALSE(QJL_G3DCurveFrameStepLoop(c, kOne)) << i;
  EXPECT_TRUE(QJL_G3DCurveFrameStepLoop(c, kOne)) << "the 30th call loops";
  EXPECT_EQ(QJL_G3DCurveGetNowFrame(c), 0);
  // No rotation or scale keys: nothing is copied.
  VEC_Vec v = {7, 8, 9};
  EXPECT_FALSE(QJL_G3DCurveGetNowRotation(c, &v));
  EXPECT_FALSE(QJL_G3DCurveGetNowScale(c, &v));
  EXPECT_EQ(v.x, 7);
  EXPECT_EQ(v.z, 9);
  // The whole curve in memory: any frame, modulo the count.
  ASSERT_TRUE(QJL_G3DCurveGetNowTranslationLoop(c, &v, 31));
  // The loop getter takes a whole frame number, not fixed point: 31 modulo 30 is frame 1.
  ExpectKey(v, 1, 2);
  QJL_G3DCurveFree(c);
  QJL_G3DCurve *streamed = QJL_G3DCurveLoadFileStream(0, m1kit::kCurveArchive, m1kit::kCurveLoop, 10);
  EXPECT_FALSE(QJL_G3DCurveGetNowTranslationLoop(streamed, &v, 0)) << "only a curve held whole";
  QJL_G3DCurveFree(streamed);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks_);
}

TEST_F(Curve, FloatKeysRoundHalfAwayFromZeroAndSaturate) {
  // The flags are scale, rotation and translation, so this curve has two translation keys.
  // -0.00006 is about -0.25 of a fixed-point unit and becomes 0; values out of range clamp to the
  // 32-bit limits, and NaN becomes 0.
  Members({romfix::G3dCurve(2, false, false, true, {1.5f, -0.00006f, -0.5f, 1e12f, -1e12f, NAN})});
  QJL_G3DCurve *c = QJL_G3DCurveLoadFileStream(0, m1kit::kCurveArchive, 0, 1);
  ASSERT_NE(c, nullptr);
  VEC_Vec v;
  ASSERT_TRUE(QJL_G3DCurveGetNowTranslation(c, &v));
  EXPECT_EQ(v.x, 6144);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.z, -2048);
  // With a window of one frame, this step has to bring in the second key.
  QJL_G3DCurveFrameStep(c, kOne);
  ASSERT_TRUE(QJL_G3DCurveGetNowTranslation(c, &v));
  EXPECT_EQ(v.x, INT32_MAX);
  EXPECT_EQ(v.y, INT32_MIN);
  EXPECT_EQ(v.z, 0);
  QJL_G3DCurveFree(c);
}

TEST_F(Curve, FilesAndBuffersThatCantHoldTheCurveAreRefused) {
  romfix::Bytes shortHeader(4, 0);
  // Three frames of two channels need 18 floats, but only 12 are there.
  romfix::Bytes pastEnd = romfix::G3dCurve(3, true, false, true, std::vector<float>(12, 1.0f));
  // The cases below pick these by number: 0 is the short header, 1 has no frames, 2 ends early and
  // 3 is sound.
  Members({shortHeader, romfix::G3dCurve(0, false, false, true, {}), pastEnd,
           romfix::G3dCurve(4, false, true, true, std::vector<float>(24, 2.0f))});
  // Four frames at 24 bytes, two channels of three 32-bit values each, make 96. The case with a
  // window of five frames would need 120.
  std::vector<u8> buffer(4 * 24);
  struct Case {
    const char *what;
    QJL_G3DCurve *(*make)(u8 *buffer);
  } cases[] = {
      {"a member past the archive", [](u8 *) { return QJL_G3DCurveLoadFileAll(0, m1kit::kCurveArchive, 9); }},
      {"shorter than its header", [](u8 *) { return QJL_G3DCurveLoadFileAll(0, m1kit::kCurveArchive, 0); }},
      {"no frames", [](u8 *) { return QJL_G3DCurveLoadFileStream(0, m1kit::kCurveArchive, 1, 4); }},
      {"frames past the end", [](u8 *) { return QJL_G3DCurveLoadFileAll(0, m1kit::kCurveArchive, 2); }},
      {"a window of no frames", [](u8 *) { return QJL_G3DCurveLoadFileStream(0, m1kit::kCurveArchive, 3, 0); }},
      {"a buffer one byte short",
       [](u8 *b) { return QJL_G3DCurveCreateToLoadBufferEntire(0, m1kit::kCurveArchive, 3, b, 4 * 24 - 1); }},
      {"a window past the buffer",
       [](u8 *b) { return QJL_G3DCurveCreateToLoadBuffer(0, m1kit::kCurveArchive, 3, 5, b, 4 * 24); }},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.make(buffer.data()), nullptr) << c.what;
    // Checked after each case, so a refusal that keeps a block is reported under its own name
    // first.
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks_) << c.what << " left blocks behind";
  }
  // The exact buffer holds translation first, then rotation.
  QJL_G3DCurve *c = QJL_G3DCurveCreateToLoadBufferEntire(0, m1kit::kCurveArchive, 3, buffer.data(), 4 * 24);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ((u8 *)c->translation, buffer.data());
  // Channels are stored one after the other, not interleaved by frame: four translation keys of 12
  // bytes put rotation at byte 48.
  EXPECT_EQ((u8 *)c->rotation, buffer.data() + 4 * 12);
  EXPECT_EQ(c->translation[3].z, 2 * kOne);
  // The keys live in the caller's vector, so freeing the curve gives back only its own blocks.
  QJL_G3DCurveFree(c);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks_);
}

TEST_F(Curve, TheCameraFollowsTheCurvesTranslationAndRotation) {
  // The Curve fixture makes no 3D system, so this test sets one up itself, in the same order as
  // the camera tests.
  QJL_HeapDTCMInit(8192);
  QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
  const VEC_Vec zero = {0, 0, 0}, up = {0, kOne, 0};
  QJL_G3DCamera *cam = QJL_G3DCameraCreate(2, kOne, -kOne, -kOne, kOne, kOne, 0x400000, 0, &zero, &up, &zero, 0);
  QJL_G3DCurve *c = QJL_G3DCurveLoadFileAll(0, m1kit::kCurveArchive, m1kit::kCurveCamera);
  ASSERT_NE(c, nullptr);
  VEC_Vec eye, target, upOut;
  QJL_G3DCurveApplyCamera(cam, c);
  QJL_G3DCameraGetLookatPos(cam, &eye);
  QJL_G3DCameraGetLookatTarget(cam, &target);
  QJL_G3DCameraGetLookatUpVector(cam, &upOut);
  EXPECT_EQ(eye.x, kOne);
  EXPECT_EQ(eye.y, 2 * kOne);
  EXPECT_EQ(eye.z, 3 * kOne);
  EXPECT_EQ(target.x, eye.x);
  // The target is placed one unit from the eye along the view direction: eye z is 3, so target z
  // is 2.
  EXPECT_EQ(target.z, eye.z - kOne) << "no turn: along -Z";
  EXPECT_EQ(upOut.y, kOne);
  QJL_G3DCurveFrameStep(c, kOne);
  QJL_G3DCurveApplyCamera(cam, c);
  QJL_G3DCameraGetLookatPos(cam, &eye);
  QJL_G3DCameraGetLookatTarget(cam, &target);
  QJL_G3DCameraGetLookatUpVector(cam, &upOut);
  EXPECT_EQ(eye.x, 4 * kOne);
  // Only the distance along X is checked, not its sign. The tolerance of 4 in 4096 leaves room for
  // rounding in the rotation.
  EXPECT_NEAR(std::abs(target.x - eye.x), kOne, 4) << "a quarter turn about Y: along X";
  EXPECT_NEAR(target.z, eye.z, 4);
  EXPECT_NEAR(upOut.y, kOne, 4);
  // Eye or target alone.
  const VEC_Vec away = {9, 9, 9};
  // Both points get a value the curve doesn't hold, so each call below shows which one it writes.
  // The curve is still on its second frame, with translation 4, 5, 6.
  QJL_G3DCameraSetLookatPos(cam, &away);
  QJL_G3DCameraSetLookatTarget(cam, &away);
  QJL_G3DCurveApplyCameraTgtTranslation(cam, c);
  QJL_G3DCameraGetLookatPos(cam, &eye);
  QJL_G3DCameraGetLookatTarget(cam, &target);
  EXPECT_EQ(eye.x, 9);
  EXPECT_EQ(target.y, 5 * kOne);
  QJL_G3DCurveApplyCameraPosTranslation(cam, c);
  QJL_G3DCameraGetLookatPos(cam, &eye);
  EXPECT_EQ(eye.z, 6 * kOne);
  QJL_G3DCurveFree(c);
  QJL_G3DCameraFree(cam);
  QJL_G3DSysFree();
}

} // namespace m1_g3d_curve_test
