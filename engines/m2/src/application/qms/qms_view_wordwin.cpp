// The sentence input's word window: the words of the chosen group or of the
// search on the lower screen, two a row, with their cursor, the scroll bar's
// knob and the digit sprites of the number group. The list is one tall
// window on BG2 used as a ring of 256 lines: a scroll moves the layer and
// draws only the rows that come into view.
#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/qms_view.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

namespace {

enum : u32 {
  HEAP = QMSI_VIEW_HEAP,
  LIST = 2,  // main BG2
  PALETTE = 13,
  SET_Y = 3,
  RING = 256,
  RING_WIDTH = 208,
  ROW = 24,
  ROWS_DRAWN = 8,
  // Eight rows of 24 lines fill 192 of the ring's 256 lines, which leaves 64 lines free, room for
  // two whole rows ahead of a scroll.
  ENTRIES_DRAWN = 2 * ROWS_DRAWN,
  WRAP_WIDTH = 96,
  // A word is 16 lines high, so the last start that still fits is 256 - 16 = 240.
  LAST_WHOLE_ROW = RING - 16,  // a row starting below this crosses the ring's end
  WORD_CHARS = 32,
  NUMBER_GROUP = 11,
  SHOWN_ENTRIES = 14,  // seven rows: no knob up to this many entries
  SEQ_CURSOR = 8,
  SEQ_KNOB = 18,
  SEQ_DECIDE = 28,
  ALL_PLANES = 63,
  FADE_TOP = 124,
  FADE_FRAMES = 12,
  WINDOW_1 = 2,
  EFFECT_FLAG = 0x20,
};
// The knob's track covers the 132 lines from 18 to 149, both ends included.
enum : s32 { TOP_OFFSET = 8, KNOB_X = 244, KNOB_TOP = 18, KNOB_BOTTOM = 149, KNOB_TRACK = 132, NO_CURSOR = -1 };

u16 Colour(u32 letter, u32 shadow, u32 background) { return (u16)(letter << 10 | shadow << 5 | background); }

// The remainder of a negative number is negative in C++, so the ring size is added before the
// second remainder: -24 becomes 232.
u32 RingLine(s32 line) { return (u32)((line % (s32)RING + (s32)RING) % (s32)RING); }

QJL_Bitmap *Ring(const QMSIVWordWinWork *w) { return w->listWin ? BmpWin_GetBitmap(w->listWin) : nullptr; }

bool NumberGroup(const QMSIVWordWinWork *w) {
  return QMSInput_GetCategoryMode(w->input) == QMSI_CATEGORY_GROUP &&
         QMSInput_GetCategoryCursorPos(w->input) == NUMBER_GROUP;
}

// Clears `lines` ring lines from `first`, going on at the top past the end.
void ClearBand(QMSIVWordWinWork *w, u32 first, u32 lines) {
  QJL_Bitmap *b = Ring(w);
  if (!b) return;
  if (lines > RING) lines = RING;
  first %= RING;
  const u32 head = lines < RING - first ? lines : RING - first;
  QJL_BitmapFillArea(b, 0, (s16)first, RING_WIDTH, (u16)head, 0);
  if (lines > head) QJL_BitmapFillArea(b, 0, 0, RING_WIDTH, (u16)(lines - head), 0);
}

// Draws `count` entries from `first`, rows from ring line ringY down.
void PrintEntries(QMSIVWordWinWork *w, u32 first, u32 count, u32 ringY) {
  for (u32 e = first; e < first + count; e++) {
    QMSIVWordWin_PrintWord(w, e, ringY);
    if (e & 1) ringY = (ringY + ROW) % RING;
  }
}

// The map and the queued screen are sent along with the characters, unlike DrawFromTop, which
// counts on QMSIVWordWin_SetupGraphicDatas having placed the map.
void SendRing(QMSIVWordWinWork *w) {
  if (!w->listWin) return;
  BmpWin_FlushChar(w->listWin);
  BmpWin_FlushMap(w->listWin);
  QJL_BGSysQueueScrLoad(LIST);
}

// The list from entry `first` at the top of a cleared ring, the layer back at its start.
void DrawFromTop(QMSIVWordWinWork *w, u32 first) {
  if (QJL_Bitmap *b = Ring(w)) QJL_BitmapFill(b, 0);
  // The layer position, topY and topEntry are reset together; QMSIVWordWin_StartScroll works out
  // its new rows from these two fields and they must match what is drawn.
  w->topY = 0;
  w->topEntry = first;
  QJL_BGSysMoveBG(LIST, SET_Y, TOP_OFFSET);
  PrintEntries(w, first, ENTRIES_DRAWN, 0);
  if (w->listWin) BmpWin_FlushChar(w->listWin);
}

// The position counts places on the screen, even on the left and odd on the right: 5 gives x 174
// and y 24 * 3 = 72.
void CursorPlace(s32 pos, s16 *x, s16 *y) {
  *x = (pos & 1) ? 174 : 62;
  *y = (s16)(ROW * (pos / 2 + 1));
}

s32 BandTop(u32 line, u32 lastLine) { return KNOB_TOP + (s32)(line * KNOB_TRACK / (lastLine + 1)); }
s32 BandBottom(u32 line, u32 lastLine) { return KNOB_TOP - 1 + (s32)((line + 1) * KNOB_TRACK / (lastLine + 1)); }

s32 KnobY(u32 line, u32 lastLine) {
  if (line == 0 || lastLine == 0) return KNOB_TOP;
  if (line == lastLine) return KNOB_BOTTOM;
  const s32 y = (BandTop(line, lastLine) + BandBottom(line, lastLine)) / 2;
  return y < KNOB_TOP ? KNOB_TOP : y > KNOB_BOTTOM ? KNOB_BOTTOM : y;
}

ClActor *Actor(QMSIVWordWinWork *w, const QMSIViewObjRes *res, s16 x, s16 y, u16 seq) {
  ClActor *a = QMSIView_AddActor(w->view, res, x, y, 0, 1);
  if (!a) return nullptr;
  ClActor_SetSequence(a, seq);
  ClActor_SetVisible(a, FALSE);
  return a;
}

}  // namespace

