// The recorder's building blocks. Every screen of the recorder prints through
// these windows and lists, so their places and colours are fixed here.
#include "m2/br_util.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/qdz_profile.h"
#include "m2/qms_data.h"
#include "m2/qms_draw.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/voskgra.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Provides the text window, the scrolling list, the profile card and the step runner. Text goes
// through two stages: a print call clears the window's bitmap and queues the string, and the
// window's main function sends the pixels to the screen once the queue has finished, so both the
// queue and the window need running every frame. The list draws its rows into bitmaps once and
// afterwards only copies the visible ones; its kind selects the move and decide functions at init.
// The step runner calls one function per frame until that function is cleared. What an init
// function allocates is given back by the matching exit.
QZ_MACHDATA static s32 sc_cursor_pos[BR_CURSOR_ROWS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "br_util_sc_cursor_pos", sc_cursor_pos, "s32*2")
QZ_MACHDATA static u8 sc_slide_rect[BR_SLIDE_RECTS * 4] = {};
QZ_ASSET(QZ_GAME_CODE, "br_util_sc_slide_rect", sc_slide_rect, "u8")
QZ_MACHDATA static BrProfileMsgRow sc_profile_msgwin[BR_PROFILE_WINDOWS] = {};
QZ_ASSET(QZ_GAME_CODE, "br_util_sc_profile_msgwin", sc_profile_msgwin, "u8*4,u32")
QZ_MACHDATA static u8 sc_union_plt[BR_UNION_LOOKS] = {};
QZ_ASSET(QZ_GAME_CODE, "br_util_sc_union_plt", sc_union_plt, "u8")

enum : u32 {
  TEXT_FRAME = 0,
  TEXT_X = 1,
  TEXT_Y = 19,
  TEXT_W = 30,
  TEXT_H = 4,
  TEXT_PALETTE = 2,
  TEXT_CLEAR = 12,
  TEXT_BG = 2,
  LIST_OBJ_MAIN = 7,
  LIST_OBJ_SUB = 8,
  LIST_OBJ_SIDE = 6,
  LIST_SUB_FRAME = 3,
  // A drag must exceed this distance to count as one step.
  SLIDE_PIXELS = 8,
  PROFILE_FRAME = 1,
  PROFILE_PALETTE = 14,
  PROFILE_BG = 8,
  PROFILE_ICON_X = 75,
  PROFILE_FIGURE_X = 48,
  PROFILE_SPRITE_Y = 64,
  ARC_FIGURE_BY_SEX = 30,
  ARC_FIGURE_UNION = 31,
  BALL_TOUCH = 1,
  BALL_CURSOR = 5,
  BALL_WAIT = 0,
};

// ---------------------------------------------------------------- message window

BrMsgWin *BrMsgWin_Init(u32 frame, u32 x, u32 y, u32 width, u32 height, u32 palette, PrintQueue *printQueue,
                        HeapID heap) {
  BrMsgWin *win = (BrMsgWin *)QJL_HeapAlloc(heap, sizeof(BrMsgWin), TRUE);
  // Zeroing also sets the clear colour to 0, which the fill below uses; BrText_Init changes it
  // afterwards and fills again.
  std::memset(win, 0, sizeof(*win));
  win->queue = printQueue;
  win->frame = (u8)frame;
  win->str = QJL_StrBufCreate(BR_MSGWIN_CHARS, heap);
  // This can yield null when there is no room. The BrMsgWin is returned all the same, and the
  // other functions test the window, so callers need no special case.
  win->window = BmpWin_CreateDynamic(frame, (u8)x, (u8)y, (u8)width, (u8)height, (u8)palette, 1);
  PrintWindow_Init(&win->printWin, win->window);
  if (win->window) {
    QJL_BitmapFill(BmpWin_GetBitmap(win->window), (u8)win->clearColour);
    BmpWin_FlushChar(win->window);
    BmpWin_FlushMap(win->window);
    QJL_BGSysLoadScr(frame);
  } else {
    std::fprintf(stderr, "qzport: the recorder's text box on frame %u has no room; it shows nothing\n",
                 (unsigned)frame);
  }
  return win;
}

void BrMsgWin_Exit(BrMsgWin *win) {
  if (win->window) {
    // The tiles are cleared and the screen reloaded while the window still exists; the strings go
    // last.
    BmpWin_ClearScreen(win->window);
    QJL_BGSysLoadScr(win->frame);
    BmpWin_Free(win->window);
  }
  QJL_StrBufFree(win->str);
  QJL_HeapFree(win);
}

