// The status screen's ribbon page: the ribbons the creature holds as a
// ring of ten row sprites scrolled by pixels with the keys, the stylus and
// a glide after it is lifted; the chosen ribbon's icon, name and text on the
// upper screen. A ribbon number past the ribbon data is never listed.
#include "m2/vsta_ribbon.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

namespace QZ_NS {

QZ_MACHDATA static RibbonData sRibbons[VSTATUS_RIBBONS] = {};
// The layout string describes a record as one u32, four u16s and four u8s, so a change to the
// fields of RibbonData has to be matched here.
QZ_ASSET(QZ_GAME_CODE, "vsta_ribbon_sRibbons", sRibbons, "u32,u16*4,u8*4")
QZ_MACHDATA static u8 sRibbonCategoryFirst[VSTA_RIBBON_CATEGORIES] = {};
// The number given to the first held ribbon of a category; VStaRibbon_LoadVoskel counts up from a
// copy of it.
QZ_ASSET(QZ_GAME_CODE, "vsta_ribbon_sRibbonCategoryFirst", sRibbonCategoryFirst, "u8")

namespace {

enum : u32 {
  MSG_ARC = 2,
  STATUS_ARC = 77,
  SCREEN_FIRST = 68,  // list frame, detail off, detail on, header
  SCREEN_LIST = 0,
  SCREEN_DETAIL_OFF = 1,
  SCREEN_DETAIL_ON = 2,
  SCREEN_HEADER = 3,
  PLATE_FILE = 14,
  // One row image is 17 x 3 characters of 32 bytes, 1632 bytes. The plate file holds two in a row,
  // the plain one and then the chosen one.
  PLATE_BYTES = 17 * 3 * 32,
  PLATE_W = 17,
  PLATE_H = 3,
  OBJ_VRAM_ROOM = 128 * 1024,
  ROW_X = 8,
  LIST_TOP = 8,
  LIST_H = 144,
  TOUCH_BOTTOM = 168,
  TOUCH_RIGHT = 144,
  LAYER_BAR = 1,
  LAYER_PAGE = 2,
  LAYER_UPPER_TEXT = 4,
  LAYER_UPPER_HEAD = 5,
  LAYER_UPPER_FRAME = 6,
  RES_ROW_PLTT = 8,
  RES_ICON_PLTT = 7,
  RES_ICON_CELLS = 36,
  CATEGORY_MSG = 160,
  TEXT_COLOUR = 0x0440,
  WINDOW_PALETTE = 14,
  SE_SCROLL = 1605,
  SE_OPEN = 1356,
  SE_MOVE = 1352,
  SE_BACK = 1361,
  // Main lowers the wait at the end of the frame that sets it, so the scroll sound can play on
  // every third frame at most.
  SCROLL_SOUND_WAIT = 3,
  SEQ_TAB_ON = 5,
  SEQ_TAB_OFF = 2,
  SEQ_BACK_PRESSED = 9,
  NUMBER_DIGITS = 2,
  FORMAT_CAPACITY = 32,
  SCREEN_COLUMNS = 32,
  SCREEN_ROWS = 24,
  CLEAR_FILL_W = 19,
  CLEAR_FILL_H = 21,
  CLEAR_PALETTE = 16,
};

HeapID Heap(const VStatusWork *w) { return (HeapID)w->heapId; }

const RibbonData *Row(u32 ribbon) { return ribbon < VSTATUS_RIBBONS ? &sRibbons[ribbon] : nullptr; }

// The scroll at which the last entry reaches the bottom of the view. A list that fits gives 0;
// without the test the difference would go negative and turn into a huge unsigned value.
u32 MaxScroll(const VStaRibbonWork *r) {
  return r->ribbonCount > VSTA_RIBBON_VISIBLE ? (u32)(r->ribbonCount - VSTA_RIBBON_VISIBLE) * VSTA_RIBBON_ROW_H : 0;
}

// Distance in rows from the top list row to a ring row, from -2 to 8, so rows just scrolled off
// stay above the view. With ten rows and top 12, row 2 gives 0, row 0 gives -2 and row 9 gives 7;
// at top 13, row 0 gives -3, which wraps to 7. A distance of 9 becomes -1, except at top 0 when
// always is false: there the row is placed below the list.
s32 RingOffset(const VStaRibbonWork *r, u32 row, bool always) {
  const u32 top = r->scrollY / VSTA_RIBBON_ROW_H;
  s32 d = (s8)(u8)(row - top % VSTA_RIBBON_ROWS);
  if (d < -2) d += VSTA_RIBBON_ROWS;
  if (d > 8 && (always || top > 6)) d -= VSTA_RIBBON_ROWS;
  return d;
}

// The screen entries of a loaded screen when it holds columns x rows.
const u16 *Entries(const VStaRibbonScreen &s, u32 columns, u32 rows) {
  if (!s.data) return nullptr;
  const u8 *h = (const u8 *)s.data;
  u32 size;
  std::memcpy(&size, h + G2DIO_SCREEN_SIZE_AT, 4);
  // An entry takes two bytes, so a full 32 x 24 screen needs 1536. A shorter one gives null and
  // the callers leave the layer as it was.
  if (size < columns * rows * 2) return nullptr;
  // Points into the loaded file, so it is good only until VStaRibbon_FreeResources frees that
  // file.
  return (const u16 *)(h + G2DIO_SCREEN_ENTRIES_AT);
}

void PutScreen(VStaRibbonWork *r, u32 layer, u32 screen, u32 columns, u32 rows) {
  const u16 *e = Entries(r->screens[screen], columns, rows);
  if (!e) return;
  QJL_BGSysLoadScrArea(layer, 0, 0, (u8)columns, (u8)rows, e, 0, 0, (u8)columns, (u8)rows);
  QJL_BGSysQueueScrLoad(layer);
}

// Clears the pointers as it frees, so it can be called again at once, as HandleInput does just
// before PrintDetail.
void FreeDetailWindows(VStaRibbonWork *r) {
  if (r->nameWindow) BmpWin_Free(r->nameWindow), r->nameWindow = nullptr;
  if (r->descWindow) BmpWin_Free(r->descWindow), r->descWindow = nullptr;
}

// Rebuilds the row's bitmap from the plate and the category text, then uploads it. Which plate is
// used depends on selectedEntry, so that has to be set before the call. A row with no listed entry
// keeps its old pixels.
void DrawRow(VStatusWork *w, VStaRibbonWork *r, u32 row) {
  VStaRibbonRow &x = r->rows[row];
  if (x.entry >= VSTATUS_RIBBONS || !r->list[x.entry].present || !x.bitmap) return;
  const VStaRibbonEntry &e = r->list[x.entry];
  // Asks for both images, so the copy of the second one, from byte 1632 on, stays inside the file.
  // The copy also wipes the text drawn before.
  if (r->plateChars && r->plateChars->pRawData && r->plateChars->szByte >= 2 * PLATE_BYTES) {
    const u8 *src = (const u8 *)r->plateChars->pRawData + (x.entry == r->selectedEntry ? (u32)PLATE_BYTES : 0u);
    std::memcpy(x.bitmap->pixels, src, PLATE_BYTES);
  }
  if (r->ribbonMsg && w->font) {
    QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(r->ribbonMsg, CATEGORY_MSG + e.category);
    if (raw) {
      QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w));
      QJL_StrBuf *out = QJL_StrBufCreate(FORMAT_CAPACITY, Heap(w));
      WordSetNumber(words, 0, e.number, NUMBER_DIGITS, NUMBER_ZEROS, TRUE);
      QJL_WordSetFormatStrbuf(words, out, raw);
      QJL_TextRendererDrawToBitmapEx(x.bitmap, 10, 6, out, w->font, QJL_TextRndPackColour(1, 2, 0));
      QJL_StrBufFree(out);
      QJL_WordSetSystemFree(words);
      QJL_StrBufFree(raw);
    }
  }
  // The sprite has its own characters, so the new pixels show only after this upload.
  if (x.sprite) VStaOam_Upload(x.sprite);
}

