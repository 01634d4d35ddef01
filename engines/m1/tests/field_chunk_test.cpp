// The map blocks of the kit's block archive through a chunk: streaming in
// 2048-byte steps, the four kinds' heights and tiles, and the blocks that
// can't be used; then the 3D mapper over the kit's matrix: the load area by
// pattern, slots kept or moved, the ground chosen across blocks and extra
// height areas, and the render-pass split.
#include <cstring>
#include <string>
#include <vector>

#include "creature_test.h"
#include "m1_map_test.h"
#include "hw/sim_frame.h"
#include "hw/sim_hw.h"
#include "romfix/kitfix.h"
#include "romfix/mapfix.h"
#include "fx/fx_trig.h"
#include "m1/field_chunk.h"
#include "m1/g3d_sys.h"
#include "m1/field_g3d_mapper.h"
#include "m1/map_matrix.h"

using namespace QZ_NS;

namespace m1_field_chunk_test {

constexpr FX_fx32 kBlock = 512 * 4096, kTile = 16 * 4096;

class FieldChunkTest : public m1test::CreatureTest {
 protected:
  void TearDown() override {
    if (chunk_) FieldChunk_Free(chunk_);
    if (mapper_) FieldG3DMapper_Free(mapper_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), allocations_) << "everything made is freed";
    CreatureTest::TearDown();
  }
  void SetUp() override {
    CreatureTest::SetUp();
    allocations_ = QJL_HeapGetAllocationCount(0);
  }
  // A chunk over the block archive, centred at (256, y, 256).
  FieldChunk *Chunk(u32 datId, u32 buffer = 0x10000, FX_fx32 y = 0) {
    const FieldChunkParams p = {buffer, 0, FIELD_CHUNK_VTABLES, nullptr, 0, FIELD_CHUNK_PROP_SLOTS};
    chunk_ = FieldChunk_Create(&p, 0);
    FieldChunk_BindArc(chunk_, m1kit::kMapBlockArchive, 0);
    FieldChunk_ChangeDatID(chunk_, datId);
    const VEC_Vec at = {kBlock / 2, y, kBlock / 2};
    FieldChunk_SetWorldPos(chunk_, &at);
    FieldChunk_SetActive(chunk_, TRUE);
    return chunk_;
  }
  // The samples at tile (x, z) plus (fx, fz) inside it.
  MapTerrainSamplerOutput At(s32 x, s32 z, s32 fx = kTile / 2, s32 fz = kTile / 2) {
    MapTerrainSamplerOutput out;
    const VEC_Vec p = {x * kTile + fx, 0, z * kTile + fz};
    FieldChunk_GetTerrain(&out, chunk_, &p, kBlock);
    return out;
  }
  static void OnlyBlock(const romfix::Bytes &file) {
    romfix::WriteFile(romfix::ArchivePath(m1kit::kMapBlockArchive), romfix::Varc({file}));
  }
  // A mapper over the kit's matrix 0 (blocks 0-3) with a load area of w x h.
  FieldG3DMapper *Mapper(u32 pattern, u16 w, u16 h, MapMatrix *matrix) {
    return mapper_ = m1test::KitMapper(pattern, w, h, matrix);
  }
  FieldChunk *chunk_ = nullptr;
  FieldG3DMapper *mapper_ = nullptr;
  u16 allocations_ = 0;
};

TEST_F(FieldChunkTest, ABlockStreamsInStepsOf2048BytesAndThenAnswersItsGround) {
  FieldChunk *c = Chunk(0);
  const u32 length = QJL_ArcSysGetDataLength(m1kit::kMapBlockArchive, 0);
  ASSERT_GT(length, 2048u * 2);
  EXPECT_EQ(At(0, 0).count, 0) << "no ground before the block is in";
  u32 calls = 0;
  while (FieldChunk_GetLoaderHandle(c)->state != FIELD_CHUNK_LOAD_IDLE && calls < 100) {
    FieldChunk_CallLoaderUpdate(c);
    calls++;
    if (FieldChunk_GetLoaderHandle(c)->state == FIELD_CHUNK_LOAD_STREAMING) {
      EXPECT_EQ(FieldChunk_GetLoaderHandle(c)->bytesRead, std::min(length, 2048 * calls)) << calls;
    }
  }
  // The start reads one step; every later call one more, the last builds.
  EXPECT_EQ(calls, (length + 2047) / 2048);
  EXPECT_EQ(FieldChunk_GetRawDataLength(c), length);
  EXPECT_TRUE(FieldChunk_IsTerrainReady(c));
  EXPECT_NE(FieldChunk_GetModel(c)->resMdl, nullptr) << "the model is bound where it lies";
  EXPECT_EQ(At(5, 7).count, 1);
}

