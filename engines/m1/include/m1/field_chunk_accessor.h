// The four kinds of map block file (one height layer, two layers, no
// heights, planes per tile) with their loaders and height readers, and the
// terrain sample they answer.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct FieldChunk;

enum : u32 {
  MAP_TERRAIN_MAX_SAMPLES = 16,
  MAP_HEIGHT_SLOPES = 329,
  MAP_HEIGHT_OFFSETS = 1314,
  MAP_HEIGHT_TILE_SIZE = 8,
  MAP_HEIGHT_SPLIT_SIZE = 8,
  MAP_HEIGHT_LAYER_HEADER = 4,
  MAP_PLANE_CELL_SIZE = 24,
  MAP_TILE_DIAGONAL = 0x80000000,
  MAP_SHAPE_PLANE = 0,
  MAP_SHAPE_SPLIT = 2,
  FIELD_CHUNK_LOADER_ROWS = 5,
  FIELD_CHUNK_SIGNATURE_END = 0xFFFFFFFF,
  MAP_PROP_PLACEMENT_SIZE = 16,
};

struct MapTerrainBuf {
  VEC_Fx16 normal;
  u32 attr;
  FX_fx32 height;
};

struct MapTerrainSamplerOutput {
  MapTerrainBuf samples[MAP_TERRAIN_MAX_SAMPLES];
  u16 count;
};

struct MapHeightTile {
  u16 shapeSlope;
  u16 index;
  u32 attr;
};
static_assert(sizeof(MapHeightTile) == MAP_HEIGHT_TILE_SIZE, "a height tile");

// A height reader over the block's file as it lies in the chunk's buffer
// (`length` bytes of it read so far).
typedef void (*FieldChunkTerrainFunc)(MapTerrainSamplerOutput *out, const void *file, u32 length,
                                      const VEC_Vec *relativePos, FX_fx32 blockWidth, FX_fx32 blockY);

// One row of the loader table; the signature is the ROM's.
struct FieldChunkLoaderRow {
  u32 signature;
  BOOL (*update)(FieldChunk *chunk, void *context);
  FieldChunkTerrainFunc getTerrain;
  FieldChunkTerrainFunc getTerrainBaseLayer;
};

extern FieldChunkLoaderRow FIELD_CHUNK_VTABLES[FIELD_CHUNK_LOADER_ROWS];
extern s16 MAP_HEIGHT_SLOPE_TABLE[MAP_HEIGHT_SLOPES * 3];
extern FX_fx32 MAP_HEIGHT_OFFSET_TABLE[MAP_HEIGHT_OFFSETS];

u32 MapHeightTile_GetShape(const MapHeightTile *tile);
// One layer's sample into slot `slot`; false (nothing written) where the
// layer has no ground at the position.
BOOL FieldChunkAccessor_GetTerrainCore(MapTerrainSamplerOutput *out, u32 slot, const void *file, u32 length,
                                       u32 layerAt, const VEC_Vec *relativePos, FX_fx32 blockWidth, FX_fx32 blockY);
void FieldChunkAccessor_WB_GetTerrain(MapTerrainSamplerOutput *out, const void *file, u32 length,
                                      const VEC_Vec *relativePos, FX_fx32 blockWidth, FX_fx32 blockY);
void FieldChunkAccessor_GC_GetTerrain(MapTerrainSamplerOutput *out, const void *file, u32 length,
                                      const VEC_Vec *relativePos, FX_fx32 blockWidth, FX_fx32 blockY);
void FieldChunkAccessor_GC_GetTerrainBaseLayer(MapTerrainSamplerOutput *out, const void *file, u32 length,
                                               const VEC_Vec *relativePos, FX_fx32 blockWidth, FX_fx32 blockY);
void FieldChunkAccessor_NG_GetTerrain(MapTerrainSamplerOutput *out, const void *file, u32 length,
                                      const VEC_Vec *relativePos, FX_fx32 blockWidth, FX_fx32 blockY);
void FieldChunkAccessor_RD_GetTerrain(MapTerrainSamplerOutput *out, const void *file, u32 length,
                                      const VEC_Vec *relativePos, FX_fx32 blockWidth, FX_fx32 blockY);

// One loader step: 1 while busy, 0 once the block is built.
BOOL FieldChunkAccessor_WB_Update(FieldChunk *chunk, void *context);
BOOL FieldChunkAccessor_GC_Update(FieldChunk *chunk, void *context);
BOOL FieldChunkAccessor_NG_Update(FieldChunk *chunk, void *context);
BOOL FieldChunkAccessor_RD_Update(FieldChunk *chunk, void *context);

// Whether the block file's header offsets are in order and inside its
// `length` bytes (what the loaders check before building).
BOOL FieldChunkAccessor_CheckHeader(const void *file, u32 length, u32 kindRow);

}  // namespace QZ_NS
