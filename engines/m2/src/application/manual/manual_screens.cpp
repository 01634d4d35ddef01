// The manual's lower-screen screens: the touch bar they share (back and exit
// icons, the page arrows and a line of text), the scrolling list with its
// scroll bar, and the top menu, category list, title list and pages.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/manual.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/touch_bar.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Raw layout of one window record, filled from a byte table. The fields must stay single bytes in
// this order, because MakeWindow hands the first seven straight to BmpWin_CreateDynamic and the
// two unused ones only pad the record to its nine bytes.
struct ManualWinSetup {
  u8 layer, x, y, width, height, palette, direction;
  u8 unused[2];
};
static_assert(sizeof(ManualWinSetup) == 9, "a window's setup");

// One page arrow: where its actor starts, the touch box around it, and what pressing it does. The
// eight placement bytes, four box bytes and four words add up to the 28 bytes asserted below,
// matching the format string given with the table, so a field cannot be added or reordered here
// alone.
struct ManualArrowSetup {
  ClActorSetup placement;
  u8 left, right, top, bottom;
  u32 pressedAnim, keyMask, se, id;
};
static_assert(sizeof(ManualArrowSetup) == 28, "a page arrow's setup");

QZ_MACHDATA ManualWinSetup sManualTouchBarWindows[2] = {};
QZ_ASSET(QZ_GAME_CODE, "manual_screens_sManualTouchBarWindows", sManualTouchBarWindows, "u8")
QZ_MACHDATA ManualArrowSetup sManualTouchBarArrows[2] = {};
QZ_ASSET(QZ_GAME_CODE, "manual_screens_sManualTouchBarArrows", sManualTouchBarArrows, "s16*2,u16,u8*6,u32*4")
QZ_MACHDATA u8 sManualTouchBarTextX[4] = {};
QZ_ASSET(QZ_GAME_CODE, "manual_screens_sManualTouchBarTextX", sManualTouchBarTextX, "u8")
QZ_MACHDATA u8 sManualTopTouchRects[12] = {};
QZ_ASSET(QZ_GAME_CODE, "manual_screens_sManualTopTouchRects", sManualTopTouchRects, "u8")
QZ_MACHDATA ManualWinSetup sManualExplainWindows[3] = {};
QZ_ASSET(QZ_GAME_CODE, "manual_screens_sManualExplainWindows", sManualExplainWindows, "u8")
QZ_MACHDATA ClActorSetup sManualListKnob = {};
QZ_ASSET(QZ_GAME_CODE, "manual_screens_sManualListKnob", sManualListKnob, "s16*2,u16,u8*2")
QZ_MACHDATA ClActorSetup sManualListMark = {};
QZ_ASSET(QZ_GAME_CODE, "manual_screens_sManualListMark", sManualListMark, "s16*2,u16,u8*2")

namespace {

enum : u32 {
  BAR_OVERLAY = 139,
  BAR_LAYER = 6,
  LIST_LAYER = 5,
  BACK_LAYER = 4,
  MENU_PALETTE = 4,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  KNOB_X = 240,
  TRACK_TOP = 25,
  TRACK_BOTTOM = 144,
  TRACK = 119,
  // Eight row windows serve six visible items. Row 0 holds the item just above the view and row 7
  // the one just below, so rows 1 to 6 are the ones that can hold the cursor.
  ROWS = 8,
  VISIBLE = 6,
  TEXT_CHARS = 256,
  // Marks a countdown that has not started. It has to differ from 1 and 0, which Countdown treats
  // as real steps.
  COUNTDOWN_IDLE = 255,
};
// Limits for the knob actor's y, eight pixels above the matching track line: 25 - 8 = 17 at the
// top and 143 - 8 = 135 at the last line of the track.
enum : s32 { KNOB_TOP = 17, KNOB_BOTTOM = 135 };
enum : u16 { BAR_COLOUR = 0x3C40, PAGE_COLOUR = 0x0440, ROW_COLOUR = 14819, EDGE_COLOUR = 15779, LIST_GREY = 0x1CE7 };
// Modes 0 to 3 also index sManualTouchBarTextX, so their values must not change without that
// table. MODE_NONE lies past its end and matches no real screen.
enum : u32 { MODE_TOP = 0, MODE_CATEGORY = 1, MODE_TITLE = 2, MODE_EXPLAIN = 3, MODE_NONE = 4 };

HeapID Heap(const ManualCommon *c) { return (HeapID)c->heapId; }
// Queues are numbered from 1 here, so n must be at least 1; 0 would wrap and index far outside the
// array.
PrintQueue *Queue(const ManualCommon *c, u32 n) { return c->queue[n - 1]; }

// Falls back to a fresh four-character buffer when there is no message data or the load gives
// nothing, so callers can print the result without a special case. The caller owns the buffer and
// must free it.
QJL_StrBuf *Text(const ManualCommon *c, QJL_MsgData *msg, u32 n) {
  QJL_StrBuf *s = msg ? QJL_MsgDataLoadStrbufNew(msg, n) : nullptr;
  return s ? s : QJL_StrBufCreate(4, Heap(c));
}

// Can return null, which the users of these windows test for. The bitmap is cleared and its
// characters sent at once, but the map is not: FlushPending does that later, when the window's
// text is ready.
BmpWin *MakeWindow(const ManualWinSetup &s) {
  BmpWin *w = BmpWin_CreateDynamic(s.layer, s.x, s.y, s.width, s.height, s.palette, s.direction);
  if (w) {
    QJL_BitmapFill(BmpWin_GetBitmap(w), 0);
    BmpWin_FlushChar(w);
  }
  return w;
}

// A window whose text has left its print queue goes to the screen.
void FlushPending(BmpWin *win, u32 *pending, const PrintQueue *q) {
  // The flag stays set while the queue still holds this bitmap, so this must be called again each
  // frame until the text is finished. Flushing earlier would show a half-drawn line. Once flushed,
  // the flag drops and later calls cost nothing.
  if (!*pending || !win || PrintQueue_IsBitmapPending(q, BmpWin_GetBitmap(win))) return;
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(win));
  *pending = 0;
}

// Tests for a new press, not a held one, so a resting stylus does not trigger again every frame.
// The coordinates are meaningful only when the result is true.
u32 TouchedPoint(u32 *x, u32 *y) { return QJL_HIDIsTouchPressed() && QJL_HIDGetTouchPressedPoint(x, y); }

// Loads what the lower screens have in common, the palette (member 0) and the background
// characters (member 2), then the screen map that differs: member 4 for the top menu, 5 for the
// lists and 6 for the pages. It writes BACK_LAYER, and the callers queue that layer's transfer
// themselves.
void LoadScreenGraphics(ManualCommon *c, u32 screenMember) {
  const HeapID heap = Heap(c);
  QJL_G2DIOLoadArcVCLR(c->dataArc, 0, G2DIO_PLTT_SUB_BG, 0, 0, 64, heap);
  QJL_BGSysLoadArcVCGRDynamic(c->dataArc, 2, BACK_LAYER, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(c->dataArc, screenMember, BACK_LAYER, 0, 0, 0, FALSE, heap);
}

} // namespace

// ---------------------------------------------------------------- the touch bar

struct ManualTouchBar {
  ManualCommon *common;
  TouchBar *widget;
  u32 mode;
  u8 pageCount, page;
  // Text is printed only into windows[1]; windows[0] is created cleared and takes part in the
  // shared flush and free loops.
  BmpWin *windows[2];
  u32 pending[2];
  u32 state;  // 0 idle, 1 decided, 2 icon animating, 3 arrow animating
  // Item ids valid for a single frame: Main resets both to -1 before working out new ones, so
  // screens must read them straight after calling it.
  s32 touched, decided;
  // Resource handles, with -1 meaning not loaded. Zero is a valid handle, so the memset in Create
  // is not enough to mark them empty.
  s32 chars, palette, cells;
  ClActor *arrows[2];
  // Index of the pressed arrow, or 255 for none.
  u8 selected;
  u32 arrowState;  // 0 idle, 1 pressed, 2 animating, 3 finished
  QJL_TCB *vblankTask;
};

static void ManualTouchBar_VBlank(QJL_TCB *, void *) {}

static void ManualTouchBar_InitBG(ManualTouchBar *) {}

