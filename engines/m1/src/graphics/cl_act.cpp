// The cell actor system: the OAM managers of both screens, the system
// renderer over their surfaces, the queue of character transfers, and the
// culling of cells and objects. The draw and the V-blank copy meet through
// the drawn flag: a half-built OAM is never copied.
#include "m1/cl_act.h"

#include <cstring>

#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_init.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Owns the one cell actor system, g_ClActSys, and runs its frame in two halves. ClActSys_Draw has
// the units draw through renderer surfaces, whose callbacks cull cells and enter objects into the
// OAM managers, and then lets the middleware queue character transfers. ClActSys_VBlank copies the
// managers to the hardware and carries out the queue. The drawn flag admits the copy, and
// oamApplied tells the next draw that the buffers may be emptied.
QZ_MACHDATA char cl_act_sFileName[32];
QZ_MACHDATA ClActSurfaceSetup cl_act_sSurfaceSetups[2];
QZ_MACHDATA u32 cl_act_sSurfaceTypes[2];
QZ_ASSET(QZ_GAME_CODE, "cl_act_sFileName", cl_act_sFileName, "u8")
QZ_ASSET(QZ_GAME_CODE, "cl_act_sSurfaceSetups", cl_act_sSurfaceSetups, "s16*4,u32*2")
QZ_ASSET(QZ_GAME_CODE, "cl_act_sSurfaceTypes", cl_act_sSurfaceTypes, "u32")

QZ_MACHBSS ClActSys *g_ClActSys;

enum : u32 {
  KIND_MAIN = 0,
  KIND_SUB = 1,
  CULL_TRANSFORMED = 0,
  CULL_PLAIN = 1,
  DST_SUB_OBJ_CHAR = 35,  // the middleware's code of the sub screen's object characters
  FX_SHIFT = 12,
};

// A size of 0 is raised to 4, so an empty table still gets a block. ClActSys_Create relies on the
// memory coming back zeroed: with a transfer count of 0, transfer.enabled is not written before it
// is read.
static void *Alloc(HeapID heap, u32 size) { return QJL_HeapAllocate(heap, size ? size : 4, TRUE, cl_act_sFileName, __LINE__); }

// ---- OAM managers

static void OamInit(ClActOamMan *oam, u8 first, u8 count, u32 bank) {
  // A screen given no objects keeps enabled at 0, and the reset, apply and entry helpers then pass
  // its manager by.
  oam->enabled = 0;
  if (count == 0) return;
  QVS_G2dGetNewOamManagerInstanceAsFastTransferMode(&oam->manager, first, count, bank);
  oam->enabled = 1;
}

static void OamReset(ClActOamMan *oam) {
  if (oam->enabled) QVS_G2dResetOamManagerBuffer(&oam->manager);
}

static void OamApply(ClActOamMan *oam) {
  if (oam->enabled) QVS_G2dApplyOamManagerToHW(&oam->manager);
}

static void ClActOamMan_ApplyAll(ClActSys *s) {
  OamApply(&s->mainOam);
  OamApply(&s->subOam);
}

static void ResetOams(ClActSys *s) {
  // Objects that have not reached the hardware yet are kept; the buffers are emptied once
  // ClActSys_VBlank has copied them.
  if (!s->oamApplied) return;
  OamReset(&s->mainOam);
  OamReset(&s->subOam);
  s->oamApplied = 0;
}

// The object with the current actor's palette, into the screen's manager.
static BOOL ClActOamMan_EntryOam(ClActOamMan *oam, u16 offset, const GXOamAttr *object, u16 affineIndex) {
  if (!oam->enabled) return FALSE;
  GXOamAttr o = *object;
  // Mode 1 puts the offset in place of the object's own palette, other modes add it. Object
  // palette 3 with offset 2 gives 2 or 5; a sum of 17 wraps to 1 through the mask below.
  const u32 palette = g_ClActSys->plttMode == 1 ? offset : (u32)(o.attr2 >> 12) + offset;
  o.attr2 = (u16)((o.attr2 & 0x0FFF) | ((palette & 15) << 12));
  return QVS_G2dEntryOamManagerOamWithAffineIdx(&oam->manager, &o, affineIndex);
}

static BOOL ClActOam_EntryMain(const GXOamAttr *object, u16 affineIndex, BOOL) {
  return ClActOamMan_EntryOam(&g_ClActSys->mainOam, g_ClActSys->mainPlttOffset, object, affineIndex);
}

