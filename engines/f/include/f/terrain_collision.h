// Terrain collision: whether a tile blocks, its behaviour and the ground's
// height, through one of two managers: the full one over the field map's
// streamed land data, the simple one over a store of the whole matrix's
// attributes (no heights). A step's collision adds the height step, the
// map's dynamic features and the dynamic-height tiles.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct FieldSystem;
struct MapProp;

enum : u32 {
  TERRAIN_COLLISION_FULL = 0,
  TERRAIN_COLLISION_SIMPLE = 1,
  TERRAIN_STORE_CELLS = 226,
  TERRAIN_STORE_BLOCKS = 16,
  TERRAIN_MAP_TILES = 1024,  // 32 x 32 words a map
  LAND_DATA_ARCHIVE = 67,
  LAND_DATA_ATTRIBUTES_AT = 16,
  TERRAIN_UNKNOWN_TILE = 255,
  TERRAIN_COLLISION_BIT = 0x8000,
  HEIGHT_SOURCE_NONE = 0,
  HEIGHT_SOURCE_MESH = 1,
  HEIGHT_SOURCE_PLATE = 2,
};

typedef FX_fx32 (*TerrainHeightFunc)(const FieldSystem *fieldSystem, FX_fx32 y, FX_fx32 worldX, FX_fx32 worldZ, u8 *source);
typedef BOOL (*TerrainAttributesFunc)(const FieldSystem *fieldSystem, s32 tileX, s32 tileZ, u16 *attributes);

struct TerrainCollisionManager {
  TerrainHeightFunc getHeight;
  TerrainAttributesFunc getTileAttributes;
};

// The store: an index entry per matrix cell and sixteen attribute blocks.
struct TerrainAttributes {
  u8 index[TERRAIN_STORE_CELLS];
  u16 blocks[TERRAIN_STORE_BLOCKS][TERRAIN_MAP_TILES];
};

struct TerrainCollisionHitbox {
  FX_fx32 xMin;
  FX_fx32 zMin;
  FX_fx32 xMax;
  FX_fx32 zMax;
};

void TerrainCollisionManager_Init(const void **table, u32 mode);
BOOL TerrainCollisionManager_CheckCollision(const FieldSystem *fieldSystem, s32 x, s32 z);
u8 TerrainCollisionManager_GetTileBehavior(const FieldSystem *fieldSystem, s32 x, s32 z);
FX_fx32 TerrainCollisionManager_GetHeight(const FieldSystem *fieldSystem, FX_fx32 y, FX_fx32 worldX, FX_fx32 worldZ, u8 *source);
BOOL TerrainCollisionManager_WillMapObjectCollide(const FieldSystem *fieldSystem, const VEC_Vec *position, s32 x,
                                                  s32 z, s8 *vertical);
BOOL TerrainCollisionManager_WillPlayerCollide(FieldSystem *fieldSystem, const VEC_Vec *position, s32 x, s32 z,
                                               s8 *vertical);
// A matrix of more than 226 cells or 16 distinct land data ids is refused
// with one line: no store, every tile unknown.
void TerrainAttributes_New(FieldSystem *fieldSystem, u32 blockCount);
void TerrainAttributes_Free(FieldSystem *fieldSystem);
const u16 *TerrainAttributes_Get(u32 cell, const TerrainAttributes *store);
void TerrainCollisionHitbox_Init(s32 tileX, s32 tileZ, s32 offsetX, s32 offsetZ, s32 width, s32 depth,
                                 TerrainCollisionHitbox *box);
BOOL TerrainCollisionHitbox_CollidesWithMapProp(const MapProp *prop, const TerrainCollisionHitbox *box,
                                                const VEC_Vec *mapOrigin);
void TerrainCollisionManager_GetMapAbsoluteOrigin(u32 matrixIndex, u32 matrixWidth, VEC_Vec *origin);
BOOL FieldSystem_FindCollidingLoadedMapPropByModelID(const FieldSystem *fieldSystem, u32 modelId,
                                                     const TerrainCollisionHitbox *box, MapProp **prop);
BOOL FieldSystem_FindCollidingLoadedMapPropByModelIDs(const FieldSystem *fieldSystem, const u32 *modelIds, u32 count,
                                                      const TerrainCollisionHitbox *box, MapProp **prop, u32 *modelId);
BOOL FieldSystem_FindLoadedMapPropByModelID(const FieldSystem *fieldSystem, u32 modelId, MapProp **prop,
                                            u32 *matrixIndex);
BOOL FieldSystem_FindLoadedMapPropByModelIDs(const FieldSystem *fieldSystem, const u32 *modelIds, u32 count,
                                             MapProp **prop, u32 *modelId);

} // namespace QZ_NS
