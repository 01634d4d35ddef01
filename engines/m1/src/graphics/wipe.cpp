// The screen wipe: the request, the frame, the end and the forced end over
// one static record, and the twelve patterns in four families (brightness,
// lines, rectangle, circle) that share one state machine. A wipe started
// over a running one ends that one first, and every family lets go of its
// V-blank and H-blank tasks before its work is freed.
#include "m1/wipe.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "host/speed.h"
#include "base/machine_mem.h"

#include "m1/fade.h"
#include "m1/main.h"

namespace QZ_NS {

namespace {

// Runs a screen transition on one or both screens, a step at a time. QJL_WipeSet ends a running
// wipe, fills the static record and takes each chosen screen through its start step; each call of
// QJL_WipeMain then moves the screens on, together or in turn, until both are done. Every pattern
// goes through RunPattern, which creates the family's work, advances it, resets the windows and
// frees the work one call later. The active flag and the last colour outlive the clearing of the
// record, so an in wipe can take up the colour an out wipe left.
struct WipeLineRange {
  u8 first, end, state, pad;
};
static_assert(sizeof(WipeLineRange) == 4, "line range");

// The ranges of one pattern are swept at the same time, each over its own lines.
struct WipeLinePattern {
  const WipeLineRange *ranges;
  u16 count;
  u16 startState;
};

// Two corners in pixels that travel from start to end. window picks window 0 or 1, inside and
// outside are the layer masks on either side of its edge, and deferred sends the set-up through
// the next V-blank instead of straight to the registers.
struct WipeRectParam {
  u8 start[4];  // x1, y1, x2, y2
  u8 end[4];
  u8 window, inside, outside, deferred;
};
static_assert(sizeof(WipeRectParam) == 12, "rectangle parameters");

struct WipeCircleParam {
  s16 startRadius, endRadius;
  s16 centreX, centreY;
  u8 window, inside, outside, deferred;
};
// The asset lines list this as four s16 and then four u8, so the field order and the 12 bytes have
// to hold.
static_assert(sizeof(WipeCircleParam) == 12, "circle parameters");

// Sizes the range arrays and also caps the count LinesCreate takes from a pattern, so a larger
// count can't read past an array.
enum : u32 { RANGES_A_PATTERN = 1 };

}  // namespace

QZ_MACHDATA char wipe_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "wipe_sFileName", wipe_sFileName, "u8")
QZ_MACHBSS static QJL_Wipe sWipe;

// The line patterns point at their own range lists.
QZ_MACHDATA static WipeLineRange sLinesDownOutRanges[RANGES_A_PATTERN];
QZ_MACHDATA static WipeLineRange sLinesDownInRanges[RANGES_A_PATTERN];
QZ_MACHDATA static WipeLineRange sLinesUpOutRanges[RANGES_A_PATTERN];
QZ_MACHDATA static WipeLineRange sLinesUpInRanges[RANGES_A_PATTERN];
QZ_MACHDATA static WipeLinePattern sLinesDownOut = {sLinesDownOutRanges, 0, 0};
QZ_MACHDATA static WipeLinePattern sLinesDownIn = {sLinesDownInRanges, 0, 0};
QZ_MACHDATA static WipeLinePattern sLinesUpOut = {sLinesUpOutRanges, 0, 0};
QZ_MACHDATA static WipeLinePattern sLinesUpIn = {sLinesUpInRanges, 0, 0};
QZ_MACHDATA static WipeRectParam sShrinkLeftOut;
QZ_MACHDATA static WipeRectParam sGrowRightIn;
QZ_MACHDATA static WipeRectParam sGrowRightOut;
QZ_MACHDATA static WipeRectParam sShrinkLeftIn;
QZ_MACHDATA static WipeCircleParam sCircleOut;
QZ_MACHDATA static WipeCircleParam sCircleIn;
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_LinesDownOut_ranges", sLinesDownOutRanges, "u8")
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_LinesDownIn_ranges", sLinesDownInRanges, "u8")
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_LinesUpOut_ranges", sLinesUpOutRanges, "u8")
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_LinesUpIn_ranges", sLinesUpInRanges, "u8")
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_LinesDownOut_pattern", sLinesDownOut, "ptr,u16*2")
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_LinesDownIn_pattern", sLinesDownIn, "ptr,u16*2")
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_LinesUpOut_pattern", sLinesUpOut, "ptr,u16*2")
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_LinesUpIn_pattern", sLinesUpIn, "ptr,u16*2")
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_ShrinkLeftOut_param", sShrinkLeftOut, "u8")
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_GrowRightIn_param", sGrowRightIn, "u8")
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_GrowRightOut_param", sGrowRightOut, "u8")
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_ShrinkLeftIn_param", sShrinkLeftIn, "u8")
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_CircleOut_param", sCircleOut, "s16*4,u8*4")
QZ_ASSET(QZ_GAME_CODE, "wipe_WipeFunc_CircleIn_param", sCircleIn, "s16*4,u8*4")

