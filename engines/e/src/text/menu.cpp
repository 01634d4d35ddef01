// 2D menus and the yes/no menu. Items are read only inside the columns and
// rows and before the array's first free record or its end.
#include "e/menu.h"

#include <cstdint>

#include "e/font.h"
#include "e/heap.h"
#include "e/msg_data.h"
#include "e/sound_effects.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/window_frame.h"

namespace QZ_NS {

namespace {

// Shows a grid of text items with a cursor, and builds the two-item yes/no menu on top of it.
// Creation copies the template, measures the font and the widest item, then prints the grid;
// Handle2dMenuInput is then called to move the selection or return a result. Items are numbered
// down each column, and the drawing and movement code both depend on that order. A plain menu
// leaves its window and items to the caller, while the yes/no menu allocates them itself and
// Clear2dMenuWindowAndDelete frees them with the menu.
enum : u32 {
  SE_MENU = 1500,
  YES_NO_BANK = 191,
  YES_ENTRY = 42,
  NO_ENTRY = 43,
  MESSAGE_ARCHIVE = 27,
  ATTR_WIDTH = 0,
  ATTR_HEIGHT = 1,
  ATTR_LETTER_SPACING = 2,
  ATTR_LINE_SPACING = 3,
  ATTR_BACKGROUND = 6,
  CURSOR_ERASE_WIDTH = 8,
};

// The items the menu may show: up to columns x rows, before a free record
// or the array's end.
u32 ItemCount(const Menu *m) {
  // With 2 columns of 3 rows and five filled records, this gives 6 cells and a count of 5.
  const u32 cells = (u32)m->tmpl.columns * m->tmpl.rows;
  u32 n = 0;
  while (n < cells && m->tmpl.items[n].text && m->tmpl.items[n].text != reinterpret_cast<String *>(UINTPTR_MAX)) n++;
  return n;
}

u8 Background(const Menu *m) { return GetFontAttribute(m->tmpl.fontId, ATTR_BACKGROUND); }

// Turns an item number into pixels. With 3 rows, item 4 is column 1, row 1; if the widest item is
// 40 and the cursor 8 wide, that column starts at 40 + 2 * 8 = 56. The cursor goes there, and the
// text xOrigin further right.
void Get2dMenuSelectionCoords(const Menu *m, u32 item, u32 *cursorX, u32 *x, u32 *y) {
  // Zero rows count as one here, which avoids dividing by zero.
  const u32 rows = m->tmpl.rows ? m->tmpl.rows : 1;
  const u32 column = item / rows, row = item % rows;
  const u32 columnX = column * (m->maxItemWidth + 2u * m->cursorWidth);
  if (cursorX) *cursorX = columnX;
  if (x) *x = m->xOrigin + columnX;
  if (y) *y = m->yOrigin + row * (m->rowHeight + m->tmpl.rowGap);
}

u8 Get2dMenuMaxItemWidth(const Menu *m) {
  u32 widest = 0;
  for (u32 i = 0; i < ItemCount(m); i++) {
    const u32 w = FontID_String_GetWidth(m->tmpl.fontId, m->tmpl.items[i].text, 0);
    if (w > widest) widest = w;
  }
  // The width is kept in a u8, so a wider item is capped at 255 instead of wrapping to a small
  // number.
  return (u8)(widest < 255 ? widest : 255);
}

void Print2dMenuItemTexts(Menu *m) {
  FillWindowPixelBuffer(m->tmpl.window, Background(m));
  for (u32 i = 0; i < ItemCount(m); i++) {
    u32 x, y;
    Get2dMenuSelectionCoords(m, i, nullptr, &x, &y);
    AddTextPrinterParameterized(m->tmpl.window, m->tmpl.fontId, m->tmpl.items[i].text, x, y, TEXT_SPEED_NO_COPY,
                                nullptr);
  }
}

void Draw2dMenuCursor(Menu *m) {
  // Only kind 1 hides the cursor here, whereas the list menu hides it for any kind but 0.
  if (m->tmpl.cursorKind == 1 || !m->cursor) return;
  u32 x, y;
  Get2dMenuSelectionCoords(m, m->selection, &x, nullptr, &y);
  ListMenuUpdateCursorObj(m->cursor, m->tmpl.window, (u8)x, (u8)y);
}

// The target of a move, or -1.
s32 TryMove2dMenuCursorInternal(const Menu *m, u8 movement) {
  // Signed, so that -1 can stand for no move.
  const s32 s = m->selection, rows = m->tmpl.rows, columns = m->tmpl.columns;
  const bool wrap = m->tmpl.wrap != 0;
  s32 target = -1;
  switch (movement) {
  case MENU_MOVED_UP:
    if (rows < 2) return -1;
    // Wrapping stays in the column: with 3 rows, up from item 3 gives 3 + 3 - 1 = 5, and down from
    // 5 gives 3 again.
    target = s % rows != 0 ? s - 1 : wrap ? s + rows - 1 : -1;
    break;
  case MENU_MOVED_DOWN:
    if (rows < 2) return -1;
    target = s % rows != rows - 1 ? s + 1 : wrap ? s - rows + 1 : -1;
    break;
  case MENU_MOVED_LEFT:
    if (columns < 2) return -1;
    // Wrapping stays in the row: with 3 rows and 2 columns, left from item 1 gives 1 + 3 * 1 = 4,
    // and right from 4 gives 4 % 3 = 1.
    target = s >= rows ? s - rows : wrap ? s + rows * (columns - 1) : -1;
    break;
  case MENU_MOVED_RIGHT:
    if (columns < 2) return -1;
    target = s < rows * (columns - 1) ? s + rows : wrap ? s % rows : -1;
    break;
  default: return -1;
  }
  // The cell may be empty: with five items in that grid, right from item 2 aims at 5 and is
  // refused. A header also refuses the move; it isn't stepped over as in the list menu.
  if (target < 0 || (u32)target >= ItemCount(m) || m->tmpl.items[target].value == LIST_HEADER) return -1;
  return target;
}

BOOL TryMove2dMenuCursor(Menu *m, u8 movement) {
  const s32 target = TryMove2dMenuCursorInternal(m, movement);
  if (target < 0) return FALSE;
  if (m->tmpl.cursorKind != 1) {
    u32 x, y;
    // The old cell must be found and erased before selection changes, since the position is worked
    // out from it.
    Get2dMenuSelectionCoords(m, m->selection, &x, nullptr, &y);
    FillWindowPixelRect(m->tmpl.window, Background(m), (u16)x, (u16)y, CURSOR_ERASE_WIDTH, m->rowHeight);
  }
  m->selection = (u8)target;
  // Drawing the cursor also uploads the window, so the erased cell reaches the screen with it.
  Draw2dMenuCursor(m);
  PlaySE(SE_MENU);
  return TRUE;
}

} // namespace

// Leaves CopyWindowToVram to the caller; Create2dMenuInternal adds that call. Null means the menu
// couldn't be allocated, while a missing cursor is tolerated.
Menu *Create2dMenuInternalEx(const MenuTemplate *tmpl, u8 xOrigin, u8 yOrigin, u8 selection, u32 heapId,
                             u32 cancelKeys) {
  auto *m = static_cast<Menu *>(Heap_Alloc(heapId, sizeof(Menu)));
  if (!m) return nullptr;
  *m = {};
  m->tmpl = *tmpl;
  m->cursor = ListMenuCursorNew(heapId);
  m->cancelKeys = cancelKeys;
  m->selection = selection;
  m->xOrigin = xOrigin, m->yOrigin = yOrigin;
  m->cursorWidth = (u8)(GetFontAttribute(tmpl->fontId, ATTR_WIDTH) + GetFontAttribute(tmpl->fontId, ATTR_LETTER_SPACING));
  m->rowHeight = (u8)(GetFontAttribute(tmpl->fontId, ATTR_HEIGHT) + GetFontAttribute(tmpl->fontId, ATTR_LINE_SPACING));
  m->heapId = (u8)heapId;
  // Has to come before printing, because column positions depend on the widest item as well as on
  // the cursor width and row height set above.
  m->maxItemWidth = Get2dMenuMaxItemWidth(m);
  Print2dMenuItemTexts(m);
  Draw2dMenuCursor(m);
  return m;
}

Menu *Create2dMenuInternal(const MenuTemplate *tmpl, u8 xOrigin, u8 yOrigin, u8 selection, u32 heapId,
                           u32 cancelKeys) {
  Menu *m = Create2dMenuInternalEx(tmpl, xOrigin, yOrigin, selection, heapId, cancelKeys);
  if (m) CopyWindowToVram(m->tmpl.window);
  return m;
}

Menu *Create2dMenu(const MenuTemplate *tmpl, u8 selection, u32 heapId) {
  // Text starts one font width in, leaving room for the cursor on its left.
  return Create2dMenuInternal(tmpl, GetFontAttribute(tmpl->fontId, ATTR_WIDTH), 0, selection, heapId, PAD_BUTTON_B);
}

s32 Handle2dMenuInput(Menu *menu) {
  menu->lastMovement = MENU_NO_MOVE;
  const u32 keys = gSystem.newKeys;
  if (keys & PAD_BUTTON_A) {
    PlaySE(SE_MENU);
    // The starting selection isn't checked on creation, so one beyond the items is caught here.
    return menu->selection < ItemCount(menu) ? menu->tmpl.items[menu->selection].value : LIST_NOTHING_CHOSEN;
  }
  // With cancelKeys at 0 this never matches, which makes a menu that can't be cancelled.
  if (keys & menu->cancelKeys) {
    PlaySE(SE_MENU);
    return LIST_CANCEL;
  }
  const struct {
    u32 key;
    u8 movement;
  } kMoves[] = {{PAD_KEY_UP, MENU_MOVED_UP}, {PAD_KEY_DOWN, MENU_MOVED_DOWN}, {PAD_KEY_LEFT, MENU_MOVED_LEFT},
                {PAD_KEY_RIGHT, MENU_MOVED_RIGHT}};
  // Only the first pressed direction in table order is tried, even if that move is refused: up
  // together with left tries just up.
  for (const auto &move : kMoves) {
    if (!(keys & move.key)) continue;
    if (TryMove2dMenuCursor(menu, move.movement)) menu->lastMovement = move.movement;
    break;
  }
  return LIST_NOTHING_CHOSEN;
}

u8 Get2dMenuSelection(Menu *menu) { return menu->selection; }

void Delete2dMenu(Menu *menu, u8 *selection) {
  if (selection) *selection = menu->selection;
  if (menu->cursor) DestroyListMenuCursorObj(menu->cursor);
  Heap_Free(menu);
}

// Returns null on failure, after releasing what it had built so far. On success the menu's window
// and items must be freed too, which Delete2dMenu alone doesn't do.
Menu *CreateYesNoMenu(BgConfig *bgConfig, const WindowTemplate *windowTemplate, u16 frameBaseTile, u8 framePalette,
                      u8 selection, u32 heapId) {
  MsgData *bank = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, YES_NO_BANK, heapId);
  if (!bank) return nullptr;
  ListMenuItems *items = ListMenuItems_New(2, heapId);
  if (!items) {
    DestroyMsgData(bank);
    return nullptr;
  }
  // The first item returns 0 and the second LIST_CANCEL, so choosing the second looks the same to
  // the caller as pressing B.
  ListMenuItems_AppendFromMsgData(items, bank, YES_ENTRY, 0);
  ListMenuItems_AppendFromMsgData(items, bank, NO_ENTRY, LIST_CANCEL);
  DestroyMsgData(bank);
  Window *window = AllocWindows(heapId, 1);
  if (!window) {
    ListMenuItems_Delete(items);
    return nullptr;
  }
  AddWindow(bgConfig, window, windowTemplate);
  DrawFrameAndWindow1(window, TRUE, frameBaseTile, framePalette);
  // Fields not set below stay zero, so the cursor doesn't wrap from one item round to the other.
  MenuTemplate t = {};
  t.items = items, t.window = window, t.fontId = 0, t.columns = 1, t.rows = 2;
  Menu *menu = Create2dMenuInternal(&t, 8, 0, selection, heapId, PAD_BUTTON_B);
  if (!menu) {
    RemoveWindow(window);
    Heap_Free(window);
    ListMenuItems_Delete(items);
  }
  return menu;
}

