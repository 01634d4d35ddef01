// The slice, the split and the zigzag wipe: a per-frame task right after
// the vertical blank moves the interpolation and the windows, a scanline
// callback on the field map's H-blank system picks each line's window or
// scroll, and the starting effect's H-blank flag tells its end.
#include "f/screen_window_effects.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

// Runs three screen transitions that change the hardware windows while the picture is being drawn.
// A start function sets up the interpolation and queues a one-shot task after the vertical blank;
// that task registers a per-frame task, which advances the interpolation, and a scanline callback,
// which reads the current values line by line. When the interpolation ends, the frame task sets
// the state to 1, and on its next run it finishes, raises the effect's flag and drops both tasks.
// The tasks hold a plain pointer to the record, so the delete functions end them before freeing
// it.
enum : u32 {
  ALL_PLANES = 31,
  TASK_PRIORITY = 1024,
  WINDOW_NONE = 0,
  WINDOW_0 = 1,
  WINDOW_1 = 2,
  LINES = 192,
};

// The zeroes matter: null task pointers are how the start and delete functions tell an idle record
// from a running one. Returns null when the heap has no room.
void *AllocZeroed(u32 size) {
  void *p = Heap_Alloc(HEAP_FIELD_MAP, size);
  if (p) std::memset(p, 0, size);
  return p;
}

// Gives null when a link of the chain is missing. Register then adds no scanline callback, but the
// frame task still runs to its end and raises the flag.
HBlankSystem *HBlankOf(const EncounterEffect *effect) {
  const FieldSystem *fs = effect ? effect->fieldSystem : nullptr;
  return fs && fs->fieldMapWork ? ((const FieldMapWork *)fs->fieldMapWork)->hBlankSystem : nullptr;
}

// A band height, period or step count of 0 from a caller acts as 1.
u32 AtLeastOne(u32 v) { return v ? v : 1; }

// Drops the 12 fraction bits, rounding down: 1.5 becomes 1 and -1.5 becomes -2.
s32 Whole(FX_fx32 v) { return v >> 12; }

HBlankTask *Register(HBlankSystem *system, HBlankTaskFunc fn, void *record) {
  return system ? HBlankSystem_StartTask(system, fn, record) : nullptr;
}

void RemoveScanline(HBlankTask **task) {
  if (*task) HBlankTask_Delete(*task);
  *task = nullptr;
}

void EndFrameTask(SysTask **task) {
  if (*task) SysTask_Done(*task);
  *task = nullptr;
}

// ---------------------------------------------------------------- slice

void PlaceSlice(s32 x) {
  // Both windows are placed for the same distance because the scanline callback switches between
  // them from band to band. For x = 40, window 0 ends at 215 and window 1 at 41.
  const s32 a = x < 0 ? -x : x;
  G2_SetWnd0Position(0, 0, (u32)(255 - a), 192);
  G2_SetWnd1Position(0, 0, (u32)(a + 1), 192);
}

// Ends a tool: its flag set, its scanline and per-frame tasks gone.
void EndTasks(ScanlineEffectTasks *t) {
  if (t->done) *t->done = TRUE;
  RemoveScanline(&t->hBlankTask);
  EndFrameTask(&t->vBlankTask);
}

// The slice's and the split's finish: only the backdrop is seen.
void FinishToBackdrop(ScanlineEffectTasks *t) {
  // With window 0 shrunk to nothing the whole screen lies outside it, and the outside mask of 0
  // turns every plane off. This lasts until a delete function switches the windows off.
  G2_SetWnd0InsidePlane(ALL_PLANES, TRUE);
  G2_SetWndOutsidePlane(0, FALSE);
  G2_SetWnd0Position(0, 0, 0, 0);
  GX_SetVisibleWnd(WINDOW_0);
  EndTasks(t);
}

// A start's common part: the flag cleared and pointed at, the H-blank system.
void Begin(ScanlineEffectTasks *t, EncounterEffect *effect) {
  // The flag belongs to the effect, not to the tool, so two tools running on one effect would
  // report their ends through the same flag.
  effect->hBlankFlag = FALSE;
  t->hBlankSystem = HBlankOf(effect);
  t->state = 0;
  t->done = &effect->hBlankFlag;
}

