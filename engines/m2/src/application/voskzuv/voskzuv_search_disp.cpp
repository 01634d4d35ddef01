// The search screen's text windows, its 57 sprites (touch-bar and page
// buttons, scroll bar, loading bar, the marks of chosen items and the shape
// icons on both screens with their window twins), the main page's cursor
// and the five criterion lists.
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/blink_pal_anm.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_align.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/voskzuv_search.h"

namespace QZ_NS {

// One text window: x, y, width and height count 8-pixel tiles, as PrintItem's width sum shows. The
// index of a row in the table is the WIN_ number used throughout.
struct VoskzuvSearchWindowRow {
  u8 frame, x, y, width, height, palette;
};

QZ_MACHDATA static VoskzuvSearchWindowRow sVoskzuvSearchWindows[VOSKZUV_SEARCH_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_search_disp_sVoskzuvSearchWindows", sVoskzuvSearchWindows, "u8")
QZ_MACHDATA static VoskzuvActorTemplate sVoskzuvSearchActorTemplates[15];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_search_disp_sVoskzuvSearchActorTemplates", sVoskzuvSearchActorTemplates,
         "s16*2,u16,u8*2,u32*3,u16*2")
// The main screen's shape icons, then the sub screen's.
QZ_MACHDATA static VoskzuvActorTemplate sVoskzuvSearchShapeTemplates[2];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_search_disp_sVoskzuvSearchShapeTemplates", sVoskzuvSearchShapeTemplates,
         "s16*2,u16,u8*2,u32*3,u16*2")
QZ_MACHDATA static ClActSysSetup sVoskzuvSearchClActSetup;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_search_disp_sVoskzuvSearchClActSetup", sVoskzuvSearchClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA static CursorMoveData sVoskzuvSearchCursorData[11];
// SetCursorPalette uses the user bytes of the first seven entries as the screen rectangle to
// recolour, so for those entries the touch data and the highlight come from one table.
QZ_ASSET(QZ_GAME_CODE, "voskzuv_search_disp_sVoskzuvSearchCursorData", sVoskzuvSearchCursorData, "u8")
QZ_MACHDATA static u8 sVoskzuvSearchListTouch[11][4];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_search_disp_sVoskzuvSearchListTouch", sVoskzuvSearchListTouch, "u8")
QZ_MACHDATA static u8 sVoskzuvSearchShapeListTouch[6][4];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_search_disp_sVoskzuvSearchShapeListTouch", sVoskzuvSearchShapeListTouch, "u8")
// The five lists' settings (order, initial, type, colour, shape); the touch
// table, callbacks and work are set here.
QZ_MACHDATA static FrameListSetup sVoskzuvSearchListTemplates[5];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_search_disp_sVoskzuvSearchListTemplates", sVoskzuvSearchListTemplates,
         "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr")
QZ_MACHDATA static FrameListTouch sVoskzuvSearchFrameTouch[5][4];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_search_disp_sVoskzuvSearchFrameTouch", sVoskzuvSearchFrameTouch, "u8*4,s32")

namespace {

// The RES_ values split work->resources into slots 0 to 5 for characters, 6 to 11 for palettes and
// 12 upwards for cells. The ACT_ values are first indexes of groups: marks come in pairs (9 and
// 10, 11 and 12, 13 and 14) and icons in runs of 14 (15 to 28, 29 to 42, 43 to 56). Changing the
// number of shapes means moving the later bases too.
enum : u32 {
  ARC_GRAPHICS = 157,
  RES_CHARS = 0,
  RES_PLTT = 6,
  RES_CELLS = 12,
  ACT_KNOB = 0,
  ACT_RAIL = 1,
  ACT_BACK = 2,
  ACT_CLOSE = 3,
  ACT_SHORTCUT = 4,
  ACT_PAGE_DOWN = 5,
  ACT_PAGE_UP = 6,
  ACT_SHAPE = 7,
  ACT_LOADING = 8,
  ACT_MARK = 9,
  ACT_MARK_SUB = 11,
  ACT_MARK_TWIN = 13,
  ACT_ICON = 15,
  ACT_ICON_SUB = 29,
  ACT_ICON_TWIN = 43,
  MARK_X = 140,
  ICON_X = 204,
  KNOB_X = 252,
  ROW = 24,
  SHAPE_ROW = 40,
  WIN_HEADING = 0,
  WIN_INFO = 1,
  WIN_CAPTION = 2,
  WIN_ORDER = 7,
  WIN_INITIAL = 8,
  WIN_TYPE = 9,
  WIN_COLOR = 10,
  WIN_START = 11,
  WIN_PAGE_CAPTION = 12,
  WIN_PAGE_VALUE = 13,
  WIN_PAGE_TYPE2 = 14,
  WIN_MESSAGE = 15,
  PAL_PLAIN = 1,
  PAL_CURSOR = 3,
  CURSOR_AREAS = 7,
  POS_SEARCH = 5,
  POS_RESET = 6,
  POS_SHORTCUT = 7,
};
enum : u16 { COLOUR_TEXT = 0x3C40, COLOUR_INFO = 0x440, COLOUR_MESSAGE = 0x446, COLOUR_ROW = 0x39E0 };
// Several entries are bases to which a value is added, so the messages behind them must stay
// consecutive: captions 12 to 16, initials from 51, colours 96 to 105. The texts for "nothing
// chosen" have numbers of their own.
enum : u32 {
  MSG_MAIN_INFO = 1,
  MSG_NOT_FOUND_TEXT = 10,
  MSG_SEARCHING = 11,
  MSG_FOUND = 9,
  MSG_NOT_FOUND = 10,
  MSG_CAPTION = 12,
  MSG_REGIONAL = 17,
  MSG_NATIONAL = 18,
  MSG_START = 20,
  MSG_ORDER = 25,
  MSG_NO_TYPE = 48,
  MSG_TYPE_SEPARATOR = 49,
  MSG_INITIAL = 51,
  MSG_NO_INITIAL = 95,
  MSG_COLOR = 96,
  MSG_NO_COLOR = 106,
};
constexpr HeapID kHeap = (HeapID)VOSKZUV_SEARCH_HEAP;

VoskzuvSearchCriteria *Criteria(VoskzuvSearchWork *w) { return w->param->criteria; }
// One sentinel value stands for "not chosen" in the criteria, so test with this before using a
// value as an index or message offset.
bool Set(u8 v) { return v != VOSKZUV_SEARCH_NOT_SET; }
// Null covers both an index past the end and a sprite that could not be created. The setters below
// test for it, so a missing sprite is skipped without stopping the screen.
ClActor *Actor(VoskzuvSearchWork *w, u32 a) { return a < VOSKZUV_SEARCH_ACTORS ? w->actors[a] : nullptr; }
// A table row that gave no window yields null here, and the print and map helpers then do nothing
// for it.
PrintWindow *Win(VoskzuvSearchWork *w, u32 i) {
  return i < VOSKZUV_SEARCH_WINDOWS && w->windows[i].window ? &w->windows[i] : nullptr;
}

// The caller owns the returned string and must free it; null comes back when no message data is
// loaded.
QJL_StrBuf *LoadMsg(VoskzuvSearchWork *w, u32 msg) { return w->msg ? QJL_MsgDataLoadStrbufNew(w->msg, msg) : nullptr; }

s32 TextWidth(VoskzuvSearchWork *w, const QJL_StrBuf *s) { return w->font && s ? (s32)QJL_FontGetBlockWidth(s, w->font, 0) : 0; }

// Text is only queued here. The pending flag tells VoskzuvSearchBmp_Update to send the window's
// pixels once the queue has finished with its bitmap.
void PrintStr(VoskzuvSearchWork *w, u32 window, const QJL_StrBuf *s, s32 x, s32 y, u16 colour, u32 align) {
  PrintWindow *pw = Win(w, window);
  if (!pw || !s || !w->font || !w->printQueue) return;
  PrintStrAligned(pw, w->printQueue, x, y, s, w->font, colour, align);
  pw->pending = TRUE;
}

// The temporary string belongs to this function and is freed after queueing; a null one prints
// nothing.
void Print(VoskzuvSearchWork *w, u32 window, u32 msg, s32 x, s32 y, u16 colour, u32 align) {
  QJL_StrBuf *s = LoadMsg(w, msg);
  PrintStr(w, window, s, x, y, colour, align);
  if (s) QJL_StrBufFree(s);
}

// Only the bitmap in memory changes. The pending flag is not set, so a clear with no print after
// it needs its own character flush, as in ClearInfo.
void Clear(VoskzuvSearchWork *w, u32 window, u8 colour = 0) {
  if (PrintWindow *pw = Win(w, window)) QJL_BitmapFill(BmpWin_GetBitmap(pw->window), colour);
}

// Puts the window's tiles into its background's map and queues the map for loading. Pixels travel
// separately, through the pending flag.
void PutWindow(VoskzuvSearchWork *w, u32 window) {
  PrintWindow *pw = Win(w, window);
  if (!pw) return;
  BmpWin_FlushMap(pw->window);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(pw->window));
}

