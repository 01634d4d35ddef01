// List menus: a scrolling column of labelled entries in a window with a
// cursor, header rows that can't be chosen, and paging by left/right or
// L/R; entries are printed at once and the cursor is the coloured arrow.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ColoredArrow;
struct ListMenu;
struct StringList;
struct Window;

enum : s32 {
  LIST_NOTHING_CHOSEN = -1,
  LIST_CANCEL = -2,
  LIST_HEADER = -3,
};

enum : u8 {
  LIST_ACTION_NONE = 0,
  LIST_ACTION_UP = 1,
  LIST_ACTION_DOWN = 2,
  LIST_ACTION_PAGE_UP = 3,
  LIST_ACTION_PAGE_DOWN = 4,
  PAGER_MODE_NONE = 0,
  PAGER_MODE_LEFT_RIGHT = 1,
  PAGER_MODE_SHOULDER = 2,
};

enum : u8 {
  LIST_MENU_CURSOR_CALLBACK = 0,
  LIST_MENU_PRINT_CALLBACK = 1,
  LIST_MENU_COUNT = 2,
  LIST_MENU_MAX_DISPLAY = 3,
  LIST_MENU_HEADER_X = 5,
  LIST_MENU_TEXT_X = 6,
  LIST_MENU_CURSOR_X = 7,
  LIST_MENU_Y_OFFSET = 8,
  LIST_MENU_ROW_HEIGHT = 9,
  LIST_MENU_FG_COLOR = 10,
  LIST_MENU_BG_COLOR = 11,
  LIST_MENU_SHADOW_COLOR = 12,
  LIST_MENU_LETTER_SPACING = 13,
  LIST_MENU_LINE_SPACING = 14,
  LIST_MENU_PAGER_MODE = 15,
  LIST_MENU_FONT = 16,
  LIST_MENU_CURSOR_TYPE = 17,
  LIST_MENU_WINDOW = 18,
  LIST_MENU_PARENT = 19,
};

typedef void (*ListMenuCursorCallback)(ListMenu *menu, u32 index, u8 onInit);
typedef void (*ListMenuPrintCallback)(ListMenu *menu, u32 index, u8 y);

struct ListMenuTemplate {
  StringList *choices;
  ListMenuCursorCallback cursorCallback;
  ListMenuPrintCallback printCallback;
  Window *window;
  u16 count;
  u16 maxDisplay;
  u8 headerXOffset;
  u8 textXOffset;
  u8 cursorXOffset;
  u32 yOffset : 4;
  u32 textColorFg : 4;
  u32 textColorBg : 4;
  u32 textColorShadow : 4;
  u32 letterSpacing : 3;
  u32 lineSpacing : 4;
  u32 unused : 1;
  u32 pagerMode : 2;
  u32 fontID : 6;
  u32 cursorType : 1;
  void *parent;
};

struct ListMenu {
  ListMenuTemplate listTemplate;
  u32 altTextColorFg : 4;
  u32 altTextColorBg : 4;
  u32 altTextColorShadow : 4;
  u32 altLetterSpacing : 6;
  u32 altFontID : 7;
  u32 useAltColors : 1;
  ColoredArrow *cursor;
  u16 listPos;
  u16 cursorPos;
  u8 unk[3];
  u8 lastAction;
  u8 heapID;
};

// A list's template values as the ROM's tables keep them, besides those
// a screen sets itself (choices, callbacks, window, count, parent, text x).
struct ListMenuTemplateValues {
  u16 maxDisplay;
  u8 headerXOffset;
  u8 cursorXOffset;
  u8 yOffset;
  u8 textColorFg;
  u8 textColorBg;
  u8 textColorShadow;
  u8 letterSpacing;
  u8 lineSpacing;
  u8 pagerMode;
  u8 fontID;
  u8 cursorType;
  u8 unused;
};
static_assert(sizeof(ListMenuTemplateValues) == 14, "the list template's values");
// A template with those values, each cut to its field.
ListMenuTemplate ListMenu_TemplateFromValues(const ListMenuTemplateValues *values);

ListMenu *ListMenu_New(const ListMenuTemplate *listTemplate, u16 listPos, u16 cursorPos, u8 heapID);
void ListMenu_Free(ListMenu *menu, u16 *outListPos, u16 *outCursorPos);
s32 ListMenu_ProcessInput(ListMenu *menu);
void ListMenu_Draw(ListMenu *menu);
void ListMenu_SetTextColors(ListMenu *menu, u8 fg, u8 bg, u8 shadow);
void ListMenu_SetAltTextColors(ListMenu *menu, u8 fg, u8 bg, u8 shadow);
s32 ListMenu_TestInput(ListMenu *menu, const ListMenuTemplate *listTemplate, u16 listPos, u16 cursorPos, u16 updateCursor,
                       u16 input, u16 *outListPos, u16 *outCursorPos);
void ListMenu_CalcTrueCursorPos(const ListMenu *menu, u16 *out);
void ListMenu_GetListAndCursorPos(const ListMenu *menu, u16 *outListPos, u16 *outCursorPos);
u8 ListMenu_GetLastAction(const ListMenu *menu);
s32 ListMenu_GetIndexOfChoice(const ListMenu *menu, u32 entry);
void ListMenu_SetChoices(ListMenu *menu, StringList *choices);
intptr_t ListMenu_GetAttribute(const ListMenu *menu, u8 attribute);

} // namespace QZ_NS
