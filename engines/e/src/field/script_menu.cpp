// The scripts' choice menus on the top screen. The record lives on the
// field's heap from its creation to the choice; shown, it is polled by a
// task of its own and freed by it once the result is written.
#include "e/script_menu.h"

#include <cstdio>
#include <iterator>
#include <type_traits>

#include "e/bg_config.h"
#include "e/field_system.h"
#include "e/font.h"
#include "e/heap.h"
#include "e/message_format.h"
#include "e/msg_data.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/string_util.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/window_frame.h"

namespace QZ_NS {

namespace {
constexpr u32 MENU_HEAP = 4, MESSAGE_ARCHIVE = 27, COMMON_BANK = 191, SE_MENU = 1500;
// SHOW_DELAY is the number of polls that Ready turns away after a menu is shown.
constexpr u8 MENU_LAYER = 3, MENU_PALETTE = 13, FRAME_PALETTE = 11, MENU_FONT = 0, SHOW_DELAY = 3;
constexpr u16 MENU_BASE_TILE = 61, FRAME_TILE = 985;
constexpr u8 WRAP_FROM = 4;

// The widest text in font 0 and 12 pixels of cursor, in whole tiles.
template <class M> u8 TextWidthInTiles(const M *menu, const ListMenuItem *items) {
  u32 widest = 0;
  // Stops at the first entry without text, even if the count goes further.
  for (u32 i = 0; i < menu->count && items[i].text; i++) {
    const u32 w = FontID_String_GetWidth(MENU_FONT, items[i].text, 0);
    if (w > widest) widest = w;
  }
  // Adding 7 before dividing by 8 rounds up: 60 pixels of text make 72 with the cursor, exactly 9
  // tiles, while 61 need 10.
  return (u8)((widest + 12 + 7) / 8);
}

// The pilot sees the choice menus, not the battle hall's long list.
template <class M> constexpr bool kPilotSees = std::is_same_v<M, ScriptMenu>;

// The frames after the show and a running fade take no keys; then the
// pilot sees the menu polled in `mode`.
template <class M> bool Ready(M *menu, u32 mode) {
  if (menu->delay > 0) {
    menu->delay--;
    return false;
  }
  // Checked only after the delay has run out, so a long fade does not use up the delay.
  if (!IsPaletteFadeFinished()) return false;
  if constexpr (kPilotSees<M>) RodeReved4_FieldMenu(menu, mode, 0);
  return true;
}

// A choice, or a cancel the menu allows.
template <class M> bool Decided(const M *menu, s32 choice) {
  // Nothing chosen and a cancel that is not allowed both give false, and the menu stays open for
  // the next poll.
  return choice != LIST_NOTHING_CHOSEN && (choice != LIST_CANCEL || (menu->flags & SCRIPT_MENU_B_CANCELS));
}

// Replaces the SCRIPT_MENU_OPEN that InitRecord stored, which is how whoever reads the variable
// can tell that the menu is done. Choices are cut to 16 bits.
template <class M> void WriteChoice(M *menu, s32 choice) {
  const u16 value = choice == LIST_CANCEL ? (u16)SCRIPT_MENU_CANCELLED : (u16)choice;
  if (menu->result) *menu->result = value;
  if constexpr (kPilotSees<M>) RodeReved4_FieldMenu(menu, 0, value);
}

// Polled until a choice is made, then closes the menu. The record is gone after the last call, so
// nothing may use it from there on.
void GridTask(SysTask *, void *data) {
  auto *menu = static_cast<ScriptMenu *>(data);
  if (!Ready(menu, 1)) return;
  const s32 choice = Handle2dMenuInput(menu->grid);
  if (!Decided(menu, choice)) return;
  // Must come before closing, because the result pointer is kept in the record that closing frees.
  WriteChoice(menu, choice);
  ov01_021EDF38(menu);
}

// The next entry's text read from `bank` and expanded; none past the
// record's last.
template <class M> String *NextText(M *menu, u32 message, MsgData *bank) {
  // Refuses when the record is full or when the text for this slot could not be allocated.
  if (menu->count >= std::size(menu->texts) || !menu->texts[menu->count]) return nullptr;
  // The string stays owned by the record. The count is not advanced here: the caller does that
  // once the entry is stored, so the slot is not used up before then.
  String *text = menu->texts[menu->count];
  // A temporary for the message with its placeholders still in it; the expanded form goes into the
  // record's own string.
  String *raw = String_New(SCRIPT_MENU_TEXT, MENU_HEAP);
  if (raw && bank) ReadMsgDataIntoString(bank, message, raw);
  if (raw && menu->format) StringExpandPlaceholders(menu->format, text, raw);
  if (raw) String_Delete(raw);
  return text;
}
String *NextText(ScriptMenu *menu, u32 message) { return NextText(menu, message, menu->bank); }

// Frees the texts, the bank if the record owns it, and the record. Window, list or grid, and task
// are not touched, so a shown menu has to release those first.
template <class M> void FreeRecord(M *menu) {
  for (String *&text : menu->texts)
    if (text) String_Delete(text), text = nullptr;
  // A borrowed bank is left to whoever passed it in.
  if ((menu->flags & SCRIPT_MENU_OWNS_BANK) && menu->bank) DestroyMsgData(menu->bank);
  Heap_Free(menu);
}

// The menu's window on layer 3 in the standard menu frame, two tiles a
// row. Without the field's layers, or with no entries, the menu is not
// shown: it answers a cancel and is freed.
template <class M> bool AddFramedWindow(M *menu, u8 x, u8 y, u8 width, u8 rows, u16 baseTile = MENU_BASE_TILE) {
  // Tested before anything is drawn, so the failure path has only the record to free. After false
  // the record no longer exists and the caller must return without using it.
  BgConfig *bgConfig = menu->fieldSystem->bgConfig;
  if (!bgConfig || menu->count == 0) {
    std::fprintf(stderr, "qzport: vaz: a script menu of %u entries has no place on the field: not shown\n",
                 menu->count);
    // Without this the variable would stay at SCRIPT_MENU_OPEN, and a script waiting on it would
    // not go on.
    if (menu->result) *menu->result = SCRIPT_MENU_CANCELLED;
    FreeRecord(menu);
    return false;
  }
  // Height is counted in tiles: 5 rows make a window 10 tiles high.
  AddWindowParameterized(bgConfig, &menu->window, MENU_LAYER, x, y, width, (u8)(rows * 2), MENU_PALETTE, baseTile);
  // The frame's tiles are loaded at the same tile number and palette that the next line draws
  // with; the two calls must agree.
  LoadUserFrameGfx1(bgConfig, MENU_LAYER, FRAME_TILE, FRAME_PALETTE, 0, MENU_HEAP);
  DrawFrameAndWindow1(&menu->window, TRUE, FRAME_TILE, FRAME_PALETTE);
  return true;
}

// The grid at the initial cursor and its task.
void ShowGrid(ScriptMenu *menu, u8 x, u8 y, u8 width, u8 columns, u8 rows, bool wrap) {
  // On false the record has already been freed.
  if (!AddFramedWindow(menu, x, y, width, rows)) return;
  MenuTemplate &t = menu->gridTemplate;
  t = {};
  // Items and window are part of the record, so they last as long as the menu that uses them.
  t.items = menu->gridItems, t.window = &menu->window, t.fontId = MENU_FONT;
  t.columns = columns, t.rows = rows, t.wrap = wrap ? 1 : 0;
  // A cursor past the entries could never choose.
  if (menu->cursor >= menu->count) menu->cursor = 0;
  menu->grid = Create2dMenu(&t, menu->cursor, MENU_HEAP);
  // Created last, when the grid it polls is already set up.
  menu->task = SysTask_CreateOnMainQueue(GridTask, menu, 0);
}
} // namespace

namespace {
// A cleared record reading `bank` (owned when `owned`), its texts made and
// the result marked open.
template <class M>
void InitRecord(M *menu, FieldSystem *fs, u8 x, u8 y, u8 cursor, u8 cancelAllowed, u16 *result, MessageFormat *format,
                Window *descriptionWindow, MsgData *bank, bool owned) {
  *menu = {};
  menu->bank = bank;
  // Marks the bank for FreeRecord to destroy.
  if (owned) menu->flags |= SCRIPT_MENU_OWNS_BANK;
  menu->format = format, menu->fieldSystem = fs, menu->result = result;
  // Only the lowest bit of the argument counts.
  if (cancelAllowed & 1) menu->flags |= SCRIPT_MENU_B_CANCELS;
  menu->cursor = cursor, menu->x = x, menu->y = y, menu->count = 0;
  menu->descriptionWindow = descriptionWindow;
  menu->delay = SHOW_DELAY;
  // Starts level with the cursor, so ListTask does not take the opening position for a move and
  // play its sound.
  menu->lastCursor = cursor;
  // Descriptions and texts are filled side by side, one slot an entry. The strings are made up
  // front, and NextText hands them out in order.
  for (u32 i = 0; i < std::size(menu->texts); i++) {
    menu->descriptions[i] = SCRIPT_MENU_NO_DESCRIPTION;
    menu->texts[i] = String_New(SCRIPT_MENU_TEXT, MENU_HEAP);
  }
  // The variable reads as open from here on, before the menu is even shown.
  if (result) *result = SCRIPT_MENU_OPEN;
}
} // namespace

// Without a bank it opens the common one, bank 191 of archive 27, and the record owns it; a bank
// passed in is only borrowed. The record must come from the heap, as closing the menu frees it.
void ov01_021EDAFC(ScriptMenu *menu, FieldSystem *fs, u8 x, u8 y, u8 cursor, u8 cancelAllowed, u16 *result,
                   MessageFormat *format, Window *descriptionWindow, MsgData *bank) {
  InitRecord(menu, fs, x, y, cursor, cancelAllowed, result, format, descriptionWindow,
             bank ? bank : NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, COMMON_BANK, MENU_HEAP), !bank);
}