// The clear has to come before the print, or the new text would be drawn over the old.
void Reprint(VoskzuvSearchWork *w, u32 window, u32 msg, s32 x, s32 y, u16 colour, u32 align) {
  Clear(w, window);
  Print(w, window, msg, x, y, colour, align);
  PutWindow(w, window);
}

// Order has no "not chosen" case, so the value is added directly: order 2 gives message 27.
u32 OrderMsg(VoskzuvSearchWork *w) { return MSG_ORDER + Criteria(w)->order; }
// Initial 3 gives message 54; with nothing chosen it is 95, outside the run of letters.
u32 InitialMsg(VoskzuvSearchWork *w) {
  const u8 v = Criteria(w)->initial;
  return Set(v) ? MSG_INITIAL + v : MSG_NO_INITIAL;
}
u32 ColorMsg(VoskzuvSearchWork *w) {
  const u8 v = Criteria(w)->colour;
  return Set(v) ? MSG_COLOR + v : MSG_NO_COLOR;
}
// Type messages come from a lookup rather than a base plus an offset, since the main module
// decides the numbering.
u32 TypeMsg(VoskzuvSearchWork *w, u8 type) { return Set(type) ? VoskzuvSearchMain_GetTypeMsg(w, type) : MSG_NO_TYPE; }

// Two types stand either side of the separator centred on x 66.
void PrintTypes(VoskzuvSearchWork *w) {
  const VoskzuvSearchCriteria *c = Criteria(w);
  Clear(w, WIN_TYPE);
  const bool one = Set(c->type1), two = Set(c->type2);
  if (one && two) {
    QJL_StrBuf *sep = LoadMsg(w, MSG_TYPE_SEPARATOR);
    // Half the width is rounded down, so the right-hand text starts at 66 - half plus the full
    // width instead of 66 + half. With a separator 9 wide, half is 4: the first type ends at 62
    // and the second starts at 71, leaving exactly 9.
    const s32 half = TextWidth(w, sep) / 2;
    PrintStr(w, WIN_TYPE, sep, 66, 4, COLOUR_TEXT, ALIGN_CENTRE);
    Print(w, WIN_TYPE, TypeMsg(w, c->type1), 66 - half, 4, COLOUR_TEXT, ALIGN_RIGHT);
    Print(w, WIN_TYPE, TypeMsg(w, c->type2), 66 - half + TextWidth(w, sep), 4, COLOUR_TEXT, ALIGN_LEFT);
    if (sep) QJL_StrBufFree(sep);
  } else {
    // Reached with one type or none. If only type2 is set it is printed alone in the centre; if
    // neither is set, type2 holds the sentinel and TypeMsg turns it into the "no type" text.
    Print(w, WIN_TYPE, TypeMsg(w, one ? c->type1 : c->type2), 64, 4, COLOUR_TEXT, ALIGN_CENTRE);
  }
  PutWindow(w, WIN_TYPE);
}

void PutInfoLine(VoskzuvSearchWork *w, u32 msg) { Reprint(w, WIN_INFO, msg, 0, 4, COLOUR_INFO, ALIGN_LEFT); }

// The part the five criterion pages share: heading, help line and caption. The heading was printed
// once at start-up, so only its map is put back.
void PutPage(VoskzuvSearchWork *w, u32 info, u32 caption) {
  PutWindow(w, WIN_HEADING);
  PutInfoLine(w, info);
  Reprint(w, WIN_PAGE_CAPTION, caption, 40, 0, COLOUR_TEXT, ALIGN_CENTRE);
}

// Fills with colour 6 where Reprint would clear to 0, which is why it repeats Reprint's steps
// instead of calling it.
void PutMessage(VoskzuvSearchWork *w, u32 msg) {
  Clear(w, WIN_MESSAGE, 6);
  Print(w, WIN_MESSAGE, msg, 120, 0, COLOUR_MESSAGE, ALIGN_CENTRE);
  PutWindow(w, WIN_MESSAGE);
}

}  // namespace

// ---------------------------------------------------------------- text windows

void VoskzuvSearchBmp_Init(VoskzuvSearchWork *work) {
  // The allocator must exist before the first window is created, and Exit frees it only after the
  // last window has gone.
  BmpWin_InitAllocator(kHeap);
  for (u32 i = 0; i < VOSKZUV_SEARCH_WINDOWS; i++) {
    const VoskzuvSearchWindowRow &r = sVoskzuvSearchWindows[i];
    // A row with no width or height, or with a frame number of 8 or more, gets no window. Its slot
    // stays null and Win filters it out later.
    BmpWin *b = r.width && r.height && r.frame < 8
                    ? BmpWin_CreateDynamic(r.frame, r.x, r.y, r.width, r.height, r.palette, 0)
                    : nullptr;
    work->windows[i].window = b;
    work->windows[i].pending = FALSE;
    if (b) QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
  }
  // Text that does not change while the screen runs is printed once here. The maps are not put up
  // yet; that waits for PutMain or PutPage.
  Print(work, WIN_HEADING, Criteria(work)->scope == 0 ? MSG_NATIONAL : MSG_REGIONAL, 0, 4, COLOUR_TEXT, ALIGN_LEFT);
  // Window and message advance together: window 2 gets message 12, and window 6 gets message 16.
  for (u32 i = 0; i < 5; i++) Print(work, WIN_CAPTION + i, MSG_CAPTION + i, 40, 4, COLOUR_TEXT, ALIGN_CENTRE);
  Print(work, WIN_START, MSG_START, 40, 4, COLOUR_TEXT, ALIGN_CENTRE);
}

// Pointers are cleared as the windows go, so Win returns null for them afterwards.
void VoskzuvSearchBmp_Exit(VoskzuvSearchWork *work) {
  for (PrintWindow &p : work->windows) {
    if (p.window) BmpWin_Free(p.window);
    p.window = nullptr;
  }
  BmpWin_FreeAllocator();
}

// Meant to be called repeatedly while the screen is up: it advances the print queue, and text
// queued by PrintStr does not reach the screen without it.
void VoskzuvSearchBmp_Update(VoskzuvSearchWork *work) {
  if (!work->printQueue) return;
  PrintQueue_Main(work->printQueue);
  // A window is sent only when the queue has nothing left for its bitmap, so half-printed text is
  // not shown.
  for (PrintWindow &p : work->windows)
    if (p.window && p.pending && !PrintQueue_IsBitmapPending(work->printQueue, BmpWin_GetBitmap(p.window)))
      PrintWindow_Flush(&p, work->printQueue);
}

void VoskzuvSearchBmp_PutMain(VoskzuvSearchWork *work) {
  // These windows hold the fixed text from Init and need only their maps. The value windows below
  // are reprinted because a criterion may have changed on another page.
  for (u32 i : {0u, 2u, 3u, 4u, 5u, 6u, 11u}) PutWindow(work, i);
  VoskzuvSearchBmp_PutInfo(work);
  Reprint(work, WIN_ORDER, OrderMsg(work), 40, 4, COLOUR_TEXT, ALIGN_CENTRE);
  Reprint(work, WIN_INITIAL, InitialMsg(work), 8, 4, COLOUR_TEXT, ALIGN_CENTRE);
  PrintTypes(work);
  Reprint(work, WIN_COLOR, ColorMsg(work), 40, 4, COLOUR_TEXT, ALIGN_CENTRE);
}

void VoskzuvSearchBmp_PutInfo(VoskzuvSearchWork *work) { PutInfoLine(work, MSG_MAIN_INFO); }

// Nothing is printed after this clear, so Update would not send the empty bitmap. The characters
// are therefore flushed by hand before the map.
void VoskzuvSearchBmp_ClearInfo(VoskzuvSearchWork *work) {
  Clear(work, WIN_INFO);
  if (PrintWindow *pw = Win(work, WIN_INFO)) BmpWin_FlushChar(pw->window);
  PutWindow(work, WIN_INFO);
}

