// The union room panel's rows, icons and knob. The chat log's lines come
// from other players' beacons: their states past the table show an empty
// row, and line numbers are always taken through the log's own ring.
#include "m2/union_subdisp.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/qms_draw.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wm_icon.h"
#include "m2/game_comm_sys.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/union_main.h"

namespace QZ_NS {

// Draws three rows of chat on sub-screen layers 5 to 7 and turns touches and the L and R keys into
// a scroll position, a wanted kind and a picked line. The log's view is the line on the bottom row
// once three lines exist, and its drawn is the view the rows last showed. Input moves view, and
// UnionSubdisp_UpdateChat brings the rows level with it on a later call. UnionSubdisp_Update runs
// the print queue and copies finished windows to the screen; UpdateChat waits for that, so both
// update functions must keep being called. UnionSubdisp_Create builds the pictures only when the
// BG system exists, and the drawing helpers test their handles first.
QZ_MACHDATA static UnionSubdispSetups sBGSetups;
QZ_ASSET(QZ_GAME_CODE, "union_subdisp_sBGSetups", sBGSetups,
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,u16,u8*2,s16*2")
QZ_MACHDATA static u8 sIconStates[UNION_SUBDISP_ICONS];
// Holds the kind each icon asks for, in icon order. UnionSubdisp_UpdateIcons copies an entry into
// wantedKind, and UnionSubdisp_Create searches the table to light the matching icon again.
QZ_ASSET(QZ_GAME_CODE, "union_subdisp_sIconStates", sIconStates, "u8")

namespace {

// The values are u32, so code that negates one or compares it with a signed offset casts it to s32
// first. Without the cast, minus ICON_REACH would be a huge positive number and the hit tests
// would fail.
enum : u32 {
  ROW_PIXELS = 56,
  // Caps the newest index used for the knob's range: with two taken off for the rows above the
  // bottom one, at most 27 scroll steps remain.
  KEEP_LINES = 29,
  // The furthest view may lie behind newest, equal to KEEP_LINES - 2, so the knob's largest
  // distance matches its largest range.
  PLACE_SPAN = 27,
  KEY_STEP = 3,
  ICON_X = 32,
  ICON_DX = 48,
  ICON_REACH = 10,
  KNOB_REACH = 11,
  TRACK_LEFT = 232,
  TRACK_RIGHT = 256,
  TRACK_TOP = 27,
  LINE_RIGHT = 232,
  SE_SCROLL = 1352,
  SE_ICON = 1355,
  SE_LINE = 1356,
  KIND_GREETING_ICON = 0,
  UNION_COMM_KIND = 3,
  STATE_SENTENCE = 0,
  LAST_STATE = 5,
  PANEL_HEAP = 21,
  // Graphics.
  PANEL_ARCHIVE = 88,
  ICON_CELLS = 12,
  ICON_ANIMS = 13,
  ICON_CHARS = 14,
  BACK_CHARS = 15,
  PANEL_COLOURS = 16,
  BACK_SCREEN = 17,
  LINE_SCREEN = 18,
  // The highest file number CreateSprites loads from the panel archive, so its single check
  // against the file count also covers files 12 to 14.
  ICON_PALETTES = 19,
  FRAME_ARCHIVE = 82,
  FRAME_COLOURS = 27,
  FRAME_CHARS = 28,
  FRAME_SCREEN = 29,
  // Four tiles of 32 bytes each in 16-colour format. LoadFrame allocates this much and
  // UnionSubdisp_Free must release the same size.
  FRAME_BYTES = 128,
  // 672 is 21 * 32, the start of screen row 21; the 96 cells from there fill rows 21 to 23, the
  // last three visible ones.
  FRAME_FIRST_CELL = 672,
  FRAME_CELLS = 96,
  FRAME_PALETTE = 13,
  FONT_ARCHIVE = 23,
  FONT_COLOURS = 5,
  FONT_PALETTE = 15,
  MSG_ARCHIVE = 2,
  MSG_FILE = 400,
  MSG_FRIEND = 4,
  MSG_MET = 5,
  LAYER_TEXT = 5,
  LAYER_LINES = 6,
  LAYER_BACK = 7,
  SCREEN_CELLS = 32 * 24,
  ROW_CELLS = 32,
  WINDOW_X = 1,
  WINDOW_TILES_X = 29,
  SPRITES = 12,
  SPRITE_PRIORITY = 5,
  SENTENCE_PALETTE = 9,
  KNOB_ANIM = 5,
  NAME_CHARS = 8,
  TEXT_CHARS = 64,
  MARK_X = 116,
  DARK = 8,
  OBJ_WINDOW = 4,
  PLANE_BD = 32,
  BUFFER_BYTES = 0x20000,
};

// The state messages of chat states 1-5.
constexpr u32 kStateMessages[LAST_STATE + 1] = {0, 6, 0, 1, 2, 3};

s32 Min(s32 a, s32 b) { return a < b ? a : b; }
s32 Max(s32 a, s32 b) { return a > b ? a : b; }

u16 TextColour() { return QJL_TextRndPackColour(1, 2, 0); }

// A row's line background on layer 6, in the line's palette.
void PaintRow(UnionSubdisp *w, u32 row, u8 palette) {
  // Without a screen buffer for the layer, or without the cells LoadLayers read, the row keeps
  // whatever background it has.
  u16 *scr = QJL_BGSysIsScrHeapExists(LAYER_LINES);
  if (!scr || !w->hasLineCells) return;
  u16 *at = scr + (u32)ROW_CELLS * (u32)UNION_SUBDISP_ROW_TILES * row;
  // The low 12 bits keep the tile number and flips, and the top four are replaced by the palette:
  // cell 0x0045 with palette 2 becomes 0x2045.
  for (u32 i = 0; i < UNION_SUBDISP_LINE_CELLS; i++) at[i] = (u16)((w->lineCells[i] & 0x0FFF) | (u32)palette << 12);
  QJL_BGSysQueueScrLoad(LAYER_LINES);
}

// Sends both the window's pixels and its map cells, then queues the screen of the window's layer.
// A change to the bitmap alone is not visible until this runs.
void FlushWindow(BmpWin *win) {
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(win));
}

void Print(UnionSubdisp *w, u32 row, s32 x, s32 y, const QJL_StrBuf *text) {
  if (!w->printQueue || !w->font || !w->windows[row]) return;
  PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(w->windows[row]), x, y, text, w->font, TextColour());
  // The text is only queued here. The flag tells UnionSubdisp_Update to flush the window once the
  // queue is done with its bitmap, and holds back UnionSubdisp_UpdateChat for message rows.
  w->printPending[row] = 1;
}

void PrintMessage(UnionSubdisp *w, u32 row, s32 x, s32 y, u32 id) {
  if (!w->msg) return;
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, (HeapID)w->heapId);
  QJL_MsgDataLoadStrbuf(w->msg, id, text);
  Print(w, row, x, y, text);
  QJL_StrBufFree(text);
}

