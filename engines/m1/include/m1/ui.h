// The input context: keys and touch once a frame, the battery, the lid with
// its backlight, sleep and callbacks, and the soft reset by L, R, Start and
// Select.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/key.h"
#include "m1/touch.h"

namespace QZ_NS {

typedef void (*QJL_HIDCallback)(void *arg);
typedef int (*QJL_HIDCheckCallback)(void *arg);

struct QJL_HID {
  QJL_Keypad *keypad;
  QJL_Touch *touch;
  QJL_HIDCallback softReset;
  void *softResetArg;
  QJL_HIDCallback wake;
  QJL_HIDCallback sleep;
  QJL_HIDCallback lidOpen;
  QJL_HIDCallback lidClose;
  QJL_HIDCallback lowBattery;
  QJL_HIDCheckCallback sleepCheck;
  void *sleepArg;  // the wake and sleep callbacks'
  void *lidArg;
  void *lowBatteryArg;
  void *sleepCheckArg;
  u8 sleepBlock;
  u8 softResetBlock;
  u8 backlight;
  u8 usingTouch;
  u8 updateRate;
  u8 frameCounter;
  u8 batteryLevel;
  u8 lidCloseCalled;
  u8 lidClosedAwake;
};

QJL_HID *QJL_HIDInit(HeapID heap, u32 mode);
void QJL_HIDUpdate(QJL_HID *hid);
void GCTX_HIDUpdate(void);
QJL_HID *GCTX_HIDGetInstance(void);
[[noreturn]] void QJL_HIDDoSoftReset(int kind);

void QJL_HIDSetUpdateRate(QJL_HID *hid, u8 rate);
void GCTX_HIDSetUpdateRate(u8 rate);
u8 QJL_HIDGetUpdateRate(QJL_HID *hid);
u8 GCTX_HIDGetUpdateRate(void);
void GCTX_HIDChangeFPS(u8 rate);
void QJL_HIDResetFrameCount(QJL_HID *hid);
void GCTX_HIDResetFrameCount(void);

void QJL_HIDBlockSleep(QJL_HID *hid, u8 bits);
void QJL_HIDUnblockSleep(QJL_HID *hid, u8 bits);
BOOL QJL_HIDIsSleepBlocked(QJL_HID *hid, u8 bits);
void GCTX_HIDBlockSleep(u8 bits);
void GCTX_HIDUnblockSleep(u8 bits);
BOOL GCTX_HIDIsSleepBlocked(u8 bits);
void QJL_HIDBlockSoftReset(QJL_HID *hid, u8 bits);
void QJL_HIDUnblockSoftReset(QJL_HID *hid, u8 bits);
BOOL QJL_HIDIsSoftResetBlocked(QJL_HID *hid, u8 bits);
void GCTX_HIDBlockSoftReset(u8 bits);
void GCTX_HIDUnblockSoftReset(u8 bits);
BOOL GCTX_HIDIsSoftResetBlocked(u8 bits);

void QJL_HIDSetSoftResetCallback(QJL_HID *hid, QJL_HIDCallback fn, void *arg);
void GCTX_HIDSetSoftResetCallback(QJL_HIDCallback fn, void *arg);
void QJL_HIDSetSleepCallback(QJL_HID *hid, QJL_HIDCallback fn, void *arg);
void QJL_HIDSetWakeCallback(QJL_HID *hid, QJL_HIDCallback fn, void *arg);
void GCTX_HIDSetSleepCallback(QJL_HIDCallback fn, void *arg);
void GCTX_HIDSetWakeCallback(QJL_HIDCallback fn, void *arg);
void GCTX_HIDSetSleepCheckCallback(QJL_HIDCheckCallback fn, void *arg);
void QJL_HIDSetLidCloseCallback(QJL_HID *hid, QJL_HIDCallback fn, void *arg);
void QJL_HIDSetLidOpenCallback(QJL_HID *hid, QJL_HIDCallback fn, void *arg);
QJL_HIDCallback QJL_HIDGetLidCloseCallback(QJL_HID *hid);
QJL_HIDCallback GCTX_HIDGetLidCloseCallback(void);
void GCTX_HIDSetLidCallbacks(QJL_HIDCallback close, QJL_HIDCallback open, void *arg);
void SetUICallback(QJL_HID *hid, QJL_HIDCallback fn, void *arg);
void SetUICallbackStatic(QJL_HIDCallback fn, void *arg);
BOOL GCTX_HIDIsLidClosed(void);
u8 GCTX_HIDGetBatteryLevel(void);
BOOL GetIsShouldUICallback(void);
BOOL GCTX_HIDIsUsingTouch(void);
void GCTX_HIDSetUsingTouch(BOOL flag);

} // namespace QZ_NS
