// Grid and list menus. Values -3 (heading), -2 (cancel) and -1 (nothing
// yet) are reserved; an entry past its list reads as a heading, so the
// cursor never lands there.
#include "m1/bmp_menu_list.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/bg_sys.h"
#include "m1/font.h"
#include "m1/key.h"
#include "m1/print_queue.h"
#include "m1/snd.h"

namespace QZ_NS {

// Runs two kinds of menu over shared option lists: a grid with all its cells in the window, and a
// list that scrolls through more entries than it shows. Creating either one copies its header,
// prints the entries and draws the cursor; after that one update call per frame reads the keys and
// returns a chosen value, cancel or nothing. The option list is referenced, not copied, so it must
// outlive the menu and is freed separately. Scrolling shifts the window's pixels and prints just
// the rows around the gap.
QZ_MACHDATA char bmp_menu_list_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "bmp_menu_list_sFileName", bmp_menu_list_sFileName, "u8")

namespace {

// Marks the end of a list. It differs from a null string, which marks a slot that is still free.
QJL_StrBuf *const kTerminator = (QJL_StrBuf *)~(uintptr_t)0;

bool IsEnd(const ListMenuOption &o) { return o.string == kTerminator; }

// The entries before the terminator.
u32 Entries(const ListMenuOption *list) {
  u32 n = 0;
  while (list && !IsEnd(list[n])) n++;
  return n;
}

// Puts the letter colour at bit 10, the shadow at bit 5 and the background at bit 0: 1, 2 and 15
// give 1024 + 64 + 15 = 1103.
u32 PackColour(u32 letter, u32 shadow, u32 background) {
  return (letter & 0xF) << 10 | (shadow & 0xF) << 5 | (background & 0xF);
}

// ---- grid menu

u8 LineGap(const BmpMenu *m) { return m->header.flags & 0xF; }
bool NoCursor(const BmpMenu *m) { return ((m->header.flags >> 4) & 3) == 1; }
bool Wraps(const BmpMenu *m) { return (m->header.flags >> 6) != 0; }
u32 CellCount(const BmpMenu *m) { return (u32)m->header.columns * m->header.rows; }

intptr_t CellValue(const BmpMenu *m, u32 position) {
  if (position >= CellCount(m) || position >= Entries(m->header.options)) return MENU_HEADING;
  return m->header.options[position].value;
}
// A column has room for the widest text and a cursor width on either side of it.
u32 ColumnPitch(const BmpMenu *m) { return 2u * m->cursorWidth + m->maxWidth; }

// ---- list menu

u32 Pitch(const BmpMenuList *l) { return (u32)l->header.rowHeight + l->header.lineGap; }
u32 Rows(const BmpMenuList *l) { return l->header.visibleRows; }
u32 Count(const BmpMenuList *l) { return l->header.count; }
bool Heading(const BmpMenuList *l, u32 index) {
  return index >= Count(l) || l->header.options[index].value == MENU_HEADING;
}
// Bit 7 of fontAndOverride tells whether the list's own packed colours replace the header's.
u8 Background(const BmpMenuList *l) {
  return (l->fontAndOverride & 0x80) ? (u8)((l->colours >> 4) & 0xF) : l->header.background;
}
QJL_Bitmap *Pixels(const BmpMenuList *l) { return BmpWin_GetBitmap(l->header.window); }
void CallCursor(BmpMenuList *l, u8 mode) {
  if (l->header.cursorFunc) l->header.cursorFunc(l, BmpMenuList_GetOptionValue(l, (u16)(l->scroll + l->row)), mode);
}

void ScrollTiles(QJL_Bitmap *b, u32 direction, u32 pixels, u8 fill, u32 length, u32 tileBytes) {
  if (!b || !b->pixels || direction > 1) return;
  const u32 rowBytes = tileBytes / 8;
  const u32 tilesAcross = b->width / 8;
  const u32 whole = tilesAcross * ((b->height + 7) / 8) * tileBytes;
  // The length is in bytes; zero or more than the bitmap holds means the whole bitmap.
  if (length == 0 || length > whole) length = whole;
  if (tilesAcross == 0) return;
  // Pixel row y of tile column x.
  const auto at = [&](u32 x, u32 y) -> u32 { return ((y / 8) * tilesAcross + x) * tileBytes + (y % 8) * rowBytes; };
  const u32 lines = (length / (tilesAcross * tileBytes)) * 8 + (length % (tilesAcross * tileBytes) ? 8 : 0);
  for (u32 x = 0; x < tilesAcross; x++) {
    for (u32 k = 0; k < lines; k++) {
      // Direction 0 moves the picture up and works from the top, 1 moves it down and works from
      // the bottom. Either way a row is read before it is overwritten; the reverse order would
      // smear one row over the rest.
      const u32 y = direction == 0 ? k : lines - 1 - k;
      const u32 to = at(x, y);
      if (to + rowBytes > length) continue;
      const s64 fromY = direction == 0 ? (s64)y + pixels : (s64)y - pixels;
      // A source row outside the scrolled lines is given the offset `length`, which fails the next
      // test and so gets the fill byte.
      const u32 from = fromY >= 0 && fromY < (s64)lines ? at(x, (u32)fromY) : length;
      if (from + rowBytes <= length) std::memmove(b->pixels + to, b->pixels + from, rowBytes);
      else std::memset(b->pixels + to, fill, rowBytes);
    }
  }
}

} // namespace

