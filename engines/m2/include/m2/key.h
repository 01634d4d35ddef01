// Input: keys with repeat and remapping, touch, lid, battery and soft reset.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "tp/tp.h"

namespace QZ_NS {

// Gathers keys, touch, lid and battery into one QJL_HID that the rest of the program reads through
// free functions. An update call refreshes the keypad and touch records, and the getters then
// report held, newly pressed or repeating input. Callbacks for sleep, lid and soft reset are
// stored there too, with bit masks that hold sleep and reset off. Most GCTX functions take no
// instance and work on the shared one.
enum : u32 {
  KEY_A = 0x0001, KEY_B = 0x0002, KEY_SELECT = 0x0004, KEY_START = 0x0008,
  KEY_RIGHT = 0x0010, KEY_LEFT = 0x0020, KEY_UP = 0x0040, KEY_DOWN = 0x0080,
  KEY_R = 0x0100, KEY_L = 0x0200, KEY_X = 0x0400, KEY_Y = 0x0800, KEY_DEBUG = 0x2000,
  KEY_MASK = 0x2FFF,
  KEY_SOFT_RESET = KEY_L | KEY_R | KEY_START | KEY_SELECT,
};

enum : u8 { KEYREMAP_END = 0, KEYREMAP_ADD = 1, KEYREMAP_SWAP = 2, KEYREMAP_REMOVE = 3 };

struct KeyRemap {
  // A remapping table is passed without a length, so it must finish with an entry whose kind is
  // KEYREMAP_END. Since that is 0, an entry of all zeros does it.
  u32 keysA;
  u32 keysB;
  u8 kind;
  u8 unused[3];
};
static_assert(sizeof(KeyRemap) == 12, "key remapping entry");

struct QJL_Keypad {
  // A pointer, not a copy, so the table has to stay valid for as long as it is installed. A table
  // on the stack would be gone when its function returns.
  const KeyRemap *remaps;
  u32 firstEntry;
  u32 prevRaw;
  // Kept in three sets: these current ones, a latched set and an accumulating set. typed differs
  // from pressed in that it also comes back while a key stays down, timed by delay and interval.
  u32 held, pressed, typed;
  u32 latchHeld, latchPressed, latchTyped;
  u32 accHeld, accPressed, accTyped;
  u32 countdown;
  u32 interval;
  u32 delay;
};

struct QJL_Touch {
  u16 x, y, pressed, held;
  u16 latchX, latchY, latchPressed, latchHeld;
  u16 accX, accY, accPressed, accHeld;
  u16 autoSampling;
  u16 frequency;
  TP_Point samples[9];
};

typedef void (*QJL_HIDCallback)(void *arg);
typedef int (*QJL_HIDCheckCallback)(void *arg);

struct QJL_HID {
  QJL_Keypad *keypad;
  QJL_Touch *touch;
  QJL_HIDCallback softReset, wake, sleep, lidOpen, lidClose, lowBattery;
  QJL_HIDCheckCallback sleepCheck;
  // There are fewer arguments than callbacks: lidOpen and lidClose share lidArg, and wake has no
  // field beside sleepArg. Callbacks that share a field must be able to work with the same
  // argument.
  void *softResetArg, *sleepArg, *lidArg, *lowBatteryArg, *sleepCheckArg;
  u8 sleepBlock;
  u8 softResetBlock;
  u8 darkLid;
  u8 savedBacklight;
  u8 usingTouch;
  u8 updateRate;
  u8 frameCounter;
  u8 batteryLevel;
  u8 startMode;
  u8 lidCloseCalled;
};

QJL_HID *QJL_HIDInit(HeapID heap, u32 mode);
void QJL_HIDUpdate(QJL_HID *hid);
void GCTX_HIDUpdate(void);
QJL_HID *GCTX_HIDGetInstance(void);

u32 GCTX_HIDGetPressedKeys(void);
u32 GCTX_HIDGetHeldKeys(void);
u32 GCTX_HIDGetTypedKeys(void);
// The interval between repeats comes first and the delay before the first repeat second. Both are
// u32, so swapped arguments compile without a warning.
void setKeypressFramecounts(u32 interval, u32 delay);
void GCTX_HIDGetRepeat(u32 *interval, u32 *delay);
void setKeyBlkStarted(const KeyRemap *table);
// Sets the current and the latched value together. To swallow a press pass 0 for both, as a
// latched bit left behind could still be read later.
void QJL_HIDSetPressedKeys(QJL_HID *hid, u32 value, u32 latched);
void QJL_HIDSetHeldKeys(QJL_HID *hid, u32 value, u32 latched);
void QJL_HIDSetTypedKeys(QJL_HID *hid, u32 value, u32 latched);

BOOL QJL_HIDIsTouchHeld(void);
BOOL QJL_HIDIsTouchPressed(void);
// Use x and y only when the result is TRUE; without a touch there is no point to report.
BOOL QJL_HIDGetTouchHeldPoint(u32 *x, u32 *y);
BOOL QJL_HIDGetTouchPressedPoint(u32 *x, u32 *y);
int QJL_HIDGetTouchHeldRect(const u8 *table);
int QJL_HIDGetTouchPressedRect(const u8 *table);
int QJL_HIDGetTouchRectAt(const u8 *table, u32 x, u32 y);
void QJL_HIDSetTouchPos(QJL_HID *hid, u16 x, u16 y, u16 latchX, u16 latchY);
void QJL_HIDSetTouchPressed(QJL_HID *hid, u16 value, u16 latched);
void QJL_HIDSetTouchHeld(QJL_HID *hid, u16 value, u16 latched);
void QJL_HIDStopTouchSampling(void);
void QJL_HIDRestartTouchSampling(void);
BOOL GCTX_HIDIsUsingTouch(void);
void GCTX_HIDSetUsingTouch(BOOL flag);

void GCTX_HIDSetUpdateRate(u8 rate);
u8 GCTX_HIDGetUpdateRate(void);
void GCTX_HIDResetFrameCount(void);
void GCTX_HIDChangeFPS(u8 rate);

// Each user should hold a bit of its own. With bits 1 and 4 blocked the mask is 5; unblocking 1
// leaves 4, and sleep stays blocked until that is released too.
void GCTX_HIDBlockSleep(u8 bits);
void GCTX_HIDUnblockSleep(u8 bits);
BOOL GCTX_HIDIsSleepBlocked(u8 bits);
void GCTX_HIDBlockSoftReset(u8 bits);
void GCTX_HIDUnblockSoftReset(u8 bits);
BOOL GCTX_HIDIsSoftResetBlocked(u8 bits);
void GCTX_HIDSetSleepCallback(QJL_HIDCallback fn, void *arg);
void GCTX_HIDSetWakeCallback(QJL_HIDCallback fn, void *arg);
void GCTX_HIDSetSleepCheckCallback(QJL_HIDCheckCallback fn, void *arg);
void SetUICallbackStatic(QJL_HIDCallback fn, void *arg);
void GCTX_HIDSetSoftResetCallback(QJL_HIDCallback fn, void *arg);
void GCTX_HIDSetLidCallbacks(QJL_HIDCallback close, QJL_HIDCallback open, void *arg);
QJL_HIDCallback GCTX_HIDGetLidCloseCallback(void);
BOOL GCTX_HIDIsLidClosed(void);
u8 GCTX_HIDGetBatteryLevel(void);
BOOL GetIsShouldUICallback(void);
// Control does not come back, so anything that must be finished or released has to be done before
// the call.
[[noreturn]] void QJL_HIDDoSoftReset(int code);

} // namespace QZ_NS
