// The scripts' choice menus on the top screen: a record of up to 28
// entries, each a message expanded with the script's formatter and a value,
// shown as a grid of one or more columns; a task of its own polls it and
// writes the chosen value (0xFFFE for a cancel) into the result variable,
// which reads 0xEEEE while the menu is open. Or shown as a scrolling list
// of 8 rows with headings and a description of the entry under the cursor
// in the message window.
#pragma once
#include "base/qz_types.h"

#include "e/list_menu.h"
#include "e/menu.h"
#include "e/window.h"

namespace QZ_NS {

struct FieldSystem;
struct MessageFormat;
struct MsgData;
struct String;
struct SysTask;

enum : u32 { SCRIPT_MENU_ENTRIES = 28, SCRIPT_MENU_TEXT = 80 };
enum : u16 { SCRIPT_MENU_OPEN = 0xEEEE, SCRIPT_MENU_CANCELLED = 0xFFFE, SCRIPT_MENU_NO_DESCRIPTION = 255 };
// The flag byte.
enum : u8 {
  SCRIPT_MENU_B_CANCELS = 1 << 0, SCRIPT_MENU_OWNS_BANK = 1 << 1,
  SCRIPT_MENU_RIGHT_EDGE = 1 << 6, SCRIPT_MENU_BOTTOM_EDGE = 1 << 7,
};

// What the choice menus and the long list begin with: `entries` texts.
template <u32 entries> struct ScriptMenuHead {
  FieldSystem *fieldSystem;
  SysTask *task;
  Window window;
  Window *descriptionWindow;
  String *texts[entries];
  MsgData *bank;
  MessageFormat *format;
  // `delay` frames shown before keys count; x, y in tiles.
  u8 delay, cursor, flags, x, y, count;
  u16 *result, *scrollVar, *rowVar;
};

struct ScriptMenu : ScriptMenuHead<SCRIPT_MENU_ENTRIES> {
  MenuTemplate gridTemplate;
  Menu *grid;
  // Ended by a free record.
  ListMenuItem gridItems[SCRIPT_MENU_ENTRIES + 1];
  ListMenuTemplate listTemplate;
  ListMenu *list;
  u16 listIndex;
  ListMenuItem listItems[SCRIPT_MENU_ENTRIES + 1];
  u16 descriptions[SCRIPT_MENU_ENTRIES];
  u16 lastCursor;
};

// None when the heap is exhausted; `bank` null opens the common bank 191.
ScriptMenu *ov01_021EDF78(FieldSystem *fs, u8 x, u8 y, u8 cursor, u8 cancelAllowed, u16 *result,
                          MessageFormat *format, Window *descriptionWindow, MsgData *bank);
ScriptMenu *ov01_021EDC28(FieldSystem *fs, u8 x, u8 y, u8 cursor, u8 cancelAllowed, u16 *result,
                          MessageFormat *format, Window *descriptionWindow, MsgData *bank);
void ov01_021EDAFC(ScriptMenu *menu, FieldSystem *fs, u8 x, u8 y, u8 cursor, u8 cancelAllowed, u16 *result,
                   MessageFormat *format, Window *descriptionWindow, MsgData *bank);
// FALSE, with nothing added, past the 28th entry.
BOOL ov01_021EDC7C(ScriptMenu *menu, u32 message, u32 value);
// A list entry; value 250 is a heading, description 255 none. FALSE, with
// nothing added, past the 28th entry.
BOOL MoveTutorMenu_SetListItem(ScriptMenu *menu, u32 message, u32 description, u32 value);
// Shown as a list sized to its texts / `width` tiles wide / sized and
// started at the scroll and row the two variables hold, kept up to date.
void ov01_021EDFA4(ScriptMenu *menu);
void ov01_021EE014(ScriptMenu *menu, u8 width);
void ov01_021EE0EC(ScriptMenu *menu, u16 *scrollVar, u16 *rowVar);
// The list entry's description into the description window.
void ov01_021EEF9C(ScriptMenu *menu, u16 index);
// Shown as one column sized to its texts / as `columns` columns.
void ov01_021EDC84(ScriptMenu *menu);
void ov01_021EE974(ScriptMenu *menu, u8 columns);
// Closes a shown grid at once and frees the record.
void ov01_021EDF38(ScriptMenu *menu);
// Frees a record that was never shown.
void ov01_021EDF00(ScriptMenu *menu);
// The list entries, their count and whether B cancels, for the touch menu.
ListMenuItem *ov01_021EEF58(ScriptMenu *menu);
u8 ov01_021EEF60(ScriptMenu *menu);
BOOL ov01_021EF00C(ScriptMenu *menu, u32 unused);
void ov01_021EF018(ScriptMenu *menu, u8 on);
void ov01_021EF034(ScriptMenu *menu, u8 on);

// The battle hall's list: the record of 120 entries, its texts read from
// the record's own bank (freed with it) or another given one, shown as a
// list of 8 rows at the saved scroll and row, with no description.
enum : u32 { SCRIPT_MENU_LONG_ENTRIES = 120 };
struct ScriptMenuLong : ScriptMenuHead<SCRIPT_MENU_LONG_ENTRIES> {
  ListMenuTemplate listTemplate;
  ListMenu *list;
  ListMenuItem listItems[SCRIPT_MENU_LONG_ENTRIES + 1];
  u16 descriptions[SCRIPT_MENU_LONG_ENTRIES];
  u16 lastCursor, listIndex;
};
ScriptMenuLong *ScriptMenuLong_New(FieldSystem *fs, u8 x, u8 y, u8 cursor, u8 cancelAllowed, u16 *result,
                                   MessageFormat *format, Window *descriptionWindow, MsgData *bank);
// FALSE, with nothing added, past the 120th entry; `bank` null reads the
// record's.
BOOL ScriptMenuLong_AddItem(ScriptMenuLong *menu, MsgData *bank, u32 message, u32 value);
void ScriptMenuLong_Show(ScriptMenuLong *menu, u8 width, u16 *scrollVar, u16 *rowVar);
// Frees a record that was never shown.
void ScriptMenuLong_Free(ScriptMenuLong *menu);

} // namespace QZ_NS