QMSIVWordWinWork *QMSIVWordWin_Create(QMSIView *view, QMSInputWork *input, QMSIData *wordData) {
  QMSIVWordWinWork *w = (QMSIVWordWinWork *)QJL_HeapAlloc(HEAP, sizeof(QMSIVWordWinWork), FALSE);
  std::memset(w, 0, sizeof *w);
  w->view = view;
  w->input = input;
  w->wordData = wordData;
  w->keyMode = QMSInput_GetKeyModePtr(input);
  w->fade.state = 1;
  w->scroll.state = 2;
  w->wordStr = QJL_StrBufCreate(WORD_CHARS, HEAP);
  // Character 0 stays blank: every cell outside the list shows it.
  QJL_BGSysFillChar(LIST, 0, 1, 0);
  // 26 by 32 tiles make 208 by 256 pixels, which must agree with RING_WIDTH and RING.
  w->listWin = BmpWin_CreateDynamic(LIST, 3, 0, 26, 32, PALETTE, FALSE);
  // A scratch bitmap of 96 by 32 pixels for words that cross the ring's end. Its map is not
  // written to the screen.
  w->wrapWin = BmpWin_CreateDynamic(LIST, 0, 0, 12, 4, PALETTE, FALSE);
  return w;
}

void QMSIVWordWin_SetupGraphicDatas(QMSIVWordWinWork *w) {
  QJL_BGSysClearChar(LIST);
  // The whole screen points at the blank character first; the list's own map goes in afterwards,
  // since the fill would wipe it out.
  QJL_BGSysFillScrArea(LIST, 0, 0, 0, 32, 32, PALETTE);
  if (w->listWin) {
    QJL_BitmapFill(Ring(w), 0);
    BmpWin_FlushMap(w->listWin);
    BmpWin_FlushChar(w->listWin);
  }
  QJL_BGSysLoadScr(LIST);
  QMSIViewObjRes res;
  QMSIView_GetObjRes(w->view, &res, QMSIV_ENGINE_MAIN);
  w->cursor = Actor(w, &res, 62, 24, SEQ_CURSOR);
  w->scrollKnob = Actor(w, &res, KNOB_X, KNOB_TOP, SEQ_KNOB);
  QMSIView_GetObjRes2(w->view, &res, QMSIV_ENGINE_MAIN);
  for (u32 k = 0; k < QMSIV_NUMBER_ACTORS; k++) {
    // Digit sprite k plays sequence k, which is the link between a word's index and its picture.
    w->numberActor[k] = Actor(w, &res, 0, 0, (u16)k);
    if (w->numberActor[k]) ClActor_SetBgPriority(w->numberActor[k], 1);
  }
  QJL_BGSysSetBGEnabled(LIST, FALSE);
}