// Makes a record, to which entries are added before one of the show functions is called. From then
// on its task owns it and frees it at the choice. With no entries the show call frees it straight
// away, so the pointer must not be used after showing.
ScriptMenu *ov01_021EDF78(FieldSystem *fs, u8 x, u8 y, u8 cursor, u8 cancelAllowed, u16 *result,
                          MessageFormat *format, Window *descriptionWindow, MsgData *bank) {
  auto *menu = static_cast<ScriptMenu *>(Heap_Alloc(MENU_HEAP, sizeof(ScriptMenu)));
  if (!menu) return nullptr;
  ov01_021EDAFC(menu, fs, x, y, cursor, cancelAllowed, result, format, descriptionWindow, bank);
  return menu;
}

// The bottom screen's touch menu makes its records the same way.
ScriptMenu *ov01_021EDC28(FieldSystem *fs, u8 x, u8 y, u8 cursor, u8 cancelAllowed, u16 *result,
                          MessageFormat *format, Window *descriptionWindow, MsgData *bank) {
  return ov01_021EDF78(fs, x, y, cursor, cancelAllowed, result, format, descriptionWindow, bank);
}

// Adds an entry to a grid menu; value is what the result receives when it is chosen. FALSE means
// no room, and the menu is unchanged.
BOOL ov01_021EDC7C(ScriptMenu *menu, u32 message, u32 value) {
  String *text = NextText(menu, message);
  if (!text) return FALSE;
  menu->gridItems[menu->count] = {text, (s32)value};
  menu->count++;
  return TRUE;
}

