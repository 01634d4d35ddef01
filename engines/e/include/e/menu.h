// 2D menus: a fixed set of text items in columns and rows of a window, a
// cursor moved among them with the direction pad, A to choose and a key to
// cancel; and the standard yes/no menu in a framed window of its own.
#pragma once
#include "base/qz_types.h"

#include "e/bg_config.h"
#include "e/list_menu.h"
#include "e/list_menu_cursor.h"
#include "e/window.h"

namespace QZ_NS {

enum : u8 {
  MENU_NO_MOVE = 0,
  MENU_MOVED_UP = 1,
  MENU_MOVED_DOWN = 2,
  MENU_MOVED_LEFT = 3,
  MENU_MOVED_RIGHT = 4,
};

struct MenuTemplate {
  ListMenuItems *items;
  Window *window;
  u8 fontId;
  u8 columns;
  u8 rows;
  u8 rowGap : 4;
  u8 cursorKind : 2;  // 1: no cursor
  u8 wrap : 2;
};

struct Menu {
  MenuTemplate tmpl;
  ListMenuCursor *cursor;
  u32 cancelKeys;
  u8 selection;
  u8 maxItemWidth;
  u8 xOrigin;
  u8 yOrigin;
  u8 cursorWidth;
  u8 rowHeight;
  u8 lastMovement;
  u8 heapId;
};

Menu *Create2dMenu(const MenuTemplate *tmpl, u8 selection, u32 heapId);
Menu *Create2dMenuInternal(const MenuTemplate *tmpl, u8 xOrigin, u8 yOrigin, u8 selection, u32 heapId,
                           u32 cancelKeys);
Menu *Create2dMenuInternalEx(const MenuTemplate *tmpl, u8 xOrigin, u8 yOrigin, u8 selection, u32 heapId,
                             u32 cancelKeys);
s32 Handle2dMenuInput(Menu *menu);
u8 Get2dMenuSelection(Menu *menu);
void Delete2dMenu(Menu *menu, u8 *selection);
Menu *CreateYesNoMenu(BgConfig *bgConfig, const WindowTemplate *windowTemplate, u16 frameBaseTile, u8 framePalette,
                      u8 selection, u32 heapId);
Menu *Std_CreateYesNoMenu(BgConfig *bgConfig, const WindowTemplate *windowTemplate, u16 frameBaseTile,
                          u8 framePalette, u32 heapId);
s32 Handle2dMenuInput_DeleteOnFinish(Menu *menu, u32 heapId);
void Clear2dMenuWindowAndDelete(Menu *menu, u32 heapId);

} // namespace QZ_NS
