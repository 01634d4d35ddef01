// The renderer set and OAM managers. A surface hands each object to its
// screen's manager, whose buffer reaches the hardware at the vertical blank.
// Without the pair nothing is drawn: the set-up reports it and gives none.
#include "e/g2d_renderer.h"

#include <cstdio>
#include <utility>

#include "base/machine_mem.h"
#include "gx/gx_load.h"
#include "gx/gx_vram.h"
#include "os/os_init.h"

#include "e/heap.h"
#include "e/obj_char_transfer.h"
#include "e/obj_pltt_transfer.h"
#include "e/system.h"

namespace QZ_NS {

// Connects the 2D renderer to the sprite memory of both screens through one shared pair of OAM
// managers. OamManager_Create has to succeed before G2dRenderer_Init, which otherwise returns no
// sprite list. While drawing, each surface calls back into the functions here, which enter objects
// and affine matrices in the main or sub manager. OamManager_ApplyAndResetBuffers then copies both
// buffers to the hardware and empties them for the next frame. OamManager_Free blanks the hardware
// and drops the pair, after which a new one may be created.
QZ_MACHBSS static OamManagers *sOamManagers;

namespace {

// OAM_BYTES covers the 128 objects of one screen at 8 bytes each. Cell radii are stored in units
// of 4 pixels, so the 6-bit mask allows up to 63 * 4 = 252 pixels.
enum : u32 {
  OAM_BYTES = 1024,
  OAM_HIDDEN = 0x02C0,  // Y 192 with the disable bit, in every word
  VIEW_WIDTH = 255,
  VIEW_HEIGHT = 192,
  CELL_HAS_BOUNDING_RECT = 1 << 11,
  CELL_RADIUS_MASK = 0x3F,
  MAPPING_1D_32K = 0x10,
  MAPPING_1D_64K = 0x100010,
  MAPPING_1D_128K = 0x200010,
  RESERVED_CHAR_BYTES = 512,
  RESERVED_PALETTE_SLOTS = 0xC000,
};

// True means the pair is missing and has been reported, so callers leave at once instead of
// following a null pointer.
bool NoPair() {
  if (sOamManagers) return false;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": sprites drawn without the OAM managers\n");
  QJX_AssertFail();
  return true;
}

// When the manager takes no more objects, this one is dropped and FALSE returned.
BOOL AddObject(G2dOamManager *m, const GXOamAttr *object, u16 affineIndex) {
  if (QVS_G2dEntryOamManagerOamWithAffineIdx(m, object, affineIndex)) return TRUE;
  QJX_AssertFail();
  return FALSE;
}

// On failure the caller receives the "none" index, not a usable matrix number.
u16 AddAffine(G2dOamManager *m, const MTX_Mtx22 *matrix) {
  const u16 index = QVS_G2dEntryOamManagerAffine(m, matrix);
  if (index == G2D_OAM_AFFINE_IDX_NONE) QJX_AssertFail();
  return index;
}

// The unnamed last argument is not used. It is there to match the type of the renderer's callback.
BOOL MainObject(const GXOamAttr *object, u16 affineIndex, BOOL) {
  return NoPair() ? FALSE : AddObject(&sOamManagers->mainOam, object, affineIndex);
}
BOOL SubObject(const GXOamAttr *object, u16 affineIndex, BOOL) {
  return NoPair() ? FALSE : AddObject(&sOamManagers->subOam, object, affineIndex);
}
u16 MainAffine(const MTX_Mtx22 *matrix) {
  return NoPair() ? (u16)G2D_OAM_AFFINE_IDX_NONE : AddAffine(&sOamManagers->mainOam, matrix);
}
u16 SubAffine(const MTX_Mtx22 *matrix) {
  return NoPair() ? (u16)G2D_OAM_AFFINE_IDX_NONE : AddAffine(&sOamManagers->subOam, matrix);
}

// Multiplies two fixed-point values in 64 bits, so the product can't overflow, and adds half a
// unit before the shift. For 3 * 6144 that is (18432 + 2048) >> 12 = 5, where plain cutting would
// give 4.
FX_fx32 MulRound(FX_fx32 a, FX_fx32 b) { return (FX_fx32)(((s64)a * b + 2048) >> 12); }

void ClearOam(u32 heapId, bool sub) {
  auto *buffer = static_cast<u16 *>(Heap_Alloc(heapId, OAM_BYTES));
  if (!buffer) {
    QJX_AssertFail();
    return;
  }
  // The affine parameters share this memory with the objects, so they are overwritten with the
  // same value.
  for (u32 i = 0; i < OAM_BYTES / 2; i++) buffer[i] = OAM_HIDDEN;
  // The upload may be done by DMA, which reads main memory and not the cache, so the buffer is
  // written back first.
  DC_FlushRange(buffer, OAM_BYTES);
  if (sub)
    GXS_LoadOAM(buffer, 0, OAM_BYTES);
  else
    GX_LoadOAM(buffer, 0, OAM_BYTES);
  Heap_Free(buffer);
}

void SetUpSurface(G2dRenderer *renderer, G2dRenderSurface *surface, FX_fx32 y, u32 type,
                  G2dOamRegisterFunction object, G2dAffineRegisterFunction affine) {
  // Initialising comes before the fields are filled in, as it would otherwise reset them. The
  // surface joins the renderer only when complete.
  QVS_G2dInitRenderSurface(surface);
  const G2dViewRect rect = {{0, y}, {VIEW_WIDTH << 12, VIEW_HEIGHT << 12}};
  QJX_SetG2dRendererSurface(surface, &rect);
  surface->type = type;
  surface->pFuncOamRegister = object;
  surface->pFuncOamAffineRegister = affine;
  surface->pFuncVisibilityCulling = G2dRenderer_IsCellVisible;
  QVS_G2dAddRendererTargetSurface(renderer, surface);
}

} // namespace

