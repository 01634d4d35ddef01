// The keypad manager: keys read once an update with repeat, the remapping
// rules and the sets offered at 30 updates a second.
#include "m1/key.h"

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m1/sdk_copies.h"
#include "m1/ui.h"

namespace QZ_NS {

// Turns the pad's state into held, newly pressed and repeating keys, and lets a rule table rewrite
// these three sets. A second copy gathers them across updates and is published on even frames, for
// callers running at 30 updates a second. The getters choose between the copies by the update
// rate.
enum : u32 { REPEAT_INTERVAL = 8, REPEAT_DELAY = 15 };

QZ_MACHDATA static char sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "key_sFileName", sFileName, "u8")

QJL_Keypad *QJL_HIDCreateKeypadManager(HeapID heap) {
  QJL_Keypad *k = (QJL_Keypad *)QJL_HeapAllocate(heap, sizeof(QJL_Keypad), TRUE, sFileName, __LINE__);
  k->interval = REPEAT_INTERVAL;
  k->delay = REPEAT_DELAY;
  return k;
}

QJL_Keypad *QJL_HIDGetKeypadManager(QJL_HID *hid) { return hid->keypad; }

// The walk ends at kind 0 or after the table's five rules, so a table
// without its end never reads past them.
u32 QJL_HIDApplyKeyRules(const KeyRule *rules, u32 keys) {
  // Each rule works on the result of those before it, so order counts: a mask placed after an add
  // can remove the added key.
  for (u32 i = 0; i < KEYRULES_MAX && rules[i].kind != KEYRULE_END; i++) {
    const KeyRule &r = rules[i];
    switch (r.kind) {
    case KEYRULE_ADD:
      if (keys & r.keysA) keys |= r.keysB;
      break;
    case KEYRULE_SWAP: {
      // Both sides are read before either is cleared; otherwise the second test would see the
      // first one's result. One held key of a side is enough to set the whole other side.
      const bool a = (keys & r.keysA) != 0, b = (keys & r.keysB) != 0;
      keys &= ~(r.keysA | r.keysB);
      if (a) keys |= r.keysB;
      if (b) keys |= r.keysA;
      break;
    }
    case KEYRULE_MASK: keys &= ~r.keysA; break;
    default: break;
    }
  }
  return keys;
}

void QJL_HIDUpdateKeypad(QJL_HID *hid) {
  QJL_Keypad *k = hid->keypad;
  if (PAD_DetectFold()) {
    // prev is left alone, so a key held down across the fold is not reported as a new press
    // afterwards.
    k->held = k->pressed = k->repeat = 0;
    k->held30 = k->pressed30 = k->repeat30 = 0;
    return;
  }
  u32 keys = PAD_Read();
  // Opposite directions never pass together: up wins over down, left over right.
  if (keys & KEY_UP) keys &= ~(u32)KEY_DOWN;
  if (keys & KEY_LEFT) keys &= ~(u32)KEY_RIGHT;
  k->rawPressed = keys & ~k->prev;
  k->rawRepeat = k->rawPressed;
  // Repeat needs exactly the same keys as last time; adding or releasing one restarts the delay.
  // With delay 15 and interval 8, a key held from update 0 is reported at 0, 15, 23 and 31.
  if (keys != 0 && keys == k->prev) {
    if (k->counter) k->counter--;
    if (k->counter == 0) {
      k->rawRepeat = keys;
      k->counter = k->interval;
    }
  } else {
    k->counter = k->delay;
  }
  // Stored before the rules run, because new presses are found by comparing unmapped keys.
  k->prev = keys;
  k->held = keys;
  k->pressed = k->rawPressed;
  k->repeat = k->rawRepeat;
  if (k->rules) {
    k->pressed = QJL_HIDApplyKeyRules(k->rules, k->pressed);
    k->held = QJL_HIDApplyKeyRules(k->rules, k->held);
    k->repeat = QJL_HIDApplyKeyRules(k->rules, k->repeat);
  }
  // Gathered with OR, so a press seen only on an odd frame still reaches callers at 30 a second.
  k->accHeld |= k->held;
  k->accPressed |= k->pressed;
  k->accRepeat |= k->repeat;
  if (hid->frameCounter & 1) return;
  k->held30 = k->accHeld;
  k->pressed30 = k->accPressed;
  k->repeat30 = k->accRepeat;
  k->accHeld = k->accPressed = k->accRepeat = 0;
}

void GCTX_HIDUpdateKeypad(void) { QJL_HIDUpdateKeypad(GCTX_HIDGetInstance()); }

static bool At30(const QJL_HID *hid) { return hid->updateRate == 30; }

u32 QJL_HIDGetPressedKeys(QJL_HID *hid) { return At30(hid) ? hid->keypad->pressed30 : hid->keypad->pressed; }
u32 QJL_HIDGetHeldKeys(QJL_HID *hid) { return At30(hid) ? hid->keypad->held30 : hid->keypad->held; }
u32 QJL_HIDGetTypedKeys(QJL_HID *hid) { return At30(hid) ? hid->keypad->repeat30 : hid->keypad->repeat; }
u32 GCTX_HIDGetPressedKeys(void) { return QJL_HIDGetPressedKeys(GCTX_HIDGetInstance()); }
u32 GCTX_HIDGetHeldKeys(void) { return QJL_HIDGetHeldKeys(GCTX_HIDGetInstance()); }
u32 GCTX_HIDGetTypedKeys(void) { return QJL_HIDGetTypedKeys(GCTX_HIDGetInstance()); }

void setFramecounts(QJL_HID *hid, u32 interval, u32 delay) {
  // A countdown under way is not changed; the new numbers count from its next reload.
  hid->keypad->interval = interval;
  hid->keypad->delay = delay;
}
void setKeypressFramecounts(u32 interval, u32 delay) { setFramecounts(GCTX_HIDGetInstance(), interval, delay); }

void QJL_HIDGetRepeat(QJL_HID *hid, u32 *interval, u32 *delay) {
  *interval = hid->keypad->interval;
  *delay = hid->keypad->delay;
}
void GCTX_HIDGetRepeat(u32 *interval, u32 *delay) { QJL_HIDGetRepeat(GCTX_HIDGetInstance(), interval, delay); }

// The table is not copied and must stay alive while set; null turns the rules off.
void setTempSpaceToKeyBlock(QJL_HID *hid, const KeyRule *rules) { hid->keypad->rules = rules; }
void setKeyBlkStarted(const KeyRule *rules) { setTempSpaceToKeyBlock(GCTX_HIDGetInstance(), rules); }

void QJL_HIDClearKeypadState(QJL_HID *hid) {
  QJL_Keypad *k = hid->keypad;
  // The full-rate sets and prev are kept, so a key still down does not become a new press.
  k->held30 = k->pressed30 = k->repeat30 = 0;
  k->accHeld = k->accPressed = k->accRepeat = 0;
}

} // namespace QZ_NS
