// 3D curves: the float keys in fixed point, stepping with and without a
// loop, a streamed window, absent channels, and files and buffers that are
// too short.
#include <cstring>
#include <filesystem>
#include <vector>

#include "m2_test.h"
#include "romfix/romfix.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "m2/arc.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_curve.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace g3d_curve_test {
namespace {

const char *const kPaths[] = {"a/0/0/0", "a/0/0/1"};

// Member 0: 3 frames of scale, rotation and translation; member 1: 20
// frames of translation x = the frame; member 2: 2 frames of scale and
// translation only; member 3 claims 10 frames and holds 2; member 4 is
// shorter than a header; member 5 is one frame turned -90 degrees about
// y, at (1, 2, 3).
std::vector<romfix::Bytes> Members() {
  std::vector<float> all;
  for (int f = 0; f < 3; f++)
    for (float v : {1.5f, -0.25f, 0.0001f, -0.0001f, 2.0f * f, 0.5f, (float)f, -1.0f * f, 100.0f})
      all.push_back(v);
  std::vector<float> walk;
  for (int f = 0; f < 20; f++)
    for (float v : {(float)f, 0.0f, 0.0f}) walk.push_back(v);
  std::vector<float> noRot(12, 0.25f);
  std::vector<float> shortOne(6 * 2, 1.0f);
  return {romfix::G3dCurve(3, true, true, true, all), romfix::G3dCurve(20, false, false, true, walk),
          romfix::G3dCurve(2, true, false, true, noRot), romfix::G3dCurve(10, false, false, true, shortOne),
          {1, 0, 0, 0}, romfix::G3dCurve(1, false, true, true, {0, -90, 0, 1, 2, 3})};
}

class Curves : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    std::filesystem::create_directories("a/0/0");
    ASSERT_TRUE(romfix::WriteFile("a/0/0/0", romfix::Varc(Members())));
    QJL_ArcSysInit(kPaths, 2);
  }
};

TEST_F(Curves, KeysInFixedPointAndStepping) {
  QJL_G3DCurve *c = QJL_G3DCurveLoadFileAll(0, 0, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(QJL_G3DCurveGetFrameCount(c), 3u);
  // Rounded half away from zero.
  EXPECT_EQ(c->scale[0].x, 6144);
  EXPECT_EQ(c->scale[0].y, -1024);
  EXPECT_EQ(c->scale[0].z, 0);
  EXPECT_EQ(c->rotation[0].x, 0);
  EXPECT_EQ(c->rotation[2].y, 4 << 12);
  VEC_Vec v{};
  ASSERT_TRUE(QJL_G3DCurveFrameStepLoop(c, 4096) == FALSE);
  ASSERT_TRUE(QJL_G3DCurveGetNowTranslation(c, &v));
  EXPECT_EQ(v.x, 1 << 12);
  EXPECT_EQ(v.y, -1 << 12);
  EXPECT_EQ(v.z, 100 << 12);
  EXPECT_FALSE(QJL_G3DCurveFrameStepLoop(c, 4096 + 2048));
  EXPECT_TRUE(QJL_G3DCurveFrameStepLoop(c, 2048));  // reaches frame 3: back to 0
  EXPECT_EQ(QJL_G3DCurveGetNowFrame(c), 0);
  EXPECT_TRUE(QJL_G3DCurveFrameStep(c, 5 * 4096));  // stepping past the end stops on the last
  EXPECT_EQ(QJL_G3DCurveGetNowFrame(c), 2 << 12);
  ASSERT_TRUE(QJL_G3DCurveGetNowRotation(c, &v));
  EXPECT_EQ(v.y, 4 << 12);
  ASSERT_TRUE(QJL_G3DCurveGetNowScaleLoop(c, &v, 4));  // 4 mod 3
  EXPECT_EQ(v.x, 6144);
  ASSERT_TRUE(QJL_G3DCurveGetNowTranslationLoop(c, &v, 4));
  EXPECT_EQ(v.x, 1 << 12);
  QJL_G3DCurveFree(c);
}

TEST_F(Curves, AStreamedWindowReloadsWhenTheFrameLeavesIt) {
  QJL_G3DCurve *c = QJL_G3DCurveLoadFileStream(0, 0, 1, 8);
  ASSERT_NE(c, nullptr);
  VEC_Vec v{};
  for (int f = 1; f <= 8; f++) QJL_G3DCurveFrameStepLoop(c, 4096);
  EXPECT_EQ(c->firstLoaded, 8u);  // frames 8-15
  ASSERT_TRUE(QJL_G3DCurveGetNowTranslation(c, &v));
  EXPECT_EQ(v.x, 8 << 12);
  EXPECT_EQ(c->translation[7].x, 15 << 12);
  QJL_G3DCurveFrameSet(c, 18 << 12);  // a window past the end
  EXPECT_EQ(c->firstLoaded, 18u);
  EXPECT_EQ(c->translation[1].x, 19 << 12);
  EXPECT_EQ(c->translation[2].x, 0);
  ASSERT_TRUE(QJL_G3DCurveGetNowTranslation(c, &v));
  EXPECT_EQ(v.x, 18 << 12);
  EXPECT_FALSE(QJL_G3DCurveGetNowTranslationLoop(c, &v, 1));  // not held whole
  QJL_G3DCurveFrameSet(c, 2 << 12);
  EXPECT_EQ(c->firstLoaded, 2u);
  QJL_G3DCurveFree(c);
}

TEST_F(Curves, AnAbsentChannelReadsNothingAndTheBufferFollowsTheOrder) {
  std::vector<VEC_Vec> buf(4);
  QJL_G3DCurve *c = QJL_G3DCurveCreateToLoadBufferEntire(0, 0, 2, buf.data(), 4 * sizeof(VEC_Vec));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->translation, &buf[0]);
  EXPECT_EQ(c->scale, &buf[2]);
  VEC_Vec v = {7, 7, 7};
  EXPECT_FALSE(QJL_G3DCurveGetNowRotation(c, &v));
  EXPECT_FALSE(QJL_G3DCurveGetNowRotationLoop(c, &v, 0));
  EXPECT_EQ(v.x, 7);
  ASSERT_TRUE(QJL_G3DCurveGetNowTranslation(c, &v));
  EXPECT_EQ(v.x, 1024);
  QJL_G3DCurveFree(c);
}

