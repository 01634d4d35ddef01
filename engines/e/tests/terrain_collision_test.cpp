// The tile behaviours' predicates: each answers its own numbers only, the
// edge walls of the blocking tiles, and the ROM's flags for surfable water
// and walking encounters; the whole-map store read from the land data, its
// refusals, and the height step.
#include <cstring>
#include <filesystem>
#include <set>
#include <tuple>
#include <vector>

#include "romfix/ffieldfix.h"

#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_matrix.h"
#include "e/terrain_collision.h"
#include "e_test.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

// A map loader a case lays out in place of the field map's: the matrix cell
// each slot holds (-1 none) in a two-cell-wide matrix, its attribute words,
// its props and sound plates; the height its block data finds (with the
// questions asked) and a gym's height plate.
namespace e_terrain_collision_test {
struct FakeProp {
  u32 model;
  VEC_Vec at;
  bool active, culled;
};
struct FakeLoader {
  bool on;
  s32 cells[4] = {-1, -1, -1, -1};
  std::vector<u16> words[4];
  std::vector<FakeProp> props[4];
  u32 soundPlates[4];
  bool blockFound, plateFound;
  FX_fx32 blockHeight, plateHeight;
  std::vector<std::tuple<u32, FX_fx32, FX_fx32, FX_fx32, void *>> asked;
};
FakeLoader sLoader;
constexpr u32 kWidth = 2;
u32 SlotOfCell(s32 cell) {
  for (u32 i = 0; i < 4; i++)
    if (sLoader.cells[i] == cell) return i;
  return 4;
}
FakeProp *Prop(const MapProp *p) { return reinterpret_cast<FakeProp *>(const_cast<MapProp *>(p)); }
} // namespace e_terrain_collision_test
using e_terrain_collision_test::sLoader;

#define REAL_OR(mangled, ret, params, args, body)   \
  extern "C" ret __real_##mangled params;           \
  extern "C" ret __wrap_##mangled params {          \
    if (!sLoader.on) return __real_##mangled args;  \
    body                                            \
  }
REAL_OR(_ZN3vaz13ov01_021F635CEijPv, u32, (s32 block, u32 q, void *m), (block, q, m),
        { return e_terrain_collision_test::SlotOfCell(block); })
REAL_OR(_ZN3vaz13ov01_021F654CEPviiPh, BOOL, (void *m, s32 x, s32 z, u8 *slot), (m, x, z, slot), {
  const u32 at = e_terrain_collision_test::SlotOfCell(x / 32 + (s32)e_terrain_collision_test::kWidth * (z / 32));
  if (at > 3) return FALSE;
  if (slot) *slot = (u8)at;
  return TRUE;
})
REAL_OR(_ZN3vaz13ov01_021F652CEPvj, s32, (void *m, u32 slot), (m, slot), { return sLoader.cells[slot]; })
REAL_OR(_ZN3vaz13ov01_021F65E4EPvj, void *, (void *m, u32 slot), (m, slot),
        { return sLoader.words[slot].empty() ? nullptr : sLoader.words[slot].data(); })
REAL_OR(_ZN3vaz13ov01_021F630CEjPvPPNS_14MapPropManagerE, void, (u32 slot, void *m, MapPropManager **out),
        (slot, m, out), {
          *out = sLoader.cells[slot] < 0 ? nullptr : reinterpret_cast<MapPropManager *>(&sLoader.props[slot]);
        })
REAL_OR(_ZN3vaz13ov01_021F65D0EPvj, void *, (void *m, u32 slot), (m, slot),
        { return &sLoader.soundPlates[slot] + 100; })
REAL_OR(_ZN3vaz13ov01_021F6600EPvj, void *, (void *m, u32 slot), (m, slot), { return &sLoader.soundPlates[slot]; })
REAL_OR(_ZN3vaz13ov01_021FAE50EjiiiPvPi, BOOL,
        (u32 mode, FX_fx32 height, FX_fx32 x, FX_fx32 z, void *data, FX_fx32 *out), (mode, height, x, z, data, out), {
          sLoader.asked.emplace_back(mode, height, x, z, data);
          if (sLoader.blockFound) *out = sLoader.blockHeight;
          return sLoader.blockFound;
        })