// ---- option lists

ListMenuOption *ListMenuCore_CreateOptionList(u32 count, HeapID heap) {
  auto *list = (ListMenuOption *)QJL_HeapAllocate(heap, (count + 1) * sizeof(ListMenuOption), TRUE,
                                                  bmp_menu_list_sFileName, __LINE__);
  if (!list) return nullptr;
  list[count].string = kTerminator;
  // The terminator's value field is spare, so it carries the list's heap id for GetNextOptionPtr
  // to hand back.
  list[count].value = (intptr_t)heap;
  return list;
}

// Stops at the first free slot, which relies on lists being filled from the front. The slots are
// set to null, so the list can be filled again.
void ListMenuCore_FreeStrBufs(ListMenuOption *list) {
  for (u32 i = 0; list && !IsEnd(list[i]) && list[i].string; i++) {
    QJL_StrBufFree(list[i].string);
    list[i].string = nullptr;
  }
}

void ListMenuCore_FreeOptionList(ListMenuOption *list) {
  if (!list) return;
  ListMenuCore_FreeStrBufs(list);
  QJL_HeapFree(list);
}

ListMenuOption *ListMenuCore_GetNextOptionPtr(ListMenuOption *list, HeapID *heap) {
  // Finds the first slot without a string. When the list is full the search ends on the terminator
  // and null is returned, so the append calls drop the entry.
  u32 i = 0;
  while (!IsEnd(list[i]) && list[i].string) i++;
  if (heap) *heap = (HeapID)list[Entries(list)].value;
  return IsEnd(list[i]) ? nullptr : &list[i];
}

void ListMenuCore_AppendMsgOption(ListMenuOption *list, QJL_MsgData *messages, u32 entry, intptr_t value) {
  HeapID heap;
  ListMenuOption *o = list ? ListMenuCore_GetNextOptionPtr(list, &heap) : nullptr;
  if (!o) return;
  o->string = QJL_MsgDataLoadStrbufNew(messages, entry);
  o->value = value;
}

void ListMenuCore_AppendStrBufOption(ListMenuOption *list, const QJL_StrBuf *string, intptr_t value, HeapID heap) {
  HeapID unused;
  ListMenuOption *o = list ? ListMenuCore_GetNextOptionPtr(list, &unused) : nullptr;
  if (!o || !string) return;
  // The list gets its own copy and frees that one; the caller keeps the original.
  o->string = QJL_StrBufClone(string, heap);
  o->value = value;
}

