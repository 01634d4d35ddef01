// The 2D renderer: the transform stack, the shared affine-matrix cache, the
// per-renderer overrides and the walk over surfaces, cell animations and
// multi-cells.
#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_g3.h"
#include "g2d/g2d_render.h"

namespace {

// kNoLevel is above any stack position, so the comparison in QVS_G2dPopMtx needs no special case
// for it. kUnset marks an affine index that has not been registered yet.
enum : u16 { kStack = 32, kCache = 32, kNoLevel = 0xFFFE, kUnset = 0xFFFF };
// Changed means this level was rotated or scaled since its last cache load, inherited means it was
// copied from such a level, and loaded means cacheIdx is valid.
enum : u16 { kStateNone = 0, kStateChanged = 1, kStateInherited = 2, kStateLoaded = 3 };

struct MtxState {
  u16 cacheIdx;
  // Ties a level to the levels pushed from it without a further rotation or scale, so that one
  // cache load can serve them together.
  u16 groupID;
  u16 state;
};

struct MCRenderState {
  u16 currentCellAnimIdx;
  // By shared cell animation index: the cache entry its first drawn node used, or null. Read only
  // while bDrawMC is set.
  G2dMtxCache *cacheTbl[256];
  BOOL bDrawMC;
};

}  // namespace

QZ_MACHBSS static G2dMtx32 mtxStack_[kStack];
// The 2x2 part is the inverse transpose of the one in mtxStack_, because the hardware maps screen
// positions back to the image: rotations enter unchanged and scales as reciprocals. Only that part
// reaches the cache.
QZ_MACHBSS static G2dMtx32 mtxStackFor2DHW_[kStack];
QZ_MACHBSS static FX_fx32 fxZStack_[kStack];
QZ_MACHBSS static MtxState mtxStateStack_[kStack];
QZ_MACHBSS static u16 stackPos_;
QZ_MACHBSS static u16 firstSRTransformedMtxIdx_;
QZ_MACHBSS static u16 groupID_;
QZ_MACHBSS static BOOL bDonotUseSRTransform;
QZ_MACHBSS static G2dMtx32 mtxI_;
QZ_MACHBSS static G2dMtxCache mtxCacheBuffer_[kCache];
QZ_MACHBSS static u16 currentMtxCachePos_;
QZ_MACHBSS static MCRenderState mcRenderState_;
QZ_MACHBSS static u32 currenVramTransferHandle_;
QZ_MACHBSS static G2dRenderer *pCurrentInstance_;

