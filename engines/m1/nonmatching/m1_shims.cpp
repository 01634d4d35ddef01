// Engine M1's address names of SDK calls: thin forwarders, one set per copy.
#include "m1/offline.h"
#include "host/shim_neighbours.h"
#include "g2d/g2d_render.h"

namespace QZ_NS {

void func_020911a0(void) { CTRDG_DummyInit(); }
void func_027314f0(void) { PM_ReadyToExit(); }
void func_0273154c(PMExitCallbackInfo *info) { PM_AppendPreExitCallback(info); }
void func_027315c0(BOOL on) { PM_SetAutoExit(on); }
BOOL func_027315d0(void) { return PM_GetAutoExit(); }
// The parameter is untyped, so the compiler cannot check that it really points to a G2dCellData;
// the caller must make sure.
void func_02065ce4(const void *cell) { QVS_G2dDrawCell((const G2dCellData *)cell); }
void func_02065d4c(const void *animation) { QVS_G2dDrawCellAnimation((const G2dCellAnimation *)animation); }
// Image comes before palette. Both are untyped here, so swapping them at a call would still
// compile and be cast to the wrong proxy types.
void func_02066748(void *renderer, const void *image, const void *palette) {
  QVS_G2dSetRendererImageProxy((G2dRenderer *)renderer, (const G2dImageProxy *)image,
                               (const G2dPaletteProxy *)palette);
}

} // namespace QZ_NS
