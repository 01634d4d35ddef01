// The 3D system over the draw's tables, with texture banks and a texture
// VRAM that hands out keys in order and records what is freed.
#pragma once
#include <vector>

#include "g3d_resfix.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_vram.h"
#include "m2/g3d_sys.h"

namespace m2test {

struct TexVram {
  u32 nextKey = 1;
  std::vector<u32> freed;
};
inline TexVram &gTexVram() {
  static TexVram v;
  return v;
}

inline void StartG3DWithTexVram(QZ_NS::HeapID heap) {
  using namespace QZ_NS;
  g3dfix::FillRomTables();
  QJL_G3DSysCreate(0, 1, 0, 1, 0, heap, nullptr);
  GX_SetBankForTex(GX_VRAM_A);
  GX_SetBankForTexPltt(GX_VRAM_F);
  gTexVram() = TexVram{};
  QVS_GfdDefaultFuncAllocTexVram = [](u32 size, BOOL is4x4, u32) {
    return QVS_GfdMakeTexKey((gTexVram().nextKey++) * 0x1000, size, is4x4);
  };
  QVS_GfdDefaultFuncFreeTexVram = [](GfdTexKey key) -> s32 {
    gTexVram().freed.push_back(key);
    return 0;
  };
}

}  // namespace m2test
