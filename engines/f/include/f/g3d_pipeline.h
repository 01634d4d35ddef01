// The 3D pipeline every 3D screen sets up, the buffer swap the main loop
// performs once a frame, the palette memories, the 2D renderer's surfaces
// with their view test, and the reboot into another program image.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "g2d/g2d_render.h"

namespace QZ_NS {

struct G3DPipelineBuffers {
  s32 heapID;
  void *plttManagerWork;
  void *texManagerWork;
};

struct G3SwapRequest {
  u32 pending;
  u32 sortMode;
  u32 bufferMode;
};

typedef void (*G3DPipelineSetupFn)(void);

G3DPipelineBuffers *G3DPipeline_InitEx(u32 heapID, u32 texManagerKind, u32 texSize, u32 plttManagerKind,
                                       u32 plttSize, G3DPipelineSetupFn setupFn);
void G3DPipelineBuffers_Free(G3DPipelineBuffers *buffers);

void G3_RequestSwapBuffers(u32 sortMode, u32 bufferMode);
// Performs a pending swap; the main loop calls it once a frame.
void sub_020241CC(void);
// Clears the swap request; once, before the main loop.
void sub_0202419C(void);
void G3_ResetG3X(void);

void *GetHardwareMainBgPaletteAddress(void);
u32 GetHardwareMainBgPaletteSize(void);
void *GetHardwareSubBgPaletteAddress(void);
u32 GetHardwareSubBgPaletteSize(void);
void *GetHardwareMainObjPaletteAddress(void);
void *GetHardwareSubObjPaletteAddress(void);

void InitRenderer(G2dRenderer *renderer, FX_fx32 spriteZOffset);
void InitRenderSurface(G2dRenderSurface *surface, const G2dViewRect *viewRect, G2dOamRegisterFunction oamFn,
                       G2dAffineRegisterFunction affineFn, G2dRndCellCullingFunction cullFn, u32 surfaceType,
                       G2dRenderer *renderer);
void SetRenderSurfaceViewRect(G2dRenderSurface *dest, const G2dViewRect *viewRect);
BOOL IsObjectInView(const G2dCellData *cell, const G2dMtx32 *mtx, const G2dRenderSurface *surface);

// 0 when the file can't be opened; otherwise the machine restarts.
BOOL RebootAndLoadROM(const char *path);

} // namespace QZ_NS