QZ_MACHDATA static WipeFunc WIPE_FUNCTIONS[WIPE_PATTERNS] = {
    WipeFunc_BrightnessOut, WipeFunc_BrightnessIn, WipeFunc_LinesDownOut,  WipeFunc_LinesDownIn,
    WipeFunc_LinesUpOut,    WipeFunc_LinesUpIn,    WipeFunc_ShrinkLeftOut, WipeFunc_GrowRightIn,
    WipeFunc_CircleOut,     WipeFunc_CircleIn,     WipeFunc_GrowRightOut,  WipeFunc_ShrinkLeftIn,
};

namespace {

// FRACTION makes the fixed-point unit 1/128 of a pixel or brightness level.
enum : u32 { RELEASE_PRIORITY = 1024, LEVEL_PRIORITY = 128, FRACTION = 7 };
// Master brightness reaches from -16, fully black, to 16, fully white.
enum : s32 { COVER = 16 };
enum Family : u32 { FAMILY_BRIGHTNESS, FAMILY_LINES, FAMILY_RECT, FAMILY_CIRCLE };

// WIPE_COLOUR_LAST stands for whatever colour the last cover left; other values pass through.
u16 Resolve(u16 colour) { return colour == WIPE_COLOUR_LAST ? sWipe.lastColour : colour; }
// These two are the colours master brightness can hold by itself, without windows over the
// backdrop.
bool BlackOrWhite(u16 colour) { return colour == WIPE_COLOUR_BLACK || colour == WIPE_COLOUR_WHITE; }
// Every colour but white counts as black here, so a brightness wipe in another colour still
// darkens.
s32 CoverLevel(u16 colour) { return colour == WIPE_COLOUR_WHITE ? COVER : -COVER; }

// The per-step increment in 1/128 units.
s32 Increment(s32 start, s32 end, u32 divisions) { return (s32)((end - start) * (1 << FRACTION)) / (s32)divisions; }

// The family's beat: true on the frame that makes a step.
bool Beat(u32 *counter, u32 sync) {
  // With sync 3 two calls return false and the third true. A sync of 0 or 1 steps on every call.
  if (++*counter < sync) return false;
  *counter = 0;
  return true;
}

// ---- brightness

struct BrightnessWork {
  // value is the exact position and level the whole number taken from it, which is what the
  // V-blank task writes.
  s32 value, end, increment;  // 1/128 units
  s32 level;
  u32 made, divisions, sync, counter, screen;
  QJL_TCB *task;
};

// Stays queued and writes the level at each V-blank, so a step changes memory and the register
// follows between frames. It reads the work, so Release removes it before the work is freed.
void WriteLevelTask(QJL_TCB *, void *data) {
  const auto *w = (const BrightnessWork *)data;
  setBrightnessForEngine(w->screen, w->level);
}

void *BrightnessCreate(WipeScreen *s) {
  // made and counter aren't set below and have to start at 0, which rests on the block coming back
  // cleared. The other families' create functions count on the same.
  auto *w = (BrightnessWork *)QJL_HeapAllocate(s->heap, sizeof(BrightnessWork), TRUE, wipe_sFileName, __LINE__);
  // An out wipe goes from the plain picture to the cover, an in wipe from the cover to the plain
  // picture.
  const s32 cover = CoverLevel(s->colour), start = s->out ? 0 : cover, end = s->out ? cover : 0;
  w->value = start << FRACTION;
  w->end = end << FRACTION;
  w->increment = Increment(start, end, s->divisions);
  w->level = start;
  w->divisions = s->divisions;
  w->sync = s->sync;
  w->screen = s->screen;
  // Written at once so the start level shows before the task has run for the first time.
  setBrightnessForEngine(s->screen, start);
  w->task = QJL_VBlankTCBAdd(WriteLevelTask, w, LEVEL_PRIORITY);
  return w;
}

bool BrightnessStep(BrightnessWork *w) {
  if (!Beat(&w->counter, w->sync)) return false;
  const bool last = ++w->made >= w->divisions;
  // The increment is truncated, so the last step takes the end itself. To black in 6 steps it is
  // -2048 / 6 = -341: five steps reach -1705, and a sixth would give -2046, level -15 instead of
  // -16.
  w->value = last ? w->end : w->value + w->increment;
  // Division rounds toward zero for negative levels too: -341 gives -2, where a shift would give
  // -3.
  w->level = w->value / (1 << FRACTION);
  return last;
}

// ---- lines

struct LinesWork {
  // Held by value: the line callback and the copy task point into this block, so both must be gone
  // before it is freed.
  WipeLineWnd wnd;
  const WipeLineRange *ranges;
  u32 rangeCount;
  u32 made, divisions, sync, counter;
  HeapID heap;
  WipeHBlank *hblank;
};

const WipeLinePattern &LinePattern(u32 pattern) {
  switch (pattern) {
    case WIPE_LINES_DOWN_OUT: return sLinesDownOut;
    case WIPE_LINES_DOWN_IN: return sLinesDownIn;
    case WIPE_LINES_UP_OUT: return sLinesUpOut;
    default: return sLinesUpIn;
  }
}

void *LinesCreate(WipeScreen *s) {
  const WipeLinePattern &p = LinePattern(s->pattern);
  auto *w = (LinesWork *)QJL_HeapAllocate(s->heap, sizeof(LinesWork), TRUE, wipe_sFileName, __LINE__);
  // One record on window 0.
  WipeLineWnd_Init(&w->wnd, s->screen, 1, 0, 0);
  w->ranges = p.ranges;
  w->rangeCount = p.count < (u32)RANGES_A_PATTERN ? p.count : (u32)RANGES_A_PATTERN;
  w->divisions = s->divisions;
  w->sync = s->sync;
  w->heap = s->heap;
  w->hblank = s->hblank;
  // An out wipe starts with every line shown, an in wipe with every line
  // covered.
  const u8 covered = s->out ? 0 : 1;
  // Both buffers are filled: mask is what the line callback reads from the first frame on, and
  // nextMask keeps this value on lines that no range covers.
  std::memset(w->wnd.records[0].mask, covered, WIPE_SCAN_LINES);
  std::memset(w->wnd.records[0].nextMask, covered, WIPE_SCAN_LINES);
  // The window is empty, at 0, 0, 0, 0, so the outside layers decide what shows until the line
  // callback takes over.
  WipeSub_SetWnd(s->requests, covered ? WIPE_LAYERS_ALL : WIPE_LAYERS_BACKDROP,
                 covered ? WIPE_LAYERS_BACKDROP : WIPE_LAYERS_ALL, 0, s->screen, 0, 0, 0, 0, TRUE);
  WipeSub_SetWndVisible(s->requests, 1, s->screen, TRUE);
  WipeLineWnd_AddHBlank(w->hblank, &w->wnd, w->heap);
  return w;
}

// Rewrites a whole range for step k of n. r.state is the value of the lines already swept, counted
// from r.first, and the rest get the opposite. A range whose end is below its first sweeps
// upwards.
void MarkRange(u8 *mask, const WipeLineRange &r, u32 k, u32 n) {
  const s32 first = r.first, end = r.end;
  // For 0 to 192 at step 3 of 12 the boundary is 48; for 192 to 0 it is 192 - 48 = 144.
  const s32 boundary = first + (s32)k * (end - first) / (s32)n;
  const s32 low = first < end ? first : end, high = first < end ? end : first;
  u8 state = (u8)((end < first ? !r.state : r.state) ? 1 : 0);
  for (s32 line = low; line < high && line < (s32)WIPE_SCAN_LINES; line++) {
    // At k = n a downward sweep has its boundary at high and never flips, while an upward one
    // flips on its first line; both leave the whole range swept.
    if (line == boundary) state ^= 1;
    mask[line] = state;
  }
}

// Steps 1 to n draw; the step after them ends, the line callback going at
// the next V-blank.
bool LinesStep(LinesWork *w) {
  if (!Beat(&w->counter, w->sync)) return false;
  // The extra beat lets the copy of the last drawn mask reach the screen before the callback goes.
  if (w->made >= w->divisions) {
    WipeLineWnd_RemoveHBlank(w->hblank, &w->wnd, w->heap);
    return true;
  }
  w->made++;
  for (u32 i = 0; i < w->rangeCount; i++) MarkRange(w->wnd.records[0].nextMask, w->ranges[i], w->made, w->divisions);
  // Drawing goes to nextMask, and the copy at V-blank keeps the line callback from seeing a
  // half-drawn mask.
  WipeLineWnd_StartCopy(&w->wnd);
  return false;
}

// ---- rectangles

struct RectWork {
  // The corners in the order x1, y1, x2, y2.
  s32 at[4], increment[4];  // 1/128 units
  u8 end[4];
  u32 window, screen;
  u32 made, divisions, sync, counter;
  WipeWndRequests *requests;
};

const WipeRectParam &RectParam(u32 pattern) {
  switch (pattern) {
    case WIPE_SHRINK_LEFT_OUT: return sShrinkLeftOut;
    case WIPE_GROW_RIGHT_IN: return sGrowRightIn;
    case WIPE_GROW_RIGHT_OUT: return sGrowRightOut;
    default: return sShrinkLeftIn;
  }
}

void *RectCreate(WipeScreen *s) {
  const WipeRectParam &p = RectParam(s->pattern);
  auto *w = (RectWork *)QJL_HeapAllocate(s->heap, sizeof(RectWork), TRUE, wipe_sFileName, __LINE__);
  for (u32 i = 0; i < 4; i++) {
    w->at[i] = p.start[i] << FRACTION;
    w->increment[i] = Increment(p.start[i], p.end[i], s->divisions);
    w->end[i] = p.end[i];
  }
  // Any non-zero value means window 1.
  w->window = p.window ? 1 : 0;
  w->screen = s->screen;
  w->divisions = s->divisions;
  w->sync = s->sync;
  w->requests = s->requests;
  WipeSub_SetWnd(s->requests, p.inside, p.outside, w->window, s->screen, p.start[0], p.start[1], p.start[2],
                 p.start[3], p.deferred);
  // The argument is a bit mask, not a window number: 1 shows window 0 and 2 shows window 1.
  WipeSub_SetWndVisible(s->requests, w->window ? 2 : 1, s->screen, p.deferred);
  return w;
}

bool RectStep(RectWork *w) {
  if (!Beat(&w->counter, w->sync)) return false;
  const bool last = ++w->made >= w->divisions;
  s16 at[4];
  for (u32 i = 0; i < 4; i++) {
    // The last step takes the exact end, dropping what truncated increments lost. From 255 to 0 in
    // 10 steps the increment is -3264, so the first step gives 29376 / 128 = 229.
    w->at[i] = last ? w->end[i] << FRACTION : w->at[i] + w->increment[i];
    at[i] = (s16)(w->at[i] / (1 << FRACTION));
  }
  // The request goes into the static record rather than this work, so Release has no task to
  // cancel for rectangles.
  WipeWnd_SetPositionAtVBlank(w->requests, at[0], at[1], at[2], at[3], w->window, w->screen);
  return last;
}

// ---- circle

struct CircleWork {
  // Owns its span buffers on the heap; WipeScanWnd_Exit frees them before the work itself goes.
  WipeScanWnd scan;
  s32 radius, increment;  // 1/128 units
  s32 centreX, centreY;
  u32 made, divisions, sync, counter;
  HeapID heap;
  WipeHBlank *hblank;
};

const WipeCircleParam &CircleParam(u32 pattern) { return pattern == WIPE_CIRCLE_OUT ? sCircleOut : sCircleIn; }

// Integer square root, rounded down, found one binary digit at a time from the highest power of
// four that fits. For 10 the bit starts at 4: r becomes 4 and 6 remains, then bit 1 makes r = 2 +
// 1 = 3. For 0 the bit runs down to 0 and the result is 0.
u32 RootOf(u64 v) {
  u64 r = 0, bit = 1ull << 62;
  while (bit > v) bit >>= 2;
  for (; bit; bit >>= 2) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
  }
  return (u32)r;
}