REAL_OR(_ZN3vaz13ov01_021FB42CEiiPvPh, BOOL, (s32 x, s32 z, void *m, u8 *index), (x, z, m, index), {
  *index = 0;
  return sLoader.plateFound;
})
REAL_OR(_ZN3vaz13ov01_021FB474EhPv, FX_fx32, (u8 index, void *m), (index, m), { return sLoader.plateHeight; })
REAL_OR(_ZN3vaz32MapPropManager_GetMapPropByIndexEPNS_14MapPropManagerEh, MapProp *,
        (MapPropManager *pm, u8 slot), (pm, slot), {
          auto *props = reinterpret_cast<std::vector<e_terrain_collision_test::FakeProp> *>(pm);
          return slot < props->size() ? reinterpret_cast<MapProp *>(&(*props)[slot]) : nullptr;
        })
REAL_OR(_ZN3vaz22MapProp_GetTranslationEP7VEC_VecPKNS_7MapPropE, void, (VEC_Vec *out, const MapProp *p), (out, p),
        { *out = e_terrain_collision_test::Prop(p)->at; })
REAL_OR(_ZN3vaz21MapProp_GetBuildModelEPKNS_7MapPropE, u32, (const MapProp *p), (p),
        { return e_terrain_collision_test::Prop(p)->model; })
REAL_OR(_ZN3vaz16MapProp_IsActiveEPKNS_7MapPropE, BOOL, (const MapProp *p), (p),
        { return e_terrain_collision_test::Prop(p)->active; })
REAL_OR(_ZN3vaz17MapProp_SetCulledEPNS_7MapPropEi, void, (MapProp *p, BOOL culled), (p, culled),
        { e_terrain_collision_test::Prop(p)->culled = culled; })
#undef REAL_OR

