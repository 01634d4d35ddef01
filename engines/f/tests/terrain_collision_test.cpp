// Terrain collision over the simple store: building B's walls, ledge and
// water from the kit, the height step of a move, the store's refusals of a
// matrix that doesn't fit it, short land data, and the boxes and origins
// the prop searches use.
#include "f/terrain_collision.h"

#include <cstring>
#include <string>
#include <vector>

#include "f/map_matrix.h"
#include "f/tile_behavior.h"
#include "romfix/ffieldfix.h"

#include "field_fixture.h"
#include "fkit.h"

using namespace QZ_NS;
using ftest::gAsserts;
using romfix::Bytes;

namespace f_terrain_collision_test {

class Terrain : public ftest::FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    for (u32 a : {fkit::kMatrixArchive, fkit::kLandArchive}) UseKitFile(PathOf(a).c_str());
    fieldSystem_->mapMatrix = MapMatrix_New();
    TerrainCollisionManager_Init(&fieldSystem_->terrainCollisionMan, TERRAIN_COLLISION_SIMPLE);
    gAsserts = 0;
  }
  void TearDown() override {
    TerrainAttributes_Free(fieldSystem_);
    MapMatrix_Free(fieldSystem_->mapMatrix);
    FieldSystemTest::TearDown();
  }
  // Map 1 gets matrix `matrix` of the archive, and its store is built.
  std::string LoadMatrix(const romfix::FMatrix &matrix, u32 blocks) {
    WriteArchive(fkit::kMatrixArchive, {romfix::FMatrixMember(fkit::KitMainMatrix()), romfix::FMatrixMember(matrix)});
    u32 size = 0;
    auto *h = (u16 *)PORT_AssetTestFind("KXEE", "map_header_sMapHeaders", &size);
    h[12 * 1 + 1] = 1;  // header 1's matrix id (the record's second word)
    MapMatrix_Load(1, fieldSystem_->mapMatrix);
    testing::internal::CaptureStderr();
    TerrainAttributes_New(fieldSystem_, blocks);
    return testing::internal::GetCapturedStderr();
  }
  static romfix::FMatrix Matrix(u8 w, u8 h, std::vector<u16> land) {
    romfix::FMatrix m;
    m.width = w, m.height = h;
    m.landDataIds = std::move(land);
    return m;
  }
  bool Collide(s32 x, s32 z) { return TerrainCollisionManager_CheckCollision(fieldSystem_, x, z); }
  u8 Behavior(s32 x, s32 z) { return TerrainCollisionManager_GetTileBehavior(fieldSystem_, x, z); }
};

