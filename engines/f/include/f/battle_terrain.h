// The ground patch under each side's battlers: one sprite a side, its
// graphics by the battle's terrain and its palette also by the time of
// day.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleSystem;
struct ManagedSprite;

enum : u32 { TERRAIN_KINDS = 24, TERRAIN_TIME_OFFSETS = 3 };

struct Terrain {
  ManagedSprite *sprite;  // none when not shown
  BattleSystem *battleSys;
  u8 side;                // 0 the player's, 1 the enemy's
  u8 terrain;
};

// Clears the record, keeps the values (a kind past the last is kind 0),
// loads the side's graphics and makes the sprite.
void Terrain_Init(Terrain *terrain, BattleSystem *battleSys, u8 side, u8 kind);
void Terrain_Destroy(Terrain *terrain);
void Terrain_SetVisibility(Terrain *terrain, BOOL visible);
void Terrain_LoadResources(Terrain *terrain);
void Terrain_CreateSprite(Terrain *terrain);
void Terrain_DeleteSprite(Terrain *terrain);
void Terrain_UnloadResources(Terrain *terrain);

}  // namespace QZ_NS
