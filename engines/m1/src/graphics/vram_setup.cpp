// The display set-up before an application draws: video memory cleared,
// the banks handed to their uses, the modes, the engines on.
#include "m1/vram.h"

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "mi/mi_memory.h"
#include "m1/bg_sys.h"

namespace QZ_NS {

// Brings the display hardware to a known state and then routes it. The clearing maps every bank
// that isn't kept into the CPU's window, zeroes it and unmaps it again, then resets sprite and
// palette memory for both engines. The other functions hand the banks to their uses, set the
// display modes with the planes off, and switch the engines on. Clearing has to come before the
// banks are assigned, because it takes them for itself.
void QJL_BGSysInitVRAM(u32 keptBanks) {
  GX_SetBankForLCDC((GX_Bank)(GX_VRAM_ALL & ~keptBanks));
  // Only the mapped banks' slots: the simulation parks unmapped banks in
  // the window too, and a kept bank keeps its bytes.
  for (u32 b = 0; b < GX_VRAM_BANK_COUNT; b++)
    if (!(keptBanks & (1u << b))) MI_CpuClearFast(s_HW_LCDC_VRAM + sSimVramLcdcOffset[b], sSimVramSize[b]);
  GX_DisableBankForLCDC();
  MI_CpuFill32(s_HW_OAM, 0xC0, GX_OAM_SIZE);
  MI_CpuClearFast(s_HW_BG_PLTT, GX_PLTT_SIZE);
  MI_CpuClearFast(s_HW_OBJ_PLTT, GX_PLTT_SIZE);
  MI_CpuFill32(s_HW_DB_OAM, 0xC0, GX_OAM_SIZE);
  MI_CpuClearFast(s_HW_DB_BG_PLTT, GX_PLTT_SIZE);
  MI_CpuClearFast(s_HW_DB_OBJ_PLTT, GX_PLTT_SIZE);
}

// All ten uses are released before the first is assigned, so a bank that moves from one use to
// another has left the old one when the new one claims it.
void QJL_BGSysSetVRAMBanks(const QJL_BGSysVRAMBanks *b) {
  GX_ResetBankForBG();
  GX_ResetBankForBGExtPltt();
  GX_ResetBankForSubBG();
  GX_ResetBankForSubBGExtPltt();
  GX_ResetBankForOBJ();
  GX_ResetBankForOBJExtPltt();
  GX_ResetBankForSubOBJ();
  GX_ResetBankForSubOBJExtPltt();
  GX_ResetBankForTex();
  GX_ResetBankForTexPltt();
  GX_SetBankForBG((GX_Bank)b->mainBG);
  GX_SetBankForBGExtPltt((GX_Bank)b->mainBGExtPltt);
  GX_SetBankForSubBG((GX_Bank)b->subBG);
  GX_SetBankForSubBGExtPltt((GX_Bank)b->subBGExtPltt);
  GX_SetBankForOBJ((GX_Bank)b->mainOBJ);
  GX_SetBankForOBJExtPltt((GX_Bank)b->mainOBJExtPltt);
  GX_SetBankForSubOBJ((GX_Bank)b->subOBJ);
  GX_SetBankForSubOBJExtPltt((GX_Bank)b->subOBJExtPltt);
  GX_SetBankForTex((GX_Bank)b->texture);
  GX_SetBankForTexPltt((GX_Bank)b->texturePltt);
  GX_SetOBJVRamModeChar(b->mainOBJMapping);
  GXS_SetOBJVRamModeChar(b->subOBJMapping);
}

void QJL_BGSysSetLCDConfig(const QJL_BGSysLCDConfig *c) {
  GX_SetGraphicsMode(c->dispMode, c->mainBGMode, c->bg0As3D);
  GXS_SetGraphicsMode(c->subBGMode);
  GX_SetBGScrOffset(0);
  GX_SetBGCharOffset(0);
  // The planes end up off, so a caller has to enable the ones it wants after this.
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
}

// Engine 0 is the main one and any other value the sub one. The screen and character offsets are
// left as they are here.
void QJL_BGSysSetLCDConfigForEngine(const QJL_BGSysLCDConfig *c, u32 engine) {
  if (engine == 0) {
    GX_SetGraphicsMode(c->dispMode, c->mainBGMode, c->bg0As3D);
    QJL_BGSysDisableAllA();
  } else {
    GXS_SetGraphicsMode(c->subBGMode);
    QJL_BGSysDisableAllB();
  }
}

void QJL_BGSysEnableEngines(void) {
  GX_DispOn();
  GXS_DispOn();
}

void QJL_BGSysSetDisplayLayout(u32 which) { GX_SetDispSelect(which); }

} // namespace QZ_NS