// Clears the bitmap before each print, so a new text replaces the old one. With a position mode
// other than the two tested here the text starts at 0, 0.
static void BrMsgWin_PrintCurrent(BrMsgWin *win, QJL_Font *font, u16 colour) {
  if (!win->window) return;
  QJL_Bitmap *bitmap = BmpWin_GetBitmap(win->window);
  QJL_BitmapFill(bitmap, (u8)win->clearColour);
  s32 x = 0, y = 0;
  if (win->posMode == BR_MSGWIN_POS_XY) {
    x = win->x;
    y = win->y;
  } else if (win->posMode == BR_MSGWIN_POS_CENTRE) {
    s32 w = (s32)QJL_FontGetBlockWidth(win->str, font, 0);
    s32 h = (s32)QJL_FontGetBlockHeight(win->str, font);
    // In centre mode x and y are offsets from the middle. A bitmap 240 wide with text 100 wide and
    // x = 0 gives 120 + 0 - 50 = 70.
    x = (s32)QJL_BitmapGetWidth(bitmap) / 2 + win->x - w / 2;
    y = (s32)QJL_BitmapGetHeight(bitmap) / 2 + win->y - h / 2;
  }
  PrintWindow_Print(&win->printWin, win->queue, x, y, win->str, font, colour);
}

void BrMsgWin_Print(BrMsgWin *win, QJL_MsgData *msgData, u32 msgId, QJL_Font *font, u16 colour) {
  QJL_MsgDataLoadStrbuf(msgData, msgId, win->str);
  BrMsgWin_PrintCurrent(win, font, colour);
}

void BrMsgWin_PrintBuf(BrMsgWin *win, const QJL_StrBuf *string, QJL_Font *font, u16 colour) {
  // The window keeps its own copy, so the caller may reuse or free its string right after the
  // call.
  QJL_StrBufCopy(win->str, string);
  BrMsgWin_PrintCurrent(win, font, colour);
}

// Returns TRUE when nothing is left to draw. Without a window the print functions return before
// queuing, so this reports done at once.
BOOL BrMsgWin_Main(BrMsgWin *win) {
  // The pixels are sent once, when the queue no longer holds this bitmap; clearing the flag stops
  // it being sent again on later frames.
  if (win->printWin.pending && !PrintQueue_IsBitmapPending(win->queue, BmpWin_GetBitmap(win->window))) {
    BmpWin_FlushChar(win->window);
    win->printWin.pending = FALSE;
  }
  return win->printWin.pending ? FALSE : TRUE;
}

// Takes effect at the next print; text already queued keeps its place.
void BrMsgWin_SetPos(BrMsgWin *win, s32 x, s32 y, u32 mode) {
  win->x = x;
  win->y = y;
  win->posMode = mode;
}

// ---------------------------------------------------------------- text line

BrMsgWin *BrText_Init(BrRes *res, PrintQueue *printQueue, HeapID heap) {
  BrRes_LoadBG(res, TEXT_BG, heap);
  BrMsgWin *win = BrMsgWin_Init(TEXT_FRAME, TEXT_X, TEXT_Y, TEXT_W, TEXT_H, TEXT_PALETTE, printQueue, heap);
  win->clearColour = TEXT_CLEAR;
  if (win->window) {
    // BrMsgWin_Init has already filled the box with colour 0, so it is filled again now that the
    // clear colour is set. Only the pixels change, hence no new map flush.
    QJL_BitmapFill(BmpWin_GetBitmap(win->window), (u8)win->clearColour);
    BmpWin_FlushChar(win->window);
  }
  return win;
}

void BrText_Exit(BrMsgWin *win, BrRes *res) {
  BrMsgWin_Exit(win);
  BrRes_UnloadBG(res, TEXT_BG);
}

void BrText_Print(BrMsgWin *win, BrRes *res, u32 msgId) {
  BrMsgWin_Print(win, BrRes_GetMsgData(res), msgId, BrRes_GetFont(res), BR_TEXT_COLOUR);
}

void BrText_PrintBuf(BrMsgWin *win, BrRes *res, const QJL_StrBuf *string) {
  BrMsgWin_PrintBuf(win, string, BrRes_GetFont(res), BR_TEXT_COLOUR);
}

BOOL BrText_Main(BrMsgWin *win) { return BrMsgWin_Main(win); }

// ---------------------------------------------------------------- list

static u16 BrList_Surface(const BrList *list) {
  // Frames 0 to 3 belong to the main screen, higher ones to the sub screen.
  return (u16)(list->param.frame > LIST_SUB_FRAME ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN);
}