// cursorRow is a ring row and selectedEntry a place in the list; they are set together from the
// row's current entry. Update then redraws the old and the new row.
void MoveCursor(VStaRibbonWork *r, u32 row) {
  r->cursorRow = (u8)row;
  r->cursorChanged = 1;
  r->selectedEntry = (u8)r->rows[row].entry;
}

// Adding 23 rounds up to the first row whose top is not scrolled off: with 24-pixel rows, scrollY
// 25 gives 48 / 24 = 2, while scrollY 24 gives 1.
void SelectVisibleRow(VStaRibbonWork *r) { MoveCursor(r, ((r->scrollY + 23) / VSTA_RIBBON_ROW_H) % VSTA_RIBBON_ROWS); }

s32 TouchedRow(VStaRibbonWork *r) {
  u8 table[(VSTA_RIBBON_ROWS + 1) * 4];
  for (u32 i = 0; i < VSTA_RIBBON_ROWS; i++) {
    // The 24-pixel row is cut to the touch area: y = -10 becomes 0 to 14.
    const s32 y = VStaRibbon_GetRowY(r, i);
    const s32 top = y < 0 ? 0 : y > (s32)TOUCH_BOTTOM ? (s32)TOUCH_BOTTOM : y;
    const s32 bottom = y + 24 < 0 ? 0 : y + 24 > (s32)TOUCH_BOTTOM ? (s32)TOUCH_BOTTOM : y + 24;
    u8 *e = table + i * 4;
    // A row without an entry, or wholly above the area, gets a top of 253. That lies below its
    // bottom, which is 168 at most, so nothing can hit it. It keeps its place in the table, so the
    // index returned is still the ring row.
    const bool skip = (top == 0 && bottom == 0) || r->rows[i].entry == VSTA_RIBBON_NO_ENTRY;
    e[0] = skip ? 253 : (u8)top, e[1] = (u8)bottom, e[2] = ROW_X, e[3] = TOUCH_RIGHT;
  }
  table[VSTA_RIBBON_ROWS * 4] = 255;
  return QJL_HIDGetTouchPressedRect(table);
}

