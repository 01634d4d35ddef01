// The ground of a map chunk by file kind. Every offset, count and index read
// from the file or from the shared tables is checked against what holds it;
// what can't be read answers the level plane or no layer.
#include "m2/field_chunk_accessor.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

enum : u32 {
  FILE_MAP0_AT = 8,
  FILE_MAP1_AT = 12,
  RD_MAP_AT = 8,
  TILE_UNITS_FX = 0x10000,  // 16 units
};

// Normals as stored: x, y and z, the z negated.
QZ_MACHDATA static s16 MAP_HEIGHT_SLOPE_TABLE[MAP_HEIGHT_SLOPES * 3];
QZ_ASSET(QZ_GAME_CODE, "field_chunk_accessor_MAP_HEIGHT_SLOPE_TABLE", MAP_HEIGHT_SLOPE_TABLE, "s16*3")
QZ_MACHDATA static FX_fx32 MAP_HEIGHT_OFFSET_TABLE[MAP_HEIGHT_OFFSETS];
QZ_ASSET(QZ_GAME_CODE, "field_chunk_accessor_MAP_HEIGHT_OFFSET_TABLE", MAP_HEIGHT_OFFSET_TABLE, "s32")
QZ_MACHDATA u16 FIELD_CHUNK_SIGNATURES[CHUNK_KIND_SIGNATURES];
QZ_ASSET(QZ_GAME_CODE, "field_chunk_accessor_FIELD_CHUNK_SIGNATURES", FIELD_CHUNK_SIGNATURES, "u16")
QZ_MACHDATA u32 FIELD_CHUNK_END_MARK;
QZ_ASSET(QZ_GAME_CODE, "field_chunk_accessor_FIELD_CHUNK_END_MARK", FIELD_CHUNK_END_MARK, "u32")

static u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static u32 Read32(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }

// Whether size bytes at offset lie inside a file of length bytes.
static bool Inside(u32 length, u32 offset, u32 size) { return offset <= length && size <= length - offset; }

// The offset word at `at` of the file's header, or false past the file.
static bool HeaderOffset(const u8 *file, u32 length, u32 at, u32 *out) {
  if (!Inside(length, at, 4)) return false;
  *out = Read32(file + at);
  return true;
}

static FX_fx32 MulRound(FX_fx32 a, FX_fx32 b) { return (FX_fx32)(((s64)a * b + 2048) >> 12); }

struct Plane {
  VEC_Fx16 normal;
  FX_fx32 offset;
};

static Plane LevelPlane() { return {{0, 4096, 0}, 0}; }

// A plane of the shared tables; indexes past them read the level plane.
static Plane TablePlane(u32 slope, u32 offset) {
  if (slope >= MAP_HEIGHT_SLOPES || offset >= MAP_HEIGHT_OFFSETS) return LevelPlane();
  const s16 *n = &MAP_HEIGHT_SLOPE_TABLE[slope * 3];
  return {{n[0], n[1], (s16)-n[2]}, MAP_HEIGHT_OFFSET_TABLE[offset]};
}

// The position inside the chunk as a tile (column, row) and the point in it.
struct TilePoint {
  s32 column, row, fx, fz, perRow;
};

static TilePoint Locate(const VEC_Vec *pos, FX_fx32 chunkWidth) {
  const FX_fx32 half = chunkWidth / 2;
  const s32 x = pos->x + half, z = pos->z + half;
  return {x / (s32)TILE_UNITS_FX, z / (s32)TILE_UNITS_FX, x % (s32)TILE_UNITS_FX, z % (s32)TILE_UNITS_FX,
          (chunkWidth >> 12) / 16};
}

// The tile's record number, or -1 outside the chunk or past the map's tiles.
static s64 TileIndex(const TilePoint &t, u32 tiles) {
  if (t.column < 0 || t.row < 0 || t.column >= t.perRow || t.row >= t.perRow) return -1;
  const s64 i = t.column + (s64)t.perRow * t.row;
  return i < tiles ? i : -1;
}

static bool TriangleA(const TilePoint &t, u32 attr) {
  return (attr & MAP_TILE_DIAGONAL) ? t.fx > t.fz : t.fx + t.fz < (s32)TILE_UNITS_FX;
}

static void Fill(MapTerrainBuf *slot, const Plane &p, u32 attr, const VEC_Vec *pos, FX_fx32 baseHeight) {
  slot->normal = p.normal;
  slot->attr = attr & MAP_TILE_ATTR_MASK;
  const FX_fx32 d = p.offset + MulRound(p.normal.z, pos->z) + MulRound(p.normal.x, pos->x);
  slot->height = baseHeight + FX_Div(-d, p.normal.y);
}

u32 MapHeightTile_GetShape(const MapHeightTile *tile) { return tile->shapeSlope & 3; }

