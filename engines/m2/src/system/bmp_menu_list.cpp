// The bitmap menu list: options in a window, a cursor that moves row by
// row or by pages and keeps near the middle while the list scrolls, rows
// of value -3 that it skips, key repeat and the menu sounds.
#include "m2/bmp_menu_list.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/bg_sys.h"
#include "m2/key.h"
#include "m2/services.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

// Runs a scrolling option menu inside a window. An option array closed by a terminator entry is
// filled first and handed over in the header; BmpMenuList_Create prints the first page, and
// repeated calls to BmpMenuList_Update turn keys into a chosen value, a cancel or a move. Step
// changes the position without drawing, and BmpMenuList_CycleCursor then shifts the window's
// pixels and prints the rows that came into view. The selected option is the one at scroll plus
// cursorRow, the pair of fields that moving and drawing share.
enum : u32 {
  SE_DECIDE = 1356,
  SE_CANCEL = 1361,
  SE_MOVE = 1352,
  CURSOR_KEY_COLOUR = 15,
  SCROLL_UP = 0,
  SCROLL_DOWN = 1,
};

// The cursor arrow: one 16-colour character.
QZ_MACHDATA static u8 sBmpCursorPixels[32];
QZ_ASSET(QZ_GAME_CODE, "bmp_menu_list_sBmpCursorPixels", sBmpCursorPixels, "u8")

static QJL_StrBuf *const kTerminator = (QJL_StrBuf *)~(uintptr_t)0;

// ---- option lists

ListMenuCore *ListMenuCore_CreateOptionList(u32 capacity, HeapID heap) {
  // The extra entry holds the terminator. Its text is an all-ones pointer, which tells the end of
  // the list from a free entry, whose text is null.
  ListMenuCore *list = (ListMenuCore *)QJL_HeapAlloc(heap, (u32)sizeof(ListMenuOption) * (capacity + 1), TRUE);
  list[capacity].text = kTerminator;
  list[capacity].value = heap;
  return list;
}

// Gives null when the list is full, and the append functions then add nothing.
static ListMenuOption *FirstFree(ListMenuCore *list) {
  for (ListMenuOption *o = list; o->text != kTerminator; o++)
    if (!o->text) return o;
  return nullptr;
}

void ListMenuCore_AppendMsgOption(ListMenuCore *list, QJL_MsgData *msg, u32 msgIndex, s32 value, HeapID) {
  if (ListMenuOption *o = FirstFree(list)) {
    // The new string belongs to the list until ListMenuCore_FreeStrBufs releases it.
    o->text = QJL_MsgDataLoadStrbufNew(msg, msgIndex);
    o->value = value;
  }
}

void ListMenuCore_AppendStrBufOption(ListMenuCore *list, const QJL_StrBuf *string, s32 value, HeapID heap) {
  if (ListMenuOption *o = FirstFree(list)) {
    o->text = QJL_StrBufClone(string, heap);
    o->value = value;
  }
}

// A full list gives the terminator's index, so a capacity of 4 with four options returns 4.
u32 ListMenuCore_GetFirstFreeIndex(const ListMenuCore *list) {
  u32 n = 0;
  while (list[n].text && list[n].text != kTerminator) n++;
  return n;
}

void ListMenuCore_FreeStrBufs(ListMenuCore *list) {
  // Relies on the options being packed, because it stops at the first null text. Setting the text
  // to null makes the entry free for another append.
  for (ListMenuOption *o = list; o->text && o->text != kTerminator; o++) {
    QJL_StrBufFree(o->text);
    o->text = nullptr;
  }
}

void ListMenuCore_FreeOptionList(ListMenuCore *list) {
  ListMenuCore_FreeStrBufs(list);
  QJL_HeapFree(list);
}

// ---- cursor, print window, line scrolling

BmpCursor *BmpCursor_Create(HeapID heap) { return (BmpCursor *)QJL_HeapAlloc(heap, sizeof(BmpCursor), TRUE); }

// Keeps a bitmap that is already there, so a repeated call does not leak one.
void BmpCursor_LoadBitmap(BmpCursor *cursor, HeapID heap) {
  if (!cursor->bitmap) cursor->bitmap = QJL_BitmapWrap(sBmpCursorPixels, 1, 1, 32, heap);
}

void BmpCursor_Free(BmpCursor *cursor) {
  QJL_BitmapFree(cursor->bitmap);
  QJL_HeapFree(cursor);
}

