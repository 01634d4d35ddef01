// Terrain collision over the two managers. The simple store is checked as
// it is built: a matrix that doesn't fit it (more than 226 cells or 16
// distinct land data) gets no store, and without a store, or outside the
// matrix, every tile is unknown; a land data member too short for its
// attributes reads as 65535 words.
#include "f/terrain_collision.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/bdhc.h"
#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/land_data_manager.h"
#include "f/map_matrix.h"
#include "f/map_prop.h"
#include "f/services.h"
#include "f/tile_behavior.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// World positions carry 16 bits below the tile, so one tile is 0x10000 raw units and a 32-tile map
// spans 1 << 21. HEIGHT_STEP, 0x14000, is therefore one and a quarter tiles.
constexpr s32 MAP_TILES_SIDE = 32;
constexpr FX_fx32 TILE = 0x10000, HALF_TILE = 0x8000, HEIGHT_STEP = 0x14000;
constexpr u32 LOADED_SLOTS = 4, PROP_SLOTS = 32;
constexpr u32 ATTRIBUTES_BYTES = 2 * TERRAIN_MAP_TILES;

// Reads the word from the loaded map that covers the tile. On failure it still writes the unknown
// word, so *attributes is set whichever way it returns.
BOOL GetTileAttributes(const FieldSystem *fs, s32 x, s32 z, u16 *attributes) {
  u8 slot = 0;
  if (!LandDataManager_GetRelativeLoadedMapsQuadrantOfTile(fs->landDataMan, x, z, &slot)) {
    *attributes = TERRAIN_UNKNOWN_TILE;
    return FALSE;
  }
  const u16 *words = LandDataManager_GetLoadedMapTerrainAttributes(fs->landDataMan, slot);
  if (!words) {
    *attributes = TERRAIN_UNKNOWN_TILE;
    return FALSE;
  }
  // The mask keeps the position within one 32-tile map, and rows follow each other along z. With
  // offsets of 0, x = 70 and z = 33 give lx = 6 and lz = 1, so word 1 * 32 + 6 = 38.
  const s32 lx = (x - LandDataManager_GetOffsetTileX(fs->landDataMan)) & (MAP_TILES_SIDE - 1);
  const s32 lz = (z - LandDataManager_GetOffsetTileZ(fs->landDataMan)) & (MAP_TILES_SIDE - 1);
  *attributes = words[lz * MAP_TILES_SIDE + lx];
  return TRUE;
}

// Reads from the prebuilt store instead of the loaded maps, so a tile is known wherever the matrix
// reaches. The negative test must stay apart from the bounds test: -5 / 32 truncates to 0 and
// would pass as the first cell.
BOOL GetSimpleTileAttributes(const FieldSystem *fs, s32 x, s32 z, u16 *attributes) {
  const TerrainAttributes *store = (const TerrainAttributes *)fs->terrainAttributes;
  const MapMatrix *m = fs->mapMatrix;
  // Outside the matrix, or with no store, nothing is known.
  if (!store || !m || x < 0 || z < 0 || x / MAP_TILES_SIDE >= m->width || z / MAP_TILES_SIDE >= m->height) {
    *attributes = TERRAIN_UNKNOWN_TILE;
    return FALSE;
  }
  // With a matrix 3 wide, x = 40 and z = 70 fall in cell 1 + 3 * 2 = 7, at word 6 * 32 + 8 = 200
  // of that cell's block.
  const u32 cell = (u32)(x / MAP_TILES_SIDE) + (u32)m->width * (u32)(z / MAP_TILES_SIDE);
  *attributes = TerrainAttributes_Get(cell, store)[(z % MAP_TILES_SIDE) * MAP_TILES_SIDE + x % MAP_TILES_SIDE];
  return TRUE;
}

