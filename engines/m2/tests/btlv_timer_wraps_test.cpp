// The battle cases' held pages: a page, bag or party list a case holds open
// waits for the real command clock, which the case runs out at the first
// poll by moving the clock's start back past its limit. A held bag or party
// list then closes with nothing chosen.
#include "base/machine_mem.h"
#include "host/frame_hooks.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_timer.h"

namespace QZ_NS {

// A page held open (btlv_scd_feed.h; set by the feed, bag and list).
extern u8 gBtlvPageHeld;
// A bag or party list held open, closed when the clock runs out.
QZ_MACHBSS u8 *gBtlvHeldFinished;

} // namespace QZ_NS

namespace btlv_timer_wraps_test {


void RunOut(u32 which) {
  QZ_NS::BtlvEffect *e = QZ_NS::BtlvEffect_GetInstance();
  QZ_NS::BtlvTimer *t = e ? e->timer : nullptr;
  if (!t || which >= QZ_NS::BTLV_TIMERS) return;
  // Whole seconds of the clock's ticks (33514000 / 64 a second), rounded up.
  const u64 span = ((u64)t->limits[which] * 33514000 + 63) / 64;
  // Early in a run the clock is younger than the span: the clock's unsigned
  // difference still comes out at the span.
  t->startTicks[which] = PORT_GetTick() - span;
}

} // namespace btlv_timer_wraps_test

extern "C" {
BOOL __real__ZN3kav19BtlvEffect_IsTimeUpEj(u32);
BOOL __wrap__ZN3kav19BtlvEffect_IsTimeUpEj(u32 which) {
  using namespace QZ_NS;
  const BOOL held = which == BTLV_TIMER_COMMAND && gBtlvPageHeld;
  if (held) btlv_timer_wraps_test::RunOut(which);
  const BOOL up = __real__ZN3kav19BtlvEffect_IsTimeUpEj(which);
  if (held && up && gBtlvHeldFinished) {
    *gBtlvHeldFinished = 1;
    gBtlvHeldFinished = nullptr;
    gBtlvPageHeld = 0;
  }
  return up;
}
}
