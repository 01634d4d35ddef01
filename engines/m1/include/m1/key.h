// The keypad manager: held, newly pressed and repeated keys with repeat
// timing, a remapping table and the sets offered at 30 updates a second.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 {
  KEY_A = 0x0001,
  KEY_B = 0x0002,
  KEY_SELECT = 0x0004,
  KEY_START = 0x0008,
  KEY_RIGHT = 0x0010,
  KEY_LEFT = 0x0020,
  KEY_UP = 0x0040,
  KEY_DOWN = 0x0080,
  KEY_R = 0x0100,
  KEY_L = 0x0200,
  KEY_X = 0x0400,
  KEY_Y = 0x0800,
  KEY_DEBUG = 0x2000,
  KEY_SOFT_RESET = KEY_L | KEY_R | KEY_START | KEY_SELECT,
};

enum : u8 { KEYRULE_END = 0, KEYRULE_ADD = 1, KEYRULE_SWAP = 2, KEYRULE_MASK = 3 };
// The one table the game installs has five rules.
enum : u32 { KEYRULES_MAX = 5 };

struct KeyRule {
  u32 keysA, keysB;
  u8 kind;
  u8 unused[3];
};

struct QJL_Keypad {
  const KeyRule *rules;
  u32 prev;
  u32 rawPressed, rawRepeat;
  u32 held, pressed, repeat;
  u32 held30, pressed30, repeat30;
  u32 accHeld, accPressed, accRepeat;
  u32 counter;
  u32 interval;
  u32 delay;
};

struct QJL_HID;

QJL_Keypad *QJL_HIDCreateKeypadManager(HeapID heap);
QJL_Keypad *QJL_HIDGetKeypadManager(QJL_HID *hid);
void QJL_HIDUpdateKeypad(QJL_HID *hid);
void GCTX_HIDUpdateKeypad(void);
u32 QJL_HIDGetPressedKeys(QJL_HID *hid);
u32 QJL_HIDGetHeldKeys(QJL_HID *hid);
u32 QJL_HIDGetTypedKeys(QJL_HID *hid);
u32 GCTX_HIDGetPressedKeys(void);
u32 GCTX_HIDGetHeldKeys(void);
u32 GCTX_HIDGetTypedKeys(void);
void setKeypressFramecounts(u32 interval, u32 delay);
void setFramecounts(QJL_HID *hid, u32 interval, u32 delay);
void GCTX_HIDGetRepeat(u32 *interval, u32 *delay);
void QJL_HIDGetRepeat(QJL_HID *hid, u32 *interval, u32 *delay);
void setKeyBlkStarted(const KeyRule *rules);
void setTempSpaceToKeyBlock(QJL_HID *hid, const KeyRule *rules);
void QJL_HIDClearKeypadState(QJL_HID *hid);
// One set through the rules in table order, stopping at kind 0 or after
// KEYRULES_MAX rules.
u32 QJL_HIDApplyKeyRules(const KeyRule *rules, u32 keys);

} // namespace QZ_NS