// Finds the ground at a world point from two candidates, a dynamic plate and the loaded map's
// height mesh. y is the caller's present height and decides between them when both exist. Work is
// done relative to the land data offset, which is added back at the end; with neither candidate
// the result is offset.y and the source is HEIGHT_SOURCE_NONE.
FX_fx32 GetHeight(const FieldSystem *fs, FX_fx32 y, FX_fx32 worldX, FX_fx32 worldZ, u8 *source) {
  VEC_Vec offset;
  LandDataManager_GetOffset(fs->landDataMan, &offset);
  const FX_fx32 relY = y - offset.y;
  const s32 tileX = (worldX - offset.x) / TILE, tileZ = (worldZ - offset.z) / TILE;
  u8 plate = 0;
  const BOOL onPlate =
      DynamicTerrainHeightManager_GetPlateIndexOfTile(tileX, tileZ, fs->dynamicTerrainHeightMan, &plate);
  const u32 width = fs->mapMatrix ? fs->mapMatrix->width : 0;
  const u32 column = (u32)tileX / MAP_TILES_SIDE, row = (u32)tileZ / MAP_TILES_SIDE;
  const u32 matrixIndex = column + row * width;
  // The mesh is queried relative to the middle of its map. For tile 40 the column is 1 and the
  // centre is tile 48, or 0x300000, so the middle of tile 40 gives relX = -0x78000, seven and a
  // half tiles before the centre.
  const FX_fx32 centreX = (FX_fx32)((column * MAP_TILES_SIDE + 16) << 16);
  const FX_fx32 centreZ = (FX_fx32)((row * MAP_TILES_SIDE + 16) << 16);
  const FX_fx32 relX = worldX - centreX - offset.x, relZ = worldZ - centreZ - offset.z;
  // The quadrant lookup takes a tile index over the whole matrix, so the row stride is the matrix
  // width in tiles, not in maps.
  const u32 quadrant = LandDataManager_CalculateMapQuadrantOfTile((u32)tileX + (u32)tileZ * width * MAP_TILES_SIDE,
                                                                  width * MAP_TILES_SIDE);
  const u32 slot = LandDataManager_GetRelativeLoadedMapsQuadrant(matrixIndex, quadrant, fs->landDataMan);
  FX_fx32 mesh = 0;
  // The slot test must come first: a lookup result of 4 or more names no loaded map, and then no
  // mesh is asked for.
  const BOOL onMesh =
      slot < LOADED_SLOTS &&
      CalculateObjectHeight(relY, relX, relZ, LandDataManager_GetLoadedMapBDHC(fs->landDataMan, slot), &mesh);
  FX_fx32 height = 0;
  u8 from = HEIGHT_SOURCE_NONE;
  if (onPlate) {
    const FX_fx32 plateHeight = DynamicTerrainHeightManager_GetHeight(plate, fs->dynamicTerrainHeightMan);
    if (!onMesh) {
      height = plateHeight, from = HEIGHT_SOURCE_PLATE;
    } else if (plateHeight > mesh) {
      // With the plate above the mesh, the surface nearer to y wins, so one can walk over a plate
      // or beneath it. Plate 0x40000 and mesh 0: relY 0x30000 takes the plate (0x10000 against
      // 0x30000), relY 0x10000 takes the mesh. A tie goes to the mesh. The 64-bit differences
      // can't overflow.
      const s64 toPlate = (s64)relY - plateHeight, toMesh = (s64)relY - mesh;
      const bool plateNearer = (toPlate < 0 ? -toPlate : toPlate) < (toMesh < 0 ? -toMesh : toMesh);
      height = plateNearer ? plateHeight : mesh;
      from = plateNearer ? HEIGHT_SOURCE_PLATE : HEIGHT_SOURCE_MESH;
    } else {
      // A plate level with the mesh or below it is covered by it, so the mesh wins whatever y is.
      height = mesh, from = HEIGHT_SOURCE_MESH;
    }
  } else if (onMesh) {
    height = mesh, from = HEIGHT_SOURCE_MESH;
  }
  if (source) *source = from;
  return offset.y + height;
}

// Simple mode is flat: the height is 0 and y is ignored. The source still tells whether the tile
// lies in a loaded map.
FX_fx32 GetSimpleHeight(const FieldSystem *fs, FX_fx32, FX_fx32 worldX, FX_fx32 worldZ, u8 *source) {
  if (source)
    *source =
        LandDataManager_GetRelativeLoadedMapsQuadrantOfTile(fs->landDataMan, worldX / TILE, worldZ / TILE, nullptr)
            ? HEIGHT_SOURCE_MESH
            : HEIGHT_SOURCE_NONE;
  return 0;
}

