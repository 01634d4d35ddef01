// The one screen fade: a start, a step per frame, the end that records the
// colour a covered screen was left in, and the forced finish.
#include "f/screen_fade.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/port_speed.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/window_wipe.h"

namespace QZ_NS {

namespace {

// A covered screen sits at one of these two levels, and level 0 is the plain picture, so a
// brightness fade runs between 0 and 16 or between 0 and -16.
enum : s32 {
  LEVEL_WHITE = 16,
  LEVEL_BLACK = -16,
  MASTER_BRIGHTNESS_RESET_PRIORITY = 1024,
};

// Allocated in state 0 of BrightnessFade and freed in its state 2, with ScreenFadeState::work
// holding the pointer in between.
struct BrightnessFadeWork {
  u32 steps;
  u32 framesPerStep;
  u32 counter;
  s32 level;  // 7 fraction bits
  // end and delta carry the same 7 fraction bits as level, so a target of -16 is held as -2048.
  s32 end;
  s32 delta;
  u32 screen;
};

} // namespace

// One manager serves both screens: their two states point into the same requests and hblanks. Its
// active and savedColor fields outlive the clearing between fades.
QZ_MACHBSS static ScreenFadeManager sScreenFadeManager;

QZ_MACHDATA static u8 sWipeParams[SCREEN_FADE_KINDS][SCREEN_FADE_WIPE_RECORD];
QZ_ASSET(QZ_GAME_CODE, "screen_fade_sWipeParams", sWipeParams, "u8")

const u8 *ScreenFade_GetWipeParams(u32 kind) { return kind < SCREEN_FADE_KINDS ? sWipeParams[kind] : nullptr; }

static u16 GetSavedFadeColor(void) { return sScreenFadeManager.savedColor; }

// COLOR_SAVED stands for the colour recorded by the last covering fade or by SetColorBrightness.
// It has to be resolved before any test for black or white.
static u16 GetFadeColor(u16 color) { return color == COLOR_SAVED ? GetSavedFadeColor() : color; }

static BOOL IsBlackOrWhite(u16 color) { return color == COLOR_BLACK || color == COLOR_WHITE; }

// Whatever is not white counts as black, so code that must tell other colours apart asks
// IsBlackOrWhite first.
static s32 ColorLevel(u16 color) { return color == COLOR_WHITE ? LEVEL_WHITE : LEVEL_BLACK; }

void SetScreenMasterBrightness(u32 screen, s32 level) {
  if (screen == SCREEN_FADE_MAIN)
    GX_SetMasterBrightness(level);
  else
    GXS_SetMasterBrightness(level);
}

void ResetScreenMasterBrightness(u32 screen) { SetScreenMasterBrightness(screen, 0); }

void SetScreenColorBrightness(u32 screen, u16 color) { SetScreenMasterBrightness(screen, ColorLevel(GetFadeColor(color))); }

// Unlike SetScreenColorBrightness, this also records the colour, so a later fade started with
// COLOR_SAVED continues from it.
void SetColorBrightness(u16 color) {
  const u16 resolved = GetFadeColor(color);
  SetScreenMasterBrightness(SCREEN_FADE_MAIN, ColorLevel(resolved));
  SetScreenMasterBrightness(SCREEN_FADE_SUB, ColorLevel(resolved));
  sScreenFadeManager.savedColor = resolved;
}

// Entry 0 of the background palette is the backdrop, the colour seen wherever no layer draws.
void SetScreenBackgroundColor(u16 color) {
  GX_LoadBGPltt(&color, 0, sizeof color);
  GXS_LoadBGPltt(&color, 0, sizeof color);
}

void SetupScreenFadeRegisters(u32 screen, u16 color) {
  const u16 resolved = GetFadeColor(color);
  if (screen == SCREEN_FADE_MAIN)
    GX_LoadBGPltt(&resolved, 0, sizeof resolved);
  else
    GXS_LoadBGPltt(&resolved, 0, sizeof resolved);
  // The window is requested with all its edges at 0, and outside it only the backdrop is let
  // through, so the screen shows the colour just loaded into palette entry 0.
  WindowRequestBlock *block = &sScreenFadeManager.requests;
  RequestVisibleHardwareWindows(block, 1, screen);
  RequestHardwareWindowMaskInsidePlane(block, HW_WINDOW_MASK_ALL, FALSE, 0, screen);
  RequestHardwareWindowDimensions(block, 0, 0, 0, 0, 0, screen);
  RequestHardwareWindowMaskOutsidePlane(block, HW_WINDOW_MASK_BACKDROP, FALSE, screen);
}

// ---------------------------------------------------------------- the brightness family

static BOOL BrightnessFade(ScreenFadeState *s) {
  BrightnessFadeWork *w = (BrightnessFadeWork *)s->work;
  switch (s->state) {
    case 0: {
      u16 color = s->color;
      if (!IsBlackOrWhite(color)) {
        ErrorHandling_AssertFail();
        color = COLOR_BLACK;
      }
      const s32 covered = ColorLevel(color);
      // Kind 0 covers the picture and the other kind routed here reveals it. To black, kind 0 runs
      // from 0 to -16 and kind 1 from -16 to 0.
      const s32 start = s->kind == 0 ? 0 : covered, end = s->kind == 0 ? covered : 0;
      // ResetScreenFadeManager reads endsCovered to decide whether the colour is recorded.
      // brightnessKind keeps the clean-up meant for wipes away from this fade, whose level is
      // already in place.
      s->endsCovered = s->kind == 0;
      s->brightnessKind = TRUE;
      // The start level is set in the same call as the setup, so a reveal begins covered and does
      // not flash the picture before its first step.
      SetScreenMasterBrightness(s->screen, start);
      w = (BrightnessFadeWork *)Heap_Alloc(s->heapId, sizeof *w);
      s->work = w;
      if (w == nullptr) {
        // Without its work the fade lands on its end at once.
        std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room in heap %u for a brightness fade: it ends at once\n",
                     s->heapId);
        SetScreenMasterBrightness(s->screen, end);
        // State 2 copes with a null work pointer: the next call skips the free and reports the
        // end.
        s->state = 2;
        return FALSE;
      }
      *w = BrightnessFadeWork{};
      w->steps = s->steps;
      w->framesPerStep = s->framesPerStep;
      w->level = start << 7;
      w->end = end << 7;
      // Integer division drops the remainder. Covering to black in 6 steps gives -2048 / 6 = -341
      // per step, and five of those reach only -1705, which is why the last step does not use
      // delta.
      w->delta = ((end - start) << 7) / (s32)s->steps;
      w->screen = s->screen;
      s->state = 1;
      return FALSE;
    }
    case 1: {
      // With framesPerStep 2 the first call only counts and the second one steps; with 1 every
      // call steps.
      if (++w->counter < w->framesPerStep) return FALSE;
      w->counter = 0;
      BOOL done = FALSE;
      // The last step lands on end exactly, whatever the rounding of delta left over.
      if (w->steps <= 1) {
        w->level = w->end;
        done = TRUE;
      } else {
        w->steps--;
        w->level += w->delta;
      }
      // Division rounds towards 0, where a right shift would round a negative level down: -341 /
      // 128 is -2, but -341 >> 7 is -3.
      SetScreenMasterBrightness(w->screen, w->level / 128);
      // The end is reported one call later, from state 2, which also frees the work.
      if (done) s->state = 2;
      return FALSE;
    }
    case 2:
      // FinishScreenFade forces this state at any point of the fade, so work may be null here.
      if (w) Heap_Free(w);
      s->work = nullptr;
      s->state = 3;
      return TRUE;
    default:
      return TRUE;
  }
}