static BOOL ClActOam_EntrySub(const GXOamAttr *object, u16 affineIndex, BOOL) {
  return ClActOamMan_EntryOam(&g_ClActSys->subOam, g_ClActSys->subPlttOffset, object, affineIndex);
}

static u16 AffineEntry(ClActOamMan *oam, const MTX_Mtx22 *matrix) {
  // With the manager disabled the caller gets the index that stands for no affine entry.
  return oam->enabled ? QVS_G2dEntryOamManagerAffine(&oam->manager, matrix) : (u16)G2D_OAM_AFFINE_IDX_NONE;
}
static u16 ClActAffine_EntryMain(const MTX_Mtx22 *matrix) { return AffineEntry(&g_ClActSys->mainOam, matrix); }
static u16 ClActAffine_EntrySub(const MTX_Mtx22 *matrix) { return AffineEntry(&g_ClActSys->subOam, matrix); }

// ---- culling

struct CellBounds {
  s64 maxX, maxY, minX, minY;
};

static CellBounds Bounds(const G2dCellData *cell) {
  // This bit says that the cell carries its own rectangle, stored as max x, max y, min x, min y,
  // the order of the fields above.
  if (cell->cellAttr & 0x800) {
    const s16 *r = QVS_G2dGetCellBoundingRect(cell);
    return {(s64)r[0] << FX_SHIFT, (s64)r[1] << FX_SHIFT, (s64)r[2] << FX_SHIFT, (s64)r[3] << FX_SHIFT};
  }
  // Without a rectangle the low six bits give a radius in units of 4 pixels: 5 makes a box from
  // -20 to 20 on both axes.
  const s64 r = (s64)(((cell->cellAttr & 0x3F) * 4) & 0xFF) << FX_SHIFT;
  return {r, r, -r, -r};
}

// Fixed-point product; 2048 is half a unit, so the shift rounds to the nearest. 1.5 times 2.0 is
// 6144 * 8192, which comes out as 12288, or 3.0.
static s64 Fx(s64 p, s64 q) { return (p * q + 2048) >> FX_SHIFT; }

// Takes edges relative to the surface's top left corner. The comparisons are strict, so a box that
// just touches the border is outside.
static bool Meets(s64 minX, s64 maxX, s64 minY, s64 maxY, const G2dViewRect &v) {
  return maxY > 0 && minY < v.sizeView.y && maxX > 0 && minX < v.sizeView.x;
}

// Uses the translation of the matrix and ignores its scale and rotation, so it suits cells drawn
// upright at their own size.
BOOL ClAct_IsCellInView(const G2dCellData *cell, const G2dMtx32 *mtx, const G2dRenderSurface *surface) {
  const G2dViewRect &v = surface->viewRect;
  const CellBounds b = Bounds(cell);
  const s64 tx = (s64)mtx->m[2][0] - v.posTopLeft.x, ty = (s64)mtx->m[2][1] - v.posTopLeft.y;
  return Meets(tx + b.minX, tx + b.maxX, ty + b.minY, ty + b.maxY, v);
}

BOOL ClAct_IsCellInViewTransformed(const G2dCellData *cell, const G2dMtx32 *mtx, const G2dRenderSurface *surface) {
  const G2dViewRect &v = surface->viewRect;
  const CellBounds b = Bounds(cell);
  const s64 a = mtx->m[0][0], bb = mtx->m[0][1], c = mtx->m[1][0], d = mtx->m[1][1];
  const s64 tx = (s64)mtx->m[2][0] - v.posTopLeft.x, ty = (s64)mtx->m[2][1] - v.posTopLeft.y;
  const s64 y1 = Fx(b.maxY, bb) + Fx(b.maxY, d) + ty, y2 = Fx(b.minY, bb) + Fx(b.minY, d) + ty;
  const s64 x1 = Fx(b.maxX, a) + Fx(b.maxX, c) + tx, x2 = Fx(b.minX, a) + Fx(b.minX, c) + tx;
  return Meets(x1 < x2 ? x1 : x2, x1 > x2 ? x1 : x2, y1 < y2 ? y1 : y2, y1 > y2 ? y1 : y2, v);
}

// OAM holds x in 9 bits and y in 8, and the upper half of each range means negative: x 504 is -8
// and y 250 is -6.
s32 ClAct_WrapOamX(u32 x) { return x >= 256 ? (s32)x - 512 : (s32)x; }
s32 ClAct_WrapOamY(u32 y) { return y >= 128 ? (s32)y - 256 : (s32)y; }

