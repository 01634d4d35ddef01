// Fuzz entry of the 2D map's room screen: the input is the screen file,
// member 0 of archive 0. The room's layer is set up from it and the view
// scrolled over its corners, past its far edge and to negative positions,
// as the room's frames do.
#include <cstdint>
#include <cstdio>

#include "gx/gx_vram.h"
#include "m2_fuzz.h"
#include "m2/bg_sys.h"
#include "m2/wf2dmap_draw.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::LoadInput(data, size)) std::abort();
  const bool done = m2fuzz::UntilStopped([&] {
    QJL_BGSysInitVRAM(0);
    const QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
    const WF2DMAP_SCRDrawData d = {0, 0, 0, 31, 1, 0, 3, 0, 0, 0, 0};
    WF2DMAP_SCRDrawSys *sys = WF2DMAP_SCRDrawSysInit(nullptr, &d, 0);
    static const s16 views[][2] = {{-9, -20}, {229, 243}, {0, 8}, {-32768, -32768}, {32767, 32767}, {504, 504}, {8, 0}};
    for (const auto &v : views) {
      const WF2DMAP_SCROLLSys scroll = {v[0], v[1]};
      WF2DMAP_SCRDrawSysMain(sys, &scroll);
    }
    WF2DMAP_SCRDrawSysExit(sys);
    QJL_BGSysFree();
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "room_screen_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
