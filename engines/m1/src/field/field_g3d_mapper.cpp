// The 3D map: the load area of chunk slots that follows the player, the
// re-assignment of slots as cells enter and leave it, the per-picture draw
// order against the scan-line budget, and the ground across blocks and the
// extra height areas. Sizes come from the ROM's map configurations or the
// matrix, so every division by them takes the handheld's rule for zero.
#include "m1/field_g3d_mapper.h"
#include "m1/resort.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/map_tile.h"
#include "m1/game_system.h"
#include "m1/map_matrix.h"
#include "m1/pilot_map.h"
#include "os/os_tick.h"

namespace QZ_NS {

namespace {

enum : u32 {
  BUDGET_BLANK = 61440,
  BUDGET_BASE = 71680,
  BUDGET_PER_LINE = 1024,
  // Positions are 20.12 fixed point, so a tile is 16.0 units wide.
  TILE_FX = 0x10000,
  // Marks an unused locator, and in the chunk ID list a cell that has no block.
  NO_CELL = 0xFFFFFFFF,
  CHOICE_LIMIT = 0xFFF000,
  SRT_PRESENT = 1,
  PAT_PRESENT = 0x100,
};

// The runtime helper returns the quotient in the low word and the remainder in the high word. The
// signed forms round toward zero, so a position just left of the origin gives column 0 and a
// negative remainder.
s32 Div(s32 a, s32 b) { return (s32)(u32)_s32_div_f(a, b); }
s32 Mod(s32 a, s32 b) { return (s32)(u32)(_s32_div_f(a, b) >> 32); }
u32 UDiv(u32 a, u32 b) { return (u32)_u32_div_f(a, b); }
u32 UMod(u32 a, u32 b) { return (u32)(_u32_div_f(a, b) >> 32); }

void Place(FieldChunkLocator &l, u32 cell, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  l.cell = cell;
  l.pos = VEC_Vec{x, y, z};
}

// Pattern 0: every block resident, stacked in layers; never more locators
// than slots.
void PlaceLayers(FieldG3DMapper *m) {
  const FX_fx32 w = m->blockWidth, half = w / 2;
  const u32 cells = (u32)m->matrixWidth * m->matrixHeight;
  // Rounds up: 6 blocks on a 2 by 2 matrix give (6 + 3) / 4 = 2 layers. An empty matrix gives
  // none, and every locator stays disabled.
  const u32 layers = cells ? UDiv(m->chunkIdCount + cells - 1, cells) : 0;
  u32 i = 0;
  for (u32 layer = 0; layer < layers; layer++)
    for (u32 cell = 0; cell < cells && i < m->chunkCount; cell++, i++) {
      const s32 col = (s32)UMod(cell, m->matrixWidth), row = (s32)UDiv(cell, m->matrixWidth);
      // Positions are block centres, hence the added half width. In the example above the last two
      // cells of layer 1 have no block and receive NO_CELL.
      Place(m->newLocators[i], i < m->chunkIdCount ? i : NO_CELL, half + col * w, (FX_fx32)layer * m->heightStep,
            half + row * w);
    }
}

// Places a window of loadWidth by loadHeight cells around the player. Cells beyond the matrix are
// skipped, and their locators keep the disabled state that FieldG3DMapper_GenerateLocators gave
// them.
void PlaceWindow(FieldG3DMapper *m) {
  const FX_fx32 w = m->blockWidth, half = w / 2;
  const u32 lw = m->loadWidth, lh = m->loadHeight;
  // An odd window can centre on the player's block. An even one has to lean to a side and uses the
  // half of the block the player stands in.
  const s32 c0 = lw & 1 ? FieldG3DMapper_GetWindowStartOdd(m->playerPos.x, w, lw)
                        : FieldG3DMapper_GetWindowStartEven(m->playerPos.x, w, lw);
  const s32 r0 = lh & 1 ? FieldG3DMapper_GetWindowStartOdd(m->playerPos.z, w, lh)
                        : FieldG3DMapper_GetWindowStartEven(m->playerPos.z, w, lh);
  for (u32 i = 0; i < lh; i++) {
    const s32 row = r0 + (s32)i;
    if (row < 0 || row >= m->matrixHeight) continue;
    for (u32 j = 0; j < lw; j++) {
      const s32 col = c0 + (s32)j;
      if (col < 0 || col >= m->matrixWidth) continue;
      Place(m->newLocators[j + i * lw], (u32)(col + row * m->matrixWidth), half + col * w, 0, half + row * w);
    }
  }
}

// The remainder takes the sign of the dividend, so it is lifted into 0 to n - 1: for n = 4, -1
// becomes 3.
s32 Wrap(s32 v, s32 n) {
  const s32 r = Mod(v, n);
  return r < 0 ? r + n : r;
}

// Serves maps that repeat without an edge. The window is filled completely, whatever the player's
// position.
void PlaceWrapping(FieldG3DMapper *m) {
  const FX_fx32 w = m->blockWidth, half = w / 2;
  const u32 lw = m->loadWidth, lh = m->loadHeight;
  const s32 c0 = FieldG3DMapper_CalcChunkLoadAreaStart(lw, w, m->playerPos.x);
  const s32 r0 = FieldG3DMapper_CalcChunkLoadAreaStart(lh, w, m->playerPos.z);
  for (u32 i = 0; i < lh; i++)
    for (u32 j = 0; j < lw; j++) {
      const s32 col = c0 + (s32)j, row = r0 + (s32)i;
      // The cell is wrapped, but the position below uses the unwrapped column and row. On a matrix
      // 4 wide, column -1 loads the blocks of column 3 and puts them at -half, right beside column
      // 0, so the ground continues past the edge.
      const u32 cell = (u32)(Wrap(col, m->matrixWidth) + Wrap(row, m->matrixHeight) * m->matrixWidth);
      Place(m->newLocators[j + i * lw], cell, half + col * w, 0, half + row * w);
    }
}

// Keeps the player's layer and the nearer neighbouring one resident. FieldG3DMapper_CreateMap
// picks this pattern only when two full layers fit in the slots.
void PlaceTwoLayers(FieldG3DMapper *m) {
  const FX_fx32 w = m->blockWidth, half = w / 2, step = m->heightStep;
  const u32 cells = (u32)m->matrixWidth * m->matrixHeight;
  const s32 layer = Div(m->playerPos.y, step);
  // With a step of 100, a height of 270 gives layer 2 and a rest of 70, so layer 3 joins it; a
  // height of 230 has a rest of 30 and brings in layer 1.
  const s32 other = m->playerPos.y - layer * step > step / 2 ? layer + 1 : layer - 1;
  const s32 layers[2] = {layer, other};
  for (u32 k = 0; k < 2; k++)
    for (u32 i = 0; i < cells && k * cells + i < m->chunkCount; i++) {
      // The ID list stores one layer after another. On the bottom layer the neighbour may be -1,
      // which makes the index negative; that and an index past the list give NO_CELL.
      const s64 index = (s64)cells * layers[k] + i;
      const s32 col = (s32)UMod(i, m->matrixWidth), row = (s32)UDiv(i, m->matrixWidth);
      Place(m->newLocators[k * cells + i], index >= 0 && index < m->chunkIdCount ? (u32)index : NO_CELL,
            half + col * w, layers[k] * step, half + row * w);
    }
}

// Row-major index of the cell under the player, without a range check: outside the matrix it need
// not name a real cell.
void UpdateCurrentCell(FieldG3DMapper *m) {
  m->currentCell =
      (u32)(Div(m->playerPos.x, m->blockWidth) + Div(m->playerPos.z, m->blockWidth) * (s32)m->matrixWidth);
}

// The low edges are inside and the high edges outside, so a point on the border of two neighbours
// belongs to one of them. Height is not compared, so blocks stacked in layers can contain the same
// point. The sums are 64-bit to rule out overflow.
bool Contains(const FieldG3DMapper *m, FieldChunk *c, const VEC_Vec *pos) {
  VEC_Vec at;
  FieldChunk_GetWorldPos(c, &at);
  const s64 half = m->blockWidth >> 1;
  return pos->x >= at.x - half && pos->x < at.x + half && pos->z >= at.z - half && pos->z < at.z + half;
}

}  // namespace

QZ_MACHDATA char field_g3d_mapper_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_g3d_mapper_sFileName", field_g3d_mapper_sFileName, "u8")
QZ_MACHDATA GndAnimeWork GND_ANIME_WK;
QZ_ASSET(QZ_GAME_CODE, "field_g3d_mapper_GND_ANIME_WK", GND_ANIME_WK, "u32")

// ---------------------------------------------------------- small records

void FieldChunkContext_Init(FieldChunkContext *c, FieldG3DMapper *m, u32 slot, HeapID heap) {
  c->srtState = m->terrainAnimator ? FieldTerrainAnimator_GetChunkState(m->terrainAnimator, slot) : nullptr;
  c->propSystem = m->propSystem;
  c->resortMap = m->resortMap;
  c->chunkIndex = slot;
  c->heapId = (s16)heap;
}
// Clears the used flag but keeps the pointer, so the slot can take its state up again with the
// next block. The state belongs to the terrain animator, not to the context.
void FieldChunkContext_FreeAnimator(FieldChunkContext *c) {
  if (c->srtState) FieldTerrainSRTAnimatorChunkState_ClearUsedFlag(c->srtState);
}
BOOL FieldChunkContext_HasAnimator(const FieldChunkContext *c) { return c->srtState != nullptr; }
FieldTerrainSRTAnimatorChunkState *FieldChunkContext_GetSRTAnimatorState(const FieldChunkContext *c) {
  return c->srtState;
}
FieldPropSystem *FieldChunkContext_GetPropSystem(const FieldChunkContext *c) { return c->propSystem; }
ResortMap *FieldChunkContext_GetResortMap(const FieldChunkContext *c) { return c->resortMap; }
u32 FieldChunkContext_GetChunkIndex(const FieldChunkContext *c) { return c->chunkIndex; }
s16 FieldChunkContext_GetHeapID(const FieldChunkContext *c) { return c->heapId; }

void FieldChunkLocator_SetChunkID(FieldChunkLocator *l, u32 cell) { l->cell = cell; }
void FieldChunkLocator_SetPos(FieldChunkLocator *l, const VEC_Vec *pos) { l->pos = *pos; }
u32 FieldChunkLocator_GetChunkID(const FieldChunkLocator *l) { return l->cell; }
void FieldChunkLocator_GetPos(const FieldChunkLocator *l, VEC_Vec *out) { *out = l->pos; }
BOOL FieldChunkLocator_IsActive(const FieldChunkLocator *l) { return l->cell != NO_CELL; }
// Also zeroes the position; the cell value alone decides whether a locator is active.
void FieldChunkLocator_Disable(FieldChunkLocator *l) { Place(*l, NO_CELL, 0, 0, 0); }

// ------------------------------------------------------------------- life

FieldG3DMapper *FieldG3DMapper_Create(HeapID heap, u32 season) {
  auto *m = (FieldG3DMapper *)QJL_HeapAllocate(heap, sizeof(FieldG3DMapper), TRUE, __FILE_NAME__, __LINE__);
  m->heapId = heap;
  m->pattern = MAPPER_PATTERN_WINDOW;
  m->arcId = 0xFFFFFFFF;
  // 255 stands for no scan-line sample; FieldG3DMapper_ResetDrawCalcState uses the same value when
  // the frame stamp is too old.
  m->vcountSample = 255;
  m->propSystem = FieldPropSystem_Create(heap, m, season);
  m->resortMap = ResortMap_Create(heap);
  m->heightEx = HeightEx_CreateTable(MAPPER_HEIGHT_EX_AREAS, heap);
  return m;
}

void FieldG3DMapper_LoadMapTextures(FieldG3DMapper *m, const FieldMapSetup *setup, const u8 *) {
  m->mapTextures = nullptr;
  // Shared textures exist in texture mode 1 alone. In other modes the pointer stays null, and the
  // binding in FieldG3DMapper_CreateMap is skipped.
  if (setup->texMode != 1) return;
  if (setup->texSetId >= QJL_ArcSysGetDataMax(setup->texArcId)) {
    std::fprintf(stderr, "qzport: map texture set %u is not in archive %u; the map has none\n", setup->texSetId,
                 setup->texArcId);
    return;
  }
  m->mapTextures = QJL_G3DSysReadArcSysResource(setup->texArcId, setup->texSetId);
  // Once uploaded, the texel data in main memory can go, while the resource itself is kept for
  // binding to the blocks.
  if (m->mapTextures) QJL_G3DResUploadAndReleaseTexData(m->mapTextures);
}

void FieldG3DMapper_FreeMapTextures(FieldG3DMapper *m) {
  if (!m->mapTextures) return;
  // Releases the texture data through the resource, so it has to come before the resource is
  // freed.
  QJL_G3DResFreeTexData(m->mapTextures);
  QJL_G3DResFree(m->mapTextures);
  m->mapTextures = nullptr;
}

// animIds[0] names the SRT animation and animIds[1] the pattern animation, with -1 for none. If
// both are -1 the result is null, and the slots run without an animator.
FieldTerrainAnimator *FieldG3DMapper_CreateTerrainAnimator(u32 chunkCount, QJL_G3DRes *mapTextures,
                                                           const s32 *animIds, HeapID heap) {
  // A shared work record, filled afresh on each call. A member ID is written only along with its
  // flag, so without the flag it may still hold an earlier map's value.
  GndAnimeWork &w = GND_ANIME_WK;
  w.flags = 0;
  if (animIds[0] != -1) {
    w.flags |= SRT_PRESENT;
    w.srtMember = (u32)animIds[0];
  }
  if (animIds[1] != -1) {
    w.flags |= PAT_PRESENT;
    w.patMember = (u32)animIds[1];
  }
  w.chunkCount = chunkCount;
  return w.flags ? FieldTerrainAnimator_Create(&w, mapTextures, heap) : nullptr;
}

// The order matters: the sizes settle the pattern and the slot count, the textures are needed by
// the animator, and the animator by the slot contexts. No block is assigned yet; that happens in
// the first update.
void FieldG3DMapper_CreateMap(FieldG3DMapper *m, const FieldMapSetup *setup, const u8 *luminanceTable) {
  const HeapID heap = m->heapId;
  m->blockWidth = setup->chunkSize;
  m->heightStep = (FX_fx32)setup->layerHeight;
  m->arcId = setup->arcId;
  m->matrixWidth = setup->width;
  m->matrixHeight = setup->height;
  m->chunkIdCount = setup->chunkCount;
  // The list is borrowed, not copied. FieldG3DMapper_AppendMatrix writes the joined matrix back
  // through this pointer, so the memory must be writable, outlive the map and have room for the
  // larger matrix. FieldG3DMapper_FreeMap just drops the pointer.
  m->chunkIds = setup->chunkIds;
  m->pattern = setup->kind;
  m->loadWidth = (u8)setup->windowWidth;
  m->loadHeight = (u8)setup->windowDepth;
  m->earlyAllowance = setup->earlyDraw;
  m->chunkCount = (u16)(m->loadWidth * m->loadHeight);
  // Starting at the full slot count makes the first split assume a complete last picture, so its
  // limit equals earlyAllowance.
  m->drawnLastPicture = m->drawnThisPicture = (u8)m->chunkCount;
  m->texMode = setup->texMode;
  // The layer pattern needs a slot for each block. With 12 blocks and 9 slots the map falls back
  // to the moving window.
  if (m->pattern == MAPPER_PATTERN_LAYERS && m->chunkIdCount > m->chunkCount) m->pattern = MAPPER_PATTERN_WINDOW;
  // The same fallback where two full layers do not fit: 9 slots allow at most 4 cells per layer.
  if (m->pattern == MAPPER_PATTERN_TWO_LAYERS && (u32)m->matrixWidth * m->matrixHeight > m->chunkCount / 2u)
    m->pattern = MAPPER_PATTERN_WINDOW;
  FieldG3DMapper_LoadMapTextures(m, setup, luminanceTable);
  const s32 anims[2] = {setup->srtAnmId, setup->patAnmId};
  m->terrainAnimator = FieldG3DMapper_CreateTerrainAnimator(m->chunkCount, m->mapTextures, anims, heap);
  // At least one element is allocated, so a map without slots still gets real arrays.
  const u32 n = m->chunkCount ? m->chunkCount : 1;
  m->handles = (FieldChunkHandle *)QJL_HeapAllocate(heap, sizeof(FieldChunkHandle) * n, TRUE, __FILE_NAME__, __LINE__);
  m->newLocators =
      (FieldChunkLocator *)QJL_HeapAllocate(heap, sizeof(FieldChunkLocator) * n, TRUE, __FILE_NAME__, __LINE__);
  // One byte per slot, holding a slot index or MAPPER_DRAW_NONE.
  m->drawOrder = (u8 *)QJL_HeapAllocate(heap, n, TRUE, __FILE_NAME__, __LINE__);
  for (u32 i = 0; i < m->chunkCount; i++) {
    FieldChunkHandle &h = m->handles[i];
    FieldChunkLocator_Disable(&h.locator);
    FieldChunkContext_Init(&h.context, m, i, heap);
    const FieldChunkParams p = {setup->bufferSize, 0, FIELD_CHUNK_VTABLES, &h.context, FIELD_CHUNK_STREAM_STEP,
                                FIELD_CHUNK_PROP_SLOTS};
    h.chunk = FieldChunk_Create(&p, heap);
    FieldChunk_BindArc(h.chunk, m->arcId, heap);
    if (m->mapTextures) FieldChunk_BindMapTextures(h.chunk, m->mapTextures);
    if (m->propSystem) FieldChunk_BindPropResInstanceBank(h.chunk, FieldPropSystem_GetResBank(m->propSystem));
  }
}

void FieldG3DMapper_ReleaseGroundAnimeSlot(FieldChunkHandle *handle) { FieldChunkContext_FreeAnimator(&handle->context); }

// Takes down one map and leaves the mapper ready for another FieldG3DMapper_CreateMap. The props
// system, resort map and height areas survive.
void FieldG3DMapper_FreeMap(FieldG3DMapper *m) {
  PortMap_RomForget(m);
  for (u32 i = 0; m->handles && i < m->chunkCount; i++) {
    FieldChunkHandle &h = m->handles[i];
    // The prop system's holders point into the chunk: they go first.
    if (m->propSystem) FieldPropSystem_UnlinkChunk(m->propSystem, h.chunk);
    FieldChunk_UnbindPropResInstanceBank(h.chunk);
    FieldChunk_UnbindMapTextures(h.chunk);
    FieldChunk_UnbindArc(h.chunk);
    FieldChunk_Free(h.chunk);
    // Clears a flag inside the terrain animator, which is why the animator is freed only after
    // this loop.
    FieldG3DMapper_ReleaseGroundAnimeSlot(&h);
  }
  QJL_HeapFree(m->handles);
  QJL_HeapFree(m->newLocators);
  QJL_HeapFree(m->drawOrder);
  m->handles = nullptr;
  m->newLocators = nullptr;
  m->drawOrder = nullptr;
  m->chunkCount = 0;
  m->chunkIds = nullptr;
  if (m->terrainAnimator) FieldTerrainAnimator_Free(m->terrainAnimator);
  m->terrainAnimator = nullptr;
  // The textures go last, once the blocks bound to them and the animator built with them are gone.
  FieldG3DMapper_FreeMapTextures(m);
}

void FieldG3DMapper_Free(FieldG3DMapper *m) {
  HeightEx_FreeTable(m->heightEx);
  // Has to run while the prop system still exists, since it unlinks the blocks from it.
  FieldG3DMapper_FreeMap(m);
  if (m->resortMap) ResortMap_Free(m->resortMap);
  if (m->propSystem) FieldPropSystem_Free(m->propSystem);
  QJL_HeapFree(m);
}

// Stores the position only; slots move at the next update.
void FieldG3DMapper_SetPlayerPos(FieldG3DMapper *m, const VEC_Vec *pos) { m->playerPos = *pos; }

// --------------------------------------------------------- the load area

s32 FieldG3DMapper_GetWindowStartOdd(FX_fx32 pos, FX_fx32 blockWidth, u32 n) {
  return Div(pos, blockWidth) - (s32)(n / 2);
}

// With 2 cells and the player in column 5, the left half gives columns 4 and 5, the right half 5
// and 6. The exact middle counts as the right half.
s32 FieldG3DMapper_GetWindowStartEven(FX_fx32 pos, FX_fx32 blockWidth, u32 n) {
  return FieldG3DMapper_GetWindowStartOdd(pos, blockWidth, n) + (Mod(pos, blockWidth) >= blockWidth / 2 ? 1 : 0);
}

s32 FieldG3DMapper_CalcChunkLoadAreaStart(u32 n, FX_fx32 blockWidth, FX_fx32 pos) {
  // The fixed-point quotient is shifted down, which rounds toward minus infinity: a quarter block
  // left of the origin gives -1, where Div would give 0. The wrapping map needs this, because
  // negative columns are ordinary there.
  const s32 q = blockWidth ? FX_Div(pos, blockWidth) >> 12 : pos >> 12;
  // Adds one for an even window past the middle of the block. Unlike the plain even window, the
  // exact middle does not move it.
  return q - (s32)(n / 2) + (!(n & 1) && Mod(pos, blockWidth) > blockWidth / 2 ? 1 : 0);
}

void FieldG3DMapper_GenerateLocators(FieldG3DMapper *m) {
  // The placement functions may leave locators untouched, so last update's cells have to be
  // cleared first.
  for (u32 i = 0; i < m->chunkCount; i++) FieldChunkLocator_Disable(&m->newLocators[i]);
  switch (m->pattern) {
    case MAPPER_PATTERN_LAYERS: PlaceLayers(m); break;
    case MAPPER_PATTERN_WRAP: PlaceWrapping(m); break;
    case MAPPER_PATTERN_TWO_LAYERS: PlaceTwoLayers(m); break;
    // An unknown pattern value is treated as the moving window.
    default: PlaceWindow(m); break;
  }
}

// Moves the slots to a new set of cells with as little loading as possible. Slots whose cell is
// still wanted keep their block, the others are emptied, and the cells left over go to free slots.
// If the window goes from cells 4, 5, 6 to 5, 6, 7, the slots of 5 and 6 stay and the one of 4
// loads 7. The fresh list is consumed on the way.
BOOL FieldG3DMapper_UpdateChunkLoad(FieldG3DMapper *m, FieldChunkLocator *fresh) {
  for (u32 i = 0; i < m->chunkCount; i++) {
    FieldChunkHandle &h = m->handles[i];
    if (!FieldChunkLocator_IsActive(&h.locator)) continue;
    u32 j = 0;
    while (j < m->chunkCount && fresh[j].cell != h.locator.cell) j++;
    if (j < m->chunkCount) {
      // The position is renewed even for a kept cell, because a wrapping map can show the same
      // cell at another place.
      FieldChunk_SetWorldPos(h.chunk, &fresh[j].pos);
      h.locator.pos = fresh[j].pos;
      // Taking the entry off the list stops the second loop from loading it again. It also lets a
      // cell that a wrapping window lists twice occupy two slots.
      FieldChunkLocator_Disable(&fresh[j]);
    } else {
      FieldChunkLocator_Disable(&h.locator);
      FieldChunk_SetActive(h.chunk, FALSE);
      // Props linked to the old block are released before the slot is reused.
      if (m->propSystem) FieldPropSystem_UnlinkChunk(m->propSystem, h.chunk);
      FieldG3DMapper_ReleaseGroundAnimeSlot(&h);
      FieldChunk_Disable(h.chunk);
    }
  }
  BOOL assigned = FALSE;
  for (u32 j = 0; j < m->chunkCount; j++) {
    if (!FieldChunkLocator_IsActive(&fresh[j])) continue;
    u32 i = 0;
    while (i < m->chunkCount && FieldChunkLocator_IsActive(&m->handles[i].locator)) i++;
    if (i == m->chunkCount) break;
    FieldChunkHandle &h = m->handles[i];
    // A cell outside the ID list counts as empty, the same as a stored NO_CELL.
    const u32 id = fresh[j].cell < m->chunkIdCount ? m->chunkIds[fresh[j].cell] : NO_CELL;
    if (id != NO_CELL) {
      FieldChunk_ChangeDatID(h.chunk, id);
      FieldChunk_SetWorldPos(h.chunk, &fresh[j].pos);
      FieldChunk_SetActive(h.chunk, TRUE);
    }
    // An empty cell takes a slot too, without a load or activation. Its active locator lets the
    // next update recognise it as already handled.
    h.locator = fresh[j];
    assigned = TRUE;
  }
  return assigned;
}

// Loads the whole area before it returns, for moments when the map must be complete at once. It
// leaves the draw order and budget alone; those are made in FieldG3DMapper_Update.
void FieldG3DMapper_UpdateSync(FieldG3DMapper *m) {
  if (!m->chunkIds) return;
  FieldG3DMapper_GenerateLocators(m);
  FieldG3DMapper_UpdateChunkLoad(m, m->newLocators);
  for (u32 i = 0; i < m->chunkCount; i++) FieldChunk_LoadFullSync(m->handles[i].chunk);
  UpdateCurrentCell(m);
}

// One step of streaming and of draw planning. The draw state is reset before the loop that fills
// it, and the split is made once the list is complete. Returns TRUE if a slot was at the start of
// a load.
BOOL FieldG3DMapper_Update(FieldG3DMapper *m) {
  if (!m->chunkIds) return FALSE;
  FieldG3DMapper_GenerateLocators(m);
  FieldG3DMapper_UpdateChunkLoad(m, m->newLocators);
  FieldG3DMapper_ResetDrawCalcState(m);
  BOOL started = FALSE;
  for (u32 i = 0; i < m->chunkCount; i++) {
    FieldChunk *c = m->handles[i].chunk;
    // Read before the loader runs, since the update can move the state on.
    if (FieldChunk_GetLoaderHandle(c)->state == FIELD_CHUNK_LOAD_START) started = TRUE;
    FieldChunk_CallLoaderUpdate(c);
    FieldG3DMapper_AddDrawableChunk(m, c, i);
  }
  FieldG3DMapper_CalcRenderPassSplit(m);
  UpdateCurrentCell(m);
  if (m->propSystem) FieldPropSystem_Update(m->propSystem);
  if (m->terrainAnimator) FieldTerrainAnimator_Update(m->terrainAnimator);
  return started;
}

void FieldG3DMapper_StampFrame(FieldG3DMapper *m) { m->frameStamp = (s32)OS_GetVBlankCount(); }

// Advances the loaders without re-assigning slots, then stamps the frame. The next reset compares
// this stamp with the VBlank count to decide whether its scan-line reading is usable.
void FieldG3DMapper_CallAllLoaderUpdate(FieldG3DMapper *m) {
  if (!m->chunkIds) return;
  for (u32 i = 0; i < m->chunkCount; i++) FieldChunk_CallLoaderUpdate(m->handles[i].chunk);
  FieldG3DMapper_StampFrame(m);
}

// Widens the map by joining another matrix of equal height on its right side. The checks come
// before any change, so on FALSE the mapper is untouched.
BOOL FieldG3DMapper_AppendMatrix(Field *field, FieldG3DMapper *m, MapMatrix *matrix) {
  const u32 oldWidth = m->matrixWidth, addWidth = GetMapMatrixWidth(matrix), height = m->matrixHeight;
  const u32 width = oldWidth + addWidth;
  if (GetMapMatrixHeight(matrix) != height || width * height > MAP_MATRIX_MAX_CELLS || width > MAP_MATRIX_MAX_SIDE ||
      height > MAP_MATRIX_MAX_SIDE || !m->chunkIds)
    return FALSE;
  // Wider rows change where each row starts, so joining in place would overwrite IDs not yet
  // moved. Rows "a b" and "c d" with added columns "e" and "f" become a b e c d f in this
  // temporary buffer, which is then copied back.
  u32 *combined = (u32 *)QJL_HeapAllocate((HeapID)(m->heapId | HEAPID_TAIL), 4 * MAP_MATRIX_MAX_CELLS, TRUE,
                                          __FILE_NAME__, __LINE__);
  const u32 *added = GetMapMatrixChunkIDs(matrix);
  for (u32 row = 0; row < height; row++) {
    std::memcpy(combined + row * width, m->chunkIds + row * oldWidth, 4 * oldWidth);
    std::memcpy(combined + row * width + oldWidth, added + row * addWidth, 4 * addWidth);
  }
  std::memcpy(m->chunkIds, combined, 4 * width * height);
  QJL_HeapFree(combined);
  // Cells are numbered by row, so old numbers must follow the new width. Going from width 2 to 3,
  // cell 3 is column 1 of row 1 and becomes 1 + 3 * 1 = 4. Without this, the next update would
  // match loaded blocks to the wrong cells.
  const auto reindex = [&](u32 cell) { return cell == NO_CELL ? cell : UMod(cell, oldWidth) + width * UDiv(cell, oldWidth); };
  m->currentCell = reindex(m->currentCell);
  for (u32 i = 0; i < m->chunkCount; i++)
    if (FieldChunkLocator_IsActive(&m->handles[i].locator))
      m->handles[i].locator.cell = reindex(m->handles[i].locator.cell);
  m->matrixWidth = (u16)width;
  m->chunkIdCount = width * height;
  // Keeps the game's saved matrix size in step. Without a field, only the mapper changes.
  if (field) MapMatrix_SetSize(GetMapMatrixSystem(GSYS_GetGameData(Field_GetGameSystem(field))), width, height);
  return TRUE;
}

// Finds the active block under the player. Slot 0 is also the answer when none contains the
// player, so the result alone does not prove a match.
u32 FieldG3DMapper_GetBasePosChunkHandleIdx(FieldG3DMapper *m) {
  for (u32 i = 0; m->handles && i < m->chunkCount; i++) {
    FieldChunk *c = m->handles[i].chunk;
    if (FieldChunk_IsActive(c) && Contains(m, c, &m->playerPos)) return i;
  }
  return 0;
}

FieldPropSystem *FieldG3DMapper_GetBMSystem(FieldG3DMapper *m) { return m->propSystem; }
ResortMap *FieldG3DMapper_GetVisitorTown(FieldG3DMapper *m) { return m->resortMap; }
void FieldG3DMapper_SetupVisitorTown(FieldG3DMapper *m, CityState *town, BOOL linked) {
  if (m->resortMap) ResortMap_Setup(m->resortMap, town, linked, m->heapId);
}
HeightExTable *FieldG3DMapper_GetHeightEx(FieldG3DMapper *m) { return m->heightEx; }
// The offset takes effect during drawing only; terrain queries go on using the unshifted block
// positions.
void FieldG3DMapper_SetOriginOffset(FieldG3DMapper *m, const VEC_Vec *offset) { m->originOffset = *offset; }
void FieldG3DMapper_GetOriginOffset(FieldG3DMapper *m, VEC_Vec *out) { *out = m->originOffset; }

// ------------------------------------------------------------- draw order

void FieldG3DMapper_ResetDrawCalcState(FieldG3DMapper *m) {
  std::memset(m->drawOrder, MAPPER_DRAW_NONE, m->chunkCount);
  m->drawableCount = 0;
  // The number of blocks really drawn in the last picture has to be saved before the counter
  // restarts, because the split is based on it.
  m->drawnLastPicture = m->drawnThisPicture;
  m->drawnThisPicture = 0;
  m->earlyCount = 0;
  // Unsigned subtraction keeps the difference right when the counter wraps. Two or more blanks
  // after the stamp the sample is discarded, and the zero budget leaves no room for block data in
  // the early pass.
  if ((s32)(OS_GetVBlankCount() - (u32)m->frameStamp) < 2) {
    const s32 v = GX_GetVCount();
    m->vcountSample = (u8)v;
    m->dataBudget = v > 192 || v <= 10 ? (s32)BUDGET_BLANK : (s32)BUDGET_BASE - (s32)BUDGET_PER_LINE * v;
  } else {
    m->vcountSample = 255;
    m->dataBudget = 0;
  }
}

// Inserts a slot into the draw list, which stays sorted as it grows. With a budget of 60 and
// lengths 20, 80, 50 arriving in turn, the list ends as 50, 20, 80. Inactive blocks are left out.
void FieldG3DMapper_AddDrawableChunk(FieldG3DMapper *m, FieldChunk *chunk, u32 slot) {
  if (!FieldChunk_IsActive(chunk) || m->drawableCount >= m->chunkCount) return;
  const s64 length = FieldChunk_GetRawDataLength(chunk), budget = m->dataBudget;
  u32 at = m->drawableCount;
  // Blocks that fit come first, largest first; those too large keep their order after them.
  if (length <= budget) {
    while (at > 0) {
      const s64 p = FieldChunk_GetRawDataLength(m->handles[m->drawOrder[at - 1]].chunk);
      // Stops behind a fitting block of the same or larger size, so equal lengths keep their order
      // of arrival.
      if (p <= budget && p >= length) break;
      m->drawOrder[at] = m->drawOrder[at - 1];
      at--;
    }
  }
  m->drawOrder[at] = (u8)slot;
  m->drawableCount++;
}

// Decides how many blocks from the head of the list pass 0 draws. Blocks missing from the last
// picture reduce the number: with 9 slots and an allowance of 4, a full picture permits 4, one
// with 6 drawn permits 1, and 5 or fewer permit none.
void FieldG3DMapper_CalcRenderPassSplit(FieldG3DMapper *m) {
  const s32 limit = (s32)m->drawnLastPicture + m->earlyAllowance - (s32)m->chunkCount;
  m->earlyCount = 0;
  s64 sum = 0;
  for (s32 k = 0; k < limit && k < (s32)m->chunkCount; k++) {
    const u8 e = m->drawOrder[k];
    if (e == MAPPER_DRAW_NONE) break;
    sum += FieldChunk_GetRawDataLength(m->handles[e].chunk);
    // The running total must stay within the budget. For lengths 50, 20, 80 and a budget of 60,
    // the first fits and 70 is too much, so one block is drawn early.
    if (sum > m->dataBudget) break;
    m->earlyCount++;
  }
}

// Splits the list at earlyCount, so a listed position belongs to exactly one of the two passes.
// The slot is meaningful to the caller only when the result is TRUE.
BOOL FieldG3DMapper_CheckChunkDraw(FieldG3DMapper *m, u32 position, u32 pass, u32 *outSlot) {
  if (position >= m->chunkCount) return FALSE;
  const u8 e = m->drawOrder[position];
  *outSlot = e;
  if (e == MAPPER_DRAW_NONE) return FALSE;
  return pass == 0 ? position < m->earlyCount : position >= m->earlyCount;
}

void FieldG3D_RenderFieldmap(FieldG3DMapper *m, const QJL_G3DCamera *camera, u32 pass) {
  if (!m->handles || (pass == 0 && m->earlyAllowance == 0)) return;
  for (u32 k = 0; k < m->chunkCount; k++) {
    u32 slot;
    if (!FieldG3DMapper_CheckChunkDraw(m, k, pass, &slot)) continue;
    FieldChunk *c = m->handles[slot].chunk;
    VEC_Vec at, shifted;
    FieldChunk_GetWorldPos(c, &at);
    VEC_Add(&at, &m->originOffset, &shifted);
    // The origin offset is applied just for the draw call. The true position is restored at once,
    // because Contains and the terrain queries read it.
    FieldChunk_SetWorldPos(c, &shifted);
    const BOOL drawn = FieldChunk_Draw(c, camera);
    FieldChunk_SetWorldPos(c, &at);
    // Counts over both passes; the total steers the next split.
    if (drawn && m->drawnThisPicture < m->chunkCount) m->drawnThisPicture++;
  }
  // Props wait for pass 1 and are thus drawn once per picture, after the blocks.
  if (pass == 1 && m->propSystem) FieldPropSystem_DrawAllHandles(m->propSystem);
}

// ------------------------------------------------------------------ terrain

void ClearMapTerrainBuf(MapTerrainBuf *s) { std::memset(s, 0, sizeof *s); }

void ClearMapTerrainSamplerOutput(MapTerrainSamplerOutput *o) { std::memset(o, 0, sizeof *o); }

// Adds the extra height areas at this tile to the samples taken from the blocks, until the output
// is full. Their ground is flat, so the normal is 1.0 straight up.
void FieldG3DMapper_AppendHeightExHits(FieldG3DMapper *m, const VEC_Vec *pos, MapTerrainSamplerOutput *out) {
  // From fixed-point position to tile numbers: 0x28000 is 40.0 and gives tile 2.
  const s32 x = pos->x / (s32)TILE_FX, z = pos->z / (s32)TILE_FX;
  for (u32 i = 0; i < HeightEx_GetAreaCount(m->heightEx) && out->count < MAP_TERRAIN_MAX_SAMPLES; i++) {
    if (!HeightEx_IsPointInAreaAt(x, z, m->heightEx, i)) continue;
    MapTerrainBuf &s = out->samples[out->count++];
    s.normal = VEC_Fx16{0, 4096, 0};
    s.attr = HeightEx_GetAreaAttr(i, m->heightEx);
    s.height = HeightEx_GetAreaHeight(i, m->heightEx);
  }
}

// Gathers the ground at a point from the blocks under it and the extra areas. Several samples are
// normal where layers or bridges overlap. Without a map it returns before clearing the output.
BOOL FieldG3DMapper_GetTerrainAll(FieldG3DMapper *m, const VEC_Vec *pos, MapTerrainSamplerOutput *out) {
  if (!m->chunkIds) return FALSE;
  ClearMapTerrainSamplerOutput(out);
  for (u32 i = 0; i < m->chunkCount; i++) {
    FieldChunk *c = m->handles[i].chunk;
    if (!FieldChunk_IsActive(c) || !Contains(m, c, pos)) continue;
    MapTerrainSamplerOutput a;
    FieldChunk_GetTerrain(&a, c, pos, m->blockWidth);
    if (!a.count) continue;
    // Blocks may fill the list only up to one short of its size, which keeps an entry free for an
    // extra height area. A block whose samples would go beyond that ends the search.
    if (out->count + a.count > MAP_TERRAIN_MAX_SAMPLES - 1) break;
    std::memcpy(&out->samples[out->count], a.samples, sizeof(MapTerrainBuf) * a.count);
    out->count += a.count;
  }
  FieldG3DMapper_AppendHeightExHits(m, pos, out);
  return out->count != 0;
}

// Reduces the candidates to the ground nearest in height to the given position. At height 30,
// samples at 0 and 40 have gaps of 30 and 10, so the second is taken.
BOOL FieldG3DMapper_GetTerrain(FieldG3DMapper *m, const VEC_Vec *pos, MapTerrainBuf *sample) {
  ClearMapTerrainBuf(sample);
  MapTerrainSamplerOutput a;
  if (!FieldG3DMapper_GetTerrainAll(m, pos, &a)) return FALSE;
  u32 chosen = 0;
  if (a.count > 1) {
    // Gaps of 4095.0 or more are not considered. If no sample qualifies, chosen stays 0 and the
    // first is returned; a single sample is taken without these tests.
    s64 limit = CHOICE_LIMIT;
    for (u32 i = 0; i < a.count; i++) {
      if (!MapTile_IsValid(a.samples[i].attr)) continue;
      s64 gap = (s64)a.samples[i].height - pos->y;
      if (gap < 0) gap = -gap;
      // Strictly smaller, so of two equal gaps the earlier sample stays.
      if (gap < limit) {
        limit = gap;
        chosen = i;
      }
    }
  }
  *sample = a.samples[chosen];
  return TRUE;
}

// Reads the base layer of one given slot. It returns TRUE on both paths, even for a slot out of
// range, and writes the sample only when ground was found. Callers must preset it, and must not
// expect the normal to be filled in.
BOOL FieldG3DMapper_GetChunkHandleTerrain(FieldG3DMapper *m, u32 slot, const VEC_Vec *pos, MapTerrainBuf *sample) {
  if (!m->handles || slot >= m->chunkCount) return TRUE;
  MapTerrainSamplerOutput a;
  FieldChunk_GetTerrainBaseLayer(&a, m->handles[slot].chunk, pos, m->blockWidth);
  if (a.count) {
    sample->attr = a.samples[0].attr;
    sample->height = a.samples[0].height;
  }
  return TRUE;
}

// Tells whether a terrain query on this slot can be answered yet: the block has to be active and
// its terrain data ready.
BOOL FieldG3DMapper_CheckChunkHandleTerrainReady(FieldG3DMapper *m, u32 slot) {
  if (!m->chunkIds || slot >= m->chunkCount) return FALSE;
  FieldChunk *c = m->handles[slot].chunk;
  return FieldChunk_IsActive(c) && FieldChunk_IsTerrainReady(c);
}

// Without a map every position is outside; on a wrapping map none is. Otherwise the far edges
// count as outside, and the extents are computed in 64 bits so that a large matrix cannot overflow
// them.
BOOL FieldG3DMapper_IsPosOutOfBounds(FieldG3DMapper *m, const VEC_Vec *pos) {
  if (!m->chunkIds) return TRUE;
  if (m->pattern == MAPPER_PATTERN_WRAP) return FALSE;
  const s64 w = (s64)m->matrixWidth * m->blockWidth, d = (s64)m->matrixHeight * m->blockWidth;
  return !(pos->x >= 0 && pos->x < w && pos->z >= 0 && pos->z < d);
}

}  // namespace QZ_NS
