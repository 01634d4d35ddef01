// The master-brightness fade, one at a time, stepped once per vertical blank.
#include "m2/fade.h"

#include "gx/gx_disp.h"
#include "host/speed.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Moves the master brightness of one or both screens from a start to an end value. A set stores
// the range, step and wait and shows the start at once; each update then waits or steps until the
// end is reached, which clears the mode flags. One heap record holds all the state, and without it
// the calls do nothing.
QZ_MACHBSS static QJL_Fade *sFadeMgr;

QJL_Fade *QJL_FadeCreate(HeapID heap) {
  sFadeMgr = (QJL_Fade *)QJL_HeapAlloc(heap, sizeof(QJL_Fade), TRUE);
  // The pointer must be set by now, since the frequency is stored through it.
  QJL_FadeSetUpdateFreqOne();
  return sFadeMgr;
}

// A frequency of 0 would divide by zero in a later set: taken as 1.
void QJL_FadeSetUpdateFreq(u32 frequency) {
  if (sFadeMgr) sFadeMgr->updateFreq = frequency ? (s32)frequency : 1;
}
u32 QJL_FadeGetUpdateFreq(void) { return sFadeMgr ? (u32)sFadeMgr->updateFreq : 1; }
void QJL_FadeSetUpdateFreqOne(void) { QJL_FadeSetUpdateFreq(1); }

void QJL_FadeFlush(void) {
  const QJL_Fade *f = sFadeMgr;
  if (!f) return;
  // Negative brightness darkens and positive brightens, so the same range serves black and white.
  if (f->modeFlags & FADE_MAIN_BLACK) GX_SetMasterBrightness(-f->current);
  if (f->modeFlags & FADE_SUB_BLACK) GXS_SetMasterBrightness(-f->current);
  if (f->modeFlags & FADE_MAIN_WHITE) GX_SetMasterBrightness(f->current);
  if (f->modeFlags & FADE_SUB_WHITE) GXS_SetMasterBrightness(f->current);
}

void QJL_FadeSet_game(u32 modeFlags, s32 start, s32 end, s32 speed) {
  QJL_Fade *f = sFadeMgr;
  if (!f) return;
  f->modeFlags = modeFlags;
  f->start = start;
  f->end = end;
  // A speed of -1 gives a step of 2, so 0 to 16 takes 8 updates; a speed of 2 gives a step of 1
  // after every two waiting updates.
  if (speed < 0) {
    f->step = -speed + 1;
    f->waitCounter = f->waitReload = 0;
  } else {
    f->step = 1;
    f->waitCounter = f->waitReload = speed;
  }
  f->step *= f->updateFreq;
  if (speed > 0) f->waitCounter = speed / f->updateFreq;
  if (start > end) f->step = -f->step;
  f->current = start;
  QJL_FadeFlush();
}

void QJL_FadeSet(u32 modeFlags, s32 start, s32 end, s32 speed) {
  QJL_FadeSet_game(modeFlags, start, end, speed);
  QJL_Fade *f = sFadeMgr;
  if (!f) return;
  switch (SIM_UISettingGet("fadespeed")) {
  case 1: f->step *= 2; break;
  case 2: f->step *= 4; break;
  case 3:
    // Times 32, even a step of 1 passes the whole brightness range, and the update stops it at the
    // end value.
    f->step *= 32;
    f->waitCounter = f->waitReload = 0;
    break;
  default: break;
  }
}

void QJL_FadeUpdate(void) {
  QJL_Fade *f = sFadeMgr;
  if (!f || (f->modeFlags & 0xF) == 0) return;
  if (f->waitCounter) {
    f->waitCounter--;
    return;
  }
  f->waitCounter = f->waitReload;
  f->current += f->step;
  if ((f->step > 0 && f->current >= f->end) || (f->step < 0 && f->current <= f->end)) f->current = f->end;
  QJL_FadeFlush();
  // The flags go last, because the flush needs them to show the end value.
  if (f->current == f->end) f->modeFlags = 0;
}

BOOL QJL_FadeIsRunning(void) { return sFadeMgr && sFadeMgr->modeFlags != 0; }

} // namespace QZ_NS
