// The survey list's view: a page of three-cell rows on main layers 2 and 3
// that scrolls behind a fixed frame, its highlighted and indented rows,
// the scroll bar, the display window that hides the page outside the list,
// the animated scrolls of the keys and the confirmation, the drag with its
// inertia, and the view kept across visits.
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/research_radar.h"
#include "m2/snd.h"

namespace QZ_NS {

// {S, T}: the bar's position is (scroll + 24) / (max + 24) x S + T.
QZ_MACHDATA float sListScrollBar[2] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_view_sListScrollBar", sListScrollBar, "u32")

namespace {

enum : u32 {
  LIST_LAYER = 2,
  TEXT_LAYER = 3,
  SET_Y = 3,
  ROW_CELLS = 3,
  ROW_WIDTH = 28,
  SCREEN_WIDTH = 32,
  CURSOR_PALETTE = 10,
  PLAIN_PALETTE = 9,
  SE_CURSOR = 1352,
  ANIME_MOVE = 1,
  KNOB = 0,
  MARK = 2,
  KNOB_X = 248,
  BAR_TOP = 32,
  BAR_BOTTOM = 160,
  RECOVERY_SCROLL_MAX = 72,
  RECOVERY_FOCUS_MAX = 240,
  SCREEN_HEIGHT = 192,
  WINDOW_RIGHT = 240,
};

s32 Clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }
s32 Abs(s32 v) { return v < 0 ? -v : v; }
// The runtime divide returns a 64-bit pair, and the cast to u32 keeps its low word, the quotient.
s32 Div(s32 a, s32 b) { return (s32)(u32)_s32_div_f(a, b); }
// The touch rectangles hold bytes, so a row scrolled off the top collapses: edges -30 and -6 both
// become 0.
u8 Byte(s32 v) { return (u8)Clamp(v, 0, 255); }

s32 RowTop(u32 row) { return (s32)row * RESEARCH_LIST_ROW - ResearchList_GetBGScroll(); }
s32 ListHeight(const ResearchList *w) { return (s32)w->surveyCount * RESEARCH_LIST_ROW; }
// Takes a page coordinate, not a screen one, and counts both edges as inside.
bool InView(s32 y) { return y >= ResearchList_ViewTop() && y <= ResearchList_ViewBottom(); }

void SetScrollNow(s32 v) {
  QJL_BGSysMoveBG(LIST_LAYER, SET_Y, v);
  QJL_BGSysMoveBG(TEXT_LAYER, SET_Y, v);
}

void RequestScroll(s32 v) {
  QJL_BGSysMoveBGReq(LIST_LAYER, SET_Y, v);
  QJL_BGSysMoveBGReq(TEXT_LAYER, SET_Y, v);
}

// The layer's screen buffer when it holds the rows' cells.
u16 *RowCells(u32 layer, u32 row) {
  u16 *buf = QJL_BGSysIsScrHeapExists(layer);
  // Bytes needed up to the end of this row: row 9 needs 10 x 3 x 32 x 2 = 1920. A smaller buffer
  // gives null, so the callers skip the layer instead of writing past its end.
  const u32 need = ((row + 1) * ROW_CELLS) * SCREEN_WIDTH * sizeof(u16);
  if (!buf || QJL_BGSysGet()->layers[layer].screenBufferSize < need) return nullptr;
  return buf;
}

void SetCursorPalette(ResearchList *w, u32 palette) {
  if (!QJL_BGSysIsScrHeapExists(LIST_LAYER)) return;
  // Adding the offset back cancels the one RowScreenX took off, leaving the page column: 1 for the
  // current survey's row, 2 for the others.
  const s32 col = ResearchList_RowScreenX(w, w->cursor) + QJL_BGSysGetBGOffsetX(LIST_LAYER);
  QJL_BGSysSetScrPaletteNo(LIST_LAYER, (u8)(col / 8), (u8)(w->cursor * ROW_CELLS), ROW_WIDTH, ROW_CELLS, palette);
  QJL_BGSysQueueScrLoad(LIST_LAYER);
}

// Here the focus stands for the top edge of the view, so focus 0 gives the lowest scroll. The
// scroll is set before the updates because the rectangles, knob and icon are worked out from the
// layer's offset.
void SetFocusAndScroll(ResearchList *w, s32 focus) {
  w->view.focus = Clamp(focus, 0, ListHeight(w));
  SetScrollNow(Clamp(w->view.focus - RESEARCH_LIST_VIEW_TOP, -(s32)RESEARCH_LIST_VIEW_TOP, ResearchList_MaxScroll(w)));
  ResearchList_UpdateListRects(w);
  ResearchList_UpdateScrollBar(w);
  ResearchList_UpdateCurrentIcon(w);
}

} // namespace