// Moves the effect to the cursor's place on screen. The row is relative to the top of the window,
// not an index into the items, so scrolling alone leaves the place unchanged.
static void BrList_StartCursorEffect(BrList *list) {
  if (!list->param.cursorEffect) return;
  u32 row = list->cursor;
  if (row >= BR_CURSOR_ROWS) {
    std::fprintf(stderr, "qzport: the recorder's list has no cursor place for row %u; the effect stays\n",
                 (unsigned)row);
    return;
  }
  list->effectPos.x = sc_cursor_pos[row][0];
  list->effectPos.y = sc_cursor_pos[row][1];
  BrBallEff_Start(list->param.cursorEffect, BALL_CURSOR, &list->effectPos);
}

static BOOL BrList_TouchCanMove(const BrList *) { return TRUE; }
// With no items or just one there is nowhere to go. This also keeps count 0 away from
// BrList_CursorMove, where count - 1u would wrap to a huge number.
static BOOL BrList_CursorCanMove(const BrList *list) { return list->count > 1 ? TRUE : FALSE; }

// Touch lists have no cursor, so a step moves only the scroll, by one row, and stops at either
// end.
static BOOL BrList_TouchMove(BrList *list, s32 direction) {
  if (direction < 0 && list->scroll > 0) {
    --list->scroll;
    return TRUE;
  }
  if (direction > 0 && list->scroll + list->visible < list->count) {
    ++list->scroll;
    return TRUE;
  }
  return FALSE;
}

static BOOL BrList_CursorMove(BrList *list, s32 direction) {
  const u32 middle = list->visible / 2;  // (visible - 1) / 2 rounded up
  BOOL moved = FALSE;
  if (direction > 0) {
    // The cursor walks to the middle row, then the list scrolls under it, and at the end the
    // cursor walks on. With 10 items and 5 visible, middle is 2: the cursor goes 0, 1, 2, the
    // scroll runs from 0 to 5, then the cursor goes to 3 and 4, which is item 9. Going up mirrors
    // this.
    if (list->cursor >= middle && list->scroll + list->visible < list->count) {
      ++list->scroll;
      moved = TRUE;
    } else if (list->scroll + list->cursor < list->count - 1u) {
      ++list->cursor;
      moved = TRUE;
    }
  } else if (direction < 0) {
    if (list->cursor <= middle && list->scroll > 0) {
      --list->scroll;
      moved = TRUE;
    } else if (list->cursor > 0) {
      --list->cursor;
      moved = TRUE;
    }
  }
  if (moved) BrList_StartCursorEffect(list);
  return moved;
}

static void BrList_TouchDecide(BrList *list) {
  // Reset on every call, so a touched value can be read for one frame only.
  list->select = -1;
  u32 x = 0, y = 0;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return;
  int row = QJL_HIDGetTouchRectAt(list->rects, x, y);
  if (row < 0) return;
  // The rectangles cover visible rows, so the scroll turns a row into an item: scroll 3 and row 2
  // give item 5.
  u32 index = list->scroll + (u32)row;
  if (index >= list->count) return;
  if (list->param.touchEffect) {
    list->effectPos.x = (s32)x;
    list->effectPos.y = (s32)y;
    BrBallEff_Start(list->param.touchEffect, BALL_TOUCH, &list->effectPos);
  }
  QJL_SndSEPlay(BR_LIST_SE_DECIDE);
  list->select = (s32)list->param.items[index].value;
}

// Unlike a touch list, this reports the item under the cursor on every frame, whether or not
// anything was pressed.
static void BrList_CursorDecide(BrList *list) {
  u32 index = list->scroll + list->cursor;
  list->select = index < list->count ? (s32)list->param.items[index].value : -1;
}

// Whether (x, y) lies in one of the slide rectangles (at most BR_SLIDE_RECTS,
// ended early by a row of 255).
static BOOL BrList_InSlideRect(u32 x, u32 y) {
  for (u32 i = 0; i < BR_SLIDE_RECTS; ++i) {
    const u8 *r = &sc_slide_rect[i * 4];
    if (r[0] == 255) break;
    // Rows hold top, bottom, left, right, edges included. The unsigned subtraction does both
    // bounds in one test: with left 16 and right 31, x = 10 wraps to a huge value and fails, while
    // x = 31 gives 15 <= 15 and passes.
    if ((u32)(x - r[2]) <= (u32)(r[3] - r[2]) && (u32)(y - r[0]) <= (u32)(r[1] - r[0])) return TRUE;
  }
  return FALSE;
}