void CircleSpans(CircleWork *w) {
  // The window index is 0 or 1 for a circle, so there is a single buffer to fill.
  WipeCircle_SetSpans(w->scan.buffers, w->radius / (1 << FRACTION), w->centreX, w->centreY);
  WipeScanWnd_StartCopy(&w->scan);
}

void *CircleCreate(WipeScreen *s) {
  const WipeCircleParam &p = CircleParam(s->pattern);
  auto *w = (CircleWork *)QJL_HeapAllocate(s->heap, sizeof(CircleWork), TRUE, wipe_sFileName, __LINE__);
  const u32 window = p.window ? 1 : 0;
  WipeScanWnd_Init(&w->scan, window, s->screen, s->heap);
  w->radius = p.startRadius * (1 << FRACTION);
  w->increment = Increment(p.startRadius, p.endRadius, s->divisions);
  w->centreX = p.centreX;
  w->centreY = p.centreY;
  w->divisions = s->divisions;
  w->sync = s->sync;
  w->heap = s->heap;
  w->hblank = s->hblank;
  CircleSpans(w);
  const WipeScanBuf &b = w->scan.buffers[0];
  WipeSub_SetWnd(s->requests, p.inside, p.outside, window, s->screen, (s16)b.nextLeft[0], 0, (s16)b.nextRight[0],
                 (s16)WIPE_SCAN_LINES, p.deferred);
  WipeSub_SetWndVisible(s->requests, window ? 2 : 1, s->screen, p.deferred);
  WipeScanWnd_AddHBlank(w->hblank, &w->scan, w->heap);
  return w;
}