s32 ResearchList_GetBGScroll(void) { return QJL_BGSysGetBGOffsetY(LIST_LAYER); }
// The scroll at which the last survey's bottom edge meets the bottom of the view. The lowest
// scroll is not 0 but minus the view's top, which puts row 0 just under the frame.
s32 ResearchList_MaxScroll(const ResearchList *w) { return ListHeight(w) - (s32)RESEARCH_LIST_VIEW_BOTTOM; }
BOOL ResearchList_CanScroll(const ResearchList *w) { return w->surveyCount > 6; }
s32 ResearchList_ViewTop(void) { return ResearchList_GetBGScroll() + RESEARCH_LIST_VIEW_TOP; }
s32 ResearchList_ViewBottom(void) { return ResearchList_GetBGScroll() + RESEARCH_LIST_VIEW_BOTTOM; }

// The current survey's row sits one cell further left than the rest, so the result changes when
// the current survey does.
s32 ResearchList_RowScreenX(const ResearchList *w, u32 row) {
  const s32 col = row == ResearchList_GetCurrentSurvey(w) ? 1 : 2;
  return col * 8 - QJL_BGSysGetBGOffsetX(LIST_LAYER);
}

s32 ResearchList_BarPosition(const ResearchList *w) {
  const float room = (float)(ResearchList_MaxScroll(w) + (s32)RESEARCH_LIST_VIEW_TOP);
  const float at = (float)(ResearchList_GetBGScroll() + (s32)RESEARCH_LIST_VIEW_TOP);
  // A list that cannot scroll has no room; its bar (never shown) sits at T.
  const float share = room > 0.0f ? at / room : 0.0f;
  return Clamp((s32)(share * sListScrollBar[0] + sListScrollBar[1]), BAR_TOP, BAR_BOTTOM);
}

// Inverse use of the bar for dragging: y 32 gives 0 and y 160 gives the full scroll range. With a
// maximum scroll of 72, y 96 gives 64 / 128 x 96 = 48, which SetFocusAndScroll turns into scroll
// 24.
s32 ResearchList_BarToFocus(const ResearchList *w, s32 y) {
  y = Clamp(y, BAR_TOP, BAR_BOTTOM);
  return (s32)((float)(y - BAR_TOP) / 128.0f * (float)(ResearchList_MaxScroll(w) + (s32)RESEARCH_LIST_VIEW_TOP));
}

void ResearchList_UpdateListRects(ResearchList *w) {
  for (u32 i = 0; i < RESEARCH_SURVEYS; i++) {
    const s32 x = ResearchList_RowScreenX(w, i), top = RowTop(i);
    u8 *r = w->itemRects[i];
    r[0] = Byte(top);
    r[1] = Byte(top + RESEARCH_LIST_ROW);
    r[2] = Byte(x);
    r[3] = Byte(x + 216);
  }
}

void ResearchList_ShowCursor(ResearchList *w) {
  SetCursorPalette(w, CURSOR_PALETTE);
  w->cursorShown = 1;
}

void ResearchList_HideCursor(ResearchList *w) {
  SetCursorPalette(w, PLAIN_PALETTE);
  w->cursorShown = 0;
}

void ResearchList_MoveCursorTo(ResearchList *w, u8 row) {
  // Hiding must come before the cursor changes, since the palette is applied to whichever row
  // w->cursor names; otherwise the old row would keep the highlight.
  ResearchList_HideCursor(w);
  w->cursor = row;
  ResearchList_ShowCursor(w);
  QJL_SndSEPlay(SE_CURSOR);
  ResearchList_StartPaletteAnime(w, ANIME_MOVE);
}

