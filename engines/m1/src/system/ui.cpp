// The input context: once a frame the battery, keys, touch and lid, then the
// soft reset by L, R, Start and Select; the sleep and soft-reset blocks and
// the callbacks around the lid and sleep.
#include "m1/ui.h"

#include <cstdio>

#include "card/card_backup.h"
#include "gx/gx_disp.h"
#include "host/frame_hooks.h"
#include "host/host_services.h"
#include "os/os_irq.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "os/os_tick.h"
#include "pm/pm.h"
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m1/fade.h"
#include "m1/sdk_copies.h"
#include "m1/services.h"

namespace QZ_NS {

// Owns the one input context and drives it once a frame. QJL_HIDUpdate counts the frame, reads
// battery, keys and touch, then deals with the lid and last with the soft reset; touch depends on
// the new frame count and the reset on the keys just read. The GCTX_ functions work on the shared
// instance, so QJL_HIDInit must come before those that use it. Block masks hold off sleep and
// reset, and registered callbacks tell the game about lid, sleep and battery.
enum : u32 {
  UPDATE_RATE = 60,
  FULL_BATTERY = 5,
  LOW_BATTERY = 3,  // levels below it call the low-battery callback
  BATTERY_PERIOD = 600,
  BACKLIGHT_TRIES = 1000,
  WAKE_TRIGGERS = 12,
  FULL_BRIGHTNESS = 16,
};

QZ_MACHDATA static char sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "ui_sFileName", sFileName, "u8")
QZ_MACHBSS static QJL_HID *sHID;

QJL_HID *QJL_HIDInit(HeapID heap, u32 mode) {
  (void)mode;  // the start uses mode 0 only
  QJL_HID *h = (QJL_HID *)QJL_HeapAllocate(heap, sizeof(QJL_HID), TRUE, sFileName, __LINE__);
  h->keypad = QJL_HIDCreateKeypadManager(heap);
  h->touch = initTouchpad(heap);
  h->usingTouch = 0;
  h->updateRate = UPDATE_RATE;
  sHID = h;
  // Full is assumed until the first successful battery reading.
  h->batteryLevel = FULL_BATTERY;
  PMBackLightSwitch top = PM_BACKLIGHT_OFF, bottom = PM_BACKLIGHT_OFF;
  PM_GetBackLight(&top, &bottom);
  // The bottom screen's setting is the one kept, and it is later restored to both screens.
  h->backlight = (u8)bottom;
  return h;
}

QJL_HID *GCTX_HIDGetInstance(void) {
  // Stopping here means the callers never get a null context and need no check of their own.
  if (!sHID) {
    std::fprintf(stderr, "qzport: the input context is asked for before it exists\n");
    OS_Terminate();
  }
  return sHID;
}

static void SetBacklight(u32 sw) {
  // Only a busy answer is tried again; any other result, failure included, ends the loop.
  for (u32 i = 0; i < BACKLIGHT_TRIES; i++)
    if (PM_SetBackLight(PM_LCD_ALL, (PMBackLightSwitch)sw) != PM_RESULT_BUSY) return;
}

static void UpdateBattery(QJL_HID *h) {
  // Reads at blank counts 1, 601, 1201 and so on, about every ten seconds. A failed reading keeps
  // the old level.
  if (OS_GetVBlankCount() % BATTERY_PERIOD != 1) return;
  if (OS_IsRunOnZiz()) {
    PMBatteryLevel level = 0;
    if (PM_GetBatteryLevel(&level) == PM_RESULT_SUCCESS) h->batteryLevel = (u8)level;
  } else {
    PMBattery low = 0;
    // This machine tells only low from not low, so the answer becomes 1 or 5 to suit the same
    // LOW_BATTERY test.
    if (PM_GetBattery(&low) == PM_RESULT_SUCCESS) h->batteryLevel = (u8)(low == PM_BATTERY_LOW ? 1u : (u32)FULL_BATTERY);
  }
}

static void CallOwedLidOpen(QJL_HID *h) {
  if (!h->lidCloseCalled) return;
  // Cleared before the callback runs, so one close is answered by one open.
  h->lidCloseCalled = 0;
  if (h->lidOpen) h->lidOpen(h->lidArg);
}