// What a row held is cleared before another line goes in.
void ClearRowPicture(UnionSubdisp *w, u32 row) {
  // rowModes still describes the old content here, so callers must clear before they set the new
  // mode; otherwise the wrong kind of picture would be erased.
  if (w->rowModes[row] == UNION_SUBDISP_ROW_SENTENCE) {
    if (w->sentences && QMSDraw_IsDrawn(w->sentences, row)) QMSDraw_Clear(w->sentences, row, TRUE);
  } else if (w->windows[row]) {
    QJL_BitmapFill(BmpWin_GetBitmap(w->windows[row]), 0);
    FlushWindow(w->windows[row]);
  }
}

// The row that shows line n with view line v, or -1.
s32 RowOf(s32 n, s32 v) {
  const s32 r = v >= 3 ? n - (v - 2) : n;
  return r >= 0 && r < (s32)UNION_SUBDISP_ROWS ? r : -1;
}

// Resets only the bookkeeping; the pixels stay until ClearRowPicture or a new print. A rowLines of
// -1 matches no line, so an expiring flash leaves the row alone.
void ClearRow(UnionSubdisp *w, u32 row) {
  w->rowLines[row] = -1;
  w->rowStates[row] = 0;
}

void MoveRow(UnionSubdisp *w, UnionChatLog *log, u32 from, u32 to, s32 p) {
  // Pixels can be copied only between rows of the same mode, since sentences live in the QMSDraw
  // object and messages in the window bitmap. With different modes the line is drawn afresh.
  if (w->rowModes[from] == w->rowModes[to]) {
    w->rowLines[to] = w->rowLines[from];
    w->rowPalettes[to] = w->rowPalettes[from];
    w->rowStates[to] = w->rowStates[from];
    // Palettes past 3 mark a row without a line background, so nothing is painted for them.
    if (w->rowPalettes[to] <= 3) PaintRow(w, to, w->rowPalettes[to]);
    if (w->rowModes[to] == UNION_SUBDISP_ROW_SENTENCE) {
      if (w->sentences) QMSDraw_Copy(w->sentences, from, to);
    } else if (w->windows[from] && w->windows[to]) {
      QJL_BitmapCopy(BmpWin_GetBitmap(w->windows[from]), BmpWin_GetBitmap(w->windows[to]));
      FlushWindow(w->windows[to]);
    }
    return;
  }
  // Before the scroll, row `from` showed line p - 2 + from, where p is the old drawn view. Asking
  // the log for that number gives the same line for its new row.
  UnionSubdisp_DrawLine(w, log, p - 2 + (s32)from, to);
}

// Lights one icon with palette 1 and puts the others on 0; passing -1 lights none. The palettes
// are recorded even where a sprite could not be made.
void SetIconPalettes(UnionSubdisp *w, s32 selected) {
  for (u32 i = 0; i < UNION_SUBDISP_ICONS; i++) {
    w->iconPalettes[i] = (s32)i == selected ? 1 : 0;
    if (w->sprites[i]) ClActor_SetPalette(w->sprites[i], w->iconPalettes[i], 1);
  }
}

// Maps the wanted kind to the chat state to announce. Kind 0, which is what a second touch on an
// icon leaves, and kind 3 give 0, and the caller then announces nothing.
u8 ChatStateOf(u32 kind) {
  switch (kind) {
    case 1: return 2;
    case 2: return 3;
    case 4: return 4;
    case 5: return 5;
    default: return 0;
  }
}

} // namespace

