// The touch button manager: each button follows released -> pressed ->
// released, and a finger sliding onto a button without a new touch never
// presses it.
#include "m2/bmn.h"

#include "m2/key.h"

namespace QZ_NS {

enum : u32 { TABLE_END = 255, MAX_BUTTONS = 255, HOLD_MAX = 255 };
enum : u8 { STATE_RELEASED = 0, STATE_PRESSED = 1 };

QJL_BMN *QJL_BMN_Create(const u8 *table, QJL_BMN_Callback callback, void *arg, HeapID heap) {
  QJL_BMN *m = (QJL_BMN *)QJL_HeapAlloc(heap, sizeof(QJL_BMN), TRUE);
  u32 n = 0;
  while (n < MAX_BUTTONS && table[n * 4] != TABLE_END) n++;
  m->table = table;
  m->count = n;
  m->callback = callback;
  m->arg = arg;
  // One state even for an empty table, so the free is always paired.
  m->buttons = (QJL_BMN_Button *)QJL_HeapAlloc(heap, sizeof(QJL_BMN_Button) * (n ? n : 1), TRUE);
  return m;
}

// One button's step; the event to report, or -1.
static int Step(QJL_BMN_Button *b, BOOL touching, BOOL screenTouched, BOOL pressed) {
  if (b->state == STATE_RELEASED) {
    if (touching && pressed) {
      b->state = STATE_PRESSED;
      b->holdCount = 0;
      return QJL_BMN_EVENT_TOUCH;
    }
    return -1;
  }
  if (touching) {
    if (b->holdCount < HOLD_MAX) b->holdCount++;
    return QJL_BMN_EVENT_HOLD;
  }
  b->state = STATE_RELEASED;
  b->holdCount = 0;
  return screenTouched ? QJL_BMN_EVENT_SLIDEOUT : QJL_BMN_EVENT_RELEASE;
}

BOOL QJL_BMN_Main(QJL_BMN *m) {
  BOOL landed = FALSE;
  BOOL screenTouched = QJL_HIDIsTouchHeld();
  BOOL pressed = FALSE;
  if (screenTouched) {
    int held = QJL_HIDGetTouchHeldRect(m->table);
    int newTouch = QJL_HIDGetTouchPressedRect(m->table);
    pressed = QJL_HIDIsTouchPressed();
    for (u32 i = 0; i < m->count; i++) {
      QJL_BMN_Button *b = &m->buttons[i];
      if (b->touching) {
        b->touching = held == (int)i;
      } else if (newTouch == (int)i) {
        b->touching = TRUE;
        landed = TRUE;
      }
    }
  } else {
    for (u32 i = 0; i < m->count; i++) m->buttons[i].touching = FALSE;
  }
  for (u32 i = 0; i < m->count; i++) {
    int event = Step(&m->buttons[i], m->buttons[i].touching, screenTouched, pressed);
    if (event >= 0 && m->callback) m->callback(i, (u32)event, m->arg);
  }
  return landed;
}

void QJL_BMN_Delete(QJL_BMN *m) {
  QJL_HeapFree(m->buttons);
  QJL_HeapFree(m);
}

} // namespace QZ_NS