// Each page has a full draw and, for the text pages, a separate value draw, so a new choice can
// refresh the value without redrawing heading, help line and caption.
void VoskzuvSearchBmp_PutOrder(VoskzuvSearchWork *work) {
  PutPage(work, 4, MSG_CAPTION);
  VoskzuvSearchBmp_PutOrderValue(work);
}
void VoskzuvSearchBmp_PutOrderValue(VoskzuvSearchWork *work) {
  Reprint(work, WIN_PAGE_VALUE, OrderMsg(work), 48, 0, COLOUR_TEXT, ALIGN_CENTRE);
}
void VoskzuvSearchBmp_PutInitial(VoskzuvSearchWork *work) {
  PutPage(work, 5, MSG_CAPTION + 1);
  VoskzuvSearchBmp_PutInitialValue(work);
}
void VoskzuvSearchBmp_PutInitialValue(VoskzuvSearchWork *work) {
  Reprint(work, WIN_PAGE_VALUE, InitialMsg(work), 48, 0, COLOUR_TEXT, ALIGN_CENTRE);
}
void VoskzuvSearchBmp_PutType(VoskzuvSearchWork *work) {
  PutPage(work, 6, MSG_CAPTION + 2);
  VoskzuvSearchBmp_PutTypeValue(work);
}
// Both type windows are redrawn together, so removing one type also shows its "no type" text.
void VoskzuvSearchBmp_PutTypeValue(VoskzuvSearchWork *work) {
  Reprint(work, WIN_PAGE_VALUE, TypeMsg(work, Criteria(work)->type1), 48, 0, COLOUR_TEXT, ALIGN_CENTRE);
  Reprint(work, WIN_PAGE_TYPE2, TypeMsg(work, Criteria(work)->type2), 48, 0, COLOUR_TEXT, ALIGN_CENTRE);
}
// The help message is 8 here and 7 on the shape page, so these numbers do not follow the order of
// the captions.
void VoskzuvSearchBmp_PutColor(VoskzuvSearchWork *work) {
  PutPage(work, 8, MSG_CAPTION + 3);
  VoskzuvSearchBmp_PutColorValue(work);
}
void VoskzuvSearchBmp_PutColorValue(VoskzuvSearchWork *work) {
  Reprint(work, WIN_PAGE_VALUE, ColorMsg(work), 48, 0, COLOUR_TEXT, ALIGN_CENTRE);
}
// The shape page's value is the icon, actor 7.
void VoskzuvSearchBmp_PutShape(VoskzuvSearchWork *work) { PutPage(work, 7, MSG_CAPTION + 4); }

// Row text goes into the list's own print queue, not the one Update drains, and so the pending
// flag is left alone. Without a list or a string nothing is printed.
void VoskzuvSearchBmp_PrintItem(VoskzuvSearchWork *work, PrintWindow *window, const QJL_StrBuf *text) {
  if (!window || !window->window || !text || !work->font || !work->list) return;
  // Width in tiles times 8 gives pixels, and half of that is the centre: a window 20 tiles wide
  // centres its text on x 80.
  const s32 x = BmpWin_GetSizeX(window->window) * 8 / 2;
  PrintStrAligned(window, FrameList_GetPrintQueue(work->list), x, 4, text, work->font, COLOUR_ROW, ALIGN_CENTRE);
}

// For rows without text: no print will send the window's characters, so they are sent directly.
void VoskzuvSearchBmp_FlushItem(VoskzuvSearchWork *, PrintWindow *window) {
  if (window && window->window) BmpWin_FlushChar(window->window);
}

void VoskzuvSearchBmp_PutSearching(VoskzuvSearchWork *work) { PutMessage(work, MSG_SEARCHING); }
void VoskzuvSearchBmp_PutFound(VoskzuvSearchWork *work) { PutMessage(work, MSG_FOUND); }
void VoskzuvSearchBmp_PutNotFound(VoskzuvSearchWork *work) { PutMessage(work, MSG_NOT_FOUND); }
// Only the map is restored; the text has been in the bitmap since Init.
void VoskzuvSearchBmp_PutStart(VoskzuvSearchWork *work) { PutWindow(work, WIN_START); }

// ---------------------------------------------------------------- actors

void VoskzuvSearchObj_SetAnmSeq(VoskzuvSearchWork *work, u32 actor, u32 seq) {
  // Shows a still pose: the sequence is chosen and set to its first frame. Automatic animation is
  // left as it was, so an actor started with SetAnm keeps that mode.
  if (ClActor *a = Actor(work, actor)) {
    ClActor_SetSequence(a, (u16)seq);
    ClActor_SetAnimFrame(a, 0);
  }
}

// Unlike SetAnmSeq this restarts the sequence and lets it run by itself. IsAnmPlaying tells when
// it has finished.
void VoskzuvSearchObj_SetAnm(VoskzuvSearchWork *work, u32 actor, u32 seq) {
  if (ClActor *a = Actor(work, actor)) {
    ClActor_SetSequence(a, (u16)seq);
    ClActor_RestartAnim(a);
    ClActor_StartAnim(a);
    ClActor_SetAutoAnim(a, TRUE);
  }
}

// A missing actor answers 0, which cannot be told from sequence 0.
u32 VoskzuvSearchObj_GetAnm(VoskzuvSearchWork *work, u32 actor) {
  ClActor *a = Actor(work, actor);
  return a ? ClActor_GetSequence(a) : 0;
}

BOOL VoskzuvSearchObj_IsAnmPlaying(VoskzuvSearchWork *work, u32 actor) {
  ClActor *a = Actor(work, actor);
  return a && ClActor_IsAnimActive(a);
}

void VoskzuvSearchObj_SetVisible(VoskzuvSearchWork *work, u32 actor, BOOL on) {
  if (ClActor *a = Actor(work, actor)) ClActor_SetVisible(a, on);
}

BOOL VoskzuvSearchObj_IsVisible(VoskzuvSearchWork *work, u32 actor) {
  ClActor *a = Actor(work, actor);
  return a && ClActor_IsVisible(a);
}

void VoskzuvSearchObj_SetBlend(VoskzuvSearchWork *work, u32 actor, BOOL on) {
  if (ClActor *a = Actor(work, actor)) ClActor_SetObjMode(a, on ? GX_OAM_MODE_XLU : GX_OAM_MODE_NORMAL);
}

// Surface is 0 for the main screen and 1 for the sub screen in the calls made here. Use the same
// value for reading and writing a position, since the coordinates are relative to that surface.
void VoskzuvSearchObj_SetPos(VoskzuvSearchWork *work, u32 actor, s16 x, s16 y, u16 surface) {
  if (ClActor *a = Actor(work, actor)) ClActor_SetSurfacePos(a, x, y, surface);
}

// The outputs are zeroed first, so callers get 0, 0 rather than stray values when the actor is
// missing.
void VoskzuvSearchObj_GetPos(VoskzuvSearchWork *work, u32 actor, s16 *x, s16 *y, u16 surface) {
  *x = *y = 0;
  if (ClActor *a = Actor(work, actor)) ClActor_GetSurfacePos(a, x, y, surface);
}

void VoskzuvSearchObj_SetBGPriority(VoskzuvSearchWork *work, u32 actor, u32 priority) {
  if (ClActor *a = Actor(work, actor)) ClActor_SetBgPriority(a, priority);
}

static ClActor *FromTemplate(VoskzuvSearchWork *w, const VoskzuvActorTemplate &t, u16 seq, bool useSeq) {
  // The template's three numbers count within their own resource group, not across the whole
  // table. Each is checked against its group's size, or it would pick up a resource of another
  // kind.
  if (t.chars >= RES_PLTT || t.palette >= RES_CELLS - RES_PLTT || t.cells >= (u32)VOSKZUV_SEARCH_RESOURCES - (u32)RES_CELLS)
    return nullptr;
  // The group base is added to find the slot: palette 3 is read from slot 9. A negative slot means
  // the resource was not loaded, and the actor is then not created.
  const s32 c = w->resources[RES_CHARS + t.chars], p = w->resources[RES_PLTT + t.palette],
            e = w->resources[RES_CELLS + t.cells];
  if (c < 0 || p < 0 || e < 0 || !w->actorUnit) return nullptr;
  // Works on a copy because the shape templates are used once per shape. Writing the resource
  // handles into the table would break the range check and the lookup on the next use.
  VoskzuvActorTemplate r = t;
  r.chars = (u32)c, r.palette = (u32)p, r.cells = (u32)e;
  if (useSeq) r.sequence = seq;
  ClActor *a = VoskzuvCommon_CreateActor(w->actorUnit, &r, kHeap);
  // Sprites start as still poses; SetAnm turns automatic animation on for those that need to move.
  if (a) ClActor_SetAutoAnim(a, FALSE);
  return a;
}