// Constant tables in machine memory: the field system keeps their address.
QZ_MACHDATA TerrainCollisionManager sTerrainCollisionManagerFuncs = {GetHeight, GetTileAttributes};
QZ_MACHDATA TerrainCollisionManager sSimpleTerrainCollisionManagerFuncs = {GetSimpleHeight, GetSimpleTileAttributes};

// The field system holds the table as an untyped pointer, set through
// TerrainCollisionManager_Init. It may be null, so callers test the result before calling through
// it.
const TerrainCollisionManager *Manager(const FieldSystem *fs) {
  return (const TerrainCollisionManager *)fs->terrainCollisionMan;
}

BOOL TileAttributes(const FieldSystem *fs, s32 x, s32 z, u16 *attributes) {
  const TerrainCollisionManager *m = Manager(fs);
  if (!m) {
    *attributes = TERRAIN_UNKNOWN_TILE;
    return FALSE;
  }
  return m->getTileAttributes(fs, x, z, attributes);
}

// The step's vertical direction, and where the target's height came from.
s8 Vertical(const FieldSystem *fs, const VEC_Vec *position, s32 x, s32 z, u8 *source) {
  // Samples the middle of the target tile, hence the added half tile, and passes the present
  // height so that GetHeight can choose between plate and mesh.
  const FX_fx32 h =
      TerrainCollisionManager_GetHeight(fs, position->y, (x << 16) + HALF_TILE, (z << 16) + HALF_TILE, source);
  if (h == position->y) return 0;
  const s64 d = (s64)h - position->y;
  // Smaller differences count as level ground. From y = 0x10000, a target at 0x20000 differs by
  // 0x10000 and gives 0, while 0x24000 differs by exactly 0x14000 and gives 1.
  if ((d < 0 ? -d : d) < HEIGHT_STEP) return 0;
  return d > 0 ? 1 : -1;
}

// An unknown tile doesn't block. The behavior test applies just when the height came from a plate,
// so source must be the one Vertical filled for this same tile.
BOOL TileBlocks(const FieldSystem *fs, s32 x, s32 z, u8 source) {
  u16 attributes;
  if (!TileAttributes(fs, x, z, &attributes)) return FALSE;
  if (attributes & TERRAIN_COLLISION_BIT) return TRUE;
  return source == HEIGHT_SOURCE_PLATE && TileBehavior_HasDynamicHeightCollision(attributes);
}

// Prop positions are relative to their map, so the map's origin is added before comparing. Both
// edges of the box count as inside, and height plays no part. The sums are 64-bit so that they
// can't wrap.
bool Inside(const MapProp *prop, const TerrainCollisionHitbox *box, const VEC_Vec *origin) {
  const VEC_Vec *p = MapProp_GetPosition(prop);
  if (!p) return false;
  const s64 x = (s64)p->x + origin->x, z = (s64)p->z + origin->z;
  return x >= box->xMin && x <= box->xMax && z >= box->zMin && z <= box->zMax;
}

// Walks the loaded maps' props in order until `match` takes one.
template <typename Match>
BOOL FindProp(const FieldSystem *fs, Match match) {
  for (u32 slot = 0; slot < LOADED_SLOTS; slot++) {
    // Reset for each slot, so that a slot which yields no manager is skipped rather than searched
    // through the previous one's pointer.
    MapPropManager *props = nullptr;
    LandDataManager_GetLoadedMapPropManager(slot, fs->landDataMan, &props);
    if (!props) continue;
    for (u32 i = 0; i < PROP_SLOTS; i++) {
      MapProp *prop = MapPropManager_GetLoadedProp(props, i);
      // The first prop accepted ends the walk, so lower slots, then lower prop indices, win. The
      // slot goes to `match` because a prop's world position depends on its map.
      if (prop && match(slot, prop)) return TRUE;
    }
  }
  return FALSE;
}

// The prop's model is one of the list's (its count taken as 8 bits).
bool MatchesOneOf(MapProp *prop, const u32 *modelIds, u32 count, MapProp **found, u32 *foundId) {
  // The 8-bit cut means a count of 256 checks nothing and 257 checks one entry.
  for (u32 i = 0; i < (u8)count; i++)
    if (MapProp_GetModelID(prop) == modelIds[i]) {
      if (found) *found = prop;
      if (foundId) *foundId = modelIds[i];
      return true;
    }
  return false;
}