void SliceFrame(SysTask *, void *param) {
  auto *slice = (ScreenSliceEffect *)param;
  // Tested before the update, so the last interpolated position stays on the screen for a frame
  // before the finish.
  if (slice->tasks.state == 1) {
    FinishToBackdrop(&slice->tasks);
    return;
  }
  if (QuadraticInterpolationTaskFX32_Update(&slice->offset)) slice->tasks.state = 1;
  PlaceSlice(Whole(slice->offset.current));
}

void SliceSetUp(SysTask *task, void *param) {
  auto *slice = (ScreenSliceEffect *)param;
  slice->tasks.vBlankTask = SysTask_ExecuteAfterVBlank(SliceFrame, slice, TASK_PRIORITY);
  slice->tasks.hBlankTask = Register(slice->tasks.hBlankSystem, ScreenSliceEffect_HBlank, slice);
  // The task is ending itself, so its pointer is cleared; otherwise a later delete would end it a
  // second time.
  slice->tasks.setUpTask = nullptr;
  SysTask_Done(task);
}

// ---------------------------------------------------------------- split

void SplitFrame(SysTask *, void *param) {
  auto *split = (ScreenSplitEffect *)param;
  if (split->tasks.state == 1) {
    FinishToBackdrop(&split->tasks);
    return;
  }
  // The result is not needed: both interpolations are given the same number of steps, so the end
  // of splitX stands for both.
  QuadraticInterpolationTaskFX32_Update(&split->splitY);
  if (QuadraticInterpolationTaskFX32_Update(&split->splitX)) split->tasks.state = 1;
  const s32 x = Whole(split->splitX.current), y = Whole(split->splitY.current);
  // For x from 0 to 255, x ^ 255 equals 255 - x. At x = 100 and y = 30, window 0 runs from (0, 0)
  // to (155, 66) and window 1 from (100, 126) to (255, 192), so the halves shrink into opposite
  // corners.
  G2_SetWnd0Position(0, 0, (u32)(x ^ 255) & 0xFF, (u32)(96 - y));
  G2_SetWnd1Position((u32)x, (u32)(96 + y), 255, 192);
}

void SplitSetUp(SysTask *task, void *param) {
  auto *split = (ScreenSplitEffect *)param;
  split->tasks.vBlankTask = SysTask_ExecuteAfterVBlank(SplitFrame, split, TASK_PRIORITY);
  split->tasks.hBlankTask = Register(split->tasks.hBlankSystem, ScreenSplitEffect_HBlank, split);
  split->tasks.setUpTask = nullptr;
  SysTask_Done(task);
}

// ---------------------------------------------------------------- zigzag

void ZigzagFrame(SysTask *, void *param) {
  auto *wipe = (ZigzagWipe *)param;
  if (wipe->tasks.state == 1) {
    // The wipe ends with the windows off rather than on the backdrop, so the planes are seen
    // unmasked from here on.
    GX_SetVisibleWnd(WINDOW_NONE);
    EndTasks(&wipe->tasks);
    return;
  }
  if (LinearInterpolationTaskS32_Update(&wipe->edge)) wipe->tasks.state = 1;
}

void ZigzagSetUp(SysTask *task, void *param) {
  auto *wipe = (ZigzagWipe *)param;
  wipe->tasks.hBlankTask = Register(wipe->tasks.hBlankSystem, ZigzagWipe_HBlank, wipe);
  wipe->tasks.vBlankTask = SysTask_ExecuteAfterVBlank(ZigzagFrame, wipe, TASK_PRIORITY);
  wipe->tasks.setUpTask = nullptr;
  SysTask_Done(task);
}

} // namespace

ScreenSliceEffect *ScreenSliceEffect_New(void) {
  auto *slice = (ScreenSliceEffect *)AllocZeroed(sizeof(ScreenSliceEffect));
  // The inside masks are set at creation and not again at the start, so making another tool in
  // between would replace them.
  G2_SetWnd0InsidePlane(ALL_PLANES, TRUE);
  G2_SetWnd1InsidePlane(0, FALSE);
  return slice;
}

