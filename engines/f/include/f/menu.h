// Choice menus: a fixed grid of labels in a window, moved on new presses,
// chosen with A and cancelled with a key set, with their own sounds; the
// standard yes/no box; and navigation over a caller's grid of cursor
// positions.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// A caller describes a grid in a MenuTemplate, gets a Menu from one of the creating functions,
// feeds it input each step through a process call and ends it with a freeing call. The yes/no
// makers build the same Menu type, while the GridMenuCursor functions need no Menu and work on the
// caller's table.
struct BgConfig;
struct ColoredArrow;
struct StringList;
struct Window;
struct WindowTemplate;

// These share the s32 result with the values of chosen entries, so an entry whose own value is -1
// or -2 can't be told from no choice or a cancel.
enum : s32 {
  MENU_NOTHING_CHOSEN = -1,
  MENU_CANCELED = -2,
  MENU_HEADER = -3,
};

enum : u8 {
  MENU_ACTION_NONE = 0,
  MENU_ACTION_UP = 1,
  MENU_ACTION_DOWN = 2,
  MENU_ACTION_LEFT = 3,
  MENU_ACTION_RIGHT = 4,
};

// Not interchangeable with the actions above: 2 is up here but down there.
enum : u32 {
  MENU_INPUT_CHOOSE = 0,
  MENU_INPUT_CANCEL = 1,
  MENU_INPUT_UP = 2,
  MENU_INPUT_DOWN = 3,
  MENU_INPUT_LEFT = 4,
  MENU_INPUT_RIGHT = 5,
};

struct MenuTemplate {
  StringList *choices;
  Window *window;
  u8 fontID;
  u8 xSize;  // columns
  u8 ySize;  // rows
  // Four bits hold 0 to 15, so a spacing of 16 would be stored as 0.
  u8 lineSpacing : 4;
  u8 suppressCursor : 2;  // 1: the menu draws no cursor
  u8 loopAround : 2;
};

struct Menu {
  // Held by value, but its choices and window are still pointers, so both must outlive the menu's
  // use of them.
  MenuTemplate menuTemplate;
  ColoredArrow *cursor;
  u32 cancelKeys;
  // One byte indexes the whole grid: 4 columns by 5 rows use 0 to 19, and more than 256 cells
  // can't be told apart.
  u8 cursorPos;
  u8 width;
  u8 xOffset;
  u8 yOffset;
  u8 columnUnit;
  u8 rowHeight;
  u8 lastAction;
  u8 heapID;
};

struct GridMenuCursorPosition {
  u8 firstX, firstY, secondX, secondY;
  u8 up, down, left, right;
};

Menu *Menu_New(const MenuTemplate *menuTemplate, u8 x, u8 y, u8 cursorPos, u8 heapID, u32 cancelKeys);
Menu *Menu_NewAndCopyToVRAM(const MenuTemplate *menuTemplate, u8 x, u8 y, u8 cursorPos, u8 heapID, u32 cancelKeys);
Menu *Menu_NewSimple(const MenuTemplate *menuTemplate, u8 cursorPos, u8 heapID);
void Menu_Free(Menu *menu, u8 *outCursorPos);
s32 Menu_ProcessInput(Menu *menu);
s32 Menu_ProcessInputWithSound(Menu *menu, u16 sound);
s32 Menu_ProcessExternalInput(Menu *menu, u32 input);
u8 Menu_GetCursorPos(const Menu *menu);
u8 Menu_GetLastAction(const Menu *menu);
Menu *Menu_MakeYesNoChoice(BgConfig *bgConfig, const WindowTemplate *windowTemplate, u16 frameTile, u8 framePalette,
                           u32 heapID);
Menu *Menu_MakeYesNoChoiceWithCursorAt(BgConfig *bgConfig, const WindowTemplate *windowTemplate, u16 frameTile,
                                       u8 framePalette, u8 cursorPos, u32 heapID);
s32 Menu_ProcessInputAndHandleExit(Menu *menu, u32 heapID);
s32 Menu_ProcessExternalInputAndHandleExit(Menu *menu, u32 input, u32 heapID);
void Menu_DestroyForExit(Menu *menu, u32 heapID);
void Window_DrawMenuCursor(Window *window, u32 x, u32 y);

void GridMenuCursor_GetFirstCoords(const GridMenuCursorPosition *position, u8 *x, u8 *y);
void GridMenuCursor_GetSecondCoords(const GridMenuCursorPosition *position, u8 *x, u8 *y);
u8 GridMenuCursor_CheckNavigation(const GridMenuCursorPosition *table, u8 *firstX, u8 *firstY, u8 *secondX,
                                  u8 *secondY, u8 current, u8 direction);

} // namespace QZ_NS