bool CircleStep(CircleWork *w) {
  if (!Beat(&w->counter, w->sync)) return false;
  // The last beat draws no circle. From radius 160 to 0 in 8 steps the increment is 20 pixels, the
  // seventh beat draws radius 20, and the eighth ends the run, leaving the final look to the
  // window reset in RunPattern.
  if (++w->made >= w->divisions) {
    WipeScanWnd_RemoveHBlank(w->hblank, &w->scan, w->heap);
    return true;
  }
  w->radius += w->increment;
  CircleSpans(w);
  return false;
}

// ---- the state machine every pattern follows

Family FamilyOf(u32 pattern) {
  // These range tests depend on the order of the pattern numbers, brightness first and then lines.
  // The rectangle patterns aren't contiguous, so they are what remains after the circles.
  if (pattern <= WIPE_BRIGHTNESS_IN) return FAMILY_BRIGHTNESS;
  if (pattern <= WIPE_LINES_UP_IN) return FAMILY_LINES;
  if (pattern == WIPE_CIRCLE_OUT || pattern == WIPE_CIRCLE_IN) return FAMILY_CIRCLE;
  return FAMILY_RECT;
}

bool Advance(WipeScreen *s) {
  switch (FamilyOf(s->pattern)) {
    case FAMILY_BRIGHTNESS: return BrightnessStep((BrightnessWork *)s->work);
    case FAMILY_LINES: return LinesStep((LinesWork *)s->work);
    case FAMILY_CIRCLE: return CircleStep((CircleWork *)s->work);
    default: return RectStep((RectWork *)s->work);
  }
}

