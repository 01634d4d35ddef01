// Cell actor renderers: the middleware's 2D renderer over a list of
// surfaces, the four unit renderers that walk a unit's actors, the drawing
// of one actor, and the culling of cells and sprites outside a surface.
#include "m2/cl_act.h"

#include <cstdint>
#include <initializer_list>

#include "fx/fx_trig.h"
#include "host/asset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// The system renderer's main and sub screen; it writes its set-up's
// positions into them.
QZ_MACHDATA static ClActSurfaceSetup sClActSurfaceSetups[2];
QZ_ASSET(QZ_GAME_CODE, "cl_act_render_sClActSurfaceSetups", sClActSurfaceSetups, "s16*4,u32*2")

enum : u32 { PALETTE_BYTES = 32 };

// ---- sprite entry: the actor's palette, then the screen's manager

static BOOL Entry(ClActOam &oam, u16 drawPalette, const GXOamAttr *object, u16 affineIndex) {
  if (!oam.active) return FALSE;
  // Works on a copy, so the caller's sprite keeps its own palette number.
  GXOamAttr o = *object;
  // With draw palette 3 and a sprite palette of 2 the sum is 5; with the mode set it is 3. The
  // mask below keeps four bits, so 15 + 2 wraps to 1.
  const u32 palette = ClActSys_Get()->drawPaletteMode ? drawPalette : drawPalette + (o.attr2 >> 12);
  o.attr2 = (u16)((o.attr2 & 0x0FFF) | ((palette & 0xF) << 12));
  return QVS_G2dEntryOamManagerOamWithAffineIdx(&oam.manager, &o, affineIndex);
}

// The surface callback passes no context, so the manager and the palette come from the current
// system, which must exist.
static BOOL EntryMain(const GXOamAttr *object, u16 affineIndex, BOOL) {
  ClActSys *s = ClActSys_Get();
  return Entry(s->oamMain, s->drawPaletteMain, object, affineIndex);
}

static BOOL EntrySub(const GXOamAttr *object, u16 affineIndex, BOOL) {
  ClActSys *s = ClActSys_Get();
  return Entry(s->oamSub, s->drawPaletteSub, object, affineIndex);
}

// For an inactive manager the answer is the index that stands for no affine entry.
static u16 Affine(ClActOam &oam, const MTX_Mtx22 *matrix) {
  return oam.active ? QVS_G2dEntryOamManagerAffine(&oam.manager, matrix) : (u16)G2D_OAM_AFFINE_IDX_NONE;
}
static u16 AffineMain(const MTX_Mtx22 *matrix) { return Affine(ClActSys_Get()->oamMain, matrix); }
static u16 AffineSub(const MTX_Mtx22 *matrix) { return Affine(ClActSys_Get()->oamSub, matrix); }

// ---- culling

static FX_fx32 Mul(s64 a, s64 b) { return (FX_fx32)((a * b) >> 12); }

// The field order is that of the cell's bounding rectangle, which CellBounds copies straight
// across.
struct Bounds {
  s64 maxX, maxY, minX, minY;  // fixed point
};

static Bounds CellBounds(const G2dCellData *cell) {
  if (QVS_G2dCellHasBR(cell)) {
    const s16 *r = QVS_G2dGetCellBoundingRect(cell);
    return {(s64)r[0] * 4096, (s64)r[1] * 4096, (s64)r[2] * 4096, (s64)r[3] * 4096};
  }
  // A cell without a rectangle is given the square around its bounding circle.
  const s64 r = (s64)QVS_G2dGetCellBoundingSphereR(cell) * 4096;
  return {r, r, -r, -r};
}

// The box is relative to the view's top left corner. Merely touching an edge counts as outside: a
// box that starts exactly at the view's width is culled.
static bool Overlaps(s64 minX, s64 maxX, s64 minY, s64 maxY, const G2dViewRect &v) {
  return maxY > 0 && minY < v.sizeView.y && maxX > 0 && minX < v.sizeView.x;
}

// Reads only the translation from the matrix, so a scaled or turned cell is tested at its stored
// size.
static BOOL CullPlain(const G2dCellData *cell, const G2dMtx32 *m, const G2dRenderSurface *surface) {
  const G2dViewRect &v = surface->viewRect;
  const s64 dx = (s64)m->m[2][0] - v.posTopLeft.x, dy = (s64)m->m[2][1] - v.posTopLeft.y;
  const Bounds b = CellBounds(cell);
  return Overlaps(dx + b.minX, dx + b.maxX, dy + b.minY, dy + b.maxY, v);
}