void QMSIVWordWin_Delete(QMSIVWordWinWork *w) {
  if (!w) return;
  // Both tools were given pointers into this work, so they are stopped before it is freed.
  QMSIVTool_StopBlend(&w->fade);
  QMSIVTool_StopScroll(&w->scroll);
  if (w->cursor) ClActor_Delete(w->cursor);
  if (w->scrollKnob) ClActor_Delete(w->scrollKnob);
  if (w->wordStr) QJL_StrBufFree(w->wordStr);
  if (w->listWin) BmpWin_Free(w->listWin);
  if (w->wrapWin) BmpWin_Free(w->wrapWin);
  QJL_HeapFree(w);
}

void QMSIVWordWin_PrintWord(QMSIVWordWinWork *w, u32 entry, u32 ringY) {
  // Entries 0 and 1 are the blank row above the list, and the bound is compared with the entry
  // number. Callers may ask for entries past the end; those draw nothing and keep the cleared
  // background.
  if (entry < 2 || entry >= QMSInput_GetCategoryWordMax(w->input)) return;
  const u32 word = entry - 2;
  const bool right = entry & 1;
  ringY %= RING;
  if (NumberGroup(w)) {
    if (word >= QMSIV_NUMBER_ACTORS || !w->numberActor[word]) return;
    ClActor_SetPos(w->numberActor[word], right ? 136 : 24, (s16)(ringY - 8));
    ClActor_SetVisible(w->numberActor[word], TRUE);
    return;
  }
  QJL_Bitmap *ring = Ring(w);
  QJL_Font *font = QMSIView_GetFont(w->view);
  if (!ring || !font || !w->wordStr) return;
  QJL_StrBufClear(w->wordStr);
  QMSInput_GetCategoryWord(w->input, word, w->wordStr);
  const s32 x = right ? 112 : 0;
  const u16 colour = Colour(1, 2, 0);
  if (ringY <= LAST_WHOLE_ROW) {
    QJL_TextRendererDrawToBitmapEx(ring, x, (s32)ringY, w->wordStr, font, colour);
    return;
  }
  if (!w->wrapWin) return;
  QJL_Bitmap *wrap = BmpWin_GetBitmap(w->wrapWin);
  // The scratch bitmap is reused for each crossing word, so the last one has to be wiped first.
  QJL_BitmapFill(wrap, 0);
  QJL_TextRendererDrawToBitmapEx(wrap, 0, 0, w->wordStr, font, colour);
  // For ringY 250, the upper 6 lines go to 250 to 255 and the remaining 250 - 240 = 10 go to the
  // top of the ring, 16 in all.
  const u32 above = RING - ringY;
  QJL_BitmapCopyArea(wrap, ring, 0, 0, (s16)x, (s16)ringY, WRAP_WIDTH, (u16)above, COLOUR_KEY_NONE);
  QJL_BitmapCopyArea(wrap, ring, 0, (u16)above, (s16)x, 0, WRAP_WIDTH, (u16)(ringY - LAST_WHOLE_ROW),
                     COLOUR_KEY_NONE);
}

void QMSIVWordWin_SetupWords(QMSIVWordWinWork *w) { DrawFromTop(w, 0); }

void QMSIVWordWin_RedrawWords(QMSIVWordWinWork *w, u32 topLine) { DrawFromTop(w, 2 * topLine); }