// The index is the fade kind. BrightnessFade tests for kind 0 itself, so its two entries cannot be
// moved without changing that test.
QZ_MACHDATA static ScreenFadeFunc sScreenFadeFuncs[SCREEN_FADE_KINDS] = {
    BrightnessFade, BrightnessFade, LineMaskWipe,  LineMaskWipe,  LineMaskWipe, LineMaskWipe,  RectWipe,
    RectWipe,       LineMaskWipe,   LineMaskWipe,  LineMaskWipe,  LineMaskWipe, RectWipe,      RectWipe,
    TwoRectWipe,    TwoRectWipe,    CircleWipe,    CircleWipe,    CircleWipe,   CircleWipe,    FanWipe,
    FanWipe,        RectWipe,       RectWipe,      RectWipe,      RectWipe,     LensWipe,      LensWipe,
    BandsWipe,      BandsWipe,      LineMaskWipe,  LineMaskWipe,  PinwheelWipe, PinwheelWipe,  HourglassWipe,
    HourglassWipe,  CircleWipe,     CircleWipe,    RectWipe,      RectWipe,     RectLinesWipe, RectLinesWipe,
};

// A kind past the table has no function: its screen is over at once.
static BOOL CallScreenFadeFunc(ScreenFadeState *s) {
  if (s->kind >= SCREEN_FADE_KINDS) {
    if (s->state == 0)
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": screen fade kind %u does not exist: the fade ends\n", s->kind);
    // endsCovered and brightnessKind are still FALSE here, so StartScreenFade treats the screen as
    // revealed and, for black or white, puts its brightness back to 0.
    s->state = 3;
    return TRUE;
  }
  return sScreenFadeFuncs[s->kind](s);
}

// ---------------------------------------------------------------- the manager