// The family's tasks go before its work: a line callback, a queued slot
// change or copy, the brightness writer.
void Release(WipeScreen *s) {
  // Nothing to free when the start step never ran or the work is already gone.
  if (!s->work) return;
  switch (FamilyOf(s->pattern)) {
    case FAMILY_BRIGHTNESS: {
      auto *w = (BrightnessWork *)s->work;
      if (w->task) QJL_TCBRemove(w->task);
      break;
    }
    case FAMILY_LINES:
      // Also drops queued changes of this screen's slot, whose data points into the work.
      WipeHBlank_Remove(s->hblank, s->screen);
      WipeLineWnd_Exit(&((LinesWork *)s->work)->wnd);
      break;
    case FAMILY_CIRCLE:
      WipeHBlank_Remove(s->hblank, s->screen);
      WipeScanWnd_Exit(&((CircleWork *)s->work)->scan);
      break;
    default: break;
  }
  QJL_HeapFree(s->work);
  // Cleared so that another Release returns early.
  s->work = nullptr;
}

u32 RunPattern(WipeScreen *s, bool out) {
  const Family family = FamilyOf(s->pattern);
  switch (s->step) {
    case WIPE_STEP_START:
      // QJL_WipeSet and QJL_WipeMain read out and brightness after this step to decide who holds
      // the cover.
      s->out = out ? 1 : 0;
      s->brightness = family == FAMILY_BRIGHTNESS ? 1 : 0;
      // The windowed families cover by hiding every layer, so the backdrop has to have the wipe's
      // colour first.
      if (family != FAMILY_BRIGHTNESS) Wipe_SetBackdropColor(s->colour);
      s->work = family == FAMILY_BRIGHTNESS ? BrightnessCreate(s)
                : family == FAMILY_LINES    ? LinesCreate(s)
                : family == FAMILY_CIRCLE   ? CircleCreate(s)
                                            : RectCreate(s);
      s->step = WIPE_STEP_RUN;
      return 0;
    case WIPE_STEP_RUN:
      if (!Advance(s)) return 0;
      // Queued for the next V-blank. The work is kept until the following call, so the tasks of
      // the last step can still run on it.
      if (family != FAMILY_BRIGHTNESS) WipeSub_ResetWnd(s->out, s->requests, s->screen);
      s->step = WIPE_STEP_FINISH;
      return 0;
    case WIPE_STEP_FINISH:
      Release(s);
      s->step = WIPE_STEP_DONE;
      // A result of 1 is what clears the screen's running flag.
      return 1;
    default: return 1;
  }
}