void BmpCursor_Print(BmpCursor *cursor, u8 x, u8 y, PrintWindow *window, PrintQueue *, QJL_Font *) {
  if (!cursor->bitmap) return;
  // The arrow sits two pixels right of and below the given point; its pixels of colour 15 leave
  // the window unchanged.
  QJL_BitmapCopyArea(cursor->bitmap, window->window->bitmap, 0, 0, (s16)(x + 2), (s16)(y + 2), 8, 8,
                     CURSOR_KEY_COLOUR);
  BmpWin_FlushChar(window->window);
}

void PrintWindow_Init(PrintWindow *window, BmpWin *bmpWin) {
  window->window = bmpWin;
  window->pending = FALSE;
}

static void PrintQueued(PrintWindow *window, PrintQueue *queue, s32 x, s32 y, const QJL_StrBuf *string,
                        QJL_Font *font, u16 colour) {
  PrintQueue_PrintColor(queue, window->window->bitmap, x, y, string, font, colour);
  window->pending = TRUE;
}

void PrintWindow_Print(PrintWindow *window, PrintQueue *queue, s32 x, s32 y, const QJL_StrBuf *string,
                       QJL_Font *font, u16 colour) {
  PrintQueued(window, queue, x, y, string, font, colour);
}

// Every pixel line of the first `characters` characters takes the line
// `pixels` below (direction 0) or above (1) it in the same column of
// characters, or the fill when that lies outside them.
void BmpWin_ScrollChars(BmpWin *window, u32 direction, u32 pixels, u8 fillByte, u32 characters) {
  if (direction > SCROLL_DOWN) return;
  QJL_Bitmap *b = window->bitmap;
  // A line of eight pixels takes 4 bytes with 16 colours and 8 with 256, so a character takes 32
  // or 64.
  const bool wide = QJL_BGSysGetBGColorPaletteMode(window->bgFrame) != 0;
  const s64 line = wide ? 8 : 4, tile = line * 8, across = b->width / 8;
  const s64 all = across * (b->height / 8);
  const s64 n = characters && characters < all ? characters : all;
  u8 fill[8];
  std::memset(fill, fillByte, sizeof fill);
  auto move = [&](s64 c, s64 l) {
    const s64 from = direction == SCROLL_UP ? l + (s64)pixels : l - (s64)pixels;
    const s64 rows = from >= 0 ? from / 8 : -((7 - from) / 8);
    const s64 src = c + rows * across, srcLine = from - rows * 8;
    u8 *dst = b->pixels + c * tile + l * line;
    if (src >= 0 && src < n) std::memmove(dst, b->pixels + src * tile + srcLine * line, (size_t)line);
    else std::memcpy(dst, fill, (size_t)line);
  };
  // The source lies ahead of the walk in both directions, so lines are read before they are
  // overwritten.
  if (direction == SCROLL_UP) {
    for (s64 c = 0; c < n; c++)
      for (s64 l = 0; l < 8; l++) move(c, l);
  } else {
    for (s64 c = n - 1; c >= 0; c--)
      for (s64 l = 7; l >= 0; l--) move(c, l);
  }
}

// ---- the list

static u8 Pitch(const BmpMenuList *list) { return (u8)(list->header.lineHeight + list->header.lineGap); }
static s32 Value(const BmpMenuList *list, u32 index) { return list->header.options[index].value; }
static QJL_Bitmap *Bitmap(const BmpMenuList *list) { return list->header.printWindow->window->bitmap; }

u8 BmpMenuList_GetRowY(const BmpMenuList *list, u16 row) { return (u8)(list->header.topY + row * Pitch(list)); }
u8 BmpMenuList_GetCursorY(const BmpMenuList *list) { return BmpMenuList_GetRowY(list, list->cursorRow); }

static u16 QueuedColour(const BmpMenuList *list) {
  const BmpMenuListHeader &h = list->header;
  if (list->overrideColours) return QJL_TextRndPackColour(list->textColour, list->shadowColour, list->backColour);
  return QJL_TextRndPackColour(h.textColour, h.shadowColour, h.backColour);
}

static void Fill(BmpMenuList *list) { QJL_BitmapFill(Bitmap(list), (u8)list->header.backColour); }

static void DrawCursor(BmpMenuList *list) {
  const BmpMenuListHeader &h = list->header;
  if (h.cursorHidden) return;
  BmpCursor_Print(list->cursor, h.cursorX, BmpMenuList_GetCursorY(list), h.printWindow, h.printQueue, h.font);
}

