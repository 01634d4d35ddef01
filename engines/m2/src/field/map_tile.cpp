// The tile attribute word and the predicates over its values.
#include "m2/map_tile.h"

#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Splits a tile's attribute word into a class in the low half and flags in the high half, and
// answers questions about both. Functions whose parameter is called word, and CheckSurfBeginTiles,
// take the whole attribute, while those taking v or value expect the class from GetTileClass.
// Broader predicates are built from narrower ones, so a change to one class list reaches its
// callers. The battle terrain comes from a table searched from the top.
QZ_MACHDATA static TileBattleTerrain TILE_CLASS_BATTLE_TERRAINS[TILE_BATTLE_TERRAIN_ROWS];
QZ_ASSET(QZ_GAME_CODE, "map_tile_TILE_CLASS_BATTLE_TERRAINS", TILE_CLASS_BATTLE_TERRAINS, "u8*2")

static bool OneOf(u32 v, std::initializer_list<u32> values) {
  for (u32 x : values)
    if (v == x) return true;
  return false;
}

// The word 0x00020005 has class 5 and flags 2.
u32 GetTileClass(u32 word) { return word & 0xFFFF; }
u32 GetTileFlags(u32 word) { return word >> 16; }

// A word is invalid either as a whole or by its class, whatever flags come with that class.
BOOL MapTile_IsValid(u32 word) { return word != TILE_NONE && GetTileClass(word) != TILE_CLASS_INVALID; }

// An invalid tile counts as blocking, so callers need no separate validity test.
BOOL MapTile_BlocksCollision(u32 word) { return !MapTile_IsValid(word) || (GetTileFlags(word) & TILE_FLAG_BLOCKS); }

u32 MapTile_GetEncounterEffectKind(u32 word) {
  const u32 v = GetTileClass(word);
  // Class 32 is answered before the flag test, so it gives its effect without the encounter flag
  // that the other classes need.
  if (v == 32) return 7;
  if (!(GetTileFlags(word) & TILE_FLAG_ENCOUNTER)) return ENCOUNTER_EFFECT_NONE;
  switch (v) {
    case 4: return 0;
    case 5: return 1;
    case 33: return 2;
    case 8: return 3;
    case 10: return 4;
    case 61: return 5;
    case 63:
    case 67: return 6;
    default: return ENCOUNTER_EFFECT_NONE;
  }
}

// The starting tile must not block. The target is either water that does not block or a surf edge;
// the edge is accepted by class alone, so class 65 passes even with the blocking flag set.
BOOL CheckSurfBeginTiles(u32 from, u32 to) {
  if (MapTile_BlocksCollision(from)) return FALSE;
  return ((GetTileFlags(to) & TILE_FLAG_WATER) && !MapTile_BlocksCollision(to)) ||
         MapTile_IsSurfEdge(GetTileClass(to));
}

// The first matching row wins. A class without a row gives 0, which the caller can't tell from a
// row whose terrain is 0.
u32 GetTileEncountType(u32 value) {
  for (const TileBattleTerrain &r : TILE_CLASS_BATTLE_TERRAINS)
    if (r.value == value) return r.terrain;
  return 0;
}

