// The tiles' attribute words and heights over the map's two managers, and
// the tile behaviours' predicates: each a plain comparison with its
// behaviour numbers; surfable water and walking encounters read the ROM's
// flag table by the behaviour byte. The whole-map store is checked as it is
// built: a matrix with more cells or distinct land data than it holds gets
// no store, and without a store, or outside the matrix, every tile is
// unknown; attributes past the end of a land data member read unknown too.
#include "e/terrain_collision.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_step_checks.h"
#include "e/field_system.h"
#include "e/gymmick.h"
#include "e/heap.h"
#include "e/map_matrix.h"
#include "e/map_object.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

namespace {

constexpr s32 BLOCK_SIDE = 32;
// FX_fx32 has twelve fraction bits, so a tile is 16 units wide and the height step is 20 units, a
// tile and a quarter.
constexpr FX_fx32 TILE = 0x10000, HALF_TILE = 0x8000, HEIGHT_STEP = 0x14000;
constexpr u32 PROP_SLOTS = 32;
// In an attribute word the low byte is the behaviour, bits 8 to 14 the footstep sound and the top
// bit the collision. 0x8503 is behaviour 3 with sound 5, blocked.
constexpr u16 COLLISION_BIT = 0x8000;

// Joins the bytes low one first, so the result depends neither on the host's byte order nor on
// alignment.
u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

// One slot's words from its member: the attributes follow the sound-plate
// records, whose length is the high half of the word after the header.
void LoadSlot(VARC *varc, u16 id, u16 *words) {
  // Filled first, so whatever an early return or a short member leaves out stays unknown.
  for (u32 i = 0; i < TERRAIN_BLOCK_TILES; i++) words[i] = TERRAIN_UNKNOWN_TILE;
  const u32 size = VARC_GetMemberSize(varc, id);
  if (size < LAND_DATA_ATTRIBUTES) return;
  u8 word[4];
  VARC_ReadFromMember(varc, id, LAND_DATA_SOUNDPLATE_WORD, 4, word);
  // The high half of the word is the length in bytes of the records to skip.
  const u32 at = LAND_DATA_ATTRIBUTES + Read16(word + 2);
  if (at >= size) return;
  // An odd last byte is dropped, and no more than one block is read: 1001 bytes left give 1000,
  // that is 500 words.
  const u32 bytes = size - at < 2 * TERRAIN_BLOCK_TILES ? (size - at) & ~1u : 2 * TERRAIN_BLOCK_TILES;
  u8 raw[2 * TERRAIN_BLOCK_TILES];
  VARC_ReadFromMember(varc, id, at, bytes, raw);
  for (u32 i = 0; i < bytes / 2; i++) words[i] = Read16(raw + 2 * i);
}

// The matrix cell of the block holding a tile; none outside the matrix.
bool MatrixCellOf(const MapMatrix *m, s32 x, s32 z, u32 *cell) {
  // Negative tiles are refused before the casts below, which would turn them into huge columns.
  if (!m || x < 0 || z < 0) return false;
  const u32 column = (u32)x / BLOCK_SIDE, row = (u32)z / BLOCK_SIDE;
  // Each axis is tested by itself; otherwise a column past the edge would give a cell of the next
  // row. Tile 70, 40 in a matrix 4 wide is column 2, row 1, cell 6.
  if (column >= m->width || row >= m->height) return false;
  *cell = column + row * m->width;
  return true;
}

// The shared way to a tile's word: it goes to whichever pair TerrainCollisionManager_Init chose,
// and callers treat FALSE as unknown ground.
BOOL TileAttributes(FieldSystem *fs, s32 x, s32 z, u16 *attributes) {
  if (!fs->terrainCollisionMan) {
    *attributes = TERRAIN_UNKNOWN_TILE;
    return FALSE;
  }
  return fs->terrainCollisionMan->getTileAttributes(fs, x, z, attributes);
}

// Both pairs have the same signatures, so callers need not know which store answers them.
QZ_MACHDATA constinit TerrainCollisionCallbacks sStreamedBlocks = {TerrainCollisionManager_GetHeight,
                                                                  TerrainCollisionManager_GetTileAttributes};
QZ_MACHDATA constinit TerrainCollisionCallbacks sWholeMap = {SimpleTerrainCollisionManager_GetHeight,
                                                            SimpleTerrainCollisionManager_GetTileAttributes};

} // namespace