static BOOL CullTransformed(const G2dCellData *cell, const G2dMtx32 *m, const G2dRenderSurface *surface) {
  const G2dViewRect &v = surface->viewRect;
  const s64 dx = (s64)m->m[2][0] - v.posTopLeft.x, dy = (s64)m->m[2][1] - v.posTopLeft.y;
  const Bounds b = CellBounds(cell);
  const s64 m00 = m->m[0][0], m01 = m->m[0][1], m10 = m->m[1][0], m11 = m->m[1][1];
  const s64 y1 = dy + Mul(b.maxY, m01) + Mul(b.maxY, m11), y2 = dy + Mul(b.minY, m01) + Mul(b.minY, m11);
  const s64 x1 = dx + Mul(b.maxX, m00) + Mul(b.maxX, m10), x2 = dx + Mul(b.minX, m00) + Mul(b.minX, m10);
  // A mirroring matrix swaps the two ends. With dx 100, maxX 16, minX -8 and a horizontal scale of
  // -1 they are 84 and 108, so they have to be ordered before the test.
  return Overlaps(x1 < x2 ? x1 : x2, x1 > x2 ? x1 : x2, y1 < y2 ? y1 : y2, y1 > y2 ? y1 : y2, v);
}

// Before each sprite: skipped when its rectangle, transformed, misses the surface.
static void CullSprite(G2dRenderer *renderer, G2dRenderSurface *surface, const G2dCellData *, u16,
                       const G2dMtx32 *m) {
  const GXOamAttr &o = renderer->rendererCore.currentOam;
  // The sprite stores x in 9 bits and y in 8, both wrapping. An x of 500 means -12 and a y of 250
  // means -6.
  s32 x = o.attr1 & 0x1FF, y = o.attr0 & 0xFF;
  if (x >= 256) x -= 512;
  if (y >= 128) y -= 256;
  const s64 w = (s64)QVS_G2dGetOamSizeX(&o), h = (s64)QVS_G2dGetOamSizeY(&o);
  const G2dViewRect &v = surface->viewRect;
  const s64 dx = (s64)m->m[2][0] - v.posTopLeft.x, dy = (s64)m->m[2][1] - v.posTopLeft.y;
  // Starts inside out, so the first corner sets all four limits.
  s64 minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
  for (s64 cx : {(s64)x, x + w})
    for (s64 cy : {(s64)y, y + h}) {
      // The corner and the matrix each carry 12 fraction bits; dividing by 4096 brings the sum
      // back to 12 before the offset is added.
      const s64 tx = ((cx * 4096) * m->m[0][0] + (cy * 4096) * m->m[1][0]) / 4096 + dx;
      const s64 ty = ((cx * 4096) * m->m[0][1] + (cy * 4096) * m->m[1][1]) / 4096 + dy;
      minX = tx < minX ? tx : minX;
      maxX = tx > maxX ? tx : maxX;
      minY = ty < minY ? ty : minY;
      maxY = ty > maxY ? ty : maxY;
    }
  if (!Overlaps(minX, maxX, minY, maxY, v)) renderer->rendererCore.bDrawEnable = FALSE;
}

// ---- renderers

static void InitSurface(G2dRenderSurface *s, const ClActSurfaceSetup &d) {
  QVS_G2dInitRenderSurface(s);
  s->viewRect.posTopLeft = {(FX_fx32)d.x * 4096, (FX_fx32)d.y * 4096};
  s->viewRect.sizeView = {(FX_fx32)d.width * 4096, (FX_fx32)d.height * 4096};
  const bool main = d.screen == 0;
  s->type = main ? G2D_SURFACETYPE_MAIN2D : G2D_SURFACETYPE_SUB2D;
  s->pFuncOamRegister = main ? EntryMain : EntrySub;
  s->pFuncOamAffineRegister = main ? AffineMain : AffineSub;
  s->pFuncVisibilityCulling = d.culling == CLACT_CULL_TRANSFORMED ? CullTransformed
                              : d.culling == CLACT_CULL_PLAIN     ? CullPlain
                                                                  : nullptr;
  // Sprite culling starts off; ClActRenderer_SetCulling hooks it in.
  s->pBeforeDrawOamCallBack = nullptr;
}

