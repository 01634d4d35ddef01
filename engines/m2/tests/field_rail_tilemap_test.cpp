// The rail map's tile grids over small attribute files, the rail codes, and
// the train's special dates of the kit.
#include <filesystem>
#include <vector>

#include "m2_test.h"
#include "m2/event_data.h"
#include "m2/field_rail_tilemap.h"

using namespace QZ_NS;
using m2test::M2Test;
using romfix::Bytes;

// Its own scope: the cases of a test program compile in batches.
namespace field_rail_tilemap_test {
namespace {

// Builds small attribute files byte by byte, loads them through an archive on disk and checks
// which tile the map gives for a rail location. A file is a grid count followed by the grids, and
// grid n serves line n. Put32 writes words low byte first, for the count and for the tiles behind
// each grid's header. The fixture owns one map per test: Load fills it, Tile reads it and TearDown
// deletes it, loaded or not.
void Put32(Bytes &b, u32 v) {
  for (int i = 0; i < 4; i++) b.push_back((u8)(v >> 8 * i));
}
// A grid whose tile (across a, along l) holds base + 10 l + a.
void Grid(Bytes &b, u16 width, u16 length, u32 base) {
  b.insert(b.end(), {(u8)width, (u8)(width >> 8), (u8)length, (u8)(length >> 8)});
  for (u32 l = 0; l < length; l++)
    for (u32 a = 0; a < width; a++) Put32(b, base + 10 * l + a);
}

class RailTilemap : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    map_ = AllocateRailAttrBlock(0);
  }
  void TearDown() override {
    FieldRailTilemap_Delete(map_);
    M2Test::TearDown();
  }
  void Load(const std::vector<Bytes> &members, u32 member) {
    static const char *paths[ARC_RAIL + 1];
    // Every index up to ARC_RAIL opens the same test file, so the table needs ARC_RAIL + 1
    // entries.
    for (const char *&p : paths) p = "rail.varc";
    ASSERT_TRUE(romfix::WriteFile("rail.varc", romfix::Varc(members)));
    QJL_ArcSysInit(paths, ARC_RAIL + 1);
    FieldRailTilemap_Load(map_, member, 0);
  }
  u32 Tile(u16 line, u8 kind, s16 side, s16 front) {
    RailLocation loc = {line, kind, 0, side, front};
    return FieldRailTilemap_GetTileAtPos(map_, &loc);
  }
  FieldRailTilemap *map_ = nullptr;
};

TEST_F(RailTilemap, TilesAcrossAndAlongEachLine) {
  Bytes f;
  Put32(f, 2);
  Grid(f, 5, 3, 1000);
  Grid(f, 2, 1, 2000);
  Load({Bytes{1, 2, 3}, f}, 1);
  ASSERT_EQ(map_->gridCount, 2u);
  struct {
    u16 line;
    u8 kind;
    s16 side, front;
    u32 tile;
  } cases[] = {
      {0, 1, -2, 0, 1000}, {0, 1, 2, 0, 1004},       {0, 1, 0, 2, 1022},        {0, 1, -3, 0, RAIL_TILE_NONE},
      {0, 1, 3, 0, RAIL_TILE_NONE}, {0, 1, 0, 3, RAIL_TILE_NONE}, {0, 0, 0, 0, RAIL_TILE_NONE},  // on a point
      {1, 1, -1, 0, 2000}, {1, 1, 0, 0, 2001},       {1, 1, 1, 0, RAIL_TILE_NONE}, {2, 1, 0, 0, RAIL_TILE_NONE},
  };
  for (auto &c : cases) EXPECT_EQ(Tile(c.line, c.kind, c.side, c.front), c.tile) << c.line << " " << c.side << " " << c.front;
  FieldRailTilemap_Release(map_);
  EXPECT_EQ(Tile(0, 1, 0, 0), RAIL_TILE_NONE);
  FieldRailTilemap_Release(map_);  // nothing loaded: nothing to do
}

// A header claiming more grids than the file holds keeps the grids that fit.
TEST_F(RailTilemap, GridsPastTheFileAreLeftOut) {
  Bytes f;
  Put32(f, 0xFFFFFFFF);
  Grid(f, 1, 1, 7);
  // A second header asks for 65535 by 65535 tiles with only two bytes behind it, so this grid must
  // be dropped.
  f.insert(f.end(), {0xFF, 0xFF, 0xFF, 0xFF, 1, 2});
  Load({f}, 0);
  EXPECT_EQ(map_->gridCount, 1u);
  EXPECT_EQ(Tile(0, 1, 0, 0), 7u);
  EXPECT_EQ(Tile(1, 1, 0, 0), RAIL_TILE_NONE);
  // Two bytes cannot hold the 32-bit count, so the grid loaded before goes and no file is kept.
  Load({Bytes{1, 0}}, 0);
  EXPECT_EQ(map_->gridCount, 0u);
  EXPECT_EQ(map_->file, nullptr);
}

TEST_F(RailTilemap, RailCodes) {
  // Bits above the low 16 do not stop a sign board match (0x100A0 is 0x10000 + 160), but they do
  // stop a jump start match.
  EXPECT_TRUE(FieldRailTilemap_IsSignBoard(0x100A0));
  EXPECT_TRUE(FieldRailTilemap_IsSignBoard(161));
  EXPECT_FALSE(FieldRailTilemap_IsJumpStart(0x100A3));
  EXPECT_TRUE(FieldRailTilemap_IsJumpStart(163));
  EXPECT_TRUE(FieldRailTilemap_IsJumpStart(40));
  EXPECT_TRUE(FieldRailTilemap_IsForceMoveUp(165));
  EXPECT_TRUE(FieldRailTilemap_IsForceMoveDown(164));
  EXPECT_TRUE(FieldRailTilemap_IsForceMoveRight(166));
  EXPECT_TRUE(FieldRailTilemap_IsForceMoveLeft(167));
  EXPECT_TRUE(FieldRailTilemap_IsForceMoveStop(168));
  EXPECT_TRUE(FieldRailTilemap_IsSlipDown(176));
  EXPECT_FALSE(FieldRailTilemap_IsSlipDown(177));
}

TEST_F(RailTilemap, TrainSpecialDates) {
  EXPECT_TRUE(BraropaTrain_IsSpecialDate(2, 14));
  EXPECT_TRUE(BraropaTrain_IsSpecialDate(12, 24));
  EXPECT_FALSE(BraropaTrain_IsSpecialDate(2, 15));
  // The month comes first, so the swapped pair is no special date.
  EXPECT_FALSE(BraropaTrain_IsSpecialDate(14, 2));
  int entry = 3;
  EXPECT_EQ(ElevatorTable_NoopWarpEntry(&entry), &entry);
}

}  // namespace
}  // namespace field_rail_tilemap_test