UnionWork *UnionSubdisp_GetUnionWork(UnionSubdisp *w) {
  GameCommSys *comm = w->system ? GSYS_GetGameCommSystem(w->system) : nullptr;
  // Another kind's work is no union room's.
  if (!comm || GameCommSys_BootCheck(comm) != UNION_COMM_KIND) return nullptr;
  return (UnionWork *)GameCommSys_GetWork(comm);
}

void UnionSubdisp_SetRowPalette(UnionSubdisp *w, u32 row, u8 palette) {
  if (row >= UNION_SUBDISP_ROWS) return;
  w->rowPalettes[row] = palette;
  // A palette past 3 is stored without painting, so the row's cells on the screen stay as they
  // were.
  if (palette <= 3) PaintRow(w, row, palette);
}

void UnionSubdisp_DrawLine(UnionSubdisp *w, UnionChatLog *log, s32 line, u32 row) {
  if (row >= UNION_SUBDISP_ROWS) return;
  // Done before the lookup, so a row whose line is not in the log no longer claims its former
  // line, though its picture remains.
  ClearRow(w, row);
  const UnionChatLine *l = line >= 0 ? UnionChat_GetLine(log, line) : nullptr;
  if (!l) return;
  // The line's base palette is 0 or 2 by gender; the touched look is the next number, 1 or 3.
  // Redrawing a row therefore also ends its touched look.
  UnionSubdisp_SetRowPalette(w, row, l->gender ? 2 : 0);
  ClearRowPicture(w, row);
  w->rowLines[row] = line;
  w->rowStates[row] = l->state;
  if (l->state == STATE_SENTENCE) {
    w->rowModes[row] = UNION_SUBDISP_ROW_SENTENCE;
    if (w->sentences && w->windows[row]) {
      // The sentence is shifted by the offset from the setup data, leaving the top of the window
      // to the name printed at y 0 below.
      const QMSDrawOffset at = {sBGSetups.textX, sBGSetups.textY};
      QMSDraw_PrintEx(w->sentences, w->windows[row], &l->sentence, row, &at);
    }
  } else if (l->state <= LAST_STATE) {
    w->rowModes[row] = UNION_SUBDISP_ROW_MESSAGE;
    // The state indexes the message table directly, so the bound check above must stay in step
    // with the table's length. State 3, for example, prints message 1.
    PrintMessage(w, row, 0, sBGSetups.textY, kStateMessages[l->state]);
  } else {
    return;  // another player's state past the table: the background only
  }
  if (w->font && w->printQueue && w->windows[row]) {
    // One character more than the name's eight, for the terminator.
    QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS + 1, (HeapID)w->heapId);
    QJL_StrBufLoadFixedString(name, l->name, NAME_CHARS);
    Print(w, row, 0, 0, name);
    QJL_StrBufFree(name);
  }
  // The friend or met mark shares the name's line, at x 116.
  if (l->relation != UNION_RELATION_NONE)
    PrintMessage(w, row, MARK_X, 0, l->relation == UNION_RELATION_FRIEND ? MSG_FRIEND : MSG_MET);
}

void UnionSubdisp_DrawAllLines(UnionSubdisp *w, UnionChatLog *log) {
  const s32 v = log->view;
  for (s32 k = 0, row = Min(v, 2); row >= 0 && v - k >= 0; k++, row--) UnionSubdisp_DrawLine(w, log, v - k, (u32)row);
}

void UnionSubdisp_ScrollRows(UnionSubdisp *w, UnionChatLog *log, s32 d) {
  const s32 p = log->drawn;
  if (d <= 0) {
    // Going back, rows move down and the lowest target is filled first, so no source is
    // overwritten before it is copied. With d = -1, row 1 goes to row 2, then row 0 to row 1, and
    // the loop below draws line p - 3 on row 0.
    for (s32 k = 0; k <= d + 2; k++) MoveRow(w, log, (u32)(d + 2 - k), (u32)(2 - k), p);
    for (s32 k = -d - 1; k >= 0; k--) UnionSubdisp_DrawLine(w, log, p + d - 2 + k, (u32)k);
  } else {
    // Going forward, the order is reversed for the same reason. With d = 1, row 1 goes to row 0,
    // then row 2 to row 1, and line p + 1 is drawn on row 2.
    for (s32 k = 0; k <= 2 - d; k++) MoveRow(w, log, (u32)(d + k), (u32)k, p);
    for (s32 k = 3 - d; k <= 2; k++) UnionSubdisp_DrawLine(w, log, p + d - 2 + k, (u32)k);
  }
}

void UnionSubdisp_UpdateChat(UnionSubdisp *w, UnionChatLog *log) {
  // Equal values mean the rows are up to date. On the early returns below, drawn is left alone, so
  // the same change is tried again on the next call.
  if (log->drawn == log->view) return;
  // The rows are redrawn only once what was printed into them is shown.
  if (w->sentences && !QMSDraw_IsPrintEnd(w->sentences)) return;
  for (u32 r = 0; r < UNION_SUBDISP_ROWS; r++)
    if (w->rowModes[r] == UNION_SUBDISP_ROW_MESSAGE && w->printPending[r]) return;
  // Line numbers start at 0, so this means four or more lines, the first point at which the rows
  // can scroll.
  if (log->newest > 2) {
    const s32 d = log->view - log->drawn;
    // A jump of more than two lines leaves no row worth moving. With drawn below 2, the rows did
    // not yet follow the "drawn - 2 + row" rule that ScrollRows counts on.
    if (d > 2 || d < -2 || log->drawn < 2)
      UnionSubdisp_DrawAllLines(w, log);
    else
      UnionSubdisp_ScrollRows(w, log, d);
    QJL_SndSEPlay(SE_SCROLL);
  } else {
    // While the lines still fit, line n stays on row n and nothing moves. Drawn may be -1 before
    // the first line, which the test on n skips.
    for (s32 n = log->drawn; n <= log->view; n++)
      if (n >= 0) UnionSubdisp_DrawLine(w, log, n, (u32)n);
  }
  log->drawn = log->view;
}