// Moves the row's cells one column left on both layers, from columns 2-29 to 1-28. Column 1 is
// overwritten, so a second call without UnindentItem between them would lose a column of the row.
void ResearchList_IndentItem(ResearchList *w, u32 row) {
  if (row >= RESEARCH_SURVEYS) return;
  for (u32 layer : {(u32)LIST_LAYER, (u32)TEXT_LAYER}) {
    u16 *buf = RowCells(layer, row);
    if (!buf) continue;
    for (u32 r = row * ROW_CELLS; r < (row + 1) * ROW_CELLS; r++) {
      u16 *line = buf + r * SCREEN_WIDTH;
      // Runs left to right so that a cell is read before it is overwritten.
      for (u32 c = 2; c <= 29; c++) line[c - 1] = line[c];
      // The layer's top left cell serves as the filler; column 0 is never touched by the shifts,
      // so it stays intact.
      line[29] = buf[0];
    }
    QJL_BGSysQueueScrLoad(layer);
  }
  (void)w;
}

void ResearchList_UnindentItem(ResearchList *w, u32 row) {
  if (row >= RESEARCH_SURVEYS) return;
  for (u32 layer : {(u32)LIST_LAYER, (u32)TEXT_LAYER}) {
    u16 *buf = RowCells(layer, row);
    if (!buf) continue;
    for (u32 r = row * ROW_CELLS; r < (row + 1) * ROW_CELLS; r++) {
      u16 *line = buf + r * SCREEN_WIDTH;
      // Runs right to left, the reverse of IndentItem, because the cells now move right.
      for (u32 c = 28; c >= 1; c--) line[c + 1] = line[c];
      line[1] = buf[0];
    }
    QJL_BGSysQueueScrLoad(layer);
  }
  (void)w;
}

void ResearchList_UpdateCurrentIcon(ResearchList *w) {
  ClActor *mark = w->actors[MARK];
  if (!mark) return;
  const u32 current = ResearchList_GetCurrentSurvey(w);
  ClActor_SetPos(mark, (s16)ResearchList_RowScreenX(w, current), (s16)(RowTop(current) + 10));
  ClActor_SetAutoAnim(mark, TRUE);
  ClActor_SetVisible(mark, TRUE);
}

void ResearchList_UpdateScrollBar(ResearchList *w) {
  ClActor *knob = w->actors[KNOB];
  if (!knob) return;
  if (!ResearchList_CanScroll(w)) {
    ClActor_SetVisible(knob, FALSE);
    return;
  }
  ClActor_SetPos(knob, KNOB_X, (s16)ResearchList_BarPosition(w));
  ClActor_SetVisible(knob, TRUE);
}

void ResearchList_UpdateWindow(ResearchList *) {
  // The page is measured over all RESEARCH_SURVEYS rows, not surveyCount, so rows without a survey
  // still count as page.
  const s32 row0Top = RowTop(0), row9Bottom = RowTop(RESEARCH_SURVEYS - 1) + RESEARCH_LIST_ROW - 1;
  if (row0Top <= 0 && row9Bottom >= (s32)SCREEN_HEIGHT) {
    GX_SetVisibleWnd(0);
    return;
  }
  // One window is enough: ten 24-pixel rows are taller than the 192-line screen, so a gap can open
  // above the page or below it, but not both at once.
  if (row0Top > 0) G2_SetWnd0Position(0, 0, WINDOW_RIGHT, (u32)(row0Top - 1));
  else G2_SetWnd0Position(0, (u32)(row9Bottom + 1), WINDOW_RIGHT, SCREEN_HEIGHT);
  // Mask 0x13 leaves out layers 2 and 3, so the page vanishes inside the gap while layers 0 and 1
  // and the sprites stay. Outside the window 0x1F shows every plane.
  G2_SetWnd0InsidePlane(0x13, TRUE);
  G2_SetWndOutsidePlane(0x1F, TRUE);
  GX_SetVisibleWnd(1);
}

void ResearchList_SetCursorTarget(ResearchList *w, s32 step) {
  // Adding n before the remainder makes a step of -1 wrap: from row 0 of 7, (0 - 1 + 7) % 7 = 6.
  // An empty list uses 1 to avoid a remainder by zero.
  const s32 n = w->surveyCount ? w->surveyCount : 1;
  w->cursorTarget = (u8)(((s32)w->cursor + step + n) % n);
}

void ResearchList_StartScroll(ResearchList *w, s32 start, s32 end, s32 frames) {
  w->view.scrollStart = start;
  w->view.scrollEnd = end;
  w->view.scrollFrames = frames;
  w->view.scrollCount = 0;
}

