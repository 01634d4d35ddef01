// Touch-screen list menus: a column of large text buttons on a background
// layer, chosen by a touch or by a highlight moved with up and down and A,
// cancelled with B; the chosen button blinks before the choice is
// reported. And the record that remembers keys or touch.
#pragma once
#include "base/qz_types.h"

#include "g2d/g2d_data.h"

#include "e/bg_config.h"
#include "e/list_menu.h"
#include "e/palette.h"
#include "e/touchscreen_hitbox.h"
#include "e/window.h"

namespace QZ_NS {

enum : u32 {
  TOUCH_MENU_CREATED = 0,
  TOUCH_MENU_MOVED = 1,
  TOUCH_MENU_CHOSEN = 2,
  TOUCH_MENU_CANCELLED = 3,
};

typedef u32 MenuInputStateMgr;
u32 MenuInputStateMgr_GetState(const MenuInputStateMgr *record);
void MenuInputStateMgr_SetState(MenuInputStateMgr *record, u32 state);

struct TouchscreenListMenuSpawner {
  u32 heapId;
  G2dCharacterData *chars;
  G2dPaletteData *palette;
  void *charsFile;
  void *paletteFile;
  PaletteData *paletteData;
};

struct TouchscreenListMenuTemplate {
  u8 flags;  // bit 0 wrap; higher bits: centred texts
  u8 textMargin;
  u8 bgLayer;
  u8 palette;
  u16 windowBaseTile;
  u16 frameBaseTile;
  ListMenuItems *items;
  BgConfig *bgConfig;
  u8 count;
};

struct SysTask;
struct TouchscreenListMenu;
typedef void (*TouchscreenListMenuCallback)(TouchscreenListMenu *menu, u8 cursor, void *userData, u32 event);

struct TouchscreenListMenu {
  TouchscreenListMenuSpawner *spawner;
  TouchscreenListMenuTemplate tmpl;
  Window *windows;
  TouchscreenHitbox *hitboxes;
  u8 cursor;
  u8 state;
  u8 width;
  u8 inputFlags;  // bit 0 silent, bits 1-7 the last input was a touch
  u8 x, y;
  u8 chosen;
  u8 blinkCounter;
  u32 heapId;
  TouchscreenListMenuCallback callback;
  void *userData;
  SysTask *transfer;  // the graphics' upload while it waits for the V-wait
};

TouchscreenListMenuSpawner *TouchscreenListMenuSpawner_Create(u32 heapId, PaletteData *paletteData);
void TouchscreenListMenuSpawner_Destroy(TouchscreenListMenuSpawner *spawner);
TouchscreenListMenu *TouchscreenListMenu_Create(TouchscreenListMenuSpawner *spawner,
                                                const TouchscreenListMenuTemplate *tmpl, u8 lastInputWasTouch, u8 x,
                                                u8 y, u8 width, u8 initialCursor);
TouchscreenListMenu *TouchscreenListMenu_CreateWithAlignment(TouchscreenListMenuSpawner *spawner,
                                                             const TouchscreenListMenuTemplate *tmpl,
                                                             u8 lastInputWasTouch, u8 x, u8 y, u8 width,
                                                             u8 initialCursor, u32 alignment);
TouchscreenListMenu *TouchscreenListMenu_CreateWithCallback(TouchscreenListMenuSpawner *spawner,
                                                            const TouchscreenListMenuTemplate *tmpl,
                                                            u8 lastInputWasTouch, u8 x, u8 y, u8 width,
                                                            u8 initialCursor, TouchscreenListMenuCallback callback,
                                                            void *userData, BOOL silent);
s32 TouchscreenListMenu_HandleInput(TouchscreenListMenu *menu);
u32 TouchscreenListMenu_WasLastInputTouch(TouchscreenListMenu *menu);
void TouchscreenListMenu_DestroyButtons(TouchscreenListMenu *menu);
void TouchscreenListMenu_Destroy(TouchscreenListMenu *menu);

} // namespace QZ_NS