void EncounterEffect_ScreenSlice(EncounterEffect *effect, ScreenSliceEffect *slice, u8 sliceHeight, int steps,
                                 FX_fx32 start, FX_fx32 end, FX_fx32 velocity) {
  if (slice->tasks.hBlankTask || slice->tasks.setUpTask) {
    ErrorHandling_AssertFail();
    return;
  }
  Begin(&slice->tasks, effect);
  slice->sliceHeight = AtLeastOne(sliceHeight);
  QuadraticInterpolationTaskFX32_Init(&slice->offset, start, end, velocity, steps);
  // Placed at once, so the windows already match the start offset when the scanline callback
  // begins.
  PlaceSlice(Whole(start));
  slice->tasks.setUpTask = SysTask_ExecuteAfterVBlank(SliceSetUp, slice, TASK_PRIORITY);
}

void ScreenSliceEffect_Modify(EncounterEffect *effect, ScreenSliceEffect *slice, u8 sliceHeight, int steps,
                              FX_fx32 start, FX_fx32 end, FX_fx32 velocity) {
  // The flag means the tasks are gone, and nothing would move the new course. A modify therefore
  // has to come while the slice is still running.
  if (effect->hBlankFlag) {
    ErrorHandling_AssertFail();
    return;
  }
  slice->sliceHeight = AtLeastOne(sliceHeight);
  // The old course may already have reached its end with the finish due on the next frame; going
  // back to 0 calls that off.
  slice->tasks.state = 0;
  QuadraticInterpolationTaskFX32_Init(&slice->offset, start, end, velocity, steps);
}

// A set-up still due would run on the freed record: it goes too.
void ScreenSliceEffect_Delete(ScreenSliceEffect *slice) {
  EndFrameTask(&slice->tasks.setUpTask);
  if (slice->tasks.hBlankTask) FinishToBackdrop(&slice->tasks);
  GX_SetVisibleWnd(WINDOW_NONE);
  Heap_Free(slice);
}

void ScreenSliceEffect_HBlank(HBlankTask *, void *param) {
  const auto *slice = (const ScreenSliceEffect *)param;
  const u32 line = (u32)GX_GetVCount();
  const u32 band = (line / AtLeastOne(slice->sliceHeight)) & 1;
  // Negated before the shift, so an offset of 1.5 gives 1 in one band and -2 in the other; the
  // extra pixel in PlaceSlice's a + 1 covers the wider gap.
  const s32 d = band ? (-slice->offset.current) >> 12 : slice->offset.current >> 12;
  // Wraps the offset into nine bits: -40 becomes 472.
  const s32 x = d & 0x1FF;
  G2_SetBG0Offset(x, 0);
  G2_SetBG1Offset(x, 0);
  G2_SetBG2Offset(x, 0);
  G2_SetBG3Offset(x, 0);
  // A negative offset moves the picture right and opens a gap at the left, which window 1 blanks
  // while the planes show outside it. Otherwise the gap is at the right, so the planes show inside
  // window 0 and the outside is blank.
  if (d < 0) {
    GX_SetVisibleWnd(WINDOW_1);
    G2_SetWndOutsidePlane(ALL_PLANES, TRUE);
  } else {
    GX_SetVisibleWnd(WINDOW_0);
    G2_SetWndOutsidePlane(0, FALSE);
  }
}

ScreenSplitEffect *ScreenSplitEffect_New(void) {
  auto *split = (ScreenSplitEffect *)AllocZeroed(sizeof(ScreenSplitEffect));
  G2_SetWnd0InsidePlane(ALL_PLANES, TRUE);
  G2_SetWnd1InsidePlane(ALL_PLANES, TRUE);
  G2_SetWndOutsidePlane(0, FALSE);
  return split;
}