u32 RunScreen(u32 screen) {
  WipeScreen &s = sWipe.screens[screen];
  // A pattern outside the table reports itself as done.
  return s.pattern < WIPE_PATTERNS ? WIPE_FUNCTIONS[s.pattern](&s) : 1;
}

// Empties the record but for active and lastColour. Callbacks and queued slot changes must be
// removed beforehand, since the pointers to them are wiped here.
void ClearRecord(void) {
  const u16 active = sWipe.active, last = sWipe.lastColour;
  std::memset((void *)&sWipe, 0, sizeof sWipe);
  sWipe.active = active;
  sWipe.lastColour = last;
  // The slots need their do-nothing callback back, as they are called without a null test.
  WipeHBlank_Init(&sWipe.hblank);
}

// Runs once and removes itself; the data pointer carries the screen number, not an address.
void ReleaseBrightnessTask(QJL_TCB *task, void *data) {
  killBrightnessEitherEngine((u32)(uintptr_t)data);
  QJL_TCBRemove(task);
}

}  // namespace

QJL_Wipe *QJL_WipeGet(void) { return &sWipe; }

void QJL_WipeSet(u32 mode, u32 mainPattern, u32 subPattern, u32 colour, u32 divisions, u32 sync, HeapID heap) {
  // Setting 1 halves the steps, 2 quarters them and 3 leaves one: 8 divisions become 4, 2 or 1.
  // Three divisions at setting 2 come to 0, which the check below raises to 1.
  const int speed = SIM_UISettingGet("fadespeed");
  if (speed >= 1 && speed <= 3 && divisions > 1) divisions = speed == 3 ? 1 : speed == 1 ? divisions / 2 : divisions / 4;
  // The increments divide by it.
  if (divisions == 0) divisions = 1;
  if (sWipe.active) QJL_WipeForceEnd();
  const u32 frequency = QJL_FadeGetUpdateFreq();
  // sync is given in base frames, so at an update frequency of 2 a sync of 4 becomes 2 calls. A
  // result of 0 steps on each call.
  sync /= frequency ? frequency : 1;
  ClearRecord();
  WipeControl &c = sWipe.control;
  // Mode 0 runs both screens together, 1 the main screen and then the sub, 2 the other way round,
  // and 3 and 4 a single screen. Another mode leaves the control cleared, and the next
  // QJL_WipeMain ends the wipe.
  switch (mode) {
    case 0: c = {0, 1, 1, 1, 1}; break;
    case 1: c = {1, 1, 1, 1, 1}; break;
    case 2: c = {2, 1, 1, 1, 1}; break;
    case 3: c = {1, 1, 0, 1, 0}; break;
    case 4: c = {2, 0, 1, 0, 1}; break;
    default: break;
  }
  // Can be resolved after the clearing because lastColour survives it.
  const u16 resolved = Resolve((u16)colour);
  for (u32 i = 0; i < 2; i++) {
    WipeScreen &s = sWipe.screens[i];
    s.pattern = i == 0 ? mainPattern : subPattern;
    s.divisions = divisions;
    s.sync = sync;
    s.step = WIPE_STEP_START;
    s.screen = i;
    s.requests = &sWipe.requests;
    s.hblank = &sWipe.hblank;
    s.heap = heap;
    s.colour = resolved;
  }
  // An unknown pattern has nothing to run: its screen is left out.
  if (mainPattern >= WIPE_PATTERNS) c.mainRunning = c.mainUsed = 0;
  if (subPattern >= WIPE_PATTERNS) c.subRunning = c.subUsed = 0;
  sWipe.active = 1;
  // Both screens take their start step now, even when they run in turn, so the one that waits
  // already has its starting look.
  if (c.mainRunning) RunScreen(0);
  if (c.subRunning) RunScreen(1);
  for (u32 i = 0; i < 2; i++) {
    const WipeScreen &s = sWipe.screens[i];
    const u32 used = i == 0 ? c.mainUsed : c.subUsed;
    // An earlier out wipe to black or white may have left master brightness holding the cover. The
    // windows take over for this in wipe, so the brightness is let go at V-blank. A brightness
    // wipe drives that level itself.
    if (used && !s.out && !s.brightness && BlackOrWhite(s.colour))
      QJL_VBlankTCBAdd(ReleaseBrightnessTask, (void *)(uintptr_t)i, RELEASE_PRIORITY);
  }
}

