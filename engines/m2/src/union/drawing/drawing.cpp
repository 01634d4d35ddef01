// The drawing board's strokes and statuses. A machine draws only the strokes
// the parent sends back, each one as a line of brush prints between the two
// points of a touch record, so every picture gets the same pixels.
#include "m2/drawing.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "base/machine_mem.h"
#include "gx/gx_hw.h"
#include "host/asset.h"
#include "m2/bmpwin.h"
#include "m2/math.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

QZ_MACHDATA u16 drawing_sButtonData[36];
QZ_ASSET(QZ_GAME_CODE, "drawing_sButtonData", drawing_sButtonData, "u16")
QZ_MACHDATA u8 drawing_sDrawingButtonRects[52];
QZ_ASSET(QZ_GAME_CODE, "drawing_sDrawingButtonRects", drawing_sDrawingButtonRects, "u8")
QZ_MACHDATA u8 sBrushPatterns[DRAWING_BRUSH_SIZES][DRAWING_COLOURS][DRAWING_BRUSH_BYTES];
QZ_ASSET(QZ_GAME_CODE, "drawing_sBrushPatterns", sBrushPatterns, "u8")
QZ_MACHDATA u8 sDrawAreaRects[16];
QZ_ASSET(QZ_GAME_CODE, "drawing_sDrawAreaRects", sDrawAreaRects, "u8")
QZ_MACHDATA u32 sDrawingMenuItems[4];
QZ_ASSET(QZ_GAME_CODE, "drawing_sDrawingMenuItems", sDrawingMenuItems, "u32")
QZ_MACHDATA u8 sMenuAreaRects[12];
QZ_ASSET(QZ_GAME_CODE, "drawing_sMenuAreaRects", sMenuAreaRects, "u8")
QZ_MACHDATA s32 sDrawingVRAMConfig[12];
QZ_ASSET(QZ_GAME_CODE, "drawing_sDrawingVRAMConfig", sDrawingVRAMConfig, "s32")

namespace {

// The RECT_ values index the bytes of a rectangle in the order top, bottom, left, right, with
// RECT_END in the top byte meaning no rectangle. The SEQ_ values are the steps that
// Drawing_SetStatus compares with or stores in the work.
enum : u32 {
  RECT_TOP = 0,
  RECT_BOTTOM,
  RECT_LEFT,
  RECT_RIGHT,
  RECT_END = 255,
  SEQ_NEWCOMER = 1,
  SEQ_NEWCOMER_END = 3,
  SEQ_END_MENU = 6,
  SEQ_END_OK = 9,
  SEQ_END_REFUSED = 11,
  SEQ_PARENT_END_MENU = 16,
  SEQ_PARENT_END_MSG = 18,
  SEQ_NO_MEMBERS = 22,
  SEQ_MEMBER_LEFT = 24,
  PALETTE_STEP = 20,
  PALETTE_TURN = 360,
  PALETTE_COLOUR = 12,
  PALETTE_BASE = 509,
};

u32 Own() { return QJL_NetGetHandleNetId(NetHandle_GetOwn()); }
// A machine number out of range gives 0, so clearing its bit from a mask changes nothing.
u8 Bit(u32 machine) { return (u8)(machine < DRAWING_MACHINES ? 1u << machine : 0); }

UnionApp *App(const DrawingWork *w) { return w->param ? w->param->app : nullptr; }

s32 Clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

u32 Abs(s32 v) { return (u32)(v < 0 ? -v : v); }

void PutPixel(QJL_Bitmap *b, u32 x, u32 y, u8 v) {
  // Pixels lie in 8x8 tiles of 32 bytes, two pixels to a byte with the even x in the low half. For
  // example, x = 9, y = 2 is tile 1, byte 32 + 8 + 0 = 40, high half. Nothing is checked here: the
  // caller must keep x and y on the bitmap and v within 0 to 15.
  const u32 at = ((y >> 3) * (b->width >> 3) + (x >> 3)) * 32 + (y & 7) * 4 + ((x & 7) >> 1);
  const u32 shift = (x & 1) * 4;
  b->pixels[at] = (u8)((b->pixels[at] & ~(0xFu << shift)) | (u32)v << shift);
}

u8 PatternPixel(const u8 *pattern, u32 x, u32 y) {
  const u8 v = pattern[y * 4 + (x >> 1)];
  return x & 1 ? v >> 4 : v & 0xF;
}

// A point clipped into the drawing area before its brush is drawn.
void ClipToArea(s32 *x, s32 *y) {
  const u8 *r = sDrawAreaRects;
  // An unusable rectangle leaves the point as it is. Otherwise both edges are inclusive.
  if (r[RECT_TOP] == RECT_END || r[RECT_BOTTOM] < r[RECT_TOP] || r[RECT_RIGHT] < r[RECT_LEFT]) return;
  *x = Clamp(*x, r[RECT_LEFT], r[RECT_RIGHT]);
  *y = Clamp(*y, r[RECT_TOP], r[RECT_BOTTOM]);
}

} // namespace