// Each range is a first index and a count. Objects 0 to 3 and affine matrix 0 of the main screen
// are kept out of the manager's reach; the sub ranges are used as given.
void OamManager_Create(u32 mainFirst, u32 mainCount, u32 mainAffineFirst, u32 mainAffineCount, u32 subFirst,
                       u32 subCount, u32 subAffineFirst, u32 subAffineCount, u32 heapId) {
  if (mainFirst < 4) {
    // The count shrinks only if the moved range could pass the end: first 0 with 128 objects
    // becomes 4 with 124, still ending at 128, while a count of 100 stays 100.
    if (mainCount > 124) mainCount -= 4 - mainFirst;
    mainFirst = 4;
  }
  if (mainAffineFirst < 1) {
    // The same for the 32 matrices: first 0 with a count of 32 becomes 1 with 31.
    if (mainAffineCount > 30) mainAffineCount -= 1 - mainAffineFirst;
    mainAffineFirst = 1;
  }
  // An existing pair stays in force, and the new ranges are not applied.
  if (sOamManagers) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the OAM managers exist already\n");
    QJX_AssertFail();
    return;
  }
  auto *pair = static_cast<OamManagers *>(Heap_Alloc(heapId, sizeof(OamManagers)));
  if (!pair) {
    QJX_AssertFail();
    return;
  }
  // Kept for OamManager_Free, which needs a heap for its clearing buffers.
  pair->heapId = heapId;
  const bool main = QVS_G2dGetNewOamManagerInstance(&pair->mainOam, (u16)mainFirst, (u16)mainCount,
                                                    (u16)mainAffineFirst, (u16)mainAffineCount, G2D_OAMTYPE_MAIN);
  const bool sub = QVS_G2dGetNewOamManagerInstance(&pair->subOam, (u16)subFirst, (u16)subCount, (u16)subAffineFirst,
                                                   (u16)subAffineCount, G2D_OAMTYPE_SUB);
  if (!main || !sub) {
    // A pair over ranges nobody may have draws nothing.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no OAM manager over objects %u+%u / %u+%u\n", (unsigned)mainFirst,
                 (unsigned)mainCount, (unsigned)subFirst, (unsigned)subCount);
    QJX_AssertFail();
    Heap_Free(pair);
    return;
  }
  // Published only after both managers were set up, so other code never sees half a pair.
  sOamManagers = pair;
}

OamManagers *OamManager_Get(void) { return sOamManagers; }

void OamManager_ApplyAndResetBuffers(void) {
  if (!sOamManagers) return;
  // Each buffer is sent before it is reset. The other way round, the hardware would receive an
  // empty one.
  QVS_G2dApplyOamManagerToHW(&sOamManagers->mainOam);
  QVS_G2dResetOamManagerBuffer(&sOamManagers->mainOam);
  QVS_G2dApplyOamManagerToHW(&sOamManagers->subOam);
  QVS_G2dResetOamManagerBuffer(&sOamManagers->subOam);
}

void OamManager_Free(void) {
  if (!sOamManagers) {
    QJX_AssertFail();
    return;
  }
  // Hides what is still on screen. It must happen before the pair is freed, because the heap id is
  // read from it.
  ClearMainOAM(sOamManagers->heapId);
  ClearSubOAM(sOamManagers->heapId);
  Heap_Free(sOamManagers);
  // Null lets OamManager_Create run again and makes the drawing callbacks refuse.
  sOamManagers = nullptr;
}

void ClearMainOAM(u32 heapId) { ClearOam(heapId, false); }
void ClearSubOAM(u32 heapId) { ClearOam(heapId, true); }
void thunk_ClearMainOAM(u32 heapId) { ClearMainOAM(heapId); }
void thunk_ClearSubOAM(u32 heapId) { ClearSubOAM(heapId); }

void QJX_InitG2dRenderer(G2dRenderer *renderer, FX_fx32 depthStep) {
  QVS_G2dInitRenderer(renderer);
  renderer->spriteZoffsetStep = depthStep;
}

// Copies the rectangle, so callers may pass a local one.
void QJX_SetG2dRendererSurface(G2dRenderSurface *surface, const G2dViewRect *rect) { surface->viewRect = *rect; }

