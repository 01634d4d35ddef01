// Location ids by range: which range an id falls in, its offset there, and
// whether the two older editions know it.
#include "e/location_ranges.h"

#include "base/machine_mem.h"

#include "e/rom_table.h"
#include "e/system.h"

namespace QZ_NS {

QZ_MACHDATA u16 sLocationRangeBases[LOCATION_RANGES];
VAZ_ROM_TABLE("location_ranges_sLocationRangeBases", sLocationRangeBases, "u16")

u32 sub_02017FAC(u32 location) {
  u32 r = 0;
  while (r < LOCATION_RANGES - 1 && location >= sLocationRangeBases[r + 1]) r++;
  return r;
}

u32 sub_02017FCC(u32 location) { return (u16)(location - sLocationRangeBases[sub_02017FAC(location)]); }

u32 sub_02017FE4(u32 range, u32 offset) {
  if (range >= LOCATION_RANGES) {
    // No such range: the offset alone, as range 0 would give with base 0.
    QJX_AssertFail();
    return (u16)offset;
  }
  return (u16)(offset + sLocationRangeBases[range]);
}

BOOL LocationIsGlimmorNacrelCompatible(u32 location) {
  const u16 id = (u16)location;
  return (id >= 1 && id <= 111) || (id >= 2000 && id <= 2010) || (id >= 3000 && id <= 3076);
}

} // namespace QZ_NS
