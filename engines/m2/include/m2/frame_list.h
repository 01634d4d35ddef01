// The long scrolling list of framed rows on the lower screen: rows drawn
// as they enter through a ring of slots, the cursor, keys and touch, row
// scrolls, the scroll bar, dragging and flicking.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/blink_pal_anm.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/print_queue.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// Runs a scrolling list of rows that is moved by keys, touch, a scroll bar or flicks. The caller
// fills a FrameListSetup, creates the list, adds items, and then calls the draw and main functions
// repeatedly. The list reaches back into the caller through the callbacks in the setup to print
// rows and report selection and scrolling. The special results here are negative, so they can't be
// confused with item indexes, which start at 0.
enum : s32 {
  FRAMELIST_NONE = -1,
  FRAMELIST_JUMP_BOTTOM = -2,
  FRAMELIST_JUMP_TOP = -3,
  FRAMELIST_LAST_ROW = -4,
  FRAMELIST_FIRST_ROW = -5,
  FRAMELIST_PAGE_DOWN = -6,
  FRAMELIST_PAGE_UP = -7,
  FRAMELIST_DRAG = -8,
  FRAMELIST_BAR = -9,
  FRAMELIST_SCROLL = -10,
  FRAMELIST_MOVE = -11,
  FRAMELIST_SHOW = -12,
};
enum : s32 {
  FRAMELIST_TOUCH_ROW = 0,
  FRAMELIST_TOUCH_BAR = 1,
  FRAMELIST_TOUCH_ROW_UP = 2,
  FRAMELIST_TOUCH_ROW_DOWN = 3,
  FRAMELIST_TOUCH_PAGE_UP = 4,
  FRAMELIST_TOUCH_PAGE_DOWN = 5,
  FRAMELIST_TOUCH_TOP = 6,
  FRAMELIST_TOUCH_BOTTOM = 7,
  FRAMELIST_TOUCH_CHOOSE = 8,
};
// The values 0 to 4 are modes of the list. FRAMELIST_NO_LAYER is not a mode and lies outside that
// run.
enum : u8 {
  FRAMELIST_WAIT = 0,
  FRAMELIST_SCROLLING = 1,
  FRAMELIST_BAR_DRAG = 2,
  FRAMELIST_LIST_DRAG = 3,
  FRAMELIST_PAUSE = 4,
  FRAMELIST_NO_LAYER = 255,
};
// The low five bits are a counter and the other three are single flags, so 0x45 is a count of 5
// with the caught flag. The counter must stop at 31, because one more would carry into the follow
// flag.
enum : u8 { FRAMELIST_DRAG_COUNT = 0x1F, FRAMELIST_DRAG_FOLLOW = 0x20, FRAMELIST_CAUGHT = 0x40, FRAMELIST_REFLICK = 0x80 };

struct FrameListTouch {
  // Because a first byte of 255 ends the table, every table needs such a last row, and no real
  // area can have 255 as its top.
  u8 rect[4];  // top, bottom, left, right; 255 first ends the table
  s32 kind;
};

// Each function takes a work pointer first, so one set of callbacks can serve several lists with
// different data.
struct FrameListCallbacks {
  void (*listPrint)(void *work, u32 item, PrintWindow *window, s32 y, u32 mainLayer);
  void (*listSelect)(void *work, u32 index, u32 flag);
  void (*listScroll)(void *work, s8 speed);
};

// FrameList holds a setup by value, but a copy shares what the pointers lead to. The touch table,
// the callbacks and the work data therefore have to live as long as the list.
struct FrameListSetup {
  u8 bgFrame;
  u8 bgFrame2;
  u8 rowX;
  s8 listTop;
  u8 rowWidth, rowHeight;
  u8 textX, textY, textWidth, textHeight;
  u8 textPalette;
  u8 speeds[6];
  u8 cursorPalette;
  u8 thumbSize;
  u16 maxItems;
  u16 rowScreenCount;
  u8 cursorStart;
  u8 pageRows;
  u16 scrollStart;
  const FrameListTouch *touchTable;
  const FrameListCallbacks *callbacks;
  void *work;
};

