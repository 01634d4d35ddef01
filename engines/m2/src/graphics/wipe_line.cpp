// Wipe kinds that reprogram the windows on every scan line: lines that
// switch between shown and covered, and a circle's span per line. Each
// keeps a shown and a pending half: a step fills the pending one, a V-blank
// task copies it, and the per-line handler reads only the shown one.
#include "m2/wipe.h"

#include <cstring>

#include "fx/fx.h"
#include "gx/gx_disp.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/main.h"

namespace QZ_NS {

// Steps a screen wipe by changing window settings between scan lines. Lines and Circle are both
// called repeatedly with the same WipeScreen and follow its state: set-up allocates a work record
// and queues the per-line handler, stepping computes new line data, and clean-up frees the record.
// Each step writes the pending arrays and queues a copy for the V-blank, so the handler does not
// see a half-written step. Finish queues the handler's removal and the end windows one call before
// the record is freed, because the handler reads that record until the V-blank takes it off.
enum : s32 { FRAC = 128 };
// In a plane value the low five bits pick planes and bit 5 turns the colour effect on, as
// WipeWnd_SetInsidePlane splits them. So 63 shows everything, and 32 shows no plane, which leaves
// the backdrop colour.
enum : u32 { COPY_PRIORITY = 1023, PLANES_ALL = 63, PLANES_BACKDROP = 32, MAX_RADIUS = 512 };

// Lines on the from side of the moving boundary get value, and those on the to side get its
// opposite. A from greater than to makes the boundary climb.
struct WipeLineRange {
  u8 from, to;
  u16 value;
};

struct WipeLinePattern {
  const WipeLineRange *ranges;  // set by the kind at every set-up
  u16 rangeCount;
  u16 coverAtEnd;
};

struct WipeCircleParam {
  s16 startRadius, endRadius;
  s16 centreX, centreY;
  u8 window, inside, outside, coverAtEnd;
};
// QZ_ASSET fills the record as four s16 and four u8, 12 bytes, so the struct must keep that layout
// without padding.
static_assert(sizeof(WipeCircleParam) == 12, "circle parameters");

QZ_MACHDATA static WipeLinePattern sLinesDownOutPattern;
QZ_MACHDATA static WipeLinePattern sLinesDownInPattern;
QZ_MACHDATA static WipeLinePattern sLinesUpOutPattern;
QZ_MACHDATA static WipeLinePattern sLinesUpInPattern;
QZ_MACHDATA static WipeCircleParam sCircleOutParam;
QZ_MACHDATA static WipeCircleParam sCircleInParam;
QZ_ASSET(QZ_GAME_CODE, "wipe_line_WipeFunc_LinesDownOut_pattern", sLinesDownOutPattern, "ptr,u16*2")
QZ_ASSET(QZ_GAME_CODE, "wipe_line_WipeFunc_LinesDownIn_pattern", sLinesDownInPattern, "ptr,u16*2")
QZ_ASSET(QZ_GAME_CODE, "wipe_line_WipeFunc_LinesUpOut_pattern", sLinesUpOutPattern, "ptr,u16*2")
QZ_ASSET(QZ_GAME_CODE, "wipe_line_WipeFunc_LinesUpIn_pattern", sLinesUpInPattern, "ptr,u16*2")
QZ_ASSET(QZ_GAME_CODE, "wipe_line_WipeFunc_CircleOut_param", sCircleOutParam, "s16*4,u8*4")
QZ_ASSET(QZ_GAME_CODE, "wipe_line_WipeFunc_CircleIn_param", sCircleInParam, "s16*4,u8*4")

static constexpr WipeLineRange kDownOut[1] = {{0, 192, 1}};
static constexpr WipeLineRange kDownIn[1] = {{0, 192, 0}};
static constexpr WipeLineRange kUpOut[1] = {{192, 0, 1}};
static constexpr WipeLineRange kUpIn[1] = {{192, 0, 0}};

// The last step: the handler goes and the end windows come at the V-blank.
static u32 Finish(WipeScreen *s, WipeHBlank *hblank, HeapID heap, s32 coverAtEnd, WipeWndRequests *requests) {
  WipeHBlank_RemoveAtVBlank(hblank, (u32)s->screen, heap);
  WipeSub_ResetWnd((u32)coverAtEnd, requests, (u32)s->screen);
  s->state = WIPE_CLEANUP;
  return 0;
}

static u32 NextLine(void) {
  const s32 line = GX_GetVCount();
  if (line >= (s32)WIPE_LINES) return WIPE_LINES;
  return line + 1 == (s32)WIPE_LINES ? 0 : (u32)line + 1;
}

// ---- lines

struct WipeLineWnd {
  struct {
    u8 shown[WIPE_LINES];
    u8 pending[WIPE_LINES];
    s32 window;
  } sub[2];
  u8 count;
  u8 screen;
};

// The H-blank handler and the V-blank copy both hold a pointer to this record, so it must stay
// allocated until both are gone.
struct LineWork {
  WipeLineWnd wnd;
  const WipeLineRange *ranges;
  u16 rangeCount;
  s32 stepCount, step, framesPerStep, counter;
  s32 coverAtEnd;
  HeapID heapId;
  WipeWndRequests *requests;
  WipeHBlank *hblank;
  QJL_TCB *copyTask;  // a copy still to run at the V-blank
};

static void LineHBlank(void *parameter) {
  const LineWork *w = (const LineWork *)parameter;
  const u32 line = NextLine();
  if (line >= WIPE_LINES) return;
  for (u32 i = 0; i < w->wnd.count; i++) {
    const bool covered = w->wnd.sub[i].shown[line] != 0;
    // The blank is tested again before each register write, so a handler that runs late leaves the
    // setting alone instead of changing it in the middle of a drawn line.
    if (GX_IsHBlank()) WipeWnd_SetOutsidePlane(covered ? PLANES_BACKDROP : PLANES_ALL, 1, w->wnd.screen);
    if (GX_IsHBlank())
      WipeWnd_SetInsidePlane(covered ? PLANES_ALL : PLANES_BACKDROP, 1, (u32)w->wnd.sub[i].window, w->wnd.screen);
  }
}

static void CopyLines(QJL_TCB *task, void *work) {
  LineWork *w = (LineWork *)work;
  for (auto &sub : w->wnd.sub) std::memcpy(sub.shown, sub.pending, WIPE_LINES);
  // Clearing the pointer lets the next step queue a new copy and keeps clean-up from removing a
  // task that has already gone.
  w->copyTask = nullptr;
  QJL_TCBRemove(task);
}

static void ApplyRange(u8 *lines, const WipeLineRange &r, s32 step, s32 stepCount) {
  const s32 from = r.from, to = r.to;
  const s32 boundary = from + step * (to - from) / (stepCount > 0 ? stepCount : 1);
  s32 first = from, last = to;
  // The loop runs from top to bottom, so for a climbing range it starts on the to side and the
  // value has to be inverted first.
  u8 value = r.value ? 1 : 0;
  if (from > to) {
    first = to;
    last = from;
    value ^= 1;
  }
  for (s32 line = first; line < last && line < (s32)WIPE_LINES; line++) {
    // At the last step of a falling range the boundary is 192, which the loop does not reach, so
    // every line keeps the value. For a climbing one it is 0, and the value flips on the first
    // line.
    if (line == boundary) value ^= 1;
    lines[line] = value;
  }
}

static u32 Lines(WipeScreen *s, WipeLinePattern &pattern, const WipeLineRange *ranges, bool out) {
  LineWork *w = (LineWork *)s->work;
  switch (s->state) {
    case WIPE_SETUP: {
      Wipe_SetBackdropColor(s->colour);
      pattern.ranges = ranges;
      // Set-up does not assign step, counter or copyTask, yet the first step reads them, so the
      // record relies on coming from the heap zeroed.
      w = (LineWork *)QJL_HeapAlloc((HeapID)s->heapId, sizeof(LineWork), TRUE);
      s->work = w;
      w->ranges = pattern.ranges;
      w->rangeCount = pattern.rangeCount < 1 ? pattern.rangeCount : 1;  // one range in the program
      w->stepCount = s->stepCount;
      w->framesPerStep = s->framesPerStep;
      w->coverAtEnd = pattern.coverAtEnd;
      w->heapId = (HeapID)s->heapId;
      w->requests = s->wndRequests;
      w->hblank = s->hblank;
      w->wnd.count = 1;
      w->wnd.screen = (u8)s->screen;
      w->wnd.sub[0].window = 0;
      // The lines start as the opposite of the end: a wipe that ends shown begins with all lines
      // covered (1), one that ends covered begins with all shown (0).
      const u8 fill = w->coverAtEnd == 0 ? 1 : 0;
      std::memset(w->wnd.sub[0].shown, fill, WIPE_LINES);
      std::memset(w->wnd.sub[0].pending, fill, WIPE_LINES);
      WipeHBlank_AddAtVBlank(w->hblank, w, LineHBlank, (u32)s->screen, w->heapId);
      const bool cover = w->coverAtEnd == 1;
      // The window is an empty rectangle, and its first planes match the fill above. A wipe that
      // begins covered sets the registers at once, while one that begins shown waits for the
      // V-blank.
      WipeSub_SetWnd(w->requests, cover ? PLANES_BACKDROP : PLANES_ALL, cover ? PLANES_ALL : PLANES_BACKDROP, 0,
                     (u32)s->screen, 0, 0, 0, 0, w->coverAtEnd != 0);
      WipeSub_SetWndVisible(w->requests, 1, (u32)s->screen, w->coverAtEnd != 0);
      return WipeKind_WindowsSetUp(s, out);
    }
    case WIPE_STEPPING:
      if (!WipeKind_StepDue(&w->counter, w->framesPerStep)) return 0;
      // The step count is drawn in full before this ends the wipe. With 16 steps of 2 frames, the
      // sixteenth is drawn on call 32 and Finish comes on call 34.
      if (w->step + 1 > w->stepCount) return Finish(s, w->hblank, w->heapId, w->coverAtEnd, w->requests);
      w->step++;
      for (u32 i = 0; i < w->rangeCount; i++) ApplyRange(w->wnd.sub[0].pending, w->ranges[i], w->step, w->stepCount);
      // At most one copy is queued. If it has not run yet, it will pick up the newer pending
      // lines.
      if (!w->copyTask) w->copyTask = QJL_VBlankTCBAdd(CopyLines, w, COPY_PRIORITY);
      return 0;
    case WIPE_CLEANUP:
      if (w) {
        // A copy that has not run would write into the freed record, so it goes first.
        if (w->copyTask) QJL_TCBRemove(w->copyTask);
        QJL_HeapFree(w);
        s->work = nullptr;
      }
      s->state = WIPE_DONE;
      return 1;
    default: return WipeKind_Tail(s);
  }
}

u32 WipeFunc_LinesDownOut(WipeScreen *s) { return Lines(s, sLinesDownOutPattern, kDownOut, true); }
u32 WipeFunc_LinesDownIn(WipeScreen *s) { return Lines(s, sLinesDownInPattern, kDownIn, false); }
u32 WipeFunc_LinesUpOut(WipeScreen *s) { return Lines(s, sLinesUpOutPattern, kUpOut, true); }
u32 WipeFunc_LinesUpIn(WipeScreen *s) { return Lines(s, sLinesUpInPattern, kUpIn, false); }

// ---- circle

struct ScanBuffer {
  s16 shownX1[WIPE_LINES], shownX2[WIPE_LINES];
  s16 pendingX1[WIPE_LINES], pendingX2[WIPE_LINES];
  s32 window;
};

struct CircleWork {
  ScanBuffer *buffers;
  s32 bufferCount;
  s32 screen;
  s32 radius;  // x128
  s32 centreX, centreY;
  s32 delta;
  s32 remaining, framesPerStep, counter;
  HeapID heapId;
  s32 coverAtEnd;
  WipeWndRequests *requests;
  WipeHBlank *hblank;
  QJL_TCB *copyTask;
};

// The mirror line above the centre gives each line below it that has one.
void WipeCircle_Spans(s32 radius128, s32 cx, s32 cy, s16 *x1, s16 *x2) {
  s32 r = radius128 / FRAC;
  // At 512 the square in 12-bit fixed point is 2 to the power 30, which still fits a signed 32-bit
  // value.
  if (r > (s32)MAX_RADIUS) r = MAX_RADIUS;  // wider than any line either way; keeps the squares in range
  for (s32 y = 0; y < (s32)WIPE_LINES; y++) {
    if (cy < y && y <= 2 * cy) {
      x1[y] = x1[2 * cy - y];
      x2[y] = x2[2 * cy - y];
      continue;
    }
    const s32 dy = y > cy ? y - cy : cy - y;
    // Lines the circle does not reach get an empty span. A radius of zero or less empties them
    // all.
    if (dy >= r) {
      x1[y] = x2[y] = 0;
      continue;
    }
    // Half the chord by Pythagoras: radius 50 at 30 lines from the centre gives the root of 2500 -
    // 900, which is 40, so a centre at x 128 spans 88 to 168.
    const s32 h = FX_Sqrt(FX_MulFunc(r * 4096, r * 4096) - FX_MulFunc(dy * 4096, dy * 4096)) >> 12;
    s32 a = cx - h;
    if (a < 0) a = 0;
    s32 b = a + 2 * h;
    // WipeWnd_SetPosition keeps 8 bits of an edge, so 256 would wrap to 0.
    if (b >= 256) b = 255;
    x1[y] = (s16)a;
    x2[y] = (s16)b;
  }
}

// Moves only the left and right edges. The window spans the full height, so each line shows the
// span loaded just before it.
static void ScanHBlank(void *parameter) {
  const CircleWork *w = (const CircleWork *)parameter;
  const u32 line = NextLine();
  if (line >= WIPE_LINES) return;
  for (s32 i = 0; i < w->bufferCount; i++) {
    const ScanBuffer &b = w->buffers[i];
    if (GX_IsHBlank())
      WipeWnd_SetPosition((s16)(u8)b.shownX1[line], 0, (s16)(u8)b.shownX2[line], (s16)WIPE_LINES, (u32)b.window,
                          (u32)w->screen);
  }
}

static void CopySpans(QJL_TCB *task, void *work) {
  CircleWork *w = (CircleWork *)work;
  for (s32 i = 0; i < w->bufferCount; i++) {
    ScanBuffer &b = w->buffers[i];
    std::memcpy(b.shownX1, b.pendingX1, sizeof b.shownX1);
    std::memcpy(b.shownX2, b.pendingX2, sizeof b.shownX2);
  }
  w->copyTask = nullptr;
  QJL_TCBRemove(task);
}

static void Spans(CircleWork *w) {
  WipeCircle_Spans(w->radius, w->centreX, w->centreY, w->buffers[0].pendingX1, w->buffers[0].pendingX2);
  if (!w->copyTask) w->copyTask = QJL_VBlankTCBAdd(CopySpans, w, COPY_PRIORITY);
}

static u32 Circle(WipeScreen *s, const WipeCircleParam &p, bool out) {
  CircleWork *w = (CircleWork *)s->work;
  switch (s->state) {
    case WIPE_SETUP: {
      Wipe_SetBackdropColor(s->colour);
      w = (CircleWork *)QJL_HeapAlloc((HeapID)s->heapId, sizeof(CircleWork), TRUE);
      s->work = w;
      w->buffers = (ScanBuffer *)QJL_HeapAlloc((HeapID)s->heapId, sizeof(ScanBuffer), TRUE);
      w->bufferCount = 1;
      w->buffers[0].window = p.window ? 1 : 0;
      w->screen = s->screen;
      w->radius = p.startRadius * FRAC;
      w->centreX = p.centreX;
      w->centreY = p.centreY;
      w->delta = WipeSub_GetStep(p.startRadius, p.endRadius, s->stepCount);
      w->remaining = s->stepCount;
      w->framesPerStep = s->framesPerStep;
      w->heapId = (HeapID)s->heapId;
      w->coverAtEnd = p.coverAtEnd;
      w->requests = s->wndRequests;
      w->hblank = s->hblank;
      Spans(w);
      const ScanBuffer &b = w->buffers[0];
      WipeSub_SetWnd(w->requests, p.inside, p.outside, (u32)b.window, (u32)w->screen, b.pendingX1[0], 0, b.pendingX2[0],
                     (s16)WIPE_LINES, p.coverAtEnd != 0);
      WipeSub_SetWndVisible(w->requests, b.window ? 2 : 1, (u32)w->screen, p.coverAtEnd != 0);
      WipeHBlank_AddAtVBlank(w->hblank, w, ScanHBlank, (u32)w->screen, w->heapId);
      return WipeKind_WindowsSetUp(s, out);
    }
    case WIPE_STEPPING:
      if (!WipeKind_StepDue(&w->counter, w->framesPerStep)) return 0;
      // The last due step does not draw the end radius: 16 steps move it 15 times, then Finish
      // puts the end windows in place.
      if (w->remaining - 1 <= 0) return Finish(s, w->hblank, w->heapId, w->coverAtEnd, w->requests);
      w->remaining--;
      w->radius += w->delta;
      Spans(w);
      return 0;
    case WIPE_CLEANUP:
      if (w) {
        if (w->copyTask) QJL_TCBRemove(w->copyTask);
        // The buffers go first because their pointer lives in the record.
        QJL_HeapFree(w->buffers);
        QJL_HeapFree(w);
        s->work = nullptr;
      }
      s->state = WIPE_DONE;
      return 1;
    default: return WipeKind_Tail(s);
  }
}

u32 WipeFunc_CircleOut(WipeScreen *s) { return Circle(s, sCircleOutParam, true); }
u32 WipeFunc_CircleIn(WipeScreen *s) { return Circle(s, sCircleInParam, false); }

} // namespace QZ_NS