static void LoadResources(VoskzuvSearchWork *w) {
  // Every slot is marked empty before loading. If an archive cannot be opened its slots stay at
  // -1, which FromTemplate refuses and Exit skips.
  for (s32 &r : w->resources) r = -1;
  s32 *chars = w->resources + RES_CHARS, *pltt = w->resources + RES_PLTT, *cells = w->resources + RES_CELLS;
  // Slot 0 of each group comes from the shared touch-bar graphics; the other slots come from this
  // screen's own archive. Each archive handle is closed as soon as its files are loaded.
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), kHeap)) {
    chars[0] = ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN, kHeap);
    pltt[0] = ClActSys_LoadPltt(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN, 5 * 32, kHeap);
    cells[0] = ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(2), AppMenuCommon_GetTouchBarAnimFile(2),
                                      kHeap);
    QJL_ArcToolFree(ui);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kHeap)) {
    // Files 80 and 84 are loaded twice because the two screens have separate sprite memory. The
    // slot a template names therefore also decides which screen's copy it uses.
    chars[1] = ClActSys_LoadChars(arc, 80, FALSE, CLACT_VRAM_MAIN, kHeap);
    chars[2] = ClActSys_LoadChars(arc, 80, FALSE, CLACT_VRAM_SUB, kHeap);
    chars[3] = ClActSys_LoadChars(arc, 84, FALSE, CLACT_VRAM_MAIN, kHeap);
    chars[4] = ClActSys_LoadChars(arc, 84, FALSE, CLACT_VRAM_SUB, kHeap);
    chars[5] = ClActSys_LoadChars(arc, 79, FALSE, CLACT_VRAM_MAIN, kHeap);
    // The main screen's palettes start at bytes 0, 96, 128 and 160 (the last for the touch bar),
    // and the sub screen's at 0 and 96. Each must fit below the next start on its screen, or the
    // later load overwrites it.
    pltt[1] = ClActSys_LoadPltt(arc, 77, CLACT_VRAM_MAIN, 0, kHeap);
    pltt[2] = ClActSys_LoadPltt(arc, 77, CLACT_VRAM_SUB, 0, kHeap);
    pltt[3] = ClActSys_LoadPltt(arc, 78, CLACT_VRAM_MAIN, 4 * 32, kHeap);
    pltt[4] = ClActSys_LoadPltt(arc, 78, CLACT_VRAM_SUB, 3 * 32, kHeap);
    pltt[5] = ClActSys_LoadPltt(arc, 74, CLACT_VRAM_MAIN, 3 * 32, kHeap);
    cells[1] = ClActSys_LoadCellAnims(arc, 86, 102, kHeap);
    cells[2] = ClActSys_LoadCellAnims(arc, 87, 103, kHeap);
    cells[3] = ClActSys_LoadCellAnims(arc, 85, 101, kHeap);
    QJL_ArcToolFree(arc);
  }
}