// Returns the knob's travel per line in 1/256 pixel, dividing 128 pixels (0x8000) by the number of
// steps. Newest 10 gives 8 steps of 4096, or 16 pixels; from newest 29 on it is 27 steps of 1213.
// A range of 0 returns the full travel and avoids the division.
u32 UnionSubdisp_KnobStep(s32 newest) {
  const s32 range = Max(Min(newest, KEEP_LINES) - 2, 0);
  return range == 0 ? 0x8000u : 0x8000u / (u32)range;
}

void UnionSubdisp_PlaceKnob(UnionSubdisp *w, UnionChatLog *log) {
  const s32 n = log->newest;
  // As new lines arrive, a view left far behind is pulled forward: with newest 40 it cannot stay
  // below 13.
  if (n - log->view > (s32)PLACE_SPAN) log->view = n - PLACE_SPAN;
  // The distance from newest counts upwards from the bottom. With newest 10 and view 7, 3 * 4096
  // >> 8 puts the knob 48 pixels above it.
  w->knobY = (s16)(UNION_SUBDISP_KNOB_BOTTOM - (s32)(((u32)(n - log->view) * UnionSubdisp_KnobStep(n)) >> 8));
}

void UnionSubdisp_DragKnob(UnionSubdisp *w, UnionChatLog *log) {
  const s32 n = log->newest;
  const s32 range = Max(Min(n, KEEP_LINES) - 2, 0);
  const u32 step = UnionSubdisp_KnobStep(n);
  // Adding half a step makes the loop below round to the nearest line rather than down. With
  // newest 10 and the knob 48 pixels below the top, t is 12288 + 2048 = 14336; steps 1 to 3 lie
  // below it, so j is 3 and view becomes 10 + 3 - 8 = 5.
  const u32 t = ((u32)(w->knobY - UNION_SUBDISP_KNOB_TOP) << 8) + step / 2;
  s32 j = 0;
  for (s32 k = 1; k <= range; k++)
    if (step * (u32)k < t) j++;
  s32 view = n + j - range;
  // A view under 3 snaps to 2, the lowest one that fills three rows, or to newest when there are
  // fewer lines.
  if (view < 3) view = Min(n, 2);
  if (view < 0 || view > n) view = n;
  log->view = view;
}

BOOL UnionSubdisp_KnobTouch(UnionSubdisp *w) {
  u32 x, y;
  if (!QJL_HIDGetTouchHeldPoint(&x, &y)) return FALSE;
  // Once grabbed, the knob follows the held touch at any x, with y clamped to its travel. The grab
  // ends when no touch is held.
  if (w->knobGrabbed) {
    w->knobY = (s16)Max(Min((s32)y, UNION_SUBDISP_KNOB_BOTTOM), UNION_SUBDISP_KNOB_TOP);
    return TRUE;
  }
  // Only a touch that starts on the knob grabs it, so sliding onto it from elsewhere does nothing.
  // The first frame leaves knobY unchanged.
  if (!QJL_HIDIsTouchPressed()) return FALSE;
  const s32 dx = (s32)x - (s32)UNION_SUBDISP_KNOB_X, dy = (s32)y - w->knobY;
  return dx >= -(s32)KNOB_REACH && dx <= (s32)KNOB_REACH && dy >= -(s32)KNOB_REACH && dy <= (s32)KNOB_REACH;
}

BOOL UnionSubdisp_TrackTouch(UnionSubdisp *w) {
  u32 x, y;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return FALSE;
  // The bounds are strict at the left, right and top, so x runs from 233 to 255. The caller treats
  // a hit as a grab, and the drag goes on through KnobTouch in the next frame.
  if (x <= TRACK_LEFT || x >= TRACK_RIGHT || y <= TRACK_TOP || y > UNION_SUBDISP_KNOB_BOTTOM) return FALSE;
  w->knobY = (s16)y;
  return TRUE;
}

void UnionSubdisp_ScrollByKeys(UnionSubdisp *w, UnionChatLog *log, u32 typed) {
  const s32 n = log->newest;
  if (n < 3) return;
  // The lower bound is newest - 29, but not less than 2; at newest 31 both agree. PlaceKnob, later
  // in the same frame, may raise the result again to newest - 27.
  if (typed & KEY_L) log->view = Max(log->view - (s32)KEY_STEP, n >= 31 ? n - (s32)KEEP_LINES : 2);
  if (typed & KEY_R) log->view = Min(log->view + (s32)KEY_STEP, n);
}

