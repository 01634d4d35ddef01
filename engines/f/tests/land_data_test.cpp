// Land data and its streaming over a 3 x 2 matrix of maps, each with a
// one-model map model, two props and the kit's slope: the initial block
// and the matrix border; headers whose sections don't fit; a walk east
// across the middle of a map loading the next pair over frames; turning
// back twice during loads; the model read in chunks (57,344 against
// 57,345 bytes) and a stop; the end waiting for the loads.
#include "f/land_data_manager.h"

#include <filesystem>

#include "g3d_resfix.h"
#include "romfix/ffieldfix.h"

#include "f/area_data.h"
#include "f/bdhc.h"
#include "f/easy3d.h"
#include "f/map_matrix.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/varc.h"
#include "fieldmap_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_land_data_test {

using romfix::Bytes;

constexpr s32 kWidth = 3, kHeight = 2, kMaps = kWidth * kHeight;
constexpr FX_fx32 kTile = 0x10000;

Bytes MapModel(u32 padTo = 0) {
  Bytes b = g3dfix::Bmd0({g3dfix::Model("map", {"root"}, {g3dfix::Material("ground")})});
  if (b.size() < padTo) b.resize(padTo, 0);
  return b;
}

// Map n: attribute words n * 1000 + tile, props of models 1 and 2.
Bytes Land(u32 n, const Bytes &model) {
  romfix::FLand d;
  for (u32 i = 0; i < 1024; i++) d.attributes.push_back((u16)(n * 1000 + i));
  std::vector<romfix::FProp> props(2);
  props[0].modelID = fkit::kSignModel, props[1].modelID = fkit::kMillModel;
  props[1].position = {(s32)n * kTile, 0, 0};
  d.props = romfix::FPropRecords(props);
  d.model = model;
  d.heights = romfix::FHeightSection(fkit::KitSlopeHeights());
  return romfix::FLandData(d);
}

class LandData : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD, 0x8000));  // the matrix's reads
    for (u32 a : {fkit::kPropModelArchive, fkit::kAreaArchive, fkit::kPropListArchive, fkit::kMapTextureArchive,
                  fkit::kPropTextureArchive, fkit::kPropAnimArchive, fkit::kPropAnimListArchive})
      UseKitArchive(a);
    UseKitFile(fkit::kMaterialShapePath);
    romfix::FMatrix m;
    m.width = kWidth, m.height = kHeight, m.prefix = "t";
    for (s32 i = 0; i < kMaps; i++) m.landDataIds.push_back((u16)i);
    m.landDataIds[5] = 65535;  // the last cell has no map
    WriteArchive(41, {romfix::FMatrixMember(m), romfix::FMatrixMember(m)});
    std::vector<Bytes> land;
    for (s32 i = 0; i < kMaps; i++) land.push_back(Land((u32)i, MapModel()));
    WriteArchive(LAND_DATA_ARCHIVE, land);
    gSystem.mainTaskMgr =
        SysTaskManager_Init(SYSTEM_MAIN_TASKS, Heap_Alloc(0, SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS)));
    Easy3D_Init(0);
    matrix_ = MapMatrix_NewWithHeapID(HEAP_FIELD_MAP);
    MapMatrix_Load(fkit::kMapA, matrix_);
    ASSERT_EQ(matrix_->width, kWidth);
    animations_ = MapPropAnimationManager_New();
    area_ = AreaDataManager_Alloc(fkit::kMapA, animations_);
    AreaDataManager_Load(area_);
    gAsserts = 0;
  }
  void TearDown() override {
    if (manager_) Close();
    AreaDataManager_Free(&area_);
    MapPropAnimationManager_UnloadAllAnimations(animations_);
    MapPropAnimationManager_Free(animations_);
    MapMatrix_Free(matrix_);
    Easy3D_Shutdown();
    EXPECT_TRUE(HeapBack());
    FieldMapModuleTest::TearDown();
  }
  void Start(s32 tileX, s32 tileZ) {
    manager_ = LandDataManager_New(matrix_, area_, animations_, LAND_DATA_MODE_FULL);
    ASSERT_NE(manager_, nullptr);
    LandDataManager_InitialLoad(manager_, tileX, tileZ);
    at_ = {tileX * kTile + kTile / 2, 0, tileZ * kTile + kTile / 2};
    LandDataManager_TrackTarget(&at_, manager_);
  }
  void Frame() {
    LandDataManager_Tick(nullptr, manager_);
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  }
  // Walks one tile in x (dx = 1 or -1) over 8 frames.
  void Step(s32 dx) {
    for (u32 f = 0; f < 8; f++) {
      at_.x += dx * kTile / 8;
      Frame();
    }
  }
  void Settle() {
    for (u32 f = 0; f < 40; f++) Frame();
  }
  void Close() {
    LandDataManager_End(manager_);
    for (u32 f = 0; f < 10 && !LandDataManager_HasEnded(manager_); f++) Frame();
    EXPECT_TRUE(LandDataManager_HasEnded(manager_));
    LandDataManager_FreeVARCAndLoadedMapBuffers(manager_);
    manager_ = nullptr;
  }
  s32 Index(u32 slot) const { return (s32)LandDataManager_GetLoadedMapMatrixIndex(manager_, slot); }
  bool Valid(u32 slot) const { return manager_->maps[slot]->valid != 0; }
  MapMatrix *matrix_ = nullptr;
  MapPropAnimationManager *animations_ = nullptr;
  AreaDataManager *area_ = nullptr;
  LandDataManager *manager_ = nullptr;
  VEC_Vec at_{};
};

