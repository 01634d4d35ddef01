// The touch screen of an index entry's area page: a selector dragged with
// the stylus, or moved by Left and Right, picks the time of day the page
// shows; the background's time colour passes through two shades.
#pragma once
#include "base/qz_types.h"

#include "f/touch_screen.h"
#include "g2d/g2d_data.h"

namespace QZ_NS {

struct Sprite;
struct SpriteResource;
struct VoskzuvGraphicData;
struct VoskzuvScreen;
struct VoskzuvSortData;

enum : s32 {
  AREA_SELECTOR_RADIUS = 32,
  AREA_SELECTOR_LEFT = 24,
  AREA_SELECTOR_RIGHT = 246,
  AREA_SELECTOR_TOP = 64,
  AREA_SELECTOR_FLOOR = 132,  // the drag area's bottom in the middle; 48 lower at the sides
  AREA_TIME_WIDTH = 85,       // pixels of x a time of day takes
};

struct VoskzuvAreaSubData {
  VoskzuvScreen *areaScreen;
  VoskzuvSortData *sort;
  VoskzuvScreen *tabs;
};

struct VoskzuvAreaSelector {
  s32 x;
  s32 y;
  s32 grabDX;  // touch point less the position when the drag began
  s32 grabDY;
  TouchScreenActions *actions;
  TouchScreenHitTable hitCircle[2];  // follows the selector
  VoskzuvAreaSubData *data;          // with this record, the touch callback's context
  s32 dragging;
  s32 snapped;  // keys put the selector on a fixed place this frame
};

struct VoskzuvAreaSubDisplay {
  Sprite *selector;
  SpriteResource *resources[4];  // characters, none (the tabs' palette), cells, animations
  void *paletteFile;
  s32 previousTime;
  s32 shownTime;
  G2dPaletteData *palette;
  s32 paletteStep;  // 0-2
};

struct VoskzuvAreaSubParts {
  VoskzuvGraphicData *graphics;
};

}  // namespace QZ_NS
