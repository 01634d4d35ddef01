// The cell-actor system as the sprite cases start it: the kit's VRAM banks
// taken on, then the system created with the kit's set-up.
#pragma once
#include "kit_clact.h"
#include "m1_test.h"
#include "m1/bg_sys.h"
#include "m1/cl_act.h"

namespace m1test {

inline void StartKitClActSys(QZ_NS::QJL_BGSysVRAMBanks *banks, QZ_NS::ClActSysSetup *setup) {
  *banks = KitRecord<QZ_NS::QJL_BGSysVRAMBanks>(m1kit::KitVramBanks());
  QZ_NS::QJL_BGSysInitVRAM(0);
  QZ_NS::QJL_BGSysSetVRAMBanks(banks);
  *setup = KitRecord<QZ_NS::ClActSysSetup>(m1kit::KitClActSetup());
  QZ_NS::ClActSys_Create(setup, banks, 0);
}

}  // namespace m1test
