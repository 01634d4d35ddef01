// VRAM banks and the visible planes. The plane records are the engine's own:
// disabling them leaves the hardware as it is, so the next toggle writes the
// whole record.
#include "e/qjx_gfx.h"

#include "gx/gx_disp.h"
#include "gx/gx_vram.h"

#include "base/machine_mem.h"

#include "e/system.h"

namespace QZ_NS {

QZ_MACHBSS static u32 sEngineAPlanes;
QZ_MACHBSS static u32 sEngineBPlanes;

namespace {

// Showing does nothing when a plane of the mask shows already, hiding when
// none does; otherwise every plane of the mask flips.
bool Toggle(u32 *record, u8 planes, u8 show) {
  if (show == 1) {
    if (*record & planes) return false;
  } else if (!(*record & planes)) {
    return false;
  }
  *record ^= planes;
  return true;
}

} // namespace

void QjxGfx_SetBanks(const GraphicsBanks *banks) {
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
  GX_SetBankForBG((GX_Bank)banks->bg);
  GX_SetBankForBGExtPltt((GX_Bank)banks->bgExtPltt);
  GX_SetBankForSubBG((GX_Bank)banks->subBg);
  GX_SetBankForSubBGExtPltt((GX_Bank)banks->subBgExtPltt);
  GX_SetBankForOBJ((GX_Bank)banks->obj);
  GX_SetBankForOBJExtPltt((GX_Bank)banks->objExtPltt);
  GX_SetBankForSubOBJ((GX_Bank)banks->subObj);
  GX_SetBankForSubOBJExtPltt((GX_Bank)banks->subObjExtPltt);
  GX_SetBankForTex((GX_Bank)banks->tex);
  GX_SetBankForTexPltt((GX_Bank)banks->texPltt);
}

void QjxGfx_DisableEngineAPlanes(void) { sEngineAPlanes = 0; }
void QjxGfx_DisableEngineBPlanes(void) { sEngineBPlanes = 0; }

void QjxGfx_EngineATogglePlanes(u8 planes, u8 show) {
  if (Toggle(&sEngineAPlanes, planes, show)) GX_SetVisiblePlane(sEngineAPlanes);
}

void QjxGfx_EngineBTogglePlanes(u8 planes, u8 show) {
  if (Toggle(&sEngineBPlanes, planes, show)) GXS_SetVisiblePlane(sEngineBPlanes);
}

void QjxGfx_EngineASetPlanes(u32 planes) {
  sEngineAPlanes = planes;
  GX_SetVisiblePlane(planes);
}

void QjxGfx_EngineBSetPlanes(u32 planes) {
  sEngineBPlanes = planes;
  GXS_SetVisiblePlane(planes);
}

u32 QjxGfx_EngineAGetPlanes(void) { return sEngineAPlanes; }

void QjxGfx_BothDispOn(void) {
  GX_DispOn();
  GXS_DispOn();
}

void QjxGfx_SwapDisplay(void) { GX_SetDispSelect(gSystem.screensSwapped == 0 ? 1 : 0); }

} // namespace QZ_NS
