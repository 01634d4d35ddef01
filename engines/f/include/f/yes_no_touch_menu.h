// The touch screen's big yes and no buttons: drawn in tiles on a layer,
// each with a four-frame press animation, answered by touching one.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

#include "f/services.h"
#include "f/touch_screen.h"

namespace QZ_NS {

struct BgConfig;

enum : u32 {
  TOUCH_MENU_WAITING = 0,
  TOUCH_MENU_YES = 1,
  TOUCH_MENU_NO = 2,
  TOUCH_MENU_YES_INSTANT = 3,
  TOUCH_MENU_NO_INSTANT = 4,
  TOUCH_MENU_NOTHING_SELECTED = 3,
  TOUCH_MENU_FRAMES = 4,
};

struct YesNoTouchMenuTemplate {
  BgConfig *bgConfig;
  u32 bgLayer;
  u32 tileOffset;
  u32 plttOffset;
  u8 x;
  u8 y;
};

struct YesNoTouchMenuButton {
  BgConfig *bgConfig;
  u32 bgLayer;
  void *screenData[TOUCH_MENU_FRAMES];
  u16 *screens[TOUCH_MENU_FRAMES];  // each frame's tilemap entries
  u8 width, height;                 // in tiles, of the first frame
  const FX_fx32 *thresholds;
  u32 frameCount;
  FX_fx32 timer;
  u8 x, y;
  u8 shownFrame;
};

struct YesNoTouchMenu {
  TouchScreenActions *touch;
  TouchScreenHitTable hitTable[2];
  YesNoTouchMenuButton buttons[2];
  BgConfig *bgConfig;
  u32 bgLayer;
  u32 heapID;
  FX_fx32 thresholds[TOUCH_MENU_FRAMES];
  u8 x, y;
  u8 selected;
  u8 state : 4;
  u8 lastEvent : 4;
};

YesNoTouchMenu *YesNoTouchMenu_New(u32 heapID);
void YesNoTouchMenu_InitWithParams(YesNoTouchMenu *menu, const YesNoTouchMenuTemplate *params);
u32 YesNoTouchMenu_ProcessInput(YesNoTouchMenu *menu);
u32 YesNoTouchMenu_ProcessInputInstant(YesNoTouchMenu *menu);
void YesNoTouchMenu_Reset(YesNoTouchMenu *menu);
void YesNoTouchMenu_Free(YesNoTouchMenu *menu);

} // namespace QZ_NS
