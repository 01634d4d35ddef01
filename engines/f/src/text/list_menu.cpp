// List menus. Entries are read only up to the menu's count and the list's
// end, so a count larger than the list leaves the missing rows empty.
#include "f/list_menu.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/char_code.h"
#include "f/colored_arrow.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/string.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window.h"

namespace QZ_NS {

namespace {
// Runs a scrolling list in a window: it draws the visible rows, moves an arrow over them and
// reports the index of the chosen entry. The position is a pair, listPos for the entry in the top
// row and cursorPos for the row with the arrow, and their sum is the selected entry. ListMenu_New
// copies the template and draws, ListMenu_ProcessInput then turns keys into moves or a result, and
// ListMenu_Free hands the position back. Moves go through UpdateSelectedRow, which lets
// UpdateOffsetsForScroll change the pair row by row and then redraws once.
enum : u32 {
  CURSOR_WIDTH = 8,
  CURSOR_HEIGHT = 16,
  STEP_NONE = 0,
  STEP_CURSOR = 1,
  STEP_SCROLL = 2,
  INPUT_UP = 0x40,
  INPUT_DOWN = 0x80,
};
} // namespace

// The count is tested before the entry is read, so a list exactly `count` long needs no end mark.
// A null list has no entries.
static u32 Available(const ListMenu *menu) {
  const StringList *list = menu->listTemplate.choices;
  u32 n = 0;
  while (list && n < menu->listTemplate.count && list[n].text != (String *)(uintptr_t)STRING_LIST_END) n++;
  return n;
}

// Entries past the end give LIST_NOTHING_CHOSEN, so callers may pass any sum of listPos and
// cursorPos without checking it first.
static s32 IndexOf(const ListMenu *menu, u32 entry) {
  return entry < Available(menu) ? (s32)menu->listTemplate.choices[entry].index : LIST_NOTHING_CHOSEN;
}

static BOOL IsHeader(const ListMenu *menu, u32 entry) { return IndexOf(menu, entry) == LIST_HEADER; }

static u32 RowHeight(const ListMenu *menu) {
  return Font_GetAttribute((u8)menu->listTemplate.fontID, FONTATTR_MAX_LETTER_HEIGHT) + menu->listTemplate.lineSpacing;
}

// The result is a byte, so rows have to start within the first 256 pixels. With a row height of 16
// and a yOffset of 4, row 3 starts at 52.
static u8 RowY(const ListMenu *menu, u32 row) { return (u8)(row * RowHeight(menu) + menu->listTemplate.yOffset); }

// One byte for each colour: fg 1, shadow 2 and bg 15 give 0x01020F.
static u32 Packed(u32 fg, u32 shadow, u32 bg) { return fg << 16 | shadow << 8 | bg; }

// Prints up to n entries from `first` on, into the rows from `row` down. It neither clears what
// was there nor copies to VRAM; both are left to the callers.
static void PrintEntries(ListMenu *menu, u32 first, u32 row, u32 n) {
  const ListMenuTemplate &t = menu->listTemplate;
  const u32 available = Available(menu);
  for (u32 i = 0; i < n; i++) {
    const u32 e = first + i;
    if (e >= available) break;
    const s32 index = (s32)t.choices[e].index;
    const u8 x = index == LIST_HEADER ? t.headerXOffset : t.textXOffset, y = RowY(menu, row + i);
    // The callback runs before the colours are read, so one that calls ListMenu_SetAltTextColors
    // changes this very row. It also runs for entries with no text.
    if (t.printCallback) t.printCallback(menu, (u32)index, y);
    const String *text = t.choices[e].text;
    if (!text) continue;
    if (menu->useAltColors) {
      Text_AddPrinterWithParamsColorAndSpacing(t.window, menu->altFontID, text, x, y, TEXT_SPEED_NO_TRANSFER,
                                               Packed(menu->altTextColorFg, menu->altTextColorShadow,
                                                      menu->altTextColorBg),
                                               menu->altLetterSpacing, 0, nullptr);
    } else {
      Text_AddPrinterWithParamsColorAndSpacing(t.window, t.fontID, text, x, y, TEXT_SPEED_NO_TRANSFER,
                                               Packed(t.textColorFg, t.textColorShadow, t.textColorBg),
                                               t.letterSpacing, 0, nullptr);
    }
  }
}

// A cursorType other than 0 means no arrow. EraseCursor makes the same test, so a menu without an
// arrow doesn't get holes cleared in its text.
static void PrintCursor(ListMenu *menu) {
  if (menu->listTemplate.cursorType != 0) return;
  ColoredArrow_Print(menu->cursor, menu->listTemplate.window, menu->listTemplate.cursorXOffset,
                     RowY(menu, menu->cursorPos));
}

static void EraseCursor(ListMenu *menu, u32 row) {
  if (menu->listTemplate.cursorType != 0) return;
  Window_FillRectWithColor(menu->listTemplate.window, (u8)menu->listTemplate.textColorBg,
                           menu->listTemplate.cursorXOffset, RowY(menu, row), CURSOR_WIDTH, CURSOR_HEIGHT);
}

// onInit is 1 for the call made by ListMenu_New and 0 after a move. The index is passed as u32, so
// negative markers reach the callback as large unsigned values.
static void CallCursorCallback(ListMenu *menu, u8 onInit) {
  if (menu->listTemplate.cursorCallback)
    menu->listTemplate.cursorCallback(menu, (u32)IndexOf(menu, menu->listPos + menu->cursorPos), onInit);
}

// The fill has to come first, since it wipes the whole window, text and arrow alike.
static void DrawAll(ListMenu *menu) {
  Window_FillTilemap(menu->listTemplate.window, (u8)menu->listTemplate.textColorBg);
  PrintEntries(menu, menu->listPos, 0, menu->listTemplate.maxDisplay);
  PrintCursor(menu);
}

// The masks cut each value to the low bits kept for it: a fontID of 0x41 becomes 1. Fields not set
// here stay zero, so the caller still has to supply the choices and the window before
// ListMenu_New.
ListMenuTemplate ListMenu_TemplateFromValues(const ListMenuTemplateValues *v) {
  ListMenuTemplate t = {};
  t.maxDisplay = v->maxDisplay;
  t.headerXOffset = v->headerXOffset;
  t.cursorXOffset = v->cursorXOffset;
  t.yOffset = v->yOffset & 0xF;
  t.textColorFg = v->textColorFg & 0xF;
  t.textColorBg = v->textColorBg & 0xF;
  t.textColorShadow = v->textColorShadow & 0xF;
  t.letterSpacing = v->letterSpacing & 7;
  t.lineSpacing = v->lineSpacing & 0xF;
  t.pagerMode = v->pagerMode & 3;
  t.fontID = v->fontID & 0x3F;
  t.cursorType = v->cursorType & 1;
  return t;
}

// The template is copied, but the choices and the window are used through its pointers and must
// outlive the menu. Returns null when the menu's own block can't be allocated.
ListMenu *ListMenu_New(const ListMenuTemplate *listTemplate, u16 listPos, u16 cursorPos, u8 heapID) {
  ListMenu *menu = (ListMenu *)Heap_Alloc(heapID, sizeof(ListMenu));
  if (!menu) return nullptr;
  std::memset(menu, 0, sizeof(*menu));
  menu->listTemplate = *listTemplate;
  menu->cursor = ColoredArrow_New(heapID);
  menu->listPos = listPos;
  menu->cursorPos = cursorPos;
  menu->unk[2] = 255;
  menu->heapID = heapID;
  ListMenuTemplate &t = menu->listTemplate;
  // The alternate style starts as a copy of the normal one, so setting just its colours later
  // keeps the font and letter spacing.
  menu->altTextColorFg = t.textColorFg;
  menu->altTextColorBg = t.textColorBg;
  menu->altTextColorShadow = t.textColorShadow;
  menu->altLetterSpacing = t.letterSpacing;
  menu->altFontID = t.fontID;
  // Must precede the first draw and any scrolling. With a count of 3 and a maxDisplay of 8, the
  // menu shows 3 rows and the furthest list position is 0.
  if (t.maxDisplay > t.count) t.maxDisplay = t.count;
  ColoredArrow_SetColor(menu->cursor, Packed(t.textColorFg, t.textColorShadow, t.textColorBg));
  DrawAll(menu);
  CallCursorCallback(menu, 1);
  Window_CopyToVRAM(t.window);
  return menu;
}

// Writes the position out before the block is freed, so a later menu can reopen at the same place.
// The window and the choices stay with the caller.
void ListMenu_Free(ListMenu *menu, u16 *outListPos, u16 *outCursorPos) {
  if (outListPos) *outListPos = menu->listPos;
  if (outCursorPos) *outCursorPos = menu->cursorPos;
  if (menu->cursor) ColoredArrow_Free(menu->cursor);
  Heap_Free(menu);
}

void ListMenu_Draw(ListMenu *menu) {
  DrawAll(menu);
  Window_CopyToVRAM(menu->listTemplate.window);
}

// One row up or down.
static u32 UpdateOffsetsForScroll(ListMenu *menu, BOOL down) {
  // cursorPos is written just when a step succeeds; the search for a free row works on the local
  // c. A failed step therefore leaves the pair as it was.
  const u32 m = menu->listTemplate.maxDisplay, count = menu->listTemplate.count, list = menu->listPos;
  u32 c = menu->cursorPos;
  if (m == 0) return STEP_NONE;
  if (down) {
    // The resting row while the list can still scroll: the arrow stops here and the list moves
    // instead. It is 3 for both 5 and 6 rows.
    const u32 mid = m == 1 ? 0 : m / 2 + m % 2;
    const u32 end = count > m ? count - m : 0;
    // At the end of the list the arrow may go on to the last row. With 10 entries and 5 rows,
    // `end` is 5: at list 0 and row 3 a step gives list 1, row 3, while at list 5 it gives row 4.
    const u32 limit = list >= end ? m - 1 : mid;
    // Headers are passed over, so a cursor step lands on a row that isn't one.
    while (c < limit) {
      c++;
      if (!IsHeader(menu, list + c)) {
        menu->cursorPos = (u16)c;
        return STEP_CURSOR;
      }
    }
    if (list >= end) return STEP_NONE;
    menu->listPos = (u16)(list + 1);
    menu->cursorPos = (u16)mid;
    return STEP_SCROLL;
  }
  // The mirror of the downward resting row: 1 for 5 rows, 2 for 6. At list 0 the limit drops to 0
  // so the arrow can reach the top.
  const u32 mid = m == 1 ? 0 : m - m / 2 - m % 2 - 1;
  const u32 limit = list == 0 ? 0 : mid;
  while (c > limit) {
    c--;
    if (!IsHeader(menu, list + c)) {
      menu->cursorPos = (u16)c;
      return STEP_CURSOR;
    }
  }
  if (list == 0) return STEP_NONE;
  menu->listPos = (u16)(list - 1);
  menu->cursorPos = (u16)mid;
  return STEP_SCROLL;
}

// Expects listPos to be updated already. It keeps the rows still visible by shifting the window's
// pixels, and prints just the ones that came into view.
static void ScrollList(ListMenu *menu, u32 entries, BOOL down) {
  const ListMenuTemplate &t = menu->listTemplate;
  const u32 m = t.maxDisplay, h = RowHeight(menu);
  Window *w = t.window;
  // Two pixels share a byte, so the colour goes into both halves: 15 becomes 0xFF.
  const u8 bg = (u8)t.textColorBg, fill = (u8)(bg | bg << 4);
  // Nothing on screen survives a move of a full page or more, so the window is redrawn whole.
  if (entries >= m) {
    Window_FillTilemap(w, bg);
    PrintEntries(menu, menu->listPos, 0, m);
    return;
  }
  const u32 width = w->width * 8u, height = w->height * 8u;
  if (down) {
    Window_Scroll(w, WINDOW_SCROLL_UP, (u8)(entries * h), fill);
    // With 5 rows, listPos 3 and 2 scrolled entries, this prints entries 6 and 7 into rows 3 and
    // 4.
    PrintEntries(menu, menu->listPos + m - entries, m - entries, entries);
    // The shift can push part of a row into the strip above row 0, which no row print covers.
    Window_FillRectWithColor(w, bg, 0, 0, (u16)width, t.yOffset);
  } else {
    Window_Scroll(w, WINDOW_SCROLL_DOWN, (u8)(entries * h), fill);
    PrintEntries(menu, menu->listPos, 0, entries);
    // Likewise for a downward shift: pixels of the old last row may end up below the new one, so
    // the rest of the window is cleared.
    const u32 below = m * h + t.yOffset;
    if (below < height) Window_FillRectWithColor(w, bg, 0, (u16)below, (u16)width, (u16)(height - below));
  }
}

// Steps one row `steps` times, then draws once; whether anything moved.
static BOOL UpdateSelectedRow(ListMenu *menu, u32 steps, BOOL down, BOOL draw) {
  const u16 oldRow = menu->cursorPos;
  // `change` gathers the kinds of step taken and `scrolled` counts the rows the list moved, which
  // ScrollList needs for its pixel shift.
  u32 change = STEP_NONE, scrolled = 0;
  for (u32 i = 0; i < steps; i++) {
    u32 r;
    // A scroll puts the arrow on the resting row whatever entry lies there, so stepping goes on
    // while that entry is a header. Cursor steps have already skipped headers.
    do {
      r = UpdateOffsetsForScroll(menu, down);
      change |= r;
      if (r != STEP_SCROLL) break;
      scrolled++;
    } while (IsHeader(menu, menu->listPos + menu->cursorPos));
  }
  if (change == STEP_NONE) return FALSE;
  if (draw) {
    // The old arrow goes before the shift; otherwise its pixels would travel with the text and be
    // left in another row.
    EraseCursor(menu, oldRow);
    // A value other than STEP_CURSOR alone means that at least one scroll took place.
    if (change != STEP_CURSOR) ScrollList(menu, scrolled, down);
    PrintCursor(menu);
    // Called before the copy, so whatever the callback draws in this window is shown along with
    // the move.
    CallCursorCallback(menu, 0);
    Window_CopyToVRAM(menu->listTemplate.window);
  }
  return TRUE;
}

// A and B are taken from the newly pressed keys, moves from the repeating ones, so holding a
// direction keeps moving. The first match wins, in the order A, B, up, down, paging.
s32 ListMenu_ProcessInput(ListMenu *menu) {
  menu->lastAction = LIST_ACTION_NONE;
  const u32 pressed = gSystem.pressedKeys, repeat = gSystem.repeatKeys;
  if (pressed & PAD_BUTTON_A) return IndexOf(menu, menu->listPos + menu->cursorPos);
  if (pressed & PAD_BUTTON_B) return LIST_CANCEL;
  if (repeat & PAD_KEY_UP) {
    if (UpdateSelectedRow(menu, 1, FALSE, TRUE)) menu->lastAction = LIST_ACTION_UP;
    return LIST_NOTHING_CHOSEN;
  }
  if (repeat & PAD_KEY_DOWN) {
    if (UpdateSelectedRow(menu, 1, TRUE, TRUE)) menu->lastAction = LIST_ACTION_DOWN;
    return LIST_NOTHING_CHOSEN;
  }
  // Both masks stay 0 in other pager modes and then match no key.
  u32 back = 0, forward = 0;
  if (menu->listTemplate.pagerMode == PAGER_MODE_LEFT_RIGHT) back = PAD_KEY_LEFT, forward = PAD_KEY_RIGHT;
  if (menu->listTemplate.pagerMode == PAGER_MODE_SHOULDER) back = PAD_BUTTON_L, forward = PAD_BUTTON_R;
  if (repeat & back) {
    // A page is maxDisplay single steps, so it skips headers and stops at the ends. With 20
    // entries and 5 rows, paging down from entry 0 takes 3 cursor steps and 2 scrolls to list 2,
    // row 3, entry 5.
    if (UpdateSelectedRow(menu, menu->listTemplate.maxDisplay, FALSE, TRUE)) menu->lastAction = LIST_ACTION_PAGE_UP;
  } else if (repeat & forward) {
    if (UpdateSelectedRow(menu, menu->listTemplate.maxDisplay, TRUE, TRUE)) menu->lastAction = LIST_ACTION_PAGE_DOWN;
  }
  return LIST_NOTHING_CHOSEN;
}

// Nothing is redrawn, and the arrow keeps the colours it got in ListMenu_New. The new background
// is used by the next erase or fill, so call ListMenu_Draw to repaint the window in one colour.
void ListMenu_SetTextColors(ListMenu *menu, u8 fg, u8 bg, u8 shadow) {
  menu->listTemplate.textColorFg = fg & 0xF;
  menu->listTemplate.textColorBg = bg & 0xF;
  menu->listTemplate.textColorShadow = shadow & 0xF;
}

// Applies to rows printed from now on and also switches them to altFontID and altLetterSpacing.
// Window fills still use the template's background.
void ListMenu_SetAltTextColors(ListMenu *menu, u8 fg, u8 bg, u8 shadow) {
  menu->altTextColorFg = fg & 0xF;
  menu->altTextColorBg = bg & 0xF;
  menu->altTextColorShadow = shadow & 0xF;
  menu->useAltColors = 1;
}

// Tries one step from a given position and leaves the menu at the result. `updateCursor` decides
// whether the step is also drawn and reported to the callback. A template passed here is taken as
// it is, so its maxDisplay must not exceed its count.
s32 ListMenu_TestInput(ListMenu *menu, const ListMenuTemplate *listTemplate, u16 listPos, u16 cursorPos, u16 updateCursor,
                       u16 input, u16 *outListPos, u16 *outCursorPos) {
  if (listTemplate) menu->listTemplate = *listTemplate;
  menu->listPos = listPos;
  menu->cursorPos = cursorPos;
  menu->unk[0] = menu->unk[1] = 0;
  // The whole value is compared, so an input with further bits set moves nothing.
  if (input == INPUT_UP) UpdateSelectedRow(menu, 1, FALSE, updateCursor);
  if (input == INPUT_DOWN) UpdateSelectedRow(menu, 1, TRUE, updateCursor);
  if (outListPos) *outListPos = menu->listPos;
  if (outCursorPos) *outCursorPos = menu->cursorPos;
  return LIST_NOTHING_CHOSEN;
}

void ListMenu_CalcTrueCursorPos(const ListMenu *menu, u16 *out) { *out = (u16)(menu->listPos + menu->cursorPos); }

void ListMenu_GetListAndCursorPos(const ListMenu *menu, u16 *outListPos, u16 *outCursorPos) {
  if (outListPos) *outListPos = menu->listPos;
  if (outCursorPos) *outCursorPos = menu->cursorPos;
}

// Refers to the last ListMenu_ProcessInput call, which resets it on entry; ListMenu_TestInput
// doesn't touch it.
u8 ListMenu_GetLastAction(const ListMenu *menu) { return menu->lastAction; }

// `entry` counts from the start of the list, not from the top visible row.
s32 ListMenu_GetIndexOfChoice(const ListMenu *menu, u32 entry) { return IndexOf(menu, entry); }

// Swaps just the pointer. The count, the row limit and the position stay, and the window shows the
// old rows until ListMenu_Draw.
void ListMenu_SetChoices(ListMenu *menu, StringList *choices) { menu->listTemplate.choices = choices; }

// Pointers and numbers share one return type, so the caller casts by attribute. The maximum
// display is the value after ListMenu_New's clamp, and the row height is worked out from the font.
// An unknown attribute gives -1.
intptr_t ListMenu_GetAttribute(const ListMenu *menu, u8 attribute) {
  const ListMenuTemplate &t = menu->listTemplate;
  switch (attribute) {
  case LIST_MENU_CURSOR_CALLBACK: return (intptr_t)t.cursorCallback;
  case LIST_MENU_PRINT_CALLBACK: return (intptr_t)t.printCallback;
  case LIST_MENU_COUNT: return t.count;
  case LIST_MENU_MAX_DISPLAY: return t.maxDisplay;
  case LIST_MENU_HEADER_X: return t.headerXOffset;
  case LIST_MENU_TEXT_X: return t.textXOffset;
  case LIST_MENU_CURSOR_X: return t.cursorXOffset;
  case LIST_MENU_Y_OFFSET: return t.yOffset;
  case LIST_MENU_ROW_HEIGHT: return RowHeight(menu);
  case LIST_MENU_FG_COLOR: return t.textColorFg;
  case LIST_MENU_BG_COLOR: return t.textColorBg;
  case LIST_MENU_SHADOW_COLOR: return t.textColorShadow;
  case LIST_MENU_LETTER_SPACING: return t.letterSpacing;
  case LIST_MENU_LINE_SPACING: return t.lineSpacing;
  case LIST_MENU_PAGER_MODE: return t.pagerMode;
  case LIST_MENU_FONT: return t.fontID;
  case LIST_MENU_CURSOR_TYPE: return t.cursorType;
  case LIST_MENU_WINDOW: return (intptr_t)t.window;
  case LIST_MENU_PARENT: return (intptr_t)t.parent;
  default: return -1;
  }
}

} // namespace QZ_NS
