// The keys and the touch point, read into the System record once per pass.
#pragma once
#include "base/qz_types.h"
#include "tp/tp.h"

namespace QZ_NS {

enum : u32 { BUTTON_MODE_NORMAL = 0, BUTTON_MODE_START_IS_X = 1, BUTTON_MODE_SWAP_XY = 2, BUTTON_MODE_L_IS_A = 3 };

void InitKeypadAndTouchpad(void);
void ReadKeypadAndTouchpad(void);
void ApplyButtonModeToInput(void);
void SetKeyRepeatTimers(u32 rate, u32 delay);
BOOL System_GetTouchHeld(void);
BOOL System_GetTouchNew(void);
BOOL System_GetTouchHeldCoords(u32 *x, u32 *y);
BOOL System_GetTouchNewCoords(u32 *x, u32 *y);
void QJX_TouchpadPauseOnLidClose(void);
void QJX_TouchpadResumeOnLidOpen(void);
// Automatic sampling of the touch panel several times a frame.
enum : u32 {
  TOUCH_AUTO_SAMPLES = 9,
  TOUCH_LIST_SAMPLES = 8,
  TOUCH_MODE_OFF = 0,
  TOUCH_MODE_BUFFER = 1,
  TOUCH_MODE_NO_BUFFER = 2,
};

struct TouchSampleList {
  u16 count;
  TP_Point samples[TOUCH_LIST_SAMPLES];
};

struct TouchAutoSampling {
  TP_Point *buffer;
  u32 capacity;
  u32 samplesPerPass;
  TP_Point ring[TOUCH_AUTO_SAMPLES];
  u32 writeIndex;
  u16 mode;
  u16 pausedByLid;
};

// The record; the SDK's sampling writes its ring of nine.
extern TouchAutoSampling gTouchAuto;

u32 InitializeTouchPadWithExternalBuffer(TP_Point *buffer, u32 capacity, u32 frequency);
u32 InitializeTouchPad(u32 frequency);
u32 DisableTouchPad(void);
void EnableTouchPad(void);
s32 sub_02021280(TouchSampleList *list, u32 bufferMode, u32 minDistance);
// Whether the lid is closed.
BOOL PAD_DetectFold(void);

} // namespace QZ_NS
