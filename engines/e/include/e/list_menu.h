// List menus: a window of text rows, a few at a time, with a cursor moved
// by the direction pad; the list scrolls past the window's middle, pages
// with left and right or L and R, passes over header rows and answers the
// chosen value on A or a cancel on B. And the item arrays they show.
#pragma once
#include "base/qz_types.h"

#include "e/list_menu_cursor.h"
#include "e/msg_data.h"
#include "e/string_util.h"
#include "e/window.h"

namespace QZ_NS {

enum : s32 {
  LIST_NOTHING_CHOSEN = -1,
  LIST_CANCEL = -2,
  LIST_HEADER = -3,
};

enum : u8 {
  LIST_NO_MOVE = 0,
  LIST_MOVED_UP = 1,
  LIST_MOVED_DOWN = 2,
  LIST_PAGED_UP = 3,
  LIST_PAGED_DOWN = 4,
};

// One item; an array ends at a record whose text is all ones and whose
// value is the array's heap id. A null text is a free record.
struct ListMenuItem {
  String *text;
  s32 value;
};
typedef ListMenuItem ListMenuItems;

struct ListMenu;
typedef void (*ListMenuSelectionChanged)(ListMenu *menu, s32 value, u8 onCreation);
typedef void (*ListMenuRowPrint)(ListMenu *menu, s32 value, u8 y);

struct ListMenuTemplate {
  ListMenuItems *items;
  ListMenuSelectionChanged selectionChanged;
  ListMenuRowPrint rowPrint;
  Window *window;
  u16 totalItems;
  u16 rowsShown;
  u8 headerX;
  u8 itemX;
  u8 cursorX;
  u32 topOffset : 4;
  u32 textColor : 4;
  u32 fillColor : 4;
  u32 shadowColor : 4;
  u32 letterSpacing : 3;
  u32 rowGap : 4;
  u32 unused : 1;
  u32 pagingMode : 2;
  u32 fontId : 6;
  u32 cursorKind : 1;
  void *context;
};

struct ListMenu {
  ListMenuTemplate tmpl;
  u32 overrideFg : 4;
  u32 overrideBg : 4;
  u32 overrideShadow : 4;
  u32 overrideLetterSpacing : 6;
  u32 overrideFontId : 7;
  u32 overrideOn : 1;
  ListMenuCursor *cursor;
  u16 listTop;
  u16 selectedRow;
  u8 lastMovement;
  u8 heapId;
};

ListMenu *ListMenuInit(const ListMenuTemplate *tmpl, u16 listTop, u16 selectedRow, u32 heapId);
s32 ListMenu_ProcessInput(ListMenu *menu);
void DestroyListMenu(ListMenu *menu, u16 *listTop, u16 *selectedRow);
void RedrawListMenu(ListMenu *menu);
void ListMenuOverrideSetColors(ListMenu *menu, u32 foreground, u32 background, u32 shadow);
void ListMenuGetCurrentItemArrayId(ListMenu *menu, u16 *index);
void ListMenuGetScrollAndRow(ListMenu *menu, u16 *listTop, u16 *row);
s32 ListMenuGetValueByArrayId(ListMenu *menu, u32 index);
s32 ListMenuGetTemplateField(ListMenu *menu, u32 field);
void *ListMenuGetTemplatePtr(ListMenu *menu, u32 field);

ListMenuItems *ListMenuItems_New(u32 count, u32 heapId);
ListMenuItem *ListMenuItems_AppendFromMsgData(ListMenuItems *items, MsgData *msgData, u32 entry, s32 value);
ListMenuItem *ListMenuItems_AddItem(ListMenuItems *items, const String *text, s32 value);
ListMenuItem *ListMenuItems_SeekEnd(ListMenuItems *items, u32 *heapId);
void ListMenuItems_DestroyMenuStrings(ListMenuItems *items);
void ListMenuItems_Delete(ListMenuItems *items);

} // namespace QZ_NS