static void sleepSetup(QJL_HID *h) {
  const bool closed = PAD_DetectFold();
  if (closed) {
    // The check callback is asked only when no block bit is set, and on every update while the lid
    // stays closed.
    const bool refused = h->sleepBlock != 0 || (h->sleepCheck && h->sleepCheck(h->sleepCheckArg) != 0);
    if (refused) {
      // The steps below run once per closing; later frames with the lid still closed and sleep
      // still refused stop here.
      if (h->lidClosedAwake) return;
      h->lidClosedAwake = 1;
      SetBacklight(PM_BACKLIGHT_OFF);
      if (h->lidClose) {
        h->lidClose(h->lidArg);
        h->lidCloseCalled = 1;
      }
      if (h->sleep) h->sleep(h->sleepArg);
      return;
    }
    if (h->sleep) h->sleep(h->sleepArg);
    // What follows runs after waking. This path is also reached when a block is lifted with the
    // lid still closed, so the lid-open call and backlight owed from the refused sleep are settled
    // here too.
    PM_GoSleepMode(WAKE_TRIGGERS, 0, 0);
    if (h->batteryLevel < LOW_BATTERY && h->lowBattery) h->lowBattery(h->lowBatteryArg);
    CallOwedLidOpen(h);
    if (h->wake) h->wake(h->sleepArg);
    if (h->lidClosedAwake) {
      h->lidClosedAwake = 0;
      SetBacklight(h->backlight);
    }
    return;
  }
  if (!h->lidClosedAwake) return;
  // Opening after a refused sleep undoes the closing in reverse: close then sleep is answered by
  // wake then open.
  h->lidClosedAwake = 0;
  SetBacklight(h->backlight);
  if (h->wake) h->wake(h->sleepArg);
  CallOwedLidOpen(h);
}

void QJL_HIDUpdate(QJL_HID *h) {
  h->frameCounter++;
  UpdateBattery(h);
  QJL_HIDUpdateKeypad(h);
  getTouchpadInput(h);
  sleepSetup(h);
  // All keys of the combination must be down, and extra keys don't matter. One block bit is enough
  // to hold the reset off.
  if ((QJL_HIDGetHeldKeys(h) & KEY_SOFT_RESET) == KEY_SOFT_RESET && h->softResetBlock == 0) {
    if (h->softReset) h->softReset(h->softResetArg);
    QJL_HIDDoSoftReset(0);
  }
}

void GCTX_HIDUpdate(void) { QJL_HIDUpdate(GCTX_HIDGetInstance()); }

// Waits, a frame at a time, until the net system is down and no backup
// write runs; then the host restarts the machine.
void QJL_HIDDoSoftReset(int kind) {
  // 16 is the top of the master brightness range, which turns both screens white.
  GX_SetMasterBrightness(FULL_BRIGHTNESS);
  GXS_SetMasterBrightness(FULL_BRIGHTNESS);
  QJL_NetExit(nullptr);
  // The backup is asked about only once the net system is down. The net and fade updates inside
  // keep both moving, since the normal frame loop doesn't run during this wait.
  while (!QJL_NetIsNotInitialized() || !CARD_TryWaitBackupAsync()) {
    PORT_WaitIrq(1, OS_IE_V_BLANK);
    QJL_NetMainWhileWaiting();
    QJL_FadeUpdate();
  }
  // A closed lid may have left the backlight off, so the saved setting goes back before the
  // restart. The test allows a reset before the context exists.
  if (sHID) SetBacklight(sHID->backlight);
  PORT_ResetSystem(kind, "QJL_HIDDoSoftReset");
}

void QJL_HIDSetUpdateRate(QJL_HID *hid, u8 rate) {
  (void)hid;  // both forms set the instance's rate
  GCTX_HIDGetInstance()->updateRate = rate;
}
void GCTX_HIDSetUpdateRate(u8 rate) { GCTX_HIDGetInstance()->updateRate = rate; }
u8 QJL_HIDGetUpdateRate(QJL_HID *hid) { return hid->updateRate; }
u8 GCTX_HIDGetUpdateRate(void) { return GCTX_HIDGetInstance()->updateRate; }

void GCTX_HIDChangeFPS(u8 rate) {
  QJL_HID *h = GCTX_HIDGetInstance();
  // Unlike the plain rate setters, this also clears the key and touch state, so nothing gathered
  // at the old rate is reported at the new one.
  h->updateRate = rate;
  QJL_HIDClearKeypadState(h);
  QJL_HIDClearTouchState(h);
}

// This also sets the phase of the 30-rate touch values: the next update is frame 1, and the
// handover comes on frame 2.
void QJL_HIDResetFrameCount(QJL_HID *hid) { hid->frameCounter = 0; }
void GCTX_HIDResetFrameCount(void) { QJL_HIDResetFrameCount(GCTX_HIDGetInstance()); }

