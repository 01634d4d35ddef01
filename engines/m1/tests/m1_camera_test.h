// A case with the kit's camera defaults and boundary archives and a 3D
// camera for the field camera to drive.
#pragma once
#include "fx/fx_trig.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_sys.h"
#include "m1_test.h"
#include "m1kit.h"

namespace m1test {

class CameraKitTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    UseKitArchive(romfix::ArchivePath(m1kit::kCameraDefaultsArchive).c_str());
    UseKitArchive(romfix::ArchivePath(m1kit::kCameraBoundaryArchive).c_str());
    KitArchivePaths();
    Heaps();
    QZ_NS::QJL_G3DSysCreate(0, 1, 0, 1, 4096, 0, nullptr);
    const VEC_Vec eye = {0, 0x8000, 0x40000}, up = {0, 4096, 0}, target = {};
    g3d_ = QZ_NS::QJL_G3DCameraCreate(QZ_NS::QJL_G3D_PRJ_PERSP, FX_SinIdx(3640), FX_CosIdx(3640), 5461, 0, 4096,
                                      0x400000, 0, &eye, &up, &target, 0);
  }
  void TearDown() override {
    QZ_NS::QJL_G3DCameraFree(g3d_);
    QZ_NS::QJL_G3DSysFree();
    M1Test::TearDown();
  }
  QZ_NS::QJL_G3DCamera *g3d_ = nullptr;
};

}  // namespace m1test
