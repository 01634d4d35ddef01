// The keys, their repeat and button mode, and the touch point of each pass.
#include <cstdio>

#include "base/machine_mem.h"
#include "hw/sim_hw.h"
#include "tp/tp.h"

#include "e/keypad.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// The repeat values count calls of ReadKeypadAndTouchpad, and the two TRIES values bound the retry
// loops.
enum : u32 {
  EXT_KEYS = 0x3A8,  // X, Y and the lid in the system area (active-low)
  LID_CLOSED = 0x8000,
  KEY_MASK = 0x2FFF,
  REPEAT_RATE = 4,
  REPEAT_DELAY = 8,
  SAMPLE_TRIES = 32,
  AUTO_TRIES = 6,
  AUTO_MAX_FREQUENCY = 4,
};

// The console's key registers: a pressed button reads 1.
u32 PAD_Read(void) {
  // A pressed button reads 0 in the registers, so the exclusive-or turns it into 1. The mask also
  // drops the lid bit, which lies outside KEY_MASK.
  const u32 keys = SIM_ReadLive<u16>(s_ioreg9, SIM_REG_KEYINPUT) | SIM_ReadLive<u16>(s_HW_MAIN_MEM_SYSTEM, EXT_KEYS);
  return (keys ^ KEY_MASK) & KEY_MASK;
}

// Works on one set of keys at a time, so held, new and repeated keys each pass through it.
u32 Mapped(u32 keys) {
  switch (gSystem.buttonMode) {
  case BUTTON_MODE_START_IS_X:
    // START stays pressed beside the added X.
    if (keys & PAD_BUTTON_START) keys |= PAD_BUTTON_X;
    break;
  case BUTTON_MODE_SWAP_XY: {
    // Both buttons are read before either is cleared; otherwise the second half of the swap would
    // see the first half's result.
    const u32 x = keys & PAD_BUTTON_X, y = keys & PAD_BUTTON_Y;
    keys = (keys & ~(u32)(PAD_BUTTON_X | PAD_BUTTON_Y)) | (x ? (u32)PAD_BUTTON_Y : 0u) | (y ? (u32)PAD_BUTTON_X : 0u);
    break;
  }
  case BUTTON_MODE_L_IS_A:
    if (keys & PAD_BUTTON_L) keys |= PAD_BUTTON_A;
    // R is dropped along with L, so neither shoulder button reaches the game in this mode.
    keys &= ~(u32)(PAD_BUTTON_L | PAD_BUTTON_R);
    break;
  default: break;
  }
  return keys;
}

void ReadTouch(void) {
  TP_Point raw{}, p{};
  if (gSystem.touchAutoRead) {
    // In this mode the panel is already sampling by itself, so the latest point is taken without a
    // request.
    TP_GetLatestRawPointInAuto(&raw);
    TP_GetCalibratedPoint(&p, &raw);
  } else {
    // A request the panel keeps refusing would hang the game: a bounded
    // number of tries, then no touch this pass.
    bool got = false;
    for (u32 i = 0; i < SAMPLE_TRIES && !got; i++) {
      TP_RequestSamplingAsync();
      got = TP_WaitRawResult(&raw) == 0;
    }
    if (got) TP_GetCalibratedPoint(&p, &raw);
    else p = {0, 0, TP_TOUCH_OFF, TP_VALIDITY_INVALID_XY};
  }
  u16 touch = p.touch ? 1 : 0;
  if (p.validity == TP_VALIDITY_VALID) {
    gSystem.touchX = p.x;
    gSystem.touchY = p.y;
  } else if (gSystem.touchHeld) {
    // During a touch, one unreadable axis keeps its last value while the other is updated; with
    // both unreadable the point stays where it was.
    if (p.validity == TP_VALIDITY_INVALID_X) gSystem.touchY = p.y;
    else if (p.validity == TP_VALIDITY_INVALID_Y) gSystem.touchX = p.x;
  } else {
    // A touch can't begin on a point that isn't fully valid, as there is no earlier position to
    // fall back on.
    touch = 0;
  }
  // Set just on the pass where the touch begins, so it must be worked out before touchHeld takes
  // the new value.
  gSystem.touchNew = touch & ~gSystem.touchHeld & 1;
  gSystem.touchHeld = touch;
}

} // namespace