namespace {

const G2dMtx32 kIdentity = {{{4096, 0}, {0, 4096}, {0, 0}}};

G2dMtx32 &Cur() { return mtxStack_[stackPos_]; }
G2dMtx32 &CurHW() { return mtxStackFor2DHW_[stackPos_]; }

void ResetCacheEntry(G2dMtxCache &e) {
  // An entry full of zeros would pass for affine index 0, so unused slots need an explicit mark.
  for (auto &k : e.affineIndex) k[0] = k[1] = kUnset;
}

void ResetModule(bool usedOnly) {
  stackPos_ = 0;
  firstSRTransformedMtxIdx_ = kNoLevel;
  // The count has to be taken before the position is cleared. The current position is included
  // because it stops at 31 with that entry in use; at position 3, entries 0 to 3 are reset.
  u32 n = usedOnly ? (currentMtxCachePos_ < kCache ? currentMtxCachePos_ + 1u : (u32)kCache) : (u32)kCache;
  for (u32 i = 0; i < n; i++) ResetCacheEntry(mtxCacheBuffer_[i]);
  currentMtxCachePos_ = 0;
  groupID_ = 0;
  for (MtxState &s : mtxStateStack_) s = {0, 0, kStateNone};
}

void SRChanged() {
  // Keeps the lowest level with a rotation or scale, so that popping below it can tell that none
  // is left.
  if (firstSRTransformedMtxIdx_ == kNoLevel) firstSRTransformedMtxIdx_ = stackPos_;
  MtxState &s = mtxStateStack_[stackPos_];
  // A level already marked as changed has no cache entry yet and keeps its group. A loaded one
  // takes a new group, which leaves the entry used by earlier objects untouched.
  if (s.state != kStateChanged) {
    s.groupID = groupID_++;
    s.state = kStateChanged;
  }
}

void Identity() {
  if (bDonotUseSRTransform) {
    // In translation-only mode the 2x2 part of the stack is not maintained, so only the
    // translation is reset.
    Cur().m[2][0] = Cur().m[2][1] = 0;
  } else {
    Cur() = kIdentity;
    CurHW() = kIdentity;
  }
  fxZStack_[stackPos_] = 0;
}

void PreMultiply(const G2dMtx32 &a) {
  // The new matrix goes on the left and points are row vectors, so the latest transform acts on a
  // point first. A translation by 10 after a scale by 2 therefore moves the drawing by 20.
  QVSi_G2dMtxConcat32(&a, &Cur(), &Cur());
  QVSi_G2dMtxConcat32(&a, &CurHW(), &CurHW());
}

G2dMtxCache *CacheEntry() {
  // Null tells the core that no affine matrix is needed.
  if (!QVSi_G2dIsRndCurrentMtxSRTransformed()) return nullptr;
  MCRenderState &mc = mcRenderState_;
  // The nodes of a shared multi-cell differ only in their translation, so a second node with the
  // same animation reuses the 2x2 matrix and its registered affine indices.
  if (mc.bDrawMC && mc.cacheTbl[mc.currentCellAnimIdx]) return mc.cacheTbl[mc.currentCellAnimIdx];
  MtxState &cur = mtxStateStack_[stackPos_];
  if (cur.state == kStateChanged || cur.state == kStateInherited) {
    u16 idx = currentMtxCachePos_;
    // The position stops at the last entry, so once the cache is full each further matrix
    // overwrites entry 31.
    if (currentMtxCachePos_ < kCache - 1) currentMtxCachePos_++;
    G2dMtxCache &e = mtxCacheBuffer_[idx];
    ResetCacheEntry(e);
    const G2dMtx32 &h = CurHW();
    e.m22.m[0][0] = h.m[0][0];
    e.m22.m[0][1] = h.m[0][1];
    e.m22.m[1][0] = h.m[1][0];
    e.m22.m[1][1] = h.m[1][1];
    const u16 group = cur.groupID;
    // Marks the parent levels of the group as well. If level 1 is rotated and a cell is drawn at
    // level 2, the next push from level 1 copies the loaded state and reuses this entry.
    for (s32 l = stackPos_; l >= 0 && mtxStateStack_[l].groupID == group; l--) {
      mtxStateStack_[l].state = kStateLoaded;
      mtxStateStack_[l].cacheIdx = idx;
    }
  }
  G2dMtxCache *e = &mtxCacheBuffer_[cur.cacheIdx];
  if (mc.bDrawMC) mc.cacheTbl[mc.currentCellAnimIdx] = e;
  return e;
}

void DrawOnCore(G2dRndCore *core, const G2dCellData *cell) {
  G2dRenderSurface *s = core->pCurrentTargetSurface;
  // A 3D surface takes the full matrix and a depth, while a 2D surface also needs the cache entry
  // that holds the hardware matrix.
  if (s->type == G2D_SURFACETYPE_MAIN3D) {
    QVS_G2dSetRndCore3DSoftSpriteZvalue(core, fxZStack_[stackPos_]);
    QVS_G2dSetRndCoreCurrentMtx3D(QVSi_G2dGetCurrentMtx());
  } else {
    G2dMtxCache *e = CacheEntry();
    QVS_G2dSetRndCoreCurrentMtx2D(QVSi_G2dGetCurrentMtx(), e);
  }
  if (currenVramTransferHandle_ != G2D_CELL_TRANSFER_NONE) QVS_G2dRndCoreDrawCellVramTransfer(cell, currenVramTransferHandle_);
  else QVS_G2dRndCoreDrawCell(cell);
}

void SetUpCore(G2dRenderer *r, G2dRenderSurface *s) {
  G2dRndCore *core = &r->rendererCore;
  r->pCurrentSurface = s;
  QVS_G2dSetRndCoreSurface(core, s);
  // The registration functions serve hardware objects, which a 3D surface does not use.
  if (s->type != G2D_SURFACETYPE_MAIN3D)
    QVS_G2dSetRndCoreOamRegisterFunc(core, s->pFuncOamRegister, s->pFuncOamAffineRegister);
  QVS_G2dRndCoreBeginRendering(core);
}

// The renderer's depth step switches the sprites' automatic depth on for the
// span of one draw call.
struct AutoDepth {
  bool on;
  FX_fx32 saved;
  explicit AutoDepth(const G2dRenderer *r) : on(r->spriteZoffsetStep != 0), saved(0) {
    // The decision is kept in a member, so the destructor matches the constructor even if a
    // callback changes the step during the draw.
    if (!on) return;
    saved = QVSi_G2dGetOamSoftEmuAutoZOffsetStep();
    QVSi_G2dSetOamSoftEmuAutoZOffsetFlag(TRUE);
    QVSi_G2dSetOamSoftEmuAutoZOffsetStep(r->spriteZoffsetStep);
  }
  ~AutoDepth() {
    if (!on) return;
    QVSi_G2dSetOamSoftEmuAutoZOffsetFlag(FALSE);
    QVSi_G2dSetOamSoftEmuAutoZOffsetStep(saved);
    // Restarts the accumulated offset, so the next draw call does not continue from this one's
    // depth.
    QVSi_G2dResetOamSoftEmuAutoZOffset();
  }
};

void DrawCellImpl(const G2dCellData *cell) {
  G2dRenderer *r = pCurrentInstance_;
  if (!r || !cell) return;
  // In this mode the core was begun once in QVS_G2dBeginRenderingEx and stays open until
  // QVS_G2dEndRendering, which saves the setup per cell but draws to the first surface alone. If
  // that surface was inactive, pCurrentSurface is null and nothing is drawn.
  if (r->flag & G2D_RDR_SETUP_FIRST_SURFACE) {
    G2dRndCore *core = &r->rendererCore;
    if (r->pCurrentSurface && core->pCurrentTargetSurface == r->pCurrentSurface) DrawOnCore(core, cell);
    return;
  }
  for (G2dRenderSurface *s = r->pTargetSurfaceList; s; s = s->pNextSurface) {
    if (!s->bActive) continue;
    // The core serves one surface at a time, so it is begun and ended again for each active one.
    SetUpCore(r, s);
    DrawOnCore(&r->rendererCore, cell);
    QVS_G2dRndCoreEndRendering();
  }
}

bool CoreFlipH() { return pCurrentInstance_ && (pCurrentInstance_->rendererCore.flipFlag & 1); }
bool CoreFlipV() { return pCurrentInstance_ && (pCurrentInstance_->rendererCore.flipFlag & 2); }

void TranslateFlipped(s16 x, s16 y) {
  // Whole pixels become fixed point with 12 fraction bits: 10 gives 40960, or -40960 under a flip.
  // Offsets have to be mirrored too, or the parts of a flipped figure would stay in their
  // unflipped places.
  QVS_G2dTranslate((CoreFlipH() ? -x : x) * 4096, (CoreFlipV() ? -y : y) * 4096, 0);
}

void ApplySRT(const G2dSRT &t) {
  // The order matters: as each step is multiplied on the left, a point is scaled first, then
  // rotated, then moved. The translation is thus not affected by the rotation and scale of the
  // same record.
  if (t.flag & G2D_SRTFLAG_TRANS) TranslateFlipped(t.transX, t.transY);
  if (t.flag & G2D_SRTFLAG_ROTZ) QVS_G2dRotZ(FX_SinIdx(t.rotZ), FX_CosIdx(t.rotZ));
  if (t.flag & G2D_SRTFLAG_SCALE) QVS_G2dScale(t.scaleX, t.scaleY, 4096);
}

void DrawCellAnim(const G2dCellAnimation *a) {
  if (QVSi_G2dIsCellAnimVramTransferHandleValid(a)) currenVramTransferHandle_ = a->cellTransferStateHandle;
  const G2dSRT &t = a->srtCtrl.srtData;
  // Without any flag there is nothing to apply, and the stack level is saved.
  if (t.flag) {
    QVS_G2dPushMtx();
    ApplySRT(t);
    DrawCellImpl(a->pCurrentCell);
    QVS_G2dPopMtx();
  } else {
    DrawCellImpl(a->pCurrentCell);
  }
  // The handle is module state, so it is cleared here to keep a following plain cell from being
  // drawn as a transfer.
  currenVramTransferHandle_ = G2D_CELL_TRANSFER_NONE;
}

void DrawMC(const G2dMultiCellInstance *in) {
  const G2dMultiCellData *mc = in->pCurrentMultiCell;
  if (!mc) return;
  if (in->mcType == G2D_MCTYPE_SHARE_CELLANIM) {
    MCRenderState &st = mcRenderState_;
    // Entries from an earlier multi-cell refer to matrices made under another transform and must
    // not be reused.
    for (u16 i = 0; i < mc->numCellAnim && i < 256; i++) st.cacheTbl[i] = nullptr;
    st.bDrawMC = TRUE;
    const G2dMCCellAnimation *shared = (const G2dMCCellAnimation *)in->pCellAnimInstasnces;
    for (u16 i = 0; i < mc->numNodes; i++) {
      const G2dMultiCellHierarchyData &node = mc->pHierDataArray[i];
      u16 idx = QVSi_G2dGetMC2NodeCellAinmIdx(&node);
      if (idx >= in->numSharedCellAnim) continue;  // no such shared record
      st.currentCellAnimIdx = idx;
      QVS_G2dPushMtx();
      TranslateFlipped(node.posX, node.posY);
      DrawCellAnim(&shared[idx].cellAnim);
      QVS_G2dPopMtx();
    }
    // From here on cells use the level states again and not the table.
    st.bDrawMC = FALSE;
  } else {
    // In this mode the same pointer holds nodes with an animation and a transform each. Their
    // rotations can differ, so the sharing table stays off.
    const G2dNode *nodes = (const G2dNode *)in->pCellAnimInstasnces;
    for (u16 i = 0; i < mc->numNodes; i++) {
      const G2dNode &n = nodes[i];
      if (!n.bVisible) continue;
      QVS_G2dPushMtx();
      ApplySRT(n.srtCtrl.srtData);
      DrawCellAnim(n.pCellAnim);
      QVS_G2dPopMtx();
    }
  }
}

// The renderer's own core callbacks: culling and overrides before the user's.
void BeforeCell(G2dRndCore *core, const G2dCellData *cell) {
  G2dRenderer *r = pCurrentInstance_;
  G2dRenderSurface *s = core->pCurrentTargetSurface;
  const G2dMtx32 *m = QVSi_G2dGetCurrentMtx();
  // Culling only disables drawing; the user's callback below still runs for a culled cell.
  if (s->pFuncVisibilityCulling && !s->pFuncVisibilityCulling(cell, m, s)) core->bDrawEnable = FALSE;
  if (s->pBeforeDrawCellCallBack) s->pBeforeDrawCellCallBack(r, s, cell, m);
}

void AfterCell(G2dRndCore *core, const G2dCellData *cell) {
  G2dRenderSurface *s = core->pCurrentTargetSurface;
  if (s->pAfterDrawCellCallBack) s->pAfterDrawCellCallBack(pCurrentInstance_, s, cell, QVSi_G2dGetCurrentMtx());
}

void BeforeObject(G2dRndCore *core, const G2dCellData *cell, u16 i) {
  G2dRenderer *r = pCurrentInstance_;
  GXOamAttr &o = core->currentOam;
  if (r) {
    // These edits go to the core's working copy of the object. In attribute 2, bits 12 to 15 are
    // the palette and bits 10 and 11 the priority.
    if (r->pPaletteSwapTbl)
      o.attr2 = (u16)((o.attr2 & 0x0FFF) | (QVS_G2dGetPaletteTableValue(r->pPaletteSwapTbl, o.attr2 >> 12) << 12));
    if (u32 f = r->overwriteEnableFlag) {
      if (f & G2D_RND_OVERWRITE_PRIORITY) o.attr2 = (u16)((o.attr2 & ~0x0C00) | ((r->overwritePriority & 3) << 10));
      if (f & G2D_RND_OVERWRITE_PLTTNO) o.attr2 = (u16)((o.attr2 & 0x0FFF) | ((r->overwritePlttNo & 0xF) << 12));
      // Runs after the swap and the fixed number, so it adds to their result and wraps at 16:
      // palette 5 with offset 14 gives 3.
      if (f & G2D_RND_OVERWRITE_PLTTNO_OFFS)
        o.attr2 = (u16)((o.attr2 & 0x0FFF) | ((((o.attr2 >> 12) + r->overwritePlttNoOffset) & 0xF) << 12));
      // Bit 12 of attribute 0 is the mosaic switch, and the object mode sits in bits 10 and 11.
      if (f & G2D_RND_OVERWRITE_MOSAIC)
        o.attr0 = (u16)(r->overwriteMosaicFlag ? o.attr0 | 0x1000 : o.attr0 & ~0x1000);
      if (f & G2D_RND_OVERWRITE_OBJMODE) o.attr0 = (u16)((o.attr0 & ~0x0C00) | ((r->overwriteObjMode & 3) << 10));
    }
  }
  G2dRenderSurface *s = core->pCurrentTargetSurface;
  // Called last, so the user's function sees the object with the overrides applied and can still
  // change it.
  if (s->pBeforeDrawOamCallBack) s->pBeforeDrawOamCallBack(r, s, cell, i, QVSi_G2dGetCurrentMtx());
}

void AfterObject(G2dRndCore *core, const G2dCellData *cell, u16 i) {
  G2dRenderSurface *s = core->pCurrentTargetSurface;
  if (s->pAfterDrawOamCallBack) s->pAfterDrawOamCallBack(pCurrentInstance_, s, cell, i, QVSi_G2dGetCurrentMtx());
}

}  // namespace

