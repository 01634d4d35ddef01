// The touch screen of an open entry's description page: its buttons'
// states, the language shown and the languages met.
#pragma once
#include "base/qz_types.h"

#include "f/touch_screen.h"

namespace QZ_NS {

struct InfoMainData;
struct Sprite;
struct SpriteResource;
struct VoskzuvGraphicData;
struct VoskzuvScreen;
struct VoskzuvSortData;
struct VoskzuvTextData;

enum : u32 { INFO_SUB_BUTTONS = 8 };

struct InfoSubData {
  u32 *request;
  VoskzuvSortData *sortData;
  InfoMainData *infoData;
  VoskzuvScreen *foreignInfo;
  VoskzuvScreen *tabBar;
};

struct InfoSubState {
  InfoSubData *data;
  TouchScreenActions *actions;
  TouchScreenHitTable hitTable[INFO_SUB_BUTTONS + 1];
  s32 shownLanguage;
  s32 buttonState[INFO_SUB_BUTTONS];
  s32 direction;
  s32 languageMask;
};

struct InfoSubGraphics {
  Sprite *buttons[INFO_SUB_BUTTONS];
  Sprite *arrows[2];
  SpriteResource *bigResources[4];
  SpriteResource *smallResources[4];
  VoskzuvTextData *labels[2];
  s32 appliedMask;
  s32 band[2];
};

struct InfoSubParts {
  VoskzuvGraphicData *graphics;
};

}  // namespace QZ_NS
