// The one screen fade. Brightness types ramp the master brightness; wipe
// types leave a covered screen at its colour through the master
// brightness at the end, so that the windows are free again.
#include "e/screen_fade.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"

#include "e/heap.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/window_wipe.h"

namespace QZ_NS {

namespace {

// Runs one fade at a time over the main screen, the sub screen or both. BeginNormalPaletteFade
// fills a work record for each screen and runs the first step; HandleFadeUpdateFrame, meant for
// once a frame, goes on through sFadeFuncPtrs until both screens are done, then EndFade settles
// the final look. A fade function keeps its place in the record's state and returns TRUE once
// finished. Both records share the window records and horizontal-blank slots in sScreenFade. The
// last colour faded to outlives the fade, so that FADE_COLOR_LAST can name it.
enum : s32 { LEVEL_WHITE = 16, LEVEL_BLACK = -16, NEUTRAL_TASK_PRIORITY = 1024 };

// Levels are held at 128 times the brightness so that a step smaller than one whole level isn't
// lost.
struct BrightnessRampWork {
  s32 stepsLeft;
  s32 framesPerStep;
  s32 frameCounter;
  s32 currentLevel;  // brightness x 128
  s32 targetLevel;
  s32 increment;
  u32 screen;
};

} // namespace

QZ_MACHBSS static ScreenFade sScreenFade;

QZ_MACHDATA static u8 sFadeParams[FADE_TYPES][FADE_PARAM_RECORD];
VAZ_ROM_TABLE("screen_fade_sFadeParams", sFadeParams, "u8");

u8 *ScreenFade_GetParams(u32 fadeType) { return fadeType < FADE_TYPES ? sFadeParams[fadeType] : nullptr; }

namespace {

bool IsBlackOrWhite(u16 color) { return color == FADE_COLOR_BLACK || color == FADE_COLOR_WHITE; }
// Turns FADE_COLOR_LAST into the colour the last fade-out or sub_0200FC20 left behind.
u16 Resolve(u16 color) { return color == FADE_COLOR_LAST ? sScreenFade.lastColor : color; }
// Anything but white counts as black.
s32 CoveredLevel(u16 color) { return color == FADE_COLOR_WHITE ? LEVEL_WHITE : LEVEL_BLACK; }

// State 0 sets up, 1 ramps, 2 frees the work and 3 is finished. The free comes one call after the
// target level, and sub_0200FB70 jumps straight to state 2 to cut a fade short.
BOOL FadeBrightness(FadeWork *fade) {
  BrightnessRampWork *w = static_cast<BrightnessRampWork *>(fade->shapeWork);
  switch (fade->state) {
  case 0: {
    fade->isFadeOut = fade->fadeType == 0 ? 1 : 0;
    fade->isBrightnessType = 1;
    u16 color = fade->color;
    if (!IsBlackOrWhite(color)) {
      QJX_AssertFail();
      color = FADE_COLOR_BLACK;
    }
    const s32 start = fade->isFadeOut ? 0 : CoveredLevel(color);
    const s32 target = fade->isFadeOut ? CoveredLevel(color) : 0;
    SetMasterBrightness(fade->screen, start);
    w = static_cast<BrightnessRampWork *>(Heap_Alloc(fade->heapId, sizeof *w));
    fade->shapeWork = w;
    if (!w) {
      // Without its work the ramp lands on its target at once.
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room in heap %u for a brightness fade: it ends at once\n",
                   fade->heapId);
      SetMasterBrightness(fade->screen, target);
      fade->state = 2;
      return FALSE;
    }
    w->currentLevel = start * 128;
    w->targetLevel = target * 128;
    // The division drops its remainder: to black in 6 steps gives -2048 / 6 = -341 a step, which
    // reaches -1705 (level -13) after five.
    w->increment = (target - start) * 128 / fade->steps;
    w->stepsLeft = fade->steps;
    w->framesPerStep = fade->framesPerStep;
    w->frameCounter = 0;
    w->screen = fade->screen;
    fade->state = 1;
    return FALSE;
  }
  case 1: {
    if (++w->frameCounter < w->framesPerStep) return FALSE;
    w->frameCounter = 0;
    bool finished = false;
    // The last step lands on the target itself, making up what the division dropped.
    if (w->stepsLeft - 1 <= 0) {
      w->currentLevel = w->targetLevel;
      finished = true;
    } else {
      w->stepsLeft--;
      w->currentLevel += w->increment;
    }
    SetMasterBrightness(w->screen, w->currentLevel / 128);
    if (finished) fade->state = 2;
    return FALSE;
  }
  case 2:
    if (w) Heap_Free(w);
    fade->shapeWork = nullptr;
    fade->state = 3;
    return TRUE;
  case 3: return TRUE;
  default:
    QJX_AssertFail();
    fade->state = 3;
    return TRUE;
  }
}

} // namespace

