// The 3D mapper over small matrices of block files: the window's placement
// (clipped, wrapping and stacked), slots kept and reused as the player
// walks, the draw order and the scan-line budget, and the ground across
// chunks and extra height areas.
#include <algorithm>
#include <cstring>
#include <vector>

#include "field_map_fix.h"
#include "m2_test.h"
#include "m2/area_data.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_prop.h"
#include "m2/g3d_sys.h"
#include "m2/map_matrix.h"
#include "os/os_tick.h"
#include "hw/sim_frame.h"

// Its names clash with other units of its batch.
namespace field_g3d_mapper_test {

using namespace QZ_NS;
using m2test::M2Test;
using mapfix::Block;
using mapfix::BlockFile;
using romfix::Bytes;

namespace {

constexpr FX_fx32 kUnit = 4096;
constexpr FX_fx32 kSize = 32 * kUnit;  // two tiles a side
constexpr HeapID kHeap = 7;
constexpr u32 kNone = 0xFFFFFFFF;

class MapperTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
  }
  void TearDown() override {
    if (m_) FieldG3DMapper_Free(m_);
    SIM_VCountPin(-1);
    M2Test::TearDown();
  }
  // Files 0..n-1: GC blocks whose layer 0 has attribute 0x10 + i.
  static void Files(u32 n, const char *kind = "GC") {
    std::vector<Bytes> files;
    for (u32 i = 0; i < n; i++) {
      Block b;
      b.kind[0] = kind[0];
      b.kind[1] = kind[1];
      b.attr = 0x10 + i;
      files.push_back(BlockFile(b));
    }
    OneArchive(files);
  }
  void Build(u32 kind, u16 w, u16 h, u16 ww, u16 wd, std::vector<u32> ids, u8 early = 0, FX_fx32 size = kSize,
             u32 bufferSize = 4096) {
    ids_ = std::move(ids);
    FieldMapSetup s = {};
    s.chunkSize = size;
    s.layerHeight = 64 * kUnit;
    s.windowWidth = ww;
    s.windowDepth = wd;
    s.kind = kind;
    s.arcId = 0;
    s.width = w;
    s.height = h;
    s.chunkCount = (u32)ids_.size();
    s.chunkIds = ids_.data();
    s.srtAnmId = s.patAnmId = -1;
    s.bufferSize = bufferSize;
    s.earlyDraw = early;
    m_ = FieldG3DMapper_Create(kHeap, 0);
    FieldG3DMapper_CreateMap(m_, &s, nullptr);
  }
  void MoveTo(FX_fx32 x, FX_fx32 z, FX_fx32 y = 0) {
    const VEC_Vec p = {x, y, z};
    FieldG3DMapper_SetPlayerPos(m_, &p);
  }
  MapTerrainSamplerOutput Ground(FX_fx32 x, FX_fx32 z) {
    MapTerrainSamplerOutput a;
    const VEC_Vec p = {x, 0, z};
    FieldG3DMapper_GetTerrainAll(m_, &p, &a);
    return a;
  }
  u32 ActiveLocators() const {
    u32 n = 0;
    for (u32 i = 0; i < m_->slotCount; i++) n += FieldChunkLocator_IsActive(&m_->slots[i].locator);
    return n;
  }
  FieldG3DMapper *m_ = nullptr;
  std::vector<u32> ids_;
};

