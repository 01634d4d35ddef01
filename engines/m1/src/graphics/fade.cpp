// The screen fade: a level stepped from start to end through the master
// brightness of the screens its mask names.
#include "m1/fade.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "host/asset.h"
#include "host/speed.h"
#include "base/machine_mem.h"
#include "m1/heap.h"

namespace QZ_NS {

// Runs one screen fade at a time, kept in the object sFadeMgr points to. QJL_FadeCreate has to
// come first: without it, setting and updating have no effect. A set call turns speed into a step
// and a wait and shows the start level; each QJL_FadeUpdate then counts down the wait or moves the
// level, until it meets the end and the mask is cleared.
QZ_MACHDATA char fade_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "fade_sFileName", fade_sFileName, "u8")
QZ_MACHBSS QJL_Fade *sFadeMgr;

QJL_Fade *QJL_FadeCreate(HeapID heap) {
  auto *f = (QJL_Fade *)QJL_HeapAllocate(heap, sizeof(QJL_Fade), FALSE, fade_sFileName, __LINE__);
  std::memset(f, 0, sizeof(*f));
  // Set before the frequency call, which writes through this pointer.
  sFadeMgr = f;
  QJL_FadeSetUpdateFreqOne();
  return f;
}

void QJL_FadeSet_game(s32 mask, s32 start, s32 end, s32 speed) {
  QJL_Fade *f = sFadeMgr;
  if (!f) return;
  f->mask = mask;
  f->startLevel = start;
  f->endLevel = end;
  if (speed < 0) {
    // A negative speed takes bigger steps with no wait: at frequency 1, -2 moves 3 levels per
    // update.
    f->step = -speed + 1;
    f->wait = f->waitReload = 0;
  } else {
    f->step = 1;
    f->wait = f->waitReload = speed;
  }
  // A frequency of 0 would divide by zero: it counts as 1.
  s32 freq = f->updateFreq ? f->updateFreq : 1;
  f->step *= freq;
  if (speed > 0) f->wait /= freq;
  if (start > end) f->step = -f->step;
  f->currentLevel = start;
  QJL_FadeFlush();
}

void QJL_FadeSet(s32 mask, s32 start, s32 end, s32 speed) {
  int setting = SIM_UISettingGet("fadespeed");
  QJL_FadeSet_game(mask, start, end, speed);
  QJL_Fade *f = sFadeMgr;
  if (!f) return;
  // Scaling after the sign is set keeps the fade's direction.
  if (setting == 1) f->step *= 2;
  if (setting == 2) f->step *= 4;
  if (setting == 3) {
    f->step *= 32;
    f->wait = f->waitReload = 0;
  }
}

void QJL_FadeUpdate(void) {
  QJL_Fade *f = sFadeMgr;
  if (!f || !(f->mask & 0xF)) return;
  if (f->wait != 0) {
    f->wait--;
    return;
  }
  f->wait = f->waitReload;
  f->currentLevel += f->step;
  // Steps above 1 can overshoot: 15 + 3 with an end of 16 is held at 16.
  if ((f->step > 0 && f->currentLevel >= f->endLevel) || (f->step < 0 && f->currentLevel <= f->endLevel))
    f->currentLevel = f->endLevel;
  // The flush picks screens by mask, so it must precede the clearing below.
  QJL_FadeFlush();
  if (f->currentLevel == f->endLevel) f->mask = 0;
}

void QJL_FadeFlush(void) {
  QJL_Fade *f = sFadeMgr;
  if (!f) return;
  if (f->mask & FADE_MAIN_BLACK) GX_SetMasterBrightness(-f->currentLevel);
  if (f->mask & FADE_SUB_BLACK) GXS_SetMasterBrightness(-f->currentLevel);
  if (f->mask & FADE_MAIN_WHITE) GX_SetMasterBrightness(f->currentLevel);
  if (f->mask & FADE_SUB_WHITE) GXS_SetMasterBrightness(f->currentLevel);
}

BOOL QJL_FadeIsRunning(void) { return sFadeMgr && sFadeMgr->mask != 0; }

void QJL_FadeSetUpdateFreq(u32 frequency) {
  if (sFadeMgr) sFadeMgr->updateFreq = (s32)frequency;
}
u32 QJL_FadeGetUpdateFreq(void) { return sFadeMgr ? (u32)sFadeMgr->updateFreq : 1; }
void QJL_FadeSetUpdateFreqOne(void) { QJL_FadeSetUpdateFreq(1); }

} // namespace QZ_NS
