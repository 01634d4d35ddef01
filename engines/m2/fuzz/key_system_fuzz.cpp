// Fuzz entry of the link application's partner blocks: the input is one
// payload as the networking hands it over; the key state read from it, if
// taken, is applied to a fresh own state as the key flow applies it, and the
// save information read from it, if taken, has a present flag of 0 or 1.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/key_system.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KeySystemKeyState partner, own;
  std::memset(&own, 0, sizeof own);
  own.edition = QZ_EDITION;
  KeySystemSaveInfo info;
  if (KeySystemSaveInfo_Read(&info, data, (u32)size) && (info.hasSave > 1 || (!info.hasSave && info.player.name[0])))
    __builtin_trap();
  if (!KeySystemKeyState_Read(&partner, data, (u32)size)) return 0;
  (void)KeySystemKeyState_CanExchange(&own, &partner, KEYSYS_KEY_SENDING);
  (void)KeySystemKeyState_CanExchange(&own, &partner, KEYSYS_KEY_RECEIVING);
  KeySystemKeyState_Receive(&own, &partner);
  for (u32 k = 0; k < KEYSYS_KEYS; k++)
    if (own.enabled[k] > 1) __builtin_trap();
  return 0;
}