u8 TerrainAttributes_GetOrPushLandDataID(u16 id, u16 *ids, u8 *length) {
  for (u8 i = 0; i < *length; i++)
    if (ids[i] == id) return i;
  // The full case returns TERRAIN_SLOTS, which is no valid slot; TerrainAttributes_Load tests for
  // it and gives up.
  if (*length >= TERRAIN_SLOTS) {
    QJX_AssertFail();
    return TERRAIN_SLOTS;
  }
  ids[*length] = id;
  // Returns the index just filled, then counts it.
  return (*length)++;
}

BOOL TerrainAttributes_Load(const MapMatrix *m, TerrainAttributes *record, u32 count) {
  const u32 cells = (u32)m->width * m->height;
  // Checked before the loop because cellSlots has no room for more cells.
  if (cells > TERRAIN_MATRIX_CELLS) {
    std::fprintf(stderr, "qzport: terrain: a %u-cell matrix doesn't fit the whole-map store\n", cells);
    return FALSE;
  }
  u16 ids[TERRAIN_SLOTS] = {};
  u8 length = 0;
  for (u32 cell = 0; cell < cells; cell++) {
    // Cells that share land data get the same slot, so each distinct member is stored once.
    const u8 slot = TerrainAttributes_GetOrPushLandDataID(MapMatrix_GetMapModelNo(cell, m), ids, &length);
    if (slot >= TERRAIN_SLOTS) {
      std::fprintf(stderr, "qzport: terrain: more than %u land data in one map\n", (u32)TERRAIN_SLOTS);
      return FALSE;
    }
    record->cellSlots[cell] = slot;
  }
  if (count > TERRAIN_SLOTS) count = TERRAIN_SLOTS;
  VARC *varc = VARC_New(LAND_DATA_ARCHIVE, HEAP_FIELD);
  // The ids start at 0, so slots past the distinct ones load member 0, though no cell points at
  // them.
  for (u32 slot = 0; slot < count; slot++) LoadSlot(varc, ids[slot], record->slots[slot]);
  VARC_Delete(varc);
  return TRUE;
}

void TerrainAttributes_New(FieldSystem *fs, u32 count) {
  // A store that is there is kept even if the matrix has changed; it must be freed before a new
  // one can be built.
  if (fs->terrainAttributes) return;
  auto *record = (TerrainAttributes *)Heap_Alloc(HEAP_FIELD, sizeof(TerrainAttributes));
  std::memset(record, 0, sizeof *record);
  // On failure the field keeps its null pointer, which the readers take as no store.
  if (!fs->mapMatrix || !TerrainAttributes_Load(fs->mapMatrix, record, count)) {
    Heap_Free(record);
    return;
  }
  fs->terrainAttributes = record;
}

const u16 *TerrainAttributes_Get(u32 cell, const TerrainAttributes *record) {
  // A cell outside the store reads cell 0's block, and the remainder below keeps the slot inside
  // the array as well.
  const u32 at = cell < (u32)TERRAIN_MATRIX_CELLS ? cell : 0;
  return record->slots[record->cellSlots[at] % TERRAIN_SLOTS];
}

void TerrainAttributes_Free(FieldSystem *fs) {
  if (!fs->terrainAttributes) return;
  Heap_Free(fs->terrainAttributes);
  // The null lets TerrainAttributes_New build again for the next map.
  fs->terrainAttributes = nullptr;
}

void TerrainCollisionManager_Init(const TerrainCollisionCallbacks **callbacks, u32 mode) {
  // An unknown mode leaves the caller's pointer as it was.
  if (mode > 1) {
    QJX_AssertFail();
    return;
  }
  *callbacks = mode == 0 ? &sStreamedBlocks : &sWholeMap;
}

u8 GetMetatileBehavior(FieldSystem *fs, s32 x, s32 z) {
  u16 word = 0;
  // Only the low byte is the behaviour; the cast drops the sound and collision bits.
  return TileAttributes(fs, x, z, &word) ? (u8)word : (u8)METATILE_BEHAVIOR_NONE;
}

BOOL TerrainCollisionManager_CheckCollision(FieldSystem *fs, s32 x, s32 z) {
  u16 word = 0;
  // A tile that cannot be read does not block.
  return TileAttributes(fs, x, z, &word) && (word & COLLISION_BIT) != 0;
}

u32 TerrainCollisionManager_GetFootstepSoundIndex(FieldSystem *fs, s32 x, s32 z) {
  u16 word = 0;
  // Shifts the sound down and masks off the collision bit, which would otherwise add 128.
  return TileAttributes(fs, x, z, &word) ? (u32)(word >> 8 & 0x7F) : 0;
}