QZ_MACHBSS TouchAutoSampling gTouchAuto;

namespace {

// Sends the request, waits until it is done and tries again on an error. False after AUTO_TRIES
// failures.
bool StartAuto(u32 frequency) {
  for (u32 i = 0; i < AUTO_TRIES; i++) {
    TP_RequestAutoSamplingStartAsync(0, (u16)frequency, gTouchAuto.ring, TOUCH_AUTO_SAMPLES);
    TP_WaitBusy(TP_REQUEST_COMMAND_FLAG_AUTO_ON);
    if (!TP_CheckError(TP_REQUEST_COMMAND_FLAG_AUTO_ON)) return true;
  }
  return false;
}

bool StopAuto(void) {
  for (u32 i = 0; i < AUTO_TRIES; i++) {
    TP_RequestAutoSamplingStopAsync();
    TP_WaitBusy(TP_REQUEST_COMMAND_FLAG_AUTO_OFF);
    if (!TP_CheckError(TP_REQUEST_COMMAND_FLAG_AUTO_OFF)) return true;
  }
  return false;
}

// Starts the caller's buffer from its beginning. The samples per pass are twice the frequency, a
// relation QJX_TouchpadResumeOnLidOpen undoes by halving.
void StoreSettings(u16 mode, TP_Point *buffer, u32 capacity, u32 frequency) {
  gTouchAuto.mode = mode;
  gSystem.touchAutoRead = mode != TOUCH_MODE_OFF;
  gTouchAuto.buffer = buffer;
  gTouchAuto.capacity = capacity;
  gTouchAuto.writeIndex = 0;
  gTouchAuto.samplesPerPass = 2 * frequency;
}

// Returns 1 when done, 0 when refused and 2 when the panel wouldn't start. With sampling paused by
// the lid the settings are just stored, and the panel is started on resuming.
u32 StartSampling(u16 mode, TP_Point *buffer, u32 capacity, u32 frequency) {
  if (gTouchAuto.pausedByLid) {
    StoreSettings(mode, buffer, capacity, frequency);
    return 1;
  }
  // A frequency of 4 gives 8 samples per pass, which still fit the ring of nine. Running sampling
  // must be stopped before it is started anew.
  if (frequency == 0 || frequency > AUTO_MAX_FREQUENCY || gTouchAuto.mode != TOUCH_MODE_OFF) return 0;
  if (!StartAuto(frequency)) return 2;
  StoreSettings(mode, buffer, capacity, frequency);
  return 1;
}

// Sample i of the pass's window, oldest first, in the ring of nine.
const TP_Point &WindowSample(u32 latest, u32 i) {
  // With latest 1 and 4 samples per pass, i from 0 to 3 gives -2, -1, 0 and 1, which wrap to ring
  // places 7, 8, 0 and 1.
  s32 at = (s32)latest - (s32)gTouchAuto.samplesPerPass + 1 + (s32)i;
  while (at < 0) at += TOUCH_AUTO_SAMPLES;
  return gTouchAuto.ring[at % TOUCH_AUTO_SAMPLES];
}

u32 Distance(u16 a, u16 b) { return a > b ? (u32)(a - b) : (u32)(b - a); }

// Appends the window's samples to the caller's buffer by its mode. A buffer
// a stopping mode left full takes nothing more (another call would write
// past it); a wrapping mode starts it again.
s32 AppendToBuffer(u32 latest, u32 bufferMode, u32 minDistance) {
  // Modes 1 and 3 take valid touched samples, 4 and 5 take the whole window; 3 and 5 stop at the
  // end, 1 and 4 wrap. Other modes store nothing and return 1.
  const bool touchedOnly = bufferMode == 1 || bufferMode == 3, stopAtEnd = bufferMode == 3 || bufferMode == 5;
  if (!touchedOnly && bufferMode != 4 && bufferMode != 5) return 1;
  if (!gTouchAuto.buffer || gTouchAuto.capacity == 0) return -1;
  for (u32 i = 0; i < gTouchAuto.samplesPerPass; i++) {
    const TP_Point &p = WindowSample(latest, i);
    if (touchedOnly) {
      if (p.touch != TP_TOUCH_ON || p.validity != TP_VALIDITY_VALID) continue;
      // At index 0 there is no earlier sample to compare with, which is also so after a wrap.
      if (gTouchAuto.writeIndex != 0) {
        const TP_Point &last = gTouchAuto.buffer[gTouchAuto.writeIndex - 1];
        // Dropped when both axes moved less than the minimum: with 4, a move of (3, 2) is dropped
        // and (3, 5) is kept. A minimum of 0 keeps them all.
        if (Distance(p.x, last.x) < minDistance && Distance(p.y, last.y) < minDistance) continue;
      }
    }
    if (gTouchAuto.writeIndex >= gTouchAuto.capacity) {
      if (stopAtEnd) return -1;
      gTouchAuto.writeIndex = 0;
    }
    gTouchAuto.buffer[gTouchAuto.writeIndex++] = p;
    // Tested again after the write, so a stopping mode returns -1 in the very call that fills the
    // last place, and a wrapping mode can return 0.
    if (gTouchAuto.writeIndex >= gTouchAuto.capacity) {
      if (stopAtEnd) return -1;
      gTouchAuto.writeIndex = 0;
    }
  }
  return (s32)gTouchAuto.writeIndex;
}

} // namespace