// Each user needs a bit of its own, as the bits are not counted. With 0x01 and 0x04 set,
// unblocking 0x01 leaves 0x04 and sleep stays blocked.
void QJL_HIDBlockSleep(QJL_HID *hid, u8 bits) { hid->sleepBlock |= bits; }
void QJL_HIDUnblockSleep(QJL_HID *hid, u8 bits) { hid->sleepBlock &= (u8)~bits; }
BOOL QJL_HIDIsSleepBlocked(QJL_HID *hid, u8 bits) { return (hid->sleepBlock & bits) != 0; }
void GCTX_HIDBlockSleep(u8 bits) { QJL_HIDBlockSleep(GCTX_HIDGetInstance(), bits); }
void GCTX_HIDUnblockSleep(u8 bits) { QJL_HIDUnblockSleep(GCTX_HIDGetInstance(), bits); }
BOOL GCTX_HIDIsSleepBlocked(u8 bits) { return QJL_HIDIsSleepBlocked(GCTX_HIDGetInstance(), bits); }
void QJL_HIDBlockSoftReset(QJL_HID *hid, u8 bits) { hid->softResetBlock |= bits; }
void QJL_HIDUnblockSoftReset(QJL_HID *hid, u8 bits) { hid->softResetBlock &= (u8)~bits; }
BOOL QJL_HIDIsSoftResetBlocked(QJL_HID *hid, u8 bits) { return (hid->softResetBlock & bits) != 0; }
void GCTX_HIDBlockSoftReset(u8 bits) { QJL_HIDBlockSoftReset(GCTX_HIDGetInstance(), bits); }
void GCTX_HIDUnblockSoftReset(u8 bits) { QJL_HIDUnblockSoftReset(GCTX_HIDGetInstance(), bits); }
BOOL GCTX_HIDIsSoftResetBlocked(u8 bits) { return QJL_HIDIsSoftResetBlocked(GCTX_HIDGetInstance(), bits); }

void QJL_HIDSetSoftResetCallback(QJL_HID *hid, QJL_HIDCallback fn, void *arg) {
  hid->softReset = fn;
  hid->softResetArg = arg;
}
void GCTX_HIDSetSoftResetCallback(QJL_HIDCallback fn, void *arg) {
  QJL_HIDSetSoftResetCallback(GCTX_HIDGetInstance(), fn, arg);
}
void QJL_HIDSetSleepCallback(QJL_HID *hid, QJL_HIDCallback fn, void *arg) {
  hid->sleep = fn;
  hid->sleepArg = arg;
}
void QJL_HIDSetWakeCallback(QJL_HID *hid, QJL_HIDCallback fn, void *arg) {
  hid->wake = fn;
  // Sleep and wake share one argument, so the setter called last decides what both receive. The
  // lid pair shares lidArg in the same way.
  hid->sleepArg = arg;
}
void GCTX_HIDSetSleepCallback(QJL_HIDCallback fn, void *arg) { QJL_HIDSetSleepCallback(GCTX_HIDGetInstance(), fn, arg); }
void GCTX_HIDSetWakeCallback(QJL_HIDCallback fn, void *arg) { QJL_HIDSetWakeCallback(GCTX_HIDGetInstance(), fn, arg); }
void GCTX_HIDSetSleepCheckCallback(QJL_HIDCheckCallback fn, void *arg) {
  QJL_HID *h = GCTX_HIDGetInstance();
  h->sleepCheck = fn;
  h->sleepCheckArg = arg;
}
void QJL_HIDSetLidCloseCallback(QJL_HID *hid, QJL_HIDCallback fn, void *arg) {
  hid->lidClose = fn;
  hid->lidArg = arg;
}
void QJL_HIDSetLidOpenCallback(QJL_HID *hid, QJL_HIDCallback fn, void *arg) {
  hid->lidOpen = fn;
  hid->lidArg = arg;
}
QJL_HIDCallback QJL_HIDGetLidCloseCallback(QJL_HID *hid) { return hid->lidClose; }
QJL_HIDCallback GCTX_HIDGetLidCloseCallback(void) { return GCTX_HIDGetInstance()->lidClose; }

// An owed lid-open is paid with the old pair before the new close runs, so
// every close has exactly one open.
void GCTX_HIDSetLidCallbacks(QJL_HIDCallback close, QJL_HIDCallback open, void *arg) {
  QJL_HID *h = GCTX_HIDGetInstance();
  if (h->lidCloseCalled) {
    if (h->lidOpen) h->lidOpen(h->lidArg);
    // With the lid already reported closed, the new owner is told at once and the flag stays set
    // for its open. Without a new close nothing is owed.
    if (close) close(arg);
    else h->lidCloseCalled = 0;
  }
  h->lidClose = close;
  h->lidOpen = open;
  h->lidArg = arg;
}

void SetUICallback(QJL_HID *hid, QJL_HIDCallback fn, void *arg) {
  // This callback runs only after waking from sleep with a level below LOW_BATTERY.
  hid->lowBattery = fn;
  hid->lowBatteryArg = arg;
}
void SetUICallbackStatic(QJL_HIDCallback fn, void *arg) { SetUICallback(GCTX_HIDGetInstance(), fn, arg); }
BOOL GCTX_HIDIsLidClosed(void) { return PAD_DetectFold(); }
u8 GCTX_HIDGetBatteryLevel(void) { return GCTX_HIDGetInstance()->batteryLevel; }
BOOL GetIsShouldUICallback(void) { return GCTX_HIDGetInstance()->batteryLevel < LOW_BATTERY; }
BOOL GCTX_HIDIsUsingTouch(void) { return GCTX_HIDGetInstance()->usingTouch; }
void GCTX_HIDSetUsingTouch(BOOL flag) { GCTX_HIDGetInstance()->usingTouch = flag ? 1 : 0; }

} // namespace QZ_NS
