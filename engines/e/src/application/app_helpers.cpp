// Helpers the applications share.
#include "e/app_helpers.h"

#include "e/system.h"

namespace QZ_NS {

// Moves a quantity by one or ten from the D-pad, wrapping single steps between 1 and the maximum
// and stopping tens at either end.
u32 AdjustQuantityUsingDPad(s16 *quantity, u16 maximum) {
  const u32 keys = gSystem.newRepeat;
  s32 step;
  if (keys & PAD_KEY_UP) step = 1;
  else if (keys & PAD_KEY_DOWN) step = -1;
  else if (keys & PAD_KEY_LEFT) step = -10;
  else if (keys & PAD_KEY_RIGHT) step = 10;
  else return QUANTITY_UNCHANGED;
  const s32 before = *quantity, most = maximum;
  s32 q = before + step;
  if (step == 1 && q > most) q = 1;
  else if (step == -1 && q <= 0) q = most;
  else if (step == 10 && q > most) q = most;
  else if (step == -10 && q < 1) q = 1;
  *quantity = (s16)q;
  if (q == before) return QUANTITY_UNCHANGED;
  // The key decides this, not the values: up from 99 of 99 wraps to 1 and still reports raised.
  return step > 0 ? QUANTITY_RAISED : QUANTITY_LOWERED;
}

} // namespace QZ_NS