// A 3 x 3 window over a 2 x 2 matrix with the player in cell (0, 0) starts
// at column and row -1: four cells placed, the one without data in a slot
// of its own with an inactive chunk.
TEST_F(MapperTest, WindowClippedToTheMatrix) {
  Files(3);
  Build(MAPPER_KIND_WINDOW, 2, 2, 3, 3, {0, 1, 2, kNone});
  MoveTo(8 * kUnit, 8 * kUnit);
  FieldG3DMapper_UpdateSync(m_);
  EXPECT_EQ(ActiveLocators(), 4u);
  // The window's centre is cell (0, 0); its first row and column are outside.
  for (u32 i : {0u, 1u, 2u, 3u, 6u}) EXPECT_EQ(m_->newLocators[i].chunkIndex, -1) << i;
  EXPECT_EQ(m_->newLocators[4].chunkIndex, 0);
  EXPECT_EQ(m_->newLocators[8].chunkIndex, 3);
  EXPECT_EQ(m_->newLocators[8].pos.x, 48 * kUnit);
  u32 chunks = 0;
  for (u32 i = 0; i < m_->slotCount; i++) chunks += FieldChunk_IsActive(m_->slots[i].chunk);
  EXPECT_EQ(chunks, 3u);
  struct {
    s32 x, z;
    s32 layers;
    u32 attr;
  } cases[] = {{8, 8, 2, 0x10}, {40, 8, 2, 0x11}, {8, 40, 2, 0x12}, {40, 40, 0, 0}, {-8, 8, 0, 0}};
  for (auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
    const MapTerrainSamplerOutput a = Ground(c.x * kUnit, c.z * kUnit);
    ASSERT_EQ(a.count, c.layers);
    if (c.layers) {
      EXPECT_EQ(a.layers[0].attr, c.attr);
    }
  }
  const VEC_Vec inside = {63 * kUnit, 0, 0}, outside = {64 * kUnit, 0, 0}, before = {-1, 0, 0};
  EXPECT_FALSE(FieldG3DMapper_IsPosOutOfBounds(m_, &inside));
  EXPECT_TRUE(FieldG3DMapper_IsPosOutOfBounds(m_, &outside));
  EXPECT_TRUE(FieldG3DMapper_IsPosOutOfBounds(m_, &before));
}

// Walking keeps the chunks of cells that stay and streams the new ones,
// two loader steps a field frame.
TEST_F(MapperTest, WalkingReusesSlotsAndStreamsNewCells) {
  Files(4);
  Build(MAPPER_KIND_WINDOW, 4, 1, 2, 1, {0, 1, 2, 3});
  MoveTo(24 * kUnit, 8 * kUnit);  // an even window starts at the nearer edge
  FieldG3DMapper_UpdateSync(m_);
  FieldChunk *first = m_->slots[0].chunk, *second = m_->slots[1].chunk;
  EXPECT_EQ(FieldChunk_GetDatID(first), 0u);
  EXPECT_EQ(FieldChunk_GetDatID(second), 1u);
  // One cell east: cell 0 leaves, cell 1 keeps its slot, cell 2 takes the
  // freed one.
  MoveTo(56 * kUnit, 8 * kUnit);
  EXPECT_TRUE(FieldG3DMapper_Update(m_));
  EXPECT_EQ(FieldChunk_GetDatID(second), 1u);
  EXPECT_TRUE(FieldChunk_IsTerrainReady(second));
  EXPECT_EQ(FieldChunk_GetDatID(first), 2u);
  EXPECT_EQ(Ground(72 * kUnit, 8 * kUnit).count, 0);  // streaming
  FieldG3DMapper_CallAllLoaderUpdate(m_);
  EXPECT_FALSE(FieldG3DMapper_Update(m_));
  const MapTerrainSamplerOutput a = Ground(72 * kUnit, 8 * kUnit);
  ASSERT_EQ(a.count, 2);
  EXPECT_EQ(a.layers[0].attr, 0x12u);
  EXPECT_EQ(FieldG3DMapper_GetBasePosChunkHandleIdx(m_), 1u);
}

// The wrapping window repeats the map: a map width further east is the same
// data at the unwrapped position, and west of 0 is the last column.
TEST_F(MapperTest, WrappingWindowRepeatsTheMap) {
  Files(2);
  Build(MAPPER_KIND_WRAP, 2, 1, 1, 1, {0, 1});
  struct {
    s32 x;
    u32 datId;
    s32 centre;
  } cases[] = {{8, 0, 16}, {8 + 64, 0, 16 + 64}, {-8, 1, -16}, {40 + 128, 1, 48 + 128}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.x);
    MoveTo(c.x * kUnit, 8 * kUnit);
    FieldG3DMapper_UpdateSync(m_);
    VEC_Vec at;
    FieldChunk_GetWorldPos(m_->slots[0].chunk, &at);
    EXPECT_EQ(FieldChunk_GetDatID(m_->slots[0].chunk), c.datId);
    EXPECT_EQ(at.x, c.centre * kUnit);
    EXPECT_EQ(Ground(c.x * kUnit, 8 * kUnit).layers[0].attr, 0x10 + c.datId);
  }
  const VEC_Vec far = {-1000 * kUnit, 0, 0};
  EXPECT_FALSE(FieldG3DMapper_IsPosOutOfBounds(m_, &far));
}