TEST_F(FieldChunkTest, EachKindAnswersItsLayers) {
  struct Case {
    u32 block;
    s32 x, fx, fz;
    u16 count;
    FX_fx32 height0, height1;
    u32 attr0, attr1;
  };
  const FX_fx32 y = 2 * 4096;  // the block's base height
  const Case cases[] = {
      {0, 5, kTile / 2, kTile / 2, 1, y, 0, 0, 0},
      // A split tile with bit 31 set: xf = zf is triangle B, level at 24.0.
      {0, 2, 20000, 20000, 1, y + 24 * 4096, 0, 5, 0},
      // A slope index past the table reads the level plane.
      {0, 3, 100, 100, 1, y, 0, 0, 0},
      {1, 5, kTile / 2, kTile / 2, 2, y, y + 8 * 4096, 1, 2},
      {2, 5, kTile / 2, kTile / 2, 0, 0, 0, 0, 0},
      {3, 5, kTile / 2, kTile / 2, 1, y - 4 * 4096 * 5, 0, 3, 0},
  };
  for (const Case &c : cases) {
    FieldChunk_LoadFullSync(Chunk(c.block, 0x10000, y));
    const MapTerrainSamplerOutput out = At(c.x, 0, c.fx, c.fz);
    EXPECT_EQ(out.count, c.count) << c.block << "," << c.x;
    if (out.count > 0) {
      EXPECT_EQ(out.samples[0].height, c.height0) << c.block << "," << c.x;
      EXPECT_EQ(out.samples[0].attr, c.attr0) << c.block << "," << c.x;
      EXPECT_EQ(out.samples[0].normal.y, 4096) << c.block << "," << c.x;
    }
    if (out.count > 1) {
      EXPECT_EQ(out.samples[1].height, c.height1) << c.block;
      EXPECT_EQ(out.samples[1].attr, c.attr1) << c.block;
    }
    FieldChunk_Free(chunk_);
    chunk_ = nullptr;
  }
}

TEST_F(FieldChunkTest, TheSplitTileAndTheSlopeFollowTheirPlanes) {
  FieldChunk_LoadFullSync(Chunk(0));
  // Triangle A (xf > zf): slope row 2 (bits 2-15 of 0x0009), offset -16.0.
  const MapTerrainSamplerOutput a = At(2, 0, 40000, 10000);
  ASSERT_EQ(a.count, 1);
  EXPECT_EQ(a.samples[0].normal.x, 2896);
  EXPECT_EQ(a.samples[0].attr, 5u) << "bit 31 never reaches a sample";
  // Row 1 is stored (0, 2896, 2896): the z is negated, so the ground rises
  // toward larger z by one unit a unit.
  const MapTerrainSamplerOutput s0 = At(1, 0, kTile / 2, 0), s1 = At(1, 0, kTile / 2, 4096);
  ASSERT_EQ(s0.count, 1);
  EXPECT_EQ(s0.samples[0].normal.z, -2896);
  EXPECT_NEAR(s1.samples[0].height - s0.samples[0].height, 4096, 8);
}