extern "C" {

void QVS_G2dInitRenderer(G2dRenderer *renderer) {
  QVS_G2dInitRndCore(&renderer->rendererCore);
  renderer->pTargetSurfaceList = nullptr;
  renderer->pCurrentSurface = nullptr;
  renderer->pPaletteSwapTbl = nullptr;
  renderer->flag = 0;
  renderer->spriteZoffsetStep = 0;
  renderer->overwriteEnableFlag = 0;
  renderer->overwritePriority = 0;
  renderer->overwritePlttNo = 0;
  renderer->overwriteObjMode = 0;
  renderer->overwriteMosaicFlag = FALSE;
  renderer->overwritePlttNoOffset = 0;
  // The stack and the cache are shared by the renderers, so no renderer may be initialised while
  // another is between begin and end.
  ResetModule(false);
  bDonotUseSRTransform = FALSE;
  currenVramTransferHandle_ = G2D_CELL_TRANSFER_NONE;
}

void QVS_G2dInitRenderSurface(G2dRenderSurface *surface) {
  *surface = G2dRenderSurface{};
  // The caller still has to set a type and, for a 2D surface, the registration functions. This
  // call also clears the list link, so it belongs before the surface is added to a renderer.
  surface->bActive = TRUE;
  surface->type = G2D_SURFACETYPE_MAX;
  // The core calls these four, and they in turn apply the renderer's overrides and call the user's
  // functions. Replacing them turns both off.
  surface->pBeforeDrawCellBackFunc = BeforeCell;
  surface->pAfterDrawCellBackFunc = AfterCell;
  surface->pBeforeDrawOamBackFunc = BeforeObject;
  surface->pAfterDrawOamBackFunc = AfterObject;
}

void QVS_G2dAddRendererTargetSurface(G2dRenderer *renderer, G2dRenderSurface *surface) {
  // Adds at the head, so the surface added last is drawn first and is the one used by
  // G2D_RDR_SETUP_FIRST_SURFACE. The link is in the surface itself, so it can be in one list only,
  // and only once.
  surface->pNextSurface = renderer->pTargetSurfaceList;
  renderer->pTargetSurfaceList = surface;
}

void QVS_G2dSetRendererImageProxy(G2dRenderer *renderer, const G2dImageProxy *imageProxy,
                                  const G2dPaletteProxy *paletteProxy) {
  QVS_G2dSetRndCoreImageProxy(&renderer->rendererCore, imageProxy, paletteProxy);
}

const G2dPaletteSwapTable *QVS_G2dGetRendererPaletteTbl(const G2dRenderer *renderer) {
  return renderer->pPaletteSwapTbl;
}
u16 QVS_G2dGetPaletteTableValue(const G2dPaletteSwapTable *table, u16 palette) {
  return table->paletteIndex[palette & 0xF];
}

void QVS_G2dSetRendererOverwriteEnable(G2dRenderer *renderer, u32 flags) { renderer->overwriteEnableFlag |= flags; }
void QVS_G2dSetRendererOverwriteDisable(G2dRenderer *renderer, u32 flags) { renderer->overwriteEnableFlag &= ~flags; }
void QVS_G2dSetRendererOverwritePriority(G2dRenderer *renderer, u16 priority) { renderer->overwritePriority = priority; }
void QVS_G2dSetRendererOverwritePlttNo(G2dRenderer *renderer, u16 palette) { renderer->overwritePlttNo = palette; }
void QVS_G2dSetRendererOverwritePlttNoOffset(G2dRenderer *renderer, u16 offset) {
  renderer->overwritePlttNoOffset = offset;
}
void QVS_G2dSetRendererOverwriteMosaicFlag(G2dRenderer *renderer, BOOL mosaic) {
  renderer->overwriteMosaicFlag = mosaic;
}
void QVS_G2dSetRendererOverwriteOBJMode(G2dRenderer *renderer, u32 mode) { renderer->overwriteObjMode = mode; }

void QVS_G2dBeginRendering(G2dRenderer *renderer) {
  pCurrentInstance_ = renderer;
  // Must come before Identity, which writes to the current level and relies on the position being
  // 0 again.
  ResetModule(true);
  // Saves the 3D engine's matrix; QVS_G2dEndRendering restores it, so each begin needs its end.
  G3_PushMtx();
  G3_Identity();
  Identity();
}

void QVS_G2dBeginRenderingEx(G2dRenderer *renderer, u32 flags) {
  renderer->flag = flags;
  // Set before QVS_G2dBeginRendering, as Identity in there already depends on it.
  if (flags & G2D_RDR_TRANSLATION_ONLY) bDonotUseSRTransform = TRUE;
  // Stays null if no surface gets set up, which tells the end call that there is no open core to
  // close.
  renderer->pCurrentSurface = nullptr;
  if (flags & G2D_RDR_SETUP_FIRST_SURFACE) {
    G2dRenderSurface *s = renderer->pTargetSurfaceList;
    if (s && s->bActive) SetUpCore(renderer, s);
  }
  QVS_G2dBeginRendering(renderer);
}

void QVS_G2dEndRendering(void) {
  G3_PopMtx(1);
  G2dRenderer *r = pCurrentInstance_;
  if (r && r->flag) {
    if (r->flag & G2D_RDR_TRANSLATION_ONLY) bDonotUseSRTransform = FALSE;
    if ((r->flag & G2D_RDR_SETUP_FIRST_SURFACE) && r->pCurrentSurface) QVS_G2dRndCoreEndRendering();
    // The flags last for one begin and end pair.
    r->flag = 0;
  }
  pCurrentInstance_ = nullptr;
}

void QVS_G2dPushMtx(void) {
  // Level 31 is the last, so at most 31 pushes can be nested.
  if (stackPos_ + 1 >= kStack) return;
  const u16 p = stackPos_;
  if (bDonotUseSRTransform) {
    mtxStack_[p + 1].m[2][0] = mtxStack_[p].m[2][0];
    mtxStack_[p + 1].m[2][1] = mtxStack_[p].m[2][1];
  } else {
    mtxStack_[p + 1] = mtxStack_[p];
    mtxStackFor2DHW_[p + 1] = mtxStackFor2DHW_[p];
    MtxState s = mtxStateStack_[p];
    // The copy must not stay marked as changed: a rotation at the new level would then keep the
    // parent's group, and loading it would mark the parent with the wrong matrix.
    if (s.state == kStateChanged) s.state = kStateInherited;
    mtxStateStack_[p + 1] = s;
  }
  fxZStack_[p + 1] = fxZStack_[p];
  stackPos_ = p + 1;
}

void QVS_G2dPopMtx(void) {
  if (stackPos_ == 0) return;
  stackPos_--;
  // If the first rotation was at level 2, returning to level 1 leaves no rotation or scale on the
  // stack, and objects go back to plain drawing.
  if (stackPos_ < firstSRTransformedMtxIdx_) firstSRTransformedMtxIdx_ = kNoLevel;
}

void QVS_G2dTranslate(FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  if (bDonotUseSRTransform) {
    // With an identity 2x2 part the product is just a sum, so no multiplication is needed.
    Cur().m[2][0] += x;
    Cur().m[2][1] += y;
  } else {
    G2dMtx32 t = kIdentity;
    t.m[2][0] = x;
    t.m[2][1] = y;
    PreMultiply(t);
  }
  fxZStack_[stackPos_] += z;
}

void QVS_G2dScale(FX_fx32 x, FX_fx32 y, FX_fx32) {
  G2dMtx32 s = {{{x, 0}, {0, y}, {0, 0}}};
  QVSi_G2dMtxConcat32(&s, &Cur(), &Cur());
  // A scale of 2.0 (8192) enters the hardware matrix as 0.5 (2048). The depth scale is ignored.
  G2dMtx32 h = {{{FX_Inv(x), 0}, {0, FX_Inv(y)}, {0, 0}}};
  QVSi_G2dMtxConcat32(&h, &CurHW(), &CurHW());
  SRChanged();
}

void QVS_G2dRotZ(FX_fx32 sin, FX_fx32 cos) {
  G2dMtx32 r = {{{cos, sin}, {-sin, cos}, {0, 0}}};
  PreMultiply(r);
  SRChanged();
}

void QVS_G2dDrawCell(const G2dCellData *cell) {
  if (!pCurrentInstance_) return;
  AutoDepth depth(pCurrentInstance_);
  DrawCellImpl(cell);
}

void QVS_G2dDrawCellAnimation(const G2dCellAnimation *cellAnim) {
  if (!pCurrentInstance_) return;
  AutoDepth depth(pCurrentInstance_);
  DrawCellAnim(cellAnim);
}

void QVS_G2dDrawMultiCellAnimation(const G2dMultiCellAnimation *mcAnim) {
  if (!pCurrentInstance_) return;
  AutoDepth depth(pCurrentInstance_);
  const G2dSRT &t = mcAnim->srtCtrl.srtData;
  if (t.flag) {
    QVS_G2dPushMtx();
    ApplySRT(t);
    DrawMC(&mcAnim->multiCellInstance);
    QVS_G2dPopMtx();
  } else {
    DrawMC(&mcAnim->multiCellInstance);
  }
}

void QVS_G2dDrawMultiCell(const G2dMultiCellInstance *instance) {
  if (!pCurrentInstance_) return;
  AutoDepth depth(pCurrentInstance_);
  DrawMC(instance);
}

const G2dMtx32 *QVSi_G2dGetCurrentMtx(void) {
  if (bDonotUseSRTransform) {
    // The 2x2 part on the stack is not valid in this mode, so a complete matrix is built in a
    // shared buffer. The next call overwrites it.
    mtxI_ = kIdentity;
    mtxI_.m[2][0] = Cur().m[2][0];
    mtxI_.m[2][1] = Cur().m[2][1];
    return &mtxI_;
  }
  return &Cur();
}

BOOL QVSi_G2dIsRndCurrentMtxSRTransformed(void) {
  return !bDonotUseSRTransform && firstSRTransformedMtxIdx_ != kNoLevel;
}

void QVSi_G2dMtxConcat32(const G2dMtx32 *a, const G2dMtx32 *b, G2dMtx32 *out) {
  // All inputs are read before the first write, so out may be the same matrix as a or b. The
  // 64-bit products keep the 24 fraction bits until the shift: 8192 x 6144 >> 12 is 12288, or 2.0
  // x 1.5 = 3.0.
  const s64 a00 = a->m[0][0], a01 = a->m[0][1], a10 = a->m[1][0], a11 = a->m[1][1], a20 = a->m[2][0],
            a21 = a->m[2][1];
  const s64 b00 = b->m[0][0], b01 = b->m[0][1], b10 = b->m[1][0], b11 = b->m[1][1], b20 = b->m[2][0],
            b21 = b->m[2][1];
  out->m[0][0] = (FX_fx32)((a00 * b00 + a01 * b10) >> 12);
  out->m[0][1] = (FX_fx32)((a00 * b01 + a01 * b11) >> 12);
  out->m[1][0] = (FX_fx32)((a10 * b00 + a11 * b10) >> 12);
  out->m[1][1] = (FX_fx32)((a10 * b01 + a11 * b11) >> 12);
  out->m[2][0] = (FX_fx32)(((a20 * b00 + a21 * b10) >> 12) + b20);
  out->m[2][1] = (FX_fx32)(((a20 * b01 + a21 * b11) >> 12) + b21);
}

}  // extern "C"
