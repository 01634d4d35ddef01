// Fuzz entry of the film studio's cast files: the input is one file, whose
// two casts are bounded and every record of them read.
#include <cstdint>

#include "m2_fuzz.h"
#include "m2/zuridovu.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  volatile u32 sum = 0;
  for (u32 cast = 0; cast < 2; cast++) {
    u32 first, count;
    if (!EventCinevra_GetCastRange(data, (u32)size, cast, &first, &count)) continue;
    if (count > 6 || 4 + (first + count) * 48 > size) __builtin_trap();
    for (u32 i = 0; i < count; i++) {
      const u8 *r = EventCinevra_GetCastRecord(data, first + i);
      for (u32 b = 0; b < 48; b++) sum = sum + r[b];
    }
  }
  return 0;
}