namespace e_terrain_collision_test {

class TileBehaviorTest : public etest::ETest {};

TEST_F(TileBehaviorTest, EachPredicateAnswersItsOwnBehavioursOnly) {
  const struct {
    BOOL (*is)(u8);
    std::set<u32> yes;
  } cases[] = {
      {MetatileBehavior_IsTallGrass, {2}},
      {MetatileBehavior_HasReflectiveSurface, {16, 22, 29, 32, 45}},
      {MetatileBehavior_IsPuddle, {22, 29}},
      {MetatileBehavior_IsIce, {32}},
      {MetatileBehavior_BlocksMovementEastward, {48, 52, 54, 74}},
      {MetatileBehavior_BlocksMovementWestward, {49, 53, 55, 74}},
      {MetatileBehavior_BlocksMovementNorthward, {50, 52, 53, 60, 73}},
      {MetatileBehavior_BlocksMovementSouthward, {51, 54, 55, 61, 73}},
      {MetatileBehavior_IsJumpSouth, {59}},
      {MetatileBehavior_IsBridge, {113, 114, 115}},
      {MetatileBehavior_IsBridgeNotOverWaterOr46, {46, 113, 114}},
      {MetatileBehavior_IsCounter, {128}},
      {MetatileBehavior_IsSnow, {168}},
      {MetatileBehavior_IsSnowFootprints, {168}},
      {MetatileBehavior_LeavesTracks, {169}},
      {TileBehavior_IsBookshelf2, {226}},
      {MetatileBehavior_IsPlainSandOrMud, {0, 33, 164}},
      {MetatileBehavior_IsNone, {255}},
  };
  for (const auto &c : cases)
    for (u32 b = 0; b < 256; b++) EXPECT_EQ(c.is((u8)b) != FALSE, c.yes.count(b) == 1) << b;
  EXPECT_EQ(GetMetatileBehavior_None(), 255);
}

TEST_F(TileBehaviorTest, SurfableWaterAndEncountersComeFromTheRomsFlags) {
  for (u32 b = 0; b < 256; b++) {
    const bool surf = b == ekit::kSurfableBehaviors[0] || b == ekit::kSurfableBehaviors[1];
    const bool walk = b == ekit::kEncounterBehaviors[0] || b == ekit::kEncounterBehaviors[1];
    EXPECT_EQ(MetatileBehavior_IsSurfableWater((u8)b) != FALSE, surf) << b;
    EXPECT_EQ(MetatileBehavior_IsSurfableWater_thunk((u8)b) != FALSE, surf) << b;
    EXPECT_EQ(MetatileBehavior_CanGenerateWalkingEncounters((u8)b) != FALSE, walk) << b;
  }
}

// The map models: the headbutt tree, and an exception only when the ROM
// lists it in both lists.
TEST_F(TileBehaviorTest, AMapModelIsAnExceptionOnlyWhenBothListsHoldIt) {
  for (u32 m = 0; m < 300; m++) {
    const bool candidate = m >= 30 && m <= 33;
    EXPECT_EQ(MapModel_IsAnimationExceptionCandidate(m) != FALSE, candidate) << m;
    EXPECT_EQ(MapModel_IsAnimationException(m) != FALSE, m == 31 || m == 33) << m;
    EXPECT_EQ(MapModel_IsHeadbuttTree(m) != FALSE, m == 208) << m;
  }
}

// A field system over a matrix of the case's own, its tiles in the store
// the game builds.
class TerrainStoreTest : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD, 0x1C000));
    etest::CopyKitArchives({ekit::kMatrixArchive, ekit::kLandDataArchive});
    std::memset(&fs_, 0, sizeof fs_);
    fs_.saveData = save_;
    fs_.mapMatrix = MapMatrix_New();
    TerrainCollisionManager_Init(&fs_.terrainCollisionMan, 1);
    etest::gAsserts = 0;
  }
  void TearDown() override {
    TerrainAttributes_Free(&fs_);
    MapMatrix_Free(fs_.mapMatrix);
    Heap_Destroy(HEAP_FIELD);
    NewSaveTest::TearDown();
  }
  // A w x h matrix whose cells use the given land data (repeated).
  void Matrix(u8 w, u8 h, const std::vector<u16> &models) {
    fs_.mapMatrix->width = w, fs_.mapMatrix->height = h;
    for (u32 i = 0; i < (u32)w * h && i < MATRIX_CELLS; i++) fs_.mapMatrix->models[i] = models[i % models.size()];
  }
  void WriteLand(const std::vector<romfix::Bytes> &members) {
    const std::string path = ekit::ArchivePath(ekit::kLandDataArchive);
    std::filesystem::remove(path);
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc(members)));
  }
  FieldSystem fs_;
};

// Map A's matrix: each cell's tiles from its land data, the words read past
// the first block's sound-plate record; the collision bit and the footstep
// index apart from the behaviour.
TEST_F(TerrainStoreTest, MapAsTilesComeFromItsLandDataPastTheSoundPlates) {
  MapMatrix_Load(ekit::kMapA, fs_.mapMatrix);
  TerrainAttributes_New(&fs_, TERRAIN_SLOTS);
  ASSERT_NE(fs_.terrainAttributes, nullptr);
  const std::vector<u16> words = ekit::KitMapABlockAttributes();
  for (s32 z = 0; z < 32; z++)
    for (s32 x = 0; x < 32; x++) {
      const u16 w = words[z * 32 + x];
      ASSERT_EQ(GetMetatileBehavior(&fs_, x, z), w & 0xFF) << x << "," << z;
      ASSERT_EQ(TerrainCollisionManager_CheckCollision(&fs_, x, z) != FALSE, (w & 0x8000) != 0) << x << "," << z;
      ASSERT_EQ(TerrainCollisionManager_GetFootstepSoundIndex(&fs_, x, z), (u32)(w >> 8 & 0x7F)) << x << "," << z;
    }
  EXPECT_EQ(GetMetatileBehavior(&fs_, ekit::kGrassX, ekit::kFeatureRowZ), 2);
  EXPECT_EQ(TerrainCollisionManager_GetFootstepSoundIndex(&fs_, ekit::kGrassX, ekit::kFeatureRowZ), 3u);
  EXPECT_TRUE(TerrainCollisionManager_CheckCollision(&fs_, ekit::kWallX, ekit::kWallZ));
  // The other blocks are plain ground; past the matrix nothing is known.
  EXPECT_EQ(GetMetatileBehavior(&fs_, 40, 40), 0);
  for (const auto &[x, z] : {std::pair{-1, 0}, {0, -1}, {64, 0}, {0, 64}}) {
    EXPECT_EQ(GetMetatileBehavior(&fs_, x, z), 255) << x << "," << z;
    EXPECT_FALSE(TerrainCollisionManager_CheckCollision(&fs_, x, z));
  }
  EXPECT_EQ(etest::gAsserts, 0u);
}