// Indexed by fade type, so the order is fixed by the type numbers. CallFadeFunc checks just the
// range, which means an entry left out would be called as a null pointer.
QZ_MACHDATA static FadeFunc sFadeFuncPtrs[FADE_TYPES] = {
    FadeBrightness,   FadeBrightness,    FadeLineToggles, FadeLineToggles, FadeLineToggles,  FadeLineToggles,
    FadeRectRamp,     FadeRectRamp,      FadeLineToggles, FadeLineToggles, FadeLineToggles,  FadeLineToggles,
    FadeRectRamp,     FadeRectRamp,      FadeTwoRectRamps, FadeTwoRectRamps, FadeCircle,      FadeCircle,
    FadeCircle,       FadeCircle,        FadeWedge,       FadeWedge,       FadeRectRamp,     FadeRectRamp,
    FadeRectRamp,     FadeRectRamp,      FadeHourglass,   FadeHourglass,   FadeRectArray,    FadeRectArray,
    FadeLineToggles,  FadeLineToggles,   FadeClock,       FadeClock,       FadeDoubleWedge,  FadeDoubleWedge,
    FadeCircle,       FadeCircle,        FadeRectRamp,    FadeRectRamp,    FadeRectThenLines, FadeRectThenLines,
    FadeSector,
};

namespace {

// A type past the table has no function: its screen's fade is over.
BOOL CallFadeFunc(FadeWork *fade) {
  if (fade->fadeType >= FADE_TYPES) {
    if (fade->state == 0)
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": fade type %u does not exist: that screen's fade ends\n",
                   fade->fadeType);
    fade->state = 3;
    return TRUE;
  }
  return sFadeFuncPtrs[fade->fadeType](fade);
}

void ClearKeeping(bool keepActive) {
  const u16 active = sScreenFade.active, last = sScreenFade.lastColor;
  std::memset(&sScreenFade, 0, sizeof sScreenFade);
  sScreenFade.active = keepActive ? active : 0;
  sScreenFade.lastColor = last;
}

void InitWork(FadeWork *w, u32 type, s32 steps, s32 frames, u32 screen, u16 color, u32 heapId) {
  w->fadeType = type;
  w->steps = steps;
  w->framesPerStep = frames;
  w->state = 0;
  w->screen = screen;
  w->shapeWork = nullptr;
  w->windowRegisterRecords = &sScreenFade.windowRegisterRecords;
  w->hblankSlots = &sScreenFade.hblankSlots;
  w->heapId = heapId;
  w->color = color;
  w->isFadeOut = 0;
  w->isBrightnessType = 0;
}

void NeutralTask(SysTask *task, void *arg) {
  // The screen number travels in the pointer itself, so nothing has to outlive the caller.
  SetMasterBrightnessNeutral((u32)(uintptr_t)arg);
  SysTask_Destroy(task);
}

bool RevealsFromBlackOrWhite(const FadeWork &w) {
  return !w.isFadeOut && IsBlackOrWhite(w.color) && !w.isBrightnessType;
}

bool LeftCovered(const FadeWork &w) { return w.isFadeOut && IsBlackOrWhite(w.color) && !w.isBrightnessType; }

