// The 2D renderer's chain to the screens: one process-wide pair of OAM
// managers, a renderer with a surface a screen drawing into them, and the
// sprite list drawn through it.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_oam.h"
#include "g2d/g2d_render.h"

#include "e/sprite_list.h"

namespace QZ_NS {

struct G2dRendererSet {
  G2dRenderer renderer;
  G2dRenderSurface mainSurface;
  G2dRenderSurface subSurface;
};

struct OamManagers {
  G2dOamManager mainOam;
  G2dOamManager subOam;
  u32 heapId;
};

// Objects 0-3 and affine index 0 of the main screen stay out of its manager.
void OamManager_Create(u32 mainFirst, u32 mainCount, u32 mainAffineFirst, u32 mainAffineCount, u32 subFirst,
                       u32 subCount, u32 subAffineFirst, u32 subAffineCount, u32 heapId);
void OamManager_ApplyAndResetBuffers(void);
void OamManager_Free(void);
OamManagers *OamManager_Get(void);
void ClearMainOAM(u32 heapId);
void ClearSubOAM(u32 heapId);
void thunk_ClearMainOAM(u32 heapId);
void thunk_ClearSubOAM(u32 heapId);

// None without the OAM pair.
SpriteList *G2dRenderer_Init(s32 capacity, G2dRendererSet *set, u32 heapId);
void G2dRenderer_SetMainSurfaceCoords(G2dRendererSet *set, FX_fx32 x, FX_fx32 y);
void G2dRenderer_SetSubSurfaceCoords(G2dRendererSet *set, FX_fx32 x, FX_fx32 y);
void G2dRenderer_SetObjCharTransferReservedRegion(u32 screen, u32 mappingMode);
void G2dRenderer_SetPlttTransferReservedRegion(u32 screen);
void QJX_InitG2dRenderer(G2dRenderer *renderer, FX_fx32 depthStep);
void QJX_SetG2dRendererSurface(G2dRenderSurface *surface, const G2dViewRect *rect);
// The surfaces' visibility test: the cell's box under the matrix against the view.
BOOL G2dRenderer_IsCellVisible(const G2dCellData *cell, const G2dMtx32 *m, const G2dRenderSurface *surface);

} // namespace QZ_NS