// The loaded block that holds the tile, if any, gives its word.
BOOL TerrainCollisionManager_GetTileAttributes(FieldSystem *fs, s32 x, s32 z, u16 *attributes) {
  *attributes = TERRAIN_UNKNOWN_TILE;
  u8 slot = MAP_LOADED_SLOTS;
  // FALSE here means no loaded block holds the tile, and the word stays unknown.
  if (!ov01_021F654C(fs->mapLoadManager, x, z, &slot)) return FALSE;
  // The block's words run row by row. Tile 70, 40 is column 6 of row 8 in its block, so the word
  // is 8 * 32 + 6 = 262.
  const auto *words = static_cast<const u16 *>(ov01_021F65E4(fs->mapLoadManager, slot));
  if (!words) return FALSE;
  *attributes = words[(z & (BLOCK_SIDE - 1)) * BLOCK_SIDE + (x & (BLOCK_SIDE - 1))];
  return TRUE;
}

BOOL SimpleTerrainCollisionManager_GetTileAttributes(FieldSystem *fs, s32 x, s32 z, u16 *attributes) {
  u32 cell = 0;
  const auto *store = (const TerrainAttributes *)fs->terrainAttributes;
  *attributes = TERRAIN_UNKNOWN_TILE;
  // The store is tested first; the cell is written when the tile lies inside the matrix, so it is
  // used below on success alone.
  if (!store || !MatrixCellOf(fs->mapMatrix, x, z, &cell)) return FALSE;
  *attributes = TerrainAttributes_Get(cell, store)[(z & (BLOCK_SIDE - 1)) * BLOCK_SIDE + (x & (BLOCK_SIDE - 1))];
  return TRUE;
}

FX_fx32 FieldSystem_GetTerrainHeight(FieldSystem *fs, FX_fx32 height, FX_fx32 x, FX_fx32 z, u8 *source) {
  // Source 0 means no ground was found; 1 stands for the block's height and 2 for a plate's.
  if (!fs->terrainCollisionMan) {
    *source = 0;
    return 0;
  }
  return fs->terrainCollisionMan->getHeight(fs, height, x, z, source);
}

FX_fx32 TerrainCollisionManager_GetHeight(FieldSystem *fs, FX_fx32 height, FX_fx32 x, FX_fx32 z, u8 *source) {
  return FieldSystem_CalcTerrainHeightWithMode(fs, 0, height, x, z, source);
}

// Goes straight to the calculation without the callbacks, so it gives plate and block heights even
// when the whole-map pair is chosen.
FX_fx32 FieldSystem_CalcTerrainHeight(FieldSystem *fs, FX_fx32 height, FX_fx32 x, FX_fx32 z, u8 *source) {
  return FieldSystem_CalcTerrainHeightWithMode(fs, 0, height, x, z, source);
}

// A height plate over the tile and the loaded block's own heights; the
// plate wins only when the block lies below it and the plate is strictly
// nearer the current height.
FX_fx32 FieldSystem_CalcTerrainHeightWithMode(FieldSystem *fs, u32 mode, FX_fx32 height, FX_fx32 x, FX_fx32 z,
                                              u8 *source) {
  const s32 tileX = x / TILE, tileZ = z / TILE;
  u8 plate = 0;
  const BOOL onPlate = ov01_021FB42C(tileX, tileZ, fs->terrainHeightPlates, &plate);
  const FX_fx32 plateHeight = onPlate ? ov01_021FB474(plate, fs->terrainHeightPlates) : 0;
  const u32 width = fs->mapMatrix ? fs->mapMatrix->width : 0;
  const s32 column = tileX >> 5, row = tileZ >> 5;
  // The block's heights are measured from its centre. At tile 70 the block is column 2, its centre
  // is tile 80, and the relative x is ten tiles to the negative side.
  const FX_fx32 relX = x - (FX_fx32)((u32)(column * BLOCK_SIDE + 16) << 16);
  const FX_fx32 relZ = z - (FX_fx32)((u32)(row * BLOCK_SIDE + 16) << 16);
  const u32 rowTiles = width * BLOCK_SIDE;
  // The tile's index over the whole matrix, counted in rows of width * 32 tiles, picks the quarter
  // of the block it lies in.
  const u32 quadrant = ov01_021F6328((u32)tileX + (u32)tileZ * rowTiles, rowTiles);
  const u32 slot = ov01_021F635C((s32)((u32)column + (u32)row * width), quadrant, fs->mapLoadManager);
  FX_fx32 blockHeight = 0;
  // The slot test must come first, as a slot at or past the limit has no block to ask.
  const BOOL onBlock = slot < MAP_LOADED_SLOTS &&
                       ov01_021FAE50(mode, height, relX, relZ, ov01_021F65D0(fs->mapLoadManager, slot), &blockHeight);
  // Widened to 64 bits so that two far-apart heights cannot overflow the difference.
  const auto distance = [height](FX_fx32 h) { return h > height ? (s64)h - height : (s64)height - h; };
  if (onPlate && onBlock) {
    // At height 10 with the block at 0 and the plate at 8, the plate wins, 2 away against 10. At
    // height 4 both are 4 away, and the block is kept.
    if (blockHeight < plateHeight && distance(plateHeight) < distance(blockHeight)) {
      *source = 2;
      return plateHeight;
    }
    *source = 1;
    return blockHeight;
  }
  if (onPlate) {
    *source = 2;
    return plateHeight;
  }
  *source = onBlock ? 1 : 0;
  return onBlock ? blockHeight : 0;
}

