// The size page of an open index entry: its touch screen's two buttons
// choose the height or the weight comparison on the upper screen; the
// height comparison sets the creature's silhouette beside the trainer.
#pragma once
#include "base/qz_types.h"

#include "f/touch_screen.h"

namespace QZ_NS {

struct Sprite;
struct SpriteResource;
struct VoskzuvGraphicData;
struct VoskzuvScreen;
struct VoskzuvSortData;
struct VoskzuvTextData;

enum : u32 { SIZE_CHECK_BUTTONS = 2 };

struct SizeCheckSubData {
  u32 *request;
  u32 selected;
  VoskzuvSortData *sortData;
  VoskzuvScreen *tabBar;
};

struct SizeCheckSubState {
  SizeCheckSubData *data;
  TouchScreenActions *actions;
  TouchScreenHitTable hitTable[SIZE_CHECK_BUTTONS + 1];
  u32 buttonState[SIZE_CHECK_BUTTONS];
};

struct SizeCheckSubGraphics {
  Sprite *buttons[SIZE_CHECK_BUTTONS];
  VoskzuvTextData *labels[SIZE_CHECK_BUTTONS];
  SpriteResource *resources[4];
  s32 look[SIZE_CHECK_BUTTONS];
};

struct SizeCheckSubParts {
  VoskzuvGraphicData *graphics;
};

struct HeightCheckMainData {
  VoskzuvSortData *sortData;
  VoskzuvScreen *entryScreen;
};

struct HeightCheckMainGraphics {
  SpriteResource *resources[4];
  Sprite *trainer;
};

struct HeightCheckMainParts {
  VoskzuvGraphicData *graphics;
};

// The affine scale (256 natural) of a comparison value; a value of 0 or
// less, which would divide by nothing, draws at natural size.
s32 HeightCheckMain_Scale(s32 value);

}  // namespace QZ_NS