BOOL PAD_DetectFold(void) { return (SIM_ReadLive<u16>(s_HW_MAIN_MEM_SYSTEM, EXT_KEYS) & LID_CLOSED) != 0; }

void InitKeypadAndTouchpad(void) {
  gSystem.buttonMode = BUTTON_MODE_NORMAL;
  gSystem.heldRaw = gSystem.newRaw = gSystem.newRepeatRaw = 0;
  gSystem.held = gSystem.newKeys = gSystem.newRepeat = 0;
  gSystem.repeatCounter = 0;
  gSystem.repeatRate = REPEAT_RATE;
  gSystem.repeatDelay = REPEAT_DELAY;
  gSystem.touchX = gSystem.touchY = 0;
  gSystem.touchNew = gSystem.touchHeld = 0;
  gSystem.touchAutoRead = 0;
  TP_Init();
  gTouchAuto = {};
  TPCalibrateParam param;
  // Without stored calibration data in the console, no parameters are set here.
  if (TP_GetUserInfo(&param)) TP_SetCalibrateParam(&param);
}

void ApplyButtonModeToInput(void) {
  gSystem.held = Mapped(gSystem.held);
  gSystem.newKeys = Mapped(gSystem.newKeys);
  gSystem.newRepeat = Mapped(gSystem.newRepeat);
}

// Call once per pass: the new-key and new-touch flags last until the next call, and the repeat
// counts calls.
void ReadKeypadAndTouchpad(void) {
  // With the lid closed, heldRaw is left alone, so a key held throughout isn't new when the lid
  // opens. Injected keys stay waiting too.
  if (PAD_DetectFold()) {
    gSystem.held = gSystem.newKeys = gSystem.newRepeat = 0;
    gSystem.touchNew = gSystem.touchHeld = 0;
    return;
  }
  // Injected keys act as pressed for this one pass.
  const u32 raw = PAD_Read() | gSystem.injectedKeys;
  gSystem.injectedKeys = 0;
  // Needs the previous pass's heldRaw, so it comes before that is replaced below.
  gSystem.newRaw = gSystem.newRepeatRaw = raw & ~gSystem.heldRaw;
  if (raw && raw == gSystem.heldRaw) {
    // With a delay of 8 and a rate of 4, a key first seen on pass 1 repeats on pass 9, then 13, 17
    // and so on. A change in the keys held starts the delay again.
    if (--gSystem.repeatCounter == 0) {
      gSystem.newRepeatRaw = raw;
      gSystem.repeatCounter = gSystem.repeatRate;
    }
  } else {
    gSystem.repeatCounter = gSystem.repeatDelay;
  }
  gSystem.heldRaw = raw;
  // The mapped copies are made from the raw keys, which stay unmapped. Changes are thus found on
  // the physical buttons, and a switch of button mode can't look like a new press.
  gSystem.held = gSystem.heldRaw;
  gSystem.newKeys = gSystem.newRaw;
  gSystem.newRepeat = gSystem.newRepeatRaw;
  ApplyButtonModeToInput();
  ReadTouch();
}

// Both must be at least 1, since the counter is lowered before it is compared with 0. A new value
// takes effect when the counter is next reloaded.
void SetKeyRepeatTimers(u32 rate, u32 delay) {
  gSystem.repeatRate = rate;
  gSystem.repeatDelay = delay;
}