// The whole-map store's ground is flat: found wherever a block is loaded.
FX_fx32 SimpleTerrainCollisionManager_GetHeight(FieldSystem *fs, FX_fx32, FX_fx32 x, FX_fx32 z, u8 *source) {
  *source = ov01_021F654C(fs->mapLoadManager, x / TILE, z / TILE, nullptr) ? 1 : 0;
  return 0;
}

s32 TerrainCollisionManager_CheckHeightStep(FieldSystem *fs, const VEC_Vec *v, s32 x, s32 z, u8 *source) {
  // Asks for the height at the middle of the target tile, half a tile in from its corner.
  const FX_fx32 target = FieldSystem_GetTerrainHeight(fs, v->y, (x << 16) + HALF_TILE, (z << 16) + HALF_TILE, source);
  if (target == v->y) return 0;
  const s64 difference = (s64)target - v->y;
  // A rise of 0x10000 counts as level, and one of 0x14000 is already a step: the limit itself
  // belongs to the step.
  if (difference >= HEIGHT_STEP) return 1;
  if (difference <= -HEIGHT_STEP) return -1;
  return 0;
}

BOOL TerrainCollisionManager_WillMapObjectCollide(FieldSystem *fs, const VEC_Vec *v, s32 x, s32 z, s8 *step) {
  u8 source = 0;
  *step = (s8)TerrainCollisionManager_CheckHeightStep(fs, v, x, z, &source);
  // A height step blocks without the tile's word being read; step tells the caller whether it goes
  // up or down.
  if (*step != 0) return TRUE;
  return TerrainCollisionManager_CheckCollision(fs, x, z);
}

BOOL TerrainCollisionManager_WillPlayerCollide(FieldSystem *fs, const VEC_Vec *v, s32 x, s32 z, s8 *step) {
  u8 source = 0;
  *step = (s8)TerrainCollisionManager_CheckHeightStep(fs, v, x, z, &source);
  if (*step != 0) return TRUE;
  BOOL flag = FALSE;
  // When the gimmick answers, its flag replaces the tile's own bit, so it can open a blocked tile
  // as well as block an open one.
  if (Gymmick_CheckCollision(fs, x, z, v->y, &flag)) return flag;
  return TerrainCollisionManager_CheckCollision(fs, x, z);
}

u16 MapCoordToMatrixIndex(FieldSystem *fs, s32 x, s32 z) {
  u32 cell = 0;
  if (!MatrixCellOf(fs->mapMatrix, x, z, &cell)) QJX_AssertFail();
  // Outside the matrix the assertion is raised and, if execution goes on, cell 0 is returned.
  return (u16)cell;
}

void TerrainCollisionManager_GetBlockOrigin(u32 cell, u32 width, VEC_Vec *origin) {
  // Avoids dividing by zero; the origin then keeps the caller's values.
  if (width == 0) return;
  // 0x200000 is 32 tiles and 0x100000 half of that, so this is the block's centre. Cell 6 in a
  // matrix 4 wide gives x 0x500000 and z 0x300000. The y is not written.
  origin->x = (FX_fx32)((cell % width) * 0x200000 + 0x100000);
  origin->z = (FX_fx32)((cell / width) * 0x200000 + 0x100000);
}

