// The ground of a chunk by file kind over small chunk files: level tiles,
// planes of the kit's shared tables, both diagonals of two-triangle tiles,
// the avenue's inline planes, and files that don't hold what they claim.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/field_chunk_accessor.h"

using namespace QZ_NS;
using m2test::M2Test;
using romfix::Bytes;

// Its own scope: the cases of a test program compile in batches.
namespace field_chunk_accessor_test {
namespace {

constexpr FX_fx32 kUnit = 4096;
constexpr FX_fx32 kWidth = 32 * kUnit;  // two tiles a row
constexpr FX_fx32 kBase = 100 * kUnit;

void Put16(Bytes &b, u32 v) {
  b.push_back((u8)v);
  b.push_back((u8)(v >> 8));
}
void Put32(Bytes &b, u32 v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void Tile(Bytes &b, u32 shape, u32 slope, u32 index, u32 attr) {
  Put16(b, shape | slope << 2);
  Put16(b, index);
  Put32(b, attr);
}

// Layer 0: a level tile (attribute 5, bit 31 set in the file), x rising by
// half (slope 1), and two two-triangle tiles sharing pair 0 (A 16 units up,
// B z rising by half), the second with the other diagonal. Layer 1: one tile
// 16 units up.
Bytes GCFile() {
  Bytes f = {'G', 'C', 0, 0};
  const u32 map0 = 24, map1 = map0 + 4 + 4 * 8 + 8;
  for (u32 v : {0u, map0, map1, map1 + 12, map1 + 12}) Put32(f, v);
  Put16(f, 2);
  Put16(f, 2);
  Tile(f, 1, 0, 0, 0x80000005);
  Tile(f, 0, 1, 0, 6);
  Tile(f, 2, 0, 0, 7);
  Tile(f, 2, 0, 0, 0x80000008);
  for (u32 v : {0u << 2, 2u, 1u, 0u}) Put16(f, v);
  Put16(f, 1);
  Put16(f, 1);
  Tile(f, 0, 0, 1, 3);
  return f;
}

struct Layer {
  FX_fx32 height;
  u32 attr;
};

Layer At(const MapTerrainSamplerOutput &a, u32 i) { return {a.layers[i].height, a.layers[i].attr}; }

class ChunkTerrain : public M2Test {
 protected:
  MapTerrainSamplerOutput Query(void (*fn)(MapTerrainSamplerOutput *, const void *, u32, const VEC_Vec *, FX_fx32,
                                           FX_fx32),
                                const Bytes &file, s32 x, s32 z) {
    MapTerrainSamplerOutput a;
    std::memset(&a, 0xAB, sizeof a);
    VEC_Vec p = {x * kUnit, 0, z * kUnit};
    fn(&a, file.data(), (u32)file.size(), &p, kWidth, kBase);
    return a;
  }
};

TEST_F(ChunkTerrain, GCLayersByTileShape) {
  const Bytes f = GCFile();
  struct {
    s32 x, z;
    s32 units;  // above the base
    u32 attr;
  } cases[] = {
      {-8, -8, 0, 5},  // level, bit 31 cleared
      {8, -8, 4, 6},   // x / 2
      {-12, 4, 16, 7}, // triangle A
      {-8, 8, 4, 7},   // on the diagonal: B
      {12, 4, 16, 8},  // other diagonal, fx > fz: A
      {8, 8, 4, 8},    // fx = fz: B
  };
  for (auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
    MapTerrainSamplerOutput a = Query(FieldChunkAccessor_GC_GetTerrain, f, c.x, c.z);
    ASSERT_EQ(a.count, 2);
    EXPECT_EQ(a.layers[0].height, kBase + c.units * kUnit);
    EXPECT_EQ(a.layers[0].attr, c.attr);
  }
  MapTerrainSamplerOutput a = Query(FieldChunkAccessor_GC_GetTerrain, f, -8, -8);
  EXPECT_EQ(a.layers[0].normal.y, 4096);
  EXPECT_EQ(a.layers[1].height, kBase + 16 * kUnit);
  EXPECT_EQ(a.layers[1].attr, 3u);
  // Tiles past layer 1's one tile: the level plane, attribute 0.
  a = Query(FieldChunkAccessor_GC_GetTerrain, f, 8, 8);
  EXPECT_EQ(a.layers[1].height, kBase);
  EXPECT_EQ(a.layers[1].attr, 0u);
  // Triangle B's normal has its stored z negated.
  a = Query(FieldChunkAccessor_GC_GetTerrain, f, -8, 8);
  EXPECT_EQ(a.layers[0].normal.z, -1832);
  // The base layer alone, the rest of the answer cleared.
  a = Query(FieldChunkAccessor_GC_GetTerrainBaseLayer, f, 8, -8);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(a.layers[0].height, kBase + 4 * kUnit);
  EXPECT_EQ(a.layers[1].height, 0);
  // JQ reads the first map alone; NG answers nothing.
  a = Query(FieldChunkAccessor_JQ_GetTerrain, f, 8, -8);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(a.layers[0].height, kBase + 4 * kUnit);
  EXPECT_EQ(Query(FieldChunkAccessor_NG_GetTerrain, f, 0, 0).count, 0);
  EXPECT_EQ(MapHeightTile_GetShape((const MapHeightTile *)(f.data() + 28 + 16)), 2u);
}

TEST_F(ChunkTerrain, AvenuePlanesAreInline) {
  Bytes f = {'R', 'D', 0, 0};
  for (u32 v : {0u, 20u, 0u, 0u}) Put32(f, v);
  Put16(f, 2);
  Put16(f, 0);
  for (u32 t = 0; t < 4; t++) {
    for (u32 v : {0xF8D8u, 3664u, 0u, 0u, 4096u, 0u}) Put16(f, v);  // A: x / 2, B: level
    Put32(f, 0);
    Put32(f, t == 1 ? (u32)-16 * kUnit : 0u);
    Put32(f, t == 1 ? 0x80000009u : 2u);
  }
  MapTerrainSamplerOutput a = Query(FieldChunkAccessor_RD_GetTerrain, f, 12, -12);  // fx > fz: A
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(At(a, 0).height, kBase + 6 * kUnit);
  EXPECT_EQ(At(a, 0).attr, 9u);
  a = Query(FieldChunkAccessor_RD_GetTerrain, f, 4, -4);  // fx < fz: B, 16 units up
  EXPECT_EQ(At(a, 0).height, kBase + 16 * kUnit);
  // Records cut short: the tiles past them read level.
  f.resize(f.size() - 24);
  a = Query(FieldChunkAccessor_RD_GetTerrain, f, 8, 8);
  EXPECT_EQ(At(a, 0).height, kBase);
  EXPECT_EQ(At(a, 0).attr, 0u);
}

// What the file or the shared tables can't answer reads the level plane, or
// no layer when a height map's header lies outside the file.
TEST_F(ChunkTerrain, FilesThatDontHoldWhatTheyClaim) {
  struct Case {
    const char *what;
    Bytes file;
    s32 x, z;
    s32 count;
  };
  Bytes shortHeader = GCFile();
  shortHeader.resize(10);
  Bytes mapPast = GCFile();
  mapPast[8] = 0xF0;
  Bytes tilesCut = GCFile();
  tilesCut[24] = 40;  // 40 x 2 tiles
  Bytes pairPast = GCFile();
  pairPast[24 + 4 + 16 + 2] = 0xFF;  // tile 2's pair index 255
  Bytes slopePast = GCFile();
  slopePast[24 + 4 + 8] = 400 << 2 & 0xFF;
  slopePast[24 + 4 + 9] = (400 << 2) >> 8;
  Bytes offsetPast = GCFile();
  offsetPast[24 + 4 + 8 + 2] = 2000 & 0xFF;
  offsetPast[24 + 4 + 8 + 3] = 2000 >> 8;
  Case cases[] = {
      {"header shorter than its offsets", shortHeader, 8, -8, 0},
      {"map past the file", mapPast, 8, -8, 0},
      {"tiles past the file", tilesCut, 8, -8, 2},
      {"pair past the file", pairPast, -12, 4, 2},
      {"slope past the table", slopePast, 8, -8, 2},
      {"offset past the table", offsetPast, 8, -8, 2},
      {"outside the chunk", GCFile(), 16, -8, 2},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    MapTerrainSamplerOutput a = Query(FieldChunkAccessor_GC_GetTerrain, c.file, c.x, c.z);
    EXPECT_EQ(a.count, c.count);
    if (c.count) {
      EXPECT_EQ(a.layers[0].height, kBase);
      EXPECT_EQ(a.layers[0].normal.y, 4096);
    }
  }
}

}  // namespace
}  // namespace field_chunk_accessor_test