void VoskzuvSearchObj_Init(VoskzuvSearchWork *work) {
  // The order matters: the actor system first, then the unit, then the resources, and the actors
  // last, since FromTemplate needs both the unit and the loaded handles. VoskzuvSearchObj_Exit
  // undoes this in reverse.
  ClActSys_Create(&sVoskzuvSearchClActSetup, &VoskzuvSearchMain_GetVRAMConfig()->banks, kHeap);
  work->actorUnit = ClActUnit_Create(VOSKZUV_SEARCH_ACTORS, 0, kHeap);
  if (work->actorUnit) ClActUnit_UseSystemRenderer(work->actorUnit);
  LoadResources(work);
  for (u32 i = 0; i < 15; i++) work->actors[i] = FromTemplate(work, sVoskzuvSearchActorTemplates[i], 0, false);
  // A shortcut that is already registered is shown with sequence 7 from the start, in place of the
  // template's own sequence.
  if (GameData_IsShortcutRegistered(work->param->gameData, VOSKZUV_SEARCH_SHORTCUT))
    VoskzuvSearchObj_SetAnmSeq(work, ACT_SHORTCUT, 7);
  // The scroll bar and page buttons belong to the list pages, so they start hidden; the next loop
  // does the same for actors 7 to 14.
  for (u32 a : {0u, 1u, 5u, 6u}) VoskzuvSearchObj_SetVisible(work, a, FALSE);
  for (u32 a = ACT_SHAPE; a < ACT_ICON; a++) VoskzuvSearchObj_SetVisible(work, a, FALSE);
  // Actors 13 and 14 become object-window sprites, which are not drawn themselves but mark out an
  // area of the screen. They share positions with the blended marks 11 and 12, so the window
  // settings apply just where those marks are.
  for (u32 a : {13u, 14u})
    if (ClActor *x = Actor(work, a)) ClActor_SetObjMode(x, GX_OAM_MODE_OBJWND);
  VoskzuvSearchObj_SetBlend(work, 11, TRUE);
  VoskzuvSearchObj_SetBlend(work, 12, TRUE);
  // One still sprite per shape and role, with the shape number as its sequence. Shape 3 is
  // therefore actor 18 on the main screen, 32 on the sub screen and 46 as the window twin.
  for (u32 i = 0; i < VOSKZUV_SEARCH_SHAPE_ROWS; i++) {
    work->actors[ACT_ICON + i] = FromTemplate(work, sVoskzuvSearchShapeTemplates[0], (u16)i, true);
    work->actors[ACT_ICON_SUB + i] = FromTemplate(work, sVoskzuvSearchShapeTemplates[1], (u16)i, true);
    // The twin is built from the sub screen's template, so its outline matches the icon it lies
    // over.
    work->actors[ACT_ICON_TWIN + i] = FromTemplate(work, sVoskzuvSearchShapeTemplates[1], (u16)i, true);
    VoskzuvSearchObj_SetBlend(work, ACT_ICON_SUB + i, TRUE);
    if (ClActor *x = Actor(work, ACT_ICON_TWIN + i)) ClActor_SetObjMode(x, GX_OAM_MODE_OBJWND);
    for (u32 a : {ACT_ICON + i, ACT_ICON_SUB + i, ACT_ICON_TWIN + i}) VoskzuvSearchObj_SetVisible(work, a, FALSE);
  }
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

// Actors go before their unit, and the resources they draw from are freed only after both. The
// system is deleted last.
void VoskzuvSearchObj_Exit(VoskzuvSearchWork *work) {
  for (ClActor *&a : work->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  if (work->actorUnit) ClActUnit_Delete(work->actorUnit);
  work->actorUnit = nullptr;
  for (u32 s = 0; s < VOSKZUV_SEARCH_RESOURCES; s++) {
    s32 &r = work->resources[s];
    if (r < 0) continue;
    // The slot number alone tells which free function is right, so the RES_ ranges must match
    // those used when loading.
    if (s < RES_PLTT) ClActSys_FreeChars((u32)r);
    else if (s < RES_CELLS) ClActSys_FreePltt((u32)r);
    else ClActSys_FreeCellAnims((u32)r);
    r = -1;
  }
  ClActSys_Delete();
}

// Actors on automatic animation are left alone; the rest have their animation value set to 4096
// before each draw.
void VoskzuvSearchObj_Update(VoskzuvSearchWork *work) {
  for (ClActor *a : work->actors)
    if (a && !ClActor_IsAutoAnim(a)) ClActor_SetAnimSpeed(a, 4096);
  ClActSys_Draw();
}

// ---------------------------------------------------------------- page sprites

static void ListSprites(VoskzuvSearchWork *w) {
  // The common setup for pages with a scrolling list: close and shortcut make way for the page
  // buttons and the scroll bar.
  VoskzuvSearchObj_SetVisible(w, ACT_CLOSE, FALSE);
  VoskzuvSearchObj_SetVisible(w, ACT_SHORTCUT, FALSE);
  for (u32 a : {(u32)ACT_BACK, (u32)ACT_PAGE_DOWN, (u32)ACT_PAGE_UP, (u32)ACT_KNOB, (u32)ACT_RAIL})
    VoskzuvSearchObj_SetVisible(w, a, TRUE);
  // A new list starts at scroll 0, so the knob goes to 12, the top of the range UpdateScrollBar
  // allows.
  VoskzuvSearchObj_SetPos(w, ACT_KNOB, KNOB_X, 12, 0);
}

// One sprite serves both the main page and the shape page, so each page passes its own position.
// An unset or out-of-range shape hides it.
static void ShowShape(VoskzuvSearchWork *w, s16 x, s16 y) {
  const u8 shape = Criteria(w)->shape;
  if (!Set(shape) || shape >= VOSKZUV_SEARCH_SHAPE_ROWS) {
    VoskzuvSearchObj_SetVisible(w, ACT_SHAPE, FALSE);
    return;
  }
  VoskzuvSearchObj_SetAnmSeq(w, ACT_SHAPE, shape);
  VoskzuvSearchObj_SetPos(w, ACT_SHAPE, x, y, 0);
  VoskzuvSearchObj_SetVisible(w, ACT_SHAPE, TRUE);
}

void VoskzuvSearchObj_SetMain(VoskzuvSearchWork *work) {
  VoskzuvSearchObj_SetVisible(work, ACT_PAGE_DOWN, FALSE);
  VoskzuvSearchObj_SetVisible(work, ACT_PAGE_UP, FALSE);
  for (u32 a : {(u32)ACT_BACK, (u32)ACT_CLOSE, (u32)ACT_SHORTCUT}) VoskzuvSearchObj_SetVisible(work, a, TRUE);
  // With no shape chosen, actor 7 is not touched here. It relies on HideList having hidden it when
  // the list page was left.
  if (Set(Criteria(work)->shape)) ShowShape(work, 192, 116);
}

// The order page leaves the scroll bar and page buttons as they are, and its scroll callback is
// empty too.
void VoskzuvSearchObj_SetOrder(VoskzuvSearchWork *work) {
  VoskzuvSearchObj_SetVisible(work, ACT_CLOSE, FALSE);
  VoskzuvSearchObj_SetVisible(work, ACT_SHORTCUT, FALSE);
  VoskzuvSearchObj_SetVisible(work, ACT_BACK, TRUE);
}

void VoskzuvSearchObj_SetInitial(VoskzuvSearchWork *work) { ListSprites(work); }
void VoskzuvSearchObj_SetType(VoskzuvSearchWork *work) { ListSprites(work); }
void VoskzuvSearchObj_SetColor(VoskzuvSearchWork *work) { ListSprites(work); }

void VoskzuvSearchObj_SetShape(VoskzuvSearchWork *work) {
  ListSprites(work);
  VoskzuvSearchObj_PutShape(work);
}

void VoskzuvSearchObj_PutShape(VoskzuvSearchWork *work) { ShowShape(work, 64, 104); }

// The second loop runs from the marks to the last icon twin. Actor 8, the loading bar, lies
// between the two groups and is left alone.
void VoskzuvSearchObj_HideList(VoskzuvSearchWork *work) {
  for (u32 a : {(u32)ACT_KNOB, (u32)ACT_RAIL, (u32)ACT_SHAPE}) VoskzuvSearchObj_SetVisible(work, a, FALSE);
  for (u32 a = ACT_MARK; a < VOSKZUV_SEARCH_ACTORS; a++) VoskzuvSearchObj_SetVisible(work, a, FALSE);
}

// ---------------------------------------------------------------- page buttons and scroll bar

void VoskzuvSearchObj_SetPageButtons(VoskzuvSearchWork *work, BOOL fromScroll) {
  if (!work->list) return;
  // The cursor counts rows within the shown page and the scroll is the first item shown, so both
  // must be 0 to be at the very top.
  const u32 c = FrameList_GetCursor(work->list), s = FrameList_GetScroll(work->list);
  // During scrolling, a page-up button on sequence 12 is kept, so its animation is not cut off at
  // each step; page-down does the same with 13. Otherwise 4 shows that moving up is possible, and
  // 18 that it is not.
  if (!(fromScroll && VoskzuvSearchObj_GetAnm(work, ACT_PAGE_UP) == 12))
    VoskzuvSearchObj_SetAnmSeq(work, ACT_PAGE_UP, s != 0 || c != 0 ? 4 : 18);
  // Moving down is possible while the list can scroll or the cursor is above the last shown row.
  // With 8 shown rows, cursor 7 and no scrolling left, 7 + 1 equals 8 and the button gets 19.
  if (!(fromScroll && VoskzuvSearchObj_GetAnm(work, ACT_PAGE_DOWN) == 13))
    VoskzuvSearchObj_SetAnmSeq(work, ACT_PAGE_DOWN,
                               FrameList_CanScrollDown(work->list) || c + 1 != work->shownRows ? 5 : 19);
}

void VoskzuvSearchObj_UpdateScrollBar(VoskzuvSearchWork *work) {
  // The knob's own position is the input: it is read back, limited by the list and written again.
  // Its x is put back to the fixed value each time.
  if (!work->list || !Actor(work, ACT_KNOB)) return;
  s16 x, y;
  VoskzuvSearchObj_GetPos(work, ACT_KNOB, &x, &y, 0);
  // The list takes an unsigned position, so a negative y is raised to 0 first; otherwise it would
  // become a huge number. The result is then held between 12 and 156.
  s32 bar = (s32)FrameList_ClampBarPos(work->list, (u32)(y < 0 ? 0 : y));
  bar = bar < 12 ? 12 : bar > 156 ? 156 : bar;
  VoskzuvSearchObj_SetPos(work, ACT_KNOB, KNOB_X, (s16)bar, 0);
}

// ---------------------------------------------------------------- marks

void VoskzuvSearchObj_HideMarks(VoskzuvSearchWork *work) {
  // Covers actors 9 to 14 only; the shape icons keep their state.
  for (u32 a = ACT_MARK; a < ACT_ICON; a++) VoskzuvSearchObj_SetVisible(work, a, FALSE);
}

// A mark on the sub screen stands with its window twin.
static void PlaceSub(VoskzuvSearchWork *w, u32 actor, u32 twin, s16 x, s16 y) {
  // Both sprites get the same position and are shown together, so the window area and the blended
  // sprite stay lined up.
  for (u32 a : {actor, twin}) {
    VoskzuvSearchObj_SetPos(w, a, x, y, 1);
    VoskzuvSearchObj_SetVisible(w, a, TRUE);
  }
}

static void PlaceMain(VoskzuvSearchWork *w, u32 actor, s16 x, s16 y) {
  VoskzuvSearchObj_SetPos(w, actor, x, y, 0);
  VoskzuvSearchObj_SetVisible(w, actor, TRUE);
}

// Takes the top of the row; adding 12 gives the middle of a row 24 high. A mark above 1 is refused
// because 9 + 2 would already be a sub-screen mark.
void VoskzuvSearchObj_PutMark(VoskzuvSearchWork *work, u32 mark, s32 y, BOOL onMain) {
  if (mark > 1) return;
  if (onMain) PlaceMain(work, ACT_MARK + mark, MARK_X, (s16)(y + 12));
  else PlaceSub(work, ACT_MARK_SUB + mark, ACT_MARK_TWIN + mark, MARK_X, (s16)(y + 12));
}

// For a row counted from the top of the main screen: row 3 puts the mark at y 84. The sub-screen
// pair is hidden, so mark 0 does not appear twice.
void VoskzuvSearchObj_PutRowMark(VoskzuvSearchWork *work, u32 row, BOOL show) {
  VoskzuvSearchObj_SetVisible(work, ACT_MARK, show);
  VoskzuvSearchObj_SetVisible(work, ACT_MARK_SUB, FALSE);
  VoskzuvSearchObj_SetVisible(work, ACT_MARK_TWIN, FALSE);
  if (show) VoskzuvSearchObj_SetPos(work, ACT_MARK, MARK_X, (s16)(row * ROW + 12), 0);
}

void VoskzuvSearchObj_PutTypeMarks(VoskzuvSearchWork *work, u32 type1, u32 type2) {
  VoskzuvSearchObj_HideMarks(work);
  // Without a list the scroll counts as 0, so items are placed from the top of the main screen.
  const s32 s = work->list ? (s32)FrameList_GetScroll(work->list) : 0;
  const u32 types[2] = {type1, type2};
  for (u32 m = 0; m < 2; m++) {
    if (types[m] == VOSKZUV_SEARCH_NOT_SET) continue;
    // The distance is taken from the first item on the main screen; earlier items are on the sub
    // screen above it.
    const s32 t = (s32)types[m], d = t < s ? s - t : t - s;
    // With scroll 10, type 9 has distance 1 and lands at 204 - 24 = 180, the bottom row of the sub
    // screen; type 2 has distance 8 and lands at 12, the top row. On the main screen, type 12
    // lands at 60.
    if (t < s && d <= 8) PlaceSub(work, ACT_MARK_SUB + m, ACT_MARK_TWIN + m, MARK_X, (s16)(204 - ROW * d));
    else if (t >= s && d < 8) PlaceMain(work, ACT_MARK + m, MARK_X, (s16)(ROW * d + 12));
  }
}

// Covers seven rows on each screen, one fewer than PutTypeMarks: with scroll 10, items 3 to 9 go
// to the sub screen and 10 to 16 to the main one. Marks already shown are not hidden first.
void VoskzuvSearchObj_PutItemMark(VoskzuvSearchWork *work, u32 mark, u32 item) {
  if (mark > 1 || item == VOSKZUV_SEARCH_NOT_SET) return;
  const s32 s = work->list ? (s32)FrameList_GetScroll(work->list) : 0, i = (s32)item;
  if (i < s && i >= s - 7) PlaceSub(work, ACT_MARK_SUB + mark, ACT_MARK_TWIN + mark, MARK_X, (s16)(192 - ROW * (s - i) + 12));
  else if (i >= s && i <= s + 6) PlaceMain(work, ACT_MARK + mark, MARK_X, (s16)(ROW * (i - s) + 12));
}

// Moves the shown marks by dy pixels with the rows. A mark that leaves one screen is only hidden
// here; it appears on the other when the list prints that row and MarkIf places it.
void VoskzuvSearchObj_ScrollMarks(VoskzuvSearchWork *work, s32 dy) {
  for (u32 m = 0; m < 2; m++) {
    s16 x, y;
    if (VoskzuvSearchObj_IsVisible(work, ACT_MARK + m)) {
      VoskzuvSearchObj_GetPos(work, ACT_MARK + m, &x, &y, 0);
      const s32 ny = y + dy;
      VoskzuvSearchObj_SetPos(work, ACT_MARK + m, x, (s16)ny, 0);
      // At -12 or 204 the mark's 24-pixel row lies wholly outside the 192-pixel screen. A mark at
      // 12 moved up by one full row reaches -12 and is hidden.
      if (ny < -11 || ny > 203) VoskzuvSearchObj_SetVisible(work, ACT_MARK + m, FALSE);
    }
    if (VoskzuvSearchObj_IsVisible(work, ACT_MARK_SUB + m)) {
      VoskzuvSearchObj_GetPos(work, ACT_MARK_SUB + m, &x, &y, 1);
      const s32 ny = y + dy;
      VoskzuvSearchObj_SetPos(work, ACT_MARK_SUB + m, x, (s16)ny, 1);
      // The twin is not tested separately: it follows its mark in position and visibility, so the
      // two must be shown and hidden together.
      VoskzuvSearchObj_SetPos(work, ACT_MARK_TWIN + m, x, (s16)ny, 1);
      if (ny < -11 || ny > 203) {
        VoskzuvSearchObj_SetVisible(work, ACT_MARK_SUB + m, FALSE);
        VoskzuvSearchObj_SetVisible(work, ACT_MARK_TWIN + m, FALSE);
      }
    }
  }
}

// ---------------------------------------------------------------- shape icons and marks

void VoskzuvSearchObj_PutShapeIcon(VoskzuvSearchWork *work, u32 shape, s32 y, BOOL onMain) {
  // The shape number picks the actor directly, so values past the last shape must stop here or
  // they would reach the next group. Adding 20 gives the middle of a row 40 high.
  if (shape >= VOSKZUV_SEARCH_SHAPE_ROWS) return;
  if (onMain) PlaceMain(work, ACT_ICON + shape, ICON_X, (s16)(y + 20));
  else PlaceSub(work, ACT_ICON_SUB + shape, ACT_ICON_TWIN + shape, ICON_X, (s16)(y + 20));
}

// Hides every icon first, then rebuilds both screens from the scroll position, for use when the
// list jumps instead of scrolling.
void VoskzuvSearchObj_PutShapeIcons(VoskzuvSearchWork *work) {
  for (u32 a = ACT_ICON; a < VOSKZUV_SEARCH_ACTORS; a++) VoskzuvSearchObj_SetVisible(work, a, FALSE);
  const u32 s = work->list ? FrameList_GetScroll(work->list) : 0;
  // With scroll 2 the main screen shows shapes 2 to 6 at y 20, 60, 100, 140 and 180. The sub
  // screen shows shape 1 at 172 and shape 0 at 132, counting upwards.
  for (u32 r = 0; r < 5; r++) {
    VoskzuvSearchObj_PutShapeIcon(work, s + r, (s32)(SHAPE_ROW * r), TRUE);
    // The test r < s keeps s - r - 1 from going below zero, which would wrap because the values
    // are unsigned.
    if (r < s) VoskzuvSearchObj_PutShapeIcon(work, s - r - 1, (s32)(152 - SHAPE_ROW * r), FALSE);
  }
}

void VoskzuvSearchObj_PutShapeMark(VoskzuvSearchWork *work, s32 y, BOOL onMain) {
  if (onMain) PlaceMain(work, ACT_MARK, MARK_X, (s16)(y + 20));
  else PlaceSub(work, ACT_MARK_SUB, ACT_MARK_TWIN, MARK_X, (s16)(y + 20));
}

// The shape page's form of PutRowMark, with rows 40 high: row 2 puts the mark at y 100.
void VoskzuvSearchObj_PutShapeRowMark(VoskzuvSearchWork *work, u32 row, BOOL show) {
  VoskzuvSearchObj_SetVisible(work, ACT_MARK, show);
  VoskzuvSearchObj_SetVisible(work, ACT_MARK_SUB, FALSE);
  VoskzuvSearchObj_SetVisible(work, ACT_MARK_TWIN, FALSE);
  if (show) VoskzuvSearchObj_SetPos(work, ACT_MARK, MARK_X, (s16)(SHAPE_ROW * row + 20), 0);
}

void VoskzuvSearchObj_PutShapeItemMark(VoskzuvSearchWork *work) {
  const u8 p = Criteria(work)->shape;
  if (!Set(p)) return;
  const s32 s = work->list ? (s32)FrameList_GetScroll(work->list) : 0;
  // The offsets match those of the icons: with scroll 3, shape 2 gives 192 - 40 = 152, and
  // PutShapeMark adds 20 to reach 172, level with its icon.
  if (p < s) VoskzuvSearchObj_PutShapeMark(work, 192 - SHAPE_ROW * (s - p), FALSE);
  else VoskzuvSearchObj_PutShapeMark(work, SHAPE_ROW * (p - s), TRUE);
}

// A twin of -1 means there is none, which is why that argument is signed. Hidden actors are
// skipped, so their old positions do not drift.
static void ScrollShapeActor(VoskzuvSearchWork *w, u32 actor, s32 twin, u16 surface, s32 dy, s32 top, s32 bottom) {
  if (!VoskzuvSearchObj_IsVisible(w, actor)) return;
  s16 x, y;
  VoskzuvSearchObj_GetPos(w, actor, &x, &y, surface);
  const s32 ny = y + dy;
  VoskzuvSearchObj_SetPos(w, actor, x, (s16)ny, surface);
  if (twin >= 0) VoskzuvSearchObj_SetPos(w, (u32)twin, x, (s16)ny, surface);
  if (ny < top || ny > bottom) {
    VoskzuvSearchObj_SetVisible(w, actor, FALSE);
    if (twin >= 0) VoskzuvSearchObj_SetVisible(w, (u32)twin, FALSE);
  }
}

void VoskzuvSearchObj_ScrollShapeIcons(VoskzuvSearchWork *work, s32 dy) {
  for (u32 i = 0; i < VOSKZUV_SEARCH_SHAPE_ROWS; i++) {
    // The limits are where a 40-pixel row has just left the screen. Main rows have centres at 20,
    // 60 and so on, so the rows outside are at -20 and 220. Sub-screen rows are placed 8 pixels
    // higher, with centres from 172 upwards, so theirs are at -28 and 212.
    ScrollShapeActor(work, ACT_ICON + i, -1, 0, dy, -19, 219);
    ScrollShapeActor(work, ACT_ICON_SUB + i, (s32)(ACT_ICON_TWIN + i), 1, dy, -27, 211);
  }
  // The chosen shape's mark uses the same limits as the icons, so it disappears at the same step
  // as its row.
  ScrollShapeActor(work, ACT_MARK, -1, 0, dy, -19, 219);
  ScrollShapeActor(work, ACT_MARK_SUB, ACT_MARK_TWIN, 1, dy, -27, 211);
}

// The bar moves 2 pixels per count from x 8, so n = 10 puts it at 28.
void VoskzuvSearchObj_MoveLoadingBar(VoskzuvSearchWork *work, u32 n) {
  PlaceMain(work, ACT_LOADING, (s16)(8 + 2 * n), 168);
}

// ---------------------------------------------------------------- cursor

void VoskzuvSearchUI_SetCursorPalette(VoskzuvSearchWork *work, u32 pos, u32 palette) {
  // Positions from 7 up, such as the shortcut button, have no area to recolour on the background
  // and are ignored.
  if (pos >= CURSOR_AREAS) return;
  const CursorMoveData &d = sVoskzuvSearchCursorData[pos];
  // Only the palette number of the tiles in the area changes, not the tiles. The map still has to
  // be queued for the change to show.
  QJL_BGSysSetScrPaletteNo(0, d.user[0], d.user[1], d.user[2], d.user[3], palette);
  QJL_BGSysQueueScrLoad(0);
}

// Restarting the blink makes each newly selected area begin the animation from its start.
static void Pulse(VoskzuvSearchWork *w, u32 pos) {
  VoskzuvSearchUI_SetCursorPalette(w, pos, PAL_CURSOR);
  if (w->blink) BlinkPalAnm_InitAnime(w->blink);
}

void VoskzuvSearchUI_CursorOn(void *work, u32 pos, u32) {
  const u32 k = GCTX_HIDGetPressedKeys();
  // B pressed without A or a direction does not light the cursor.
  if ((k & KEY_B) && !(k & (KEY_A | KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT))) return;
  Pulse((VoskzuvSearchWork *)work, pos);
}

void VoskzuvSearchUI_CursorOff(void *work, u32 pos, u32 old) {
  auto *w = (VoskzuvSearchWork *)work;
  // Both areas are reset because the highlight may be on either of them.
  VoskzuvSearchUI_SetCursorPalette(w, old, PAL_PLAIN);
  VoskzuvSearchUI_SetCursorPalette(w, pos, PAL_PLAIN);
}

void VoskzuvSearchUI_CursorMove(void *work, u32 pos, u32 old) {
  auto *w = (VoskzuvSearchWork *)work;
  // The old area is reset before the new one is lit; the other way round, the highlight would be
  // lost when both are the same.
  VoskzuvSearchUI_SetCursorPalette(w, old, PAL_PLAIN);
  Pulse(w, pos);
}

// Touching the shortcut button leaves the cursor where it was.
void VoskzuvSearchUI_CursorTouch(void *work, u32 pos, u32 old) {
  auto *w = (VoskzuvSearchWork *)work;
  // The touched area is not lit here, since the cursor is hidden on touch.
  VoskzuvSearchUI_SetCursorPalette(w, old, PAL_PLAIN);
  if (pos == POS_SHORTCUT && w->cursor) CursorMove_SetPos(w->cursor, (u8)old);
}

QZ_MACHDATA static CursorMoveCallbacks sVoskzuvSearchCursorCallbacks = {
    VoskzuvSearchUI_CursorOn, VoskzuvSearchUI_CursorOff, VoskzuvSearchUI_CursorMove, VoskzuvSearchUI_CursorTouch};

void VoskzuvSearchUI_InitCursor(VoskzuvSearchWork *work, u32 pos) {
  // The cursor starts visible only if the last input was by keys, and only then is its area lit.
  const BOOL keys = !GCTX_HIDIsUsingTouch();
  work->cursor = CursorMove_Create(sVoskzuvSearchCursorData, &sVoskzuvSearchCursorCallbacks, work, keys, (u8)pos, kHeap);
  if (!work->cursor) return;
  CursorMove_SetHideOnTouch(work->cursor);
  if (keys) VoskzuvSearchUI_SetCursorPalette(work, pos, PAL_CURSOR);
}

void VoskzuvSearchUI_ExitCursor(VoskzuvSearchWork *work) {
  if (work->cursor) CursorMove_Delete(work->cursor);
  work->cursor = nullptr;
}

static void ShowCursorForKeys(VoskzuvSearchWork *w) {
  // The touch state must be read before the next line clears it, or the cursor would not be shown
  // again.
  if (GCTX_HIDIsUsingTouch() && w->cursor) CursorMove_SetCursorVisible(w->cursor, TRUE);
  GCTX_HIDSetUsingTouch(FALSE);
}

// The old position has to be read and reset before SetPos replaces it.
static void MoveCursor(VoskzuvSearchWork *w, u32 pos) {
  if (!w->cursor) return;
  VoskzuvSearchUI_SetCursorPalette(w, CursorMove_GetPos(w->cursor), PAL_PLAIN);
  CursorMove_SetPos(w->cursor, (u8)pos);
  VoskzuvSearchUI_SetCursorPalette(w, pos, PAL_CURSOR);
}

s32 VoskzuvSearchUI_Main(VoskzuvSearchWork *work) {
  if (work->cursor) {
    // Results from the cursor come first; the direct keys below are looked at only when it reports
    // nothing.
    const s32 r = CursorMove_Update(work->cursor);
    if (r != CURSOR_MOVE_NONE) return r;
  }
  const u32 k = GCTX_HIDGetPressedKeys();
  // Returns 8, one past the shortcut position, so X does not clash with a cursor position.
  if (k & KEY_X) {
    GCTX_HIDSetUsingTouch(FALSE);
    return 8;
  }
  if (k & KEY_Y) {
    ShowCursorForKeys(work);
    return POS_SHORTCUT;
  }
  if (k & (KEY_START | KEY_SELECT)) {
    // START wins if both are pressed. The cursor is moved to the button as well, so the screen
    // shows which one the key stood for.
    const u32 pos = k & KEY_START ? POS_SEARCH : POS_RESET;
    ShowCursorForKeys(work);
    MoveCursor(work, pos);
    return (s32)pos;
  }
  // After touch, a key not handled above only brings the cursor back, and the caller is told so
  // with CURSOR_MOVE_SHOWN.
  if (k && GCTX_HIDIsUsingTouch()) {
    ShowCursorForKeys(work);
    return CURSOR_MOVE_SHOWN;
  }
  return CURSOR_MOVE_NONE;
}

// Touch is tested first and returns the index of the rectangle hit. Keys return 8 or 9 in the same
// number range, and -1 means no input.
static s32 ListInput(VoskzuvSearchWork *w, const u8 *touch) {
  const s32 hit = QJL_HIDGetTouchPressedRect(touch);
  if (hit >= 0) {
    GCTX_HIDSetUsingTouch(TRUE);
    return hit;
  }
  const u32 k = GCTX_HIDGetPressedKeys();
  if (k & (KEY_B | KEY_START)) {
    GCTX_HIDSetUsingTouch(FALSE);
    return 8;
  }
  if (k & KEY_SELECT) {
    // The list's cursor is brought back only when the player changes from touch to keys.
    if (GCTX_HIDIsUsingTouch()) {
      GCTX_HIDSetUsingTouch(FALSE);
      if (w->list) FrameList_ShowCursor(w->list);
    }
    return 9;
  }
  return -1;
}

s32 VoskzuvSearchUI_ListMain(VoskzuvSearchWork *work) { return ListInput(work, &sVoskzuvSearchListTouch[0][0]); }
s32 VoskzuvSearchUI_ShapeListMain(VoskzuvSearchWork *work) { return ListInput(work, &sVoskzuvSearchShapeListTouch[0][0]); }

// Returns FALSE for up to 90 calls and TRUE on the next one, or at once on a touch, A or B. The
// count goes back to 0, ready for the next message.
BOOL VoskzuvSearchUI_WaitResult(VoskzuvSearchWork *work) {
  if (work->frameCount != 90) {
    work->frameCount++;
    if (QJL_HIDIsTouchPressed()) {
      GCTX_HIDSetUsingTouch(TRUE);
    } else if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) {
      GCTX_HIDSetUsingTouch(FALSE);
    } else {
      return FALSE;
    }
  }
  work->frameCount = 0;
  return TRUE;
}

// ---------------------------------------------------------------- lists

namespace {

VoskzuvSearchWork *W(void *work) { return (VoskzuvSearchWork *)work; }

// An item past the string table gives a null text, which PrintItem ignores.
void PrintRow(VoskzuvSearchWork *w, u32 item, PrintWindow *window) {
  VoskzuvSearchBmp_PrintItem(w, window, item < VOSKZUV_SEARCH_ITEMS ? w->itemStrings[item] : nullptr);
}

// Called as each row is printed, so the mark is placed on the screen where its row has just
// appeared.
void MarkIf(VoskzuvSearchWork *w, u32 mark, u32 item, u8 chosen, s32 y, u32 onMain) {
  if (Set(chosen) && item == chosen) VoskzuvSearchObj_PutMark(w, mark, y, onMain);
}

void ListSelect(void *, u32, u32) {}

// A positive step moves the rows up, so the marks move by the negative amount. Passing TRUE keeps
// a pressed page button's animation running.
void ScrollRows(void *work, s8 step) {
  VoskzuvSearchObj_ScrollMarks(W(work), -step);
  VoskzuvSearchObj_SetPageButtons(W(work), TRUE);
}

}  // namespace

void VoskzuvSearchList_OrderPrint(void *work, u32 item, PrintWindow *window, s32 y, u32 onMain) {
  PrintRow(W(work), item, window);
  MarkIf(W(work), 0, item, Criteria(W(work))->order, y, onMain);
}
void VoskzuvSearchList_OrderSelect(void *work, u32 item, u32 flag) { ListSelect(work, item, flag); }
// No marks or page buttons are updated on this page when the list scrolls.
void VoskzuvSearchList_OrderScroll(void *, s8) {}

void VoskzuvSearchList_InitialPrint(void *work, u32 item, PrintWindow *window, s32 y, u32 onMain) {
  PrintRow(W(work), item, window);
  MarkIf(W(work), 0, item, Criteria(W(work))->initial, y, onMain);
}
void VoskzuvSearchList_InitialSelect(void *work, u32 item, u32 flag) { ListSelect(work, item, flag); }
void VoskzuvSearchList_InitialScroll(void *work, s8 step) { ScrollRows(work, step); }

void VoskzuvSearchList_TypePrint(void *work, u32 item, PrintWindow *window, s32 y, u32 onMain) {
  PrintRow(W(work), item, window);
  // Both types are compared with the row, each with its own mark sprite, so two chosen types can
  // be shown at once.
  MarkIf(W(work), 0, item, Criteria(W(work))->type1, y, onMain);
  MarkIf(W(work), 1, item, Criteria(W(work))->type2, y, onMain);
}
void VoskzuvSearchList_TypeSelect(void *work, u32 item, u32 flag) { ListSelect(work, item, flag); }
void VoskzuvSearchList_TypeScroll(void *work, s8 step) { ScrollRows(work, step); }

void VoskzuvSearchList_ColorPrint(void *work, u32 item, PrintWindow *window, s32 y, u32 onMain) {
  PrintRow(W(work), item, window);
  MarkIf(W(work), 0, item, Criteria(W(work))->colour, y, onMain);
}
void VoskzuvSearchList_ColorSelect(void *work, u32 item, u32 flag) { ListSelect(work, item, flag); }
void VoskzuvSearchList_ColorScroll(void *work, s8 step) { ScrollRows(work, step); }

void VoskzuvSearchList_ShapePrint(void *work, u32 item, PrintWindow *window, s32 y, u32 onMain) {
  VoskzuvSearchWork *w = W(work);
  // Shape rows have no string to print, so the window is sent directly, and the icon sprite takes
  // the place of the text.
  VoskzuvSearchBmp_FlushItem(w, window);
  const u8 shape = Criteria(w)->shape;
  if (Set(shape) && item == shape) VoskzuvSearchObj_PutShapeMark(w, y, onMain);
  VoskzuvSearchObj_PutShapeIcon(w, item, y, onMain);
}
void VoskzuvSearchList_ShapeSelect(void *work, u32 item, u32 flag) { ListSelect(work, item, flag); }
void VoskzuvSearchList_ShapeScroll(void *work, s8 step) {
  VoskzuvSearchObj_ScrollShapeIcons(W(work), -step);
  VoskzuvSearchObj_SetPageButtons(W(work), TRUE);
}

QZ_MACHDATA static FrameListCallbacks sVoskzuvSearchOrderCallbacks = {
    VoskzuvSearchList_OrderPrint, VoskzuvSearchList_OrderSelect, VoskzuvSearchList_OrderScroll};
QZ_MACHDATA static FrameListCallbacks sVoskzuvSearchInitialCallbacks = {
    VoskzuvSearchList_InitialPrint, VoskzuvSearchList_InitialSelect, VoskzuvSearchList_InitialScroll};
QZ_MACHDATA static FrameListCallbacks sVoskzuvSearchTypeCallbacks = {
    VoskzuvSearchList_TypePrint, VoskzuvSearchList_TypeSelect, VoskzuvSearchList_TypeScroll};
QZ_MACHDATA static FrameListCallbacks sVoskzuvSearchColorCallbacks = {
    VoskzuvSearchList_ColorPrint, VoskzuvSearchList_ColorSelect, VoskzuvSearchList_ColorScroll};
QZ_MACHDATA static FrameListCallbacks sVoskzuvSearchShapeCallbacks = {
    VoskzuvSearchList_ShapePrint, VoskzuvSearchList_ShapeSelect, VoskzuvSearchList_ShapeScroll};

namespace {

// Items of a list: the count and the message of each value; shapes have
// no text.
enum : u32 { TEXT_BASE, TEXT_TYPE, TEXT_NONE };

void InitList(VoskzuvSearchWork *w, u32 page, const FrameListCallbacks *callbacks, u32 count, u32 text, u32 firstMsg) {
  // An earlier list is removed first. Otherwise its strings would be overwritten in itemStrings
  // and lost.
  if (w->list) VoskzuvSearchList_Exit(w);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kHeap);
  if (!arc) return;
  // The template is copied so that the fields set below do not change the table. Cursor and scroll
  // are zeroed so that a page opens at its first item.
  FrameListSetup s = sVoskzuvSearchListTemplates[page];
  s.cursorStart = 0;
  s.scrollStart = 0;
  s.touchTable = sVoskzuvSearchFrameTouch[page];
  s.callbacks = callbacks;
  s.work = w;
  w->list = FrameList_Create(&s, kHeap);
  // SetPageButtons compares the cursor with this number to tell whether it is on the last shown
  // row.
  w->shownRows = s.pageRows;
  if (w->list) {
    // The shape page has its own screen file, 100, while the other pages share 99.
    FrameList_LoadScreen(w->list, arc, page == VOSKZUV_SEARCH_PAGE_SHAPE ? 100 : 99, FALSE, 0);
    FrameList_LoadCursorPalette(w->list, arc, 75, 2, 3);
  }
  QJL_ArcToolFree(arc);
  // The archive is closed before this test, so a failed list does not leave it open.
  if (!w->list) return;
  // Each string is stored before its item is added, so the row's text is ready when the list
  // prints it. Shapes leave the string null.
  for (u32 v = 0; v < count && v < VOSKZUV_SEARCH_ITEMS; v++) {
    if (text == TEXT_BASE) w->itemStrings[v] = LoadMsg(w, firstMsg + v);
    else if (text == TEXT_TYPE) w->itemStrings[v] = LoadMsg(w, VoskzuvSearchMain_GetListPosTypeMsg(w, v));
    // The item's value is its index, and that is the number the print callbacks compare with the
    // criteria.
    FrameList_AddItem(w->list, 0, (s32)v);
  }
}

}  // namespace