void QJL_WipeMain(void) {
  if (!sWipe.active) return;
  WipeControl &c = sWipe.control;
  const auto run = [](u32 *running, u32 screen) {
    if (RunScreen(screen)) *running = 0;
  };
  if (c.order == 0) {
    if (c.mainRunning) run(&c.mainRunning, 0);
    if (c.subRunning) run(&c.subRunning, 1);
  } else if (c.order == 1) {
    // The sub screen waits for the call after the one in which the main screen finishes.
    if (c.mainRunning) run(&c.mainRunning, 0);
    else if (c.subRunning) run(&c.subRunning, 1);
  } else if (c.subRunning) {
    run(&c.subRunning, 1);
  } else if (c.mainRunning) {
    run(&c.mainRunning, 0);
  }
  if (c.mainRunning || c.subRunning) return;
  sWipe.active = 0;
  // The main screen's colour counts when it took part, otherwise the sub screen's.
  const WipeScreen &last = sWipe.screens[c.mainUsed ? 0 : 1];
  if (last.out) sWipe.lastColour = last.colour;
  for (u32 i = 0; i < 2; i++) {
    const WipeScreen &s = sWipe.screens[i];
    const u32 used = i == 0 ? c.mainUsed : c.subUsed;
    // In the other colours the cover rests on the windows over the backdrop, so those have to stay
    // on.
    if (!used || !s.out || s.brightness || !BlackOrWhite(s.colour)) continue;
    // The brightness cover goes on before the windows go off, or the picture would show in
    // between.
    Wipe_SetScreenCovered(i, s.colour);
    Wipe_HideWindows(i);
  }
  // Slot changes a screen left queued go with the record.
  WipeHBlank_Remove(&sWipe.hblank, 0);
  WipeHBlank_Remove(&sWipe.hblank, 1);
  ClearRecord();
}

// Also TRUE before the first wipe was set.
BOOL QJL_WipeIsFinished(void) { return sWipe.active ? FALSE : TRUE; }

// Jumps each running screen to its finish step, which frees the work without drawing the end
// state. lastColour stays as it was and no cover is applied.
void QJL_WipeForceEnd(void) {
  // Slot callbacks go first, as they read the work freed below.
  WipeHBlank_Remove(&sWipe.hblank, 0);
  WipeHBlank_Remove(&sWipe.hblank, 1);
  const u32 running[2] = {sWipe.control.mainRunning, sWipe.control.subRunning};
  for (u32 i = 0; i < 2; i++) {
    if (!running[i]) continue;
    sWipe.screens[i].step = WIPE_STEP_FINISH;
    RunScreen(i);
  }
  sWipe.active = 0;
  ClearRecord();
}

