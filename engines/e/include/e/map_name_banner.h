// The area's name and icon sliding down from the top edge of the top
// screen on layer 3: ten frames in, sixty held, ten out.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BgConfig;
struct FieldDrawMapNameInfo;
struct FieldSystem;

enum : u8 { BANNER_IDLE = 0, BANNER_SLIDING_IN = 1, BANNER_SLIDING_OUT = 2, BANNER_HOLDING = 3 };

// The banner's record is made and freed with the field map (field_map.h).
void FieldDrawMapName_Start(FieldDrawMapNameInfo *banner, u32 mapSec, u32 icon);
// Stops it at once: the layer back at 0, the window's tiles cleared.
void FieldDrawMapName_Reset(void *banner);
// Shown for the current map when its header names an area icon and it is
// no building's.
void FieldSystem_DrawMapNameAnimation(FieldSystem *fs);

} // namespace QZ_NS