BOOL System_GetTouchHeld(void) { return gSystem.touchHeld; }
BOOL System_GetTouchNew(void) { return gSystem.touchNew; }

// The outputs are written just when TRUE is returned.
BOOL System_GetTouchHeldCoords(u32 *x, u32 *y) {
  if (!gSystem.touchHeld) return FALSE;
  *x = gSystem.touchX;
  *y = gSystem.touchY;
  return TRUE;
}

BOOL System_GetTouchNewCoords(u32 *x, u32 *y) {
  if (!gSystem.touchNew) return FALSE;
  *x = gSystem.touchX;
  *y = gSystem.touchY;
  return TRUE;
}

// The buffer stays in use until sampling is disabled, so it must live that long; the capacity is
// in samples.
u32 InitializeTouchPadWithExternalBuffer(TP_Point *buffer, u32 capacity, u32 frequency) {
  return StartSampling(TOUCH_MODE_BUFFER, buffer, capacity, frequency);
}

u32 InitializeTouchPad(u32 frequency) { return StartSampling(TOUCH_MODE_NO_BUFFER, nullptr, 0, frequency); }

// Returns 1 also when sampling was already off, and 2 when the panel wouldn't stop, leaving the
// settings as they were. Under a lid pause the panel is already stopped.
u32 DisableTouchPad(void) {
  if (gTouchAuto.pausedByLid) {
    StoreSettings(TOUCH_MODE_OFF, nullptr, 0, 0);
    return 1;
  }
  if (gTouchAuto.mode == TOUCH_MODE_OFF) return 1;
  if (!StopAuto()) return 2;
  StoreSettings(TOUCH_MODE_OFF, nullptr, 0, 0);
  return 1;
}

void EnableTouchPad(void) {
  if (gTouchAuto.mode != TOUCH_MODE_OFF) QJX_AssertFail();
  gTouchAuto.mode = TOUCH_MODE_OFF;
}

// Returns 3 when sampling is off, otherwise 1 or, with a caller's buffer, what AppendToBuffer
// reports. Under a lid pause the list is emptied and the answer is 1 for mode 2, 0 for the others.
s32 sub_02021280(TouchSampleList *list, u32 bufferMode, u32 minDistance) {
  if (gTouchAuto.pausedByLid) {
    if (list) *list = {};
    return bufferMode == 2 ? 1 : 0;
  }
  if (gTouchAuto.mode == TOUCH_MODE_OFF) return 3;
  const u32 latest = TP_GetLatestIndexInAuto() % TOUCH_AUTO_SAMPLES;
  for (TP_Point &p : gTouchAuto.ring) {
    const TP_Point raw = p;
    TP_GetCalibratedPoint(&p, &raw);
  }
  if (list) {
    *list = {};
    // Invalid samples are skipped, so the count may be smaller than the window; it stops at
    // TOUCH_LIST_SAMPLES.
    for (u32 i = 0; i < gTouchAuto.samplesPerPass && list->count < TOUCH_LIST_SAMPLES; i++) {
      const TP_Point &p = WindowSample(latest, i);
      if (p.validity == TP_VALIDITY_VALID) list->samples[list->count++] = p;
    }
  }
  if (gTouchAuto.mode == TOUCH_MODE_BUFFER) return AppendToBuffer(latest, bufferMode, minDistance);
  return 1;
}

// Keeps the mode and the settings, from which the resume restarts sampling. A second call while
// paused does nothing.
void QJX_TouchpadPauseOnLidClose(void) {
  if (gTouchAuto.pausedByLid || gTouchAuto.mode == TOUCH_MODE_OFF) return;
  if (!StopAuto()) QJX_AssertFail();
  gTouchAuto.pausedByLid = 1;
}

void QJX_TouchpadResumeOnLidOpen(void) {
  if (!gTouchAuto.pausedByLid || gTouchAuto.mode == TOUCH_MODE_OFF) return;
  // Halving recovers the frequency StoreSettings doubled: 8 samples per pass mean 4.
  if (!StartAuto(gTouchAuto.samplesPerPass / 2)) QJX_AssertFail();
  gTouchAuto.pausedByLid = 0;
}

} // namespace QZ_NS