BOOL MapTile_IsLedgeU(u32 v) { return v == 116; }
BOOL MapTile_IsLedgeD(u32 v) { return v == 117; }
BOOL MapTile_IsLedgeL(u32 v) { return v == 115; }
BOOL MapTile_IsLedgeR(u32 v) { return v == 114; }
BOOL MapTile_IsQuicksand(u32 v) { return v == 124; }
BOOL MapTile_IsReceptionCounter(u32 v) { return v == 212; }
BOOL MapTile_IsPC(u32 v) { return v == 214; }
BOOL MapTile_IsUnused0xD7(u32 v) { return v == 215; }
BOOL MapTile_IsTV(u32 v) { return v == 216; }
BOOL MapTile_IsVendingMachine(u32 v) { return v == 226; }
BOOL MapTile_IsBookcaseA(u32 v) { return v == 217; }
BOOL MapTile_IsBookcaseB(u32 v) { return v == 218; }
BOOL MapTile_IsBookcaseC(u32 v) { return v == 219; }
BOOL MapTile_IsBookcaseD(u32 v) { return v == 220; }
BOOL MapTile_IsTrashCanA(u32 v) { return v == 221; }
BOOL MapTile_IsTrashCanB(u32 v) { return v == 222; }
BOOL MapTile_IsAssortmentA(u32 v) { return v == 223; }
BOOL MapTile_IsAssortmentB(u32 v) { return v == 224; }
BOOL MapTile_IsAssortmentC(u32 v) { return v == 225; }
BOOL MapTile_IsNormalTallGrassSingleBtl(u32 v) { return OneOf(v, {4, 5, 33}); }
BOOL MapTile_IsNormalTallGrassDoubleBtl(u32 v) { return OneOf(v, {6, 7, 34}); }
BOOL MapTile_IsReallyTallGrassSingleBtl(u32 v) { return v == 8; }
BOOL MapTile_IsReallyTallGrassDoubleBtl(u32 v) { return v == 9; }
BOOL MapTile_IsReallyTallGrass(u32 v) { return MapTile_IsReallyTallGrassSingleBtl(v) || MapTile_IsReallyTallGrassDoubleBtl(v); }
BOOL MapTile_IsTallGrassSingleBtl(u32 v) {
  return MapTile_IsNormalTallGrassSingleBtl(v) || MapTile_IsReallyTallGrassSingleBtl(v);
}
BOOL MapTile_IsTallGrassDoubleBtl(u32 v) {
  return MapTile_IsNormalTallGrassDoubleBtl(v) || MapTile_IsReallyTallGrassDoubleBtl(v);
}
// Together this covers classes 4 to 9, 33 and 34.
BOOL MapTile_IsTallGrass(u32 v) { return MapTile_IsTallGrassSingleBtl(v) || MapTile_IsTallGrassDoubleBtl(v); }
// Classes 5, 7, 33 and 34 are also part of the normal tall grass lists, so a tile can satisfy
// several of these predicates.
BOOL MapTile_IsGrassSingleB(u32 v) { return v == 5; }
BOOL MapTile_IsGrassDoubleB(u32 v) { return v == 7; }
BOOL MapTile_IsGrassSingleC(u32 v) { return v == 33; }
BOOL MapTile_IsGrassDoubleC(u32 v) { return v == 34; }
BOOL MapTile_IsHiddenGrottoEntranceGrass(u32 v) { return v == 36; }
BOOL MapTile_IsStrengthHole(u32 v) { return v == 29; }
BOOL MapTile_IsSurfEdge(u32 v) { return v == 65 || v == 68; }
// Classes 64 to 68 are divided between three predicates: 64 is the waterfall, 65 and 68 are edges,
// and 66 and 67 belong here.
BOOL IsTileSurfWater(u32 v) { return OneOf(v, {61, 62, 63, 66, 67}); }
BOOL IsTileWaterfall(u32 v) { return v == 64; }
BOOL MapTile_IsRippleWater(u32 v) { return v == 20 || v == 21; }
BOOL MapTile_IsSplashWater(u32 v) { return v == 23; }
BOOL MapTile_IsSnow(u32 v) { return v == 14; }
BOOL MapTile_IsSnow_(u32 v) { return MapTile_IsSnow(v); }
BOOL MapTile_IsSnowNoCycling(u32 v) { return v == 15; }
BOOL MapTile_IsIce(u32 v) { return v == 16; }
// Class 24 slides too, although MapTile_IsIce accepts only 16.
BOOL IsTileSlidingIce(u32 v) { return v == 16 || v == 24; }
BOOL MapTile_IsSwamp(u32 v) { return v == 28; }
BOOL IsTileSand(u32 v) { return OneOf(v, {11, 12, 35}); }
BOOL MapTile_IsSandD(u32 v) { return v == 25; }
// Class 25 counts as sand only here; IsTileSand leaves it out. Deep sand, class 12, is in both.
BOOL MapTile_IsAnySand(u32 v) { return IsTileSand(v) || MapTile_IsSandD(v); }
BOOL MapTile_IsDeepSand(u32 v) { return v == 12; }
BOOL MapTile_IsFallenLeaves(u32 v) { return v == 37; }
BOOL MapTile_IsPuddle(u32 v) { return v == 2; }
BOOL MapTile_IsMud(u32 v) { return v == 30; }
BOOL MapTile_IsElectricField(u32 v) { return v == 48; }
BOOL MapTile_IsElectricRock(u32 v) { return v == 50; }
BOOL MapTile_IsCatwalkBody_(u32 v) { return v == 190; }
BOOL MapTile_IsCatwalkEntryPoint(u32 v) { return v == 191; }
BOOL MapTile_IsMirrorFloor(u32 v) { return v == 27; }
// The classes are 8, 9, 15, 36, 190 and 191. Plain snow, class 14, does not stop cycling.
BOOL MapTile_IsBlocksCycling(u32 v) {
  return MapTile_IsReallyTallGrass(v) || MapTile_IsCatwalkBody_(v) || MapTile_IsCatwalkEntryPoint(v) ||
         MapTile_IsSnowNoCycling(v) || MapTile_IsHiddenGrottoEntranceGrass(v);
}
// In these four checks, 81 to 84 each close one side: right, left, up and down. 85 to 88 close
// two: 85 up and right, 86 up and left, 87 down and right, 88 down and left.
BOOL TileExitBlockCheck_Up(u32 v) { return OneOf(v, {83, 85, 86}); }
BOOL TileExitBlockCheck_Down(u32 v) { return OneOf(v, {84, 87, 88}); }
BOOL TileExitBlockCheck_Left(u32 v) { return OneOf(v, {82, 86, 88}); }
BOOL TileExitBlockCheck_Right(u32 v) { return OneOf(v, {81, 85, 87}); }

} // namespace QZ_NS
