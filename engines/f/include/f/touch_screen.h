// Touch input: the pad's automatic sampling into a ring (optionally copied
// into a caller's stroke buffer), hit tests of rectangles and circles
// against the frame's touch state, and buttons that report press, hold,
// release and slide-off events.
#pragma once
#include "base/qz_types.h"
#include "tp/tp.h"

namespace QZ_NS {

enum : u32 {
  TOUCHPAD_RING = 9,
  TOUCHPAD_READ_MAX = 8,
  TOUCHPAD_OK = 1,
  TOUCHPAD_REFUSED = 0,
  TOUCHPAD_HW_FAILURE = 2,
  TOUCHPAD_NOT_SAMPLING = 3,
  TOUCHPAD_BUFFER_FULL = 0xFFFFFFFF,
  // hit table markers
  TOUCHSCREEN_CIRCLE = 0xFE,
  TOUCHSCREEN_END = 0xFF,
  // button events
  TOUCH_BUTTON_PRESSED = 0,
  TOUCH_BUTTON_RELEASED = 1,
  TOUCH_BUTTON_HELD = 2,
  TOUCH_BUTTON_SLID_OFF = 3,
};

struct TouchPadDataBuffer {
  u16 count;
  TP_Point samples[TOUCHPAD_READ_MAX];
};

// A rectangle {top, bottom, left, right} or a circle {0xFE, x, y, radius};
// a table ends with an entry whose first byte is 0xFF.
union TouchScreenHitTable {
  struct {
    u8 top, bottom, left, right;
  } rect;
  struct {
    u8 code, x, y, radius;
  } circle;
};

struct ButtonActionState {
  u8 stateFunc;
  u8 touching;
  u16 holdFrames;
};

typedef void (*TouchScreenActionCallback)(u32 button, u32 event, void *userData);

struct TouchScreenActions {
  const TouchScreenHitTable *hitTable;
  u32 count;
  TouchScreenActionCallback callback;
  void *userData;
  ButtonActionState *buttonStates;
};

u32 EnableTouchPad(void);
u32 InitializeTouchPad(u32 frequency);
u32 InitializeTouchPadWithExternalBuffer(TP_Point *buffer, u32 size, u32 frequency);
u32 DisableTouchPad(void);
u32 WriteAutoSamplingDataToBuffer(TouchPadDataBuffer *out, u32 bufferingMode, u32 minDistance);
void BeforeSleep(void);
void AfterSleep(void);
void ConvertTouchPadDataToScreenSpace(TP_Point *samples, u32 count);

BOOL TouchScreen_Touched(void);
BOOL TouchScreen_Tapped(void);
BOOL TouchScreen_GetHoldState(u32 *x, u32 *y);
BOOL TouchScreen_GetTapState(u32 *x, u32 *y);
s32 TouchScreen_CheckRectangleHeld(const TouchScreenHitTable *table);
s32 TouchScreen_CheckRectanglePressed(const TouchScreenHitTable *table);
s32 TouchScreen_CheckHeldHitTableID(const TouchScreenHitTable *table);
s32 TouchScreen_CheckPressedHitTableID(const TouchScreenHitTable *table);
s32 TouchScreen_CheckTouchedHitTableID(const TouchScreenHitTable *table, u32 x, u32 y);
BOOL TouchScreen_LocationHeld(const TouchScreenHitTable *entry);
BOOL TouchScreen_LocationPressed(const TouchScreenHitTable *entry);
BOOL TouchScreen_IsTouchInHitTable(const TouchScreenHitTable *entry, u32 x, u32 y);

TouchScreenActions *TouchScreenActions_RegisterHandler(const TouchScreenHitTable *hitTable, u32 count,
                                                       TouchScreenActionCallback callback, void *userData,
                                                       u32 heapId);
void TouchScreenActions_HandleAction(TouchScreenActions *actions);
void TouchScreenActions_Free(TouchScreenActions *actions);

} // namespace QZ_NS