void EncounterEffect_ScreenSplit(EncounterEffect *effect, ScreenSplitEffect *split, int steps, FX_fx32 velocityX,
                                 FX_fx32 velocityY) {
  if (split->tasks.hBlankTask || split->tasks.setUpTask) {
    ErrorHandling_AssertFail();
    return;
  }
  Begin(&split->tasks, effect);
  split->splitLine = 96;
  // The ends are the full travel: at x = 255 and y = 96 window 0 has shrunk to zero by zero.
  QuadraticInterpolationTaskFX32_Init(&split->splitX, 0, 255 << 12, velocityX, steps);
  QuadraticInterpolationTaskFX32_Init(&split->splitY, 0, 96 << 12, velocityY, steps);
  G2_SetWnd0Position(0, 0, 255, 192);
  G2_SetWnd1Position(0, 0, 255, 192);
  split->tasks.setUpTask = SysTask_ExecuteAfterVBlank(SplitSetUp, split, TASK_PRIORITY);
}

void ScreenSplitEffect_Delete(ScreenSplitEffect *split) {
  EndFrameTask(&split->tasks.setUpTask);
  if (split->tasks.hBlankTask) FinishToBackdrop(&split->tasks);
  GX_SetVisibleWnd(WINDOW_NONE);
  Heap_Free(split);
}

void ScreenSplitEffect_HBlank(HBlankTask *, void *param) {
  const auto *split = (const ScreenSplitEffect *)param;
  // Lines up to and including 96 use window 0, the later ones window 1.
  GX_SetVisibleWnd(GX_GetVCount() > split->splitLine ? WINDOW_1 : WINDOW_0);
}

ZigzagWipe *ov5_021DECEC(void) { return (ZigzagWipe *)AllocZeroed(sizeof(ZigzagWipe)); }

void ov5_021DED20(EncounterEffect *effect, ZigzagWipe *wipe, int steps, unsigned period, unsigned amplitude,
                  int insidePlanes, int outsidePlanes) {
  if (wipe->tasks.vBlankTask || wipe->tasks.setUpTask) {
    ErrorHandling_AssertFail();
    return;
  }
  Begin(&wipe->tasks, effect);
  LinearInterpolationTaskS32_Init(&wipe->edge, 255, 0, steps);
  const u32 p = AtLeastOne(period);
  for (u32 line = 0; line < LINES; line++) {
    const u32 r = line % p * amplitude / p;
    wipe->profile[line] = (u8)((line / p) % 2 == 0 ? r : amplitude - r);
  }
  G2_SetWnd0InsidePlane((u32)insidePlanes, TRUE);
  G2_SetWndOutsidePlane((u32)outsidePlanes, FALSE);
  // Zero width at first, so the whole screen counts as outside until the callback moves the left
  // edge.
  G2_SetWnd0Position(0, 0, 0, 192);
  GX_SetVisibleWnd(WINDOW_0);
  wipe->tasks.setUpTask = SysTask_ExecuteAfterVBlank(ZigzagSetUp, wipe, TASK_PRIORITY);
}

void ov5_021DED04(ZigzagWipe *wipe) {
  EndFrameTask(&wipe->tasks.setUpTask);
  // A wipe deleted midway still raises the flag through EndTasks, which releases a caller waiting
  // for its end.
  if (wipe->tasks.vBlankTask) {
    GX_SetVisibleWnd(WINDOW_NONE);
    EndTasks(&wipe->tasks);
  }
  Heap_Free(wipe);
}

void ZigzagWipe_HBlank(HBlankTask *, void *param) {
  const auto *wipe = (const ZigzagWipe *)param;
  const s32 line = GX_GetVCount();
  // The line counter also runs through the vertical blank, and those lines have no entry in the
  // profile.
  if (line < 0 || line >= (s32)LINES) return;
  // An edge of 100 and a profile of 8 put the window's left side at 92. As the edge falls to 0 the
  // window grows leftward, and the clamp keeps the teeth from passing the screen's side.
  s32 p = wipe->edge.current - wipe->profile[line];
  if (p < 0) p = 0;
  G2_SetWnd0Position((u32)p, 0, 255, 192);
}

} // namespace QZ_NS