// Shows the entries in one column, measured to fit the widest text.
void ov01_021EDC84(ScriptMenu *menu) {
  const u8 width = TextWidthInTiles(menu, menu->gridItems);
  u8 x = menu->x, y = menu->y;
  // Here x is the menu's right edge: 30 with a width of 9 puts the left side at 21.
  if (menu->flags & SCRIPT_MENU_RIGHT_EDGE) x = (u8)(x - width);
  // Likewise y is the bottom edge: 20 with three entries puts the top at 14, two tiles for each.
  if (menu->flags & SCRIPT_MENU_BOTTOM_EDGE) y = (u8)(y - 2 * menu->count);
  // The cursor wraps from end to end once there are four entries.
  ShowGrid(menu, x, y, width, 1, menu->count, menu->count >= WRAP_FROM);
}

// Shows the entries in several columns without wrapping. Its position is used as given: the edge
// flags are not applied.
void ov01_021EE974(ScriptMenu *menu, u8 columns) {
  // No columns would make no rows: one column.
  if (columns == 0) columns = 1;
  // A part-filled last row counts as a row: 7 entries in 3 columns give 2 + 1 = 3.
  const u8 rows = (u8)(menu->count / columns + (menu->count % columns ? 1 : 0));
  // Each column is as wide as the widest text with its cursor, so three columns of 9 tiles make
  // 27.
  ShowGrid(menu, menu->x, menu->y, (u8)(columns * TextWidthInTiles(menu, menu->gridItems)), columns, rows, false);
}

