// The lower screen's touch applications skip some objects the player
// faces: those whose script or sprite the filters name.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { TOUCH_FILTER_SPRITES = 44 };

// Whether a script id lies in one of the filtered ranges.
BOOL ov01_021F6BD0(u32 scriptId);
// Whether a sprite id is one of the ROM's filtered sprites.
BOOL ov01_021F6BB0(u32 spriteId);

} // namespace QZ_NS
