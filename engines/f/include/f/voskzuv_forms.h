// The forms page of an open index entry: the seen forms (or genders) of
// the species, front and back in two frames with a caption, the next one
// sliding in from the left at each press of its touch screen's button.
#pragma once
#include "base/qz_types.h"

#include "f/touch_screen.h"
#include "f/voskzuv_graphics.h"

namespace QZ_NS {

struct G2dPaletteData;
struct Sprite;
struct SpriteResource;
struct VoskzuvScreen;
struct VoskzuvSortData;
struct VoskzuvTextData;

enum : u32 { FORM_POSITIONS = 4 };

struct FormMainData {
  u32 *request;
  VoskzuvSortData *sortData;
  VoskzuvScreen *entryScreen;
  s32 category;
  s32 formCount;
  s32 formIndex;
};

struct FormMainGraphics {
  VoskzuvGraphicData *graphics;
  s32 busy;
  s32 nextReady;
};

struct FormMainDisplay {
  Sprite *frames[FORM_POSITIONS];
  SpriteResource *resources[4];
  VoskzuvTextData *captions[2];
  VoskzuvTransformation slides[FORM_POSITIONS];
  s32 creatureOffset[FORM_POSITIONS];
  s32 side;
  Sprite *arrow;
  s32 arrowCountdown;
  s32 arrowCounting;
  s32 category;
  s32 shownIndex;
  s32 step;
  s32 leaving;
};

struct FormSubData {
  u32 *request;
  VoskzuvSortData *sortData;
  VoskzuvScreen *tabBar;
  VoskzuvScreen *formsPage;
};

struct FormSubButton {
  TouchScreenActions *actions;
  TouchScreenHitTable hitTable[2];
  FormSubData *data;
  s32 buttonState;
  s32 activate;
};

struct FormSubDisplay {
  Sprite *button;
  VoskzuvTextData *label;
  SpriteResource *resources[4];
  s32 look;
};

struct FormSubParts {
  VoskzuvGraphicData *graphics;
};

// How a species' variants are shown: 0 both genders seen, 1 male, 2
// female, 3 genderless, 4-12 the nine species with forms.
s32 FormMain_Category(const VoskzuvSortData *sort, u32 species);
// Asks for the variant `step` on (wrapping); refused during a slide. 1
// when the variant changed.
s32 FormMain_NextForm(VoskzuvScreen *screen, s32 step);

}  // namespace QZ_NS