u32 ListMenuCore_GetFirstFreeIndex(const ListMenuOption *list) {
  u32 n = 0;
  for (u32 i = 0; list && !IsEnd(list[i]); i++)
    if (list[i].string) n++;
  return n;
}

// ---- print windows

void PrintWindow_Init(PrintWindow *record, BmpWin *window) {
  record->window = window;
  record->transfer = 0;
}

void PrintWindow_Print(PrintWindow *record, PrintQueue *queue, s32 x, s32 y, const QJL_StrBuf *string,
                       QJL_Font *font, u32 colour) {
  PrintQueue_PrintColor(queue, BmpWin_GetBitmap(record->window), x, y, string, font, colour);
  record->transfer = 1;
}

// ---- grid menu

BmpMenu *BmpMenu_AddEx(const BmpMenuHeader *header, u8 textX, u8 textY, u8 cursorPos, HeapID heap, u32 cancelKeys) {
  auto *m = (BmpMenu *)QJL_HeapAllocate(heap, sizeof(BmpMenu), TRUE, bmp_menu_list_sFileName, __LINE__);
  if (!m) return nullptr;
  m->header = *header;
  m->cursor = BmpCursor_Create(heap);
  BmpCursor_LoadBitmap(m->cursor, heap);
  m->cancelKeys = cancelKeys;
  m->cursorPos = cursorPos;
  m->textX = textX;
  m->textY = textY;
  m->cursorWidth = header->cursorWidth;
  m->lineHeight = header->lineHeight;
  m->heap = (u16)heap;
  // Must be measured before anything is printed, because the column pitch depends on it.
  m->maxWidth = BmpMenu_GetMaxWidth(m);
  BmpMenu_PrintOptions(m);
  BmpMenu_DrawCursor(m);
  return m;
}

BmpMenu *BmpMenu_Add(const BmpMenuHeader *header, u8 textX, u8 textY, u8 cursorPos, HeapID heap, u32 cancelKeys) {
  return BmpMenu_AddEx(header, textX, textY, cursorPos, heap, cancelKeys);
}

u8 BmpMenu_GetMaxWidth(BmpMenu *menu) {
  u32 widest = 0;
  const u32 n = Entries(menu->header.options);
  for (u32 i = 0; i < CellCount(menu) && i < n; i++) {
    const QJL_StrBuf *s = menu->header.options[i].string;
    if (!s) continue;
    const u32 w = QJL_FontGetBlockWidth(s, menu->header.font, 0);
    if (w > widest) widest = w;
  }
  return (u8)(widest > 255 ? 255 : widest);
}

void BmpMenu_GetCursorXY(const BmpMenu *menu, u8 position, u8 *x, u8 *y) {
  const u32 rows = menu->header.rows ? menu->header.rows : 1;
  // Positions run down the columns. With 3 rows, position 4 is column 1, row 1; a cursor width of
  // 8 and a widest text of 60 put that column at x 76.
  const u32 column = position / rows, row = position % rows;
  if (x) *x = (u8)(column * ColumnPitch(menu));
  if (y) *y = (u8)(menu->textY + row * ((u32)menu->lineHeight + LineGap(menu)));
}

void BmpMenu_PrintOptions(BmpMenu *menu) {
  QJL_BitmapFill(BmpWin_GetBitmap(menu->header.window), 0xFF);
  const u32 n = Entries(menu->header.options);
  for (u32 p = 0; p < CellCount(menu) && p < n; p++) {
    const QJL_StrBuf *s = menu->header.options[p].string;
    if (!s) continue;
    u8 x, y;
    BmpMenu_GetCursorXY(menu, (u8)p, &x, &y);
    PrintQueue_Print(menu->header.queue, BmpWin_GetBitmap(menu->header.window), menu->textX + x, y, s,
                     menu->header.font);
    if (menu->header.printWindow) menu->header.printWindow->transfer = 1;
  }
}

void BmpMenu_DrawCursor(BmpMenu *menu) {
  if (NoCursor(menu) || !menu->header.printWindow) return;
  u8 x, y;
  BmpMenu_GetCursorXY(menu, menu->cursorPos, &x, &y);
  BmpCursor_Print(menu->cursor, x, y, menu->header.printWindow, menu->header.queue, menu->header.font);
}