VEC_Vec SlotOrigin(const FieldSystem *fs, u32 slot) {
  // The origin function writes x and z but not y, so y needs its zero here.
  VEC_Vec origin = {0, 0, 0};
  TerrainCollisionManager_GetMapAbsoluteOrigin(LandDataManager_GetLoadedMapMatrixIndex(fs->landDataMan, slot),
                                               fs->mapMatrix ? fs->mapMatrix->width : 1, &origin);
  return origin;
}

}  // namespace

void TerrainCollisionManager_Init(const void **table, u32 mode) {
  switch (mode) {
    case TERRAIN_COLLISION_FULL:
      *table = &sTerrainCollisionManagerFuncs;
      break;
    case TERRAIN_COLLISION_SIMPLE:
      *table = &sSimpleTerrainCollisionManagerFuncs;
      break;
    default:
      // An unknown mode leaves *table as it was.
      ErrorHandling_AssertFail();
      break;
  }
}

// An unknown tile gives FALSE here, although its word is written as TERRAIN_UNKNOWN_TILE: the
// return value is tested before the bit.
BOOL TerrainCollisionManager_CheckCollision(const FieldSystem *fs, s32 x, s32 z) {
  u16 attributes;
  return TileAttributes(fs, x, z, &attributes) && (attributes & TERRAIN_COLLISION_BIT) != 0;
}

u8 TerrainCollisionManager_GetTileBehavior(const FieldSystem *fs, s32 x, s32 z) {
  u16 attributes;
  // The unknown word is cut to its low byte by the return type, just as a known word is below.
  if (!TileAttributes(fs, x, z, &attributes)) return TERRAIN_UNKNOWN_TILE;
  return (u8)attributes;
}

FX_fx32 TerrainCollisionManager_GetHeight(const FieldSystem *fs, FX_fx32 y, FX_fx32 worldX, FX_fx32 worldZ,
                                          u8 *source) {
  const TerrainCollisionManager *m = Manager(fs);
  // Without a table the ground is 0 with no source, and collision checks then compare the position
  // against that 0.
  if (!m) {
    if (source) *source = HEIGHT_SOURCE_NONE;
    return 0;
  }
  return m->getHeight(fs, y, worldX, worldZ, source);
}

// A height step of HEIGHT_STEP or more blocks by itself, before the tile's attributes are read.
// *vertical is written even when nothing collides, and tells the caller whether a step up (1) or
// down (-1) was the cause.
BOOL TerrainCollisionManager_WillMapObjectCollide(const FieldSystem *fs, const VEC_Vec *position, s32 x, s32 z,
                                                  s8 *vertical) {
  u8 source = HEIGHT_SOURCE_NONE;
  const s8 v = Vertical(fs, position, x, z, &source);
  if (vertical) *vertical = v;
  if (v != 0) return TRUE;
  return TileBlocks(fs, x, z, source);
}

BOOL TerrainCollisionManager_WillPlayerCollide(FieldSystem *fs, const VEC_Vec *position, s32 x, s32 z, s8 *vertical) {
  u8 source = HEIGHT_SOURCE_NONE;
  const s8 v = Vertical(fs, position, x, z, &source);
  if (vertical) *vertical = v;
  if (v != 0) return TRUE;
  BOOL collides = FALSE;
  // When a map feature handles the tile, its answer is final, even if it is FALSE: the tile's own
  // collision bit is then not consulted. Moving this below TileBlocks would let that bit override
  // the feature.
  if (DynamicMapFeatures_CheckCollision(fs, x, z, position->y, &collides)) return collides;
  return TileBlocks(fs, x, z, source);
}

