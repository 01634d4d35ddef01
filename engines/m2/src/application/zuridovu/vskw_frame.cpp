// The film studio screens' shared display frame.
#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "m2/vskw_frame.h"

#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/tcb.h"

namespace QZ_NS {

// The VRAM banks and display layout are set before the background and actor systems are created on
// top of them. The caller owns the returned unit and hands it back to VskwFrame_Free with the same
// tables.
ClActUnit *VskwFrame_Create(const VskwFrameTables *t, u32 displayLayout, HeapID heap) {
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(t->vram);
  QJL_BGSysSetDisplayLayout(displayLayout);
  QJL_BGSysEnableEngines();
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  QJL_TextRndInitColorIndexLUT();
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(t->lcd);
  for (u32 i = 0; i < VSKW_FRAME_LAYERS; i++) {
    const VskwFrameBGSetup &row = t->layers[i];
    // A layer number of BG_LAYER_COUNT or more marks an unused row. VskwFrame_Free skips the same
    // rows, so it releases just the layers created here.
    if (row.layer >= BG_LAYER_COUNT) continue;
    QJL_BGSysCreateBG(row.layer, &row.header, row.mode);
    if (t->clearChars) QJL_BGSysClearBG(row.layer);
    else QJL_BGSysClearScr(row.layer);
    QJL_BGSysSetBGEnabled(row.layer, row.shown ? TRUE : FALSE);
  }
  ClActSys_Create(t->clact, t->vram, heap);
  ClActUnit *unit = ClActUnit_Create(t->actors, 0, heap);
  ClActUnit_UseSystemRenderer(unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  return unit;
}

// Takes the frame down from the top: the unit before its actor system, the layers before the
// background system. A null unit is accepted.
void VskwFrame_Free(const VskwFrameTables *t, ClActUnit *unit) {
  if (unit) ClActUnit_Delete(unit);
  ClActSys_Delete();
  for (u32 i = 0; i < VSKW_FRAME_LAYERS; i++) {
    const VskwFrameBGSetup &row = t->layers[i];
    if (row.layer >= BG_LAYER_COUNT) continue;
    QJL_BGSysSetBGEnabled(row.layer, FALSE);
    QJL_BGSysReleaseBG(row.layer);
  }
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_TextRndResetColorIndexLUT();
  G2_BlendNone();
  G2S_BlendNone();
}

// Neither argument is read, so the task may be added with any work pointer.
void VskwFrame_VBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

}  // namespace QZ_NS