// Cells sharing land data share its slot, each id read once.
TEST_F(TerrainStoreTest, CellsOfTheSameLandDataShareOneSlot) {
  Matrix(3, 2, {7, 9, 7});
  const auto *record = [&] {
    TerrainAttributes_New(&fs_, TERRAIN_SLOTS);
    return (const TerrainAttributes *)fs_.terrainAttributes;
  }();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::vector<u8>(record->cellSlots, record->cellSlots + 6), (std::vector<u8>{0, 1, 0, 0, 1, 0}));
  u16 ids[TERRAIN_SLOTS] = {};
  u8 length = 0;
  EXPECT_EQ(TerrainAttributes_GetOrPushLandDataID(5, ids, &length), 0);
  EXPECT_EQ(TerrainAttributes_GetOrPushLandDataID(6, ids, &length), 1);
  EXPECT_EQ(TerrainAttributes_GetOrPushLandDataID(5, ids, &length), 0);
  EXPECT_EQ(length, 2);
}

// A matrix past the store's cells or distinct land data gets no store:
// every tile unknown, nothing blocked; the store never written past.
TEST_F(TerrainStoreTest, AMatrixTheStoreCannotHoldLeavesEveryTileUnknown) {
  const struct {
    u8 w, h;
    std::vector<u16> models;
    bool stored;
  } cases[] = {{15, 15, {10}, true}, {227, 1, {10}, false}, {16, 15, {10}, false},
               {16, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, true},
               {17, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, false}};
  for (const auto &c : cases) {
    TerrainAttributes_Free(&fs_);
    Matrix(c.w, c.h, c.models);
    TerrainAttributes_New(&fs_, TERRAIN_SLOTS);
    EXPECT_EQ(fs_.terrainAttributes != nullptr, c.stored) << (int)c.w << "x" << (int)c.h;
    if (!c.stored) {
      EXPECT_EQ(GetMetatileBehavior(&fs_, 0, 0), 255);
      EXPECT_FALSE(TerrainCollisionManager_CheckCollision(&fs_, 0, 0));
      EXPECT_EQ(TerrainCollisionManager_GetFootstepSoundIndex(&fs_, 0, 0), 0u);
    }
  }
}

// Land data too short for its words, or whose sound-plate records run past
// the member, reads unknown where the words are missing.
TEST_F(TerrainStoreTest, WordsPastTheLandDataMemberReadUnknown) {
  romfix::Bytes whole = ekit::ELandData(std::vector<u16>(1024, 0x8101), {});
  romfix::Bytes half = whole;
  half.resize(20 + 1024);
  romfix::Bytes runaway = ekit::ELandData({}, {});
  runaway[18] = 0xFF, runaway[19] = 0xFF;
  ASSERT_NO_FATAL_FAILURE(WriteLand({whole, half, runaway, romfix::Bytes(10, 0)}));
  Matrix(4, 1, {0, 1, 2, 3});
  TerrainAttributes_New(&fs_, 4);
  ASSERT_NE(fs_.terrainAttributes, nullptr);
  EXPECT_EQ(GetMetatileBehavior(&fs_, 5, 5), 1);
  EXPECT_TRUE(TerrainCollisionManager_CheckCollision(&fs_, 5, 5));
  EXPECT_EQ(GetMetatileBehavior(&fs_, 32 + 5, 0), 1) << "the half that is there";
  EXPECT_EQ(GetMetatileBehavior(&fs_, 32 + 5, 31), 255);
  for (s32 x : {64 + 5, 96 + 5}) {
    EXPECT_EQ(GetMetatileBehavior(&fs_, x, 5), 255) << x;
    EXPECT_FALSE(TerrainCollisionManager_CheckCollision(&fs_, x, 5)) << x;
  }
}

