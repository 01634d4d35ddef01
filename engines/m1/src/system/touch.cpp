// Touch input: one calibrated sample an update, held and newly pressed with
// their point, the 30-updates-a-second values, and hit tables.
#include "m1/touch.h"

#include <cstring>

#include "tp/tp.h"
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m1/sdk_copies.h"
#include "m1/ui.h"

namespace QZ_NS {

// Samples the touch pad once per getTouchpadInput call into the record behind hid->touch and
// answers queries from it. Each call refreshes the current point and flags and also gathers them
// in accumulators, which are handed to the 30-rate fields on every second frame. The getters
// choose between the two sets by updateRate, and the point and hit-table queries are built on
// those getters. initTouchpad has to supply hid->touch before any of this runs.
enum : u32 { SAMPLE_TRIES = 32 };

QZ_MACHDATA static char sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "touch_sFileName", sFileName, "u8")
QZ_MACHBSS static QJL_Touch *sTouch;

QJL_Touch *initTouchpad(HeapID heap) {
  QJL_Touch *t = (QJL_Touch *)QJL_HeapAllocate(heap, sizeof(QJL_Touch), TRUE, sFileName, __LINE__);
  TP_Init();
  TPCalibrateParam cal;
  if (!TP_GetUserInfo(&cal)) cal = {686, 1420, 3621, 4616};
  TP_SetCalibrateParam(&cal);
  sTouch = t;
  return t;
}

void getTouchpadInput(QJL_HID *hid) {
  QJL_Touch *t = hid->touch;
  // A closed lid wipes the whole record, accumulators included, so a pen found down after opening
  // counts as a new press.
  if (PAD_DetectFold()) {
    std::memset(t, 0, sizeof *t);
    return;
  }
  TP_Point raw{}, p{};
  bool got = false;
  // Stops at the first good sample; if all 32 tries fail, the update counts as no touch.
  for (u32 i = 0; i < SAMPLE_TRIES && !got; i++) {
    TP_RequestSamplingAsync();
    got = TP_WaitRawResult(&raw) == 0;
  }
  if (got) TP_GetCalibratedPoint(&p, &raw);
  else p = {0, 0, TP_TOUCH_OFF, TP_VALIDITY_INVALID_XY};
  u16 touch = p.touch ? 1 : 0;
  // A press starts only from a sample valid on both axes. Once held, a half-valid sample updates
  // its good axis and the other keeps its last value.
  if (p.validity == TP_VALIDITY_VALID) {
    t->x = p.x;
    t->y = p.y;
  } else if (t->held) {
    if (p.validity == TP_VALIDITY_INVALID_X) t->y = p.y;
    else if (p.validity == TP_VALIDITY_INVALID_Y) t->x = p.x;
  } else {
    touch = 0;
  }
  // held still has the previous update's value here, so this must come before the next line or no
  // press would ever show.
  t->pressed = touch && !t->held;
  t->held = touch;
  t->accPressed |= t->pressed;
  t->accHeld |= t->held;
  // A coordinate of 0 leaves the gathered value alone: x of 120 and then 0 hands over 120.
  if (t->y) t->accY = t->y;
  if (t->x) t->accX = t->x;
  // Odd frames only gather. A press seen on frame 7 alone is handed over on frame 8 and stays in
  // pressed30 until frame 10.
  if (hid->frameCounter & 1) return;
  t->x30 = t->accX;
  t->y30 = t->accY;
  t->pressed30 = t->accPressed;
  t->held30 = t->accHeld;
  t->accX = t->accY = t->accPressed = t->accHeld = 0;
}

void touchpadData(void) { getTouchpadInput(GCTX_HIDGetInstance()); }

static bool At30(const QJL_HID *hid) { return hid->updateRate == 30; }

u16 GetTouchHeld(QJL_HID *hid) { return At30(hid) ? hid->touch->held30 : hid->touch->held; }
u16 GetTouchPressed(QJL_HID *hid) { return At30(hid) ? hid->touch->pressed30 : hid->touch->pressed; }
u16 GetTouchX(QJL_HID *hid) { return At30(hid) ? hid->touch->x30 : hid->touch->x; }
u16 GetTouchY(QJL_HID *hid) { return At30(hid) ? hid->touch->y30 : hid->touch->y; }