// Makes the two windows and queues their text, but puts nothing on screen. detailPending makes
// VStaRibbon_Main wait for the print queue to run empty before ShowDetail flushes them.
void PrintDetail(VStatusWork *w, VStaRibbonWork *r) {
  FreeDetailWindows(r);
  // With nothing selected, detailPending stays as it was and no detail is awaited.
  if (r->selectedEntry >= VSTATUS_RIBBONS) return;
  const u32 ribbon = r->list[r->selectedEntry].ribbon;
  r->nameWindow = BmpWin_CreateDynamic(LAYER_UPPER_TEXT, 5, 7, 22, 2, WINDOW_PALETTE, 1);
  r->descWindow = BmpWin_CreateDynamic(LAYER_UPPER_TEXT, 1, 16, 30, 4, WINDOW_PALETTE, 1);
  const u32 msgs[2] = {Ribbon_GetData(ribbon, VSTA_RIBBON_FIELD_NAME), Ribbon_GetDescription(ribbon)};
  BmpWin *windows[2] = {r->nameWindow, r->descWindow};
  for (u32 i = 0; i < 2; i++) {
    if (!windows[i] || !r->ribbonMsg || !w->printQueue || !w->font) continue;
    if (QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(r->ribbonMsg, msgs[i])) {
      PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(windows[i]), 1, 1, s, w->font, TEXT_COLOUR);
      QJL_StrBufFree(s);
    }
  }
  r->detailPending = 1;
}

// Undoes ShowDetail: icon, text layer and frame. It does nothing unless a detail is up, so Main
// can call it before each new one. The windows themselves belong to FreeDetailWindows.
void HideDetail(VStaRibbonWork *r) {
  if (!r->detailShown) return;
  if (r->iconChars != (u32)-1) ClActSys_FreeChars(r->iconChars), r->iconChars = (u32)-1;
  if (r->iconActor) ClActor_Delete(r->iconActor), r->iconActor = nullptr;
  QJL_BGSysFillScr(LAYER_UPPER_TEXT, 0);
  QJL_BGSysQueueScrLoad(LAYER_UPPER_TEXT);
  r->detailShown = 0;
  PutScreen(r, LAYER_UPPER_FRAME, SCREEN_DETAIL_OFF, SCREEN_COLUMNS, SCREEN_ROWS);
}

void ShowDetail(VStatusWork *w, VStaRibbonWork *r) {
  for (BmpWin *b : {r->nameWindow, r->descWindow})
    if (b) BmpWin_FlushChar(b), BmpWin_FlushMap(b);
  QJL_BGSysQueueScrLoad(LAYER_UPPER_TEXT);
  if (r->selectedEntry >= VSTATUS_RIBBONS) return;
  const u32 ribbon = r->list[r->selectedEntry].ribbon;
  const u32 file = Ribbon_GetData(ribbon, VSTA_RIBBON_FIELD_ICON);
  // The value -1 stands for no characters. HideDetail tests for it before freeing, and a file
  // number past the archive leaves it in place.
  r->iconChars = (u32)-1;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(STATUS_ARC, Heap(w))) {
    if (file < QJL_ArcToolGetDataMax(arc)) r->iconChars = (u32)ClActSys_LoadChars(arc, file, FALSE, CLACT_VRAM_SUB, Heap(w));
    QJL_ArcToolFree(arc);
  }
  const s32 pltt = w->res[RES_ICON_PLTT], cells = w->res[RES_ICON_CELLS];
  // iconChars is unsigned, so the cast is what lets a failed load show up as negative.
  if ((s32)r->iconChars >= 0 && pltt >= 0 && cells >= 0 && w->actorUnit) {
    const ClActorSetup s = {128, 100, 0, 10, 0};
    r->iconActor = ClActor_Create(w->actorUnit, (u16)r->iconChars, (u16)pltt, (u16)cells, &s, 1, Heap(w));
    if (r->iconActor) {
      ClActor_SetPalette(r->iconActor, Ribbon_GetData(ribbon, VSTA_RIBBON_FIELD_PALETTE), 0);
      ClActor_SetVisible(r->iconActor, TRUE);
    }
  }
  PutScreen(r, LAYER_UPPER_FRAME, SCREEN_DETAIL_ON, SCREEN_COLUMNS, SCREEN_ROWS);
  // Set even when the icon could not be made, so that HideDetail still clears the text and puts
  // the frame back.
  r->detailShown = 1;
}

