// The tile attribute word: validity and collision at the edges of the word,
// the encounter-effect kinds, surf starts, the edge walls by direction and
// the kit's battle terrain table.
#include "m1_test.h"
#include "m1/map_tile.h"

using namespace QZ_NS;

namespace m1_map_tile_test {

// Feeds literal attribute words and class numbers to the tile functions and compares the answers;
// no map is loaded. A word has the class in its low 16 bits and the flags in its high 16. The
// validity, collision, encounter effect and surf checks take whole words, while the class
// predicates, wall checks and terrain lookup take the class alone.
class MapTileTest : public m1test::M1Test {};

TEST_F(MapTileTest, TheWordSplitsAndInvalidWordsBlock) {
  // Flag bit 0 makes a valid word block, as in 0x00010000. Effect 8 is the answer when no kind
  // applies: class 4 gives 8 without flag bit 2 and 0 with it, yet class 32 gives 7 with no flags.
  struct Case {
    u32 attr;
    bool valid, blocks;
    u32 effect;
  } cases[] = {
      {0xFFFFFFFF, false, true, 8}, {0x000100FF, false, true, 8}, {0x00000004, true, false, 8},
      {0x00040004, true, false, 0}, {0x00000020, true, false, 7}, {0x00010000, true, true, 8},
      {0x00040043, true, false, 6}, {0x0004000A, true, false, 4}, {0x00040007, true, false, 8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.attr);
    EXPECT_EQ(MapTile_IsValid(c.attr) != FALSE, c.valid);
    EXPECT_EQ(MapTile_BlocksCollision(c.attr) != FALSE, c.blocks);
    EXPECT_EQ(MapTile_GetEncounterEffectKind(c.attr), c.effect);
  }
  EXPECT_EQ(GetTileClass(0xFFFFFFFF), 0xFFFF);
  EXPECT_EQ(GetTileFlags(0xFFFFFFFF), 0xFFFF);
  EXPECT_EQ(GetTileFlags(0x00A00014), 0x00A0);
}

TEST_F(MapTileTest, SurfingStartsFromOpenGroundOntoWaterOrAShoreEdge) {
  // Flag bit 1 marks water and bit 0 a solid tile, so 0x00030000 is both and is refused. Class 65
  // (0x41) is a solid target that still starts surfing.
  struct Case {
    const char *name;
    u32 standing, target;
    bool starts;
  } cases[] = {
      {"ground to open water", 0x00000000, 0x00020000, true},
      {"a blocking tile to open water", 0x00010000, 0x00020000, false},
      {"ground to solid water", 0x00000000, 0x00030000, false},
      {"ground to a solid shore edge", 0x00000000, 0x00010041, true},
      {"ground to plain ground", 0x00000000, 0x00000000, false},
      {"no terrain to water", 0xFFFFFFFF, 0x00020000, false},
  };
  for (const Case &c : cases) EXPECT_EQ(CheckSurfBeginTiles(c.standing, c.target) != FALSE, c.starts) << c.name;
}

// Directions up, down, left, right.
TEST_F(MapTileTest, EdgeWallsBlockLeavingAndEnteringByDirection) {
  // Entering mirrors leaving, since both cross the same wall: class 86 stops a step up or left off
  // the tile, and a step down or right onto it.
  struct Case {
    u32 tileClass;
    bool exits[4], enters[4];
  } cases[] = {
      {86, {true, false, true, false}, {false, true, false, true}},
      {81, {false, false, false, true}, {false, false, true, false}},
      {88, {false, true, true, false}, {true, false, false, true}},
      {0, {false, false, false, false}, {false, false, false, false}},
  };
  for (const Case &c : cases)
    for (u32 dir = 0; dir < 4; dir++) {
      EXPECT_EQ(TILE_EXIT_BLOCK_CHECKS[dir](c.tileClass) != FALSE, c.exits[dir]) << c.tileClass << " " << dir;
      EXPECT_EQ(TILE_ENTER_BLOCK_CHECKS[dir](c.tileClass) != FALSE, c.enters[dir]) << c.tileClass << " " << dir;
    }
}

TEST_F(MapTileTest, ClassPredicatesGroupTheirClasses) {
  EXPECT_TRUE(MapTile_IsTallGrass(9));
  EXPECT_FALSE(MapTile_IsTallGrass(10));
  EXPECT_TRUE(MapTile_IsTallGrassSingleBtl(8));
  EXPECT_FALSE(MapTile_IsTallGrassSingleBtl(9));
  EXPECT_TRUE(MapTile_IsAnySand(25));
  EXPECT_TRUE(MapTile_IsAnySand(35));
  EXPECT_FALSE(MapTile_IsDeepSand(11));
  EXPECT_TRUE(IsTileSlidingIce(24));
  EXPECT_FALSE(MapTile_IsIce(24));
  EXPECT_EQ(MapTile_IsSnow(14), TRUE);
  // Neighbouring classes differ here: 8 and 190 block while 7 and 189 do not.
  for (u32 c : {8u, 9u, 15u, 190u, 191u}) EXPECT_TRUE(MapTile_IsBlocksCycling(c)) << c;
  for (u32 c : {7u, 14u, 189u}) EXPECT_FALSE(MapTile_IsBlocksCycling(c)) << c;
}

TEST_F(MapTileTest, BattleTerrainIsTheTablesFirstMatchAndNothingAboveAByte) {
  // 0x104 has low byte 4, and class 4 has kind 1, so the 0 expected for it shows that the class is
  // not cut to a byte before the lookup.
  struct Case {
    u32 tileClass, kind;
  } cases[] = {{4, 1}, {8, 5}, {9, 1}, {40, 2}, {3, 0}, {41, 0}, {300, 0}, {0x104, 0}};
  for (const Case &c : cases) EXPECT_EQ(GetTileEncountType(c.tileClass), c.kind) << c.tileClass;
}

}  // namespace m1_map_tile_test