// Turns a held touch into single steps: 1 for a drag down, -1 for a drag up, 0 for none.
static s32 BrList_ReadSlide(BrList *list) {
  u32 x = 0, y = 0;
  if (!QJL_HIDGetTouchHeldPoint(&x, &y)) {
    list->touching = 0;
    return 0;
  }
  // A finger that leaves the rectangles while held keeps its anchor, so the drag goes on from
  // there when it comes back.
  if (!BrList_InSlideRect(x, y)) return 0;
  // The first contact only sets the anchor; there is no distance to measure yet.
  if (!list->touching) {
    list->touching = 1;
    list->touchY = y;
    return 0;
  }
  s32 diff = (s32)y - (s32)list->touchY;
  // From an anchor of 100, y = 108 is still no step; y = 109 is one step down and becomes the new
  // anchor. A fast drag therefore still gives one step per frame.
  if (diff > (s32)SLIDE_PIXELS || diff < -(s32)SLIDE_PIXELS) {
    list->touchY = y;
    return diff < 0 ? -1 : 1;
  }
  return 0;
}

static void BrList_SetArrows(BrList *list) {
  BOOL up = list->scroll > 0;
  // Visible never exceeds count, so the two are equal only at the bottom: 10 items with 6 visible
  // hide the down arrow at scroll 4.
  BOOL down = (u32)list->scroll + list->visible != list->count;
  if (list->sprites[BR_LIST_ARROW_UP]) ClActor_SetVisible(list->sprites[BR_LIST_ARROW_UP], up);
  if (list->sprites[BR_LIST_ARROW_DOWN]) ClActor_SetVisible(list->sprites[BR_LIST_ARROW_DOWN], down);
  list->arrowsShown = (up || down) ? 1 : 0;
}

void BrList_BlitBmp(const QJL_Bitmap *src, QJL_Bitmap *dst, u32 srcX, u32 srcY, u32 dstX, u32 dstY, u32 width,
                    u32 height) {
  // Bytes in one 8 by 8 tile at 4 bits per pixel: 64 / 2 = 32. Positions and sizes passed to this
  // function are in tiles.
  const u32 tile = 32;
  const u32 srcW = QJL_BitmapGetWidth(src) / 8, dstW = QJL_BitmapGetWidth(dst) / 8;
  const u32 srcTiles = srcW * (QJL_BitmapGetHeight(src) / 8), dstTiles = dstW * (QJL_BitmapGetHeight(dst) / 8);
  // The copy is one unbroken run of tiles, so it is a true rectangle only if width equals the
  // width of both bitmaps, as it does for the rows made in BrList_Init. For example, in a window
  // 20 tiles wide, row position 4 starts at tile 80.
  const u32 from = srcW * srcY + srcX, to = dstW * dstY + dstX, n = width * height;
  if (from + n > srcTiles || to + n > dstTiles) {
    std::fprintf(stderr, "qzport: a recorder list row does not fit its window; not drawn\n");
    return;
  }
  std::memcpy(QJL_BitmapGetPixelData(dst) + to * tile, QJL_BitmapGetPixelData(src) + from * tile, n * tile);
}

void BrList_Write(BrList *list) {
  if (!list->window) return;
  QJL_Bitmap *dst = BmpWin_GetBitmap(list->window);
  QJL_BitmapFill(dst, 0);
  for (u32 i = list->scroll; i < (u32)list->scroll + list->visible && i < list->count; ++i) {
    // Rows without a bitmap stay blank but keep their place.
    if (!list->bmp[i]) continue;
    BrList_BlitBmp(list->bmp[i], dst, 0, 0, 0, (i - list->scroll) * list->param.rowHeight, list->param.width,
                   list->param.rowHeight);
  }
  BmpWin_FlushChar(list->window);
}

static ClActor *BrList_Sprite(BrList *list, BOOL loaded, const BrResObjData *obj, s16 x, s16 y, u16 seq,
                              HeapID heap) {
  // Without the graphics the slot stays null, and the users of the sprite slots test for that.
  if (!loaded) return nullptr;
  ClActorSetup setup = {x, y, seq, 0, 0};
  ClActor *a = ClActor_Create(list->param.cellUnit, (u16)obj->chars, (u16)obj->pltt, (u16)obj->cellAnim, &setup,
                              BrList_Surface(list), heap);
  return a;
}

