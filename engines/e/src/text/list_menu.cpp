// List menus. Items are read only below the menu's total, so a header the
// list would stop on past its end stops the walk instead; a menu whose
// cursor the heap can't give works without one.
#include "e/list_menu.h"

#include <cstdio>
#include <cstdint>

#include "e/font.h"
#include "e/heap.h"
#include "e/system.h"
#include "e/text_printer.h"

namespace QZ_NS {

namespace {

// Runs a scrolling text list inside a window and builds the item arrays it shows. ListMenuInit
// copies the template, prints the visible rows and draws the cursor; ListMenu_ProcessInput then
// reads the keys and either returns a result or moves the selection. The position is held in
// listTop and selectedRow, whose sum is the index of the current item. A move is first worked out
// on those two numbers, and the window is redrawn from the result. Item arrays own their strings
// and finish with a closing record, while the menu bounds its own reads by totalItems.
enum : u32 { FONT_ATTR_HEIGHT = 1, CURSOR_ERASE_WIDTH = 7, CURSOR_ERASE_HEIGHT = 16 };
enum : u8 { STEP_NONE = 0, STEP_CURSOR = 1, STEP_SCROLL = 2 };

// The closing record's text: all ones.
String *EndMark() { return reinterpret_cast<String *>(UINTPTR_MAX); }

bool IsEnd(const ListMenuItem &item) { return item.text == EndMark(); }

u32 RowHeight(const ListMenu *m) { return GetFontAttribute(m->tmpl.fontId, FONT_ATTR_HEIGHT) + m->tmpl.rowGap; }
u32 RowY(const ListMenu *m, u32 row) { return RowHeight(m) * row + m->tmpl.topOffset; }

// An index past the total is no header, which ends the header-skipping loops that rely on this
// test.
bool IsHeader(const ListMenu *m, u32 index) {
  return index < m->tmpl.totalItems && m->tmpl.items[index].value == LIST_HEADER;
}

// With no item at the index, the answer is the same as for no choice, so pressing A in an empty
// menu reports nothing chosen.
s32 ValueAt(const ListMenu *m, u32 index) {
  return index < m->tmpl.totalItems ? m->tmpl.items[index].value : LIST_NOTHING_CHOSEN;
}

void ListMenuPrint(ListMenu *m, const String *text, u32 x, u32 y) {
  if (!text) return;
  const ListMenuTemplate &t = m->tmpl;
  // The override swaps colours, font and letter spacing together; both branches pack the colour as
  // text << 16, shadow << 8, background.
  if (m->overrideOn) {
    const u32 colour = m->overrideFg << 16 | m->overrideShadow << 8 | m->overrideBg;
    AddTextPrinterParameterizedWithColorAndSpacing(t.window, m->overrideFontId, text, x, y, TEXT_SPEED_NO_COPY,
                                                   colour, m->overrideLetterSpacing, 0, nullptr);
  } else {
    const u32 colour = (u32)t.textColor << 16 | (u32)t.shadowColor << 8 | t.fillColor;
    AddTextPrinterParameterizedWithColorAndSpacing(t.window, t.fontId, text, x, y, TEXT_SPEED_NO_COPY, colour,
                                                   t.letterSpacing, 0, nullptr);
  }
}

void ListMenuPrintEntries(ListMenu *m, u32 firstItem, u32 firstRow, u32 count) {
  for (u32 i = 0; i < count; i++) {
    const u32 index = firstItem + i;
    if (index >= m->tmpl.totalItems) break;
    const ListMenuItem &item = m->tmpl.items[index];
    const u32 y = RowY(m, firstRow + i);
    // The callback runs before the row's text is printed, so an override it sets on the menu
    // already applies to this row.
    if (m->tmpl.rowPrint) m->tmpl.rowPrint(m, item.value, (u8)y);
    ListMenuPrint(m, item.text, item.value == LIST_HEADER ? m->tmpl.headerX : m->tmpl.itemX, y);
  }
}

void ListMenuDrawCursor(ListMenu *m) {
  if (m->tmpl.cursorKind || !m->cursor) return;
  ListMenuUpdateCursorObj(m->cursor, m->tmpl.window, m->tmpl.cursorX, (u8)RowY(m, m->selectedRow));
}

// Blanks the cursor's cell at a given row rather than the current one, because the caller has
// already moved selectedRow by then.
void ListMenuErasePrintedCursor(ListMenu *m, u16 row) {
  if (m->tmpl.cursorKind) return;
  FillWindowPixelRect(m->tmpl.window, m->tmpl.fillColor, m->tmpl.cursorX, (u16)RowY(m, row), CURSOR_ERASE_WIDTH,
                      CURSOR_ERASE_HEIGHT);
}

void ListMenuCallSelectionChangedCallback(ListMenu *m, u8 onCreation) {
  if (m->tmpl.selectionChanged)
    m->tmpl.selectionChanged(m, ValueAt(m, m->listTop + m->selectedRow), onCreation);
}

// Takes one step and returns how it was made, changing only selectedRow and listTop. The cursor
// walks freely while the list can't scroll further that way; otherwise it walks to a resting row h
// near the middle and the list scrolls under it. With 8 rows, h is 4 going down and 3 going up.
// Headers are passed over while the cursor walks, but a scroll may bring one under the cursor, and
// the caller must then step again.
u8 ListMenuUpdateSelectedRowIndexAndScroll(ListMenu *m, bool down) {
  const u32 n = m->tmpl.rowsShown, total = m->tmpl.totalItems;
  u32 r = m->selectedRow;
  const u32 t = m->listTop;
  if (down) {
    // A single row needs its own case: (1 + 1) / 2 would give row 1, outside the window, and the
    // upward formula would wrap below zero.
    const u32 h = n == 1 ? 0 : (n + 1) / 2;
    // The last page is already showing. If only headers remain below the cursor, selectedRow stays
    // as it was, since r is just a local copy.
    if (t + n >= total) {
      while (r + 1 < n) {
        r++;
        if (!IsHeader(m, t + r)) {
          m->selectedRow = (u16)r;
          return STEP_CURSOR;
        }
      }
      return STEP_NONE;
    }
    while (r < h) {
      r++;
      if (!IsHeader(m, t + r)) {
        m->selectedRow = (u16)r;
        return STEP_CURSOR;
      }
    }
    m->selectedRow = (u16)h;
    m->listTop = (u16)(t + 1);
    return STEP_SCROLL;
  }
  const u32 h = n == 1 ? 0 : n - (n + 1) / 2 - 1;
  if (t == 0) {
    while (r > 0) {
      r--;
      if (!IsHeader(m, r)) {
        m->selectedRow = (u16)r;
        return STEP_CURSOR;
      }
    }
    return STEP_NONE;
  }
  while (r > h) {
    r--;
    if (!IsHeader(m, t + r)) {
      m->selectedRow = (u16)r;
      return STEP_CURSOR;
    }
  }
  m->selectedRow = (u16)h;
  m->listTop = (u16)(t - 1);
  return STEP_SCROLL;
}

// Brings the window in line with a listTop that has already changed. Rows still visible are
// shifted as pixels and only the uncovered ones are printed: with 8 rows and 2 steps down, rows 6
// and 7 are printed from items listTop + 6 and listTop + 7.
void ListMenuScroll(ListMenu *m, u32 steps, bool down) {
  const ListMenuTemplate &t = m->tmpl;
  const u32 n = t.rowsShown;
  const u8 fill = (u8)t.fillColor;
  // Nothing on screen survives a shift of a whole page or more, so everything is printed anew.
  if (steps >= n) {
    FillWindowPixelBuffer(t.window, fill);
    ListMenuPrintEntries(m, m->listTop, 0, n);
    return;
  }
  const u32 rowH = RowHeight(m), width = t.window->width * 8u, height = t.window->height * 8u;
  if (down) {
    // The fill colour goes into both halves of the byte, one per 4-bit pixel: 15 becomes 0xFF.
    ScrollWindow(t.window, WINDOW_SCROLL_UP, (u8)(steps * rowH), (u8)(fill | fill << 4));
    ListMenuPrintEntries(m, m->listTop + n - steps, n - steps, steps);
    // Shifting up pushes old text into the margin above row 0, which no row print covers, so it is
    // wiped here. The other branch does the same for the strip below the last row.
    FillWindowPixelRect(t.window, fill, 0, 0, (u16)width, (u16)t.topOffset);
  } else {
    ScrollWindow(t.window, WINDOW_SCROLL_DOWN, (u8)(steps * rowH), (u8)(fill | fill << 4));
    ListMenuPrintEntries(m, m->listTop, 0, steps);
    const u32 below = rowH * n + t.topOffset;
    if (below < height) FillWindowPixelRect(t.window, fill, 0, (u16)below, (u16)width, (u16)(height - below));
  }
}

// TRUE when nothing moved.
BOOL ListMenuChangeSelection(ListMenu *m, u32 steps, bool down) {
  // Kept because the steps below overwrite selectedRow, while the old cursor is still drawn at
  // this row.
  const u16 oldRow = m->selectedRow;
  u8 change = STEP_NONE;
  u32 scrolls = 0;
  for (u32 i = 0; i < steps; i++) {
    u8 step;
    // Scrolling onto a header repeats the step without using up one of the requested steps. The
    // break leaves only this inner loop. Paging 8 rows down from the top of 20 plain items takes 4
    // cursor steps and 4 scrolls, ending at listTop 4, row 4, item 8.
    do {
      step = ListMenuUpdateSelectedRowIndexAndScroll(m, down);
      change |= step;
      if (step != STEP_SCROLL) break;
      scrolls++;
    } while (IsHeader(m, m->listTop + m->selectedRow));
  }
  if (change == STEP_NONE) return TRUE;
  // The old cursor must go before the scroll, which would otherwise carry its pixels to another
  // row.
  ListMenuErasePrintedCursor(m, oldRow);
  if (change & STEP_SCROLL) ListMenuScroll(m, scrolls, down);
  ListMenuDrawCursor(m);
  ListMenuCallSelectionChangedCallback(m, 0);
  CopyWindowToVram(m->tmpl.window);
  return FALSE;
}

} // namespace

// Returns null only when the menu itself can't be allocated. The template is copied, but the
// window and items it points to are not, so they must outlive the menu.
ListMenu *ListMenuInit(const ListMenuTemplate *tmpl, u16 listTop, u16 selectedRow, u32 heapId) {
  auto *m = static_cast<ListMenu *>(Heap_Alloc(heapId, sizeof(ListMenu)));
  if (!m) return nullptr;
  *m = {};
  m->tmpl = *tmpl;
  // With 3 items and room for 8 rows, rowsShown becomes 3, which also sets the page size and the
  // scroll limits.
  if (m->tmpl.rowsShown > m->tmpl.totalItems) m->tmpl.rowsShown = m->tmpl.totalItems;
  // These are only starting values: overrideOn is still 0 from the clearing above, so the
  // template's own style is used until it is set.
  m->overrideFg = tmpl->textColor, m->overrideBg = tmpl->fillColor, m->overrideShadow = tmpl->shadowColor;
  m->overrideLetterSpacing = tmpl->letterSpacing, m->overrideFontId = tmpl->fontId;
  m->cursor = ListMenuCursorNew(heapId);
  if (m->cursor) ListMenuCursorSetColor(m->cursor, (u32)tmpl->textColor << 16 | (u32)tmpl->shadowColor << 8 | tmpl->fillColor);
  m->listTop = listTop;
  m->selectedRow = selectedRow;
  m->heapId = (u8)heapId;
  FillWindowPixelBuffer(m->tmpl.window, (u8)m->tmpl.fillColor);
  ListMenuPrintEntries(m, m->listTop, 0, m->tmpl.rowsShown);
  ListMenuDrawCursor(m);
  // Called before the window is copied to VRAM, so what the callback draws in it is shown at the
  // same time.
  ListMenuCallSelectionChangedCallback(m, 1);
  CopyWindowToVram(m->tmpl.window);
  return m;
}

s32 ListMenu_ProcessInput(ListMenu *menu) {
  menu->lastMovement = LIST_NO_MOVE;
  // A and B count only when newly pressed, and A wins over B; the moves below also answer to key
  // repeat.
  if (gSystem.newKeys & PAD_BUTTON_A) return ValueAt(menu, menu->listTop + menu->selectedRow);
  if (gSystem.newKeys & PAD_BUTTON_B) return LIST_CANCEL;
  const u32 keys = gSystem.newRepeat, page = menu->tmpl.rowsShown;
  struct Move {
    u32 steps;
    bool down;
    u8 movement;
  } move = {0, false, LIST_NO_MOVE};
  // At most one move is made per call, and up wins over down. The paging keys depend on
  // pagingMode: 1 takes left and right, 2 takes L and R.
  if (keys & PAD_KEY_UP) move = {1, false, LIST_MOVED_UP};
  else if (keys & PAD_KEY_DOWN) move = {1, true, LIST_MOVED_DOWN};
  else if (menu->tmpl.pagingMode == 1 && (keys & PAD_KEY_LEFT)) move = {page, false, LIST_PAGED_UP};
  else if (menu->tmpl.pagingMode == 1 && (keys & PAD_KEY_RIGHT)) move = {page, true, LIST_PAGED_DOWN};
  else if (menu->tmpl.pagingMode == 2 && (keys & PAD_BUTTON_L)) move = {page, false, LIST_PAGED_UP};
  else if (menu->tmpl.pagingMode == 2 && (keys & PAD_BUTTON_R)) move = {page, true, LIST_PAGED_DOWN};
  // An empty menu has a page of 0 steps and skips the call. lastMovement is set only if the
  // position changed, so a press at the end of the list leaves LIST_NO_MOVE.
  if (move.steps && !ListMenuChangeSelection(menu, move.steps, move.down)) menu->lastMovement = move.movement;
  return LIST_NOTHING_CHOSEN;
}

// Hands back the position for a later ListMenuInit, then frees the menu and its cursor. The window
// and the items stay with the caller.
void DestroyListMenu(ListMenu *menu, u16 *listTop, u16 *selectedRow) {
  if (listTop) *listTop = menu->listTop;
  if (selectedRow) *selectedRow = menu->selectedRow;
  if (menu->cursor) DestroyListMenuCursorObj(menu->cursor);
  Heap_Free(menu);
}

void RedrawListMenu(ListMenu *menu) {
  FillWindowPixelBuffer(menu->tmpl.window, (u8)menu->tmpl.fillColor);
  ListMenuPrintEntries(menu, menu->listTop, 0, menu->tmpl.rowsShown);
  ListMenuDrawCursor(menu);
  CopyWindowToVram(menu->tmpl.window);
}

// Keeps four bits of each colour, so 0x1F becomes 0xF. Rows already drawn don't change until they
// are printed again.
void ListMenuOverrideSetColors(ListMenu *menu, u32 foreground, u32 background, u32 shadow) {
  menu->overrideFg = foreground & 0xF, menu->overrideBg = background & 0xF, menu->overrideShadow = shadow & 0xF;
  menu->overrideOn = 1;
}

void ListMenuGetCurrentItemArrayId(ListMenu *menu, u16 *index) { *index = (u16)(menu->listTop + menu->selectedRow); }

void ListMenuGetScrollAndRow(ListMenu *menu, u16 *listTop, u16 *row) {
  if (listTop) *listTop = menu->listTop;
  if (row) *row = menu->selectedRow;
}

s32 ListMenuGetValueByArrayId(ListMenu *menu, u32 index) { return ValueAt(menu, index); }

// Reads the menu's own copy, so field 3 is the row count after clamping, and field 9 is worked out
// from the font rather than stored. The pointer fields 0, 1, 18 and 19 give -1 here and are read
// through ListMenuGetTemplatePtr.
s32 ListMenuGetTemplateField(ListMenu *menu, u32 field) {
  const ListMenuTemplate &t = menu->tmpl;
  switch (field) {
  case 2: return t.totalItems;
  case 3: return t.rowsShown;
  case 5: return t.headerX;
  case 6: return t.itemX;
  case 7: return t.cursorX;
  case 8: return t.topOffset;
  case 9: return (s32)RowHeight(menu);
  case 10: return t.textColor;
  case 11: return t.fillColor;
  case 12: return t.shadowColor;
  case 13: return t.letterSpacing;
  case 14: return t.rowGap;
  case 15: return t.pagingMode;
  case 16: return t.fontId;
  case 17: return t.cursorKind;
  default: return -1;
  }
}

void *ListMenuGetTemplatePtr(ListMenu *menu, u32 field) {
  switch (field) {
  case 0: return reinterpret_cast<void *>(menu->tmpl.selectionChanged);
  case 1: return reinterpret_cast<void *>(menu->tmpl.rowPrint);
  case 18: return menu->tmpl.window;
  case 19: return menu->tmpl.context;
  default: return nullptr;
  }
}

// ---------------------------------------------------------------- item arrays

ListMenuItems *ListMenuItems_New(u32 count, u32 heapId) {
  auto *items = static_cast<ListMenuItems *>(Heap_Alloc(heapId, (count + 1) * sizeof(ListMenuItem)));
  if (!items) return nullptr;
  for (u32 i = 0; i < count; i++) items[i] = {nullptr, 0};
  // The extra record closes the array and keeps the heap id in its value, from where
  // ListMenuItems_AddItem takes it to allocate its strings.
  items[count] = {EndMark(), (s32)heapId};
  return items;
}

// Finds the first record without text, yet walks on to the closing record because the heap id is
// kept there. A full array gives null.
ListMenuItem *ListMenuItems_SeekEnd(ListMenuItems *items, u32 *heapId) {
  ListMenuItem *free = nullptr;
  u32 i = 0;
  for (; !IsEnd(items[i]); i++)
    if (!free && !items[i].text) free = &items[i];
  if (heapId) *heapId = (u32)items[i].value;
  if (!free) {
    std::fprintf(stderr, "qzport: vaz: a list menu's items have no free record\n");
    QJX_AssertFail();
  }
  return free;
}

ListMenuItem *ListMenuItems_AppendFromMsgData(ListMenuItems *items, MsgData *msgData, u32 entry, s32 value) {
  ListMenuItem *item = ListMenuItems_SeekEnd(items, nullptr);
  if (!item) return nullptr;
  item->text = NewString_ReadMsgData(msgData, entry);
  item->value = value;
  return item;
}

// Stores a duplicate made on the array's own heap, so the caller keeps its string and the array
// deletes its own.
ListMenuItem *ListMenuItems_AddItem(ListMenuItems *items, const String *text, s32 value) {
  u32 heapId = 0;
  ListMenuItem *item = ListMenuItems_SeekEnd(items, &heapId);
  if (!item) return nullptr;
  item->text = String_Dup(text, heapId);
  item->value = value;
  return item;
}

// Stops at the first free record, which suffices because items are filled from the front. Clearing
// each pointer lets the array be filled again and keeps a later ListMenuItems_Delete from deleting
// a string twice.
void ListMenuItems_DestroyMenuStrings(ListMenuItems *items) {
  for (u32 i = 0; !IsEnd(items[i]) && items[i].text; i++) {
    String_Delete(items[i].text);
    items[i].text = nullptr;
  }
}

void ListMenuItems_Delete(ListMenuItems *items) {
  ListMenuItems_DestroyMenuStrings(items);
  Heap_Free(items);
}

} // namespace QZ_NS
