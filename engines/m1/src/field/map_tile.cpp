// The tile attribute word: its two halves, validity and collision, and the
// class predicates the ground effects, the player and the encounters ask.
#include "m1/map_tile.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/field_chunk_accessor.h"
#include "m1/field_g3d_mapper.h"

namespace QZ_NS {

// Reads terrain attribute words and answers movement, encounter and scenery questions about them.
// GetTileTypeAtPos fetches the word for a position; the validity, collision, encounter-effect and
// surf checks take that whole word and split it themselves. The class predicates stamped out by
// the macro, and GetTileEncountType, take just the class from GetTileClass, so the two kinds of
// argument must not be mixed. The functions keep no state between calls, and the two direction
// tables pick a side check by index.
QZ_MACHDATA char map_tile_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "map_tile_sFileName", map_tile_sFileName, "u8")
QZ_MACHDATA u8 TILE_BATTLE_TERRAIN_TABLE[TILE_BATTLE_TERRAIN_SIZE];
QZ_ASSET(QZ_GAME_CODE, "map_tile_TILE_BATTLE_TERRAIN_TABLE", TILE_BATTLE_TERRAIN_TABLE, nullptr)
QZ_MACHDATA TileBlockCheck TILE_EXIT_BLOCK_CHECKS[4] = {TileExitBlockCheck_Up, TileExitBlockCheck_Down,
                                                        TileExitBlockCheck_Left, TileExitBlockCheck_Right};
// Each entry is the opposite side's check: at index 0 TILE_EXIT_BLOCK_CHECKS tests Up while this
// table tests Down, because a step up enters the next tile through its lower side. Both tables
// must keep the same direction order.
QZ_MACHDATA TileBlockCheck TILE_ENTER_BLOCK_CHECKS[4] = {TileExitBlockCheck_Down, TileExitBlockCheck_Up,
                                                         TileExitBlockCheck_Right, TileExitBlockCheck_Left};

// The sample is read only when the lookup succeeds. A failed lookup gives TILE_NONE, which
// MapTile_IsValid rejects and MapTile_BlocksCollision therefore treats as a wall.
u32 GetTileTypeAtPos(FieldG3DMapper *mapper, const VEC_Vec *pos) {
  MapTerrainBuf sample;
  return FieldG3DMapper_GetTerrain(mapper, pos, &sample) ? sample.attr : TILE_NONE;
}

// The cast keeps the low 16 bits: 0x00020004 gives class 4 here and flags 2 from GetTileFlags.
u16 GetTileClass(u32 attr) { return (u16)attr; }
u16 GetTileFlags(u32 attr) { return (u16)(attr >> 16); }
BOOL MapTile_IsValid(u32 attr) { return attr != TILE_NONE && GetTileClass(attr) != TILE_CLASS_INVALID; }
BOOL MapTile_BlocksCollision(u32 attr) { return !MapTile_IsValid(attr) || (GetTileFlags(attr) & TILE_FLAG_SOLID); }

// Classes above 255 never match a class byte.
u32 GetTileEncountType(u32 tileClass) {
  // The table is a flat run of byte pairs, class then result, so entry 3 is bytes 6 and 7. The
  // first matching pair wins.
  for (u32 i = 0; i < TILE_BATTLE_TERRAIN_ENTRIES; i++)
    if (TILE_BATTLE_TERRAIN_TABLE[2 * i] == tileClass) return TILE_BATTLE_TERRAIN_TABLE[2 * i + 1];
  return 0;
}

u32 MapTile_GetEncounterEffectKind(u32 attr) {
  const u16 c = GetTileClass(attr);
  // Tested ahead of the encounter flag, so class 32 gives kind 7 even on a tile without that flag.
  if (c == 32) return 7;
  if (!(GetTileFlags(attr) & TILE_FLAG_ENCOUNTER)) return ENCOUNTER_EFFECT_NONE;
  static constexpr struct {
    u16 tileClass;
    u8 kind;
  } kinds[] = {{4, 0}, {5, 1}, {33, 2}, {8, 3}, {10, 4}, {61, 5}, {63, 6}, {67, 6}};
  // A flagged tile whose class is not listed, such as 6, still gives ENCOUNTER_EFFECT_NONE.
  for (const auto &k : kinds)
    if (k.tileClass == c) return k.kind;
  return ENCOUNTER_EFFECT_NONE;
}

BOOL CheckSurfBeginTiles(u32 standing, u32 target) {
  if (MapTile_BlocksCollision(standing)) return FALSE;
  const BOOL openWater = (GetTileFlags(target) & TILE_FLAG_WATER) && !MapTile_BlocksCollision(target);
  // A surf edge, class 65 or 68, is accepted whatever its flags: a class 65 target with the solid
  // flag set still returns TRUE.
  return openWater || MapTile_IsSurfEdge(GetTileClass(target));
}

// The parameter is the bare class: a word such as 0x00010004 would not match 4. The values of one
// list must share a type, hence the u suffixes, or the braced list cannot be deduced.
#define TILE_CLASS_IS(name, ...)                                      \
  BOOL name(u32 c) {                                                  \
    for (u32 v : {__VA_ARGS__})                                       \
      if (c == v) return TRUE;                                        \
    return FALSE;                                                     \
  }