TEST_F(LandData, TheInitialBlockLoadsItsMapsWithPropsHeightsAndAttributes) {
  Start(32 + 8, 32 + 8);  // map 4, its north-west quadrant
  const s32 want[4] = {0, 1, 3, 4};
  for (u32 s = 0; s < 4; s++) {
    EXPECT_EQ(Index(s), want[s]) << s;
    EXPECT_TRUE(Valid(s)) << s;
  }
  EXPECT_EQ(LandDataManager_GetTrackedTargetLoadedMapsQuadrant(manager_), 3);
  EXPECT_EQ(LandDataManager_GetLoadedMapTerrainAttributes(manager_, 2)[5], 3005);
  MapPropManager *props = nullptr;
  LandDataManager_GetLoadedMapPropManager(3, manager_, &props);
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(MapProp_GetModelID(MapPropManager_GetLoadedProp(props, 1)), fkit::kMillModel);
  EXPECT_EQ(MapProp_GetPosition(MapPropManager_GetLoadedProp(props, 1))->x, 4 * kTile);
  FX_fx32 y = 0;
  ASSERT_TRUE(CalculateObjectHeight(0, 2 * kTile, 0, LandDataManager_GetLoadedMapBDHC(manager_, 3), &y));
  EXPECT_EQ(y, fkit::KitSlopeHeightAt(2 * kTile));
  u8 slot = 9;
  EXPECT_TRUE(LandDataManager_GetRelativeLoadedMapsQuadrantOfTile(manager_, 5, 40, &slot));
  EXPECT_EQ(slot, 2);
  EXPECT_FALSE(LandDataManager_GetRelativeLoadedMapsQuadrantOfTile(manager_, 70, 40, &slot));  // map 5
  EXPECT_EQ(slot, 4);
  EXPECT_FALSE(LandDataManager_GetRelativeLoadedMapsQuadrantOfTile(manager_, -1, 40, &slot));
  EXPECT_EQ(gAsserts, 0u);
  Close();
  // At the matrix's north-west corner the missing neighbours stay empty.
  Start(4, 4);
  for (u32 s = 0; s < 3; s++) EXPECT_EQ(Index(s), -1) << s;
  EXPECT_EQ(Index(3), 0);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(LandData, HeadersWhoseSectionsDontFitLeaveTheMapEmpty) {
  Bytes good = Land(0, MapModel());
  Bytes shortAttributes = good, bigModel = good, pastEnd = good;
  shortAttributes[0] = 0xFF, shortAttributes[1] = 0x07;  // 2,047
  const u32 model = 61441;
  for (int i = 0; i < 4; i++) bigModel[8 + i] = (u8)(model >> (8 * i));
  pastEnd.resize(good.size() - 1);
  WriteArchive(LAND_DATA_ARCHIVE, {shortAttributes, bigModel, pastEnd, good, good, good});
  Start(32 + 8, 8);  // map 1: block 0, 1, 3, 4 less row -1
  EXPECT_EQ(Index(2), -1);  // map 0: attributes not 2,048
  EXPECT_EQ(Index(3), -1);  // map 1: a model past its buffer
  EXPECT_FALSE(Valid(3));
  FX_fx32 y = 0;
  EXPECT_FALSE(CalculateObjectHeight(0, 0, 0, LandDataManager_GetLoadedMapBDHC(manager_, 3), &y));
  Close();
  Start(64 + 8, 8);  // map 2 reaches past its member
  EXPECT_EQ(Index(3), -1);
  // The good maps of the row below load.
  Close();
  Start(64 + 8, 32 + 8);
  EXPECT_EQ(Index(2), 4);
  EXPECT_TRUE(Valid(2));
}

TEST_F(LandData, WalkingEastAcrossTheMiddleOfAMapLoadsTheNextPairOverFrames) {
  Start(32 + 15, 32 + 8);  // map 4, north-west quadrant, at its east edge
  Step(1);                  // into the north-east quadrant
  EXPECT_EQ(LandDataManager_GetTrackedTargetLoadedMapsQuadrant(manager_), 2);
  // The block now runs 1, 2 / 4, 5; map 5 has no land data.
  EXPECT_EQ(Index(1), 2);
  EXPECT_EQ(Index(3), 5);
  Settle();
  EXPECT_EQ(Index(0), 1);
  EXPECT_EQ(Index(2), 4);
  EXPECT_TRUE(Valid(0));
  EXPECT_TRUE(Valid(1));
  EXPECT_FALSE(Valid(3));
  EXPECT_EQ(LandDataManager_GetLoadedMapTerrainAttributes(manager_, 1)[7], 2007);
  EXPECT_EQ(manager_->queuedPairs, 0);
  // Crossing back west into map 4's west half queues the west pair.
  Step(-1);
  Settle();
  const s32 want[4] = {0, 1, 3, 4};
  for (u32 s = 0; s < 4; s++) {
    EXPECT_EQ(Index(s), want[s]) << s;
    EXPECT_TRUE(Valid(s)) << s;
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(LandData, TurningBackTwiceDuringLoadsEndsWithTheBlockOfTheLastStep) {
  Start(32 + 15, 32 + 8);
  Step(1);   // east: pair queued, loading
  Step(-1);  // back west while it loads
  Step(1);   // and east again
  Settle();
  const s32 want[4] = {1, 2, 4, 5};
  for (u32 s = 0; s < 4; s++) EXPECT_EQ(Index(s), want[s]) << s;
  EXPECT_TRUE(Valid(1));
  EXPECT_EQ(LandDataManager_GetLoadedMapTerrainAttributes(manager_, 1)[7], 2007);
  EXPECT_FALSE(manager_->pending.hasPending);
  EXPECT_FALSE(manager_->deferred.hasPending);
  EXPECT_EQ(manager_->queuedPairs, 0);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(LandData, AModelIsReadInChunksAndAStopLeavesItNotValid) {
  const struct {
    u32 size, frames;
  } cases[] = {{57344, 3}, {57345, 4}};
  for (const auto &c : cases) {
    WriteArchive(LAND_DATA_ARCHIVE, {MapModel(c.size)});
    VARC *archive = VARC_ctor(LAND_DATA_ARCHIVE, HEAP_FIELD_MAP);
    VARC_ReadFromMember(archive, 0, 0, 0, nullptr);
    void *buffer = Heap_Alloc(HEAP_FIELD_MAP, MAP_MODEL_FILE_SIZE);
    QVS_G3dRenderObj obj{};
    s32 valid = 1, counter = 1;
    ASSERT_NE(LandDataManager_LazyLoadMapModel(archive, c.size, &obj, buffer, nullptr, &valid, &counter), nullptr);
    EXPECT_EQ(valid, 0);
    u32 frames = 0;
    while (!valid && frames < 10) SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr), frames++;
    EXPECT_EQ(frames, c.frames) << c.size;
    EXPECT_EQ(counter, 1);
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    EXPECT_EQ(counter, 0);
    // Stopped after its first read: not valid, the counter back to 0.
    VARC_ReadFromMember(archive, 0, 0, 0, nullptr);
    valid = 0, counter = 1;
    SysTask *task = LandDataManager_LazyLoadMapModel(archive, c.size, &obj, buffer, nullptr, &valid, &counter);
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    LandDataManager_KillLoadMapModel(task);
    for (u32 f = 0; f < 4; f++) SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(counter, 0);
    Heap_Free(buffer);
    VARC_dtor(archive);
  }
}

TEST_F(LandData, TheEndWaitsForTheLoadsToStop) {
  Start(32 + 15, 32 + 8);
  Step(1);
  ASSERT_GT(manager_->queuedPairs, 0);
  LandDataManager_End(manager_);
  EXPECT_FALSE(LandDataManager_HasEnded(manager_));
  Frame();
  Frame();
  EXPECT_TRUE(LandDataManager_HasEnded(manager_));
  LandDataManager_FreeVARCAndLoadedMapBuffers(manager_);
  manager_ = nullptr;
}

} // namespace f_land_data_test

namespace f_land_data_test {

// The kit's own matrix and land data: map A and its east neighbour with
// their props and the slope.
class KitLand : public LandData {
 protected:
  void SetUp() override {
    LandData::SetUp();
    for (u32 a : {41u, (u32)LAND_DATA_ARCHIVE}) {
      std::filesystem::remove(PathOf(a));
      UseKitArchive(a);
    }
    MapMatrix_Load(fkit::kMapA, matrix_);
    AreaDataManager_Free(&area_);
    area_ = AreaDataManager_Alloc(fkit::kMapA, animations_);
    AreaDataManager_Load(area_);
  }
};

TEST_F(KitLand, MapAAndItsNeighbourStandOnTheSlopeWithTheirProps) {
  ASSERT_EQ(matrix_->width, fkit::kMainMatrixWidth);
  const s32 tx = fkit::kMapACellX * 32 + 20, tz = fkit::kMapACellZ * 32 + 8;  // map A, north-east quadrant
  Start(tx, tz);
  const s32 a = (s32)(fkit::kMapACellX + fkit::kMapACellZ * fkit::kMainMatrixWidth);
  EXPECT_EQ(Index(2), a);
  EXPECT_EQ(Index(3), a + 1);
  EXPECT_TRUE(Valid(2));
  EXPECT_TRUE(Valid(3));
  EXPECT_TRUE(Valid(0));  // every map of the kit has its model
  for (u32 slot : {2u, 3u}) {
    MapPropManager *props = nullptr;
    LandDataManager_GetLoadedMapPropManager(slot, manager_, &props);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(MapProp_GetModelID(MapPropManager_GetLoadedProp(props, 1)), fkit::kMillModel);
    EXPECT_EQ(MapProp_GetPosition(MapPropManager_GetLoadedProp(props, 1))->x,
              (slot == 2 ? 1 : 2) * kTile);
    // Two tiles east of the map's centre the slope stands a unit up each
    // tile: 2 x 16 / 16 = 2 units.
    FX_fx32 y = 0;
    ASSERT_TRUE(CalculateObjectHeight(0, 2 * kTile, 0, LandDataManager_GetLoadedMapBDHC(manager_, slot), &y));
    EXPECT_EQ(y, 2 * 4096);
  }
}

} // namespace f_land_data_test

namespace f_land_data_test {

// A bicycle slope prop (the table's first slope model) stands at the centre
// of map 4; its list plays animation 0 at the bottom and 1 at the top.
TEST_F(LandData, ASlopesRipplePlaysOnceUnderThePlayer) {
  const u32 slope = fkit::kSlopeModels[0];
  MapPropAnimationManager_UnloadAllAnimations(animations_);
  AreaDataManager_Free(&area_);
  MapPropAnimationManager_Free(animations_);
  std::vector<Bytes> models(slope + 1, MapModel());
  WriteArchive(fkit::kPropModelArchive, models);
  WriteArchive(fkit::kPropListArchive, {romfix::FPropModelList({(u16)slope})});
  WriteArchive(fkit::kPropAnimArchive, {g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, 3}}),
                                        g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, 5}})});
  std::vector<Bytes> lists(slope + 1, romfix::FPropAnimationList(false, 0, false, {}));
  lists[slope] = romfix::FPropAnimationList(true, 2, true, {0, 1});
  WriteArchive(fkit::kPropAnimListArchive, lists);
  romfix::FLand d;
  std::vector<romfix::FProp> props(1);
  props[0].modelID = slope;
  d.props = romfix::FPropRecords(props);
  d.model = MapModel();
  d.heights = romfix::FHeightSection(fkit::KitSlopeHeights());
  std::vector<Bytes> land;
  for (s32 i = 0; i < kMaps; i++) land.push_back(i == 4 ? romfix::FLandData(d) : Land((u32)i, MapModel()));
  WriteArchive(LAND_DATA_ARCHIVE, land);
  animations_ = MapPropAnimationManager_New();
  area_ = AreaDataManager_Alloc(fkit::kMapA, animations_);
  AreaDataManager_Load(area_);
  Start(48, 49);
  static FieldSystem fs;
  fs = {};
  fs.landDataMan = manager_, fs.mapMatrix = matrix_, fs.mapPropAnimMan = animations_;
  u8 slot = 9;
  ASSERT_TRUE(LandDataManager_GetRelativeLoadedMapsQuadrantOfTile(manager_, 48, 49, &slot));
  MapPropManager *propsOf4 = nullptr;
  LandDataManager_GetLoadedMapPropManager(slot, manager_, &propsOf4);
  ASSERT_NE(propsOf4, nullptr);
  QVS_G3dRenderObj *obj = MapProp_GetRenderObj(MapPropManager_GetLoadedProp(propsOf4, 0));
  EXPECT_EQ(obj->anmMat, nullptr);  // deferred: nothing at placement
  ov5_021D4D78(48, 49, 0, &fs);
  MapPropAnimation *ripple = MapPropAnimationManager_GetAnimation(slope, 0, animations_);
  ASSERT_NE(ripple, nullptr);
  EXPECT_EQ(obj->anmMat, ripple->animation);
  EXPECT_TRUE(ripple->playing);
  MapPropAnimationManager_AdvanceAnimations(animations_);
  ov5_021D4D78(48, 49, 0, &fs);  // stepped on again while it plays: it starts over
  EXPECT_EQ(obj->anmMat->next, nullptr);
  EXPECT_EQ(ripple->animation->frame, 0);
  MapPropAnimationManager_AdvanceAnimations(animations_);
  EXPECT_TRUE(ripple->playing);
  MapPropAnimationManager_AdvanceAnimations(animations_);
  EXPECT_FALSE(ripple->playing);
  EXPECT_EQ(obj->anmMat, nullptr);  // detached when it ended
  EXPECT_EQ(gAsserts, 0u);
  // No slope under a tile elsewhere: a failed check, nothing played.
  ov5_021D4D78(10, 10, 1, &fs);
  EXPECT_EQ(gAsserts, 1u);
}

} // namespace f_land_data_test