TEST_F(FieldChunkTest, BlocksThatDoNotFitGiveNoGround) {
  const romfix::Bytes model = m1kit::KitG3dMember(m1kit::kG3dModel);
  const auto wb = [&](const romfix::Bytes &layer) {
    return romfix::MapBlockFile(romfix::MapBlockKind('W', 'B'), {layer}, {}, model);
  };
  std::vector<romfix::MapHeightTile> level(32 * 32, {1, 0, 0});
  romfix::Bytes outOfOrder = wb(romfix::MapHeightLayer(32, 32, level));
  outOfOrder[12] = 0xFF, outOfOrder[13] = 0xFF, outOfOrder[14] = 0xFF;  // the prop list past the member
  romfix::Bytes tooManyTiles = wb(romfix::MapHeightLayer(32, 32, level));
  tooManyTiles[20] = 200;  // W past the file
  std::vector<romfix::MapHeightTile> upright(32 * 32, {3 << 2, 0, 0});
  const struct {
    const char *what;
    romfix::Bytes file;
    u32 buffer;
  } cases[] = {
      {"header offsets past the member", outOfOrder, 0x10000},
      {"a layer larger than the file", tooManyTiles, 0x10000},
      {"a normal without y", wb(romfix::MapHeightLayer(32, 32, upright)), 0x10000},
      {"a member longer than the buffer", wb(romfix::MapHeightLayer(32, 32, level)), 4096},
      {"an empty member", {}, 0x10000},
  };
  MAP_HEIGHT_SLOPE_TABLE[3 * 3 + 0] = 4096;
  MAP_HEIGHT_SLOPE_TABLE[3 * 3 + 1] = 0;
  for (const auto &c : cases) {
    OnlyBlock(c.file);
    FieldChunk_LoadFullSync(Chunk(0, c.buffer));
    EXPECT_EQ(At(4, 4).count, 0) << c.what;
    FieldChunk_Free(chunk_);
    chunk_ = nullptr;
  }
}

TEST_F(FieldChunkTest, APropListPastItsSectionPlacesNoProps) {
  const romfix::Bytes model = m1kit::KitG3dMember(m1kit::kG3dModel);
  const romfix::Bytes layer = romfix::MapHeightLayer(32, 32, std::vector<romfix::MapHeightTile>(32 * 32, {1, 0, 0}));
  const romfix::Bytes lists[] = {{5, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {1, 0}};
  for (const romfix::Bytes &list : lists) {
    OnlyBlock(romfix::MapBlockFile(romfix::MapBlockKind('W', 'B'), {layer}, list, model));
    testing::internal::CaptureStderr();
    FieldChunk_LoadFullSync(Chunk(0));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the prop list runs past its section; no props"),
              std::string::npos)
        << list.size();
    EXPECT_EQ(At(4, 4).count, 1) << "the ground is still there";
    FieldChunk_Free(chunk_);
    chunk_ = nullptr;
  }
}

TEST_F(FieldChunkTest, PropSlotsOutsideTheTableAreIgnored) {
  FieldChunk *c = Chunk(0);
  const FieldChunkPropInstance p = {4, {1, 2, 3}, 0x4000};
  EXPECT_EQ(FieldPropSystem_InstantiateProp(c, &p, 31), 31);
  EXPECT_EQ(FieldPropSystem_InstantiateProp(c, &p, 32), -1);
  EXPECT_EQ(FieldChunk_GetPropInstance(c, 31)->rotY, 0x4000);
  FieldChunk_ReleasePropInstance(c, -1);
  FieldChunk_ReleasePropInstance(c, 32);
  EXPECT_NE(FieldChunk_GetPropInstance(c, 31), nullptr);
  FieldChunk_ReleasePropInstance(c, 31);
  EXPECT_EQ(FieldChunk_GetPropInstance(c, 31), nullptr);
}

