// The touch button manager over the input context's hit tests.
#include "m1/bmn.h"

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m1/touch.h"

namespace QZ_NS {

// Turns touch input into per-button events. Main first works out for every button whether it is
// being touched, then steps each button's two-state machine and passes the resulting event to the
// callback. A press must begin on a button: sliding onto one from elsewhere does not press it.
QZ_MACHDATA char bmn_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "bmn_sFileName", bmn_sFileName, "u8")

static void ButtonInit(QJL_BMNButton *b) { *b = {0, 0, 0}; }

QJL_BMN *QJL_BMN_Create(const u8 *areas, QJL_BMNCallback callback, void *userData, HeapID heap) {
  u32 count = 0;
  while (count < BMN_MAX_BUTTONS && areas[count * 4] != TOUCH_HIT_END) count++;
  auto *m = (QJL_BMN *)QJL_HeapAllocate(heap, sizeof(QJL_BMN), FALSE, bmn_sFileName, __LINE__);
  if (!m) return nullptr;
  // The area table is kept by pointer, so it must outlive the manager. Its records are four bytes
  // each.
  m->areas = areas;
  m->count = count;
  m->callback = callback;
  m->userData = userData;
  m->buttons = (QJL_BMNButton *)QJL_HeapAllocate(heap, (count ? count : 1) * sizeof(QJL_BMNButton), FALSE,
                                                 bmn_sFileName, __LINE__);
  if (!m->buttons) {
    QJL_HeapFree(m);
    return nullptr;
  }
  for (u32 i = 0; i < count; i++) ButtonInit(&m->buttons[i]);
  return m;
}

void QJL_BMN_Delete(QJL_BMN *mgr) {
  QJL_HeapFree(mgr->buttons);
  QJL_HeapFree(mgr);
}

static s32 ButtonReleased(QJL_BMNButton *b, BOOL, BOOL newPress) {
  if (!b->touching || !newPress) return BMN_NONE;
  b->state = 1;
  b->hold = 0;
  return BMN_PRESSED;
}

static s32 ButtonPressed(QJL_BMNButton *b, BOOL held, BOOL) {
  if (b->touching) {
    // The hold count stops at 65535 instead of wrapping to 0.
    if (b->hold < 0xFFFF) b->hold++;
    return BMN_HELD;
  }
  b->state = 0;
  b->hold = 0;
  // The button is no longer touched: if the screen still is, the finger slid off, otherwise it was
  // lifted.
  return held ? BMN_SLID_OFF : BMN_RELEASED;
}

BOOL QJL_BMN_Main(QJL_BMN *mgr) {
  BOOL held = QJL_HIDIsTouchHeld(), newPress = FALSE, touched = FALSE;
  if (!held) {
    for (u32 i = 0; i < mgr->count; i++) mgr->buttons[i].touching = 0;
  } else {
    u32 heldArea = QJL_HIDGetTouchHeldRect(mgr->areas);
    u32 newArea = QJL_HIDGetTouchPressedRect(mgr->areas);
    newPress = QJL_HIDIsTouchPressed();
    for (u32 i = 0; i < mgr->count; i++) {
      QJL_BMNButton *b = &mgr->buttons[i];
      if (b->touching) {
        // A button already touched follows the held position, while an untouched one needs a new
        // press inside its area.
        b->touching = heldArea == i;
      } else {
        b->touching = newArea == i;
        if (b->touching) touched = TRUE;
      }
    }
  }
  for (u32 i = 0; i < mgr->count; i++) {
    QJL_BMNButton *b = &mgr->buttons[i];
    s32 event = b->state ? ButtonPressed(b, held, newPress) : ButtonReleased(b, held, newPress);
    // The callback must not delete the manager, as the loop goes on reading it.
    if (event != BMN_NONE && mgr->callback) mgr->callback(i, (u32)event, mgr->userData);
  }
  return touched;
}

} // namespace QZ_NS