u32 Drawing_TouchPoints(const DrawingTouch *record) {
  return (u32)(record->flags & DRAWING_POINTS_MASK) >> DRAWING_POINTS_SHIFT;
}

u32 Drawing_CountMembers(const DrawingWork *work) {
  const UnionApp *app = App(work);
  return app ? UnionApp_CountJoined(app) : 0;
}

void Drawing_ShowCanvas(DrawingWork *work) {
  if (work->drawWin) BmpWin_FlushChar(work->drawWin);
}

// ---------------------------------------------------------------- strokes

void Drawing_MakeTouchInfo(DrawingTouch *record, const u16 *samples, u32 count, u8 colour, u8 size) {
  std::memset(record, 0, sizeof *record);
  if (count) {
    // Samples are x, y pairs, so with a count of 3 the last point is samples[4] and samples[5].
    const u16 *last = samples + 2 * (count - 1);
    record->startX = (u8)samples[0];
    record->startY = (u8)samples[1];
    record->endX = (u8)last[0];
    record->endY = (u8)last[1];
    // (0, 0) is the point of a pen just put down: no stroke yet.
    if (samples[0] + samples[1] == 0 || last[0] + last[1] == 0) count = 0;
  }
  // Only the first and last samples travel, so five samples still become one straight line. A
  // single sample counts as one point, which Drawing_DrawTouches records but doesn't draw.
  const u32 points = count >= 2 ? 2 : count;
  record->flags = (u8)((colour & DRAWING_COLOUR_MASK) | points << DRAWING_POINTS_SHIFT | (size & 3) << DRAWING_SIZE_SHIFT);
}

void Drawing_DrawBrush(QJL_Bitmap *canvas, s32 x, s32 y, const u8 *pattern) {
  s32 srcX = 0, srcY = 0, w = DRAWING_BRUSH_SPAN, h = DRAWING_BRUSH_SPAN;
  // Here x, y is the top left corner of the print. At x = -3 the first three pattern columns are
  // skipped and the width shrinks by 3; a print wholly off this side ends with width 0 and draws
  // nothing.
  if (x < 0) {
    srcX = -x < w ? -x : w;
    w -= srcX;
    x = 0;
  }
  if (y < 0) {
    srcY = -y < h ? -y : h;
    h -= srcY;
    y = 0;
  }
  const s32 cw = canvas->width, ch = canvas->height;
  for (s32 j = 0; j < h && y + j < ch; j++)
    for (s32 i = 0; i < w && x + i < cw; i++) {
      const u8 v = PatternPixel(pattern, (u32)(srcX + i), (u32)(srcY + j));
      // Pattern value 0 is transparent, so the canvas shows through the brush's corners and gaps.
      if (v) PutPixel(canvas, (u32)(x + i), (u32)(y + j), v);
    }
}

// Steps along the major axis from its smaller end; `alongX` says which axis
// that is (a is its coordinate, b the other).
static void Walk(QJL_Bitmap *canvas, s32 a0, s32 b0, s32 a1, s32 b1, bool alongX, const u8 *pattern) {
  // Starting from the smaller end makes a stroke and its reverse print the same pixels.
  if (a0 > a1) {
    std::swap(a0, a1);
    std::swap(b0, b1);
  }
  const s32 da = a1 - a0, db = (s32)Abs(b1 - b0), step = b1 > b0 ? 1 : -1;
  // Drawing_DrawLine picks the axes so that db is at most da, and b moves at most one per step.
  // With da = 4 and db = 2, err starts at 2 and b's offsets run 0, 0, 1, 1, 2. With da = 0 there
  // is a single print.
  s32 err = da >> 1;
  for (s32 a = a0, b = b0; a <= a1; a++) {
    if (alongX) Drawing_DrawBrush(canvas, a, b, pattern);
    else Drawing_DrawBrush(canvas, b, a, pattern);
    err -= db;
    if (err < 0) {
      b += step;
      err += da;
    }
  }
}

void Drawing_DrawLine(QJL_Bitmap *canvas, s32 x0, s32 y0, s32 x1, s32 y1, const u8 *pattern) {
  // A tie steps along y.
  if (Abs(y1 - y0) < Abs(x1 - x0)) Walk(canvas, x0, y0, x1, y1, true, pattern);
  else Walk(canvas, y0, x0, y1, x1, false, pattern);
}