BrList *BrList_Init(const BrListParam *param, HeapID heap) {
  const u32 count = param->count;
  // BrList already holds one bitmap pointer at its end, so only count - 1 more are added; 3 items
  // need 2 extra, and 0 items must not go below zero.
  const u32 bytes = sizeof(BrList) + (count ? count - 1 : 0) * sizeof(QJL_Bitmap *);
  BrList *list = (BrList *)QJL_HeapAlloc(heap, bytes, TRUE);
  std::memset(list, 0, bytes);
  // The fields are copied, but items and restore are still pointers, and both are used up to
  // BrList_Exit; what they point to must live as long as the list.
  list->param = *param;
  list->count = (u16)count;
  list->select = -1;
  // Taken before the cursor effect starts further down, which reads the cursor. BrList_Exit writes
  // both values back in the same order.
  if (param->restore) {
    list->scroll = param->restore[0];
    list->cursor = param->restore[1];
  }
  // A row height of 0 gives no visible rows instead of a division by zero. A height of 18 with
  // rows of 3 gives 6, cut to 4 if there are only 4 items.
  const u32 rows = param->rowHeight ? param->height / param->rowHeight : 0;
  list->visible = (u16)(rows < count ? rows : count);
  if (param->kind == BR_LIST_CURSOR) {
    list->move = BrList_CursorMove;
    list->canMove = BrList_CursorCanMove;
    list->decide = BrList_CursorDecide;
    BrList_StartCursorEffect(list);
  } else {
    list->move = BrList_TouchMove;
    list->canMove = BrList_TouchCanMove;
    list->decide = BrList_TouchDecide;
    u32 shown = list->visible;
    if (shown > BR_LIST_RECTS) {
      std::fprintf(stderr, "qzport: a recorder list shows %u rows; only %u can be touched\n", (unsigned)shown,
                   (unsigned)BR_LIST_RECTS);
      shown = BR_LIST_RECTS;
    }
    for (u32 i = 0; i < shown; ++i) {
      u8 *r = &list->rects[i * 4];
      // Tiles become pixels, in the order top, bottom, left, right. With y = 2 and rows of 3
      // tiles, row 1 spans (2 + 3) * 8 = 40 to (2 + 6) * 8 = 64.
      r[0] = (u8)((param->y + i * param->rowHeight) * 8);
      r[1] = (u8)((param->y + (i + 1) * param->rowHeight) * 8);
      r[2] = (u8)(param->x * 8);
      r[3] = (u8)((param->x + param->width) * 8);
    }
    // A row of 255 ends the table right after the last touchable row.
    std::memset(&list->rects[shown * 4], 255, 4);
  }
  list->window = BmpWin_CreateDynamic(param->frame, param->x, param->y, param->width, param->height, param->palette, 1);
  if (list->window) {
    BmpWin_FlushMap(list->window);
    QJL_BGSysQueueScrLoad(param->frame);
  }

  list->objId = (u8)(param->frame > LIST_SUB_FRAME ? LIST_OBJ_SUB : LIST_OBJ_MAIN);
  BrRes_LoadOBJ(param->res, list->objId, heap);
  BrResObjData arrows = {}, side = {};
  const BOOL haveArrows = BrRes_GetObjData(param->res, list->objId, &arrows);
  const BOOL haveSide = BrRes_GetObjData(param->res, LIST_OBJ_SIDE, &side);
  const BOOL touch = param->kind != BR_LIST_CURSOR;
  list->sprites[BR_LIST_ARROW_UP] = BrList_Sprite(list, haveArrows, &arrows, 128, touch ? 16 : 64, 0, heap);
  list->sprites[BR_LIST_ARROW_DOWN] = BrList_Sprite(list, haveArrows, &arrows, 128, touch ? 128 : 184, 1, heap);
  list->sprites[BR_LIST_SIDE_L] = BrList_Sprite(list, haveSide, &side, 24, 72, 5, heap);
  list->sprites[BR_LIST_SIDE_R] = BrList_Sprite(list, haveSide, &side, 232, 72, 5, heap);
  const BOOL canMove = list->canMove(list);
  for (u32 i = 0; i < BR_LIST_SPRITES; ++i) {
    if (!list->sprites[i]) continue;
    // The arrows are always animated; the side pieces move only if the list can.
    ClActor_SetAutoAnim(list->sprites[i], i < BR_LIST_SIDE_L ? TRUE : canMove);
  }
  if (list->sprites[BR_LIST_ARROW_UP]) ClActor_SetVisible(list->sprites[BR_LIST_ARROW_UP], FALSE);

  QJL_Font *font = BrRes_GetFont(param->res);
  for (u32 i = 0; i < count; ++i) {
    // Items without text get no bitmap here; BrList_SetBmp can supply one later, and BrList_Write
    // must then be called to show it.
    if (!param->items[i].str) continue;
    list->bmp[i] = QJL_BitmapCreate(param->width, param->rowHeight, 32, heap);
    QJL_BitmapFill(list->bmp[i], 0);
    QJL_TextRendererDrawToBitmapEx(list->bmp[i], 0, 0, param->items[i].str, font, BR_LIST_COLOUR);
  }
  BrList_Write(list);
  BrList_SetArrows(list);
  return list;
}

