// Fuzz entry of the negotiation friend list's row patterns: the input is the
// pattern screen file, member 0 of archive 144. The list reads it, draws
// the six slots' rows from several pattern lines over the list layer, and
// takes it down again.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gx/gx_vram.h"
#include "m2_fuzz.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/heap.h"
#include "m2/qxt_nego.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  m2fuzz::ScratchArchive();
  static const char *paths[145];
  for (const char *&p : paths) p = "input.varc";
  if (!romfix::WriteFile(paths[0], romfix::Varc({romfix::Bytes(data, data + size)}))) std::abort();
  QJL_ArcSysInit(paths, 145);
  const bool done = m2fuzz::UntilStopped([&] {
    QJL_BGSysInitVRAM(0);
    const QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
    const QJL_BGSysHeader layer = {0, 0, 0x800, 0, 1, 0, 31, 0, 0x4000, 0, 1, 0, 0};
    QJL_BGSysCreateBG(4, &layer, 0);
    static QxtNegoDisp disp;
    std::memset(&disp, 0, sizeof disp);
    disp.heapId = 0;
    static const u16 lines[] = {0, 6, 11, 200, 0xFFFF};
    for (u16 from : lines) {
      sQxtNegoDispListPattern[0] = 0;
      sQxtNegoDispListPattern[1] = sQxtNegoDispListPattern[2] = from;
      QxtNegoDisp_ShowFriendList(&disp, TRUE);
      QxtNegoDisp_DrawListRows(&disp, nullptr, -2);
      QxtNegoDisp_HideFriendList(&disp);
    }
    QJL_BGSysReleaseBG(4);
    QJL_BGSysFree();
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "qxt_nego_rows_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