// Brings the row sprites in line with scrollY, then moves the highlight. Rows come first because
// the highlight is drawn from the entry a row has now.
void Update(VStatusWork *w, VStaRibbonWork *r) {
  bool changed = false;
  if (r->rowsDirty) {
    for (u32 i = 0; i < VSTA_RIBBON_ROWS; i++) {
      VStaRibbonRow &x = r->rows[i];
      if (x.sprite) VStaOam_SetPosition(x.sprite, ROW_X, (s16)VStaRibbon_GetRowY(r, i));
      const u16 entry = VStaRibbon_GetRowEntry(r, i);
      // A row past either end of the list is hidden; it is shown again once the scroll gives it an
      // entry.
      if (entry == VSTA_RIBBON_NO_ENTRY) {
        x.entry = entry;
        if (x.sprite) VStaOam_SetVisible(x.sprite, FALSE);
      } else if (entry != x.entry) {
        // Stored before DrawRow, which reads the entry from the row. A row whose entry stays the
        // same is moved but not redrawn.
        x.entry = entry;
        DrawRow(w, r, i);
        if (x.sprite) VStaOam_SetVisible(x.sprite, TRUE);
        changed = true;
      }
    }
  }
  if (changed && r->scrollSoundWait == 0) {
    QJL_SndSEPlay(SE_SCROLL);
    r->scrollSoundWait = SCROLL_SOUND_WAIT;
  }
  if (r->cursorChanged) {
    // Both rows are drawn again: the new one takes the chosen plate and the old one falls back to
    // the plain plate. The range tests leave out the value that means no row.
    if (r->cursorRow < VSTA_RIBBON_ROWS) DrawRow(w, r, r->cursorRow);
    if (r->lastCursorRow < VSTA_RIBBON_ROWS) DrawRow(w, r, r->lastCursorRow);
    r->lastCursorRow = r->cursorRow;
    r->cursorChanged = 0;
  }
  r->rowsDirty = 0;
}

// Leaves the list and gives the input back to the status screen. The selection is cleared with
// cursorChanged set, so the next Update redraws the last cursor row with the plain plate.
void Back(VStatusWork *w, VStaRibbonWork *r, u8 usingTouch) {
  VStatus_EnableInput(w, TRUE);
  if (ClActor *b = w->barActors[VSTATUS_BAR_BACK]) ClActor_SetSequence(b, SEQ_BACK_PRESSED);
  r->cursorRow = r->selectedEntry = VSTA_RIBBON_NONE;
  r->cursorChanged = 1;
  FreeDetailWindows(r);
  HideDetail(r);
  w->usingTouch = usingTouch;
  QJL_SndSEPlay(SE_BACK);
}

// The row that shows the selected entry, or -1.
s32 RowOfSelected(VStaRibbonWork *r) {
  for (u32 i = 0; i < VSTA_RIBBON_ROWS; i++)
    if (r->rows[i].entry == r->selectedEntry) return (s32)i;
  return -1;
}

// Down or Up to the next ring row while the list has the input.
void Step(VStatusWork *w, VStaRibbonWork *r, bool down) {
  const u32 from = r->cursorRow < VSTA_RIBBON_ROWS ? r->cursorRow : 0;
  // Adding the ring size less one keeps the unsigned value from going below zero: in a ring of
  // ten, up from row 0 gives 9.
  const u32 row = down ? (from + 1) % VSTA_RIBBON_ROWS : (from + VSTA_RIBBON_ROWS - 1) % VSTA_RIBBON_ROWS;
  // A ring neighbour without an entry means the end of the list, so the cursor stops there instead
  // of wrapping round.
  if (r->rows[row].entry == VSTA_RIBBON_NO_ENTRY) return;
  r->cursorRow = (u8)row;
  r->cursorChanged = 1;
  const s32 y = VStaRibbon_GetRowY(r, row);
  // Keeps the cursor between y 8 and y 128. A row at 152 scrolls the list by 24 and ends at 128.
  // The scroll only marks the rows dirty, so the entry read next is still that of this row.
  if (down && y > 128) VStaRibbon_Scroll(r, y - 128);
  if (!down && y < 8) VStaRibbon_Scroll(r, y - 8);
  MoveCursor(r, r->cursorRow);
  PrintDetail(w, r);
  QJL_SndSEPlay(SE_MOVE);
}

