// The catch registration screen: the index entry of a newly caught species
// that the battle shows on its upper screen, built in the battle's own
// display set-up, created, polled, driven out and freed by the battle.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"

#include "f/sprite_resource.h"
#include "f/voskzuv_graphics.h"
#include "f/window.h"

namespace QZ_NS {

struct BgConfig;
struct PaletteData;
struct Sprite;
struct SpriteList;
struct SpriteResource;
struct SpriteResourceCollection;
struct SysTask;
struct VoskelSprite;
struct VoskelSpriteManager;
struct VoskzuvTextData;
struct VoskzuvTextManager;
struct Voskel;

enum : u32 {
  VOSKZUV_CATCH_ENTRY_SPRITES = 32,
  VOSKZUV_CATCH_ENTRY_RESOURCES = 8,
  VOSKZUV_CATCH_ENTRY_TEXTS = 3,
  VOSKZUV_CATCH_ENTRY_DONE = 4,
};

struct VoskzuvCatchEntryArgs {
  BgConfig *bgConfig;
  PaletteData *paletteData;
  VoskelSpriteManager *spriteManager;
  s32 heapId;
  Voskel *creature;
  s32 nationalIndex;
};

// The background's first palette line between two files' lines.
struct VoskzuvCatchPaletteCycle {
  void *files[2];
  G2dPaletteData *lines[2];
  s32 count;
  s32 durations[2];
  s32 index;
};

struct VoskzuvCatchEntry {
  BgConfig *bgConfig;
  Window window;
  PaletteData *paletteData;
  VoskelSprite *sprite;
  SpriteRenderer renderer;
  SpriteList *spriteList;
  SpriteResourceCollection *resources[4];
  VoskzuvTextManager *textManager;
  VoskzuvSpeciesLabel speciesLabel;
  Sprite *footprint;
  SpriteResource *footprintResources[4];
  Sprite *category;
  VoskzuvTextData *categoryText;
  Sprite *typeIcons[2];
  SpriteResource *typeResources[4];
  s32 state;
  s32 species;
  SysTask *task;
  VoskzuvCatchPaletteCycle cycle;
  s32 cycleOn;
  s32 heapId;
};

VoskzuvCatchEntry *VoskzuvCatchEntry_New(const VoskzuvCatchEntryArgs *args);
// 1 once the screen has faded in and the cry has ended.
BOOL VoskzuvCatchEntry_IsDone(const VoskzuvCatchEntry *entry);
void VoskzuvCatchEntry_SetPaletteCycle(VoskzuvCatchEntry *entry, s32 flag);
VoskelSprite *VoskzuvCatchEntry_GetSprite(VoskzuvCatchEntry *entry);
void VoskzuvCatchEntry_Free(VoskzuvCatchEntry *entry);

}  // namespace QZ_NS
