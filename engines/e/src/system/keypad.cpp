// The keys, their repeat and button mode, and the touch point of each pass.
#include <cstdio>

#include "base/machine_mem.h"
#include "hw/sim_hw.h"
#include "tp/tp.h"

#include "e/keypad.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

enum : u32 {
  EXT_KEYS = 0x3A8,  // X, Y and the lid in the system area (active-low)
  LID_CLOSED = 0x8000,
  KEY_MASK = 0x2FFF,
  REPEAT_RATE = 4,
  REPEAT_DELAY = 8,
  SAMPLE_TRIES = 32,
};

// The console's key registers: a pressed button reads 1.
u32 PAD_Read(void) {
  const u32 keys = SIM_ReadLive<u16>(s_ioreg9, SIM_REG_KEYINPUT) | SIM_ReadLive<u16>(s_HW_MAIN_MEM_SYSTEM, EXT_KEYS);
  return (keys ^ KEY_MASK) & KEY_MASK;
}

u32 Mapped(u32 keys) {
  switch (gSystem.buttonMode) {
  case BUTTON_MODE_START_IS_X:
    if (keys & PAD_BUTTON_START) keys |= PAD_BUTTON_X;
    break;
  case BUTTON_MODE_SWAP_XY: {
    const u32 x = keys & PAD_BUTTON_X, y = keys & PAD_BUTTON_Y;
    keys = (keys & ~(u32)(PAD_BUTTON_X | PAD_BUTTON_Y)) | (x ? (u32)PAD_BUTTON_Y : 0u) | (y ? (u32)PAD_BUTTON_X : 0u);
    break;
  }
  case BUTTON_MODE_L_IS_A:
    if (keys & PAD_BUTTON_L) keys |= PAD_BUTTON_A;
    keys &= ~(u32)(PAD_BUTTON_L | PAD_BUTTON_R);
    break;
  default: break;
  }
  return keys;
}

void ReadTouch(void) {
  TP_Point raw{}, p{};
  if (gSystem.touchAutoRead) {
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
    if (p.validity == TP_VALIDITY_INVALID_X) gSystem.touchY = p.y;
    else if (p.validity == TP_VALIDITY_INVALID_Y) gSystem.touchX = p.x;
  } else {
    touch = 0;
  }
  gSystem.touchNew = touch & ~gSystem.touchHeld & 1;
  gSystem.touchHeld = touch;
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
  TPCalibrateParam param;
  if (TP_GetUserInfo(&param)) TP_SetCalibrateParam(&param);
}

void ApplyButtonModeToInput(void) {
  gSystem.held = Mapped(gSystem.held);
  gSystem.newKeys = Mapped(gSystem.newKeys);
  gSystem.newRepeat = Mapped(gSystem.newRepeat);
}

void ReadKeypadAndTouchpad(void) {
  if (PAD_DetectFold()) {
    gSystem.held = gSystem.newKeys = gSystem.newRepeat = 0;
    gSystem.touchNew = gSystem.touchHeld = 0;
    return;
  }
  const u32 raw = PAD_Read() | gSystem.injectedKeys;
  gSystem.injectedKeys = 0;
  gSystem.newRaw = gSystem.newRepeatRaw = raw & ~gSystem.heldRaw;
  if (raw && raw == gSystem.heldRaw) {
    if (--gSystem.repeatCounter == 0) {
      gSystem.newRepeatRaw = raw;
      gSystem.repeatCounter = gSystem.repeatRate;
    }
  } else {
    gSystem.repeatCounter = gSystem.repeatDelay;
  }
  gSystem.heldRaw = raw;
  gSystem.held = gSystem.heldRaw;
  gSystem.newKeys = gSystem.newRaw;
  gSystem.newRepeat = gSystem.newRepeatRaw;
  ApplyButtonModeToInput();
  ReadTouch();
}

void SetKeyRepeatTimers(u32 rate, u32 delay) {
  gSystem.repeatRate = rate;
  gSystem.repeatDelay = delay;
}

BOOL System_GetTouchHeld(void) { return gSystem.touchHeld; }
BOOL System_GetTouchNew(void) { return gSystem.touchNew; }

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

// No automatic sampling is started yet: the lid has nothing to pause.
void QJX_TouchpadPauseOnLidClose(void) {}
void QJX_TouchpadResumeOnLidOpen(void) {}

} // namespace QZ_NS
