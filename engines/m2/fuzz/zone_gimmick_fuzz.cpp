// Fuzz entry of the zone gimmick table (archive 102, member 0): the input
// is the table, searched for a spread of zones.
#include <cstdint>

#include "m2_fuzz.h"
#include "m2/event_mapchange.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) size = 0x10000;
  for (u32 zone : {0u, 1u, 7u, 255u, 0xFFFFu, 0xFFFFFFFFu}) {
    u16 id = 0;
    ZoneGimmickRows_Find(data, (u32)size, zone, &id);
  }
  return 0;
}
