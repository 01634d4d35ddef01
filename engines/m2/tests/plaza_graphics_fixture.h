// A case with the plaza's graphics at hand: the engine's archive table with
// the kit's characters (archives 30 and 31) and club archive (32), the
// background layers, and a cell-actor system with a unit of 48 sprites on a
// renderer of the two screens' surfaces.
#pragma once
#include <filesystem>

#include "gx/gx_vram.h"
#include "m2_test.h"

#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/main.h"

namespace m2test {

class PlazaGraphicsTest : public M2Test {
 protected:
  static constexpr QZ_NS::HeapID kHeap = 7;
  void SetUp() override {
    using namespace QZ_NS;
    M2Test::SetUp();
    Heaps();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/3/0", "a/0/3/1", "a/0/3/2"}) UseKitArchive(a);
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks_);
    QJL_BGSysCreate(kHeap);
    ClActSysSetup s = {0, 0, 0, 192, 0, 64, 0, 64, 4, 32, 16, 32, 0, 0, 0};
    ClActSys_Create(&s, &banks_, kHeap);
    unit_ = ClActUnit_Create(48, 0, kHeap);
    const ClActSurfaceSetup two[2] = {{0, 0, 256, 192, 0, CLACT_CULL_NONE}, {0, 192, 256, 192, 1, CLACT_CULL_NONE}};
    renderer_ = ClActRenderer_Create(two, 2, kHeap);
    ClActUnit_SetRenderer(unit_, renderer_);
  }
  void TearDown() override {
    using namespace QZ_NS;
    ClActUnit_Delete(unit_);
    ClActRenderer_Delete(renderer_);
    ClActSys_Delete();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  QZ_NS::QJL_BGSysVRAMBanks banks_ = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  QZ_NS::ClActUnit *unit_ = nullptr;
  QZ_NS::ClActRenderer *renderer_ = nullptr;
};

}  // namespace m2test