static void ZeroScreenFadeManager(void) {
  // These two are carried across the clear: active belongs to the callers, and savedColor must
  // reach the next fade for COLOR_SAVED to work.
  const u16 active = sScreenFadeManager.active, saved = sScreenFadeManager.savedColor;
  std::memset(&sScreenFadeManager, 0, sizeof sScreenFadeManager);
  sScreenFadeManager.active = active;
  sScreenFadeManager.savedColor = saved;
}

static void InitScreenFadeParams(u32 mode, u32 mainRunning, u32 subRunning) {
  ScreenFadeManager *m = &sScreenFadeManager;
  m->mode = mode;
  // The running flag drops when a screen finishes, while the participation flag stays, so the
  // final clean-up still knows which screens took part.
  m->mainRunning = m->mainParticipates = mainRunning;
  m->subRunning = m->subParticipates = subRunning;
}

static void SetupScreenFadeParams(u32 mode) {
  switch (mode) {
    case SCREEN_FADE_MODE_BOTH: InitScreenFadeParams(SCREEN_FADE_MODE_BOTH, TRUE, TRUE); break;
    case SCREEN_FADE_MODE_MAIN_THEN_SUB: InitScreenFadeParams(SCREEN_FADE_MODE_MAIN_THEN_SUB, TRUE, TRUE); break;
    case SCREEN_FADE_MODE_SUB_THEN_MAIN: InitScreenFadeParams(SCREEN_FADE_MODE_SUB_THEN_MAIN, TRUE, TRUE); break;
    // A fade of a single screen runs as BOTH with the other screen switched off, so TryScreenFade
    // needs no case of its own for it.
    case SCREEN_FADE_MODE_MAIN_ONLY: InitScreenFadeParams(SCREEN_FADE_MODE_BOTH, TRUE, FALSE); break;
    case SCREEN_FADE_MODE_SUB_ONLY: InitScreenFadeParams(SCREEN_FADE_MODE_BOTH, FALSE, TRUE); break;
    // An unknown mode runs no screen, so the first ExecScreenFade ends it without recording a
    // colour.
    default: InitScreenFadeParams(SCREEN_FADE_MODE_BOTH, FALSE, FALSE); break;
  }
}

static void InitScreenFade(ScreenFadeState *s, u32 kind, u32 steps, u32 frames, u32 screen, u16 color, u32 heapId) {
  s->kind = kind;
  s->steps = steps;
  s->framesPerStep = frames;
  s->state = 0;
  s->screen = screen;
  s->work = nullptr;
  s->requests = &sScreenFadeManager.requests;
  s->hblanks = &sScreenFadeManager.hblanks;
  s->heapId = heapId;
  s->color = color;
  // These are only defaults. The brightness family fills both in during its state 0, so they mean
  // something only after the first call of the fade function.
  s->endsCovered = FALSE;
  s->brightnessKind = FALSE;
}

static void Task_ResetScreenMasterBrightness(SysTask *task, void *param) {
  // The task parameter is the screen number itself cast to a pointer, and must not be
  // dereferenced.
  ResetScreenMasterBrightness((u32)(uintptr_t)param);
  SysTask_Done(task);
}

static void RequestResetScreenMasterBrightness(u32 screen) {
  SysTask_ExecuteAfterVBlank(Task_ResetScreenMasterBrightness, (void *)(uintptr_t)screen,
                             MASTER_BRIGHTNESS_RESET_PRIORITY);
}

// A covered screen of a wipe is left at its colour's brightness, windows off.
static void ResetWindowScreenFade(const ScreenFadeState *s) {
  // Master brightness can only reproduce black or white, so a wipe covered in another colour keeps
  // its windows as they are.
  if (!s->endsCovered || s->brightnessKind || !IsBlackOrWhite(s->color)) return;
  SetScreenMasterBrightness(s->screen, ColorLevel(s->color));
  ResetVisibleHardwareWindows(s->screen);
}

static void ResetScreenFadeManager(void) {
  ScreenFadeManager *m = &sScreenFadeManager;
  m->active = FALSE;
  // The main screen decides the recorded colour whenever it takes part, otherwise the sub screen
  // does. If the decider ends revealed, savedColor keeps its earlier value.
  const ScreenFadeState *decider = m->mainParticipates ? &m->main : &m->sub;
  if (decider->endsCovered) m->savedColor = decider->color;
  if (m->mainParticipates) ResetWindowScreenFade(&m->main);
  if (m->subParticipates) ResetWindowScreenFade(&m->sub);
  // The clear comes last because the steps above still read both screen states. It preserves
  // active, which is why that flag is dropped by hand first.
  ZeroScreenFadeManager();
}

// A wipe that ends with the picture shown puts the master brightness back
// once its first frame is up.
static BOOL RevealsOnBlackOrWhite(const ScreenFadeState *s) {
  return !s->endsCovered && !s->brightnessKind && IsBlackOrWhite(s->color);
}

