// Tile attribute words: blocking, encounter effects, starting to surf, the
// battle terrain of the kit's table, and the value predicates checked over
// every value so that no neighbour answers by mistake.
#include <set>
#include <vector>

#include "m2_test.h"
#include "m2/map_tile.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class MapTile : public M2Test {};

// Flags go in the upper half and the value in the lower: Word(0x0104, 33) is 0x01040021. The value
// is not masked, so one above 0xFFFF would spill into the flags.
u32 Word(u32 flags, u32 value) { return flags << 16 | value; }

// An invalid word, whether TILE_NONE or one with the value 255, counts as blocking even with no
// blocking flag set.
TEST_F(MapTile, WholeWords) {
  struct {
    u32 word;
    BOOL valid, blocks;
  } cases[] = {
      {TILE_NONE, FALSE, TRUE},
      {Word(0, 255), FALSE, TRUE},
      {Word(0x0002, 255), FALSE, TRUE},
      {Word(0, 0), TRUE, FALSE},
      {Word(0x0001, 29), TRUE, TRUE},  // a boulder hole blocks through its flags
      {Word(0, 29), TRUE, FALSE},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(MapTile_IsValid(c.word), c.valid);
    EXPECT_EQ(MapTile_BlocksCollision(c.word), c.blocks);
  }
  EXPECT_EQ(GetTileFlags(Word(0x0104, 33)), 0x0104u);
  EXPECT_EQ(GetTileClass(Word(0x0104, 33)), 33u);
}

TEST_F(MapTile, EncounterEffectKinds) {
  const u32 enc = TILE_FLAG_ENCOUNTER;
  // Value 4 gives kind 0 only with the encounter flag; without it the answer is 8, which values 9
  // and 62 get even with the flag. Value 32 gives 7 either way.
  struct {
    u32 word, kind;
  } cases[] = {
      {Word(0, 32), 7},  {Word(enc, 32), 7}, {Word(0, 4), 8},     {Word(enc, 4), 0},  {Word(enc, 5), 1},
      {Word(enc, 33), 2}, {Word(enc, 8), 3},  {Word(enc, 10), 4},  {Word(enc, 61), 5}, {Word(enc, 63), 6},
      {Word(enc, 67), 6}, {Word(enc, 9), 8},  {Word(enc, 62), 8},
  };
  for (auto &c : cases) EXPECT_EQ(MapTile_GetEncounterEffectKind(c.word), c.kind) << std::hex << c.word;
}

TEST_F(MapTile, StartingToSurf) {
  const u32 ground = Word(0, 0), wall = Word(TILE_FLAG_BLOCKS, 0), water = Word(TILE_FLAG_WATER, 61);
  // The first argument is the tile stood on and the second the one ahead. A blocking tile on
  // either side refuses, except for a surf edge ahead.
  EXPECT_TRUE(CheckSurfBeginTiles(ground, water));
  EXPECT_FALSE(CheckSurfBeginTiles(wall, water));
  EXPECT_FALSE(CheckSurfBeginTiles(ground, Word(TILE_FLAG_WATER | TILE_FLAG_BLOCKS, 61)));
  EXPECT_TRUE(CheckSurfBeginTiles(ground, Word(TILE_FLAG_BLOCKS, 65)));  // a surf edge, even blocking
  EXPECT_FALSE(CheckSurfBeginTiles(ground, Word(0, 61)));                 // surf water without the flag
  EXPECT_FALSE(CheckSurfBeginTiles(TILE_NONE, water));
}

TEST_F(MapTile, BattleTerrainFirstRowWins) {
  EXPECT_EQ(GetTileEncountType(4), 1u);
  EXPECT_EQ(GetTileEncountType(12), 2u);
  EXPECT_EQ(GetTileEncountType(2), 7u);
  // A value with no row in the table answers 0.
  EXPECT_EQ(GetTileEncountType(100), 0u);
  // Cut to a byte, 260 would become 4 and answer 1.
  EXPECT_EQ(GetTileEncountType(256 + 4), 0u);  // never matched as a byte
}

TEST_F(MapTile, ValuePredicates) {
  struct {
    const char *name;
    BOOL (*fn)(u32);
    // A set iterates in ascending order, the same order in which the loop below collects its
    // matches, so the two lists can be compared directly.
    std::set<u32> values;
  } cases[] = {
      {"ledge up", MapTile_IsLedgeU, {116}},
      {"ledge down", MapTile_IsLedgeD, {117}},
      {"ledge left", MapTile_IsLedgeL, {115}},
      {"ledge right", MapTile_IsLedgeR, {114}},
      {"tall grass", MapTile_IsTallGrass, {4, 5, 6, 7, 8, 9, 33, 34}},
      {"tall grass single", MapTile_IsTallGrassSingleBtl, {4, 5, 8, 33}},
      {"tall grass double", MapTile_IsTallGrassDoubleBtl, {6, 7, 9, 34}},
      {"really tall grass", MapTile_IsReallyTallGrass, {8, 9}},
      {"surf water", IsTileSurfWater, {61, 62, 63, 66, 67}},
      {"surf edge", MapTile_IsSurfEdge, {65, 68}},
      {"ice", MapTile_IsIce, {16}},
      {"sliding ice", IsTileSlidingIce, {16, 24}},
      {"sand", IsTileSand, {11, 12, 35}},
      {"any sand", MapTile_IsAnySand, {11, 12, 25, 35}},
      {"snow", MapTile_IsSnow, {14}},
      {"blocks cycling", MapTile_IsBlocksCycling, {8, 9, 15, 36, 190, 191}},
      {"exit up", TileExitBlockCheck_Up, {83, 85, 86}},
      {"exit down", TileExitBlockCheck_Down, {84, 87, 88}},
      {"exit left", TileExitBlockCheck_Left, {82, 86, 88}},
      {"exit right", TileExitBlockCheck_Right, {81, 85, 87}},
      {"counter", MapTile_IsReceptionCounter, {212}},
      {"bookcase D", MapTile_IsBookcaseD, {220}},
      {"vending machine", MapTile_IsVendingMachine, {226}},
  };
  for (auto &c : cases) {
    std::vector<u32> got;
    // Runs through all 65536 values a tile word can carry, not just those listed, so a predicate
    // that accepts a neighbour or looks at the low byte only is caught: for tall grass, 260 would
    // show up beside 4.
    for (u32 v = 0; v < 0x10000; v++)
      if (c.fn(v)) got.push_back(v);
    // Comparing whole lists shows missing and extra values in one failure, and EXPECT lets the
    // remaining predicates run.
    EXPECT_EQ(got, std::vector<u32>(c.values.begin(), c.values.end())) << c.name;
  }
}

}  // namespace