// Directions 1 to 4 are up, down, left and right. With 3 rows, 2 columns and wrapping, up from 3
// gives 5 and left from 1 gives 4. A heading or missing cell as the target refuses the move
// instead of being skipped, and *position is written on success alone.
BOOL BmpMenu_NextCursorPos(const BmpMenu *menu, u8 direction, u8 *position) {
  const s32 R = menu->header.rows, K = menu->header.columns, p = menu->cursorPos;
  s32 to = -1;
  switch (direction) {
  case 1:
    if (R < 2) return FALSE;
    to = p % R != 0 ? p - 1 : Wraps(menu) ? p + R - 1 : -1;
    break;
  case 2:
    if (R < 2) return FALSE;
    to = p % R != R - 1 ? p + 1 : Wraps(menu) ? p - R + 1 : -1;
    break;
  case 3:
    if (K < 2) return FALSE;
    to = p >= R ? p - R : Wraps(menu) ? p + R * (K - 1) : -1;
    break;
  case 4:
    if (K < 2) return FALSE;
    to = p < (K - 1) * R ? p + R : Wraps(menu) ? p % R : -1;
    break;
  default: return FALSE;
  }
  if (to < 0 || CellValue(menu, (u32)to) == MENU_HEADING) return FALSE;
  *position = (u8)to;
  return TRUE;
}

BOOL BmpMenu_MoveCursor(BmpMenu *menu, u8 direction, u16 sound) {
  u8 to;
  if (!BmpMenu_NextCursorPos(menu, direction, &to)) return FALSE;
  u8 x, y;
  BmpMenu_GetCursorXY(menu, menu->cursorPos, &x, &y);
  // The old cursor is wiped while cursorPos still names its cell.
  QJL_BitmapFillArea(BmpWin_GetBitmap(menu->header.window), x, y, menu->cursorWidth, menu->lineHeight, 0xFF);
  menu->cursorPos = to;
  BmpMenu_DrawCursor(menu);
  QJL_SndSEPlay(sound);
  return TRUE;
}

// One frame of the grid menu. A wins over the cancel keys, and those over movement; of several
// directions held the first in the table is tried, and lastMove stays 0 if that move was refused.
intptr_t shopDecision(BmpMenu *menu) {
  const u32 keys = GCTX_HIDGetPressedKeys();
  menu->lastMove = 0;
  if (keys & MENU_KEY_A) {
    QJL_SndSEPlay(MENU_SE_DECIDE);
    return CellValue(menu, menu->cursorPos);
  }
  if (keys & menu->cancelKeys) {
    QJL_SndSEPlay(MENU_SE_CANCEL);
    return MENU_CANCEL;
  }
  static constexpr u32 kDirections[] = {MENU_KEY_UP, MENU_KEY_DOWN, MENU_KEY_LEFT, MENU_KEY_RIGHT};
  for (u8 d = 0; d < 4; d++) {
    if (!(keys & kDirections[d])) continue;
    if (BmpMenu_MoveCursor(menu, (u8)(d + 1), MENU_SE_MOVE)) menu->lastMove = (u8)(d + 1);
    break;
  }
  return MENU_NOTHING;
}

// Frees the cursor and the menu only; the option list and window stay with the caller.
void BmpMenu_Exit(BmpMenu *menu, u8 *position) {
  if (!menu) return;
  if (position) *position = menu->cursorPos;
  BmpCursor_Free(menu->cursor);
  QJL_HeapFree(menu);
}

// ---- list menu

