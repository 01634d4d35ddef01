// The 2D renderer: cells, cell animations and multi-cell animations drawn
// under a transform stack onto 2D surfaces (object attributes handed to a
// registration function, normally an OAM manager) or a 3D surface (each
// object a textured quad); its render core; and the software sprites that
// draw objects through the 3D engine.
#pragma once
#include "fx/fx_mtx.h"
#include "g2d/g2d_anim.h"
#include "g2d/g2d_oam.h"

// The surface types have the same values as the VRAM kinds of the image proxies.
enum : u32 {
  G2D_SURFACETYPE_MAIN3D = 0,
  G2D_SURFACETYPE_MAIN2D = 1,
  G2D_SURFACETYPE_SUB2D = 2,
  G2D_SURFACETYPE_MAX = 3,  // draws nothing

  G2D_RND_AFFINE_OVERWRITE_NONE = 0,
  G2D_RND_AFFINE_OVERWRITE_NORMAL = 1,
  G2D_RND_AFFINE_OVERWRITE_DOUBLE = 2,

  // Flags for QVS_G2dBeginRenderingEx. The first drops rotation and scale for the whole pass, and
  // the second sets up only the head of the surface list, once for the pass.
  G2D_RDR_TRANSLATION_ONLY = 1 << 0,
  G2D_RDR_SETUP_FIRST_SURFACE = 1 << 1,

  // Each bit switches on one override in the renderer. The palette number and its offset can be
  // combined; the offset is then added to the fixed number.
  G2D_RND_OVERWRITE_PRIORITY = 1 << 0,
  G2D_RND_OVERWRITE_PLTTNO = 1 << 1,
  G2D_RND_OVERWRITE_MOSAIC = 1 << 2,
  G2D_RND_OVERWRITE_OBJMODE = 1 << 3,
  G2D_RND_OVERWRITE_PLTTNO_OFFS = 1 << 4,
};

// Rows m00 m01, m10 m11, then the translation.
struct G2dMtx32 {
  // Fixed point with 12 fraction bits, so 4096 is 1.0. Points are row vectors: x' = x * m00 + y *
  // m10 + m20.
  FX_fx32 m[3][2];
};

struct G2dViewRect {
  G2dFVec2 posTopLeft;
  G2dFVec2 sizeView;
};

struct G2dMtxCache {
  // Ready for the hardware: scales are stored as reciprocals, so this is not the 2x2 part of the
  // drawing matrix.
  MTX_Mtx22 m22;
  // Both flips give row 3. A slot holds 0xFFFF until a matrix has been registered for it, so
  // objects under the same transform can share one hardware matrix.
  u16 affineIndex[4][2];  // by flip kind (vertical x 2 + horizontal), then screen
};

struct G2dPaletteSwapTable {
  // The new palette number for each of the 16 an object can name. Only the low 4 bits of an entry
  // fit into the object.
  u16 paletteIndex[16];
};

struct G2dRndCore;
struct G2dRenderer;
struct G2dRenderSurface;

typedef BOOL (*G2dOamRegisterFunction)(const GXOamAttr *object, u16 affineIndex, BOOL bDoubleAffine);
typedef u16 (*G2dAffineRegisterFunction)(const MTX_Mtx22 *matrix);
typedef void (*G2dRndCoreDrawCellCallBack)(G2dRndCore *core, const G2dCellData *cell);
typedef void (*G2dRndCoreDrawOamCallBack)(G2dRndCore *core, const G2dCellData *cell, u16 oamIdx);
// Returns FALSE to keep the cell from being drawn on this surface.
typedef BOOL (*G2dRndCellCullingFunction)(const G2dCellData *cell, const G2dMtx32 *mtx,
                                          const G2dRenderSurface *surface);
typedef void (*G2dRndDrawCellCallBack)(G2dRenderer *renderer, G2dRenderSurface *surface, const G2dCellData *cell,
                                       const G2dMtx32 *mtx);
typedef void (*G2dRndDrawOamCallBack)(G2dRenderer *renderer, G2dRenderSurface *surface, const G2dCellData *cell,
                                      u16 oamIdx, const G2dMtx32 *mtx);