TEST_F(FieldChunkTest, ABlockInFrontIsDrawnAndOneBehindTheCameraIsNot) {
  QJL_G3DSysCreate(0, 1, 0, 1, 4096, 0, nullptr);
  const VEC_Vec eye = {0, 0x8000, 0x40000}, up = {0, 4096, 0}, target = {0, 0, 0};
  QJL_G3DCamera *camera = QJL_G3DCameraCreate(0, FX_SinIdx(3640), FX_CosIdx(3640), 5461, 0, 4096, 0x400000, 0, &eye,
                                              &up, &target, 0);
  QJL_G3DSysReset();
  QJL_G3DCameraFlush(camera);
  QJL_G3DSysMtxViewFlush();
  FieldChunk *c = Chunk(0);
  FieldChunk_LoadFullSync(c);
  const VEC_Vec front = {0, 0, 0}, behind = {0, 0, 0x800000};
  FieldChunk_SetWorldPos(c, &front);
  EXPECT_TRUE(FieldChunk_Draw(c, camera)) << "no prop bank: the block alone";
  FieldChunk_SetWorldPos(c, &behind);
  EXPECT_FALSE(FieldChunk_Draw(c, camera));
  FieldChunk_SetActive(c, FALSE);
  FieldChunk_SetWorldPos(c, &front);
  EXPECT_FALSE(FieldChunk_Draw(c, camera)) << "an inactive chunk draws nothing";
  QJL_G3DCameraFree(camera);
  QJL_G3DSysFree();
}

// ------------------------------------------------------------------ mapper

TEST_F(FieldChunkTest, TheLoadAreaStartsByPatternAndHalfBlock) {
  // A 2-wide area: in the first half of column 5, columns 4 and 5; at the
  // half, 5 and 6. The wrap-around start moves only past the half.
  const struct {
    FX_fx32 x;
    s32 even, wrap;
  } cases[] = {{5 * kBlock + 1, 4, 4}, {5 * kBlock + kBlock / 2, 5, 4}, {5 * kBlock + kBlock / 2 + 1, 5, 5}};
  for (auto c : cases) {
    EXPECT_EQ(FieldG3DMapper_GetWindowStartEven(c.x, kBlock, 2), c.even) << c.x;
    EXPECT_EQ(FieldG3DMapper_CalcChunkLoadAreaStart(2, kBlock, c.x), c.wrap) << c.x;
  }
  EXPECT_EQ(FieldG3DMapper_GetWindowStartOdd(5 * kBlock + kBlock / 2, kBlock, 3), 4);
  // A block width of 0 from a map configuration divides by the handheld's
  // rule: quotient 7, remainder 0, at least the half.
  EXPECT_EQ(FieldG3DMapper_GetWindowStartEven(7, 0, 2), 7);
}

TEST_F(FieldChunkTest, PatternZeroStacksLayersWithinItsSlots) {
  // Five ids on a 2 x 1 matrix: three layers, the sixth locator has none.
  MapMatrix *matrix = InitMapMatrix(0);
  romfix::WriteFile(romfix::ArchivePath(MAP_MATRIX_ARC),
                    romfix::Varc({romfix::MapMatrixFile(0, 2, 1, {0, 10, 11, 20, 30}, {})}));
  MapMatrix_Load(matrix, 0, 0, 0);
  matrix->cellCount = 5;  // the ids of three stacked layers
  FieldG3DMapper *m = Mapper(MAPPER_PATTERN_LAYERS, 3, 2, matrix);
  FieldG3DMapper_GenerateLocators(m);
  std::vector<u32> cells;
  for (u32 i = 0; i < 6; i++) cells.push_back(m->newLocators[i].cell);
  EXPECT_EQ(cells, (std::vector<u32>{0, 1, 2, 3, 4, 0xFFFFFFFF}));
  EXPECT_EQ(m->newLocators[3].pos.y, 64 * 4096) << "layer 1";
  EXPECT_EQ(m->newLocators[3].pos.x, kBlock + kBlock / 2);
  FreeMapMatrix(matrix);
}