// A height 0x14000 above or below the mover is a step; 0x13FFF is not.
TEST_F(TerrainStoreTest, AStepOf0x14000IsAStepAnd0x13FFFIsNot) {
  MapMatrix_Load(ekit::kMapA, fs_.mapMatrix);
  TerrainAttributes_New(&fs_, TERRAIN_SLOTS);
  const struct {
    FX_fx32 y;
    s32 step;
  } cases[] = {{0, 0}, {-0x13FFF, 0}, {-0x14000, 1}, {0x13FFF, 0}, {0x14000, -1}};
  for (const auto &c : cases) {
    VEC_Vec v = {0, c.y, 0};
    u8 source = 9;
    EXPECT_EQ(TerrainCollisionManager_CheckHeightStep(&fs_, &v, 3, 3, &source), c.step) << c.y;
    s8 step = 9;
    EXPECT_EQ(TerrainCollisionManager_WillMapObjectCollide(&fs_, &v, 3, 3, &step) != FALSE, c.step != 0) << c.y;
    EXPECT_EQ(step, c.step);
    EXPECT_EQ(TerrainCollisionManager_WillPlayerCollide(&fs_, &v, ekit::kWallX, ekit::kWallZ, &step) != FALSE, true);
  }
}

// A manager mode past 1, a tile outside the matrix and a box corner below
// 0 are the engine's assertions; the manager stays, the cell reads 0.
TEST_F(TerrainStoreTest, AnUnknownModeAndATileOutsideTheMatrixAreAssertions) {
  MapMatrix_Load(ekit::kMapA, fs_.mapMatrix);
  const TerrainCollisionCallbacks *kept = fs_.terrainCollisionMan;
  TerrainCollisionManager_Init(&fs_.terrainCollisionMan, 2);
  EXPECT_EQ(fs_.terrainCollisionMan, kept);
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_EQ(MapCoordToMatrixIndex(&fs_, 40, 33), 3);
  EXPECT_EQ(MapCoordToMatrixIndex(&fs_, 64, 0), 0);
  EXPECT_EQ(MapCoordToMatrixIndex(&fs_, -1, 0), 0);
  EXPECT_EQ(etest::gAsserts, 3u);
  TerrainCollisionHitbox box;
  TerrainCollisionHitbox_Init(3, 4, -1, -2, 3, 5, &box);
  EXPECT_EQ(std::vector<FX_fx32>({box.minX, box.minZ, box.maxX, box.maxZ}),
            (std::vector<FX_fx32>{0x20000, 0x20000, 0x50000, 0x70000}));
  EXPECT_EQ(etest::gAsserts, 3u);
  TerrainCollisionHitbox_Init(0, 0, -1, 0, 2, 1, &box);
  EXPECT_EQ(etest::gAsserts, 4u) << "a corner below 0";
  VEC_Vec origin = {0, 7, 0};
  TerrainCollisionManager_GetBlockOrigin(3, 2, &origin);
  EXPECT_EQ(origin.x, 0x300000);
  EXPECT_EQ(origin.y, 7);
  EXPECT_EQ(origin.z, 0x300000);
}

// The field map's streamed blocks, laid out by a case: map A's 2 x 2 matrix.
class StreamedBlocksTest : public TerrainStoreTest {
 protected:
  void SetUp() override {
    TerrainStoreTest::SetUp();
    MapMatrix_Load(ekit::kMapA, fs_.mapMatrix);
    TerrainCollisionManager_Init(&fs_.terrainCollisionMan, 0);
    sLoader = {};
    sLoader.on = true;
  }
  void TearDown() override {
    sLoader = {};
    TerrainStoreTest::TearDown();
  }
  FX_fx32 Height(FX_fx32 y, s32 tileX, s32 tileZ, u8 *source, u32 mode = 0) {
    return FieldSystem_CalcTerrainHeightWithMode(&fs_, mode, y, (tileX << 16) + 0x8000, (tileZ << 16) + 0x8000,
                                                 source);
  }
};

