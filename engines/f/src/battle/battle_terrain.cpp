/*
 * Loads the graphics of one side's battle terrain and keeps the sprite drawn from them.
 * Terrain_Init records the battle, side and kind, then loads the resources and makes the sprite,
 * and Terrain_Destroy undoes this in reverse. Tables filled from the ROM turn the kind, the side
 * and the time of day into archive members, while fixed ids per side name the loaded resources so
 * that they can be unloaded later. The palette is the exception, as both sides use one id for it.
 */
#include "f/battle_terrain.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_proxy.h"
#include "host/asset.h"

#include "f/battle_sprites.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/sprite_system.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

constexpr u32 TERRAIN_ARCHIVE = 27;
constexpr s32 TERRAIN_PALETTE = 20009;
// Counted in colours: 112 is 7 times 16, and 32 bytes are sixteen two-byte colours, so the copy
// fills entries 112 to 127.
constexpr u32 TERRAIN_BG_COLOUR = 112;
constexpr u32 PALETTE_BYTES = 32;

// By side: the character id, the cell and animation members and their id.
struct SideResources {
  s32 chars;
  u32 cellMember, animMember;
  s32 cellAnim;
};
// Row 0 is the player's side and row 1 the enemy's. Cells and animations can share an id because
// they are loaded and unloaded through separate calls.
constexpr SideResources kSides[2] = {{20013, 128, 129, 20005}, {20014, 131, 132, 20006}};

}  // namespace

// Filled from the ROM.
QZ_MACHDATA static u16 sTerrainSpriteSource_PlayerSide[TERRAIN_KINDS];
QZ_ASSET(QZ_GAME_CODE, "battle_terrain_sTerrainSpriteSource_PlayerSide", sTerrainSpriteSource_PlayerSide, "u16")
QZ_MACHDATA static u16 sTerrainSpriteSource_EnemySide[TERRAIN_KINDS];
QZ_ASSET(QZ_GAME_CODE, "battle_terrain_sTerrainSpriteSource_EnemySide", sTerrainSpriteSource_EnemySide, "u16")
QZ_MACHDATA static u16 sTerrainPaletteSource[TERRAIN_KINDS][TERRAIN_TIME_OFFSETS];
// Indexed by terrain kind, then by time offset. The side plays no part, unlike in the two
// character tables.
QZ_ASSET(QZ_GAME_CODE, "battle_terrain_sTerrainPaletteSource", sTerrainPaletteSource, "u16*3")
QZ_MACHDATA static SpriteTemplate sTerrainSpriteTemplates[2];
QZ_ASSET(QZ_GAME_CODE, "battle_terrain_sTerrainSpriteTemplates", sTerrainSpriteTemplates, "s16*3,u16,s32*11")

namespace {

const SideResources &Side(const Terrain *t) { return kSides[t->side & 1]; }

}  // namespace

// The record is wiped first, so whatever it held before is forgotten without being freed. An
// unknown kind falls back to 0 after the assert, which keeps the table lookups in range.
void Terrain_Init(Terrain *terrain, BattleSystem *battleSys, u8 side, u8 kind) {
  std::memset(terrain, 0, sizeof *terrain);
  if (kind >= TERRAIN_KINDS) {
    ErrorHandling_AssertFail();
    kind = 0;
  }
  terrain->battleSys = battleSys;
  terrain->side = side & 1;
  terrain->terrain = kind;
  // Loading reads the battle, side and kind set just above, and the sprite needs the loaded
  // resources, so this order matters.
  Terrain_LoadResources(terrain);
  Terrain_CreateSprite(terrain);
}

void Terrain_Destroy(Terrain *terrain) {
  // The sprite goes before the resources it draws from. Wiping the record afterwards leaves the
  // sprite and battle pointers null, so a second call finds nothing to release.
  Terrain_DeleteSprite(terrain);
  Terrain_UnloadResources(terrain);
  std::memset(terrain, 0, sizeof *terrain);
}