BmpMenuList *BmpMenuList_Create(const BmpMenuListHeader *header, u16 scroll, u16 row, HeapID heap) {
  auto *l = (BmpMenuList *)QJL_HeapAllocate(heap, sizeof(BmpMenuList), TRUE, bmp_menu_list_sFileName, __LINE__);
  if (!l) return nullptr;
  l->header = *header;
  // An owner's count past its list would read beyond it.
  const u32 held = Entries(header->options);
  if (l->header.count > held) l->header.count = (u16)held;
  l->cursor = BmpCursor_Create(heap);
  BmpCursor_LoadBitmap(l->cursor, heap);
  l->scroll = scroll;
  l->row = row;
  l->full = 0xFF;
  l->heap = (u16)heap;
  // Letter in bits 0-3, background from bit 4, shadow from bit 8 and spacing from bit 16.
  // PrintOption and Background unpack it in the same order.
  l->colours = header->letter | header->background << 4 | header->shadow << 8 | (u32)header->spacing << 16;
  l->fontAndOverride = header->fontId & 0x7F;
  // Done after the count has been cut, so a short list shows just as many rows as it has entries.
  if (l->header.count < l->header.visibleRows) l->header.visibleRows = l->header.count;
  while (l->row < Count(l) && l->scroll + l->row < Count(l) && Heading(l, l->scroll + l->row)) l->row++;
  if (l->header.printWindow) PrintWindow_Init(l->header.printWindow, l->header.window);
  QJL_BitmapFill(Pixels(l), Background(l));
  BmpMenuList_PrintOptions(l, l->scroll, 0, (u16)Rows(l), TRUE);
  BmpMenuList_DrawCursor(l);
  CallCursor(l, 1);
  return l;
}

void BmpMenuList_Free(BmpMenuList *list, u16 *scroll, u16 *row) {
  if (!list) return;
  if (scroll) *scroll = list->scroll;
  if (row) *row = list->row;
  BmpCursor_Free(list->cursor);
  QJL_HeapFree(list);
}

void BmpMenuList_Redraw(BmpMenuList *list) {
  QJL_BitmapFill(Pixels(list), Background(list));
  BmpMenuList_PrintOptions(list, list->scroll, 0, (u16)Rows(list), TRUE);
  BmpMenuList_DrawCursor(list);
}

// Changes a header before Create; a list already made has its own copy and needs
// SetOverrideColors.
void BmpMenuList_SetColors(BmpMenuListHeader *header, u8 letter, u8 background, u8 shadow) {
  header->letter = letter & 0xF;
  header->background = background & 0xF;
  header->shadow = shadow & 0xF;
}

void BmpMenuList_SetOverrideColors(BmpMenuList *list, u8 letter, u8 background, u8 shadow) {
  // The spacing in the upper half is kept. What is already drawn keeps its colours until it is
  // printed again.
  list->colours = (list->colours & 0xFFFF0000u) | (letter & 0xF) | (background & 0xF) << 4 | (shadow & 0xF) << 8;
  list->fontAndOverride |= 0x80;
}

void BmpMenuList_GetCursorIndex(const BmpMenuList *list, u16 *index) {
  if (index) *index = (u16)(list->scroll + list->row);
}
void BmpMenuList_GetPos(const BmpMenuList *list, u16 *scroll, u16 *row) {
  if (scroll) *scroll = list->scroll;
  if (row) *row = list->row;
}
u16 BmpMenuList_GetRowY(const BmpMenuList *list, u16 row) {
  return (u16)(list->header.rowYOffset + row * Pitch(list));
}
u16 BmpMenuList_GetCursorY(const BmpMenuList *list) { return BmpMenuList_GetRowY(list, list->row); }
intptr_t BmpMenuList_GetOptionValue(const BmpMenuList *list, u16 index) {
  // Past the end this gives MENU_NOTHING, unlike the internal heading test, which counts such an
  // index as a heading.
  return index < Count(list) ? list->header.options[index].value : MENU_NOTHING;
}
void *BmpMenuList_GetWork(const BmpMenuList *list) { return list->header.work; }
void BmpMenuList_SetCancelDisabled(BmpMenuList *list, u8 flag) { list->cancelDisabled = flag; }
void BmpMenuList_LoadCursor(BmpMenuList *list, HeapID heap) {
  BmpCursor_LoadBitmap(list->cursor, heap);
  BmpMenuList_DrawCursor(list);
}