struct G2dRenderSurface {
  G2dViewRect viewRect;
  // An inactive surface stays in the list but is skipped.
  BOOL bActive;
  u32 type;
  // The four BackFunc members take the core and are filled in by QVS_G2dInitRenderSurface. The
  // CallBack members further down take the renderer and are for the user; each may be null.
  G2dRndCoreDrawCellCallBack pBeforeDrawCellBackFunc;
  G2dRndCoreDrawCellCallBack pAfterDrawCellBackFunc;
  G2dRndCoreDrawOamCallBack pBeforeDrawOamBackFunc;
  G2dRndCoreDrawOamCallBack pAfterDrawOamBackFunc;
  // Handed to the core when a 2D surface is set up, and not used for a 3D surface.
  G2dOamRegisterFunction pFuncOamRegister;
  G2dAffineRegisterFunction pFuncOamAffineRegister;
  // The list runs through the surfaces themselves, so a surface has to outlive its use by the
  // renderer.
  G2dRenderSurface *pNextSurface;
  // Null draws every cell without a visibility test.
  G2dRndCellCullingFunction pFuncVisibilityCulling;
  G2dRndDrawCellCallBack pBeforeDrawCellCallBack;
  G2dRndDrawCellCallBack pAfterDrawCellCallBack;
  G2dRndDrawOamCallBack pBeforeDrawOamCallBack;
  G2dRndDrawOamCallBack pAfterDrawOamCallBack;
};

struct G2dRndCore {
  G2dRenderSurface *pCurrentTargetSurface;
  u32 affineOverwriteMode;
  const G2dImageProxy *pImageProxy;
  const G2dPaletteProxy *pPaletteProxy;
  u32 base2DCharOffset;  // character names
  u32 base3DTexAddr;
  u32 base3DPlttAddr;
  G2dOamRegisterFunction pFuncOamRegister;
  G2dAffineRegisterFunction pFuncOamAffineRegister;
  // The renderer also reads these bits to mirror the offsets of animations and of multi-cell
  // nodes.
  u32 flipFlag;  // bit 0 horizontal, bit 1 vertical
  // Null when the current transform has no rotation or scale.
  G2dMtxCache *pCurrentMtxCacheFor2D;
  const G2dMtx32 *pCurrentMxt;  // null: identity
  // Cleared by the renderer's culling step before a cell's objects are drawn.
  BOOL bDrawEnable;
  // Taken from the depth stack of the renderer for each cell drawn on a 3D surface.
  FX_fx32 zFor3DSoftwareSprite;
  // The object being drawn, as a working copy: overrides and callbacks change this and leave the
  // cell data as it is.
  GXOamAttr currentOam;
  MTX_Mtx43 mtx43;
};

struct G2dRenderer {
  G2dRndCore rendererCore;
  G2dRenderSurface *pTargetSurfaceList;
  // The surface the core was last set up for, or null if none has been since QVS_G2dInitRenderer
  // or QVS_G2dBeginRenderingEx.
  G2dRenderSurface *pCurrentSurface;
  // Null leaves the palette numbers as they are. The swap needs no override flag and comes before
  // the overrides.
  const G2dPaletteSwapTable *pPaletteSwapTbl;
  // The G2D_RDR flags of the current pass, cleared by QVS_G2dEndRendering.
  u32 flag;
  // Zero leaves the automatic depth of the software sprites alone.
  FX_fx32 spriteZoffsetStep;
  u32 overwriteEnableFlag;
  // This and the values below take effect only while their bit in overwriteEnableFlag is set, so
  // they can be prepared in advance. Only the low 2 bits of the priority are used.
  u16 overwritePriority;
  u16 overwritePlttNo;
  u32 overwriteObjMode;
  BOOL overwriteMosaicFlag;
  // Added to the palette number modulo 16, so 15 acts as -1.
  u16 overwritePlttNoOffset;
};

