// The description page of an open creature index entry (its upper screen):
// the record the entry's frame and the page's touch screen write.
#pragma once
#include "base/qz_types.h"
#include "f/voskzuv_graphics.h"

namespace QZ_NS {

struct Sprite;
struct SpriteResource;
struct VoskzuvGraphicData;
struct VoskzuvScreen;
struct VoskzuvSortData;
struct VoskzuvTextData;
struct VoskzuvTextManager;
struct Window;

// How the description leaves and enters: slide and fade, fade, slide.
enum : s32 { INFO_SLIDE_AND_FADE = 0, INFO_FADE = 1, INFO_SLIDE = 2 };

struct InfoMainData {
  VoskzuvSortData *sortData;
  s32 targetX;
  s32 targetY;
  VoskzuvScreen *entryScreen;
  s32 animationMode;
  s32 entryOffset;
  s32 playCry;
};

// The foreign-language description: the same motion, and the language
// whose texts it shows.
struct InfoMainForeignData {
  InfoMainData info;
  s32 language;
};

struct InfoMainParts {
  VoskzuvGraphicData *graphics;
};

struct InfoMainGraphics {
  Sprite *footprint;
  Sprite *typeIcons[2];
  Sprite *categoryBox;
  VoskzuvTextData *categoryLabel;
  SpriteResource *typeResources[4];
  SpriteResource *footprintResources[4];
  VoskzuvTransformation spriteMove;
  VoskzuvTransformation labelMove;
  s32 mode;
  s32 leaving;
};

BOOL InfoMain_SetEntryOffset(InfoMainData *data, s32 offset);
BOOL InfoMain_SetDisplayPosition(InfoMainData *data, s32 value);
void InfoMain_RenderHeightWeightEntry(Window *window, u32 species, u32 heapId, s32 entryOffset, u32 colour);
Window *InfoMain_CreateCategoryWindow(VoskzuvTextManager *textManager, u32 species, u32 heapId);
u32 VoskzuvGraphics_GetAnimIDfromType(u32 type);

}  // namespace QZ_NS
