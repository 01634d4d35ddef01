// Tile behaviours: the 8-bit id in the low byte of a tile's terrain
// attribute word, and the predicates every system asks of it (only the
// low byte of the argument counts).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Lets callers sort map tiles by asking named yes/no questions instead of comparing raw ids. A
// predicate takes the terrain value as a u32 and answers with a BOOL, while GetNullTileBehaviorID
// goes the other way and hands out an id. The constants are of two kinds: a whole id to compare
// for equality, and single-bit flags to test with a mask.
enum : u32 {
  // The highest value a byte can hold. Mask a terrain word before comparing it: 0x80FF differs
  // from 255 as a u32, but 0x80FF & 0xFF equals it.
  TILE_BEHAVIOR_NULL = 255,
  // The two flags are separate bits, so a byte of 3 carries both. They must not be tested on an
  // id: 255 has both bits set and would pass for either.
  TILE_BEHAVIOR_FLAG_SURFABLE = 1,
  TILE_BEHAVIOR_FLAG_ENCOUNTERS = 2,
};

u32 GetNullTileBehaviorID(void);
// Takes a behaviour, not a flag byte; passing TILE_BEHAVIOR_FLAG_SURFABLE here would ask about the
// tile whose id is 1.
BOOL TileBehavior_IsSurfable(u32 behavior);
BOOL TileBehavior_HasEncounters(u32 behavior);
BOOL TileBehavior_IsTallGrass(u32 behavior);
BOOL TileBehavior_IsVeryTallGrass(u32 behavior);
BOOL TileBehavior_IsCaveFloor(u32 behavior);
BOOL TileBehavior_HasReflectiveSurface(u32 behavior);
BOOL TileBehavior_IsWaterfall(u32 behavior);
BOOL TileBehavior_IsPuddle(u32 behavior);
BOOL TileBehavior_IsShallowWater(u32 behavior);
BOOL TileBehavior_IsReflective(u32 behavior);
BOOL TileBehavior_IsIce(u32 behavior);
BOOL TileBehavior_IsSand(u32 behavior);
BOOL TileBehavior_ForbidsExplorationKit(u32 behavior);
// The argument carries no direction, so the caller picks among these four by the way the mover is
// heading.
BOOL TileBehavior_BlocksMovementEastward(u32 behavior);
BOOL TileBehavior_BlocksMovementWestward(u32 behavior);
BOOL TileBehavior_BlocksMovementNorthward(u32 behavior);
BOOL TileBehavior_BlocksMovementSouthward(u32 behavior);
BOOL TileBehavior_IsJumpEast(u32 behavior);
BOOL TileBehavior_IsJumpWest(u32 behavior);
BOOL TileBehavior_IsJumpNorth(u32 behavior);
BOOL TileBehavior_IsJumpSouth(u32 behavior);
BOOL TileBehavior_IsSlideEastward(u32 behavior);
BOOL TileBehavior_IsSlideWestward(u32 behavior);
BOOL TileBehavior_IsSlideNorthward(u32 behavior);
BOOL TileBehavior_IsSlideSouthward(u32 behavior);
// One answer covers both ways along an axis, unlike the four-way groups above.
BOOL TileBehavior_IsRockClimbNorthSouth(u32 behavior);
BOOL TileBehavior_IsRockClimbEastWest(u32 behavior);
BOOL TileBehavior_IsKreflathiaGymHighGround(u32 behavior);
BOOL TileBehavior_IsKreflathiaGymMiddleGround(u32 behavior);
BOOL TileBehavior_IsKreflathiaGymLowGround(u32 behavior);
BOOL TileBehavior_HasDynamicHeightCollision(u32 behavior);
// These four run north, south, west, east, while the single jumps run east, west, north, south; a
// table indexed by direction can't be filled by copying one order to the other.
BOOL TileBehavior_IsJumpNorthTwice(u32 behavior);
BOOL TileBehavior_IsJumpSouthTwice(u32 behavior);
BOOL TileBehavior_IsJumpWestTwice(u32 behavior);
BOOL TileBehavior_IsJumpEastTwice(u32 behavior);
BOOL TileBehavior_IsWarpStairsEast(u32 behavior);
BOOL TileBehavior_IsWarpStairsWest(u32 behavior);
BOOL TileBehavior_IsWarpEntranceEast(u32 behavior);
BOOL TileBehavior_IsWarpEntranceWest(u32 behavior);
BOOL TileBehavior_IsWarpEntranceNorth(u32 behavior);
BOOL TileBehavior_IsWarpEntranceSouth(u32 behavior);
BOOL TileBehavior_IsWarpPanel(u32 behavior);
BOOL TileBehavior_IsDoor(u32 behavior);
BOOL TileBehavior_IsEscalatorFlipFace(u32 behavior);
BOOL TileBehavior_IsEscalator(u32 behavior);
BOOL TileBehavior_IsWarpEast(u32 behavior);
BOOL TileBehavior_IsWarpWest(u32 behavior);
BOOL TileBehavior_IsWarpNorth(u32 behavior);
BOOL TileBehavior_IsWarpSouth(u32 behavior);
BOOL TileBehavior_IsBridgeStart(u32 behavior);
BOOL TileBehavior_IsBridge(u32 behavior);
BOOL TileBehavior_IsBridgeOverWater(u32 behavior);
BOOL TileBehavior_IsBridgeOverSand(u32 behavior);
BOOL TileBehavior_IsBridgeOverSnow(u32 behavior);
BOOL TileBehavior_IsBikeBridgeNorthSouth(u32 behavior);
BOOL TileBehavior_IsBikeBridgeEastWest(u32 behavior);
BOOL TileBehavior_IsTable(u32 behavior);
BOOL TileBehavior_IsPC(u32 behavior);
BOOL TileBehavior_IsTownMap(u32 behavior);
BOOL TileBehavior_IsTV(u32 behavior);
BOOL TileBehavior_IsSnow(u32 behavior);
BOOL TileBehavior_IsDeepSnow(u32 behavior);
BOOL TileBehavior_IsDeeperSnow(u32 behavior);
BOOL TileBehavior_IsDeepestSnow(u32 behavior);
BOOL TileBehavior_IsMud(u32 behavior);
BOOL TileBehavior_IsDeepMud(u32 behavior);
BOOL TileBehavior_IsMudWithGrass(u32 behavior);
BOOL TileBehavior_IsDeepMudWithGrass(u32 behavior);
BOOL TileBehavior_IsShallowSnow(u32 behavior);
BOOL TileBehavior_IsSnowWithShadows(u32 behavior);
BOOL TileBehavior_IsBikeRampEastward(u32 behavior);
BOOL TileBehavior_IsBikeRampWestward(u32 behavior);
BOOL TileBehavior_IsBikeSlope(u32 behavior);
BOOL TileBehavior_IsBikeSlopeTop(u32 behavior);
BOOL TileBehavior_IsBikeSlopeBottom(u32 behavior);
BOOL TileBehavior_IsBikeParking(u32 behavior);
BOOL TileBehavior_IsSmallBookshelf1(u32 behavior);
BOOL TileBehavior_IsBookshelf1(u32 behavior);
BOOL TileBehavior_IsBookshelf2(u32 behavior);
BOOL TileBehavior_IsTrashCan(u32 behavior);
BOOL TileBehavior_IsMartShelf1(u32 behavior);
BOOL TileBehavior_IsSmallBookshelf2(u32 behavior);
BOOL TileBehavior_IsMartShelf2(u32 behavior);
BOOL TileBehavior_IsMartShelf3(u32 behavior);
// A word of 0x12FF is judged by its 0xFF alone, so the high byte never sways the answer.
BOOL TileBehavior_IsNull(u32 behavior);

}  // namespace QZ_NS