// Chunks that fit the budget come first, longest first, then the others in
// arrival order; phase 1 takes what its share of the budget holds.
TEST_F(MapperTest, DrawOrderAndBudgetSplit) {
  Files(4);
  Build(MAPPER_KIND_WINDOW, 2, 2, 2, 2, {0, 1, 2, 3}, 2);
  MoveTo(32 * kUnit, 32 * kUnit);
  FieldG3DMapper_UpdateSync(m_);
  const u32 lengths[4] = {3000, 7000, 5000, 3000};
  for (u32 i = 0; i < 4; i++) m_->slots[i].chunk->loader.dataLength = lengths[i];
  m_->drawBudget = 6000;
  std::memset(m_->drawOrder, MAPPER_DRAW_NONE, 4);
  m_->drawableCount = 0;
  for (u32 i = 0; i < 4; i++) FieldG3DMapper_AddDrawableChunk(m_, m_->slots[i].chunk, i);
  EXPECT_EQ(std::vector<u8>(m_->drawOrder, m_->drawOrder + 4), (std::vector<u8>{2, 0, 3, 1}));
  m_->drawnLastFrame = 4;
  FieldG3DMapper_CalcRenderPassSplit(m_);
  EXPECT_EQ(m_->phase1Count, 1);  // 5000, then 8000 passes the budget
  m_->drawnLastFrame = 2;         // 2 + 2 - 4: no early share
  FieldG3DMapper_CalcRenderPassSplit(m_);
  EXPECT_EQ(m_->phase1Count, 0);

  struct {
    int line;
    bool fresh;
    s32 budget;
    u8 budgetLine;
  } lines[] = {{5, true, 61440, 5}, {200, true, 61440, 200}, {20, true, 51200, 20},
               {70, true, 0, 70},   {80, true, -10240, 80},  {20, false, 0, 255}};
  for (auto &l : lines) {
    SCOPED_TRACE(l.line);
    SIM_VCountPin(l.line);
    m_->altFrameStamp = (s32)OS_GetVBlankCount() - (l.fresh ? 1 : 2);
    FieldG3DMapper_ResetDrawCalcState(m_);
    EXPECT_EQ(m_->drawBudget, l.budget);
    EXPECT_EQ(m_->budgetLine, l.budgetLine);
  }
}

// Stacked layers over one cell: sixteen one-layer chunks give fifteen
// layers, the first extra height area the sixteenth, the second none.
TEST_F(MapperTest, LayersStopAtSixteen) {
  Files(1, "JQ");
  Build(MAPPER_KIND_LAYERS, 1, 1, 4, 4, std::vector<u32>(16, 0));
  MoveTo(8 * kUnit, 8 * kUnit);
  FieldG3DMapper_UpdateSync(m_);
  EXPECT_EQ(Ground(8 * kUnit, 8 * kUnit).count, 15);
  HeightEx_SetArea(0, 0, 0, 1, 1, 5 * kUnit, 0x33, FieldG3DMapper_GetHeightEx(m_));
  HeightEx_SetArea(1, 0, 0, 1, 1, 6 * kUnit, 0x34, FieldG3DMapper_GetHeightEx(m_));
  const MapTerrainSamplerOutput a = Ground(8 * kUnit, 8 * kUnit);
  ASSERT_EQ(a.count, 16);
  EXPECT_EQ(a.layers[15].attr, 0x33u);
  EXPECT_EQ(a.layers[15].height, 5 * kUnit);
  EXPECT_EQ(a.layers[14].height, 14 * 64 * kUnit);
  // The extra areas are tiles: the next tile east is outside them.
  EXPECT_EQ(Ground(24 * kUnit, 8 * kUnit).count, 15);
}

