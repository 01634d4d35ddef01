// Map blocks read from a one-archive folder: each kind streamed a read unit
// a call and built, files shorter than a unit, files longer than the
// buffer, and the prop slots.
#include <cstring>
#include <vector>

#include "field_map_fix.h"
#include "m2_test.h"
#include "m2/field_chunk.h"

using namespace QZ_NS;
using m2test::M2Test;
using mapfix::Block;
using mapfix::BlockFile;
using romfix::Bytes;

// Its own scope: the cases of a test program compile in batches.
namespace field_chunk_test {
namespace {

constexpr FX_fx32 kUnit = 4096;
constexpr FX_fx32 kWidth = 32 * kUnit;
constexpr HeapID kHeap = 7;

class FieldChunkTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
  }
  FieldChunk *Make(u32 bufferSize, u16 props = FIELD_CHUNK_PROP_CAPACITY) {
    const FieldChunkParams p = {bufferSize, FieldChunkAccessor_GetLoaderTable(), nullptr, 0, props};
    FieldChunk *c = FieldChunk_Create(&p, kHeap);
    FieldChunk_BindArc(c, 0, kHeap);
    return c;
  }
  // Loader steps until the loader is idle; the number of calls, the last
  // one's result in *last.
  static int Steps(FieldChunk *c, BOOL *last) {
    int n = 0;
    while (c->loader.state != FIELD_CHUNK_LOAD_IDLE && n < 100) {
      *last = c->loaderTable[c->loaderIndex].update(c, c->loaderContext);
      n++;
    }
    return n;
  }
  static MapTerrainSamplerOutput Ask(FieldChunk *c, bool base) {
    MapTerrainSamplerOutput a;
    std::memset(&a, 0xAB, sizeof a);
    VEC_Vec at;
    FieldChunk_GetWorldPos(c, &at);
    VEC_Vec p = {at.x - 8 * kUnit, 0, at.z - 8 * kUnit};
    if (base)
      FieldChunk_GetTerrainBaseLayer(&a, c, &p, kWidth);
    else
      FieldChunk_GetTerrain(&a, c, &p, kWidth);
    return a;
  }
};

TEST_F(FieldChunkTest, EachKindStreamsItsUnitsAndBuilds) {
  struct Case {
    const char *kind;
    size_t size;
    int calls;  // until the block is built
    s32 layers, baseLayers;
    u32 row;
  } cases[] = {
      {"GC", 5000, 3, 2, 1, 1},
      {"JQ", 1000, 2, 1, 1, 0},  // one read unit holds it
      {"NG", 5000, 3, 0, 0, 2},
      {"RD", 5000, 5, 1, 1, 3},  // the patch step, then one more call
      {"ZZ", 5000, 3, 2, 2, 4},  // unknown: the end-mark row answers both layers
  };
  std::vector<Bytes> files;
  for (const Case &k : cases) {
    Block b;
    b.kind[0] = k.kind[0];
    b.kind[1] = k.kind[1];
    b.attr = 0x20;
    b.size = k.size;
    files.push_back(BlockFile(b));
  }
  OneArchive(files);
  for (u32 i = 0; i < std::size(cases); i++) {
    const Case &k = cases[i];
    SCOPED_TRACE(k.kind);
    FieldChunk *c = Make(8192);
    const VEC_Vec at = {48 * kUnit, 10 * kUnit, 16 * kUnit};
    FieldChunk_SetWorldPos(c, &at);
    FieldChunk_ChangeDatID(c, i);
    FieldChunk_SetActive(c, TRUE);
    EXPECT_EQ(c->loaderIndex, k.row);
    BOOL last = TRUE;
    // The first call reads one unit; nothing answers yet.
    EXPECT_TRUE(c->loaderTable[c->loaderIndex].update(c, nullptr));
    EXPECT_EQ(c->loader.writeOffset, k.size < 2048 ? k.size : 2048u);
    EXPECT_FALSE(FieldChunk_IsTerrainReady(c));
    EXPECT_EQ(1 + Steps(c, &last), k.calls);
    EXPECT_FALSE(last);
    EXPECT_EQ(FieldChunk_GetRawDataLength(c), k.size);
    EXPECT_EQ(std::memcmp(GetChunkRawDataContainer(c), files[i].data(), k.size), 0);
    EXPECT_NE(FieldChunk_GetModel(c)->resMdl, nullptr);
    EXPECT_TRUE(FieldChunk_IsTerrainReady(c));
    const MapTerrainSamplerOutput a = Ask(c, false);
    ASSERT_EQ(a.count, k.layers);
    for (s32 l = 0; l < a.count; l++) {
      EXPECT_EQ(a.layers[l].attr, 0x20u + (k.kind[0] == 'R' ? 0 : l));
      EXPECT_EQ(a.layers[l].height, 10 * kUnit);
    }
    EXPECT_EQ(Ask(c, true).count, k.baseLayers);
    // Done: a further stream step reads nothing.
    EXPECT_FALSE(FieldChunk_UpdateStreamLoad(c));
    FieldChunk_Free(c);
  }
}

