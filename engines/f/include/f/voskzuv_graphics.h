// The graphics every page of the creature index shares for the whole run:
// both screens' layers and a full-screen text window, one sprite list with
// its resource collections and text sprites, the creature sprites the 3D
// engine draws, the species label and the touch screen's selection cursor.
#pragma once
#include "base/qz_types.h"
#include "f/sprite_resource.h"
#include "f/window.h"

namespace QZ_NS {

struct BgConfig;
struct SoftwareSpriteManager;
struct Sprite;
struct SpriteList;
struct SysTask;
struct VARC;
struct VoskelSprite;
struct VoskelSpriteManager;
struct VoskzuvTextData;
struct VoskzuvTextManager;

enum : u32 { VOSKZUV_GRAPHICS_ARCHIVE = 69, VOSKZUV_CREATURE_SPRITES = 4 };

struct VoskzuvSpeciesLabel {
  Sprite *nameTag;
  Sprite *caughtIcon;
  VoskzuvTextData *text;
  SpriteResource *resources[4];
  s32 lastSpecies;
  s32 lastNumbering;
};

struct VoskzuvCursor {
  Sprite *corners[4];
  SpriteResource *resources[4];
  s32 x;
  s32 y;
  s32 width;
  s32 height;
  s32 fixedSize;
  s32 pulseCounter;
};

struct VoskzuvTransformation {
  s32 currentA;
  s32 currentB;
  s32 startA;
  s32 startB;
  s32 deltaA;
  s32 deltaB;
  s32 step;
  s32 steps;
};

struct VoskzuvCursorMove {
  VoskzuvCursor *cursor;
  VoskzuvTransformation position;
  VoskzuvTransformation size;
  s32 lastX;
  s32 lastY;
  s32 lastWidth;
  s32 lastHeight;
  s32 active;
};

struct VoskzuvGraphicData {
  BgConfig *bgConfig;
  Window window;
  SpriteRenderer renderer;
  SpriteList *spriteList;
  SpriteResourceCollection *resources[4];
  VoskzuvTextManager *textManager;
  VoskelSpriteManager *spriteManager;
  VoskelSprite *creatureSprites[VOSKZUV_CREATURE_SPRITES];
  SoftwareSpriteManager *softwareSprites;
  VoskzuvSpeciesLabel label;
  VoskzuvCursor cursor;
  VoskzuvCursorMove cursorMove;
  SysTask *pulseTask;
  SysTask *moveTask;
  VARC *archive;
};

void VoskzuvGraphics_Init(VoskzuvGraphicData *graphics, u32 heapId);
void VoskzuvGraphics_Free(VoskzuvGraphicData *graphics);
void VoskelGraphics_UpdateSprites(VoskzuvGraphicData *graphics);
void VoskelGraphics_UpdateCharAndPltt(VoskzuvGraphicData *graphics);

}  // namespace QZ_NS