// With several layers the valid one nearest the position's height answers;
// with none valid, the first.
TEST_F(MapperTest, TerrainPicksNearestValidLayer) {
  Files(1, "JQ");
  Build(MAPPER_KIND_LAYERS, 1, 1, 2, 2, std::vector<u32>(3, 0));
  MoveTo(8 * kUnit, 8 * kUnit);
  FieldG3DMapper_UpdateSync(m_);
  MapTerrainBuf out;
  struct {
    s32 y;
    FX_fx32 height;
  } cases[] = {{0, 0}, {70, 64 * kUnit}, {100, 128 * kUnit}, {-50, 0}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.y);
    const VEC_Vec p = {8 * kUnit, c.y * kUnit, 8 * kUnit};
    ASSERT_TRUE(FieldG3DMapper_GetTerrain(m_, &p, &out));
    EXPECT_EQ(out.height, c.height);
  }
  // No map: no ground, and every position is out of bounds.
  FieldG3DMapper_FreeMap(m_);
  const VEC_Vec p = {8 * kUnit, 0, 8 * kUnit};
  EXPECT_FALSE(FieldG3DMapper_GetTerrain(m_, &p, &out));
  EXPECT_TRUE(FieldG3DMapper_IsPosOutOfBounds(m_, &p));
  EXPECT_FALSE(FieldG3DMapper_Update(m_));
}

} // namespace

namespace {

// The kit's grid zone: matrix 0's 2 x 2 cells under map type 0's row, its
// chunks 10-12 loaded around the player with the area's props, chunk 10
// bringing a prop and its door.
TEST_F(MapperTest, KitZoneLoadsItsBlocksAndProps) {
  for (const char *a : {"a/0/0/9", "a/3/0/4", "a/1/7/4", "a/1/7/5", "a/2/2/5", "a/2/2/6"}) UseKitArchive(a);
  static const char *paths[305];
  for (u32 i = 0; i < 305; i++) paths[i] = "a/0/0/9";
  paths[14] = "a/0/1/4";  // no map textures in the kit
  paths[304] = "a/3/0/4";
  paths[174] = "a/1/7/4";
  paths[175] = "a/1/7/5";
  paths[225] = "a/2/2/5";
  paths[226] = "a/2/2/6";
  QJL_ArcSysInit(paths, 305);
  g3dfix::FillRomTables();
  QJL_G3DSysCreate(0, 1, 0, 1, 0, kHeap, nullptr);
  MapMatrix *matrix = InitMapMatrix(kHeap);
  MapMatrix_Load(matrix, 0, 0, kHeap);
  AreaData area = {};
  area.exterior = 1;
  area.texSet = 1000;
  FieldMapSetup setup;
  SetupLoadZoneMapTypeData(0, &area, &setup, matrix);
  EXPECT_EQ(setup.chunkSize, 512 * kUnit);
  EXPECT_EQ(setup.width, 2);
  EXPECT_EQ(setup.chunkCount, 4u);
  EXPECT_EQ(setup.texArcId, 14u);
  EXPECT_EQ(GetFieldmapZoneHeapSize(0), 0x52000u);
  m_ = FieldG3DMapper_Create(kHeap, 0);
  FieldPropSystem_LoadArea(FieldG3DMapper_GetBMSystem(m_), 0, &area, nullptr);
  testing::internal::CaptureStderr();
  FieldG3DMapper_CreateMap(m_, &setup, nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("map textures 1000"), std::string::npos);
  MoveTo(256 * kUnit, 256 * kUnit);
  FieldG3DMapper_UpdateSync(m_);
  EXPECT_EQ(ActiveLocators(), 4u);
  FieldChunk *c10 = m_->slots[0].chunk;
  EXPECT_EQ(FieldChunk_GetDatID(c10), 10u);
  ASSERT_NE(FieldChunk_GetPropInstance(c10, 0), nullptr);
  ASSERT_NE(FieldChunk_GetPropInstance(c10, 1), nullptr);  // the door
  EXPECT_EQ(FieldChunk_GetPropInstance(c10, 1)->pos.x, kUnit);
  EXPECT_EQ(FieldChunk_GetPropInstance(c10, 2), nullptr);
  MapTerrainBuf out;
  const VEC_Vec p = {700 * kUnit, 3 * kUnit, 100 * kUnit};
  ASSERT_TRUE(FieldG3DMapper_GetTerrain(m_, &p, &out));
  EXPECT_EQ(out.attr, 0u);  // layer 1 is of the invalid class
  EXPECT_EQ(out.height, 0);
  const VEC_Vec hole = {700 * kUnit, 0, 700 * kUnit};  // the cell without a block
  EXPECT_FALSE(FieldG3DMapper_GetTerrain(m_, &hole, &out));
  FieldG3DMapper_Free(m_);
  m_ = nullptr;
  FreeMapMatrix(matrix);
  QJL_G3DSysFree();
}

} // namespace

