// The display set-up of every screen and the visible planes of both engines.
#include "m2/bg_sys.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "mi/mi_memory.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// BG0-BG3 in bits 0-3 and OBJ in bit 4, main engine then sub engine.
QZ_MACHBSS static u32 sEnabledPlanes[2];

void QJL_BGSysInitVRAM(u32 keepBanks) {
  // Only the slots of the mapped banks: the simulation parks unmapped banks
  // in the window too, and a kept bank must keep its bytes.
  GX_SetBankForLCDC(GX_VRAM_ALL & ~keepBanks);
  for (u32 b = 0; b < GX_VRAM_BANK_COUNT; b++)
    if (!(keepBanks & (1u << b))) MI_CpuClearFast(s_HW_LCDC_VRAM + sSimVramLcdcOffset[b], sSimVramSize[b]);
  GX_DisableBankForLCDC();
  // Every sprite parked at line 192, below the screen.
  MI_CpuFill32(s_HW_OAM, 0xC0, GX_OAM_SIZE);
  MI_CpuFill32(s_HW_DB_OAM, 0xC0, GX_OAM_SIZE);
  MI_CpuClearFast(s_HW_BG_PLTT, GX_PLTT_SIZE);
  MI_CpuClearFast(s_HW_OBJ_PLTT, GX_PLTT_SIZE);
  MI_CpuClearFast(s_HW_DB_BG_PLTT, GX_PLTT_SIZE);
  MI_CpuClearFast(s_HW_DB_OBJ_PLTT, GX_PLTT_SIZE);
}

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
  GX_SetBankForTex((GX_Bank)b->tex);
  GX_SetBankForTexPltt((GX_Bank)b->texPltt);
  GX_SetOBJVRamModeChar((u32)b->mainOBJMapping);
  GXS_SetOBJVRamModeChar((u32)b->subOBJMapping);
}

void QJL_BGSysSetLCDConfig(const QJL_BGSysLCDConfig *c) {
  GX_SetGraphicsMode((u32)c->dispMode, (u32)c->mainBGMode, (u32)c->bg0Use);
  GXS_SetGraphicsMode((u32)c->subBGMode);
  GX_SetBGScrOffset(0);
  GX_SetBGCharOffset(0);
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
}

void QJL_BGSysSetLCDConfigForEngine(const QJL_BGSysLCDConfig *c, u32 engine) {
  if (engine == 0) {
    GX_SetGraphicsMode((u32)c->dispMode, (u32)c->mainBGMode, (u32)c->bg0Use);
    QJL_BGSysDisableAllA();
  } else {
    GXS_SetGraphicsMode((u32)c->subBGMode);
    QJL_BGSysDisableAllB();
  }
}

void QJL_BGSysEnableEngines(void) {
  GX_DispOn();
  GXS_DispOn();
}

void QJL_BGSysSetDisplayLayout(u32 select) { GX_SetDispSelect(select); }

static void WritePlanes(u32 engine) {
  if (engine == 0) GX_SetVisiblePlane(sEnabledPlanes[0]);
  else GXS_SetVisiblePlane(sEnabledPlanes[1]);
}

// on 1 shows the planes unless one of them shows already; any other value
// hides them unless none shows. Several bits toggle each of them.
static void SetEnabled(u32 engine, u32 mask, u32 on) {
  u32 &planes = sEnabledPlanes[engine];
  if (on == 1 ? (planes & mask) != 0 : (planes & mask) == 0) return;
  planes ^= mask;
  WritePlanes(engine);
}

void QJL_BGSysSetBGEnabledA(u32 mask, u32 on) { SetEnabled(0, mask, on); }
void QJL_BGSysSetBGEnabledB(u32 mask, u32 on) { SetEnabled(1, mask, on); }

void QJL_BGSysSetEnabledBGsA(u32 mask) {
  sEnabledPlanes[0] = mask;
  WritePlanes(0);
}
void QJL_BGSysSetEnabledBGsB(u32 mask) {
  sEnabledPlanes[1] = mask;
  WritePlanes(1);
}
u32 QJL_BGSysGetEnabledBGsA(void) { return sEnabledPlanes[0]; }
u32 QJL_BGSysGetEnabledBGsB(void) { return sEnabledPlanes[1]; }

// These change only the stored masks; the register follows at the next write.
void QJL_BGSysDisableBGsA(void) { sEnabledPlanes[0] &= PLANE_OBJ; }
void QJL_BGSysDisableBGsB(void) { sEnabledPlanes[1] &= PLANE_OBJ; }
void QJL_BGSysDisableOBJA(void) { sEnabledPlanes[0] &= 0xF; }
void QJL_BGSysDisableOBJB(void) { sEnabledPlanes[1] &= 0xF; }
void QJL_BGSysDisableAllA(void) { sEnabledPlanes[0] = 0; }
void QJL_BGSysDisableAllB(void) { sEnabledPlanes[1] = 0; }

} // namespace QZ_NS
