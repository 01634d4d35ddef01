// The render core: one cell on one surface under the current matrix, as
// object attributes for a 2D surface or as textured quads for the 3D one.
#include "base/machine_mem.h"
#include "g2d/g2d_g3.h"
#include "g2d/g2d_render.h"

// Draws the objects of a cell through whichever core Begin has put in this pointer. Begin reads
// the surface and proxies, so they must be set earlier; it then prepares either a pushed 3D matrix
// with texture and palette addresses, or a 2D character offset. The matrix setters and DrawCell
// work on the pointer and return at once while it is null. DrawCell wraps the surface's cell
// callbacks around Draw2D, which edits a copy of each object and passes it to the register
// function, or Draw3D, which draws quads. End undoes the matrix push or clears the 2D state, then
// clears the pointer.
QZ_MACHBSS static G2dRndCore *pTheInstance_;

namespace {

// X is the low 9 bits, signed: the left shift drops the flags above them and the shift back
// extends the sign, so 0x1FF gives -1.
s32 ObjX(const GXOamAttr &o) { return (s32)((u32)o.attr1 << 23) >> 23; }
// Y has 8 bits, so 0xF0 gives -16.
s32 ObjY(const GXOamAttr &o) { return (s32)((u32)o.attr0 << 24) >> 24; }
void SetPos(GXOamAttr &o, s32 x, s32 y) { G2_SetOBJPosition(&o, x, y); }

// Bit 0 is horizontal and bit 1 vertical, the same layout as flipFlag; the value also indexes
// affineIndex.
u16 FlipKind(const GXOamAttr &o) { return (u16)((QVSi_G2dGetOamFlipV(&o) ? 2 : 0) | (QVSi_G2dGetOamFlipH(&o) ? 1 : 0)); }

// Turns the object's position into the one it needs under the matrix: its centre is transformed
// and the unrotated box is laid around that point. With an identity matrix and DOUBLE mode, a
// 32x32 object at 0 gets w = 16 and ends at -16, so its 64-pixel field is still centred on 16.
void Place(G2dRndCore *c, GXOamAttr &o, const G2dMtx32 &m, FX_fx32 px, FX_fx32 py) {
  const s32 w = (s32)QVS_G2dGetOamSizeX(&o) / 2, h = (s32)QVS_G2dGetOamSizeY(&o) / 2;
  s64 x = (s64)ObjX(o) * 4096, y = (s64)ObjY(o) * 4096;
  // A double-size object stores the corner of its doubled field; half a size inward lies the
  // corner of the object itself.
  if ((o.attr0 & 0x300) == 0x300) {
    x += (s64)w * 4096;
    y += (s64)h * 4096;
  }
  // 64 bits are needed: x at 255 pixels times a factor of 1.0 is already about 2^32.
  const s64 m00 = m.m[0][0], m01 = m.m[0][1], m10 = m.m[1][0], m11 = m.m[1][1];
  s64 tx = ((m00 * x + 2048) + (m10 * y + 2048)) >> 12;
  s64 ty = ((m01 * x + 2048) + (m11 * y + 2048)) >> 12;
  // The mode must change between the two 0x300 tests: the first reads the cell's own format, the
  // second the format that will be shown. Other mode values leave the cell's bits alone.
  if (c->affineOverwriteMode == G2D_RND_AFFINE_OVERWRITE_DOUBLE) o.attr0 |= 0x300;
  else if (c->affineOverwriteMode == G2D_RND_AFFINE_OVERWRITE_NORMAL) o.attr0 = (u16)((o.attr0 & ~0x300) | 0x100);
  // w and h are whole pixels, so these products already have 12 fraction bits and need no shift.
  tx += m00 * w + m10 * h - (s64)w * 4096;
  ty += m01 * w + m11 * h - (s64)h * 4096;
  if ((o.attr0 & 0x300) == 0x300) {
    tx -= (s64)w * 4096;
    ty -= (s64)h * 4096;
  }
  SetPos(o, (s32)((tx + px) >> 12), (s32)((ty + py) >> 12));
}

// Gives the affine number for the object's flip and screen, registering a matrix on first use. The
// number is kept in the cache entry, so later objects with the same flip on that screen share it.
u16 AffineNumber(G2dRndCore *c, const GXOamAttr &o) {
  G2dMtxCache *e = c->pCurrentMtxCacheFor2D;
  const u16 kind = FlipKind(o);
  const u32 screen = c->pCurrentTargetSurface->type == G2D_SURFACETYPE_SUB2D ? 1 : 0;
  // A reference, so the assignment below fills the cache; 0xFFFF marks a slot not yet registered.
  u16 &n = e->affineIndex[kind][screen];
  if (n == 0xFFFF) {
    // A copy, because the entry's own matrix must stay unflipped for the other flip kinds.
    MTX_Mtx22 m = e->m22;
    if (kind & 1) {
      m.m[0][0] = -m.m[0][0];
      m.m[0][1] = -m.m[0][1];
    }
    if (kind & 2) {
      m.m[1][0] = -m.m[1][0];
      m.m[1][1] = -m.m[1][1];
    }
    n = c->pFuncOamAffineRegister(&m);
  }
  return n;
}

void Draw2D(G2dRndCore *c, const G2dCellData *cell) {
  const G2dRenderSurface *s = c->pCurrentTargetSurface;
  static const G2dMtx32 kIdentity = {{{4096, 0}, {0, 4096}, {0, 0}}};
  const G2dMtx32 &m = c->pCurrentMxt ? *c->pCurrentMxt : kIdentity;
  // The matrix's translation row relative to the view's corner, still with 12 fraction bits.
  const FX_fx32 px = m.m[2][0] - s->viewRect.posTopLeft.x, py = m.m[2][1] - s->viewRect.posTopLeft.y;
  for (u16 i = 0; i < cell->numOAMAttrs; i++) {
    c->bDrawEnable = TRUE;
    QVS_G2dCopyCellAsOamAttr(cell, i, &c->currentOam);
    if (s->pBeforeDrawOamBackFunc) s->pBeforeDrawOamBackFunc(c, cell, i);
    // A skipped object gets no after-callback here, whereas Draw3D calls it even then.
    if (!c->bDrawEnable) continue;
    GXOamAttr &o = c->currentOam;
    // The offset wraps inside the 10-bit character name and leaves the bits above it alone: name
    // 0x3F0 plus offset 0x20 gives 0x010.
    o.attr2 = (u16)((o.attr2 & ~0x3FF) | ((o.attr2 + c->base2DCharOffset) & 0x3FF));
    u16 affine;
    // A core flip rules out the affine path; the other branch uses just the matrix's translation.
    if (c->flipFlag == 0 && c->pCurrentMtxCacheFor2D) {
      affine = AffineNumber(c, o);
      Place(c, o, m, px, py);
    } else {
      s32 x = ObjX(o), y = ObjY(o);
      if (c->flipFlag) {
        o.attr1 ^= (u16)((c->flipFlag & 3) << 12);
        // Mirrors the box about the cell's origin: 16 pixels wide at x = 4 covers 4 to 20, so it
        // now starts at -20.
        if (c->flipFlag & 1) x = -(s32)QVS_G2dGetOamSizeX(&o) - x;
        if (c->flipFlag & 2) y = -(s32)QVS_G2dGetOamSizeY(&o) - y;
      }
      SetPos(o, x + (px >> 12), y + (py >> 12));
      affine = G2D_OAM_AFFINE_IDX_NONE;
    }
    // A refused object ends the cell: the rest are not tried, though DrawCell still makes its
    // after-cell callback.
    if (c->pFuncOamRegister(&o, affine, FALSE) != TRUE) return;
    if (s->pAfterDrawOamBackFunc) s->pAfterDrawOamBackFunc(c, cell, i);
  }
}

void Draw3D(G2dRndCore *c, const G2dCellData *cell) {
  const G2dRenderSurface *s = c->pCurrentTargetSurface;
  for (u16 i = 0; i < cell->numOAMAttrs; i++) {
    c->bDrawEnable = TRUE;
    QVS_G2dCopyCellAsOamAttr(cell, i, &c->currentOam);
    if (s->pBeforeDrawOamBackFunc) s->pBeforeDrawOamBackFunc(c, cell, i);
    if (c->bDrawEnable) {
      GXOamAttr &o = c->currentOam;
      // Reloaded for each object, since drawing one translates and scales the current matrix;
      // otherwise the offsets would add up.
      G3_LoadMtx43(&c->mtx43);
      s32 x = ObjX(o), y = ObjY(o);
      if (c->flipFlag) {
        if (c->flipFlag & 1) x = -(x + (s32)QVS_G2dGetOamSizeX(&o));
        if (c->flipFlag & 2) y = -(y + (s32)QVS_G2dGetOamSizeY(&o));
        o.attr1 ^= (u16)((c->flipFlag & 3) << 12);
      }
      static const G2dImageAttr kNone = {};
      QVS_G2dDrawOneOam3DDirectWithPosFast((s16)x, (s16)y, -1, &o, c->pImageProxy ? &c->pImageProxy->attr : &kNone,
                                           c->base3DTexAddr, c->base3DPlttAddr);
    }
    if (s->pAfterDrawOamBackFunc) s->pAfterDrawOamBackFunc(c, cell, i);
  }
}

void DrawCell(const G2dCellData *cell, u32 handle) {
  G2dRndCore *c = pTheInstance_;
  if (!c || !cell) return;
  G2dRenderSurface *s = c->pCurrentTargetSurface;
  if (!s || !s->bActive) return;
  c->bDrawEnable = TRUE;
  if (s->pBeforeDrawCellBackFunc) s->pBeforeDrawCellBackFunc(c, cell);
  if (c->bDrawEnable) {
    // One bit per surface type, set before the objects are submitted; the type check bounds the
    // shift.
    if (handle != G2D_CELL_TRANSFER_NONE && s->type < G2D_SURFACETYPE_MAX)
      if (G2dCellTransferState *t = QVSi_G2dGetCellTransferState(handle)) t->bDrawn |= 1u << s->type;
    if (s->type == G2D_SURFACETYPE_MAIN3D) Draw3D(c, cell);
    else if (s->type == G2D_SURFACETYPE_MAIN2D || s->type == G2D_SURFACETYPE_SUB2D) Draw2D(c, cell);
  }
  if (s->pAfterDrawCellBackFunc) s->pAfterDrawCellBackFunc(c, cell);
}

}  // namespace