void VoskzuvSearchList_InitOrder(VoskzuvSearchWork *work) {
  InitList(work, VOSKZUV_SEARCH_PAGE_ORDER, &sVoskzuvSearchOrderCallbacks, VOSKZUV_SEARCH_ORDERS, TEXT_BASE, MSG_ORDER);
}
// The 26 initials use messages 51 to 76.
void VoskzuvSearchList_InitInitial(VoskzuvSearchWork *work) {
  InitList(work, VOSKZUV_SEARCH_PAGE_INITIAL, &sVoskzuvSearchInitialCallbacks, 26, TEXT_BASE, MSG_INITIAL);
}
// Names are looked up by list position, so the first message number passed here is not used.
void VoskzuvSearchList_InitType(VoskzuvSearchWork *work) {
  InitList(work, VOSKZUV_SEARCH_PAGE_TYPE, &sVoskzuvSearchTypeCallbacks, VOSKZUV_SEARCH_TYPES, TEXT_TYPE, 0);
}
// The ten colours use messages 96 to 105, just before the "no colour" text at 106.
void VoskzuvSearchList_InitColor(VoskzuvSearchWork *work) {
  InitList(work, VOSKZUV_SEARCH_PAGE_COLOR, &sVoskzuvSearchColorCallbacks, 10, TEXT_BASE, MSG_COLOR);
}
void VoskzuvSearchList_InitShape(VoskzuvSearchWork *work) {
  InitList(work, VOSKZUV_SEARCH_PAGE_SHAPE, &sVoskzuvSearchShapeCallbacks, VOSKZUV_SEARCH_SHAPE_ROWS, TEXT_NONE, 0);
}

// The list goes before the strings its rows print from. Pointers are cleared, so a second call
// does nothing, and InitList may call this before building the next page.
void VoskzuvSearchList_Exit(VoskzuvSearchWork *work) {
  if (work->list) FrameList_Free(work->list);
  work->list = nullptr;
  for (QJL_StrBuf *&s : work->itemStrings)
    if (s) QJL_StrBufFree(s), s = nullptr;
}

}  // namespace QZ_NS