void BrList_Main(BrList *list) {
  if (list->canMove(list)) {
    s32 slide = BrList_ReadSlide(list);
    if (slide != 0) {
      list->lastSlide = (s8)slide;
      if (list->move(list, slide)) {
        // A quick drag can step on successive frames, so the sound is not started again while it
        // still plays.
        if (!QJL_SndIsPlaying(BR_LIST_SE_MOVE)) QJL_SndSEPlay(BR_LIST_SE_MOVE);
        BrList_Write(list);
      }
    }
    BrList_SetArrows(list);
  }
  // Runs after the move, so the choice is made against the scroll position just drawn.
  list->decide(list);
}

BOOL BrList_IsMove(const BrList *list) { return list->canMove(list); }

s32 BrList_GetSelect(const BrList *list) { return list->select; }

void BrList_SetBmp(BrList *list, u32 index, QJL_Bitmap *bitmap) {
  if (index >= list->count) {
    std::fprintf(stderr, "qzport: the recorder's list has no row %u; the picture is not kept\n", (unsigned)index);
    return;
  }
  list->bmp[index] = bitmap;
}

QJL_Bitmap *BrList_GetBmp(const BrList *list, u32 index) { return index < list->count ? list->bmp[index] : nullptr; }

u32 BrList_GetParam(const BrList *list, u32 kind) {
  switch (kind) {
    case BR_LIST_PARAM_CURSOR:
      return list->cursor;
    case BR_LIST_PARAM_SCROLL:
      return list->scroll;
    case BR_LIST_PARAM_SLIDE:
      // Widened through s32 so that an upward slide keeps its sign: -1 comes back as 0xFFFFFFFF.
      // It holds the last non-zero slide, even one that could not move the list.
      return (u32)(s32)list->lastSlide;
    case BR_LIST_PARAM_COUNT:
      return list->count;
    default:
      std::fprintf(stderr, "qzport: the recorder's list has no value %u\n", (unsigned)kind);
      return 0;
  }
}

void BrList_Exit(BrList *list) {
  // The effect belongs to the caller and outlives the list, so it is put into its waiting state
  // rather than deleted.
  if (list->param.cursorEffect) BrBallEff_Start(list->param.cursorEffect, BALL_WAIT, nullptr);
  for (u32 i = 0; i < BR_LIST_SPRITES; ++i)
    if (list->sprites[i]) ClActor_Delete(list->sprites[i]);
  // Ownership follows the item's text: a bitmap on a row with text is freed here, while one set on
  // a row without text stays with the caller. The items are therefore still read at this point.
  for (u32 i = 0; i < list->count; ++i)
    if (list->param.items[i].str && list->bmp[i]) QJL_BitmapFree(list->bmp[i]);
  if (list->window) {
    BmpWin_ClearScreen(list->window);
    QJL_BGSysQueueScrLoad(list->param.frame);
    BmpWin_Free(list->window);
  }
  BrRes_UnloadOBJ(list->param.res, list->objId);
  if (list->param.restore) {
    list->param.restore[0] = list->scroll;
    list->param.restore[1] = list->cursor;
  }
  QJL_HeapFree(list);
}

// ---------------------------------------------------------------- profile

static void BrProfile_LoadSprite(BrProfile *p, ClActUnit *unit, u32 arc, u32 pltt, u32 pltt_offset, u32 cells,
                                 u32 anims, u32 chars, s16 x, u16 seq, ClActor **actor, s32 *hPltt, s32 *hChars,
                                 s32 *hCells) {
  QJL_ArcTool *handle = QJL_ArcSysCreateFileHandle(arc, p->heap);
  *hPltt = *hChars = *hCells = -1;
  if (!handle) return;
  *hPltt = ClActSys_LoadPltt(handle, pltt, CLACT_VRAM_MAIN, pltt_offset, p->heap);
  *hCells = ClActSys_LoadCellAnims(handle, cells, anims, p->heap);
  *hChars = ClActSys_LoadChars(handle, chars, FALSE, CLACT_VRAM_MAIN, p->heap);
  QJL_ArcToolFree(handle);
  // If one load fails no sprite is made, but the handles that did load stay in the outputs, where
  // BrProfile_FreeSprite finds them. The actor pointer keeps the null from the zeroed profile.
  if (*hPltt < 0 || *hCells < 0 || *hChars < 0) return;
  ClActorSetup setup = {x, (s16)PROFILE_SPRITE_Y, seq, 0, 0};
  *actor = ClActor_Create(unit, (u16)*hChars, (u16)*hPltt, (u16)*hCells, &setup, CLACT_VRAM_MAIN, p->heap);
}