// Prepares the scroll, then moves the cursor and prints the survey at once, so the highlight
// arrives before the page does.
void ResearchList_StartCursorScroll(ResearchList *w) {
  const s32 top = (s32)w->cursorTarget * RESEARCH_LIST_ROW, bottom = top + RESEARCH_LIST_ROW - 1;
  // Going down, the focus aims just past the target's bottom edge, and going up at its top edge,
  // so the whole row comes into view.
  const s32 end = w->cursor < w->cursorTarget ? bottom + 1 : top;
  s32 start = w->view.focus;
  // Starting from the edge nearest the target makes the page move from the first frame. With the
  // view's bottom at 144 and an end of 168, the start is 144 and the scroll takes 24 / 4 = 6
  // frames.
  if (!InView(end)) start = w->view.focus < end ? ResearchList_ViewBottom() : ResearchList_ViewTop();
  const s32 frames = InView(start) && InView(end) ? 0 : Abs(end - start) / 4;
  ResearchList_StartScroll(w, start, end, frames);
  ResearchList_MoveCursorTo(w, w->cursorTarget);
  ResearchList_PrintSurvey(w, w->cursor);
}

// Scrolls until the cursor row's top reaches the middle of the view. The focus starts on the edge
// that leads the movement and travels the same distance as the page, about 3 pixels a frame.
void ResearchList_StartScrollToCursor(ResearchList *w) {
  const s32 vt = ResearchList_ViewTop(), vb = ResearchList_ViewBottom();
  const s32 middle = (vt + vb) / 2, top = (s32)w->cursor * RESEARCH_LIST_ROW;
  s32 start, end;
  if (middle < top) start = vb, end = vb + (top - middle);
  else start = vt, end = vt - (middle - top);
  ResearchList_StartScroll(w, start, end, Abs(end - start) / 3);
}

// Brings a focus that has run past either end of the list back within it; a focus already within
// the list is its own target.
void ResearchList_StartScrollBack(ResearchList *w) {
  const s32 f = w->view.focus;
  const s32 target = f > ListHeight(w) ? ResearchList_MaxScroll(w) + (s32)RESEARCH_LIST_VIEW_TOP
                     : f < 0           ? 144
                                       : f;
  s32 start = f;
  if (!InView(target)) start = f < target ? ResearchList_ViewBottom() : ResearchList_ViewTop();
  const s32 frames = InView(start) && InView(target) ? 1 : Abs(target - start) / 3;
  ResearchList_StartScroll(w, start, target, frames);
}

void ResearchList_UpdateScroll(ResearchList *w) {
  ResearchListView &v = w->view;
  v.scrollCount++;
  // Each position is computed from the start rather than added to the last, so rounding does not
  // build up and the final frame lands exactly on scrollEnd. From 144 to 168 in 6 frames it gives
  // 148, 152 and so on up to 168.
  v.focus = v.prevFocus = v.scrollStart + Div((v.scrollEnd - v.scrollStart) * v.scrollCount, v.scrollFrames);
}

// The page follows the focus only once it leaves the view, and then by just enough to put it on
// the edge it crossed.
void ResearchList_ScrollToView(ResearchList *w) {
  if (w->view.focus < ResearchList_ViewTop()) RequestScroll(w->view.focus - (s32)RESEARCH_LIST_VIEW_TOP);
  else if (w->view.focus > ResearchList_ViewBottom()) RequestScroll(w->view.focus - (s32)RESEARCH_LIST_VIEW_BOTTOM);
}

BOOL ResearchList_IsScrollEnd(const ResearchList *w) { return w->view.scrollCount >= w->view.scrollFrames; }

BOOL ResearchList_ScrollFrame(ResearchList *w) {
  ResearchList_UpdateScroll(w);
  ResearchList_ScrollToView(w);
  ResearchList_UpdateListRects(w);
  ResearchList_UpdateScrollBar(w);
  ResearchList_UpdateCurrentIcon(w);
  ResearchList_UpdateWindow(w);
  return ResearchList_IsScrollEnd(w);
}