// Leaves lastColour alone, unlike Wipe_SetCovered, which covers both screens and records the
// colour.
void Wipe_SetScreenCovered(u32 screen, u16 colour) { setBrightnessForEngine(screen, CoverLevel(Resolve(colour))); }

void Wipe_SetCovered(u16 colour) {
  const u16 c = Resolve(colour);
  Wipe_SetScreenCovered(0, c);
  Wipe_SetScreenCovered(1, c);
  sWipe.lastColour = c;
}

void Wipe_HideWindows(u32 screen) { WipeWnd_SetVisible(0, screen); }

void setBrightnessForEngine(u32 screen, s32 brightness) {
  if (screen == 0) GX_SetMasterBrightness(brightness);
  else GXS_SetMasterBrightness(brightness);
}

void killBrightnessEitherEngine(u32 screen) { setBrightnessForEngine(screen, 0); }

// Writes entry 0, the backdrop, in both engines' palettes, whichever screen is wiping. The colour
// has to be resolved already.
void Wipe_SetBackdropColor(u16 colour) {
  GX_LoadBGPltt(&colour, 0, sizeof colour);
  GXS_LoadBGPltt(&colour, 0, sizeof colour);
}

// Lines below the centre that mirror one above it take its span.
void WipeCircle_SetSpans(WipeScanBuf *buffer, s32 radius, s32 centreX, s32 centreY) {
  // Fills the next buffer from top to bottom, which the mirroring below depends on.
  for (s32 line = 0; line < (s32)WIPE_SCAN_LINES; line++) {
    if (centreY < line && line <= 2 * centreY) {
      buffer->nextLeft[line] = buffer->nextLeft[2 * centreY - line];
      buffer->nextRight[line] = buffer->nextRight[2 * centreY - line];
      continue;
    }
    const s32 d = line > centreY ? line - centreY : centreY - line;
    // An empty span. A radius of 0 or less empties every line this way.
    if (d >= radius) {
      buffer->nextLeft[line] = buffer->nextRight[line] = 0;
      continue;
    }
    // Half the chord at distance d. Radius 50 at distance 30 gives the root of 1600, 40, so a
    // centre of 128 has the span 88 to 168.
    const s32 f = (s32)RootOf((u64)((s64)radius * radius - (s64)d * d));
    const s32 left = centreX - f < 0 ? 0 : centreX - f;
    // The window registers hold 8 bits, so 255 is the furthest side.
    const s32 right = left + 2 * f > 255 ? 255 : left + 2 * f;
    buffer->nextLeft[line] = (u16)(left > 255 ? 255 : left);
    buffer->nextRight[line] = (u16)right;
  }
}

// The twelve entries differ in the out flag alone. Family and shape come from s->pattern, so
// WIPE_FUNCTIONS has to stay in the order of the pattern numbers.
u32 WipeFunc_BrightnessOut(WipeScreen *s) { return RunPattern(s, true); }
u32 WipeFunc_BrightnessIn(WipeScreen *s) { return RunPattern(s, false); }
u32 WipeFunc_LinesDownOut(WipeScreen *s) { return RunPattern(s, true); }
u32 WipeFunc_LinesDownIn(WipeScreen *s) { return RunPattern(s, false); }
u32 WipeFunc_LinesUpOut(WipeScreen *s) { return RunPattern(s, true); }
u32 WipeFunc_LinesUpIn(WipeScreen *s) { return RunPattern(s, false); }
u32 WipeFunc_ShrinkLeftOut(WipeScreen *s) { return RunPattern(s, true); }
u32 WipeFunc_GrowRightIn(WipeScreen *s) { return RunPattern(s, false); }
u32 WipeFunc_CircleOut(WipeScreen *s) { return RunPattern(s, true); }
u32 WipeFunc_CircleIn(WipeScreen *s) { return RunPattern(s, false); }
u32 WipeFunc_GrowRightOut(WipeScreen *s) { return RunPattern(s, true); }
u32 WipeFunc_ShrinkLeftIn(WipeScreen *s) { return RunPattern(s, false); }

} // namespace QZ_NS