// Takes the row as an argument because cursorRow may already hold the new position.
static void ClearCursor(BmpMenuList *list, u16 row) {
  const BmpMenuListHeader &h = list->header;
  if (h.cursorHidden) return;
  QJL_BitmapFillArea(Bitmap(list), h.cursorX, BmpMenuList_GetRowY(list, row), h.cursorWidth, h.lineHeight,
                     (u8)h.backColour);
}

static u8 RowX(const BmpMenuList *list, s32 value) {
  return value == LISTMENU_LABEL ? list->header.labelX : list->header.itemX;
}

static void PrintRows(BmpMenuList *list, u16 start, u16 firstRow, u16 rows, bool peek) {
  const BmpMenuListHeader &h = list->header;
  const u8 pitch = Pitch(list);
  if (start > 0 && peek) {
    // The lower part of the option above the page, in the top margin.
    QJL_Bitmap *b = Bitmap(list);
    // With topY 4 and a pitch of 16, firstRow 0 clears 36 lines: the margin, the row drawn into
    // and the row below it.
    const u32 lines = (firstRow + 1u) * pitch * 2 + h.topY;
    QJL_BitmapFillArea(b, 0, 0, b->width, (u16)(lines < b->height ? lines : b->height), (u8)h.backColour);
    const s32 v = Value(list, start - 1u);
    const u8 y = (u8)(h.topY + firstRow * pitch);
    if (h.onPrintRow) h.onPrintRow(list, v, y);
    QJL_TextRendererDrawToBitmapEx(b, RowX(list, v), y, h.options[start - 1].text, h.font,
                                   QJL_TextRndPackColour(list->textColour, list->shadowColour, list->backColour));
    const u32 across = b->width / 8;
    BmpWin_ScrollChars(h.printWindow->window, SCROLL_UP, pitch, (u8)(h.backColour | h.backColour << 4),
                       (pitch * 2u / 8) * across);
  }
  // Runs one option past `rows`. That one shows below the page as far as the window reaches, and
  // when the list scrolls up by one it restores the second row that the peek cleared.
  for (u32 i = 0; i <= rows; i++) {
    const u32 index = start + i;
    if (index >= h.count) break;
    const s32 v = Value(list, index);
    const u8 y = (u8)(h.topY + (firstRow + i) * pitch);
    // The callback comes before the colour is worked out, so it can recolour the row about to be
    // printed.
    if (h.onPrintRow) h.onPrintRow(list, v, y);
    PrintQueued(h.printWindow, h.printQueue, RowX(list, v), y, h.options[index].text, h.font, QueuedColour(list));
  }
}

static void ScrollRows(BmpMenuList *list, u16 n, bool down) {
  const BmpMenuListHeader &h = list->header;
  // After a move of a full page or more no printed row can be reused, so the window is painted
  // anew.
  if (n >= h.shownRows) {
    Fill(list);
    PrintRows(list, list->scroll, 0, h.shownRows, true);
    return;
  }
  const u8 fill = (u8)(h.backColour | h.backColour << 4);
  BmpWin_ScrollChars(h.printWindow->window, down ? SCROLL_UP : SCROLL_DOWN, (u32)n * Pitch(list), fill, 0);
  // With six rows shown, scroll 5 and n 2, this prints options 9 and 10 at rows 4 and 5, and
  // option 11 below the page.
  if (down) PrintRows(list, (u16)(list->scroll + h.shownRows - n), (u16)(h.shownRows - n), n, false);
  else PrintRows(list, list->scroll, 0, n, true);
}

// One row: 0 no move, 1 the cursor moved within the page, 2 the list scrolled.
static u32 Step(BmpMenuList *list, bool down) {
  const s32 r = list->header.shownRows, count = list->header.count;
  s32 row = list->cursorRow;
  auto label = [&](s32 at) { return Value(list, (u32)(list->scroll + at)) == LISTMENU_LABEL; };
  if (down) {
    // The row where the cursor stays while the list scrolls. With six rows it is 3 going down and
    // 2 going up.
    const s32 hold = r == 1 ? 0 : r / 2 + r % 2;
    // On the last page the cursor moves without scrolling. If nothing but labels is left, the
    // position stays as it was, because `row` is a local copy.
    if (list->scroll == count - r) {
      do {
        if (++row > r - 1) return 0;
      } while (label(row));
      list->cursorRow = (u16)row;
      return 1;
    }
    // With 6 of 10 options shown and no labels, starting at scroll 0, row 2: one step reaches row
    // 3, four more scroll to 4, and after that the cursor goes on to rows 4 and 5.
    for (;;) {
      if (row >= hold) {
        list->scroll++;
        list->cursorRow = (u16)hold;
        return 2;
      }
      row++;
      if (!label(row)) break;
    }
  } else {
    const s32 hold = r == 1 ? 0 : r - r / 2 - r % 2 - 1;
    if (list->scroll == 0) {
      do {
        if (--row < 0) return 0;
      } while (label(row));
      list->cursorRow = (u16)row;
      return 1;
    }
    for (;;) {
      if (row <= hold) {
        list->scroll--;
        list->cursorRow = (u16)hold;
        return 2;
      }
      row--;
      if (!label(row)) break;
    }
  }
  list->cursorRow = (u16)row;
  return 1;
}