TEST_F(Curves, ShortFilesAndSmallBuffersCreateNothingAndLeaveNothing) {
  const u32 before = QJL_HeapGetFreeSize(0);
  std::vector<VEC_Vec> buf(4);
  EXPECT_EQ(QJL_G3DCurveCreateToLoadBuffer(0, 0, 2, 2, buf.data(), 4 * sizeof(VEC_Vec) - 1), nullptr);
  EXPECT_EQ(QJL_G3DCurveLoadFileAll(0, 0, 3), nullptr);  // frames past the member's end
  EXPECT_EQ(QJL_G3DCurveLoadFileAll(0, 0, 4), nullptr);  // no header
  EXPECT_EQ(QJL_G3DCurveLoadFileAll(0, 0, 9), nullptr);  // no such member
  EXPECT_EQ(QJL_G3DCurveLoadFileAll(0, 1, 0), nullptr);  // no such archive
  EXPECT_EQ(QJL_HeapGetFreeSize(0), before);
}

TEST_F(Curves, TheCameraFollowsTheCurrentKeys) {
  const VEC_Vec zero = {0, 0, 0}, up = {0, 4096, 0};
  QJL_G3DCamera *cam = QJL_G3DCameraCreate(0, 0, 0, 0, 0, 4096, 0x400000, 0, &zero, &up, &zero, 0);
  QJL_G3DCurve *c = QJL_G3DCurveLoadFileAll(0, 0, 5);
  ASSERT_NE(c, nullptr);
  QJL_G3DCurveApplyCamera(cam, c);
  // The kit's constants: keys in degrees, the camera looking down -z, +y above.
  MTX_Mtx33 rx, ry, rz, r;
  MTX_RotX33_(&rx, 0, 4096);
  MTX_RotY33_(&ry, FX_SinIdx(49152), FX_CosIdx(49152));  // -90 degrees wraps to 270
  MTX_RotZ33_(&rz, 0, 4096);
  MTX_Concat33(&rx, &ry, &r);
  MTX_Concat33(&r, &rz, &r);
  const VEC_Vec fwd = {0, 0, -4096};
  VEC_Vec dir, v;
  MTX_MultVec33(&fwd, &r, &dir);
  QJL_G3DCameraGetLookatPos(cam, &v);
  EXPECT_EQ(v.x, 4096);
  EXPECT_EQ(v.z, 3 * 4096);
  QJL_G3DCameraGetLookatTarget(cam, &v);
  EXPECT_EQ(v.x, 4096 + dir.x);
  EXPECT_EQ(v.y, 2 * 4096 + dir.y);
  EXPECT_EQ(v.z, 3 * 4096 + dir.z);
  EXPECT_NE(dir.x, 0);  // the turn about y swings the view sideways
  QJL_G3DCameraGetLookatUpVector(cam, &v);  // a turn about y keeps up
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 4096);
  QJL_G3DCurveFree(c);
  c = QJL_G3DCurveLoadFileAll(0, 0, 2);
  ASSERT_NE(c, nullptr);
  QJL_G3DCurveApplyCameraPosTranslation(cam, c);
  QJL_G3DCameraGetLookatPos(cam, &v);
  EXPECT_EQ(v.x, 1024);  // member 2 does have one: 0.25
  QJL_G3DCurveApplyCameraTgtTranslation(cam, c);
  QJL_G3DCameraGetLookatTarget(cam, &v);
  EXPECT_EQ(v.z, 1024);
  QJL_G3DCurveFree(c);
  QJL_G3DCameraFree(cam);
}

} // namespace
} // namespace g3d_curve_test