static void ClAct_UpdateMinMax(s64 v, s64 &lo, s64 &hi) {
  if (v < lo) lo = v;
  if (v > hi) hi = v;
}

// Transforms all four corners and tests the upright box around them. For a turned rectangle that
// box is larger than the shape, so an object near a corner of the view may be kept although none
// of it shows.
static bool ClAct_IsRectInView(s64 x0, s64 y0, s64 x1, s64 y1, const G2dMtx32 *m, const G2dViewRect &v) {
  s64 minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
  const s64 xs[2] = {x0, x1}, ys[2] = {y0, y1};
  for (s64 x : xs)
    for (s64 y : ys) {
      ClAct_UpdateMinMax(Fx(x, m->m[0][0]) + Fx(y, m->m[1][0]), minX, maxX);
      ClAct_UpdateMinMax(Fx(x, m->m[0][1]) + Fx(y, m->m[1][1]), minY, maxY);
    }
  const s64 tx = (s64)m->m[2][0] - v.posTopLeft.x, ty = (s64)m->m[2][1] - v.posTopLeft.y;
  return Meets(minX + tx, maxX + tx, minY + ty, maxY + ty, v);
}

// Before each object of a cell: not drawn when its rectangle, transformed,
// misses the surface.
static void ClAct_CullOam(G2dRenderer *renderer, G2dRenderSurface *surface, const G2dCellData *, u16,
                          const G2dMtx32 *mtx) {
  const GXOamAttr &o = renderer->rendererCore.currentOam;
  const s64 x = ClAct_WrapOamX(o.attr1 & 0x1FF), y = ClAct_WrapOamY(o.attr0 & 0xFF);
  const s64 w = QVS_G2dGetOamSizeX(&o), h = QVS_G2dGetOamSizeY(&o);
  // Written for both outcomes, because the renderer core keeps the value from one object to the
  // next.
  renderer->rendererCore.bDrawEnable =
      ClAct_IsRectInView(x << FX_SHIFT, y << FX_SHIFT, (x + w) << FX_SHIFT, (y + h) << FX_SHIFT, mtx,
                         surface->viewRect)
          ? TRUE
          : FALSE;
}

// ---- renderers

// A row whose kind or culling kind lies past the two the tables have
// draws nothing, or draws without culling.
static void ClActSurface_Init(G2dRenderSurface *s, const ClActSurfaceSetup &row) {
  QVS_G2dInitRenderSurface(s);
  s->viewRect.posTopLeft = {(FX_fx32)row.x << FX_SHIFT, (FX_fx32)row.y << FX_SHIFT};
  s->viewRect.sizeView = {(FX_fx32)row.width << FX_SHIFT, (FX_fx32)row.height << FX_SHIFT};
  switch (row.kind) {
  case KIND_MAIN:
    s->pFuncOamRegister = ClActOam_EntryMain;
    s->pFuncOamAffineRegister = ClActAffine_EntryMain;
    break;
  case KIND_SUB:
    s->pFuncOamRegister = ClActOam_EntrySub;
    s->pFuncOamAffineRegister = ClActAffine_EntrySub;
    break;
  default: break;
  }
  // The type table has two rows, so the kind is checked before it is used as an index.
  s->type = row.kind <= KIND_SUB ? cl_act_sSurfaceTypes[row.kind] : (u32)G2D_SURFACETYPE_MAX;
  switch (row.culling) {
  case CULL_TRANSFORMED: s->pFuncVisibilityCulling = ClAct_IsCellInViewTransformed; break;
  case CULL_PLAIN: s->pFuncVisibilityCulling = ClAct_IsCellInView; break;
  default: s->pFuncVisibilityCulling = nullptr; break;
  }
}

static void ClActRenderer_Init(ClActRenderer *r, const ClActSurfaceSetup *rows, u32 count, HeapID heap) {
  QVS_G2dInitRenderer(&r->renderer);
  r->surfaces = (G2dRenderSurface *)Alloc(heap, (u32)sizeof(G2dRenderSurface) * count);
  r->count = count;
  for (u32 i = 0; i < count; i++) {
    ClActSurface_Init(&r->surfaces[i], rows[i]);
    // The renderer refers to the surface from here on, so the array must stay in place until the
    // renderer is no longer used.
    QVS_G2dAddRendererTargetSurface(&r->renderer, &r->surfaces[i]);
  }
}

// Separate from ClActRenderer_Delete because the system's renderer is a member of ClActSys: its
// surfaces are freed, but it has no block of its own.
static void ClActRenderer_FreeSurfaces(ClActRenderer *r) {
  if (r->surfaces) QJL_HeapFree(r->surfaces);
  r->surfaces = nullptr;
  r->count = 0;
}