// Takes all the steps first and draws once. Returns 1 if a redraw was asked for but nothing could
// move, which keeps BmpMenuList_Update from playing the move sound; otherwise 0.
u32 BmpMenuList_CycleCursor(BmpMenuList *list, BOOL redraw, u16 steps, BOOL down) {
  const u16 oldRow = list->cursorRow;
  u32 mask = 0;
  u16 scrolled = 0;
  for (u16 i = 0; i < steps; i++) {
    u32 r = Step(list, down);
    mask |= r;
    if (r != 2) continue;
    scrolled++;
    // Step does not look at the option it scrolls to, so a label can end up under the cursor.
    // Stepping goes on in the same direction until it is passed or the list ends.
    while (Value(list, list->scroll + list->cursorRow) == LISTMENU_LABEL) {
      r = Step(list, down);
      if (r == 0) break;
      mask |= r;
      if (r == 2) scrolled++;
    }
  }
  if (!redraw) return 0;
  if (mask == 0) return 1;
  const BmpMenuListHeader &h = list->header;
  // The old arrow has to go before ScrollRows, which would carry it along with the other pixels.
  ClearCursor(list, oldRow);
  if (mask != 1) ScrollRows(list, scrolled, down);
  DrawCursor(list);
  if (h.onCursorMove) h.onCursorMove(list, Value(list, list->scroll + list->cursorRow), 0);
  if (mask == 1) BmpWin_FlushChar(h.printWindow->window);
  return 0;
}

BmpMenuList *BmpMenuList_Create(const BmpMenuListHeader *header, u16 scroll, u16 cursorRow, HeapID heap) {
  BmpMenuList *list = (BmpMenuList *)QJL_HeapAlloc(heap, sizeof(BmpMenuList), TRUE);
  // The print window that the header points to remains the caller's and must outlive the list.
  list->header = *header;
  list->cursor = BmpCursor_Create(heap);
  list->scroll = scroll;
  list->cursorRow = cursorRow;
  list->heapId = heap;
  const s32 wait = header->openWait;
  // An openWait of 8 becomes 4 at an update rate of 30, to last about as long in real time; 0
  // still waits two updates.
  list->waitLeft = (u8)(wait == 0 ? 2 : GCTX_HIDGetUpdateRate() == 30 ? wait >> 1 : wait);
  list->textColour = header->textColour;
  list->backColour = header->backColour;
  list->shadowColour = header->shadowColour;
  list->overrideColours = 0;
  BmpMenuListHeader &h = list->header;
  // Keeps count - shownRows, which Step takes as the last scroll position, from going negative.
  if (h.shownRows > h.count) h.shownRows = h.count;
  while (list->scroll + list->cursorRow < h.count && Value(list, list->scroll + list->cursorRow) == LISTMENU_LABEL)
    list->cursorRow++;
  Fill(list);
  PrintRows(list, list->scroll, 0, h.shownRows, true);
  if (h.onCursorMove) h.onCursorMove(list, Value(list, list->scroll + list->cursorRow), 1);
  return list;
}

// Needed before the opening wait ends, as BmpCursor_Print draws nothing without the bitmap.
void BmpMenuList_LoadCursor(BmpMenuList *list, HeapID heap) { BmpCursor_LoadBitmap(list->cursor, heap); }

