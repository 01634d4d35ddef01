// The map attribute word of a tile (low 16 bits the class, high 16 the
// flags; -1 no terrain, class 255 invalid) and the questions asked of it.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

// Splits a tile's packed attribute word into class and flags and answers questions about either
// half. A position gives the tile's value through the mapper, GetTileClass and GetTileFlags take
// the halves out, and the predicates then test them. Two tables of four checks, picked by
// direction, serve movement, one for leaving a tile and one for entering the next.
struct FieldG3DMapper;

enum : u32 {
  // Compare the whole word with this before splitting it: its class half is 0xFFFF, not 255, and
  // its flag half has every flag set.
  TILE_NONE = 0xFFFFFFFF,
  TILE_CLASS_INVALID = 255,
  // Flag values apply to the high half after it is shifted down: the word 0x00060005 has class 5
  // and flags 6, water and encounter.
  TILE_FLAG_SOLID = 0x0001,
  TILE_FLAG_WATER = 0x0002,
  TILE_FLAG_ENCOUNTER = 0x0004,
  TILE_FLAG_FOOTPRINT = 0x0008,
  TILE_FLAG_GRASS = 0x0020,
  TILE_FLAG_REFLECT = 0x0040,
  TILE_FLAG_SHADOW = 0x0080,
  // None is 8, so a kind of 0 does not mean that there is no effect.
  ENCOUNTER_EFFECT_NONE = 8,
  TILE_BATTLE_TERRAIN_ENTRIES = 37,
  // The 37 pairs take 74 of these 76 bytes, so a search must be bounded by the entry count, not
  // the size.
  TILE_BATTLE_TERRAIN_SIZE = 76,
};

typedef BOOL (*TileBlockCheck)(u32 tileClass);

u32 GetTileTypeAtPos(FieldG3DMapper *mapper, const VEC_Vec *pos);
u16 GetTileClass(u32 attr);
u16 GetTileFlags(u32 attr);
BOOL MapTile_IsValid(u32 attr);
// Takes the whole word, while GetTileEncountType below takes the class alone. Both are u32, so the
// compiler cannot catch a mix-up.
BOOL MapTile_BlocksCollision(u32 attr);
u32 GetTileEncountType(u32 tileClass);
u32 MapTile_GetEncounterEffectKind(u32 attr);
BOOL CheckSurfBeginTiles(u32 standing, u32 target);

BOOL MapTile_IsReallyTallGrass(u32 c);
BOOL MapTile_IsReallyTallGrassSingleBtl(u32 c);
BOOL MapTile_IsReallyTallGrassDoubleBtl(u32 c);
BOOL MapTile_IsNormalTallGrassSingleBtl(u32 c);
BOOL MapTile_IsNormalTallGrassDoubleBtl(u32 c);
BOOL MapTile_IsTallGrassSingleBtl(u32 c);
BOOL MapTile_IsTallGrassDoubleBtl(u32 c);
BOOL MapTile_IsTallGrass(u32 c);
BOOL MapTile_IsGrassSingleB(u32 c);
BOOL MapTile_IsGrassDoubleB(u32 c);
BOOL MapTile_IsGrassSingleC(u32 c);
BOOL MapTile_IsGrassDoubleC(u32 c);
BOOL MapTile_IsLedgeU(u32 c);
BOOL MapTile_IsLedgeD(u32 c);
BOOL MapTile_IsLedgeL(u32 c);
BOOL MapTile_IsLedgeR(u32 c);
BOOL MapTile_IsQuicksand(u32 c);
BOOL MapTile_IsStrengthHole(u32 c);
BOOL MapTile_IsSurfEdge(u32 c);
BOOL IsTileSurfWater(u32 c);
BOOL IsTileWaterfall(u32 c);
BOOL MapTile_IsRippleWater(u32 c);
BOOL MapTile_IsSplashWater(u32 c);
BOOL MapTile_IsPuddle(u32 c);
BOOL MapTile_IsMud(u32 c);
BOOL MapTile_IsSwamp(u32 c);
BOOL IsTileSand(u32 c);
BOOL MapTile_IsDeepSand(u32 c);
BOOL MapTile_IsSandD(u32 c);
BOOL MapTile_IsAnySand(u32 c);
BOOL MapTile_IsSnow_(u32 c);
BOOL MapTile_IsSnow(u32 c);
BOOL MapTile_IsSnowNoCycling(u32 c);
BOOL MapTile_IsIce(u32 c);
BOOL IsTileSlidingIce(u32 c);
BOOL MapTile_IsMirrorFloor(u32 c);
BOOL MapTile_IsElectricField(u32 c);
BOOL MapTile_IsElectricRock(u32 c);
BOOL MapTile_IsNoRunning(u32 c);
BOOL MapTile_IsCatwalkBody_(u32 c);
BOOL MapTile_IsCatwalkEntryPoint(u32 c);
BOOL MapTile_IsReceptionCounter(u32 c);
BOOL MapTile_IsPC(u32 c);
BOOL MapTile_IsUnused0xD7(u32 c);
BOOL MapTile_IsTV(u32 c);
BOOL MapTile_IsBookcaseA(u32 c);
BOOL MapTile_IsBookcaseB(u32 c);
BOOL MapTile_IsBookcaseC(u32 c);
BOOL MapTile_IsBookcaseD(u32 c);
BOOL MapTile_IsTrashCanA(u32 c);
BOOL MapTile_IsTrashCanB(u32 c);
BOOL MapTile_IsAssortmentA(u32 c);
BOOL MapTile_IsAssortmentB(u32 c);
BOOL MapTile_IsAssortmentC(u32 c);
BOOL MapTile_IsVendingMachine(u32 c);
BOOL MapTile_IsBlocksCycling(u32 c);
// These four share the TileBlockCheck signature, so they can stand in the direction tables.
BOOL TileExitBlockCheck_Up(u32 c);
BOOL TileExitBlockCheck_Down(u32 c);
BOOL TileExitBlockCheck_Left(u32 c);
BOOL TileExitBlockCheck_Right(u32 c);

// By GridDir: may the actor leave its tile that way; may it enter the next.
extern TileBlockCheck TILE_EXIT_BLOCK_CHECKS[4];
extern TileBlockCheck TILE_ENTER_BLOCK_CHECKS[4];
// (tile class, battle terrain kind) pairs, from the ROM.
extern u8 TILE_BATTLE_TERRAIN_TABLE[TILE_BATTLE_TERRAIN_SIZE];
extern char map_tile_sFileName[32];

}  // namespace QZ_NS