void QMSIVWordWin_StartFadeIn(QMSIVWordWinWork *w) {
  QMSIView_SetLowerScreen(w->view, 1);
  // The layer's weight is 0 before the layer is switched on, so the list does not show at full
  // strength for a moment.
  G2_SetBlendAlpha(PLANE_BG2, ALL_PLANES, 0, 16);
  QJL_BGSysSetBGEnabled(LIST, TRUE);
  // The window registers are read before they are changed below; QMSIVWordWin_WaitFadeOut puts
  // these values back.
  w->savedOutsidePlane = G2_GetWndOutsidePlane();
  w->savedVisibleWnd = GX_GetVisibleWnd();
  G2_SetWnd1Position(0, 0, 255, 168);
  G2_SetWnd1InsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  G2_SetWndOutsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG3 | PLANE_OBJ, FALSE);
  GX_SetVisibleWnd(WINDOW_1);
  QMSIVTool_SetupBlendWork(&w->fade, PLANE_BG2, ALL_PLANES, 0, FADE_TOP, FADE_FRAMES);
}

BOOL QMSIVWordWin_WaitFadeIn(QMSIVWordWinWork *w) { return QMSIVTool_WaitBlend(&w->fade); }

void QMSIVWordWin_StartFadeOut(QMSIVWordWinWork *w) {
  QMSIVTool_SetupBlendWork(&w->fade, PLANE_BG2, ALL_PLANES, FADE_TOP, 0, FADE_FRAMES);
}

// The clean-up happens in the call that sees the blend end, so this must be polled until it gives
// TRUE or the window settings stay changed.
BOOL QMSIVWordWin_WaitFadeOut(QMSIVWordWinWork *w) {
  if (!QMSIVTool_WaitBlend(&w->fade)) return FALSE;
  for (ClActor *a : w->numberActor)
    if (a) ClActor_SetVisible(a, FALSE);
  QJL_BGSysSetBGEnabled(LIST, FALSE);
  // The saved value carries the planes and the effect bit together, while the setter takes them
  // apart as two arguments.
  G2_SetWndOutsidePlane(w->savedOutsidePlane & ~(u32)EFFECT_FLAG, (w->savedOutsidePlane & EFFECT_FLAG) != 0);
  GX_SetVisibleWnd(w->savedVisibleWnd);
  return TRUE;
}

// The cursor shows just in key mode. The knob does not depend on the mode, but needs more than 14
// entries, so that there is something to scroll.
void QMSIVWordWin_VisibleCursor(QMSIVWordWinWork *w, BOOL visible) {
  const bool cursor = visible && *w->keyMode == QMSI_KEYS;
  const bool knob = visible && QMSInput_GetCategoryWordMax(w->input) > SHOWN_ENTRIES;
  if (w->cursor) ClActor_SetVisible(w->cursor, cursor);
  if (w->scrollKnob) ClActor_SetVisible(w->scrollKnob, knob);
}

void QMSIVWordWin_MoveCursor(QMSIVWordWinWork *w, s32 pos) {
  if (pos == NO_CURSOR || !w->cursor) return;
  s16 x, y;
  CursorPlace(pos, &x, &y);
  ClActor_SetPos(w->cursor, x, y);
  ClActor_SetSequence(w->cursor, SEQ_CURSOR);
}

void QMSIVWordWin_StartCursorDecide(QMSIVWordWinWork *w, s32 pos) {
  if (!w->cursor) return;
  // With touch the cursor is normally hidden; it is shown for the decide animation and this value
  // restores it afterwards.
  w->cursorWasVisible = ClActor_IsVisible(w->cursor);
  ClActor_SetVisible(w->cursor, TRUE);
  if (pos == NO_CURSOR) return;
  s16 x, y;
  CursorPlace(pos, &x, &y);
  ClActor_SetPos(w->cursor, x, y);
  ClActor_SetSequence(w->cursor, SEQ_DECIDE);
}