intptr_t BmpMenuList_GetParam(const BmpMenuList *list, u32 kind) {
  const BmpMenuListHeader &h = list->header;
  switch (kind) {
  case 0: return (intptr_t)h.cursorFunc;
  case 1: return (intptr_t)h.lineFunc;
  case 2: return h.count;
  case 3: return h.visibleRows;
  case 5: return h.labelX;
  case 6: return h.itemX;
  case 7: return h.cursorX;
  case 8: return h.rowYOffset;
  case 9: return (intptr_t)Pitch(list);
  case 10: return h.letter;
  case 11: return h.background;
  case 12: return h.shadow;
  case 13: return h.spacing;
  case 14: return h.lineGap;
  case 15: return h.pageKeys;
  case 16: return h.fontId;
  case 17: return h.cursorHidden;
  case 18: return (intptr_t)h.window;
  case 19: return (intptr_t)h.work;
  default: return -1;
  }
}

// Prints at once or through the queue. Direct printing is for text whose pixels are moved straight
// afterwards, as with the entry above the window; a queued print could arrive after the move.
void BmpMenuList_PrintOption(BmpMenuList *list, const QJL_StrBuf *string, u8 x, u8 y, BOOL queued) {
  if (!string || QJL_StrBufGetCharCount(string) == 0) return;
  const BmpMenuListHeader &h = list->header;
  const u32 c = list->colours;
  const u32 current = PackColour(c, c >> 8, c >> 4);
  if (!queued) {
    QJL_TextRendererDrawToBitmapEx(Pixels(list), x, y, string, h.font, current);
    return;
  }
  const u32 colour = (list->fontAndOverride & 0x80) ? current : PackColour(h.letter, h.shadow, h.background);
  if (h.printWindow) PrintWindow_Print(h.printWindow, h.queue, x, y, string, h.font, colour);
  else PrintQueue_PrintColor(h.queue, Pixels(list), x, y, string, h.font, colour);
}

void BmpMenuList_PrintOptions(BmpMenuList *list, u16 index, u16 row, u16 count, BOOL prepend) {
  const BmpMenuListHeader &h = list->header;
  const u32 pitch = Pitch(list);
  if (index != 0 && prepend && index - 1u < Count(list)) {
    // The entry above is drawn one row up so what hangs below it shows.
    QJL_Bitmap *b = Pixels(list);
    // Clears two rows' height, not one, since the entry above is first drawn in full at this row
    // and then shifted up by one pitch.
    QJL_BitmapFillArea(b, 0, 0, b->width, (u16)((row + 1u) * 2 * pitch + h.rowYOffset), Background(list));
    const ListMenuOption &above = h.options[index - 1];
    const u32 y = h.rowYOffset + row * pitch;
    if (h.lineFunc) h.lineFunc(list, above.value, (u8)y);
    BmpMenuList_PrintOption(list, above.string, above.value == MENU_HEADING ? h.labelX : h.itemX, (u8)y, FALSE);
    // Multiplying by 17 repeats the 4-bit colour in both halves of the byte: 2 becomes 0x22. The
    // length covers two rows of tiles, so with a pitch of 16 four tile rows are shifted and the
    // rest of the window stays put.
    BmpWin_ScrollChars(h.window, 0, pitch, (u8)(Background(list) * 17), (u32)BmpWin_GetSizeX(h.window) * (2 * pitch / 8));
  }
  // Goes one entry beyond count. When one row is added at the top, the clearing above has also
  // wiped the second row, and this extra pass prints it again.
  for (u32 i = 0; i <= count && index < Count(list); i++, index++) {
    const ListMenuOption &o = h.options[index];
    const u32 y = h.rowYOffset + (row + i) * pitch;
    if (h.lineFunc) h.lineFunc(list, o.value, (u8)y);
    BmpMenuList_PrintOption(list, o.string, o.value == MENU_HEADING ? h.labelX : h.itemX, (u8)y, TRUE);
  }
}

