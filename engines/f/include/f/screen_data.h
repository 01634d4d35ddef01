// The entries of an unpacked screen block, held to the bytes its block
// holds: the screens' users copy rectangles of them.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// The entries and their bytes (0 and null for none or a block too short).
const u16 *ScreenData_Entries(const void *screen, u32 *bytes);

}  // namespace QZ_NS