// Closes a shown grid menu. The grid and window go before the record that holds them, and the
// record goes last. GridTask calls this from inside the very task it destroys.
void ov01_021EDF38(ScriptMenu *menu) {
  PlaySE(SE_MENU);
  if (menu->grid) Delete2dMenu(menu->grid, nullptr);
  ClearWindowPixelBuffer(&menu->window, FALSE);
  RemoveWindow(&menu->window);
  if (menu->task) SysTask_Destroy(menu->task);
  FreeRecord(menu);
}

// For a record that has not been shown: no window, grid or task is released here.
void ov01_021EDF00(ScriptMenu *menu) { FreeRecord(menu); }

// ---------------------------------------------------------------- lists

namespace {
constexpr u8 LIST_ROWS = 8, DESCRIPTION_FONT = 1, DESCRIPTION_FILL = 15, HEADING_VALUE = 250;
constexpr u32 DESCRIPTION_TEXT = 90;
// The keys on which ListTask shows the description again.
constexpr u32 DIRECTIONS = PAD_KEY_UP | PAD_KEY_DOWN | PAD_KEY_LEFT | PAD_KEY_RIGHT;

// Stores the list's place whenever it moves, provided both variables were given; with just one,
// neither is written.
template <class M> void ListCursorMoved(ListMenu *list, s32, u8) {
  // ShowList puts the record in the template's context, and M must be the same type there and
  // here.
  auto *menu = static_cast<M *>(list->tmpl.context);
  if (menu->scrollVar && menu->rowVar) ListMenuGetScrollAndRow(list, menu->scrollVar, menu->rowVar);
}

// Headings use colours 3 and 4 where other rows use the template's text and shadow colours, 1 and
// 2. The fill is 15 for both.
void ListRowPrint(ListMenu *list, s32 value, u8) {
  if (value == LIST_HEADER)
    ListMenuOverrideSetColors(list, 3, 15, 4);
  else
    ListMenuOverrideSetColors(list, 1, 15, 2);
}

template <class M> void CloseList(M *menu) {
  PlaySE(SE_MENU);
  // The place is not asked for here, as ListCursorMoved has stored it during the moves.
  if (menu->list) DestroyListMenu(menu->list, nullptr, nullptr);
  ClearWindowPixelBuffer(&menu->window, FALSE);
  RemoveWindow(&menu->window);
  if (menu->task) SysTask_Destroy(menu->task);
  FreeRecord(menu);
}

// Polls the list, sounds on each move, keeps the description in step and closes on a choice. After
// CloseList the record is gone.
template <class M> void ListTask(SysTask *, void *data) {
  auto *menu = static_cast<M *>(data);
  if (!Ready(menu, 2)) return;
  const s32 choice = ListMenu_ProcessInput(menu->list);
  // Read after the input is handled, so the index is this poll's position and not the last one's.
  ListMenuGetCurrentItemArrayId(menu->list, &menu->listIndex);
  if (menu->listIndex != menu->lastCursor) {
    PlaySE(SE_MENU);
    menu->lastCursor = menu->listIndex;
  }
  // Only the script menu has this step. Testing the direction keys keeps the description from
  // being drawn again on every poll.
  if constexpr (kPilotSees<M>)
    if (gSystem.newRepeat & DIRECTIONS) ov01_021EEF9C(menu, menu->listIndex);
  if (!Decided(menu, choice)) return;
  PlaySE(SE_MENU);
  // Written first, since CloseList frees the record holding the result pointer.
  WriteChoice(menu, choice);
  CloseList(menu);
}

template <class M>
void ShowList(M *menu, u8 width, bool anchored, u16 scroll, u16 row, u16 baseTile = MENU_BASE_TILE) {
  // The window shrinks to a short list but stops at 8 rows: 5 entries take 10 tiles of height, 20
  // entries take 16.
  const u8 rows = menu->count < LIST_ROWS ? menu->count : LIST_ROWS;
  u8 x = menu->x, y = menu->y;
  if (anchored && (menu->flags & SCRIPT_MENU_RIGHT_EDGE)) x = (u8)(x - width);
  // Uses the visible rows, not the entry count: with 20 entries a bottom edge of 22 puts the top
  // at 6.
  if (anchored && (menu->flags & SCRIPT_MENU_BOTTOM_EDGE)) y = (u8)(y - 2 * rows);
  // The record is already freed when this fails.
  if (!AddFramedWindow(menu, x, y, width, rows, baseTile)) return;
  ListMenuTemplate &t = menu->listTemplate;
  t = {};
  t.items = menu->listItems, t.totalItems = menu->count, t.rowsShown = LIST_ROWS;
  t.headerX = 1, t.itemX = 12, t.cursorX = 2, t.topOffset = 1;
  t.textColor = 1, t.fillColor = 15, t.shadowColor = 2, t.letterSpacing = 0, t.rowGap = 0;
  t.pagingMode = 1, t.fontId = MENU_FONT;
  // The context is how the callback finds its way from the list back to the record.
  t.selectionChanged = ListCursorMoved<M>, t.rowPrint = ListRowPrint, t.window = &menu->window, t.context = menu;
  // A place past the entries starts on the first.
  if ((u32)scroll + row >= menu->count) scroll = 0, row = 0;
  menu->list = ListMenuInit(&t, scroll, row, MENU_HEAP);
  // Gives the starting index, so the next step can show its description before any key is pressed.
  if (menu->list) ListMenuGetCurrentItemArrayId(menu->list, &menu->listIndex);
  if constexpr (kPilotSees<M>) ov01_021EEF9C(menu, menu->listIndex);
  menu->task = SysTask_CreateOnMainQueue(ListTask<M>, menu, 0);
}
} // namespace

