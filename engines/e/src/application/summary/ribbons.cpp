// The ribbon table the summary, the field scripts and the gift receiver
// share.
#include "base/machine_mem.h"

#include "e/ribbons.h"
#include "e/rom_table.h"

namespace QZ_NS {

QZ_MACHDATA RibbonInfo sRibbonInfo[RIBBON_COUNT];
VAZ_ROM_TABLE("ribbons_sRibbonInfo", sRibbonInfo, "u32,u16*4")

u32 GetRibbonAttr(u32 ribbon, u32 attribute) {
  // The row is taken as a byte; a row past the table has nothing.
  ribbon &= 0xFF;
  if (ribbon >= RIBBON_COUNT) return 0;
  const RibbonInfo &row = sRibbonInfo[ribbon];
  const u32 attributes[] = {row.field, row.sprite, row.palette, row.name, row.desc};
  return attribute < sizeof attributes / sizeof attributes[0] ? attributes[attribute] : 0;
}

} // namespace QZ_NS