ClActRenderer *ClActRenderer_Create(const ClActSurfaceSetup *rows, u32 count, HeapID heap) {
  auto *r = (ClActRenderer *)Alloc(heap, sizeof(ClActRenderer));
  ClActRenderer_Init(r, rows, count, heap);
  return r;
}

void ClActRenderer_Delete(ClActRenderer *renderer) {
  ClActRenderer_FreeSurfaces(renderer);
  QJL_HeapFree(renderer);
}

// Writes the positions into the shared setup table, row 0 for the main screen and row 1 for the
// sub screen; the other columns stay as loaded.
static void ClActRenderer_InitForSystem(ClActRenderer *r, const ClActSysSetup *setup, HeapID heap) {
  cl_act_sSurfaceSetups[0].x = setup->mainSurfaceX;
  cl_act_sSurfaceSetups[0].y = setup->mainSurfaceY;
  cl_act_sSurfaceSetups[1].x = setup->subSurfaceX;
  cl_act_sSurfaceSetups[1].y = setup->subSurfaceY;
  ClActRenderer_Init(r, cl_act_sSurfaceSetups, 2, heap);
}

void ClActRenderer_SetSurfacePos(ClActRenderer *renderer, u32 surface, const s16 *pos) {
  if (surface >= renderer->count) return;
  renderer->surfaces[surface].viewRect.posTopLeft = {(FX_fx32)pos[0] << FX_SHIFT, (FX_fx32)pos[1] << FX_SHIFT};
}

void ClActRenderer_GetSurfacePos(const ClActRenderer *renderer, u32 surface, s16 *pos) {
  if (surface >= renderer->count) {
    pos[0] = pos[1] = 0;
    return;
  }
  const G2dFVec2 &p = renderer->surfaces[surface].viewRect.posTopLeft;
  pos[0] = (s16)(p.x >> FX_SHIFT);
  pos[1] = (s16)(p.y >> FX_SHIFT);
}

static void ClActRenderer_SetCullCallback(ClActRenderer *renderer, G2dRndDrawOamCallBack callback) {
  for (u32 i = 0; i < renderer->count; i++) renderer->surfaces[i].pBeforeDrawOamCallBack = callback;
}

void ClActRenderer_SetCulling(ClActRenderer *renderer, BOOL on) {
  if (on) {
    ClActRenderer_SetCullCallback(renderer, ClAct_CullOam);
    return;
  }
  ClActRenderer_SetCullCallback(renderer, nullptr);
  // The last object culled may have left drawing off, and with the callback gone nothing would
  // turn it on again.
  renderer->renderer.rendererCore.bDrawEnable = TRUE;
}

// ---- the transfer queue

BOOL ClActTransfer_Request(u32 destinationCode, u32 destination, const void *source, u32 size) {
  ClActTransfer *t = g_ClActSys ? &g_ClActSys->transfer : nullptr;
  if (!t || !t->enabled) return TRUE;
  for (u32 i = 0; i < t->count; i++) {
    ClActTransferTask &task = t->tasks[i];
    // A null source marks a free slot, so the first one found takes the request. A size of 0 books
    // nothing, and the result is TRUE whether or not a task was booked.
    if (task.source) continue;
    if (size) task = {source, destination, size, destinationCode == DST_SUB_OBJ_CHAR ? 1u : 0u};
    break;
  }
  return TRUE;
}

static void ClActTransfer_Init(ClActTransfer *t, u32 count, HeapID heap) {
  // The count is cut to 8 bits, so 256 becomes 0 and gives no queue.
  count &= 0xFF;
  if (count == 0) return;
  t->states = (G2dCellTransferState *)Alloc(heap, (u32)sizeof(G2dCellTransferState) * count);
  QVS_G2dInitCellTransferStateManager(t->states, count, ClActTransfer_Request);
  t->tasks = (ClActTransferTask *)Alloc(heap, (u32)sizeof(ClActTransferTask) * count);
  t->count = count;
  t->enabled = 1;
}

static void ClActTransfer_Free(ClActTransfer *t) {
  if (!t->enabled) return;
  // Nothing may reach the freed states any more.
  QVS_G2dInitCellTransferStateManager(nullptr, 0, nullptr);
  QJL_HeapFree(t->states);
  QJL_HeapFree(t->tasks);
  *t = ClActTransfer{};
}

