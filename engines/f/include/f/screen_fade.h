// The screen fade: both screens faded or wiped to a colour, or back from
// it, by one of 42 kinds, stepped once per frame by the main loop.
#pragma once
#include "base/qz_types.h"

#include "f/hw_window.h"

namespace QZ_NS {

enum : u32 {
  SCREEN_FADE_KINDS = 42,
  SCREEN_FADE_MAIN = 0,
  SCREEN_FADE_SUB = 1,
  // Start modes.
  SCREEN_FADE_MODE_BOTH = 0,
  SCREEN_FADE_MODE_MAIN_THEN_SUB = 1,
  SCREEN_FADE_MODE_SUB_THEN_MAIN = 2,
  SCREEN_FADE_MODE_MAIN_ONLY = 3,
  SCREEN_FADE_MODE_SUB_ONLY = 4,
  // Each wipe kind's record in the ROM's table, its family's layout at the
  // start (window_wipe.h).
  SCREEN_FADE_WIPE_RECORD = 64,
};

enum : u16 {
  COLOR_BLACK = 0,
  COLOR_WHITE = 0x7FFF,
  COLOR_SAVED = 0xFFFF,
};

// One screen's transition: 0 not started, 1 running, 2 finishing, 3
// finished.
struct ScreenFadeState {
  u32 kind;
  u32 steps;
  u32 framesPerStep;
  u32 state;
  u32 screen;
  void *work;
  WindowRequestBlock *requests;
  ScreenHBlankSlots *hblanks;
  u32 heapId;
  u16 color;
  u32 endsCovered;
  u32 brightnessKind;
};

struct ScreenFadeManager {
  u32 mode;
  u32 mainRunning;
  u32 subRunning;
  u32 mainParticipates;
  u32 subParticipates;
  ScreenFadeState main;
  ScreenFadeState sub;
  ScreenHBlankSlots hblanks;
  WindowRequestBlock requests;
  u16 active;
  u16 savedColor;
};

// A kind's step: 1 once the screen's transition is over.
typedef BOOL (*ScreenFadeFunc)(ScreenFadeState *state);

void StartScreenFade(u32 mode, u32 kindMain, u32 kindSub, u16 color, u32 steps, u32 framesPerStep, u32 heapId);
void ExecScreenFade(void);
BOOL IsScreenFadeDone(void);
void FinishScreenFade(void);

void SetScreenMasterBrightness(u32 screen, s32 level);
void ResetScreenMasterBrightness(u32 screen);
void SetScreenColorBrightness(u32 screen, u16 color);
void SetColorBrightness(u16 color);
void SetScreenBackgroundColor(u16 color);
void SetupScreenFadeRegisters(u32 screen, u16 color);

// The kind's record in the ROM's table (null past the kinds).
const u8 *ScreenFade_GetWipeParams(u32 kind);

} // namespace QZ_NS