extern "C" {

void QVS_G2dInitRndCore(G2dRndCore *core) {
  *core = G2dRndCore{};
  core->affineOverwriteMode = G2D_RND_AFFINE_OVERWRITE_DOUBLE;
  core->bDrawEnable = TRUE;
}

void QVS_G2dSetRndCoreImageProxy(G2dRndCore *core, const G2dImageProxy *imageProxy,
                                 const G2dPaletteProxy *paletteProxy) {
  core->pImageProxy = imageProxy;
  core->pPaletteProxy = paletteProxy;
}
void QVS_G2dSetRndCoreOamRegisterFunc(G2dRndCore *core, G2dOamRegisterFunction objectFunction,
                                      G2dAffineRegisterFunction affineFunction) {
  core->pFuncOamRegister = objectFunction;
  core->pFuncOamAffineRegister = affineFunction;
}
void QVS_G2dSetRndCoreAffineOverwriteMode(G2dRndCore *core, u32 mode) { core->affineOverwriteMode = mode; }
void QVS_G2dSetRndCoreFlipMode(G2dRndCore *core, BOOL flipH, BOOL flipV) {
  core->flipFlag = flipH ? core->flipFlag | 1 : core->flipFlag & ~1u;
  core->flipFlag = flipV ? core->flipFlag | 2 : core->flipFlag & ~2u;
}
BOOL QVS_G2dIsRndCoreFlipH(const G2dRndCore *core) { return (core->flipFlag & 1) != 0; }
BOOL QVS_G2dIsRndCoreFlipV(const G2dRndCore *core) { return (core->flipFlag & 2) != 0; }
void QVS_G2dSetRndCoreSurface(G2dRndCore *core, G2dRenderSurface *surface) { core->pCurrentTargetSurface = surface; }
// Takes effect at the next QVS_G2dSetRndCoreCurrentMtx3D, which copies z into the matrix.
void QVS_G2dSetRndCore3DSoftSpriteZvalue(G2dRndCore *core, FX_fx32 z) { core->zFor3DSoftwareSprite = z; }

// Both pointers are kept, so their targets must live until the drawing is done. A null matrix
// draws as identity, and a null cache entry selects the path without affine.
void QVS_G2dSetRndCoreCurrentMtx2D(const G2dMtx32 *matrix, G2dMtxCache *cacheEntry) {
  if (!pTheInstance_) return;
  pTheInstance_->pCurrentMxt = matrix;
  pTheInstance_->pCurrentMtxCacheFor2D = cacheEntry;
}

// Unlike the 2D setter this reads the matrix at once, so it must not be null; its translation row
// moves from row 2 to row 3.
void QVS_G2dSetRndCoreCurrentMtx3D(const G2dMtx32 *matrix) {
  G2dRndCore *c = pTheInstance_;
  if (!c) return;
  c->pCurrentMxt = matrix;
  MTX_Mtx43 &m = c->mtx43;
  m.m[0][0] = matrix->m[0][0];
  m.m[0][1] = matrix->m[0][1];
  m.m[0][2] = 0;
  m.m[1][0] = matrix->m[1][0];
  m.m[1][1] = matrix->m[1][1];
  m.m[1][2] = 0;
  m.m[2][0] = 0;
  m.m[2][1] = 0;
  m.m[2][2] = 4096;
  m.m[3][0] = matrix->m[2][0];
  m.m[3][1] = matrix->m[2][1];
  m.m[3][2] = c->zFor3DSoftwareSprite;
}

void QVS_G2dRndCoreBeginRendering(G2dRndCore *core) {
  pTheInstance_ = core;
  G2dRenderSurface *s = core->pCurrentTargetSurface;
  if (s->type == G2D_SURFACETYPE_MAIN3D) {
    G3_MtxMode(0);
    G3_PushMtx();
    // The view offset goes into the mode 0 matrix, so the mode 2 matrix that Draw3D loads does not
    // overwrite it.
    G3_Translate(-s->viewRect.posTopLeft.x, -s->viewRect.posTopLeft.y, 0);
    G3_MtxMode(2);
    core->base3DTexAddr = core->pImageProxy ? QVS_G2dGetImageLocation(core->pImageProxy, G2D_VRAM_TYPE_3DMAIN) : 0;
    u32 pltt = core->pPaletteProxy ? QVS_G2dGetImagePaletteLocation(core->pPaletteProxy, G2D_VRAM_TYPE_3DMAIN)
                                   : G2D_VRAM_ADDR_NONE;
    core->base3DPlttAddr = pltt == G2D_VRAM_ADDR_NONE ? 0 : pltt;
  } else if (s->type == G2D_SURFACETYPE_MAIN2D || s->type == G2D_SURFACETYPE_SUB2D) {
    const G2dImageProxy *p = core->pImageProxy;
    u32 addr = p ? QVS_G2dGetImageLocation(p, s->type) : G2D_VRAM_ADDR_NONE;
    // Converts bytes to character names: with a mapping field of 2 the shift is 7, so address
    // 0x1000 becomes 0x20.
    core->base2DCharOffset = addr == G2D_VRAM_ADDR_NONE ? 0 : addr >> (((p->attr.mappingType >> 20) & 7) + 5);
  }
}

void QVS_G2dRndCoreEndRendering(void) {
  G2dRndCore *c = pTheInstance_;
  if (!c) return;
  // The surface must still be of the type seen by Begin, or the push and pop no longer pair.
  if (c->pCurrentTargetSurface->type == G2D_SURFACETYPE_MAIN3D) {
    G3_MtxMode(0);
    G3_PopMtx(1);
    G3_MtxMode(2);
  } else {
    c->base2DCharOffset = 0;
    c->pCurrentMxt = nullptr;
    c->pCurrentMtxCacheFor2D = nullptr;
  }
  pTheInstance_ = nullptr;
}

void QVS_G2dRndCoreDrawCell(const G2dCellData *cell) { DrawCell(cell, G2D_CELL_TRANSFER_NONE); }
void QVS_G2dRndCoreDrawCellVramTransfer(const G2dCellData *cell, u32 handle) { DrawCell(cell, handle); }

u32 QVS_G2dGetOAMSize(const GXOamAttr *object) {
  // Shape stays at bits 14 and 15 and size moves to bits 30 and 31: 0x4000 and 0x8000 give
  // 0x80004000.
  return ((u32)(object->attr0 & 0xC000) << 0) | ((u32)(object->attr1 & 0xC000) << 16);
}
void QVS_G2dGetOamTransFx32(const GXOamAttr *object, G2dFVec2 *out) {
  out->x = ObjX(*object) * 4096;
  out->y = ObjY(*object) * 4096;
}
BOOL QVSi_G2dGetOamFlipH(const GXOamAttr *object) { return (object->attr1 >> 12) & 1; }
BOOL QVSi_G2dGetOamFlipV(const GXOamAttr *object) { return (object->attr1 >> 13) & 1; }

}  // extern "C"