BrProfile *BrProfile_Init(const QdzProfile *profile, BrRes *res, ClActUnit *cellUnit, PrintQueue *printQueue,
                          u32 figureKind, HeapID heap) {
  BrProfile *p = (BrProfile *)QJL_HeapAlloc(heap, sizeof(BrProfile), TRUE);
  std::memset(p, 0, sizeof(*p));
  p->res = res;
  p->heap = heap;
  QJL_Font *font = BrRes_GetFont(res);
  QJL_MsgData *msg = BrRes_GetMsgData(res);
  QJL_WordSet *words = BrRes_GetWordSet(res);
  p->sentences = QMSDraw_Create(cellUnit, CLACT_VRAM_MAIN, printQueue, font, 7, 1, heap);
  BrRes_LoadBG(res, PROFILE_BG, heap);

  // Two scratch strings serve all windows in turn, which works because BrMsgWin_PrintBuf copies
  // the text into the window.
  QJL_StrBuf *raw = QJL_StrBufCreate(BR_MSGWIN_CHARS, heap);
  QJL_StrBuf *text = QJL_StrBufCreate(BR_MSGWIN_CHARS, heap);
  for (u32 i = 0; i < BR_PROFILE_WINDOWS; ++i) {
    const BrProfileMsgRow *row = &sc_profile_msgwin[i];
    BrMsgWin *win = BrMsgWin_Init(PROFILE_FRAME, row->x, row->y, row->width, row->height, PROFILE_PALETTE,
                                  printQueue, heap);
    p->win[i] = win;
    BrMsgWin_SetPos(win, 0, 1, BR_MSGWIN_POS_XY);
    QJL_MsgDataLoadStrbuf(msg, row->msgId, raw);
    // The word set is shared through BrRes, so words of the previous window must not carry over
    // into this one.
    QJL_WordSetClearAll(words);
    switch (i) {
      case 0: {
        QJL_StrBuf *name = QdzProfile_CreateNameStrBuf(profile, heap);
        QJL_WordSetSetStrbuf(words, 0, name, QdzProfile_GetSex(profile), TRUE);
        QJL_StrBufFree(name);
        break;
      }
      case 1:
        WordSetNumber(words, 0, (s32)QdzProfile_GetBirthMonth(profile), 2, NUMBER_LEFT, FALSE);
        break;
      case 3:
        loadCountryToStrbuf(words, 0, QdzProfile_GetCountry(profile));
        BrMsgWin_SetPos(win, 8, 1, BR_MSGWIN_POS_XY);
        break;
      case 4:
        loadCountryAreaToStrbuf(words, 0, QdzProfile_GetCountry(profile), QdzProfile_GetRegion(profile));
        BrMsgWin_SetPos(win, 8, 1, BR_MSGWIN_POS_XY);
        break;
      default:
        break;
    }
    // The introduction has two forms: free text comes back as a string and is printed in the
    // window, and when there is none the sentence data is drawn by QMSDraw instead.
    if (i == 6) {
      QMSData sentence;
      QJL_StrBuf *intro = QdzProfile_GetIntroduction(profile, &sentence, heap);
      if (intro) {
        BrMsgWin_SetPos(win, 8, 1, BR_MSGWIN_POS_XY);
        BrMsgWin_PrintBuf(win, intro, font, BR_LIST_COLOUR);
        QJL_StrBufFree(intro);
      } else if (p->sentences && win->window) {
        QMSDraw_Print(p->sentences, win->window, &sentence, 0);
      }
      continue;
    }
    // These two messages are printed as they are, since no words were set for them.
    if (i == 2 || i == 5) {
      BrMsgWin_PrintBuf(win, raw, font, BR_LIST_COLOUR);
    } else {
      QJL_WordSetFormatStrbuf(words, text, raw);
      BrMsgWin_PrintBuf(win, text, font, BR_LIST_COLOUR);
    }
  }
  QJL_StrBufFree(text);
  QJL_StrBufFree(raw);

  const u32 species = QdzProfile_GetSpecies(profile);
  if (species != 0) {
    const u32 form = QdzProfile_GetForm(profile), sex = QdzProfile_GetGender(profile);
    const u32 egg = QdzProfile_IsEgg(profile);
    BrProfile_LoadSprite(p, cellUnit, ARC_VOSK_ICONS, VoskIcon_GetPaletteFile(), 0, VoskIcon_GetCellFile_Main(),
                         getOBJTileMapping_MainEng(), VoskParty_GetIconIndex(species, form, sex, egg),
                         (s16)PROFILE_ICON_X, 1, &p->icon, &p->iconPltt, &p->iconChars, &p->iconCells);
    if (p->icon) ClActor_SetPalette(p->icon, VoskIcon_GetPalette(species, form, sex, egg), 0);
  } else {
    // Zero is a valid handle, so the zeroed fields must become -1 or BrProfile_Exit would free
    // resources that were not loaded here.
    p->iconPltt = p->iconChars = p->iconCells = -1;
  }
  if (figureKind == 0) {
    const BOOL female = QdzProfile_GetSex(profile) != 0;
    BrProfile_LoadSprite(p, cellUnit, ARC_FIGURE_BY_SEX, female ? 6 : 4, 0, female ? 21 : 18, female ? 22 : 19,
                         female ? 23 : 20, (s16)PROFILE_FIGURE_X, 0, &p->figure, &p->figurePltt, &p->figureChars,
                         &p->figureCells);
  } else {
    u32 look = QdzProfile_GetUnionView(profile);
    u32 row = 0;
    // The look indexes both the palette table and the character files: look 5 takes file 49 + 5 =
    // 54, and a palette row of 3 starts 3 * 32 = 96 bytes into the palette file. A look past the
    // table uses 0 for both.
    if (look < BR_UNION_LOOKS)
      row = sc_union_plt[look];
    else
      std::fprintf(stderr, "qzport: a recording's owner has look %u past the table; the first is shown\n",
                   (unsigned)look);
    // The look's palette row goes to the sprite's first palette.
    BrProfile_LoadSprite(p, cellUnit, ARC_FIGURE_UNION, 0, row * 32, 65, 66, 49 + (look < BR_UNION_LOOKS ? look : 0),
                         (s16)PROFILE_FIGURE_X, 0, &p->figure, &p->figurePltt, &p->figureChars, &p->figureCells);
  }
  return p;
}