s32 BmpMenuList_Update(BmpMenuList *list) {
  const BmpMenuListHeader &h = list->header;
  // Keys are ignored during the wait, and the arrow first appears on the update that ends it.
  if (list->waitLeft) {
    if (--list->waitLeft == 0) DrawCursor(list);
    return LISTMENU_NONE;
  }
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (pressed & KEY_A) {
    QJL_SndSEPlay(SE_DECIDE);
    return Value(list, list->scroll + list->cursorRow);
  }
  if ((pressed & KEY_B) && !list->cancelDisabled) {
    QJL_SndSEPlay(SE_CANCEL);
    return LISTMENU_CANCEL;
  }
  const u32 typed = GCTX_HIDGetTypedKeys();
  u16 steps = 1;
  bool down;
  // Any other pageKeys setting leaves both masks at 0, which turns paging off.
  const u32 pageUp = h.pageKeys == BMPMENU_PAGE_LEFT_RIGHT ? (u32)KEY_LEFT : h.pageKeys == BMPMENU_PAGE_LR ? (u32)KEY_L : 0u;
  const u32 pageDown = h.pageKeys == BMPMENU_PAGE_LEFT_RIGHT ? (u32)KEY_RIGHT : h.pageKeys == BMPMENU_PAGE_LR ? (u32)KEY_R : 0u;
  if (typed & KEY_UP) {
    down = false;
  } else if (typed & KEY_DOWN) {
    down = true;
  } else if (typed & (pageUp | pageDown)) {
    steps = h.shownRows;
    // Page up wins when both page keys are typed together.
    down = !(typed & pageUp);
  } else {
    return LISTMENU_NONE;
  }
  if (BmpMenuList_CycleCursor(list, TRUE, steps, down) == 0) QJL_SndSEPlay(SE_MOVE);
  return LISTMENU_NONE;
}

// The position is read before the list goes; passing it to BmpMenuList_Create reopens the menu at
// the same place. The options and their strings are not freed here.
void BmpMenuList_Free(BmpMenuList *list, u16 *scroll, u16 *cursorRow) {
  BmpMenuList_GetPos(list, scroll, cursorRow);
  BmpCursor_Free(list->cursor);
  QJL_HeapFree(list);
}

void BmpMenuList_Redraw(BmpMenuList *list) {
  Fill(list);
  PrintRows(list, list->scroll, 0, list->header.shownRows, true);
  DrawCursor(list);
}

// Colours are cut to four bits, so 0x1F becomes 15. Nothing is redrawn until a later print.
void BmpMenuList_SetColors(BmpMenuList *list, u8 text, u8 back, u8 shadow) {
  list->header.textColour = text & 15;
  list->header.backColour = back & 15;
  list->header.shadowColour = shadow & 15;
}

// These colours stay in force for rows queued later too, not just for the next one.
void BmpMenuList_SetOverrideColors(BmpMenuList *list, u8 text, u8 back, u8 shadow) {
  list->textColour = text;
  list->backColour = back;
  list->shadowColour = shadow;
  list->overrideColours = 1;
}

// Counts from the start of the option list: scroll 4 and row 2 give 6.
void BmpMenuList_GetCursorIndex(const BmpMenuList *list, u16 *out) { *out = (u16)(list->scroll + list->cursorRow); }

void BmpMenuList_GetPos(const BmpMenuList *list, u16 *scroll, u16 *cursorRow) {
  if (scroll) *scroll = list->scroll;
  if (cursorRow) *cursorRow = list->cursorRow;
}

s32 BmpMenuList_GetOptionValue(const BmpMenuList *list, u16 index) { return Value(list, index); }
void *BmpMenuList_GetWork(const BmpMenuList *list) { return list->header.work; }
void BmpMenuList_SetCancelDisabled(BmpMenuList *list, u8 flag) { list->cancelDisabled = flag; }

// Kinds without a case, such as 4 and 18, give -1. Kind 9 is the full distance between rows, line
// height plus gap.
intptr_t BmpMenuList_GetParam(const BmpMenuList *list, u32 kind) {
  const BmpMenuListHeader &h = list->header;
  switch (kind) {
    case 0: return (intptr_t)h.onCursorMove;
    case 1: return (intptr_t)h.onPrintRow;
    case 2: return h.count;
    case 3: return h.shownRows;
    case 5: return h.labelX;
    case 6: return h.itemX;
    case 7: return h.cursorX;
    case 8: return h.topY;
    case 9: return Pitch(list);
    case 10: return h.textColour;
    case 11: return h.backColour;
    case 12: return h.shadowColour;
    case 13: return h.charGap;
    case 14: return h.lineGap;
    case 15: return h.pageKeys;
    case 16: return h.fontNo;
    case 17: return h.cursorHidden;
    case 19: return (intptr_t)h.work;
    default: return -1;
  }
}

} // namespace QZ_NS