BOOL QMSIVWordWin_WaitCursorDecide(QMSIVWordWinWork *w) {
  if (!w->cursor || ClActor_GetSequence(w->cursor) != SEQ_DECIDE) return TRUE;
  if (ClActor_IsAnimActive(w->cursor)) return FALSE;
  ClActor_SetVisible(w->cursor, w->cursorWasVisible);
  // Leaving the decide sequence makes later calls return TRUE at the first test, so the visibility
  // is restored just once.
  ClActor_SetSequence(w->cursor, SEQ_CURSOR);
  return TRUE;
}

void QMSIVWordWin_StartScroll(QMSIVWordWinWork *w, s32 lines) {
  const u32 oldTopY = w->topY, oldTopEntry = w->topEntry;
  const u32 rows = (u32)(lines < 0 ? -lines : lines);
  // The band the new rows take, cleared first.
  if (lines <= 0) ClearBand(w, RingLine((s32)oldTopY + ROW * lines), ROW * rows);
  else ClearBand(w, oldTopY + ROW * ROWS_DRAWN, ROW * rows);
  const u32 newTopEntry = (u32)((s32)oldTopEntry + 2 * lines);
  const u32 newTopY = RingLine((s32)oldTopY + ROW * lines);
  if (lines < 0) PrintEntries(w, newTopEntry, 2 * rows, newTopY);
  else PrintEntries(w, oldTopEntry + ENTRIES_DRAWN, 2 * rows, (oldTopY + ROW * ROWS_DRAWN) % RING);
  w->topY = newTopY;
  w->topEntry = newTopEntry;
  SendRing(w);
  QMSIVTool_SetupScrollWork(&w->scroll, LIST, TRUE, ROW * lines, (s32)rows);
}

BOOL QMSIVWordWin_WaitScroll(QMSIVWordWinWork *w) {
  if (!QMSIVTool_WaitScroll(&w->scroll)) return FALSE;
  u32 line, lastLine;
  QMSInput_GetWordWinScroll(w->input, &line, &lastLine);
  // The knob follows when the scroll has ended, from the line the input controller reports, not
  // from topEntry.
  QMSIVWordWin_SetScrollBar(w, line, lastLine);
  return TRUE;
}

void QMSIVWordWin_SetScrollBar(QMSIVWordWinWork *w, u32 line, u32 lastLine) {
  if (w->scrollKnob) ClActor_SetPos(w->scrollKnob, KNOB_X, (s16)KnobY(line, lastLine));
}

BOOL QMSIVWordWin_GetScrollBarPos(QMSIVWordWinWork *w, s16 *pos) {
  if (!w->scrollKnob) {
    pos[0] = pos[1] = 0;
    return FALSE;
  }
  ClActor_GetPos(w->scrollKnob, &pos[0], &pos[1]);
  return ClActor_IsVisible(w->scrollKnob);
}

// Takes a free position, held to the track; QMSIVWordWin_GetScrollBarLine then tells which line
// that is.
void QMSIVWordWin_SetScrollBarY(QMSIVWordWinWork *w, u32 y) {
  const s32 at = y < (u32)KNOB_TOP ? KNOB_TOP : y > (u32)KNOB_BOTTOM ? KNOB_BOTTOM : (s32)y;
  if (w->scrollKnob) ClActor_SetPos(w->scrollKnob, KNOB_X, (s16)at);
}

u32 QMSIVWordWin_GetScrollBarLine(QMSIVWordWinWork *w, u32 lastLine) {
  if (lastLine == 0 || !w->scrollKnob) return 0;
  s16 x, y;
  ClActor_GetPos(w->scrollKnob, &x, &y);
  if (y == KNOB_TOP) return 0;
  if (y == KNOB_BOTTOM) return lastLine;
  // With more lines than the track's 132 pixels some bands are empty, bottom above top, and are
  // passed over. The two ends were settled above, so the last line can be reached however narrow
  // the bands are.
  for (u32 l = 0; l <= lastLine; l++) {
    const s32 top = BandTop(l, lastLine), bottom = BandBottom(l, lastLine);
    if (bottom >= top && y >= top && y <= bottom) return l;
  }
  return 0;
}

} // namespace QZ_NS
