// The touch half of the input context: calibrated samples, held and newly
// pressed with their point at 60 or 30 updates a second, and hit tables of
// rectangles and circles.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u8 { TOUCH_HIT_END = 0xFF, TOUCH_HIT_CIRCLE = 0xFE, TOUCH_HIT_SKIP = 0xFD };
enum : u32 { TOUCH_NO_HIT = 0xFFFFFFFFu };

struct QJL_Touch {
  u16 x, y, pressed, held;
  u16 x30, y30, pressed30, held30;
  u16 accX, accY, accPressed, accHeld;
};

struct QJL_HID;

QJL_Touch *initTouchpad(HeapID heap);
void touchpadData(void);
void getTouchpadInput(QJL_HID *hid);
u16 GetTouchHeld(QJL_HID *hid);
u16 GetTouchPressed(QJL_HID *hid);
u16 GetTouchX(QJL_HID *hid);
u16 GetTouchY(QJL_HID *hid);
BOOL QJL_HIDIsTouchHeld(void);
BOOL IsTouchHeld(QJL_HID *hid);
BOOL QJL_HIDIsTouchPressed(void);
BOOL IsTouchPressed(QJL_HID *hid);
BOOL QJL_HIDGetTouchHeldPoint(u32 *x, u32 *y);
BOOL GetHeldPoint(QJL_HID *hid, u32 *x, u32 *y);
BOOL QJL_HIDGetTouchPressedPoint(u32 *x, u32 *y);
BOOL GetPressedPoint(QJL_HID *hid, u32 *x, u32 *y);
u32 QJL_HIDGetTouchHeldRect(const u8 *table);
u32 GetHeldRect(QJL_HID *hid, const u8 *table);
u32 QJL_HIDGetTouchPressedRect(const u8 *table);
u32 GetPressedRect(QJL_HID *hid, const u8 *table);
u32 QJL_HIDGetTouchRectAt(const u8 *table, u32 x, u32 y);
u32 GetHitRect(const u8 *table, u32 x, u32 y);
BOOL HitRect(const u8 *entry, u32 x, u32 y);
BOOL HitCircle(const u8 *entry, u32 x, u32 y);
void QJL_HIDClearTouchState(QJL_HID *hid);

} // namespace QZ_NS
