// The ground of a map chunk: the layers of its height maps by file kind,
// each a plane normal, a tile attribute and a height.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

enum : u32 {
  MAP_TERRAIN_MAX_LAYERS = 16,
  MAP_HEIGHT_SLOPES = 317,
  MAP_HEIGHT_OFFSETS = 1285,
  MAP_HEIGHT_TILE_SIZE = 8,
  MAP_HEIGHT_PAIR_SIZE = 8,
  MAP_HEIGHT_HEADER_SIZE = 4,
  MAP_AVENUE_TILE_SIZE = 24,
  MAP_TILE_ATTR_MASK = 0x7FFFFFFF,
  MAP_TILE_DIAGONAL = 0x80000000,
  MAP_SHAPE_PLANE = 0,
  MAP_SHAPE_TRIANGLES = 2,
  CHUNK_KIND_SIGNATURES = 3,  // GC, NG, RD; JQ is the program's own
  CHUNK_SIGNATURE_JQ = 'J' | 'Q' << 8,
};

struct MapTerrainBuf {
  VEC_Fx16 normal;
  u32 attr;
  FX_fx32 height;
};

struct MapTerrainSamplerOutput {
  MapTerrainBuf layers[MAP_TERRAIN_MAX_LAYERS];
  s32 count;
};

struct MapHeightTile {
  u16 shapeSlope;
  u16 index;
  u32 attr;
};
static_assert(sizeof(MapHeightTile) == MAP_HEIGHT_TILE_SIZE, "a height map tile");

// The signatures of the GC, NG and RD kinds and the end mark (the ROM's).
extern u16 FIELD_CHUNK_SIGNATURES[CHUNK_KIND_SIGNATURES];
extern u32 FIELD_CHUNK_END_MARK;

u32 MapHeightTile_GetShape(const MapHeightTile *tile);
void FieldChunkAccessor_GetTerrainCore(MapTerrainSamplerOutput *answer, u32 slot, const void *file, u32 length,
                                       u32 mapOffset, const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight);
void FieldChunkAccessor_JQ_GetTerrain(MapTerrainSamplerOutput *answer, const void *file, u32 length,
                                      const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight);
void FieldChunkAccessor_GC_GetTerrain(MapTerrainSamplerOutput *answer, const void *file, u32 length,
                                      const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight);
void FieldChunkAccessor_GC_GetTerrainBaseLayer(MapTerrainSamplerOutput *answer, const void *file, u32 length,
                                               const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight);
void FieldChunkAccessor_NG_GetTerrain(MapTerrainSamplerOutput *answer, const void *file, u32 length,
                                      const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight);
void FieldChunkAccessor_RD_GetTerrain(MapTerrainSamplerOutput *answer, const void *file, u32 length,
                                      const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight);

struct FieldChunk;
struct FieldChunkLoaderRow;

// The loader table: JQ, GC, NG, RD and the end-mark row, with the ROM's
// signatures in place.
extern FieldChunkLoaderRow FIELD_CHUNK_VTABLES[];
const FieldChunkLoaderRow *FieldChunkAccessor_GetLoaderTable(void);

// One step of a chunk's loader: 0 when the block finished building in this
// call, 1 otherwise.
BOOL FieldChunkAccessor_JQ_Update(FieldChunk *chunk, void *context);
BOOL FieldChunkAccessor_GC_Update(FieldChunk *chunk, void *context);
BOOL FieldChunkAccessor_NG_Update(FieldChunk *chunk, void *context);
BOOL FieldChunkAccessor_RD_Update(FieldChunk *chunk, void *context);

} // namespace QZ_NS