BOOL UnionSubdisp_UpdateIcons(UnionSubdisp *w, UnionWork *uw) {
  u32 x, y;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return FALSE;
  for (u32 i = 0; i < UNION_SUBDISP_ICONS; i++) {
    const s32 dx = (s32)x - (s32)(ICON_X + ICON_DX * i), dy = (s32)y - (s32)sBGSetups.iconY;
    // Icon centres lie at x 32, 80, 128 and so on; the strict limits accept up to 9 pixels either
    // way.
    if (dx <= -(s32)ICON_REACH || dx >= (s32)ICON_REACH || dy <= -(s32)ICON_REACH || dy >= (s32)ICON_REACH) continue;
    if (i == KIND_GREETING_ICON && uw) {
      // The greeting icon only leaves a flag in the union work. FALSE tells the caller that no
      // kind changed, so no chat state is announced.
      uw->greetingPending = 1;
      return FALSE;
    }
    const u8 kind = sIconStates[i];
    // Touching the icon already chosen switches it off again with kind 0.
    w->wantedKind = w->wantedKind == kind ? 0 : kind;
    SetIconPalettes(w, w->wantedKind ? (s32)i : -1);
    QJL_SndSEPlay(SE_ICON);
    return TRUE;
  }
  return FALSE;
}

void UnionSubdisp_StartFlash(UnionSubdisp *w, UnionChatLog *log, u32 line) {
  UnionSubdispFlash *slot = nullptr;
  // A slot already timing this line is preferred, so a second touch restarts its countdown instead
  // of giving one line two timers. Next comes an idle slot.
  for (UnionSubdispFlash &f : w->flashes)
    if (!slot && f.remaining > 0 && f.line == line) slot = &f;
  for (UnionSubdispFlash &f : w->flashes)
    if (!slot && f.remaining == 0) slot = &f;
  // As a last resort, a slot is taken whose line is not among the three up to view. Such a line
  // needs no restored palette, as drawing it again sets the base one.
  for (UnionSubdispFlash &f : w->flashes)
    if (!slot && ((s32)f.line > log->view || (s32)f.line <= log->view - 3)) slot = &f;
  if (!slot) return;
  slot->remaining = UNION_SUBDISP_FLASH_FRAMES;
  slot->line = (u8)line;
}

void UnionSubdisp_RunFlashes(UnionSubdisp *w, UnionChatLog *log) {
  for (UnionSubdispFlash &f : w->flashes) {
    if (f.remaining <= 0) continue;
    if (--f.remaining > 0) continue;
    const s32 r = RowOf(f.line, log->view);
    // View may have moved this frame while the rows still show the old lines. The recorded line
    // must match, or another line's palette would be changed.
    if (r < 0 || w->rowLines[r] != (s32)f.line) continue;
    if (w->rowPalettes[r] == 1) UnionSubdisp_SetRowPalette(w, (u32)r, 0);
    if (w->rowPalettes[r] == 3) UnionSubdisp_SetRowPalette(w, (u32)r, 2);
  }
}

void UnionSubdisp_TouchLine(UnionSubdisp *w, UnionWork *uw) {
  u32 x, y;
  if (!uw || !QJL_HIDGetTouchPressedPoint(&x, &y) || x > LINE_RIGHT) return;
  UnionChatLog *log = &uw->chat;
  s32 row = -1;
  // Both edges count as inside, but the loop stops at the first match: y 56 belongs to row 0 and y
  // 57 to row 1.
  for (u32 r = 0; r < UNION_SUBDISP_ROWS && row < 0; r++)
    if (y >= ROW_PIXELS * r && y <= ROW_PIXELS * r + ROW_PIXELS) row = (s32)r;
  // Rejects rows below the last line and rows that have no line palette.
  if (row < 0 || row > log->newest || w->rowPalettes[row] > 3) return;
  if (w->rowPalettes[row] == 0) UnionSubdisp_SetRowPalette(w, (u32)row, 1);
  if (w->rowPalettes[row] == 2) UnionSubdisp_SetRowPalette(w, (u32)row, 3);
  const s32 v = log->view;
  const u32 line = (u32)(row + (v >= 3 ? v - 2 : 0));
  UnionSubdisp_StartFlash(w, log, line);
  if (const UnionChatLine *l = UnionChat_GetLine(log, (s32)line))
    std::memcpy(uw->situ.focusMac, l->mac, UNION_MAC_SIZE);
  // Cuts the other running flashes to one frame. RunFlashes follows in the same update and ends
  // them, so the touched look moves to the new line.
  for (UnionSubdispFlash &f : w->flashes)
    if (f.remaining > 0 && f.line != line) f.remaining = 1;
  QJL_SndSEPlay(SE_LINE);
}

