// Touch input. The SDK's automatic sampling writes the ring while the game
// reads it; a read takes the newest index once and the samples before it.
#include "f/touch_screen.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/system.h"

namespace QZ_NS {

namespace {

// Turns stylus samples into calibrated points, hit-table indexes and button events. Start begins
// automatic sampling into a ring, and WriteAutoSamplingDataToBuffer, called regularly, copies the
// newest samples to the caller and, if one was given, to an external buffer. BeforeSleep and
// AfterSleep stop and resume sampling around a sleep. The hit tests and button handlers work
// instead on the touch state in gSystem, so that must have been refreshed for the frame before
// they are called.
enum : u16 {
  MODE_OFF = 0,
  MODE_WITH_BUFFER = 1,
  MODE_WITHOUT_BUFFER = 2,
};

enum : u32 {
  // How often a refused start or stop request is sent before it counts as a hardware failure.
  REQUEST_ATTEMPTS = 6,
  FREQUENCY_MAX = 4,
};

struct TouchPadState {
  TP_Point *buffer;
  u32 bufferSize;
  // Twice the sampling frequency; AfterSleep halves it to get the frequency back.
  u32 samplesPerRead;
  TP_Point ring[TOUCHPAD_RING];
  // The slot in the external buffer that the next stored sample goes to.
  u32 writeIndex;
  u16 mode;
  // Set between BeforeSleep and AfterSleep, while mode still remembers which kind of sampling to
  // resume.
  u16 paused;
};

}  // namespace

QZ_MACHBSS static TouchPadState touchPadState;

static void ClearRingTouch(void) {
  for (u32 i = 0; i < TOUCHPAD_RING; i++) touchPadState.ring[i].touch = 0;
}

static BOOL StartAutoSampling(u32 frequency) {
  for (u32 attempt = 0; attempt < REQUEST_ATTEMPTS; attempt++) {
    TP_RequestAutoSamplingStartAsync(0, (u16)frequency, touchPadState.ring, TOUCHPAD_RING);
    TP_WaitBusy(TP_REQUEST_COMMAND_FLAG_AUTO_ON);
    // The outcome is known only once the request is no longer busy, hence the wait before the
    // error check.
    if (!TP_CheckError(TP_REQUEST_COMMAND_FLAG_AUTO_ON)) return TRUE;
  }
  return FALSE;
}

static BOOL StopAutoSampling(void) {
  for (u32 attempt = 0; attempt < REQUEST_ATTEMPTS; attempt++) {
    TP_RequestAutoSamplingStopAsync();
    TP_WaitBusy(TP_REQUEST_COMMAND_FLAG_AUTO_OFF);
    if (!TP_CheckError(TP_REQUEST_COMMAND_FLAG_AUTO_OFF)) return TRUE;
  }
  return FALSE;
}

// Resets the mode and the pause flag only; the request that stops sampling is sent by
// DisableTouchPad.
u32 EnableTouchPad(void) {
  if (touchPadState.paused) ErrorHandling_AssertFail();
  touchPadState.mode = MODE_OFF;
  touchPadState.paused = 0;
  return TOUCHPAD_OK;
}

static u32 Start(TP_Point *buffer, u32 size, u32 frequency) {
  if (touchPadState.paused) ErrorHandling_AssertFail();
  // A second start is refused until the mode is off again.
  if (frequency == 0 || frequency > FREQUENCY_MAX || touchPadState.mode != MODE_OFF) return TOUCHPAD_REFUSED;
  // State changes only after the hardware has accepted, so a failed start leaves the mode off and
  // can be tried again.
  if (!StartAutoSampling(frequency)) return TOUCHPAD_HW_FAILURE;
  touchPadState.mode = buffer ? MODE_WITH_BUFFER : MODE_WITHOUT_BUFFER;
  touchPadState.buffer = buffer;
  touchPadState.bufferSize = buffer ? size : 0;
  // From here on ReadTouch takes the latest automatic sample instead of requesting its own.
  gSystem.touchAutoSampling = 1;
  touchPadState.writeIndex = 0;
  touchPadState.samplesPerRead = frequency * 2;
  ClearRingTouch();
  return TOUCHPAD_OK;
}

u32 InitializeTouchPad(u32 frequency) { return Start(nullptr, 0, frequency); }

u32 InitializeTouchPadWithExternalBuffer(TP_Point *buffer, u32 size, u32 frequency) {
  return Start(buffer, size, frequency);
}

u32 DisableTouchPad(void) {
  if (touchPadState.paused) ErrorHandling_AssertFail();
  // A failed stop returns before anything is cleared, so the call can be repeated.
  if (touchPadState.mode != MODE_OFF && !StopAutoSampling()) return TOUCHPAD_HW_FAILURE;
  touchPadState.mode = MODE_OFF;
  gSystem.touchAutoSampling = 0;
  touchPadState.buffer = nullptr;
  touchPadState.bufferSize = 0;
  touchPadState.writeIndex = 0;
  touchPadState.samplesPerRead = 0;
  ClearRingTouch();
  return TOUCHPAD_OK;
}

void BeforeSleep(void) {
  if (touchPadState.paused || touchPadState.mode == MODE_OFF) return;
  if (!StopAutoSampling()) ErrorHandling_AssertFail();
  // Sends ReadTouch back to requesting single samples while automatic sampling is stopped.
  gSystem.touchAutoSampling = 0;
  touchPadState.paused = 1;
}

void AfterSleep(void) {
  if (!touchPadState.paused || touchPadState.mode == MODE_OFF) return;
  // A frequency of 3 was stored as 6 samples per read and comes back as 3. Buffer and write index
  // are untouched, so storing goes on where it stopped.
  if (!StartAutoSampling(touchPadState.samplesPerRead / 2))
    ErrorHandling_AssertFail();
  else
    gSystem.touchAutoSampling = 1;
  touchPadState.paused = 0;
}

void ConvertTouchPadDataToScreenSpace(TP_Point *samples, u32 count) {
  for (u32 i = 0; i < count; i++) TP_GetCalibratedPoint(&samples[i], &samples[i]);
}

// Subtracting the smaller value keeps the unsigned result from wrapping.
static u32 CalcAbsDifference(u32 a, u32 b) { return a > b ? a - b : b - a; }

// With nothing before the write index (an empty buffer, or just after a
// wrap) the sample is taken.
static BOOL FarEnough(const TP_Point &sample, u32 minDistance) {
  if (touchPadState.writeIndex == 0) return TRUE;
  const TP_Point &last = touchPadState.buffer[touchPadState.writeIndex - 1];
  // A sample is dropped only if it is close on both axes. With a distance of 4 and a last point of
  // (100, 50), (103, 53) is dropped and (104, 50) is taken; a distance of 0 takes everything.
  return !(CalcAbsDifference(sample.x, last.x) < minDistance && CalcAbsDifference(sample.y, last.y) < minDistance);
}

// False when a stopping mode found the buffer full.
static BOOL Store(const TP_Point &sample, BOOL wrap) {
  if (touchPadState.writeIndex >= touchPadState.bufferSize) {
    if (!wrap || touchPadState.bufferSize == 0) return FALSE;
    touchPadState.writeIndex = 0;
  }
  touchPadState.buffer[touchPadState.writeIndex++] = sample;
  // In a buffer of 4, a wrapping mode returns to slot 0 right after the fourth sample. A stopping
  // mode stays at 4, and the fifth sample is refused.
  if (touchPadState.writeIndex >= touchPadState.bufferSize && wrap) touchPadState.writeIndex = 0;
  return TRUE;
}

// Handles the newest samples from oldest to newest. The return value is a status or, for a
// buffering mode with an external buffer, the next write index, which is 0 right after a wrap.
u32 WriteAutoSamplingDataToBuffer(TouchPadDataBuffer *out, u32 bufferingMode, u32 minDistance) {
  if (touchPadState.paused) ErrorHandling_AssertFail();
  if (touchPadState.mode == MODE_OFF) return TOUCHPAD_NOT_SAMPLING;
  const s32 latest = TP_GetLatestIndexInAuto();
  ConvertTouchPadDataToScreenSpace(touchPadState.ring, TOUCHPAD_RING);
  const u32 n = touchPadState.samplesPerRead < TOUCHPAD_READ_MAX ? touchPadState.samplesPerRead : TOUCHPAD_READ_MAX;
  if (out) std::memset(out, 0, sizeof(*out));
  BOOL full = FALSE;
  for (u32 i = 0; i < n; i++) {
    // With latest 1 and n 4 the indexes are -2, -1, 0 and 1; the negative ones are moved to the
    // end of the ring.
    s32 index = latest - (s32)n + 1 + (s32)i;
    if (index < 0) index += TOUCHPAD_RING;
    const TP_Point &s = touchPadState.ring[index % TOUCHPAD_RING];
    // Invalid samples are left out, so count may end below n. This copy goes on even after the
    // external buffer is full.
    if (out && s.validity == TP_VALIDITY_VALID) out->samples[out->count++] = s;
    if (touchPadState.mode != MODE_WITH_BUFFER || full) continue;
    const BOOL penDown = s.touch == TP_TOUCH_ON && s.validity == TP_VALIDITY_VALID;
    switch (bufferingMode) {
    case 1:
    case 3:
      // Modes 1 and 3 store pen-down samples that moved far enough; 1 wraps at the end and 3
      // stops.
      if (penDown && FarEnough(s, minDistance) && !Store(s, bufferingMode == 1)) full = TRUE;
      break;
    case 4:
    case 5:
      // Modes 4 and 5 store samples without a filter, pen-up and invalid ones included; 4 wraps
      // and 5 stops.
      if (!Store(s, bufferingMode == 4)) full = TRUE;
      break;
    default:
      break;
    }
  }
  if (touchPadState.mode != MODE_WITH_BUFFER) return TOUCHPAD_OK;
  if (bufferingMode != 1 && bufferingMode != 3 && bufferingMode != 4 && bufferingMode != 5) return TOUCHPAD_OK;
  return full ? TOUCHPAD_BUFFER_FULL : touchPadState.writeIndex;
}

// ---------------------------------------------------------------- hit tests

static BOOL InRectangle(const TouchScreenHitTable *e, u32 x, u32 y) {
  // One unsigned comparison per axis covers both edges. For left 10 and right 20, x = 9 wraps to a
  // huge number and fails, and x = 20 gives 10, which is not below 10. Left and top belong to the
  // rectangle, right and bottom do not.
  return (u32)(x - e->rect.left) < (u32)(e->rect.right - e->rect.left) &&
         (u32)(y - e->rect.top) < (u32)(e->rect.bottom - e->rect.top);
}

static BOOL InCircle(const TouchScreenHitTable *e, u32 x, u32 y) {
  const s32 dx = (s32)e->circle.x - (s32)x, dy = (s32)e->circle.y - (s32)y;
  const s32 r = e->circle.radius;
  // Comparing squares avoids a root. A point on the rim is outside: with radius 5, an offset of
  // (3, 4) gives 25, which is not below 25.
  return dx * dx + dy * dy < r * r;
}

BOOL TouchScreen_IsTouchInHitTable(const TouchScreenHitTable *entry, u32 x, u32 y) {
  return entry->circle.code == TOUCHSCREEN_CIRCLE ? InCircle(entry, x, y) : InRectangle(entry, x, y);
}

BOOL TouchScreen_Touched(void) { return gSystem.touchHeld; }

BOOL TouchScreen_Tapped(void) { return gSystem.touchPressed; }

BOOL TouchScreen_GetHoldState(u32 *x, u32 *y) {
  // When FALSE is returned, x and y are left unwritten.
  if (!gSystem.touchHeld) return FALSE;
  *x = gSystem.touchX;
  *y = gSystem.touchY;
  return TRUE;
}

BOOL TouchScreen_GetTapState(u32 *x, u32 *y) {
  // True only for the read in which the touch began.
  if (!gSystem.touchPressed) return FALSE;
  *x = gSystem.touchX;
  *y = gSystem.touchY;
  return TRUE;
}

// Tests each entry as a rectangle without looking for circles. The table must finish with the end
// mark in rect.top, and where areas overlap the earlier entry wins.
static s32 FirstRectangle(const TouchScreenHitTable *table, BOOL on) {
  if (!on) return -1;
  for (s32 i = 0; table[i].rect.top != TOUCHSCREEN_END; i++)
    if (InRectangle(&table[i], gSystem.touchX, gSystem.touchY)) return i;
  return -1;
}

s32 TouchScreen_CheckRectangleHeld(const TouchScreenHitTable *table) { return FirstRectangle(table, gSystem.touchHeld); }

s32 TouchScreen_CheckRectanglePressed(const TouchScreenHitTable *table) {
  return FirstRectangle(table, gSystem.touchPressed);
}

// Same walk and end mark as FirstRectangle, but circles are recognised too.
s32 TouchScreen_CheckTouchedHitTableID(const TouchScreenHitTable *table, u32 x, u32 y) {
  for (s32 i = 0; table[i].rect.top != TOUCHSCREEN_END; i++)
    if (TouchScreen_IsTouchInHitTable(&table[i], x, y)) return i;
  return -1;
}

s32 TouchScreen_CheckHeldHitTableID(const TouchScreenHitTable *table) {
  return gSystem.touchHeld ? TouchScreen_CheckTouchedHitTableID(table, gSystem.touchX, gSystem.touchY) : -1;
}

s32 TouchScreen_CheckPressedHitTableID(const TouchScreenHitTable *table) {
  return gSystem.touchPressed ? TouchScreen_CheckTouchedHitTableID(table, gSystem.touchX, gSystem.touchY) : -1;
}

// Takes a single entry, so no end mark is needed.
BOOL TouchScreen_LocationHeld(const TouchScreenHitTable *entry) {
  return gSystem.touchHeld && TouchScreen_IsTouchInHitTable(entry, gSystem.touchX, gSystem.touchY);
}

BOOL TouchScreen_LocationPressed(const TouchScreenHitTable *entry) {
  return gSystem.touchPressed && TouchScreen_IsTouchInHitTable(entry, gSystem.touchX, gSystem.touchY);
}

// ---------------------------------------------------------------- buttons

TouchScreenActions *TouchScreenActions_RegisterHandler(const TouchScreenHitTable *hitTable, u32 count,
                                                       TouchScreenActionCallback callback, void *userData,
                                                       u32 heapId) {
  if (count == 0) ErrorHandling_AssertFail();
  TouchScreenActions *a = (TouchScreenActions *)Heap_Alloc(heapId, sizeof(TouchScreenActions));
  if (!a) return nullptr;
  // A count of 0 still allocates one state, so the request is never for zero bytes.
  a->buttonStates = (ButtonActionState *)Heap_Alloc(heapId, (count ? count : 1) * sizeof(ButtonActionState));
  if (!a->buttonStates) {
    Heap_Free(a);
    return nullptr;
  }
  // Zeroed states start untouched and in state 0, the one that waits for a tap.
  std::memset(a->buttonStates, 0, (count ? count : 1) * sizeof(ButtonActionState));
  // Only the pointer is kept, so the table must outlive the handler.
  a->hitTable = hitTable;
  a->count = count;
  a->callback = callback;
  a->userData = userData;
  return a;
}

static s32 DetermineButtonInputStateInitial(ButtonActionState *s, BOOL tapped, BOOL) {
  // A button starts only with a tap inside it; a pen that slides in from elsewhere gives no event.
  if (s->touching && tapped) {
    s->stateFunc = 1;
    s->holdFrames = 0;
    return TOUCH_BUTTON_PRESSED;
  }
  return -1;
}

static s32 DetermineButtonInputState(ButtonActionState *s, BOOL, BOOL held) {
  if (s->touching) {
    // Stops at 65535, so a very long hold does not wrap to 0.
    if (s->holdFrames < 0xFFFF) s->holdFrames++;
    return TOUCH_BUTTON_HELD;
  }
  s->stateFunc = 0;
  s->holdFrames = 0;
  // A pen still down has left the button; otherwise it was lifted. Either way the button needs a
  // new tap to start again.
  return held ? TOUCH_BUTTON_SLID_OFF : TOUCH_BUTTON_RELEASED;
}

typedef s32 (*ButtonStateFunc)(ButtonActionState *state, BOOL tapped, BOOL held);
// Indexed by stateFunc, so the order must match the values 0 and 1 the two functions store.
QZ_MACHDATA static ButtonStateFunc buttonTouchStateFunctions[2] = {DetermineButtonInputStateInitial,
                                                                   DetermineButtonInputState};

// Meant to run once per input read, as holdFrames grows by one per call. A tap held for three
// calls and then lifted gives pressed, held, held and released.
void TouchScreenActions_HandleAction(TouchScreenActions *actions) {
  const BOOL held = gSystem.touchHeld != 0;
  const BOOL tapped = held && gSystem.touchPressed;
  // The touching flags of all buttons are settled before the first callback runs. A button already
  // touched needs just a held pen inside it, while an untouched one needs a new tap.
  for (u32 i = 0; i < actions->count; i++) {
    ButtonActionState *s = &actions->buttonStates[i];
    if (!held)
      s->touching = 0;
    else
      s->touching = s->touching ? TouchScreen_LocationHeld(&actions->hitTable[i])
                                : TouchScreen_LocationPressed(&actions->hitTable[i]);
  }
  for (u32 i = 0; i < actions->count; i++) {
    ButtonActionState *s = &actions->buttonStates[i];
    const s32 event = buttonTouchStateFunctions[s->stateFunc & 1](s, tapped, held);
    if (event != -1 && actions->callback) actions->callback(i, (u32)event, actions->userData);
  }
}

void TouchScreenActions_Free(TouchScreenActions *actions) {
  if (!actions) {
    ErrorHandling_AssertFail();
    return;
  }
  // The states go first, because their pointer is stored in the block freed next. The hit table
  // stays with the caller.
  Heap_Free(actions->buttonStates);
  Heap_Free(actions);
}

} // namespace QZ_NS