TEST_F(FieldChunkTest, MovingOneBlockKeepsTheBlocksThatStayAndGroundIsChosenByHeight) {
  MapMatrix *matrix = InitMapMatrix(0);
  MapMatrix_Load(matrix, 0, 0, 0);
  FieldG3DMapper *m = Mapper(MAPPER_PATTERN_WINDOW, 1, 2, matrix);
  VEC_Vec p = {kBlock / 2, 0, 3 * kBlock / 4};
  FieldG3DMapper_SetPlayerPos(m, &p);
  FieldG3DMapper_UpdateSync(m);
  // Column 0, rows 0 and 1: blocks 0 and 2.
  EXPECT_EQ(FieldChunk_GetDatID(m->handles[0].chunk), 0u);
  EXPECT_EQ(FieldChunk_GetDatID(m->handles[1].chunk), 2u);
  EXPECT_FALSE(FieldG3DMapper_IsPosOutOfBounds(m, &p));
  // One block east: both slots take column 1 (blocks 1 and 3).
  p.x += kBlock;
  FieldG3DMapper_SetPlayerPos(m, &p);
  EXPECT_TRUE(FieldG3DMapper_Update(m)) << "a chunk started loading";
  EXPECT_EQ(FieldChunk_GetDatID(m->handles[0].chunk), 1u);
  EXPECT_EQ(FieldChunk_GetDatID(m->handles[1].chunk), 3u);
  // A move inside the column keeps both slots: nothing starts.
  for (int i = 0; i < 20; i++) FieldG3DMapper_CallAllLoaderUpdate(m);
  p.z += kTile;
  FieldG3DMapper_SetPlayerPos(m, &p);
  EXPECT_FALSE(FieldG3DMapper_Update(m));
  // Block 1 is the bridge: near 8.0 the bridge, near the ground the ground,
  // halfway the layer that came first.
  MapTerrainBuf s;
  const struct {
    FX_fx32 y;
    u32 attr;
  } heights[] = {{7 * 4096, 2}, {1 * 4096, 1}, {4 * 4096, 1}};
  for (auto h : heights) {
    VEC_Vec q = {kBlock + 5 * kTile, h.y, 5 * kTile};
    ASSERT_TRUE(FieldG3DMapper_GetTerrain(m, &q, &s));
    EXPECT_EQ(s.attr, h.attr) << h.y;
  }
  // The border between rows 0 and 1 belongs to row 1 (block 3, the RD
  // block of attribute 3).
  VEC_Vec border = {kBlock + 5 * kTile, 0, kBlock};
  ASSERT_TRUE(FieldG3DMapper_GetTerrain(m, &border, &s));
  EXPECT_EQ(s.attr, 3u);
  VEC_Vec outside = {-1, 0, 0};
  EXPECT_TRUE(FieldG3DMapper_IsPosOutOfBounds(m, &outside));
  EXPECT_FALSE(FieldG3DMapper_GetTerrain(m, &outside, &s));
  FreeMapMatrix(matrix);
}

TEST_F(FieldChunkTest, ExtraHeightAreasFillTheSixteenSamples) {
  MapMatrix *matrix = InitMapMatrix(0);
  MapMatrix_Load(matrix, 0, 0, 0);
  FieldG3DMapper *m = Mapper(MAPPER_PATTERN_WINDOW, 2, 2, matrix);
  VEC_Vec p = {kTile * 3 + 5, 0, kTile * 3 + 5};
  FieldG3DMapper_SetPlayerPos(m, &p);
  FieldG3DMapper_UpdateSync(m);
  HeightExTable *t = FieldG3DMapper_GetHeightEx(m);
  for (u32 i = 0; i < 16; i++) t->areas[i] = {3, 3, 1, 1, (FX_fx32)(i * 4096), 1, 0x10 + i};
  MapTerrainSamplerOutput out;
  ASSERT_TRUE(FieldG3DMapper_GetTerrainAll(m, &p, &out));
  EXPECT_EQ(out.count, 16) << "one block sample and fifteen areas";
  EXPECT_EQ(out.samples[15].attr, 0x1Eu);
  FreeMapMatrix(matrix);
}

TEST_F(FieldChunkTest, WithoutAMapEveryPositionIsOutOfBounds) {
  mapper_ = FieldG3DMapper_Create(0, 0);
  const VEC_Vec p = {0, 0, 0};
  MapTerrainBuf s;
  EXPECT_TRUE(FieldG3DMapper_IsPosOutOfBounds(mapper_, &p));
  EXPECT_FALSE(FieldG3DMapper_GetTerrain(mapper_, &p, &s));
  EXPECT_FALSE(FieldG3DMapper_Update(mapper_));
}

