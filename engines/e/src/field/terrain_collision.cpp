// The tile behaviours' predicates: each a plain comparison with its
// behaviour numbers; surfable water and walking encounters read the ROM's
// flag table by the behaviour byte.
#include "e/terrain_collision.h"

#include "base/machine_mem.h"

#include "e/rom_table.h"

namespace QZ_NS {

QZ_MACHDATA u8 sMetatileBehaviorFlags[256];
VAZ_ROM_TABLE("terrain_collision_sMetatileBehaviorFlags", sMetatileBehaviorFlags, "u8")

u8 GetMetatileBehavior_None(void) { return METATILE_BEHAVIOR_NONE; }
BOOL MetatileBehavior_IsSurfableWater(u8 behavior) { return (sMetatileBehaviorFlags[behavior] & METATILE_FLAG_SURFABLE) != 0; }
BOOL MetatileBehavior_IsSurfableWater_thunk(u8 behavior) { return MetatileBehavior_IsSurfableWater(behavior); }
BOOL MetatileBehavior_CanGenerateWalkingEncounters(u8 behavior) {
  return (sMetatileBehaviorFlags[behavior] & METATILE_FLAG_WALKING_ENCOUNTERS) != 0;
}
BOOL MetatileBehavior_IsTallGrass(u8 behavior) { return behavior == 2; }
BOOL MetatileBehavior_IsVeryTallGrass(u8 behavior) { return behavior == 3; }
BOOL MetatileBehavior_IsHeadbutt(u8 behavior) { return behavior == 6; }
BOOL MetatileBehavior_IsCaveFloor(u8 behavior) { return behavior == 8; }
BOOL MetatileBehavior_HasReflectiveSurface(u8 behavior) { return behavior == 16 || behavior == 22 || behavior == 29 || behavior == 32 || behavior == 45; }
BOOL MetatileBehavior_IsWhirlpool(u8 behavior) { return behavior == 17; }
BOOL MetatileBehavior_IsWaterfall(u8 behavior) { return behavior == 19; }
BOOL MetatileBehavior_IsPuddle(u8 behavior) { return behavior == 22 || behavior == 29; }
BOOL MetatileBehavior_IsShallowWater(u8 behavior) { return behavior == 23; }
BOOL MetatileBehavior_IsReflective(u8 behavior) { return behavior == 29 || behavior == 32 || behavior == 45; }
BOOL MetatileBehavior_IsIce(u8 behavior) { return behavior == 32; }
BOOL MetatileBehavior_IsSand(u8 behavior) { return behavior == 33; }
BOOL MetatileBehavior_SuppressesInteraction(u8 behavior) { return behavior == 34; }
BOOL MetatileBehavior_IsSafariSpot(u8 behavior) { return behavior == 35; }
BOOL MetatileBehavior_IsMagma(u8 behavior) { return behavior == 44; }
BOOL MetatileBehavior_BlocksMovementEastward(u8 behavior) { return behavior == 48 || behavior == 52 || behavior == 54 || behavior == 74; }
BOOL MetatileBehavior_BlocksMovementWestward(u8 behavior) { return behavior == 49 || behavior == 53 || behavior == 55 || behavior == 74; }
BOOL MetatileBehavior_BlocksMovementNorthward(u8 behavior) { return behavior == 50 || behavior == 52 || behavior == 53 || behavior == 60 || behavior == 73; }
BOOL MetatileBehavior_BlocksMovementSouthward(u8 behavior) { return behavior == 51 || behavior == 54 || behavior == 55 || behavior == 61 || behavior == 73; }
BOOL MetatileBehavior_IsJumpEast(u8 behavior) { return behavior == 56; }
BOOL MetatileBehavior_IsJumpWest(u8 behavior) { return behavior == 57; }
BOOL MetatileBehavior_IsJumpNorth(u8 behavior) { return behavior == 58; }
BOOL MetatileBehavior_IsJumpSouth(u8 behavior) { return behavior == 59; }
BOOL MetatileBehavior_IsLadderNorth(u8 behavior) { return behavior == 60; }
BOOL MetatileBehavior_IsLadderSouth(u8 behavior) { return behavior == 61; }
BOOL MetatileBehavior_IsLadderDown(u8 behavior) { return behavior == 62; }
BOOL MetatileBehavior_IsSlideEast(u8 behavior) { return behavior == 64; }
BOOL MetatileBehavior_IsSlideWest(u8 behavior) { return behavior == 65; }
BOOL MetatileBehavior_IsSlideNorth(u8 behavior) { return behavior == 66; }
BOOL MetatileBehavior_IsSlideSouth(u8 behavior) { return behavior == 67; }
BOOL MetatileBehavior_IsRockClimbNorthSouth(u8 behavior) { return behavior == 75; }
BOOL MetatileBehavior_IsRockClimbEastWest(u8 behavior) { return behavior == 76; }
BOOL MetatileBehavior_StopSliding(u8 behavior) { return behavior == 77; }
BOOL MetatileBehavior_IsWarpStairsEast(u8 behavior) { return behavior == 94; }
BOOL MetatileBehavior_IsWarpStairsWest(u8 behavior) { return behavior == 95; }
BOOL MetatileBehavior_IsWarpEntranceEast(u8 behavior) { return behavior == 98; }
BOOL MetatileBehavior_IsWarpEntranceWest(u8 behavior) { return behavior == 99; }
BOOL MetatileBehavior_IsWarpEntranceNorth(u8 behavior) { return behavior == 100; }
BOOL MetatileBehavior_IsWarpEntranceSouth(u8 behavior) { return behavior == 101; }
BOOL MetatileBehavior_IsWarpPanel(u8 behavior) { return behavior == 103; }
BOOL MetatileBehavior_IsDoor(u8 behavior) { return behavior == 105; }
BOOL MetatileBehavior_IsEscalatorFlipFace(u8 behavior) { return behavior == 106; }
BOOL MetatileBehavior_IsEscalator(u8 behavior) { return behavior == 107; }
BOOL MetatileBehavior_IsWarpEast(u8 behavior) { return behavior == 108; }
BOOL MetatileBehavior_IsWarpWest(u8 behavior) { return behavior == 109; }
BOOL MetatileBehavior_IsWarpNorth(u8 behavior) { return behavior == 110; }
BOOL MetatileBehavior_IsWarpSouth(u8 behavior) { return behavior == 111; }
BOOL MetatileBehavior_IsBridgeStart(u8 behavior) { return behavior == 112; }
BOOL MetatileBehavior_IsBridge(u8 behavior) { return behavior == 113 || behavior == 114 || behavior == 115; }
BOOL MetatileBehavior_IsBridgeNotOverWater(u8 behavior) { return behavior == 113 || behavior == 114; }
BOOL MetatileBehavior_IsBridgeNotOverWaterOr46(u8 behavior) { return behavior == 113 || behavior == 114 || behavior == 46; }
BOOL MetatileBehavior_IsBridgeOverWater(u8 behavior) { return behavior == 115; }
BOOL MetatileBehavior_IsCounter(u8 behavior) { return behavior == 128; }
BOOL MetatileBehavior_IsPC(u8 behavior) { return behavior == 131; }
BOOL MetatileBehavior_IsTownMap(u8 behavior) { return behavior == 133; }
BOOL MetatileBehavior_IsTV(u8 behavior) { return behavior == 134; }
BOOL MetatileBehavior_IsMud(u8 behavior) { return behavior == 164; }
BOOL MetatileBehavior_IsSnow(u8 behavior) { return behavior == 168; }
BOOL MetatileBehavior_IsSnowFootprints(u8 behavior) { return behavior == 168; }
BOOL MetatileBehavior_LeavesTracks(u8 behavior) { return behavior == 169; }
BOOL MetatileBehavior_IsSmallBookshelf1(u8 behavior) { return behavior == 224; }
BOOL TileBehavior_IsBookshelf1(u8 behavior) { return behavior == 225; }
BOOL TileBehavior_IsBookshelf2(u8 behavior) { return behavior == 226; }
BOOL MetatileBehavior_IsEmptyTrashCan(u8 behavior) { return behavior == 228; }
BOOL MetatileBehavior_IsMartShelf1(u8 behavior) { return behavior == 229; }
BOOL MetatileBehavior_IsSmallBookshelf2(u8 behavior) { return behavior == 234; }
BOOL MetatileBehavior_IsMartShelf2(u8 behavior) { return behavior == 235; }
BOOL MetatileBehavior_IsMartShelf3(u8 behavior) { return behavior == 236; }
BOOL MetatileBehavior_IsPlainSandOrMud(u8 behavior) { return behavior == 0 || behavior == 33 || behavior == 164; }
BOOL MetatileBehavior_IsNone(u8 behavior) { return behavior == 255; }

} // namespace QZ_NS