namespace {

// Two blocks, one at the view's centre and one far aside, each model with a
// unit box: with an early share of one, phase 1 draws the first chunk of
// the order and phase 2 the rest; only what passes the box test counts as
// drawn, and the next frame's share follows that count.
TEST_F(MapperTest, PhasesDrawTheirShareOfTheOrder) {
  Files(2);
  QJL_G3DSys *sys = QJL_G3DSysCreate(0, 1, 0, 1, 0, kHeap, nullptr);
  Build(MAPPER_KIND_WINDOW, 2, 1, 2, 1, {0, 1}, 1, 512 * kUnit);
  MoveTo(256 * kUnit, 256 * kUnit);
  FieldG3DMapper_UpdateSync(m_);
  const s16 box[6] = {-2048, -2048, -2048, 4096, 4096, 4096};
  const s32 scale = 4096;
  for (u32 i = 0; i < 2; i++) {
    G3dModel *mdl = FieldChunk_GetModel(m_->slots[i].chunk)->resMdl;
    ASSERT_NE(mdl, nullptr);
    std::memcpy(mdl->info.reserved16 + 8, box, sizeof box);
    std::memcpy(mdl->info.reserved16 + 20, &scale, 4);
  }
  // The first block's centre at the origin of the view.
  const VEC_Vec origin = {-256 * kUnit, 0, -256 * kUnit};
  FieldG3DMapper_SetOriginOffset(m_, &origin);
  SIM_VCountPin(5);
  FieldG3DMapper_CallAllLoaderUpdate(m_);
  FieldG3DMapper_Update(m_);
  EXPECT_EQ(m_->drawBudget, 61440);
  EXPECT_EQ(m_->phase1Count, 1);  // 2 drawn last frame + 1 - 2 slots
  // The first block's props: resource 0 of a one-entry bank (a model of 3
  // polygons) drawn, resource 5 past the bank skipped.
  Bytes propFile = mapfix::ModelSection();
  void *propData = QJL_HeapAlloc(kHeap, (u32)propFile.size(), FALSE);
  std::memcpy(propData, propFile.data(), propFile.size());
  QJL_G3DRes *propRes = QJL_G3DResAdopt(propData, kHeap, "prop");
  ASSERT_NE(propRes, nullptr);
  QJL_G3DMdl *propMdl = QJL_G3DMdlCreate(propRes, 0, nullptr);
  ASSERT_NE(propMdl, nullptr);
  G3dModel *pm = QJL_G3DMdlGetEngineModel(propMdl)->resMdl;
  const u16 polygons = 3;
  std::memcpy(pm->info.reserved16 + 2, &polygons, 2);
  std::memcpy(pm->info.reserved16 + 8, box, sizeof box);
  std::memcpy(pm->info.reserved16 + 20, &scale, 4);
  QJL_G3DActor *propActor = QJL_G3DActorCreate(propMdl, nullptr, 0);
  FieldPropBankEntry entry = {propActor, 0};
  FieldPropResBank bank = {&entry, 1};
  FieldChunk *first = m_->slots[0].chunk;
  FieldChunk_BindPropResInstanceBank(first, &bank);
  const FieldChunkPropInstance shown = {0, {0, 0, 0}, 0}, past = {5, {0, 0, 0}, 0};
  FieldPropSystem_InstantiateProp(first, &shown, 0);
  FieldPropSystem_InstantiateProp(first, &past, 1);
  QJL_G3DSysResetGeometryCounter();
  FieldG3D_RenderFieldmap(m_, nullptr, 0);
  EXPECT_EQ(m_->drawnThisFrame, 1);
  EXPECT_EQ(sys->polygonCount, 3u);
  FieldChunk_ReleasePropInstance(first, 0);
  FieldChunk_ReleasePropInstance(first, 1);
  FieldChunk_BindPropResInstanceBank(first, FieldPropSystem_GetResBank(FieldG3DMapper_GetBMSystem(m_)));
  QJL_G3DActorFree(propActor);
  QJL_G3DMdlFree(propMdl);
  QJL_G3DResFree(propRes);
  FieldG3D_RenderFieldmap(m_, nullptr, 1);
  EXPECT_EQ(m_->drawnThisFrame, 1);  // the far block fails its box test
  VEC_Vec at;
  FieldChunk_GetWorldPos(m_->slots[0].chunk, &at);
  EXPECT_EQ(at.x, 256 * kUnit);  // the offset is only for the drawing
  FieldG3DMapper_CallAllLoaderUpdate(m_);
  FieldG3DMapper_Update(m_);
  EXPECT_EQ(m_->phase1Count, 0);  // 1 + 1 - 2
  // Without an early share, phase 1 draws nothing at all.
  m_->earlyDraw = 0;
  m_->phase1Count = 2;
  m_->drawnThisFrame = 0;
  FieldG3D_RenderFieldmap(m_, nullptr, 0);
  EXPECT_EQ(m_->drawnThisFrame, 0);
  FieldG3DMapper_Free(m_);
  m_ = nullptr;
  QJL_G3DSysFree();
}

} // namespace

