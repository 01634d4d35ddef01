// The block files by kind. A block is built only when its header's offsets
// are in order and inside the member; heights read what lies in the file
// and in the shared tables, and what can't be read is the level plane or
// no ground.
#include "m1/field_chunk_accessor.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_res.h"
#include "host/asset.h"
#include "m1/field_chunk.h"
#include "m1/field_g3d_mapper.h"

namespace QZ_NS {

namespace {

// Byte offsets into a block's header: the model section's offset follows the two code words, and
// the terrain layers' offsets start at 8, one word each.
enum : u32 {
  MODEL_AT = 4,
  LAYER0_AT = 8,
  TILE_FX = 0x10000,  // 16 units
  // An RD block covers 4 x 4 cells of the resort map.
  PLACES_PER_SIDE = 4,
};

// The order matches the first four rows of FIELD_CHUNK_VTABLES; the fifth row shares the GC
// loader, so it has no kind of its own.
enum Kind : u32 { KIND_WB, KIND_GC, KIND_NG, KIND_RD, KIND_END };

// Reading byte by byte lets an offset fall on any address and gives the same value whatever the
// host's byte order.
u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
// The top byte is widened before its shift, since a value of 0x80 or more would otherwise run into
// the sign bit of an int.
u32 Read32(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }

// Where the header keeps its prop list (the end follows it), and how many
// offset words the header has after the two code words.
u32 PropListAt(u32 kind) { return kind == KIND_NG ? 8 : kind == KIND_WB || kind == KIND_RD ? 12 : 16; }
// The prop list's offset and its end are the last two words, which gives 16 bytes for NG, 20 for
// WB and RD, and 24 for GC.
u32 HeaderSize(u32 kind) { return PropListAt(kind) + 8; }

// Fixed-point product with 12 fraction bits, rounded to nearest by adding half a step (2048)
// before the shift: 3 * 2048 gives 6144, plus 2048 is 8192, and the result is 2. The product is
// formed in 64 bits so that it can't overflow.
FX_fx32 MulRound(FX_fx32 a, FX_fx32 b) { return (FX_fx32)(((s64)a * b + 2048) >> 12); }

// The points where normal . p + offset = 0, with p measured from the block's centre and 4096
// standing for 1.0.
struct Plane {
  VEC_Fx16 normal;
  FX_fx32 offset;
};

// Through Fill this gives exactly blockY, at any point of the block.
Plane LevelPlane() { return {{0, 4096, 0}, 0}; }

// A plane of the shared tables; indexes past them read the level plane.
Plane TablePlane(u32 slope, u32 offset) {
  if (slope >= MAP_HEIGHT_SLOPES || offset >= MAP_HEIGHT_OFFSETS) return LevelPlane();
  const s16 *n = &MAP_HEIGHT_SLOPE_TABLE[slope * 3];
  return {{n[0], n[1], (s16)-n[2]}, MAP_HEIGHT_OFFSET_TABLE[offset]};
}

// The position measured from the block's corner: tile and point in it.
struct TilePoint {
  s32 column, row, xf, zf, rowLength;
};

// `rel` is measured from the block's centre, so half a width moves the origin to the corner. In a
// block 512 units wide (0x200000) a corner distance of 0x18000 is column 1 with 0x8000 left inside
// the tile, and a row holds 512 / 16 = 32 tiles.
TilePoint Locate(const VEC_Vec *rel, FX_fx32 blockWidth) {
  const s32 x = rel->x + blockWidth / 2, z = rel->z + blockWidth / 2;
  return {x / (s32)TILE_FX, z / (s32)TILE_FX, x % (s32)TILE_FX, z % (s32)TILE_FX, (blockWidth >> 12) / 16};
}

// The tile's number in a grid of `tiles`, or -1 outside the block or past them.
s64 TileIndex(const TilePoint &t, u64 tiles) {
  // Tiles are stored row by row along x, so column 3 of row 2 in rows of 32 is tile 67. The file's
  // own count may be smaller than the square of the row length, hence the second test against
  // `tiles`.
  if (t.column < 0 || t.row < 0 || t.column >= t.rowLength || t.row >= t.rowLength) return -1;
  const s64 i = t.column + (s64)t.rowLength * t.row;
  return (u64)i < tiles ? i : -1;
}

// Picks the half of a split tile that the point lies in. The attribute bit says which diagonal
// cuts the tile: at xf 0x4000, zf 0x8000 the point is in A without the bit (the sum 0xC000 is
// below 0x10000) and in the other half with it. Points on the diagonal itself belong to the other
// half.
bool TriangleA(const TilePoint &t, u32 attr) {
  return (attr & MAP_TILE_DIAGONAL) ? t.xf > t.zf : t.xf + t.zf < (s32)TILE_FX;
}

// The sample on the plane; a plane standing upright has no height.
bool Fill(MapTerrainBuf *s, const Plane &p, u32 attr, const VEC_Vec *rel, FX_fx32 blockY) {
  // normal.y is the divisor below; on failure the sample is left untouched.
  if (p.normal.y == 0) return false;
  s->normal = p.normal;
  // The diagonal bit only serves to choose the triangle, so it is not passed on with the
  // attributes.
  s->attr = attr & ~(u32)MAP_TILE_DIAGONAL;
  // Solves the plane's equation for y. A level normal with offset -8192 gives d = -8192 and a
  // height of blockY + 8192, two units up.
  const FX_fx32 d = p.offset + MulRound(p.normal.z, rel->z) + MulRound(p.normal.x, rel->x);
  s->height = blockY + FX_Div(-d, p.normal.y);
  return true;
}

// Testing `at` first keeps length - at from wrapping, and at + size is never formed, so huge
// offsets from a file are refused as well.
bool Inside(u32 length, u64 at, u64 size) { return at <= length && size <= length - at; }

// The header's offset word at `at`; the loaders checked the header.
u32 HeaderWord(const void *file, u32 length, u32 at) {
  // A word that isn't there reads as the largest offset, which the bounds tests of its users then
  // refuse.
  return Inside(length, at, 4) ? Read32((const u8 *)file + at) : 0xFFFFFFFF;
}

// Collects the samples of the first `layers` layers. The count doubles as the next slot and rises
// only when a layer gave a sample, so a layer without ground at this point leaves no gap.
void Append(MapTerrainSamplerOutput *out, u32 layers, const void *file, u32 length, const VEC_Vec *rel,
            FX_fx32 blockWidth, FX_fx32 blockY) {
  out->count = 0;
  for (u32 i = 0; i < layers; i++)
    if (FieldChunkAccessor_GetTerrainCore(out, out->count, file, length, HeaderWord(file, length, LAYER0_AT + 4 * i),
                                          rel, blockWidth, blockY))
      out->count++;
}

}  // namespace

QZ_MACHDATA char field_chunk_accessor_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_chunk_accessor_sFileName", field_chunk_accessor_sFileName, "u8")
// Normals as stored: x, y, z (the z is negated when read).
QZ_MACHDATA s16 MAP_HEIGHT_SLOPE_TABLE[MAP_HEIGHT_SLOPES * 3];
QZ_ASSET(QZ_GAME_CODE, "field_map_chunk_height_map_height_slope_table", MAP_HEIGHT_SLOPE_TABLE, nullptr)
QZ_MACHDATA FX_fx32 MAP_HEIGHT_OFFSET_TABLE[MAP_HEIGHT_OFFSETS];
QZ_ASSET(QZ_GAME_CODE, "field_map_chunk_height_map_height_offset_table", MAP_HEIGHT_OFFSET_TABLE, nullptr)

u32 MapHeightTile_GetShape(const MapHeightTile *tile) { return tile->shapeSlope & 3; }

// Reads one layer: a header whose first two u16 multiply to the tile count, then the tiles, then
// the entries for split tiles. It fills samples[slot] and leaves out->count to the caller; FALSE
// means no ground here.
BOOL FieldChunkAccessor_GetTerrainCore(MapTerrainSamplerOutput *out, u32 slot, const void *file, u32 length,
                                       u32 layerAt, const VEC_Vec *rel, FX_fx32 blockWidth, FX_fx32 blockY) {
  const u8 *f = (const u8 *)file;
  if (slot >= MAP_TERRAIN_MAX_SAMPLES || !Inside(length, layerAt, MAP_HEIGHT_LAYER_HEADER)) return FALSE;
  // Kept in 64 bits because the count, multiplied by the tile size below, can pass 32 bits.
  const u64 tiles = (u64)Read16(f + layerAt) * Read16(f + layerAt + 2);
  const u64 tilesAt = (u64)layerAt + MAP_HEIGHT_LAYER_HEADER;
  if (!Inside(length, tilesAt, tiles * MAP_HEIGHT_TILE_SIZE)) return FALSE;
  const TilePoint t = Locate(rel, blockWidth);
  const s64 index = TileIndex(t, tiles);
  if (index < 0) return FALSE;
  const u8 *tile = f + tilesAt + (u64)index * MAP_HEIGHT_TILE_SIZE;
  // The low two bits of `shape` are the tile's kind and the rest is a slope index. `entry` is an
  // offset index for a plane tile but the number of a split entry for a split one.
  const u16 shape = Read16(tile), entry = Read16(tile + 2);
  const u32 attr = Read32(tile + 4);
  // Stays in force for the remaining shapes and for a split entry that can't be read, so such
  // tiles still give ground at blockY.
  Plane plane = LevelPlane();
  switch (shape & 3) {
    case MAP_SHAPE_PLANE: plane = TablePlane(shape >> 2, entry); break;
    case MAP_SHAPE_SPLIT: {
      // Split entries follow the last tile directly. Counting tiles and entries in one sum holds
      // only while a tile and a split entry have the same size: with 1024 tiles, entry 3 lies 1027
      // records past the layer header.
      const u64 splitAt = tilesAt + (tiles + entry) * MAP_HEIGHT_SPLIT_SIZE;
      if (!Inside(length, splitAt, MAP_HEIGHT_SPLIT_SIZE)) break;  // past the split entries: level
      const u8 *split = f + splitAt;
      // A split entry holds the slope of A, the slope of the other half, then their two offsets.
      // Only the first word carries two extra low bits, which are shifted off.
      plane = TriangleA(t, attr) ? TablePlane(Read16(split) >> 2, Read16(split + 4))
                                 : TablePlane(Read16(split + 2), Read16(split + 6));
      break;
    }
    default: break;
  }
  return Fill(&out->samples[slot], plane, attr, rel, blockY) ? TRUE : FALSE;
}

void FieldChunkAccessor_WB_GetTerrain(MapTerrainSamplerOutput *out, const void *file, u32 length,
                                      const VEC_Vec *rel, FX_fx32 blockWidth, FX_fx32 blockY) {
  Append(out, 1, file, length, rel, blockWidth, blockY);
}

// Both layers are sampled, so a point where they overlap, such as a bridge, can give two samples.
void FieldChunkAccessor_GC_GetTerrain(MapTerrainSamplerOutput *out, const void *file, u32 length,
                                      const VEC_Vec *rel, FX_fx32 blockWidth, FX_fx32 blockY) {
  Append(out, 2, file, length, rel, blockWidth, blockY);
}

void FieldChunkAccessor_GC_GetTerrainBaseLayer(MapTerrainSamplerOutput *out, const void *file, u32 length,
                                               const VEC_Vec *rel, FX_fx32 blockWidth, FX_fx32 blockY) {
  Append(out, 1, file, length, rel, blockWidth, blockY);
}

// The NG header keeps its prop list where the other kinds have their first layer, so there is
// nothing to sample.
void FieldChunkAccessor_NG_GetTerrain(MapTerrainSamplerOutput *out, const void *, u32, const VEC_Vec *, FX_fx32,
                                      FX_fx32) {
  out->count = 0;
}

// RD cells carry their planes themselves instead of indexes into the shared tables: two normals of
// 6 bytes at 0 and 6, their offsets at 12 and 16, and the attributes at 20. At most one sample
// results.
void FieldChunkAccessor_RD_GetTerrain(MapTerrainSamplerOutput *out, const void *file, u32 length,
                                      const VEC_Vec *rel, FX_fx32 blockWidth, FX_fx32 blockY) {
  out->count = 0;
  const u32 grid = HeaderWord(file, length, LAYER0_AT);
  const TilePoint t = Locate(rel, blockWidth);
  // The grid's own cell count isn't consulted; the bounds test on the cell's bytes takes its
  // place.
  const s64 index = TileIndex(t, 0xFFFFFFFFu);
  if (index < 0) return;
  const u64 at = (u64)grid + MAP_HEIGHT_LAYER_HEADER + (u64)index * MAP_PLANE_CELL_SIZE;
  if (!Inside(length, at, MAP_PLANE_CELL_SIZE)) return;
  const u8 *cell = (const u8 *)file + at;
  const u32 attr = Read32(cell + 20);
  const u8 *n = cell + (TriangleA(t, attr) ? 0 : 6);
  const Plane plane = {{(s16)Read16(n), (s16)Read16(n + 2), (s16)-(s16)Read16(n + 4)},
                       (FX_fx32)Read32(cell + (TriangleA(t, attr) ? 12 : 16))};
  if (Fill(&out->samples[0], plane, attr, rel, blockY)) out->count = 1;
}

// Takes a loader table row, not only a kind: row 4 and above are checked as GC. Every offset must
// lie between the header's end and the member's end, which the loaders below rely on when they
// follow offsets without further tests.
BOOL FieldChunkAccessor_CheckHeader(const void *file, u32 length, u32 kindRow) {
  const u32 kind = kindRow >= KIND_END ? (u32)KIND_GC : kindRow;
  const u32 words = HeaderSize(kind);
  if (length < words) return FALSE;
  const u8 *f = (const u8 *)file;
  for (u32 at = MODEL_AT; at < words; at += 4) {
    const u32 v = Read32(f + at);
    // An offset equal to the length is accepted, since a section that ends the member has its end
    // there.
    if (v < words || v > length) return FALSE;
  }
  // The prop list comes before its end.
  return Read32(f + PropListAt(kind)) <= Read32(f + PropListAt(kind) + 4);
}

// ------------------------------------------------------------------ loaders

namespace {

// The model section runs from its offset to the next section's, or to the
// end of the member when it comes last.
void BindModelSection(FieldChunk *chunk, u32 length, u32 kind) {
  const u8 *f = chunk->buffer;
  const u32 at = Read32(f + MODEL_AT);
  // The sections need not be in header order, so the nearest offset above the model's own is
  // taken: with the model at 24 and the others at 900, 400 and 1200, the section ends at 400.
  u32 end = length;
  for (u32 w = MODEL_AT + 4; w < HeaderSize(kind); w += 4)
    if (Read32(f + w) > at && Read32(f + w) < end) end = Read32(f + w);
  // `why` is null when the resource passes the check. The section counts as empty only when its
  // offset is the member's length.
  if (const char *why = end > at ? QJL_G3DResCheckFile(f + at, end - at) : "it is empty") {
    std::fprintf(stderr, "qzport: map block %u: the model section can't be used (%s); not drawn\n", chunk->datId,
                 why);
    return;
  }
  if (Read32(f + at) != G3D_SIG_BMD0) {
    std::fprintf(stderr, "qzport: map block %u: the model section holds no model; not drawn\n", chunk->datId);
    return;
  }
  FieldChunk_BindModel(chunk, chunk->buffer + at);
}

// The prop list's placements through the prop system: the next free slot.
u32 PlaceProps(FieldChunk *chunk, const FieldChunkContext *ctx, u32 kind) {
  const u8 *f = chunk->buffer;
  const u32 at = PropListAt(kind), list = Read32(f + at), end = Read32(f + at + 4);
  // An empty list is normal and passes without a message.
  if (list == end) return 0;
  // The header check put the list before its end, both inside the member.
  const u64 count = end - list >= 4 ? Read32(f + list) : 0;
  // With fewer than four bytes there is no count to read, and testing that first keeps the
  // subtraction from wrapping. The 64-bit product holds even for the largest count.
  if (end - list < 4 || count * MAP_PROP_PLACEMENT_SIZE > (u64)end - list - 4) {
    std::fprintf(stderr, "qzport: map block %u: the prop list runs past its section; no props\n", chunk->datId);
    return 0;
  }
  FieldPropSystem *props = ctx ? FieldChunkContext_GetPropSystem(ctx) : nullptr;
  return props ? FieldPropSystem_InstantiateProps(props, chunk, f + list + 4, (u32)count) : 0;
}

// The header check has to come first, because the steps after it follow the offsets directly.
// Without a context the model is still bound and set up, but there are no props, resort cells or
// animation.
void Build(FieldChunk *chunk, const FieldChunkContext *ctx, u32 kind) {
  const u32 length = chunk->loader.bytesStored;
  if (!FieldChunkAccessor_CheckHeader(chunk->buffer, length, kind)) {
    std::fprintf(stderr, "qzport: map block %u: its header's offsets lie outside its %u bytes; not used\n",
                 chunk->datId, length);
    FieldChunk_ResetStreamer(chunk);
    return;
  }
  BindModelSection(chunk, length, kind);
  u32 slot = PlaceProps(chunk, ctx, kind);
  // The resort map's props continue from the slot where the prop list stopped. Blocks lie two to a
  // row, so block 3 takes columns 4 to 7 and rows 4 to 7 of the cells.
  if (kind == KIND_RD && ctx) {
    const u32 index = FieldChunkContext_GetChunkIndex(ctx);
    void *grid = chunk->buffer + Read32(chunk->buffer + LAYER0_AT);
    for (u32 i = 0; i < PLACES_PER_SIDE; i++)
      for (u32 j = 0; j < PLACES_PER_SIDE; j++)
        slot = ResortMap_ApplyCellToChunk(FieldChunkContext_GetResortMap(ctx), grid,
                                          FieldChunkContext_GetPropSystem(ctx), chunk, slot,
                                          index % 2 * PLACES_PER_SIDE + j, index / 2 * PLACES_PER_SIDE + i,
                                          (HeapID)FieldChunkContext_GetHeapID(ctx));
  }
  FieldChunk_SetupModel(chunk);
  if (ctx && FieldChunkContext_HasAnimator(ctx))
    FieldTerrainSRTAnimatorChunkState_Bind(FieldChunkContext_GetSRTAnimatorState(ctx), chunk->mdlRes,
                                           FieldChunk_GetUsedTexRsc(chunk), chunk->renderObj);
}

// Advances a load by one call and returns TRUE while more calls are needed. RD spreads its work
// over extra calls: one ends the streaming, the next builds, and a last one finishes.
BOOL Step(FieldChunk *chunk, void *context, u32 kind) {
  FieldChunkLoader &l = *FieldChunk_GetLoaderHandle(chunk);
  const auto *ctx = (const FieldChunkContext *)context;
  switch (l.state) {
    case FIELD_CHUNK_LOAD_START:
      FieldChunk_ResetStreamer(chunk);
      FieldChunk_BeginLoad(chunk, chunk->datId);
      l.state = FIELD_CHUNK_LOAD_STREAMING;
      return TRUE;
    case FIELD_CHUNK_LOAD_STREAMING:
      if (FieldChunk_UpdateStreamLoad(chunk)) return TRUE;
      if (l.bytesStored == 0) {
        // Refused or empty: nothing to build, nothing to draw.
        l.state = FIELD_CHUNK_LOAD_IDLE;
        FieldChunk_SetActive(chunk, FALSE);
        return FALSE;
      }
      for (u32 &r : l.ready) r = 1;
      l.state = FIELD_CHUNK_LOAD_BUILD;
      // The other kinds fall through and build in the call that saw the stream end.
      if (kind == KIND_RD) return TRUE;
      [[fallthrough]];
    case FIELD_CHUNK_LOAD_BUILD:
      Build(chunk, ctx, kind);
      if (kind == KIND_RD) {
        l.state = FIELD_CHUNK_LOAD_FINISHING;
        return TRUE;
      }
      l.state = FIELD_CHUNK_LOAD_IDLE;
      return FALSE;
    case FIELD_CHUNK_LOAD_FINISHING:
      l.state = FIELD_CHUNK_LOAD_IDLE;
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

// The loader table holds plain function pointers without a kind, so each wrapper fixes its own.
BOOL FieldChunkAccessor_WB_Update(FieldChunk *chunk, void *context) { return Step(chunk, context, KIND_WB); }
BOOL FieldChunkAccessor_GC_Update(FieldChunk *chunk, void *context) { return Step(chunk, context, KIND_GC); }
BOOL FieldChunkAccessor_NG_Update(FieldChunk *chunk, void *context) { return Step(chunk, context, KIND_NG); }
BOOL FieldChunkAccessor_RD_Update(FieldChunk *chunk, void *context) { return Step(chunk, context, KIND_RD); }

// The signatures are the ROM's; the functions the program's.
QZ_MACHDATA FieldChunkLoaderRow FIELD_CHUNK_VTABLES[FIELD_CHUNK_LOADER_ROWS] = {
    {0, FieldChunkAccessor_WB_Update, FieldChunkAccessor_WB_GetTerrain, FieldChunkAccessor_WB_GetTerrain},
    {0, FieldChunkAccessor_GC_Update, FieldChunkAccessor_GC_GetTerrain, FieldChunkAccessor_GC_GetTerrainBaseLayer},
    {0, FieldChunkAccessor_NG_Update, FieldChunkAccessor_NG_GetTerrain, FieldChunkAccessor_NG_GetTerrain},
    {0, FieldChunkAccessor_RD_Update, FieldChunkAccessor_RD_GetTerrain, FieldChunkAccessor_RD_GetTerrain},
    {0, FieldChunkAccessor_GC_Update, FieldChunkAccessor_GC_GetTerrain, FieldChunkAccessor_GC_GetTerrain},
};
// The format string spells out a row's fields, one u32 and three pointers, and has to follow
// FieldChunkLoaderRow.
QZ_ASSET(QZ_GAME_CODE, "field_chunk_accessor_FIELD_CHUNK_VTABLES", FIELD_CHUNK_VTABLES, "u32,ptr*3")

}  // namespace QZ_NS