// One entry for each value of a byte, so a u8 behaviour needs no range test.
QZ_MACHDATA u8 sMetatileBehaviorFlags[256];
VAZ_ROM_TABLE("terrain_collision_sMetatileBehaviorFlags", sMetatileBehaviorFlags, "u8")
QZ_MACHDATA u16 sMapModelAnimationCandidates[4];
VAZ_ROM_TABLE("terrain_collision_sMapModelAnimationCandidates", sMapModelAnimationCandidates, "u16")
QZ_MACHDATA u16 sMapModelAnimationExceptions[3];
VAZ_ROM_TABLE("terrain_collision_sMapModelAnimationExceptions", sMapModelAnimationExceptions, "u16")

void TerrainCollisionHitbox_Init(s32 x, s32 z, s32 dx, s32 dz, s32 w, s32 h, TerrainCollisionHitbox *box) {
  const s32 x0 = x + dx, z0 = z + dz;
  if (x0 < 0 || z0 < 0 || x0 + w < 0 || z0 + h < 0) QJX_AssertFail();
  // Tiles become fixed-point edges: x 5, dx -1 and w 3 give 0x40000 to 0x70000. The unsigned cast
  // keeps the shift defined for a negative corner.
  box->minX = (FX_fx32)((u32)x0 << 16), box->minZ = (FX_fx32)((u32)z0 << 16);
  box->maxX = (FX_fx32)((u32)(x0 + w) << 16), box->maxZ = (FX_fx32)((u32)(z0 + h) << 16);
}

// ---------------------------------------------------------------- the loaded blocks' props

namespace {
// Every prop slot of every loaded block, in block and slot order, with the
// block's centre and matrix cell; stops when `visit` answers true.
template <typename Visit> bool EachProp(FieldSystem *fs, Visit visit) {
  const u32 width = fs->mapMatrix ? fs->mapMatrix->width : 0;
  for (u32 slot = 0; slot < MAP_LOADED_SLOTS; slot++) {
    // Set to null afresh for each block, so a slot with no props is skipped instead of repeating
    // the previous block's.
    MapPropManager *props = nullptr;
    ov01_021F630C(slot, fs->mapLoadManager, &props);
    if (!props) continue;
    const s32 cell = ov01_021F652C(fs->mapLoadManager, slot);
    VEC_Vec origin = {0, 0, 0};
    // A block without a cell keeps the origin 0, 0, 0, so its props are placed as if their own
    // translation were the full position.
    if (cell >= 0) TerrainCollisionManager_GetBlockOrigin((u32)cell, width, &origin);
    // The prop may be null; each visitor tests for that.
    for (u32 i = 0; i < PROP_SLOTS; i++)
      if (visit(MapPropManager_GetMapPropByIndex(props, (u8)i), origin, cell)) return true;
  }
  return false;
}
bool OneOf(const u32 *models, u8 count, u32 model, u32 *which) {
  for (u8 i = 0; i < count; i++)
    if (models[i] == model) {
      *which = model;
      return true;
    }
  return false;
}
} // namespace

BOOL TerrainCollisionHitbox_CollidesWithMapProp(const MapProp *prop, const TerrainCollisionHitbox *box,
                                                const VEC_Vec *origin) {
  VEC_Vec at = {0, 0, 0};
  MapProp_GetTranslation(&at, prop);
  // A prop's position is relative to its block's centre, so the origin brings it into the same
  // space as the box.
  const FX_fx32 x = at.x + origin->x, z = at.z + origin->z;
  // Tests the prop's single point, not its size, and ignores height. Both edges belong to the box.
  return x >= box->minX && x <= box->maxX && z >= box->minZ && z <= box->maxZ;
}

BOOL FieldSystem_FindMapPropInHitbox(FieldSystem *fs, u32 model, const TerrainCollisionHitbox *box, MapProp **out) {
  return EachProp(fs, [&](MapProp *p, const VEC_Vec &origin, s32) {
    // The model and activity tests come before the position test. When nothing matches, out is
    // left as it was.
    if (!p || !MapProp_IsActive(p) || MapProp_GetBuildModel(p) != model) return false;
    if (!TerrainCollisionHitbox_CollidesWithMapProp(p, box, &origin)) return false;
    *out = p;
    return true;
  });
}

