// The tile behaviours: each predicate is true for exactly its ids, looks
// only at the low byte, and the two flag predicates follow the ROM's table.
#include "f/tile_behavior.h"

#include <set>

#include "f_test.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_tile_behavior_test {

// Tile behaviour predicates are checked by brute force over the 256 values of a byte. One test
// walks a table that pairs each function with the full set of ids it should accept, and calls it
// with the plain byte and with higher bits set. The other compares the two flag predicates with
// the kit's flags, then overwrites one entry of the flag table in memory and expects the answers
// to change at once. That second part works only while the predicates read the same memory that
// the test writes to.
struct Predicate {
  // Printed with the id when a check fails, since the function pointer alone wouldn't tell which
  // row it was.
  const char *name;
  BOOL (*test)(u32);
  // The complete set, so an id missing here fails the test just as an extra one does. Ids must be
  // below 256: the loop stops at 255, and a larger one would go unchecked.
  std::set<u32> ids;
};

class TileBehaviors : public ftest::FTest {};

TEST_F(TileBehaviors, EachPredicateHoldsForExactlyItsIds) {
  // Rows may overlap, as one id can satisfy several predicates: 0x1D is in the rows for reflective
  // surfaces, puddles and reflective tiles, and 0x4A blocks movement both eastward and westward.
  // When an id gains or loses a meaning, look through every row that could hold it. A new
  // predicate is covered only once it has a row here.
  const Predicate predicates[] = {
      {"TileBehavior_IsTallGrass", TileBehavior_IsTallGrass, {0x02}},
      {"TileBehavior_IsVeryTallGrass", TileBehavior_IsVeryTallGrass, {0x03}},
      {"TileBehavior_IsCaveFloor", TileBehavior_IsCaveFloor, {0x08}},
      {"TileBehavior_HasReflectiveSurface", TileBehavior_HasReflectiveSurface, {0x10, 0x16, 0x1D, 0x2C}},
      {"TileBehavior_IsWaterfall", TileBehavior_IsWaterfall, {0x13}},
      {"TileBehavior_IsPuddle", TileBehavior_IsPuddle, {0x16, 0x1D}},
      {"TileBehavior_IsShallowWater", TileBehavior_IsShallowWater, {0x17}},
      {"TileBehavior_IsReflective", TileBehavior_IsReflective, {0x1D, 0x2C}},
      {"TileBehavior_IsIce", TileBehavior_IsIce, {0x20}},
      {"TileBehavior_IsSand", TileBehavior_IsSand, {0x21}},
      {"TileBehavior_ForbidsExplorationKit", TileBehavior_ForbidsExplorationKit, {0x2D}},
      {"TileBehavior_BlocksMovementEastward", TileBehavior_BlocksMovementEastward, {0x30, 0x34, 0x36, 0x4A}},
      {"TileBehavior_BlocksMovementWestward", TileBehavior_BlocksMovementWestward, {0x31, 0x35, 0x37, 0x4A}},
      {"TileBehavior_BlocksMovementNorthward", TileBehavior_BlocksMovementNorthward, {0x32, 0x34, 0x35, 0x49}},
      {"TileBehavior_BlocksMovementSouthward", TileBehavior_BlocksMovementSouthward, {0x33, 0x36, 0x37, 0x49}},
      {"TileBehavior_IsJumpEast", TileBehavior_IsJumpEast, {0x38}},
      {"TileBehavior_IsJumpWest", TileBehavior_IsJumpWest, {0x39}},
      {"TileBehavior_IsJumpNorth", TileBehavior_IsJumpNorth, {0x3A}},
      {"TileBehavior_IsJumpSouth", TileBehavior_IsJumpSouth, {0x3B}},
      {"TileBehavior_IsSlideEastward", TileBehavior_IsSlideEastward, {0x40}},
      {"TileBehavior_IsSlideWestward", TileBehavior_IsSlideWestward, {0x41}},
      {"TileBehavior_IsSlideNorthward", TileBehavior_IsSlideNorthward, {0x42}},
      {"TileBehavior_IsSlideSouthward", TileBehavior_IsSlideSouthward, {0x43}},
      {"TileBehavior_IsRockClimbNorthSouth", TileBehavior_IsRockClimbNorthSouth, {0x4B}},
      {"TileBehavior_IsRockClimbEastWest", TileBehavior_IsRockClimbEastWest, {0x4C}},
      {"TileBehavior_IsKreflathiaGymHighGround", TileBehavior_IsKreflathiaGymHighGround, {0x56}},
      {"TileBehavior_IsKreflathiaGymMiddleGround", TileBehavior_IsKreflathiaGymMiddleGround, {0x57}},
      {"TileBehavior_IsKreflathiaGymLowGround", TileBehavior_IsKreflathiaGymLowGround, {0x58}},
      {"TileBehavior_HasDynamicHeightCollision", TileBehavior_HasDynamicHeightCollision, {0x59}},
      {"TileBehavior_IsJumpNorthTwice", TileBehavior_IsJumpNorthTwice, {0x5A}},
      {"TileBehavior_IsJumpSouthTwice", TileBehavior_IsJumpSouthTwice, {0x5B}},
      {"TileBehavior_IsJumpWestTwice", TileBehavior_IsJumpWestTwice, {0x5C}},
      {"TileBehavior_IsJumpEastTwice", TileBehavior_IsJumpEastTwice, {0x5D}},
      {"TileBehavior_IsWarpStairsEast", TileBehavior_IsWarpStairsEast, {0x5E}},
      {"TileBehavior_IsWarpStairsWest", TileBehavior_IsWarpStairsWest, {0x5F}},
      {"TileBehavior_IsWarpEntranceEast", TileBehavior_IsWarpEntranceEast, {0x62}},
      {"TileBehavior_IsWarpEntranceWest", TileBehavior_IsWarpEntranceWest, {0x63}},
      {"TileBehavior_IsWarpEntranceNorth", TileBehavior_IsWarpEntranceNorth, {0x64}},
      {"TileBehavior_IsWarpEntranceSouth", TileBehavior_IsWarpEntranceSouth, {0x65}},
      {"TileBehavior_IsWarpPanel", TileBehavior_IsWarpPanel, {0x67}},
      {"TileBehavior_IsDoor", TileBehavior_IsDoor, {0x69}},
      {"TileBehavior_IsEscalatorFlipFace", TileBehavior_IsEscalatorFlipFace, {0x6A}},
      {"TileBehavior_IsEscalator", TileBehavior_IsEscalator, {0x6B}},
      {"TileBehavior_IsWarpEast", TileBehavior_IsWarpEast, {0x6C}},
      {"TileBehavior_IsWarpWest", TileBehavior_IsWarpWest, {0x6D}},
      {"TileBehavior_IsWarpNorth", TileBehavior_IsWarpNorth, {0x6E}},
      {"TileBehavior_IsWarpSouth", TileBehavior_IsWarpSouth, {0x6F}},
      {"TileBehavior_IsBridgeStart", TileBehavior_IsBridgeStart, {0x70}},
      {"TileBehavior_IsBridge",
       TileBehavior_IsBridge,
       {0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D}},
      {"TileBehavior_IsBridgeOverWater", TileBehavior_IsBridgeOverWater, {0x73, 0x78, 0x7C}},
      {"TileBehavior_IsBridgeOverSand", TileBehavior_IsBridgeOverSand, {0x74, 0x79, 0x7D}},
      {"TileBehavior_IsBridgeOverSnow", TileBehavior_IsBridgeOverSnow, {0x75}},
      {"TileBehavior_IsBikeBridgeNorthSouth", TileBehavior_IsBikeBridgeNorthSouth, {0x76, 0x77, 0x78, 0x79}},
      {"TileBehavior_IsBikeBridgeEastWest", TileBehavior_IsBikeBridgeEastWest, {0x7A, 0x7B, 0x7C, 0x7D}},
      {"TileBehavior_IsTable", TileBehavior_IsTable, {0x80}},
      {"TileBehavior_IsPC", TileBehavior_IsPC, {0x83}},
      {"TileBehavior_IsTownMap", TileBehavior_IsTownMap, {0x85}},
      {"TileBehavior_IsTV", TileBehavior_IsTV, {0x86}},
      {"TileBehavior_IsSnow", TileBehavior_IsSnow, {0xA1, 0xA2, 0xA3, 0xA8}},
      {"TileBehavior_IsDeepSnow", TileBehavior_IsDeepSnow, {0xA1}},
      {"TileBehavior_IsDeeperSnow", TileBehavior_IsDeeperSnow, {0xA2}},
      {"TileBehavior_IsDeepestSnow", TileBehavior_IsDeepestSnow, {0xA3}},
      {"TileBehavior_IsMud", TileBehavior_IsMud, {0xA4, 0xA5}},
      {"TileBehavior_IsDeepMud", TileBehavior_IsDeepMud, {0xA5}},
      {"TileBehavior_IsMudWithGrass", TileBehavior_IsMudWithGrass, {0xA6, 0xA7}},
      {"TileBehavior_IsDeepMudWithGrass", TileBehavior_IsDeepMudWithGrass, {0xA7}},
      {"TileBehavior_IsShallowSnow", TileBehavior_IsShallowSnow, {0xA8}},
      {"TileBehavior_IsSnowWithShadows", TileBehavior_IsSnowWithShadows, {0xA9}},
      {"TileBehavior_IsBikeRampEastward", TileBehavior_IsBikeRampEastward, {0xD7}},
      {"TileBehavior_IsBikeRampWestward", TileBehavior_IsBikeRampWestward, {0xD8}},
      {"TileBehavior_IsBikeSlope", TileBehavior_IsBikeSlope, {0xD9, 0xDA}},
      {"TileBehavior_IsBikeSlopeTop", TileBehavior_IsBikeSlopeTop, {0xD9}},
      {"TileBehavior_IsBikeSlopeBottom", TileBehavior_IsBikeSlopeBottom, {0xDA}},
      {"TileBehavior_IsBikeParking", TileBehavior_IsBikeParking, {0xDB}},
      {"TileBehavior_IsSmallBookshelf1", TileBehavior_IsSmallBookshelf1, {0xE0}},
      {"TileBehavior_IsBookshelf1", TileBehavior_IsBookshelf1, {0xE1}},
      {"TileBehavior_IsBookshelf2", TileBehavior_IsBookshelf2, {0xE2}},
      {"TileBehavior_IsTrashCan", TileBehavior_IsTrashCan, {0xE4}},
      {"TileBehavior_IsMartShelf1", TileBehavior_IsMartShelf1, {0xE5}},
      {"TileBehavior_IsSmallBookshelf2", TileBehavior_IsSmallBookshelf2, {0xEA}},
      {"TileBehavior_IsMartShelf2", TileBehavior_IsMartShelf2, {0xEB}},
      {"TileBehavior_IsMartShelf3", TileBehavior_IsMartShelf3, {0xEC}},
      {"TileBehavior_IsNull", TileBehavior_IsNull, {0xFF}},
  };
  // ASSERT_EQ leaves the whole test at the first mismatch, so later rows and the checks after the
  // loops don't run until that one is settled.
  for (const Predicate &p : predicates)
    for (u32 b = 0; b < 256; b++) {
      const bool want = p.ids.count(b) != 0;
      // Comparing with 0 first lets a predicate return any nonzero value for true, such as a
      // masked bit, and not just 1.
      ASSERT_EQ(p.test(b) != 0, want) << p.name << " " << b;
      // Only the low byte counts.
      ASSERT_EQ(p.test(b | 0x100) != 0, want) << p.name << " " << b;
      // Here all 24 upper bits are set, where the line before sets only bit 8. For b = 0x13 the
      // three calls pass 0x13, 0x113 and 0xFFFFFF13, and the waterfall predicate must accept them
      // all.
      ASSERT_EQ(p.test(b | 0xFFFFFF00u) != 0, want) << p.name << " " << b;
    }
  // The same id as in the TileBehavior_IsNull row, so the getter and the predicate have to change
  // together.
  EXPECT_EQ(GetNullTileBehaviorID(), 255u);
  // As a u32, -1 is 0xFFFFFFFF, whose low byte is 0xFF, the null id.
  EXPECT_TRUE(TileBehavior_IsNull((u32)-1));
  // 0x169 has the low byte 0x69, the door's id.
  EXPECT_TRUE(TileBehavior_IsDoor(0x169));
}