static void Build(ClActRenderer *r, const ClActSurfaceSetup *setups, u16 count, HeapID heap) {
  QVS_G2dInitRenderer(&r->renderer);
  r->renderer.spriteZoffsetStep = 1;
  // At least one element is allocated, even for a count of 0.
  r->surfaces = (G2dRenderSurface *)QJL_HeapAlloc(heap, (u32)sizeof(G2dRenderSurface) * (count ? count : 1), TRUE);
  for (u16 i = 0; i < count; i++) {
    InitSurface(&r->surfaces[i], setups[i]);
    // The renderer is given the address of the surface itself, so the array must stay in place
    // until the renderer is no longer used.
    QVS_G2dAddRendererTargetSurface(&r->renderer, &r->surfaces[i]);
  }
  r->surfaceCount = count;
  // Only a renderer with a single surface gets the first surface flag; SetParams starts from these
  // flags for each actor.
  r->beginFlags = count == 1 ? (u16)G2D_RDR_SETUP_FIRST_SURFACE : (u16)0;
}

ClActRenderer *ClActRenderer_Create(const ClActSurfaceSetup *setups, u16 count, HeapID heap) {
  ClActRenderer *r = (ClActRenderer *)QJL_HeapAlloc(heap, sizeof(ClActRenderer), TRUE);
  Build(r, setups, count, heap);
  return r;
}

// Separate from ClActRenderer_Delete because the system's renderer is embedded in ClActSys and
// must not be freed by itself.
void ClActRenderer_FreeSurfaces(ClActRenderer *renderer) {
  QJL_HeapFree(renderer->surfaces);
  renderer->surfaces = nullptr;
  renderer->surfaceCount = 0;
}

void ClActRenderer_Delete(ClActRenderer *renderer) {
  ClActRenderer_FreeSurfaces(renderer);
  QJL_HeapFree(renderer);
}

// Fills in only the positions; size, screen and culling come from the table. Build copies the
// values, so a later system can reuse the table.
void ClActRenderer_InitForSystem(ClActRenderer *renderer, const ClActSysSetup *setup, HeapID heap) {
  sClActSurfaceSetups[0].x = setup->mainSurfaceX;
  sClActSurfaceSetups[0].y = setup->mainSurfaceY;
  sClActSurfaceSetups[1].x = setup->subSurfaceX;
  sClActSurfaceSetups[1].y = setup->subSurfaceY;
  Build(renderer, sClActSurfaceSetups, 2, heap);
}

// Takes whole pixels, and index must be below surfaceCount. Actors keep their own positions, so
// this moves the view over them.
void ClActRenderer_SetSurfacePos(ClActRenderer *renderer, u16 index, const s16 *pos) {
  renderer->surfaces[index].viewRect.posTopLeft = {(FX_fx32)pos[0] * 4096, (FX_fx32)pos[1] * 4096};
}

void ClActRenderer_GetSurfacePos(const ClActRenderer *renderer, u16 index, s16 *out) {
  const G2dFVec2 &p = renderer->surfaces[index].viewRect.posTopLeft;
  out[0] = (s16)(p.x >> 12);
  out[1] = (s16)(p.y >> 12);
}

void ClActRenderer_SetCulling(ClActRenderer *renderer, BOOL on) {
  for (u16 i = 0; i < renderer->surfaceCount; i++) renderer->surfaces[i].pBeforeDrawOamCallBack = on ? CullSprite : nullptr;
  // CullSprite may have left drawing disabled, and once it is unhooked it no longer decides that.
  if (!on) renderer->renderer.rendererCore.bDrawEnable = TRUE;
}

// ---- drawing one actor

static u16 DrawPalette(const ClActor *a, u32 kind) {
  return (u16)(QVS_G2dGetImagePaletteLocation(&a->paletteProxy, kind) / PALETTE_BYTES + a->attributes.palette);
}