// Keeps the cursor within the view during a drag, moving it by one row a call. With 24-pixel rows,
// cursor 2 spans 48 to 71; once the view's top reaches 71 the row becomes 72 / 24 = 3.
void ResearchList_FollowScroll(ResearchList *w) {
  const s32 vt = ResearchList_ViewTop(), vb = ResearchList_ViewBottom();
  const s32 top = (s32)w->cursor * RESEARCH_LIST_ROW, bottom = top + RESEARCH_LIST_ROW - 1;
  s32 row = -1;
  if (vt >= bottom) row = (bottom + 1) / RESEARCH_LIST_ROW;
  else if (vb <= top) row = (top - 1) / RESEARCH_LIST_ROW;
  if (row < 0 || row >= w->surveyCount) return;
  // A hidden cursor changes row silently, because MoveCursorTo would play the sound and show the
  // highlight again.
  if (w->cursorShown) ResearchList_MoveCursorTo(w, (u8)row);
  else w->cursor = (u8)row;
}

// Without a recovery record the view stays as it is. The stored scroll and focus are clamped to
// the same limits SaveRecovery uses.
void ResearchList_LoadRecovery(ResearchList *w) {
  const ResearchListRecovery *r = w->recovery;
  if (!r) return;
  SetScrollNow(Clamp(r->bgScroll, -(s32)RESEARCH_LIST_VIEW_TOP, RECOVERY_SCROLL_MAX));
  w->view.focus = Clamp(r->focus, 0, RECOVERY_FOCUS_MAX);
  w->cursor = r->cursor;
}

void ResearchList_SaveRecovery(ResearchList *w) {
  ResearchListRecovery *r = w->recovery;
  if (!r) return;
  r->bgScroll = Clamp(ResearchList_GetBGScroll(), -(s32)RESEARCH_LIST_VIEW_TOP, RECOVERY_SCROLL_MAX);
  r->focus = Clamp(w->view.focus, 0, RECOVERY_FOCUS_MAX);
  r->cursor = w->cursor;
}

// The first call only sets the scroll up; later calls advance it one frame each until ScrollFrame
// reports the end and stepEnded is set.
void ResearchList_SeqCursorScroll(ResearchList *w) {
  if (w->subState == 0) {
    ResearchList_StartCursorScroll(w);
    w->subState = 1;
  } else if (ResearchList_ScrollFrame(w)) {
    ResearchList_UpdateWindow(w);
    w->stepEnded = 1;
  }
}

void ResearchList_SeqDrag(ResearchList *w) {
  ResearchListView &v = w->view;
  if (w->subState == 0) {
    u32 x, y;
    if (QJL_HIDIsTouchHeld() && QJL_HIDGetTouchHeldPoint(&x, &y)) {
      v.prevFocus = v.focus;
      SetFocusAndScroll(w, ResearchList_BarToFocus(w, (s32)y));
      // The speed is the focus change of the latest held frame, so holding the stylus still before
      // lifting it leaves no inertia.
      v.dragSpeed = v.focus - v.prevFocus;
    } else {
      // On release the speed grows by half, cut to a whole number and held within 9 pixels a
      // frame: 4 becomes 6, and 8 becomes 9 rather than 12.
      v.dragSpeed = Clamp((s32)((float)v.dragSpeed * 1.5f), -9, 9);
      v.dragDecel = v.dragSpeed < 0 ? 1 : -1;
      w->subState = 1;
    }
  } else {
    v.prevFocus = v.focus;
    SetFocusAndScroll(w, v.focus + v.dragSpeed);
    const s32 next = v.dragSpeed + v.dragDecel;
    // Speed drops by one a frame and stops on reaching or crossing zero, so a release at 6 moves
    // 6, 5, 4, 3, 2, 1. A release at 0 gives a product of 0 and ends on its first frame.
    v.dragSpeed = next * v.dragSpeed > 0 ? next : 0;
    if (v.dragSpeed == 0) {
      ResearchList_PrintSurvey(w, w->cursor);
      w->stepEnded = 1;
    }
  }
  ResearchList_FollowScroll(w);
}

void ResearchList_CountKeyRepeat(ResearchList *w, u32 held) {
  // Up and down share one counter, so changing directly from one to the other does not restart it;
  // a call with neither held does.
  if (held & (KEY_UP | KEY_DOWN)) w->view.keyRepeat++;
  else w->view.keyRepeat = 0;
}

} // namespace QZ_NS
