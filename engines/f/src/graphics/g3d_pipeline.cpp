// The 3D pipeline set-up and its release, the deferred buffer swap, the
// palette memories, the render surfaces and their view test, and the
// reboot into a program image of the ROM.
#include "f/g3d_pipeline.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "fs/fs_archive.h"
#include "fs/fs_file.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "os/os_init.h"
#include "os/os_reset.h"

#include "f/gx_layers.h"
#include "f/heap.h"

namespace QZ_NS {

// Brings up the 3D engine with its texture and palette VRAM managers, and prepares and tests 2D
// render surfaces. G3DPipeline_InitEx returns a block that records the work memory it took, and
// G3DPipelineBuffers_Free gives that memory back. A swap request is parked in this shared record
// until sub_020241CC issues it, or sub_0202419C drops it. IsObjectInView reads the rectangle that
// SetRenderSurfaceViewRect stored, so a surface has to be set up before cells are tested against
// it.
QZ_MACHBSS static G3SwapRequest sG3SwapRequest;

// The heaps are sized for the set-up by its callers: running out is a fault
// of the build, not of play.
static void *SetupAlloc(u32 heapID, u32 size) {
  void *p = Heap_Alloc(heapID, size);
  if (!p) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the 3D set-up can't get %u bytes from heap %u\n", size, heapID);
    OS_Terminate();
  }
  return p;
}