void BmpMenuList_DrawCursor(BmpMenuList *list) {
  if (list->header.cursorHidden || !list->header.printWindow) return;
  BmpCursor_Print(list->cursor, list->header.cursorX, BmpMenuList_GetCursorY(list), list->header.printWindow,
                  list->header.queue, list->header.font);
}

// Takes the row as a parameter because the list's own row may already have moved on.
void BmpMenuList_EraseCursor(BmpMenuList *list, u16 row) {
  if (list->header.cursorHidden) return;
  QJL_BitmapFillArea(Pixels(list), list->header.cursorX, (s16)BmpMenuList_GetRowY(list, row), list->header.cursorWidth,
                     list->header.rowHeight, Background(list));
}

// One step: 0 nothing moved, 1 the cursor moved, 2 the list scrolled.
u8 BmpMenuList_Scroll(BmpMenuList *list, BOOL down) {
  const u32 V = Rows(list), N = Count(list), j = list->scroll;
  u32 i = list->row;
  if (V == 0) return 0;
  if (down) {
    // The cursor moves freely down to this middle row, after which the list scrolls under it: row
    // 4 of 7, or 3 of 6.
    const u32 m = V == 1 ? 0 : (V + 1) / 2;
    // The last entry is already in view, so the cursor itself goes on, passing over headings. If
    // none but headings follow, the stored row is left unchanged.
    if (j + V >= N) {
      do {
        if (++i > V - 1) return 0;
      } while (Heading(list, j + i));
      list->row = (u16)i;
      return 1;
    }
    while (i < m) {
      i++;
      if (!Heading(list, j + i)) {
        list->row = (u16)i;
        return 1;
      }
    }
    list->scroll = (u16)(j + 1);
    // The entry now under the cursor may be a heading; CycleCursor keeps stepping in that case.
    list->row = (u16)m;
    return 2;
  }
  // The matching row for moving up: 2 for both 6 and 7 visible rows.
  const u32 m = V == 1 ? 0 : V - V / 2 - V % 2 - 1;
  if (j == 0) {
    do {
      if (i == 0) return 0;
      i--;
    } while (Heading(list, j + i));
    list->row = (u16)i;
    return 1;
  }
  while (i > m) {
    i--;
    if (!Heading(list, j + i)) {
      list->row = (u16)i;
      return 1;
    }
  }
  list->scroll = (u16)(j - 1);
  list->row = (u16)m;
  return 2;
}

// Takes single steps, then redraws once for all of them. Returns 1 if a redraw was asked for and
// nothing moved, otherwise 0, so with redraw off the result says nothing about movement.
u8 BmpMenuList_CycleCursor(BmpMenuList *list, BOOL redraw, u16 steps, BOOL down) {
  const u16 oldRow = list->row;
  u32 results = 0;
  u16 scrolled = 0;
  for (u32 s = 0; s < steps; s++) {
    u8 r = BmpMenuList_Scroll(list, down);
    // Collects the step codes: 0 means no movement at all, and bit 1 set means that the list
    // scrolled at least once.
    results |= r;
    if (r == 2) scrolled++;
    while (r == 2 && Heading(list, list->scroll + list->row)) {
      r = BmpMenuList_Scroll(list, down);
      results |= r;
      if (r == 2) scrolled++;
    }
  }
  if (!redraw) return 0;
  if (results == 0) return 1;
  // The cursor is erased at its old row before the pixels shift, or its image would travel along
  // with the text.
  BmpMenuList_EraseCursor(list, oldRow);
  if (results & 2) BmpMenuList_ScrollOptions(list, scrolled, down);
  BmpMenuList_DrawCursor(list);
  CallCursor(list, 0);
  if (!(results & 2)) BmpWin_FlushChar(list->header.window);
  return 0;
}