namespace {

// The first `count` cells of a screen file from `first` on; false when the
// file is missing or shorter.
bool ReadScreenCells(QJL_ArcTool *arc, u32 file, u32 first, u32 count, u16 *out, HeapID heap) {
  if (!arc || file >= QJL_ArcToolGetDataMax(arc)) return false;
  void *data = nullptr;
  void *raw = QJL_G2DIOReadVSCRArc(arc, file, FALSE, &data, heap);
  if (!raw) return false;
  const u8 *b = (const u8 *)data;
  const u32 bytes = (u32)b[G2DIO_SCREEN_SIZE_AT] | (u32)b[G2DIO_SCREEN_SIZE_AT + 1] << 8 |
                    (u32)b[G2DIO_SCREEN_SIZE_AT + 2] << 16 | (u32)b[G2DIO_SCREEN_SIZE_AT + 3] << 24;
  // The stored byte count must cover the cells asked for, at two bytes each. If not, `out` stays
  // unwritten, and the file is freed either way.
  const bool ok = bytes >= (first + count) * 2;
  if (ok) {
    const u8 *src = b + G2DIO_SCREEN_ENTRIES_AT + first * 2;
    // Each cell is put together from two bytes, low byte first, so the source needs no alignment.
    for (u32 i = 0; i < count; i++) out[i] = (u16)(src[2 * i] | src[2 * i + 1] << 8);
  }
  QJL_HeapFree(raw);
  return ok;
}

void LoadLayers(UnionSubdisp *w, HeapID heap) {
  for (u32 i = 0; i < 3; i++) {
    const u32 layer = LAYER_TEXT + i;
    QJL_BGSysCreateBG(layer, &sBGSetups.layers[i], BG_MODE_TEXT);
    QJL_BGSysClearScr(layer);
  }
  // Character memory is cleared before any tiles are loaded; done later, it would wipe them.
  std::memset(G2S_GetBG0CharPtr(), 0, BUFFER_BYTES);
  GXS_SetVisibleWnd(0);
  G2S_BlendNone();
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(PANEL_ARCHIVE, heap);
  if (arc) {
    const u32 files = QJL_ArcToolGetDataMax(arc);
    if (BACK_CHARS < files) QJL_BGSysLoadArcVCGRStatic(arc, BACK_CHARS, LAYER_BACK, 0, 0, FALSE, heap);
    if (BACK_SCREEN < files) QJL_G2DIOLoadVSCRSync(arc, BACK_SCREEN, LAYER_BACK, 0, 0, 0, FALSE, heap);
    w->hasLineCells = ReadScreenCells(arc, LINE_SCREEN, 0, UNION_SUBDISP_LINE_CELLS, w->lineCells, heap) ? 1 : 0;
    // Loads five palettes of 16 colours, 32 bytes each. Row palettes 0 to 3 are among them, and
    // the font goes to palette 15 below.
    if (PANEL_COLOURS < files) QJL_G2DIOLoadArcVCLR(arc, PANEL_COLOURS, G2DIO_PLTT_SUB_BG, 0, 0, 5 * 32, heap);
    QJL_ArcToolFree(arc);
  }
  if (!w->hasLineCells) std::fprintf(stderr, "qzport: the union room panel has no line background; rows stay bare\n");
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, FONT_COLOURS, G2DIO_PLTT_SUB_BG, 0, FONT_PALETTE * 32, 32, heap);
  QJL_BGSysSetBGEnabled(4, FALSE);
  for (u32 layer = LAYER_TEXT; layer <= LAYER_BACK; layer++) {
    QJL_BGSysLoadScr(layer);
    QJL_BGSysSetBGEnabled(layer, TRUE);
  }
}

void LoadFrame(UnionSubdisp *w, HeapID heap) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(FRAME_ARCHIVE, heap);
  if (!arc) return;
  const u32 files = QJL_ArcToolGetDataMax(arc);
  const u32 tile = QJL_BGSysAllocChar(LAYER_TEXT, FRAME_BYTES, TRUE);
  if (tile != BG_NONE && FRAME_CHARS < files) {
    w->frameCharBase = tile;
    G2dCharacterData *chars = nullptr;
    if (void *raw = QJL_G2DIOReadBGVCGRArc(arc, FRAME_CHARS, FALSE, &chars, heap)) {
      const u32 bytes = chars->szByte < FRAME_BYTES ? chars->szByte : (u32)FRAME_BYTES;
      QJL_BGSysLoadChar(LAYER_TEXT, chars->pRawData, bytes, tile);
      QJL_HeapFree(raw);
    }
    u16 cells[FRAME_CELLS];
    u16 *scr = QJL_BGSysIsScrHeapExists(LAYER_TEXT);
    if (scr && ReadScreenCells(arc, FRAME_SCREEN, FRAME_FIRST_CELL, FRAME_CELLS, cells, heap)) {
      for (u32 i = 0; i < FRAME_CELLS; i++)
        scr[FRAME_FIRST_CELL + i] = (u16)((((cells[i] & 0x03FF) + tile) & 0x03FF) | (cells[i] & 0x0C00) |
                                          (u32)FRAME_PALETTE << 12);
      QJL_BGSysQueueScrLoad(LAYER_TEXT);
    }
  } else {
    w->frameCharBase = BG_NONE;
  }
  if (FRAME_COLOURS < files) QJL_G2DIOLoadArcVCLR(arc, FRAME_COLOURS, G2DIO_PLTT_SUB_BG, 0, FRAME_PALETTE * 32, 32, heap);
  QJL_ArcToolFree(arc);
}

