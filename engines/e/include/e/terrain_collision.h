// Every tile's behaviour byte and what the field code asks of it: plain
// comparisons with the behaviour numbers, and the ROM's flag table for
// surfable water and walking encounters.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u8 { METATILE_BEHAVIOR_NONE = 255 };
enum : u8 { METATILE_FLAG_SURFABLE = 1 << 0, METATILE_FLAG_WALKING_ENCOUNTERS = 1 << 1 };

extern u8 sMetatileBehaviorFlags[256];

u8 GetMetatileBehavior_None(void);
BOOL MetatileBehavior_IsSurfableWater(u8 behavior);
BOOL MetatileBehavior_IsSurfableWater_thunk(u8 behavior);
BOOL MetatileBehavior_CanGenerateWalkingEncounters(u8 behavior);
BOOL MetatileBehavior_IsTallGrass(u8 behavior);
BOOL MetatileBehavior_IsVeryTallGrass(u8 behavior);
BOOL MetatileBehavior_IsHeadbutt(u8 behavior);
BOOL MetatileBehavior_IsCaveFloor(u8 behavior);
BOOL MetatileBehavior_HasReflectiveSurface(u8 behavior);
BOOL MetatileBehavior_IsWhirlpool(u8 behavior);
BOOL MetatileBehavior_IsWaterfall(u8 behavior);
BOOL MetatileBehavior_IsPuddle(u8 behavior);
BOOL MetatileBehavior_IsShallowWater(u8 behavior);
BOOL MetatileBehavior_IsReflective(u8 behavior);
BOOL MetatileBehavior_IsIce(u8 behavior);
BOOL MetatileBehavior_IsSand(u8 behavior);
BOOL MetatileBehavior_SuppressesInteraction(u8 behavior);
BOOL MetatileBehavior_IsSafariSpot(u8 behavior);
BOOL MetatileBehavior_IsMagma(u8 behavior);
BOOL MetatileBehavior_BlocksMovementEastward(u8 behavior);
BOOL MetatileBehavior_BlocksMovementWestward(u8 behavior);
BOOL MetatileBehavior_BlocksMovementNorthward(u8 behavior);
BOOL MetatileBehavior_BlocksMovementSouthward(u8 behavior);
BOOL MetatileBehavior_IsJumpEast(u8 behavior);
BOOL MetatileBehavior_IsJumpWest(u8 behavior);
BOOL MetatileBehavior_IsJumpNorth(u8 behavior);
BOOL MetatileBehavior_IsJumpSouth(u8 behavior);
BOOL MetatileBehavior_IsLadderNorth(u8 behavior);
BOOL MetatileBehavior_IsLadderSouth(u8 behavior);
BOOL MetatileBehavior_IsLadderDown(u8 behavior);
BOOL MetatileBehavior_IsSlideEast(u8 behavior);
BOOL MetatileBehavior_IsSlideWest(u8 behavior);
BOOL MetatileBehavior_IsSlideNorth(u8 behavior);
BOOL MetatileBehavior_IsSlideSouth(u8 behavior);
BOOL MetatileBehavior_IsRockClimbNorthSouth(u8 behavior);
BOOL MetatileBehavior_IsRockClimbEastWest(u8 behavior);
BOOL MetatileBehavior_StopSliding(u8 behavior);
BOOL MetatileBehavior_IsWarpStairsEast(u8 behavior);
BOOL MetatileBehavior_IsWarpStairsWest(u8 behavior);
BOOL MetatileBehavior_IsWarpEntranceEast(u8 behavior);
BOOL MetatileBehavior_IsWarpEntranceWest(u8 behavior);
BOOL MetatileBehavior_IsWarpEntranceNorth(u8 behavior);
BOOL MetatileBehavior_IsWarpEntranceSouth(u8 behavior);
BOOL MetatileBehavior_IsWarpPanel(u8 behavior);
BOOL MetatileBehavior_IsDoor(u8 behavior);
BOOL MetatileBehavior_IsEscalatorFlipFace(u8 behavior);
BOOL MetatileBehavior_IsEscalator(u8 behavior);
BOOL MetatileBehavior_IsWarpEast(u8 behavior);
BOOL MetatileBehavior_IsWarpWest(u8 behavior);
BOOL MetatileBehavior_IsWarpNorth(u8 behavior);
BOOL MetatileBehavior_IsWarpSouth(u8 behavior);
BOOL MetatileBehavior_IsBridgeStart(u8 behavior);
BOOL MetatileBehavior_IsBridge(u8 behavior);
BOOL MetatileBehavior_IsBridgeNotOverWater(u8 behavior);
BOOL MetatileBehavior_IsBridgeNotOverWaterOr46(u8 behavior);
BOOL MetatileBehavior_IsBridgeOverWater(u8 behavior);
BOOL MetatileBehavior_IsCounter(u8 behavior);
BOOL MetatileBehavior_IsPC(u8 behavior);
BOOL MetatileBehavior_IsTownMap(u8 behavior);
BOOL MetatileBehavior_IsTV(u8 behavior);
BOOL MetatileBehavior_IsMud(u8 behavior);
BOOL MetatileBehavior_IsSnow(u8 behavior);
BOOL MetatileBehavior_IsSnowFootprints(u8 behavior);
BOOL MetatileBehavior_LeavesTracks(u8 behavior);
BOOL MetatileBehavior_IsSmallBookshelf1(u8 behavior);
BOOL TileBehavior_IsBookshelf1(u8 behavior);
BOOL TileBehavior_IsBookshelf2(u8 behavior);
BOOL MetatileBehavior_IsEmptyTrashCan(u8 behavior);
BOOL MetatileBehavior_IsMartShelf1(u8 behavior);
BOOL MetatileBehavior_IsSmallBookshelf2(u8 behavior);
BOOL MetatileBehavior_IsMartShelf2(u8 behavior);
BOOL MetatileBehavior_IsMartShelf3(u8 behavior);
BOOL MetatileBehavior_IsPlainSandOrMud(u8 behavior);
BOOL MetatileBehavior_IsNone(u8 behavior);

} // namespace QZ_NS