BOOL FieldSystem_FindMapPropOfModelsInHitbox(FieldSystem *fs, const u32 *models, u8 count,
                                             const TerrainCollisionHitbox *box, MapProp **out, u32 *outModel) {
  return EachProp(fs, [&](MapProp *p, const VEC_Vec &origin, s32) {
    // OneOf writes outModel before the position is tested, so outModel has a meaning only when the
    // result is TRUE.
    if (!p || !MapProp_IsActive(p) || !OneOf(models, count, MapProp_GetBuildModel(p), outModel)) return false;
    if (!TerrainCollisionHitbox_CollidesWithMapProp(p, box, &origin)) return false;
    *out = p;
    return true;
  });
}

// These two look at every slot, active or not, as the game does.
BOOL FieldSystem_FindMapPropByModel(FieldSystem *fs, u32 model, MapProp **out, s32 *outCell) {
  return EachProp(fs, [&](MapProp *p, const VEC_Vec &, s32 cell) {
    if (!p || MapProp_GetBuildModel(p) != model) return false;
    *out = p;
    *outCell = cell;
    return true;
  });
}

BOOL FieldSystem_FindMapPropOfModels(FieldSystem *fs, const u32 *models, u8 count, MapProp **out, u32 *outModel) {
  return EachProp(fs, [&](MapProp *p, const VEC_Vec &, s32) {
    if (!p || !OneOf(models, count, MapProp_GetBuildModel(p), outModel)) return false;
    *out = p;
    return true;
  });
}

u32 *FieldSystem_ListMapPropModelsInHitbox(FieldSystem *fs, u32 heapId, u32 capacity,
                                           const TerrainCollisionHitbox *box, u32 fill) {
  // The caller owns the returned list and has to free it.
  auto *list = static_cast<u32 *>(Heap_AllocAtEnd(heapId, capacity * (u32)sizeof(u32)));
  if (!list) return nullptr;
  // Unused entries keep fill, which is how the caller can find the end; a completely full list has
  // no such mark.
  for (u32 i = 0; i < capacity; i++) list[i] = fill;
  u32 n = 0;
  EachProp(fs, [&](MapProp *p, const VEC_Vec &origin, s32) {
    // Inactive props are listed too, and a model appears once for each prop that has it.
    if (!p || MapProp_GetBuildModel(p) == 0 || !TerrainCollisionHitbox_CollidesWithMapProp(p, box, &origin))
      return false;
    // Reached on one match more than fits: the assertion is raised, the walk stops, and the full
    // list is still returned.
    if (n == capacity) {
      QJX_AssertFail();
      return true;
    }
    list[n++] = MapProp_GetBuildModel(p);
    return false;
  });
  return list;
}

void FieldSystem_SetMapPropsCulledByModel(FieldSystem *fs, u32 model, BOOL culled) {
  EachProp(fs, [&](MapProp *p, const VEC_Vec &, s32) {
    if (p && MapProp_IsActive(p) && MapProp_GetBuildModel(p) == model) MapProp_SetCulled(p, culled);
    // FALSE keeps the walk going, so that every match is changed and not just the first.
    return false;
  });
}

void *FieldSystem_GetBlockSoundplates(FieldSystem *fs, s32 x, s32 z) {
  u8 slot = MAP_LOADED_SLOTS;
  if (!ov01_021F654C(fs->mapLoadManager, x, z, &slot)) return nullptr;
  return ov01_021F6600(fs->mapLoadManager, slot);
}

namespace {
// The length comes from the array's type, so a table can grow without a count to update here.
template <size_t N> bool Listed(const u16 (&list)[N], u32 model) {
  for (u16 id : list)
    if (id == model) return true;
  return false;
}
} // namespace

BOOL MapModel_IsHeadbuttTree(u32 model) { return model == MAP_MODEL_HEADBUTT_TREE; }
BOOL MapModel_IsAnimationExceptionCandidate(u32 model) { return Listed(sMapModelAnimationCandidates, model); }
BOOL MapModel_IsAnimationException(u32 model) {
  // A model has to be in both tables; being in the exceptions alone is not enough.
  return Listed(sMapModelAnimationCandidates, model) && Listed(sMapModelAnimationExceptions, model);
}