namespace {

// The two-layer window shows the player's layer and the one nearer the
// player's height; layers past the chunks, or below 0, are empty.
TEST_F(MapperTest, TwoLayerWindowFollowsTheHeight) {
  Files(1, "JQ");
  Build(MAPPER_KIND_TWO_LAYERS, 1, 1, 2, 1, std::vector<u32>(3, 0));
  ASSERT_EQ(m_->kind, MAPPER_KIND_TWO_LAYERS);
  struct {
    s32 y;
    std::vector<s32> layers;  // shown, by height
  } cases[] = {{70, {0, 1}}, {100, {1, 2}}, {150, {1, 2}}, {200, {2}}, {-10, {0}}, {10, {0}}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.y);
    MoveTo(8 * kUnit, 8 * kUnit, c.y * kUnit);
    FieldG3DMapper_UpdateSync(m_);
    const MapTerrainSamplerOutput a = Ground(8 * kUnit, 8 * kUnit);
    std::vector<s32> got;
    for (s32 i = 0; i < a.count; i++) got.push_back(a.layers[i].height / (64 * kUnit));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.layers);
  }
  // Stacked layers with fewer chunks than a layer holds place only those.
  FieldG3DMapper_Free(m_);
  Build(MAPPER_KIND_LAYERS, 2, 1, 2, 2, {0, 0, 0});
  MoveTo(8 * kUnit, 8 * kUnit);
  FieldG3DMapper_UpdateSync(m_);
  EXPECT_EQ(ActiveLocators(), 3u);
  EXPECT_EQ(m_->slots[2].locator.pos.y, 64 * kUnit);
  EXPECT_EQ(m_->slots[2].locator.pos.x, 16 * kUnit);
}

} // namespace

namespace {

// A block entering the window reads two units a field frame: one in the
// main frame's update and one in the alternate frame's loader step.
TEST_F(MapperTest, EnteringBlockReadsTwoUnitsAFieldFrame) {
  std::vector<Bytes> files;
  for (u32 i = 0; i < 2; i++) {
    Block b;
    b.attr = 0x10 + i;
    b.size = 10000;
    files.push_back(BlockFile(b));
  }
  OneArchive(files);
  Build(MAPPER_KIND_WINDOW, 2, 1, 1, 1, {0, 1}, 0, kSize, 10000);
  MoveTo(8 * kUnit, 8 * kUnit);
  FieldG3DMapper_UpdateSync(m_);  // whole at once
  FieldChunk *c = m_->slots[0].chunk;
  EXPECT_EQ(c->loader.writeOffset, 10000u);
  MoveTo(40 * kUnit, 8 * kUnit);
  const u32 after[] = {2048, 4096, 6144, 8192, 10000};
  for (u32 step = 0; step < 5; step++) {
    SCOPED_TRACE(step);
    if (step % 2 == 0) {
      EXPECT_EQ(FieldG3DMapper_Update(m_), step == 0);  // the load starts in the first
    } else {
      FieldG3DMapper_CallAllLoaderUpdate(m_);
    }
    EXPECT_EQ(c->loader.writeOffset, after[step]);
    EXPECT_EQ(Ground(40 * kUnit, 8 * kUnit).count, step == 4 ? 2 : 0);
  }
  EXPECT_EQ(FieldChunk_GetDatID(c), 1u);
}

} // namespace

} // namespace field_g3d_mapper_test