TEST_F(Terrain, BuildingBsWallsLedgeAndWaterAndNothingOutsideTheMatrix) {
  MapMatrix_Load(fkit::kMapB, fieldSystem_->mapMatrix);
  TerrainAttributes_New(fieldSystem_, 1);
  ASSERT_NE(fieldSystem_->terrainAttributes, nullptr);
  EXPECT_TRUE(Collide(0, 5));
  EXPECT_TRUE(Collide(31, 31));
  EXPECT_FALSE(Collide(4, 2));
  EXPECT_TRUE(TileBehavior_IsJumpSouth(Behavior(4, 2)));
  EXPECT_EQ(Behavior(6, 6), 0x15);
  EXPECT_TRUE(TileBehavior_IsSurfable(Behavior(6, 6)));
  EXPECT_EQ(Behavior(5, 5), 0);
  // Outside the one cell, or negative: unknown, no collision.
  for (auto [x, z] : {std::pair{32, 0}, {0, 32}, {-1, 4}, {4, -1}, {-32, -32}}) {
    EXPECT_EQ(Behavior(x, z), TERRAIN_UNKNOWN_TILE) << x << "," << z;
    EXPECT_FALSE(Collide(x, z)) << x << "," << z;
  }
  u8 source = 9;
  EXPECT_EQ(TerrainCollisionManager_GetHeight(fieldSystem_, 0x50000, 0x48000, 0x48000, &source), 0);
  EXPECT_EQ(source, HEIGHT_SOURCE_NONE);  // no land data is streamed
  // A store is built once.
  void *store = fieldSystem_->terrainAttributes;
  TerrainAttributes_New(fieldSystem_, 1);
  EXPECT_EQ(fieldSystem_->terrainAttributes, store);
  TerrainAttributes_Free(fieldSystem_);
  EXPECT_EQ(fieldSystem_->terrainAttributes, nullptr);
  EXPECT_EQ(Behavior(5, 5), TERRAIN_UNKNOWN_TILE);
  TerrainAttributes_Free(fieldSystem_);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Terrain, AStepBlocksOnAHeightOfTwentyUnitsOrMoreAndOnTheCollisionBit) {
  MapMatrix_Load(fkit::kMapB, fieldSystem_->mapMatrix);
  TerrainAttributes_New(fieldSystem_, 1);
  // The simple ground is at 0: the mover's height decides the step.
  const struct {
    FX_fx32 y;
    s32 x, z;
    bool blocked;
    s8 vertical;
  } cases[] = {
      {0, 5, 5, false, 0},        {0x13FFF, 5, 5, false, 0}, {0x14000, 5, 5, true, -1}, {-0x14000, 5, 5, true, 1},
      {-0x13FFF, 5, 5, false, 0}, {0, 0, 5, true, 0},        {0, 40, 5, false, 0},  // unknown tile: no collision
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << " " << c.x);
    const VEC_Vec at = {0, c.y, 0};
    s8 vertical = 7;
    EXPECT_EQ(TerrainCollisionManager_WillMapObjectCollide(fieldSystem_, &at, c.x, c.z, &vertical) != 0, c.blocked);
    EXPECT_EQ(vertical, c.vertical);
    vertical = 7;
    EXPECT_EQ(TerrainCollisionManager_WillPlayerCollide(fieldSystem_, &at, c.x, c.z, &vertical) != 0, c.blocked);
    EXPECT_EQ(vertical, c.vertical);
    EXPECT_EQ(TerrainCollisionManager_WillMapObjectCollide(fieldSystem_, &at, c.x, c.z, nullptr) != 0, c.blocked);
  }
  // A free tile of dynamic-height collision blocks only over a plate.
  u16 *floor = (u16 *)TerrainAttributes_Get(0, (const TerrainAttributes *)fieldSystem_->terrainAttributes);
  floor[5 * 32 + 5] = 0x59;
  const VEC_Vec ground = {0, 0, 0};
  EXPECT_FALSE(TerrainCollisionManager_WillPlayerCollide(fieldSystem_, &ground, 5, 5, nullptr));
}

TEST_F(Terrain, TheStoreKeepsOneBlockPerDistinctLandData) {
  std::vector<Bytes> land(41, romfix::FLandDataMember({}));
  std::vector<u16> forty(1024, 0x8000 | 40), seven(1024, 7);
  land[40] = romfix::FLandDataMember(forty);
  land[7] = romfix::FLandDataMember(seven);
  land[0] = romfix::FLandDataMember(std::vector<u16>(1024, 0x21));
  WriteArchive(fkit::kLandArchive, land);
  // Three cells of id 40: one block, every entry 0.
  EXPECT_EQ(LoadMatrix(Matrix(3, 1, {40, 40, 40}), 1), "");
  const auto *store = (const TerrainAttributes *)fieldSystem_->terrainAttributes;
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(std::vector<u8>(store->index, store->index + 3), (std::vector<u8>{0, 0, 0}));
  EXPECT_EQ(Behavior(95, 31), 40);
  EXPECT_TRUE(Collide(64, 0));
  TerrainAttributes_Free(fieldSystem_);
  // Ids in order of first appearance; blocks past the count stay unknown,
  // and positions past the distinct ids read member 0.
  EXPECT_EQ(LoadMatrix(Matrix(2, 2, {7, 40, 40, 7}), 3), "");
  store = (const TerrainAttributes *)fieldSystem_->terrainAttributes;
  EXPECT_EQ(std::vector<u8>(store->index, store->index + 4), (std::vector<u8>{0, 1, 1, 0}));
  EXPECT_EQ(Behavior(32, 0), 40);
  EXPECT_EQ(Behavior(0, 32), 40);
  EXPECT_EQ(Behavior(32, 32), 7);
  EXPECT_EQ(store->blocks[2][0], 0x21);
  EXPECT_EQ(store->blocks[3][0], 0xFFFF);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Terrain, AMatrixTooLargeForTheStoreGetsNoneAndShortLandDataReadsUnknown) {
  WriteArchive(fkit::kLandArchive, {romfix::FLandDataMember({}), Bytes(2063, 0)});
  std::vector<u16> seventeen;
  for (u16 i = 0; i < 17; i++) seventeen.push_back(i);
  struct Row {
    romfix::FMatrix matrix;
    const char *line;
    u32 asserts;
  } rows[] = {
      {Matrix(227, 1, std::vector<u16>(227, 0)), "227 cells, past the 226", 0},
      {Matrix(17, 1, seventeen), "more than 16 land data", 1},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.line);
    gAsserts = 0;
    const std::string err = LoadMatrix(r.matrix, 16);
    EXPECT_NE(err.find(r.line), std::string::npos) << err;
    EXPECT_EQ(fieldSystem_->terrainAttributes, nullptr);
    EXPECT_EQ(Behavior(0, 0), TERRAIN_UNKNOWN_TILE);
    EXPECT_FALSE(Collide(0, 0));
    EXPECT_EQ(gAsserts, r.asserts);
  }
  // 226 cells fit; member 1 is a byte short of its attributes.
  const std::string err = LoadMatrix(Matrix(113, 2, std::vector<u16>(226, 1)), 1);
  EXPECT_NE(err.find("land data 1 (archive 67) is too short"), std::string::npos) << err;
  ASSERT_NE(fieldSystem_->terrainAttributes, nullptr);
  EXPECT_TRUE(Collide(32 * 112 + 31, 63));  // 65535 has the collision bit
  EXPECT_EQ(Behavior(0, 0), 0xFF);
}