u8 GetMetatileBehavior_None(void) { return METATILE_BEHAVIOR_NONE; }
// Tests one bit, so a behaviour can be surfable and also have walking encounters.
BOOL MetatileBehavior_IsSurfableWater(u8 behavior) { return (sMetatileBehaviorFlags[behavior] & METATILE_FLAG_SURFABLE) != 0; }
BOOL MetatileBehavior_IsSurfableWater_thunk(u8 behavior) { return MetatileBehavior_IsSurfableWater(behavior); }
BOOL MetatileBehavior_CanGenerateWalkingEncounters(u8 behavior) {
  return (sMetatileBehaviorFlags[behavior] & METATILE_FLAG_WALKING_ENCOUNTERS) != 0;
}
BOOL MetatileBehavior_IsTallGrass(u8 behavior) { return behavior == 2; }
BOOL MetatileBehavior_IsVeryTallGrass(u8 behavior) { return behavior == 3; }
BOOL MetatileBehavior_IsHeadbutt(u8 behavior) { return behavior == 6; }
BOOL MetatileBehavior_IsCaveFloor(u8 behavior) { return behavior == 8; }
// Wider than MetatileBehavior_IsReflective: it adds 16 and 22, so a change to one list needs a
// look at the other.
BOOL MetatileBehavior_HasReflectiveSurface(u8 behavior) { return behavior == 16 || behavior == 22 || behavior == 29 || behavior == 32 || behavior == 45; }
BOOL MetatileBehavior_IsWhirlpool(u8 behavior) { return behavior == 17; }
BOOL MetatileBehavior_IsWaterfall(u8 behavior) { return behavior == 19; }
BOOL MetatileBehavior_IsPuddle(u8 behavior) { return behavior == 22 || behavior == 29; }
BOOL MetatileBehavior_IsShallowWater(u8 behavior) { return behavior == 23; }
BOOL MetatileBehavior_IsReflective(u8 behavior) { return behavior == 29 || behavior == 32 || behavior == 45; }
BOOL MetatileBehavior_IsIce(u8 behavior) { return behavior == 32; }
BOOL MetatileBehavior_IsSand(u8 behavior) { return behavior == 33; }
BOOL MetatileBehavior_SuppressesInteraction(u8 behavior) { return behavior == 34; }
BOOL MetatileBehavior_IsSafariSpot(u8 behavior) { return behavior == 35; }
BOOL MetatileBehavior_IsMagma(u8 behavior) { return behavior == 44; }
// In the four direction tests 52 to 55 are corners that appear twice: 52 blocks east and north, 53
// west and north, 54 east and south, 55 west and south. 74 blocks both east and west, 73 both
// north and south.
BOOL MetatileBehavior_BlocksMovementEastward(u8 behavior) { return behavior == 48 || behavior == 52 || behavior == 54 || behavior == 74; }
BOOL MetatileBehavior_BlocksMovementWestward(u8 behavior) { return behavior == 49 || behavior == 53 || behavior == 55 || behavior == 74; }
// 60 is also the north ladder's number, so ordinary northward movement is blocked there; 61 does
// the same southward.
BOOL MetatileBehavior_BlocksMovementNorthward(u8 behavior) { return behavior == 50 || behavior == 52 || behavior == 53 || behavior == 60 || behavior == 73; }
BOOL MetatileBehavior_BlocksMovementSouthward(u8 behavior) { return behavior == 51 || behavior == 54 || behavior == 55 || behavior == 61 || behavior == 73; }
BOOL MetatileBehavior_IsJumpEast(u8 behavior) { return behavior == 56; }
BOOL MetatileBehavior_IsJumpWest(u8 behavior) { return behavior == 57; }
BOOL MetatileBehavior_IsJumpNorth(u8 behavior) { return behavior == 58; }
BOOL MetatileBehavior_IsJumpSouth(u8 behavior) { return behavior == 59; }
BOOL MetatileBehavior_IsLadderNorth(u8 behavior) { return behavior == 60; }
BOOL MetatileBehavior_IsLadderSouth(u8 behavior) { return behavior == 61; }
BOOL MetatileBehavior_IsLadderDown(u8 behavior) { return behavior == 62; }
BOOL MetatileBehavior_IsSlideEast(u8 behavior) { return behavior == 64; }
BOOL MetatileBehavior_IsSlideWest(u8 behavior) { return behavior == 65; }
BOOL MetatileBehavior_IsSlideNorth(u8 behavior) { return behavior == 66; }
BOOL MetatileBehavior_IsSlideSouth(u8 behavior) { return behavior == 67; }
BOOL MetatileBehavior_IsRockClimbNorthSouth(u8 behavior) { return behavior == 75; }
BOOL MetatileBehavior_IsRockClimbEastWest(u8 behavior) { return behavior == 76; }
BOOL MetatileBehavior_StopSliding(u8 behavior) { return behavior == 77; }
BOOL MetatileBehavior_IsWarpStairsEast(u8 behavior) { return behavior == 94; }
BOOL MetatileBehavior_IsWarpStairsWest(u8 behavior) { return behavior == 95; }
BOOL MetatileBehavior_IsWarpEntranceEast(u8 behavior) { return behavior == 98; }
BOOL MetatileBehavior_IsWarpEntranceWest(u8 behavior) { return behavior == 99; }
BOOL MetatileBehavior_IsWarpEntranceNorth(u8 behavior) { return behavior == 100; }
BOOL MetatileBehavior_IsWarpEntranceSouth(u8 behavior) { return behavior == 101; }
BOOL MetatileBehavior_IsWarpPanel(u8 behavior) { return behavior == 103; }
BOOL MetatileBehavior_IsDoor(u8 behavior) { return behavior == 105; }
BOOL MetatileBehavior_IsEscalatorFlipFace(u8 behavior) { return behavior == 106; }
BOOL MetatileBehavior_IsEscalator(u8 behavior) { return behavior == 107; }
BOOL MetatileBehavior_IsWarpEast(u8 behavior) { return behavior == 108; }
BOOL MetatileBehavior_IsWarpWest(u8 behavior) { return behavior == 109; }
BOOL MetatileBehavior_IsWarpNorth(u8 behavior) { return behavior == 110; }
BOOL MetatileBehavior_IsWarpSouth(u8 behavior) { return behavior == 111; }
BOOL MetatileBehavior_IsBridgeStart(u8 behavior) { return behavior == 112; }
// The union of the two tests below, 113 and 114 with 115; the start of a bridge, 112, is not
// included.
BOOL MetatileBehavior_IsBridge(u8 behavior) { return behavior == 113 || behavior == 114 || behavior == 115; }
BOOL MetatileBehavior_IsBridgeNotOverWater(u8 behavior) { return behavior == 113 || behavior == 114; }
BOOL MetatileBehavior_IsBridgeNotOverWaterOr46(u8 behavior) { return behavior == 113 || behavior == 114 || behavior == 46; }
BOOL MetatileBehavior_IsBridgeOverWater(u8 behavior) { return behavior == 115; }
BOOL MetatileBehavior_IsCounter(u8 behavior) { return behavior == 128; }
BOOL MetatileBehavior_IsPC(u8 behavior) { return behavior == 131; }
BOOL MetatileBehavior_IsTownMap(u8 behavior) { return behavior == 133; }
BOOL MetatileBehavior_IsTV(u8 behavior) { return behavior == 134; }
BOOL MetatileBehavior_IsMud(u8 behavior) { return behavior == 164; }
BOOL MetatileBehavior_IsSnow(u8 behavior) { return behavior == 168; }
// The same number as MetatileBehavior_IsSnow, so the two agree on each tile.
BOOL MetatileBehavior_IsSnowFootprints(u8 behavior) { return behavior == 168; }
BOOL MetatileBehavior_LeavesTracks(u8 behavior) { return behavior == 169; }
BOOL MetatileBehavior_IsSmallBookshelf1(u8 behavior) { return behavior == 224; }
BOOL TileBehavior_IsBookshelf1(u8 behavior) { return behavior == 225; }
BOOL TileBehavior_IsBookshelf2(u8 behavior) { return behavior == 226; }
BOOL MetatileBehavior_IsEmptyTrashCan(u8 behavior) { return behavior == 228; }
BOOL MetatileBehavior_IsMartShelf1(u8 behavior) { return behavior == 229; }
BOOL MetatileBehavior_IsSmallBookshelf2(u8 behavior) { return behavior == 234; }
BOOL MetatileBehavior_IsMartShelf2(u8 behavior) { return behavior == 235; }
BOOL MetatileBehavior_IsMartShelf3(u8 behavior) { return behavior == 236; }
BOOL MetatileBehavior_IsPlainSandOrMud(u8 behavior) { return behavior == 0 || behavior == 33 || behavior == 164; }
BOOL MetatileBehavior_IsNone(u8 behavior) { return behavior == 255; }

// The sound plates of the resident block holding the tile.
const void *sub_02054874(FieldSystem *fs, s32 x, s32 z) {
  u8 slot = MAP_LOADED_SLOTS;
  // Unlike FieldSystem_GetBlockSoundplates, this also accepts a field without a map load manager
  // and answers null.
  if (!fs->mapLoadManager || !ov01_021F654C(fs->mapLoadManager, x, z, &slot)) return nullptr;
  return ov01_021F6600(fs->mapLoadManager, slot);
}

} // namespace QZ_NS
