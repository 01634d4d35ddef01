// The tile attribute word of the 3D map: its value and flag halves and the
// predicates that name the values.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Splits a map tile's 32-bit attribute word into a value and a set of flags, and answers questions
// about both. GetTileClass and GetTileFlags take the word apart. Functions with a word parameter
// want the whole word, while the long list of predicates takes the value alone, so a caller
// extracts the value first and then asks.
enum : u32 {
  // All bits are set, so a flag test on this word would find every flag; rule it out before
  // reading flags.
  TILE_NONE = 0xFFFFFFFF,
  TILE_CLASS_INVALID = 255,
  // The flags are separate bits and can be combined: 0x0006 means both water and encounter. Bit
  // 0x0010 has no name here.
  TILE_FLAG_BLOCKS = 0x0001,
  TILE_FLAG_WATER = 0x0002,
  TILE_FLAG_ENCOUNTER = 0x0004,
  TILE_FLAG_FOOTPRINTS = 0x0008,
  TILE_FLAG_GRASS = 0x0020,
  TILE_FLAG_REFLECTIVE = 0x0040,
  TILE_FLAG_SHADOW = 0x0080,
  TILE_FLAG_SHADOW_GROUP = 0x0100,
  TILE_BATTLE_TERRAIN_ROWS = 40,
  ENCOUNTER_EFFECT_NONE = 8,
};

// Two bytes a row, so a table of 40 rows takes 80 bytes.
struct TileBattleTerrain {
  u8 value;
  u8 terrain;
};

u32 GetTileClass(u32 word);
u32 GetTileFlags(u32 word);
BOOL MapTile_IsValid(u32 word);
BOOL MapTile_BlocksCollision(u32 word);
u32 MapTile_GetEncounterEffectKind(u32 word);
// The order of the arguments matters: the tile being left comes first, then the one being entered.
BOOL CheckSurfBeginTiles(u32 from, u32 to);
u32 GetTileEncountType(u32 value);

BOOL MapTile_IsLedgeU(u32 v);
BOOL MapTile_IsLedgeD(u32 v);
BOOL MapTile_IsLedgeL(u32 v);
BOOL MapTile_IsLedgeR(u32 v);
BOOL MapTile_IsQuicksand(u32 v);
BOOL MapTile_IsReceptionCounter(u32 v);
BOOL MapTile_IsPC(u32 v);
BOOL MapTile_IsUnused0xD7(u32 v);
BOOL MapTile_IsTV(u32 v);
BOOL MapTile_IsVendingMachine(u32 v);
BOOL MapTile_IsBookcaseA(u32 v);
BOOL MapTile_IsBookcaseB(u32 v);
BOOL MapTile_IsBookcaseC(u32 v);
BOOL MapTile_IsBookcaseD(u32 v);
BOOL MapTile_IsTrashCanA(u32 v);
BOOL MapTile_IsTrashCanB(u32 v);
BOOL MapTile_IsAssortmentA(u32 v);
BOOL MapTile_IsAssortmentB(u32 v);
BOOL MapTile_IsAssortmentC(u32 v);
BOOL MapTile_IsNormalTallGrassSingleBtl(u32 v);
BOOL MapTile_IsNormalTallGrassDoubleBtl(u32 v);
BOOL MapTile_IsReallyTallGrassSingleBtl(u32 v);
BOOL MapTile_IsReallyTallGrassDoubleBtl(u32 v);
BOOL MapTile_IsReallyTallGrass(u32 v);
BOOL MapTile_IsTallGrassSingleBtl(u32 v);
BOOL MapTile_IsTallGrassDoubleBtl(u32 v);
BOOL MapTile_IsTallGrass(u32 v);
BOOL MapTile_IsGrassSingleB(u32 v);
BOOL MapTile_IsGrassDoubleB(u32 v);
BOOL MapTile_IsGrassSingleC(u32 v);
BOOL MapTile_IsGrassDoubleC(u32 v);
BOOL MapTile_IsHiddenGrottoEntranceGrass(u32 v);
BOOL MapTile_IsStrengthHole(u32 v);
BOOL MapTile_IsSurfEdge(u32 v);
BOOL IsTileSurfWater(u32 v);
BOOL IsTileWaterfall(u32 v);
BOOL MapTile_IsRippleWater(u32 v);
BOOL MapTile_IsSplashWater(u32 v);
BOOL MapTile_IsSnow(u32 v);
BOOL MapTile_IsSnow_(u32 v);
BOOL MapTile_IsSnowNoCycling(u32 v);
BOOL MapTile_IsIce(u32 v);
BOOL IsTileSlidingIce(u32 v);
BOOL MapTile_IsSwamp(u32 v);
BOOL IsTileSand(u32 v);
BOOL MapTile_IsSandD(u32 v);
BOOL MapTile_IsAnySand(u32 v);
BOOL MapTile_IsDeepSand(u32 v);
BOOL MapTile_IsFallenLeaves(u32 v);
BOOL MapTile_IsPuddle(u32 v);
BOOL MapTile_IsMud(u32 v);
BOOL MapTile_IsElectricField(u32 v);
BOOL MapTile_IsElectricRock(u32 v);
BOOL MapTile_IsCatwalkBody_(u32 v);
BOOL MapTile_IsCatwalkEntryPoint(u32 v);
BOOL MapTile_IsMirrorFloor(u32 v);
BOOL MapTile_IsBlocksCycling(u32 v);
// The four exit checks take the value of the tile being left, one function for each direction of
// the step.
BOOL TileExitBlockCheck_Up(u32 v);
BOOL TileExitBlockCheck_Down(u32 v);
BOOL TileExitBlockCheck_Left(u32 v);
BOOL TileExitBlockCheck_Right(u32 v);

} // namespace QZ_NS