static void ClActTransfer_RunTasks(ClActTransfer *t) {
  for (u32 i = 0; i < t->count; i++) {
    ClActTransferTask &task = t->tasks[i];
    if (!task.source) continue;
    // The load may read main memory past the CPU cache, so the source has to be written back
    // first.
    DC_FlushRange(task.source, task.size);
    if (task.kind == 1) GXS_LoadOBJ(task.source, task.destination, task.size);
    else GX_LoadOBJ(task.source, task.destination, task.size);
    // Frees the slot and keeps a later V-blank from loading the same data again.
    task = ClActTransferTask{};
  }
}

// ---- the system

void ClActSys_Create(const ClActSysSetup *setup, const QJL_BGSysVRAMBanks *banks, HeapID heap) {
  auto *s = (ClActSys *)Alloc(heap, sizeof(ClActSys));
  g_ClActSys = s;
  ClActResMan_Init(&s->resMan, setup, banks, heap);
  QVS_G2dInitOamManagerModule();
  OamInit(&s->mainOam, setup->mainOamFirst, setup->mainOamCount, G2D_OAMTYPE_MAIN);
  OamInit(&s->subOam, setup->subOamFirst, setup->subOamCount, G2D_OAMTYPE_SUB);
  ClActRenderer_InitForSystem(&s->renderer, setup, heap);
  ClActTransfer_Init(&s->transfer, setup->transferCount, heap);
  s->mainPlttOffset = s->subPlttOffset = 0;
  // Both flags start set: a V-blank before the first draw may copy the still empty buffers, and
  // the first draw resets them.
  s->drawn = 1;
  s->oamApplied = 1;
}

void ClActSys_Delete(void) {
  ClActSys *s = g_ClActSys;
  if (!s) return;
  s->drawn = 0;
  // Makes ResetOams clear the buffers even if their objects were not copied yet. The apply after
  // it then takes the objects off the screens before the memory goes.
  s->oamApplied = 1;
  ResetOams(s);
  ClActOamMan_ApplyAll(s);
  QVS_G2dInitOamManagerModule();
  ClActRenderer_FreeSurfaces(&s->renderer);
  ClActTransfer_Free(&s->transfer);
  ClActResMan_Free(&s->resMan);
  QJL_HeapFree(s);
  g_ClActSys = nullptr;
}

void ClActSys_Draw(void) {
  ClActSys *s = g_ClActSys;
  if (!s) return;
  s->drawn = 0;
  ResetOams(s);
  ClActSys_DrawUnits(s->firstUnit);
  // Follows the drawing and precedes the drawn flag: the requests this call makes through
  // ClActTransfer_Request are all booked before a V-blank may run them.
  if (s->transfer.enabled) QVS_G2dUpdateCellTransferStateManager();
  s->drawn = 1;
}

void ClActSys_VBlank(void) {
  ClActSys *s = g_ClActSys;
  // An interrupted draw leaves the last copied picture on the screens. drawn is not cleared after
  // a copy, so without a new draw the same buffers are copied again.
  if (!s || !s->drawn) return;
  ClActOamMan_ApplyAll(s);
  if (s->transfer.enabled) ClActTransfer_RunTasks(&s->transfer);
  s->oamApplied = 1;
}

void ClActSys_ResetOamBuffers(void) {
  ClActSys *s = g_ClActSys;
  if (!s) return;
  s->drawn = 0;
  ResetOams(s);
  // The emptied buffers count as a finished draw, so the next V-blank removes the objects from the
  // screens.
  s->drawn = 1;
}

// Sets the drawn flag itself: 0 holds the V-blank copy back, any other value admits it.
void ClActSys_SetUpdating(u32 flag) {
  if (g_ClActSys) g_ClActSys->drawn = flag;
}
u32 ClActSys_IsUpdating(void) { return g_ClActSys ? g_ClActSys->drawn : 0; }
void ClActSys_SetOamReady(u32 flag) {
  if (g_ClActSys) g_ClActSys->oamApplied = flag;
}
u32 ClActSys_IsOamReady(void) { return g_ClActSys ? g_ClActSys->oamApplied : 0; }

// Needs the system to exist. ClActor_Draw calls it before each actor, because the entry callbacks
// get an object but not the actor it belongs to.
void ClActSys_SetPlttOffset(u16 mainOffset, u16 subOffset, u32 mode) {
  g_ClActSys->mainPlttOffset = mainOffset;
  g_ClActSys->subPlttOffset = subOffset;
  g_ClActSys->plttMode = mode;
}

} // namespace QZ_NS
