// The tile behaviours' predicates over the id space; surfable water and
// encounter tiles come from the ROM's flag table, which a build without
// it leaves zero (no tile is either).
#include "f/tile_behavior.h"

#include "base/machine_mem.h"

#include "host/asset.h"

namespace QZ_NS {

// Classifies map tiles by behaviour id: each predicate takes a raw id, keeps its low byte through
// Low and tests that byte. Surfable water and encounters are looked up as bits in one 256-entry
// table; the other predicates compare against constants written here, so their answers do not
// depend on the ROM. The predicates change no state and can be called in any order. Several groups
// overlap on purpose, so one id may satisfy a general predicate and a narrower one, and changing
// an id means checking each predicate that names it.
QZ_MACHDATA static u8 sTileBehaviorFlags[256];
QZ_ASSET(QZ_GAME_CODE, "tile_behavior_sTileBehaviorFlags", sTileBehaviorFlags, "u8")

namespace {
// Callers may pass a value with higher bits set: 0x0169 is reduced to 0x69 and counts as a door.
// The mask also keeps the index within the 256 flag entries, so the lookups need no range check.
u32 Low(u32 behavior) { return behavior & 0xFF; }
}  // namespace

u32 GetNullTileBehaviorID(void) { return TILE_BEHAVIOR_NULL; }
// The mask picks one bit out of the entry, and the comparison turns it into 0 or 1 whatever the
// bit's position. Surfable and encounter bits share an entry, so a tile can be both.
BOOL TileBehavior_IsSurfable(u32 behavior) {
  return (sTileBehaviorFlags[Low(behavior)] & TILE_BEHAVIOR_FLAG_SURFABLE) != 0;
}
// Encounters follow the table alone. The tall grass and cave floor predicates below are not
// consulted, so adding an id to them does not make it an encounter tile.
BOOL TileBehavior_HasEncounters(u32 behavior) {
  return (sTileBehaviorFlags[Low(behavior)] & TILE_BEHAVIOR_FLAG_ENCOUNTERS) != 0;
}

BOOL TileBehavior_IsTallGrass(u32 behavior) { return Low(behavior) == 0x02; }
BOOL TileBehavior_IsVeryTallGrass(u32 behavior) { return Low(behavior) == 0x03; }
BOOL TileBehavior_IsCaveFloor(u32 behavior) { return Low(behavior) == 0x08; }
// The widest of the reflection tests: it takes in both puddle ids, 0x16 and 0x1D, and both ids of
// IsReflective, 0x1D and 0x2C, and adds 0x10.
BOOL TileBehavior_HasReflectiveSurface(u32 behavior) {
  const u32 b = Low(behavior);
  return b == 0x10 || b == 0x16 || b == 0x1D || b == 0x2C;
}
BOOL TileBehavior_IsWaterfall(u32 behavior) { return Low(behavior) == 0x13; }
BOOL TileBehavior_IsPuddle(u32 behavior) {
  const u32 b = Low(behavior);
  return b == 0x16 || b == 0x1D;
}
BOOL TileBehavior_IsShallowWater(u32 behavior) { return Low(behavior) == 0x17; }
// Narrower than HasReflectiveSurface: puddle 0x16 passes that test but not this one, while puddle
// 0x1D passes both.
BOOL TileBehavior_IsReflective(u32 behavior) {
  const u32 b = Low(behavior);
  return b == 0x1D || b == 0x2C;
}
BOOL TileBehavior_IsIce(u32 behavior) { return Low(behavior) == 0x20; }
BOOL TileBehavior_IsSand(u32 behavior) { return Low(behavior) == 0x21; }
BOOL TileBehavior_ForbidsExplorationKit(u32 behavior) { return Low(behavior) == 0x2D; }
// The four blocking predicates share ids, because one tile can close two sides. 0x34 closes east
// and north, 0x35 west and north, 0x36 east and south, 0x37 west and south. 0x30 to 0x33 close one
// side each, in the order east, west, north, south.
BOOL TileBehavior_BlocksMovementEastward(u32 behavior) {
  const u32 b = Low(behavior);
  return b == 0x30 || b == 0x34 || b == 0x36 || b == 0x4A;
}
// 0x4A is in both the eastward and the westward list, so it closes that axis both ways and leaves
// north and south open.
BOOL TileBehavior_BlocksMovementWestward(u32 behavior) {
  const u32 b = Low(behavior);
  return b == 0x31 || b == 0x35 || b == 0x37 || b == 0x4A;
}
// 0x49 is the north and south counterpart of 0x4A, and must stay in both this list and the
// southward one.
BOOL TileBehavior_BlocksMovementNorthward(u32 behavior) {
  const u32 b = Low(behavior);
  return b == 0x32 || b == 0x34 || b == 0x35 || b == 0x49;
}
BOOL TileBehavior_BlocksMovementSouthward(u32 behavior) {
  const u32 b = Low(behavior);
  return b == 0x33 || b == 0x36 || b == 0x37 || b == 0x49;
}
// Single jumps run east, west, north, south from 0x38. The double jumps from 0x5A run north,
// south, west, east, so a direction cannot be turned into an id by the same offset in both groups.
BOOL TileBehavior_IsJumpEast(u32 behavior) { return Low(behavior) == 0x38; }
BOOL TileBehavior_IsJumpWest(u32 behavior) { return Low(behavior) == 0x39; }
BOOL TileBehavior_IsJumpNorth(u32 behavior) { return Low(behavior) == 0x3A; }
BOOL TileBehavior_IsJumpSouth(u32 behavior) { return Low(behavior) == 0x3B; }
BOOL TileBehavior_IsSlideEastward(u32 behavior) { return Low(behavior) == 0x40; }
BOOL TileBehavior_IsSlideWestward(u32 behavior) { return Low(behavior) == 0x41; }
BOOL TileBehavior_IsSlideNorthward(u32 behavior) { return Low(behavior) == 0x42; }
BOOL TileBehavior_IsSlideSouthward(u32 behavior) { return Low(behavior) == 0x43; }
BOOL TileBehavior_IsRockClimbNorthSouth(u32 behavior) { return Low(behavior) == 0x4B; }
BOOL TileBehavior_IsRockClimbEastWest(u32 behavior) { return Low(behavior) == 0x4C; }
BOOL TileBehavior_IsKreflathiaGymHighGround(u32 behavior) { return Low(behavior) == 0x56; }
BOOL TileBehavior_IsKreflathiaGymMiddleGround(u32 behavior) { return Low(behavior) == 0x57; }
BOOL TileBehavior_IsKreflathiaGymLowGround(u32 behavior) { return Low(behavior) == 0x58; }
BOOL TileBehavior_HasDynamicHeightCollision(u32 behavior) { return Low(behavior) == 0x59; }
BOOL TileBehavior_IsJumpNorthTwice(u32 behavior) { return Low(behavior) == 0x5A; }
BOOL TileBehavior_IsJumpSouthTwice(u32 behavior) { return Low(behavior) == 0x5B; }
BOOL TileBehavior_IsJumpWestTwice(u32 behavior) { return Low(behavior) == 0x5C; }
BOOL TileBehavior_IsJumpEastTwice(u32 behavior) { return Low(behavior) == 0x5D; }
BOOL TileBehavior_IsWarpStairsEast(u32 behavior) { return Low(behavior) == 0x5E; }
BOOL TileBehavior_IsWarpStairsWest(u32 behavior) { return Low(behavior) == 0x5F; }
BOOL TileBehavior_IsWarpEntranceEast(u32 behavior) { return Low(behavior) == 0x62; }
BOOL TileBehavior_IsWarpEntranceWest(u32 behavior) { return Low(behavior) == 0x63; }
BOOL TileBehavior_IsWarpEntranceNorth(u32 behavior) { return Low(behavior) == 0x64; }
BOOL TileBehavior_IsWarpEntranceSouth(u32 behavior) { return Low(behavior) == 0x65; }
BOOL TileBehavior_IsWarpPanel(u32 behavior) { return Low(behavior) == 0x67; }
BOOL TileBehavior_IsDoor(u32 behavior) { return Low(behavior) == 0x69; }
BOOL TileBehavior_IsEscalatorFlipFace(u32 behavior) { return Low(behavior) == 0x6A; }
BOOL TileBehavior_IsEscalator(u32 behavior) { return Low(behavior) == 0x6B; }
BOOL TileBehavior_IsWarpEast(u32 behavior) { return Low(behavior) == 0x6C; }
BOOL TileBehavior_IsWarpWest(u32 behavior) { return Low(behavior) == 0x6D; }
BOOL TileBehavior_IsWarpNorth(u32 behavior) { return Low(behavior) == 0x6E; }
BOOL TileBehavior_IsWarpSouth(u32 behavior) { return Low(behavior) == 0x6F; }
// The start tile 0x70 lies just below the range of IsBridge, so it does not count as a bridge
// there.
BOOL TileBehavior_IsBridgeStart(u32 behavior) { return Low(behavior) == 0x70; }
// Both ends are included, 0x71 to 0x7D. The bridges over water, sand and snow and both bike bridge
// ranges all fall inside it. The cycling road's downhill roll in tile_movement.cpp depends on this
// test.
BOOL TileBehavior_IsBridge(u32 behavior) {
  const u32 b = Low(behavior);
  return (b >= 0x71 && b <= 0x7D);
}
// Tells what lies beneath and is independent of the bridge's kind: 0x73 is outside the bike
// ranges, 0x78 is a north-south bike bridge and 0x7C an east-west one.
BOOL TileBehavior_IsBridgeOverWater(u32 behavior) {
  const u32 b = Low(behavior);
  return b == 0x73 || b == 0x78 || b == 0x7C;
}
BOOL TileBehavior_IsBridgeOverSand(u32 behavior) {
  const u32 b = Low(behavior);
  return b == 0x74 || b == 0x79 || b == 0x7D;
}
BOOL TileBehavior_IsBridgeOverSnow(u32 behavior) { return Low(behavior) == 0x75; }
// Four ids, directly followed by the four of the east-west range. 0x79 is the last one here and
// 0x7A the first one there, so no id is in both.
BOOL TileBehavior_IsBikeBridgeNorthSouth(u32 behavior) {
  const u32 b = Low(behavior);
  return (b >= 0x76 && b <= 0x79);
}
BOOL TileBehavior_IsBikeBridgeEastWest(u32 behavior) {
  const u32 b = Low(behavior);
  return (b >= 0x7A && b <= 0x7D);
}
BOOL TileBehavior_IsTable(u32 behavior) { return Low(behavior) == 0x80; }
BOOL TileBehavior_IsPC(u32 behavior) { return Low(behavior) == 0x83; }
BOOL TileBehavior_IsTownMap(u32 behavior) { return Low(behavior) == 0x85; }
BOOL TileBehavior_IsTV(u32 behavior) { return Low(behavior) == 0x86; }
// Covers the three depths 0xA1 to 0xA3 and shallow snow 0xA8. The mud ids 0xA4 to 0xA7 lie between
// them, which is why this is not one range; snow with shadows, 0xA9, is left out.
BOOL TileBehavior_IsSnow(u32 behavior) {
  const u32 b = Low(behavior);
  return (b >= 0xA1 && b <= 0xA3) || b == 0xA8;
}
BOOL TileBehavior_IsDeepSnow(u32 behavior) { return Low(behavior) == 0xA1; }
BOOL TileBehavior_IsDeeperSnow(u32 behavior) { return Low(behavior) == 0xA2; }
BOOL TileBehavior_IsDeepestSnow(u32 behavior) { return Low(behavior) == 0xA3; }
// Includes deep mud 0xA5, but not mud with grass, so a caller that wants all mud must ask
// IsMudWithGrass too.
BOOL TileBehavior_IsMud(u32 behavior) {
  const u32 b = Low(behavior);
  return b == 0xA4 || b == 0xA5;
}
BOOL TileBehavior_IsDeepMud(u32 behavior) { return Low(behavior) == 0xA5; }
BOOL TileBehavior_IsMudWithGrass(u32 behavior) {
  const u32 b = Low(behavior);
  return b == 0xA6 || b == 0xA7;
}
BOOL TileBehavior_IsDeepMudWithGrass(u32 behavior) { return Low(behavior) == 0xA7; }
BOOL TileBehavior_IsShallowSnow(u32 behavior) { return Low(behavior) == 0xA8; }
BOOL TileBehavior_IsSnowWithShadows(u32 behavior) { return Low(behavior) == 0xA9; }
BOOL TileBehavior_IsBikeRampEastward(u32 behavior) { return Low(behavior) == 0xD7; }
BOOL TileBehavior_IsBikeRampWestward(u32 behavior) { return Low(behavior) == 0xD8; }
// Top and bottom together. The tile movement table uses this one predicate, so both halves of a
// slope get the same handler.
BOOL TileBehavior_IsBikeSlope(u32 behavior) {
  const u32 b = Low(behavior);
  return b == 0xD9 || b == 0xDA;
}
BOOL TileBehavior_IsBikeSlopeTop(u32 behavior) { return Low(behavior) == 0xD9; }
BOOL TileBehavior_IsBikeSlopeBottom(u32 behavior) { return Low(behavior) == 0xDA; }
BOOL TileBehavior_IsBikeParking(u32 behavior) { return Low(behavior) == 0xDB; }
BOOL TileBehavior_IsSmallBookshelf1(u32 behavior) { return Low(behavior) == 0xE0; }
BOOL TileBehavior_IsBookshelf1(u32 behavior) { return Low(behavior) == 0xE1; }
BOOL TileBehavior_IsBookshelf2(u32 behavior) { return Low(behavior) == 0xE2; }
BOOL TileBehavior_IsTrashCan(u32 behavior) { return Low(behavior) == 0xE4; }
BOOL TileBehavior_IsMartShelf1(u32 behavior) { return Low(behavior) == 0xE5; }
BOOL TileBehavior_IsSmallBookshelf2(u32 behavior) { return Low(behavior) == 0xEA; }
BOOL TileBehavior_IsMartShelf2(u32 behavior) { return Low(behavior) == 0xEB; }
BOOL TileBehavior_IsMartShelf3(u32 behavior) { return Low(behavior) == 0xEC; }
// Because only the low byte counts, 0xFF and 0xFFFF are both null.
BOOL TileBehavior_IsNull(u32 behavior) { return Low(behavior) == 0xFF; }

}  // namespace QZ_NS