// Adds an entry with a description to a list menu. The description sits at the same index as the
// item, which ov01_021EEF9C depends on.
BOOL MoveTutorMenu_SetListItem(ScriptMenu *menu, u32 message, u32 description, u32 value) {
  String *text = NextText(menu, message);
  if (!text) return FALSE;
  // A value of 250 becomes LIST_HEADER, the mark ListRowPrint looks for, so 250 cannot be used as
  // an ordinary choice.
  menu->listItems[menu->count] = {text, value == HEADING_VALUE ? (s32)LIST_HEADER : (s32)value};
  menu->descriptions[menu->count] = (u16)description;
  menu->count++;
  return TRUE;
}

void ov01_021EDFA4(ScriptMenu *menu) {
  ShowList(menu, TextWidthInTiles(menu, menu->listItems), true, 0, menu->cursor);
}

// Takes the width in tiles from the caller instead of measuring the texts.
void ov01_021EE014(ScriptMenu *menu, u8 width) { ShowList(menu, width, true, 0, menu->cursor); }

// Opens at the place held in the two variables. ListCursorMoved keeps them up to date when both
// are given, so opening again with the same pair returns to the same place.
void ov01_021EE0EC(ScriptMenu *menu, u16 *scrollVar, u16 *rowVar) {
  menu->scrollVar = scrollVar, menu->rowVar = rowVar;
  // A variable that is not given counts as 0.
  const u16 scroll = scrollVar ? *scrollVar : 0, row = rowVar ? *rowVar : 0;
  // The entry's index is the sum of both: scroll 6 and row 2 mean entry 8.
  menu->lastCursor = (u16)(scroll + row);
  ShowList(menu, TextWidthInTiles(menu, menu->listItems), true, scroll, row);
}