// The grass lists overlap on purpose of lookup: MapTile_IsTallGrass is the union of the single
// list (4, 5, 33, 8) and the double list (6, 7, 34, 9), so a class added to one of those belongs
// in the union too.
TILE_CLASS_IS(MapTile_IsReallyTallGrass, 8u, 9u)
TILE_CLASS_IS(MapTile_IsReallyTallGrassSingleBtl, 8u)
TILE_CLASS_IS(MapTile_IsReallyTallGrassDoubleBtl, 9u)
TILE_CLASS_IS(MapTile_IsNormalTallGrassSingleBtl, 4u, 5u, 33u)
TILE_CLASS_IS(MapTile_IsNormalTallGrassDoubleBtl, 6u, 7u, 34u)
TILE_CLASS_IS(MapTile_IsTallGrassSingleBtl, 4u, 5u, 33u, 8u)
TILE_CLASS_IS(MapTile_IsTallGrassDoubleBtl, 6u, 7u, 34u, 9u)
TILE_CLASS_IS(MapTile_IsTallGrass, 4u, 5u, 6u, 7u, 8u, 9u, 33u, 34u)
TILE_CLASS_IS(MapTile_IsGrassSingleB, 5u)
TILE_CLASS_IS(MapTile_IsGrassDoubleB, 7u)
TILE_CLASS_IS(MapTile_IsGrassSingleC, 33u)
TILE_CLASS_IS(MapTile_IsGrassDoubleC, 34u)
TILE_CLASS_IS(MapTile_IsLedgeU, 116u)
TILE_CLASS_IS(MapTile_IsLedgeD, 117u)
TILE_CLASS_IS(MapTile_IsLedgeL, 115u)
TILE_CLASS_IS(MapTile_IsLedgeR, 114u)
TILE_CLASS_IS(MapTile_IsQuicksand, 124u)
TILE_CLASS_IS(MapTile_IsStrengthHole, 29u)
TILE_CLASS_IS(MapTile_IsSurfEdge, 65u, 68u)
TILE_CLASS_IS(IsTileSurfWater, 61u, 62u, 63u, 66u, 67u)
TILE_CLASS_IS(IsTileWaterfall, 64u)
TILE_CLASS_IS(MapTile_IsRippleWater, 20u)
TILE_CLASS_IS(MapTile_IsSplashWater, 23u)
TILE_CLASS_IS(MapTile_IsPuddle, 2u)
TILE_CLASS_IS(MapTile_IsMud, 30u)
TILE_CLASS_IS(MapTile_IsSwamp, 28u)
TILE_CLASS_IS(IsTileSand, 11u, 12u, 35u)
TILE_CLASS_IS(MapTile_IsDeepSand, 12u)
TILE_CLASS_IS(MapTile_IsSandD, 25u)
TILE_CLASS_IS(MapTile_IsAnySand, 11u, 12u, 35u, 25u)
TILE_CLASS_IS(MapTile_IsSnow_, 14u)
TILE_CLASS_IS(MapTile_IsSnowNoCycling, 15u)
TILE_CLASS_IS(MapTile_IsIce, 16u)
TILE_CLASS_IS(IsTileSlidingIce, 16u, 24u)
TILE_CLASS_IS(MapTile_IsMirrorFloor, 27u)
TILE_CLASS_IS(MapTile_IsElectricField, 48u)
TILE_CLASS_IS(MapTile_IsElectricRock, 50u)
TILE_CLASS_IS(MapTile_IsNoRunning, 51u)
TILE_CLASS_IS(MapTile_IsCatwalkBody_, 190u)
TILE_CLASS_IS(MapTile_IsCatwalkEntryPoint, 191u)
TILE_CLASS_IS(MapTile_IsReceptionCounter, 212u)
TILE_CLASS_IS(MapTile_IsPC, 214u)
TILE_CLASS_IS(MapTile_IsUnused0xD7, 215u)
TILE_CLASS_IS(MapTile_IsTV, 216u)
TILE_CLASS_IS(MapTile_IsBookcaseA, 217u)
TILE_CLASS_IS(MapTile_IsBookcaseB, 218u)
TILE_CLASS_IS(MapTile_IsBookcaseC, 219u)
TILE_CLASS_IS(MapTile_IsBookcaseD, 220u)
TILE_CLASS_IS(MapTile_IsTrashCanA, 221u)
TILE_CLASS_IS(MapTile_IsTrashCanB, 222u)
TILE_CLASS_IS(MapTile_IsAssortmentA, 223u)
TILE_CLASS_IS(MapTile_IsAssortmentB, 224u)
TILE_CLASS_IS(MapTile_IsAssortmentC, 225u)
TILE_CLASS_IS(MapTile_IsVendingMachine, 226u)
TILE_CLASS_IS(MapTile_IsBlocksCycling, 8u, 9u, 190u, 191u, 15u)
TILE_CLASS_IS(TileExitBlockCheck_Up, 83u, 85u, 86u)
TILE_CLASS_IS(TileExitBlockCheck_Down, 84u, 87u, 88u)
TILE_CLASS_IS(TileExitBlockCheck_Left, 82u, 86u, 88u)
TILE_CLASS_IS(TileExitBlockCheck_Right, 81u, 85u, 87u)
#undef TILE_CLASS_IS

BOOL MapTile_IsSnow(u32 c) { return MapTile_IsSnow_(c) ? TRUE : FALSE; }

}  // namespace QZ_NS