void FieldChunkAccessor_GetTerrainCore(MapTerrainSamplerOutput *answer, u32 slot, const void *file, u32 length,
                                       u32 mapOffset, const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight) {
  const u8 *f = (const u8 *)file;
  Plane plane = LevelPlane();
  u32 attr = 0;
  // The caller checked the map's header lies in the file.
  const u32 tiles = (u32)Read16(f + mapOffset) * Read16(f + mapOffset + 2);
  const u32 tilesAt = mapOffset + MAP_HEIGHT_HEADER_SIZE;
  const bool tilesFit = (u64)tilesAt + (u64)tiles * MAP_HEIGHT_TILE_SIZE <= length;
  const s64 index = tilesFit ? TileIndex(Locate(pos, chunkWidth), tiles) : -1;
  if (index >= 0) {
    const TilePoint t = Locate(pos, chunkWidth);
    const u8 *tile = f + tilesAt + (u32)index * MAP_HEIGHT_TILE_SIZE;
    const u16 word0 = Read16(tile), word1 = Read16(tile + 2);
    attr = Read32(tile + 4);
    switch (word0 & 3) {
      case MAP_SHAPE_PLANE: plane = TablePlane(word0 >> 2, word1); break;
      case MAP_SHAPE_TRIANGLES: {
        const u64 pairAt = tilesAt + ((u64)tiles + word1) * MAP_HEIGHT_PAIR_SIZE;
        if (pairAt + MAP_HEIGHT_PAIR_SIZE > length) break;  // past the pair records: level
        const u8 *pair = f + pairAt;
        plane = TriangleA(t, attr) ? TablePlane(Read16(pair) >> 2, Read16(pair + 4))
                                   : TablePlane(Read16(pair + 2), Read16(pair + 6));
        break;
      }
      default: break;
    }
  }
  Fill(&answer->layers[slot], plane, attr, pos, baseHeight);
}

// The height map of the header word at `at`, when its header is in the file.
static bool MapAt(const void *file, u32 length, u32 at, u32 *mapOffset) {
  return HeaderOffset((const u8 *)file, length, at, mapOffset) && Inside(length, *mapOffset, MAP_HEIGHT_HEADER_SIZE);
}

void FieldChunkAccessor_JQ_GetTerrain(MapTerrainSamplerOutput *answer, const void *file, u32 length,
                                      const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight) {
  u32 map;
  if (!MapAt(file, length, FILE_MAP0_AT, &map)) {
    answer->count = 0;
    return;
  }
  FieldChunkAccessor_GetTerrainCore(answer, 0, file, length, map, pos, chunkWidth, baseHeight);
  answer->count = 1;
}

static void GCLayers(MapTerrainSamplerOutput *answer, const void *file, u32 length, const VEC_Vec *pos,
                     FX_fx32 chunkWidth, FX_fx32 baseHeight, u32 layers) {
  std::memset(answer, 0, sizeof *answer);
  u32 maps[2];
  if (!MapAt(file, length, FILE_MAP0_AT, &maps[0]) || (layers == 2 && !MapAt(file, length, FILE_MAP1_AT, &maps[1])))
    return;
  for (u32 i = 0; i < layers; i++)
    FieldChunkAccessor_GetTerrainCore(answer, i, file, length, maps[i], pos, chunkWidth, baseHeight);
  answer->count = (s32)layers;
}

void FieldChunkAccessor_GC_GetTerrain(MapTerrainSamplerOutput *answer, const void *file, u32 length,
                                      const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight) {
  GCLayers(answer, file, length, pos, chunkWidth, baseHeight, 2);
}

void FieldChunkAccessor_GC_GetTerrainBaseLayer(MapTerrainSamplerOutput *answer, const void *file, u32 length,
                                               const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight) {
  GCLayers(answer, file, length, pos, chunkWidth, baseHeight, 1);
}

void FieldChunkAccessor_NG_GetTerrain(MapTerrainSamplerOutput *answer, const void *, u32, const VEC_Vec *, FX_fx32,
                                      FX_fx32) {
  answer->count = 0;
}

void FieldChunkAccessor_RD_GetTerrain(MapTerrainSamplerOutput *answer, const void *file, u32 length,
                                      const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight) {
  u32 map;
  if (!MapAt(file, length, RD_MAP_AT, &map)) {
    answer->count = 0;
    return;
  }
  const u8 *f = (const u8 *)file;
  const TilePoint t = Locate(pos, chunkWidth);
  const u32 recordsAt = map + MAP_HEIGHT_HEADER_SIZE;
  const u32 fit = (length - recordsAt) / MAP_AVENUE_TILE_SIZE;
  const s64 index = TileIndex(t, fit);
  Plane plane = LevelPlane();
  u32 attr = 0;
  if (index >= 0) {
    const u8 *r = f + recordsAt + (u32)index * MAP_AVENUE_TILE_SIZE;
    attr = Read32(r + 20);
    const u32 side = TriangleA(t, attr) ? 0 : 1;
    const u8 *n = r + 6 * side;
    plane = {{(s16)Read16(n), (s16)Read16(n + 2), (s16)-(s16)Read16(n + 4)}, (FX_fx32)Read32(r + 12 + 4 * side)};
  }
  Fill(&answer->layers[0], plane, attr, pos, baseHeight);
  answer->count = 1;
}

} // namespace QZ_NS
