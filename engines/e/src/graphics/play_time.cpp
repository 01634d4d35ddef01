// The play-time counter. Elapsed time is measured from the start each
// frame, not summed frame by frame, so no rounding is lost.
#include "e/play_time.h"

#include "base/machine_mem.h"

#include "e/coins_card.h"
#include "e/main.h"

namespace QZ_NS {

namespace {
struct PlayTimeCounter {
  u32 active;
  PlayTime *record;
  u64 startTick;
  u64 secondsAdded;
};
} // namespace

QZ_MACHBSS static PlayTimeCounter sPlayTime;

void sub_02018380(void) { sPlayTime.active = 0; }

void sub_0201838C(PlayTime *record) {
  sPlayTime.active = 1;
  sPlayTime.secondsAdded = 0;
  sPlayTime.record = record;
  sPlayTime.startTick = Timer3_GetTicks();
}

void sub_020183B0(void) {
  if (!sPlayTime.active) return;
  const u64 elapsed = sub_02025504(Timer3_GetTicks() - sPlayTime.startTick);
  if (elapsed <= sPlayTime.secondsAdded) return;
  const u64 add = elapsed - sPlayTime.secondsAdded;
  AddIGTSeconds(sPlayTime.record, add > 0xFFFFFFFFu ? 0xFFFFFFFFu : (u32)add);
  sPlayTime.secondsAdded = elapsed;
}

} // namespace QZ_NS