// Returns true when a key was used, and HandleInput then skips the stylus for that frame.
bool DetailKeys(VStatusWork *w, VStaRibbonWork *r) {
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  if (pressed & KEY_B) {
    Back(w, r, 0);
    return true;
  }
  // After stylus use the first key press only hands control back to the keys. The selection stays
  // if its row is still in view, with y from -4 to 144; otherwise the first visible row is taken.
  if (w->usingTouch == 1) {
    if (!(pressed & (KEY_A | KEY_DOWN | KEY_UP))) return false;
    r->flingSpeed = 0;
    r->dragging = 0;
    const s32 row = RowOfSelected(r);
    const s32 y = row >= 0 ? VStaRibbon_GetRowY(r, (u32)row) : 0;
    if (row < 0 || y < -4 || y > (s32)LIST_H) SelectVisibleRow(r);
    PrintDetail(w, r);
    QJL_SndSEPlay(SE_MOVE);
    w->usingTouch = 0;
    return true;
  }
  if (typed & KEY_DOWN) return Step(w, r, true), true;
  if (typed & KEY_UP) return Step(w, r, false), true;
  return false;
}

// Handles the back button, a new press, a drag and the glide, in that order, and the first that
// applies ends the call. The glide is reached when no press or drag is taking place in the list.
void DetailTouch(VStatusWork *w, VStaRibbonWork *r) {
  if (w->touchButton == (s32)VSTATUS_BAR_BACK) {
    Back(w, r, 1);
    return;
  }
  u32 x, y;
  if (QJL_HIDGetTouchPressedPoint(&x, &y) && x > 8 && x < TOUCH_RIGHT) {
    const s32 row = TouchedRow(r);
    if (row >= 0) {
      r->cursorRow = (u8)row;
      r->selectedEntry = (u8)r->rows[row].entry;
      r->cursorChanged = 1;
      r->dragging = 1;
      r->flingSpeed = 0;
      PrintDetail(w, r);
    }
    // Set for a press that hits no row as well. The drag itself starts on a later frame, when
    // there is a previous position to compare with.
    w->usingTouch = 1;
    return;
  }
  if (QJL_HIDGetTouchHeldPoint(&x, &y) && r->dragging && x > 8 && x < TOUCH_RIGHT) {
    // Moving the stylus up gives a positive delta and scrolls further down the list: from 100 to
    // 90 is 10.
    const s32 delta = (s16)(u16)(w->prevTouchY - w->touchY);
    VStaRibbon_Scroll(r, delta);
    const s32 a = 2 * delta;
    // The speed is twice the last movement, but a slowing drag in the same direction is averaged:
    // at speed 20 a delta of 5 gives (20 + 10) / 2 = 15, while a delta of 12 gives 24 at once.
    if ((a >= 0 && r->flingSpeed > 0 && a < r->flingSpeed) || (a <= 0 && r->flingSpeed < 0 && a > r->flingSpeed))
      r->flingSpeed = (r->flingSpeed + a) / 2;
    else
      r->flingSpeed = a;
    return;
  }
  r->dragging = 0;
  if (r->flingSpeed < 0) {
    r->flingSpeed += 1;
    VStaRibbon_Scroll(r, r->flingSpeed / 2);
  }
  // The speed loses 1 a frame and half of it is scrolled: from 20 the list moves 9, 9, 8, 8 and so
  // on until it stops.
  if (r->flingSpeed > 0) {
    r->flingSpeed -= 1;
    VStaRibbon_Scroll(r, r->flingSpeed / 2);
  }
}

void HandleInput(VStatusWork *w, VStaRibbonWork *r) {
  // While the status screen has the input, A or a tap on a row opens the list. The input is then
  // taken away from the screen until Back returns it. With no ribbons the list cannot be opened.
  if (w->inputEnabled == 1) {
    if (r->ribbonCount == 0) return;
    const bool a = (GCTX_HIDGetPressedKeys() & KEY_A) != 0;
    // A goes before the stylus: with A pressed, the touch is not looked at.
    const s32 row = a ? -1 : TouchedRow(r);
    if (!a && row < 0) return;
    r->flingSpeed = 0;
    VStatus_EnableInput(w, FALSE);
    if (a) {
      SelectVisibleRow(r);
      w->usingTouch = 0;
    } else {
      r->dragging = 1;
      r->cursorRow = (u8)row;
      r->cursorChanged = 1;
      r->selectedEntry = (u8)r->rows[row].entry;
      w->usingTouch = 1;
    }
    QJL_SndSEPlay(SE_OPEN);
    FreeDetailWindows(r);
    PrintDetail(w, r);
    return;
  }
  // A new choice now would free the windows that the print queue may still be drawing into.
  if (r->detailPending) return;
  if (!DetailKeys(w, r)) DetailTouch(w, r);
}

} // namespace

// ---------------------------------------------------------------- ribbon data