void TerrainAttributes_New(FieldSystem *fs, u32 blockCount) {
  // An existing store is kept, whatever the matrix now holds. To rebuild it, call
  // TerrainAttributes_Free first.
  if (fs->terrainAttributes) return;
  const MapMatrix *m = fs->mapMatrix;
  const u32 cells = m ? (u32)m->width * m->height : 0;
  if (!m || cells > TERRAIN_STORE_CELLS) {
    std::fprintf(stderr,
                 "qzport: " QZ_NS_STR
                 ": the map matrix has %u cells, past the 226 of the terrain store; "
                 "no store, every tile unknown\n",
                 (unsigned)cells);
    return;
  }
  // Cells that share land data share one block, numbered in order of first appearance. Cells with
  // ids 7, 7, 3, 7 give ids {7, 3} and index {0, 0, 1, 0}. Both arrays are built on the stack, so
  // the early return below has nothing to release.
  u16 ids[TERRAIN_STORE_BLOCKS] = {};
  u8 index[TERRAIN_STORE_CELLS] = {};
  u32 distinct = 0;
  for (u32 cell = 0; cell < cells; cell++) {
    const u16 id = MapMatrix_GetLandDataIDByIndex(cell, m);
    u32 at = 0;
    while (at < distinct && ids[at] != id) at++;
    if (at == distinct) {
      if (distinct == TERRAIN_STORE_BLOCKS) {
        ErrorHandling_AssertFail();
        std::fprintf(stderr, "qzport: " QZ_NS_STR
                             ": the map matrix holds more than 16 land data; no terrain store, "
                             "every tile unknown\n");
        return;
      }
      ids[distinct++] = id;
    }
    index[cell] = (u8)at;
  }
  TerrainAttributes *store = (TerrainAttributes *)Heap_Alloc(HEAP_FIELD, sizeof(TerrainAttributes));
  if (!store) return;
  // Copies the full index, including entries past the matrix's cells, which stay 0 and so lead to
  // the first block.
  std::memcpy(store->index, index, sizeof index);
  if (blockCount > TERRAIN_STORE_BLOCKS) blockCount = TERRAIN_STORE_BLOCKS;
  VARC *varc = VARC_ctor(LAND_DATA_ARCHIVE, HEAP_FIELD);
  for (u32 b = 0; b < TERRAIN_STORE_BLOCKS; b++) {
    u16 *block = store->blocks[b];
    // Filled before any reading, so a block past blockCount, or one with no archive to read, holds
    // 65535 words. GetSimpleTileAttributes still returns TRUE for those, so such tiles count as
    // blocked, unlike tiles outside the matrix.
    std::memset(block, 0xFF, ATTRIBUTES_BYTES);
    if (b >= blockCount || !varc) continue;
    // Blocks beyond the distinct ids are filled from member 0; in a matrix with cells, no index
    // entry leads to them.
    const u32 member = b < distinct ? ids[b] : 0;
    // A member too short for its attributes keeps the unknown words.
    if (VARC_GetMemberSize(varc, member) >= LAND_DATA_ATTRIBUTES_AT + ATTRIBUTES_BYTES)
      VARC_ReadFromMember(varc, member, LAND_DATA_ATTRIBUTES_AT, ATTRIBUTES_BYTES, block);
    else
      std::fprintf(stderr,
                   "qzport: " QZ_NS_STR
                   ": land data %u (archive 67) is too short for its attributes; "
                   "read as 65535\n",
                   (unsigned)member);
  }
  if (varc) VARC_dtor(varc);
  // Published last, once the blocks are filled. The field system owns the store from here until
  // TerrainAttributes_Free.
  fs->terrainAttributes = store;
}

void TerrainAttributes_Free(FieldSystem *fs) {
  if (!fs->terrainAttributes) return;
  Heap_Free(fs->terrainAttributes);
  // Clearing the pointer makes a second call do nothing, lets TerrainAttributes_New build again,
  // and turns simple lookups back to unknown.
  fs->terrainAttributes = nullptr;
}

// Needs a non-null store. A cell past the index falls back to cell 0, and the modulo keeps the
// block number in range. The pointer leads into the store and dies with it.
const u16 *TerrainAttributes_Get(u32 cell, const TerrainAttributes *store) {
  return store->blocks[store->index[cell < TERRAIN_STORE_CELLS ? cell : 0] % TERRAIN_STORE_BLOCKS];
}