// The sprite goes before the graphics it draws with. Negative handles mark loads that failed or
// never took place.
static void BrProfile_FreeSprite(ClActor *actor, s32 pltt, s32 chars, s32 cells) {
  if (actor) ClActor_Delete(actor);
  if (pltt >= 0) ClActSys_FreePltt((u32)pltt);
  if (chars >= 0) ClActSys_FreeChars((u32)chars);
  if (cells >= 0) ClActSys_FreeCellAnims((u32)cells);
}

void BrProfile_Exit(BrProfile *p) {
  BrProfile_FreeSprite(p->icon, p->iconPltt, p->iconChars, p->iconCells);
  BrProfile_FreeSprite(p->figure, p->figurePltt, p->figureChars, p->figureCells);
  for (u32 i = 0; i < BR_PROFILE_WINDOWS; ++i)
    if (p->win[i]) BrMsgWin_Exit(p->win[i]);
  if (p->sentences) QMSDraw_Delete(p->sentences);
  BrRes_UnloadBG(p->res, PROFILE_BG);
  QJL_HeapFree(p);
  QJL_BGSysLoadScr(PROFILE_FRAME);
}

BOOL BrProfile_Main(BrProfile *p) {
  BOOL done = TRUE;
  for (u32 i = 0; i < BR_PROFILE_WINDOWS; ++i)
    if (p->win[i] && !BrMsgWin_Main(p->win[i])) done = FALSE;
  if (p->sentences) QMSDraw_Main(p->sentences);
  return done;
}

// ---------------------------------------------------------------- step runner

BrSeq *BrSeq_Init(void *ownerWork, BrSeqFunc firstStep, HeapID heap) {
  BrSeq *seq = (BrSeq *)QJL_HeapAlloc(heap, sizeof(BrSeq), TRUE);
  seq->work = ownerWork;
  seq->step = firstStep;
  seq->counter = 0;
  return seq;
}

// The counter starts at 0 for each new step. A step that calls this should return without touching
// its counter, which now belongs to the next one.
void BrSeq_SetNext(BrSeq *seq, BrSeqFunc step) {
  seq->step = step;
  seq->counter = 0;
}

void BrSeq_Main(BrSeq *seq) {
  // A step set during this call first runs at the next call, so changing steps costs one frame.
  if (seq->step) seq->step(seq, &seq->counter, seq->work);
}

BOOL BrSeq_IsEnd(const BrSeq *seq) { return seq->step ? FALSE : TRUE; }

void BrSeq_End(BrSeq *seq) { BrSeq_SetNext(seq, nullptr); }

BOOL BrSeq_IsComp(const BrSeq *seq, BrSeqFunc step) { return seq->step == step ? TRUE : FALSE; }

void BrSeq_Exit(BrSeq *seq) { QJL_HeapFree(seq); }

}  // namespace QZ_NS
