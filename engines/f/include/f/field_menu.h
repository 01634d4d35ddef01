// The choice menus field scripts open over the overworld: one column,
// several columns, or a scrolling list with header rows, texts shown
// beside the cursor's row and remembered positions. The manager runs as a
// task, writes the choice (or the cancel value) to the script's variable
// and frees itself.
#pragma once
#include "base/qz_types.h"

#include "f/char_code.h"
#include "f/list_menu.h"
#include "f/menu.h"
#include "f/window.h"

namespace QZ_NS {

struct FieldSystem;
struct MessageLoader;
struct String;
struct StringTemplate;
struct SysTask;

enum : u32 {
  FIELD_MENU_ENTRIES = 28,
  FIELD_MENU_ENTRY_LENGTH = 80,
  FIELD_MENU_NO_ALT_TEXT = 255,
  FIELD_MENU_HEADER_VALUE = 250,  // an added list entry's value that makes it a header row
  FIELD_MENU_BUILDING = 0xEEEE,   // the response while the menu is built and shown
  FIELD_MENU_CANCELED = 0xFFFE,
  FIELD_MENU_LAYER = 3,
  FIELD_MENU_PALETTE = 13,
  FIELD_MENU_TILES = 61,
  FIELD_MENU_FRAME_TILES = 985,
  FIELD_MENU_FRAME_PALETTE = 11,
  FIELD_MENU_LIST_ROWS = 8,
  FIELD_MENU_MESSAGE_BANK = 361,  // archive 26's, the manager's own loader
};

enum : u8 {
  FIELD_MENU_CANCEL_ALLOWED = 1 << 0,
  FIELD_MENU_OWN_LOADER = 1 << 1,
  FIELD_MENU_RIGHT_ANCHOR = 1 << 6,
  FIELD_MENU_BOTTOM_ANCHOR = 1 << 7,
};

struct FieldMenuManager {
  FieldSystem *fieldSystem;
  SysTask *task;
  Window window;
  Window *altTextWindow;  // the caller's; may be absent
  String *entryStrings[FIELD_MENU_ENTRIES];
  MessageLoader *loader;
  StringTemplate *strTemplate;
  u8 startDelay;
  u8 cursorStart;
  u8 flags;
  u8 x, y;
  u8 entryCount;
  u16 *responseVar;
  u16 *listPosVar;
  u16 *cursorPosVar;
  MenuTemplate menuTemplate;
  Menu *menu;
  StringList menuEntries[FIELD_MENU_ENTRIES + 1];  // the last one ends the list
  ListMenuTemplate listTemplate;
  ListMenu *listMenu;
  u16 currentPos;
  StringList listEntries[FIELD_MENU_ENTRIES + 1];
  u16 altTextIds[FIELD_MENU_ENTRIES];
  u16 lastPos;
  FieldMenuManager **owner;  // cleared when the menu frees itself; may be absent
};

FieldMenuManager *FieldMenuManager_New(FieldSystem *fieldSystem, u8 x, u8 y, u8 cursorStart, u8 canCancel,
                                       u16 *responseVar, StringTemplate *strTemplate, Window *altTextWindow,
                                       MessageLoader *loader);
FieldMenuManager *FieldMenuManager_New2(FieldSystem *fieldSystem, u8 x, u8 y, u8 cursorStart, u8 canCancel,
                                        u16 *responseVar, StringTemplate *strTemplate, Window *altTextWindow,
                                        MessageLoader *loader);
void FieldMenuManager_AddMenuEntry(FieldMenuManager *manager, u32 messageId, u32 value);
void FieldMenuManager_AddListMenuEntry(FieldMenuManager *manager, u32 messageId, u32 altTextId, u32 value);
void FieldMenuManager_ShowSingleColumnMenu(FieldMenuManager *manager);
void FieldMenuManager_ShowMultiColumnMenu(FieldMenuManager *manager, u8 columns);
void FieldMenuManager_ShowListMenu(FieldMenuManager *manager);
void FieldMenuManager_ShowListMenuWithWidth(FieldMenuManager *manager, u16 width);
void FieldMenuManager_ShowListMenuWithCursorPosition(FieldMenuManager *manager, u16 *listPosVar, u16 *cursorPosVar);
void FieldMenuManager_SetHorizontalAnchor(FieldMenuManager *manager, u8 anchor);
void FieldMenuManager_SetVerticalAnchor(FieldMenuManager *manager, u8 anchor);
void FieldMenuManager_DeleteWithMenu(FieldMenuManager *manager);
// Frees a menu that was built but never shown (no window, no task).
void FieldMenuManager_FreeUnshown(FieldMenuManager *manager);
// Closes a menu shown or not, without an answer: its response is left as
// it was.
void FieldMenuManager_Close(FieldMenuManager *manager);

}  // namespace QZ_NS