// The renderer's parameters from the actor; returns the begin flags.
static u32 SetParams(ClActRenderer *r, const ClActor *a) {
  G2dRenderer *g = &r->renderer;
  const ClActAttr &at = a->attributes;
  QVS_G2dSetRendererImageProxy(g, &a->imageProxy, &a->paletteProxy);
  QVS_G2dSetRndCoreAffineOverwriteMode(&g->rendererCore, at.affineMode);
  u32 flags = r->beginFlags;
  // Flips and the translation only shortcut apply only without an affine mode, where no scale or
  // rotation is set.
  if (at.affineMode == 0) {
    QVS_G2dSetRndCoreFlipMode(&g->rendererCore, at.flipH, at.flipV);
    if (at.plainCell) flags |= G2D_RDR_TRANSLATION_ONLY;
  }
  // The two calls cover complementary bits, so no overwrite set for the previous actor carries
  // over to this one.
  QVS_G2dSetRendererOverwriteEnable(g, at.overwrite);
  QVS_G2dSetRendererOverwriteDisable(g, ~(u32)at.overwrite);
  QVS_G2dSetRendererOverwriteMosaicFlag(g, at.mosaic);
  QVS_G2dSetRendererOverwriteOBJMode(g, at.objMode);
  QVS_G2dSetRendererOverwritePriority(g, (u16)at.bgPriority);
  ClActSys *s = ClActSys_Get();
  // The sprite callbacks don't receive the actor, so its palettes reach Entry through the system
  // and must be set before Draw.
  s->drawPaletteMain = DrawPalette(a, G2D_VRAM_TYPE_2DMAIN);
  s->drawPaletteSub = DrawPalette(a, G2D_VRAM_TYPE_2DSUB);
  s->drawPaletteMode = at.paletteMode;
  return flags;
}

static void Draw(ClActRenderer *r, const ClActor *a, u32 flags) {
  QVS_G2dBeginRenderingEx(&r->renderer, flags);
  QVS_G2dTranslate((FX_fx32)a->x * 4096, (FX_fx32)a->y * 4096, 0);
  if (a->attributes.affineMode) {
    // The transform nearest the drawing acts first: the centre moves to the origin, then come
    // rotation and scale, then the way back. With centre (8, 8), the cell's point (8, 8) goes to
    // (0, 0) and returns to (8, 8), so it stays fixed.
    QVS_G2dTranslate((FX_fx32)a->affineCenterX * 4096, (FX_fx32)a->affineCenterY * 4096, 0);
    QVS_G2dScale(a->scaleX, a->scaleY, CLACT_ONE);
    QVS_G2dRotZ(FX_SinIdx(a->rotation), FX_CosIdx(a->rotation));
    QVS_G2dTranslate(-(FX_fx32)a->affineCenterX * 4096, -(FX_fx32)a->affineCenterY * 4096, 0);
  }
  if (a->attributes.plainCell) QVS_G2dDrawCell(a->anim.cellAnim.pCurrentCell);
  else QVS_G2dDrawCellAnimation(&a->anim.cellAnim);
  QVS_G2dEndRendering();
}

// ---- the unit renderers: the ring once, lowest priority first

static void Walk(ClActUnit *unit, bool visibleAnimOnly, bool shared) {
  ClActRenderer *r = unit->renderer;
  ClActor *first = unit->actorRing;
  // Shared parameters come from the first actor even if it is hidden. The others then draw with
  // its graphics, palette and attributes but their own position and animation.
  u32 flags = shared ? SetParams(r, first) : 0;
  ClActor *a = first;
  do {
    // Read before the animation runs, as a callback fired by the tick may delete this actor and
    // clear its link.
    ClActor *next = a->next;
    const bool visible = a->attributes.visible;
    if (visible) Draw(r, a, shared ? flags : SetParams(r, a));
    // Comes after the drawing, so the actor is shown in its present state before it advances.
    if (visible || !visibleAnimOnly) ClActAnim_Auto(a);
    a = next;
  } while (a != first && unit->actorRing == first);
}

static void mainRenderer(ClActUnit *unit) { Walk(unit, false, false); }
static void visibleAnimRenderer(ClActUnit *unit) { Walk(unit, true, false); }
static void sharedParamsRenderer(ClActUnit *unit) { Walk(unit, false, true); }
static void sharedParamsVisibleAnimRenderer(ClActUnit *unit) { Walk(unit, true, true); }

// Two independent flags choose among the four walks: which actors animate, and whether the
// parameters are set once or for each visible actor.
void ClActUnit_Render(ClActUnit *unit) {
  if (!unit->actorRing) return;
  const bool visibleOnly = unit->flags & CLACT_UNIT_VISIBLE_ANIM_ONLY, shared = unit->flags & CLACT_UNIT_SHARED_PARAMS;
  if (shared) visibleOnly ? sharedParamsVisibleAnimRenderer(unit) : sharedParamsRenderer(unit);
  else visibleOnly ? visibleAnimRenderer(unit) : mainRenderer(unit);
}

} // namespace QZ_NS