namespace f_land_data_test {

// The special world's floors over the same land data: a floor is a small
// matrix of its own, its block fixed whatever the player's tile.
class UmbralFloor : public LandData {
 protected:
  void TearDown() override {
    for (LandDataManager *&m : floors_) {
      if (!m) continue;
      LandDataManager_UmbralWorldEnd(m);
      LandDataManager_UmbralWorldFreeLoadedMapBuffers(m);
      m = nullptr;
    }
    for (MapMatrix *m : matrices_) MapMatrix_Free(m);
    LandData::TearDown();
  }
  MapMatrix *Floor(u8 width, u8 height, std::vector<u16> land) {
    MapMatrix *m = MapMatrix_NewWithHeapID(HEAP_FIELD_MAP);
    m->width = width, m->height = height;
    std::memset(&m->data, 0, sizeof(m->data));
    for (size_t i = 0; i < land.size(); i++) m->data.landDataIds[i] = land[i];
    matrices_.push_back(m);
    return m;
  }
  // A floor's manager as the floor logic makes it when the player enters.
  LandDataManager *Inactive(const MapMatrix *floor, VARC *archive) {
    LandDataManager *m = LandDataManager_UmbralWorldNew(floor, area_, archive);
    EXPECT_NE(m, nullptr);
    floors_.push_back(m);
    LandDataManager_SetInUmbralWorld(m, TRUE);
    LandDataManager_SetSkipMapProps(m, TRUE);
    LandDataManager_UmbralWorldSetOffsets(m, 64, 2, 0);
    LandDataManager_UmbralWorldInitialLoad(m, 70, 3);
    return m;
  }
  // The active floor as the field map starts it in the special world.
  void StartActive(const MapMatrix *floor) {
    manager_ = LandDataManager_New(floor, area_, animations_, LAND_DATA_MODE_FULL);
    LandDataManager_SetInUmbralWorld(manager_, TRUE);
    LandDataManager_SetSkipMapProps(manager_, FALSE);
    LandDataManager_InitialLoad(manager_, 8, 8);
  }
  static bool HasProps(const LoadedMap *map) {
    return map->propManager && MapPropManager_GetLoadedProp(map->propManager, 1) &&
           MapProp_GetModelID(MapPropManager_GetLoadedProp(map->propManager, 1)) == fkit::kMillModel;
  }
  std::vector<LandDataManager *> floors_;
  std::vector<MapMatrix *> matrices_;
};

TEST_F(UmbralFloor, AnInactiveFloorHoldsOnlyTheModelsOfItsFixedBlock) {
  const struct {
    u8 width, height;
    std::vector<u16> land;
    s32 want[4];
    bool ownArchive;
  } cases[] = {
      {2, 2, {0, 1, 3, 65535}, {0, 1, 2, -1}, false},  // the last cell has no map
      {1, 2, {2, 4}, {0, -1, 1, -1}, false},          // one column: slots 0 and 2
      {1, 1, {4}, {0, -1, -1, -1}, true},             // one map: slot 0; its own archive
  };
  StartActive(matrix_);
  for (const auto &c : cases) {
    LandDataManager *m = Inactive(Floor(c.width, c.height, c.land), c.ownArchive ? nullptr : manager_->archive);
    ASSERT_NE(m->archive, nullptr);
    EXPECT_EQ(m->archive == manager_->archive, !c.ownArchive);
    EXPECT_EQ(m->offset.x, 64 * kTile);
    EXPECT_EQ(m->offset.y, 2 * kTile);
    for (u32 s = 0; s < 4; s++) {
      const LoadedMap *map = m->maps[s];
      EXPECT_EQ(map->mapIndex, c.want[s]) << s;
      EXPECT_EQ(map->valid != 0, c.want[s] != -1) << s;
      EXPECT_EQ(map->bdhc, nullptr);
      EXPECT_EQ(map->heightFile, nullptr);
      EXPECT_EQ(map->propManager, nullptr);
    }
    // Walking doesn't move the block; the tick queues nothing.
    at_ = {90 * kTile, 0, 3 * kTile};
    LandDataManager_TrackTarget(&at_, m);
    at_.x += 40 * kTile;
    for (u32 f = 0; f < 4; f++) {
      LandDataManager_UmbralWorldTick(nullptr, m);
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    }
    EXPECT_EQ(m->queuedPairs, 0);
    EXPECT_EQ(m->maps[0]->mapIndex, 0);
    LandDataManager_UmbralWorldRenderInactiveFloor(m, nullptr);
    // Leaving: the floor's maps, buffers and its own archive go back.
    LandDataManager_ForgetTrackedTarget(m);
    LandDataManager_UmbralWorldEnd(m);
    EXPECT_EQ(m->maps[0], nullptr);
    LandDataManager_UmbralWorldFreeLoadedMapBuffers(m);
    floors_.pop_back();
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(UmbralFloor, TheNextFloorDrawsTheHandedModelsAndLoadsTheRestInTheSameCall) {
  MapMatrix *next = Floor(2, 2, {3, 4, 0, 1});
  StartActive(Floor(2, 2, {0, 1, 3, 4}));
  LandDataManager *inactive = Inactive(next, manager_->archive);
  void *handed[4];
  G3dModel *models[4];
  for (u32 s = 0; s < 4; s++) handed[s] = inactive->maps[s]->mapModelFile, models[s] = inactive->maps[s]->renderObj.resMdl;
  void *former = manager_->buffers->mapModelFiles[0];

  LandDataManager_UmbralWorldEndWithoutFreeing(manager_);
  for (u32 s = 0; s < 4; s++) EXPECT_EQ(manager_->maps[s]->terrainAttributes[9], 0xFFFF);
  LandDataManager_UmbralWorldPrepareNextFloor(next, area_, inactive, manager_, 70, 3);
  const u32 land[4] = {3, 4, 0, 1};
  for (u32 s = 0; s < 4; s++) {
    const LoadedMap *map = manager_->maps[s];
    EXPECT_EQ(map->mapIndex, (s32)s) << s;
    EXPECT_TRUE(map->valid) << s;
    EXPECT_EQ(map->mapModelFile, handed[s]) << s;
    EXPECT_EQ(map->renderObj.resMdl, models[s]) << s;
    EXPECT_EQ(map->terrainAttributes[5], land[s] * 1000 + 5) << s;
    EXPECT_TRUE(HasProps(map)) << s;
    FX_fx32 y = 0;
    EXPECT_TRUE(CalculateObjectHeight(0, 2 * kTile, 0, map->bdhc, &y)) << s;
  }
  EXPECT_EQ(manager_->matrix->data.landDataIds[0], 3);
  EXPECT_EQ(manager_->offset.x, 64 * kTile);
  EXPECT_EQ(manager_->ended, 0);
  EXPECT_EQ(inactive->buffers->mapModelFiles[0], former);

  // The floor after it: the inactive manager re-made, one model a frame.
  LandDataManager_UmbralWorldInit(inactive, Floor(1, 2, {2, 1}), area_, manager_->archive);
  LandDataManager_UmbralWorldSetOffsets(inactive, 0, 4, 64);
  s32 indices[4];
  LandDataManager_UmbralWorldInitLoadedMaps(inactive, 0, 64, indices);
  const s32 want[4] = {0, -1, 1, -1};
  for (u32 s = 0; s < 4; s++) {
    EXPECT_EQ(indices[s], want[s]) << s;
    LandDataManager_UmbralWorldLoadAndInvalidate(inactive, s, indices[s]);
    EXPECT_FALSE(inactive->maps[s]->valid) << s;
    EXPECT_EQ(inactive->maps[s]->mapIndex, want[s]) << s;
  }
  EXPECT_EQ(inactive->maps[0]->mapModelFile, former);
  LandDataManager_SetLoadedMapValid(inactive, 0, TRUE);
  EXPECT_NE(inactive->maps[0]->renderObj.resMdl, nullptr);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(UmbralFloor, ThePreviousFloorIsHandedToASpareAndReloadedWhole) {
  MapMatrix *first = Floor(2, 1, {0, 1});
  MapMatrix *second = Floor(2, 2, {3, 4, 0, 65535});
  StartActive(second);
  LandDataManager *spare = LandDataManager_UmbralWorldNew(nullptr, area_, manager_->archive);
  floors_.push_back(spare);
  LandDataManager_SetSkipMapProps(spare, TRUE);
  LandDataManager_UmbralWorldNewLoadedMapsWithoutAttributesAndModel(spare);
  for (LoadedMap *map : spare->maps) EXPECT_EQ(map->mapIndex, -1);
  G3dModel *model = manager_->maps[1]->renderObj.resMdl;
  void *file = manager_->maps[1]->mapModelFile;

  LandDataManager_UmbralWorldPreparePreviousFloor(spare, manager_);
  EXPECT_EQ(spare->matrix, second);
  EXPECT_EQ(spare->width, 2);
  EXPECT_TRUE(spare->maps[1]->valid);
  EXPECT_EQ(spare->maps[1]->renderObj.resMdl, model);
  EXPECT_EQ(spare->maps[1]->mapModelFile, file);
  EXPECT_EQ(spare->maps[3]->mapIndex, -1);  // no land there
  EXPECT_EQ(spare->buffers->mapModelFiles[1], file);

  LandDataManager_UmbralWorldInitWithoutVARC(manager_, first, area_);
  LandDataManager_UmbralWorldSetOffsets(manager_, 0, 0, 0);
  s32 indices[4];
  LandDataManager_UmbralWorldInvalidateLoadedMaps(manager_, 8, 8, indices);
  for (u32 s = 0; s < 4; s++) EXPECT_FALSE(manager_->maps[s]->valid);
  for (u32 s = 0; s < 4; s++) LandDataManager_UmbralWorldLoadEntire(manager_, s, indices[s]);
  const s32 want[4] = {0, 1, -1, -1};  // a floor one map tall
  for (u32 s = 0; s < 4; s++) {
    const LoadedMap *map = manager_->maps[s];
    EXPECT_EQ(map->mapIndex, want[s]) << s;
    EXPECT_EQ(map->valid != 0, want[s] != -1) << s;
    EXPECT_EQ(map->mapModelFile, manager_->buffers->mapModelFiles[s]) << s;
    if (want[s] == -1) {
      EXPECT_EQ(map->terrainAttributes[5], 0xFFFF) << s;
      continue;
    }
    EXPECT_EQ(map->terrainAttributes[5], (u32)want[s] * 1000 + 5) << s;
    EXPECT_TRUE(HasProps(map)) << s;
  }
  EXPECT_EQ(gAsserts, 0u);
}

}  // namespace f_land_data_test