u32 Ribbon_GetData(u32 ribbon, u32 field) {
  const RibbonData *d = Row(ribbon);
  // An unknown ribbon gives 0, as an unknown field does below; a caller cannot tell this from a
  // stored 0.
  if (!d) return 0;
  switch (field) {
  case VSTA_RIBBON_FIELD_PARAM: return d->param;
  case VSTA_RIBBON_FIELD_ICON: return d->iconChars;
  case VSTA_RIBBON_FIELD_PALETTE: return d->iconPalette;
  case VSTA_RIBBON_FIELD_NAME: return d->nameMsg;
  case VSTA_RIBBON_FIELD_DESC: return d->descMsg;
  case VSTA_RIBBON_FIELD_CATEGORY: return d->category;
  default: return 0;
  }
}

u32 Ribbon_GetDescription(u32 ribbon) { return Ribbon_GetData(ribbon, VSTA_RIBBON_FIELD_DESC); }

// ---------------------------------------------------------------- the ring of rows

s32 VStaRibbon_GetRowY(VStaRibbonWork *r, u32 row) {
  // Whole rows from the top, less the part of a row already scrolled. With 24-pixel rows and
  // scrollY 30, row 1 is at 8 - 6 = 2 and row 0 at -24 + 8 - 6 = -22.
  return VSTA_RIBBON_ROW_H * RingOffset(r, row, false) + LIST_TOP - (s32)(r->scrollY % VSTA_RIBBON_ROW_H);
}

// The list place a ring row stands for. At scroll 0 the last of ten rows has offset -1, which
// wraps to 255; VStaRibbon_GetRowEntry then finds it past the count and reports no entry.
u8 VStaRibbon_GetRowIndex(VStaRibbonWork *r, u32 row) {
  return (u8)(r->scrollY / VSTA_RIBBON_ROW_H + RingOffset(r, row, true));
}

u16 VStaRibbon_GetRowEntry(VStaRibbonWork *r, u32 row) {
  const u8 i = VStaRibbon_GetRowIndex(r, row);
  return i < r->ribbonCount ? i : (u16)VSTA_RIBBON_NO_ENTRY;
}

void VStaRibbon_Scroll(VStaRibbonWork *r, s32 delta) {
  // One call moves the list by 24 pixels at most, however fast the stylus or the glide.
  delta = delta < -24 ? -24 : delta > 24 ? 24 : delta;
  s32 y = (s32)r->scrollY + delta;
  const s32 max = (s32)MaxScroll(r);
  // The limits are applied to a signed value; unsigned, a scroll above the top would wrap to a
  // large number and end at the bottom.
  r->scrollY = (u32)(y < 0 ? 0 : y > max ? max : y);
  if (delta != 0) r->rowsDirty = 1;
}

// ---------------------------------------------------------------- page operations

VStaRibbonWork *VStaRibbon_Create(VStatusWork *w) {
  VStaRibbonWork *r = (VStaRibbonWork *)QJL_HeapAlloc(Heap(w), sizeof(VStaRibbonWork), TRUE);
  std::memset(r, 0, sizeof *r);
  r->iconChars = (u32)-1;
  // Row 0 and entry 0 are real, so the cleared memory would read as a selection without these
  // values.
  r->cursorRow = r->selectedEntry = r->lastCursorRow = VSTA_RIBBON_NONE;
  for (VStaRibbonRow &x : r->rows) x.entry = VSTA_RIBBON_NO_ENTRY;
  r->ribbonMsg = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARC, VSTA_RIBBON_MSG_FILE, Heap(w));
  return r;
}

// Frees the messages and the work alone; actors and resources have their own calls, which need r
// and so have to come first.
void VStaRibbon_Free(VStatusWork *, VStaRibbonWork *r) {
  if (!r) return;
  if (r->ribbonMsg) QJL_MsgDataFree(r->ribbonMsg);
  QJL_HeapFree(r);
}

void VStaRibbon_LoadResources(VStatusWork *w, VStaRibbonWork *r, QJL_ArcTool *arc) {
  if (!r) return;
  const u32 members = arc ? QJL_ArcToolGetDataMax(arc) : 0;
  // file is the allocation to free and data points into it. Screens past the archive's end stay
  // null, and Entries copes with that.
  for (u32 i = 0; i < 4; i++)
    if (SCREEN_FIRST + i < members)
      r->screens[i].file = QJL_G2DIOReadVSCRArc(arc, SCREEN_FIRST + i, FALSE, &r->screens[i].data, Heap(w));
  if (PLATE_FILE < members) {
    r->plateFile = QJL_G2DIOReadOBJVCGRArc(arc, PLATE_FILE, FALSE, &r->plateChars, Heap(w));
    // Only reported here; DrawRow makes the same size test and leaves the plate out.
    if (r->plateFile && (!r->plateChars || r->plateChars->szByte < 2 * PLATE_BYTES))
      std::fprintf(stderr, "qzport: the ribbon rows' images hold %u bytes, fewer than %u; rows drawn bare\n",
                   r->plateChars ? (unsigned)r->plateChars->szByte : 0u, (unsigned)(2 * PLATE_BYTES));
  }
  // The sprite system keeps the actor unit it is given here, so w->actorUnit has to be set by now.
  r->oam = VStaOam_Create(Heap(w), w->actorUnit);
}

