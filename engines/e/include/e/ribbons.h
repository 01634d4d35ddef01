// The ribbon table: for each of the 80 ribbons the creature data field that
// holds it, its picture, palette, name and description.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  RIBBON_COUNT = 80,
  // What GetRibbonAttr answers.
  RIBBON_ATTR_FIELD = 0,
  RIBBON_ATTR_SPRITE,
  RIBBON_ATTR_PALETTE,
  RIBBON_ATTR_NAME,
  RIBBON_ATTR_DESC,
};

struct RibbonInfo {
  u32 field;
  u16 sprite;
  u16 palette;
  u16 name;
  u16 desc;
};
static_assert(sizeof(RibbonInfo) == 12);

extern RibbonInfo sRibbonInfo[RIBBON_COUNT];

u32 GetRibbonAttr(u32 ribbon, u32 attribute);

} // namespace QZ_NS