TEST_F(FieldChunkTest, AppendingAMatrixNeedsItsHeightAndRoom) {
  MapMatrix *matrix = InitMapMatrix(0), *other = InitMapMatrix(0);
  MapMatrix_Load(matrix, 0, 0, 0);
  FieldG3DMapper *m = Mapper(MAPPER_PATTERN_WINDOW, 2, 2, matrix);
  MapMatrix_Load(other, 1, 0, 0);  // 3 x 1
  EXPECT_FALSE(FieldG3DMapper_AppendMatrix(nullptr, m, other));
  MapMatrix_SetSize(other, 29, 2);
  EXPECT_FALSE(FieldG3DMapper_AppendMatrix(nullptr, m, other)) << "31 wide";
  MapMatrix_SetSize(other, 1, 2);
  other->chunkIds[0] = 50, other->chunkIds[1] = 51;
  ASSERT_TRUE(FieldG3DMapper_AppendMatrix(nullptr, m, other));
  EXPECT_EQ(m->matrixWidth, 3);
  EXPECT_EQ(std::vector<u32>(m->chunkIds, m->chunkIds + 6), (std::vector<u32>{0, 1, 50, 2, 3, 51}));
  FreeMapMatrix(matrix);
  FreeMapMatrix(other);
}

TEST_F(FieldChunkTest, TheEarlyPassTakesWhatTheBudgetAllows) {
  MapMatrix *matrix = InitMapMatrix(0);
  MapMatrix_Load(matrix, 0, 0, 0);
  FieldG3DMapper *m = Mapper(MAPPER_PATTERN_WINDOW, 2, 1, matrix);
  m->earlyAllowance = 2;
  const auto frame = [&](u32 vblanks, u16 vcount) {
    SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, vblanks);
    SIM_VCountPin(vcount);
    FieldG3DMapper_ResetDrawCalcState(m);
  };
  m->frameStamp = 100;
  const struct {
    u32 vblanks;
    u16 vcount;
    s32 budget;
  } budgets[] = {{101, 200, 61440}, {101, 5, 61440}, {101, 50, 71680 - 1024 * 50}, {101, 100, 71680 - 102400},
                 {102, 50, 0}};
  for (auto b : budgets) {
    frame(b.vblanks, b.vcount);
    EXPECT_EQ(m->dataBudget, b.budget) << b.vblanks << " " << b.vcount;
  }
  // Blocks of 30000 and 40000 bytes, both drawn in the last picture: the
  // larger first, and alone early.
  m->drawnThisPicture = 2;
  frame(101, 200);
  FieldChunk_SetActive(m->handles[0].chunk, TRUE);
  FieldChunk_SetActive(m->handles[1].chunk, TRUE);
  m->handles[0].chunk->loader.memberLength = 30000;
  m->handles[1].chunk->loader.memberLength = 40000;
  FieldG3DMapper_AddDrawableChunk(m, m->handles[0].chunk, 0);
  FieldG3DMapper_AddDrawableChunk(m, m->handles[1].chunk, 1);
  FieldG3DMapper_CalcRenderPassSplit(m);
  EXPECT_EQ(m->drawOrder[0], 1);
  EXPECT_EQ(m->earlyCount, 1);
  u32 slot;
  EXPECT_TRUE(FieldG3DMapper_CheckChunkDraw(m, 0, 0, &slot));
  EXPECT_TRUE(FieldG3DMapper_CheckChunkDraw(m, 1, 1, &slot));
  EXPECT_EQ(slot, 0u);
  // One block culled last picture lowers the limit to one block less.
  m->drawnLastPicture = 1;
  m->earlyAllowance = 1;
  FieldG3DMapper_CalcRenderPassSplit(m);
  EXPECT_EQ(m->earlyCount, 0);
  // Without an allowance everything is late.
  m->earlyAllowance = 0;
  FieldG3DMapper_CalcRenderPassSplit(m);
  EXPECT_EQ(m->earlyCount, 0);
  SIM_VCountPin(-1);
  FreeMapMatrix(matrix);
}

}  // namespace m1_field_chunk_test