BOOL IsTouchHeld(QJL_HID *hid) { return GetTouchHeld(hid); }
BOOL IsTouchPressed(QJL_HID *hid) { return GetTouchPressed(hid); }
BOOL QJL_HIDIsTouchHeld(void) { return IsTouchHeld(GCTX_HIDGetInstance()); }
BOOL QJL_HIDIsTouchPressed(void) { return IsTouchPressed(GCTX_HIDGetInstance()); }

static BOOL PointIf(QJL_HID *hid, u16 flag, u32 *x, u32 *y) {
  // Without a touch the caller's x and y are left unwritten.
  if (!flag) return FALSE;
  *x = GetTouchX(hid);
  *y = GetTouchY(hid);
  return TRUE;
}

BOOL GetHeldPoint(QJL_HID *hid, u32 *x, u32 *y) { return PointIf(hid, GetTouchHeld(hid), x, y); }
BOOL GetPressedPoint(QJL_HID *hid, u32 *x, u32 *y) { return PointIf(hid, GetTouchPressed(hid), x, y); }
BOOL QJL_HIDGetTouchHeldPoint(u32 *x, u32 *y) { return GetHeldPoint(GCTX_HIDGetInstance(), x, y); }
BOOL QJL_HIDGetTouchPressedPoint(u32 *x, u32 *y) { return GetPressedPoint(GCTX_HIDGetInstance(), x, y); }

BOOL HitCircle(const u8 *e, u32 x, u32 y) {
  // An entry holds centre x, centre y and radius in bytes 1 to 3. The edge misses: with radius 10,
  // offsets 6 and 8 give 100, which is not below 100.
  const s32 dx = (s32)e[1] - (s32)x, dy = (s32)e[2] - (s32)y, r = e[3];
  return dx * dx + dy * dy < r * r;
}

// Unsigned differences: a point left of or above the rectangle misses.
BOOL HitRect(const u8 *e, u32 x, u32 y) {
  // The byte order is top, bottom, left, right, and all four edges count as inside.
  return (u32)(x - e[2]) <= (u32)(e[3] - e[2]) && (u32)(y - e[0]) <= (u32)(e[1] - e[0]);
}

u32 GetHitRect(const u8 *table, u32 x, u32 y) {
  // The first match wins, so order decides between overlapping entries. Skipped entries still use
  // up an index.
  for (u32 i = 0; table[4 * i] != TOUCH_HIT_END; i++) {
    const u8 *e = table + 4 * i;
    if (e[0] == TOUCH_HIT_SKIP) continue;
    if (e[0] == TOUCH_HIT_CIRCLE ? HitCircle(e, x, y) : HitRect(e, x, y)) return i;
  }
  return TOUCH_NO_HIT;
}
u32 QJL_HIDGetTouchRectAt(const u8 *table, u32 x, u32 y) { return GetHitRect(table, x, y); }

u32 GetHeldRect(QJL_HID *hid, const u8 *table) {
  return GetTouchHeld(hid) ? GetHitRect(table, GetTouchX(hid), GetTouchY(hid)) : TOUCH_NO_HIT;
}
u32 GetPressedRect(QJL_HID *hid, const u8 *table) {
  return GetTouchPressed(hid) ? GetHitRect(table, GetTouchX(hid), GetTouchY(hid)) : TOUCH_NO_HIT;
}
u32 QJL_HIDGetTouchHeldRect(const u8 *table) { return GetHeldRect(GCTX_HIDGetInstance(), table); }
u32 QJL_HIDGetTouchPressedRect(const u8 *table) { return GetPressedRect(GCTX_HIDGetInstance(), table); }

void QJL_HIDClearTouchState(QJL_HID *hid) {
  // held is kept, so a pen still down is not taken for a new press.
  QJL_Touch *t = hid->touch;
  t->x30 = t->y30 = t->pressed30 = t->held30 = 0;
  t->accX = t->accY = t->accPressed = t->accHeld = 0;
}

} // namespace QZ_NS