void Run(FadeWork *w, u32 *activeFlag) {
  if (CallFadeFunc(w)) *activeFlag = 0;
}

void EndFade(void) {
  ScreenFade &f = sScreenFade;
  f.active = 0;
  // The main screen's colour decides when both were used.
  const FadeWork &decider = f.mainUsed ? f.mainWork : f.subWork;
  // A reveal leaves lastColor alone, since its screen ends up showing the picture.
  if (decider.isFadeOut == 1) f.lastColor = decider.color;
  if (f.mainUsed && LeftCovered(f.mainWork)) {
    // Brightness covers the screen before the windows go; the other way round the picture could
    // show through for a moment.
    SetMasterBrightness(FADE_SCREEN_MAIN, CoveredLevel(f.mainWork.color));
    ResetVisibleHardwareWindows(FADE_SCREEN_MAIN);
  }
  if (f.subUsed && LeftCovered(f.subWork)) {
    SetMasterBrightness(FADE_SCREEN_SUB, CoveredLevel(f.subWork.color));
    ResetVisibleHardwareWindows(FADE_SCREEN_SUB);
  }
  ClearKeeping(true);
}

} // namespace

void BeginNormalPaletteFade(u32 mode, u32 mainType, u32 subType, u16 color, s32 steps, s32 framesPerStep,
                            u32 heapId) {
  // Every type divides by the steps: a fade of none is one step of one frame.
  if (steps <= 0 || framesPerStep <= 0) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a screen fade of %d steps of %d frames runs one step of one frame\n",
                 steps, framesPerStep);
    QJX_AssertFail();
    steps = framesPerStep = 1;
  }
  int s = steps, f = framesPerStep;
  PortSpeed4_Fade(&s, &f);
  steps = s, framesPerStep = f;
  if (sScreenFade.active) QJX_AssertFail();

  ClearKeeping(true);
  ScreenFade &sf = sScreenFade;
  sf.mode = mode;
  // These comparisons rest on the numeric order of the FADE_MODE constants, so a new mode can't be
  // put in just anywhere.
  sf.mainActive = mode <= FADE_MODE_MAIN_ONLY ? 1 : 0;
  sf.subActive = mode <= FADE_MODE_SUB_THEN_MAIN || mode == FADE_MODE_SUB_ONLY ? 1 : 0;
  // The used flags stay set after the active ones drop, which lets EndFade know what took part.
  sf.mainUsed = sf.mainActive;
  sf.subUsed = sf.subActive;
  HBlankSlots_Reset(&sf.hblankSlots);
  const u16 resolved = Resolve(color);
  InitWork(&sf.mainWork, mainType, steps, framesPerStep, FADE_SCREEN_MAIN, resolved, heapId);
  InitWork(&sf.subWork, subType, steps, framesPerStep, FADE_SCREEN_SUB, resolved, heapId);
  sf.active = 1;
  // Both screens take their first step here even in the one-after-the-other modes, so the second
  // waits in its starting state.
  if (sf.mainActive) Run(&sf.mainWork, &sf.mainActive);
  if (sf.subActive) Run(&sf.subWork, &sf.subActive);
  // InitWork zeroes isFadeOut and isBrightnessType and the fade function's first step sets them,
  // as FadeBrightness does, so this test must follow that step. An earlier fade-out may have left
  // the master brightness covering the screen, and a wipe that reveals would show nothing until it
  // is neutral again.
  if (sf.mainUsed && RevealsFromBlackOrWhite(sf.mainWork))
    SysTask_CreateOnVWaitQueue(NeutralTask, (void *)(uintptr_t)FADE_SCREEN_MAIN, NEUTRAL_TASK_PRIORITY);
  if (sf.subUsed && RevealsFromBlackOrWhite(sf.subWork))
    SysTask_CreateOnVWaitQueue(NeutralTask, (void *)(uintptr_t)FADE_SCREEN_SUB, NEUTRAL_TASK_PRIORITY);
}