Menu *Std_CreateYesNoMenu(BgConfig *bgConfig, const WindowTemplate *windowTemplate, u16 frameBaseTile,
                          u8 framePalette, u32 heapId) {
  return CreateYesNoMenu(bgConfig, windowTemplate, frameBaseTile, framePalette, 0, heapId);
}

// Meant for menus whose window and items came from the heap, as in CreateYesNoMenu; heapId must be
// the heap the window was allocated from. The menu goes last because the pointers to the other two
// are read from it.
void Clear2dMenuWindowAndDelete(Menu *menu, u32 heapId) {
  Window *window = menu->tmpl.window;
  ClearWindowPixelBuffer(window, FALSE);
  RemoveWindow(window);
  Heap_FreeExplicit(heapId, window);
  ListMenuItems_Delete(menu->tmpl.items);
  Delete2dMenu(menu, nullptr);
}

// Once this returns something other than LIST_NOTHING_CHOSEN, the menu has been freed and its
// pointer must not be used again.
s32 Handle2dMenuInput_DeleteOnFinish(Menu *menu, u32 heapId) {
  const s32 result = Handle2dMenuInput(menu);
  if (result != LIST_NOTHING_CHOSEN) Clear2dMenuWindowAndDelete(menu, heapId);
  return result;
}

} // namespace QZ_NS
