// Input: keys with repeat, remapping and a latched 30-frame copy; touch;
// lid, sleep, battery; the soft reset.
#include "m2/key.h"

#include <cstdio>
#include <cstring>

#include "card/card_backup.h"
#include "gx/gx_disp.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "os/os_tick.h"
#include "pm/pm.h"
#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "base/machine_mem.h"
#include "m2/fade.h"
#include "m2/services.h"

namespace QZ_NS {

// Heap records of this unit keep the file name the game's records carry.
#define KEY_FILE "key.c"

// Samples the battery, keys, touch and lid in that order on each update, then checks the soft
// reset keys. Keys and touch are kept in two forms: those of the current frame, and those gathered
// over two frames and latched on even frame counts, which the queries return at an update rate of
// 30. QJL_HIDInit stores the one instance in sHID, and it must run first, since queries such as
// GCTX_HIDGetHeldKeys read sHID without a test. Callbacks run from the lid and reset steps, and
// block bits hold back sleep and soft reset.
enum : u32 {
  KEY_INPUT = SIM_REG_KEYINPUT,
  EXT_KEYS = 0x3A8,         // the extended key word in the system area (active-low; bit 15 the lid)
  LID_CLOSED = 0x8000,
  REPEAT_INTERVAL = 8,
  REPEAT_DELAY = 15,
  SAMPLE_TRIES = 32,
  BACKLIGHT_TRIES = 1000,
  BATTERY_PERIOD = 600,
  WAKE_TRIGGERS = 12,
  FULL_BATTERY = 5,
};

QZ_MACHBSS static QJL_HID *sHID;

// The engine's copies of the key register reads.
static u32 PAD_Read(void) {
  // Both words are active-low, so a pressed key reads 0; the XOR below turns that into 1 and the
  // mask drops bits that are not keys.
  u32 keys = SIM_ReadLive<u16>(s_ioreg9, KEY_INPUT) | SIM_ReadLive<u16>(s_HW_MAIN_MEM_SYSTEM, EXT_KEYS);
  return (keys ^ KEY_MASK) & KEY_MASK;
}
static BOOL PAD_DetectFold(void) { return (SIM_ReadLive<u16>(s_HW_MAIN_MEM_SYSTEM, EXT_KEYS) & LID_CLOSED) != 0; }

QJL_HID *QJL_HIDInit(HeapID heap, u32 mode) {
  QJL_HID *h = (QJL_HID *)QJL_HeapAllocate(heap, sizeof(QJL_HID), TRUE, KEY_FILE, __LINE__);
  h->keypad = (QJL_Keypad *)QJL_HeapAllocate(heap, sizeof(QJL_Keypad), TRUE, KEY_FILE, __LINE__);
  h->keypad->interval = REPEAT_INTERVAL;
  h->keypad->delay = REPEAT_DELAY;
  h->touch = (QJL_Touch *)QJL_HeapAllocate(heap, sizeof(QJL_Touch), TRUE, KEY_FILE, __LINE__);
  h->touch->frequency = 4;
  h->usingTouch = 0;
  h->updateRate = 60;
  h->batteryLevel = FULL_BATTERY;
  h->startMode = (u8)mode;
  TP_Init();
  TPCalibrateParam cal;
  // Without stored user calibration a fixed one is used, so touches can still be converted.
  if (!TP_GetUserInfo(&cal)) cal = {686, 1420, 3621, 4616};
  TP_SetCalibrateParam(&cal);
  if (mode == 0 || mode == 1) {
    PMBackLightSwitch top = 0, bottom = 0;
    PM_GetBackLight(&top, &bottom);
    // The lower screen's switch is what gets restored, on both screens, after a dark lid and
    // before a reset.
    h->savedBacklight = (u8)bottom;
  }
  if (mode == 1) {
    // This mode starts with one bit set in each block mask; sleep and soft reset stay held back
    // until those bits are unblocked.
    h->sleepBlock |= 16;
    h->softResetBlock |= 4;
  }
  sHID = h;
  return h;
}

// Ends the program when QJL_HIDInit has not run, so callers need no null test.
QJL_HID *GCTX_HIDGetInstance(void) {
  if (!sHID) {
    std::fprintf(stderr, "qzport: key.c: no input instance\n");
    OS_Terminate();
  }
  return sHID;
}

// ---------------------------------------------------------------- keys

static u32 Remap(const KeyRemap *table, u32 first, u32 value) {
  // Entries are applied in order, each to the result of the one before, until the end entry.
  for (const KeyRemap *e = table + first; e->kind != KEYREMAP_END; e++) {
    switch (e->kind) {
    case KEYREMAP_ADD:
      // Any one key of keysA adds all of keysB, and the keysA bits stay set.
      if (value & e->keysA) value |= e->keysB;
      break;
    case KEYREMAP_SWAP: {
      u32 a = value & e->keysA, b = value & e->keysB;
      // Both groups are read before they are cleared. With keysA 1 and keysB 2, a value of 1
      // becomes 2 and a value of 3 stays 3.
      value = (value & ~(e->keysA | e->keysB)) | (a ? e->keysB : 0) | (b ? e->keysA : 0);
      break;
    }
    case KEYREMAP_REMOVE:
      value &= ~e->keysA;
      break;
    default:
      break;
    }
  }
  return value;
}

static void UpdateKeys(QJL_HID *h) {
  QJL_Keypad *k = h->keypad;
  if (GCTX_HIDIsLidClosed()) {
    // The raw keys of the last open frame are kept, so a key still held when the lid opens is not
    // a new press.
    k->held = k->pressed = k->typed = 0;
    k->latchHeld = k->latchPressed = k->latchTyped = 0;
    return;
  }
  u32 raw = PAD_Read();
  // Opposite directions are never reported together from the pad: up wins over down, and left over
  // right.
  if (raw & KEY_UP) raw &= ~KEY_DOWN;
  if (raw & KEY_LEFT) raw &= ~KEY_RIGHT;
  // Presses are found on the keys before remapping, so a changed remap table cannot make a held
  // key look newly pressed.
  k->pressed = raw & ~k->prevRaw;
  k->typed = k->pressed;
  if (raw != 0 && raw == k->prevRaw) {
    // With the defaults a held key is typed on the press, 15 frames later, and then every 8
    // frames. A delay of 0 gives no repeats, and an interval of 0 gives just one.
    if (k->countdown > 0 && --k->countdown == 0) {
      k->typed = raw;
      k->countdown = k->interval;
    }
  } else {
    // Any change in the set of held keys starts the delay afresh.
    k->countdown = k->delay;
  }
  k->prevRaw = raw;
  k->held = raw;
  if (k->remaps) {
    k->held = Remap(k->remaps, k->firstEntry, k->held);
    k->pressed = Remap(k->remaps, k->firstEntry, k->pressed);
    k->typed = Remap(k->remaps, k->firstEntry, k->typed);
  }
  k->accHeld |= k->held;
  k->accPressed |= k->pressed;
  k->accTyped |= k->typed;
  // Odd frames only gather. The even frame hands over the bits of both, so a press seen in one
  // frame alone still reaches a 30-frame reader.
  if (h->frameCounter & 1) return;
  k->latchHeld = k->accHeld;
  k->latchPressed = k->accPressed;
  k->latchTyped = k->accTyped;
  k->accHeld = k->accPressed = k->accTyped = 0;
}

// ---------------------------------------------------------------- touch

static void UpdateTouch(QJL_HID *h) {
  QJL_Touch *t = h->touch;
  if (GCTX_HIDIsLidClosed()) {
    std::memset(t, 0, sizeof *t);
    return;
  }
  TP_Point raw{}, p{};
  bool got = false;
  // Sampling is retried within the same frame; if every try fails, the point counts as no touch.
  for (u32 i = 0; i < SAMPLE_TRIES && !got; i++) {
    TP_RequestSamplingAsync();
    got = TP_WaitRawResult(&raw) == 0;
  }
  if (got) TP_GetCalibratedPoint(&p, &raw);
  else p = {0, 0, TP_TOUCH_OFF, TP_VALIDITY_INVALID_XY};
  u16 touch = p.touch ? 1 : 0;
  if (p.validity == TP_VALIDITY_VALID) {
    t->x = p.x;
    t->y = p.y;
  } else if (t->held) {
    // During a touch, one bad axis keeps its last value while the good one is still followed.
    if (p.validity == TP_VALIDITY_INVALID_X) t->y = p.y;
    else if (p.validity == TP_VALIDITY_INVALID_Y) t->x = p.x;
  } else {
    // A new touch has to begin with both axes valid, or it would be reported at an earlier touch's
    // position.
    touch = 0;
  }
  // Must come before held is overwritten, since it compares with the frame before.
  t->pressed = touch && !t->held;
  t->held = touch;
  t->accPressed |= t->pressed;
  t->accHeld |= t->held;
  // A coordinate of 0 does not replace one already gathered, so a release in the second frame
  // keeps the point of the first.
  if (t->x) t->accX = t->x;
  if (t->y) t->accY = t->y;
  if (h->frameCounter & 1) return;
  t->latchX = t->accX;
  t->latchY = t->accY;
  t->latchPressed = t->accPressed;
  t->latchHeld = t->accHeld;
  t->accX = t->accY = t->accPressed = t->accHeld = 0;
}

// ---------------------------------------------------------------- lid and sleep

static void SetBacklight(PMBackLightSwitch sw) {
  // Only a busy result is tried again; the limit keeps the loop from hanging.
  for (u32 i = 0; i < BACKLIGHT_TRIES; i++)
    if (PM_SetBackLight(PM_LCD_ALL, sw) != PM_RESULT_BUSY) return;
}

static void CallLidOpen(QJL_HID *h) {
  // The open callback runs only if the lid was reported closed before, which keeps the two calls
  // paired.
  if (h->lidOpen && h->lidCloseCalled) h->lidOpen(h->lidArg);
  h->lidCloseCalled = 0;
}

static void UpdateLid(QJL_HID *h) {
  bool closed = GCTX_HIDIsLidClosed();
  // Any block bit is enough. With no bit set, the check callback is asked on every update, even
  // while the lid is open.
  bool blocked = h->sleepBlock != 0 || (h->sleepCheck && h->sleepCheck(h->sleepCheckArg) != 0);
  if (closed && blocked) {
    // While sleep is blocked a closed lid only darkens the screens. The flag makes this happen
    // once per closing and not on every frame.
    if (!h->darkLid) {
      h->darkLid = 1;
      SetBacklight(PM_BACKLIGHT_OFF);
      if (h->lidClose) h->lidClose(h->lidArg);
      h->lidCloseCalled = 1;
      if (h->sleep) h->sleep(h->sleepArg);
    }
  } else if (closed) {
    QJL_HIDStopTouchSampling();
    if (h->sleep) h->sleep(h->sleepArg);
    // The call returns after waking, so everything below it is the wake-up path.
    PM_GoSleepMode(WAKE_TRIGGERS, 0, 0);
    if (h->lowBattery && h->batteryLevel < 3) h->lowBattery(h->lowBatteryArg);
    CallLidOpen(h);
    if (h->wake) h->wake(h->sleepArg);
    QJL_HIDRestartTouchSampling();
    // The lid may have been dark first and the block lifted later; the backlight then has to come
    // back here.
    if (h->darkLid) {
      h->darkLid = 0;
      SetBacklight(h->savedBacklight);
    }
  } else if (h->darkLid) {
    // The lid opened without a real sleep, so the dark state is undone. Here the wake callback
    // runs before the lid callback, the reverse of the order after a sleep.
    h->darkLid = 0;
    SetBacklight(h->savedBacklight);
    if (h->wake) h->wake(h->sleepArg);
    CallLidOpen(h);
  }
}

static void UpdateBattery(QJL_HID *h) {
  // Reads the battery once in 600 vertical blanks, about every ten seconds.
  if (OS_GetVBlankCount() % BATTERY_PERIOD != 1) return;
  if (OS_IsRunOnQvw()) {
    PMBatteryLevel level = 0;
    if (PM_GetBatteryLevel(&level) == PM_RESULT_SUCCESS) h->batteryLevel = (u8)level;
  } else {
    PMBattery low = 0;
    // Only low or not low is known here. Mapping them to 1 and 5 lets the tests for a level below
    // 3 work on both kinds of system.
    if (PM_GetBattery(&low) == PM_RESULT_SUCCESS) h->batteryLevel = (u8)(low == PM_BATTERY_LOW ? 1u : (u32)FULL_BATTERY);
  }
}

void QJL_HIDUpdate(QJL_HID *h) {
  // Counted first, because the key and touch steps use its parity to decide when to latch.
  h->frameCounter++;
  UpdateBattery(h);
  UpdateKeys(h);
  UpdateTouch(h);
  UpdateLid(h);
  // All keys of the combination must be held and no block bit set. The query is used, so at a rate
  // of 30 the latched keys decide.
  if ((GCTX_HIDGetHeldKeys() & KEY_SOFT_RESET) == KEY_SOFT_RESET && h->softResetBlock == 0) {
    if (h->softReset) h->softReset(h->softResetArg);
    QJL_HIDDoSoftReset(0);
  }
}

void GCTX_HIDUpdate(void) { QJL_HIDUpdate(GCTX_HIDGetInstance()); }

void QJL_HIDDoSoftReset(int code) {
  GX_SetMasterBrightness(16);
  GXS_SetMasterBrightness(16);
  QJL_NetExit(nullptr);
  // Waits until the network is down and no backup access is running, as a reset during a write
  // could leave the save incomplete. Network and fade are driven in the loop because the normal
  // frame no longer does it.
  while (!QJL_NetIsNotInitialized() || !CARD_TryWaitBackupAsync()) {
    PORT_WaitIrq(1, OS_IE_V_BLANK);
    QJL_NetMainWhileWaiting();
    QJL_FadeUpdate();
  }
  // The backlight may be off from a closed lid, so it is restored before the reset.
  if (sHID) SetBacklight(sHID->savedBacklight);
  PORT_ResetSystem(code, "QJL_HIDDoSoftRes");
}

// ---------------------------------------------------------------- queries

static bool Latched(void) { return sHID->updateRate == 30; }

// Only a rate of exactly 30 selects the latched copy; any other value reads the current frame.
u32 GCTX_HIDGetPressedKeys(void) { return Latched() ? sHID->keypad->latchPressed : sHID->keypad->pressed; }
u32 GCTX_HIDGetHeldKeys(void) { return Latched() ? sHID->keypad->latchHeld : sHID->keypad->held; }
u32 GCTX_HIDGetTypedKeys(void) { return Latched() ? sHID->keypad->latchTyped : sHID->keypad->typed; }

void setKeypressFramecounts(u32 interval, u32 delay) {
  sHID->keypad->interval = interval;
  sHID->keypad->delay = delay;
}

void GCTX_HIDGetRepeat(u32 *interval, u32 *delay) {
  *interval = sHID->keypad->interval;
  *delay = sHID->keypad->delay;
}

void setKeyBlkStarted(const KeyRemap *table) {
  // The table is kept by pointer and read on every update, so it must outlive its use. Null turns
  // remapping off.
  sHID->keypad->remaps = table;
  sHID->keypad->firstEntry = 0;
}

// Both copies are given because the update rate decides which one is read. They last until the
// next update overwrites them.
void QJL_HIDSetPressedKeys(QJL_HID *h, u32 value, u32 latched) {
  h->keypad->pressed = value;
  h->keypad->latchPressed = latched;
}
void QJL_HIDSetHeldKeys(QJL_HID *h, u32 value, u32 latched) {
  h->keypad->held = value;
  h->keypad->latchHeld = latched;
}
void QJL_HIDSetTypedKeys(QJL_HID *h, u32 value, u32 latched) {
  h->keypad->typed = value;
  h->keypad->latchTyped = latched;
}

BOOL QJL_HIDIsTouchHeld(void) { return Latched() ? sHID->touch->latchHeld : sHID->touch->held; }
BOOL QJL_HIDIsTouchPressed(void) { return Latched() ? sHID->touch->latchPressed : sHID->touch->pressed; }

static void TouchPoint(u32 *x, u32 *y) {
  *x = Latched() ? sHID->touch->latchX : sHID->touch->x;
  *y = Latched() ? sHID->touch->latchY : sHID->touch->y;
}

BOOL QJL_HIDGetTouchHeldPoint(u32 *x, u32 *y) {
  // Without a touch x and y are left unwritten, so callers must test the result first.
  if (!QJL_HIDIsTouchHeld()) return FALSE;
  TouchPoint(x, y);
  return TRUE;
}

BOOL QJL_HIDGetTouchPressedPoint(u32 *x, u32 *y) {
  if (!QJL_HIDIsTouchPressed()) return FALSE;
  TouchPoint(x, y);
  return TRUE;
}

int QJL_HIDGetTouchRectAt(const u8 *table, u32 x, u32 y) {
  // Entries are four bytes. A first byte of 255 ends the table, 253 skips the entry and 254 marks
  // a circle; otherwise the bytes are top, bottom, left and right, edges included. The unsigned
  // test needs one comparison per axis: with left 10 and right 20, an x of 9 wraps to a huge value
  // and misses.
  for (int i = 0; table[i * 4] != 255; i++) {
    const u8 *e = table + i * 4;
    if (e[0] == 253) continue;
    if (e[0] == 254) {
      s32 dx = (s32)e[1] - (s32)x, dy = (s32)e[2] - (s32)y, r = e[3];
      // The rim itself is outside: with radius 5, an offset of 3 and 4 gives 25, which is not
      // below 25.
      if (dx * dx + dy * dy < r * r) return i;
    } else if ((u32)(x - e[2]) <= (u32)(e[3] - e[2]) && (u32)(y - e[0]) <= (u32)(e[1] - e[0])) {
      return i;
    }
  }
  return -1;
}

int QJL_HIDGetTouchHeldRect(const u8 *table) {
  u32 x, y;
  // No touch and a touch outside all areas both give -1.
  return QJL_HIDGetTouchHeldPoint(&x, &y) ? QJL_HIDGetTouchRectAt(table, x, y) : -1;
}

int QJL_HIDGetTouchPressedRect(const u8 *table) {
  u32 x, y;
  return QJL_HIDGetTouchPressedPoint(&x, &y) ? QJL_HIDGetTouchRectAt(table, x, y) : -1;
}

void QJL_HIDSetTouchPos(QJL_HID *h, u16 x, u16 y, u16 latchX, u16 latchY) {
  h->touch->x = x;
  h->touch->y = y;
  h->touch->latchX = latchX;
  h->touch->latchY = latchY;
}
void QJL_HIDSetTouchPressed(QJL_HID *h, u16 value, u16 latched) {
  h->touch->pressed = value;
  h->touch->latchPressed = latched;
}
void QJL_HIDSetTouchHeld(QJL_HID *h, u16 value, u16 latched) {
  h->touch->held = value;
  h->touch->latchHeld = latched;
}

// Automatic sampling is never switched on by this engine: nothing to stop.
void QJL_HIDStopTouchSampling(void) {
  if (sHID && sHID->touch->autoSampling) sHID->touch->autoSampling = 0;
}
void QJL_HIDRestartTouchSampling(void) {}

BOOL GCTX_HIDIsUsingTouch(void) { return sHID->usingTouch; }
void GCTX_HIDSetUsingTouch(BOOL flag) { sHID->usingTouch = flag ? 1 : 0; }

void GCTX_HIDSetUpdateRate(u8 rate) { sHID->updateRate = rate; }
u8 GCTX_HIDGetUpdateRate(void) { return sHID->updateRate; }
void GCTX_HIDResetFrameCount(void) { sHID->frameCounter = 0; }

void GCTX_HIDChangeFPS(u8 rate) {
  sHID->updateRate = rate;
  QJL_Keypad *k = sHID->keypad;
  // Latched and gathered input is cleared so nothing from before the switch shows up at the new
  // rate; the current frame's values stay.
  k->latchHeld = k->latchPressed = k->latchTyped = 0;
  k->accHeld = k->accPressed = k->accTyped = 0;
  QJL_Touch *t = sHID->touch;
  t->latchX = t->latchY = t->latchPressed = t->latchHeld = 0;
  t->accX = t->accY = t->accPressed = t->accHeld = 0;
}

void GCTX_HIDBlockSleep(u8 bits) { sHID->sleepBlock |= bits; }
// Clears only the given bits, so a block set under another bit stays in force.
void GCTX_HIDUnblockSleep(u8 bits) { sHID->sleepBlock &= (u8)~bits; }
BOOL GCTX_HIDIsSleepBlocked(u8 bits) { return (sHID->sleepBlock & bits) != 0; }
void GCTX_HIDBlockSoftReset(u8 bits) { sHID->softResetBlock |= bits; }
void GCTX_HIDUnblockSoftReset(u8 bits) { sHID->softResetBlock &= (u8)~bits; }
BOOL GCTX_HIDIsSoftResetBlocked(u8 bits) { return (sHID->softResetBlock & bits) != 0; }

void GCTX_HIDSetSleepCallback(QJL_HIDCallback fn, void *arg) {
  sHID->sleep = fn;
  sHID->sleepArg = arg;
}
void GCTX_HIDSetWakeCallback(QJL_HIDCallback fn, void *arg) {
  sHID->wake = fn;
  // Sleep and wake share one argument, so the last one set is passed to both callbacks.
  sHID->sleepArg = arg;
}
void GCTX_HIDSetSleepCheckCallback(QJL_HIDCheckCallback fn, void *arg) {
  sHID->sleepCheck = fn;
  sHID->sleepCheckArg = arg;
}
void SetUICallbackStatic(QJL_HIDCallback fn, void *arg) {
  sHID->lowBattery = fn;
  sHID->lowBatteryArg = arg;
}
void GCTX_HIDSetSoftResetCallback(QJL_HIDCallback fn, void *arg) {
  sHID->softReset = fn;
  sHID->softResetArg = arg;
}

void GCTX_HIDSetLidCallbacks(QJL_HIDCallback close, QJL_HIDCallback open, void *arg) {
  // With the lid already reported closed, the old owner gets its open call and the new one its
  // close call, so each sees a matched pair. This must happen before the old callback and argument
  // are replaced.
  if (sHID->lidCloseCalled) {
    if (sHID->lidOpen) sHID->lidOpen(sHID->lidArg);
    if (close) close(arg);
  }
  sHID->lidClose = close;
  sHID->lidOpen = open;
  sHID->lidArg = arg;
}

QJL_HIDCallback GCTX_HIDGetLidCloseCallback(void) { return sHID->lidClose; }
BOOL GCTX_HIDIsLidClosed(void) { return PAD_DetectFold(); }
u8 GCTX_HIDGetBatteryLevel(void) { return sHID->batteryLevel; }
BOOL GetIsShouldUICallback(void) { return sHID->batteryLevel < 3; }

} // namespace QZ_NS
