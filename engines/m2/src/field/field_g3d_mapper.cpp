// The 3D field map: the window of chunk slots that follows the player, the
// reassignment of slots as cells enter and leave it, the per-frame draw
// order against the scan-line budget, and the ground across chunks and the
// extra height areas. Sizes come from the ROM's map configuration or the
// matrix, so every division by them takes the handheld's rule for zero.
#include "m2/field_g3d_mapper.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "m2/area_data.h"
#include "m2/dide_dovuvi.h"
#include "m2/field_status.h"
#include "m2/game_data.h"
#include "m2/field_light.h"
#include "m2/field_prop.h"
#include "m2/field_terrain_anim.h"
#include "m2/map_matrix.h"
#include "m2/map_tile.h"
#include "m2/pilot_map.h"
#include "m2/zone_data.h"
#include "os/os_tick.h"

namespace QZ_NS {

// Keeps a fixed set of chunk slots filled with the map cells around the player and decides when
// each chunk is drawn. An update turns the player position into a list of wanted cells, keeps
// slots whose cell is still wanted, and hands the freed ones to new cells. It then advances the
// loaders, sorts the drawable chunks by how well they fit the budget, and marks how many the first
// pass may take. Drawing feeds back: the number drawn in one frame limits the next frame's first
// pass. Terrain queries search the same slots, so they only know ground that is currently held.
QZ_MACHDATA MapConfig MAP_CONFIGS[MAP_CONFIG_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_g3d_mapper_MAP_CONFIGS", MAP_CONFIGS, "s32,u32,u16*2,u32*2,u16*2,u32,ptr,u32*6,u8,ptr,u32*2")

enum : u32 { BUDGET_TOP = 61440, BUDGET_BASE = 71680, BUDGET_PER_LINE = 1024, TILE_FX = 0x10000 };

// The helper packs the quotient in the low 32 bits and the remainder in the high 32 bits; Mod
// takes the other half.
static s32 Div(s32 a, s32 b) { return (s32)(u32)_s32_div_f(a, b); }
static s32 Mod(s32 a, s32 b) { return (s32)(u32)(_s32_div_f(a, b) >> 32); }
// Rounds down where Div cuts toward zero. For -5 and 4 the quotient is -1 and the remainder -1;
// the signs of remainder and divisor differ, so the result is -2, and FloorMod then gives 3.
static s32 FloorDiv(s32 a, s32 b) {
  const s32 q = Div(a, b), r = Mod(a, b);
  return r != 0 && ((r < 0) != (b < 0)) ? q - 1 : q;
}
static s32 FloorMod(s32 a, s32 b) { return a - FloorDiv(a, b) * b; }
static u32 UDiv(u32 a, u32 b) { return (u32)_u32_div_f(a, b); }
static u32 UMod(u32 a, u32 b) { return (u32)(_u32_div_f(a, b) >> 32); }

// ------------------------------------------------------------ configuration

u32 GetZoneMapType2(u32 zone) { return GetZoneMapType(zone); }

// The result is never null: a type past the table is logged and gets row 0.
const MapConfig *GetZoneMapConfig(u32 zone) {
  const u32 type = GetZoneMapType2(zone);
  if (type < MAP_CONFIG_ROWS) return &MAP_CONFIGS[type];
  std::fprintf(stderr, "qzport: zone %u has map type %u, past the %u map configurations; using the first\n", zone,
               type, (u32)MAP_CONFIG_ROWS);
  return &MAP_CONFIGS[0];
}

u32 GetFieldmapZoneHeapSize(u32 zone) { return GetZoneMapConfig(zone)->heapSize; }

// Fills out from a copy of the configuration row, so the overrides below leave the shared table
// alone. Without a matrix the row's own size and chunk list stand, and without an area its
// animation IDs do.
void SetupLoadZoneMapTypeData(u32 zone, AreaData *area, FieldMapSetup *out, MapMatrix *matrix) {
  const MapConfig &c = *GetZoneMapConfig(zone);
  *out = c.setup;
  if (c.fromMatrix && matrix) {
    out->width = GetMapMatrixWidth(matrix);
    out->height = GetMapMatrixHeight(matrix);
    out->chunkCount = GetMapMatrixChunkIDCount(matrix);
    // Only the pointer is passed on, and the mapper keeps it too, so the matrix's list has to
    // outlive the map.
    out->chunkIds = GetMapMatrixChunkIDs(matrix);
  }
  out->texMode = 1;
  out->texArcId = MAPPER_MAP_TEXTURE_ARC;
  if (area) {
    out->texSetId = AreaData_GetTexSetID(area);
    out->srtAnmId = AreaData_GetSRTAnmID(area);
    out->patAnmId = AreaData_GetPatAnmID(area);
  }
}

// ---------------------------------------------------------- small records

BOOL FieldChunkContext_HasAnimator(const FieldChunkContext *c) { return c->srtState != nullptr; }
FieldTerrainSRTAnimatorChunkState *FieldChunkContext_GetSRTAnimatorState(const FieldChunkContext *c) {
  return c->srtState;
}
FieldPropSystem *FieldChunkContext_GetPropSystem(const FieldChunkContext *c) { return c->propSystem; }
ResortMapCreate *FieldChunkContext_GetResortMap(const FieldChunkContext *c) { return c->resortMap; }
u32 FieldChunkContext_GetChunkIndex(const FieldChunkContext *c) { return c->chunkIndex; }
s16 FieldChunkContext_GetHeapID(const FieldChunkContext *c) { return c->heapId; }

// An index of -1 marks a locator that names no cell, and it is the only thing IsActive looks at.
void FieldChunkLocator_Disable(FieldChunkLocator *l) {
  l->chunkIndex = -1;
  l->pos = VEC_Vec{0, 0, 0};
}
void FieldChunkLocator_SetChunkID(FieldChunkLocator *l, s32 chunkIndex) { l->chunkIndex = chunkIndex; }
void FieldChunkLocator_SetPos(FieldChunkLocator *l, const VEC_Vec *pos) { l->pos = *pos; }
BOOL FieldChunkLocator_IsActive(const FieldChunkLocator *l) { return l->chunkIndex != -1; }
s32 FieldChunkLocator_GetChunkID(const FieldChunkLocator *l) { return l->chunkIndex; }
void FieldChunkLocator_GetPos(const FieldChunkLocator *l, VEC_Vec *out) { *out = l->pos; }

// ------------------------------------------------------------------- life

FieldG3DMapper *FieldG3DMapper_Create(HeapID heap, u32 season) {
  FieldG3DMapper *m = (FieldG3DMapper *)QJL_HeapAlloc(heap, sizeof(FieldG3DMapper), TRUE);
  m->heapId = (s16)heap;
  m->kind = MAPPER_KIND_WINDOW;
  m->arcId = 0xFFFFFFFF;
  // The same value ResetDrawCalcState stores when a frame gets no budget.
  m->budgetLine = 255;
  // These helpers belong to the mapper, not to one map: they survive FreeMap, and each slot made
  // by CreateMap points at them.
  m->propSystem = FieldPropSystem_Create(heap, m, season);
  m->kzrt = FieldKZRT_Create(heap);
  m->resortMap = ResortMapCreate_Create(heap);
  m->heightEx = HeightEx_CreateTable(MAPPER_HEIGHT_EX_AREAS, heap);
  return m;
}

// Returns null when the mode is not 1, the ID is past the archive or the read fails. CreateMap
// accepts that and leaves the chunks without shared textures.
static QJL_G3DRes *LoadMapTextures(const FieldMapSetup *setup, FieldColorPostFX *effect) {
  if (setup->texMode != 1) return nullptr;
  if (setup->texSetId >= QJL_ArcSysGetDataMax(setup->texArcId)) {
    std::fprintf(stderr, "qzport: map textures %u are not in archive %u; the map has none\n", setup->texSetId,
                 setup->texArcId);
    return nullptr;
  }
  QJL_G3DRes *res = QJL_G3DSysReadArcSysResource(setup->texArcId, setup->texSetId);
  if (!res) return nullptr;
  // Recolouring has to come before the upload, which also releases the texture data it works on.
  if (effect) FieldColorPostFX_Apply(effect, res);
  QJL_G3DResUploadAndReleaseTexData(res);
  return res;
}

// Starts from the default set-up and switches on what the area has: an ID of -1 means none, and
// having both animations adds flags 0x101. There is one chunk state per slot, so slotCount must be
// set before this runs.
static FieldTerrainAnimator *CreateTerrainAnimator(FieldG3DMapper *m, const FieldMapSetup *setup) {
  FieldTerrainAnimatorSetup a = GND_ANIME_WK;
  if (setup->srtAnmId != -1) {
    a.flags |= 1;
    a.srtMember = (u16)setup->srtAnmId;
  }
  if (setup->patAnmId != -1) {
    a.flags |= 0x100;
    a.patMember = (u16)setup->patAnmId;
  }
  a.chunkCount = m->slotCount;
  return FieldTerrainAnimator_Create(&a, m->areaTextures, (HeapID)m->heapId);
}

// Expects no map to be held, since it overwrites the slot, texture and animator pointers without
// freeing them. FieldG3DMapper_FreeMap is the counterpart.
void FieldG3DMapper_CreateMap(FieldG3DMapper *m, const FieldMapSetup *setup, FieldColorPostFX *colorPostEffect) {
  const HeapID heap = (HeapID)m->heapId;
  m->chunkSize = setup->chunkSize;
  m->layerHeight = (FX_fx32)setup->layerHeight;
  m->arcId = setup->arcId;
  m->width = setup->width;
  m->height = setup->height;
  m->chunkCount = setup->chunkCount;
  m->kind = setup->kind;
  m->chunkIds = setup->chunkIds;
  m->windowWidth = (u8)setup->windowWidth;
  m->windowDepth = (u8)setup->windowDepth;
  m->slotCount = (u16)(m->windowWidth * m->windowDepth);
  m->earlyDraw = setup->earlyDraw;
  // Counting every slot as drawn lets the first frame's split start from the full earlyDraw
  // allowance instead of none.
  m->drawnLastFrame = m->drawnThisFrame = (u8)m->slotCount;
  // Layer mode gives each chunk a slot of its own for good, so a map with more chunks than slots
  // falls back to the moving window.
  if (m->kind == MAPPER_KIND_LAYERS && m->chunkCount > m->slotCount) m->kind = MAPPER_KIND_WINDOW;
  // Each of the two layers needs half the slots. With 9 slots a half is 4, so a 2 by 2 map keeps
  // this mode and a 3 by 2 map becomes a window.
  if (m->kind == MAPPER_KIND_TWO_LAYERS && (u32)m->width * m->height > m->slotCount / 2u) m->kind = MAPPER_KIND_WINDOW;
  m->texMode = setup->texMode;
  m->areaTextures = LoadMapTextures(setup, colorPostEffect);
  m->terrainAnimator = CreateTerrainAnimator(m, setup);

  // At least one element is allocated even for an empty window; slotCount stays 0, so the loops
  // still skip it.
  const u32 n = m->slotCount ? m->slotCount : 1;
  m->slots = (FieldG3DMapperSlot *)QJL_HeapAlloc(heap, sizeof(FieldG3DMapperSlot) * n, TRUE);
  m->newLocators = (FieldChunkLocator *)QJL_HeapAlloc(heap, sizeof(FieldChunkLocator) * n, TRUE);
  m->drawOrder = (u8 *)QJL_HeapAlloc(heap, n, TRUE);
  const FieldChunkLoaderRow *table = FieldChunkAccessor_GetLoaderTable();
  for (u32 i = 0; i < m->slotCount; i++) {
    FieldG3DMapperSlot &s = m->slots[i];
    FieldChunkLocator_Disable(&s.locator);
    // The context is filled before the chunk is created, because the chunk's parameters carry its
    // address. It sits in the slot array, so that address holds until FreeMap.
    s.context = FieldChunkContext{m->terrainAnimator ? FieldTerrainAnimator_GetChunkState(m->terrainAnimator, i)
                                                     : nullptr,
                                  m->propSystem, m->kzrt, m->resortMap, i, m->heapId};
    const FieldChunkParams p = {setup->bufferSize, table, &s.context, FIELD_CHUNK_READ_UNIT,
                                FIELD_CHUNK_PROP_CAPACITY};
    s.chunk = FieldChunk_Create(&p, heap);
    FieldChunk_BindArc(s.chunk, m->arcId, heap);
    if (m->areaTextures) FieldChunk_BindMapTextures(s.chunk, m->areaTextures);
    if (m->propSystem) FieldChunk_BindPropResInstanceBank(s.chunk, FieldPropSystem_GetResBank(m->propSystem));
  }
}

// Marks the slot's texture animation state as no longer in use. Needed both when a cell leaves the
// window and when the map is freed.
static void ReleaseSlotAnimator(FieldG3DMapperSlot &s) {
  if (s.context.srtState) FieldTerrainSRTAnimatorChunkState_ClearUsedFlag(s.context.srtState);
}

void FieldG3DMapper_FreeMap(FieldG3DMapper *m) {
  // The pilot's copies of this map's blocks live in the mapper's heap.
  PortMap_RomForget(m);
  // The test on slots lets FieldG3DMapper_Free come through here when no map was ever created.
  for (u32 i = 0; m->slots && i < m->slotCount; i++) {
    FieldG3DMapperSlot &s = m->slots[i];
    // The prop holders point into the chunk: they go before it does.
    if (m->propSystem) FieldPropSystem_UnlinkChunk(m->propSystem, s.chunk);
    FieldChunk_UnbindPropResInstanceBank(s.chunk);
    FieldChunk_UnbindMapTextures(s.chunk);
    FieldChunk_UnbindArc(s.chunk);
    FieldChunk_Free(s.chunk);
    ReleaseSlotAnimator(s);
  }
  QJL_HeapFree(m->slots);
  QJL_HeapFree(m->newLocators);
  QJL_HeapFree(m->drawOrder);
  m->slots = nullptr;
  m->newLocators = nullptr;
  m->drawOrder = nullptr;
  m->slotCount = 0;
  // With the list gone, the update and terrain calls that test chunkIds turn back at once.
  m->chunkIds = nullptr;
  // The animator goes after the slots, which hold its chunk states, and before the textures it was
  // created with.
  if (m->terrainAnimator) FieldTerrainAnimator_Free(m->terrainAnimator);
  m->terrainAnimator = nullptr;
  if (m->areaTextures) {
    QJL_G3DResFreeTexData(m->areaTextures);
    QJL_G3DResFree(m->areaTextures);
  }
  m->areaTextures = nullptr;
}

// The map is freed before the resort, kzrt and prop systems, because the slot contexts point at
// them.
void FieldG3DMapper_Free(FieldG3DMapper *m) {
  HeightEx_FreeTable(m->heightEx);
  FieldG3DMapper_FreeMap(m);
  ResortMapCreate_Free(m->resortMap);
  FieldKZRT_Free(m->kzrt);
  if (m->propSystem) FieldPropSystem_Free(m->propSystem);
  QJL_HeapFree(m);
}

// Only stores the position; the slots follow it at the next Update or UpdateSync.
void FieldG3DMapper_SetPlayerPos(FieldG3DMapper *m, const VEC_Vec *pos) { m->playerPos = *pos; }

// --------------------------------------------------------- window placement

static void Place(FieldChunkLocator &l, s32 chunkIndex, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  l.chunkIndex = chunkIndex;
  l.pos = VEC_Vec{x, y, z};
}

// The window's first cell along one axis for kind 1.
static s32 WindowStart(FX_fx32 p, FX_fx32 size, u32 span) {
  // An odd span is centred on the player's cell; an even one leans toward the nearer neighbour.
  // With size 100 and p = 260, span 3 starts at 2 - 1 = 1. Span 2 finds 60 past the cell edge,
  // steps to 3 and starts at 2; at p = 230 it would start at 1.
  s32 c = Div(p, size);
  if (!(span & 1) && Mod(p, size) >= size / 2) c++;
  return c - (s32)(span / 2);
}

// The same for the wrapping window, by floor division.
static s32 WrapStart(FX_fx32 p, FX_fx32 size, u32 span) {
  // Rounding down keeps cells the same size across zero: p = -10 with size 100 is cell -1. An
  // exact half does not step on here, so p = 250 with span 2 starts at 1, where WindowStart gives
  // 2.
  s32 c = FloorDiv(p, size);
  if (!(span & 1) && FloorMod(p, size) > size / 2) c++;
  return c - (s32)(span / 2);
}

static void PlaceWindow(FieldG3DMapper *m, FieldChunkLocator *out) {
  const FX_fx32 size = m->chunkSize, h = size / 2;
  const u32 w = m->windowWidth, d = m->windowDepth;
  const s32 c0 = WindowStart(m->playerPos.x, size, w), r0 = WindowStart(m->playerPos.z, size, d);
  for (u32 i = 0; i < d; i++) {
    const s32 r = r0 + (s32)i;
    // Cells off the matrix are skipped, which leaves their locators disabled by GenerateLocators.
    if (r < 0 || r >= m->height) continue;
    for (u32 j = 0; j < w; j++) {
      const s32 c = c0 + (s32)j;
      if (c < 0 || c >= m->width) continue;
      // Cells are numbered row by row: column 3, row 2 in a matrix 10 wide is chunk 23. The
      // position is the cell's centre, hence the added half size.
      Place(out[j + i * w], c + r * m->width, h + c * size, 0, h + r * size);
    }
  }
}

static void PlaceWrapping(FieldG3DMapper *m, FieldChunkLocator *out) {
  const FX_fx32 size = m->chunkSize, h = size / 2;
  const u32 w = m->windowWidth, d = m->windowDepth;
  const s32 c0 = WrapStart(m->playerPos.x, size, w), r0 = WrapStart(m->playerPos.z, size, d);
  for (u32 i = 0; i < d; i++) {
    const s32 r = r0 + (s32)i;
    for (u32 j = 0; j < w; j++) {
      const s32 c = c0 + (s32)j;
      // Only the chunk number wraps, not the position. In a matrix 4 wide, column -1 loads column
      // 3's chunk but places it one cell west of column 0, so the ground runs on without a seam.
      const s32 cell = FloorMod(c, m->width) + FloorMod(r, m->height) * m->width;
      Place(out[j + i * w], cell, h + c * size, 0, h + r * size);
    }
  }
}

// Gives every chunk a fixed slot whatever the player's position. With 4 by 3 cells, chunk 17 is
// layer 1, cell 5, so column 1, row 1.
static void PlaceLayers(FieldG3DMapper *m, FieldChunkLocator *out) {
  const FX_fx32 size = m->chunkSize, h = size / 2;
  const u32 cells = (u32)m->width * m->height;
  for (u32 k = 0; k < m->chunkCount && k < m->slotCount; k++) {
    const u32 layer = UDiv(k, cells), cell = UMod(k, cells);
    const s32 col = (s32)UMod(cell, m->width), row = (s32)UDiv(cell, m->width);
    Place(out[k], (s32)k, h + col * size, (FX_fx32)layer * m->layerHeight, h + row * size);
  }
}

static void PlaceTwoLayers(FieldG3DMapper *m, FieldChunkLocator *out) {
  const FX_fx32 size = m->chunkSize, h = size / 2, lh = m->layerHeight;
  const u32 cells = (u32)m->width * m->height;
  const s32 layer = FloorDiv(m->playerPos.y, lh);
  // The second layer is the one the player is closer to. With a layer height of 100, y = 130 is 30
  // into layer 1 and picks layer 0, while y = 170 picks layer 2; exactly half way picks the lower.
  const s32 other = (u32)(m->playerPos.y - layer * lh) > (u32)lh / 2 ? layer + 1 : layer - 1;
  const s32 layers[2] = {layer, other};
  for (u32 half = 0; half < 2; half++) {
    for (u32 i = 0; i < cells && half * cells + i < m->slotCount; i++) {
      // A layer below 0 turns into a huge unsigned index, so the one test against chunkCount
      // rejects it as well as layers past the top.
      const u32 index = (u32)layers[half] * cells + i;
      const s32 col = (s32)UMod(i, m->width), row = (s32)UDiv(i, m->width);
      Place(out[half * cells + i], index < m->chunkCount ? (s32)index : -1, h + col * size, layers[half] * lh,
            h + row * size);
    }
  }
}

static void GenerateLocators(FieldG3DMapper *m) {
  // The placing functions write only the cells they use, so old entries must be cleared first.
  for (u32 i = 0; i < m->slotCount; i++) FieldChunkLocator_Disable(&m->newLocators[i]);
  switch (m->kind) {
    case MAPPER_KIND_LAYERS: PlaceLayers(m, m->newLocators); break;
    case MAPPER_KIND_WRAP: PlaceWrapping(m, m->newLocators); break;
    case MAPPER_KIND_TWO_LAYERS: PlaceTwoLayers(m, m->newLocators); break;
    default: PlaceWindow(m, m->newLocators); break;
  }
}

// The chunk file of a cell, or -1 past the id list.
static u32 DatIdOf(const FieldG3DMapper *m, s32 chunkIndex) {
  return chunkIndex >= 0 && (u32)chunkIndex < m->chunkCount ? m->chunkIds[chunkIndex] : 0xFFFFFFFF;
}

// Moves the slots to the wanted cells in two passes, using up fresh as it goes. The first keeps or
// releases current slots; the second gives what is left to free slots. Releasing has to come
// first, or the new cells would find no room. Returns TRUE if some slot took a new cell.
BOOL FieldG3DMapper_UpdateChunkLoad(FieldG3DMapper *m, FieldChunkLocator *fresh) {
  for (u32 i = 0; i < m->slotCount; i++) {
    FieldG3DMapperSlot &s = m->slots[i];
    if (!FieldChunkLocator_IsActive(&s.locator)) continue;
    u32 j = 0;
    while (j < m->slotCount && fresh[j].chunkIndex != s.locator.chunkIndex) j++;
    if (j < m->slotCount) {
      // A kept chunk is not loaded again, but its position may change: a wrapped cell can reappear
      // on the other side of the player.
      FieldChunk_SetWorldPos(s.chunk, &fresh[j].pos);
      s.locator.pos = fresh[j].pos;
      // Taken out so the second pass does not load it again. When a wrapping window shows one
      // chunk twice, the next slot holding that chunk then matches the second entry.
      FieldChunkLocator_Disable(&fresh[j]);
    } else {
      FieldChunkLocator_Disable(&s.locator);
      FieldChunk_SetActive(s.chunk, FALSE);
      // Prop holders point into the chunk, so they are cut loose before it is disabled.
      if (m->propSystem) FieldPropSystem_UnlinkChunk(m->propSystem, s.chunk);
      ReleaseSlotAnimator(s);
      FieldChunk_Disable(s.chunk);
    }
  }
  BOOL moved = FALSE;
  for (u32 j = 0; j < m->slotCount; j++) {
    if (!FieldChunkLocator_IsActive(&fresh[j])) continue;
    u32 i = 0;
    while (i < m->slotCount && FieldChunkLocator_IsActive(&m->slots[i].locator)) i++;
    if (i == m->slotCount) break;
    FieldG3DMapperSlot &s = m->slots[i];
    const u32 datId = DatIdOf(m, fresh[j].chunkIndex);
    // A cell without a chunk file still takes the slot, but its chunk is not loaded or activated.
    // The next update then matches it as already held.
    if (datId != 0xFFFFFFFF) {
      FieldChunk_ChangeDatID(s.chunk, datId);
      FieldChunk_SetWorldPos(s.chunk, &fresh[j].pos);
      FieldChunk_SetActive(s.chunk, TRUE);
    }
    s.locator = fresh[j];
    moved = TRUE;
  }
  return moved;
}

// Places the slots and loads every chunk before returning, for when the ground must be there at
// once. It builds no draw order; that is left to FieldG3DMapper_Update.
void FieldG3DMapper_UpdateSync(FieldG3DMapper *m) {
  if (!m->chunkIds) return;
  GenerateLocators(m);
  FieldG3DMapper_UpdateChunkLoad(m, m->newLocators);
  for (u32 i = 0; i < m->slotCount; i++) FieldChunk_LoadFullSync(m->slots[i].chunk);
}

// ------------------------------------------------------------- draw order

void FieldG3DMapper_ResetDrawCalcState(FieldG3DMapper *m) {
  std::memset(m->drawOrder, MAPPER_DRAW_NONE, m->slotCount);
  m->drawableCount = 0;
  m->drawnLastFrame = m->drawnThisFrame;
  m->drawnThisFrame = 0;
  m->phase1Count = 0;
  // A budget is given only if CallAllLoaderUpdate stamped a frame less than two vertical blanks
  // ago. Subtracting as unsigned keeps the difference right when the counter wraps.
  if ((s32)(OS_GetVBlankCount() - (u32)m->altFrameStamp) < 2) {
    const s32 v = GX_GetVCount();
    m->budgetLine = (u8)v;
    m->drawBudget = v > 192 || v <= 10 ? (s32)BUDGET_TOP : (s32)BUDGET_BASE - (s32)BUDGET_PER_LINE * v;
  } else {
    m->budgetLine = 255;
    m->drawBudget = 0;
  }
}

// What would be left of the budget after this chunk alone; negative if it does not fit.
static s64 Room(const FieldG3DMapper *m, u32 slot) {
  return (s64)m->drawBudget - FieldChunk_GetRawDataLength(m->slots[slot].chunk);
}

// Keeps drawOrder sorted while inserting: chunks that fit come first, the largest leading, and
// those that do not fit follow in slot order. With a budget of 100 and sizes 30, 60 and 120, the
// room left is 70, 40 and -20, so the order is 60, 30, 120.
void FieldG3DMapper_AddDrawableChunk(FieldG3DMapper *m, FieldChunk *chunk, u32 slot) {
  if (!FieldChunk_IsActive(chunk) || !FieldChunk_GetModel(chunk) || m->drawableCount >= m->slotCount) return;
  const s64 r = Room(m, slot);
  u32 at = m->drawableCount;
  if (r >= 0) {
    while (at > 0) {
      const s64 p = Room(m, m->drawOrder[at - 1]);
      if (!(p < 0 || p > r)) break;
      at--;
    }
  }
  // The early return guarantees drawableCount is below slotCount, so shifting by one stays inside
  // the array.
  std::memmove(&m->drawOrder[at + 1], &m->drawOrder[at], m->drawableCount - at);
  m->drawOrder[at] = (u8)slot;
  m->drawableCount++;
}

void FieldG3DMapper_CalcRenderPassSplit(FieldG3DMapper *m) {
  // Each slot not drawn last frame takes one from the early allowance. With 9 slots, earlyDraw 4
  // and 8 drawn, 3 may go early; with 5 drawn, none.
  const s32 a = (s32)m->drawnLastFrame + m->earlyDraw - (s32)m->slotCount;
  m->phase1Count = 0;
  if (a <= 0) return;
  s64 sum = 0;
  for (s32 k = 0; k < a && k < (s32)m->slotCount; k++) {
    const u8 e = m->drawOrder[k];
    if (e == MAPPER_DRAW_NONE) break;
    sum += FieldChunk_GetRawDataLength(m->slots[e].chunk);
    // Stops instead of trying smaller chunks, because the first pass must be an unbroken front
    // part of drawOrder. With a budget of 30720 and sizes 20000, 9000 and 5000, the sums are
    // 20000, 29000 and 34000, so two go early.
    if (sum > m->drawBudget) break;
    m->phase1Count++;
  }
}

BOOL FieldG3DMapper_Update(FieldG3DMapper *m) {
  if (!m->chunkIds) return FALSE;
  GenerateLocators(m);
  FieldG3DMapper_UpdateChunkLoad(m, m->newLocators);
  // Has to come before the loop, which sorts against the new budget and appends from a count of
  // zero.
  FieldG3DMapper_ResetDrawCalcState(m);
  BOOL started = FALSE;
  for (u32 i = 0; i < m->slotCount; i++) {
    FieldChunk *c = m->slots[i].chunk;
    // The state is read before the loader runs, since the loader may move it on.
    if (FieldChunk_GetLoaderHandle(c)->state == FIELD_CHUNK_LOAD_REQUESTED) started = TRUE;
    FieldChunk_CallLoaderUpdate(c);
    FieldG3DMapper_AddDrawableChunk(m, c, i);
  }
  FieldG3DMapper_CalcRenderPassSplit(m);
  if (m->propSystem) FieldPropSystem_Update(m->propSystem);
  if (m->terrainAnimator) FieldTerrainAnimator_Update(m->terrainAnimator);
  return started;
}

void FieldG3DMapper_CallAllLoaderUpdate(FieldG3DMapper *m) {
  if (!m->chunkIds) return;
  for (u32 i = 0; i < m->slotCount; i++) FieldChunk_CallLoaderUpdate(m->slots[i].chunk);
  // This stamp is what lets the next ResetDrawCalcState hand out a budget.
  m->altFrameStamp = (s32)OS_GetVBlankCount();
}

// Pass 0 draws the first phase1Count entries and pass 1 the others, so a listed chunk is submitted
// once a frame.
void FieldG3D_RenderFieldmap(FieldG3DMapper *m, QJL_G3DCamera *camera, u32 pass) {
  if (!m->slots) return;
  if (pass == 0 && m->earlyDraw == 0) return;
  for (u32 k = 0; k < m->slotCount; k++) {
    const u8 e = m->drawOrder[k];
    if (e == MAPPER_DRAW_NONE || (pass == 0) != (k < m->phase1Count)) continue;
    FieldChunk *c = m->slots[e].chunk;
    VEC_Vec at, shifted;
    FieldChunk_GetWorldPos(c, &at);
    VEC_Add(&at, &m->originOffset, &shifted);
    // The origin offset applies to the draw call alone. The true position is put back right after,
    // because terrain lookups test against it.
    FieldChunk_SetWorldPos(c, &shifted);
    const BOOL drawn = FieldChunk_Draw(c, camera);
    FieldChunk_SetWorldPos(c, &at);
    // Only chunks that report being drawn count; the total over both passes feeds the next split.
    if (drawn && m->drawnThisFrame < m->slotCount) m->drawnThisFrame++;
  }
  if (pass == 1 && m->propSystem) FieldPropSystem_DrawAllHandles(m->propSystem);
}

// ------------------------------------------------------------------ terrain

static BOOL Contains(const FieldG3DMapper *m, FieldChunk *c, const VEC_Vec *pos) {
  // The west and north edges belong to the chunk and the east and south edges do not, so a point
  // on a shared border falls in one chunk only. Height is ignored, so stacked layers can all
  // contain it. The sums are 64-bit to avoid overflow at far positions.
  VEC_Vec at;
  FieldChunk_GetWorldPos(c, &at);
  const s64 h = m->chunkSize / 2;
  return pos->x >= at.x - h && pos->x < at.x + h && pos->z >= at.z - h && pos->z < at.z + h;
}

static void AppendHeightExHits(FieldG3DMapper *m, const VEC_Vec *pos, MapTerrainSamplerOutput *out) {
  if (!m->heightEx) return;
  // Grid cells as the table counts them: unsigned, so a cell west or north
  // of 0 is in no area.
  const u32 x = (u32)(pos->x / (s32)TILE_FX), z = (u32)(pos->z / (s32)TILE_FX);
  for (u32 i = 0; i < HeightEx_GetAreaCount(m->heightEx); i++) {
    if (!HeightEx_IsPointInAreaAt(x, z, m->heightEx, i)) continue;
    if (out->count >= (s32)MAP_TERRAIN_MAX_LAYERS) return;
    MapTerrainBuf &l = out->layers[out->count++];
    // 4096 is 1.0, so an extra height area is flat and faces straight up.
    l.normal = VEC_Fx16{0, 4096, 0};
    l.attr = HeightEx_GetAreaAttr(i, m->heightEx);
    l.height = HeightEx_GetAreaHeight(i, m->heightEx);
  }
}

// Gathers the ground layers at a point from every active chunk that covers it, then from the extra
// areas. With no map it returns FALSE and leaves out untouched.
BOOL FieldG3DMapper_GetTerrainAll(FieldG3DMapper *m, const VEC_Vec *pos, MapTerrainSamplerOutput *out) {
  if (!m->chunkIds) return FALSE;
  std::memset(out, 0, sizeof *out);
  for (u32 i = 0; i < m->slotCount; i++) {
    FieldChunk *c = m->slots[i].chunk;
    if (!FieldChunk_IsActive(c) || !Contains(m, c, pos)) continue;
    MapTerrainSamplerOutput a;
    FieldChunk_GetTerrain(&a, c, pos, m->chunkSize);
    if (a.count <= 0) continue;
    // Chunk layers stop short of the maximum, which leaves at least one entry for an extra height
    // area.
    if (out->count + a.count >= (s32)MAP_TERRAIN_MAX_LAYERS) break;
    std::memcpy(&out->layers[out->count], a.layers, sizeof(MapTerrainBuf) * (u32)a.count);
    out->count += a.count;
  }
  AppendHeightExHits(m, pos, out);
  return out->count > 0;
}

// Picks the layer whose height is nearest to pos->y among those with a valid attribute; a tie
// keeps the earlier. At y = 10 with ground at 0 and 32, the gaps are 10 and 22, so the first wins.
// A lone layer is taken without the validity test, and layer 0 also serves when none is valid.
BOOL FieldG3DMapper_GetTerrain(FieldG3DMapper *m, const VEC_Vec *pos, MapTerrainBuf *out) {
  std::memset(out, 0, sizeof *out);
  MapTerrainSamplerOutput a;
  if (!FieldG3DMapper_GetTerrainAll(m, pos, &a)) return FALSE;
  s32 best = -1;
  s64 bestGap = 0;
  for (s32 i = 0; a.count > 1 && i < a.count; i++) {
    if (!MapTile_IsValid(a.layers[i].attr)) continue;
    s64 gap = (s64)a.layers[i].height - pos->y;
    if (gap < 0) gap = -gap;
    if (best < 0 || gap < bestGap) {
      best = i;
      bestGap = gap;
    }
  }
  *out = a.layers[best < 0 ? 0 : best];
  return TRUE;
}

BOOL FieldG3DMapper_CheckChunkHandleTerrainReady(FieldG3DMapper *m, u32 slot) {
  if (!m->chunkIds || slot >= m->slotCount) return FALSE;
  FieldChunk *c = m->slots[slot].chunk;
  return FieldChunk_IsActive(c) && FieldChunk_IsTerrainReady(c);
}

// Returns TRUE in every case, so a caller learns nothing from the result: no ground shows as a
// zeroed out. The normal is not filled in even on a hit.
BOOL FieldG3DMapper_GetChunkHandleTerrain(FieldG3DMapper *m, u32 slot, const VEC_Vec *pos, MapTerrainBuf *out) {
  std::memset(out, 0, sizeof *out);
  if (!m->slots || slot >= m->slotCount) return TRUE;
  MapTerrainSamplerOutput a;
  FieldChunk_GetTerrainBaseLayer(&a, m->slots[slot].chunk, pos, m->chunkSize);
  if (a.count > 0) {
    out->attr = a.layers[0].attr;
    out->height = a.layers[0].height;
  }
  return TRUE;
}

u32 FieldG3DMapper_GetBasePosChunkHandleIdx(FieldG3DMapper *m) {
  for (u32 i = 0; m->slots && i < m->slotCount; i++) {
    FieldChunk *c = m->slots[i].chunk;
    if (FieldChunk_IsActive(c) && Contains(m, c, &m->playerPos)) return i;
  }
  // Also the answer when no slot covers the player, so 0 does not prove that slot 0 does.
  return 0;
}

// A wrapping map has no edge, so nothing is outside it, while without a map everything is. The far
// edges count as outside.
BOOL FieldG3DMapper_IsPosOutOfBounds(FieldG3DMapper *m, const VEC_Vec *pos) {
  if (!m->chunkIds) return TRUE;
  if (m->kind == MAPPER_KIND_WRAP) return FALSE;
  const s64 w = (s64)m->width * m->chunkSize, d = (s64)m->height * m->chunkSize;
  return !(pos->x >= 0 && pos->x < w && pos->z >= 0 && pos->z < d);
}

// -------------------------------------------------------------- accessors

void FieldG3DMapper_SetOriginOffset(FieldG3DMapper *m, const VEC_Vec *offset) { m->originOffset = *offset; }
void FieldG3DMapper_GetOriginOffset(FieldG3DMapper *m, VEC_Vec *out) { *out = m->originOffset; }
// None for no mapper: events that look for props also run where the field
// has no map (a field being opened, a test's stand-in field).
FieldPropSystem *FieldG3DMapper_GetBMSystem(FieldG3DMapper *m) { return m ? m->propSystem : nullptr; }
ResortMapCreate *FieldG3DMapper_GetResortMap(FieldG3DMapper *m) { return m->resortMap; }
HeightExTable *FieldG3DMapper_GetHeightEx(FieldG3DMapper *m) { return m->heightEx; }
void FieldG3DMapper_SetupKzrt(FieldG3DMapper *m, u16 *cityState, BOOL linked) {
  FieldKZRT_Setup(m->kzrt, cityState, linked, (HeapID)m->heapId);
}

// ------------------------------------------------------------- field side

void Field_LoadKZRT(GameData *gd, Field *field, u32 zone) {
  if (!IsZoneMorvaneCityOrLunvaneForestLobby(zone)) return;
  FieldG3DMapper *m = Field_GetG3DMapper(field);
  if (!m) return;
  const BOOL linked = FieldStatus_GetInLinkedWorld(GameData_GetFieldStatus(gd)) != 0;
  // In a linked world the city state comes from entry 0 of the game data's states, otherwise from
  // the player's own.
  FieldG3DMapper_SetupKzrt(m, linked ? GameData_GetCityState(gd, 0) : GameData_GetMyCityState(gd), linked);
}

void Field_LoadDideDovuvi(GameData *gd, Field *field, u32 zone) {
  if (!IsZoneDideDovuvi(zone)) return;
  FieldG3DMapper *m = Field_GetG3DMapper(field);
  if (!m) return;
  DideDovuviSave *save = SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd));
  ResortMapCreate *map = FieldG3DMapper_GetResortMap(m);
  // The resort map is set up from the save before the shop entities in the event data are moved to
  // suit it.
  ResortMapCreate_Setup(map, zone, DideDovuvi_GetInfo(save), getAddressOfBeginningOfOccupants(save));
  ResortMapCreate_MoveShopEntities(map, GameData_GetEventData(gd));
}

} // namespace QZ_NS
