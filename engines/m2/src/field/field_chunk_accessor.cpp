// The ground of a map chunk by file kind. Every offset, count and index read
// from the file or from the shared tables is checked against what holds it;
// what can't be read answers the level plane or no layer.
#include "m2/field_chunk_accessor.h"

#include <cstring>

#include <cstdio>

#include "g3d/g3d_res.h"
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/field_chunk.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_prop.h"

namespace QZ_NS {

// FILE_MAP0_AT, FILE_MAP1_AT and RD_MAP_AT are byte positions in the file header of words that
// hold a map's offset, not positions of the maps themselves. TILE_UNITS_FX is one tile's edge with
// 12 fraction bits: 16 * 4096 = 0x10000.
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
// Built byte by byte, so p needs no alignment. The top byte is widened to u32 before its shift so
// that it can't run into the sign bit of an int.
static u32 Read32(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }

// Whether size bytes at offset lie inside a file of length bytes.
static bool Inside(u32 length, u32 offset, u32 size) { return offset <= length && size <= length - offset; }

// The offset word at `at` of the file's header, or false past the file.
static bool HeaderOffset(const u8 *file, u32 length, u32 at, u32 *out) {
  // Only the word itself is proved readable here. Where it points is still unchecked, so each
  // caller has to test the result before following it.
  if (!Inside(length, at, 4)) return false;
  *out = Read32(file + at);
  return true;
}

// Product of two values with 12 fraction bits, taken in 64 bits and rounded by adding half a step.
// For example 3 * 2048 = 6144, plus 2048 is 8192, and the shift gives 2, where plain truncation
// would give 1.
static FX_fx32 MulRound(FX_fx32 a, FX_fx32 b) { return (FX_fx32)(((s64)a * b + 2048) >> 12); }

// The points p with normal . p + offset = 0, in coordinates measured from the chunk's centre. A
// normal component of 4096 is 1.0.
struct Plane {
  VEC_Fx16 normal;
  FX_fx32 offset;
};

// The normal points straight up and the offset is 0, so Fill answers exactly the base height with
// it.
static Plane LevelPlane() { return {{0, 4096, 0}, 0}; }

// A plane of the shared tables; indexes past them read the level plane.
static Plane TablePlane(u32 slope, u32 offset) {
  // Both indexes come straight from the file, so one bad index is enough to give up the whole
  // plane rather than mix a real normal with a made-up offset.
  if (slope >= MAP_HEIGHT_SLOPES || offset >= MAP_HEIGHT_OFFSETS) return LevelPlane();
  const s16 *n = &MAP_HEIGHT_SLOPE_TABLE[slope * 3];
  // The table keeps z negated, so it is flipped back here and Fill can use all three parts with
  // their plain signs.
  return {{n[0], n[1], (s16)-n[2]}, MAP_HEIGHT_OFFSET_TABLE[offset]};
}

// The position inside the chunk as a tile (column, row) and the point in it.
struct TilePoint {
  // fx and fz are the remainders inside the tile, below TILE_UNITS_FX. perRow is the number of
  // tiles along one side of the chunk.
  s32 column, row, fx, fz, perRow;
};

static TilePoint Locate(const VEC_Vec *pos, FX_fx32 chunkWidth) {
  // Positions are relative to the chunk's centre. Adding half the width moves the origin to the
  // low corner, where column 0 and row 0 begin.
  const FX_fx32 half = chunkWidth / 2;
  const s32 x = pos->x + half, z = pos->z + half;
  // With a chunk 512 units wide (0x200000), pos->x = 0 becomes 0x100000, which is column 16 with
  // fx 0, and perRow is 512 / 16 = 32.
  return {x / (s32)TILE_UNITS_FX, z / (s32)TILE_UNITS_FX, x % (s32)TILE_UNITS_FX, z % (s32)TILE_UNITS_FX,
          (chunkWidth >> 12) / 16};
}

// The tile's record number, or -1 outside the chunk or past the map's tiles.
static s64 TileIndex(const TilePoint &t, u32 tiles) {
  // The limit comes from the chunk's width, not from the map's own counts. Without the column test
  // a point past the right edge would read a tile of the next row.
  if (t.column < 0 || t.row < 0 || t.column >= t.perRow || t.row >= t.perRow) return -1;
  // Tiles are stored row by row: column 3 of row 2 with 32 per row is record 67. The 64-bit
  // product keeps a large row from overflowing before the comparison with tiles.
  const s64 i = t.column + (s64)t.perRow * t.row;
  return i < tiles ? i : -1;
}

// Each tile is cut into two triangles and the attribute bit picks the diagonal: along fx = fz when
// set, along fx + fz = one tile when clear. At fx 0x4000, fz 0x8000 the set bit gives the second
// triangle and the clear bit the first. A point right on the cut belongs to the second.
static bool TriangleA(const TilePoint &t, u32 attr) {
  return (attr & MAP_TILE_DIAGONAL) ? t.fx > t.fz : t.fx + t.fz < (s32)TILE_UNITS_FX;
}

// Solves the plane equation for y at the given x and z. It takes pos from the chunk's centre, not
// the point inside the tile, so the stored offsets have to be relative to that centre too.
static void Fill(MapTerrainBuf *slot, const Plane &p, u32 attr, const VEC_Vec *pos, FX_fx32 baseHeight) {
  slot->normal = p.normal;
  slot->attr = attr & MAP_TILE_ATTR_MASK;
  const FX_fx32 d = p.offset + MulRound(p.normal.z, pos->z) + MulRound(p.normal.x, pos->x);
  // A level normal with offset -8192 gives d = -8192, and 8192 divided by 1.0 puts the ground 2
  // units above baseHeight.
  slot->height = baseHeight + FX_Div(-d, p.normal.y);
}

// The word is shared: the low two bits are the shape and the rest is the slope index, which is why
// the sampler below shifts the same word right by 2.
u32 MapHeightTile_GetShape(const MapHeightTile *tile) { return tile->shapeSlope & 3; }

// Writes one layer of the answer and leaves answer->count to the caller. It starts from the level
// plane with no attributes, so each early way out still ends in a filled slot.
void FieldChunkAccessor_GetTerrainCore(MapTerrainSamplerOutput *answer, u32 slot, const void *file, u32 length,
                                       u32 mapOffset, const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight) {
  const u8 *f = (const u8 *)file;
  Plane plane = LevelPlane();
  u32 attr = 0;
  // The caller checked the map's header lies in the file.
  const u32 tiles = (u32)Read16(f + mapOffset) * Read16(f + mapOffset + 2);
  // The tile records start right behind the map header, whose two 16-bit counts give the number of
  // tiles.
  const u32 tilesAt = mapOffset + MAP_HEIGHT_HEADER_SIZE;
  // Summed in 64 bits because a large tile count could wrap 32 bits and seem to fit. One tile too
  // many for the file drops the whole map to the level plane, not just the missing tiles.
  const bool tilesFit = (u64)tilesAt + (u64)tiles * MAP_HEIGHT_TILE_SIZE <= length;
  const s64 index = tilesFit ? TileIndex(Locate(pos, chunkWidth), tiles) : -1;
  if (index >= 0) {
    const TilePoint t = Locate(pos, chunkWidth);
    const u8 *tile = f + tilesAt + (u32)index * MAP_HEIGHT_TILE_SIZE;
    const u16 word0 = Read16(tile), word1 = Read16(tile + 2);
    // Read before the shape is looked at, because the diagonal bit is needed below and because a
    // tile whose plane can't be read still answers its own attributes.
    attr = Read32(tile + 4);
    switch (word0 & 3) {
      case MAP_SHAPE_PLANE: plane = TablePlane(word0 >> 2, word1); break;
      case MAP_SHAPE_TRIANGLES: {
        // For split tiles word1 numbers a pair record behind the last tile. The tiles are stepped
        // over in units of MAP_HEIGHT_PAIR_SIZE, so this holds only while tile and pair records
        // have the same size.
        const u64 pairAt = tilesAt + ((u64)tiles + word1) * MAP_HEIGHT_PAIR_SIZE;
        if (pairAt + MAP_HEIGHT_PAIR_SIZE > length) break;  // past the pair records: level
        const u8 *pair = f + pairAt;
        // A pair holds slope, slope, offset, offset as four 16-bit words. Only the first slope has
        // two low bits to drop: a first word of 20 means slope 5, while 20 in the second word
        // means slope 20.
        plane = TriangleA(t, attr) ? TablePlane(Read16(pair) >> 2, Read16(pair + 4))
                                   : TablePlane(Read16(pair + 2), Read16(pair + 6));
        break;
      }
      // The remaining shape values keep the level plane but still carry the tile's attributes.
      default: break;
    }
  }
  Fill(&answer->layers[slot], plane, attr, pos, baseHeight);
}

// The height map of the header word at `at`, when its header is in the file.
static bool MapAt(const void *file, u32 length, u32 at, u32 *mapOffset) {
  // The header word is tested first, as mapOffset means nothing until it has been read. The second
  // test is what lets FieldChunkAccessor_GetTerrainCore read the map's counts without a check of
  // its own.
  return HeaderOffset((const u8 *)file, length, at, mapOffset) && Inside(length, *mapOffset, MAP_HEIGHT_HEADER_SIZE);
}

void FieldChunkAccessor_JQ_GetTerrain(MapTerrainSamplerOutput *answer, const void *file, u32 length,
                                      const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight) {
  u32 map;
  // With no readable map only count is written, so callers must look at count before they touch
  // layers.
  if (!MapAt(file, length, FILE_MAP0_AT, &map)) {
    answer->count = 0;
    return;
  }
  FieldChunkAccessor_GetTerrainCore(answer, 0, file, length, map, pos, chunkWidth, baseHeight);
  answer->count = 1;
}

static void GCLayers(MapTerrainSamplerOutput *answer, const void *file, u32 length, const VEC_Vec *pos,
                     FX_fx32 chunkWidth, FX_fx32 baseHeight, u32 layers) {
  // Clearing first makes the early return below answer a count of 0.
  std::memset(answer, 0, sizeof *answer);
  u32 maps[2];
  // Every map asked for is proved before any layer is sampled, so a bad second map gives no layers
  // instead of one. With a single layer maps[1] is neither set nor read.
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

// This kind has no height map to sample, so it answers no layer whatever the position.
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
  // MapAt proved that recordsAt is not past the end, so the subtraction can't wrap. The whole
  // records that fit serve as the tile count; unlike the other kinds, a map cut short still
  // answers for the tiles it has.
  const u32 fit = (length - recordsAt) / MAP_AVENUE_TILE_SIZE;
  const s64 index = TileIndex(t, fit);
  Plane plane = LevelPlane();
  u32 attr = 0;
  if (index >= 0) {
    // Records here carry their planes directly instead of indexes into the shared tables: two
    // normals at 0 and 6, two offsets at 12 and 16, the attributes at 20. For the second triangle,
    // side 1, that means the normal at r + 6 and the offset at r + 16.
    const u8 *r = f + recordsAt + (u32)index * MAP_AVENUE_TILE_SIZE;
    attr = Read32(r + 20);
    const u32 side = TriangleA(t, attr) ? 0 : 1;
    const u8 *n = r + 6 * side;
    plane = {{(s16)Read16(n), (s16)Read16(n + 2), (s16)-(s16)Read16(n + 4)}, (FX_fx32)Read32(r + 12 + 4 * side)};
  }
  Fill(&answer->layers[0], plane, attr, pos, baseHeight);
  answer->count = 1;
}

// ------------------------------------------------------------------ loaders

enum ChunkKind : u32 { KIND_JQ, KIND_GC, KIND_NG, KIND_RD };

// Where a kind's header keeps its prop list and the list's end.
static u32 PropListAt(ChunkKind kind) { return kind == KIND_GC ? 16 : kind == KIND_NG ? 8 : 12; }

// The model section's offset word sits at the same place for all kinds, unlike the maps and the
// prop list.
enum : u32 { FILE_MODEL_AT = 4 };

// The model section, bound when it lies in the file and reads as a model.
static void BindModelSection(FieldChunk *chunk, u32 length) {
  u32 at;
  // An offset equal to the length is refused as well, since nothing would be left to read, and so
  // is one off a 4-byte boundary. A chunk that fails here still goes on to its props.
  if (!HeaderOffset(chunk->buffer, length, FILE_MODEL_AT, &at) || at >= length || (at & 3)) {
    std::fprintf(stderr, "qzport: map block %u: model section outside the file; not drawn\n", chunk->datId);
    return;
  }
  // The check answers the reason for refusal, or null when the section passes, so a non-null
  // result is the failure case.
  if (const char *why = QJL_G3DResCheckFile(chunk->buffer + at, length - at)) {
    std::fprintf(stderr, "qzport: map block %u: model section: %s; not drawn\n", chunk->datId, why);
    return;
  }
  // Checked as what it says it is: only a model file is read as one.
  if (Read32(chunk->buffer + at) != G3D_SIG_BMD0) {
    std::fprintf(stderr, "qzport: map block %u: model section holds no model; not drawn\n", chunk->datId);
    return;
  }
  FieldChunk_BindModel(chunk, chunk->buffer + at);
}

// The prop list's records placed through the prop system; a list whose
// count runs past the file places none.
static u32 PlaceProps(FieldChunk *chunk, const FieldChunkContext *ctx, u32 length, ChunkKind kind) {
  const u32 at = PropListAt(kind);
  u32 list, end;
  // The list's end is the next header word. Equal offsets mean an empty list, which is normal and
  // so reported to nobody.
  if (!HeaderOffset(chunk->buffer, length, at, &list) || !HeaderOffset(chunk->buffer, length, at + 4, &end) ||
      list == end)
    return 0;
  // The count word must fit before it is read, and this also keeps length - list - 4 from
  // wrapping. The count is widened to 64 bits so that a huge one can't multiply round to a small
  // size.
  if (!Inside(length, list, 4) || (u64)Read32(chunk->buffer + list) * FIELD_PROP_RECORD_SIZE > length - list - 4) {
    std::fprintf(stderr, "qzport: map block %u: prop list outside the file; no props\n", chunk->datId);
    return 0;
  }
  FieldPropSystem *props = ctx ? FieldChunkContext_GetPropSystem(ctx) : nullptr;
  if (!props) return 0;
  // The records begin just behind the 4-byte count. The number returned goes on to the resort
  // map's patch in Build.
  return FieldPropSystem_InstantiateProps(props, chunk, chunk->buffer + list + 4, Read32(chunk->buffer + list));
}

// The order matters: the props come before the resort patch, which takes the number placed, and
// the animator comes last because it takes the model, textures and render object from the chunk.
static void Build(FieldChunk *chunk, const FieldChunkContext *ctx, ChunkKind kind) {
  const u32 length = chunk->loader.writeOffset;
  BindModelSection(chunk, length);
  const u32 placed = PlaceProps(chunk, ctx, length, kind);
  if (kind == KIND_RD && ctx) {
    u32 map;
    // A pointer into the chunk's own buffer, or null when the file has no readable map.
    void *heightMap = MapAt(chunk->buffer, length, RD_MAP_AT, &map) ? chunk->buffer + map : nullptr;
    ResortMapCreate_PatchChunk(FieldChunkContext_GetResortMap(ctx), heightMap, FieldChunkContext_GetPropSystem(ctx),
                               chunk, placed, FieldChunkContext_GetChunkIndex(ctx),
                               (HeapID)FieldChunkContext_GetHeapID(ctx));
  }
  FieldChunk_SetupModel(chunk);
  if (ctx && FieldChunkContext_HasAnimator(ctx))
    FieldTerrainSRTAnimatorChunkState_Bind(FieldChunkContext_GetSRTAnimatorState(ctx), chunk->mdlRes,
                                           FieldChunk_GetUsedTexRsc(chunk), chunk->renderObj);
}

// Runs one state of the load per call. FALSE comes only from the call that ends a built chunk;
// each other path, idle included, answers TRUE.
static BOOL Step(FieldChunk *chunk, void *context, ChunkKind kind) {
  FieldChunkLoader &l = chunk->loader;
  const FieldChunkContext *ctx = (const FieldChunkContext *)context;
  switch (l.state) {
    case FIELD_CHUNK_LOAD_REQUESTED:
      FieldChunk_ResetStreamer(chunk);
      FieldChunk_BeginLoad(chunk, chunk->datId);
      l.state = FIELD_CHUNK_LOAD_STREAMING;
      return TRUE;
    case FIELD_CHUNK_LOAD_STREAMING:
      // Still streaming while this is nonzero; writeOffset is taken as the file's length only
      // after it ends.
      if (FieldChunk_UpdateStreamLoad(chunk)) return TRUE;
      if (l.writeOffset == 0) {
        // Refused or empty: nothing to build, and the chunk is not drawn.
        l.state = FIELD_CHUNK_LOAD_IDLE;
        FieldChunk_SetActive(chunk, FALSE);
        return TRUE;
      }
      for (u32 &d : l.done) d = 1;
      l.state = FIELD_CHUNK_LOAD_FINISHING;
      // This kind builds on the next call and ends on the one after. The others fall through and
      // build in the same call that saw the stream end.
      if (kind == KIND_RD) return TRUE;
      [[fallthrough]];
    case FIELD_CHUNK_LOAD_FINISHING:
      Build(chunk, ctx, kind);
      if (kind == KIND_RD) {
        l.state = FIELD_CHUNK_LOAD_FINISHING_LATE;
        return TRUE;
      }
      l.state = FIELD_CHUNK_LOAD_IDLE;
      return FALSE;
    case FIELD_CHUNK_LOAD_FINISHING_LATE:
      l.state = FIELD_CHUNK_LOAD_IDLE;
      return FALSE;
    default:
      return TRUE;
  }
}

// The four entries differ only in the kind they pass on, which gives the loader table plain
// functions of one signature.
BOOL FieldChunkAccessor_JQ_Update(FieldChunk *chunk, void *context) { return Step(chunk, context, KIND_JQ); }
BOOL FieldChunkAccessor_GC_Update(FieldChunk *chunk, void *context) { return Step(chunk, context, KIND_GC); }
BOOL FieldChunkAccessor_NG_Update(FieldChunk *chunk, void *context) { return Step(chunk, context, KIND_NG); }
BOOL FieldChunkAccessor_RD_Update(FieldChunk *chunk, void *context) { return Step(chunk, context, KIND_RD); }

// Each row holds a signature, the loader, the sampler for all layers and the sampler for the base
// layer. The zero signatures are filled in by FieldChunkAccessor_GetLoaderTable, so read the table
// through it and keep the rows in the order of FIELD_CHUNK_SIGNATURES.
QZ_MACHDATA FieldChunkLoaderRow FIELD_CHUNK_VTABLES[FIELD_CHUNK_LOADER_ROWS] = {
    {CHUNK_SIGNATURE_JQ, FieldChunkAccessor_JQ_Update, FieldChunkAccessor_JQ_GetTerrain,
     FieldChunkAccessor_JQ_GetTerrain},
    {0, FieldChunkAccessor_GC_Update, FieldChunkAccessor_GC_GetTerrain, FieldChunkAccessor_GC_GetTerrainBaseLayer},
    {0, FieldChunkAccessor_NG_Update, FieldChunkAccessor_NG_GetTerrain, FieldChunkAccessor_NG_GetTerrain},
    {0, FieldChunkAccessor_RD_Update, FieldChunkAccessor_RD_GetTerrain, FieldChunkAccessor_RD_GetTerrain},
    {0, FieldChunkAccessor_GC_Update, FieldChunkAccessor_GC_GetTerrain, FieldChunkAccessor_GC_GetTerrain},
};

const FieldChunkLoaderRow *FieldChunkAccessor_GetLoaderTable(void) {
  // Row 0 has its signature already, hence i + 1. Repeating the copy on each call does no harm, as
  // it writes the same values from the same sources.
  for (u32 i = 0; i < CHUNK_KIND_SIGNATURES; i++) FIELD_CHUNK_VTABLES[i + 1].signature = FIELD_CHUNK_SIGNATURES[i];
  FIELD_CHUNK_VTABLES[CHUNK_KIND_SIGNATURES + 1].signature = FIELD_CHUNK_END_MARK;
  return FIELD_CHUNK_VTABLES;
}

} // namespace QZ_NS