static void TryScreenFadeFunc(ScreenFadeState *s, u32 *running) {
  if (CallScreenFadeFunc(s)) *running = FALSE;
}

static void TryScreenFade(void) {
  ScreenFadeManager *m = &sScreenFadeManager;
  switch (m->mode) {
    case SCREEN_FADE_MODE_MAIN_THEN_SUB:
      // The second screen gets its first step on the call after the first screen finishes. It was
      // already set up by StartScreenFade, so until then it waits in its starting look.
      if (m->mainRunning)
        TryScreenFadeFunc(&m->main, &m->mainRunning);
      else if (m->subRunning)
        TryScreenFadeFunc(&m->sub, &m->subRunning);
      break;
    case SCREEN_FADE_MODE_SUB_THEN_MAIN:
      if (m->subRunning)
        TryScreenFadeFunc(&m->sub, &m->subRunning);
      else if (m->mainRunning)
        TryScreenFadeFunc(&m->main, &m->mainRunning);
      break;
    default:
      if (m->mainRunning) TryScreenFadeFunc(&m->main, &m->mainRunning);
      if (m->subRunning) TryScreenFadeFunc(&m->sub, &m->subRunning);
      break;
  }
}

void StartScreenFade(u32 mode, u32 kindMain, u32 kindSub, u16 color, u32 steps, u32 framesPerStep, u32 heapId) {
  // Every family divides by the steps: a fade of none is one of one frame.
  if (steps == 0 || framesPerStep == 0) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a screen fade of %u steps of %u frames runs one step of one frame\n",
                 steps, framesPerStep);
    ErrorHandling_AssertFail();
    steps = framesPerStep = 1;
  }
  // The speed adjustment takes both counts as pointers to int, hence the copies.
  int s = (int)steps, f = (int)framesPerStep;
  PortSpeed4_Fade(&s, &f);
  steps = (u32)s;
  framesPerStep = (u32)f;
  // Callers are expected to wait for IsScreenFadeDone before starting another fade.
  if (sScreenFadeManager.active) ErrorHandling_AssertFail();

  // The clear must precede the setup, since it wipes the mode and the running flags. The saved
  // colour survives it, so COLOR_SAVED can still be resolved below.
  ZeroScreenFadeManager();
  SetupScreenFadeParams(mode);
  ClearHBlanks(&sScreenFadeManager.hblanks);
  const u16 resolved = GetFadeColor(color);
  ScreenFadeManager *m = &sScreenFadeManager;
  InitScreenFade(&m->main, kindMain, steps, framesPerStep, SCREEN_FADE_MAIN, resolved, heapId);
  InitScreenFade(&m->sub, kindSub, steps, framesPerStep, SCREEN_FADE_SUB, resolved, heapId);
  m->active = TRUE;
  // Both screens get their first call here, even in the modes that run one after the other, so
  // state 0 is over before ExecScreenFade steps anything.
  if (m->mainRunning && CallScreenFadeFunc(&m->main)) m->mainRunning = FALSE;
  if (m->subRunning && CallScreenFadeFunc(&m->sub)) m->subRunning = FALSE;

  // This has to follow the first calls, because they are what set endsCovered and brightnessKind.
  if (m->mainParticipates && RevealsOnBlackOrWhite(&m->main)) RequestResetScreenMasterBrightness(SCREEN_FADE_MAIN);
  if (m->subParticipates && RevealsOnBlackOrWhite(&m->sub)) RequestResetScreenMasterBrightness(SCREEN_FADE_SUB);
}

// Meant to be called once per frame. The clean-up happens in the same call in which the last
// screen finishes, so IsScreenFadeDone turns true right then.
void ExecScreenFade(void) {
  if (!sScreenFadeManager.active) return;
  TryScreenFade();
  if (!sScreenFadeManager.mainRunning && !sScreenFadeManager.subRunning) ResetScreenFadeManager();
}

BOOL IsScreenFadeDone(void) { return !sScreenFadeManager.active; }

// This path does not go through ResetScreenFadeManager, so no colour is recorded and savedColor
// keeps its earlier value. The H-blank slots go off before the fade functions are sent to state 2,
// where BrightnessFade frees its work.
void FinishScreenFade(void) {
  ScreenFadeManager *m = &sScreenFadeManager;
  for (u32 i = 0; i < 2; i++)
    if (m->hblanks.slot[i].enabled) DisableScreenHBlank(&m->hblanks, i);
  // A slot asked for this frame must not come on over the freed work.
  ClearHBlanks(&m->hblanks);
  if (m->mainRunning) {
    m->main.state = 2;
    CallScreenFadeFunc(&m->main);
  }
  if (m->subRunning) {
    m->sub.state = 2;
    CallScreenFadeFunc(&m->sub);
  }
  m->active = FALSE;
  ZeroScreenFadeManager();
}

} // namespace QZ_NS