// Expects the new scroll position to be stored already. With 7 visible rows, scroll 5 and 2 rows
// down, the picture moves up two pitches and printing starts at entry 10 in row 5. A jump of a
// full window or more is printed afresh.
void BmpMenuList_ScrollOptions(BmpMenuList *list, u16 rows, BOOL down) {
  const u32 V = Rows(list);
  if (rows < V) {
    BmpWin_ScrollChars(list->header.window, down ? 0 : 1, rows * Pitch(list), (u8)(Background(list) * 17), 0);
    if (down) BmpMenuList_PrintOptions(list, (u16)(list->scroll + V - rows), (u16)(V - rows), rows, FALSE);
    else BmpMenuList_PrintOptions(list, list->scroll, 0, rows, TRUE);
    return;
  }
  QJL_BitmapFill(Pixels(list), Background(list));
  BmpMenuList_PrintOptions(list, list->scroll, 0, (u16)V, TRUE);
}

intptr_t BmpMenuList_Update(BmpMenuList *list) {
  // Choosing and cancelling use newly pressed keys; movement uses the repeating ones, so holding a
  // direction keeps the list going.
  const u32 pressed = GCTX_HIDGetPressedKeys(), repeated = GCTX_HIDGetTypedKeys();
  list->lastMove = 0;
  if (pressed & MENU_KEY_A) {
    QJL_SndSEPlay(MENU_SE_DECIDE);
    return BmpMenuList_GetOptionValue(list, (u16)(list->scroll + list->row));
  }
  if ((pressed & MENU_KEY_B) && !list->cancelDisabled) {
    QJL_SndSEPlay(MENU_SE_CANCEL);
    return MENU_CANCEL;
  }
  if (repeated & (MENU_KEY_UP | MENU_KEY_DOWN)) {
    // Up wins when both are held, and either one keeps the page keys from being looked at in this
    // call.
    const BOOL down = (repeated & MENU_KEY_UP) ? FALSE : TRUE;
    if (BmpMenuList_CycleCursor(list, TRUE, 1, down) == 0) {
      QJL_SndSEPlay(MENU_SE_MOVE);
      list->lastMove = down ? 2 : 1;
    }
    return MENU_NOTHING;
  }
  u32 forward = 0, back = 0;
  // Any other pageKeys value leaves both masks 0, and paging is off.
  if (list->header.pageKeys == 1) forward = MENU_KEY_RIGHT, back = MENU_KEY_LEFT;
  else if (list->header.pageKeys == 2) forward = MENU_KEY_R, back = MENU_KEY_L;
  const BOOL down = (repeated & forward) ? TRUE : FALSE;
  if (!down && !(repeated & back)) return MENU_NOTHING;
  // A page is as many single steps as there are visible rows, so headings and the middle row count
  // as they do for one step. lastMove becomes 3 for back and 4 for forward.
  if (BmpMenuList_CycleCursor(list, TRUE, (u16)Rows(list), down) == 0) {
    QJL_SndSEPlay(MENU_SE_MOVE);
    list->lastMove = down ? 4 : 3;
  }
  return MENU_NOTHING;
}

// ---- pixel scrolling

void Bitmap_Scroll16(QJL_Bitmap *bitmap, u32 direction, u32 pixels, u8 fill, u32 length) {
  ScrollTiles(bitmap, direction, pixels, fill, length, 32);
}
void Bitmap_Scroll256(QJL_Bitmap *bitmap, u32 direction, u32 pixels, u8 fill, u32 length) {
  ScrollTiles(bitmap, direction, pixels, fill, length, 64);
}
// The length is in tiles and is turned into bytes by the layer's colour mode, 64 per tile in mode
// 1 and 32 otherwise. Zero stays zero and scrolls the whole window.
void BmpWin_ScrollChars(BmpWin *window, u32 direction, u32 pixels, u8 fill, u32 length) {
  if (QJL_BGSysGetBGColorPaletteMode(BmpWin_GetBGIndex(window)) == 1)
    Bitmap_Scroll256(BmpWin_GetBitmap(window), direction, pixels, fill, length * 64);
  else Bitmap_Scroll16(BmpWin_GetBitmap(window), direction, pixels, fill, length * 32);
}

} // namespace QZ_NS