BOOL Drawing_DrawTouches(DrawingWork *work, BOOL show) {
  BOOL drawn = FALSE;
  // Machines are drawn in number order, so where strokes overlap the higher number ends on top.
  for (u32 i = 0; i < DRAWING_MACHINES; i++) {
    const DrawingTouch &t = work->received[i];
    const u32 size = (u32)t.flags >> DRAWING_SIZE_SHIFT;
    if (Drawing_TouchPoints(&t) != 2 || !work->canvas) continue;
    // The size comes from a received record and indexes sBrushPatterns, so it must be checked
    // before the lookup.
    if (size >= DRAWING_BRUSH_SIZES) {
      std::fprintf(stderr, "qzport: drawing board stroke of machine %u has brush %u; it is not drawn\n", (unsigned)i,
                   (unsigned)size);
      continue;
    }
    s32 sx = t.startX, sy = t.startY, ex = t.endX, ey = t.endY;
    ClipToArea(&sx, &sy);
    ClipToArea(&ex, &ey);
    // Clipping uses the record's own coordinates, so the canvas offset comes off only afterwards.
    Drawing_DrawLine(work->canvas, sx - DRAWING_STROKE_X, sy - DRAWING_STROKE_Y, ex - DRAWING_STROKE_X,
                     ey - DRAWING_STROKE_Y, sBrushPatterns[size][t.flags & DRAWING_COLOUR_MASK]);
    drawn = TRUE;
  }
  // This pass covers skipped records too. The point count must be copied to lastEnds before it is
  // cleared, and clearing it keeps a later call from drawing the same record again.
  for (u32 i = 0; i < DRAWING_MACHINES; i++) {
    DrawingTouch &t = work->received[i];
    work->lastEnds[i] = {t.endX, t.endY, (u16)Drawing_TouchPoints(&t)};
    t.flags &= (u8)~DRAWING_POINTS_MASK;
  }
  if (drawn && show) Drawing_ShowCanvas(work);
  return drawn;
}

u16 Drawing_UpdatePalette(DrawingWork *work) {
  work->paletteAngle = (u16)(work->paletteAngle + PALETTE_STEP);
  // The angle runs 0, 20, up to 360 and then back to 0, a cycle of 19 calls.
  if (work->paletteAngle > PALETTE_TURN) work->paletteAngle = 0;
  const s32 s = QJL_MathSinDegWrap(work->paletteAngle);
  // The division comes before the multiplication by 32, so the colour moves in whole steps of 32.
  // A sine of 4096 gives 10 * 32 + 509 = 829.
  const u16 colour = (u16)((s * 10 / 4096) * 32 + PALETTE_BASE);
  // Each palette entry takes two bytes, low byte first.
  s_HW_OBJ_PLTT[PALETTE_COLOUR * 2] = (u8)colour;
  s_HW_OBJ_PLTT[PALETTE_COLOUR * 2 + 1] = (u8)(colour >> 8);
  return colour;
}

// ---------------------------------------------------------------- statuses

void Drawing_SetStatus(DrawingWork *work, u32 status, u32 machine) {
  switch (status) {
    case DRAWING_STATUS_NEWCOMER:
      // Once endFlag is set, a newcomer no longer changes the sequence.
      if (work->endFlag) return;
      if (work->sequence == SEQ_END_MENU || work->sequence == SEQ_PARENT_END_MENU) Drawing_CloseMenu(work);
      Drawing_SetEndButton(work, 0);
      Drawing_SetName(work, 0, machine);
      work->newcomer = machine;
      work->leavingMask = 0;
      work->nextSequence = SEQ_NEWCOMER;
      return;
    case DRAWING_STATUS_NEWCOMER_DONE:
      Drawing_ClearMessage(work);
      work->nextSequence = SEQ_NEWCOMER_END;
      return;
    case DRAWING_STATUS_END_GRANTED:
      Drawing_RequestSend(work, DRAWING_CMD_LEAVING, 0);
      work->nextSequence = SEQ_END_OK;
      return;
    case DRAWING_STATUS_END_REFUSED:
      work->nextSequence = SEQ_END_REFUSED;
      return;
    case DRAWING_STATUS_PARENT_ENDED:
      work->nextSequence = SEQ_PARENT_END_MSG;
      return;
    case DRAWING_STATUS_MEMBER_LEFT:
      // A machine ignores the notice of its own leaving.
      if (work->endFlag || machine == Own()) return;
      Drawing_SetName(work, 0, machine);
      if (QJL_NetIsParent()) work->leavingMask &= ~(u32)Bit(machine);
      Drawing_CloseMenu(work);
      Drawing_ShowCanvas(work);
      Drawing_SetEndButton(work, 0);
      work->nextSequence = SEQ_MEMBER_LEFT;
      return;
    default:
      return;
  }
}

void Drawing_OnJoin(u32 machine, const UnionAppProfile *, void *work) {
  // Only the parent sends the notice, so one join doesn't produce a request from every machine.
  if (QJL_NetIsParent()) Drawing_RequestSend((DrawingWork *)work, DRAWING_CMD_NEWCOMER, machine);
}

void Drawing_OnLeave(u32, const UnionAppProfile *, void *) {}

} // namespace QZ_NS