// A tile reads the word of the loaded block that holds it; a tile whose
// block is not loaded is unknown and never blocks.
TEST_F(StreamedBlocksTest, TilesComeFromTheLoadedBlockThatHoldsThem) {
  sLoader.cells[2] = 1;
  sLoader.words[2].assign(1024, 0);
  sLoader.words[2][3 * 32 + 5] = 0x8000 | 0x0400 | 48;
  EXPECT_EQ(GetMetatileBehavior(&fs_, 32 + 5, 3), 48);
  EXPECT_TRUE(TerrainCollisionManager_CheckCollision(&fs_, 32 + 5, 3));
  EXPECT_EQ(TerrainCollisionManager_GetFootstepSoundIndex(&fs_, 32 + 5, 3), 4u);
  EXPECT_EQ(GetMetatileBehavior(&fs_, 5, 3), 255) << "cell 0 is not loaded";
  EXPECT_FALSE(TerrainCollisionManager_CheckCollision(&fs_, 5, 3));
  EXPECT_EQ(FieldSystem_GetBlockSoundplates(&fs_, 32 + 5, 3), &sLoader.soundPlates[2]);
  EXPECT_EQ(FieldSystem_GetBlockSoundplates(&fs_, 5, 3), nullptr);
  // The whole-map store's flat ground is found only inside a loaded block.
  TerrainCollisionManager_Init(&fs_.terrainCollisionMan, 1);
  u8 source = 9;
  EXPECT_EQ(FieldSystem_GetTerrainHeight(&fs_, 0x5000, (40 << 16), (3 << 16), &source), 0);
  EXPECT_EQ(source, 1);
  FieldSystem_GetTerrainHeight(&fs_, 0x5000, (5 << 16), (3 << 16), &source);
  EXPECT_EQ(source, 0);
}

// The block's heights are asked at the tile relative to its block's centre
// with the caller's selection; a gym's plate competes with them.
TEST_F(StreamedBlocksTest, APlateWinsOnlyAboveTheBlockAndStrictlyNearer) {
  sLoader.cells[3] = 3;
  u8 source = 9;
  EXPECT_EQ(Height(0, 40, 33, &source, 2), 0);
  EXPECT_EQ(source, 0) << "neither";
  ASSERT_EQ(sLoader.asked.size(), 1u);
  const auto [mode, y, rx, rz, data] = sLoader.asked[0];
  EXPECT_EQ(mode, 2u);
  EXPECT_EQ(rx, (40 << 16) + 0x8000 - (48 << 16));
  EXPECT_EQ(rz, (33 << 16) + 0x8000 - (48 << 16));
  EXPECT_EQ(data, &sLoader.soundPlates[3] + 100) << "slot 3's height data";
  const struct {
    bool block, plate;
    FX_fx32 blockHeight, plateHeight, current, want;
    u8 source;
  } kCases[] = {
      {true, false, 0x30000, 0, 0, 0x30000, 1},        {false, true, 0, 0x20000, 0, 0x20000, 2},
      {true, true, 0x10000, 0x40000, 0x38000, 0x40000, 2},  // block below, plate nearer
      {true, true, 0x10000, 0x40000, 0x28000, 0x10000, 1},  // equally near: the block
      {true, true, 0x20000, 0x20000, 0x20000, 0x20000, 1},  // equal heights: the block
      {true, true, 0x40000, 0x10000, 0x10000, 0x40000, 1},  // plate below: the block
  };
  for (const auto &c : kCases) {
    sLoader.blockFound = c.block, sLoader.plateFound = c.plate;
    sLoader.blockHeight = c.blockHeight, sLoader.plateHeight = c.plateHeight;
    EXPECT_EQ(Height(c.current, 40, 33, &source), c.want) << std::hex << c.blockHeight << " " << c.plateHeight;
    EXPECT_EQ(source, c.source) << std::hex << c.blockHeight << " " << c.plateHeight;
  }
  // Outside every loaded block only a plate can give a height.
  sLoader.plateFound = false;
  Height(0, 5, 5, &source);
  EXPECT_EQ(source, 0);
  // Through the map's own height function, a step 0x14000 up blocks.
  sLoader.blockFound = true, sLoader.blockHeight = 0x14000;
  VEC_Vec at = {(39 << 16) + 0x8000, 0, (33 << 16) + 0x8000};
  s8 step = 0;
  EXPECT_TRUE(TerrainCollisionManager_WillMapObjectCollide(&fs_, &at, 40, 33, &step));
  EXPECT_EQ(step, 1);
}