void TerrainCollisionHitbox_Init(s32 tileX, s32 tileZ, s32 offsetX, s32 offsetZ, s32 width, s32 depth,
                                 TerrainCollisionHitbox *box) {
  // Callers look at the tiles around them (the tile north of the player, a
  // ship's box behind him): a box that starts off the map is the fault.
  if (tileX < 0 || tileZ < 0 || tileX + offsetX < 0 || tileZ + offsetZ < 0) ErrorHandling_AssertFail();
  // The offset moves the box's start and the size is added to that. Tile 10 with offset -1 and
  // width 3 gives xMin 0x90000 and xMax 0xC0000; since Inside includes both edges, a prop exactly
  // at 0xC0000 still matches. Shifting as unsigned avoids a signed shift of a negative value.
  box->xMin = (FX_fx32)((u32)(tileX + offsetX) << 16);
  box->zMin = (FX_fx32)((u32)(tileZ + offsetZ) << 16);
  box->xMax = (FX_fx32)((u32)(tileX + offsetX + width) << 16);
  box->zMax = (FX_fx32)((u32)(tileZ + offsetZ + depth) << 16);
}

BOOL TerrainCollisionHitbox_CollidesWithMapProp(const MapProp *prop, const TerrainCollisionHitbox *box,
                                                const VEC_Vec *mapOrigin) {
  return Inside(prop, box, mapOrigin);
}

void TerrainCollisionManager_GetMapAbsoluteOrigin(u32 matrixIndex, u32 matrixWidth, VEC_Vec *origin) {
  if (matrixWidth == 0) matrixWidth = 1;  // no matrix: every map in one column
  // The result is the middle of the map, not its corner: 1 << 21 is one map and 0x100000 is half
  // of one. Index 7 in a matrix 3 wide is column 1, row 2, giving x = 0x300000 and z = 0x500000. y
  // is left untouched.
  origin->x = (FX_fx32)(((matrixIndex % matrixWidth) << 21) + 0x100000);
  origin->z = (FX_fx32)(((matrixIndex / matrixWidth) << 21) + 0x100000);
}

// Returns the first prop in walk order that has the model and stands in the box. `found` may be
// null, and is left unwritten when nothing matches.
BOOL FieldSystem_FindCollidingLoadedMapPropByModelID(const FieldSystem *fs, u32 modelId,
                                                     const TerrainCollisionHitbox *box, MapProp **found) {
  return FindProp(fs, [&](u32 slot, MapProp *prop) {
    const VEC_Vec origin = SlotOrigin(fs, slot);
    if (!Inside(prop, box, &origin) || MapProp_GetModelID(prop) != modelId) return false;
    if (found) *found = prop;
    return true;
  });
}

BOOL FieldSystem_FindCollidingLoadedMapPropByModelIDs(const FieldSystem *fs, const u32 *modelIds, u32 count,
                                                      const TerrainCollisionHitbox *box, MapProp **found,
                                                      u32 *foundId) {
  // The box is tested before the list, so *found and *foundId are written just for a prop that
  // passes both.
  return FindProp(fs, [&](u32 slot, MapProp *prop) {
    const VEC_Vec origin = SlotOrigin(fs, slot);
    return Inside(prop, box, &origin) && MatchesOneOf(prop, modelIds, count, found, foundId);
  });
}

BOOL FieldSystem_FindLoadedMapPropByModelID(const FieldSystem *fs, u32 modelId, MapProp **found, u32 *matrixIndex) {
  return FindProp(fs, [&](u32 slot, MapProp *prop) {
    if (MapProp_GetModelID(prop) != modelId) return false;
    if (found) *found = prop;
    // The matrix index tells the caller which map the prop stands in, from which its origin can be
    // worked out.
    if (matrixIndex) *matrixIndex = LandDataManager_GetLoadedMapMatrixIndex(fs->landDataMan, slot);
    return true;
  });
}

BOOL FieldSystem_FindLoadedMapPropByModelIDs(const FieldSystem *fs, const u32 *modelIds, u32 count, MapProp **found,
                                             u32 *foundId) {
  // Walk order decides, not list order: an earlier prop matching the last id wins over a later
  // prop matching the first. *foundId tells which id it was.
  return FindProp(fs, [&](u32, MapProp *prop) { return MatchesOneOf(prop, modelIds, count, found, foundId); });
}

}  // namespace QZ_NS