extern "C" {
// Software sprites' tables.
extern u16 gxTexSizeSTbl[16];
extern u16 gxTexSizeTTbl[16];
extern u32 texFmtTbl_[2];
extern u32 numCharsInRowTbl_[8];

void QVS_G2dInitRenderer(G2dRenderer *renderer);
void QVS_G2dInitRenderSurface(G2dRenderSurface *surface);
void QVS_G2dAddRendererTargetSurface(G2dRenderer *renderer, G2dRenderSurface *surface);
void QVS_G2dSetRendererImageProxy(G2dRenderer *renderer, const G2dImageProxy *imageProxy,
                                  const G2dPaletteProxy *paletteProxy);
const G2dPaletteSwapTable *QVS_G2dGetRendererPaletteTbl(const G2dRenderer *renderer);
u16 QVS_G2dGetPaletteTableValue(const G2dPaletteSwapTable *table, u16 palette);
// Adds to the flags already set; clearing a flag takes the disable call.
void QVS_G2dSetRendererOverwriteEnable(G2dRenderer *renderer, u32 flags);
void QVS_G2dSetRendererOverwriteDisable(G2dRenderer *renderer, u32 flags);
void QVS_G2dSetRendererOverwritePriority(G2dRenderer *renderer, u16 priority);
void QVS_G2dSetRendererOverwritePlttNo(G2dRenderer *renderer, u16 palette);
void QVS_G2dSetRendererOverwritePlttNoOffset(G2dRenderer *renderer, u16 offset);
void QVS_G2dSetRendererOverwriteMosaicFlag(G2dRenderer *renderer, BOOL mosaic);
void QVS_G2dSetRendererOverwriteOBJMode(G2dRenderer *renderer, u32 mode);

// Begin and end calls cannot be nested, as there is one current renderer and one transform stack
// for the module. The draw calls return at once outside such a pair.
void QVS_G2dBeginRendering(G2dRenderer *renderer);
void QVS_G2dBeginRenderingEx(G2dRenderer *renderer, u32 flags);
void QVS_G2dEndRendering(void);
void QVS_G2dPushMtx(void);
void QVS_G2dPopMtx(void);
void QVS_G2dTranslate(FX_fx32 x, FX_fx32 y, FX_fx32 z);
void QVS_G2dScale(FX_fx32 x, FX_fx32 y, FX_fx32 z);
// Takes the sine and cosine, not an angle.
void QVS_G2dRotZ(FX_fx32 sin, FX_fx32 cos);
void QVS_G2dDrawCell(const G2dCellData *cell);
void QVS_G2dDrawCellAnimation(const G2dCellAnimation *cellAnim);
void QVS_G2dDrawMultiCellAnimation(const G2dMultiCellAnimation *mcAnim);
void QVS_G2dDrawMultiCell(const G2dMultiCellInstance *instance);
// Points into module storage that later transform calls change, so copy the matrix if it has to be
// kept.
const G2dMtx32 *QVSi_G2dGetCurrentMtx(void);
BOOL QVSi_G2dIsRndCurrentMtxSRTransformed(void);
void QVSi_G2dMtxConcat32(const G2dMtx32 *a, const G2dMtx32 *b, G2dMtx32 *out);

void QVS_G2dInitRndCore(G2dRndCore *core);
void QVS_G2dSetRndCoreImageProxy(G2dRndCore *core, const G2dImageProxy *imageProxy,
                                 const G2dPaletteProxy *paletteProxy);
void QVS_G2dSetRndCoreOamRegisterFunc(G2dRndCore *core, G2dOamRegisterFunction objectFunction,
                                      G2dAffineRegisterFunction affineFunction);
void QVS_G2dSetRndCoreAffineOverwriteMode(G2dRndCore *core, u32 mode);
void QVS_G2dSetRndCoreFlipMode(G2dRndCore *core, BOOL flipH, BOOL flipV);
BOOL QVS_G2dIsRndCoreFlipH(const G2dRndCore *core);
BOOL QVS_G2dIsRndCoreFlipV(const G2dRndCore *core);
void QVS_G2dSetRndCoreSurface(G2dRndCore *core, G2dRenderSurface *surface);
void QVS_G2dSetRndCore3DSoftSpriteZvalue(G2dRndCore *core, FX_fx32 z);
// The renderer passes a null cache entry when no rotation or scale is in force.
void QVS_G2dSetRndCoreCurrentMtx2D(const G2dMtx32 *matrix, G2dMtxCache *cacheEntry);
void QVS_G2dSetRndCoreCurrentMtx3D(const G2dMtx32 *matrix);
void QVS_G2dRndCoreBeginRendering(G2dRndCore *core);
void QVS_G2dRndCoreEndRendering(void);
void QVS_G2dRndCoreDrawCell(const G2dCellData *cell);
void QVS_G2dRndCoreDrawCellVramTransfer(const G2dCellData *cell, u32 handle);
u32 QVS_G2dGetOAMSize(const GXOamAttr *object);
void QVS_G2dGetOamTransFx32(const GXOamAttr *object, G2dFVec2 *out);
BOOL QVSi_G2dGetOamFlipH(const GXOamAttr *object);
BOOL QVSi_G2dGetOamFlipV(const GXOamAttr *object);

void QVS_G2dSetupSoftwareSpriteCamera(void);
void QVS_G2dDrawSpriteFast(s16 x, s16 y, int z, int width, int height, int s0, int t0, int s1, int t1);
void QVS_G2dDrawOneOam3DDirectWithPosFast(s16 x, s16 y, s16 z, const GXOamAttr *object,
                                          const G2dImageAttr *imageAttr, u32 textureBase, u32 paletteBase);
void QVSi_G2dSetOamSoftEmuAutoZOffsetFlag(BOOL on);
void QVSi_G2dSetOamSoftEmuAutoZOffsetStep(FX_fx32 step);
FX_fx32 QVSi_G2dGetOamSoftEmuAutoZOffsetStep(void);
void QVSi_G2dResetOamSoftEmuAutoZOffset(void);
}