BOOL IsPaletteFadeFinished(void) { return sScreenFade.active ? FALSE : TRUE; }

void HandleFadeUpdateFrame(void) {
  ScreenFade &f = sScreenFade;
  if (!f.active) return;
  switch (f.mode) {
  case FADE_MODE_MAIN_THEN_SUB:
    // The second screen moves on from the frame after the first one finishes.
    if (f.mainActive)
      Run(&f.mainWork, &f.mainActive);
    else if (f.subActive)
      Run(&f.subWork, &f.subActive);
    break;
  case FADE_MODE_SUB_THEN_MAIN:
    if (f.subActive)
      Run(&f.subWork, &f.subActive);
    else if (f.mainActive)
      Run(&f.mainWork, &f.mainActive);
    break;
  default:
    if (f.mainActive) Run(&f.mainWork, &f.mainActive);
    if (f.subActive) Run(&f.subWork, &f.subActive);
    break;
  }
  if (!f.mainActive && !f.subActive) EndFade();
}

void sub_0200FB70(void) {
  ScreenFade &f = sScreenFade;
  for (u32 slot = 0; slot < 2; slot++)
    if (f.hblankSlots.slots[slot].enabled) HBlankSlots_Remove(&f.hblankSlots, slot);
  if (f.mainActive) {
    // State 2 makes the fade function free its work without drawing the rest, as in
    // FadeBrightness.
    f.mainWork.state = 2;
    CallFadeFunc(&f.mainWork);
  }
  if (f.subActive) {
    f.subWork.state = 2;
    CallFadeFunc(&f.subWork);
  }
  // With the active flag gone IsPaletteFadeFinished answers TRUE at once; the last colour and
  // cover steps of EndFade are skipped.
  ClearKeeping(false);
}

void SetMasterBrightness(u32 screen, s32 brightness) {
  if (screen == FADE_SCREEN_MAIN)
    GX_SetMasterBrightness(brightness);
  else
    GXS_SetMasterBrightness(brightness);
}

void SetMasterBrightnessNeutral(u32 screen) { SetMasterBrightness(screen, 0); }

void sub_0200FBF4(u32 screen, u16 color) {
  SetMasterBrightness(screen, Resolve(color) == FADE_COLOR_WHITE ? LEVEL_WHITE : LEVEL_BLACK);
}

void sub_0200FC20(u16 color) {
  const u16 resolved = Resolve(color);
  sub_0200FBF4(FADE_SCREEN_MAIN, resolved);
  sub_0200FBF4(FADE_SCREEN_SUB, resolved);
  // Recorded so that a later FADE_COLOR_LAST matches what the screens show.
  sScreenFade.lastColor = resolved;
}

void sub_0200FC60(u32 screen, u16 color) {
  const u16 resolved = Resolve(color);
  // The first background palette entry is the backdrop, and what lies outside the window is cut to
  // the backdrop, so the screen takes this colour.
  if (screen == FADE_SCREEN_MAIN)
    GX_LoadBGPltt(&resolved, 0, sizeof resolved);
  else
    GXS_LoadBGPltt(&resolved, 0, sizeof resolved);
  WindowRegisterRecords *r = &sScreenFade.windowRegisterRecords;
  WipeWindow_DeferVisible(r, 1, screen);
  WipeWindow_DeferInsidePlanes(r, PLANES_ALL, FALSE, 0, screen);
  WipeWindow_DeferPosition(r, 0, 0, 0, 0, 0, screen);
  WipeWindow_DeferOutsidePlanes(r, PLANES_BACKDROP, FALSE, screen);
}

// The colour is loaded as given; FADE_COLOR_LAST is not resolved here.
void sub_0200FCDC(u16 color) {
  GX_LoadBGPltt(&color, 0, sizeof color);
  GXS_LoadBGPltt(&color, 0, sizeof color);
}

void ResetVisibleHardwareWindows(u32 screen) { WipeWindow_SetVisible(0, screen); }

} // namespace QZ_NS