// Props are found in block and slot order inside a rectangle (bounds
// included, by translation plus the block's centre); a model list as long
// as the capacity is filled and the next one is refused, never written.
TEST_F(StreamedBlocksTest, PropsAreFoundInTheirRectangleAndTheListKeepsItsCapacity) {
  using e_terrain_collision_test::FakeProp;
  sLoader.cells[0] = 0, sLoader.cells[1] = 1;
  const FX_fx32 c = 0x100000;  // a block's centre, 16 tiles in
  sLoader.props[0] = {FakeProp{208, {2 << 16, 0, 2 << 16}, false, false}, FakeProp{208, {3 << 16, 0, 3 << 16}, true, false},
                      FakeProp{0, {3 << 16, 0, 3 << 16}, true, false}};
  sLoader.props[1] = {FakeProp{77, {-c + (3 << 16), 0, 3 << 16}, true, false}};
  TerrainCollisionHitbox box;
  TerrainCollisionHitbox_Init(16, 16, 0, 0, 3, 3, &box);  // tiles 16-19 from the origin
  MapProp *found = nullptr;
  ASSERT_TRUE(FieldSystem_FindMapPropInHitbox(&fs_, 208, &box, &found));
  EXPECT_EQ(found, reinterpret_cast<MapProp *>(&sLoader.props[0][1])) << "the inactive one passed over";
  const u32 models[2] = {77, 5};
  u32 model = 0;
  TerrainCollisionHitbox east;
  TerrainCollisionHitbox_Init(32 + 3, 16 + 3, 0, 0, 0, 0, &east);  // a single point, on the bound
  ASSERT_TRUE(FieldSystem_FindMapPropOfModelsInHitbox(&fs_, models, 2, &east, &found, &model));
  EXPECT_EQ(model, 77u);
  s32 cell = -1;
  ASSERT_TRUE(FieldSystem_FindMapPropByModel(&fs_, 208, &found, &cell));
  EXPECT_EQ(found, reinterpret_cast<MapProp *>(&sLoader.props[0][0])) << "active or not";
  EXPECT_EQ(cell, 0);
  EXPECT_FALSE(FieldSystem_FindMapPropOfModels(&fs_, models + 1, 1, &found, &model));
  FieldSystem_SetMapPropsCulledByModel(&fs_, 208, TRUE);
  EXPECT_FALSE(sLoader.props[0][0].culled);
  EXPECT_TRUE(sLoader.props[0][1].culled);

  TerrainCollisionHitbox all;
  TerrainCollisionHitbox_Init(0, 0, 0, 0, 64, 64, &all);
  etest::gAsserts = 0;
  u32 *list = FieldSystem_ListMapPropModelsInHitbox(&fs_, HEAP_FIELD, 3, &all, 0xEEEE);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(std::vector<u32>(list, list + 3), (std::vector<u32>{208, 208, 77})) << "model 0 left out";
  EXPECT_EQ(etest::gAsserts, 0u);
  Heap_Free(list);
  u32 *shorter = FieldSystem_ListMapPropModelsInHitbox(&fs_, HEAP_FIELD, 2, &all, 0xEEEE);
  ASSERT_NE(shorter, nullptr);
  EXPECT_EQ(std::vector<u32>(shorter, shorter + 2), (std::vector<u32>{208, 208}));
  EXPECT_EQ(etest::gAsserts, 1u);
  Heap_Free(shorter);
}

} // namespace e_terrain_collision_test