// Used when the caller of G3DPipeline_InitEx passes no set-up function. The clear colour has alpha
// 0, so pixels no polygon covers let the layers behind show through, and the clear depth 0x7FFF is
// the farthest one.
static void DefaultDisplayState(void) {
  GXLayers_EngineAToggleLayers(1, 1);
  G2_SetBG0Priority(0);
  G3X_SetShading(0);
  G3X_AntiAlias(FALSE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(FALSE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(FALSE, 0, 0, 0);
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_ViewPort(0, 0, 255, 191);
}

G3DPipelineBuffers *G3DPipeline_InitEx(u32 heapID, u32 texManagerKind, u32 texSize, u32 plttManagerKind,
                                       u32 plttSize, G3DPipelineSetupFn setupFn) {
  G3DPipelineBuffers *buffers = (G3DPipelineBuffers *)SetupAlloc(heapID, sizeof(G3DPipelineBuffers));
  buffers->heapID = (s32)heapID;
  // Both pointers start as null because the frame managers below take no work memory from here;
  // G3DPipelineBuffers_Free tells the two kinds apart by these nulls.
  buffers->plttManagerWork = nullptr;
  buffers->texManagerWork = nullptr;
  QVS_G3dInit();
  G3X_InitMtxStack();
  G3_SwapBuffers(0, 1);
  if (texManagerKind == 0) {
    // The size unit is 0x20000 bytes and the work area is counted at 128 per unit, one for every
    // 1024 bytes: texSize 2 gives 0x40000 bytes of texture VRAM and a count of 256.
    const u32 workSize = QVS_GfdGetLnkTexVramManagerWorkSize(texSize * 128);
    buffers->texManagerWork = SetupAlloc(heapID, workSize);
    QVS_GfdInitLnkTexVramManager(texSize * 0x20000, 0, buffers->texManagerWork, workSize, TRUE);
  } else {
    QVS_GfdInitFrmTexVramManager((u16)texSize, TRUE);
  }
  if (plttManagerKind == 0) {
    // The palette unit is 0x2000 bytes, counted at 256 per unit, one for every 32 bytes: plttSize
    // 2 gives 0x4000 bytes and a count of 512.
    const u32 workSize = QVS_GfdGetLnkPlttVramManagerWorkSize(plttSize * 256);
    buffers->plttManagerWork = SetupAlloc(heapID, workSize);
    QVS_GfdInitLnkPlttVramManager(plttSize * 0x2000, buffers->plttManagerWork, workSize, TRUE);
  } else {
    QVS_GfdInitFrmPlttVramManager(plttSize * 0x2000, TRUE);
  }
  // A given function replaces the defaults entirely, so it has to set every display state it
  // relies on.
  if (setupFn)
    setupFn();
  else
    DefaultDisplayState();
  return buffers;
}

// The work pointers live inside the block, so they are freed before it. The linked managers keep
// using that memory, so nothing may allocate through them afterwards.
void G3DPipelineBuffers_Free(G3DPipelineBuffers *buffers) {
  if (buffers->plttManagerWork) Heap_Free(buffers->plttManagerWork);
  if (buffers->texManagerWork) Heap_Free(buffers->texManagerWork);
  Heap_Free(buffers);
}

// Touches no hardware. A second request before the swap overwrites the first, so the last modes
// given win.
void G3_RequestSwapBuffers(u32 sortMode, u32 bufferMode) {
  sG3SwapRequest.sortMode = sortMode;
  sG3SwapRequest.bufferMode = bufferMode;
  sG3SwapRequest.pending = 1;
}

void sub_020241CC(void) {
  // Without a request no swap command goes out, and the picture already rendered stays up.
  if (!sG3SwapRequest.pending) return;
  G3_SwapBuffers(sG3SwapRequest.sortMode, sG3SwapRequest.bufferMode);
  sG3SwapRequest.pending = 0;
}

void sub_0202419C(void) {
  sG3SwapRequest.pending = 0;
  sG3SwapRequest.sortMode = 0;
  sG3SwapRequest.bufferMode = 0;
}

void G3_ResetG3X(void) { G3X_Reset(); }

void *GetHardwareMainBgPaletteAddress(void) { return s_HW_BG_PLTT; }
u32 GetHardwareMainBgPaletteSize(void) { return GX_PLTT_SIZE; }
void *GetHardwareSubBgPaletteAddress(void) { return s_HW_DB_BG_PLTT; }
u32 GetHardwareSubBgPaletteSize(void) { return GX_PLTT_SIZE; }
void *GetHardwareMainObjPaletteAddress(void) { return s_HW_OBJ_PLTT; }
void *GetHardwareSubObjPaletteAddress(void) { return s_HW_DB_OBJ_PLTT; }

void InitRenderer(G2dRenderer *renderer, FX_fx32 spriteZOffset) {
  // The library call fills in its defaults, so the depth step has to be written after it.
  QVS_G2dInitRenderer(renderer);
  renderer->spriteZoffsetStep = spriteZOffset;
}

void SetRenderSurfaceViewRect(G2dRenderSurface *dest, const G2dViewRect *viewRect) {
  dest->viewRect.posTopLeft = viewRect->posTopLeft;
  dest->viewRect.sizeView = viewRect->sizeView;
}

void InitRenderSurface(G2dRenderSurface *surface, const G2dViewRect *viewRect, G2dOamRegisterFunction oamFn,
                       G2dAffineRegisterFunction affineFn, G2dRndCellCullingFunction cullFn, u32 surfaceType,
                       G2dRenderer *renderer) {
  // Has to come first: it resets the surface and would wipe the rectangle and callbacks stored
  // below.
  QVS_G2dInitRenderSurface(surface);
  SetRenderSurfaceViewRect(surface, viewRect);
  surface->pFuncOamRegister = oamFn;
  surface->pFuncOamAffineRegister = affineFn;
  surface->pFuncVisibilityCulling = cullFn;
  surface->type = surfaceType;
  // With a null renderer the surface is set up but attached to nothing.
  if (renderer) QVS_G2dAddRendererTargetSurface(renderer, surface);
}

// Each axis is transformed with its own extents only, as the renderer's
// cells are laid out.
BOOL IsObjectInView(const G2dCellData *cell, const G2dMtx32 *mtx, const G2dRenderSurface *surface) {
  const G2dViewRect &view = surface->viewRect;
  FX_fx32 maxX, maxY, minX, minY;
  if (QVS_G2dCellHasBR(cell)) {
    const s16 *r = QVS_G2dGetCellBoundingRect(cell);
    // The rectangle is stored as max x, max y, min x, min y in whole pixels; times 4096 makes them
    // fx32, so 16 becomes 65536.
    maxX = r[0] * 4096, maxY = r[1] * 4096, minX = r[2] * 4096, minY = r[3] * 4096;
  } else {
    const FX_fx32 radius = (FX_fx32)QVS_G2dGetCellBoundingSphereR(cell) * 4096;
    maxX = maxY = radius;
    // Without a rectangle the bounding sphere stands in as a square centred on the cell's origin.
    minX = minY = -radius;
  }
  const FX_fx32 m00 = mtx->m[0][0], m01 = mtx->m[0][1], m10 = mtx->m[1][0], m11 = mtx->m[1][1];
  const FX_fx32 dx = mtx->m[2][0] - view.posTopLeft.x, dy = mtx->m[2][1] - view.posTopLeft.y;
  const FX_fx32 y1 = FX_MulFunc(minY, m01) + FX_MulFunc(minY, m11) + dy;
  const FX_fx32 y2 = FX_MulFunc(maxY, m01) + FX_MulFunc(maxY, m11) + dy;
  const FX_fx32 x1 = FX_MulFunc(minX, m00) + FX_MulFunc(minX, m10) + dx;
  const FX_fx32 x2 = FX_MulFunc(maxX, m00) + FX_MulFunc(maxX, m10) + dx;
  // A flip or a rotation can swap the two ends, so they are put in order before the test.
  const FX_fx32 loY = y1 < y2 ? y1 : y2, hiY = y1 < y2 ? y2 : y1;
  const FX_fx32 loX = x1 < x2 ? x1 : x2, hiX = x1 < x2 ? x2 : x1;
  // Touching an edge doesn't count as in view. With an identity matrix and a half width of 8, dx =
  // -8 puts the right end at 0 and fails, while dx = -7 puts it at 1 and passes.
  return hiY > 0 && loY < view.sizeView.y && hiX > 0 && loX < view.sizeView.x;
}

BOOL RebootAndLoadROM(const char *path) {
  FS_File file;
  FS_InitFile(&file);
  if (!FS_OpenFile(&file, path)) return FALSE;
  // The image's offset in the ROM is left in system memory before the reset, since nothing after
  // the reset call can store it.
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, 44, FS_GetFileImageTop(&file));
  PORT_ResetSystem(0, "RebootAndLoadROM");
}

} // namespace QZ_NS
