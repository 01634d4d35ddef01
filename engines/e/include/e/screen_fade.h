// The screen fade: one at a time for both screens, by master brightness
// (types 0 and 1) or by wipes through the hardware windows (types 2-42),
// started by the screens and advanced once a frame by the loop.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  FADE_TYPES = 43,
  // Each type's parameter record: its layout (e/window_wipe.h) at the start.
  FADE_PARAM_RECORD = 64,
  FADE_MODE_BOTH = 0,
  FADE_MODE_MAIN_THEN_SUB = 1,
  FADE_MODE_SUB_THEN_MAIN = 2,
  FADE_MODE_MAIN_ONLY = 3,
  FADE_MODE_SUB_ONLY = 4,
  FADE_SCREEN_MAIN = 0,
  FADE_SCREEN_SUB = 1,
};

enum : u16 { FADE_COLOR_BLACK = 0, FADE_COLOR_WHITE = 0x7FFF, FADE_COLOR_LAST = 0xFFFF };

// The window registers' deferred writes, one record per register and
// screen (and window).
struct WindowVisibleRecord {
  u32 mask;
  u32 screen;
};
struct WindowInsideRecord {
  u32 planes;
  u32 effect;
  u32 window;
  u32 screen;
};
struct WindowOutsideRecord {
  u32 planes;
  u32 effect;
  u32 screen;
};
struct WindowPositionRecord {
  s16 x1, y1, x2, y2;
  u32 window;
  u32 screen;
};
struct WindowRegisterRecords {
  WindowVisibleRecord visible[2];
  WindowInsideRecord inside[2][2];  // [screen][window]
  WindowOutsideRecord outside[2];
  WindowPositionRecord position[2][2];
};

// The horizontal-blank handlers of the wipes, one slot per screen.
typedef void (*HBlankHandler)(void *data, u32 slot);
struct FadeHBlankSlot {
  void *data;
  HBlankHandler handler;
  u32 enabled;
};
struct HBlankSlots {
  FadeHBlankSlot slots[2];
};

struct FadeWork {
  u32 fadeType;
  s32 steps;
  s32 framesPerStep;
  u32 state;  // 0 not set up, 1 running, 2 cleaning up, 3 done
  u32 screen;
  void *shapeWork;
  WindowRegisterRecords *windowRegisterRecords;
  HBlankSlots *hblankSlots;
  u32 heapId;
  u16 color;
  u32 isFadeOut;
  u32 isBrightnessType;
};

// A type's fade function: TRUE once its screen is finished.
typedef BOOL (*FadeFunc)(FadeWork *work);

struct ScreenFade {
  u32 mode;
  u32 mainActive, subActive;
  u32 mainUsed, subUsed;
  FadeWork mainWork, subWork;
  HBlankSlots hblankSlots;
  WindowRegisterRecords windowRegisterRecords;
  u16 active;
  u16 lastColor;
};

void BeginNormalPaletteFade(u32 mode, u32 mainType, u32 subType, u16 color, s32 steps, s32 framesPerStep,
                            u32 heapId);
BOOL IsPaletteFadeFinished(void);
void HandleFadeUpdateFrame(void);
// Ends any running fade at once.
void sub_0200FB70(void);
void SetMasterBrightness(u32 screen, s32 brightness);
void SetMasterBrightnessNeutral(u32 screen);
void sub_0200FBF4(u32 screen, u16 color);
void sub_0200FC20(u16 color);
void sub_0200FC60(u32 screen, u16 color);
void sub_0200FCDC(u16 color);
void ResetVisibleHardwareWindows(u32 screen);

// The type's parameter record (FADE_PARAM_RECORD bytes), null past the table.
u8 *ScreenFade_GetParams(u32 fadeType);

} // namespace QZ_NS