// Both screens share one coordinate space: the main view starts at y 0 and the sub view at y 192,
// so a sprite at y 200 shows 8 pixels below the top of the sub screen.
SpriteList *G2dRenderer_Init(s32 capacity, G2dRendererSet *set, u32 heapId) {
  if (!set || NoPair()) return nullptr;
  QJX_InitG2dRenderer(&set->renderer, -4096);
  SetUpSurface(&set->renderer, &set->mainSurface, 0, G2D_SURFACETYPE_MAIN2D, MainObject, MainAffine);
  SetUpSurface(&set->renderer, &set->subSurface, VIEW_HEIGHT << 12, G2D_SURFACETYPE_SUB2D, SubObject, SubAffine);
  const SpriteListTemplate t = {capacity, &set->renderer, heapId};
  return SpriteList_Create(&t);
}

// Moves the view and not the sprites: x and y are the fixed-point position of its top-left corner.
void G2dRenderer_SetMainSurfaceCoords(G2dRendererSet *set, FX_fx32 x, FX_fx32 y) {
  const G2dViewRect rect = {{x, y}, {VIEW_WIDTH << 12, VIEW_HEIGHT << 12}};
  QJX_SetG2dRendererSurface(&set->mainSurface, &rect);
}

void G2dRenderer_SetSubSurfaceCoords(G2dRendererSet *set, FX_fx32 x, FX_fx32 y) {
  const G2dViewRect rect = {{x, y}, {VIEW_WIDTH << 12, VIEW_HEIGHT << 12}};
  QJX_SetG2dRendererSurface(&set->subSurface, &rect);
}

// Culling test for both surfaces. It works out the cell's extent around its origin, moves it into
// view coordinates and checks for overlap with the view.
BOOL G2dRenderer_IsCellVisible(const G2dCellData *cell, const G2dMtx32 *m, const G2dRenderSurface *surface) {
  FX_fx32 maxX, maxY, minX, minY;
  // A stored rectangle is read as max X, max Y, min X, min Y in whole pixels. Without one, a
  // square is built from the radius: a stored 8 means 32 pixels to each side.
  if (cell->cellAttr & CELL_HAS_BOUNDING_RECT) {
    const s16 *r = QVS_G2dGetCellBoundingRect(cell);
    maxX = r[0] * 4096, maxY = r[1] * 4096, minX = r[2] * 4096, minY = r[3] * 4096;
  } else {
    const FX_fx32 radius = (FX_fx32)((cell->cellAttr & CELL_RADIUS_MASK) * 4) * 4096;
    maxX = maxY = radius;
    minX = minY = -radius;
  }
  const FX_fx32 dx = m->m[2][0] - surface->viewRect.posTopLeft.x;
  const FX_fx32 dy = m->m[2][1] - surface->viewRect.posTopLeft.y;
  FX_fx32 yA = MulRound(minY, m->m[0][1]) + MulRound(minY, m->m[1][1]) + dy;
  FX_fx32 yB = MulRound(maxY, m->m[0][1]) + MulRound(maxY, m->m[1][1]) + dy;
  FX_fx32 xA = MulRound(minX, m->m[0][0]) + MulRound(minX, m->m[1][0]) + dx;
  FX_fx32 xB = MulRound(maxX, m->m[0][0]) + MulRound(maxX, m->m[1][0]) + dx;
  // A flip or a negative scale turns the edges round, and the overlap test needs the smaller one
  // first.
  if (yA > yB) std::swap(yA, yB);
  if (xA > xB) std::swap(xA, xB);
  // Touching is not enough: a cell whose right edge lies exactly at 0 is culled.
  return yB > 0 && yA < surface->viewRect.sizeView.y && xB > 0 && xA < surface->viewRect.sizeView.x;
}

// Reserves the last 512 bytes of the sprite character memory that the mapping mode and the
// assigned banks can reach.
void G2dRenderer_SetObjCharTransferReservedRegion(u32 screen, u32 mappingMode) {
  const u32 bank = GX_GetBankForOBJ();
  u32 offset;
  switch (mappingMode) {
  // Bank F or G alone has 16K, so the region ends at 0x3E00 + 0x200 = 0x4000. Otherwise it ends at
  // 0x8000, the 32K limit of the mode.
  case MAPPING_1D_32K: offset = (bank == GX_VRAM_F || bank == GX_VRAM_G) ? 0x3E00 : 0x7E00; break;
  case MAPPING_1D_64K: offset = 0xFE00; break;
  case MAPPING_1D_128K:
    // E with F or G makes 64K + 16K = 80K, and 0x13E00 + 0x200 = 0x14000 is its end. The other
    // case ends at 128K.
    offset = (bank == (GX_VRAM_E | GX_VRAM_F) || bank == (GX_VRAM_E | GX_VRAM_G)) ? 0x13E00 : 0x1FE00;
    break;
  default:
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no reserved characters for mapping 0x%X\n", (unsigned)mappingMode);
    QJX_AssertFail();
    return;
  }
  ObjCharTransfer_SetReservedRegion(offset, RESERVED_CHAR_BYTES, screen);
}

void G2dRenderer_SetPlttTransferReservedRegion(u32 screen) {
  ObjPlttTransfer_SetReservedRegion(RESERVED_PALETTE_SLOTS, screen);
}

} // namespace QZ_NS
