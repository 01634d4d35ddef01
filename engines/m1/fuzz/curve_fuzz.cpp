// Fuzz entry of the camera curves: the input is member 0 of an archive,
// loaded whole, streamed through a small window and into callers' buffers,
// then stepped, looped, set before its start and past its end and read
// every way, each curve placing a camera; nothing may stay allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "m1_fuzz.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_curve.h"
#include "m1/g3d_sys.h"

using namespace QZ_NS;

namespace {

void PlayThrough(QJL_G3DCurve *curve, QJL_G3DCamera *camera) {
  if (!curve) return;
  VEC_Vec key;
  for (s32 i = 0; i < 48; i++) {
    QJL_G3DCurveGetNowScale(curve, &key);
    QJL_G3DCurveGetNowTranslationLoop(curve, &key, (u32)i * 0x9E3779B1u);
    QJL_G3DCurveApplyCamera(camera, curve);
    if (QJL_G3DCurveFrameStepLoop(curve, 4096 * 3 / 2)) break;
  }
  QJL_G3DCurveFrameSet(curve, -7 * 4096);
  QJL_G3DCurveApplyCameraPosTranslation(camera, curve);
  QJL_G3DCurveFrameSet(curve, 0x7FFFF000);
  QJL_G3DCurveApplyCameraTgtTranslation(camera, curve);
  QJL_G3DCurveFrameStep(curve, 4096);
  QJL_G3DCurveFrameStep(curve, 0x7FFFFFFF);
  QJL_G3DCurveGetNowRotation(curve, &key);
  QJL_G3DCurveFree(curve);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) size = 0x10000;
  m1fuzz::Heaps();
  static const char *paths[1];
  paths[0] = m1fuzz::ScratchArchive();
  if (!romfix::WriteFile(paths[0], romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  QJL_ArcSysInit(paths, 1);
  const bool done = m1fuzz::UntilStopped([] {
    QJL_G3DSysCreate(0, 1, 0, 1, 4096, 0, nullptr);
    const VEC_Vec eye = {0, 0, 0}, up = {0, 4096, 0}, target = {0, 0, -4096};
    QJL_G3DCamera *camera =
        QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, 1447, 3784, 5461, 0, 4096, 0x400000, 0, &eye, &up, &target, 0);
    // The constants the ROM image would give.
    g3d_curve_sAngleConstants = {4096.0f, 360.0f, 65536.0f};
    g3d_curve_sBaseVectors[0] = {0, 0, -4096};
    g3d_curve_sBaseVectors[1] = {0, 4096, 0};
    PlayThrough(QJL_G3DCurveLoadFileAll(0, 0, 0), camera);
    PlayThrough(QJL_G3DCurveLoadFileStream(0, 0, 0, 3), camera);
    std::vector<u8> window(3 * 36), whole(0x3000);
    PlayThrough(QJL_G3DCurveCreateToLoadBuffer(0, 0, 0, 3, window.data(), (u32)window.size()), camera);
    PlayThrough(QJL_G3DCurveCreateToLoadBufferEntire(0, 0, 0, whole.data(), (u32)whole.size()), camera);
    QJL_G3DCameraFree(camera);
    QJL_G3DSysFree();
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "curve_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