void Terrain_SetVisibility(Terrain *terrain, BOOL visible) {
  if (terrain && terrain->sprite) ManagedSprite_SetDrawFlag(terrain->sprite, visible);
}

void Terrain_LoadResources(Terrain *terrain) {
  auto *system = (SpriteSystem *)BattleSystem_GetSpriteSystem(terrain->battleSys);
  SpriteManager *manager = BattleSystem_GetSpriteManager(terrain->battleSys);
  auto *palettes = (PaletteData *)BattleSystem_GetPaletteData(terrain->battleSys);
  // Without a sprite system or manager nothing is loaded, and Terrain_CreateSprite stops on the
  // same test.
  if (!system || !manager) return;
  VARC *archive = VARC_ctor(TERRAIN_ARCHIVE, HEAP_BATTLE);
  if (!archive) return;
  u32 time = BattleSystem_GetBackgroundTimeOffset(terrain->battleSys);
  // A time offset outside the table uses the first column.
  if (time >= TERRAIN_TIME_OFFSETS) time = 0;
  const SideResources &side = Side(terrain);
  const u16 chars = terrain->side ? sTerrainSpriteSource_EnemySide[terrain->terrain]
                                  : sTerrainSpriteSource_PlayerSide[terrain->terrain];
  const u16 palette = sTerrainPaletteSource[terrain->terrain][time];
  SpriteSystem_LoadCharResObjFromOpenVarc(system, manager, archive, chars, TRUE, G2D_VRAM_TYPE_2DMAIN, side.chars);
  SpriteSystem_LoadPaletteBufferFromOpenVarc(palettes, PLTTBUF_MAIN_OBJ, system, manager, archive, palette, FALSE, 1,
                                             G2D_VRAM_TYPE_2DMAIN, TERRAIN_PALETTE);
  // The background's copy, which the baking of the patches adds 112 to
  // every pixel for.
  if (palettes)
    PaletteData_LoadBufferFromFileStart(palettes, TERRAIN_ARCHIVE, palette, HEAP_BATTLE, PLTTBUF_MAIN_BG, PALETTE_BYTES,
                                        TERRAIN_BG_COLOUR);
  SpriteSystem_LoadCellResObjFromOpenVarc(system, manager, archive, side.cellMember, TRUE, side.cellAnim);
  SpriteSystem_LoadAnimResObjFromOpenVarc(system, manager, archive, side.animMember, TRUE, side.cellAnim);
  VARC_dtor(archive);
}

void Terrain_CreateSprite(Terrain *terrain) {
  auto *system = (SpriteSystem *)BattleSystem_GetSpriteSystem(terrain->battleSys);
  SpriteManager *manager = BattleSystem_GetSpriteManager(terrain->battleSys);
  if (!system || !manager) return;
  // The template is picked by side. The result may be null, so the sprite pointer is tested before
  // each use.
  terrain->sprite = KeepMadeSprite(SpriteSystem_NewSprite(system, manager, &sTerrainSpriteTemplates[terrain->side & 1]));
  if (terrain->sprite) ManagedSprite_TickFrame(terrain->sprite);
}

void Terrain_DeleteSprite(Terrain *terrain) {
  if (!terrain->sprite) return;
  Sprite_DeleteAndFreeResources(terrain->sprite);
  // Clearing the pointer makes later calls to hide or delete the sprite do nothing.
  terrain->sprite = nullptr;
}

void Terrain_UnloadResources(Terrain *terrain) {
  // A wiped record has no battle, which ends the call here.
  SpriteManager *manager = terrain->battleSys ? BattleSystem_GetSpriteManager(terrain->battleSys) : nullptr;
  if (!manager) return;
  const SideResources &side = Side(terrain);
  SpriteManager_UnloadCharObjById(manager, side.chars);
  SpriteManager_UnloadPlttObjById(manager, TERRAIN_PALETTE);
  SpriteManager_UnloadCellObjById(manager, side.cellAnim);
  SpriteManager_UnloadAnimObjById(manager, side.cellAnim);
}

}  // namespace QZ_NS