TEST_F(FieldChunkTest, SynchronousLoadReadsWholeFile) {
  Block b;
  b.size = 9000;
  OneArchive({BlockFile(b)});
  FieldChunk *c = Make(9000);
  FieldChunk_ChangeDatID(c, 0);
  FieldChunk_SetActive(c, TRUE);
  FieldChunk_LoadFullSync(c);
  EXPECT_EQ(c->loader.state, FIELD_CHUNK_LOAD_IDLE);
  EXPECT_EQ(c->loader.writeOffset, 9000u);
  EXPECT_EQ(c->syncLoad, 0);
  EXPECT_EQ(Ask(c, false).count, 2);
  FieldChunk_Free(c);
}

// A file longer than the buffer would run past it: refused, streamed or
// whole, and the chunk answers nothing and is not drawn.
TEST_F(FieldChunkTest, FileLongerThanBufferIsRefused) {
  Block b;
  b.size = 6000;
  OneArchive({BlockFile(b)});
  for (bool sync : {false, true}) {
    SCOPED_TRACE(sync);
    FieldChunk *c = Make(4096);
    FieldChunk_ChangeDatID(c, 0);
    FieldChunk_SetActive(c, TRUE);
    testing::internal::CaptureStderr();
    if (sync) {
      FieldChunk_LoadFullSync(c);
    } else {
      BOOL last;
      Steps(c, &last);
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("map block 0 is 6000 bytes"), std::string::npos);
    EXPECT_FALSE(FieldChunk_IsActive(c));
    EXPECT_FALSE(FieldChunk_IsTerrainReady(c));
    EXPECT_EQ(Ask(c, false).count, 0);
    EXPECT_EQ(Ask(c, true).count, 0);
    EXPECT_FALSE(FieldChunk_RenderMap(c));
    FieldChunk_Free(c);
  }
}

TEST_F(FieldChunkTest, BlockWithoutModelIsNeverDrawn) {
  Block b;
  b.model = false;
  OneArchive({BlockFile(b)});
  FieldChunk *c = Make(4096);
  FieldChunk_ChangeDatID(c, 0);
  FieldChunk_SetActive(c, TRUE);
  testing::internal::CaptureStderr();
  FieldChunk_LoadFullSync(c);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("model section outside the file"), std::string::npos);
  EXPECT_EQ(FieldChunk_GetModel(c)->resMdl, nullptr);
  EXPECT_FALSE(FieldChunk_Draw(c, nullptr));
  // Its ground still answers.
  EXPECT_EQ(Ask(c, false).count, 2);
  FieldChunk_Free(c);
}

TEST_F(FieldChunkTest, PropSlotsOutsideTheCapacityAreIgnored) {
  OneArchive({BlockFile(Block{})});
  FieldChunk *c = Make(4096, 4);
  const FieldChunkPropInstance p = {3, {kUnit, 0, 0}, 0x4000};
  EXPECT_EQ(FieldPropSystem_InstantiateProp(c, &p, 1), 1);
  EXPECT_EQ(FieldPropSystem_InstantiateProp(c, &p, 4), -1);
  EXPECT_EQ(FieldChunk_GetPropInstance(c, 0), nullptr);
  ASSERT_NE(FieldChunk_GetPropInstance(c, 1), nullptr);
  EXPECT_EQ(FieldChunk_GetPropInstance(c, 1)->rotY, 0x4000);
  for (s32 slot : {-1, 4, 5}) FieldChunk_ReleasePropInstance(c, slot);
  EXPECT_NE(FieldChunk_GetPropInstance(c, 1), nullptr);
  FieldChunk_ReleasePropInstance(c, 1);
  EXPECT_EQ(FieldChunk_GetPropInstance(c, 1), nullptr);
  EXPECT_EQ(FieldChunk_GetPropInstance(c, -1), nullptr);
  FieldChunk_Free(c);
}

} // namespace
}  // namespace field_chunk_test
