// The frame list: a ring of row slots drawn as rows enter the screen, the
// layer moved a few pixels a frame, the cursor's blinking palette, and the
// list's keys, touch entries, scroll bar, drag and flick.
#include "m2/frame_list.h"

#include <cstdlib>
#include <cstring>

#include "host/asset.h"
#include "host/divzero.h"
#include "base/machine_mem.h"

#include "m2/bg_sys.h"
#include "m2/g2d_io.h"
#include "m2/gauge.h"
#include "m2/key.h"
#include "m2/particle.h"
#include "m2/services.h"

namespace QZ_NS {

// Runs a scrolling list that draws a row when it comes into view and otherwise moves the layer.
// After FrameList_Create, items and row screens are loaded, FrameList_Draw is called until it
// returns FALSE, and FrameList_Main then runs once a frame. Main samples the touch and hands over
// to the step for l->mode; Input turns touches and keys into events that start row scrolls, bar
// drags or list drags. Both drags move rows through StartScroll and ScrollStep, which goes back to
// returnMode. The steps share scroll, cursor, the layer's pixel offset and a print queue that must
// be empty before they go on.
enum : u32 {
  PRINT_QUEUE_BYTES = 2048,
  SCREEN_ROWS = 24,
  LAYER_ROWS = 32,
  DEFAULT_KEYS = 0x2FFF,
  SHOW_KEYS = 0x03F1,  // A, R, L and the four directions
  SE_MOVE = 1352,
  SE_DRAG = 1605,
  MOVE_PAUSE = 8,
  PAGE_PAUSE = 4,
  REPEAT_MAX = 20,
  CATCH_SAMPLES = 3,
  REFLICK_DISTANCE = 15,
  FOLLOW_FRAMES = 5,
  FLICK_LEVELS = 6,
  MOVE_BG_SET_Y = 3,
  HOLD_MARGIN = 32,
  HOLD_BOTTOM = 191,
  HOLD_LOW = 160,
};
// Passed to SetCursorRow for either row to leave that half out, since it fails the test against
// shownRows.
enum : u8 { NO_ROW = 255 };

// Events of the waiting mode.
enum : u32 {
  EV_SHOW,
  EV_MOVE,
  EV_ROW_UP,
  EV_ROW_DOWN,
  EV_PAGE_UP,
  EV_PAGE_DOWN,
  EV_FIRST_ROW,
  EV_LAST_ROW,
  EV_TOP,
  EV_BOTTOM,
  EV_BAR,
  EV_DRAG,
  EV_CHOOSE,
  // A touch on a row entry below the last shown row. Unlike EV_NONE it keeps the keys from being
  // read in that frame.
  EV_OFF_ROWS,
  EV_NONE,
};

// Rows a flick runs at each level, fastest first.
static const u8 kFlickRows[FLICK_LEVELS] = {32, 24, 16, 10, 0, 0};
// The distance in pixels a release must reach for each level, one set per
// drag frame count 0-5 (edition data).
QZ_MACHDATA static u8 sFlickThresholds[6][FLICK_LEVELS];
QZ_ASSET(QZ_GAME_CODE, "frame_list_sFlickThresholds", sFlickThresholds, "u8")

// ---- print windows

void PrintWindow_Flush(PrintWindow *pw, PrintQueue *queue) {
  // The characters go up only once the queue has finished with the bitmap, so half-printed text is
  // not sent.
  if (!pw->pending || PrintQueue_IsBitmapPending(queue, pw->window->bitmap)) return;
  BmpWin_FlushChar(pw->window);
  pw->pending = FALSE;
}

// Printing runs before the flush so that a window finished in this pass is sent in the same pass.
static void RunQueue(FrameList *l) {
  PrintQueue_Main(l->printQueue);
  for (u32 i = 0; i < l->slotCount; i++) PrintWindow_Flush(&l->printWindows[i], l->printQueue);
}

// ---- creation

static bool HasSecond(const FrameList *l) { return l->setup.bgFrame2 != FRAMELIST_NO_LAYER; }

FrameList *FrameList_Create(const FrameListSetup *setup, HeapID heapId) {
  FrameList *l = (FrameList *)QJL_HeapAlloc(heapId, sizeof(FrameList), TRUE);
  l->heapId = heapId;
  l->keyMask = DEFAULT_KEYS;
  // The list works on its own copy, but the touch table, callbacks and work pointer inside it are
  // used later and must outlive the list.
  l->setup = *setup;
  FrameListSetup &s = l->setup;
  // The height divides several sums below, so 0 is raised to 1.
  if (s.rowHeight == 0) s.rowHeight = 1;
  // -1 stands for no touch in all of these.
  l->touchY = l->prevTouchY = -1;
  l->barTouchY = -1;
  l->printQueue = PrintQueue_Create(PRINT_QUEUE_BYTES, heapId);
  l->blink = BlinkPalAnm_Create((u16)(s.cursorPalette * 16), 16, s.bgFrame, heapId);
  l->items = (FrameListItem *)QJL_HeapAlloc(heapId, sizeof(FrameListItem) * (s.maxItems ? s.maxItems : 1), TRUE);
  const u32 cells = (u32)s.rowWidth * s.rowHeight;
  l->rowScreens = (u16 *)QJL_HeapAlloc(heapId, 2 * cells * (s.rowScreenCount ? s.rowScreenCount : 1) + 2, TRUE);
  // Whole rows on the screen plus two, for a partly visible row and one being drawn off screen:
  // height 3 gives 10 slots.
  l->rowsPerLayer = SCREEN_ROWS / s.rowHeight + 2;
  l->slotCount = l->rowsPerLayer * (HasSecond(l) ? 2 : 1);
  l->frames = BGWinFrame_Create(BGWINFRAME_TRANSFER_QUEUE, (u16)l->slotCount, heapId);
  l->windows = (BmpWin **)QJL_HeapAlloc(heapId, sizeof(BmpWin *) * l->slotCount, TRUE);
  l->printWindows = (PrintWindow *)QJL_HeapAlloc(heapId, sizeof(PrintWindow) * l->slotCount, TRUE);
  for (u32 i = 0; i < l->slotCount; i++) {
    // The main layer owns the first rowsPerLayer slots and the second layer those after them;
    // DrawRow counts on this order.
    const u8 layer = i < l->rowsPerLayer ? s.bgFrame : s.bgFrame2;
    BGWinFrame_InitFrame(l->frames, i, layer, s.rowWidth, s.rowHeight);
    l->windows[i] = BmpWin_CreateDynamic(layer, s.textX, s.textY, s.textWidth, s.textHeight, s.textPalette, TRUE);
    PrintWindow_Init(&l->printWindows[i], l->windows[i]);
  }
  // How far whole rows overrun the screen, as zero or a negative number: height 5 needs 5 rows, so
  // 24 - 25 = -1, while height 3 gives 0.
  l->overhang = (s32)SCREEN_ROWS - s.rowHeight * ((SCREEN_ROWS + s.rowHeight - 1) / s.rowHeight);
  u32 n = 0;
  if (s.touchTable)
    while (s.touchTable[n].rect[0] != 255) n++;
  l->hitCount = n;
  // Keeps the order of the touch table, so a hit index also finds the entry's kind. The closing
  // 255 ends the table.
  l->hitTable = (u8 *)QJL_HeapAlloc(heapId, 4 * n + 4, TRUE);
  for (u32 i = 0; i < n; i++) std::memcpy(l->hitTable + 4 * i, s.touchTable[i].rect, 4);
  l->hitTable[4 * n] = 255;
  return l;
}

void FrameList_Free(FrameList *l) {
  QJL_HeapFree(l->hitTable);
  // The windows go before the array that holds their pointers.
  for (u32 i = 0; i < l->slotCount; i++) BmpWin_Free(l->windows[i]);
  QJL_HeapFree(l->windows);
  QJL_HeapFree(l->printWindows);
  BGWinFrame_Delete(l->frames);
  QJL_HeapFree(l->rowScreens);
  QJL_HeapFree(l->items);
  BlinkPalAnm_Free(l->blink);
  PrintQueue_Free(l->printQueue);
  QJL_HeapFree(l);
}

void FrameList_AddItem(FrameList *l, s32 rowScreen, s32 value) {
  // Items beyond maxItems are dropped without a sign to the caller.
  if (l->count >= l->setup.maxItems) return;
  l->items[l->count++] = {rowScreen, value};
}

static u16 *RowScreen(const FrameList *l, u32 index) {
  return l->rowScreens + (u32)l->setup.rowWidth * l->setup.rowHeight * index;
}

// Copies the first rowWidth x rowHeight entries of a screen file into row
// screen `index`; false when the file holds fewer or the index is past them.
static bool ReadScreen(FrameList *l, QJL_ArcTool *arc, u32 member, BOOL compressed, u32 index) {
  if (index >= l->setup.rowScreenCount) return false;
  void *data = nullptr;
  void *file = QJL_G2DIOReadVSCRArc(arc, member, compressed, &data, l->heapId | HEAPID_TAIL);
  bool ok = false;
  if (file && data) {
    u32 bytes;
    std::memcpy(&bytes, (u8 *)data + G2DIO_SCREEN_SIZE_AT, 4);
    const u32 need = 2u * l->setup.rowWidth * l->setup.rowHeight;
    // A file with too few entries leaves the row screen as it was.
    if (bytes >= need) {
      std::memcpy(RowScreen(l, index), (u8 *)data + G2DIO_SCREEN_ENTRIES_AT, need);
      ok = true;
    }
  }
  if (file) QJL_HeapFree(file);
  return ok;
}

void FrameList_LoadScreen(FrameList *l, QJL_ArcTool *arc, u32 member, BOOL compressed, u32 index) {
  ReadScreen(l, arc, member, compressed, index);
}

void FrameList_LoadScreenPalette(FrameList *l, QJL_ArcTool *arc, u32 member, BOOL compressed, u32 index,
                                 u32 charOffset, u32 palette) {
  // Without this stop, a failed load would shift the characters of the old contents again.
  if (!ReadScreen(l, arc, member, compressed, index)) return;
  // Bits 10 and 11 of an entry are kept, the character number moves within its ten bits and the
  // palette is replaced: 0x0405 with offset 0x10 and palette 3 becomes 0x3415.
  u16 *e = RowScreen(l, index);
  for (u32 i = 0; i < (u32)l->setup.rowWidth * l->setup.rowHeight; i++)
    e[i] = (u16)(palette << 12 | (e[i] & 0x0C00) | ((e[i] + charOffset) & 0x3FF));
}

void FrameList_LoadCursorPalette(FrameList *l, QJL_ArcTool *arc, u32 member, u32 paletteA, u32 paletteB) {
  BlinkPalAnm_SetPalBufferArcTool(l->blink, arc, member, paletteA * 16, paletteB * 16);
}

// ---- drawing

static u8 Wrap(s32 tileRow) { return (u8)(tileRow & (LAYER_ROWS - 1)); }

// FrameList_ScrollBlocking sets noUpload so that its rows change the screen buffer without
// queueing a load for each one.
static void QueueUpload(const FrameList *l, u32 layer) {
  if (!l->noUpload) QJL_BGSysQueueScrLoad(layer);
}

static u32 LayerOf(const FrameList *l, u32 which) { return which ? l->setup.bgFrame2 : l->setup.bgFrame; }

// The characters the row screen shows under the text area, into the
// window's bitmap, so that the text is drawn on the row's background.
static void CopyBackground(const FrameList *l, u32 layer, const u16 *screen, BmpWin *w) {
  const FrameListSetup &s = l->setup;
  const u8 *chars = (const u8 *)Particle_GetBGCharPtr(layer);
  const u32 bpt = QJL_BGSysGetBGBytesPerTile(layer);
  const QJL_BGSys *bg = QJL_BGSysGet();
  // Tiles are copied byte for byte, so the layer and the window must use the same tile size;
  // otherwise the bitmap is left alone.
  if (!chars || !bg || bpt == 0 || bpt != w->bitmap->bytesPerTile) return;
  const u32 area = bg->charAreaSize[layer];
  for (u32 ty = 0; ty < s.textHeight; ty++)
    for (u32 tx = 0; tx < s.textWidth; tx++) {
      const u32 sx = s.textX + tx, sy = s.textY + ty;
      // The text area may reach beyond the row; tiles out there have no background to copy.
      if (sx >= s.rowWidth || sy >= s.rowHeight) continue;
      const u32 c = screen[sy * s.rowWidth + sx] & 0x3FF;
      u8 *dst = w->bitmap->pixels + (ty * w->sizeX + tx) * bpt;
      // The whole character has to lie inside the layer's character area, otherwise the tile is
      // cleared.
      if ((c + 1) * bpt <= area)
        std::memcpy(dst, chars + c * bpt, bpt);
      else
        std::memset(dst, 0, bpt);
    }
}

// Draws into the slot that ring[which] names but does not advance it; DrawAll and Step do that
// after the call.
static void DrawRow(FrameList *l, u32 which, s32 item, s32 tileRow) {
  const FrameListSetup &s = l->setup;
  const u32 layer = LayerOf(l, which);
  // Positions before the first item or after the last are blanked, which removes whatever row the
  // ring showed there earlier.
  if (item < 0 || (u32)item >= l->count) {
    for (u32 r = 0; r < s.rowHeight; r++) QJL_BGSysFillScrArea(layer, 0, s.rowX, Wrap(tileRow + (s32)r), s.rowWidth, 1, 0);
    QueueUpload(l, layer);
    return;
  }
  const u32 slot = l->ring[which] + (which ? l->rowsPerLayer : 0);
  if (slot >= l->slotCount) return;
  const s32 rs = l->items[item].rowScreen;
  // A row screen number outside the loaded range falls back to screen 0.
  const u16 *screen = RowScreen(l, rs >= 0 && (u32)rs < s.rowScreenCount ? (u32)rs : 0);
  BGWinFrame_SetScreen(l->frames, slot, screen);
  BmpWin *w = l->windows[slot];
  BGWinFrame_WriteBmpWin(l->frames, slot, w);
  // The background has to be in the bitmap before listPrint draws text over it.
  CopyBackground(l, layer, screen, w);
  const u16 *map = BGWinFrame_GetScreen(l->frames, slot);
  for (u32 r = 0; r < s.rowHeight; r++)
    QJL_BGSysLoadScrArea(layer, s.rowX, Wrap(tileRow + (s32)r), s.rowWidth, 1, map + r * s.rowWidth, 0, 0, s.rowWidth, 1);
  QueueUpload(l, layer);
  // Lets RunQueue send the window's characters once its text is printed.
  l->printWindows[slot].pending = TRUE;
  if (s.callbacks && s.callbacks->listPrint)
    s.callbacks->listPrint(s.work, (u32)item, &l->printWindows[slot], tileRow * 8 - l->offset, which == 0);
}

static void Select(FrameList *l, u32 flag) {
  if (l->setup.callbacks && l->setup.callbacks->listSelect)
    l->setup.callbacks->listSelect(l->setup.work, l->scroll + l->cursor, flag);
}

static void RowPalette(FrameList *l, u32 row, u32 palette) {
  const FrameListSetup &s = l->setup;
  const s32 first = l->offset / 8 + s.listTop + (s32)(row * s.rowHeight);
  for (u32 r = 0; r < s.rowHeight; r++)
    QJL_BGSysSetScrPaletteNo(s.bgFrame, s.rowX, Wrap(first + (s32)r), s.rowWidth, 1, palette);
  QueueUpload(l, s.bgFrame);
}

// Restores the old row before it marks the new one, so the mark survives when both are the same
// row.
static void SetCursorRow(FrameList *l, u32 now, u32 old) {
  if (old < l->shownRows) {
    const u32 item = l->scroll + old;
    u32 palette = 0;
    if (item < l->count) {
      const s32 rs = l->items[item].rowScreen;
      // The row's own palette is taken from the first entry of its screen, so a row screen is
      // expected to use one palette throughout.
      palette = RowScreen(l, rs >= 0 && (u32)rs < l->setup.rowScreenCount ? (u32)rs : 0)[0] >> 12;
    }
    RowPalette(l, old, palette);
  }
  // While touch is in use no row is highlighted, though the old row has already been restored.
  if (now >= l->shownRows || GCTX_HIDIsUsingTouch()) return;
  BlinkPalAnm_InitAnime(l->blink);
  RowPalette(l, now, l->setup.cursorPalette);
}

static void DrawAll(FrameList *l, u32 flag) {
  const FrameListSetup &s = l->setup;
  // Rows are placed below as if the layer were unmoved, so its position and offset go back to 0
  // first.
  QJL_BGSysMoveBGReq(s.bgFrame, MOVE_BG_SET_Y, 0);
  if (HasSecond(l)) QJL_BGSysMoveBGReq(s.bgFrame2, MOVE_BG_SET_Y, 0);
  l->offset = 0;
  for (u32 which = 0; which < (HasSecond(l) ? 2u : 1u); which++) {
    // The second layer carries the list on above the main one: item scroll - 1 stands 24 tile rows
    // lower than the main layer would put it.
    s32 y = which ? s.listTop + (s32)SCREEN_ROWS - s.rowHeight : s.listTop;
    s32 item = which ? (s32)l->scroll - 1 : (s32)l->scroll;
    // The main layer starts no earlier than the first item; the second
    // layer fills its screen up to the top, before the first item too.
    while ((which || item > 0) && y > 0) {
      item--;
      y -= s.rowHeight;
    }
    // ring ends equal to ringSize, one past the rows drawn, and so names a spare slot for the
    // first row that scrolls in.
    l->ring[which] = 0;
    l->ringSize[which] = 0;
    for (; y < (s32)SCREEN_ROWS; y += s.rowHeight, item++) {
      DrawRow(l, which, item, y);
      l->ring[which]++;
      l->ringSize[which]++;
    }
  }
  if (HasSecond(l)) {
    SetCursorRow(l, l->cursor, NO_ROW);
    Select(l, flag);
  }
}

static void SetUpPage(FrameList *l) {
  const FrameListSetup &s = l->setup;
  l->shownRows = l->count < s.pageRows ? l->count : s.pageRows;
  // The last scroll position that still fills a page: 10 items with 4 rows a page give 6, and a
  // list shorter than a page gives 0.
  l->maxScroll = l->count >= s.pageRows ? l->count - s.pageRows : 0;
  // Cursor and scroll are accepted together or not at all, so a saved position that no longer fits
  // starts the list at the top.
  if (s.cursorStart < l->shownRows && s.scrollStart <= l->maxScroll) {
    l->cursor = s.cursorStart;
    l->scroll = s.scrollStart;
  } else {
    l->cursor = 0;
    l->scroll = 0;
  }
}

// The first call draws and the later ones print. The caller repeats it until FALSE, which is also
// when the mode becomes waiting.
BOOL FrameList_Draw(FrameList *l) {
  if (!l->drawStarted) {
    l->drawStarted = TRUE;
    SetUpPage(l);
    DrawAll(l, 0);
    l->mode = FRAMELIST_SCROLLING;
  } else if (PrintQueue_IsEmpty(l->printQueue)) {
    l->mode = FRAMELIST_WAIT;
    return FALSE;
  }
  RunQueue(l);
  return TRUE;
}

// ---- row scrolls

static u32 Room(const FrameList *l, s32 speed) { return speed < 0 ? l->scroll : l->maxScroll - l->scroll; }

// Frames needed for one row: height 3 at speed 8 takes 3. Speeds have to divide the row's pixel
// height, as a remainder would leave the layer off the tile grid that the drawing relies on.
static u8 Frames(const FrameList *l, s32 speed) {
  return (u8)(u32)_s32_div_f(l->setup.rowHeight * 8, std::abs(speed));
}

// Records the scroll and leaves the moving to ScrollStep. A negative speed goes towards the first
// item, and framesLeft = 0 makes the next step begin a row.
static void StartScroll(FrameList *l, s32 speed, u32 rows, u8 returnMode, bool sound) {
  l->speed = (s8)speed;
  l->rowsLeft = (u8)rows;
  l->framesLeft = 0;
  l->returnMode = returnMode;
  l->playSound = sound;
  l->mode = FRAMELIST_SCROLLING;
}

// Level 0 is the speed used for pages and bar jumps. Levels past the table use entry 5, which
// covers the 6 that KeyEvent sets while no key is held.
static u8 Speed(const FrameList *l, u32 level) { return l->setup.speeds[level < 6 ? level : 5]; }

// The hit index is used directly as the row number, so the touch table must begin with the row
// entries from top to bottom.
static s32 TouchRow(const FrameList *l, int hit) {
  if (hit < 0 || (u32)hit >= l->hitCount) return -1;
  const s32 kind = l->setup.touchTable[hit].kind;
  return kind == FRAMELIST_TOUCH_ROW || kind == FRAMELIST_TOUCH_CHOOSE ? hit : -1;
}

static s32 HeldRow(const FrameList *l) {
  return QJL_HIDIsTouchHeld() ? TouchRow(l, QJL_HIDGetTouchHeldRect(l->hitTable)) : -1;
}

static u8 Count(const FrameList *l) { return l->dragFlags & FRAMELIST_DRAG_COUNT; }
// The frame count shares dragFlags with the flags, so the flags are carried over.
static void SetCount(FrameList *l, u32 n) {
  l->dragFlags = (u8)((l->dragFlags & ~FRAMELIST_DRAG_COUNT) | (n & FRAMELIST_DRAG_COUNT));
}

static bool TryFlick(FrameList *l) {
  // The last movement must not run against the direction of the drag. Positive distances mean the
  // finger moved up.
  if ((l->dragDistance < 0 && l->yNow < l->yPrev) || (l->dragDistance > 0 && l->yPrev < l->yNow)) return false;
  const u32 distance = (u32)std::abs(l->yPrev - l->yNow);
  if (distance == 0) return false;
  // The count of frames since the drag reached a new row selects the set, with 5 standing for
  // anything longer.
  const u8 *set = sFlickThresholds[Count(l) < 6 ? Count(l) : 5];
  u32 level = 0;
  while (level < FLICK_LEVELS && distance < set[level]) level++;
  if (level == FLICK_LEVELS) return false;
  // A finger moving down pulls earlier rows into view, hence the negative speed.
  const s32 speed = l->yPrev < l->yNow ? -(s32)Speed(l, level) : (s32)Speed(l, level);
  const u32 room = Room(l, speed);
  if (room == 0) return false;
  // The run is cut to the rows left in that direction: level 0 asks for 32 but gets 5 when 5
  // remain.
  StartScroll(l, speed, room < kFlickRows[level] ? room : kFlickRows[level], FRAMELIST_LIST_DRAG, true);
  l->flicking = 1;
  l->flickLevel = (u8)level;
  return true;
}

// A finger that holds the list during a flick.
static void Catch(FrameList *l) {
  const bool caught = l->dragFlags & FRAMELIST_CAUGHT;
  if (!caught) {
    if (QJL_HIDIsTouchPressed()) {
      const s32 row = TouchRow(l, QJL_HIDGetTouchPressedRect(l->hitTable));
      if (row >= 0) {
        l->cursor = (u8)row;
        l->dragFlags |= FRAMELIST_CAUGHT;
        SetCount(l, 0);
        // Both samples start at the press, so the later difference measures this touch and not the
        // flick before it.
        l->yNow = l->yPrev = l->touchY;
      }
    }
    return;
  }
  if (QJL_HIDIsTouchHeld()) {
    // yNow follows the finger for the first three frames and then stands still. Reaching three is
    // also what tells FlickRow that the finger is holding the list.
    if (Count(l) < CATCH_SAMPLES) {
      l->yNow = l->touchY;
      SetCount(l, Count(l) + 1u);
    }
    return;
  }
  l->dragDistance = (s8)(l->yPrev - l->yNow);
  // A short tap lets the flick run on; more than 15 pixels asks for a new flick, which FlickRow
  // starts at the next row boundary.
  if (std::abs(l->yPrev - l->yNow) > (int)REFLICK_DISTANCE) l->dragFlags |= FRAMELIST_REFLICK;
  l->dragFlags &= (u8)~FRAMELIST_CAUGHT;
  SetCount(l, 0);
}

// At each new row of a flick; false when the flick stopped on the finger.
static bool FlickRow(FrameList *l) {
  if (l->dragFlags & FRAMELIST_REFLICK) {
    l->dragFlags &= (u8)~FRAMELIST_REFLICK;
    if (TryFlick(l)) SetCount(l, 0);
  }
  if ((l->dragFlags & FRAMELIST_CAUGHT) && Count(l) >= CATCH_SAMPLES) {
    const s32 row = HeldRow(l);
    if (row >= 0) l->cursor = (u8)row;
    l->flicking = 0;
    // The drag goes on from the row under the finger, so its later distances are measured from
    // here.
    l->dragRow = l->cursor;
    l->dragFlags &= (u8)~FRAMELIST_CAUGHT;
    SetCount(l, 0);
    l->yNow = l->yPrev = l->touchY;
    Select(l, 1);
    l->mode = l->returnMode;
    return false;
  }
  // With one row left the flick drops to the next slower level and takes that level's rows, cut to
  // the room. Where the level lists 0 rows the one remaining row is kept, so the flick slows down
  // over its last rows.
  if (l->rowsLeft == 1 && l->flickLevel + 1u < FLICK_LEVELS) {
    l->flickLevel++;
    const s32 speed = l->speed < 0 ? -(s32)Speed(l, l->flickLevel) : (s32)Speed(l, l->flickLevel);
    l->speed = (s8)speed;
    const u32 room = Room(l, speed), rows = kFlickRows[l->flickLevel];
    if (rows) l->rowsLeft = (u8)(room < rows ? room : rows);
    if (l->rowsLeft == 0) l->rowsLeft = 1;
  }
  return true;
}

static void EndScroll(FrameList *l) {
  // Fresh samples keep movement made during the scroll from counting as a flick afterwards; with
  // no touch both become -1.
  l->yNow = l->yPrev = l->touchY;
  l->dragFlags &= (u8) ~(FRAMELIST_DRAG_FOLLOW | FRAMELIST_CAUGHT);
  SetCursorRow(l, l->cursor, NO_ROW);
  l->mode = l->returnMode;
}

// The ring has ringSize + 1 places and ring names the spare one. Going down, the next spare is the
// row that left at the top; going up, it is the one that left at the bottom, so the index moves
// the other way.
static void Step(FrameList *l, s32 delta, u32 which, s32 item, s32 at) {
  DrawRow(l, which, item, at);
  u8 &ring = l->ring[which];
  const u8 size = l->ringSize[which];
  if (delta < 0)
    ring = ring == 0 ? size : (u8)(ring - 1);
  else
    ring = ring >= size ? 0 : (u8)(ring + 1);
}

// One frame of a row scroll; false once it has ended.
static bool ScrollStep(FrameList *l) {
  const FrameListSetup &s = l->setup;
  // The layer stands still until the new row's text is printed, so no half-drawn row slides into
  // view.
  if (!PrintQueue_IsEmpty(l->printQueue)) return true;
  if (l->returnMode == FRAMELIST_LIST_DRAG && l->flicking) Catch(l);
  // Direction, length and cursor change only here, on a row boundary; between boundaries the
  // frames below just move the layer.
  if (l->framesLeft == 0) {
    if (l->rowsLeft == 0) {
      bool more = false;
      if (l->dragFlags & FRAMELIST_DRAG_FOLLOW) {
        const s32 row = HeldRow(l);
        // The scroll is extended if the finger has gone further the same way since dragRow was
        // noted, so a steady drag does not stop between rows.
        if (row >= 0 && ((l->dragDistance < 0 && row > l->dragRow) || (l->dragDistance > 0 && row < l->dragRow))) {
          l->dragFlags &= (u8)~FRAMELIST_DRAG_FOLLOW;
          const u32 room = Room(l, l->speed), want = (u32)std::abs(l->dragRow - row);
          if (room) {
            l->rowsLeft = (u8)(want < room ? want : room);
            l->dragRow = (u8)row;
            more = true;
          }
        }
      }
      if (!more) {
        EndScroll(l);
        return false;
      }
    }
    // The highlight belongs to screen entries that move with the layer, so it is taken off before
    // the rows move.
    SetCursorRow(l, NO_ROW, l->cursor);
    if (l->returnMode == FRAMELIST_LIST_DRAG) {
      if (l->flicking) {
        if (!FlickRow(l)) return false;
      } else if (l->speed < 0) {
        // During a drag the cursor stays with its item: one row towards the top moves that item
        // one row down the screen. It stops at the last shown row.
        if (l->cursor + 1u < l->shownRows) l->cursor++;
      } else if (l->cursor > 0) {
        l->cursor--;
      }
    }
    l->framesLeft = Frames(l, l->speed);
    l->rowsLeft--;
    // The layer's offset in tiles; adding it turns a screen position into a line of the layer.
    const s32 shift = l->offset / 8;
    if (l->speed < 0) {
      l->scroll--;
      // One row above the list's top, just out of sight, so the row is ready before the layer
      // uncovers it.
      const s32 at = s.listTop - s.rowHeight + shift;
      Step(l, -1, 0, (s32)l->scroll, at);
      if (HasSecond(l)) Step(l, -1, 1, (s32)l->scroll - l->ringSize[1], at + l->overhang);
    } else {
      l->scroll++;
      s32 k = 0;
      while (s.listTop + k * s.rowHeight < (s32)SCREEN_ROWS) k++;
      const s32 at = s.listTop + k * s.rowHeight + shift;
      Step(l, 1, 0, (s32)l->scroll + l->ringSize[0] - 1, at);
      if (HasSecond(l)) Step(l, 1, 1, (s32)l->scroll - 1, at + l->overhang);
    }
    // Told after scroll has changed, so the callback receives the item now under the cursor.
    Select(l, 1);
    if (l->playSound)
      QJL_SndSEPlay(l->returnMode == FRAMELIST_BAR_DRAG || l->returnMode == FRAMELIST_LIST_DRAG ? SE_DRAG : SE_MOVE);
  }
  // The byte wraps at 256, which is the layer's 32 lines of 8 pixels, so offset and Wrap stay in
  // step.
  l->offset = (u8)(l->offset + l->speed);
  QJL_BGSysMoveBGReq(s.bgFrame, MOVE_BG_SET_Y, l->offset);
  if (HasSecond(l)) QJL_BGSysMoveBGReq(s.bgFrame2, MOVE_BG_SET_Y, l->offset);
  if (s.callbacks && s.callbacks->listScroll) s.callbacks->listScroll(s.work, l->speed);
  if (l->framesLeft) l->framesLeft--;
  return true;
}

// ---- the scroll bar

static const FrameListTouch *BarEntry(const FrameList *l) {
  for (u32 i = 0; i < l->hitCount; i++)
    if (l->setup.touchTable[i].kind == FRAMELIST_TOUCH_BAR) return &l->setup.touchTable[i];
  return nullptr;
}

static void StartBar(FrameList *l) {
  const u8 *r = l->setup.touchTable[l->barEntry].rect;
  l->barTop = r[0];
  l->barBottom = r[1];
  // The finger may stray 32 pixels above or below the bar, kept within 0 to 191: a bar from 40 to
  // 150 is held from 8 to 182.
  l->holdRect[0] = r[0] > HOLD_MARGIN ? (u8)(r[0] - HOLD_MARGIN) : 0;
  l->holdRect[1] = r[1] >= HOLD_LOW ? (u8)HOLD_BOTTOM : (u8)(r[1] + HOLD_MARGIN);
  l->holdRect[2] = r[2];
  l->holdRect[3] = r[3];
  l->holdRect[4] = 255;
  l->barTouchY = -1;
  u32 x, y;
  // Remembers the press so that BarStep can act on it once, even if the finger is lifted before
  // the first step.
  if (QJL_HIDGetTouchHeldPoint(&x, &y)) l->barTouchY = (s32)y;
  l->barActive = 1;
  l->mode = FRAMELIST_BAR_DRAG;
}

static bool HeldInHold(const FrameList *l, u32 *y) {
  u32 x;
  return QJL_HIDGetTouchHeldPoint(&x, y) && QJL_HIDGetTouchRectAt(l->holdRect, x, *y) == 0;
}

static bool BarStep(FrameList *l) {
  if (!PrintQueue_IsEmpty(l->printQueue)) return true;
  u32 y;
  const bool held = HeldInHold(l, &y);
  if (!held && l->barTouchY < 0) {
    l->barActive = 0;
    l->mode = FRAMELIST_WAIT;
    return false;
  }
  if (!held) y = (u32)l->barTouchY;
  l->barTouchY = -1;
  const u32 target = ScrollBar_GetValue(l->maxScroll, y, l->barTop, l->barBottom, l->setup.thumbSize);
  const u32 d = l->scroll > target ? l->scroll - target : target - l->scroll;
  // A long jump scrolls through only its last rows, enough to replace the main layer's rows: from
  // 100 to 20 with a ring of 9, scroll becomes 29 and nine rows lead to 20.
  const u32 n = d < l->ringSize[0] ? d : l->ringSize[0];
  if (target < l->scroll) {
    l->scroll = target + n;
    StartScroll(l, -(s32)Speed(l, 0), n, FRAMELIST_BAR_DRAG, true);
  } else if (target > l->scroll) {
    l->scroll = target - n;
    StartScroll(l, Speed(l, 0), n, FRAMELIST_BAR_DRAG, true);
  }
  return true;
}

u32 FrameList_GetBarPos(const FrameList *l) {
  const FrameListTouch *bar = BarEntry(l);
  if (!bar) return 0;
  return ScrollBar_GetPos(l->maxScroll, l->scroll, bar->rect[0], bar->rect[1], l->setup.thumbSize);
}

u32 FrameList_ClampBarPos(const FrameList *l, u32 y) {
  // While the bar is dragged the thumb follows the finger itself, not the position worked out from
  // the scroll.
  if (l->mode == FRAMELIST_BAR_DRAG && l->barActive) {
    u32 held;
    return HeldInHold(l, &held) ? held : y;
  }
  const FrameListTouch *bar = BarEntry(l);
  if (!bar) return y;
  const u32 pos = FrameList_GetBarPos(l);
  const u32 next = l->scroll >= l->maxScroll
                       ? bar->rect[1]
                       : ScrollBar_GetPos(l->maxScroll, l->scroll + 1, bar->rect[0], bar->rect[1], l->setup.thumbSize);
  // y is kept while it lies between the positions of this scroll value and the next, so the thumb
  // does not jump when the finger lets go.
  return pos <= y && y < next ? y : pos;
}

// ---- the list drag

static void StartDrag(FrameList *l) {
  // Phase 0 means the finger is still on dragRow; phase 1 begins when it reaches another row.
  l->dragPhase = 0;
  l->dragRow = l->cursor;
  SetCount(l, 0);
  l->yNow = l->yPrev = l->touchY;
  l->flicking = 0;
  l->mode = FRAMELIST_LIST_DRAG;
}

// After five frames on a new row: the list follows the finger.
static void TowardsFinger(FrameList *l, s32 row) {
  const s32 b = l->dragRow - row;
  // Nothing happens when the finger is back on its row or has turned round since the drag noted
  // its direction.
  if (b == 0 || (b > 0) != (l->dragDistance > 0)) return;
  const u32 n = (u32)std::abs(b);
  // The further the finger is ahead, the lower the level: one row uses 3, two use 2, three use 1
  // and more use 0.
  u32 level = n == 1 ? 3 : n == 2 ? 2 : n == 3 ? 1 : 0;
  const s32 speed = b < 0 ? -(s32)Speed(l, level) : (s32)Speed(l, level);
  const u32 room = Room(l, speed);
  if (room == 0) return;
  StartScroll(l, speed, room < n ? room : n, FRAMELIST_LIST_DRAG, true);
  l->dragRow = (u8)row;
  // Lets ScrollStep lengthen this scroll while the finger keeps going; lifting the finger clears
  // it in FrameList_Main.
  l->dragFlags |= FRAMELIST_DRAG_FOLLOW;
}

static bool Released(FrameList *l) {
  if (TryFlick(l)) return true;
  l->flicking = 0;
  l->mode = FRAMELIST_WAIT;
  return false;
}

static bool DragStep(FrameList *l) {
  if (!PrintQueue_IsEmpty(l->printQueue)) return true;
  const s32 row = HeldRow(l);
  if (l->dragPhase == 0) {
    if (row < 0) {
      // Samples below 0 mean that no touch was seen since the drag or the last scroll, so there is
      // nothing to measure a flick from.
      if (l->yNow >= 0 && l->yPrev >= 0) {
        l->dragDistance = (s8)(l->yPrev - l->yNow);
        SetCount(l, 0);
        return Released(l);
      }
      l->flicking = 0;
      l->mode = FRAMELIST_WAIT;
      return false;
    }
    if (row != l->dragRow) {
      l->newRow = (u8)row;
      l->dragDistance = (s8)(l->dragRow - row);
      SetCount(l, 0);
      l->dragPhase = 1;
    }
    // Phase 0 keeps the last two samples, so a quick release is judged by its final frame of
    // movement.
    l->yPrev = l->yNow;
    l->yNow = l->touchY;
    return true;
  }
  if (row < 0) {
    l->dragPhase = 0;
    return Released(l);
  }
  if (Count(l) >= FOLLOW_FRAMES) {
    SetCount(l, 0);
    l->dragPhase = 0;
    TowardsFinger(l, row);
    return true;
  }
  l->newRow = (u8)row;
  // yPrev keeps its value from before the new row while the count grows, so distance and frame
  // count describe the same movement in TryFlick.
  l->yNow = l->touchY;
  SetCount(l, Count(l) + 1u);
  return true;
}

// ---- input

static u32 TouchEvent(FrameList *l) {
  const int hit = QJL_HIDGetTouchPressedRect(l->hitTable);
  if (hit < 0 || (u32)hit >= l->hitCount) return EV_NONE;
  const BOOL before = GCTX_HIDIsUsingTouch();
  GCTX_HIDSetUsingTouch(TRUE);
  const u32 last = l->shownRows ? l->shownRows - 1 : 0;
  switch (l->setup.touchTable[hit].kind) {
    case FRAMELIST_TOUCH_ROW:
    case FRAMELIST_TOUCH_CHOOSE:
      // The table may have more row entries than there are items, so the hit is checked against
      // the rows in use.
      if ((u32)hit >= l->shownRows) return EV_OFF_ROWS;
      l->prevCursor = l->cursor;
      l->cursor = (u8)hit;
      return l->setup.touchTable[hit].kind == FRAMELIST_TOUCH_ROW ? EV_DRAG : EV_CHOOSE;
    case FRAMELIST_TOUCH_BAR:
      if (l->count > l->shownRows) {
        l->barEntry = (u32)hit;
        l->prevCursor = l->cursor;
        return EV_BAR;
      }
      // A touch on the bar of a list that fits its page has no effect, so the input kind is put
      // back and a visible cursor stays.
      GCTX_HIDSetUsingTouch(before);
      return EV_NONE;
    case FRAMELIST_TOUCH_ROW_UP:
      if (l->scroll == 0) return EV_NONE;
      l->repeatLevel = 0;
      return EV_ROW_UP;
    case FRAMELIST_TOUCH_ROW_DOWN:
      if (l->scroll >= l->maxScroll) return EV_NONE;
      l->repeatLevel = 0;
      return EV_ROW_DOWN;
    case FRAMELIST_TOUCH_PAGE_UP:
      // Pages while there is something above; at the top the same button moves the cursor to the
      // first row.
      if (l->scroll > 0) return EV_PAGE_UP;
      if (l->cursor == 0) return EV_NONE;
      l->prevCursor = l->cursor;
      l->cursor = 0;
      return EV_FIRST_ROW;
    case FRAMELIST_TOUCH_PAGE_DOWN:
      if (l->scroll < l->maxScroll) return EV_PAGE_DOWN;
      if (l->cursor == last) return EV_NONE;
      l->prevCursor = l->cursor;
      l->cursor = (u8)last;
      return EV_LAST_ROW;
    case FRAMELIST_TOUCH_TOP: return l->cursor == 0 && l->scroll == 0 ? EV_NONE : EV_TOP;
    case FRAMELIST_TOUCH_BOTTOM: return l->cursor == last && l->scroll == l->maxScroll ? EV_NONE : EV_BOTTOM;
    default: return EV_NONE;
  }
}

// heldFrames counts row scrolls begun while the key is down, not frames. The first three use level
// 5, the fourth moves to 4, and the twentieth reaches 0.
static void AdvanceRepeat(FrameList *l) {
  if (l->heldFrames < REPEAT_MAX) l->heldFrames++;
  const u8 h = l->heldFrames;
  l->repeatLevel = h < 4 ? 5 : h < 8 ? 4 : h < 12 ? 3 : h < 16 ? 2 : h < 20 ? 1 : 0;
}

static u32 KeyEvent(FrameList *l) {
  const u32 pressed = GCTX_HIDGetPressedKeys() & l->keyMask, held = GCTX_HIDGetHeldKeys() & l->keyMask;
  const u32 last = l->shownRows ? l->shownRows - 1 : 0;
  // After touch, the first key press only brings the cursor back and does nothing else.
  if (GCTX_HIDIsUsingTouch() && (pressed & SHOW_KEYS)) {
    GCTX_HIDSetUsingTouch(FALSE);
    // No row was highlighted during touch, so there is none to restore.
    l->prevCursor = NO_ROW;
    l->pauseFrames = MOVE_PAUSE;
    return EV_SHOW;
  }
  if (!held) {
    l->heldFrames = 0;
    l->repeatLevel = 6;
  }
  if (held & KEY_UP) {
    GCTX_HIDSetUsingTouch(FALSE);
    // The cursor moves within the page first; rows scroll only once it stands on the edge row.
    if (l->cursor == 0) {
      if (l->scroll == 0) return EV_NONE;
      l->pauseFrames = 0;
      AdvanceRepeat(l);
      return EV_ROW_UP;
    }
    l->prevCursor = l->cursor;
    l->cursor--;
    l->pauseFrames = MOVE_PAUSE;
    return EV_MOVE;
  }
  if (held & KEY_DOWN) {
    GCTX_HIDSetUsingTouch(FALSE);
    if (l->cursor >= last) {
      if (l->scroll >= l->maxScroll) return EV_NONE;
      AdvanceRepeat(l);
      return EV_ROW_DOWN;
    }
    l->prevCursor = l->cursor;
    l->cursor++;
    l->pauseFrames = MOVE_PAUSE;
    return EV_MOVE;
  }
  if (held & KEY_LEFT) {
    if (l->scroll > 0) {
      l->pauseFrames = PAGE_PAUSE;
      return EV_PAGE_UP;
    }
    if (l->cursor == 0) return EV_NONE;
    l->prevCursor = l->cursor;
    l->cursor = 0;
    l->pauseFrames = PAGE_PAUSE;
    return EV_FIRST_ROW;
  }
  if (held & KEY_RIGHT) {
    if (l->scroll < l->maxScroll) {
      l->pauseFrames = PAGE_PAUSE;
      return EV_PAGE_DOWN;
    }
    if (l->cursor == last) return EV_NONE;
    l->prevCursor = l->cursor;
    l->cursor = (u8)last;
    l->pauseFrames = PAGE_PAUSE;
    return EV_LAST_ROW;
  }
  // The directions are tested first and return, so A, L and R count only while no direction is
  // held.
  if (pressed & KEY_A) return EV_CHOOSE;
  if (pressed & KEY_L) return l->cursor == 0 && l->scroll == 0 ? EV_NONE : EV_TOP;
  if (pressed & KEY_R) return l->cursor == last && l->scroll == l->maxScroll ? EV_NONE : EV_BOTTOM;
  return EV_NONE;
}

static s32 Show(FrameList *l, s32 result) {
  QJL_SndSEPlay(SE_MOVE);
  // prevCursor was set when the event was chosen; the highlight moves from there to the new row.
  SetCursorRow(l, l->cursor, l->prevCursor);
  Select(l, 1);
  l->mode = FRAMELIST_PAUSE;
  return result;
}

static s32 Input(FrameList *l) {
  if (!PrintQueue_IsEmpty(l->printQueue)) return FRAMELIST_NONE;
  u32 ev = TouchEvent(l);
  // A touch event wins over the keys; they are read when the touch gave nothing.
  if (ev == EV_NONE) ev = KeyEvent(l);
  switch (ev) {
    case EV_SHOW: return Show(l, FRAMELIST_SHOW);
    case EV_MOVE: return Show(l, FRAMELIST_MOVE);
    case EV_FIRST_ROW: return Show(l, FRAMELIST_FIRST_ROW);
    case EV_LAST_ROW: return Show(l, FRAMELIST_LAST_ROW);
    case EV_ROW_UP:
    case EV_ROW_DOWN: {
      const s32 speed = Speed(l, l->repeatLevel);
      StartScroll(l, ev == EV_ROW_UP ? -speed : speed, 1, FRAMELIST_PAUSE, true);
      return FRAMELIST_SCROLL;
    }
    case EV_PAGE_UP: {
      SetCursorRow(l, NO_ROW, l->cursor);
      u32 rows = l->shownRows;
      // Less than a page remains, so the cursor goes to the first row as well: scroll 3 with 5
      // shown rows runs 3 rows.
      if (l->scroll < l->shownRows) {
        l->cursor = 0;
        rows = l->scroll;
      }
      // The scroll itself is silent, so a page makes one sound instead of one for each row.
      StartScroll(l, -(s32)Speed(l, 0), rows, FRAMELIST_PAUSE, false);
      QJL_SndSEPlay(SE_MOVE);
      return FRAMELIST_PAGE_UP;
    }
    case EV_PAGE_DOWN: {
      SetCursorRow(l, NO_ROW, l->cursor);
      u32 rows = l->shownRows;
      // With scroll 4, 5 shown rows and a maximum of 6, two rows are run and the cursor goes to
      // the last row.
      if (l->scroll + l->shownRows > l->maxScroll) {
        l->cursor = (u8)(l->shownRows ? l->shownRows - 1 : 0);
        rows = l->maxScroll - l->scroll;
      }
      StartScroll(l, Speed(l, 0), rows, FRAMELIST_PAUSE, false);
      QJL_SndSEPlay(SE_MOVE);
      return FRAMELIST_PAGE_DOWN;
    }
    case EV_TOP:
    case EV_BOTTOM:
      l->cursor = ev == EV_TOP ? 0 : (u8)(l->shownRows ? l->shownRows - 1 : 0);
      l->scroll = ev == EV_TOP ? 0 : l->maxScroll;
      // The jump redraws both layers at the new position instead of scrolling there, so the mode
      // stays waiting.
      DrawAll(l, 1);
      QJL_SndSEPlay(SE_MOVE);
      return ev == EV_TOP ? FRAMELIST_JUMP_TOP : FRAMELIST_JUMP_BOTTOM;
    case EV_BAR:
      SetCursorRow(l, NO_ROW, l->cursor);
      StartBar(l);
      QJL_SndSEPlay(SE_DRAG);
      return FRAMELIST_BAR;
    case EV_DRAG:
      SetCursorRow(l, NO_ROW, l->cursor);
      Select(l, 1);
      StartDrag(l);
      QJL_SndSEPlay(SE_DRAG);
      return FRAMELIST_DRAG;
    case EV_CHOOSE:
      if (GCTX_HIDIsUsingTouch()) {
        SetCursorRow(l, l->cursor, l->prevCursor);
        Select(l, 1);
      }
      // This is the row on the page, not the item; FrameList_GetSelected adds the scroll.
      return l->cursor;
    default: return FRAMELIST_NONE;
  }
}

s32 FrameList_Main(FrameList *l) {
  u32 x, y;
  if (QJL_HIDGetTouchHeldPoint(&x, &y)) {
    l->touchY = (s32)y;
  } else {
    l->touchY = -1;
    l->dragFlags &= (u8)~FRAMELIST_DRAG_FOLLOW;
  }
  s32 result = FRAMELIST_NONE;
  switch (l->mode) {
    case FRAMELIST_WAIT: result = Input(l); break;
    case FRAMELIST_SCROLLING: result = ScrollStep(l) ? FRAMELIST_SCROLL : FRAMELIST_NONE; break;
    case FRAMELIST_BAR_DRAG: result = BarStep(l) ? FRAMELIST_BAR : FRAMELIST_NONE; break;
    case FRAMELIST_LIST_DRAG: result = DragStep(l) ? FRAMELIST_DRAG : FRAMELIST_NONE; break;
    case FRAMELIST_PAUSE:
      // A choice by button is taken during the pause too, so a quick A after a move is not lost.
      if ((GCTX_HIDGetPressedKeys() & KEY_A) && !GCTX_HIDIsUsingTouch()) result = l->cursor;
      if (l->pauseFrames == 0)
        l->mode = FRAMELIST_WAIT;
      else
        l->pauseFrames--;
      break;
    default: break;
  }
  l->prevTouchY = l->touchY;
  BlinkPalAnm_Main(l->blink);
  // Comes last so that rows drawn in this call start printing in the same frame.
  RunQueue(l);
  return result;
}

// ---- queries and settings

u32 FrameList_GetSelected(const FrameList *l) { return l->scroll + l->cursor; }
u8 FrameList_GetCursor(const FrameList *l) { return l->cursor; }
u32 FrameList_GetScroll(const FrameList *l) { return l->scroll; }
// An index past the items added gives 0, which looks the same as an item whose value is 0.
s32 FrameList_GetValue(const FrameList *l, u32 index) { return index < l->count ? l->items[index].value : 0; }
BOOL FrameList_CanScrollDown(const FrameList *l) { return l->scroll < l->maxScroll; }
PrintQueue *FrameList_GetPrintQueue(const FrameList *l) { return l->printQueue; }
BlinkPalAnm *FrameList_GetBlinkAnm(const FrameList *l) { return l->blink; }
u8 FrameList_GetScrollFrames(const FrameList *l) { return l->framesLeft; }

// Does not scroll or check the row, so the caller passes one below the shown rows.
void FrameList_SetCursor(FrameList *l, u8 row) {
  l->prevCursor = l->cursor;
  l->cursor = row;
  SetCursorRow(l, l->cursor, l->prevCursor);
  Select(l, 1);
}

void FrameList_ShowCursor(FrameList *l) { SetCursorRow(l, l->cursor, NO_ROW); }
// Gives the cursor's row its own palette back, so the highlight goes away.
void FrameList_RedrawCursor(FrameList *l) { SetCursorRow(l, NO_ROW, l->cursor); }
void FrameList_SetRowPalette(FrameList *l, u8 row, u8 palette) { RowPalette(l, row, palette); }

// Changes the ring size of the main layer, not shownRows. A write position past the new end
// returns to slot 0.
void FrameList_SetShownRows(FrameList *l, u8 rows) {
  l->ringSize[0] = rows;
  if (rows < l->ring[0]) l->ring[0] = 0;
}

void FrameList_SetKeyMask(FrameList *l, u32 mask) { l->keyMask = mask; }

// Scrolls towards the last item within one call. The count is not compared with maxScroll, so the
// caller keeps it to the rows that remain.
void FrameList_ScrollBlocking(FrameList *l, u32 rows) {
  if (rows == 0) return;
  l->noUpload = TRUE;
  StartScroll(l, Speed(l, 0), rows, FRAMELIST_WAIT, false);
  // Each pass also runs the print queue that ScrollStep waits for, so the loop can get on. The
  // first pass after the last row returns something else and ends it.
  while (FrameList_Main(l) == FRAMELIST_SCROLL) {
  }
  l->noUpload = FALSE;
}

} // namespace QZ_NS