void CreateSprites(UnionSubdisp *w, HeapID heap) {
  // -1 marks a resource as not loaded. UnionSubdisp_Free tests the sign before it releases one.
  w->iconChars = w->iconPaletteRes = w->iconCells = (u32)-1;
  w->unit = ClActUnit_Create(SPRITES, SPRITE_PRIORITY, heap);
  if (w->unit) ClActUnit_UseSystemRenderer(w->unit);
  QJL_ArcTool *arc = ClActSys_Get() ? QJL_ArcSysCreateFileHandle(PANEL_ARCHIVE, heap) : nullptr;
  if (!arc) return;
  if (ICON_PALETTES < QJL_ArcToolGetDataMax(arc)) {
    w->iconPaletteRes = (u32)ClActSys_LoadPlttRange(arc, ICON_PALETTES, CLACT_VRAM_SUB, 0, 0, 3, heap);
    w->iconChars = (u32)ClActSys_LoadChars(arc, ICON_CHARS, FALSE, CLACT_VRAM_SUB, heap);
    w->iconCells = (u32)ClActSys_LoadCellAnims(arc, ICON_CELLS, ICON_ANIMS, heap);
  }
  QJL_ArcToolFree(arc);
  if (!w->unit || (s32)w->iconPaletteRes < 0 || (s32)w->iconChars < 0 || (s32)w->iconCells < 0) return;
  // The extra pass, with i equal to UNION_SUBDISP_ICONS, makes the knob. It uses animation 5 and
  // stays hidden until UpdateAltFrame finds more than three lines.
  for (u32 i = 0; i <= UNION_SUBDISP_ICONS; i++) {
    const bool knob = i == UNION_SUBDISP_ICONS;
    const ClActorSetup setup = {(s16)(knob ? UNION_SUBDISP_KNOB_X : ICON_X + ICON_DX * i),
                                (s16)(knob ? (u32)UNION_SUBDISP_KNOB_BOTTOM : (u32)sBGSetups.iconY), (u16)(knob ? (u32)KNOB_ANIM : i),
                                sBGSetups.iconPriority, sBGSetups.iconBgPriority};
    ClActor *a = ClActor_Create(w->unit, (u16)w->iconChars, (u16)w->iconPaletteRes, (u16)w->iconCells, &setup,
                                CLACT_VRAM_SUB, heap);
    if (!a) continue;
    ClActor_SetAutoAnim(a, TRUE);
    ClActor_SetVisible(a, !knob);
    w->sprites[i] = a;
  }
}

} // namespace

UnionSubdisp *UnionSubdisp_Create(GameSystem *system) {
  // The field map's heap (21 in the running game).
  Field *field = system ? GSYS_GetField(system) : nullptr;
  const HeapID heap = field ? field->heapId : (HeapID)PANEL_HEAP;
  UnionSubdisp *w = (UnionSubdisp *)QJL_HeapAlloc(heap, sizeof(UnionSubdisp), TRUE);
  w->system = system;
  w->heapId = (u16)heap;
  for (u32 r = 0; r < UNION_SUBDISP_ROWS; r++) {
    w->rowLines[r] = -1;
    w->rowPalettes[r] = UNION_SUBDISP_NO_PALETTE;
  }
  w->knobY = UNION_SUBDISP_KNOB_BOTTOM;
  const bool drawn = QJL_BGSysGet() != nullptr;
  if (drawn) {
    w->printQueue = PrintQueue_CreateDefault(heap);
    w->font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, heap);
    w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_FILE, heap);
    LoadLayers(w, heap);
    // The windows use the text layer, so LoadLayers must have created it first.
    for (u32 r = 0; r < UNION_SUBDISP_ROWS; r++)
      w->windows[r] = BmpWin_CreateDynamic(LAYER_TEXT, WINDOW_X, (u8)(UNION_SUBDISP_ROW_TILES * r), WINDOW_TILES_X,
                                           UNION_SUBDISP_ROW_TILES, FONT_PALETTE, FALSE);
    CreateSprites(w, heap);
    LoadFrame(w, heap);
    // The sentence drawer is given the sprite unit, the print queue and the font, so it comes
    // after all three.
    if (w->unit && ClActSys_Get()) {
      w->sentences = QMSDraw_Create(w->unit, CLACT_VRAM_SUB, w->printQueue, w->font, SENTENCE_PALETTE,
                                    (u8)UNION_SUBDISP_ROWS, heap);
      if (w->sentences) QMSDraw_SetBackColor(w->sentences, 0);
    }
  }
  if (UnionWork *uw = UnionSubdisp_GetUnionWork(w)) {
    // The chosen kind lives on in the union work, where UpdateAltFrame writes it back, so a new
    // panel can light the same icon.
    w->wantedKind = UnionMain_GetWantedKind(uw);
    UnionSubdisp_DrawAllLines(w, &uw->chat);
    // Marks the lines just drawn as current, which keeps the first UpdateChat from drawing them
    // again.
    uw->chat.drawn = uw->chat.view;
    s32 selected = -1;
    for (u32 i = 0; i < UNION_SUBDISP_ICONS; i++)
      if (w->wantedKind && sIconStates[i] == w->wantedKind) selected = (s32)i;
    SetIconPalettes(w, selected);
  }
  if (drawn) {
    QJL_NetSetIconScreen(0, heap);
    WmIcon_Show();
    // Inside the sprite window nothing is darkened; outside, everything may be.
    G2S_SetWndOBJInsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, FALSE);
    G2S_SetWndOutsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
    GXS_SetVisibleWnd(OBJ_WINDOW);
  }
  return w;
}

