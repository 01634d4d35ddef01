// Fuzz entry of the multi-cell sprites' files: the input is archive 12
// (members 0-6: characters, palette, cells, cell animations, multi-cells,
// multi-cell animations and quads); a sprite is added, uploaded, stepped,
// faded, drawn in both projections and mirrored, and given a mosaic.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gx/gx_vram.h"
#include "m2_fuzz.h"
#include "hw/sim_frame.h"
#include "m2/main.h"
#include "m2/mcss.h"
#include "m2/tcb.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  static std::vector<std::string> names;
  static const char *paths[13];
  if (names.empty()) {
    m2fuzz::ScratchArchive();
    std::vector<romfix::Bytes> shadow(356);
    shadow[355] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<u16>(16, 0x4444))});
    romfix::WriteFile("shadow.varc", romfix::Varc(shadow));
    names.assign(13, "none.varc");
    names[11] = "shadow.varc";
    names[12] = "input.varc";
    for (int i = 0; i < 13; i++) paths[i] = names[i].c_str();
  }
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) std::abort();
  QJL_ArcSysInit(paths, 13);
  GX_SetBankForTex(GX_VRAM_A | GX_VRAM_B);
  GX_SetBankForTexPltt(GX_VRAM_F);
  // The frame's vertical-blank tasks, and a task manager of the caller's.
  static u8 mem[2][4096];
  static QJL_FrameWork frame;
  frame.vblank = QJL_TCBMgrCreate(8, mem[0]);
  sWork = &frame;
  QJL_TCBMgr *mgr = QJL_TCBMgrCreate(8, mem[1]);
  OSi_SetTerminateCallback(m2fuzz::ThrowTerminated, nullptr);
  try {
    MCSSSys *sys = MCSSSys_Create(2, 0);
    MCSSSys_SetTCBManager(sys, mgr);
    const MCSSLoadInfo info = {12, 0, 1, 2, 3, 4, 5, 6, 0};
    if (MCSS *s = MCSSSys_Add(sys, 0, 0, 0, &info)) {
      MCSSSys_SetCellDepth(sys, 64);
      MCSS_SetLoopAnimation(s);
      MCSS_StartFade(s, 0, 16, -4, 0x7FFF);
      for (int f = 0; f < 8; f++) {
        SIM_VCountPin(195);
        QJL_TCBMgrUpdate(frame.vblank);
        SIM_VCountPin(-1);
        QJL_TCBMgrUpdate(mgr);
        MCSSSys_Update(sys);
        if (f == 2) MCSSSys_EnableOrtho(sys);
        if (f == 4) {
          const VEC_Vec mirror = {-4096, 4096, 4096};
          MCSS_SetScale(s, &mirror);
          MCSS_SetAlpha(s, 12);
        }
        if (f == 5) MCSS_SetMosaic(sys, s, 3);
        MCSSSys_Draw(sys);
      }
      for (u16 seq = 1; seq < MCSS_GetSequenceCount(s) && seq < 16; seq++) {
        MCSS_SetAnimation(s, seq);
        MCSSSys_Update(sys);
        MCSSSys_Draw(sys);
      }
    }
    MCSSSys_Free(sys);
  } catch (const m2fuzz::Terminated &) {
    // A missing member stops the game, as on the handheld.
    OSi_SetTerminateCallback(nullptr, nullptr);
    return 0;
  }
  OSi_SetTerminateCallback(nullptr, nullptr);
  if (QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "mcss_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