struct FrameListItem {
  s32 rowScreen;
  s32 value;
};

struct FrameList {
  FrameListSetup setup;
  HeapID heapId;
  FrameListItem *items;
  u8 *hitTable;
  u32 hitCount;
  BlinkPalAnm *blink;
  PrintQueue *printQueue;
  BGWinFrame *frames;
  BmpWin **windows;
  PrintWindow *printWindows;
  u32 slotCount;
  u32 rowsPerLayer;
  u16 *rowScreens;
  u8 ring[2], ringSize[2];
  s32 overhang;
  u32 count;
  u8 mode, returnMode;
  s32 touchY, prevTouchY;
  // These are rows on the screen, not item indexes, so a byte is enough where scroll needs 32
  // bits.
  u8 cursor, prevCursor;
  u32 shownRows;
  u32 scroll, maxScroll;
  u8 offset;
  u8 heldFrames, repeatLevel, pauseFrames;
  u32 keyMask;
  BOOL noUpload;
  BOOL drawStarted;
  // row scrolls
  s8 speed;
  u8 rowsLeft, framesLeft;
  s32 playSound;
  s32 flicking;
  u8 flickLevel;
  // the scroll bar
  u32 barEntry;
  u8 barTop, barBottom;
  u8 holdRect[5];
  u8 barActive;
  s32 barTouchY;
  // the list drag
  u8 dragPhase;
  // A signed byte holds -128 to 127, while the touch positions below are 32-bit. A move from 180
  // to 20 is -160 and does not fit.
  s8 dragDistance;
  u8 dragFlags;
  u8 dragRow, newRow;
  s32 yNow, yPrev;
};

FrameList *FrameList_Create(const FrameListSetup *setup, HeapID heapId);
void FrameList_Free(FrameList *list);
// Returns nothing, so the caller has to keep its own count within the setup's maxItems.
void FrameList_AddItem(FrameList *list, s32 rowScreen, s32 value);
void FrameList_LoadScreen(FrameList *list, QJL_ArcTool *openArchive, u32 member, BOOL compressed, u32 index);
void FrameList_LoadScreenPalette(FrameList *list, QJL_ArcTool *openArchive, u32 member, BOOL compressed, u32 index,
                                 u32 charOffset, u32 palette);
void FrameList_LoadCursorPalette(FrameList *list, QJL_ArcTool *openArchive, u32 member, u32 paletteA, u32 paletteB);
BOOL FrameList_Draw(FrameList *list);
s32 FrameList_Main(FrameList *list);
u32 FrameList_GetSelected(const FrameList *list);
u8 FrameList_GetCursor(const FrameList *list);
u32 FrameList_GetScroll(const FrameList *list);
s32 FrameList_GetValue(const FrameList *list, u32 index);
BOOL FrameList_CanScrollDown(const FrameList *list);
PrintQueue *FrameList_GetPrintQueue(const FrameList *list);
BlinkPalAnm *FrameList_GetBlinkAnm(const FrameList *list);
u8 FrameList_GetScrollFrames(const FrameList *list);
void FrameList_SetCursor(FrameList *list, u8 row);
void FrameList_ShowCursor(FrameList *list);
void FrameList_RedrawCursor(FrameList *list);
void FrameList_SetRowPalette(FrameList *list, u8 row, u8 palette);
void FrameList_SetShownRows(FrameList *list, u8 rows);
void FrameList_SetKeyMask(FrameList *list, u32 mask);
// The row count is unsigned, so it can't express a scroll in the opposite direction.
void FrameList_ScrollBlocking(FrameList *list, u32 rows);
u32 FrameList_GetBarPos(const FrameList *list);
u32 FrameList_ClampBarPos(const FrameList *list, u32 y);
// Takes the window and the queue without a list, so it also serves print windows that belong to no
// list.
void PrintWindow_Flush(PrintWindow *printWindow, PrintQueue *printQueue);

} // namespace QZ_NS