static void ManualTouchBar_CreateBar(ManualTouchBar *b) {
  const TouchBarItem items[2] = {{MANUAL_ICON_BACK, 232, 168, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                 {MANUAL_ICON_EXIT, 200, 168, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  const TouchBarSetup s = {items, 2, ManualGraphic_GetClActUnit(b->common->graphic), BAR_LAYER, 3, 1, 0, FALSE};
  b->widget = TouchBar_Create(&s, Heap(b->common));
  // The exit icon starts hidden and belongs to the top menu alone; SetMode shows it on entering
  // MODE_TOP and hides it on leaving.
  if (b->widget) TouchBar_SetIconVisible(b->widget, MANUAL_ICON_EXIT, FALSE);
}

static void ManualTouchBar_CreateWindows(ManualTouchBar *b) {
  for (u32 i = 0; i < 2; i++) {
    b->windows[i] = MakeWindow(sManualTouchBarWindows[i]);
    b->pending[i] = 0;
  }
}

// Builds both page arrows from the common touch bar graphics. If the archive, a resource or the
// actor unit is not available, the arrow pointers stay null and the rest of the bar works without
// arrows, which is why each later use checks them.
static void ManualTouchBar_CreateArrows(ManualTouchBar *b) {
  const HeapID heap = Heap(b->common);
  // Set before the archive is opened, so that a failed open leaves handles FreeArrows knows to
  // skip.
  b->chars = b->palette = b->cells = -1;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap);
  if (arc) {
    b->palette = ClActSys_LoadPltt(arc, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_SUB, 0, heap);
    b->chars = ClActSys_LoadChars(arc, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_SUB, heap);
    b->cells = ClActSys_LoadCellAnims(arc, AppMenuCommon_GetTouchBarCellFile(0), AppMenuCommon_GetTouchBarAnimFile(0),
                                      heap);
    QJL_ArcToolFree(arc);
  }
  ClActUnit *unit = ManualGraphic_GetClActUnit(b->common->graphic);
  for (u32 i = 0; i < 2; i++) {
    b->arrows[i] = nullptr;
    if (!unit || b->chars < 0 || b->palette < 0 || b->cells < 0) continue;
    b->arrows[i] = ClActor_Create(unit, (u16)b->chars, (u16)b->palette, (u16)b->cells,
                                  &sManualTouchBarArrows[i].placement, 1, heap);
    if (b->arrows[i]) {
      // Hidden until SetPage decides which directions exist. UpdateArrows also ignores hidden
      // arrows, so this keeps them from taking input.
      ClActor_SetVisible(b->arrows[i], FALSE);
      ClActor_SetAutoAnim(b->arrows[i], TRUE);
    }
  }
}

// Drops any press in progress. SetMode relies on this so that an icon or arrow touched on one
// screen is not reported as decided on the next.
static void ManualTouchBar_Reset(ManualTouchBar *b) {
  b->state = 0;
  b->touched = -1;
  b->decided = -1;
  b->selected = 255;
  b->arrowState = 0;
}

static void ManualTouchBar_UpdateWindows(ManualTouchBar *b) {
  for (u32 i = 0; i < 2; i++) FlushPending(b->windows[i], &b->pending[i], Queue(b->common, 3));
}

// Nothing needs to be drawn by the queue here, so the blank bitmap is sent immediately and the
// pending flush is cancelled.
static void ManualTouchBar_ClearText(ManualTouchBar *b) {
  if (BmpWin *w = b->windows[1]) {
    QJL_BitmapFill(BmpWin_GetBitmap(w), 0);
    BmpWin_FlushChar(w);
  }
  b->pending[1] = 0;
}

static void ManualTouchBar_Print(ManualTouchBar *b, QJL_StrBuf *text) {
  BmpWin *w = b->windows[1];
  PrintQueue *q = Queue(b->common, 3);
  // An earlier line may still be half printed. The queue is emptied before the bitmap is cleared,
  // otherwise its remaining characters would be drawn over the new text.
  PrintQueue_Clear(q);
  if (w) {
    QJL_BitmapFill(BmpWin_GetBitmap(w), 0);
    // The table has four entries, one for each real mode; the test keeps MODE_NONE (4) from
    // reading past it.
    const u8 x = b->mode < 4 ? sManualTouchBarTextX[b->mode] : 0;
    PrintQueue_PrintColor(q, BmpWin_GetBitmap(w), x, 4, text, b->common->font, BAR_COLOUR);
    b->pending[1] = 1;
  }
  // Tries the flush at once; if the text is still queued, Main repeats the attempt on later
  // frames.
  ManualTouchBar_UpdateWindows(b);
}

static void ManualTouchBar_PrintPrompt(ManualTouchBar *b, u32 message) {
  QJL_StrBuf *s = Text(b->common, b->common->uiMsg, message);
  ManualTouchBar_Print(b, s);
  QJL_StrBufFree(s);
}

static void ManualTouchBar_PrintCategoryPrompt(ManualTouchBar *b) { ManualTouchBar_PrintPrompt(b, 2); }
static void ManualTouchBar_PrintTitlePrompt(ManualTouchBar *b) { ManualTouchBar_PrintPrompt(b, 3); }

// Fills message 4 with the page position. Pages are stored from zero, so page 0 of 3 is printed
// with the numbers 1 and 3. The word set and both buffers are temporary and are freed before
// returning.
static void ManualTouchBar_PrintPage(ManualTouchBar *b) {
  const HeapID heap = Heap(b->common);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(heap);
  WordSetNumber(words, 0, b->page + 1, 1, NUMBER_LEFT, TRUE);
  WordSetNumber(words, 1, b->pageCount, 1, NUMBER_LEFT, TRUE);
  QJL_StrBuf *raw = Text(b->common, b->common->uiMsg, 4);
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, heap);
  QJL_WordSetFormatStrbuf(words, text, raw);
  ManualTouchBar_Print(b, text);
  QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
  QJL_WordSetSystemFree(words);
}

static void ManualTouchBar_ShowArrow(ManualTouchBar *b, u32 i, BOOL on) {
  if (b->arrows[i]) ClActor_SetVisible(b->arrows[i], on);
}

// Steps one arrow press through its states, one step a call. A press starts the pressed animation
// (1), the next call moves to 2, which waits for the animation to end and restores the resting
// sequence, and 3 lasts until the following call. Main watches for 1 to report a touch and for 3
// to report a decision.
static void ManualTouchBar_UpdateArrows(ManualTouchBar *b) {
  switch (b->arrowState) {
  case 0: {
    const u32 typed = GCTX_HIDGetTypedKeys();
    u32 x = 0, y = 0;
    const BOOL touch = TouchedPoint(&x, &y);
    for (u8 i = 0; i < 2; i++) {
      // A hidden arrow takes neither key nor touch, which is what stops paging beyond the first or
      // last page while the bar is shown.
      if (!b->arrows[i] || !ClActor_IsVisible(b->arrows[i])) continue;
      const ManualArrowSetup &a = sManualTouchBarArrows[i];
      if (typed & a.keyMask) {
        b->selected = i;
        GCTX_HIDSetUsingTouch(FALSE);
      }
      // The box includes its edges. A touch ends the search, so it wins over a key typed on the
      // same frame; with keys alone, the second arrow wins if both are typed.
      if (touch && x >= a.left && x <= a.right && y >= a.top && y <= a.bottom) {
        b->selected = i;
        GCTX_HIDSetUsingTouch(TRUE);
        break;
      }
    }
    if (b->selected != 255) {
      const ManualArrowSetup &a = sManualTouchBarArrows[b->selected];
      ClActor_SetSequence(b->arrows[b->selected], (u16)a.pressedAnim);
      ClActor_StartAnim(b->arrows[b->selected]);
      if (a.se) QJL_SndSEPlay((u16)a.se);
      b->arrowState = 1;
    }
    break;
  }
  case 1:
    b->arrowState = 2;
    break;
  case 2:
    if (b->selected < 2 && b->arrows[b->selected] && ClActor_IsAnimActive(b->arrows[b->selected])) break;
    // Puts the arrow back to the sequence it was created with, since the pressed sequence would
    // otherwise stay on its last frame.
    if (b->selected < 2 && b->arrows[b->selected]) {
      ClActor_SetSequence(b->arrows[b->selected], sManualTouchBarArrows[b->selected].placement.sequence);
      ClActor_StartAnim(b->arrows[b->selected]);
    }
    b->arrowState = 3;
    break;
  default:
    // The selection is cleared only here, one call after state 3, because Main still needs it to
    // look up the id it reports as decided.
    b->arrowState = 0;
    b->selected = 255;
    break;
  }
}

// The actors go first because they draw with the characters, palette and cells released after
// them. Pointers and handles are reset so that nothing refers to freed resources.
static void ManualTouchBar_FreeArrows(ManualTouchBar *b) {
  for (ClActor *&a : b->arrows) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  if (b->chars >= 0) ClActSys_FreeChars((u32)b->chars);
  if (b->palette >= 0) ClActSys_FreePltt((u32)b->palette);
  if (b->cells >= 0) ClActSys_FreeCellAnims((u32)b->cells);
  b->chars = b->palette = b->cells = -1;
}

static void ManualTouchBar_FreeWindows(ManualTouchBar *b) {
  for (BmpWin *&w : b->windows) {
    if (w) BmpWin_Free(w);
    w = nullptr;
  }
}

ManualTouchBar *ManualTouchBar_Create(ManualCommon *c) {
  // The overlay is loaded before any touch bar call and unloaded last in Free, after the widget
  // has been freed.
  QJL_OvlLoad(BAR_OVERLAY);
  auto *b = (ManualTouchBar *)QJL_HeapAlloc(Heap(c), sizeof(ManualTouchBar), TRUE);
  std::memset(b, 0, sizeof(*b));
  b->common = c;
  ManualTouchBar_InitBG(b);
  ManualTouchBar_CreateBar(b);
  ManualTouchBar_CreateWindows(b);
  ManualTouchBar_CreateArrows(b);
  // SetMode ignores a change to the current mode. Starting from MODE_NONE makes the following call
  // to MODE_TOP take effect and show the exit icon.
  b->mode = MODE_NONE;
  b->pageCount = 0;
  b->page = 0;
  ManualTouchBar_SetMode(b, MODE_TOP);
  ManualTouchBar_Reset(b);
  b->vblankTask = QJL_VBlankTCBAdd(ManualTouchBar_VBlank, b, 0);
  return b;
}

void ManualTouchBar_Free(ManualTouchBar *b) {
  if (!b) return;
  if (b->vblankTask) QJL_TCBRemove(b->vblankTask);
  ManualTouchBar_FreeArrows(b);
  ManualTouchBar_FreeWindows(b);
  if (b->widget) TouchBar_Free(b->widget);
  QJL_HeapFree(b);
  QJL_OvlUnload(BAR_OVERLAY);
}

// Undoes what the old mode had on show, then sets up the new one. Asking for the current mode does
// nothing, not even a reprint. MODE_EXPLAIN prints nothing here: its text and arrows depend on the
// page count, so SetPage must follow.
void ManualTouchBar_SetMode(ManualTouchBar *b, u32 mode) {
  if (mode == b->mode) return;
  if (b->mode == MODE_TOP && b->widget) TouchBar_SetIconVisible(b->widget, MANUAL_ICON_EXIT, FALSE);
  if (b->mode == MODE_EXPLAIN) ManualTouchBar_ShowArrow(b, 0, FALSE), ManualTouchBar_ShowArrow(b, 1, FALSE);
  b->mode = mode;
  ManualTouchBar_Reset(b);
  switch (mode) {
  case MODE_TOP:
    if (b->widget) TouchBar_SetIconVisible(b->widget, MANUAL_ICON_EXIT, TRUE);
    ManualTouchBar_ClearText(b);
    break;
  case MODE_CATEGORY:
    ManualTouchBar_PrintCategoryPrompt(b);
    break;
  case MODE_TITLE:
    ManualTouchBar_PrintTitlePrompt(b);
    break;
  default:
    break;
  }
}

// The numbers are stored in any mode, but the bar changes only in MODE_EXPLAIN, so SetMode has to
// come first. With three pages, page 0 shows only the next arrow, page 1 both, and page 2 only the
// previous one.
void ManualTouchBar_SetPage(ManualTouchBar *b, u8 count, u8 page) {
  b->pageCount = count;
  b->page = page;
  if (b->mode != MODE_EXPLAIN) return;
  // With no page or just one there is nowhere to go, so both arrows and the page text disappear.
  // This also keeps count - 1 below from being used with a count of zero.
  if (count < 2) {
    ManualTouchBar_ShowArrow(b, 0, FALSE);
    ManualTouchBar_ShowArrow(b, 1, FALSE);
    ManualTouchBar_ClearText(b);
    return;
  }
  ManualTouchBar_ShowArrow(b, 0, page != 0);
  ManualTouchBar_ShowArrow(b, 1, page != count - 1);
  ManualTouchBar_PrintPage(b);
}

// Runs one frame of the bar. A touch is reported first, then the decision some frames later once
// the icon or arrow has finished animating. Screens use that gap to hold off their own input.
void ManualTouchBar_Main(ManualTouchBar *b) {
  b->touched = -1;
  b->decided = -1;
  ManualTouchBar_UpdateWindows(b);
  // The frame after a decision takes no input; it just returns the bar to idle.
  if (b->state == 1) {
    b->state = 0;
    return;
  }
  if ((b->state == 0 || b->state == 2) && b->widget) {
    TouchBar_Main(b->widget);
    if (b->state == 2) {
      const s32 id = TouchBar_GetDecided(b->widget);
      if (id != -1) b->state = 1, b->decided = id;
    } else {
      const s32 id = TouchBar_GetTouched(b->widget);
      if (id != -1) b->state = 2, b->touched = id;
    }
  }
  // Icons come first: if one was touched or decided this frame, the state is now 2 or 1 and the
  // arrows are not read. They run only when the bar is idle or an arrow is already in progress.
  if (b->state != 0 && b->state != 3) return;
  ManualTouchBar_UpdateArrows(b);
  // For an arrow pressed on frame N, this reports touched on N through the branch below, and
  // decided on the frame UpdateArrows reaches state 3. The selected index is still valid then.
  if (b->state == 3 && b->arrowState == 3) {
    b->state = 1;
    b->decided = (s32)sManualTouchBarArrows[b->selected].id;
  } else if (b->state == 0 && b->arrowState == 1) {
    b->state = 3;
    b->touched = (s32)sManualTouchBarArrows[b->selected].id;
  }
}

s32 ManualTouchBar_GetTouched(const ManualTouchBar *b) { return b->touched; }
s32 ManualTouchBar_GetDecided(const ManualTouchBar *b) { return b->decided; }

// ---------------------------------------------------------------- the scrolling list

struct ManualList {
  // Belongs to the category or title screen. The list writes scroll, cursor and result straight
  // into it, so it must outlive the list.
  ManualListParam *param;
  ManualCommon *common;
  AppTaskMenuRes *menuRes;
  // Windows indexed by screen row, not by item. A null entry is an empty row.
  AppTaskMenuWin *rows[ROWS];
  u32 drawn[ROWS];
  u16 grey;
  s32 chars, palette, cells;
  ClActor *knob;
  ClActor *marks[ROWS];
  QJL_TCB *vblankTask;
  u32 state;  // 0 idle, 1 ending, 2 dragging, 3 touch bar, 4 flashing
  // While snap is set, dragging keeps the cursor on the top visible item. It is set when a drag
  // pushes the cursor out of view and cleared by keys or by tapping an item.
  u32 dragging, snap;
  u8 countdown;
  // Zero until the first print. It selects between the creation call that builds a row fully and
  // the one used for later redraws.
  u32 drawnOnce;
};

static void ManualList_VBlank(QJL_TCB *, void *) {}

// Greatest index allowed at the top of the view: 10 items give 4, and 6 or fewer give 0 because
// the whole list fits.
static u16 ManualList_GetMaxScroll(const ManualList *l) {
  return l->param->count > VISIBLE ? (u16)(l->param->count - VISIBLE) : 0;
}
// Index of the bottom visible item. With 10 items and scroll 2 it is 7; with 4 items and scroll 0
// it is 3. For an empty list it returns scroll, which is not a real item, so callers check the
// count first.
static u16 ManualList_GetLastVisible(const ManualList *l) {
  const ManualListParam *p = l->param;
  if (p->count == 0) return p->scroll;
  return p->scroll + 5 < p->count ? (u16)(p->scroll + 5) : (u16)(p->count - 1);
}
static u16 ManualList_GetVisibleCount(const ManualList *l) {
  return l->param->count ? (u16)(ManualList_GetLastVisible(l) - l->param->scroll + 1) : 0;
}
// Converts the cursor to a window row. The extra one skips row 0, the item above the view: cursor
// 5 with scroll 3 is row 3.
static u32 ManualList_GetCursorWin(const ManualList *l) { return (u32)(l->param->cursor - l->param->scroll + 1); }

// Knob position for step s of n, where n is the greatest scroll plus one. The track is cut into n
// slices and the knob is centred on slice s. For n = 5 and s = 2 the slice runs from 72 to 96, its
// middle is 84, and 84 - 8 gives 76. The first and last steps are pinned to the ends, and testing
// s == 0 first covers n = 1.
static s16 ManualList_GetScrollBarY(u32 n, u32 s) {
  if (s == 0) return KNOB_TOP;
  if (s + 1 == n) return KNOB_BOTTOM;
  s32 y = ((s32)(s * TRACK / n + TRACK_TOP) + (s32)((s * TRACK + TRACK) / n + TRACK_TOP)) / 2 - 8;
  if (y < KNOB_TOP) y = KNOB_TOP;
  if (y > KNOB_BOTTOM) y = KNOB_BOTTOM;
  return (s16)y;
}

// The reverse of GetScrollBarY, using the same slices: for n = 5, y = 84 falls between 72 and 96
// and gives 2. The slices join without gaps from 25 up to 144, so rounding leaves no line
// unassigned. Points above or below the track give the first or last step.
static u16 ManualList_GetScrollAt(u32 n, u32 y) {
  if (n < 2 || y < TRACK_TOP) return 0;
  if (y >= TRACK_BOTTOM) return (u16)(n - 1);
  for (u32 i = 0; i < n; i++)
    if (i * TRACK / n + TRACK_TOP <= y && y < (i + 1) * TRACK / n + TRACK_TOP) return (u16)i;
  return 0;
}

static void ManualList_LoadGraphics(ManualList *l) {
  ManualCommon *c = l->common;
  const HeapID heap = Heap(c);
  LoadScreenGraphics(c, 5);
  l->palette = ClActSys_LoadPltt(c->dataArc, 1, CLACT_VRAM_SUB, 0, heap);
  l->chars = ClActSys_LoadChars(c->dataArc, 3, FALSE, CLACT_VRAM_SUB, heap);
  l->cells = ClActSys_LoadCellAnims(c->dataArc, 7, 8, heap);
  ClActUnit *unit = ManualGraphic_GetClActUnit(c->graphic);
  // All three resources and the actor unit are needed. If one is absent no actor is made, and the
  // list runs without knob or marks.
  const BOOL ok = unit && l->palette >= 0 && l->chars >= 0 && l->cells >= 0;
  auto make = [&](const ClActorSetup &s) -> ClActor * {
    ClActor *a = ok ? ClActor_Create(unit, (u16)l->chars, (u16)l->palette, (u16)l->cells, &s, 1, heap) : nullptr;
    if (a) ClActor_SetVisible(a, FALSE), ClActor_SetAutoAnim(a, TRUE);
    return a;
  };
  l->knob = make(sManualListKnob);
  for (u32 i = 0; i < ROWS; i++) {
    ClActorSetup s = sManualListMark;
    // Rows are 24 pixels apart, so mark 0 is at -8, mark 1 at 16 and mark 6 at 136. That follows
    // the row windows, placed every three tiles and shifted by the 12 pixels set in
    // ManualList_Create.
    s.y = (s16)(24 * (s32)i - 8);
    l->marks[i] = make(s);
  }
}

static void ManualList_QueueScreen(ManualList *) { QJL_BGSysQueueScrLoad(LIST_LAYER); }

static void ManualList_ShowMark(ManualList *l, u32 row, BOOL on) {
  if (l->marks[row]) ClActor_SetVisible(l->marks[row], on);
}

// Empties a row that has no item after a scroll. The window's screen area is cleared while the
// window still exists, then it is freed and its mark hidden.
static void ManualList_ClearRow(ManualList *l, u32 row) {
  if (l->rows[row]) {
    AppTaskMenuWin_ClearScreen(l->rows[row]);
    AppTaskMenuWin_Free(l->rows[row]);
    l->rows[row] = nullptr;
  }
  l->drawn[row] = 0;
  ManualList_ShowMark(l, row, FALSE);
}

// Fills the rows around the current scroll. With 10 items and scroll 2, rows 0 to 7 show items 1
// to 8. With 4 items and scroll 0, row 0 is blank, rows 1 to 4 show items 0 to 3, and rows 5 to 7
// are cleared.
static void ManualList_Print(ManualList *l) {
  const ManualListParam *p = l->param;
  if (p->count == 0) {
    for (u32 r = 0; r < ROWS; r++) ManualList_ClearRow(l, r);
    l->drawnOnce = 1;
    return;
  }
  u32 r = 0;
  s32 k = (s32)p->scroll - 1;
  // At the top there is no item above the view, so row 0 is cleared and filling starts at row 1
  // with item 0. Without this, k would be -1.
  if (p->scroll == 0) {
    ManualList_ClearRow(l, 0);
    r = 1, k = 0;
  }
  const u32 lastVisible = ManualList_GetLastVisible(l);
  // Adds the item just below the view when there is one. At the end of the list, 10 items with
  // scroll 4, it stays at 9 and row 7 is cleared.
  const u32 lastItem = lastVisible + 1 < p->count ? lastVisible + 1 : lastVisible;
  const u32 lastRow = r + (lastItem - (u32)k + 1) - 1;
  for (u32 row = lastRow + 1; row < ROWS; row++) ManualList_ClearRow(l, row);
  ManualCommon *c = l->common;
  for (u32 row = r; row <= lastRow && row < ROWS; row++, k++) {
    const ManualListItem &item = p->items[k];
    if (l->rows[row]) AppTaskMenuWin_FreeKeepScreen(l->rows[row]);
    // Rows 0 and 7 lie outside the selectable view and are printed in their own colour.
    AppTaskMenuItem menu{Text(c, c->textMsg, item.text), (u16)(row >= 1 && row <= 6 ? ROW_COLOUR : EDGE_COLOUR), 0};
    l->rows[row] = l->drawnOnce ? AppTaskMenuWin_CreateExNoChar(l->menuRes, &menu, 2, (u8)(3 * row), 28, 3, FALSE,
                                                                 FALSE, Heap(c))
                                : AppTaskMenuWin_Create(l->menuRes, &menu, 2, (u8)(3 * row), 28, Heap(c));
    QJL_StrBufFree(menu.label);
    if (l->rows[row]) AppTaskMenuWin_Update(l->rows[row]);
    l->drawn[row] = 1;
    ManualList_ShowMark(l, row, item.newMark == 1);
  }
  l->drawnOnce = 1;
}

static void ManualList_Highlight(ManualList *l, BOOL on) {
  if (l->param->count == 0) return;
  const u32 row = ManualList_GetCursorWin(l);
  // The row is unsigned, so a cursor far above the view would wrap to a huge number; the range
  // check turns that into no action.
  if (row < ROWS && l->rows[row]) AppTaskMenuWin_SetActive(l->rows[row], on);
}

static void ManualList_PlaceKnob(ManualList *l, s16 y) {
  if (l->knob) ClActor_SetPos(l->knob, KNOB_X, y);
}

// Positions are counted as the greatest scroll plus one, because scroll 0 is a position too. Every
// caller of the scroll bar maths passes n this way.
static void ManualList_Redraw(ManualList *l) {
  ManualList_Print(l);
  ManualList_PlaceKnob(l, ManualList_GetScrollBarY(ManualList_GetMaxScroll(l) + 1u, l->param->scroll));
}

static void ManualList_CreateMenu(ManualList *l) {
  ManualCommon *c = l->common;
  QJL_BGSysClearBG(LIST_LAYER);
  l->menuRes = AppTaskMenuRes_Create(LIST_LAYER, MENU_PALETTE, c->font, Queue(c, 2), Heap(c));
  l->grey = LIST_GREY;
  // The offsets are in bytes and a 16-colour palette takes 32, so 154 is colour 13 of palette 4,
  // the menu palette, and 186 is the same colour of palette 5. Two bytes are one colour.
  GXS_LoadBGPltt(&l->grey, 154, 2);
  GXS_LoadBGPltt(&l->grey, 186, 2);
  ManualList_Print(l);
  // The highlight exists only for key control; under touch the list opens with no row lit.
  if (!GCTX_HIDIsUsingTouch()) {
    ManualList_Highlight(l, TRUE);
    l->snap = 0;
  }
}

// Rows are freed before the shared menu resources they were made from. Clearing menuRes matters
// beyond tidiness: ManualList_Free uses it to tell whether this has already run.
static void ManualList_FreeMenu(ManualList *l) {
  for (u32 r = 0; r < ROWS; r++) {
    if (l->rows[r]) AppTaskMenuWin_Free(l->rows[r]);
    l->rows[r] = nullptr;
    l->drawn[r] = 0;
  }
  if (l->menuRes) AppTaskMenuRes_Free(l->menuRes);
  l->menuRes = nullptr;
  QJL_BGSysClearBG(LIST_LAYER);
  ManualList_QueueScreen(l);
}

static void ManualList_FreeGraphics(ManualList *l) {
  ManualList_FreeMenu(l);
  for (ClActor *&a : l->marks) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  if (l->knob) ClActor_Delete(l->knob);
  l->knob = nullptr;
  if (l->chars >= 0) ClActSys_FreeChars((u32)l->chars);
  if (l->palette >= 0) ClActSys_FreePltt((u32)l->palette);
  if (l->cells >= 0) ClActSys_FreeCellAnims((u32)l->cells);
  l->chars = l->palette = l->cells = -1;
}

// The scroll for a held point on the track, with the cursor snapped into view.
static void ManualList_DragTo(ManualList *l, u32 y, BOOL sound) {
  ManualListParam *p = l->param;
  // The knob's position is eight pixels above the stylus so that it sits centred on it. Small
  // values are caught before the subtraction, then the result is kept within the track.
  s32 knobY = y <= 7 ? 0 : (s32)y - 8;
  if (knobY < KNOB_TOP) knobY = KNOB_TOP;
  if (knobY > KNOB_BOTTOM) knobY = KNOB_BOTTOM;
  ManualList_PlaceKnob(l, (s16)knobY);
  const u16 scroll = ManualList_GetScrollAt(ManualList_GetMaxScroll(l) + 1u, y);
  // The knob has already followed the stylus, but within one slice the list itself does not move,
  // so the rows are not redrawn.
  if (scroll == p->scroll) return;
  p->scroll = scroll;
  // With cursor 0, dragging to scroll 2 puts the cursor on item 2 and sets snap. Dragging back to
  // scroll 1 then moves it to item 1, although item 2 would still be in view.
  if (l->snap || p->cursor < p->scroll || p->cursor > ManualList_GetLastVisible(l)) {
    p->cursor = p->scroll;
    l->snap = 1;
  }
  ManualList_Print(l);
  if (sound) QJL_SndSEPlay(SE_CURSOR);
}

// True while the scroll bar owns the input. The frame on which the stylus is lifted still returns
// true, so neither the touch bar nor the rows react to that frame.
static BOOL ManualList_UpdateScrollBar(ManualList *l) {
  if (!l->knob || !ClActor_IsVisible(l->knob)) return FALSE;
  if (l->dragging) {
    u32 x = 0, y = 0;
    if (QJL_HIDIsTouchHeld() && QJL_HIDGetTouchHeldPoint(&x, &y)) {
      GCTX_HIDSetUsingTouch(TRUE);
      ManualList_Highlight(l, FALSE);
      ManualList_DragTo(l, y, TRUE);
    } else {
      l->dragging = 0;
    }
    return TRUE;
  }
  u32 x = 0, y = 0;
  // The knob does not have to be hit: a press anywhere in this strip starts a drag and jumps
  // there. The strip begins at x 240, just right of the area TouchedRow accepts, so one press
  // cannot mean both.
  if (TouchedPoint(&x, &y) && x >= 240 && x <= 247 && y > 16 && y <= 150) {
    l->dragging = 1;
    GCTX_HIDSetUsingTouch(TRUE);
    ManualList_Highlight(l, FALSE);
    QJL_SndSEPlay(SE_CURSOR);
    // Silent, because the sound for taking hold has just been played.
    ManualList_DragTo(l, y, FALSE);
  }
  return l->dragging ? TRUE : FALSE;
}

// Returns the touched row counted from the top of the view, or -1. Row 0 covers y 12 to 35 and row
// 1 covers 36 to 59, so the bands meet without overlap. Rows below the last item are not accepted.
static s32 ManualList_TouchedRow(const ManualList *l) {
  u32 x = 0, y = 0;
  if (!TouchedPoint(&x, &y) || x < 16 || x > 239) return -1;
  const u32 visible = ManualList_GetVisibleCount(l);
  for (u32 i = 0; i < VISIBLE && i < visible; i++)
    if (y >= 24 * i + 12 && y <= 24 * i + 35) return (s32)i;
  return -1;
}

static void ManualList_Choose(ManualList *l) {
  const u32 row = ManualList_GetCursorWin(l);
  if (row < ROWS && l->rows[row]) {
    AppTaskMenuWin_SetActive(l->rows[row], TRUE);
    AppTaskMenuWin_SetFlashing(l->rows[row], TRUE);
  }
  QJL_SndSEPlay(SE_DECIDE);
}

// The highlight comes off while scroll and cursor still point at the old row; changing them first
// would leave the old row lit. A scroll rebuilds the row windows, so the new highlight has to be
// set after the redraw.
static void ManualList_Move(ManualList *l, u16 scroll, u16 cursor) {
  ManualListParam *p = l->param;
  ManualList_Highlight(l, FALSE);
  const BOOL scrolled = scroll != p->scroll;
  p->scroll = scroll;
  p->cursor = cursor;
  if (scrolled) ManualList_Redraw(l);
  ManualList_Highlight(l, TRUE);
  l->snap = 0;
  QJL_SndSEPlay(SE_CURSOR);
}

// True when an item was chosen. An empty list takes no cursor keys.
static BOOL ManualList_UpdateCursor(ManualList *l) {
  ManualListParam *p = l->param;
  if (p->count == 0) return FALSE;
  const s32 touched = ManualList_TouchedRow(l);
  // Switching from keys to touch does not use up the tap: control falls through to the touch
  // branch below and the item is chosen in the same call.
  if (!GCTX_HIDIsUsingTouch() && touched >= 0) {
    GCTX_HIDSetUsingTouch(TRUE);
    ManualList_Highlight(l, FALSE);
  } else if (GCTX_HIDIsUsingTouch() && (GCTX_HIDGetPressedKeys() & ~(u32)KEY_B)) {
    // The first key after touch only brings the cursor back where it was; it neither moves nor
    // chooses. B is left out of the test, so pressing it alone does not bring the cursor back.
    GCTX_HIDSetUsingTouch(FALSE);
    ManualList_Highlight(l, TRUE);
    l->snap = 0;
    QJL_SndSEPlay(SE_CURSOR);
    return FALSE;
  }
  if (GCTX_HIDIsUsingTouch()) {
    if (touched < 0) return FALSE;
    p->cursor = (u16)(p->scroll + touched);
    l->snap = 0;
    ManualList_Choose(l);
    return TRUE;
  }
  if (GCTX_HIDGetPressedKeys() & KEY_A) {
    ManualList_Choose(l);
    return TRUE;
  }
  if (p->count < 2) return FALSE;
  const u32 typed = GCTX_HIDGetTypedKeys();
  const u16 count = p->count, maxScroll = ManualList_GetMaxScroll(l), last = ManualList_GetLastVisible(l);
  const BOOL small = count <= VISIBLE;
  if (typed & KEY_UP) {
    // Up moves within the view, then scrolls, then wraps to the end. With 10 items, cursor 0 goes
    // to cursor 9 with scroll 4. A short list wraps without touching scroll, which stays 0.
    if (p->cursor > p->scroll) ManualList_Move(l, p->scroll, (u16)(p->cursor - 1));
    else if (small) ManualList_Move(l, p->scroll, (u16)(count - 1));
    else if (p->cursor > 0) ManualList_Move(l, (u16)(p->scroll - 1), (u16)(p->cursor - 1));
    else ManualList_Move(l, maxScroll, (u16)(count - 1));
  } else if (typed & KEY_DOWN) {
    if (p->cursor < last) ManualList_Move(l, p->scroll, (u16)(p->cursor + 1));
    else if (small) ManualList_Move(l, p->scroll, 0);
    else if (p->cursor < count - 1) ManualList_Move(l, (u16)(p->scroll + 1), (u16)(p->cursor + 1));
    else ManualList_Move(l, 0, 0);
  } else if (typed & (KEY_LEFT | KEY_L)) {
    // Moves back a page. Scroll 7 with cursor 9 becomes 1 and 3, keeping the cursor on the same
    // screen row. When less than a page remains, scroll goes to 0: scroll 4 with cursor 8 becomes
    // 0 and 2.
    if (p->cursor == 0) return FALSE;
    if (small) ManualList_Move(l, p->scroll, 0);
    else if (p->scroll >= VISIBLE) ManualList_Move(l, (u16)(p->scroll - VISIBLE), (u16)(p->cursor - VISIBLE));
    else ManualList_Move(l, 0, p->cursor >= VISIBLE ? (u16)(p->cursor - VISIBLE) : 0);
  } else if (typed & (KEY_RIGHT | KEY_R)) {
    if (p->cursor == count - 1) return FALSE;
    if (small) {
      ManualList_Move(l, p->scroll, (u16)(count - 1));
    } else {
      // Moves forward a page, with both values limited to the end. With 20 items, scroll 3 and
      // cursor 4 become 9 and 10. With 10 items, scroll 0 and cursor 1 become 4 and 7.
      const u16 s = p->scroll + VISIBLE < maxScroll ? (u16)(p->scroll + VISIBLE) : maxScroll;
      const u16 cur = p->cursor + VISIBLE < (u32)count - 1 ? (u16)(p->cursor + VISIBLE) : (u16)(count - 1);
      ManualList_Move(l, s, cur);
    }
  }
  return FALSE;
}

ManualList *ManualList_Create(ManualListParam *param, ManualCommon *c) {
  auto *l = (ManualList *)QJL_HeapAlloc(Heap(c), sizeof(ManualList), TRUE);
  std::memset(l, 0, sizeof(*l));
  l->param = param;
  l->common = c;
  param->result = 0;
  // A list reopened after its items changed keeps its place only where it
  // still lies within them.
  if (param->scroll > ManualList_GetMaxScroll(l)) param->scroll = ManualList_GetMaxScroll(l);
  // The order matters: scroll is settled first, then the cursor is kept among the items, then
  // within the view. If a list of 10 left at scroll 4 and cursor 9 reopens with 7 items, scroll
  // becomes 1 and the cursor 6. This precedes CreateMenu, which prints and highlights from these
  // values.
  if (param->count && param->cursor >= param->count) param->cursor = (u16)(param->count - 1);
  if (param->count && param->cursor < param->scroll) param->cursor = param->scroll;
  if (param->count && param->cursor > ManualList_GetLastVisible(l)) param->cursor = ManualList_GetLastVisible(l);
  ManualList_LoadGraphics(l);
  ManualList_CreateMenu(l);
  QJL_BGSysQueueScrLoad(BACK_LAYER);
  // Shifts the list layer by 12 pixels so that half a row shows at the edge. The touch bands and
  // mark positions count on this offset, and ManualList_Free sets it back to 0.
  QJL_BGSysMoveBGReq(LIST_LAYER, 3, 12);
  if (l->knob) {
    ClActor_SetVisible(l->knob, param->count > VISIBLE);
    ManualList_PlaceKnob(l, ManualList_GetScrollBarY(ManualList_GetMaxScroll(l) + 1u, param->scroll));
  }
  l->vblankTask = QJL_VBlankTCBAdd(ManualList_VBlank, l, 0);
  l->state = 0;
  l->dragging = 0;
  l->snap = 0;
  l->countdown = COUNTDOWN_IDLE;
  ManualTouchBar_SetMode(c->touchBar, param->kind == 0 ? MODE_CATEGORY : MODE_TITLE);
  return l;
}

// A countdown step: true on the frame the screen has finished.
static BOOL Countdown(u8 *countdown, BOOL *ret) {
  // A screen ends over two later frames. It sets the countdown to 1; the next call returns true so
  // the caller frees its graphics, and the call after that sets ret, telling the owner the screen
  // is done. The value then stays at 0, so ret is set on each further call.
  if (*countdown == COUNTDOWN_IDLE) return FALSE;
  if (*countdown == 1) {
    *countdown = 0;
    return TRUE;  // free now
  }
  if (*countdown == 0) *ret = TRUE;
  return FALSE;
}

BOOL ManualList_Main(ManualList *l) {
  // Everything waits for the row text to finish, the countdown included. This keeps the rows'
  // windows from being freed while their text is still queued.
  if (!PrintQueue_IsEmpty(Queue(l->common, 2))) return FALSE;
  BOOL ret = FALSE;
  if (Countdown(&l->countdown, &ret)) ManualList_FreeGraphics(l);
  // Once the list is ending, the rows may already be freed, so they are no longer updated.
  if (l->state != 1)
    for (u32 r = 0; r < ROWS; r++)
      if (l->rows[r] && l->drawn[r]) AppTaskMenuWin_Update(l->rows[r]);
  // Input is offered in a fixed order: scroll bar, touch bar, then rows and keys. Whichever takes
  // it changes the state, and the later steps skip the rest of the frame.
  if (l->state == 0 || l->state == 2) l->state = ManualList_UpdateScrollBar(l) ? 2 : 0;
  if (l->state == 0 || l->state == 3) {
    ManualTouchBar *bar = l->common->touchBar;
    ManualTouchBar_Main(bar);
    if (l->state == 3) {
      const s32 id = ManualTouchBar_GetDecided(bar);
      // Back ends the list with result 0, meaning nothing chosen. Any other decision just returns
      // to idle.
      if (id == MANUAL_ICON_BACK) l->param->result = 0, l->state = 1, l->countdown = 1;
      else if (id != -1) l->state = 0;
    } else if (ManualTouchBar_GetTouched(bar) != -1) {
      l->state = 3;
    }
  }
  if (l->state == 4) {
    const u32 row = ManualList_GetCursorWin(l);
    // A row without a window counts as finished, since waiting for its flash would hold the list
    // here for good.
    if (row >= ROWS || !l->rows[row] || AppTaskMenuWin_IsFlashFinished(l->rows[row]))
      l->param->result = 1, l->state = 1, l->countdown = 1;
  }
  // Comes last, so a new choice has its flash tested from the next frame on, after the row has
  // been updated.
  if (l->state == 0 && ManualList_UpdateCursor(l)) l->state = 4;
  return ret;
}

void ManualList_Free(ManualList *l) {
  if (!l) return;
  if (l->vblankTask) QJL_TCBRemove(l->vblankTask);
  if (l->menuRes || l->knob) ManualList_FreeGraphics(l);  // left before its countdown ran
  // Removes the 12-pixel shift so that the next screen's windows on this layer appear at their own
  // positions.
  QJL_BGSysMoveBGReq(LIST_LAYER, 3, 0);
  QJL_HeapFree(l);
}

// ---------------------------------------------------------------- the category and title lists

struct ManualCategory {
  ManualCategoryParam *param;
  ManualCommon *common;
  // Embedded here because the list keeps a pointer to it. Free reads the final scroll, cursor and
  // result from it before releasing this struct.
  ManualListParam listParam;
  ManualList *list;
  QJL_TCB *vblankTask;
};

struct ManualTitle {
  ManualTitleParam *param;
  ManualCommon *common;
  ManualListParam listParam;
  ManualList *list;
  QJL_TCB *vblankTask;
};

static void ManualCategory_VBlank(QJL_TCB *, void *) {}
static void ManualTitle_VBlank(QJL_TCB *, void *) {}

// A title counts only if its number is in range and its condition is met. The range is tested
// first, so the condition of a number outside the table is never looked up.
static BOOL TitleListed(const ManualCommon *c, u16 t) {
  return t < ManualData_GetTitleCount(c->data) &&
         ManualData_IsOpen(c->data, ManualData_GetTitleCondition(c->data, t), c->gameData);
}

// Sized for the largest possible list and zeroed; the caller counts how many entries it fills. At
// least one entry is allocated even for n = 0, so the caller always has a block to free.
static ManualListItem *AllocItems(ManualCommon *c, u32 n) {
  auto *items = (ManualListItem *)QJL_HeapAlloc(Heap(c), sizeof(ManualListItem) * (n ? n : 1), TRUE);
  std::memset(items, 0, sizeof(ManualListItem) * (n ? n : 1));
  return items;
}

ManualCategory *ManualCategory_Create(ManualCategoryParam *param, ManualCommon *c) {
  auto *s = (ManualCategory *)QJL_HeapAlloc(Heap(c), sizeof(ManualCategory), TRUE);
  std::memset(s, 0, sizeof(*s));
  s->param = param;
  s->common = c;
  param->decided = 0;
  param->category = 0;
  const ManualData *d = c->data;
  const u16 categories = ManualData_GetCategoryCount(d);
  s->listParam.items = AllocItems(c, categories);
  for (u16 k = 0; k < categories; k++) {
    u32 open = 0;
    for (u16 j = 0; j < ManualData_GetCategoryTitleCount(d, k); j++)
      if (TitleListed(c, ManualData_GetCategoryTitle(d, k, j))) open++;
    // Categories with no open title are left out, so list positions and category numbers can
    // differ. If category 1 of three is closed, the entries carry ids 0 and 2, and choosing the
    // second must yield 2. The stored id makes that possible.
    if (open) s->listParam.items[s->listParam.count++] = {k, ManualData_GetCategoryMsg(d, k), 0};
  }
  s->listParam.kind = 0;
  s->listParam.scroll = param->scroll;
  s->listParam.cursor = param->cursor;
  s->list = ManualList_Create(&s->listParam, c);
  s->vblankTask = QJL_VBlankTCBAdd(ManualCategory_VBlank, s, 0);
  return s;
}

BOOL ManualCategory_Main(ManualCategory *s) { return ManualList_Main(s->list); }

void ManualCategory_Free(ManualCategory *s) {
  if (!s) return;
  if (s->vblankTask) QJL_TCBRemove(s->vblankTask);
  // The place in the list is handed back even after a back press, so reopening the screen with the
  // same parameters resumes there.
  s->param->scroll = s->listParam.scroll;
  s->param->cursor = s->listParam.cursor;
  const BOOL chosen = s->listParam.result == 1 && s->listParam.cursor < s->listParam.count;
  s->param->decided = chosen ? 1 : 0;
  // The category number is taken from the entry before the items are freed. When nothing was
  // chosen, the 0 set in Create remains and decided tells the two cases apart.
  if (chosen) s->param->category = s->listParam.items[s->listParam.cursor].id;
  ManualList_Free(s->list);
  // The items are freed after the list, which reads them through listParam.
  QJL_HeapFree(s->listParam.items);
  QJL_HeapFree(s);
}

ManualTitle *ManualTitle_Create(ManualTitleParam *param, ManualCommon *c) {
  auto *s = (ManualTitle *)QJL_HeapAlloc(Heap(c), sizeof(ManualTitle), TRUE);
  std::memset(s, 0, sizeof(*s));
  s->param = param;
  s->common = c;
  param->decided = 0;
  param->title = 0;
  const ManualData *d = c->data;
  // Source 1 goes through every title, with the loop index as the title number. Any other source
  // takes the titles of the given category and looks each number up.
  const u16 n = param->source == 1 ? ManualData_GetTitleCount(d) : ManualData_GetCategoryTitleCount(d, param->category);
  s->listParam.items = AllocItems(c, n);
  for (u16 j = 0; j < n; j++) {
    const u16 t = param->source == 1 ? j : ManualData_GetCategoryTitle(d, param->category, j);
    if (!TitleListed(c, t)) continue;
    const BOOL read = ManualData_IsRead(d, ManualData_GetTitleReadFlag(d, t), c->gameData);
    // The last value is the new mark: 1 for an unread title, which makes ManualList_Print show the
    // mark beside its row.
    s->listParam.items[s->listParam.count++] = {t, ManualData_GetTitleMsg(d, t), read ? 0u : 1u};
  }
  s->listParam.kind = 1;
  s->listParam.scroll = param->scroll;
  s->listParam.cursor = param->cursor;
  s->list = ManualList_Create(&s->listParam, c);
  s->vblankTask = QJL_VBlankTCBAdd(ManualTitle_VBlank, s, 0);
  return s;
}

BOOL ManualTitle_Main(ManualTitle *s) { return ManualList_Main(s->list); }

void ManualTitle_Free(ManualTitle *s) {
  if (!s) return;
  if (s->vblankTask) QJL_TCBRemove(s->vblankTask);
  s->param->scroll = s->listParam.scroll;
  s->param->cursor = s->listParam.cursor;
  const BOOL chosen = s->listParam.result == 1 && s->listParam.cursor < s->listParam.count;
  s->param->decided = chosen ? 1 : 0;
  if (chosen) s->param->title = s->listParam.items[s->listParam.cursor].id;
  ManualList_Free(s->list);
  QJL_HeapFree(s->listParam.items);
  QJL_HeapFree(s);
}

// ---------------------------------------------------------------- the top screen

struct ManualTop {
  ManualTopParam *param;
  ManualCommon *common;
  AppTaskMenuRes *menuRes;
  AppTaskMenuWin *entries[2];
  QJL_TCB *vblankTask;
  u32 state;  // 0 idle, 1 ending, 2 touch bar, 3 flashing
  u8 countdown;
};

static void ManualTop_VBlank(QJL_TCB *, void *) {}

static void ManualTop_LoadGraphics(ManualTop *t) { LoadScreenGraphics(t->common, 4); }
static void ManualTop_QueueScreen(ManualTop *) { QJL_BGSysQueueScrLoad(BACK_LAYER); }

static void ManualTop_CreateMenu(ManualTop *t) {
  ManualCommon *c = t->common;
  t->menuRes = AppTaskMenuRes_Create(LIST_LAYER, MENU_PALETTE, c->font, Queue(c, 2), Heap(c));
  for (u32 i = 0; i < 2; i++) {
    AppTaskMenuItem item{Text(c, c->uiMsg, i), ROW_COLOUR, 0};
    // The two entries sit three tiles apart, at tile rows 3 and 6, and use interface messages 0
    // and 1.
    t->entries[i] = AppTaskMenuWin_Create(t->menuRes, &item, 1, (u8)(3 + 3 * i), 30, Heap(c));
    QJL_StrBufFree(item.label);
  }
  if (!GCTX_HIDIsUsingTouch() && t->entries[t->param->cursor & 1])
    AppTaskMenuWin_SetActive(t->entries[t->param->cursor & 1], TRUE);
}

static void ManualTop_FreeMenu(ManualTop *t) {
  for (AppTaskMenuWin *&e : t->entries) {
    if (e) AppTaskMenuWin_Free(e);
    e = nullptr;
  }
  if (t->menuRes) AppTaskMenuRes_Free(t->menuRes);
  t->menuRes = nullptr;
  // Drops text still waiting in the queue, since the entries it was meant for are gone. Unlike the
  // list, this screen does not wait for printing to finish before it closes.
  PrintQueue_Clear(Queue(t->common, 2));
  QJL_BGSysQueueScrLoad(LIST_LAYER);
}

static void ManualTop_FreeGraphics(ManualTop *t) { ManualTop_FreeMenu(t); }

// Also works when the cursor does not change: the entry is switched off and on again. UpdateCursor
// uses that to bring the highlight back after touch.
static void ManualTop_SetCursor(ManualTop *t, u8 cursor, BOOL sound) {
  if (t->entries[t->param->cursor & 1]) AppTaskMenuWin_SetActive(t->entries[t->param->cursor & 1], FALSE);
  t->param->cursor = cursor & 1;
  if (t->entries[cursor & 1]) AppTaskMenuWin_SetActive(t->entries[cursor & 1], TRUE);
  if (sound) QJL_SndSEPlay(SE_CURSOR);
}

// True when an entry was chosen.
static BOOL ManualTop_UpdateCursor(ManualTop *t) {
  const u32 pressed = GCTX_HIDGetPressedKeys();
  const s32 touched = QJL_HIDIsTouchPressed() ? QJL_HIDGetTouchPressedRect(sManualTopTouchRects) : -1;
  // Only the two menu entries count here; any other result, including -1 for no touch, is treated
  // as a miss.
  const BOOL entry = touched == 0 || touched == 1;
  // Returning from touch to keys uses up the key press and only shows the cursor again. B and X
  // are excluded, so neither triggers this switch.
  if (GCTX_HIDIsUsingTouch() && (pressed & ~(u32)(KEY_B | KEY_X))) {
    GCTX_HIDSetUsingTouch(FALSE);
    ManualTop_SetCursor(t, t->param->cursor, TRUE);
    return FALSE;
  }
  if (!GCTX_HIDIsUsingTouch() && entry) {
    GCTX_HIDSetUsingTouch(TRUE);
    // The old highlight is removed first, because the touched entry may be the other one.
    if (t->entries[t->param->cursor & 1]) AppTaskMenuWin_SetActive(t->entries[t->param->cursor & 1], FALSE);
  }
  if (GCTX_HIDIsUsingTouch()) {
    if (!entry) return FALSE;
    ManualTop_SetCursor(t, (u8)touched, FALSE);
  } else if (!(pressed & KEY_A)) {
    const u32 typed = GCTX_HIDGetTypedKeys();
    const u8 c = t->param->cursor;
    // With two entries, up and down both swap 0 and 1. Left and right do not wrap: they act only
    // towards the other entry.
    if (typed & (KEY_UP | KEY_DOWN)) ManualTop_SetCursor(t, (u8)(c ^ 1), TRUE);
    else if ((typed & (KEY_LEFT | KEY_L)) && c == 1) ManualTop_SetCursor(t, 0, TRUE);
    else if ((typed & (KEY_RIGHT | KEY_R)) && c == 0) ManualTop_SetCursor(t, 1, TRUE);
    return FALSE;
  }
  // Reached both by touching an entry and by pressing A; the cursor already names the chosen entry
  // in either case.
  if (AppTaskMenuWin *e = t->entries[t->param->cursor & 1]) AppTaskMenuWin_SetFlashing(e, TRUE);
  QJL_SndSEPlay(SE_DECIDE);
  return TRUE;
}

ManualTop *ManualTop_Create(ManualTopParam *param, ManualCommon *c) {
  auto *t = (ManualTop *)QJL_HeapAlloc(Heap(c), sizeof(ManualTop), TRUE);
  std::memset(t, 0, sizeof(*t));
  t->param = param;
  t->common = c;
  // The result the owner sees if the screen is freed before a choice: the same value as leaving by
  // an icon other than exit.
  param->result = 1;
  ManualTop_LoadGraphics(t);
  ManualTop_CreateMenu(t);
  ManualTop_QueueScreen(t);
  t->vblankTask = QJL_VBlankTCBAdd(ManualTop_VBlank, t, 0);
  t->state = 0;
  t->countdown = COUNTDOWN_IDLE;
  ManualTouchBar_SetMode(c->touchBar, MODE_TOP);
  return t;
}

BOOL ManualTop_Main(ManualTop *t) {
  BOOL ret = FALSE;
  if (Countdown(&t->countdown, &ret)) ManualTop_FreeGraphics(t);
  if (t->state == 0 || t->state == 2) {
    ManualTouchBar *bar = t->common->touchBar;
    ManualTouchBar_Main(bar);
    if (t->state == 2) {
      const s32 id = ManualTouchBar_GetDecided(bar);
      if (id != -1) {
        // Results are 0 for the exit icon, 1 for another icon, and 2 or 3 for the first or second
        // entry, set further below.
        t->param->result = id == MANUAL_ICON_EXIT ? 0u : 1u;
        t->state = 1;
        t->countdown = 1;
      }
    } else if (ManualTouchBar_GetTouched(bar) != -1) {
      t->state = 2;
    }
  }
  // Skipped when an icon was touched or decided this frame, so one press cannot also pick a menu
  // entry.
  if (t->state == 0 || t->state == 3) {
    for (AppTaskMenuWin *e : t->entries)
      if (e) AppTaskMenuWin_Update(e);
    if (t->state == 3) {
      AppTaskMenuWin *e = t->entries[t->param->cursor & 1];
      // An entry without a window counts as finished, so the screen still moves on.
      if (!e || AppTaskMenuWin_IsFlashFinished(e)) {
        t->param->result = t->param->cursor == 0 ? 2u : 3u;
        t->state = 1;
        t->countdown = 1;
      }
    } else if (ManualTop_UpdateCursor(t)) {
      t->state = 3;
    }
  }
  return ret;
}

void ManualTop_Free(ManualTop *t) {
  if (!t) return;
  if (t->vblankTask) QJL_TCBRemove(t->vblankTask);
  if (t->menuRes) ManualTop_FreeGraphics(t);  // left before its countdown ran
  QJL_HeapFree(t);
}

// ---------------------------------------------------------------- the pages

struct ManualExplain {
  ManualExplainParam *param;
  ManualCommon *common;
  u16 page;
  // Window 1 holds the title, printed once in Create, and window 2 the page text, reprinted on
  // each turn. Nothing is printed into window 0.
  BmpWin *windows[3];
  PrintQueue *queues[3];
  u32 pending[3];
  // Set when a press really turned the page, and cleared when the arrow's decision arrives and the
  // touch bar is brought up to date.
  u32 changed;
  QJL_TCB *vblankTask;
  u32 state;  // 0 idle, 1 ending, 2 touch bar
  u8 countdown;
};

static void ManualExplain_VBlank(QJL_TCB *, void *) {}

static void ManualExplain_LoadGraphics(ManualExplain *e) { LoadScreenGraphics(e->common, 6); }
static void ManualExplain_QueueScreen(ManualExplain *) { QJL_BGSysQueueScrLoad(BACK_LAYER); }

static void ManualExplain_CreateWindows(ManualExplain *e) {
  for (u32 i = 0; i < 3; i++) {
    e->windows[i] = MakeWindow(sManualExplainWindows[i]);
    e->pending[i] = 0;
  }
  e->queues[0] = Queue(e->common, 1);
  e->queues[1] = Queue(e->common, 1);
  // The page text has a queue apart from the title's. PrintPage clears this one on each turn, and
  // with a shared queue that would drop a title still being printed.
  e->queues[2] = Queue(e->common, 2);
}

static void ManualExplain_UpdateWindows(ManualExplain *e) {
  for (u32 i = 0; i < 3; i++) FlushPending(e->windows[i], &e->pending[i], e->queues[i]);
}

static void ManualExplain_PrintPage(ManualExplain *e, u16 page) {
  ManualCommon *c = e->common;
  // Cancels what is left of the previous page before the bitmap is cleared, so fast page turns do
  // not mix two texts.
  PrintQueue_Clear(e->queues[2]);
  if (BmpWin *w = e->windows[2]) {
    QJL_BitmapFill(BmpWin_GetBitmap(w), 0);
    QJL_StrBuf *s = Text(c, c->textMsg, e->param->pages[page].text);
    PrintQueue_PrintColor(e->queues[2], BmpWin_GetBitmap(w), 4, 6, s, c->font, PAGE_COLOUR);
    QJL_StrBufFree(s);
    e->pending[2] = 1;
  }
  ManualExplain_UpdateWindows(e);
  // The picture changes together with the text. The page index is used unchecked, so callers must
  // keep it within the page list.
  ManualCommon_LoadImage(c, e->param->pages[page].picture);
}

static void ManualExplain_FreeWindows(ManualExplain *e) {
  for (u32 i = 0; i < 3; i++) {
    e->pending[i] = 0;
    // The queue is emptied before the window goes, because its entries may still draw into that
    // window's bitmap. Windows 0 and 1 share a queue, so the second clear simply finds it empty.
    if (e->queues[i]) PrintQueue_Clear(e->queues[i]);
    if (e->windows[i]) BmpWin_ClearScreen(e->windows[i]), BmpWin_Free(e->windows[i]);
    e->windows[i] = nullptr;
  }
  QJL_BGSysQueueScrLoad(LIST_LAYER);
}

static void ManualExplain_FreeGraphics(ManualExplain *) {}

ManualExplain *ManualExplain_Create(ManualExplainParam *param, ManualCommon *c) {
  auto *e = (ManualExplain *)QJL_HeapAlloc(Heap(c), sizeof(ManualExplain), TRUE);
  std::memset(e, 0, sizeof(*e));
  e->param = param;
  e->common = c;
  param->result = 0;
  // Limits the caller's own parameter, so Main and the touch bar later work with the same count.
  if (param->pageCount > MANUAL_MAX_PAGES) param->pageCount = MANUAL_MAX_PAGES;
  e->page = 0;
  e->changed = 0;
  ManualExplain_LoadGraphics(e);
  ManualExplain_QueueScreen(e);
  ManualExplain_CreateWindows(e);
  if (BmpWin *w = e->windows[1]) {
    QJL_StrBuf *s = Text(c, c->textMsg, param->title);
    PrintQueue_PrintColor(e->queues[1], BmpWin_GetBitmap(w), 0, 1, s, c->font, BAR_COLOUR);
    QJL_StrBufFree(s);
    e->pending[1] = 1;
  }
  e->vblankTask = QJL_VBlankTCBAdd(ManualExplain_VBlank, e, 0);
  e->state = 0;
  e->countdown = COUNTDOWN_IDLE;
  // The mode has to be set before the page, because SetPage only stores its numbers in other modes
  // and would leave the arrows hidden.
  ManualTouchBar_SetMode(c->touchBar, MODE_EXPLAIN);
  ManualTouchBar_SetPage(c->touchBar, param->pageCount, 0);
  ManualExplain_PrintPage(e, 0);
  return e;
}

BOOL ManualExplain_Main(ManualExplain *e) {
  BOOL ret = FALSE;
  // The windows are released one frame after back is decided, and the owner is told a frame later,
  // through ret.
  if (Countdown(&e->countdown, &ret)) ManualExplain_FreeWindows(e);
  if (e->state != 1) ManualExplain_UpdateWindows(e);
  if (e->state == 0 || e->state == 2) {
    ManualTouchBar *bar = e->common->touchBar;
    ManualTouchBar_Main(bar);
    const u16 count = e->param->pageCount;
    if (e->state == 2) {
      const s32 id = ManualTouchBar_GetDecided(bar);
      if (id == MANUAL_ICON_BACK) {
        e->state = 1;
        e->countdown = 1;
      } else if (id == MANUAL_ARROW_PREV || id == MANUAL_ARROW_NEXT) {
        e->state = 0;
        // The page number and arrows are updated only now, when the arrow has finished animating.
        // Doing it at the touch could hide the pressed arrow in the middle of its animation on
        // reaching the first or last page.
        if (e->changed) ManualTouchBar_SetPage(bar, (u8)count, (u8)e->page);
        e->changed = 0;
      } else if (id != -1) {
        e->state = 0;
      }
    } else {
      const s32 id = ManualTouchBar_GetTouched(bar);
      if (id != -1) {
        e->state = 2;
        // The text and picture change at the touch itself, without waiting for the animation. Both
        // branches check the range, so a press at either end leaves the page and the changed flag
        // alone.
        if (id == MANUAL_ARROW_PREV && e->page > 0) {
          e->page--;
          e->changed = 1;
          ManualExplain_PrintPage(e, e->page);
        } else if (id == MANUAL_ARROW_NEXT && e->page + 1 < count) {
          e->page++;
          e->changed = 1;
          ManualExplain_PrintPage(e, e->page);
        }
      }
    }
  }
  return ret;
}

void ManualExplain_Free(ManualExplain *e) {
  if (!e) return;
  if (e->windows[0] || e->windows[1] || e->windows[2]) ManualExplain_FreeWindows(e);  // left before its countdown
  ManualExplain_FreeGraphics(e);
  // Puts the default picture back, since the last page's picture would otherwise stay up after the
  // screen closes.
  ManualCommon_LoadImage(e->common, (s16)ManualData_GetDefaultImage(e->common->data));
  if (e->vblankTask) QJL_TCBRemove(e->vblankTask);
  QJL_HeapFree(e);
}

} // namespace QZ_NS
