// How the field's people and objects take the light: one preset per area,
// a member of archive 175.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"

namespace QZ_NS {

enum : u32 { ACTOR_MAT_COLOR_ARCHIVE = 175 };

// The member as stored: the light normal, then diffuse, ambient, specular and
// emission as five-bit red, green, blue.
struct FldActMatColor {
  s32 normal[3];
  u16 rgb[4][3];
};
static_assert(sizeof(FldActMatColor) == 36);

struct FldActMatColorPreset {
  QJL_ArcTool *arc;
  FldActMatColor color;
  BOOL loaded;
};

} // namespace QZ_NS