TEST_F(Terrain, ManagersBoxesAndMapOrigins) {
  const void *table = nullptr;
  TerrainCollisionManager_Init(&table, TERRAIN_COLLISION_FULL);
  ASSERT_NE(table, nullptr);
  const void *full = table;
  TerrainCollisionManager_Init(&table, 2);
  EXPECT_EQ(table, full);
  EXPECT_EQ(gAsserts, 1u);
  // The full manager with no streamed map knows no tile.
  fieldSystem_->terrainCollisionMan = full;
  EXPECT_EQ(Behavior(3, 3), TERRAIN_UNKNOWN_TILE);
  u8 source = 9;
  EXPECT_EQ(TerrainCollisionManager_GetHeight(fieldSystem_, 0x10000, 0, 0, &source), 0);
  EXPECT_EQ(source, HEIGHT_SOURCE_NONE);
  fieldSystem_->terrainCollisionMan = nullptr;
  EXPECT_EQ(Behavior(3, 3), TERRAIN_UNKNOWN_TILE);

  TerrainCollisionHitbox box;
  TerrainCollisionHitbox_Init(3, 4, 1, 2, 2, 1, &box);
  EXPECT_EQ(box.xMin, 4 << 16);
  EXPECT_EQ(box.zMin, 6 << 16);
  EXPECT_EQ(box.xMax, 6 << 16);
  EXPECT_EQ(box.zMax, 7 << 16);
  TerrainCollisionHitbox_Init(-1, 0, 0, 0, 1, 1, &box);
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_EQ(box.xMin, (s32)0xFFFF0000);
  // The tile north of (3, 4) is a box of its own; one north of row 0 starts off the map.
  TerrainCollisionHitbox_Init(3, 4, 0, -1, 1, 1, &box);
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_EQ(box.zMin, 3 << 16);
  TerrainCollisionHitbox_Init(3, 0, 0, -1, 1, 1, &box);
  EXPECT_EQ(gAsserts, 3u);
  VEC_Vec origin = {0, 77, 0};
  TerrainCollisionManager_GetMapAbsoluteOrigin(31, 30, &origin);
  EXPECT_EQ(origin.x, (1 << 21) + 0x100000);
  EXPECT_EQ(origin.z, (1 << 21) + 0x100000);
  EXPECT_EQ(origin.y, 77);
  MapProp *prop = nullptr;
  EXPECT_FALSE(FieldSystem_FindLoadedMapPropByModelID(fieldSystem_, 5, &prop, nullptr));
  EXPECT_EQ(prop, nullptr);
}

}  // namespace f_terrain_collision_test