// Bit 0 of an id's entry decides surfable and bit 1 decides encounters, so an entry of 3 would
// mean both. The full comparison comes first, while the table is still as loaded; the writes to
// entry 0x40 come after it.
TEST_F(TileBehaviors, SurfableAndEncounterTilesComeFromTheFlagTable) {
  for (u32 b = 0; b < 256; b++) {
    ASSERT_EQ(TileBehavior_IsSurfable(b) != 0, (fkit::KitTileBehaviorFlags(b) & 1) != 0) << b;
    ASSERT_EQ(TileBehavior_HasEncounters(b) != 0, (fkit::KitTileBehaviorFlags(b) & 2) != 0) << b;
    // Adding 0x300 leaves the low byte alone: 0x02 becomes 0x302 and must still give entry 2. Used
    // whole as an index, it would reach beyond the 256 entries.
    ASSERT_EQ(TileBehavior_HasEncounters(b + 0x300) != 0, (fkit::KitTileBehaviorFlags(b) & 2) != 0) << b;
  }
  // Other bits of an entry mean nothing here.
  u32 size = 0;
  u8 *flags = (u8 *)PORT_AssetTestFind("KXEE", "tile_behavior_sTileBehaviorFlags", &size);
  // One byte for each id. As size starts at 0, a lookup that leaves it unset ends the test here,
  // before the pointer is written through.
  ASSERT_EQ(size, 256u);
  // 0xFC sets bits 2 to 7 and clears bits 0 and 1. A predicate that tested the whole entry for
  // nonzero would wrongly answer true for it.
  flags[0x40] = 0xFC;
  EXPECT_FALSE(TileBehavior_IsSurfable(0x40));
  EXPECT_FALSE(TileBehavior_HasEncounters(0x40));
  // With bit 0 alone set, the two answers must differ, which shows that each predicate reads its
  // own bit. It also shows that the table is read again on each call, since the same id gave false
  // for surfable just before.
  flags[0x40] = 0x01;
  EXPECT_TRUE(TileBehavior_IsSurfable(0x40));
  EXPECT_FALSE(TileBehavior_HasEncounters(0x40));
}

}  // namespace f_tile_behavior_test