void UnionSubdisp_Free(UnionSubdisp *w) {
  if (!w) return;
  // A greeting requested on this panel is dropped with it.
  if (UnionWork *uw = UnionSubdisp_GetUnionWork(w)) uw->greetingPending = 0;
  if (w->sentences) QMSDraw_Delete(w->sentences);
  // Must come before the text layer is released further down, since the tiles were allocated from
  // that layer.
  if (w->frameCharBase != BG_NONE && w->printQueue) QJL_BGSysFreeCharMemory(LAYER_TEXT, w->frameCharBase, FRAME_BYTES);
  // Sprites go before the characters, palettes and cells they use, and the unit that holds them
  // goes last.
  for (ClActor *&a : w->sprites)
    if (a) ClActor_Delete(a), a = nullptr;
  if ((s32)w->iconPaletteRes >= 0 && w->unit) ClActSys_FreePltt(w->iconPaletteRes);
  if ((s32)w->iconChars >= 0 && w->unit) ClActSys_FreeChars(w->iconChars);
  if ((s32)w->iconCells >= 0 && w->unit) ClActSys_FreeCellAnims(w->iconCells);
  for (BmpWin *&win : w->windows)
    if (win) BmpWin_Free(win), win = nullptr;
  if (w->printQueue) {
    for (u32 layer = LAYER_TEXT; layer <= LAYER_BACK; layer++) {
      QJL_BGSysSetBGEnabled(layer, FALSE);
      if (QJL_BGSysIsScrHeapExists(layer)) QJL_BGSysReleaseBG(layer);
    }
  }
  if (w->msg) QJL_MsgDataFree(w->msg);
  if (w->font) QJL_FontFree(w->font);
  if (w->printQueue) {
    PrintQueue_Clear(w->printQueue);
    PrintQueue_Free(w->printQueue);
  }
  if (w->unit) ClActUnit_Delete(w->unit);
  // Taken before the panel's memory is freed, because the screen settings below depend on it.
  const bool drawn = w->printQueue != nullptr;
  QJL_HeapFree(w);
  if (drawn) {
    G2S_BlendNone();
    WmIcon_Hide();
    GXS_SetVisibleWnd(0);
  }
}

void UnionSubdisp_Update(UnionSubdisp *w, BOOL active) {
  if (!w) return;
  if (w->printQueue) {
    WmIcon_Show();
    if (active)
      G2S_BlendNone();
    else
      G2S_SetBlendBrightness(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ | PLANE_BD, -(s32)DARK);
    PrintQueue_Main(w->printQueue);
  }
  if (w->sentences) QMSDraw_Main(w->sentences);
  for (u32 r = 0; r < UNION_SUBDISP_ROWS; r++) {
    if (!w->printPending[r]) continue;
    // A row stays pending while the queue still has work for its bitmap, so a half-printed window
    // is not shown.
    if (w->windows[r] && w->printQueue && PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(w->windows[r])))
      continue;
    if (w->windows[r]) FlushWindow(w->windows[r]);
    w->printPending[r] = 0;
  }
}

void UnionSubdisp_UpdateAltFrame(UnionSubdisp *w, BOOL active) {
  if (!w) return;
  UnionWork *uw = UnionSubdisp_GetUnionWork(w);
  if (uw) {
    if (uw->situ.ownLinePending) {
      // The player's own line is added before UpdateChat, so that a change it makes to the log can
      // be drawn in this same call.
      UnionChat_AppendLine(uw, nullptr, &uw->situ.sentence, uw->situ.chatState);
      uw->situ.ownLinePending = 0;
    }
    UnionSubdisp_UpdateChat(w, &uw->chat);
    if (uw->chat.newest > 2) {
      w->knobVisible = 1;
      if (w->sprites[UNION_SUBDISP_ICONS]) ClActor_SetVisible(w->sprites[UNION_SUBDISP_ICONS], TRUE);
    }
  }
  if (active) {
    if (UnionSubdisp_UpdateIcons(w, uw) && uw) {
      const u8 state = ChatStateOf(w->wantedKind);
      if (state) UnionComm_SetState(uw, state);
    }
    w->knobGrabbed = UnionSubdisp_KnobTouch(w) ? 1 : 0;
    // The track is tried only when the knob itself is not held, and the keys only when neither is,
    // so one input at a time sets the view.
    if (!w->knobGrabbed) w->knobGrabbed = UnionSubdisp_TrackTouch(w) ? 1 : 0;
    if (!w->knobGrabbed && uw) UnionSubdisp_ScrollByKeys(w, &uw->chat, GCTX_HIDGetTypedKeys());
  }
  if (uw) {
    // While grabbed, the knob decides the view; otherwise the view decides where the knob sits.
    // Running both would let them overwrite each other.
    if (w->knobGrabbed)
      UnionSubdisp_DragKnob(w, &uw->chat);
    else
      UnionSubdisp_PlaceKnob(w, &uw->chat);
    if (ClActor *knob = w->sprites[UNION_SUBDISP_ICONS]) ClActor_SetPos(knob, (s16)UNION_SUBDISP_KNOB_X, w->knobY);
    if (active) UnionSubdisp_TouchLine(w, uw);
    UnionSubdisp_RunFlashes(w, &uw->chat);
  }
  // Written back on each call, so the union work holds the latest choice when the panel is freed.
  if (uw) UnionMain_SetWantedKind(uw, w->wantedKind);
}

} // namespace QZ_NS