void VStaRibbon_FreeResources(VStatusWork *w, VStaRibbonWork *r) {
  if (!r) return;
  // The windows are freed here if the page was not unloaded before.
  if (r->loaded) VStaRibbon_Unload(w, r);
  if (r->oam) VStaOam_Free(r->oam), r->oam = nullptr;
  if (r->plateFile) QJL_HeapFree(r->plateFile);
  r->plateFile = nullptr, r->plateChars = nullptr;
  for (VStaRibbonScreen &s : r->screens) {
    if (s.file) QJL_HeapFree(s.file);
    s.file = s.data = nullptr;
  }
}

void VStaRibbon_CreateActors(VStatusWork *w, VStaRibbonWork *r) {
  if (!r) return;
  u8 *vram = (u8 *)G2_GetOBJCharPtr();
  for (u32 i = 0; i < VSTA_RIBBON_ROWS; i++) {
    VStaRibbonRow &x = r->rows[i];
    // The bitmaps lie at the end of the 128 KB of OBJ memory and go downwards: row 0 starts at
    // 131072 - 1632 = 129440, row 1 at 127808. Ten rows take the last 16320 bytes, which other
    // sprites must not use.
    x.bitmap = QJL_BitmapWrapVRAM(vram + OBJ_VRAM_ROOM - PLATE_BYTES * (i + 1), PLATE_W, PLATE_H, 32, Heap(w));
    if (!r->oam || !x.bitmap || w->res[RES_ROW_PLTT] < 0) continue;
    const VStaOamSpriteParam p = {x.bitmap, ROW_X, (s16)VStaRibbon_GetRowY(r, i), (u32)w->res[RES_ROW_PLTT], 0, 0, 2,
                                  0, 0};
    x.sprite = VStaOam_CreateActor(r->oam, &p);
    // Stays hidden until VStaRibbon_Draw, since the row may have no entry.
    if (x.sprite) VStaOam_SetVisible(x.sprite, FALSE);
  }
}

void VStaRibbon_FreeActors(VStatusWork *, VStaRibbonWork *r) {
  if (!r) return;
  for (VStaRibbonRow &x : r->rows) {
    // The sprite keeps a pointer to the bitmap, so it goes first.
    if (x.sprite) VStaOam_FreeActor(x.sprite), x.sprite = nullptr;
    if (x.bitmap) QJL_BitmapFree(x.bitmap), x.bitmap = nullptr;
  }
}

// Builds the list of held ribbons in ribbon order and numbers them within their category. If a
// category starts at 1, its first held ribbon gets 1 and its second gets 2.
void VStaRibbon_LoadVoskel(VStatusWork *w, VStaRibbonWork *r) {
  if (!r) return;
  for (VStaRibbonEntry &e : r->list) e = {};
  u8 next[VSTA_RIBBON_CATEGORIES];
  // Counting is done on a copy, so the table is unchanged for the next creature.
  std::memcpy(next, sRibbonCategoryFirst, sizeof next);
  BoxVsk *c = VStatus_GetBoxVsk(w);
  u32 n = 0;
  // Without a record the loop does not run and the list stays empty.
  for (u32 i = 0; c && i < VSTATUS_RIBBONS; i++) {
    if (QVL_VskGetParam(c, Ribbon_GetData(i, VSTA_RIBBON_FIELD_PARAM), nullptr) != 1) continue;
    u32 k = Ribbon_GetData(i, VSTA_RIBBON_FIELD_CATEGORY);
    if (k >= VSTA_RIBBON_CATEGORIES) {
      std::fprintf(stderr, "qzport: ribbon %u names category %u of %u; it counts in the first\n", (unsigned)i,
                   (unsigned)k, (unsigned)VSTA_RIBBON_CATEGORIES);
      k = 0;
    }
    r->list[n++] = {1, (u8)i, (u8)k, next[k]++};
  }
  r->ribbonCount = (u8)n;
  for (u32 i = 0; i < VSTA_RIBBON_ROWS; i++) r->rows[i].entry = VStaRibbon_GetRowEntry(r, i);
}

// Nothing to release: the list lies inside the work and the next VStaRibbon_LoadVoskel clears it.
void VStaRibbon_UnloadVoskel(VStatusWork *, VStaRibbonWork *) {}

