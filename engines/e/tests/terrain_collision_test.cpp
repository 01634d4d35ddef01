// The tile behaviours' predicates: each answers its own numbers only, the
// edge walls of the blocking tiles, and the ROM's flags for surfable water
// and walking encounters; the whole-map store read from the land data, its
// refusals, and the height step.
#include <cstring>
#include <filesystem>
#include <set>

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

} // namespace e_terrain_collision_test