// Shows the description of one entry in the message window.
void ov01_021EEF9C(ScriptMenu *menu, u16 index) {
  Window *window = menu->descriptionWindow;
  // An entry without a description returns before the window is filled, so the previous text stays
  // in it.
  if (index >= menu->count || menu->descriptions[index] == SCRIPT_MENU_NO_DESCRIPTION) return;
  // The message window must be on screen to take it.
  if (!window || !WindowIsInUse(window) || !menu->bank) return;
  FillWindowPixelBuffer(window, DESCRIPTION_FILL);
  String *raw = String_New(DESCRIPTION_TEXT, MENU_HEAP), *text = String_New(DESCRIPTION_TEXT, MENU_HEAP);
  if (raw && text) {
    ReadMsgDataIntoString(menu->bank, menu->descriptions[index], raw);
    if (menu->format) StringExpandPlaceholders(menu->format, text, raw);
    AddTextPrinterParameterized(window, DESCRIPTION_FONT, text, 0, 0, 0, nullptr);
  }
  // Each string is checked by itself, as one may have been allocated and the other not.
  if (raw) String_Delete(raw);
  if (text) String_Delete(text);
}

// Sets or clears bit 6 by the lowest bit of the argument. It has to be called before showing,
// because the position is worked out there.
void ov01_021EF018(ScriptMenu *menu, u8 on) {
  menu->flags = (u8)((menu->flags & ~SCRIPT_MENU_RIGHT_EDGE) | ((on & 1) << 6));
}
// The same for bit 7 and the bottom edge.
void ov01_021EF034(ScriptMenu *menu, u8 on) {
  menu->flags = (u8)((menu->flags & ~SCRIPT_MENU_BOTTOM_EDGE) | ((on & 1) << 7));
}

// Points into the record itself, so it is valid only until the menu is freed.
ListMenuItem *ov01_021EEF58(ScriptMenu *menu) { return menu->listItems; }
u8 ov01_021EEF60(ScriptMenu *menu) { return menu->count; }
BOOL ov01_021EF00C(ScriptMenu *menu, u32) { return (menu->flags & SCRIPT_MENU_B_CANCELS) ? TRUE : FALSE; }

// ---------------------------------------------------------------- the long list

namespace {
constexpr u16 LONG_LIST_BASE_TILE = 1;
}

// Unlike the script menu, the record takes over the bank passed in and destroys it when freed. If
// the allocation fails the bank is not taken and stays with the caller. A null bank does not open
// the common one.
ScriptMenuLong *ScriptMenuLong_New(FieldSystem *fs, u8 x, u8 y, u8 cursor, u8 cancelAllowed, u16 *result,
                                   MessageFormat *format, Window *descriptionWindow, MsgData *bank) {
  auto *menu = static_cast<ScriptMenuLong *>(Heap_Alloc(MENU_HEAP, sizeof(ScriptMenuLong)));
  if (menu) InitRecord(menu, fs, x, y, cursor, cancelAllowed, result, format, descriptionWindow, bank, true);
  return menu;
}

// A bank given here is read for this entry only and stays the caller's; null falls back to the
// record's own. No description is stored.
BOOL ScriptMenuLong_AddItem(ScriptMenuLong *menu, MsgData *bank, u32 message, u32 value) {
  String *text = NextText(menu, message, bank ? bank : menu->bank);
  if (!text) return FALSE;
  menu->listItems[menu->count] = {text, (s32)value};
  menu->count++;
  return TRUE;
}

// Shows the list at its exact position, ignoring the edge flags, with the width given in tiles.
// The variables work as in ov01_021EE0EC.
void ScriptMenuLong_Show(ScriptMenuLong *menu, u8 width, u16 *scrollVar, u16 *rowVar) {
  menu->scrollVar = scrollVar, menu->rowVar = rowVar;
  const u16 scroll = scrollVar ? *scrollVar : 0, row = rowVar ? *rowVar : 0;
  menu->lastCursor = (u16)(scroll + row);
  ShowList(menu, width, false, scroll, row, LONG_LIST_BASE_TILE);
}

// For a record that was not shown; the bank it owns goes with it.
void ScriptMenuLong_Free(ScriptMenuLong *menu) { FreeRecord(menu); }

} // namespace QZ_NS