// Resets the page and draws the row bitmaps for the top of the list. The list has to be filled by
// then, and scrollY is set to 0 first because the rows' entries depend on it.
void VStaRibbon_Load(VStatusWork *w, VStaRibbonWork *r) {
  if (!r) return;
  r->cursorRow = r->selectedEntry = r->lastCursorRow = VSTA_RIBBON_NONE;
  r->scrollY = 0;
  r->loaded = 1;
  r->detailShown = 0;
  r->detailPending = 0;
  r->rowsDirty = 1;
  // The pointers are dropped without freeing, so windows from an earlier visit have to be gone
  // through VStaRibbon_Unload.
  r->nameWindow = r->descWindow = nullptr;
  for (u32 i = 0; i < VSTA_RIBBON_ROWS; i++) {
    r->rows[i].entry = VStaRibbon_GetRowEntry(r, i);
    DrawRow(w, r, i);
  }
}

void VStaRibbon_Unload(VStatusWork *, VStaRibbonWork *r) {
  if (!r) return;
  r->loaded = 0;
  FreeDetailWindows(r);
}

void VStaRibbon_Draw(VStatusWork *w, VStaRibbonWork *r) {
  if (!r) return;
  if (const u16 *e = Entries(r->screens[SCREEN_LIST], SCREEN_COLUMNS, SCREEN_ROWS)) {
    QJL_BGSysLoadScrArea(LAYER_PAGE, 0, 0, SCREEN_COLUMNS, SCREEN_ROWS, e, 0, 0, SCREEN_COLUMNS, SCREEN_ROWS);
    QJL_BGSysQueueScrLoad(LAYER_PAGE);
  }
  PutScreen(r, LAYER_UPPER_FRAME, SCREEN_DETAIL_OFF, SCREEN_COLUMNS, SCREEN_ROWS);
  // Three rows are enough for the header, so a file with 32 * 3 * 2 = 192 bytes of entries is
  // accepted.
  if (const u16 *e = Entries(r->screens[SCREEN_HEADER], SCREEN_COLUMNS, 3)) {
    QJL_BGSysLoadScrArea(LAYER_UPPER_HEAD, 0, 0, SCREEN_COLUMNS, 3, e, 0, 0, SCREEN_COLUMNS, 3);
    QJL_BGSysQueueScrLoad(LAYER_UPPER_HEAD);
  }
  // Back to the top, to match the entries that VStaRibbon_Load gave the rows.
  r->scrollY = 0;
  for (u32 i = 0; i < VSTA_RIBBON_ROWS; i++) {
    VStaRibbonRow &x = r->rows[i];
    if (!x.sprite || x.entry == VSTA_RIBBON_NO_ENTRY) continue;
    VStaOam_SetPosition(x.sprite, ROW_X, (s16)VStaRibbon_GetRowY(r, i));
    VStaOam_SetVisible(x.sprite, TRUE);
    VStaOam_Upload(x.sprite);
  }
  r->cursorRow = r->selectedEntry = r->lastCursorRow = VSTA_RIBBON_NONE;
  r->loaded = 1;
  // The next Update places the rows again. Their entries have not changed, so it neither redraws
  // them nor plays the scroll sound.
  r->rowsDirty = 1;
  if (ClActor *tab = w->barActors[VSTATUS_BAR_RIBBON]) ClActor_SetSequence(tab, SEQ_TAB_ON);
}

// Hides the row sprites but keeps them with their bitmaps, so VStaRibbon_Draw can show them again.
void VStaRibbon_Clear(VStatusWork *w, VStaRibbonWork *r) {
  if (!r) return;
  for (VStaRibbonRow &x : r->rows)
    if (x.sprite) VStaOam_SetVisible(x.sprite, FALSE);
  QJL_BGSysFillScrArea(LAYER_BAR, 0, 0, 0, CLEAR_FILL_W, CLEAR_FILL_H, CLEAR_PALETTE);
  QJL_BGSysLoadScr(LAYER_BAR);
  r->loaded = 0;
  if (ClActor *tab = w->barActors[VSTATUS_BAR_RIBBON]) ClActor_SetSequence(tab, SEQ_TAB_OFF);
}

// One frame of the page. While a detail's text is being printed, Update is held back, so row moves
// and the highlight wait as well.
void VStaRibbon_Main(VStatusWork *w, VStaRibbonWork *r) {
  if (!r) return;
  HandleInput(w, r);
  if (r->detailPending != 1) {
    Update(w, r);
  } else if (PrintQueue_IsEmpty(w->printQueue)) {
    // The old icon is freed before the new one is loaded, since both use the same fields.
    HideDetail(r);
    ShowDetail(w, r);
    r->detailPending = 0;
  }
  if (r->scrollSoundWait) r->scrollSoundWait--;
}

} // namespace QZ_NS
